/*
 * Implements the formula editor's window: caret and selection, edits, clipboard, scrolling and
 * painting. The text object holds the characters and the undo steps, and the controller translates
 * keys into calls here. The selection is the span between an anchor and the caret, and an edit
 * replaces that span, collapses both to its end, scrolls the caret into view and invalidates what
 * changed. Font and metrics come first in everything that measures, so a changed configuration
 * rebuilds them before scroll bars and drawing use them. Painting covers the whole client area
 * itself, as the background is not erased beforehand.
 */
#include "ui/edit/CSSECEditCtrl.h"

#include "support/strings/Strings.h"
#include "ui/edit/EditDropTarget.h"
#include "ui/edit/EditLangConfig.h"
#include "ui/edit/EditMessages.h"
#include "ui/edit/WordCompletion.h"
#include "ui/window/WindowClass.h"

#include <algorithm>
#include <array>
#include <utility>

#include <windowsx.h>

namespace zentyr::ui {
namespace {

constexpr const wchar_t* editorClass = L"ZentyrFormulaEditor";
constexpr int defaultPoints = 10;
constexpr int pointsPerInch = 72;

} // namespace

CSSECEditCtrl::CSSECEditCtrl() : m_controller(*this) {}

// The window goes first, while the object is still complete, because its WM_DESTROY is handled by
// this class. The drop target is reference counted and could be held by others for longer, so it
// is detached from the editor. The font goes last, when no window draws with it.
CSSECEditCtrl::~CSSECEditCtrl()
{
    destroyWindow();
    if (m_dropTarget)
        m_dropTarget->detach();
    if (m_ownsFont)
        DeleteObject(m_font);
}

Status CSSECEditCtrl::create(DWORD style, const RECT& rect, HWND parent, int id)
{
    registerPlainWindowClass(editorClass, CS_DBLCLKS, IDC_IBEAM, nullptr);
    RETURN_IF_ERROR(createBound(0, editorClass, style, rect, parent, id));
    m_dropTarget = makeComObject<EditDropTarget>(*this);
    // A thread without OLE takes no drops; the editor works the same otherwise.
    static_cast<void>(RegisterDragDrop(handle(), m_dropTarget.get()));
    // A configuration set before the window existed takes effect here, since `applyConfig` makes
    // no font without a window.
    applyConfig();
    return Status::ok;
}

// The colourer is owned from here on, but the configuration is kept as a plain pointer and read at
// each paint, so it has to stay alive while it is set. The two belong together: the style numbers
// in the colourer's runs are indexes into the configuration's styles.
void CSSECEditCtrl::setColourer(std::unique_ptr<LineColourer> colourer, const CSSECEditLangConfig* config)
{
    m_colourer = std::move(colourer);
    m_config = config;
    applyConfig();
}

void CSSECEditCtrl::applyConfig()
{
    if (m_ownsFont)
        DeleteObject(m_font);
    // Cleared before the early return, so that neither the destructor nor a later call deletes the
    // same font twice.
    m_font = nullptr;
    m_ownsFont = false;
    if (!handle())
        return;
    HDC dc = GetDC(handle());
    const std::wstring face = m_config && !m_config->font().face.empty() ? m_config->font().face : L"Courier New";
    const int points = m_config ? m_config->font().points : defaultPoints;
    LOGFONTW font{};
    // A negative height asks for the character height without internal leading. 10 points at 96
    // dots per inch give -MulDiv(10, 96, 72) = -13.
    font.lfHeight = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), pointsPerInch);
    font.lfWeight = m_config && m_config->font().bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = m_config && m_config->font().italic ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    wcsncpy_s(font.lfFaceName, face.c_str(), _TRUNCATE);
    m_font = CreateFontIndirectW(&font);
    // If the font could not be made, nothing is owned and the measuring and drawing code falls
    // back to the fixed stock font.
    m_ownsFont = m_font != nullptr;
    ReleaseDC(handle(), dc);
    updateMetrics();
    redraw();
}

