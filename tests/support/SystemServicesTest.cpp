/*
 * Checks small system helpers against fixed values or the platform's own answer: text conversion,
 * locale and folder queries, font sizes, heap blocks, global memory and dialog templates. The
 * tests share no fixture, so each sets up what it needs; the one on the host language changes the
 * global atom table and has to undo that. For dialogs, two helpers build templates as 16-bit words
 * and a third converts them and turns the resulting bytes back into words.
 */
#include "support/system/DialogTemplate.h"
#include "support/system/Folders.h"
#include "support/system/GlobalMemoryMap.h"
#include "support/system/Locale.h"
#include "support/system/ModuleHeap.h"
#include "support/system/Platform.h"
#include "support/system/Utf8.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace zentyr {
namespace {

using namespace std::string_literals;

TEST(Utf8, AgreesWithThePlatformOnEveryCharacter)
{
    std::wstring text;
    // Surrogates are left out because alone they have no valid UTF-8 form for the platform to
    // agree on. The counter is wider than 16 bits, since a 16-bit one would wrap at 0xFFFF and
    // never end the loop.
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        if (unit < 0xD800 || unit > 0xDFFF)
            text += static_cast<wchar_t>(unit);
    }
    text += L"\U00010000\U0001F600\U0010FFFF";
    std::string expected(text.size() * 3, '\0');
    expected.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), expected.data(),
                                        static_cast<int>(expected.size()), nullptr, nullptr));
    EXPECT_TRUE(toUtf8(text) == expected);
    EXPECT_TRUE(fromUtf8(expected) == text);
}

TEST(Utf8, IsLenient)
{
    EXPECT_EQ(toUtf8(L"\xD800"), "\xED\xA0\x80");
    EXPECT_EQ(fromUtf8(toUtf8(L"\xDC00\xD800x")), L"\xDC00\xD800x");
    EXPECT_EQ(fromUtf8("\xA9"), L"\xA9");
    EXPECT_EQ(fromUtf8("\xF8\x88\x80\x80\x80!"), L"\xFFFD!");
}

TEST(Utf8, StopsAtTheStartOfACharacterThatDoesNotFit)
{
    const std::uint8_t bytes[] = {'a', 0xF0, 0x9F, 0x98, 0x80};
    wchar_t units[3] = {};
    const std::uint8_t* source = bytes;
    wchar_t* target = units;
    // Only three of the four bytes of U+1F600 are visible here, so 'a' is converted and source
    // stops at bytes + 1. Source and target advance, so the next calls resume from there; with
    // units + 2 as the end just one unit is left and the pair needs two.
    EXPECT_EQ(convertUTF8toUTF16(source, bytes + 4, target, units + 3), ConversionResult::sourceExhausted);
    EXPECT_EQ(convertUTF8toUTF16(source, bytes + 5, target, units + 2), ConversionResult::targetExhausted);
    EXPECT_EQ(source, bytes + 1);
    EXPECT_EQ(convertUTF8toUTF16(source, bytes + 5, target, units + 3), ConversionResult::ok);

    std::uint8_t encoded[4] = {};
    const wchar_t* text = units;
    std::uint8_t* output = encoded;
    EXPECT_EQ(convertUTF16toUTF8(text, units + 3, output, encoded + 4), ConversionResult::targetExhausted);
    EXPECT_EQ(text, units + 1);
    EXPECT_EQ(output, encoded + 1);
}

TEST(SystemServices, HostLanguageIsTheFirstAtomOfTheTable)
{
    EXPECT_EQ(getHostLanguage(), 0);
    const ATOM french = GlobalAddAtomW(L"ZTWLCID12");
    EXPECT_EQ(getHostLanguage(), LANG_FRENCH);
    const ATOM english = GlobalAddAtomW(L"ZTWLCID9");
    EXPECT_EQ(getHostLanguage(), LANG_ENGLISH);
    // Global atoms can outlast the process; one left behind would make the first expectation fail
    // on the next run.
    GlobalDeleteAtom(french);
    GlobalDeleteAtom(english);
}

TEST(SystemServices, LocaleTextsAndShellFolders)
{
    std::wstring text;
    EXPECT_TRUE(getLanguageAbbreviation(text, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)));
    EXPECT_EQ(text, L"DEU");
    EXPECT_FALSE(getLocaleString(0xFFF, text));
    EXPECT_TRUE(specialFolderExists(CSIDL_WINDOWS));
    EXPECT_FALSE(getSpecialFolderPath(CSIDL_DRIVES, text));
}

