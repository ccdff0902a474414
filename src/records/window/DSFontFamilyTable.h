// The font families of the report's printer, for the formatter's choice of a face. A record window builds it on first
// use and shares it by reference.
#pragma once

#include "support/objects/RefPtr.h"

#include <windows.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

class DSFontFamilyTable final : public RefCounted
{
public:
    struct Entry
    {
        std::wstring faceName;
        BYTE pitchAndFamily = 0;
        /// RASTER_FONTTYPE, TRUETYPE_FONTTYPE ... as the system reports them.
        DWORD fontType = 0;
        BYTE charSet = DEFAULT_CHARSET;
    };

    /// Enumerates the faces of `printer`'s character set `charSet`; with `fixedPitchOnly` only those of fixed pitch.
    /// A null device context gives an empty table.
    static RefPtr<DSFontFamilyTable> build(HDC printer, BYTE charSet, bool fixedPitchOnly);

    /// Ignores case; null for a face that the printer lacks.
    const Entry* findFont(std::wstring_view faceName) const;
    std::span<const Entry> entries() const { return m_entries; }

    /// The map is built afterwards (build does it). A face already listed is replaced by a TrueType one, or by one that
    /// is no raster font where the listed one is not TrueType either.
    void addFace(const Entry& entry, bool fixedPitchOnly);

    void buildMap();

private:
    std::vector<Entry> m_entries;
    std::map<std::wstring, std::size_t> m_byName; ///< in upper case
};

} // namespace zentyr
