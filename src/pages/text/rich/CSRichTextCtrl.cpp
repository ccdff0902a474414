/*
 * Keeps the fields embedded in a rich edit control's text whole while the text is edited, and
 * finds their entries by key or by position. Input comes in by the two hooks that startEditing
 * sets: the control's own messages, where keys are handled, and its parent's, where the control's
 * notifications are heard. Both sides can change the selection, so m_busy tells the notification
 * side to leave it alone while a key is being handled. An entry whose text was deleted or moved
 * stays in m_fields without a place until reanchorFields finds its text again.
 */
#include "pages/text/rich/CSRichTextCtrl.h"

#include "fields/RDFieldDefinition.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"

#include <commdlg.h>
#include <richole.h>

#include <algorithm>
#include <charconv>

namespace zentyr {
namespace {

// The text object model's document, which riched20 does not name in its headers.
constexpr IID textDocumentId = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};

// How far a lost field is looked for: the whole of any text that a report holds.
constexpr long searchLimit = 0x3FFFFFFF;

bool isHeld(int key)
{
    return GetKeyState(key) < 0;
}

bool isArrow(WPARAM key)
{
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

} // namespace

CSRichTextCtrl::CSRichTextCtrl() = default;

CSRichTextCtrl::~CSRichTextCtrl()
{
    // Tearing the window down can send the parent more messages; with the hook gone first, none of
    // them reaches an object whose entries are being destroyed.
    m_parentNotifications.detach();
    // The entries' ranges belong to the window's document: they go first.
    m_fields.clear();
    destroyWindow();
}

std::wstring CSRichTextCtrl::registerField(RDFieldDefinition& field, const RDFieldFormat& fieldFormat,
                                           const RDFontColour& fontColour)
{
    // The new size is the key, so key k stands for index k - 1. Entries are taken out nowhere but
    // in the destructor: removing one earlier would shift the entries after it away from the keys
    // that stand in the text.
    m_fields.push_back(std::make_unique<CSRichTextFieldEntry>(field, fieldFormat, fontColour));
    return std::to_wstring(m_fields.size());
}

CSRichTextFieldEntry* CSRichTextCtrl::findField(std::wstring_view key) const
{
    // Nine digits keep the number below 1,000,000,000, so it cannot overflow. With no leading zero
    // it is at least 1, which keeps number - 1 from wrapping: "12" gives 1 * 10 + 2 = 12 and so
    // index 11, while "012" gives null.
    if (key.empty() || key.size() > 9 || key.front() == L'0')
        return nullptr;
    std::size_t number = 0;
    for (const wchar_t digit : key) {
        if (digit < L'0' || digit > L'9')
            return nullptr;
        number = number * 10 + static_cast<std::size_t>(digit - L'0');
    }
    return number <= m_fields.size() ? m_fields[number - 1].get() : nullptr;
}

// Tests the entry's range, which reanchorFields starts after the opening brace, where
// findFieldCovering tests the whole extent. With "{1Name}" at 10 to 17 and a range of 11 to 17,
// position 10 is found by findFieldCovering but not here.
CSRichTextFieldEntry* CSRichTextCtrl::findFieldAt(long position) const
{
    for (const auto& entry : m_fields) {
        long start = 0;
        long end = 0;
        ITextRange* range = entry->getRange();
        if (range && SUCCEEDED(range->GetStart(&start)) && SUCCEEDED(range->GetEnd(&end)) && start <= position &&
            position < end)
            return entry.get();
    }
    return nullptr;
}

CSRichTextFieldEntry* CSRichTextCtrl::findFieldCovering(long position) const
{
    for (const auto& entry : m_fields) {
        const std::optional<CHARRANGE> extent = entry->getExtent();
        if (extent && extent->cpMin <= position && position < extent->cpMax)
            return entry.get();
    }
    return nullptr;
}

bool CSRichTextCtrl::fieldsInRange(long start, long end) const
{
    if (start == -1 && end == -1) {
        const CHARRANGE selection = getSel();
        start = selection.cpMin;
        end = selection.cpMax;
    }
    return std::ranges::any_of(m_fields, [&](const auto& entry) {
        const std::optional<CHARRANGE> extent = entry->getExtent();
        return extent && start <= extent->cpMin && extent->cpMax <= end;
    });
}

void CSRichTextCtrl::applyFormatToFields(const CSCharFormat& format, COLORREF colour, FontManager& fonts, long start,
                                         long end)
{
    for (const auto& entry : m_fields) {
        const std::optional<CHARRANGE> extent = entry->getExtent();
        if (!extent || extent->cpMin < start || end < extent->cpMax)
            continue;
        RDFontColour& look = entry->fontColour();
        // An entry without a font starts from an empty format. When no font comes back for the
        // merged format, the entry keeps its old one but still takes the colour.
        CSCharFormat merged = look.getFont() ? look.getFont()->getCharFormat() : CSCharFormat{};
        merged.mergeFrom(format);
        if (LogicalFont* font = fonts.getFontForCharFormat(merged))
            look.setFont(font);
        if (colour != keepColour)
            look.colour = colour;
    }
}

void CSRichTextCtrl::reanchorFields()
{
    const ComPtr<ITextDocument> document = getTextDocument();
    if (!document)
        return;
    for (std::size_t index = 0; index < m_fields.size(); ++index) {
        CSRichTextFieldEntry& entry = *m_fields[index];
        if (entry.getExtent() || !entry.getField())
            continue;
        const std::wstring key = std::to_wstring(index + 1);
        // Key 3 and the name Total give "{3Total}". Found at 40 to 48, its key is at 41 to 42 and
        // the entry's new range is 41 to 48.
        std::wstring shown = L"{" + key + entry.getField()->getDisplayName() + L"}";
        FINDTEXTEXW find{{0, searchLimit}, shown.c_str(), {}};
        if (sendMessage(EM_FINDTEXTEXW, FR_DOWN | FR_MATCHCASE, reinterpret_cast<LPARAM>(&find)) < 0)
            continue;
        // The key follows the brace; only a hidden one is the field's own and not text that looks like it.
        const long keyStart = find.chrgText.cpMin + 1;
        ComPtr<ITextRange> keyRange;
        ComPtr<ITextFont> font;
        long hidden = tomFalse;
        if (FAILED(document->Range(keyStart, keyStart + static_cast<long>(key.size()), keyRange.put())) ||
            FAILED(keyRange->GetFont(font.put())) || FAILED(font->GetHidden(&hidden)) || hidden != tomTrue)
            continue;
        ComPtr<ITextRange> range;
        if (SUCCEEDED(document->Range(keyStart, find.chrgText.cpMax, range.put())))
            entry.setRange(std::move(range));
    }
}

void CSRichTextCtrl::startEditing()
{
    HWND window = getSafeHwnd();
    if (!window)
        return;
    WindowSubclass::attach(window);
    m_parentNotifications.attach(GetParent(window));
}

LRESULT CSRichTextCtrl::ParentNotifications::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && lParam) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.hwndFrom == m_control.getSafeHwnd()) {
            m_control.onNotification(header, lParam);
            // The parent hears of it too, as it would without us.
        }
    }
    return callDefault(message, wParam, lParam);
}

