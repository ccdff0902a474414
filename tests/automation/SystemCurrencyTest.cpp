// A script gives a number that follows the regional settings a currency symbol. What the report prints then is what
// it prints once it is saved and opened again, where such a field takes the regional settings afresh.

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"
#include "tests/automation/LoadedServer.h"
#include "tests/automation/OrdersTable.h"
#include "tests/harness/TempFolder.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace zentyr::test {
namespace {

class SystemCurrency : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isLoaded());
        ASSERT_EQ(m_server.createApplication(application), S_OK);
    }

    /// A report with 120.50 in its header, the field that shows it and the puts made on it.
    void makeReport(const std::function<void(IFieldObject&)>& puts)
    {
        ASSERT_EQ(application->NewReport(report.put()), S_OK);
        ASSERT_EQ(addOrdersTable(*report), S_OK) << takeHostError();
        ComPtr<IFormulaFieldDefinitions> formulas;
        ASSERT_EQ(report->get_FormulaFields(formulas.put()), S_OK);
        ComPtr<IFormulaFieldDefinition> price;
        ASSERT_EQ(formulas->Add(Bstr(L"Price").get(), Bstr(L"120.50").get(), price.put()), S_OK) << takeHostError();
        ComPtr<ISections> sections;
        ASSERT_EQ(report->get_Sections(sections.put()), S_OK);
        ComPtr<ISection> header;
        ASSERT_EQ(sections->get_Item(Variant(L"RH"), header.put()), S_OK);
        ComPtr<IFieldObject> field;
        ASSERT_EQ(header->AddFieldObject(Variant(L"{@Price}"), 0, 0, field.put()), S_OK) << takeHostError();
        ASSERT_EQ(field->put_Width(3000), S_OK);
        puts(*field);
    }

    /// The report's first line, as its export to text gives it.
    std::string printedPrice(IReport& of)
    {
        const std::wstring path = folder.file(L"price-" + std::to_wstring(++m_exports) + L".txt");
        ComPtr<IExportOptions> options;
        EXPECT_EQ(of.get_ExportOptions(options.put()), S_OK);
        EXPECT_EQ(options->put_FormatType(ztEFTText), S_OK);
        EXPECT_EQ(options->put_DestinationType(ztEDTDiskFile), S_OK);
        EXPECT_EQ(options->put_DiskFileName(Bstr(path).get()), S_OK);
        EXPECT_EQ(of.Export(Variant(false)), S_OK) << takeHostError();
        const std::vector<std::uint8_t> bytes = readFileBytes(path);
        std::string text(bytes.begin(), bytes.end());
        text = text.substr(0, text.find_first_of("\r\n"));
        const std::size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    ComPtr<IReport> reopened()
    {
        const std::wstring path = folder.file(L"price-" + std::to_wstring(++m_exports) + L".rpt");
        ComPtr<IReport> opened;
        EXPECT_EQ(report->SaveAs(Bstr(path).get(), ztDefaultFileFormat), S_OK) << takeHostError();
        EXPECT_EQ(application->OpenReport(Bstr(path).get(), Variant::missing(), opened.put()), S_OK) << takeHostError();
        return opened;
    }

    /// The user's currency symbol, as the system gives it.
    static std::string regionalSymbol()
    {
        char symbol[16]{};
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SCURRENCY, symbol, sizeof symbol);
        return symbol;
    }

    TempFolder folder;
    ComPtr<IApplication> application;
    ComPtr<IReport> report;

private:
    LoadedServer m_server;
    int m_exports = 0;
};

TEST_F(SystemCurrency, ANumberThatFollowsTheSystemPrintsItsSymbolTheSameBeforeAndAfterASave)
{
    using Puts = std::function<void(IFieldObject&)>;
    const std::string regional = regionalSymbol();
    ASSERT_FALSE(regional.empty());
    const struct
    {
        const char* name;
        Puts puts;
        std::string symbol; ///< the symbol printed before the number
    } cases[] = {
        {"a symbol type",
         [](IFieldObject& field) { ASSERT_EQ(field.put_CurrencySymbolType(ztFixedCurrencySymbol), S_OK); }, regional},
        {"a symbol after its type",
         [](IFieldObject& field) {
             ASSERT_EQ(field.put_CurrencySymbolType(ztFloatingCurrencySymbol), S_OK);
             ASSERT_EQ(field.put_CurrencySymbol(Bstr(L"EUR").get()), S_OK);
         },
         regional},
        {"a position after the type",
         [](IFieldObject& field) {
             ASSERT_EQ(field.put_CurrencySymbolType(ztFloatingCurrencySymbol), S_OK);
             ASSERT_EQ(field.put_CurrencyPositionType(ztTrailingCurrencyOutsideNegative), S_OK);
         },
         regional},
        {"a number of the user's own keeps the script's symbol",
         [](IFieldObject& field) {
             ASSERT_EQ(field.put_UseSystemDefaults(VARIANT_FALSE), S_OK);
             ASSERT_EQ(field.put_CurrencySymbolType(ztFloatingCurrencySymbol), S_OK);
             ASSERT_EQ(field.put_CurrencySymbol(Bstr(L"EUR").get()), S_OK);
         },
         "EUR"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_NO_FATAL_FAILURE(makeReport(each.puts));
        const std::string before = printedPrice(*report);
        EXPECT_EQ(before, each.symbol + "120.50");
        const ComPtr<IReport> opened = reopened();
        ASSERT_TRUE(opened);
        EXPECT_EQ(printedPrice(*opened), before);
    }
}

} // namespace
} // namespace zentyr::test
