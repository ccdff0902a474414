// The printer font lists that a host's font pickers show, over a device context of the display.
#include "export/fonts/DSFontEnumerator.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::test {
namespace {

// Gives the texts of a one-dimensional array of strings counted from 0; any other kind of variant
// gives an empty list.
std::vector<std::wstring> strings(const VARIANT& value)
{
    std::vector<std::wstring> texts;
    if (value.vt != (VT_ARRAY | VT_BSTR))
        return texts;
    // Stays -1 if the bound cannot be read, so the loop does not run.
    LONG upper = -1;
    SafeArrayGetUBound(value.parray, 1, &upper);
    for (LONG i = 0; i <= upper; ++i) {
        BSTR text = nullptr;
        // The element comes back as a copy that the caller owns, hence the SysFreeString below. A
        // null BSTR stands for an empty string and must not reach the wstring constructor.
        SafeArrayGetElement(value.parray, &i, &text);
        texts.emplace_back(text ? text : L"");
        SysFreeString(text);
    }
    return texts;
}

// An information context, enough to ask about fonts but not to draw. It is declared before the
// enumerator in the test, so it is deleted after it.
struct Display
{
    Display() : dc(CreateICW(L"DISPLAY", nullptr, nullptr, nullptr)) {}
    ~Display() { DeleteDC(dc); }
    HDC dc;
};

TEST(PrinterFontLists, ListEachFaceOnceInOrder)
{
    Display display;
    DSFontEnumerator fonts(display.dc);
    Variant faces;
    ASSERT_OK(fonts.enumerateFamilies(faces));
    const std::vector<std::wstring> names = strings(faces);
    ASSERT_FALSE(names.empty());
    std::vector<std::wstring> unique = names;
    // std::unique drops only neighbours that are equal, so this finds every repeat only because
    // the list is sorted, which the next check confirms.
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique.size(), names.size()) << "each face once";
    EXPECT_TRUE(std::ranges::is_sorted(names, [](const std::wstring& a, const std::wstring& b) {
        // CompareStringW returns a nonzero code for every order, so it has to be compared with
        // CSTR_LESS_THAN to serve as a predicate.
        return CompareStringW(LOCALE_USER_DEFAULT, 0, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
    }));

    const auto scalable = std::ranges::find_if(fonts.faces(), [](const DSFontEnumerator::Face& face) {
        // The type is a set of bits, so the flag is tested with a mask, not by equality.
        return (face.type & static_cast<std::uint32_t>(DSFontEnumerator::FontType::trueType)) != 0;
    });
    ASSERT_NE(scalable, fonts.faces().end());
    Variant sizes;
    ASSERT_OK(fonts.enumerateSizes(scalable->name, sizes));
    const std::vector<std::wstring> offered = strings(sizes);
    ASSERT_EQ(offered.size(), 16u);
    EXPECT_EQ(offered.front(), L"8");
    EXPECT_EQ(offered.back(), L"72");
    // The variant still holds the sizes from the call before; an empty face name has to clear it.
    ASSERT_OK(fonts.enumerateSizes(L"", sizes));
    EXPECT_EQ(sizes.vt, VT_EMPTY);
}

TEST(PrinterFontLists, AFaceReportedTwiceKeepsItsBetterForm)
{
    using Type = DSFontEnumerator::FontType;
    const auto raster = static_cast<std::uint32_t>(Type::raster);
    const auto trueType = static_cast<std::uint32_t>(Type::trueType);
    const auto device = static_cast<std::uint32_t>(Type::device);
    // The first argument is the form newly reported, the second the one already held.
    EXPECT_TRUE(DSFontEnumerator::replaces(trueType, raster));
    EXPECT_TRUE(DSFontEnumerator::replaces(trueType, trueType));
    EXPECT_FALSE(DSFontEnumerator::replaces(raster, trueType)) << "a raster face never replaces another";
    EXPECT_FALSE(DSFontEnumerator::replaces(raster, device));
    EXPECT_TRUE(DSFontEnumerator::replaces(device, raster));
    EXPECT_FALSE(DSFontEnumerator::replaces(device, trueType)) << "nothing but TrueType replaces TrueType";
}

} // namespace
} // namespace zentyr::test
