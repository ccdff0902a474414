/*
 * Checks numberToWords against a table of values, decimals and forms, and then with arguments it
 * must turn down. The result is optional: the table reads an empty one as "none", so a refusal
 * there fails as a wrong text instead of stopping the loop.
 */
#include "companions/ufmanager/NumberWords.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

TEST(NumberWords, SpellsAndRounds)
{
    const struct
    {
        double value;
        int decimals;
        UFWordsForm form;
        const wchar_t* words;
    } cases[] = {
        {0, 0, UFWordsForm::cheque, L"zero"},
        {1234.5, 2, UFWordsForm::cheque, L"one thousand two hundred thirty-four and 50 / 100"},
        {1234.5, 2, UFWordsForm::spoken, L"one thousand two hundred thirty-four point five zero"},
        {-1234.5, 1, UFWordsForm::capitalised, L"Negative One Thousand Two Hundred Thirty-Four and 5 / 10"},
        {2'000'019'040, 0, UFWordsForm::cheque, L"two billion nineteen thousand forty"},
        {1.005, 2, UFWordsForm::cheque, L"one and 01 / 100"},
        {999.996, 2, UFWordsForm::cheque, L"one thousand and 00 / 100"},
        {0.5, 0, UFWordsForm::cheque, L"one"},
        {0.005, 2, UFWordsForm::cheque, L"zero and 01 / 100"},
        {-1e-300, 2, UFWordsForm::cheque, L"zero and 00 / 100"},
        {1e35, 0, UFWordsForm::cheque, L"one hundred decillion"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(numberToWords(each.value, each.decimals, each.form).value_or(L"none"), each.words) << each.value;
}

TEST(NumberWords, RefusesWhatItHasNoWordsFor)
{
    // 1e35 still has words in the table above, and ten times as much has none. A negative count of
    // decimals and a form outside the three used above are refused as well.
    EXPECT_FALSE(numberToWords(1e36, 0, UFWordsForm::cheque));
    EXPECT_FALSE(numberToWords(1, -1, UFWordsForm::cheque));
    EXPECT_FALSE(numberToWords(1, 2, static_cast<UFWordsForm>(3)));
}

} // namespace
} // namespace zentyr
