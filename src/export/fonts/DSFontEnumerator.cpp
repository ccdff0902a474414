/*
 * Asks GDI for the fonts of a device context and returns face names or sizes as a string array in
 * a variant. Each request passes this object's address through EnumFontFamiliesExW to a static
 * callback, which leaves its findings in m_faces or m_scalable. The request resets that member
 * before the enumeration and reads it afterwards, so one object must not serve two requests at
 * once.
 */
#include "export/fonts/DSFontEnumerator.h"

#include "support/errors/ErrorChain.h"

#include <oleauto.h>

#include <algorithm>
#include <new>

namespace zentyr {
namespace {

/// The character set of faces made for another platform, which a picker does not offer.
constexpr BYTE macintoshCharacterSet = 77;
/// The primary language whose users get the list with a half size.
constexpr WORD japanese = LANG_JAPANESE;

const wchar_t* const standardSizes[] = {L"8",  L"9",  L"10", L"11", L"12", L"14", L"16", L"18",
                                        L"20", L"22", L"24", L"26", L"28", L"36", L"48", L"72"};
// Differs from the standard list only by the added 10.5.
const wchar_t* const japaneseSizes[] = {L"8",  L"9",  L"10", L"10.5", L"11", L"12", L"14", L"16", L"18",
                                        L"20", L"22", L"24", L"26",   L"28", L"36", L"48", L"72"};

constexpr std::uint32_t bit(DSFontEnumerator::FontType type)
{
    return static_cast<std::uint32_t>(type);
}

} // namespace

// Throws std::bad_alloc when the array or a string cannot be made; both enumerate methods catch it
// and return memoryFull.
Variant variantFromStrings(const std::vector<std::wstring>& texts)
{
    Variant result;
    if (texts.empty())
        return result;
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    if (!array)
        throw std::bad_alloc();
    for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
        BSTR text = SysAllocStringLen(texts[i].data(), static_cast<UINT>(texts[i].size()));
        // SafeArrayPutElement stores its own copy of the string, so the local one is freed on
        // every pass, whether or not the put succeeded.
        const HRESULT put = text ? SafeArrayPutElement(array, &i, text) : E_OUTOFMEMORY;
        SysFreeString(text);
        if (FAILED(put)) {
            // Also frees the strings already put into the array.
            SafeArrayDestroy(array);
            throw std::bad_alloc();
        }
    }
    VARIANT& raw = *result.put();
    // The variant takes over the array itself, so it must not be destroyed here after this point.
    raw.vt = VT_ARRAY | VT_BSTR;
    raw.parray = array;
    return result;
}

// With raster 1, device 2 and TrueType 4: a new 2 replaces an existing 1 or 2 but not a 4, a new 1
// replaces nothing, and a new 4 replaces even another 4.
bool DSFontEnumerator::replaces(std::uint32_t newType, std::uint32_t existingType)
{
    // A TrueType face wins; otherwise a face that is not raster wins over one that is not TrueType.
    if (newType & bit(FontType::trueType))
        return true;
    return !(newType & bit(FontType::raster)) && !(existingType & bit(FontType::trueType));
}

void DSFontEnumerator::addFace(const LOGFONTW& font, DWORD type)
{
    if (font.lfCharSet == macintoshCharacterSet)
        return;
    Face face;
    face.name = font.lfFaceName;
    face.pitchAndFamily = font.lfPitchAndFamily;
    face.type = type & (bit(FontType::raster) | bit(FontType::device) | bit(FontType::trueType));
    // GDI reports a family once for each character set it supports, so the same name can arrive
    // many times. Names are matched exactly, and a winning face replaces the whole entry, pitch
    // included.
    const auto same = std::ranges::find(m_faces, face.name, &Face::name);
    if (same == m_faces.end())
        m_faces.push_back(std::move(face));
    else if (replaces(face.type, same->type))
        *same = std::move(face);
}

int CALLBACK DSFontEnumerator::onFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM context)
{
    // GDI makes this call, so an exception must not leave the function.
    try {
        reinterpret_cast<DSFontEnumerator*>(context)->addFace(*font, type);
    } catch (const std::bad_alloc&) {
        return 0; // stops the enumeration; the caller finds the list short
    }
    return 1;
}

int CALLBACK DSFontEnumerator::onSize(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM context)
{
    auto& self = *reinterpret_cast<DSFontEnumerator*>(context);
    // A raster face offers no sizes; any other stops the enumeration with the standard list.
    if ((type & bit(FontType::raster)) && !(type & bit(FontType::trueType)))
        return 1;
    // Reached by device faces as well as TrueType ones: type 2 or 4 stops here, while type 1 goes
    // on to the next entry.
    self.m_scalable = true;
    return 0;
}

Status DSFontEnumerator::enumerateFamilies(Variant& result)
{
    result = Variant();
    m_faces.clear();
    const HCURSOR cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    LOGFONTW wanted{};
    // With this character set and an empty face name, GDI reports the families of all character
    // sets.
    wanted.lfCharSet = DEFAULT_CHARSET;
    try {
        // Without a device context the list stays empty, and the result is an empty variant with
        // ok.
        if (m_dc)
            EnumFontFamiliesExW(m_dc, &wanted, reinterpret_cast<FONTENUMPROCW>(&onFamily),
                                reinterpret_cast<LPARAM>(this), 0);
        std::ranges::sort(m_faces, [](const Face& a, const Face& b) {
            // Only a strict "less than" counts, as the sort requires; names that compare equal
            // give false both ways.
            return CompareStringW(LOCALE_USER_DEFAULT, 0, a.name.c_str(), -1, b.name.c_str(), -1) == CSTR_LESS_THAN;
        });
        std::vector<std::wstring> names;
        for (const Face& face : m_faces)
            names.push_back(face.name);
        result = variantFromStrings(names);
    } catch (const std::bad_alloc&) {
        // The wait cursor is put back on both ways out.
        SetCursor(cursor);
        return reportError(Status::memoryFull);
    }
    SetCursor(cursor);
    return Status::ok;
}

Status DSFontEnumerator::enumerateSizes(std::wstring_view face, Variant& result)
{
    result = Variant();
    if (face.empty() || !m_dc)
        return Status::ok;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // Copies at most 31 characters and writes no terminator; the zeroed structure supplies it. A
    // 40-character name is cut to its first 31.
    face.copy(wanted.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    // An earlier request on this object may have left it true.
    m_scalable = false;
    EnumFontFamiliesExW(m_dc, &wanted, reinterpret_cast<FONTENUMPROCW>(&onSize), reinterpret_cast<LPARAM>(this), 0);
    if (!m_scalable)
        return Status::ok;
    // The user's language picks the list, not the font; PRIMARYLANGID drops the regional part
    // before the comparison.
    const bool isJapanese = PRIMARYLANGID(GetUserDefaultLangID()) == japanese;
    std::vector<std::wstring> sizes;
    try {
        if (isJapanese)
            sizes.assign(std::begin(japaneseSizes), std::end(japaneseSizes));
        else
            sizes.assign(std::begin(standardSizes), std::end(standardSizes));
        result = variantFromStrings(sizes);
    } catch (const std::bad_alloc&) {
        return reportError(Status::memoryFull);
    }
    return Status::ok;
}

} // namespace zentyr
