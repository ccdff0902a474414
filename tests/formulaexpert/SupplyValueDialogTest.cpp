// The Supply Value dialog, driven by control id: the ranges that its operators make, the arrays built with Add,
// Remove, Up, Down and a drag, the Boolean choices, dates in its pickers, an initial value shown again, and the
// read-only form.

#include "formula/text/FormulaExpertValue.h"
#include "support/dates/Dates.h"
#include "support/dates/PlatformDates.h"
#include "tests/formulaexpert/ListCells.h"
#include "tests/ui/DialogDriver.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/VSupplyValueDialog.h"

#include <commctrl.h>
#include <windowsx.h>

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using ui::VSupplyValueDialog;
using Operator = VSupplyValueDialog::RangeOperator;

/// Runs the dialog over the type to the driver's steps, and gives what OK made.
std::optional<FormulaExpertValue> supply(DialogDriver& driver, FormulaType type,
                                         const FormulaExpertValue* initial = nullptr, bool rejectDuplicates = false,
                                         bool readOnly = false)
{
    // The result stays inside the dialog object until takeResult, so the object has to live past
    // doModal.
    VSupplyValueDialog dialog(type, initial, L"Supply Value", L"Enter the amount.", false, rejectDuplicates, readOnly,
                              nullptr);
    driver.startOnNextDialog();
    // Any ending other than OK gives no value. The tests of a missing bound and of the read-only
    // form rely on this to tell "nothing made" from an empty array, which does come back as a
    // value.
    if (dialog.doModal() != IDOK)
        return std::nullopt;
    return dialog.takeResult();
}

