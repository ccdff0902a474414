#include "companions/queryengine/drivers/SqliteValues.h"
#include "support/system/Utf8.h"
#include "tests/harness/RandomSeed.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zentyr::test {
namespace {

std::wstring platformWidened(const std::string& utf8)
{
    std::wstring wide(utf8.size(), L'\0');
    const int size = static_cast<int>(utf8.size());
    wide.resize(size == 0
                    ? 0
                    : static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), size)));
    return wide;
}

/// Texts of random ASCII of every length around the conversions' steps of four, each with `beyondAscii` in place of
/// the character at every place, and once with none, handed to `check`.
template <class Text, class Check>
void forTextsAroundTheSteps(const char* what, const Text& beyondAscii, Check check)
{
    const unsigned seed = printedSeed(L"ZENTYR_WIDEN_SEED", what);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> ascii(1, 0x7F);
    for (std::size_t length = 0; length <= 19; ++length) {
        for (std::size_t beyond = 0; beyond <= length; ++beyond) {
            Text text;
            for (std::size_t at = 0; at < length; ++at)
                text += static_cast<typename Text::value_type>(ascii(random));
            // At `length` the text stays ASCII.
            if (beyond < length)
                text.replace(beyond, 1, beyondAscii);
            check(text);
        }
    }
}

// ASCII is widened four characters a step, the rest one at a time, and a text with any other character by the
// platform.
TEST(Widen, GivesThePlatformsCharactersForEveryLengthAndEveryPlaceOfACharacterBeyondAscii)
{
    std::wstring buffer;
    forTextsAroundTheSteps("widening", std::string("\xC3\xA9"), [&](const std::string& text) {
        SCOPED_TRACE(text);
        EXPECT_EQ(std::wstring(qe::widen(text, buffer)), platformWidened(text));
    });
    // A buffer longer than the text from an earlier call gives only the text.
    EXPECT_EQ(std::wstring(qe::widen("abc", buffer)), L"abc");
}

// Texts are narrowed to UTF-8 four ASCII characters a step and from the first other character on by the stored
// strings' conversion: a character of two bytes, one of three, a pair of surrogates and an unpaired surrogate, each
// as toUtf8 gives it.
TEST(Narrow, GivesTheStoredStringsBytesForEveryLengthAndEveryPlaceOfACharacterBeyondAscii)
{
    std::string buffer;
    for (const wchar_t* beyondAscii : {L"\u00E9", L"\u20AC", L"\U0001F600", L"\xD800"})
        forTextsAroundTheSteps("narrowing", std::wstring(beyondAscii), [&](const std::wstring& text) {
            SCOPED_TRACE(toUtf8(text));
            EXPECT_EQ(std::string(toUtf8(text, buffer)), toUtf8(text));
        });
    EXPECT_EQ(std::string(toUtf8(L"abc", buffer)), "abc");
}

} // namespace
} // namespace zentyr::test
