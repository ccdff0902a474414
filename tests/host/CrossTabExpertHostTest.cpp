// The Cross-Tab Expert opened from a host's designer interface and driven by control id: a cross-tab made in it prints
// as the same cross-tab made from a script, its figures are the database's, and its undo gives back the saved report
// from before.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/automation/OrdersTable.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/PrintedWords.h"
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
        std::vector<std::string> words = test::printedWords(host.report(), folder.file(name));
        std::ranges::sort(words);
        return words;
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
    const SavedStreams inserted = host.save();
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
    // The redo puts the very same cross-tab back.
    ASSERT_EQ(designer->performRedo(), S_OK) << takeHostError();
    EXPECT_EQ(host.save(), inserted);
    ASSERT_EQ(designer->performUndo(), S_OK);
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
