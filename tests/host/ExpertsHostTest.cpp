// A host works through the designer's experts, driven by control id: a selection made in the Select Expert reaches
// the database as the query's WHERE clause and the PDF prints the rows that SQL selects; a summary inserted with
// Insert Summary and a Top N made in the Group Sort Expert print the PDF of the same report made by a script, with
// SQL's figures; and undo takes each away again.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/OrdersByCustomer.h"
#include "tests/host/PrintedWords.h"
#include "tests/ui/DialogDriver.h"
#include "ui/select-expert/SelectExpertIds.h"
#include "ui/summary-dialogs/GroupSortExpertIds.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"

#include <gmock/gmock.h>

#include <windowsx.h>

#include <algorithm>

namespace zentyr::test {
namespace {

using testing::ElementsAreArray;

void type(HWND dialog, int id, const wchar_t* text)
{
    SetDlgItemTextW(dialog, id, text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class ExpertsHost : public DesignerTest, protected OrdersByCustomer
{
protected:
    std::vector<std::string> printedWords(IReport& report, const wchar_t* name)
    {
        return test::printedWords(report, folder.file(name));
    }

    std::wstring queryText(IReport& report)
    {
        Bstr text;
        EXPECT_EQ(report.get_SQLQueryString(text.put()), S_OK) << takeHostError();
        return std::wstring(text.view());
    }

    /// Runs the member with the user's steps in the dialog that it opens; then OK.
    template <class Member>
    static HRESULT throughDialog(Member&& member, DialogDriver::Step user)
    {
        DialogDriver driver;
        driver.then(std::move(user));
        driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
        driver.startOnNextDialog();
        const HRESULT result = member();
        EXPECT_EQ(driver.stepsRun(), 2u) << "the dialog was shown";
        return result;
    }
};

TEST_F(ExpertsHost, ASelectionMadeInTheSelectExpertIsTheQuerysWhereClauseAndPrintsSqlsRows)
{
    ComPtr<IFieldObject> amount;
    ASSERT_NO_FATAL_FAILURE(buildOrders(host.report(), false, &amount));
    EXPECT_EQ(queryText(host.report()).find(L" WHERE "), std::wstring::npos);
    ASSERT_EQ(throughDialog([&] { return designer->selectExpert(0, amount.get()); },
                            [](HWND dialog) {
                                chooseData(dialog, selectExpertOperator, 7); // is between
                                type(dialog, selectExpertFirstValue, L"10");
                                type(dialog, selectExpertSecondValue, L"30");
                            }),
              S_OK)
        << takeHostError();
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Edit Formula"});
    const std::wstring query = queryText(host.report());
    const std::size_t where = query.find(L" WHERE ");
    ASSERT_NE(where, std::wstring::npos) << toUtf8(query);
    EXPECT_NE(query.find(L"amount", where), std::wstring::npos) << toUtf8(query);
    const std::vector<double> printed = figuresOf(printedWords(host.report(), L"selected.pdf"));
    std::vector<double> wanted = sqlFigures("SELECT id FROM orders WHERE amount BETWEEN 10 AND 30 UNION ALL "
                                            "SELECT amount FROM orders WHERE amount BETWEEN 10 AND 30");
    EXPECT_THAT(printed, ElementsAreArray(wanted));

    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(queryText(host.report()).find(L" WHERE "), std::wstring::npos);
    EXPECT_THAT(figuresOf(printedWords(host.report(), L"all.pdf")),
                ElementsAreArray(sqlFigures("SELECT id FROM orders UNION ALL SELECT amount FROM orders")));
}

TEST_F(ExpertsHost, ASummaryAndATopNMadeInTheExpertsPrintAsTheSameReportMadeByAScript)
{
    ComPtr<IFieldObject> amount;
    ASSERT_NO_FATAL_FAILURE(buildOrders(host.report(), true, &amount));
    ASSERT_EQ(throughDialog([&] { return designer->insertSummary(amount.get()); },
                            [](HWND dialog) { chooseAt(dialog, summaryLocation, 1); }),
              S_OK)
        << takeHostError();
    ASSERT_EQ(throughDialog([&] { return designer->editGroupSortOrder(0, nullptr); },
                            [](HWND dialog) {
                                chooseAt(dialog, groupSortKind, 2); // Top N
                                SetDlgItemTextW(dialog, groupSortN, L"2");
                            }),
              S_OK)
        << takeHostError();
    EXPECT_EQ(undoNames(*designer), (std::vector<std::wstring>{L"Change Group Options", L"Insert Summary"}));

    // Where Insert Summary placed the summary, which the script gives its own.
    ComPtr<IReportObjects> footerObjects;
    ASSERT_EQ(sectionOfArea(host.report(), L"GF")->get_ReportObjects(footerObjects.put()), S_OK);
    ComPtr<IDispatch> placed;
    ASSERT_EQ(footerObjects->get_Item(Variant(1), placed.put()), S_OK) << takeHostError();
    const auto placedObject = queryInterface<IReportObject>(placed.get());
    ASSERT_TRUE(placedObject);
    const ObjectPlace place = placeOf(*placedObject);

    ComPtr<IReport> scripted;
    ASSERT_EQ(host.application().NewReport(scripted.put()), S_OK);
    ASSERT_NO_FATAL_FAILURE(buildOrders(*scripted, true));
    ComPtr<IFieldObject> sum;
    ASSERT_EQ(sectionOfArea(*scripted, L"GF")
                  ->AddSummaryFieldObject(Variant(L"{orders.amount}"), ztSTSum, place.left, place.top,
                                          Variant::missing(), sum.put()),
              S_OK)
        << takeHostError();
    ASSERT_EQ(sum->put_Width(place.width), S_OK);
    ASSERT_EQ(sum->put_Height(place.height), S_OK);
    ComPtr<IAreas> areas;
    ComPtr<IArea> group;
    ASSERT_EQ(scripted->get_Areas(areas.put()), S_OK);
    ASSERT_EQ(areas->get_Item(Variant(L"GF1"), group.put()), S_OK) << takeHostError();
    ComPtr<ISummaryFieldDefinitions> summaries;
    ComPtr<ISummaryFieldDefinition> total;
    ASSERT_EQ(scripted->get_SummaryFields(summaries.put()), S_OK);
    ASSERT_EQ(summaries->get_Item(1, total.put()), S_OK) << takeHostError();
    // Each setting that changes the group's selection answers S_FALSE.
    // The order comes first: a group that is not ranked has no sort field to take.
    ASSERT_TRUE(SUCCEEDED(group->put_TopOrBottomNGroupSortOrder(ztTopNGroups))) << takeHostError();
    ASSERT_TRUE(SUCCEEDED(group->put_TopOrBottomNSortField(total.get()))) << takeHostError();
    ASSERT_TRUE(SUCCEEDED(group->put_NumberOfTopOrBottomNGroups(2))) << takeHostError();
    ASSERT_TRUE(SUCCEEDED(group->put_DiscardOtherGroups(VARIANT_TRUE))) << takeHostError();

    // The same words: Insert Summary and the script's AddSummaryFieldObject give the summary object fonts of their own,
    // whose widths move the reader's order of the words, so the words are compared as a set.
    std::vector<std::string> made = printedWords(host.report(), L"experts.pdf");
    std::vector<std::string> script = printedWords(*scripted, L"script.pdf");
    std::ranges::sort(made);
    std::ranges::sort(script);
    EXPECT_EQ(made, script);
    const std::string topTwo = "SELECT customer FROM orders GROUP BY customer ORDER BY SUM(amount) DESC LIMIT 2";
    EXPECT_THAT(
        figuresOf(made),
        ElementsAreArray(sqlFigures("SELECT SUM(amount) FROM orders WHERE customer IN (" + topTwo +
                                    ") GROUP BY customer UNION ALL SELECT id FROM orders WHERE customer IN (" + topTwo +
                                    ") UNION ALL SELECT amount FROM orders WHERE customer IN (" + topTwo + ")")));

    ASSERT_EQ(designer->performUndo(), S_OK);
    ASSERT_EQ(designer->performUndo(), S_OK);
    const std::vector<double> undone = figuresOf(printedWords(host.report(), L"undone.pdf"));
    EXPECT_THAT(undone, ElementsAreArray(sqlFigures("SELECT id FROM orders UNION ALL SELECT amount FROM orders")));
}

} // namespace
} // namespace zentyr::test
