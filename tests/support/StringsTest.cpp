/*
 * Checks comparison, search and editing of texts, sort keys, wildcards, paths, conversion between
 * numbers and text, and the merging of character formats. Ordering is judged by the platform's own
 * comparison over one shared list of texts, tried in pairs or in a random walk. Rounding is
 * checked against fixed cases and then against a slower calculation built on the shortest text of
 * a number. The remaining tests give an input and the exact answer.
 */
#include "support/strings/Strings.h"

#include "support/strings/CSCharFormat.h"
#include "support/strings/NumberText.h"
#include "support/strings/PathText.h"
#include "support/strings/SortKeyCache.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zentyr {
namespace {

TEST(Strings, CompareAndSearchByTheLocale)
{
    // By character codes `B` (0x42) would come before `a` (0x61); the locale puts it after. An
    // empty text comes before any other tried here.
    EXPECT_EQ(compareStrings(L"a", L"B"), -1);
    EXPECT_EQ(compareStrings(L"a", {}), 1);
    EXPECT_NE(compareStrings(L"\u00E9", L"\u00C9"), 0);
    EXPECT_TRUE(equalsNoCase(L"\u00E9", L"\u00C9"));
    EXPECT_TRUE(endsWith(L"a.RPT", L".rpt", Case::ignore));
    EXPECT_FALSE(startsWith(L"a", L"ab", Case::ignore));

    // `Summary` and `aSum` are passed over because a letter touches the match. The digit in `Sum1`
    // does not count as part of the word, so position 13 is found.
    EXPECT_EQ(findText(L"Summary aSum Sum1", L"Sum", Case::match, WholeWord::yes), 13u);
    EXPECT_EQ(findText(L"a SUM", L"sum", Case::match), std::wstring::npos);
    EXPECT_EQ(findNoCase(L"a SUM", L"sum"), 2u);
}

// Texts that the locale's order treats unlike their characters' codes: case, accents, ligatures, hyphens and
// apostrophes that count for little, blanks, digits and scripts.
const std::vector<std::wstring> awkwardTexts = {L"",
                                                L"a",
                                                L"A",
                                                L"ab",
                                                L"aB",
                                                L"AB",
                                                L"a-b",
                                                L"-ab",
                                                L"ab-",
                                                L"a'b",
                                                L"co-op",
                                                L"coop",
                                                L"co op",
                                                L"Coop",
                                                L"1",
                                                L"10",
                                                L"2",
                                                L"a10",
                                                L"a2",
                                                L"e",
                                                L"\u00E9",
                                                L"\u00C9",
                                                L"e\u0301",
                                                L"\u00E9a",
                                                L"eb",
                                                L"r\u00E9sum\u00E9",
                                                L"resume",
                                                L"\u00DF",
                                                L"ss",
                                                L"SS",
                                                L"\u00E6",
                                                L"ae",
                                                L"\u00F8",
                                                L"o",
                                                L"ab ",
                                                L" ab",
                                                L"a\tb",
                                                L"_a",
                                                L"#1",
                                                L"$5",
                                                L"~",
                                                L"\u4E2D",
                                                L"\u0410",
                                                L"\u0430",
                                                L"\uFF21",
                                                L"A\u00AD",
                                                L"O'Brien",
                                                L"OBrien",
                                                L"Customer 0010",
                                                L"customer 0001"};

// The platform's own comparison is the judge.
int platformOrder(DWORD flags, const std::wstring& a, const std::wstring& b)
{
    // Returns 1, 2 or 3 for less, equal or greater, and 0 if the call fails. The lengths are
    // passed, so the empty text needs no special care.
    return CompareStringW(LOCALE_USER_DEFAULT, flags, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size()));
}

TEST(Strings, SortKeysOrderAsTheLocaleCompares)
{
    // Keys made under one set of flags are compared only with each other, and the platform is
    // asked with those same flags.
    for (const DWORD flags : {DWORD{0}, DWORD{NORM_IGNORECASE}}) {
        std::vector<std::string> keys(awkwardTexts.size());
        for (std::size_t index = 0; index < awkwardTexts.size(); ++index)
            ASSERT_TRUE(sortKeyOf(flags, awkwardTexts[index], keys[index]));
        for (std::size_t a = 0; a < awkwardTexts.size(); ++a)
            for (std::size_t b = 0; b < awkwardTexts.size(); ++b) {
                const int byKeys = keys[a].compare(keys[b]);
                // The sign of the byte comparison is brought to -1, 0 or 1, and taking 2 from the
                // platform's answer gives the same scale. A failed platform call gives -2, which
                // matches nothing.
                EXPECT_EQ((byKeys > 0) - (byKeys < 0), platformOrder(flags, awkwardTexts[a], awkwardTexts[b]) - 2)
                    << "flags " << flags << ": texts " << a << " and " << b;
            }
    }
}

