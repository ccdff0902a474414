// The Custom Style sheet of numbers driven by control id: its Number page's lists, separators and zero values, its
// Currency Symbol page's positions as the report writes them, and Cancel, which gives the format back.

#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/formatstyles/CustomSheetFixture.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/VNumberCustomStyleSheet.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::chooseEntry;
using test::DialogDriver;
using test::setCheck;
using test::shownPage;
using test::tabTexts;

// Drives the custom style sheet of numbers and currencies in the same way for both: a test
// prepares the numeric format in state, queues steps with then, and run shows the sheet and
// returns the closing button. What a page takes is in the format before the sheet closes, which is
// why one test can read a position and then see Cancel undo it. Options that the objects do not
// share are marked by cleared mask bits, which the sheet must leave alone unless the user sets
// them.
struct CustomNumberStyleTest : test::CustomSheetFixture<VNumberCustomStyleSheet>
{
    CustomNumberStyleTest() : CustomSheetFixture(L"Orders.Amount") {}
    // The format of plain numbers. The currency tests use currency() instead, which is a numeric
    // format of its own.
    RDNumericFieldFormat& number() const { return state->fieldFormat->number(); }
};

TEST_F(CustomNumberStyleTest, TheNumberPageWritesEachOptionAndItsBit)
{
    std::vector<std::wstring> tabs, decimals, negatives;
    bool symbolEnabledAfter = true;
    // Filled with zeros, so it reads as an empty string if the step never runs.
    wchar_t caption[32]{};
    then([&](HWND sheet) {
        GetWindowTextW(sheet, caption, 32);
        HWND page = shownPage(sheet);
        decimals = DialogDriver::entries(page, customDecimalsList);
        negatives = DialogDriver::entries(page, customNegativesList);
        // The list runs from no decimals to ten, eleven entries, so an entry's index is its number
        // of places: entry 2 reads "1.00" and entry 4 gives 4.
        chooseEntry(page, customDecimalsList, 4);
        // Entry 3 is "(123)", the bracketed form.
        chooseEntry(page, customNegativesList, 3);
        // Blanks alone are a valid symbol here: they are not trimmed away to nothing, but the
        // three come out as a single one.
        SetDlgItemTextW(page, customDecimalSymbolEdit, L"   ");
        // Turning the separators off must also disable the edit of their symbol, which the next
        // step looks at.
        setCheck(page, customThousandsCheck, false);
    });
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        symbolEnabledAfter = IsWindowEnabled(GetDlgItem(page, customThousandSymbolEdit)) != FALSE;
        chooseEntry(page, customZeroValuesCombo, 1);
    });
    then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_EQ(run(ValueType::number), IDOK);

    EXPECT_STREQ(caption, L"Custom Style");
    // Asserted, because the next line reads the third entry.
    ASSERT_EQ(decimals.size(), 11u);
    EXPECT_EQ(decimals[2], L"1.00");
    EXPECT_EQ(negatives, (std::vector<std::wstring>{L"None", L"-123", L"123-", L"(123)"}));
    EXPECT_EQ(number().decimalPlaces, 4);
    EXPECT_EQ(number().negativeType, NegativeType::bracketed);
    EXPECT_EQ(number().decimalSymbol, L" ");
    EXPECT_FALSE(number().thousandsSeparators);
    EXPECT_FALSE(symbolEnabledAfter);
    EXPECT_FALSE(number().hasOption(0x800)) << "the thousand symbol, which is not used";
    EXPECT_EQ(number().zeroValueString, L"-");
    EXPECT_FALSE(state->fieldFormat->common().useSystemDefaults);
}