void CSRichTextCtrl::onNotification(const NMHDR& header, LPARAM lParam)
{
    switch (header.code) {
    case EN_DRAGDROPDONE: reanchorFields(); break;
    case EN_REQUESTRESIZE:
        if (m_owner)
            m_owner->requestResize(reinterpret_cast<const REQRESIZE*>(lParam)->rc);
        break;
    case EN_SELCHANGE:
        if (!m_busy)
            widenSelectionOverFields();
        break;
    default: break;
    }
}

LRESULT CSRichTextCtrl::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_KEYDOWN)
        return callDefault(message, wParam, lParam);
    if (wParam == VK_DELETE || wParam == VK_BACK || wParam == VK_RETURN) {
        if (!handleKey(wParam))
            return 0;
        return callDefault(message, wParam, lParam);
    }
    const CHARRANGE before = getSel();
    // Without this, an arrow that steps into a field would raise EN_SELCHANGE and select the
    // field, where the caret has to pass over it.
    m_busy = true;
    const LRESULT result = callDefault(message, wParam, lParam);
    m_busy = false;
    if (isArrow(wParam))
        moveOutOfField(wParam, before);
    return result;
}

bool CSRichTextCtrl::handleKey(WPARAM key)
{
    if (key == VK_RETURN) {
        if (!isHeld(VK_CONTROL))
            return true;
        // The owner may destroy this control: nothing of it is touched afterwards.
        if (m_owner)
            m_owner->endEditing(true);
        return false;
    }
    // Ctrl+Delete and Ctrl+Backspace are swallowed, since deletion by word could cut a field in
    // two.
    if (isHeld(VK_CONTROL))
        return false;
    const CHARRANGE selection = getSel();
    if (selection.cpMin != selection.cpMax)
        return true;
    // Delete takes the character at the caret and Backspace the one before it. For a field at 10
    // to 17, Delete at 10 tests 10 and Backspace at 17 tests 16; Backspace at 0 tests -1, which is
    // no position.
    const long tested = key == VK_DELETE ? selection.cpMin : selection.cpMin - 1;
    const CSRichTextFieldEntry* field = tested >= 0 ? findFieldCovering(tested) : nullptr;
    if (!field)
        return true;
    const CHARRANGE extent = *field->getExtent();
    setSel(extent.cpMin, extent.cpMax);
    sendMessage(WM_CLEAR);
    return false;
}