// Remembering every key, a few, or none at all, and meeting the texts again, the order stays the platform's.
TEST(Strings, RememberedSortKeysKeepTheLocaleOrder)
{
    for (const DWORD flags : {DWORD{0}, DWORD{NORM_IGNORECASE}}) {
        for (const std::size_t limit : {SortKeyCache::defaultByteLimit, std::size_t{500}, std::size_t{0}}) {
            SortKeyCache cache(flags, limit);
            // The second round meets texts whose keys may be remembered from the first. With the
            // limit 0 it has to come to the same answers without them.
            for (int round = 0; round < 2; ++round)
                for (const std::wstring& a : awkwardTexts)
                    for (const std::wstring& b : awkwardTexts) {
                        const int expected = platformOrder(flags, a, b);
                        // These two use the platform's scale of 1 to 3, so nothing is subtracted
                        // here.
                        EXPECT_EQ(compareStringsEx(flags, a, b), expected) << "flags " << flags;
                        EXPECT_EQ(cache.compare(a, b), expected) << "flags " << flags << ", limit " << limit;
                    }
        }
    }
}

// A caller that meets each text first as `a` and then as `b` keeps its key: the order stays the platform's when the
// cache starts afresh under it, and when a key comes from another cache.
TEST(Strings, HeldSortKeysKeepTheLocaleOrder)
{
    for (const std::size_t limit : {SortKeyCache::defaultByteLimit, std::size_t{300}, std::size_t{0}}) {
        SortKeyCache cache(0, limit);
        SortKeyCache other(0);
        // The seeds are fixed, so a failing step comes up again in every run.
        std::mt19937 random(limit == 0 ? 3 : 5);
        // Holds the key of `before` between steps; the two must change together. It starts empty,
        // which `compare` has to accept.
        SortKeyCache::HeldKey held;
        std::wstring before = awkwardTexts.front();
        for (int step = 0; step < 400; ++step) {
            const std::wstring& text = awkwardTexts[random() % awkwardTexts.size()];
            if (step % 50 == 49) {
                // A key of the same text from another cache, which starts afresh on its own.
                SortKeyCache::HeldKey foreign;
                // Comparing the text with itself is a way to get its key out of the other cache.
                // It replaces the held one, so the next comparison gets a key that `cache` did not
                // make.
                other.compare(before, before, {}, foreign);
                held = foreign;
            }
            // Receives the key of `text`, the first argument, which is the second argument in the
            // next step.
            SortKeyCache::HeldKey next;
            EXPECT_EQ(cache.compare(text, before, held, next), platformOrder(0, text, before))
                << "limit " << limit << ", step " << step;
            // A key is handed out even when the cache may remember nothing.
            ASSERT_NE(next.key, nullptr);
            held = next;
            before = text;
        }
    }
}

// Texts as records pack them, off their characters' boundary, are ordered where they lie, and found again by the
// keys that their aligned forms left.
TEST(Strings, PackedTextsOffTheirBoundaryKeepTheLocaleOrder)
{
    // The result points into `room`, so the room must stay alive and unchanged while the text is
    // in use. That is why the two texts of a comparison have rooms of their own.
    const auto packedAt = [](std::vector<std::byte>& room, std::size_t at, const std::wstring& text) {
        // The bytes in front of the text are not zero, so reading from an address rounded down
        // would give a different text.
        room.assign(at + text.size() * sizeof(wchar_t), std::byte{0x5A});
        // Copied as bytes, since the target is not aligned for a `wchar_t`.
        std::memcpy(room.data() + at, text.data(), text.size() * sizeof(wchar_t));
        return SortKeyCache::PackedText{room.data() + at, text.size() * sizeof(wchar_t)};
    };
    for (const DWORD flags : {DWORD{0}, DWORD{NORM_IGNORECASE}}) {
        SortKeyCache cache(flags);
        std::vector<std::byte> first;
        std::vector<std::byte> second;
        for (const std::wstring& a : awkwardTexts)
            for (const std::wstring& b : awkwardTexts) {
                // Half of the texts were met in their aligned form before.
                if (a.size() % 2 == 0)
                    ASSERT_NE(cache.keyOf(a), nullptr);
                SortKeyCache::HeldKey heldA;
                // Offsets 3 and 1 are both odd, so neither text lies on a character boundary.
                const SortKeyCache::PackedText textB = packedAt(second, 3, b);
                EXPECT_EQ(cache.compare(
                              packedAt(first, 1, a), [&] { return textB; }, {}, heldA),
                          platformOrder(flags, a, b))
                    << "flags " << flags;
                ASSERT_NE(heldA.key, nullptr);
                // The packed and the aligned form of a text have to lead to the same key, or one
                // text would be ordered in two ways.
                EXPECT_EQ(*heldA.key, *cache.keyOf(a));
            }
    }
}