// The enumerator's number doubles as the index in the combo box, so the order of RangeOperator and
// the order of the combo's entries have to agree.
void chooseOperator(HWND dialog, Operator chosen)
{
    HWND combo = GetDlgItem(dialog, supplyValueOperatorCombo);
    ComboBox_SetCurSel(combo, static_cast<int>(chosen));
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, as a choice by the user would. Without
    // this message the dialog would not learn of the new operator, and the second edit would not
    // be shown or hidden to match.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(supplyValueOperatorCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

std::vector<double> numbersOf(const FormulaExpertValue& array)
{
    std::vector<double> numbers;
    for (const FLValue& item : array.value().items())
        numbers.push_back(item.number());
    return numbers;
}

// Each row gives an operator, the two texts typed, and the bounds expected. In the
// betweenIncluding row 10 and 1 are typed the wrong way round and must come out as 1 to 10. Where
// a row has noLower or noUpper, the 0 in that place is a filler and is not compared.
// betweenExcludingLeft keeps the upper bound, hence includesUpper, and betweenExcludingRight the
// lower.
TEST(SupplyValueDialog, EachOperatorMakesItsRangeFromTheValuesTyped)
{
    const struct
    {
        Operator chosen;
        const wchar_t* first;
        const wchar_t* second;
        RangeBounds bounds;
        double lower, upper;
        bool secondShown;
    } cases[] = {
        {Operator::equalTo, L"5", L"", RangeBounds::bothIncluded, 5, 5, false},
        {Operator::betweenIncluding, L"10", L"1", RangeBounds::bothIncluded, 1, 10, true},
        {Operator::lessThan, L"7", L"", RangeBounds::noLower, 0, 7, false},
        {Operator::lessThanOrEqualTo, L"7", L"", RangeBounds::noLower | RangeBounds::includesUpper, 0, 7, false},
        {Operator::greaterThan, L"7", L"", RangeBounds::noUpper, 7, 0, false},
        {Operator::greaterThanOrEqualTo, L"7", L"", RangeBounds::noUpper | RangeBounds::includesLower, 7, 0, false},
        {Operator::betweenExcluding, L"1", L"2", RangeBounds::bothExcluded, 1, 2, true},
        {Operator::betweenExcludingLeft, L"1", L"2", RangeBounds::includesUpper, 1, 2, true},
        {Operator::betweenExcludingRight, L"1", L"2", RangeBounds::includesLower, 1, 2, true},
    };
    for (const auto& each : cases) {
        DialogDriver driver;
        driver.then([&](HWND dialog) {
            // The operator that the dialog opens with is checked before another is chosen; the
            // test of a missing bound further down relies on it too.
            EXPECT_EQ(ComboBox_GetCurSel(GetDlgItem(dialog, supplyValueOperatorCombo)),
                      static_cast<int>(Operator::betweenIncluding));
            EXPECT_FALSE(shown(dialog, supplyValueValuesList)) << "a single range";
            chooseOperator(dialog, each.chosen);
            EXPECT_EQ(shown(dialog, supplyValueSecondEdit), each.secondShown);
            DialogDriver::setText(dialog, supplyValueFirstEdit, each.first);
            // The second text is set even when its edit is hidden. The rows with one value leave
            // it empty, so they also show that an empty hidden edit does not stop OK.
            DialogDriver::setText(dialog, supplyValueSecondEdit, each.second);
            DialogDriver::click(dialog, IDOK);
        });
        const std::optional<FormulaExpertValue> range = supply(driver, FormulaType::numberRange);
        ASSERT_TRUE(range) << static_cast<int>(each.chosen);
        EXPECT_EQ(range->value().bounds(), each.bounds) << static_cast<int>(each.chosen);
        // A bound is read only when the range has one, because the number in the row means nothing
        // otherwise.
        if (hasLowerBound(each.bounds))
            EXPECT_EQ(range->value().lower().number(), each.lower);
        if (hasUpperBound(each.bounds))
            EXPECT_EQ(range->value().upper().number(), each.upper);
        // equalTo has no bounds flag of its own: 5 becomes the range 5 to 5 with both ends
        // included, and isSingleValue is what sets it apart from an ordinary range.
        EXPECT_EQ(range->isSingleValue(), each.chosen == Operator::equalTo);
    }

    // A bound that is missing makes no range.
    DialogDriver unread;
    // The operator is left at betweenIncluding, which needs both values, so 3 and an empty text
    // give nothing.
    unread.then([](HWND dialog) {
        DialogDriver::setText(dialog, supplyValueFirstEdit, L"3");
        DialogDriver::setText(dialog, supplyValueSecondEdit, L"");
        DialogDriver::click(dialog, IDOK);
    });
    EXPECT_FALSE(supply(unread, FormulaType::numberRange));
}

// The list goes from 5 3 8 1 after the adding to 5 3 1 8 by Up, 3 1 8 by Remove and 1 8 3 by the
// drag. Each step of the driver starts from the list and the selection that the step before left,
// so the steps cannot be reordered or changed alone.
TEST(SupplyValueDialog, AnArrayIsBuiltWithAddRemoveUpDownAndADrag)
{
    DialogDriver driver;
    driver.then([](HWND dialog) {
        EXPECT_TRUE(shown(dialog, supplyValueValuesList));
        EXPECT_FALSE(shown(dialog, supplyValueOperatorCombo));
        for (const wchar_t* number : {L"5", L"5", L"3", L"8", L"", L"1"}) {
            DialogDriver::setText(dialog, supplyValueFirstEdit, number);
            // Sent rather than posted, so that the dialog has handled one Add before the loop puts
            // the next number into the edit.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(supplyValueAddButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, supplyValueAddButton)));
        }
        HWND list = GetDlgItem(dialog, supplyValueValuesList);
        EXPECT_EQ(ListBox_GetCount(list), 4) << "a second 5 and an empty text add nothing";
        EXPECT_EQ(ListBox_GetCurSel(list), 3) << "the value added is selected";
        EXPECT_EQ(DialogDriver::text(dialog, supplyValueFirstEdit), L"");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, supplyValueUpButton)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, supplyValueDownButton))) << "the last is selected";
        DialogDriver::click(dialog, supplyValueUpButton); // 5 3 1 8
    });
    driver.then([](HWND dialog) {
        HWND list = GetDlgItem(dialog, supplyValueValuesList);
        // The selection follows the value moved: the 1 went from index 3 to 2.
        EXPECT_EQ(ListBox_GetCurSel(list), 2);
        ListBox_SetCurSel(list, 0);
        DialogDriver::click(dialog, supplyValueRemoveButton); // 3 1 8
    });
    driver.then([](HWND dialog) {
        HWND list = GetDlgItem(dialog, supplyValueValuesList);
        EXPECT_EQ(ListBox_GetCurSel(list), 0) << "the first removed, the new first is selected";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, supplyValueUpButton)));
        // Dragged from the first item onto the last: it goes after it.
        RECT first{}, last{};
        ListBox_GetItemRect(list, 0, &first);
        ListBox_GetItemRect(list, 2, &last);
        // The mouse messages are posted, so they are handled once this step has returned to the
        // message loop; that is why OK is clicked in a step of its own. The offsets of 4 and 2
        // keep the points inside the items.
        PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.left + 4, first.top + 2));
        PostMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(last.left + 4, last.top + 2));
        PostMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(last.left + 4, last.top + 2)); // 1 8 3
    });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    // Duplicates are rejected here, which is why the second 5 is left out of the list above.
    const std::optional<FormulaExpertValue> array = supply(driver, FormulaType::numberArray, nullptr, true);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->getFormulaType(), FormulaType::numberArray);
    // The array keeps the order of the list and is not sorted.
    EXPECT_EQ(numbersOf(*array), (std::vector<double>{1, 8, 3}));
}

