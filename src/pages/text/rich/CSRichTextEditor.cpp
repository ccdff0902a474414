/*
 * Runs the editor window for a report's formatted text: it loads paragraphs into a rich edit
 * control, reads them back, and translates character and paragraph formats between the report and
 * the control. activate comes first, since loading, saving and inserting need both its report and
 * its window. Pasted rich text and dropped fields are built in a scratch control, corrected by
 * fixPastedFields and then copied over the selection in m_control; HTML goes through a scratch
 * control too, but without that correction. After pastes, drops, inserted files, undo and redo,
 * reanchorFields gives fields without a place their text again.
 */
#include "pages/text/rich/CSRichTextEditor.h"

#include "model/RDReportDefinition.h"
#include "model/objects/text/RDParagraphList.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/Printer.h"
#include "pages/text/rich/CSRichTextConverter.h"
#include "fields/RDFieldDefinition.h"
#include "support/drawing/Geometry.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFile.h"
#include "support/system/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cwctype>
#include <string_view>

namespace zentyr {
namespace {

// A visible, multi-line child that scrolls to follow the caret.
constexpr DWORD editorStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL;
// Selection changes, the size that the text asks for, and the end of a drag.
constexpr DWORD editorEvents = ENM_SELCHANGE | ENM_REQUESTRESIZE | ENM_DRAGDROPDONE;
// Tabs fall every quarter inch unless a paragraph sets its own.
constexpr float defaultTabStopPoints = 18.0F;

constexpr wchar_t typingName[] = L"Typing";
constexpr wchar_t deleteName[] = L"Delete";
constexpr wchar_t dragName[] = L"Drag";
constexpr wchar_t cutName[] = L"Cut";
constexpr wchar_t pasteName[] = L"Paste";
constexpr wchar_t editingName[] = L"Editing";

constexpr wchar_t htmlClipboardFormatName[] = L"HTML Format";

/// The name that a step of the control's own history shows, by the reason the control gives for it.
const wchar_t* nameOfStep(UNDONAMEID reason)
{
    switch (reason) {
    case UID_TYPING: return typingName;
    case UID_DELETE: return deleteName;
    case UID_DRAGDROP: return dragName;
    case UID_CUT: return cutName;
    case UID_PASTE: return pasteName;
    default: return editingName;
    }
}

struct AlignmentPair
{
    EditorAlignment alignment;
    WORD control;
};

// Read in both directions. getParagraphFormat and setParagraphFormat also cast EditorAlignment to
// HorizontalAlignment, so the values of those two enums have to agree.
constexpr std::array<AlignmentPair, 4> alignments = {{
    {EditorAlignment::left, PFA_LEFT},
    {EditorAlignment::centre, PFA_CENTER},
    {EditorAlignment::right, PFA_RIGHT},
    {EditorAlignment::justified, PFA_JUSTIFY},
}};

// A twentieth of a line, in the 16.16 multiples of the line that the paragraphs keep.
constexpr double lineTwentieth = 3276.8;

/// The kind of a tab stop in the high bits of the control's entry for it.
LONG tabKindBits(TabKind kind)
{
    // The low 24 bits hold the position in twips, so the kind can be joined on with an or: a right
    // tab at 1440 (0x5A0) becomes 0x20005A0. A left tab has no bits.
    switch (kind) {
    case TabKind::centre: return 0x1000000;
    case TabKind::right: return 0x2000000;
    case TabKind::decimal: return 0x3000000;
    default: return 0;
    }
}

/// The kind of a tab stop that the text object model gives; none for a kind that the report has not.
std::optional<TabKind> tabKindOf(long alignment)
{
    switch (alignment) {
    case tomAlignLeft: return TabKind::left;
    case tomAlignCenter: return TabKind::centre;
    case tomAlignRight: return TabKind::right;
    case tomAlignDecimal: return TabKind::decimal;
    default: return std::nullopt;
    }
}

// Only the items in `mask` are carried over. For a selection, the control leaves out of the mask
// what differs between its characters, so an item missing from the result means mixed or not asked
// for, not switched off.
CSCharFormat toCharFormat(const CHARFORMAT2W& format, DWORD mask)
{
    CSCharFormat result;
    if (mask & CFM_FACE) {
        result.mask |= CSCharFormat::faceBit;
        result.faceName = format.szFaceName;
        result.pitchAndFamily = format.bPitchAndFamily;
    }
    if (mask & CFM_CHARSET) {
        result.mask |= CSCharFormat::charSetBit;
        result.charSet = format.bCharSet;
    }
    if (mask & CFM_SIZE) {
        result.mask |= CSCharFormat::sizeBit;
        result.size = format.yHeight;
    }
    if (mask & CFM_WEIGHT) {
        result.mask |= CSCharFormat::boldBit;
        result.weight = format.wWeight;
    }
    const std::array<std::pair<DWORD, std::uint32_t>, 3> effects = {{{CFM_ITALIC, CSCharFormat::italicBit},
                                                                     {CFM_UNDERLINE, CSCharFormat::underlineBit},
                                                                     {CFM_STRIKEOUT, CSCharFormat::strikeOutBit}}};
    // The control's mask and effect bits for these three have the same values, so one constant
    // tests both. An item in the mask without its effect is one that is switched off.
    for (const auto& [control, bit] : effects) {
        if (mask & control) {
            result.mask |= bit;
            if (format.dwEffects & control)
                result.effects |= bit;
        }
    }
    return result;
}

CHARFORMAT2W fromCharFormat(const CSCharFormat& format)
{
    CHARFORMAT2W result{};
    result.cbSize = sizeof result;
    if (format.mask & CSCharFormat::faceBit) {
        result.dwMask |= CFM_FACE;
        // At most 31 characters are taken. The copy adds no terminator; the zeroed struct provides
        // it.
        std::wstring_view(format.faceName).substr(0, LF_FACESIZE - 1).copy(result.szFaceName, LF_FACESIZE - 1);
        result.bPitchAndFamily = static_cast<BYTE>(format.pitchAndFamily);
    }
    if (format.mask & CSCharFormat::charSetBit) {
        result.dwMask |= CFM_CHARSET;
        result.bCharSet = static_cast<BYTE>(format.charSet);
    }
    if (format.mask & CSCharFormat::sizeBit) {
        result.dwMask |= CFM_SIZE;
        result.yHeight = format.size;
    }
    if (format.mask & CSCharFormat::boldBit) {
        result.dwMask |= CFM_WEIGHT;
        result.wWeight = static_cast<WORD>(format.weight);
    }
    const std::array<std::pair<DWORD, std::uint32_t>, 3> effects = {{{CFM_ITALIC, CSCharFormat::italicBit},
                                                                     {CFM_UNDERLINE, CSCharFormat::underlineBit},
                                                                     {CFM_STRIKEOUT, CSCharFormat::strikeOutBit}}};
    for (const auto& [control, bit] : effects) {
        if (format.mask & bit) {
            result.dwMask |= control;
            if (format.effects & bit)
                result.dwEffects |= control;
        }
    }
    return result;
}

} // namespace

bool CSRichTextEditor::activate(HWND parent, RDReportDefinition& report, RECT rect, std::uint16_t zoomNumerator,
                                std::uint16_t zoomDenominator, long lineWidth, std::optional<COLORREF> background)
{
    // Lines break where they break on the printer, so an editor cannot be laid out without one.
    Printer* printer = report.getPrinter();
    if (!printer || !printer->isValid())
        return false;
    // The report is set before the window exists, so a failed create leaves a report without a
    // window. That is why other methods test for both.
    m_report = &report;
    if (!m_control.create(parent, rect, editorStyle, controlId))
        return false;
    // The line width is in twips and measured on the printer's context, not the screen's, which is
    // what makes the line breaks match.
    m_control.sendMessage(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(printer->getDC().outputDc()), lineWidth);
    m_control.sendMessage(EM_SETTYPOGRAPHYOPTIONS, TO_ADVANCEDTYPOGRAPHY, TO_ADVANCEDTYPOGRAPHY);
    // A rich edit control sends none of these notifications unless its event mask asks for them,
    // and both the handling of fields and the resizing by the owner depend on them.
    m_control.setEventMask(m_control.getEventMask() | editorEvents);
    changeZoom(zoomNumerator, zoomDenominator);
    if (background)
        m_control.sendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(*background));
    if (const ComPtr<ITextDocument> document = m_control.getTextDocument())
        document->SetDefaultTabStop(defaultTabStopPoints);
    m_control.startEditing();
    setFocus();
    return true;
}