TEST(Strings, EditWithinTheirBounds)
{
    EXPECT_EQ(trim(L"\t a b\r\n"), L"a b");
    // A start behind the end gives an empty text, and `right` gives the whole text when asked for
    // more than there is.
    EXPECT_EQ(mid(L"abc", 5, 2), L"");
    EXPECT_EQ(right(L"abc", 5), L"abc");
    // Two different break characters count as one break in either order; two equal ones are two
    // breaks.
    EXPECT_EQ(lineBreakLength(L"\n\r"), 2u);
    EXPECT_EQ(lineBreakLength(L"\n\n"), 1u);

    std::wstring text = L"a-a-b";
    // What was put in is not searched again. Otherwise replacing `a` by `aa` would never end.
    EXPECT_EQ(replaceAll(text, L"a", L"aa"), 2u);
    EXPECT_EQ(text, L"aa-aa-b");

    // Room for two characters and the end, so the longer text is cut to fit.
    wchar_t buffer[3];
    copyStringN(buffer, text);
    EXPECT_STREQ(buffer, L"aa");
    EXPECT_EQ(toWide(toMultiByte(L"\u20AC\u65E5", CP_UTF8), CP_UTF8), L"\u20AC\u65E5");
}

TEST(Strings, MatchWildcards)
{
    // In `A*B?` the star first reaches the `b` at 1, which leaves `bc` over, and has to go on to
    // the one at 3. A backslash makes a following star literal, but before an ordinary letter or
    // at the end it stands for itself. A double one in the pattern matches a single one inside a
    // path, while the pair that opens a host name matches a pair.
    const std::tuple<const wchar_t*, const wchar_t*, bool> cases[] = {
        {L"", L"*", true},
        {L"", L"?", false},
        {L"abcbc", L"A*B?", true},
        {L"abcb", L"a*c", false},
        {L"a*", LR"(a\*)", true},
        {L"ab", LR"(a\*)", false},
        {LR"(c:\dir\x)", LR"(c:\dir\x)", true},
        {LR"(c:\x)", LR"(c:\\x)", true},
        {LR"(\\host)", LR"(\\host)", true},
        {LR"(a\)", LR"(a\)", true},
    };
    for (const auto& [text, pattern, matches] : cases)
        EXPECT_EQ(matchWildcard(text, pattern, Case::ignore), matches) << text << " against " << pattern;
    EXPECT_FALSE(matchWildcard(L"a", L"A", Case::match));
    // A matcher that tried every split between the stars would need an enormous number of attempts
    // before it could say no.
    EXPECT_FALSE(matchWildcard(std::wstring(200, L'a'), L"*a*a*a*a*a*a*a*a*a*a*a*a*b", Case::match));
}

TEST(PathText, SplitsAndCompares)
{
    // Both kinds of slash separate. The name ends at the last dot behind the last separator, so
    // the dot in `d.ir` does not start an extension.
    const PathPieces pieces = splitPath(LR"(C:\d.ir/na.me.e?t)");
    EXPECT_EQ(pieces.drive, L"C:");
    EXPECT_EQ(pieces.directory, LR"(\d.ir/)");
    EXPECT_EQ(pieces.name, L"na.me");
    EXPECT_EQ(pieces.extension, L".e?t");
    EXPECT_TRUE(pieces.hasWildcards);
    EXPECT_EQ(splitPath(L"plain").name, L"plain");
    EXPECT_FALSE(splitPath(LR"(d.ir\)").hasFileName());

    // Small letters, backslashes, and `Dir/..` resolved away.
    EXPECT_EQ(normalizePath(L"C:/Dir/../A.rpt"), LR"(c:\a.rpt)");
    EXPECT_FALSE(pathsEqual(L"a.rpt", L"b.rpt"));
}

