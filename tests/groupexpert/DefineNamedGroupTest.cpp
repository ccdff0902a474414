// Define Named Group, driven by control id: a new group's one tab of any value, a condition of several terms read back
// into as many tabs, the term written from the operator and values chosen, and the refusals of a blank name, a name or
// a condition that another group has, and a value that is none of the field's type; in Japanese and Korean the
// operator's group and the values change sides.
#include "fields/RDDatabaseFieldDefinition.h"
#include "model/groups/RDValueRangeList.h"
#include "tests/groupexpert/GroupDialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/InterfaceLanguage.h"
#include "ui/controls/values/BrowseDataIds.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/group-expert/VDefineNamedGroupDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using Lines = std::vector<std::wstring>;

Lines tabTexts(HWND dialog)
{
    return test::tabCaptions(GetDlgItem(dialog, namedGroupTabs));
}

std::wstring chosenOperator(HWND dialog)
{
    const auto at = SendDlgItemMessageW(dialog, namedGroupOperatorList, CB_GETCURSEL, 0, 0);
    wchar_t text[64]{};
    if (at >= 0)
        SendDlgItemMessageW(dialog, namedGroupOperatorList, CB_GETLBTEXT, static_cast<WPARAM>(at),
                            reinterpret_cast<LPARAM>(text));
    return text;
}

void chooseOperator(HWND dialog, const wchar_t* text)
{
    const auto at = SendDlgItemMessageW(dialog, namedGroupOperatorList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(text));
    SendDlgItemMessageW(dialog, namedGroupOperatorList, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(namedGroupOperatorList, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, namedGroupOperatorList)));
}