TEST_F(CustomNumberStyleTest, ThePositionsFollowTheNegativeTypeAndCancelGivesTheFormatBack)
{
    RDNumericFieldFormat& amount = state->fieldFormat->currency();
    amount.negativeType = NegativeType::trailingMinus;
    amount.currencySymbolType = CurrencySymbolType::floating;
    // Copied by value, since amount refers to the very format that the sheet edits.
    const RDNumericFieldFormat before = amount;
    std::vector<std::wstring> positions;
    CurrencyPosition chosen{};
    // The Currency Symbol page is asked for by its index, so the test does not depend on which
    // page the sheet opens with.
    then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 0); });
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        positions = DialogDriver::entries(page, currencyPositionList);
        // Entry 0 is "$123-", the symbol in front with the minus at the other end, and must be
        // stored as leadingOutside.
        chooseEntry(page, currencyPositionList, 0);
    });
    then([&](HWND sheet) {
        // Taken before the Cancel. It proves that the format really had changed and that Cancel
        // had something to give back.
        chosen = amount.currencyPosition;
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(ValueType::currency), IDCANCEL);
    // Leading outside the sign, trailing outside it, trailing inside it, as the report writes them.
    EXPECT_EQ(positions, (std::vector<std::wstring>{L"$123-", L"123$-", L"123-$"}));
    EXPECT_EQ(chosen, CurrencyPosition::leadingOutside);
    EXPECT_TRUE(amount.hasSameOptions(before));
}

TEST_F(CustomNumberStyleTest, ThePositionsShowTheWholeSymbolAndWhileTypingItsFirstThreeCharacters)
{
    RDNumericFieldFormat& amount = state->fieldFormat->currency();
    // Without a sign there is no inside or outside, so the list has just two positions, before and
    // after the number.
    amount.negativeType = NegativeType::none;
    amount.currencySymbolType = CurrencySymbolType::fixed;
    amount.currencySymbol = L"SFr.";
    std::vector<std::wstring> loaded, typed;
    then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 0); });
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        loaded = DialogDriver::entries(page, currencyPositionList);
        // A single-line edit sends EN_CHANGE itself when its text is set, so no notification is
        // posted by hand as it is for a combo box.
        SetDlgItemTextW(page, currencySymbolEdit, L"EUR.");
    });
    then([&](HWND sheet) {
        typed = DialogDriver::entries(shownPage(sheet), currencyPositionList);
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_EQ(run(ValueType::currency), IDOK);
    EXPECT_EQ(loaded, (std::vector<std::wstring>{L"SFr.123", L"123SFr."}));
    // While typing, "EUR." is cut to "EUR" in the samples, though "SFr.", which has four
    // characters as well, was shown whole when loaded.
    EXPECT_EQ(typed, (std::vector<std::wstring>{L"EUR123", L"123EUR"}));
    // The cut concerns the samples alone: the stored symbol keeps all four characters.
    EXPECT_EQ(amount.currencySymbol, L"EUR.");
}

TEST_F(CustomNumberStyleTest, FloatingLeavesOptionsThatTheObjectsDisagreeOnAlone)
{
    RDNumericFieldFormat& amount = state->fieldFormat->currency();
    RDCommonFieldFormat& common = state->fieldFormat->common();
    // Starts as fixed, so that floating is a real change.
    amount.currencySymbolType = CurrencySymbolType::fixed;
    // The two bits have the same value but belong to different masks, one of the numeric format
    // and one of the common format.
    constexpr std::uint32_t accountingBit = 0x1, systemDefaultBit = 0x1;
    amount.setOptionMask(amount.getOptionMask() & ~accountingBit);
    common.setOptionMask(common.getOptionMask() & ~systemDefaultBit);
    then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 0); });
    then([](HWND sheet) {
        HWND page = shownPage(sheet);
        // Marks the radio button first, then clicks it so that the page takes notice.
        CheckRadioButton(page, currencyFixedRadio, currencyFloatingRadio, currencyFloatingRadio);
        DialogDriver::click(page, currencyFloatingRadio);
    });
    then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_EQ(run(ValueType::currency), IDOK);
    EXPECT_EQ(amount.currencySymbolType, CurrencySymbolType::floating);
    // The user chose floating and nothing else, so both options must stay marked as not shared. A
    // bit set here would give one value to objects that had differed.
    EXPECT_FALSE(amount.hasOption(accountingBit));
    EXPECT_FALSE(common.hasOption(systemDefaultBit));
}

} // namespace
} // namespace zentyr::ui