TEST(NumberText, PadsIntegers)
{
    // The sign counts towards the width. Zeros go between sign and digits, spaces go before the
    // sign, and a number longer than the width is not cut.
    EXPECT_EQ(formatInteger(-42, Padding::zeros, 5), L"-0042");
    EXPECT_EQ(formatInteger(-7, Padding::spaces, 3), L" -7");
    EXPECT_EQ(formatInteger(12345, Padding::zeros, 2), L"12345");
}

TEST(NumberText, RoundsHalvesAwayAndKeepsFifteenDigits)
{
    // The texts carry no sign, which is reported apart: -2.5 gives `3`. Digits after the fifteenth
    // are zeros, as in 1234567890.123460000, and 9999999999999998 has sixteen, so rounding carries
    // it up to the next power of ten.
    const std::tuple<double, int, const wchar_t*, const wchar_t*> cases[] = {
        {0, 2, L"0.00", L"0.00e+000"},
        {0.125, 2, L"0.13", L"1.25e-001"},
        {-2.5, 0, L"3", L"3e+000"},
        {0.000123, 2, L"0.00", L"1.23e-004"},
        {0.006, 2, L"0.01", L"6.00e-003"},
        {9.999, 2, L"10.00", L"1.00e+001"},
        {1234567890.123456789, 9, L"1234567890.123460000", L"1.234567890e+009"},
        {9999999999999998.0, 16, L"10000000000000000.0000000000000000", L"1.0000000000000000e+016"},
        {1e20, 0, L"100000000000000000000", L"1e+020"},
    };
    bool negative = false;
    for (const auto& [value, decimals, fixed, scientific] : cases) {
        EXPECT_EQ(formatFixed(value, negative, decimals, NumberUnit::whole), fixed);
        EXPECT_EQ(formatScientific(value, negative, decimals, NumberUnit::whole), scientific);
        // The values after -2.5 need the flag to be false again, so it has to be cleared as well
        // as set.
        EXPECT_EQ(negative, value < 0);
    }
    // Five hundredths: the unit moves the point by two places before the decimals are applied.
    EXPECT_EQ(formatFixed(-5, negative, 2, NumberUnit::hundredths), L"0.05");
    EXPECT_TRUE(negative);
    EXPECT_EQ(formatFixed(DBL_MAX, negative, 0, NumberUnit::whole).size(), 309u);
}