void CSSECEditCtrl::updateMetrics()
{
    HDC dc = GetDC(handle());
    HGDIOBJ previous = SelectObject(dc, m_font ? m_font : GetStockObject(ANSI_FIXED_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(handle(), dc);
    // Both sizes are kept at 1 or more, because the line height is a divisor in the scrolling, hit
    // testing and painting code.
    m_metrics.lineHeight = std::max<int>(metrics.tmHeight, 1);
    m_metrics.averageWidth = std::max<int>(metrics.tmAveCharWidth, 1);
    const int tabSize = m_config ? std::max<int>(m_config->settings().tabWidth, 1) : 4;
    m_metrics.tabWidth = tabSize * m_metrics.averageWidth;
    updateScrollBars();
}

// The anchor lies after the caret when the user selected backwards; the range is put in text order
// here, so callers can rely on start not being after end.
TextRange CSSECEditCtrl::selection() const
{
    return m_anchor < m_caret ? TextRange{m_anchor, m_caret} : TextRange{m_caret, m_anchor};
}

// Moves the caret and drops the selection by putting the anchor at the same place. A column past
// the line's end survives only if the caller asks for it and the editor's mode allows it.
// `typeCharacter` sets the caret without coming through here, so its own steps do not break the
// typing run.
void CSSECEditCtrl::setCaret(TextPosition position, bool beyondLineEnd)
{
    position.line = std::clamp(position.line, 0, m_text.lineCount() - 1);
    position.column = std::max(position.column, 0);
    if (!(beyondLineEnd && m_caretBeyondLineEnd))
        position = m_text.clamp(position);
    m_caret = m_anchor = position;
    m_text.breakTyping();
    ensureCaretVisible();
    redraw();
}

void CSSECEditCtrl::moveCaret(TextPosition position, bool extend)
{
    // `setCaret` collapses the selection, so the anchor is saved before and put back after to
    // extend from where it was.
    const TextPosition anchor = m_anchor;
    setCaret(position, m_caretBeyondLineEnd);
    if (extend) {
        m_anchor = anchor;
        redraw();
    }
}

// Unlike `moveCaret`, this fits both ends to the text whatever the caret mode, so a selection made
// here does not reach past a line's end.
void CSSECEditCtrl::select(TextPosition anchor, TextPosition caret)
{
    m_anchor = m_text.clamp(anchor);
    m_caret = m_text.clamp(caret);
    m_text.breakTyping();
    ensureCaretVisible();
    redraw();
}

// The way by which typing over a selection, pasting, deleting and completing change the text; an
// empty replacement deletes. When the text refuses the change, the editor beeps, answers false and
// leaves caret and anchor where they were.
bool CSSECEditCtrl::replaceSelection(std::wstring_view replacement)
{
    TextRange range = selection();
    std::wstring padded;
    // A caret beyond the end of its line types after blanks that fill the gap.
    if (range.empty() && range.start.column > m_text.lineLength(range.start.line)) {
        // With the caret at column 8 of a line of 5, typing x inserts three blanks and the x at
        // column 5. The range is moved back to the line's end, because the text has no column 8 to
        // replace at.
        padded.assign(static_cast<std::size_t>(range.start.column - m_text.lineLength(range.start.line)), L' ');
        range.start.column = range.end.column = m_text.lineLength(range.start.line);
    }
    padded += replacement;
    TextPosition end;
    if (m_text.replace(range, padded, &end) != EditResult::done) {
        MessageBeep(0xFFFFFFFF);
        return false;
    }
    m_caret = m_anchor = end;
    updateScrollBars();
    ensureCaretVisible();
    redraw();
    return true;
}

// The quick path for plain typing inserts one character and redraws one line. A selection or a
// caret beyond the line's end needs the replacing and padding of `replaceSelection` instead.
void CSSECEditCtrl::typeCharacter(wchar_t character)
{
    if (hasSelection() || m_caret.column > m_text.lineLength(m_caret.line)) {
        replaceSelection(std::wstring_view(&character, 1));
        return;
    }
    if (m_text.type(m_caret, character) != EditResult::done) {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    m_caret = m_anchor = {m_caret.line, m_caret.column + 1};
    // A character typed within a line changes that line alone, unless the view had to scroll to show the caret.
    const std::int32_t firstLine = m_firstLine;
    const int originX = m_originX;
    ensureCaretVisible();
    if (firstLine == m_firstLine && originX == m_originX)
        redrawLine(m_caret.line);
    else
        redraw();
}

void CSSECEditCtrl::undo()
{
    clearSelection();
    showStep(m_text.undo());
}

void CSSECEditCtrl::redo()
{
    clearSelection();
    showStep(m_text.redo());
}

/// After an undo or a redo: the caret at the end of the text that the step leaves, and the view brought up to date.
void CSSECEditCtrl::showStep(const std::optional<TextRange>& changed)
{
    // Without a step to undo or redo there is no range, and the caret stays where it is.
    if (changed) {
        m_caret = m_anchor = changed->end;
        updateScrollBars();
        ensureCaretVisible();
    }
    redraw();
}

void CSSECEditCtrl::copy() const
{
    if (!hasSelection() || !OpenClipboard(handle()))
        return;
    const std::wstring text = m_text.textOf(selection());
    EmptyClipboard();
    // The extra character is the terminator that the clipboard format requires: 3 characters take
    // 4 * 2 = 8 bytes.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
        GlobalUnlock(memory);
        // Once the clipboard accepts the memory, the system owns it and it must not be freed here;
        // after a refusal it is still ours.
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

void CSSECEditCtrl::cut()
{
    // Checked before copying, so that a cut refused by a read-only text leaves the clipboard as it
    // was.
    if (!hasSelection() || m_text.readOnly())
        return;
    copy();
    replaceSelection({});
}

bool CSSECEditCtrl::canPaste() const
{
    return !m_text.readOnly() && IsClipboardFormatAvailable(CF_UNICODETEXT);
}

void CSSECEditCtrl::paste()
{
    if (!canPaste() || !OpenClipboard(handle()))
        return;
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The length is bounded by the size of the block, so a text without a terminator is
            // not read past its end. The characters are copied because the handle stays the
            // clipboard's.
            text.assign(characters, wcsnlen(characters, GlobalSize(data) / sizeof(wchar_t)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    replaceSelection(text);
}

std::vector<std::wstring> CSSECEditCtrl::completions() const
{
    return completionsAt(m_text.line(m_caret.line), m_caret.column, m_syntax, m_completionNames).names;
}

bool CSSECEditCtrl::completeWord()
{
    if (m_text.readOnly())
        return false;
    const WordCompletion completion =
        completionsAt(m_text.line(m_caret.line), m_caret.column, m_syntax, m_completionNames);
    const std::optional<std::wstring> word = completion.completedWord();
    if (!word)
        return false;
    // Selects what has been typed of the word, so the whole word replaces it. If the word starts
    // at column 4 and the caret is at 6, columns 4 and 5 are replaced.
    select({m_caret.line, completion.start}, m_caret);
    return replaceSelection(*word);
}

std::vector<ColourRun> CSSECEditCtrl::coloursOfLine(std::int32_t line) const
{
    // Without a colourer the whole line is one run in style 0.
    if (!m_colourer)
        return {{0, m_text.lineLength(line), 0}};
    return m_colourer->colourLine(m_text.line(line));
}

// Answers text and background colour at a position in the order of precedence that painting shows:
// the selection first, then the language's run, then the plain text style. A style name that is
// not found falls back to style 0.
std::pair<COLORREF, COLORREF> CSSECEditCtrl::coloursAt(TextPosition position) const
{
    const auto styleColours = [&](std::string_view styleName) -> std::pair<COLORREF, COLORREF> {
        if (!m_config)
            return {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)};
        const int index = m_config->findStyle(std::wstring(styleName.begin(), styleName.end()));
        const EditStyle& style = m_config->styles().at(static_cast<std::size_t>(std::max(index, 0)));
        return {style.foreground, style.background};
    };
    const TextRange selected = selection();
    if (!selected.empty() && selected.start <= position && position < selected.end)
        return styleColours("Text Selection");
    for (const ColourRun& run : coloursOfLine(position.line)) {
        if (position.column >= run.start && position.column < run.start + run.length && m_config) {
            const EditStyle& style = m_config->styles().at(run.style);
            return {style.foreground, style.background};
        }
    }
    return styleColours("Text");
}

std::int32_t CSSECEditCtrl::visibleLineCount() const
{
    RECT client{};
    GetClientRect(handle(), &client);
    // Counts whole lines: 100 pixels at a line height of 16 give 6. The minimum of 1 keeps the
    // page keys moving in a very low window.
    return std::max<std::int32_t>((client.bottom - client.top) / m_metrics.lineHeight, 1);
}

void CSSECEditCtrl::scrollToLine(std::int32_t line)
{
    m_firstLine = std::clamp(line, 0, std::max(m_text.lineCount() - 1, 0));
    updateScrollBars();
    redraw();
}

// Scrolls as little as needed vertically, but sideways by a good piece, so that typing on at the
// edge does not scroll with each character.
void CSSECEditCtrl::ensureCaretVisible()
{
    if (m_caret.line < m_firstLine)
        m_firstLine = m_caret.line;
    else if (m_caret.line >= m_firstLine + visibleLineCount())
        m_firstLine = m_caret.line - visibleLineCount() + 1;
    if (handle()) {
        RECT client{};
        GetClientRect(handle(), &client);
        // `pointOf` answers client coordinates; adding the origin back gives the distance from the
        // line's start, which can be compared with the scrolled range.
        const int x = pointOf(m_caret).x + m_originX;
        if (x < m_originX)
            m_originX = std::max(x - static_cast<int>(client.right / 4), 0);
        else if (x >= m_originX + client.right)
            m_originX = x - static_cast<int>(client.right * 3 / 4);
    }
    updateScrollBars();
}

// Caret and anchor may point past the end if the text was changed other than through this control,
// so both are fitted to it before anything measures with them.
void CSSECEditCtrl::redrawAll()
{
    m_caret = m_text.clamp(m_caret);
    m_anchor = m_text.clamp(m_anchor);
    updateScrollBars();
    redraw();
}

// Lends the pointer without adding a reference; it is null until `create` has made the target.
IDropTarget* CSSECEditCtrl::dropTarget() const
{
    return m_dropTarget.get();
}

void CSSECEditCtrl::redrawLine(std::int32_t line) const
{
    if (!handle())
        return;
    RECT client{};
    GetClientRect(handle(), &client);
    // Rows are counted from the first line shown, so a line scrolled out of view gives a rectangle
    // outside the client area and repaints nothing.
    const RECT row{0, (line - m_firstLine) * m_metrics.lineHeight, client.right,
                   (line - m_firstLine + 1) * m_metrics.lineHeight};
    InvalidateRect(handle(), &row, FALSE);
}

void CSSECEditCtrl::redraw() const
{
    if (handle())
        InvalidateRect(handle(), nullptr, FALSE);
}

/// A device context of the editor's window with its font selected.
class EditorDc
{
public:
    EditorDc(HWND window, HFONT font) : m_window(window), m_dc(GetDC(window))
    {
        m_previous = SelectObject(m_dc, font ? font : GetStockObject(ANSI_FIXED_FONT));
    }
    ~EditorDc()
    {
        // The font has to be out of the device context before the context is released, since a
        // font that is still selected cannot be deleted properly.
        SelectObject(m_dc, m_previous);
        ReleaseDC(m_window, m_dc);
    }
    EditorDc(const EditorDc&) = delete;
    EditorDc& operator=(const EditorDc&) = delete;
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
    HGDIOBJ m_previous;
};

// The result is in client coordinates and can be negative or past the edges for a position
// scrolled out of view. A line outside the text gives (0, 0).
POINT CSSECEditCtrl::pointOf(TextPosition position) const
{
    if (position.line < 0 || position.line >= m_text.lineCount())
        return {0, 0};
    const EditorDc dc(handle(), m_font);
    return {columnX(dc.get(), m_text.line(position.line), position.column, m_metrics) - m_originX,
            (position.line - m_firstLine) * m_metrics.lineHeight};
}

TextPosition CSSECEditCtrl::positionOf(POINT point) const
{
    const std::int32_t line = std::clamp<std::int32_t>(
        m_firstLine + point.y / m_metrics.lineHeight - (point.y < 0 ? 1 : 0), 0, m_text.lineCount() - 1);
    const EditorDc dc(handle(), m_font);
    return {line, hitTestColumn(dc.get(), m_text.line(line), point.x + m_originX, m_metrics, m_caretBeyondLineEnd)};
}

// Brings the scroll bars and the blinking caret in line with the view. Code that moves the view,
// the caret or the text's end calls this, directly or through `ensureCaretVisible`.
void CSSECEditCtrl::updateScrollBars()
{
    if (!handle())
        return;
    m_firstLine = std::clamp(m_firstLine, 0, std::max(m_text.lineCount() - 1, 0));
    RECT client{};
    GetClientRect(handle(), &client);
    // Setting a scroll bar draws it again, so it is set only when what it shows has changed.
    const ScrollState state{m_text.lineCount(), visibleLineCount(),    m_firstLine, static_cast<int>(client.right),
                            m_originX,          m_text.maxLineLength()};
    if (state != m_shownScroll) {
        m_shownScroll = state;
        // Bars without use are disabled, not hidden, so the client area keeps its size while the
        // text grows and shrinks.
        SCROLLINFO vertical{sizeof vertical, SIF_ALL | SIF_DISABLENOSCROLL};
        vertical.nMax = state.lines - 1;
        vertical.nPage = static_cast<UINT>(state.page);
        vertical.nPos = state.firstLine;
        SetScrollInfo(handle(), SB_VERT, &vertical, TRUE);
        SCROLLINFO horizontal{sizeof horizontal, SIF_ALL | SIF_DISABLENOSCROLL};
        horizontal.nMax = state.maxLineLength * m_metrics.averageWidth;
        horizontal.nPage = static_cast<UINT>(std::max(state.width, 1));
        horizontal.nPos = state.originX;
        SetScrollInfo(handle(), SB_HORZ, &horizontal, TRUE);
    }
    // The system caret belongs to the window with the focus; without this test another window's
    // caret would be moved.
    if (GetFocus() == handle()) {
        const POINT caret = pointOf(m_caret);
        SetCaretPos(caret.x, caret.y);
    }
}

// Vertical positions are in lines and horizontal ones in pixels, the same units that
// `updateScrollBars` gives the two bars.
void CSSECEditCtrl::scrollBy(int message, WPARAM wParam)
{
    const bool vertical = message == WM_VSCROLL;
    const int page = vertical ? visibleLineCount() : m_metrics.averageWidth * 20;
    const int step = vertical ? 1 : m_metrics.averageWidth;
    int position = vertical ? m_firstLine : m_originX;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: position -= step; break;
    case SB_LINEDOWN: position += step; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM:
        position = vertical ? m_text.lineCount() - 1 : m_text.maxLineLength() * m_metrics.averageWidth;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The message carries just 16 bits of the thumb's position; asking the scroll bar gives
        // all 32, which long texts need.
        SCROLLINFO info{sizeof info, SIF_TRACKPOS};
        GetScrollInfo(handle(), vertical ? SB_VERT : SB_HORZ, &info);
        position = info.nTrackPos;
        break;
    }
    default: return;
    }
    if (vertical)
        m_firstLine = std::clamp(position, 0, std::max(m_text.lineCount() - 1, 0));
    else
        m_originX = std::max(position, 0);
    updateScrollBars();
    redraw();
}

// Draws one line by cutting the language's runs at the selection's borders, so that the selected
// piece gets the selection's colours and the rest keeps its own.
void CSSECEditCtrl::drawLine(HDC dc, std::int32_t line, int y, const RECT& client) const
{
    const auto styleOf = [&](std::uint16_t index) -> std::pair<COLORREF, COLORREF> {
        if (!m_config || index >= m_config->styles().size())
            return {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)};
        return {m_config->styles()[index].foreground, m_config->styles()[index].background};
    };
    const int textStyle = m_config ? std::max(m_config->findStyle(L"Text"), 0) : 0;
    const int selectionStyle = m_config ? m_config->findStyle(L"Text Selection") : -1;
    const auto [selectionForeground, selectionBackground] =
        selectionStyle >= 0 ? styleOf(static_cast<std::uint16_t>(selectionStyle))
                            : std::pair{GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)};

    // The selection's part of this line, cut out of the language's runs.
    const TextRange selected = selection();
    std::int32_t selectedFrom = 0;
    std::int32_t selectedTo = 0;
    if (!selected.empty() && selected.start.line <= line && line <= selected.end.line) {
        selectedFrom = selected.start.line == line ? selected.start.column : 0;
        // Where the selection goes on to the next line, its part here reaches one past the last
        // character; the clamps below cut it to the runs.
        selectedTo = selected.end.line == line ? selected.end.column : m_text.lineLength(line) + 1;
    }
    std::vector<DrawnRun> runs;
    for (const ColourRun& run : coloursOfLine(line)) {
        const auto [foreground, background] = styleOf(run.style);
        const std::int32_t end = run.start + run.length;
        // A run of columns 0 to 10 with columns 3 to 6 selected becomes 0 to 3, 3 to 6 and 6 to
        // 10. If the selection misses the run, both cuts fall on the same end and one unchanged
        // piece remains.
        const std::int32_t cutFrom = std::clamp(selectedFrom, run.start, end);
        const std::int32_t cutTo = std::clamp(selectedTo, run.start, end);
        if (run.start < cutFrom)
            runs.push_back({run.start, cutFrom, foreground, background});
        if (cutFrom < cutTo)
            runs.push_back({cutFrom, cutTo, selectionForeground, selectionBackground});
        if (cutTo < end)
            runs.push_back({cutTo, end, foreground, background});
    }
    drawRuns(dc, m_text.line(line), runs, {-m_originX, y}, client.right,
             styleOf(static_cast<std::uint16_t>(textStyle)).second, m_metrics);
}

// BeginPaint also marks the area as valid; without it the system would go on sending WM_PAINT.
void CSSECEditCtrl::paint()
{
    PAINTSTRUCT paintInfo{};
    HDC dc = BeginPaint(handle(), &paintInfo);
    paintInto(dc, paintInfo.rcPaint);
    EndPaint(handle(), &paintInfo);
}

// Serves both WM_PAINT and WM_PRINTCLIENT, so it draws into a device context that belongs to
// someone else and puts the previous font back at the end.
void CSSECEditCtrl::paintInto(HDC dc, const RECT& area) const
{
    RECT client{};
    GetClientRect(handle(), &client);
    HGDIOBJ previous = SelectObject(dc, m_font ? m_font : GetStockObject(ANSI_FIXED_FONT));
    const std::int32_t first = m_firstLine + static_cast<std::int32_t>(area.top) / m_metrics.lineHeight;
    // One row more than the division gives takes in a line that the area cuts; the text's last
    // line is the limit.
    const std::int32_t last = std::min(m_firstLine + static_cast<std::int32_t>(area.bottom) / m_metrics.lineHeight + 1,
                                       m_text.lineCount() - 1);
    for (std::int32_t line = first; line <= last; ++line)
        drawLine(dc, line, (line - m_firstLine) * m_metrics.lineHeight, client);
    const int bottom = (last - m_firstLine + 1) * m_metrics.lineHeight;
    if (bottom < client.bottom) {
        const int textStyle = m_config ? std::max(m_config->findStyle(L"Text"), 0) : -1;
        SetBkColor(dc, textStyle >= 0 ? m_config->styles()[static_cast<std::size_t>(textStyle)].background
                                      : GetSysColor(COLOR_WINDOW));
        const RECT rest{0, bottom, client.right, client.bottom};
        // An opaque rectangle without text fills the room below the last line with the background
        // colour. Nothing else paints there, as erasing is switched off.
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rest, nullptr, 0, nullptr);
    }
    SelectObject(dc, previous);
}

