// Set Default Values, driven by control id: values typed and removed, their order and options, the limits and the
// edit mask, each refusal with its message, and the pick list that OK gives back.
#include "parameters/CPickList.h"
#include "support/user/DesktopUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/parameter-dialogs/VDefaultValuesDialogs.h"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::readFileBytes;
using test::TempFolder;
using test::writeFileBytes;

// Drives the modal dialogs that edit a parameter's default values and checks the pick list and
// limits they leave behind. A test sets up a dialog, queues steps on the driver and calls run(),
// which blocks in doModal until a step closes the window. The steps share locals with the test by
// reference, and a step that raises a message box does so as its last action, since the following
// step answers it. Derived fixtures add a temporary folder for import and export, or a report over
// an SQLite table for browsing.
constexpr int browseTable = 17150;
constexpr int browseField = 17148;
constexpr int valueEdit = 17509;
constexpr int browseList = 17510;
constexpr int addOne = 17345;
constexpr int addEvery = 17346;
constexpr int removeOne = 17347;
constexpr int removeEvery = 17348;
constexpr int valueList = 17344;
constexpr int moveUp = 17351;
constexpr int moveDown = 17352;
constexpr int displayCombo = 17565;
constexpr int orderCombo = 17566;
constexpr int limitBox = 17273;
constexpr int minimumEdit = 16990;
constexpr int maximumEdit = 16992;
constexpr int maskEdit = 16991;
// The id under which a message box's text is read. Finding a control with this id is also how the
// tests tell a message box from another dialog with the same caption.
constexpr int messageTextId = 0xFFFF;