TEST(NumberText, ChoosesTheGeneralNotationAsPrintfDoes)
{
    // The exponent after rounding to six digits decides. At -4 the plain form is still used, at -5
    // the scientific one. 999999.5 rounds up to 1000000, whose exponent 6 no longer fits six
    // digits.
    const std::pair<double, const wchar_t*> cases[] = {
        {0, L"0"}, {100, L"100"}, {-1.5, L"-1.5"}, {0.0001, L"0.0001"}, {0.00001, L"1e-005"}, {999999.5, L"1e+006"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatNumberText(value, 6, Notation::general), text);
    EXPECT_EQ(formatNumberText(-1.5, 3, Notation::fixed), L"-1.500");
}

TEST(NumberText, RoundsToSignificantDigitsOverTheWholeRange)
{
    // The sum is 0.30000000000000004, which fifteen digits bring back to 0.3.
    EXPECT_EQ(roundToSignificant(-(0.1 + 0.2)), -0.3);
    EXPECT_EQ(roundToSignificant(NAN), 0);
    for (double value : {1e20, 1e-300, HUGE_VAL})
        EXPECT_EQ(roundToSignificant(value), value);
    // Rounded up to fifteen digits, the largest double would overflow to infinity.
    EXPECT_TRUE(std::isfinite(roundToSignificant(DBL_MAX)));
    EXPECT_EQ(decimalExponent(1000), 3);
    // A plain `log10` of the number just below 1000 rounds to 3, one too many.
    EXPECT_EQ(decimalExponent(std::nextafter(1000.0, 0)), 2);
    EXPECT_EQ(decimalExponent(0.001), -3);
}

/// The exponent of the shortest text that reads back as the value, and the rounding by it, as a conversion gives
/// them: the judge of the answers found without one.
int exponentOfShortestText(double value)
{
    // `to_chars` writes no end of its own, so the zeros in the buffer are what stops `atoi`.
    char text[32] = {};
    char* end = std::to_chars(text, std::end(text), value, std::chars_format::scientific).ptr;
    return std::atoi(std::find(text, end, 'e') + 1);
}

double roundedByShortestText(double value)
{
    if (value == 0 || std::isnan(value))
        return 0;
    const double magnitude = std::fabs(value);
    // Brings the fifteen digits in front of the point: 1234.5 has the exponent 3, so it is
    // multiplied by ten to the 11th, rounded to a whole number and divided again.
    const int shift = 14 - exponentOfShortestText(magnitude);
    // The power is always one of a positive exponent, used to multiply or to divide, because
    // negative powers of ten have no exact double.
    const double scale = std::pow(10.0, std::abs(shift));
    const double rounded =
        shift >= 0 ? std::floor(magnitude * scale + 0.5) / scale : std::floor(magnitude / scale + 0.5) * scale;
    // If rounding up has overflowed, the value is returned as it was. The sign is put back last,
    // so halves move away from zero on both sides.
    return std::isfinite(rounded) ? std::copysign(rounded, value) : value;
}

TEST(NumberText, ExponentsAndRoundingAgreeWithTheShortestTextAtEveryMagnitude)
{
    // A new seed in each run widens what is covered over time; the trace prints it so that a
    // failure can be repeated.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    std::vector<double> values;
    // Every power of ten a double can come near, and the values a few steps either side of it.
    for (int exponent = -30; exponent <= 30; ++exponent) {
        const double power = std::pow(10.0, exponent);
        double below = power;
        double above = power;
        // The first step adds the power itself twice, the other three its neighbours on each side.
        for (int step = 0; step < 4; ++step) {
            values.insert(values.end(), {below, above});
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, HUGE_VAL);
        }
    }
    std::uniform_int_distribution<int> exponents(-12, 30);
    std::uniform_real_distribution<double> mantissas(1, 10);
    std::uniform_int_distribution<std::int64_t> amounts(0, 100'000'000'000);
    for (int i = 0; i < 200'000; ++i) {
        values.push_back(mantissas(random) * std::pow(10.0, exponents(random)));
        // Amounts in hundredths, as the formulas hold them, and their products.
        values.push_back(static_cast<double>(amounts(random)) * (i % 2 ? 100 : 0.37));
    }
    for (const double value : values) {
        // An amount can be 0, which has no decimal exponent.
        if (value > 0)
            ASSERT_EQ(decimalExponent(value), exponentOfShortestText(value)) << value;
        // Comparing bits tells 0 from -0, which `==` does not. For the value 0 both signs have to
        // give plain 0.
        for (const double signedValue : {value, -value})
            ASSERT_EQ(std::bit_cast<std::uint64_t>(roundToSignificant(signedValue)),
                      std::bit_cast<std::uint64_t>(roundedByShortestText(signedValue)))
                << signedValue;
    }
}

TEST(NumberText, ParsesOnlyPlainNumbers)
{
    bool ok = false;
    // Blanks in front are accepted and the decimal sign can be chosen. Blanks behind or after the
    // sign, a plus and separators of thousands are refused in the cases below.
    EXPECT_EQ(parseNumber(L" -3,5", ok, L','), -3.5);
    EXPECT_TRUE(ok);
    for (const wchar_t* bad : {L"", L"-", L".", L"12 ", L"1,000", L"1.2.3", L"--1", L"1-", L"- 1", L"+1"}) {
        parseNumber(bad, ok);
        EXPECT_FALSE(ok) << bad;
    }
    // This conversion is lenient where `parseNumber` is strict: it stops at the first character
    // that is no digit, and holds a number too large at the limit.
    EXPECT_EQ(textToInt(L" -12px"), -12);
    EXPECT_EQ(textToInt(L"99999999999999999999"), INT32_MAX);
}

TEST(CharFormat, MergesOnlyTheMarkedItems)
{
    using F = CSCharFormat;
    F format{.mask = F::faceBit, .faceName = L"Arial", .size = 200, .effects = F::italicBit | F::underlineBit};
    // The incoming mask decides, not the values. Italic is marked but not set, so it is cleared.
    // Strike-out is set but not marked, so it is ignored, and so is the size of 300. The weight
    // comes in with the bold bit, and the two masks are joined.
    format.mergeFrom({.mask = F::italicBit | F::boldBit, .size = 300, .effects = F::strikeOutBit, .weight = 700});
    EXPECT_EQ(format, (F{.mask = F::faceBit | F::italicBit | F::boldBit,
                         .faceName = L"Arial",
                         .size = 200,
                         .effects = F::underlineBit,
                         .weight = 700}));
}

} // namespace
} // namespace zentyr