// Answers 1 for enabled, 0 for disabled and -1 for an id that is not the editor's, so the menu
// code can leave foreign items alone.
int CSSECEditCtrl::commandEnabled(int command) const
{
    switch (static_cast<EditCommand>(command)) {
    case EditCommand::undo: return m_text.canUndo() && !m_text.readOnly();
    case EditCommand::redo: return m_text.canRedo() && !m_text.readOnly();
    case EditCommand::cut: return hasSelection() && !m_text.readOnly();
    case EditCommand::copy: return hasSelection();
    case EditCommand::paste: return canPaste();
    case EditCommand::toggleBookmark: return 1;
    }
    return -1;
}

// True means that the id was the editor's, even if the command had nothing to do, such as an undo
// without a step.
bool CSSECEditCtrl::onCommand(int command)
{
    switch (static_cast<EditCommand>(command)) {
    case EditCommand::undo: undo(); return true;
    case EditCommand::redo: redo(); return true;
    case EditCommand::cut: cut(); return true;
    case EditCommand::copy: copy(); return true;
    case EditCommand::paste: paste(); return true;
    case EditCommand::toggleBookmark:
        m_text.toggleBookmark(m_caret.line);
        redraw();
        return true;
    }
    return false;
}

bool CSSECEditCtrl::preTranslateMessage(MSG& message)
{
    // The frame's accelerators win over the editor's keys.
    if (Window* parent = Window::fromHandle(GetParent(handle())); parent && parent->preTranslateMessage(message))
        return true;
    return Window::preTranslateMessage(message);
}

