/*
 * Shows the diagram's tables as boxes and its links as lines in a child window, and lets the user
 * move boxes, draw links, select them and change their join. Messages pass from `windowProcedure`
 * to `handle` and on to the mouse and key handlers, which share the last pointer position, the
 * drag state and the selected link. Painting and hit testing both rely on the row height and box
 * sizes that `measureBoxes` leaves, so whatever alters the shown text must measure again. Changes
 * to the links end in `select`, which checks the selection, repaints and reports the button
 * states.
 */
#include "companions/links/LinkCanvas.h"

#include "framework/ResourceStrings.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace zentyr::links {
namespace {

constexpr wchar_t windowClassName[] = L"ZentyrTableLinks";
constexpr int boxGap = 24;
constexpr int boxPadding = 6;
constexpr int minimumBoxWidth = 100;
/// How far from a link's line a click still selects it, in pixels.
constexpr double linkHitDistance = 4.0;
constexpr int selectedLinkWidth = 3;
constexpr COLORREF linkColour = RGB(0, 0, 0);
constexpr COLORREF selectedLinkColour = RGB(192, 0, 0);
constexpr COLORREF titleColour = RGB(0, 0, 128);
constexpr COLORREF titleTextColour = RGB(255, 255, 255);
/// The help topic of the diagram, which the host offsets into its own help.
constexpr DWORD diagramHelpContext = 1;

struct JoinChoice
{
    QEJoin join;
    const wchar_t* caption;
};

// An entry's place here gives its menu command in `chooseJoin`, so the order can change freely as
// long as the commands are still derived from it.
constexpr std::array joinChoices{
    JoinChoice{QEJoin::inner, L"&Inner Join"},
    JoinChoice{QEJoin::leftOuter, L"&Left Outer Join"},
    JoinChoice{QEJoin::rightOuter, L"&Right Outer Join"},
    JoinChoice{QEJoin::fullOuter, L"&Full Outer Join"},
};

/// Menu commands count from one, since TrackPopupMenu answers zero when nothing was chosen.
constexpr UINT firstMenuCommand = 1;
constexpr UINT fieldTypesCommand = 1;

// The types not listed by name fall to the default and are shown as numbers.
const wchar_t* typeName(QEValueType type)
{
    switch (type) {
    case QEValueType::string: return L"String";
    case QEValueType::transientMemo:
    case QEValueType::memo: return L"Memo";
    case QEValueType::blob: return L"Blob";
    case QEValueType::boolean: return L"Boolean";
    case QEValueType::date: return L"Date";
    case QEValueType::time: return L"Time";
    case QEValueType::dateTime: return L"DateTime";
    case QEValueType::currency: return L"Currency";
    case QEValueType::unknown:
    case QEValueType::pointer:
    case QEValueType::object: return L"Unknown";
    default: return L"Number";
    }
}

// Projects the point onto the line and clamps the share to the segment, so beyond an end the
// distance is to that end. `length` is the squared length; when it is 0 the share is 0 and the
// distance is to `a`. For (5, 3) and a segment from (0, 0) to (10, 0), the share is 50 / 100 and
// the distance 3.
double distanceToSegment(POINT point, POINT a, POINT b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    double share = length > 0 ? ((point.x - a.x) * dx + (point.y - a.y) * dy) / length : 0.0;
    share = std::clamp(share, 0.0, 1.0);
    return std::hypot(point.x - (a.x + share * dx), point.y - (a.y + share * dy));
}

// The left and top edges belong to the box, the right and bottom ones do not.
bool contains(const DiagramTable& table, POINT point)
{
    return point.x >= table.place.x && point.x < table.place.x + table.size.cx && point.y >= table.place.y &&
           point.y < table.place.y + table.size.cy;
}

ATOM registerWindowClass()
{
    // The class is registered once, on first use. Its procedure is the system's default; `create`
    // gives each window `windowProcedure` afterwards.
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{.cbSize = sizeof(WNDCLASSEXW),
                                .style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                .lpfnWndProc = DefWindowProcW,
                                .hInstance = thisModule(),
                                .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                .hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1),
                                .lpszClassName = windowClassName};
        return RegisterClassExW(&windowClass);
    }();
    return atom;
}

} // namespace

