// DSFontEnumerator lists the fonts of a report's printer for a host's font pickers: the face names, once each, and the
// sizes offered for one face. It works over the printer's device context for one request and keeps nothing.
//
//     DSFontEnumerator fonts(printerDc);
//     Variant faces;
//     RETURN_IF_ERROR(fonts.enumerateFamilies(faces));   // an array of strings, sorted as the user's locale sorts
#pragma once

#include "framework/Variant.h"
#include "support/Status.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class DSFontEnumerator
{
public:
    /// The font type bits of a face entry.
    enum class FontType : std::uint32_t { raster = 1, device = 2, trueType = 4 };

    struct Face
    {
        std::uint32_t mask = 0x20000000;
        std::wstring name;
        std::uint8_t pitchAndFamily = 0;
        std::uint32_t type = 0;
    };

    explicit DSFontEnumerator(HDC dc) : m_dc(dc) {}

    /// The faces of the device in its default character set, each once, sorted by name; none leaves `result` empty.
    Status enumerateFamilies(Variant& result);
    /// The sizes offered for a face, as texts in points: the standard list for a scalable face, none for a raster
    /// face or an empty name.
    Status enumerateSizes(std::wstring_view face, Variant& result);

    const std::vector<Face>& faces() const { return m_faces; }

    /// How a face reported again replaces the entry that is there.
    static bool replaces(std::uint32_t newType, std::uint32_t existingType);

private:
    static int CALLBACK onFamily(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM context);
    static int CALLBACK onSize(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM context);
    void addFace(const LOGFONTW& font, DWORD type);

    HDC m_dc;
    std::vector<Face> m_faces;
    bool m_scalable = false;
};

/// A one-dimensional array of strings from index 0; no texts give an empty variant.
Variant variantFromStrings(const std::vector<std::wstring>& texts);

} // namespace zentyr