Status CSRichTextEditor::loadText(const RDParagraphList& paragraphs)
{
    if (!m_report || !m_control.getSafeHwnd())
        return reportError(Status::notSupported);
    // The converter writes the text a piece at a time. Without the hold, a selection that ends
    // inside a field could be widened and the next piece would land in the wrong place.
    const CSRichTextCtrl::SelectionHold hold(m_control);
    CSRichTextConverter converter(*m_report);
    RETURN_IF_ERROR(converter.loadParagraphs(m_control, paragraphs));
    // Otherwise the first undo could take away the loaded text.
    m_control.sendMessage(EM_EMPTYUNDOBUFFER);
    m_control.setSel(0, 1);
    m_control.setSel(0, 0);
    return Status::ok;
}

// Null means no report, no window or a failed conversion. A list filled only in part is dropped on
// failure, so the caller gets a whole text or none.
RefPtr<RDParagraphList> CSRichTextEditor::saveText()
{
    if (!m_report || !m_control.getSafeHwnd())
        return nullptr;
    RefPtr<RDParagraphList> paragraphs = makeRef<RDParagraphList>();
    const CSRichTextCtrl::SelectionHold hold(m_control);
    CSRichTextConverter converter(*m_report);
    if (failed(converter.readParagraphs(*paragraphs, m_control)))
        return nullptr;
    return paragraphs;
}

void CSRichTextEditor::stopDragDrop()
{
    if (m_control.getSafeHwnd())
        RevokeDragDrop(m_control.getSafeHwnd());
}

void CSRichTextEditor::changeZoom(std::uint16_t numerator, std::uint16_t denominator)
{
    if (numerator == 0 || denominator == 0)
        return;
    m_zoomNumerator = numerator;
    m_zoomDenominator = denominator;
    m_control.setZoom(numerator, denominator);
}