LinkCanvas::~LinkCanvas()
{
    if (m_window) {
        // With the pointer cleared, `windowProcedure` passes the messages that `DestroyWindow`
        // sends to the default procedure instead of to an object that is being destroyed.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

HRESULT LinkCanvas::create(HWND parent, UINT id, HWND& window)
{
    window = nullptr;
    // One canvas has one window at a time.
    if (m_window)
        return E_UNEXPECTED;
    if (!registerWindowClass())
        return HRESULT_FROM_WIN32(GetLastError());
    m_window = CreateWindowExW(0, windowClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 0, 10,
                               10, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), thisModule(), nullptr);
    if (!m_window)
        return HRESULT_FROM_WIN32(GetLastError());
    // The messages sent during creation have already gone to the default procedure, so `handle`
    // does not see them. The pointer is stored before the procedure is switched, so
    // `windowProcedure` has its canvas from the first message on.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LinkCanvas::windowProcedure));
    window = m_window;
    // The font comes from the parent window, so boxes measured before now have to be measured
    // again.
    measureBoxes();
    return S_OK;
}

void LinkCanvas::setCallbacks(const LinkCallbacks& callbacks)
{
    // The field browser, the button state and the help are tested before use, so a null one only
    // switches off what depends on it.
    m_fieldBrowser = ComPtr<ILinkFieldBrowser>(callbacks.fieldBrowser);
    m_connection = ComPtr<ILinkConnection>(callbacks.connection);
    m_buttonState = ComPtr<ILinkButtonState>(callbacks.buttonState);
    m_help = ComPtr<ILinkHelp>(callbacks.help);
}

void LinkCanvas::setCaption(LinkFieldCaption caption)
{
    m_caption = caption;
    measureBoxes();
}

void LinkCanvas::setViewSetting(std::int16_t setting)
{
    m_view = setting;
    measureBoxes();
}

HFONT LinkCanvas::font() const
{
    // The parent's font if it names one, otherwise the stock font. The canvas does not own either
    // and must not delete them.
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    auto* given = parent ? reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
    return given ? given : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

std::wstring LinkCanvas::fieldText(const DiagramField& field) const
{
    // A field without a description falls back to its name. A field `ID` described as `Key`, with
    // both captions and the types shown, reads `ID [Key]  (Number)` if it is numeric.
    std::wstring text = field.name;
    if (m_caption == LinkFieldCaption::description && !field.description.empty())
        text = field.description;
    else if (m_caption == LinkFieldCaption::nameAndDescription && !field.description.empty())
        text += L" [" + field.description + L']';
    if (static_cast<std::int16_t>(m_view) & static_cast<std::int16_t>(ViewBit::fieldTypes))
        text += std::wstring(L"  (") + typeName(field.type) + L')';
    return text;
}

// Sizes each box to its widest text and rebuilds the bold font from the current one. It also works
// without a window, because `GetDC` then gives the screen's context. With text 16 pixels high a
// row takes 20, and a table of 3 fields is 4 * 20 + 2 = 82 high, the title counting as a row.
void LinkCanvas::measureBoxes()
{
    HDC dc = GetDC(m_window);
    HGDIOBJ old = SelectObject(dc, font());
    LOGFONTW description{};
    GetObjectW(font(), sizeof description, &description);
    description.lfWeight = FW_BOLD;
    m_boldFont = FontHandle(CreateFontIndirectW(&description));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    m_rowHeight = metrics.tmHeight + 4;
    for (DiagramTable& table : m_diagram.tables()) {
        int width = minimumBoxWidth;
        auto widen = [&](const std::wstring& text) {
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            width = std::max<int>(width, size.cx + 2 * boxPadding);
        };
        // This has to be the same caption as `paintTable` draws, star included, or the box may be
        // too narrow for it.
        widen(table.alias + (table.hasIndexes ? L" *" : L""));
        for (const DiagramField& field : table.fields)
            widen(fieldText(field));
        table.size = {width + boxPadding, m_rowHeight * static_cast<int>(table.fields.size() + 1) + 2};
    }
    // The font must leave the context before the context is released.
    SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    if (m_window)
        InvalidateRect(m_window, nullptr, TRUE);
}

void LinkCanvas::arrange()
{
    RECT client{};
    if (m_window)
        GetClientRect(m_window, &client);
    // Without a window `client.right` is 0, and the width falls back to one smallest box with a
    // gap on either side: 100 + 2 * 24 = 148.
    m_diagram.arrange(std::max<int>(client.right, minimumBoxWidth + 2 * boxGap), boxGap);
    if (m_window)
        InvalidateRect(m_window, nullptr, TRUE);
}

void LinkCanvas::select(std::optional<std::size_t> link)
{
    // An index past the last link becomes no selection, so the rest of the class can use
    // `m_selected` as an index without checking it again.
    m_selected = link && *link < m_diagram.links().size() ? link : std::nullopt;
    if (m_window)
        InvalidateRect(m_window, nullptr, TRUE);
    reportButtonState();
}

void LinkCanvas::linksChanged()
{
    // Selecting the same index again drops it if the links have become fewer, then repaints and
    // reports the buttons.
    select(m_selected);
}

void LinkCanvas::reportButtonState() const
{
    if (!m_buttonState)
        return;
    const bool hasLinks = !m_diagram.links().empty();
    // Deleting and options need a selected link, clearing needs at least one link, and ordering
    // and automatic linking need at least two links or two tables.
    m_buttonState->enableDeleteLink(m_selected.has_value());
    m_buttonState->enableLinkOptions(m_selected.has_value());
    m_buttonState->enableClearLinks(hasLinks);
    m_buttonState->enableOrderLinks(m_diagram.links().size() > 1);
    m_buttonState->enableAutoLink(m_diagram.tables().size() > 1);
}

HRESULT LinkCanvas::deleteSelected()
{
    if (!m_selected)
        return S_FALSE;
    m_diagram.deleteLink(*m_selected);
    // The index must not outlive its link: kept, it would select whichever link takes that place.
    m_selected.reset();
    linksChanged();
    return S_OK;
}

HRESULT LinkCanvas::clearLinks(bool ask)
{
    // Without `ask` the links go at once; with it, any answer but OK keeps them and gives
    // `S_FALSE`.
    if (ask && MessageBoxW(m_window, L"Remove all links?", L"Links", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return S_FALSE;
    m_diagram.clearLinks();
    m_selected.reset();
    linksChanged();
    return S_OK;
}

HRESULT LinkCanvas::chooseJoin()
{
    // `S_FALSE` means that nothing was changed: no link is selected, no session is set, or the
    // menu was dismissed.
    if (!m_selected || !m_session)
        return S_FALSE;
    MenuHandle menu(CreatePopupMenu());
    const QEJoin current = m_diagram.links()[*m_selected].link->join();
    for (std::size_t index = 0; index < joinChoices.size(); ++index)
        AppendMenuW(menu.get(), MF_STRING | (joinChoices[index].join == current ? MF_CHECKED : 0),
                    firstMenuCommand + index, joinChoices[index].caption);
    // The menu opens at the last mouse position, which is kept in client coordinates and must be
    // turned into screen ones.
    POINT at = m_pointer;
    ClientToScreen(m_window, &at);
    const UINT chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, m_window, nullptr);
    if (chosen < firstMenuCommand || chosen >= firstMenuCommand + joinChoices.size())
        return S_FALSE;
    // The second entry comes back as command 2 and so picks index 1, the left outer join. The
    // buttons and the picture are refreshed whether or not the change succeeds.
    const HRESULT changed = m_diagram.changeJoin(*m_session, *m_selected, joinChoices[chosen - firstMenuCommand].join);
    linksChanged();
    return changed;
}

HRESULT LinkCanvas::chooseFirstLink()
{
    const std::vector<DiagramLink>& links = m_diagram.links();
    if (links.empty())
        return S_FALSE;
    MenuHandle menu(CreatePopupMenu());
    for (std::size_t index = 0; index < links.size(); ++index) {
        const std::wstring caption = std::wstring(links[index].link->fromField()->longName()) + L" --> " +
                                     links[index].link->toField()->longName();
        AppendMenuW(menu.get(), MF_STRING, firstMenuCommand + index, caption.c_str());
    }
    POINT at = m_pointer;
    ClientToScreen(m_window, &at);
    const UINT chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, m_window, nullptr);
    if (chosen < firstMenuCommand || chosen >= firstMenuCommand + links.size())
        return S_FALSE;
    // The chosen link is now at index 0, so the selection follows it there; an index from before
    // the move could mean another link.
    m_diagram.moveLinkToFront(chosen - firstMenuCommand);
    m_selected = 0;
    linksChanged();
    return S_OK;
}

void LinkCanvas::showIndexLegend() const
{
    MessageBoxW(m_window,
                L"A box's title names the table by its alias; a star after it marks a table for which the report "
                L"describes indexes.\nFields in bold are joined by links.",
                L"Index Legend", MB_OK | MB_ICONINFORMATION);
}

POINT LinkCanvas::titlePoint(std::size_t table) const
{
    // `at` throws for a table index out of range, here and in `fieldPoint`.
    const DiagramTable& box = m_diagram.tables().at(table);
    return {box.place.x + box.size.cx / 2, box.place.y + m_rowHeight / 2};
}

POINT LinkCanvas::fieldPoint(FieldPlace place) const
{
    const DiagramTable& box = m_diagram.tables().at(place.table);
    // The title takes the first row, hence the 1 added to the field. With rows of 20 and a box at
    // y = 10, field 0 has its middle at 10 + 20 + 10 = 40.
    return {box.place.x + box.size.cx / 2,
            box.place.y + m_rowHeight * static_cast<int>(place.field + 1) + m_rowHeight / 2};
}

std::optional<std::size_t> LinkCanvas::titleAt(POINT point) const
{
    const std::vector<DiagramTable>& tables = m_diagram.tables();
    // Searches from the last table back, because later boxes are painted over earlier ones. The
    // topmost box under the point decides alone, so a title hidden beneath it is not found.
    for (std::size_t index = tables.size(); index-- > 0;)
        if (contains(tables[index], point))
            return point.y < tables[index].place.y + m_rowHeight ? std::optional(index) : std::nullopt;
    return std::nullopt;
}

std::optional<FieldPlace> LinkCanvas::fieldAt(POINT point) const
{
    const std::vector<DiagramTable>& tables = m_diagram.tables();
    for (std::size_t index = tables.size(); index-- > 0;) {
        if (!contains(tables[index], point))
            continue;
        // Row 0 is the title. With rows of 20, a point 45 below the top is in row 2 and so in
        // field 1. A row past the last field can come from the spare pixels at the bottom and
        // counts as no field.
        const int row = (point.y - tables[index].place.y) / m_rowHeight;
        if (row < 1 || static_cast<std::size_t>(row) > tables[index].fields.size())
            return std::nullopt;
        return FieldPlace{index, static_cast<std::size_t>(row - 1)};
    }
    return std::nullopt;
}

std::pair<POINT, POINT> LinkCanvas::linkEnds(const DiagramLink& link) const
{
    const DiagramTable& from = m_diagram.tables()[link.from.table];
    const DiagramTable& to = m_diagram.tables()[link.to.table];
    POINT a = fieldPoint(link.from);
    POINT b = fieldPoint(link.to);
    // The box centres decide which sides face each other: the line leaves the right edge of the
    // one further left and enters the left edge of the other.
    const bool rightward = from.place.x + from.size.cx / 2 <= to.place.x + to.size.cx / 2;
    a.x = rightward ? from.place.x + from.size.cx : from.place.x;
    b.x = rightward ? to.place.x : to.place.x + to.size.cx;
    return {a, b};
}

std::optional<std::size_t> LinkCanvas::linkAt(POINT point) const
{
    const std::vector<DiagramLink>& links = m_diagram.links();
    // Where several links lie within reach of the click, the first in order wins.
    for (std::size_t index = 0; index < links.size(); ++index) {
        const auto [a, b] = linkEnds(links[index]);
        if (distanceToSegment(point, a, b) <= linkHitDistance)
            return index;
    }
    return std::nullopt;
}

bool LinkCanvas::isFieldLinked(std::size_t table, std::size_t field) const
{
    const FieldPlace place{table, field};
    return std::ranges::any_of(m_diagram.links(),
                               [&](const DiagramLink& link) { return link.from == place || link.to == place; });
}

// `index` must be the table's own place in the diagram, since the links refer to tables by it.
void LinkCanvas::paintTable(HDC dc, const DiagramTable& table, std::size_t index) const
{
    const RECT box{table.place.x, table.place.y, table.place.x + table.size.cx, table.place.y + table.size.cy};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT title{box.left + 1, box.top + 1, box.right - 1, box.top + m_rowHeight};
    BrushHandle titleBrush(CreateSolidBrush(titleColour));
    FillRect(dc, &title, titleBrush.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, titleTextColour);
    title.left += boxPadding;
    const std::wstring caption = table.alias + (table.hasIndexes ? L" *" : L"");
    DrawTextW(dc, caption.c_str(), -1, &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    for (std::size_t field = 0; field < table.fields.size(); ++field) {
        RECT row{box.left + boxPadding, box.top + m_rowHeight * static_cast<int>(field + 1), box.right - 1,
                 box.top + m_rowHeight * static_cast<int>(field + 2)};
        const bool linked = isFieldLinked(index, field);
        // `old` stays null for a field in the normal font, so the font is put back only where it
        // was changed. A bold text too wide for its box ends in an ellipsis.
        HGDIOBJ old = linked && m_boldFont ? SelectObject(dc, m_boldFont.get()) : nullptr;
        const std::wstring text = fieldText(table.fields[field]);
        DrawTextW(dc, text.c_str(), -1, &row, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (old)
            SelectObject(dc, old);
    }
}

void LinkCanvas::paintLink(HDC dc, const DiagramLink& link, bool selected) const
{
    const auto [a, b] = linkEnds(link);
    PenHandle pen(CreatePen(PS_SOLID, selected ? selectedLinkWidth : 1, selected ? selectedLinkColour : linkColour));
    HGDIOBJ old = SelectObject(dc, pen.get());
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
    // The pen has to be out of the context before its handle goes out of scope and deletes it.
    SelectObject(dc, old);
}

void LinkCanvas::paint(HDC dc) const
{
    HGDIOBJ old = SelectObject(dc, font());
    const std::vector<DiagramTable>& tables = m_diagram.tables();
    // Tables come first and links after them, so lines stay visible across boxes. An empty
    // `m_selected` equals no index.
    for (std::size_t index = 0; index < tables.size(); ++index)
        paintTable(dc, tables[index], index);
    const std::vector<DiagramLink>& links = m_diagram.links();
    for (std::size_t index = 0; index < links.size(); ++index)
        paintLink(dc, links[index], m_selected == index);
    // While a link is being drawn, a line runs from the middle of its starting field to the
    // pointer.
    if (m_drag == Drag::link) {
        const POINT from = fieldPoint(m_dragFrom);
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, m_pointer.x, m_pointer.y);
    }
    SelectObject(dc, old);
}

void LinkCanvas::onButtonDown(POINT point)
{
    SetFocus(m_window);
    m_pointer = point;
    // A title starts moving its box and a field starts a link; neither touches the selection.
    // Anywhere else, the press selects the link under it or clears the selection.
    if (const std::optional<std::size_t> title = titleAt(point)) {
        m_drag = Drag::box;
        m_dragTable = *title;
        const POINT place = m_diagram.tables()[*title].place;
        // Keeps the grip on the box: pressed at (60, 45) on a box at (50, 40), the offset is (10,
        // 5), and moving to (100, 30) puts the box at (90, 25).
        m_dragOffset = {point.x - place.x, point.y - place.y};
    } else if (const std::optional<FieldPlace> field = fieldAt(point)) {
        m_drag = Drag::link;
        m_dragFrom = *field;
    } else {
        select(linkAt(point));
        return;
    }
    // With the capture, the moves and the release still arrive when the pointer leaves the window.
    SetCapture(m_window);
}

void LinkCanvas::onMouseMove(POINT point)
{
    m_pointer = point;
    if (m_drag == Drag::box)
        m_diagram.tables()[m_dragTable].place = {std::max<LONG>(0, point.x - m_dragOffset.x),
                                                 std::max<LONG>(0, point.y - m_dragOffset.y)};
    if (m_drag != Drag::none)
        InvalidateRect(m_window, nullptr, TRUE);
}

void LinkCanvas::onButtonUp(POINT point)
{
    const Drag ended = m_drag;
    // The drag ends on every release, before the early returns, so no later move can continue it.
    m_drag = Drag::none;
    if (GetCapture() == m_window)
        ReleaseCapture();
    InvalidateRect(m_window, nullptr, TRUE);
    if (ended != Drag::link || !m_session)
        return;
    const std::optional<FieldPlace> target = fieldAt(point);
    // A link must end on a field of another table.
    if (!target || target->table == m_dragFrom.table)
        return;
    // The new link is taken to be the last one. With any other result than `S_OK`, the selection
    // stays as it was.
    if (m_diagram.makeLink(*m_session, m_dragFrom, *target) == S_OK)
        select(m_diagram.links().size() - 1);
}

void LinkCanvas::onDoubleClick(POINT point)
{
    m_pointer = point;
    // The first click of the pair has already run through `onButtonDown` and `onButtonUp`. The
    // release after this message finds no drag and merely repaints.
    if (const std::optional<FieldPlace> field = fieldAt(point)) {
        if (m_fieldBrowser)
            m_fieldBrowser->browseField(m_diagram.tables()[field->table].fields[field->field].field.get());
    } else if (const std::optional<std::size_t> link = linkAt(point)) {
        // `chooseJoin` works on the selected link, so the selection has to come first.
        select(link);
        static_cast<void>(chooseJoin());
    }
}

void LinkCanvas::onContextMenu()
{
    MenuHandle menu(CreatePopupMenu());
    const bool shown = m_view & static_cast<std::int16_t>(ViewBit::fieldTypes);
    AppendMenuW(menu.get(), MF_STRING | (shown ? MF_CHECKED : 0), fieldTypesCommand, L"Show Field &Types");
    POINT at = m_pointer;
    ClientToScreen(m_window, &at);
    if (TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, m_window, nullptr) == fieldTypesCommand)
        setViewSetting(static_cast<std::int16_t>(m_view ^ static_cast<std::int16_t>(ViewBit::fieldTypes)));
}

LRESULT CALLBACK LinkCanvas::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* canvas = reinterpret_cast<LinkCanvas*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!canvas)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // This is the last message a window gets, also when it goes down with its parent.
        // Forgetting the handle keeps the destructor from destroying the window a second time.
        canvas->m_window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return canvas->handle(message, wParam, lParam);
}

LRESULT LinkCanvas::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the mouse messages carry a point here. These macros keep the sign, which matters during
    // a drag, when a captured pointer can be left of or above the window.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paintStruct{};
        // `BeginPaint` also marks the area as painted; without it `WM_PAINT` would keep coming.
        HDC dc = BeginPaint(m_window, &paintStruct);
        paint(dc);
        EndPaint(m_window, &paintStruct);
        return 0;
    }
    case WM_LBUTTONDOWN: onButtonDown(point); return 0;
    case WM_MOUSEMOVE: onMouseMove(point); return 0;
    case WM_LBUTTONUP: onButtonUp(point); return 0;
    case WM_LBUTTONDBLCLK: onDoubleClick(point); return 0;
    case WM_RBUTTONUP:
        m_pointer = point;
        onContextMenu();
        return 0;
    // Asks a dialog to leave the arrow keys to this window instead of moving the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE) {
            static_cast<void>(deleteSelected());
            return 0;
        }
        // Other keys go on to the default procedure.
        break;
    case WM_HELP:
        if (m_help)
            m_help->showHelp(diagramHelpContext);
        return TRUE;
    default: break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

} // namespace zentyr::links
