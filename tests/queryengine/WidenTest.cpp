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

// ASCII is widened four characters a step, the rest one at a time, and a text with any other character by the
// platform: every length around the steps, with the first character beyond ASCII at every place.
TEST(Widen, GivesThePlatformsCharactersForEveryLengthAndEveryPlaceOfACharacterBeyondAscii)
{
    const unsigned seed = printedSeed(L"ZENTYR_WIDEN_SEED", "widening");
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> ascii(1, 0x7F);
    std::wstring buffer;
    for (std::size_t length = 0; length <= 19; ++length) {
        for (std::size_t beyond = 0; beyond <= length; ++beyond) {
            std::string text;
            for (std::size_t at = 0; at < length; ++at)
                text += static_cast<char>(ascii(random));
            // "é" in UTF-8 at `beyond`; at `length` the text stays ASCII.
            if (beyond < length)
                text.replace(beyond, 1, "\xC3\xA9");
            SCOPED_TRACE(text);
            EXPECT_EQ(std::wstring(qe::widen(text, buffer)), platformWidened(text));
        }
    }
    // A buffer longer than the text from an earlier call gives only the text.
    EXPECT_EQ(std::wstring(qe::widen("abc", buffer)), L"abc");
}

// Texts are narrowed to UTF-8 four ASCII characters a step and from the first other character on by the stored
// strings' conversion: every length around the steps, with a character of two bytes, one of three, a pair of
// surrogates and an unpaired surrogate at every place, each as toUtf8 gives it.
TEST(Narrow, GivesTheStoredStringsBytesForEveryLengthAndEveryPlaceOfACharacterBeyondAscii)
{
    const unsigned seed = printedSeed(L"ZENTYR_WIDEN_SEED", "narrowing");
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> ascii(1, 0x7F);
    std::string buffer;
    for (const std::wstring_view beyondAscii : {L"\u00E9", L"\u20AC", L"\U0001F600", L"\xD800"}) {
        for (std::size_t length = 0; length <= 19; ++length) {
            for (std::size_t beyond = 0; beyond <= length; ++beyond) {
                std::wstring text;
                for (std::size_t at = 0; at < length; ++at)
                    text += static_cast<wchar_t>(ascii(random));
                if (beyond < length)
                    text.replace(beyond, 1, beyondAscii);
                SCOPED_TRACE(toUtf8(text));
                EXPECT_EQ(std::string(qe::narrow(text, buffer)), toUtf8(text));
            }
        }
    }
    EXPECT_EQ(std::string(qe::narrow(L"abc", buffer)), "abc");
}

} // namespace
} // namespace zentyr::test
