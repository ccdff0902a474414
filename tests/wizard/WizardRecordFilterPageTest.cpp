// The report wizard's record filter page, driven by control id: a field added once, whose condition the page writes
// into the report's record selection formula as it is left; a row taken away takes its tests out of the formula at
// once, even when the wizard is then cancelled; where Back goes by the choices; and the condition's controls of a
// Japanese or Korean user interface.

#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/ui/InterfaceLanguage.h"
#include "tests/wizard/ChoicePagesWizard.h"
#include "ui/select-expert/VSelectionCriteriaControl.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::currentPage;
using test::destinationOf;
using test::DialogDriver;
using test::Lines;
using test::press;

Lines filterLines(HWND page)
{
    HWND tree = GetDlgItem(page, recordFilterTree);
    Lines lines;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
        lines.push_back(test::itemText(tree, item));
    return lines;
}

void chooseOperator(HWND page, const wchar_t* text)
{
    HWND combo = GetDlgItem(page, criteriaOperator);
    SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(criteriaOperator, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

std::wstring comboText(HWND page, int id)
{
    HWND combo = GetDlgItem(page, id);
    const auto at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    wchar_t text[256] = {};
    if (at >= 0)
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
}

struct RecordFilterPage : test::ChoicePageTest
{
    RecordFilterPage() : ChoicePageTest(test::recordFilterPageIndex) {}

    void select(const wchar_t* text)
    {
        report->setFormulaText(*report->getRecordSelection(), text, FormulaSyntax::zentyrScript);
    }
    std::wstring selection() const { return report->getRecordSelection()->getText(); }
};

TEST_F(RecordFilterPage, AFieldAddedOnceHasItsConditionWrittenIntoTheRecordSelection)
{
    Lines rows, again;
    std::wstring firstOperator;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        EXPECT_TRUE(filterLines(page).empty());
        ASSERT_TRUE(test::selectTreeItem(page, recordFilterAvailableTree, L"region"));
        press(page, recordFilterAddButton);
        rows = filterLines(page);
        firstOperator = comboText(page, criteriaOperator);
        ASSERT_TRUE(test::selectTreeItem(page, recordFilterAvailableTree, L"region"));
        press(page, recordFilterAddButton);
        again = filterLines(page);
        chooseOperator(page, L"is equal to");
        SetDlgItemTextW(page, criteriaFirstValue, L"North");
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    EXPECT_EQ(run(), IDOK);
    EXPECT_THAT(rows, testing::ElementsAre(L"orders.region"));
    EXPECT_EQ(firstOperator, L"is any value.");
    EXPECT_EQ(again, rows) << "a field filters once";
    EXPECT_EQ(selection(), L"{orders.region} = \"North\"");
}

// The report's fields are chosen several at once: ">" adds a row for each, in the tree's order, and the first is shown.
TEST_F(RecordFilterPage, SeveralFieldsChosenAtOnceAreAddedInTheirOrder)
{
    Lines rows;
    std::wstring shownOperator;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        HWND available = GetDlgItem(page, recordFilterAvailableTree);
        ASSERT_TRUE(test::selectTreeItem(page, recordFilterAvailableTree, L"id"));
        HTREEITEM id = TreeView_GetSelection(available);
        ASSERT_TRUE(test::selectTreeItem(page, recordFilterAvailableTree, L"region"));
        // As a Ctrl-click marks it: the caret stays on the region.
        TreeView_SetItemState(available, id, TVIS_SELECTED, TVIS_SELECTED);
        press(page, recordFilterAddButton);
        rows = filterLines(page);
        shownOperator = comboText(page, criteriaOperator);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_THAT(rows, testing::ElementsAre(L"orders.id", L"orders.region"));
    EXPECT_EQ(shownOperator, L"is any value.");
}

TEST_F(RecordFilterPage, ARowTakenAwayTakesItsTestsOutAtOnce)
{
    column(L"orders.region");
    column(L"orders.id");
    select(L"{orders.region} = \"North\" and {orders.id} > 1");
    Lines loaded;
    std::wstring afterRemove;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        loaded = filterLines(page);
        TreeView_SelectItem(GetDlgItem(page, recordFilterTree),
                            TreeView_GetNextSibling(GetDlgItem(page, recordFilterTree),
                                                    TreeView_GetRoot(GetDlgItem(page, recordFilterTree))));
        press(page, recordFilterRemoveButton);
        afterRemove = selection();
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_THAT(loaded, testing::ElementsAre(L"orders.region", L"orders.id"));
    EXPECT_EQ(afterRemove, L"{orders.region} = \"North\"");
    EXPECT_EQ(selection(), L"{orders.region} = \"North\"") << "the other field's tests are written back as read";
}

TEST_F(RecordFilterPage, BackGoesToThePageThatTheChoicesLeadThrough)
{
    struct Row
    {
        const char* name;
        WizardKind kind;
        bool field;
        bool group;
        bool summary;
        LRESULT back;
    };
    const Row rows[] = {
        {"no field", WizardKind::standard, false, false, false, fieldsPageTemplate},
        {"no group", WizardKind::standard, true, false, false, wizardGroupingPageTemplate},
        {"a sum to chart", WizardKind::standard, true, true, true, 0},
        {"a group without summary", WizardKind::standard, true, true, false, wizardSummariesPageTemplate},
        {"labels", WizardKind::mailingLabels, true, false, false, wizardLabelsPageTemplate},
        {"an empty cross-tab", WizardKind::crossTab, false, false, false, wizardCrossTabPageTemplate},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        chosen.clear();
        grouped.clear();
        if (row.field)
            chosen = {&column(L"orders.amount")};
        if (row.group)
            grouped = {&column(L"orders.region")};
        LRESULT back = -1;
        driver.then([&](HWND sheet) {
            back = destinationOf(currentPage(sheet), PSN_WIZBACK);
            DialogDriver::click(sheet, IDCANCEL);
        });
        EXPECT_EQ(run(row.kind,
                      [&](WizardInfo& info) {
                          if (row.summary)
                              info.groups[0]->summaries.push_back(
                                  std::make_unique<SummaryWizardInfo>(&column(L"orders.amount")));
                      }),
                  IDCANCEL);
        EXPECT_EQ(back, row.back);
    }
}

// In a Japanese or Korean user interface the condition's operator goes below its values and their buttons; in
// English the template's layout stays. The tab key visits the operator first in both.
TEST_F(RecordFilterPage, InJapaneseAndKoreanTheOperatorGoesBelowTheValues)
{
    static constexpr int operatorGroup[] = {criteriaOperator};
    static constexpr int valueGroup[] = {criteriaAdd,       criteriaRemove, criteriaFirstValue, criteriaSecondValue,
                                         criteriaValueList, criteriaAnd,    criteriaPeriod};
    static constexpr int all[] = {criteriaOperator,    criteriaPeriod,    criteriaFirstValue, criteriaAnd,
                                  criteriaSecondValue, criteriaValueList, criteriaAdd,        criteriaRemove};
    // The operator moves down by the difference of the bottom edges; the values, which start level with it, stay.
    test::expectExchangedInJapaneseAndKorean(
        driver, {all, operatorGroup, valueGroup, false, all, currentPage}, [&] { EXPECT_EQ(run(), IDCANCEL); },
        [](const test::Places& places, LANGID language) {
            if (language == test::english)
                EXPECT_EQ(places.at(criteriaOperator).top, places.at(criteriaAdd).top);
            else
                EXPECT_GT(places.at(criteriaOperator).top, places.at(criteriaAdd).bottom);
        });
}

} // namespace
} // namespace zentyr::ui
