/*
 * Lists a device's faces in a combo box and answers questions about them from the items
 * themselves. Filling collects the faces, merges the instances of each into one entry and packs
 * its attributes into the item's data; the lookups find the name again and unpack them. An object
 * holds just the window handle, so separate objects made for the same control see the same list.
 * Lookups depend on an earlier fill: a name that is not listed gives 0. Drawing needs no object
 * and reads the same packed data.
 */
#include "ui/font-dialogs/CSFontNameComboBox.h"

#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/font-dialogs/FontDialogIds.h"

#include <vector>

namespace zentyr::ui {
namespace {

/// The Macintosh character set, whose faces the lists leave out.
constexpr BYTE macintoshCharset = 77;

// One face while the list is being gathered. Its attributes all come from the same instance, the
// one preferred so far.
struct FaceEntry
{
    std::wstring face;
    DWORD type;
    BYTE pitchAndFamily;
    BYTE charSet;
};

/// An item's data: the font type bits, the pitch and family byte above them and the character set above that.
constexpr int pitchAndFamilyShift = 8;
// Type 4, pitch and family 0x22 and character set 0xEE are packed as 0xEE2204.
constexpr int charSetShift = 16;
constexpr DWORD fontTypeBits = 0xFF;
/// Where a glyph stands in the item, how large it is, where the printer's and the TrueType glyph lie in the picture,
/// and where the name begins.
constexpr int glyphWidth = 16;
constexpr int glyphHeight = 15;
constexpr int printerGlyphLeft = 0;
constexpr int trueTypeGlyphLeft = 16;
constexpr int nameLeft = 22;

// Returning 1 continues the enumeration, also for a face left out. The same face arrives once for
// each character set it supports, hence the search for an existing entry.
int CALLBACK collectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM list)
{
    if (font->lfCharSet == macintoshCharset)
        return 1;
    auto& faces = *reinterpret_cast<std::vector<FaceEntry>*>(list);
    const std::wstring face(font->lfFaceName);
    for (FaceEntry& entry : faces) {
        if (entry.face != face)
            continue;
        // A TrueType instance wins; so does any scalable one over a face that is not TrueType.
        if ((type & TRUETYPE_FONTTYPE) || (!(type & RASTER_FONTTYPE) && !(entry.type & TRUETYPE_FONTTYPE))) {
            // For instances of types 1, 2, 4 and 2 in turn, the entry goes to 2, then to 4, and
            // stays there. Of several TrueType instances the last one stands, with its character
            // set.
            entry.type = type;
            entry.pitchAndFamily = font->lfPitchAndFamily;
            entry.charSet = font->lfCharSet;
        }
        return 1;
    }
    faces.push_back({face, type, font->lfPitchAndFamily, font->lfCharSet});
    return 1;
}

} // namespace

void CSFontNameComboBox::fillFontNames(HDC device) const
{
    // Read before the reset, which clears the edit field along with the list.
    const std::wstring kept = currentText();
    SendMessageW(m_box, CB_RESETCONTENT, 0, 0);
    std::vector<FaceEntry> faces;
    if (device) {
        LOGFONTW all{};
        // The default character set with an empty face name enumerates all faces in all character
        // sets.
        all.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(device, &all, &collectFace, reinterpret_cast<LPARAM>(&faces), 0);
    }
    for (const FaceEntry& entry : faces) {
        // In a sorted box the new item can land anywhere, so its data goes to the index returned.
        // A negative index means that the item was not added.
        const auto index = SendMessageW(m_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.face.c_str()));
        if (index >= 0)
            SendMessageW(m_box, CB_SETITEMDATA, static_cast<WPARAM>(index),
                         static_cast<LPARAM>((entry.type & fontTypeBits) |
                                             (static_cast<DWORD>(entry.pitchAndFamily) << pitchAndFamilyShift) |
                                             (static_cast<DWORD>(entry.charSet) << charSetShift)));
    }
    // In a box with fixed owner-drawn items, the height given for item 0 holds for all of them.
    if (GetWindowLongW(m_box, GWL_STYLE) & CBS_OWNERDRAWFIXED)
        SendMessageW(m_box, CB_SETITEMHEIGHT, 0, itemHeight);
    // A face that the new device lacks stays in the edit field as text.
    if (!kept.empty())
        selectFontName(kept);
}