const CSRichTextFieldEntry* CSRichTextCtrl::findFieldAround(long position, CHARRANGE& extent) const
{
    for (const auto& entry : m_fields) {
        const std::optional<CHARRANGE> found = entry->getExtent();
        if (found && found->cpMin < position && position < found->cpMax) {
            extent = *found;
            return entry.get();
        }
    }
    return nullptr;
}

// One pass widens one end. The setSel brings another EN_SELCHANGE, whose pass takes the other end:
// with fields at 10 to 17 and 30 to 38, a selection of 12 to 33 becomes 12 to 38 and then 10 to
// 38. The passes stop once neither end is inside a field.
void CSRichTextCtrl::widenSelectionOverFields()
{
    const CHARRANGE selection = getSel();
    CHARRANGE extent{};
    if (findFieldAround(selection.cpMax, extent))
        setSel(std::min(selection.cpMin, extent.cpMin), extent.cpMax);
    else if (findFieldAround(selection.cpMin, extent))
        setSel(extent.cpMin, std::max(selection.cpMax, extent.cpMax));
}

void CSRichTextCtrl::moveOutOfField(WPARAM arrow, CHARRANGE before)
{
    const CHARRANGE after = getSel();
    const bool backwards = arrow == VK_LEFT || arrow == VK_UP;
    if (!isHeld(VK_SHIFT)) {
        CHARRANGE extent{};
        if (after.cpMin == after.cpMax && findFieldAround(after.cpMin, extent)) {
            const long caret = backwards ? extent.cpMin : extent.cpMax;
            setSel(caret, caret);
        }
        return;
    }
    // The end that moved is the one that is neither of the old ends; the other stays the anchor.
    const bool startMoved = after.cpMin != before.cpMin && after.cpMin != before.cpMax;
    // Shift+Left from a caret at 17, just after a field at 10 to 17, gives 16 to 17: the start
    // moved, 17 is the anchor, and the moved end goes on to 10.
    const long moved = startMoved ? after.cpMin : after.cpMax;
    const long anchor = startMoved ? after.cpMax : after.cpMin;
    CHARRANGE extent{};
    if (!findFieldAround(moved, extent))
        return;
    const long outside = backwards ? extent.cpMin : extent.cpMax;
    m_busy = true;
    setSel(anchor, outside);
    m_busy = false;
}

ComPtr<ITextDocument> CSRichTextCtrl::getTextDocument() const
{
    ComPtr<IRichEditOle> ole;
    if (!sendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(ole.put())) || !ole)
        return nullptr;
    ComPtr<ITextDocument> document;
    if (FAILED(ole->QueryInterface(textDocumentId, reinterpret_cast<void**>(document.put()))))
        return nullptr;
    return document;
}

} // namespace zentyr