void typeValue(HWND dialog, int id, const wchar_t* text)
{
    SetDlgItemTextW(dialog, id, text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void chooseTab(HWND dialog, int index)
{
    HWND tabs = GetDlgItem(dialog, namedGroupTabs);
    TabCtrl_SetCurSel(tabs, index);
    NMHDR header{.hwndFrom = tabs, .idFrom = namedGroupTabs, .code = static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(dialog, WM_NOTIFY, namedGroupTabs, reinterpret_cast<LPARAM>(&header));
}

bool shown(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

struct NamedGroup : testing::Test
{
    Status run(RDFieldDefinition& field, std::size_t index = 0)
    {
        driver.startOnNextDialog();
        return runDefineNamedGroupDialog(nullptr, report.definition(), field, groups, index);
    }

    ScriptedUser user;
    test::TestReport report;
    RDDatabaseFieldDefinition& customer = report.column(L"Orders.Customer");
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    RDValueRangeList groups;
    DialogDriver driver;
};

TEST_F(NamedGroup, ANewGroupOpensOnOneTabOfAnyValueAndOkKeepsTheFieldComparedWithItself)
{
    groups.ranges.emplace_back(L"Untitled", L"{Orders.Customer} = {Orders.Customer}");
    Lines tabs;
    std::wstring chosen;
    driver.then([&](HWND dialog) {
        tabs = tabTexts(dialog);
        chosen = chosenOperator(dialog);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run(customer));
    EXPECT_THAT(tabs, testing::ElementsAre(L"Orders.Customer", L"<New>"));
    EXPECT_EQ(chosen, L"is any value.");
    EXPECT_EQ(groups.ranges[0].conditionText, L"{Orders.Customer} = {Orders.Customer}");
    EXPECT_EQ(groups.ranges[0].groupName, L"Untitled");
}

// Three terms joined by "or" give three tabs; the operators and values of each come back, a second term is changed,
// and OK writes the terms again joined by "or".
TEST_F(NamedGroup, TermsJoinedByOrAreTabsThatOkWritesBack)
{
    groups.ranges.emplace_back(L"Some",
                               L"{Orders.Amount} = 5 or {Orders.Amount} in 10 to 20 or {Orders.Amount} in [1, 2]");
    Lines tabs;
    std::wstring first, second, third, thirdFirstValue = L"-";
    bool secondShowsTwo = false, thirdShowsList = false;
    driver.then([&](HWND dialog) {
        tabs = tabTexts(dialog);
        first = chosenOperator(dialog);
        chooseTab(dialog, 1);
        second = chosenOperator(dialog);
        secondShowsTwo = shown(dialog, namedGroupSecondValue) && shown(dialog, namedGroupAnd);
        typeValue(dialog, namedGroupSecondValue, L"30");
        chooseTab(dialog, 2);
        third = chosenOperator(dialog);
        thirdFirstValue = DialogDriver::text(dialog, namedGroupFirstValue);
        thirdShowsList = shown(dialog, namedGroupValueList) && !shown(dialog, namedGroupSecondValue);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run(amount));
    EXPECT_THAT(tabs, testing::ElementsAre(L"Orders.Amount", L"OR Orders.Amount", L"OR Orders.Amount", L"<New>"));
    EXPECT_EQ(first, L"is equal to");
    EXPECT_EQ(second, L"is between");
    EXPECT_TRUE(secondShowsTwo);
    EXPECT_EQ(third, L"is one of");
    EXPECT_TRUE(thirdShowsList);
    EXPECT_EQ(thirdFirstValue, L"") << "a tab shows no value of the tab before";
    const std::wstring& text = groups.ranges[0].conditionText;
    EXPECT_THAT(text, testing::HasSubstr(L" or\r\n"));
    EXPECT_THAT(text, testing::HasSubstr(L"{Orders.Amount} in 10"));
    EXPECT_THAT(text, testing::HasSubstr(L"to 30"));
}

// "is any value." on any tab stores that condition alone.
TEST_F(NamedGroup, AnyValueOnOneTabStoresThatConditionAlone)
{
    groups.ranges.emplace_back(L"Some", L"{Orders.Customer} = \"Ann\" or {Orders.Customer} = \"Bo\"");
    driver.then([&](HWND dialog) {
        chooseTab(dialog, 1);
        chooseOperator(dialog, L"is any value.");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run(customer));
    EXPECT_EQ(groups.ranges[0].conditionText, L"{Orders.Customer} = {Orders.Customer}");
}

// Refusals keep the dialog open and the group unchanged: a blank name, a name that another group has, the condition
// of another group, and letters for a number.
TEST_F(NamedGroup, ABlankOrTakenNameATakenConditionAndAValueOfAnotherTypeAreRefused)
{
    groups.ranges.emplace_back(L"Ann", L"{Orders.Customer} = \"Ann\"");
    groups.ranges.emplace_back(L"Untitled", L"{Orders.Customer} = {Orders.Customer}");
    std::vector<std::size_t> messages;
    driver.then([&](HWND dialog) {
        DialogDriver::setText(dialog, namedGroupNameEdit, L"   ");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        messages.push_back(user.messages.size());
        DialogDriver::setText(dialog, namedGroupNameEdit, L"Ann");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        messages.push_back(user.messages.size());
        DialogDriver::setText(dialog, namedGroupNameEdit, L"Anna");
        chooseOperator(dialog, L"is equal to");
        typeValue(dialog, namedGroupFirstValue, L"Ann");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        messages.push_back(user.messages.size());
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(customer, 1), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 4u);
    EXPECT_THAT(messages, testing::ElementsAre(1u, 2u, 3u));
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[0].text, L"Group name should contain at least one non-blank character.");
    EXPECT_EQ(user.messages[1].text, L"This group name \"Ann\" is already being used. \nPlease enter a unique name.");
    EXPECT_THAT(user.messages[2].text, testing::HasSubstr(L"is already being used by group \"Ann\""));
    EXPECT_EQ(groups.ranges[1].groupName, L"Untitled");
    EXPECT_EQ(groups.ranges[1].conditionText, L"{Orders.Customer} = {Orders.Customer}");
}

TEST_F(NamedGroup, LettersForANumberFailTheCheckOfTheTermAndOkNeedsAValue)
{
    groups.ranges.emplace_back(L"Untitled", L"{Orders.Amount} = {Orders.Amount}");
    bool okWithoutValue = true;
    std::size_t messages = 0;
    driver.then([&](HWND dialog) {
        chooseOperator(dialog, L"is equal to");
        okWithoutValue = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        typeValue(dialog, namedGroupFirstValue, L"abc");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        messages = user.messages.size();
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(amount), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 2u);
    EXPECT_FALSE(okWithoutValue);
    EXPECT_EQ(messages, 1u);
    EXPECT_EQ(groups.ranges[0].conditionText, L"{Orders.Amount} = {Orders.Amount}");
}

bool holdsFocus(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    HWND focus = GetFocus();
    return focus && (focus == control || IsChild(control, focus));
}

/// Chooses an operator as the user does: the list dropped down, an entry taken, the list closed.
void chooseOperatorFromOpenList(HWND dialog, const wchar_t* text)
{
    SetFocus(GetDlgItem(dialog, namedGroupOperatorList));
    SendDlgItemMessageW(dialog, namedGroupOperatorList, CB_SHOWDROPDOWN, TRUE, 0);
    chooseOperator(dialog, text);
    SendDlgItemMessageW(dialog, namedGroupOperatorList, CB_SHOWDROPDOWN, FALSE, 0);
}

// Closing the operator list takes the user on to the value that the operator asks for; an operator without one keeps
// the focus on the list.
TEST_F(NamedGroup, ClosingTheOperatorListMovesTheFocusToTheOperatorsValue)
{
    groups.ranges.emplace_back(L"Untitled", L"{Orders.Amount} = {Orders.Amount}");
    bool onFirstValue = false, onOperators = false;
    driver.then([&](HWND dialog) { chooseOperatorFromOpenList(dialog, L"is between"); });
    driver.then([&](HWND dialog) {
        onFirstValue = holdsFocus(dialog, namedGroupFirstValue);
        chooseOperatorFromOpenList(dialog, L"is any value.");
    });
    driver.then([&](HWND dialog) {
        onOperators = holdsFocus(dialog, namedGroupOperatorList);
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(amount), Status::userCancelled);
    EXPECT_TRUE(onFirstValue);
    EXPECT_TRUE(onOperators);
}

// Browse Data pastes into the list of "is one of" only; for "starts with" it shows the values without pasting one.
TEST_F(NamedGroup, BrowseDataPastesIntoTheListOfOneOfOnly)
{
    const test::SqliteFixture data{"CREATE TABLE buyers(name VARCHAR(20)); INSERT INTO buyers VALUES ('Ann'), ('Bo');"};
    test::TestReport buyers;
    addSqliteTable(buyers.definition(), data, L"buyers");
    RDFieldDefinition& name = buyers.column(L"buyers.name");
    struct Case
    {
        const wchar_t* op;
        bool pastes;
    };
    for (const Case& each : {Case{L"is one of", true}, Case{L"starts with", false}}) {
        RDValueRangeList named;
        named.ranges.emplace_back(L"Untitled", L"{buyers.name} = {buyers.name}");
        DialogDriver browsing, dialogSteps;
        bool offeredPaste = !each.pastes;
        Lines listed;
        browsing.then([&](HWND dialog) {
            offeredPaste = GetDlgItem(dialog, IDCANCEL) != nullptr;
            SendDlgItemMessageW(dialog, browseDataList, LB_SETCURSEL, 0, 0);
            DialogDriver::click(dialog, IDOK);
        });
        dialogSteps.then([&](HWND dialog) {
            chooseOperator(dialog, each.op);
            SetFocus(GetDlgItem(dialog, namedGroupOperatorList));
            browsing.startOnNextDialog();
            DialogDriver::click(dialog, namedGroupBrowseButton);
        });
        // The steps go on while Browse Data runs: the next waits until it has closed and given the dialog back.
        dialogSteps.thenWhen([&](HWND dialog) { return browsing.stepsRun() == 1 && IsWindowEnabled(dialog); },
                             [&](HWND dialog) {
                                 listed = DialogDriver::lines(dialog, namedGroupValueList);
                                 DialogDriver::click(dialog, IDCANCEL);
                             });
        dialogSteps.startOnNextDialog();
        EXPECT_EQ(runDefineNamedGroupDialog(nullptr, buyers.definition(), name, named, 0), Status::userCancelled);
        EXPECT_EQ(browsing.stepsRun(), 1u) << each.op;
        EXPECT_EQ(offeredPaste, each.pastes) << each.op;
        EXPECT_EQ(listed, each.pastes ? Lines{L"Ann"} : Lines{}) << each.op;
    }
}

// In a Japanese or Korean user interface the operator and its buttons change sides with the value controls, and the
// tab key visits the values right after the operator's buttons; in English the template's layout stays.
TEST_F(NamedGroup, JapaneseAndKoreanPutTheOperatorRightOfTheValues)
{
    static constexpr int operatorGroup[] = {namedGroupOperatorList, namedGroupAddButton, namedGroupRemoveButton};
    static constexpr int valueGroup[] = {namedGroupFirstValue, namedGroupSecondValue, namedGroupValueList,
                                         namedGroupAnd, namedGroupPeriodList};
    static constexpr int all[] = {namedGroupTabs, namedGroupOperatorList, namedGroupAddButton,  namedGroupRemoveButton,
                                  namedGroupHint, namedGroupBrowseButton, namedGroupFirstValue, namedGroupPeriodList,
                                  namedGroupAnd,  namedGroupSecondValue,  namedGroupValueList,  IDOK};
    static constexpr int exchangedOrder[] = {namedGroupTabs,         namedGroupOperatorList, namedGroupAddButton,
                                             namedGroupRemoveButton, namedGroupFirstValue,   namedGroupPeriodList,
                                             namedGroupAnd,          namedGroupSecondValue,  namedGroupValueList,
                                             namedGroupHint,         namedGroupBrowseButton, IDOK};
    groups.ranges.emplace_back(L"Untitled", L"{Orders.Amount} = {Orders.Amount}");
    // The operator's group moves by the difference of the right edges, the values' by that of the left ones; the
    // hint and Browse Data stay where they are.
    test::expectExchangedInJapaneseAndKorean(
        driver, {all, operatorGroup, valueGroup, true, exchangedOrder},
        [&] { EXPECT_EQ(run(amount), Status::userCancelled); },
        [](const test::Places& places, LANGID language) {
            if (language == test::english)
                EXPECT_LT(places.at(namedGroupOperatorList).right, places.at(namedGroupFirstValue).left);
            else
                EXPECT_GT(places.at(namedGroupOperatorList).left, places.at(namedGroupFirstValue).right);
        });
}

TEST_F(NamedGroup, AnIndexPastTheListOpensNothing)
{
    EXPECT_TRUE(failed(runDefineNamedGroupDialog(nullptr, report.definition(), customer, groups, 0)));
}

} // namespace
} // namespace zentyr::ui