void CSFontNameComboBox::drawItem(const DRAWITEMSTRUCT& draw)
{
    HDC dc = draw.hDC;
    const RECT& box = draw.rcItem;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    // The former text colour is kept in either case, so the last line can restore it without
    // asking about the selection.
    const COLORREF textBefore = selected ? SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT)) : GetTextColor(dc);
    if (selected) {
        FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
    } else {
        const BrushHandle background(CreateSolidBrush(GetBkColor(dc)));
        FillRect(dc, &box, background.get());
    }
    SetBkMode(dc, TRANSPARENT);
    // An item number of -1 means that there is no item to draw; the background alone is painted.
    if (static_cast<int>(draw.itemID) >= 0) {
        const auto type = static_cast<DWORD>(draw.itemData) & fontTypeBits;
        // A raster face gets no glyph, but its name starts at the same 22 pixels, so the names
        // line up.
        if (type & (DEVICE_FONTTYPE | TRUETYPE_FONTTYPE)) {
            const BitmapHandle glyphs(LoadBitmapW(resourceModule(), MAKEINTRESOURCEW(fontTypeGlyphs)));
            HDC source = CreateCompatibleDC(dc);
            if (glyphs && source) {
                const HGDIOBJ before = SelectObject(source, glyphs.get());
                // Combining with AND lets the background show through the white parts of the
                // picture. The TrueType glyph is taken from x 16, the printer's from x 0.
                BitBlt(dc, box.left, box.top, glyphWidth, glyphHeight, source,
                       (type & TRUETYPE_FONTTYPE) ? trueTypeGlyphLeft : printerGlyphLeft, 0, SRCAND);
                // The bitmap must be out of the device context before its handle deletes it.
                SelectObject(source, before);
            }
            if (source)
                DeleteDC(source);
        }
        const auto length = SendMessageW(draw.hwndItem, CB_GETLBTEXTLEN, draw.itemID, 0);
        std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)), L'\0');
        SendMessageW(draw.hwndItem, CB_GETLBTEXT, draw.itemID, reinterpret_cast<LPARAM>(text.data()));
        TextOutW(dc, box.left + nameLeft, box.top, text.c_str(), static_cast<int>(text.size()));
    }
    SetTextColor(dc, textBefore);
}

bool CSFontNameComboBox::answerDraw(UINT message, LPARAM lParam, int faceId, LRESULT& result)
{
    if (message != WM_DRAWITEM)
        return false;
    // `lParam` points to a DRAWITEMSTRUCT for this message alone, so the message is tested first.
    const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (draw.CtlType != ODT_COMBOBOX || static_cast<int>(draw.CtlID) != faceId)
        return false;
    drawItem(draw);
    result = TRUE;
    return true;
}

// Compares each item itself because CB_FINDSTRINGEXACT ignores case. Returns the first match, or
// -1.
int CSFontNameComboBox::findExact(const std::wstring& face) const
{
    const auto count = static_cast<int>(SendMessageW(m_box, CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        const auto length = SendMessageW(m_box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        // The terminating null that CB_GETLBTEXT writes falls on the string's own terminator.
        std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)), L'\0');
        SendMessageW(m_box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        if (text == face)
            return index;
    }
    return -1;
}

void CSFontNameComboBox::selectFontName(const std::wstring& face) const
{
    const int index = findExact(face);
    if (index >= 0) {
        // A face already chosen is not set again.
        if (SendMessageW(m_box, CB_GETCURSEL, 0, 0) != index)
            SendMessageW(m_box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        return;
    }
    // The selection is cleared first: doing so empties the edit field, and `currentText` would
    // otherwise go on returning the selected item.
    SendMessageW(m_box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(m_box, face.c_str());
}

std::wstring CSFontNameComboBox::currentText() const
{
    // A selected item goes before the edit field, which still holds the former text while
    // CBN_SELCHANGE is handled.
    const auto index = SendMessageW(m_box, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return windowText(m_box);
    const auto length = SendMessageW(m_box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)), L'\0');
    SendMessageW(m_box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text;
}

bool CSFontNameComboBox::isListed(const std::wstring& face) const
{
    return findExact(face) >= 0;
}

DWORD CSFontNameComboBox::itemDataOf(const std::wstring& face) const
{
    const int index = findExact(face);
    // 0 is also a valid character set (ANSI), so `isListed` is what tells an unlisted face from a
    // listed one.
    return index < 0 ? 0 : static_cast<DWORD>(SendMessageW(m_box, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

DWORD CSFontNameComboBox::fontTypeOf(const std::wstring& face) const
{
    return itemDataOf(face) & fontTypeBits;
}

BYTE CSFontNameComboBox::pitchAndFamilyOf(const std::wstring& face) const
{
    // The cast to a byte cuts off the character set above: 0xEE2204 gives 0xEE22, then 0x22.
    return static_cast<BYTE>(itemDataOf(face) >> pitchAndFamilyShift);
}

BYTE CSFontNameComboBox::charSetOf(const std::wstring& face) const
{
    return static_cast<BYTE>(itemDataOf(face) >> charSetShift);
}

} // namespace zentyr::ui