TEST(SystemServices, FontSizesConvertExactly)
{
    // CY holds ten-thousandths and a point is 20 twips, so 165 twips are 8.25 points, or 82500.
    // Below, 8.28 points are 165.6 twips, which rounds to 166.
    EXPECT_EQ(twipsToCurrencyPoints(165).int64, 82500);
    EXPECT_EQ(currencyPointsToTwips(twipsToCurrencyPoints(165)), 165);
    EXPECT_EQ(currencyPointsToTwips(CY{.int64 = 82800}), 166);
}

TEST(ModuleHeap, ResizesKeepTheContentsAndOverflowGivesNull)
{
    // The true product is SIZE_MAX + 3, so an unchecked multiplication would wrap to 2 and give a
    // tiny block.
    EXPECT_EQ(heapAllocZeroed(SIZE_MAX / 2 + 2, 2), nullptr);
    EXPECT_EQ(heapRealloc(nullptr, 8), nullptr);

    auto* block = static_cast<char*>(heapAllocZeroed(10, 10));
    EXPECT_EQ(std::string(block, 100), std::string(100, '\0'));
    block[9] = 'x';
    EXPECT_EQ(heapExpand(block, 10), block);
    block = static_cast<char*>(heapRealloc(block, 100'000));
    EXPECT_EQ(block[9], 'x');
    EXPECT_GE(heapSize(block), 100'000u);
    EXPECT_TRUE(heapFree(block));
}

TEST(GlobalMemoryMap, FreesWhatItReplacesOrDrops)
{
    const HGLOBAL first = GlobalAlloc(GHND, 8);
    const HGLOBAL second = GlobalAlloc(GHND, 8);
    GlobalMemoryMap map;
    map.setAt(&map, GlobalMemory(first));
    map.setAt(&map, GlobalMemory(second));
    EXPECT_EQ(map.lookup(&map), second);
    EXPECT_EQ(GlobalFlags(first), UINT{GMEM_INVALID_HANDLE});
    map.freeAll();
    EXPECT_EQ(map.lookup(&map), nullptr);
    EXPECT_EQ(GlobalFlags(second), UINT{GMEM_INVALID_HANDLE});
}

// Templates are written as 16-bit words: header, no menu, a class by number, a title, the font, and "controls".
std::wstring plainTemplate(wchar_t style, const std::wstring& font)
{
    return style + L"\0\0\0\1xywh"s + L"\0\xFFFF\1T\0"s + font + L"controls";
}

std::wstring extendedTemplate(const std::wstring& font)
{
    return L"\1\xFFFF\0\0\0\0\x40\0\1xywh"s + L"\0\xFFFF\1T\0"s + font + L"controls";
}

std::optional<std::wstring> adapted(const std::wstring& words, bool isDoubleByte)
{
    const auto bytes = adaptDialogTemplateFont(std::as_bytes(std::span(words)), {L"Sys", 11, isDoubleByte});
    if (!bytes)
        return std::nullopt;
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes->data()), bytes->size() / 2);
}

TEST(DialogTemplate, GetsTheSystemFontWhereItNeedsIt)
{
    // Octal 13 is the size 11 passed in adapted(). The extra zero word pads the font so that the
    // controls start on a four-byte boundary: 20 words come before them.
    const std::wstring withSystemFont = plainTemplate(DS_SETFONT, L"\13Sys\0\0"s);
    EXPECT_EQ(adapted(plainTemplate(0, L""), false), withSystemFont);
    EXPECT_EQ(adapted(plainTemplate(DS_SETFONT, L"\10MS Shell Dlg\0"s), true), withSystemFont);
    // Here only the face name changes: the size 9 and the words W and C stay.
    EXPECT_EQ(adapted(extendedTemplate(L"\11WCHelv\0"s), true), extendedTemplate(L"\11WCSys\0\0"s));

    EXPECT_EQ(adapted(plainTemplate(DS_SETFONT, L"\10MS Shell Dlg\0"s), false), std::nullopt);
    EXPECT_EQ(adapted(plainTemplate(DS_SETFONT, L"\10Tahoma\0"s), true), std::nullopt);
    // The header, title and font take 26 words, so each of these lengths cuts the template before
    // its font ends, and it must be refused.
    for (std::size_t length = 0; length < 26; ++length)
        EXPECT_EQ(adapted(extendedTemplate(L"\11WCHelv\0"s).substr(0, length), true), std::nullopt);
}

} // namespace
} // namespace zentyr
