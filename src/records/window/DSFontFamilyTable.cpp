/*
 * Lists a printer's font families, one entry per face name whatever its case, and finds them by
 * name. The static build drives it all: the system calls enumerateFace for the faces it finds,
 * addFace filters and merges them, and buildMap then indexes the finished list. findFont reads
 * that index, so a face added later is not found until buildMap runs again.
 */
#include "records/window/DSFontFamilyTable.h"

#include <algorithm>
#include <cwctype>

namespace zentyr {
namespace {

/// Faces of this character set are of no use to a report.
constexpr BYTE macintoshCharSet = 77;

std::wstring upperCase(std::wstring_view text)
{
    std::wstring upper(text);
    std::ranges::transform(upper, upper.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return upper;
}

struct Enumeration
{
    DSFontFamilyTable* table;
    bool fixedPitchOnly;
};

int CALLBACK enumerateFace(const LOGFONTW* font, const TEXTMETRICW* /*metrics*/, DWORD fontType, LPARAM context)
{
    // The context points at the Enumeration on build's stack, which outlives the callbacks because
    // EnumFontFamiliesExW returns only after the last one.
    auto& enumeration = *reinterpret_cast<Enumeration*>(context);
    enumeration.table->addFace({.faceName = font->lfFaceName,
                                .pitchAndFamily = font->lfPitchAndFamily,
                                .fontType = fontType,
                                .charSet = font->lfCharSet},
                               enumeration.fixedPitchOnly);
    // Zero would end the enumeration here.
    return 1;
}

} // namespace

RefPtr<DSFontFamilyTable> DSFontFamilyTable::build(HDC printer, BYTE charSet, bool fixedPitchOnly)
{
    if (!printer)
        return nullptr;
    RefPtr<DSFontFamilyTable> table(new DSFontFamilyTable);
    LOGFONTW pattern{};
    pattern.lfCharSet = charSet;
    Enumeration enumeration{table.get(), fixedPitchOnly};
    EnumFontFamiliesExW(printer, &pattern, enumerateFace, reinterpret_cast<LPARAM>(&enumeration), 0);
    table->buildMap();
    return table;
}

void DSFontFamilyTable::addFace(const Entry& entry, bool fixedPitchOnly)
{
    if (entry.charSet == macintoshCharSet)
        return;
    if (fixedPitchOnly && (entry.pitchAndFamily & FIXED_PITCH) == 0)
        return;
    const auto listed = std::ranges::find_if(
        m_entries, [&](const Entry& other) { return upperCase(other.faceName) == upperCase(entry.faceName); });
    if (listed == m_entries.end()) {
        m_entries.push_back(entry);
        return;
    }
    const bool newIsTrueType = (entry.fontType & TRUETYPE_FONTTYPE) != 0;
    const bool newIsRaster = (entry.fontType & RASTER_FONTTYPE) != 0;
    const bool oldIsTrueType = (listed->fontType & TRUETYPE_FONTTYPE) != 0;
    // TrueType outranks a device font, which outranks a raster one: a device face replaces a
    // listed raster face but not a TrueType one, and a raster face replaces nothing. Between two
    // device or two TrueType faces the later wins.
    if (newIsTrueType || (!newIsRaster && !oldIsTrueType))
        *listed = entry;
}

void DSFontFamilyTable::buildMap()
{
    m_byName.clear();
    for (std::size_t index = 0; index < m_entries.size(); ++index)
        m_byName.emplace(upperCase(m_entries[index].faceName), index);
}

const DSFontFamilyTable::Entry* DSFontFamilyTable::findFont(std::wstring_view faceName) const
{
    const auto found = m_byName.find(upperCase(faceName));
    return found == m_byName.end() ? nullptr : &m_entries[found->second];
}

} // namespace zentyr