RECT CSRichTextEditor::toTwips(const RECT& pixels) const
{
    HWND window = m_control.getSafeHwnd();
    HDC screen = GetDC(window);
    const int across = screen ? GetDeviceCaps(screen, LOGPIXELSX) : USER_DEFAULT_SCREEN_DPI;
    const int down = screen ? GetDeviceCaps(screen, LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
    if (screen)
        ReleaseDC(window, screen);
    // A pixel at a zoom of numerator/denominator shows denominator/numerator of a pixel of the report at its size.
    const auto x = [&](LONG length) {
        // With 96 pixels to the inch and a zoom of 2/1, 192 pixels give 192 * 1440 * 1 / (96 * 2)
        // = 1440 twips, one inch. MulDiv keeps the product in 64 bits and rounds to the nearest.
        return MulDiv(length, twipsPerInch * m_zoomDenominator, across * m_zoomNumerator);
    };
    const auto y = [&](LONG length) {
        return MulDiv(length, twipsPerInch * m_zoomDenominator, down * m_zoomNumerator);
    };
    return {x(pixels.left), y(pixels.top), x(pixels.right), y(pixels.bottom)};
}

void CSRichTextEditor::setSize(long width, long height)
{
    if (m_control.getSafeHwnd())
        SetWindowPos(m_control.getSafeHwnd(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSRichTextEditor::setFocus()
{
    if (m_control.getSafeHwnd())
        SetFocus(m_control.getSafeHwnd());
}

void CSRichTextEditor::setCaretAtPoint(POINT screenPoint)
{
    HWND window = m_control.getSafeHwnd();
    if (!window)
        return;
    ScreenToClient(window, &screenPoint);
    POINTL point{screenPoint.x, screenPoint.y};
    const auto position = static_cast<long>(m_control.sendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point)));
    long caret = position;
    // The caret never stops inside a field: it goes to the nearer end.
    if (const CSRichTextFieldEntry* field = m_control.findFieldAt(position)) {
        // For a field at 10 to 17 the middle is 13 after integer division: position 13 sends the
        // caret to 10, position 14 to 17.
        if (const std::optional<CHARRANGE> extent = field->getExtent())
            caret = position > (extent->cpMin + extent->cpMax) / 2 ? extent->cpMax : extent->cpMin;
    }
    m_control.setSel(caret, caret);
}

std::optional<std::wstring> CSRichTextEditor::getUndoName() const
{
    if (!m_control.sendMessage(EM_CANUNDO))
        return std::nullopt;
    return nameOfStep(m_control.getUndoName());
}

std::optional<std::wstring> CSRichTextEditor::getRedoName() const
{
    if (!m_control.canRedo())
        return std::nullopt;
    return nameOfStep(m_control.getRedoName());
}

void CSRichTextEditor::performUndo()
{
    if (!m_control.sendMessage(EM_CANUNDO))
        return;
    m_control.sendMessage(EM_UNDO);
    // Undo can bring back a deleted field as text, but its entry has lost its place; this finds it
    // again.
    m_control.reanchorFields();
}

void CSRichTextEditor::performRedo()
{
    if (!m_control.canRedo())
        return;
    m_control.redo();
    m_control.reanchorFields();
}

void CSRichTextEditor::setOwner(CSRichTextOwner* owner)
{
    m_control.setOwner(owner);
    // The control answers with EN_REQUESTRESIZE, which is passed on to the owner, so the owner has
    // to be set first.
    if (owner)
        m_control.sendMessage(EM_REQUESTRESIZE);
}

bool CSRichTextEditor::canCopy() const
{
    return m_control.getSafeHwnd() && m_control.sendMessage(EM_SELECTIONTYPE) != SEL_EMPTY;
}

void CSRichTextEditor::performCopy()
{
    if (canCopy())
        m_control.sendMessage(WM_COPY);
}

void CSRichTextEditor::performCut()
{
    if (canCopy())
        m_control.sendMessage(WM_CUT);
}

bool CSRichTextEditor::canClear() const
{
    return m_control.getSafeHwnd() && m_control.getTextLength() > 0;
}

void CSRichTextEditor::performClear()
{
    // A key press, unlike WM_CLEAR, goes through handleKey, so with no selection it removes the
    // whole field or the single character after the caret.
    m_control.sendMessage(WM_KEYDOWN, VK_DELETE, 0);
    m_control.sendMessage(WM_KEYUP, VK_DELETE, 0);
}

bool CSRichTextEditor::canPaste(UINT clipboardFormat) const
{
    // The control does not have to know HTML, since performPaste converts it here. Zero, which
    // stands for no particular format, is ruled out first because a failed registration also gives
    // zero.
    if (clipboardFormat != 0 && clipboardFormat == RegisterClipboardFormatW(htmlClipboardFormatName))
        return true;
    return m_control.sendMessage(EM_CANPASTE, clipboardFormat) != 0;
}

bool CSRichTextEditor::makeScratch(CSRichTextCtrl& scratch) const
{
    HWND window = m_control.getSafeHwnd();
    RECT place{};
    GetWindowRect(window, &place);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return scratch.create(GetParent(window), place, editorStyle, controlId);
}

Status CSRichTextEditor::performPaste(UINT clipboardFormat)
{
    if (!m_report || !m_control.getSafeHwnd())
        return reportError(Status::notSupported);
    if (clipboardFormat != 0 && clipboardFormat == RegisterClipboardFormatW(htmlClipboardFormatName))
        return pasteHtmlFromClipboard(clipboardFormat);
    // The paste lands in a scratch copy of the text, where its fields are checked before any of it reaches ours.
    CSRichTextCtrl scratch;
    if (!makeScratch(scratch))
        return reportError(Status::memoryFull);
    CSRichTextConverter converter(*m_report);
    const CSRichTextCtrl::SelectionHold hold(m_control);
    RETURN_IF_ERROR(converter.copyAllFormatted(m_control, scratch));
    const CHARRANGE replaced = scratch.getSel();
    const long lengthBefore = scratch.getTextLength();
    if (clipboardFormat == 0)
        scratch.sendMessage(WM_PASTE);
    else
        scratch.sendMessage(EM_PASTESPECIAL, clipboardFormat, 0);
    // What was pasted took the place of the selection.
    const long start = replaced.cpMin;
    // With 100 characters, 10 to 15 selected and 8 pasted, the scratch text has 103: the end is 10
    // + 103 - (100 - 5) = 18, and the pasted stretch is 10 to 18.
    long end = start + scratch.getTextLength() - (lengthBefore - (replaced.cpMax - replaced.cpMin));
    RETURN_IF_ERROR(fixPastedFields(scratch, start, end));
    scratch.setSel(start, end);
    // The corrected stretch replaces our own selection. A check that fails before this line
    // returns without copying any of the paste into our text.
    RETURN_IF_ERROR(converter.copySelectionFormatted(scratch, m_control));
    m_control.reanchorFields();
    return Status::ok;
}

Status CSRichTextEditor::pasteHtmlFromClipboard(UINT clipboardFormat)
{
    std::string data;
    if (!OpenClipboard(m_control.getSafeHwnd()))
        return reportError(Status::noSystemResources);
    if (HANDLE handle = GetClipboardData(clipboardFormat)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(handle))) {
            const std::string_view all(bytes, GlobalSize(handle));
            // GlobalSize can be larger than what was put there, so the data ends at the first
            // null; without one, find gives npos and all of it is taken.
            data = all.substr(0, all.find('\0'));
            GlobalUnlock(handle);
        }
    }
    CloseClipboard();
    // The format's header lines ("Version:0.9", "StartHTML:..." and the like) come before the first markup.
    std::size_t line = 0;
    // Steps from line to line until one begins with '<'. After "Version:0.9" and a CR LF, the
    // break is found at 11 and the next line starts at 13. When no line begins so, `line` ends at
    // the size and an empty text is passed on.
    while (line < data.size() && data[line] != '<') {
        const std::size_t next = data.find_first_of("\r\n", line);
        line = next == std::string::npos ? data.size() : data.find_first_not_of("\r\n", next);
        if (line == std::string::npos)
            line = data.size();
    }
    return pasteHtml(std::string_view(data).substr(line));
}

