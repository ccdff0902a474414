/*
 * Checks the font family table first with faces added by hand and then with one built from the
 * screen's device context. Hand-fed tables take their faces through addFace and are looked up only
 * after buildMap. Lookups ignore case and answer a pointer to the table's own entry, or null for a
 * name that was not kept.
 */
#include "records/window/DSFontFamilyTable.h"

#include <cwctype>

#include <gtest/gtest.h>

namespace zentyr {
namespace {

using Entry = DSFontFamilyTable::Entry;

TEST(FontFamilyTable, KeepsTheBetterFaceOfEachName)
{
    struct Case
    {
        // Type of the face added first, then of the one added under the same name.
        DWORD listed, offered;
        bool replaced;
    };
    const Case cases[] = {
        {RASTER_FONTTYPE, TRUETYPE_FONTTYPE, true},   // TrueType always wins
        {TRUETYPE_FONTTYPE, TRUETYPE_FONTTYPE, true}, // the later TrueType face
        {TRUETYPE_FONTTYPE, DEVICE_FONTTYPE, false},  // nothing replaces TrueType but TrueType
        {RASTER_FONTTYPE, DEVICE_FONTTYPE, true},     // a device face beats a raster one
        {DEVICE_FONTTYPE, RASTER_FONTTYPE, false},    // a raster face beats nothing
    };
    for (const Case& each : cases) {
        DSFontFamilyTable fresh;
        // The pitch value only marks which face survived: 1 for the listed one, 2 for the offered
        // one.
        fresh.addFace({.faceName = L"Face", .pitchAndFamily = 1, .fontType = each.listed}, false);
        fresh.addFace({.faceName = L"FACE", .pitchAndFamily = 2, .fontType = each.offered}, false);
        fresh.buildMap();
        ASSERT_EQ(fresh.entries().size(), 1u);
        EXPECT_EQ(fresh.findFont(L"face")->pitchAndFamily, each.replaced ? 2 : 1) << each.listed << " " << each.offered;
    }
}

TEST(FontFamilyTable, SkipsMacintoshAndVariablePitchFaces)
{
    DSFontFamilyTable table;
    table.addFace({.faceName = L"Mac", .charSet = 77}, false);
    // Wide and Mono differ in name and pitch only, so the pitch decides.
    table.addFace({.faceName = L"Wide", .pitchAndFamily = VARIABLE_PITCH}, true);
    table.addFace({.faceName = L"Mono", .pitchAndFamily = FIXED_PITCH}, true);
    table.buildMap();
    EXPECT_EQ(table.findFont(L"Mac"), nullptr);
    EXPECT_EQ(table.findFont(L"Wide"), nullptr);
    EXPECT_NE(table.findFont(L"mono"), nullptr);
}

TEST(FontFamilyTable, APrinterlessWindowHasNoTable)
{
    EXPECT_FALSE(DSFontFamilyTable::build(nullptr, DEFAULT_CHARSET, false));
    HDC device = GetDC(nullptr);
    const RefPtr<DSFontFamilyTable> screen = DSFontFamilyTable::build(device, DEFAULT_CHARSET, false);
    // Released before the first lookup, so the table has to answer without the device.
    ReleaseDC(nullptr, device);
    ASSERT_TRUE(screen);
    ASSERT_FALSE(screen->entries().empty());
    // A copy, so that lowering its case leaves the entry as it was.
    std::wstring name = screen->entries().back().faceName;
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towlower(c));
    EXPECT_EQ(screen->findFont(name), &screen->entries().back());
}

} // namespace
} // namespace zentyr