// The click is sent, not posted, so the button's handler has run when this returns. If the handler
// opens a message box, the call stays open until the box is answered, so nothing in the same step
// should follow it. On a check box each press toggles the mark.
void press(HWND dialog, int id)
{
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// Selects a row, counted from 0, in a list box or in one of the two option combo boxes. The browse
// combo boxes are not named in the test below, so they go through choose() instead.
void pick(HWND dialog, int id, int row)
{
    HWND control = GetDlgItem(dialog, id);
    // A combo box does not know LB_GETCOUNT, and an answer of 0 is not LB_ERR, so the message
    // alone cannot rule it out. The two ids are therefore excluded by name.
    const bool isList = SendMessageW(control, LB_GETCOUNT, 0, 0) != LB_ERR && id != displayCombo && id != orderCombo;
    SendMessageW(control, isList ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // Selecting a row by message sends the parent no notification, so the dialog would not notice
    // the change without this WM_COMMAND.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, isList ? LBN_SELCHANGE : CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
}

std::vector<std::wstring> comboLines(HWND dialog, int id)
{
    return DialogDriver::entries(dialog, id);
}

std::wstring comboChoice(HWND dialog, int id)
{
    // CB_GETCURSEL gives -1 when nothing is chosen. That becomes "(none)", which stays distinct
    // from the empty entry at row 0, whose text is L"".
    const auto chosen = static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
    return chosen < 0 ? L"(none)" : comboLines(dialog, id)[static_cast<std::size_t>(chosen)];
}

/// Chooses the entry of this text, as the user would.
void choose(HWND dialog, int id, const wchar_t* text)
{
    HWND combo = GetDlgItem(dialog, id);
    // The search finds no empty text: the empty entry is the first.
    const auto entry =
        *text ? SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) : 0;
    // A failed assertion leaves only this helper: the combo box keeps its choice and the calling
    // step goes on, with the test marked as failed.
    ASSERT_NE(entry, CB_ERR) << text;
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Widens byte by byte, which is right for ASCII only. Rows compared through this must stay ASCII,
// since a UTF-8 character of several bytes would come out as several wrong ones.
std::vector<std::wstring> widened(const test::TextRows& rows)
{
    std::vector<std::wstring> all;
    for (const std::string& row : rows)
        all.emplace_back(row.begin(), row.end());
    return all;
}

/// Types a value and presses ">".
void enter(HWND dialog, const wchar_t* text)
{
    // The text is placed whole, without a WM_CHAR for each key, so a test can put an incomplete
    // value such as L"12-3_" in front of the check that ">" makes.
    SetDlgItemTextW(dialog, valueEdit, text);
    press(dialog, addOne);
}

// Gives false for a control that does not exist as well, because its window is null.
bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Rows come back as displayed. In the value list that is the value, a tab and the description,
// with the tab present even when the description is empty; in the browse list it is the bare
// value.
std::vector<std::wstring> lines(HWND dialog, int id)
{
    return DialogDriver::lines(dialog, id);
}

// Keeps the entries' order, so comparing with an expected vector checks the order as well as the
// values.
std::vector<std::wstring> texts(const CPickList& list)
{
    std::vector<std::wstring> all;
    for (const CPromptValueData& entry : list.entries())
        all.push_back(entry.text);
    return all;
}

// Builds a list in the order given, with the texts read as the given type and no descriptions
// passed. An empty list of values still carries its type.
CPickList listOf(ValueType type, std::initializer_list<const wchar_t*> values)
{
    CPickList list;
    list.setValueType(type);
    for (const wchar_t* value : values)
        list.addEntry(CPromptValueData::fromText(type, value));
    return list;
}

// Replaces the installed user interface by a DesktopUser for the length of a test, so that
// refusals open real message boxes which a step can find by caption. The driver is shared, and a
// test that loops queues new steps for each run.
struct DefaultValuesDialog : testing::Test
{
    // The interface that was installed before is kept and put back in TearDown, so that no later
    // test is left with a pointer into this fixture.
    void SetUp() override { scripted = installUserInterface(&desktop); }
    void TearDown() override { installUserInterface(scripted); }

    /// Closes the open message box titled "Set Default Values" with the button, noting its text.
    void thenAnswerMessage(std::wstring& text, int button = IDOK)
    {
        // The step runs later, inside run(), so the text is captured by reference and the caller's
        // string must outlive the run. The button is copied because it is a parameter of this
        // method.
        driver.then([&text, button](HWND) {
            HWND box = FindWindowW(L"#32770", L"Set Default Values");
            // A missing box and a window of the same caption without a message text both end as
            // null, so the assertion below covers either case before anything is read or answered.
            HWND own = box ? GetDlgItem(box, messageTextId) : nullptr;
            ASSERT_NE(own, nullptr) << "no message box";
            text = DialogDriver::text(box, messageTextId);
            // Posted so that the step finishes before the box closes and the code waiting behind
            // it goes on.
            PostMessageW(box, WM_COMMAND, button, 0);
        });
    }
    INT_PTR run(VDefaultValuesDialogBase& dialog)
    {
        // The driver has to be armed first, since doModal returns only when the dialog has been
        // closed.
        driver.startOnNextDialog();
        return dialog.doModal();
    }

    DesktopUser desktop;
    UserInterface* scripted = nullptr;
    DialogDriver driver;
};

TEST_F(DefaultValuesDialog, TypedNumbersAreAddedAsShownAndTooManyDecimalsAreRefused)
{
    VDefaultValuesDialog dialog(nullptr, ValueType::number);
    std::wstring refusal;
    driver.then([](HWND window) {
        enter(window, L"12.5");
        // Stored with the two decimals of the number format: 12.5 becomes 12.50 and 7 becomes
        // 7.00. The next text, 7.00, is then the same value and adds no row.
        enter(window, L"7");
        enter(window, L"7.00"); // the same value: one row
        enter(window, L"1.234");
    });
    thenAnswerMessage(refusal);
    driver.then([](HWND window) {
        // After a refusal the focus is back in the edit that holds the refused text. OK then
        // closes the dialog without adding that text, which is why the list ends with two values.
        EXPECT_EQ(GetFocus(), GetDlgItem(window, valueEdit));
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_EQ(refusal, L"Please enter only up to 2 decimal place(s) as shown in the\nnumber format.");
    EXPECT_EQ(texts(dialog.pickList()), (std::vector<std::wstring>{L"12.50", L"7.00"}));
}

TEST_F(DefaultValuesDialog, ArrowsMoveValuesWhichKeepTheirOrderUnsortedAndAreSortedOtherwise)
{
    for (const bool sorted : {false, true}) {
        VDefaultValuesDialog dialog(nullptr, ValueType::string);
        dialog.setPickList(listOf(ValueType::string, {L"b", L"c", L"a"}));
        // Both flags start true while false is expected, so a step that did not run shows up as a
        // failure.
        bool upAtFirst = true, downAtLast = true;
        driver.then([&](HWND window) {
            // Read before a row is picked, when there is nothing that could move up.
            upAtFirst = enabled(window, moveUp);
            // Row 2 is "a", the last of b, c, a. Moving down is therefore off, and one press of
            // the up arrow gives b, a, c.
            pick(window, valueList, 2);
            downAtLast = enabled(window, moveDown);
            press(window, moveUp); // b a c
            if (sorted)
                pick(window, orderCombo, 2); // alphabetical descending
            DialogDriver::click(window, IDOK);
        });
        ASSERT_EQ(run(dialog), IDOK);
        EXPECT_FALSE(upAtFirst);
        EXPECT_FALSE(downAtLast);
        // Without an order the arrows' result b, a, c is stored. With descending order the arrows'
        // work is overridden and the list is c, b, a.
        EXPECT_EQ(texts(dialog.pickList()), sorted ? (std::vector<std::wstring>{L"c", L"b", L"a"})
                                                   : (std::vector<std::wstring>{L"b", L"a", L"c"}));
    }
}

// "Order:" lists five orders for numbers and for moments, whose last two are numerical or by moment, and all seven for
// texts: the list's order opens on its entry, and the entry chosen is the order stored.
TEST_F(DefaultValuesDialog, TheOrderEntriesStandForTheOrdersOfTheirType)
{
    // One row of the table: the type, the order the list is given, the entry that must be selected
    // on opening, the entry then chosen, the order that must be stored and the number of entries.
    struct Case
    {
        ValueType type;
        PickListOrder opened;
        int openedEntry;
        int chosenEntry;
        PickListOrder stored;
        std::size_t entries;
    };
    using enum PickListOrder;
    // The same entry number means different orders by type: entry 4 is dateTimeDescending for a
    // date but numericalDescending for a number. A string has all seven, so its dateTimeAscending
    // sits at 5. Each row chooses a different entry from the one it opens on, so a dialog that
    // merely kept the old order would fail.
    for (const Case& each : {Case{ValueType::date, dateTimeAscending, 3, 4, dateTimeDescending, 5},
                             Case{ValueType::time, dateTimeDescending, 4, 3, dateTimeAscending, 5},
                             Case{ValueType::dateTime, alphabeticalDescending, 2, 4, dateTimeDescending, 5},
                             Case{ValueType::number, numericalDescending, 4, 3, numericalAscending, 5},
                             Case{ValueType::string, dateTimeAscending, 5, 6, dateTimeDescending, 7}}) {
        // The two dialog classes are held through their common base, so that one set of steps
        // serves all five types.
        std::unique_ptr<VDefaultValuesDialogBase> dialog;
        if (each.type == ValueType::number || each.type == ValueType::string)
            dialog = std::make_unique<VDefaultValuesDialog>(nullptr, each.type);
        else
            dialog = std::make_unique<VDateTimeDefaultValuesDialog>(nullptr, each.type);
        // The list has no values, because the sort order is stored in the list itself and can be
        // tested alone.
        CPickList list = listOf(each.type, {});
        list.setSortOrder(each.opened);
        dialog->setPickList(list);
        // Matches no valid entry, and is also what CB_GETCURSEL gives when nothing is selected.
        int openedOn = -1;
        std::vector<std::wstring> entries;
        driver.then([&](HWND window) {
            openedOn = static_cast<int>(SendDlgItemMessageW(window, orderCombo, CB_GETCURSEL, 0, 0));
            entries = comboLines(window, orderCombo);
            pick(window, orderCombo, each.chosenEntry);
            DialogDriver::click(window, IDOK);
        });
        ASSERT_EQ(run(*dialog), IDOK);
        EXPECT_EQ(openedOn, each.openedEntry) << static_cast<int>(each.type);
        EXPECT_EQ(entries.size(), each.entries) << static_cast<int>(each.type);
        EXPECT_EQ(dialog->pickList().getSortOrder(), each.stored) << static_cast<int>(each.type);
    }
}

TEST_F(DefaultValuesDialog, ARemovedValueIsOfferedAndRemovingAllLeavesAnEmptyList)
{
    VDefaultValuesDialog dialog(nullptr, ValueType::string);
    dialog.setPickList(listOf(ValueType::string, {L"WA", L"CA"}));
    std::vector<std::wstring> offered;
    driver.then([&](HWND window) {
        // Row 1 is CA. Once removed it appears in the browse list, while WA stays in the value
        // list for the second removal.
        pick(window, valueList, 1);
        press(window, removeOne);
        offered = lines(window, browseList);
        EXPECT_EQ(DialogDriver::text(window, valueEdit), L"") << "selecting it there is not typing it";
        press(window, removeEvery);
        // With the last value gone there is nothing left to remove, so the button has to turn
        // itself off.
        EXPECT_FALSE(enabled(window, removeEvery));
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_EQ(offered, std::vector<std::wstring>{L"CA"});
    EXPECT_TRUE(dialog.pickList().entries().empty());
}

TEST_F(DefaultValuesDialog, ALongValueIsCutInTheListAndKeptWhole)
{
    // The 120 characters are meant to exceed what a row displays. The cut is for display alone:
    // the row ends its value with "..." before the tab, while the stored value keeps its full
    // length.
    const std::wstring longText(120, L'x');
    VDefaultValuesDialog dialog(nullptr, ValueType::string);
    dialog.setPickList(listOf(ValueType::string, {longText.c_str()}));
    std::wstring shown;
    driver.then([&](HWND window) {
        shown = lines(window, valueList).at(0);
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_LT(shown.size(), longText.size());
    EXPECT_NE(shown.find(L"...\t"), std::wstring::npos);
    EXPECT_EQ(texts(dialog.pickList()), std::vector<std::wstring>{longText});
}

TEST_F(DefaultValuesDialog, RangeLimitsAreCheckedAndValuesOutsideThemGoOnlyWhenTheUserAgrees)
{
    VDefaultValuesDialog dialog(nullptr, ValueType::number);
    // With limits of 2 to 10, only 5 of these three values is inside. 1 and 50 are the ones the
    // user is asked about.
    dialog.setPickList(listOf(ValueType::number, {L"1", L"5", L"50"}));
    std::wstring aboveMaximum, outside, question;
    driver.then([](HWND window) {
        // Turns the limit on. The minimum of 10 over the maximum of 2 is then refused on OK,
        // before any value is looked at.
        press(window, limitBox);
        SetDlgItemTextW(window, minimumEdit, L"10");
        SetDlgItemTextW(window, maximumEdit, L"2");
        DialogDriver::click(window, IDOK);
    });
    thenAnswerMessage(aboveMaximum);
    driver.then([](HWND window) {
        EXPECT_EQ(GetFocus(), GetDlgItem(window, minimumEdit));
        SetDlgItemTextW(window, minimumEdit, L"2");
        SetDlgItemTextW(window, maximumEdit, L"10");
        // The corrected limits apply to this new value at once: 11 is above 10 and is refused when
        // added, not on OK.
        enter(window, L"11");
    });
    thenAnswerMessage(outside);
    driver.then([](HWND window) { DialogDriver::click(window, IDOK); });
    // Cancel keeps the dialog open with all values in place, so pressing OK again asks the same
    // question. The second answer agrees, and 1 and 50 are dropped.
    thenAnswerMessage(question, IDCANCEL);
    driver.then([](HWND window) { DialogDriver::click(window, IDOK); });
    thenAnswerMessage(question, IDOK);
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_EQ(aboveMaximum, L"The minimum cannot be larger than the maximum.");
    EXPECT_EQ(outside, L"The value must be between 2.00 and 10.00.");
    EXPECT_EQ(question, L"You are about to lose some of the default values. Do you want to continue?");
    EXPECT_EQ(texts(dialog.pickList()), std::vector<std::wstring>{L"5"});
    EXPECT_TRUE(dialog.isLimited);
    EXPECT_EQ(dialog.minimum, 2);
    EXPECT_EQ(dialog.maximum, 10);
}

TEST_F(DefaultValuesDialog, AStringWithAMaskCannotBeLengthLimitedAndZeroLengthsAreRefused)
{
    VDefaultValuesDialog dialog(nullptr, ValueType::string);
    std::wstring refusal;
    driver.then([](HWND window) {
        EXPECT_FALSE(enabled(window, minimumEdit)) << "no lengths: the limit starts off";
        // Switches the limit on while no lengths have been entered, so both are zero and OK is
        // refused.
        press(window, limitBox);
        DialogDriver::click(window, IDOK);
    });
    thenAnswerMessage(refusal);
    driver.then([](HWND window) {
        // The following checks are in the same step, so the dialog has to react to the mask's text
        // itself and not wait for OK. The mask disables the limit box and returns the display
        // choice to its first entry.
        SetDlgItemTextW(window, maskEdit, L"000");
        EXPECT_FALSE(enabled(window, limitBox));
        EXPECT_FALSE(enabled(window, displayCombo));
        EXPECT_EQ(SendDlgItemMessageW(window, displayCombo, CB_GETCURSEL, 0, 0), 0);
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_EQ(refusal, L"Cannot have both minimum and maximum equal to zero.");
    EXPECT_EQ(dialog.editMask, L"000");
    // The limit box was checked before the mask was entered, yet no limit is stored: the mask
    // takes precedence.
    EXPECT_FALSE(dialog.isLimited);
}

TEST_F(DefaultValuesDialog, TheValueEditFollowsTheMaskAndAFailingCharacterIsSelected)
{
    VDefaultValuesDialog dialog(nullptr, ValueType::string);
    dialog.editMask = L"00-00";
    std::wstring refusal;
    DWORD start = 0, end = 0;
    driver.then([](HWND window) {
        HWND edit = GetDlgItem(window, valueEdit);
        SetFocus(edit);
        // Each key is sent to the edit as a typed character. 1 and 2 fill the first two places, x
        // is refused because the mask wants a digit, and 3 and 4 land behind the literal hyphen.
        for (const wchar_t key : std::wstring(L"12x34"))
            SendMessageW(edit, WM_CHAR, key, 0);
        EXPECT_EQ(DialogDriver::text(window, valueEdit), L"12-34") << "the literal is kept and a letter refused";
        enter(window, L"12-3_");
    });
    thenAnswerMessage(refusal);
    driver.then([&](HWND window) {
        EXPECT_EQ(GetFocus(), GetDlgItem(window, valueEdit));
        // The selection is read before enter() replaces the text, since setting new text would
        // lose it. In L"12-3_" the underscore is at index 4, so the range selected is 4 to 5.
        SendDlgItemMessageW(window, valueEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        enter(window, L"12-34");
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_EQ(refusal, L"This character should be a digit.");
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(texts(dialog.pickList()), std::vector<std::wstring>{L"12-34"});
}

TEST_F(DefaultValuesDialog, TheLimitsReachTheValueEditOnlyOnceTheyAreValid)
{
    // A string of two to three characters: the length messages are the masked edit's.
    VDefaultValuesDialog dialog(nullptr, ValueType::string);
    std::wstring tooShort, tooLong;
    driver.then([](HWND window) {
        press(window, limitBox);
        SetDlgItemTextW(window, minimumEdit, L"2");
        SetDlgItemTextW(window, maximumEdit, L"3");
        // The limits are typed in the same step as the value and without an OK between them, so
        // pressing ">" has to bring them to the value edit first. One character is then below 2,
        // four are above 3, and three pass.
        enter(window, L"a");
    });
    thenAnswerMessage(tooShort);
    driver.then([](HWND window) { enter(window, L"abcd"); });
    thenAnswerMessage(tooLong);
    driver.then([](HWND window) {
        enter(window, L"abc");
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_EQ(tooShort, L"The minimum length for this field is 2.");
    EXPECT_EQ(tooLong, L"The maximum length for this field is 3.");
    EXPECT_EQ(texts(dialog.pickList()), std::vector<std::wstring>{L"abc"});
}

TEST_F(DefaultValuesDialog, AQueryParameterOfAnIntegerTypeWritesItsValuesAsThatType)
{
    // std::pair deduces a plain pointer from each literal, so both pairs have the same type
    // although the texts differ in length. The loop needs that, because it runs over one
    // initializer list.
    for (const auto& [kind, written] :
         {std::pair{ParameterType::report, L"7.00"}, std::pair{ParameterType::query, L"7"}}) {
        VDefaultValuesDialog dialog(nullptr, ValueType::number);
        dialog.setParameterKind(kind);
        // Set in both passes, but it matters only for the query parameter: there 7 is written as
        // the integer "7", while the report parameter keeps the number format and gives "7.00".
        dialog.setUnmappedType(ValueType::int32);
        driver.then([](HWND window) {
            enter(window, L"7");
            DialogDriver::click(window, IDOK);
        });
        ASSERT_EQ(run(dialog), IDOK);
        EXPECT_EQ(texts(dialog.pickList()), std::vector<std::wstring>{written});
    }
}

// Sets a date and time picker to a given moment. Minutes and seconds stay zero, so an hour of 9
// means exactly 9:00:00.
void pickMoment(HWND dialog, int id, WORD year, WORD month, WORD day, WORD hour = 0)
{
    SYSTEMTIME at{.wYear = year, .wMonth = month, .wDay = day, .wHour = hour};
    SendDlgItemMessageW(dialog, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&at));
}

// Value, start and end each have a date picker and a time picker. The parameter's type decides
// which are shown: a date dialog hides valueTime, and a time dialog hides valueDate.
constexpr int valueDate = 1102, valueTime = 1103, startDate = 1104, startTime = 1105, endDate = 1106, endTime = 1107;

TEST_F(DefaultValuesDialog, ADateRangeRefusesValuesOutsideItAndAStartAfterItsEnd)
{
    VDateTimeDefaultValuesDialog dialog(nullptr, ValueType::date);
    std::wstring reversed, outside;
    bool pickersShown = false, editShown = true;
    driver.then([&](HWND window) {
        pickersShown = IsWindowVisible(GetDlgItem(window, valueDate)) && IsWindowVisible(GetDlgItem(window, startDate));
        editShown = IsWindowVisible(GetDlgItem(window, valueEdit)) || IsWindowVisible(GetDlgItem(window, valueTime));
        EXPECT_EQ(DialogDriver::text(window, 17294), L"&Start Date");
        EXPECT_FALSE(enabled(window, startDate)) << "not limited yet";
        press(window, limitBox);
        EXPECT_TRUE(enabled(window, startDate));
        pickMoment(window, startDate, 2020, 3, 10);
        pickMoment(window, endDate, 2020, 3, 1);
        // Adding a value checks the limits before the value. The start of March 10 lies after the
        // end of March 1, so the refusal concerns the range and the focus goes to the start date.
        press(window, addOne);
    });
    thenAnswerMessage(reversed);
    driver.then([](HWND window) {
        EXPECT_EQ(GetFocus(), GetDlgItem(window, startDate));
        pickMoment(window, endDate, 2020, 3, 20);
        // One day past the end of March 20, so this value is refused with the limits named in the
        // message.
        pickMoment(window, valueDate, 2020, 3, 21);
        press(window, addOne);
    });
    thenAnswerMessage(outside);
    driver.then([](HWND window) {
        pickMoment(window, valueDate, 2020, 3, 20); // the end is allowed
        press(window, addOne);
        // The start day is allowed as well, so both ends belong to the range. The list keeps the
        // order of adding, March 20 before March 10.
        pickMoment(window, valueDate, 2020, 3, 10);
        press(window, addOne);
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_TRUE(pickersShown);
    EXPECT_FALSE(editShown);
    EXPECT_EQ(reversed, L"The minimum cannot be larger than the maximum.");
    EXPECT_EQ(outside, L"The date must be between 3/10/2020 and 3/20/2020.");
    EXPECT_EQ(texts(dialog.pickList()), (std::vector<std::wstring>{L"3/20/2020", L"3/10/2020"}));
    EXPECT_TRUE(dialog.limits.isEnabled);
    EXPECT_EQ(dialog.limits.minimumDate, dateToDayNumber(2020, 3, 10));
    EXPECT_EQ(dialog.limits.maximumDate, dateToDayNumber(2020, 3, 20));
}

TEST_F(DefaultValuesDialog, ClearingTheLimitOfADateGivesEveryLimitUnsetAndRemovedValuesAreOffered)
{
    VDateTimeDefaultValuesDialog dialog(nullptr, ValueType::date);
    dialog.limits.isEnabled = true;
    dialog.limits.minimumDate = dateToDayNumber(1999, 1, 1);
    dialog.limits.maximumDate = dateToDayNumber(1999, 12, 31);
    // The second date lies outside 1999, so the dialog opens with the first one alone.
    dialog.setPickList(listOf(ValueType::date, {L"3/1/1999", L"3/1/2005"}));
    std::vector<std::wstring> shown, offered;
    driver.then([&](HWND window) {
        shown = lines(window, valueList);
        // The limit starts on, so this press turns it off. On OK the dates set above must not
        // survive as leftovers.
        press(window, limitBox);
        pick(window, valueList, 0);
        press(window, removeOne);
        offered = lines(window, browseList);
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_EQ(shown, std::vector<std::wstring>{L"3/1/1999\t"}) << "a value outside the limits is left out";
    EXPECT_EQ(offered, std::vector<std::wstring>{L"3/1/1999"});
    EXPECT_FALSE(dialog.limits.isEnabled);
    // Switching the limit off resets the dates, the times and the combined moments alike,
    // including those a date parameter does not use.
    for (const DayNumber day : {dialog.limits.minimumDate, dialog.limits.maximumDate})
        EXPECT_EQ(day, invalidDay);
    for (const SecondOfDay second : {dialog.limits.minimumTime, dialog.limits.maximumTime})
        EXPECT_EQ(second, invalidTime);
    EXPECT_EQ(dialog.limits.minimumDateTime.day, invalidDay);
    EXPECT_EQ(dialog.limits.maximumDateTime.second, invalidTime);
}

TEST_F(DefaultValuesDialog, ATimeRangeComparesTheTimeOfDayOnly)
{
    VDateTimeDefaultValuesDialog dialog(nullptr, ValueType::time);
    std::wstring outside;
    driver.then([](HWND window) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, valueTime)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, valueDate)));
        press(window, limitBox);
        // The limits are 9:00 and 17:00 on a day in 1990. Noon in 2030 is accepted because the day
        // is ignored, while 18:00 on the very day of the limits is refused.
        pickMoment(window, startTime, 1990, 1, 1, 9);
        pickMoment(window, endTime, 1990, 1, 1, 17);
        pickMoment(window, valueTime, 2030, 6, 1, 12); // another day, within the hours
        press(window, addOne);
        pickMoment(window, valueTime, 1990, 1, 1, 18);
        press(window, addOne);
    });
    thenAnswerMessage(outside);
    driver.then([](HWND window) { DialogDriver::click(window, IDOK); });
    ASSERT_EQ(run(dialog), IDOK);
    // rfind with position 0 tests for a beginning. The rest of the message holds the two times,
    // and the test leaves their format open.
    EXPECT_EQ(outside.rfind(L"The time must be between ", 0), 0u) << testing::PrintToString(outside);
    ASSERT_EQ(dialog.pickList().entries().size(), 1u);
    const ValueBytes& value = dialog.pickList().entries()[0].value;
    ASSERT_FALSE(value.isNull());
    // The stored bytes of a time value are read as a SecondOfDay: noon is 12 * 3600 = 43200. The
    // null check above has to come first, since the pointer is dereferenced here.
    EXPECT_EQ(*static_cast<const SecondOfDay*>(value.get()), 12 * 3600);
    EXPECT_EQ(dialog.limits.minimumTime, 9 * 3600);
    EXPECT_EQ(dialog.limits.maximumTime, 17 * 3600);
}

TEST_F(DefaultValuesDialog, SetDescriptionGivesTheChosenValueItsDescription)
{
    VDefaultValuesDialog dialog(nullptr, ValueType::string);
    dialog.setPickList(listOf(ValueType::string, {L"CA", L"OR"}));
    std::wstring shownValue;
    bool valueLocked = false;
    driver.then([](HWND window) {
        pick(window, valueList, 1);
        // Posted, because the handler opens a second modal dialog. A sent message would hold this
        // step open until that dialog closed, and the next step is the one that fills it in.
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(17564, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, 17564)));
    });
    // Waits until the second dialog exists, since the posted command is handled at some later
    // moment.
    driver.thenWhen([](HWND) { return FindWindowW(L"#32770", L"Define Description") != nullptr; },
                    [&](HWND) {
                        HWND describe = FindWindowW(L"#32770", L"Define Description");
                        shownValue = DialogDriver::text(describe, 17402);
                        valueLocked = !IsWindowEnabled(GetDlgItem(describe, 17402));
                        SetDlgItemTextW(describe, 17400, L"Oregon");
                        PostMessageW(describe, WM_COMMAND, IDOK, 0);
                    });
    // The main dialog is touched again only after Define Description is gone. The focus is then
    // expected back on the value list.
    driver.thenWhen([](HWND) { return FindWindowW(L"#32770", L"Define Description") == nullptr; },
                    [](HWND window) {
                        EXPECT_EQ(GetFocus(), GetDlgItem(window, valueList));
                        DialogDriver::click(window, IDOK);
                    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_EQ(shownValue, L"OR");
    EXPECT_TRUE(valueLocked);
    ASSERT_EQ(dialog.pickList().entries().size(), 2u);
    EXPECT_EQ(dialog.pickList().entries()[1].description, L"Oregon");
    // Row 1 was chosen, so only OR is described and CA keeps its empty description.
    EXPECT_EQ(dialog.pickList().entries()[0].description, L"");
}

/// The message box over Define Description: it has its caption too, and a text of its own.
HWND describeQuestion()
{
    HWND box = nullptr;
    // Each search resumes after the window found last, so the dialog itself is passed over when it
    // comes first. The loop ends with null when no window of this caption is left.
    while ((box = FindWindowExW(nullptr, box, L"#32770", L"Define Description")))
        if (GetDlgItem(box, messageTextId))
            return box;
    return nullptr;
}

TEST_F(DefaultValuesDialog, ADescriptionOfAValueNotInTheListIsLostOnlyWhenTheUserAgrees)
{
    // The dialog is given a value that the list does not hold.
    for (const int answer : {IDCANCEL, IDOK}) {
        // Neither of the two listed values fits the 5 given here, so OK has to ask before it drops
        // the description.
        VValueDescriptionDialog describe(nullptr, ValueType::number, {L"1.00", L"2.00"}, 5, L"");
        std::wstring question;
        bool stayedOpen = false;
        // A new driver for each pass: run() accepts only the default-values dialogs, and the two
        // passes need different steps.
        DialogDriver describing;
        describing.then([](HWND window) {
            SetDlgItemTextW(window, 17400, L"Three");
            // Posted, because OK opens the question and the next step has to be able to run while
            // it is open.
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        });
        describing.thenWhen([](HWND) { return describeQuestion() != nullptr; },
                            [&](HWND) {
                                HWND box = describeQuestion();
                                ASSERT_NE(box, nullptr) << "no question";
                                question = DialogDriver::text(box, messageTextId);
                                PostMessageW(box, WM_COMMAND, answer, 0);
                            });
        // Refusing leaves the dialog open, so this pass needs one more step to close it. Agreeing
        // closes it without further help.
        if (answer == IDCANCEL)
            describing.thenWhen([](HWND) { return describeQuestion() == nullptr; },
                                [&](HWND window) {
                                    stayedOpen = true;
                                    DialogDriver::click(window, IDCANCEL);
                                });
        describing.startOnNextDialog();
        // The result equals the answer in both passes, but for Cancel it comes from the closing
        // click in the extra step, not from the box. That is why stayedOpen is checked too.
        EXPECT_EQ(describe.doModal(), answer);
        EXPECT_EQ(question, L"The value does not match with any default value.\nDo you want to continue and lose the "
                            L"description?");
        EXPECT_EQ(stayedOpen, answer == IDCANCEL);
        if (answer == IDOK) {
            // After agreement the typed text is still readable, but the index of -1 says that it
            // belongs to no value in the list.
            EXPECT_EQ(describe.chosenIndex(), -1);
            EXPECT_EQ(describe.description(), L"Three");
        }
    }
}

TEST_F(DefaultValuesDialog, BooleanValuesTakeTheDisplayOptionAndCancelKeepsTheList)
{
    // The same changes are made in both passes. Cancel has to leave False, True and the display
    // option as they were, so the dialog may not alter the stored list before OK.
    for (const bool ok : {false, true}) {
        VBooleanDefaultValuesDialog dialog(nullptr);
        dialog.setPickList(listOf(ValueType::boolean, {L"False", L"True"}));
        driver.then([ok](HWND window) {
            pick(window, displayCombo, 1);
            // Row 1 is True, which the arrow moves above False.
            pick(window, valueList, 1);
            press(window, moveUp);
            DialogDriver::click(window, ok ? IDOK : IDCANCEL);
        });
        ASSERT_EQ(run(dialog), ok ? IDOK : IDCANCEL);
        EXPECT_EQ(dialog.pickList().getShowDescriptionOnly(), ok);
        EXPECT_EQ(texts(dialog.pickList()),
                  ok ? (std::vector<std::wstring>{L"True", L"False"}) : (std::vector<std::wstring>{L"False", L"True"}));
    }
}

// Import and Export, through the file dialog as the user answers it.

struct PickListFiles : DefaultValuesDialog
{
    /// Presses the button, then types the path into the file dialog titled `title` and presses its OK.
    void thenChooseFile(int button, const wchar_t* title, std::wstring path)
    {
        driver.then([button](HWND window) { DialogDriver::click(window, button); });
        // A separate step, because the file dialog opens only after the click of the step before.
        // Title and path are copied, since this method has returned by the time the step runs; the
        // title must therefore be a literal or otherwise outlive the run.
        driver.then([title, path](HWND) {
            HWND files = FindWindowW(L"#32770", title);
            ASSERT_NE(files, nullptr) << "no file dialog";
            HWND name = GetDlgItem(files, 0x480); // the name edit, or the combo box of names
            // The second id is tried only when the first is absent, so either form of the file
            // dialog can be filled in.
            if (!name)
                name = GetDlgItem(files, 0x47C);
            ASSERT_NE(name, nullptr);
            SetWindowTextW(name, path.c_str());
            DialogDriver::click(files, IDOK);
        });
    }

    TempFolder folder;
};

TEST_F(PickListFiles, ImportingReplacesTheDescriptionsOfListedValuesAndTakesTheFilesOptions)
{
    // The first line is an option, and its "ad" selects the alphabetical descending order. The
    // other lines hold a value, a tab and a description. The bytes are plain ASCII without a byte
    // order mark, unlike what an export writes.
    const std::string contents = "%%%%Sort\tad\r\nCA\tCalifornia\r\nWA\tWashington\r\n";
    const std::wstring path = folder.file(L"states.txt");
    writeFileBytes(path, std::vector<std::uint8_t>(contents.begin(), contents.end()));
    CPickList states;
    states.setValueType(ValueType::string);
    // CA is in the file under another description and takes the new one. OR is not in the file and
    // stays as it is, and WA is new and gets added.
    states.addEntry(CPromptValueData::fromText(ValueType::string, L"CA", L"Calif."));
    states.addEntry(CPromptValueData::fromText(ValueType::string, L"OR", L"Oregon"));
    VDefaultValuesDialog dialog(nullptr, ValueType::string);
    dialog.setPickList(states);
    thenChooseFile(17569, L"Open", path);
    std::vector<std::wstring> shown;
    int order = -1;
    driver.then([&](HWND window) {
        // Directly after the import the rows stand as CA, OR, WA although descending order is
        // already selected. The order is applied on OK, which stores WA, OR, CA.
        shown = lines(window, valueList);
        order = static_cast<int>(SendDlgItemMessageW(window, orderCombo, CB_GETCURSEL, 0, 0));
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"CA\tCalifornia", L"OR\tOregon", L"WA\tWashington"}));
    EXPECT_EQ(order, 2); // alphabetical descending
    std::vector<std::wstring> descriptions;
    for (const CPromptValueData& entry : dialog.pickList().entries())
        descriptions.push_back(entry.text + L'=' + entry.description);
    EXPECT_EQ(descriptions, (std::vector<std::wstring>{L"WA=Washington", L"OR=Oregon", L"CA=California"}));
}

TEST_F(PickListFiles, ExportingWritesTheListAsShownWithItsOptions)
{
    const std::wstring path = folder.file(L"out.txt");
    VDefaultValuesDialog dialog(nullptr, ValueType::string);
    dialog.setPickList(listOf(ValueType::string, {L"NV", L"ID"}));
    driver.then([](HWND window) {
        pick(window, displayCombo, 1); // descriptions only
        pick(window, orderCombo, 1);   // alphabetical ascending
    });
    thenChooseFile(17570, L"Save As", path);
    // The export is complete before the dialog is cancelled, so the file does not depend on OK.
    driver.then([](HWND window) { DialogDriver::click(window, IDCANCEL); });
    ASSERT_EQ(run(dialog), IDCANCEL);
    // A byte order mark, the sort option, the display option and then the values. They follow the
    // chosen ascending order, ID before NV, although the list was given the other way round, and
    // without descriptions no tab is written.
    const std::wstring expected = L"\uFEFF%%%%Sort\taa\r\n%%%%ShowDescOnly\t1\r\nID\r\nNV\r\n";
    const std::vector<std::uint8_t> bytes = readFileBytes(path);
    // Two bytes for each character, so the file is UTF-16. The size must match before the bytes
    // are viewed as characters below, or the view could run past the buffer.
    ASSERT_EQ(bytes.size(), expected.size() * 2);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), expected.size()), expected);
}

// Browsing the database's values of a field.

struct BrowsedDefaultValues : DefaultValuesDialog
{
    // Members are built before this body runs, so both the database and the report exist when the
    // table is added.
    BrowsedDefaultValues() { addSqliteTable(report.definition(), data, L"shops"); }

    // West, East, 1200 and 950.5 occur twice and one region is NULL. The distinct regions are
    // therefore East, North and West, and the distinct rents 80, 950.5, 1200 and 3000.
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER, region TEXT, city TEXT, rent NUMERIC);"
                             "INSERT INTO shops VALUES (1, 'West', 'Oslo', 1200), (2, 'East', 'Turku', 950.5),"
                             " (3, 'West', 'Bergen', 1200), (4, NULL, 'Lund', 80), (5, 'North', 'Umea', 950.5),"
                             " (6, 'East', 'Oulu', 3000);"};
    test::TestReport report;
};

TEST_F(BrowsedDefaultValues, TheBrowseFieldListsTheDistinctValuesOfTheFieldAndComesBackChosen)
{
    VDefaultValuesDialog dialog(nullptr, ValueType::string);
    dialog.setReport(&report.definition());
    dialog.setPickList(listOf(ValueType::string, {L"East"}));
    driver.then([](HWND window) {
        EXPECT_THAT(comboLines(window, browseTable), testing::ElementsAre(L"", L"shops"));
        EXPECT_EQ(comboChoice(window, browseTable), L"shops");
        // Only the fields of the parameter's type.
        EXPECT_THAT(comboLines(window, browseField), testing::ElementsAre(L"", L"region", L"city"));
        // A table is preselected but no field is, so there is nothing to list and nothing to add
        // yet.
        EXPECT_TRUE(lines(window, browseList).empty());
        EXPECT_FALSE(enabled(window, addEvery));
        choose(window, browseField, L"region");
    });
    std::vector<std::wstring> browsed;
    driver.then([&](HWND window) {
        browsed = lines(window, browseList);
        EXPECT_TRUE(enabled(window, addEvery));
        pick(window, browseList, 1);
        // Picking a browsed value copies it into the value edit, here North at row 1. The size is
        // checked first, so that a short list fails the comparison and does not index past its
        // end.
        EXPECT_EQ(DialogDriver::text(window, valueEdit), browsed.size() > 1 ? browsed[1] : L"");
        press(window, addEvery);
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    // The expected values come from the database itself, so the test data can change without
    // rewriting them here.
    const auto sql = widened(data.rows("SELECT DISTINCT region FROM shops WHERE region IS NOT NULL ORDER BY region"));
    EXPECT_EQ(browsed, sql);
    // "East" was listed already: it is replaced, and stays once.
    EXPECT_EQ(texts(dialog.pickList()), sql);
    EXPECT_EQ(dialog.browseFieldName, L"shops.region");
}

// The report's comparison options decide which values are the same: a report that ignores letter case lists one of
// each case variant, one that does not lists them all.
TEST_F(DefaultValuesDialog, BrowsedCaseVariantsAreListedOnceWhenTheReportIgnoresCaseAndEachOtherwise)
{
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER, region TEXT);"
                             "INSERT INTO shops VALUES (1, 'West'), (2, 'west'), (3, 'EAST'), (4, 'East'),"
                             " (5, 'North'), (6, 'WEST'), (7, NULL);"};
    // Which case variant stands for its group is left open, so both sides are compared in lower
    // case. Sorting comes after lowering, because the order of the original spellings may differ.
    const auto lowered = [](std::vector<std::wstring> texts) {
        for (std::wstring& text : texts)
            std::ranges::transform(text, text.begin(), towlower);
        std::ranges::sort(texts);
        return texts;
    };
    for (const bool ignoresCase : {true, false}) {
        SCOPED_TRACE(ignoresCase ? "ignoring case" : "minding case");
        test::TestReport report;
        addSqliteTable(report.definition(), data, L"shops");
        report.definition().setCaseInsensitiveCompare(ignoresCase);
        VDefaultValuesDialog dialog(nullptr, ValueType::string);
        dialog.setReport(&report.definition());
        // This local hides the fixture's run(), so the driver is armed and the dialog opened by
        // hand. Each pass gets its own driver, report and dialog.
        DialogDriver run;
        std::vector<std::wstring> browsed;
        run.then([](HWND window) { choose(window, browseField, L"region"); });
        run.then([&](HWND window) {
            browsed = lines(window, browseList);
            DialogDriver::click(window, IDCANCEL);
        });
        run.startOnNextDialog();
        dialog.doModal();
        // Ignoring case, the six regions form three groups: east, north and west. Minding it, all
        // six spellings are distinct, and in lower case they read east twice, north once and west
        // three times, which is why DISTINCT is applied before lower().
        const char* sql = ignoresCase ? "SELECT DISTINCT lower(region) FROM shops WHERE region IS NOT NULL ORDER BY 1"
                                      : "SELECT lower(region) FROM (SELECT DISTINCT region FROM shops"
                                        " WHERE region IS NOT NULL) ORDER BY 1";
        EXPECT_EQ(lowered(browsed), widened(data.rows(sql)));
    }
}

TEST_F(BrowsedDefaultValues, AnEditedParameterShowsItsBrowseFieldsValuesAndAnEmptyTableOffersNone)
{
    static_cast<void>(report.column(L"shops.rent"));
    VDefaultValuesDialog dialog(nullptr, ValueType::number);
    dialog.setReport(&report.definition());
    dialog.setMode(VDefaultValuesDialogBase::Mode::edit);
    // In edit mode the dialog opens on this field: the text before the dot selects the table and
    // the text after it the field, and the values are listed without a choice by the user.
    dialog.browseFieldName = L"shops.rent";
    std::vector<std::wstring> browsed;
    driver.then([&](HWND window) {
        EXPECT_EQ(comboChoice(window, browseTable), L"shops");
        EXPECT_THAT(comboLines(window, browseField), testing::ElementsAre(L"", L"id", L"rent"));
        EXPECT_EQ(comboChoice(window, browseField), L"rent");
        browsed = lines(window, browseList);
        // The empty table entry clears everything that depends on it: fields, values and the
        // button that adds them. On OK the browse field is stored as empty.
        choose(window, browseTable, L"");
    });
    driver.then([](HWND window) {
        EXPECT_THAT(comboLines(window, browseField), testing::ElementsAre(L""));
        EXPECT_TRUE(lines(window, browseList).empty());
        EXPECT_FALSE(enabled(window, addEvery));
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    // Sorted as numbers, each value once.
    std::vector<double> shown, sql;
    for (std::wstring text : browsed) {
        // std::stod stops at a comma, so "1,200" would be read as 1. Parsing both sides to numbers
        // also removes differences in how many decimals are written.
        std::erase(text, L','); // the thousands separator
        shown.push_back(std::stod(text));
    }
    for (const std::string& row : data.rows("SELECT DISTINCT rent FROM shops ORDER BY rent"))
        sql.push_back(std::stod(row));
    EXPECT_EQ(shown, sql);
    EXPECT_EQ(dialog.browseFieldName, L"");
}

TEST_F(BrowsedDefaultValues, TheDatesOfADateFieldAreOfferedAndAddedAsDates)
{
    // March 5 occurs twice and one day is NULL, so two days are offered.
    data.execute("CREATE TABLE visits(id INTEGER, day DATE);"
                 "INSERT INTO visits VALUES (1, '2024-03-05'), (2, '2024-01-12'), (3, '2024-03-05'), (4, NULL);");
    addSqliteTable(report.definition(), data, L"visits");
    VDateTimeDefaultValuesDialog dialog(nullptr, ValueType::date);
    dialog.setReport(&report.definition());
    std::size_t offered = 0;
    driver.then([&](HWND window) {
        // The report now holds two tables, so the table is chosen explicitly and does not rest on
        // which one is preselected.
        choose(window, browseTable, L"visits");
        EXPECT_THAT(comboLines(window, browseField), testing::ElementsAre(L"", L"day"));
        choose(window, browseField, L"day");
        offered = lines(window, browseList).size();
        // March 5 is added first by way of the value picker. Adding every value in the next step
        // meets it again and must not list it twice.
        pick(window, browseList, 1); // the later day, into the value picker
        press(window, addOne);
    });
    driver.then([](HWND window) {
        EXPECT_EQ(lines(window, valueList).size(), 1u);
        press(window, addEvery);
        DialogDriver::click(window, IDOK);
    });
    ASSERT_EQ(run(dialog), IDOK);
    // As SQL gives the days, written as the list shows them.
    std::vector<std::wstring> days;
    // The casts drop leading zeros, so '2024-03-05' becomes 3/5/2024 as in the list. Descending
    // order matches the order of adding: March 5 went in alone, and January 12 followed with the
    // rest.
    for (const std::string& row : data.rows("SELECT CAST(strftime('%m', day) AS INTEGER) || '/' || "
                                            "CAST(strftime('%d', day) AS INTEGER) || '/' || strftime('%Y', day) "
                                            "FROM visits WHERE day IS NOT NULL GROUP BY day ORDER BY day DESC"))
        days.emplace_back(row.begin(), row.end());
    EXPECT_EQ(offered, days.size());
    EXPECT_EQ(texts(dialog.pickList()), days);
    EXPECT_EQ(dialog.browseFieldName, L"visits.day");
}

} // namespace
} // namespace zentyr::ui