Status CSRichTextEditor::pasteHtml(std::string_view bytes)
{
    if (!m_report || !m_control.getSafeHwnd())
        return reportError(Status::notSupported);
    FontManager* fonts = m_report->getFontManager();
    if (!fonts)
        return reportError(Status::notSupported);
    const CSRichTextCtrl::SelectionHold hold(m_control);
    // The HTML's text starts in the look of the first character that it replaces, or of the text at the caret.
    const CHARRANGE selection = m_control.getSel();
    CHARFORMAT2W look{};
    // A selection of mixed fonts would have items missing from its mask, so the first character is
    // asked alone. The selection is then put back, since the final copy replaces it.
    if (selection.cpMax > selection.cpMin) {
        m_control.setSel(selection.cpMin, selection.cpMin + 1);
        const DWORD mask = m_control.getSelectionCharFormat(look);
        m_control.setSel(selection.cpMin, selection.cpMax);
        look.dwMask = mask;
    } else {
        look.dwMask = m_control.getSelectionCharFormat(look);
    }
    LogicalFont* defaultFont = fonts->getFontForCharFormat(toCharFormat(look, look.dwMask));
    if (!defaultFont)
        return reportError(Status::memoryFull);
    CSRichTextConverter converter(*m_report);
    const RefPtr<RDParagraphList> paragraphs = makeRef<RDParagraphList>();
    RETURN_IF_ERROR(converter.interpretHtml(*paragraphs, fromUtf8(bytes), *defaultFont));

    CSRichTextCtrl scratch;
    if (!makeScratch(scratch))
        return reportError(Status::memoryFull);
    RETURN_IF_ERROR(converter.loadParagraphs(scratch, *paragraphs));
    // All of the scratch text but the mark that ends its last paragraph, which our text has of its own.
    scratch.setSel(0, -1);
    // Five characters of text can give a cpMax of 6, counting the final mark, against a length of
    // 5; the smaller is taken.
    const CHARRANGE all = scratch.getSel();
    const long end = std::min(all.cpMax, scratch.getTextLength());
    scratch.setSel(0, end);
    // With nothing to insert the copy is skipped, so what is selected in our text stays.
    if (end == 0)
        return Status::ok;
    RETURN_IF_ERROR(converter.copySelectionFormatted(scratch, m_control));
    m_control.reanchorFields();
    return Status::ok;
}

