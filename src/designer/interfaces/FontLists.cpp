/*
 * Builds a font toolbar's lists by having GDI enumerate a device's fonts into callbacks, which
 * reach the caller's local variable through the LPARAM argument. The faces are collected and then
 * sorted; for sizes, the enumeration only settles whether the face scales, and a scalable face
 * gets the fixed list.
 */
#include "designer/interfaces/FontLists.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zentyr {
namespace {

constexpr std::array<std::wstring_view, 16> standardSizes = {L"8",  L"9",  L"10", L"11", L"12", L"14", L"16", L"18",
                                                             L"20", L"22", L"24", L"26", L"28", L"36", L"48", L"72"};
/// Japanese type is often set half a point above ten.
constexpr std::wstring_view japaneseExtraSize = L"10.5";
constexpr std::wstring_view sizeBeforeJapaneseExtra = L"10";

int CALLBACK addFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list)
{
    auto& faces = *reinterpret_cast<std::vector<std::wstring>*>(list);
    const std::wstring face(font->lfFaceName);
    // GDI can report one face several times, for instance once for each character set, so a name
    // already in the list is skipped.
    if (!face.empty() && std::find(faces.begin(), faces.end(), face) == faces.end())
        faces.push_back(face);
    return 1;
}

int CALLBACK noteScalable(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM scalable)
{
    // A raster face has neither bit; TrueType and vector faces scale.
    if ((type & RASTER_FONTTYPE) == 0)
        *reinterpret_cast<bool*>(scalable) = true;
    // Zero ends the enumeration, so the first font reported decides for the face.
    return 0;
}

} // namespace

std::vector<std::wstring> listFontFaces(HDC device)
{
    std::vector<std::wstring> faces;
    if (!device)
        return faces;
    LOGFONTW all{};
    // With this character set and an empty face name, GDI enumerates the faces of all character
    // sets.
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(device, &all, &addFace, reinterpret_cast<LPARAM>(&faces), 0);
    std::sort(faces.begin(), faces.end(), [](const std::wstring& left, const std::wstring& right) {
        return CompareStringW(LOCALE_USER_DEFAULT, 0, left.c_str(), static_cast<int>(left.size()), right.c_str(),
                              static_cast<int>(right.size())) == CSTR_LESS_THAN;
    });
    return faces;
}

std::vector<std::wstring> standardFontSizes(LANGID userLanguage)
{
    std::vector<std::wstring> sizes;
    for (std::wstring_view size : standardSizes) {
        sizes.emplace_back(size);
        // The extra size goes in right after its neighbour, which keeps the list ascending: 9, 10,
        // 10.5, 11.
        if (PRIMARYLANGID(userLanguage) == LANG_JAPANESE && size == sizeBeforeJapaneseExtra)
            sizes.emplace_back(japaneseExtraSize);
    }
    return sizes;
}

std::vector<std::wstring> listFontSizes(HDC device, const std::wstring& face)
{
    // A name must leave room for the terminator in lfFaceName, so 31 characters is the longest
    // accepted. The copy below writes no terminator; the zeroed structure supplies it.
    if (!device || face.empty() || face.size() >= LF_FACESIZE)
        return {};
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, face.size());
    bool scalable = false;
    EnumFontFamiliesExW(device, &wanted, &noteScalable, reinterpret_cast<LPARAM>(&scalable), 0);
    return scalable ? standardFontSizes(GetUserDefaultLangID()) : std::vector<std::wstring>{};
}

} // namespace zentyr