// A double click means two things in this dialog: on the Boolean choices it adds the value to the
// array, and on the list of values it takes one out for editing.
TEST(SupplyValueDialog, BooleansAreChosenAndADoubleClickedValueGoesBackToTheEditors)
{
    DialogDriver driver;
    driver.then([](HWND dialog) {
        EXPECT_EQ(DialogDriver::itemTexts(dialog, supplyValueBooleanList, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT),
                  (std::vector<std::wstring>{L"True", L"False"}));
        EXPECT_FALSE(shown(dialog, supplyValueFirstEdit));
        HWND booleans = GetDlgItem(dialog, supplyValueBooleanList);
        // Index 1 is False. It is added before True, so the result must follow the order of the
        // double clicks and not that of the choices. LB_SETCURSEL sends no notification, so
        // LBN_DBLCLK is sent by hand.
        ListBox_SetCurSel(booleans, 1);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(supplyValueBooleanList, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(booleans));
        ListBox_SetCurSel(booleans, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(supplyValueBooleanList, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(booleans));
        DialogDriver::click(dialog, IDOK);
    });
    const std::optional<FormulaExpertValue> flags = supply(driver, FormulaType::booleanArray);
    ASSERT_TRUE(flags);
    // Stops the test on a wrong count, since the lines below index both items.
    ASSERT_EQ(flags->value().items().size(), 2u);
    EXPECT_FALSE(flags->value().items()[0].flag());
    EXPECT_TRUE(flags->value().items()[1].flag());

    // A range array's value, double-clicked, is taken out of the list into the operator and the two edits.
    DialogDriver ranges;
    ranges.then([](HWND dialog) {
        chooseOperator(dialog, Operator::greaterThanOrEqualTo);
        DialogDriver::setText(dialog, supplyValueFirstEdit, L"4");
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(supplyValueAddButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, supplyValueAddButton)));
        // Moves the operator away from the one stored with the value, so that finding
        // greaterThanOrEqualTo again proves that the double click brought it back.
        chooseOperator(dialog, Operator::equalTo);
        HWND list = GetDlgItem(dialog, supplyValueValuesList);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(supplyValueValuesList, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        EXPECT_EQ(ListBox_GetCount(list), 0);
        EXPECT_EQ(ComboBox_GetCurSel(GetDlgItem(dialog, supplyValueOperatorCombo)),
                  static_cast<int>(Operator::greaterThanOrEqualTo));
        EXPECT_FALSE(shown(dialog, supplyValueSecondEdit));
        // OK does not add the value that went back to the editors; the array holds just what is in
        // the list.
        DialogDriver::click(dialog, IDOK);
    });
    const std::optional<FormulaExpertValue> empty = supply(ranges, FormulaType::numberRangeArray);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->value().items().empty()) << "an empty list gives an empty array";
}

