/*
 * Lists the sizes of a face and converts between twips and the text in points that the user sees.
 * A scalable face gets the standard sizes; a raster face gets just those the device has, in
 * ascending order. The edit field is the source of the current size, and what it holds may match
 * no item. Filling clears that field, so a caller that wants to keep the size reads it before and
 * sets it again afterwards.
 */
#include "ui/font-dialogs/CSFontSizeComboBox.h"

#include "designer/interfaces/FontLists.h"
#include "support/drawing/Geometry.h"
#include "ui/dialogs/DataExchange.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace zentyr::ui {
namespace {

constexpr int twipsPerInch = 1440;

// Carries the enumeration's input and results through its LPARAM. `resolution` is a divisor, so it
// must be above 0 before the enumeration starts.
struct SizeSearch
{
    int resolution;
    bool scalable = false;
    std::vector<std::int32_t> sizes;
};

int CALLBACK collectSize(const LOGFONTW*, const TEXTMETRICW* metrics, DWORD type, LPARAM search)
{
    auto& found = *reinterpret_cast<SizeSearch*>(search);
    // One scalable instance settles the matter: returning 0 ends the enumeration, and raster sizes
    // found before it go unused.
    if (!(type & RASTER_FONTTYPE) || (type & TRUETYPE_FONTTYPE)) {
        found.scalable = true;
        return 0;
    }
    // The height without internal leading is the font's nominal size. A cell of 16 pixels with a
    // leading of 3 gives 13, which at 96 to the inch is 195 twips.
    const int pixels = metrics->tmHeight - metrics->tmInternalLeading;
    found.sizes.push_back(MulDiv(pixels, twipsPerInch, found.resolution));
    return 1;
}

std::wstring trimmed(std::wstring text)
{
    while (!text.empty() && std::iswspace(text.back()))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && std::iswspace(text[start]))
        ++start;
    return text.substr(start);
}

/// The user's decimal separator.
wchar_t decimalSeparator()
{
    wchar_t separator[4]{};
    // Takes the first character of the separator, or a point when the locale gives none.
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4) > 0 ? separator[0] : L'.';
}

} // namespace

std::wstring CSFontSizeComboBox::sizeText(std::int32_t twips)
{
    if (twips < 0)
        return {};
    // Rounds to the nearest half point: 240 gives 24 and "12", 210 gives 21 and "10.5", 195 gives
    // 20 and "10".
    const std::int32_t halfPoints = (twips + 5) / 10;
    if (halfPoints % 2 == 0)
        return std::to_wstring(halfPoints / 2);
    return std::to_wstring(halfPoints / 2) + decimalSeparator() + L"5";
}

std::int32_t CSFontSizeComboBox::parseSize(const std::wstring& typed, bool rounded)
{
    std::wstring text = trimmed(typed);
    if (text.empty())
        return emptySize;
    const wchar_t separator = decimalSeparator();
    // The user's separator becomes the point that the conversion expects. A typed point is left as
    // it is, so it works as well.
    for (wchar_t& character : text)
        if (character == separator)
            character = L'.';
    wchar_t* end = nullptr;
    const double points = std::wcstod(text.c_str(), &end);
    // The whole text has to be a number: "12pt" stops at the "p" and is refused, as is a text
    // without digits.
    if (end == text.c_str() || *end != L'\0')
        return notASize;
    if (points < 0)
        return 0;
    const double twips = points * twipsPerPoint;
    // 10.99 points are 219.8 twips: 220 when rounded, 219 when cut off.
    return static_cast<std::int32_t>(rounded ? std::floor(twips + 0.5) : twips);
}

void CSFontSizeComboBox::addRasterSize(std::int32_t twips) const
{
    const std::wstring text = sizeText(twips);
    // Sizes are duplicates when their texts are equal: 195 and 200 twips both read "10", and the
    // first one added stays.
    if (SendMessageW(m_box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) >= 0)
        return;
    const auto count = static_cast<int>(SendMessageW(m_box, CB_GETCOUNT, 0, 0));
    // Goes before the first larger size, or at the end. With 160 and 240 listed, 200 is inserted
    // at index 1.
    int at = count;
    for (int index = 0; index < count; ++index)
        if (static_cast<std::int32_t>(SendMessageW(m_box, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)) > twips) {
            at = index;
            break;
        }
    const auto index =
        SendMessageW(m_box, CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str()));
    if (index >= 0)
        SendMessageW(m_box, CB_SETITEMDATA, static_cast<WPARAM>(index), twips);
}

void CSFontSizeComboBox::fillSizes(HDC device, const std::wstring& face) const
{
    SendMessageW(m_box, CB_RESETCONTENT, 0, 0);
    SizeSearch search{device ? GetDeviceCaps(device, LOGPIXELSY) : 0};
    // The name must be shorter than the field so that the zeroed record still ends it with a null.
    if (device && search.resolution > 0 && !face.empty() && face.size() < LF_FACESIZE) {
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        face.copy(wanted.lfFaceName, face.size());
        EnumFontFamiliesExW(device, &wanted, &collectSize, reinterpret_cast<LPARAM>(&search), 0);
    }
    // No face, no device or a scalable face leads to the standard sizes. A named face for which
    // the device reports nothing leaves the list empty.
    if (face.empty() || search.scalable || search.sizes.empty()) {
        if (!face.empty() && !search.scalable && device)
            return;
        // These items carry no data; the twips are stored just for raster sizes, where
        // `addRasterSize` sorts by them.
        for (const std::wstring& size : standardFontSizes(GetUserDefaultLangID()))
            SendMessageW(m_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size.c_str()));
        return;
    }
    for (const std::int32_t twips : search.sizes)
        addRasterSize(twips);
}

void CSFontSizeComboBox::setSize(std::int32_t twips) const
{
    // A field that already means this size keeps its wording: "12.0" is not rewritten as "12" for
    // 240.
    if (getSize() == twips)
        return;
    const std::wstring text = sizeText(twips);
    const auto index =
        SendMessageW(m_box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    // An index of -1 clears the selection and the edit field, so a size not listed is written
    // afterwards.
    SendMessageW(m_box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (index < 0)
        SetWindowTextW(m_box, text.c_str());
}

std::int32_t CSFontSizeComboBox::getSize() const
{
    return parseSize(windowText(m_box));
}

void CSFontSizeComboBox::tellParentSize(bool chosen) const
{
    std::int32_t size = parseSize(windowText(m_box), true);
    // After a choice from the list the edit field may still show the former size, so the chosen
    // item's own text is parsed.
    if (const auto index = SendMessageW(m_box, CB_GETCURSEL, 0, 0); chosen && index >= 0) {
        const auto length = SendMessageW(m_box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        SendMessageW(m_box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
        size = parseSize(text, true);
    }
    // Zero, which `parseSize` also gives for a negative number, is not reported. The parent has
    // dealt with the size by the time the call returns.
    if (size > 0 || size == emptySize)
        SendMessageW(GetParent(m_box), fontSizeTypedMessage, static_cast<WPARAM>(size), 0);
}

} // namespace zentyr::ui