Status CSRichTextEditor::insertFromFile(const std::wstring& path)
{
    if (!m_report || !m_control.getSafeHwnd())
        return reportError(Status::notSupported);
    CSFile file;
    RETURN_IF_ERROR(file.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone));
    std::string bytes(file.getLength(), '\0');
    std::uint32_t actual = 0;
    RETURN_IF_ERROR(file.read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), actual));
    bytes.resize(actual);
    ignoreStatus(file.close()); // only read
    const auto startsWith = [&](std::string_view mark) {
        // Only the file's side is raised to upper case, so the marks passed in must be in upper
        // case already. The cast matters because toupper is undefined for most negative values.
        return bytes.size() >= mark.size() &&
               std::equal(mark.begin(), mark.end(), bytes.begin(),
                          [](char want, char have) { return want == std::toupper(static_cast<unsigned char>(have)); });
    };
    if (startsWith("<!DOCTYPE HTML") || startsWith("<HTML"))
        return pasteHtml(bytes);

    // Anything else is read by the control itself, into the selection.
    const ComPtr<ITextDocument> document = m_control.getTextDocument();
    if (!document)
        return reportError(Status::notSupported);
    VARIANT source{};
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
    if (!source.bstrVal)
        return reportError(Status::memoryFull);
    constexpr long pasteIntoSelection = tomPasteFile | tomReadOnly | tomOpenExisting | tomRTF;
    static_assert(pasteIntoSelection == 0x1131);
    const CSRichTextCtrl::SelectionHold hold(m_control);
    // tomPasteFile makes the open replace the selection rather than the whole document. The
    // VARIANT owns the string, so it is cleared whether the open worked or not.
    const HRESULT opened = document->Open(&source, pasteIntoSelection, 0);
    VariantClear(&source);
    if (FAILED(opened)) {
        // Not every control's document opens files; the control's own stream then reads the bytes into the selection,
        // as rich text when they begin as rich text does and else as plain text, which is what the open would make.
        const bool isRtf = bytes.starts_with("{\\rtf") || bytes.starts_with("{\\urtf");
        bool streamFailed = false;
        const long read = m_control.streamIn((isRtf ? SF_RTF : SF_TEXT) | SFF_SELECTION, bytes, streamFailed);
        // Only a stream that failed without reading anything is reported; once some text has gone
        // in, the fields are placed as usual.
        if (streamFailed && read == 0)
            return reportError(Status::notImplemented);
    }
    m_control.reanchorFields();
    return Status::ok;
}

// Walks the pasted stretch and settles each "{" + hidden digits + name + "}" in it. Keys have a
// meaning only in our table, so a field is matched there by key and name, then by name alone, and
// is kept, given a new key or removed. `end` moves with each replacement, so that the caller can
// select exactly what is left. Text in braces without a hidden key is left as it is.
Status CSRichTextEditor::fixPastedFields(CSRichTextCtrl& scratch, long start, long& end)
{
    const ComPtr<ITextDocument> document = scratch.getTextDocument();
    if (!document)
        return reportError(Status::notSupported);
    const auto isHidden = [&](long at) {
        ComPtr<ITextRange> range;
        ComPtr<ITextFont> font;
        long hidden = tomFalse;
        return SUCCEEDED(document->Range(at, at + 1, range.put())) && SUCCEEDED(range->GetFont(font.put())) &&
               SUCCEEDED(font->GetHidden(&hidden)) && hidden == tomTrue;
    };
    const auto replace = [&](long from, long to, const std::wstring& text, bool hidden) {
        scratch.setSel(from, to);
        scratch.replaceSel(text);
        // Replacing key 7 by 12 adds 2 - 1 = 1; removing ten characters adds -10.
        end += static_cast<long>(text.size()) - (to - from);
        if (!hidden)
            return;
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_HIDDEN;
        format.dwEffects = CFE_HIDDEN;
        // The new key has to be hidden explicitly: reanchorFields accepts a match only if its key
        // is hidden.
        scratch.setSel(from, from + static_cast<long>(text.size()));
        scratch.setSelectionCharFormat(format);
    };
    for (long at = start; at < end; ++at) {
        // Read again each time round, because replace may have changed the text and moved what
        // follows.
        const std::wstring text = scratch.getText();
        if (at >= static_cast<long>(text.size()) || text[at] != L'{')
            continue;
        long keyEnd = at + 1;
        // Hidden digits alone make up the key, so a name may start with visible digits: a hidden
        // 12 followed by a visible "3rd Total" gives key 12 and name "3rd Total".
        while (keyEnd < end && iswdigit(text[keyEnd]) && isHidden(keyEnd))
            ++keyEnd;
        const std::size_t close = text.find(L'}', keyEnd);
        if (keyEnd == at + 1 || close == std::wstring::npos || static_cast<long>(close) >= end)
            continue;
        const std::wstring key = text.substr(at + 1, keyEnd - at - 1);
        const std::wstring name = text.substr(keyEnd, close - keyEnd);
        CSRichTextFieldEntry* byKey = m_control.findField(key);
        // The same key can belong to a different field in another text, so the name has to agree
        // as well.
        CSRichTextFieldEntry* found =
            byKey && byKey->getField() && byKey->getField()->getDisplayName() == name ? byKey : nullptr;
        // The first entry registered with that name serves. Each number from 1 to the count names
        // an entry, so findField gives no null here.
        for (std::size_t number = 1; !found && number <= m_control.getFieldCount(); ++number) {
            CSRichTextFieldEntry* each = m_control.findField(std::to_wstring(number));
            if (each->getField() && each->getField()->getDisplayName() == name)
                found = each;
        }
        if (!found) {
            // Text that looks like a field of another text: it has no field here.
            replace(at, static_cast<long>(close) + 1, L"", false);
            // The text after the removed part now starts at `at`, and the loop's own step would
            // otherwise skip its first character.
            --at;
            continue;
        }
        // A field that a drag took out of our text comes back as itself; any other is a new use.
        if (found == byKey && !found->getExtent())
            continue;
        // Registered with m_control and not with the scratch, because that is where the text ends
        // up. The new entry gets its place when the caller's reanchorFields finds the text there.
        const std::wstring newKey =
            m_control.registerField(*found->getField(), found->getFieldFormat(), found->getFontColour());
        if (newKey.empty())
            return reportError(Status::memoryFull);
        replace(at + 1, keyEnd, newKey, true);
    }
    return Status::ok;
}

