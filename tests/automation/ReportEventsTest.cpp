// The report's FieldMapping event: a connected host matches the fields of a changed table itself.

#include "automation/proxies/ProxyTable.h"
#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/automation/ReportEventSink.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

/// Names each element of an array of IFieldMappingData.
std::vector<std::wstring> namesIn(const VARIANT& array, std::vector<ComPtr<IFieldMappingData>>* elements = nullptr)
{
    std::vector<std::wstring> names;
    if (array.vt != (VT_ARRAY | VT_VARIANT))
        return names;
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(array.parray, 1, &lower);
    SafeArrayGetUBound(array.parray, 1, &upper);
    for (LONG index = lower; index <= upper; ++index) {
        Variant element;
        SafeArrayGetElement(array.parray, &index, element.put());
        const auto data = element.vt == VT_DISPATCH ? queryInterface<IFieldMappingData>(element.pdispVal) : nullptr;
        Bstr name;
        if (data)
            data->get_FieldName(name.put());
        names.emplace_back(name.get() ? name.view() : L"?");
        if (elements)
            elements->push_back(data);
    }
    return names;
}

/// Maps the report's field Amount to the database's field Total, and asks for no other mapping.
class MappingHost final : public ReportEventSink
{
public:
    STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*, UINT*) override
    {
        constexpr DISPID fieldMapping = 0x1e4;
        if (member != fieldMapping || arguments->cArgs != 3)
            return S_OK;
        // The arguments come last first.
        const VARIANT& reportFields = *arguments->rgvarg[2].pvarVal;
        std::vector<ComPtr<IFieldMappingData>> elements;
        reportNames = namesIn(reportFields, &elements);
        databaseNames = namesIn(arguments->rgvarg[1]);
        const auto total = std::ranges::find(databaseNames, L"Total");
        for (std::size_t index = 0; index < reportNames.size(); ++index) {
            if (reportNames[index] == L"Amount" && total != databaseNames.end() && elements[index])
                elements[index]->put_MappingToFieldIndex(static_cast<short>(total - databaseNames.begin()));
        }
        *arguments->rgvarg[0].pboolVal = VARIANT_FALSE;
        return S_OK;
    }

    std::vector<std::wstring> reportNames;
    std::vector<std::wstring> databaseNames;
};

TEST(ReportEvents, AConnectedHostMapsTheFieldsOfAChangedTable)
{
    const struct Proxies
    {
        Proxies() { installAutomationProxies(); }
        ~Proxies() { uninstallAutomationProxies(); }
    } proxies;
    SqliteFixture data("CREATE TABLE Orders(Id INTEGER, Amount NUMERIC); INSERT INTO Orders VALUES (1, 10)");
    TestReport report;
    report->setFieldDatabase(nullptr);
    addSqliteTable(report.definition(), data, L"Orders");
    report.placeField(report.detail(), report.column(L"Orders.Amount"));
    CMReport& automation = CMReport::attachTo(*report.document);
    ASSERT_EQ(automation.put_FieldMappingType(ztEventFieldMapping), S_OK);

    MappingHost host;
    const auto container = queryInterface<IConnectionPointContainer>(static_cast<IReport*>(&automation));
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_IReportEvent, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IDispatch*>(&host), &cookie), S_OK);

    data.execute("ALTER TABLE Orders RENAME COLUMN Amount TO Total");
    ScriptedUser user;
    ComPtr<IDatabase> database;
    ASSERT_EQ(automation.get_Database(database.put()), S_OK);
    EXPECT_EQ(database->Verify(), S_OK);
    EXPECT_THAT(host.reportNames, testing::Contains(L"Amount"));
    EXPECT_THAT(host.databaseNames, testing::ElementsAre(L"Id", L"Total"));
    EXPECT_TRUE(report.fields().findDatabaseFieldByName(L"Orders.Total")) << "the host's choice was taken";
    EXPECT_EQ(report.detail().objects().size(), 1U) << "the field object stays";

    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(host.references(), 0U);
}

} // namespace
} // namespace zentyr::test