bool CSSECEditCtrl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_PAINT: paint(); return true;
    // The registration has to be withdrawn while the window handle is still valid. False lets the
    // usual handling of the message go on.
    case WM_DESTROY: RevokeDragDrop(handle()); return false;
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(handle(), &client);
        paintInto(reinterpret_cast<HDC>(wParam), client);
        return true;
    }
    // Claims that the background is erased, which avoids flicker; painting fills the whole area.
    case WM_ERASEBKGND: result = 1; return true;
    // In a dialog, this keeps Tab, Enter and the arrows as input for the editor instead of moving
    // between controls.
    case WM_GETDLGCODE: result = DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB; return true;
    case WM_SIZE: updateScrollBars(); return false;
    case WM_SETFOCUS:
        // A thread's message queue has one caret, so it is made on gaining the focus and destroyed
        // on losing it. It starts hidden, and is put in place before it is shown.
        CreateCaret(handle(), nullptr, 2, m_metrics.lineHeight);
        updateScrollBars();
        ShowCaret(handle());
        return true;
    case WM_KILLFOCUS: DestroyCaret(); return true;
    case WM_KEYDOWN: return m_controller.onKeyDown(wParam);
    case WM_CHAR: m_controller.onChar(static_cast<wchar_t>(wParam)); return true;
    case WM_IME_CHAR: SendMessageW(handle(), WM_CHAR, wParam, lParam); return true;
    case WM_VSCROLL:
    case WM_HSCROLL: scrollBy(static_cast<int>(message), wParam); return true;
    case WM_MOUSEWHEEL:
        // One notch of 120 scrolls three lines, and turning the wheel away from the user gives a
        // positive delta, which lowers the first line.
        m_firstLine = std::clamp(m_firstLine - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3, 0,
                                 std::max(m_text.lineCount() - 1, 0));
        updateScrollBars();
        redraw();
        return true;
    case WM_LBUTTONDOWN:
        SetFocus(handle());
        // With the mouse captured, moves and the button's release arrive even outside the window,
        // so a drag can run past the edge.
        SetCapture(handle());
        m_selecting = true;
        moveCaret(positionOf({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), (wParam & MK_SHIFT) != 0);
        return true;
    case WM_MOUSEMOVE:
        if (m_selecting)
            moveCaret(positionOf({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
        return true;
    case WM_LBUTTONUP:
        if (m_selecting)
            ReleaseCapture();
        m_selecting = false;
        return true;
    case WM_CONTEXTMENU: m_controller.onContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return true;
    case WM_COMMAND:
        // `lParam` is 0 for menus and accelerators; a notification from a child control is left
        // alone. The result of 1 tells the sender that the editor took the command.
        if (lParam != 0 || !onCommand(LOWORD(wParam)))
            return false;
        result = 1;
        return true;
    default: return false;
    }
}

} // namespace zentyr::ui