Status CSRichTextEditor::dropField(RDFieldDefinition& field, const RDFieldFormat& fieldFormat,
                                   const RDFontColour* fontColour)
{
    if (!m_report || !m_control.getSafeHwnd())
        return reportError(Status::notSupported);
    // The field goes into a scratch copy of the text, as a paste does, and reaches ours from there.
    CSRichTextCtrl scratch;
    if (!makeScratch(scratch))
        return reportError(Status::memoryFull);
    CSRichTextConverter converter(*m_report);
    const CSRichTextCtrl::SelectionHold hold(m_control);
    RETURN_IF_ERROR(converter.copyAllFormatted(m_control, scratch));
    const long start = scratch.getSel().cpMin;
    RETURN_IF_ERROR(converter.insertField(scratch, m_control, field, fieldFormat, fontColour));
    long end = scratch.getSel().cpMax;
    RETURN_IF_ERROR(fixPastedFields(scratch, start, end));
    scratch.setSel(start, end);
    const long at = m_control.getSel().cpMin;
    RETURN_IF_ERROR(converter.copySelectionFormatted(scratch, m_control));
    m_control.reanchorFields();
    // The dropped field stays selected, ready to be formatted.
    m_control.setSel(at, m_control.getSel().cpMax);
    return Status::ok;
}

std::optional<CSCharFormat> CSRichTextEditor::getFontDesc() const
{
    if (!m_control.getSafeHwnd())
        return std::nullopt;
    CHARFORMAT2W format{};
    const DWORD mask = m_control.getSelectionCharFormat(format);
    return toCharFormat(format, mask);
}

// The control changes the look of the text; fields in the selection keep a font of their own in
// their entries, which has to change with it.
void CSRichTextEditor::setFontDesc(const CSCharFormat& format)
{
    CHARFORMAT2W wanted = fromCharFormat(format);
    m_control.setSelectionCharFormat(wanted);
    formatSelectedFields(format);
}

void CSRichTextEditor::setCharFormat(const CSCharFormat& format, COLORREF colour, std::int32_t style,
                                     std::int32_t spacing)
{
    CHARFORMAT2W wanted = fromCharFormat(format);
    // Each mixed value means that the item is left as it is. Spacing is a 16-bit value in the
    // control, so 40000 is held to 32767 instead of wrapping to a negative.
    if (spacing != mixedSpacing) {
        wanted.dwMask |= CFM_SPACING;
        wanted.sSpacing = static_cast<SHORT>(std::clamp<std::int32_t>(spacing, SHRT_MIN, SHRT_MAX));
    }
    if (colour != mixedColour) {
        wanted.dwMask |= CFM_COLOR;
        wanted.crTextColor = colour;
    }
    if (style != mixedStyle) {
        wanted.dwMask |= CFM_STYLE;
        wanted.sStyle = static_cast<SHORT>(style);
    }
    m_control.setSelectionCharFormat(wanted);
    // Style and spacing stay with the text; fields take only the font items and the colour.
    // applyFormatToFields tests the colour against keepColour, so mixedColour has to stay equal to
    // it.
    formatSelectedFields(format, colour);
}

std::int32_t CSRichTextEditor::getSelectionSpacing() const
{
    CHARFORMAT2W format{};
    const DWORD mask = m_control.getSelectionCharFormat(format);
    return (mask & CFM_SPACING) ? format.sSpacing : mixedSpacing;
}

std::int32_t CSRichTextEditor::getSelectionStyle() const
{
    CHARFORMAT2W format{};
    const DWORD mask = m_control.getSelectionCharFormat(format);
    return (mask & CFM_STYLE) ? format.sStyle : mixedStyle;
}

void CSRichTextEditor::formatSelectedFields(const CSCharFormat& format, COLORREF colour)
{
    const CHARRANGE selection = m_control.getSel();
    FontManager* fonts = m_report ? m_report->getFontManager() : nullptr;
    // With no whole field in the selection this returns early, and the undo history survives.
    if (!fonts || !m_control.fieldsInRange(selection.cpMin, selection.cpMax))
        return;
    m_control.applyFormatToFields(format, colour, *fonts, selection.cpMin, selection.cpMax);
    // The control's own undo would bring back the old look of the text but not of its fields.
    m_control.sendMessage(EM_EMPTYUNDOBUFFER);
}

