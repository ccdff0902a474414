// The Cross-Tab Expert opened from a host's designer interface and driven by control id: a cross-tab made in it prints
// as the same cross-tab made from a script, its figures are the database's, and its undo gives back the saved report
// from before.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/automation/OrdersTable.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"
#include "ui/crosstab-expert/CrossTabExpertIds.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace zentyr::test {
namespace {

class CrossTabExpertHost : public SavingDesignerTest
{
protected:
    SqliteFixture data{
        "CREATE TABLE orders(id INTEGER, customer TEXT, amount DECIMAL(10,2));"
        "INSERT INTO orders VALUES (1, 'Ana', 120.5), (2, 'Bo', 80), (3, 'Ana', 40), (4, 'Cy', 215.25);"};
    TempFolder folder;

    /// The words of the report's PDF, sorted: the same words wherever the reader finds them.
    std::vector<std::string> printedWords(const wchar_t* name)
    {
        const std::wstring target = folder.file(name);
        ComPtr<IExportOptions> options;
        EXPECT_EQ(host.report().get_ExportOptions(options.put()), S_OK);
        EXPECT_EQ(options->put_FormatType(ztEFTPortableDocFormat), S_OK);
        EXPECT_EQ(options->put_DestinationType(ztEDTDiskFile), S_OK);
        EXPECT_EQ(options->put_DiskFileName(Bstr(target).get()), S_OK);
        EXPECT_EQ(host.report().Export(Variant(false)), S_OK) << takeHostError();
        std::vector<std::string> words;
        for (const Page& page : readPdfPages(target))
            for (const Word& word : page)
                words.push_back(word.text);
        std::ranges::sort(words);
        return words;
    }

    static std::vector<double> figuresOf(const std::vector<std::string>& words)
    {
        std::vector<double> figures;
        for (const std::string& word : words)
            if (const std::optional<double> figure = figureOf(word))
                figures.push_back(*figure);
        std::ranges::sort(figures);
        return figures;
    }
};

TEST_F(CrossTabExpertHost, ACrossTabMadeInTheExpertPrintsAsTheSameCrossTabFromAScriptAndUndoesToTheSaveBefore)
{
    ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    const SavedStreams before = host.save();
    const ComPtr<ISection> header = host.section(L"RH");
    const auto section = queryInterface<IDSection>(header.get());
    ASSERT_TRUE(section);
    // Customers down, the sum of the amounts in the cells, chosen in the expert.
    const auto insertInExpert = [&] {
        DialogDriver driver;
        bool chosen = false;
        driver.then([&](HWND sheet) {
            HWND page = FindWindowExW(sheet, nullptr, L"#32770", nullptr);
            chosen = selectTreeItem(page, crossTabPageTree, L"customer");
            press(page, crossTabPageAddRow);
            chosen = chosen && selectTreeItem(page, crossTabPageTree, L"amount");
            press(page, crossTabPageAddSummary);
            DialogDriver::click(sheet, IDOK);
        });
        driver.startOnNextDialog();
        EXPECT_EQ(section->insertCrossTab(0, 100, 50), S_OK) << takeHostError();
        EXPECT_EQ(driver.stepsRun(), 1u);
        EXPECT_TRUE(chosen);
    };
    insertInExpert();
    EXPECT_THAT(undoNames(*designer), testing::ElementsAre(L"Insert Cross-Tab"));
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
    insertInExpert();
    const std::vector<std::string> fromExpert = printedWords(L"expert.pdf");
    ASSERT_EQ(designer->performUndo(), S_OK);

    // The same cross-tab from a script: customers down, the sum of the amounts in the cells.
    ComPtr<ICrossTabObject> added;
    ASSERT_EQ(header->AddCrossTabObject(100, 50, added.put()), S_OK) << takeHostError();
    const auto crossTab = queryInterface<ICrossTabObjectMembers>(added.get());
    ComPtr<ICrossTabGroups> rows;
    ASSERT_EQ(crossTab->get_RowGroups(rows.put()), S_OK);
    ComPtr<ICrossTabGroup> group;
    ASSERT_EQ(rows->Add(Variant(L"{orders.customer}"), group.put()), S_OK) << takeHostError();
    ComPtr<IObjectSummaryFieldDefinitions> summaries;
    ASSERT_EQ(crossTab->get_SummaryFields(summaries.put()), S_OK);
    ASSERT_EQ(summaries->Add(Variant(L"{orders.amount}")), S_OK) << takeHostError();
    const std::vector<std::string> fromScript = printedWords(L"script.pdf");
    EXPECT_EQ(fromExpert, fromScript);
    // Each customer's sum in its row, and the grand total: the database's figures.
    std::vector<double> expected = data.numbers("SELECT SUM(amount) FROM orders GROUP BY customer "
                                                "UNION ALL SELECT SUM(amount) FROM orders");
    std::ranges::sort(expected);
    EXPECT_EQ(figuresOf(fromExpert), expected);
}

} // namespace
} // namespace zentyr::test