// The initial range is given with its ends reversed, 14 March before 2 January, and the first
// picker still has to show 14 March: opening the dialog does not reorder the ends. The order is
// made on OK, where 24 December 2025 from the second picker becomes the lower bound and 14 March
// the upper.
TEST(SupplyValueDialog, DatesComeFromThePickersAndAnInitialRangeIsShownAgain)
{
    FLValue start, end;
    start.setDateTime(dateToDayNumber(2026, 3, 14), timeToSecondOfDay(9, 30, 0));
    end.setDateTime(dateToDayNumber(2026, 1, 2), timeToSecondOfDay(17, 0, 0));
    const FormulaExpertValue lower(start), upper(end);
    const FormulaExpertValue initial = FormulaExpertValue::range(&lower, &upper, RangeBounds::includesLower);
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        EXPECT_TRUE(shown(dialog, supplyValueFirstPicker));
        EXPECT_TRUE(shown(dialog, supplyValueSecondPicker));
        EXPECT_FALSE(shown(dialog, supplyValueFirstEdit));
        // includesLower alone leaves out the upper end, so it is shown as betweenExcludingRight,
        // the reverse of the row for that operator in the test of the ranges.
        EXPECT_EQ(ComboBox_GetCurSel(GetDlgItem(dialog, supplyValueOperatorCombo)),
                  static_cast<int>(Operator::betweenExcludingRight));
        SYSTEMTIME shownStart{};
        SendDlgItemMessageW(dialog, supplyValueFirstPicker, DTM_GETSYSTEMTIME, 0,
                            reinterpret_cast<LPARAM>(&shownStart));
        // Compared as a DateTime, since SYSTEMTIME has no comparison of its own and also carries a
        // day of the week.
        EXPECT_EQ(fromSystemTime(shownStart), start.dateTime());
        // The second date before the first: the range is put in order.
        const SYSTEMTIME earlier = toSystemTime({dateToDayNumber(2025, 12, 24), timeToSecondOfDay(8, 0, 0)});
        SendDlgItemMessageW(dialog, supplyValueSecondPicker, DTM_SETSYSTEMTIME, GDT_VALID,
                            reinterpret_cast<LPARAM>(&earlier));
        DialogDriver::click(dialog, IDOK);
    });
    const std::optional<FormulaExpertValue> range = supply(driver, FormulaType::dateTimeRange, &initial);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->value().lower().dateTime(), (DateTime{dateToDayNumber(2025, 12, 24), timeToSecondOfDay(8, 0, 0)}));
    EXPECT_EQ(range->value().upper().dateTime(), start.dateTime());
}

// The values are handed over as an initial array of 2 and 4. Closing this form gives no value, so
// a caller must not take the missing result for an emptied array.
TEST(SupplyValueDialog, ReadOnlyItShowsTheValuesWithACloseButtonOnly)
{
    FLValue days;
    // The value is made an array of its type before items are put into it.
    days.setArray(FormulaType::numberArray);
    for (const double number : {2.0, 4.0}) {
        FLValue item;
        item.setNumber(number);
        days.items().push_back(item);
    }
    const FormulaExpertValue initial(days);
    DialogDriver driver;
    driver.then([](HWND dialog) {
        EXPECT_EQ(DialogDriver::itemTexts(dialog, supplyValueValuesList, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT).size(),
                  2u);
        for (const int id : {IDOK, supplyValueAddButton, supplyValueRemoveButton, supplyValueUpButton,
                             supplyValueDownButton, supplyValueFirstEdit, supplyValueAddLabel})
            EXPECT_FALSE(shown(dialog, id)) << id;
        EXPECT_EQ(DialogDriver::text(dialog, IDCANCEL), L"Close");
        // LB_ERR is what a single-selection list box answers when no item is selected.
        EXPECT_EQ(ListBox_GetCurSel(GetDlgItem(dialog, supplyValueValuesList)), LB_ERR) << "nothing is chosen";
        DialogDriver::click(dialog, IDCANCEL);
    });
    // The last argument makes the form read-only. It ends by IDCANCEL, so supply gives nothing
    // even though the list held two values.
    EXPECT_FALSE(supply(driver, FormulaType::numberArray, &initial, false, true));
}

} // namespace
} // namespace zentyr::test