COLORREF CSRichTextEditor::getSelectionColour() const
{
    CHARFORMAT2W format{};
    const DWORD mask = m_control.getSelectionCharFormat(format);
    if (!(mask & CFM_COLOR))
        return mixedColour;
    return (format.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : format.crTextColor;
}

void CSRichTextEditor::setSelectionColour(COLORREF colour)
{
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    // With the mask bit set and no effects, the automatic colour is switched off as well, so that
    // crTextColor counts.
    format.dwMask = CFM_COLOR;
    format.crTextColor = colour;
    m_control.setSelectionCharFormat(format);
    formatSelectedFields(CSCharFormat{}, colour);
}

CSRichTextFieldEntry* CSRichTextEditor::getSelectedField() const
{
    const CHARRANGE selection = m_control.getSel();
    // A selected field at 10 to 17 has its range at 11 to 17, so the ends are tested one step
    // inside, at 11 and 16. A selection from one field into another gives two different entries
    // and so null.
    CSRichTextFieldEntry* entry = m_control.findFieldAt(selection.cpMin + 1);
    return entry && entry == m_control.findFieldAt(selection.cpMax - 1) ? entry : nullptr;
}

bool CSRichTextEditor::formatSelectedField(const RDFieldFormat& fieldFormat, const RDFontColour& fontColour)
{
    CSRichTextFieldEntry* entry = getSelectedField();
    if (!entry)
        return false;
    entry->setFormats(fieldFormat, fontColour);
    CHARFORMAT2W look = fromCharFormat(fontColour.getCharFormat());
    if (fontColour.colour != mixedColour) {
        look.dwMask |= CFM_COLOR;
        look.crTextColor = fontColour.colour;
    }
    m_control.setSelectionCharFormat(look);
    // The control's own undo would bring back the old look of the text but not of its field.
    m_control.sendMessage(EM_EMPTYUNDOBUFFER);
    return true;
}

void CSRichTextEditor::toggleSelectionBold()
{
    CHARFORMAT2W format{};
    const DWORD mask = m_control.getSelectionCharFormat(format);
    // A control may keep the weight's mask bit over mixed weights, and then clears only that of bold.
    const bool allBold = (mask & CFM_WEIGHT) && (mask & CFM_BOLD) && format.wWeight >= FW_BOLD;
    CHARFORMAT2W wanted{};
    wanted.cbSize = sizeof wanted;
    wanted.dwMask = CFM_WEIGHT;
    // Mixed weights go bold first and normal on the next call. A weight of 600 is below FW_BOLD
    // (700) and so counts as not bold.
    wanted.wWeight = allBold ? FW_NORMAL : FW_BOLD;
    m_control.setSelectionCharFormat(wanted);
    formatSelectedFields(toCharFormat(wanted, CFM_WEIGHT));
}

void CSRichTextEditor::toggleEffect(DWORD effect)
{
    CHARFORMAT2W format{};
    const DWORD mask = m_control.getSelectionCharFormat(format);
    // `effect` serves as mask and as effect, so it must be one whose CFM and CFE values agree. A
    // selection where it is mixed has no mask bit and is switched on throughout.
    const bool all = (mask & effect) && (format.dwEffects & effect);
    CHARFORMAT2W wanted{};
    wanted.cbSize = sizeof wanted;
    wanted.dwMask = effect;
    wanted.dwEffects = all ? 0 : effect;
    m_control.setSelectionCharFormat(wanted);
    formatSelectedFields(toCharFormat(wanted, effect));
}

void CSRichTextEditor::toggleSelectionItalics()
{
    toggleEffect(CFE_ITALIC);
}

void CSRichTextEditor::toggleSelectionUnderline()
{
    toggleEffect(CFE_UNDERLINE);
}

EditorAlignment CSRichTextEditor::getSelectionAlignment() const
{
    PARAFORMAT2 format{};
    const DWORD mask = m_control.getParaFormat(format);
    // Paragraphs that differ leave the bit out, which gives the same answer as an alignment that
    // the table does not have.
    if (!(mask & PFM_ALIGNMENT))
        return EditorAlignment::unknown;
    for (const AlignmentPair& pair : alignments) {
        if (pair.control == format.wAlignment)
            return pair.alignment;
    }
    return EditorAlignment::unknown;
}

RDParagraphFormat CSRichTextEditor::getParagraphFormat() const
{
    RDParagraphFormat result;
    PARAFORMAT2 format{};
    const DWORD mask = m_control.getParaFormat(format);
    if (mask & PFM_ALIGNMENT) {
        for (const AlignmentPair& pair : alignments) {
            if (pair.control == format.wAlignment) {
                result.alignment = static_cast<HorizontalAlignment>(pair.alignment);
                result.mask |= RDParagraphFormat::alignmentBit;
            }
        }
    }
    if (mask & PFM_LINESPACING) {
        result.mask |= RDParagraphFormat::lineSpacingBit;
        // Rules 0 to 2 are fixed multiples of a line; 3 and 4 give a distance in twips. Rule 5
        // counts twentieths: 30 * 3276.8 = 98304, one and a half lines in 16.16. An unknown rule
        // takes the mask bit back out.
        switch (format.bLineSpacingRule) {
        case 0: result.lineSpacing = singleLineSpacing; break;
        case 1: result.lineSpacing = singleLineSpacing * 3 / 2; break;
        case 2: result.lineSpacing = singleLineSpacing * 2; break;
        case 3:
        case 4:
            result.lineSpacingType = LineSpacingType::exact;
            result.lineSpacing = format.dyLineSpacing;
            break;
        case 5: result.lineSpacing = static_cast<std::int32_t>(format.dyLineSpacing * lineTwentieth); break;
        default: result.mask &= ~RDParagraphFormat::lineSpacingBit;
        }
    }
    constexpr DWORD indents = PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT;
    // The left and first-line indents are worked out from two of these values together, so the
    // indents count only when all three are known.
    if ((mask & indents) == indents) {
        result.mask |= RDParagraphFormat::indentsBit;
        // The control measures the first line from the margin and later lines from the first; the
        // report does it the other way round. A start of 360 and an offset of 360 give a left
        // indent of 720 and a first line of -360.
        result.leftIndent = format.dxStartIndent + format.dxOffset;
        result.firstLineIndent = -format.dxOffset;
        result.rightIndent = format.dxRightIndent;
    }
    if (mask & PFM_RTLPARA) {
        result.mask |= RDParagraphFormat::readingOrderBit;
        result.readingOrder = (format.wEffects & PFE_RTLPARA) ? ReadingOrder::rightToLeft : ReadingOrder::leftToRight;
    }
    return result;
}

void CSRichTextEditor::setParagraphFormat(const RDParagraphFormat& format, const std::vector<RDTabStop>* tabStops)
{
    PARAFORMAT2 wanted{};
    wanted.cbSize = sizeof wanted;
    if (format.mask & RDParagraphFormat::alignmentBit) {
        for (const AlignmentPair& pair : alignments) {
            if (static_cast<HorizontalAlignment>(pair.alignment) == format.alignment) {
                wanted.dwMask |= PFM_ALIGNMENT;
                wanted.wAlignment = pair.control;
            }
        }
    }
    if (format.mask & RDParagraphFormat::lineSpacingBit) {
        wanted.dwMask |= PFM_LINESPACING;
        const bool exact = format.lineSpacingType == LineSpacingType::exact;
        wanted.bLineSpacingRule = exact ? 4 : 5;
        wanted.dyLineSpacing = exact ? format.lineSpacing : static_cast<LONG>(format.lineSpacing / lineTwentieth);
    }
    if (format.mask & RDParagraphFormat::indentsBit) {
        wanted.dwMask |= PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT;
        // The reverse of getParagraphFormat: a left indent of 720 with a first line of -360 gives
        // a start of 360 and an offset of 360.
        wanted.dxStartIndent = format.leftIndent + format.firstLineIndent;
        wanted.dxOffset = -format.firstLineIndent;
        wanted.dxRightIndent = format.rightIndent;
    }
    if (format.mask & RDParagraphFormat::readingOrderBit) {
        wanted.dwMask |= PFM_RTLPARA;
        wanted.wEffects = format.readingOrder == ReadingOrder::rightToLeft ? PFE_RTLPARA : 0;
    }
    // Null leaves the paragraphs' tab stops alone, while an empty list sets none and so clears
    // them.
    if (tabStops) {
        wanted.dwMask |= PFM_TABSTOPS;
        for (const RDTabStop& stop : *tabStops) {
            // The control's array has room for MAX_TAB_STOPS entries; later stops are dropped.
            if (wanted.cTabCount == MAX_TAB_STOPS)
                break;
            wanted.rgxTabs[wanted.cTabCount++] = stop.position | tabKindBits(stop.kind);
        }
    }
    m_control.setParaFormat(wanted);
}

std::vector<RDTabStop> CSRichTextEditor::getTabStops() const
{
    std::vector<RDTabStop> stops;
    const ComPtr<ITextDocument> document = m_control.getTextDocument();
    ComPtr<ITextSelection> selection;
    ComPtr<ITextPara> paragraph;
    long count = 0;
    // An empty result stands for no tab stops and also for a document that could not be asked.
    if (!document || FAILED(document->GetSelection(selection.put())) || !selection ||
        FAILED(selection->GetPara(paragraph.put())) || !paragraph || FAILED(paragraph->GetTabCount(&count)))
        return stops;
    for (long index = 0; index < count; ++index) {
        float points = 0;
        long alignment = 0, leader = 0;
        if (FAILED(paragraph->GetTab(index, &points, &alignment, &leader)))
            continue;
        const std::optional<TabKind> kind = tabKindOf(alignment);
        // A point is 20 twips, and the added half rounds to the nearest: 36.02 points give 720.4 +
        // 0.5, cut to 720.
        if (kind)
            stops.emplace_back(*kind, static_cast<Twips>(points * 20 + 0.5F));
    }
    return stops;
}

bool CSRichTextEditor::setSelectionAlignment(EditorAlignment alignment)
{
    for (const AlignmentPair& pair : alignments) {
        if (pair.alignment == alignment) {
            PARAFORMAT2 format{};
            format.cbSize = sizeof format;
            format.dwMask = PFM_ALIGNMENT;
            format.wAlignment = pair.control;
            return m_control.setParaFormat(format);
        }
    }
    // An alignment without a row in the table changes nothing in the text.
    return false;
}

} // namespace zentyr
