/*
 * Runs a modal property sheet that edits working copies of a report's section options and makes
 * one command of the result. The list has to be built from the report before the sheet opens,
 * because the window's set-up fills its list box from it. Whenever another line is chosen or the
 * list is edited, the pages first save into the selected entry, then the list changes, then the
 * pages load the entry that is selected now. That selected entry is the state the pages, the list
 * box and the buttons share. After OK the caller reads the recorded edits, the options of the
 * lines and the layout out of the sheet while it still exists.
 */
#include "ui/section-expert/VFormatSectionSheet.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/ReportSettings.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "support/Status.h"
#include "support/user/DesktopUser.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/Dialog.h"
#include "ui/section-expert/SectionExpertIds.h"
#include "ui/section-expert/SectionExpertMessages.h"
#include "ui/workshop/FormulaWorkshop.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

namespace zentyr::ui {
namespace {

/// The sheet's own controls, in pixels at 96 dots per inch. The pages and the sheet's buttons move right by the strip
/// that the list takes at the sheet's left.
struct ListGeometry
{
    // The numbers depend on each other: the list ends at 330, inside the strip of 334, and the two
    // arrows after the edit row end at 290 + 1 + 2 * 19 = 329, just short of the list's right
    // edge. Widening an arrow or moving the row means checking that sum again.
    int listStrip = 334;
    int listLeft = 10;
    int listRight = 330;
    int editRowRight = 290;
    int editRowWidth = 190;
    int arrowWidth = 19;
    int rowAbovePage = 18;
    int rowBelowPageTop = 2;
    int listBelowPageTop = 4;
    int buttonTextMargin = 10;
    /// Room for the "Sections:" label and the button row above the list.
    int pageTopBelowTabs = 24;
};

constexpr int standardDpi = 96;

constexpr int sheetButtons[] = {IDOK, IDCANCEL, sheetHelpButtonId};

struct EditButton
{
    int id;
    StringId caption;
};

// The order here is the order on screen from left to right.
constexpr EditButton editButtons[] = {
    {sectionInsertButton, SectionExpertText::insertButton},
    {sectionDeleteButton, SectionExpertText::deleteButton},
    {sectionMergeButton, SectionExpertText::mergeButton},
};

// The rectangle in the parent's client coordinates, which SetWindowPos expects for a child window.
// A RECT is laid out as two POINTs, so one call maps both corners.
RECT childRect(HWND parent, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void moveRight(HWND parent, HWND child, int by)
{
    const RECT rect = childRect(parent, child);
    SetWindowPos(child, nullptr, rect.left + by, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window is made without WS_VISIBLE and stays hidden until placeControls shows all of them
// together. For a child window the menu argument carries the control's id, by which GetDlgItem
// finds it later. The font is a stock object, so nobody has to delete it.
HWND makeChild(HWND parent, const wchar_t* className, const std::wstring& text, DWORD style, int id, const RECT& rect)
{
    HWND child = CreateWindowExW(0, className, text.c_str(), WS_CHILD | style, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return child;
}

/// The geometry in the screen's pixels.
ListGeometry scaledGeometry()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    ListGeometry geometry;
    // Each length is scaled in place from 96 dots per inch. At 120 the strip of 334 becomes 334 *
    // 120 / 96 = 417.5, which MulDiv rounds to 418. A length added to the struct must be added
    // here too, or it stays unscaled.
    for (int* length : {&geometry.listStrip, &geometry.listLeft, &geometry.listRight, &geometry.editRowRight,
                        &geometry.editRowWidth, &geometry.arrowWidth, &geometry.rowAbovePage, &geometry.rowBelowPageTop,
                        &geometry.listBelowPageTop, &geometry.buttonTextMargin, &geometry.pageTopBelowTabs})
        *length = MulDiv(*length, dpi, standardDpi);
    return geometry;
}

// Measures with the font that makeChild gives the controls; a window's device context does not
// start with that font, so it is selected first and the old one put back before the release.
int textWidth(HWND window, const std::wstring& text)
{
    const HDC context = GetDC(window);
    const auto old = SelectObject(context, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(context, old);
    ReleaseDC(window, context);
    return size.cx;
}

} // namespace

// The other two pages come and go through showPage. The pages are constructed before the list and
// the members declared after them, so their constructors may keep the reference to the sheet but
// must not use those members.
VFormatSectionSheet::VFormatSectionSheet(std::wstring caption, HWND parent)
    : CSPropertySheet(std::move(caption), parent), m_commonPage(*this), m_colourPage(*this), m_layoutPage(*this)
{
    addPage(m_commonPage);
}

VFormatSectionSheet::~VFormatSectionSheet() = default;

// Takes copies of the report's layout and flags, so changes made in the sheet stay in the sheet.
// When the list cannot be built, the settings are not read and the error goes back to the caller.
Status VFormatSectionSheet::buildSectionList(RDReportDefinition& report, const RDSection* wanted)
{
    m_report = &report;
    RETURN_IF_ERROR(m_list.build(report, wanted));
    const ReportSettings& settings = report.settings();
    m_layout = settings.kindLayout;
    m_labels = settings.reportKind == ReportKind::mailingLabel;
    m_multiColumn = settings.reportKind != ReportKind::columnar;
    m_multiColumnChanged = false;
    return Status::ok;
}

// The order matters: refillList sends its messages to the list box that placeControls creates, and
// updateButtons enables the buttons made there.
void VFormatSectionSheet::onInitDialog()
{
    CSPropertySheet::onInitDialog();
    placeControls();
    refillList();
    updateButtons();
}

void VFormatSectionSheet::placeControls()
{
    // The sheet is widened first, then what it already holds moves into the new room, which leaves
    // the strip at the left free for the list.
    HWND sheet = handle();
    const ListGeometry px = scaledGeometry();
    RECT window{};
    GetWindowRect(sheet, &window);
    SetWindowPos(sheet, nullptr, 0, 0, window.right - window.left + px.listStrip, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND tabs = PropSheet_GetTabControl(sheet);
    moveRight(sheet, tabs, px.listStrip);
    for (const int id : sheetButtons)
        if (HWND button = GetDlgItem(sheet, id))
            moveRight(sheet, button, px.listStrip);
    if (HWND page = PropSheet_GetCurrentPageHwnd(sheet))
        positionPage(page);

    // The label, the button row and the list take their heights from the tab control, so they line
    // up with the pages whatever the sheet's size.
    const RECT tabRect = childRect(sheet, tabs);
    const int pageTop = tabRect.top + px.pageTopBelowTabs;
    m_listBox =
        makeChild(sheet, WC_LISTBOXW, L"",
                  WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, sectionList,
                  {px.listLeft, pageTop + px.listBelowPageTop, px.listRight,
                   tabRect.bottom - px.rowBelowPageTop - GetSystemMetrics(SM_CXFRAME)});
    makeChild(sheet, WC_STATICW, loadString(SectionExpertText::sectionsLabel), SS_LEFT, sectionListLabel,
              {px.listLeft, pageTop - px.rowAbovePage + 3, px.listLeft + 120, pageTop});

    // Each button as wide as its caption, all as wide as the widest where three of those fit.
    std::array<int, std::size(editButtons)> widths{};
    for (std::size_t at = 0; at < widths.size(); ++at)
        widths[at] = textWidth(sheet, loadString(editButtons[at].caption)) + px.buttonTextMargin;
    const int widest = *std::ranges::max_element(widths);
    // With 190 pixels, captions of 50, 55 and 60 all get 60, as 180 fits. Widths of 50, 60 and 75
    // stay as they are, since 225 is too much but their sum of 185 fits. Widths of 80, 70 and 61
    // add up to 211, so each gives up 21 / 3 = 7.
    int sum = 0;
    for (int& width : widths)
        sum += width;
    if (widest * static_cast<int>(widths.size()) <= px.editRowWidth)
        widths.fill(widest);
    else if (sum > px.editRowWidth)
        for (int& width : widths)
            width -= (sum - px.editRowWidth) / static_cast<int>(widths.size());
    // Placed from the last button to the first, so the row ends at the arrows and any spare room
    // is left at its start.
    int right = px.editRowRight;
    for (std::size_t at = widths.size(); at-- > 0;) {
        makeChild(sheet, WC_BUTTONW, loadString(editButtons[at].caption), BS_PUSHBUTTON | WS_TABSTOP,
                  editButtons[at].id,
                  {right - widths[at], pageTop - px.rowAbovePage, right, pageTop + px.rowBelowPageTop});
        right -= widths[at];
    }
    // BS_NOTIFY lets a push button report BN_DOUBLECLICKED, which handleMessage takes as one more
    // move, so quick clicks on an arrow all count.
    makeChild(sheet, WC_BUTTONW, L"I;MOVESECTIONUP", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, sectionMoveUpButton,
              {px.editRowRight + 1, pageTop - px.rowAbovePage, px.editRowRight + 1 + px.arrowWidth,
               pageTop + px.rowBelowPageTop + 1});
    makeChild(sheet, WC_BUTTONW, L"I;MOVESECTIONDOWN", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, sectionMoveDownButton,
              {px.editRowRight + 1 + px.arrowWidth, pageTop - px.rowAbovePage, px.editRowRight + 1 + 2 * px.arrowWidth,
               pageTop + px.rowBelowPageTop + 1});
    m_moveUp.attach(sectionMoveUpButton, sheet);
    m_moveDown.attach(sectionMoveDownButton, sheet);
    for (const int id : {sectionList, sectionListLabel, sectionInsertButton, sectionDeleteButton, sectionMergeButton,
                         sectionMoveUpButton, sectionMoveDownButton})
        ShowWindow(GetDlgItem(sheet, id), SW_SHOWNA);
    // Centres the sheet over its owner, or in the work area when there is no owner or its
    // rectangle cannot be read. The sheet is measured again because it has grown by the strip:
    // over an owner from 100 to 900, a sheet 600 wide starts at (1000 - 600) / 2 = 200.
    const HWND owner = GetWindow(sheet, GW_OWNER);
    RECT ownerRect{};
    if (!owner || !GetWindowRect(owner, &ownerRect))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &ownerRect, 0);
    GetWindowRect(sheet, &window);
    SetWindowPos(sheet, nullptr, (ownerRect.left + ownerRect.right - (window.right - window.left)) / 2,
                 (ownerRect.top + ownerRect.bottom - (window.bottom - window.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// May be called repeatedly for the same page: one at 12 moves to 346 with a strip of 334, and the
// next call finds it right of the strip and leaves it.
void VFormatSectionSheet::positionPage(HWND page) const
{
    if (!handle() || !page)
        return;
    const RECT rect = childRect(handle(), page);
    const int strip = scaledGeometry().listStrip;
    if (rect.left < strip)
        moveRight(handle(), page, strip);
}

// Does nothing when the page is already as asked, so a page is not added twice.
void VFormatSectionSheet::showPage(VFormatSectionPage& page, bool shown)
{
    if (shown && !isShown(page))
        addPage(page);
    else if (!shown && isShown(page))
        removePage(page);
}

// The size matters just when both flags are set: labels in columns with a width of 0 disable OK,
// while the same layout without labels leaves it enabled.
void VFormatSectionSheet::updateOKButton(bool multiColumn, bool labels, const RDReportKindLayout& layout)
{
    const bool sized = layout.detailWidth >= 1 && layout.detailHeight > 0;
    enable(handle(), IDOK, !(multiColumn && labels) || sized);
}

void VFormatSectionSheet::setMultiColumn(bool multiColumn)
{
    m_multiColumn = multiColumn;
    m_multiColumnChanged = true;
}

// Works on the selected line's working options, which also own the formula in the request. Without
// a field manager or a line it returns false and leaves the formula pointer as it was; otherwise
// the pointer is replaced by the workshop's answer.
bool VFormatSectionSheet::editConditionFormula(HWND page, FormulaResultKind kind, FormatPropertyId property,
                                               RDFormulaFieldDefinition*& formula)
{
    if (!m_fields || m_list.size() == 0)
        return false;
    const VSectionListEntry& entry = m_list.selected();
    VFormulaEditorRequest request(formula, m_fields, page, true, false);
    request.format = {kind, property, nullptr};
    request.formulaOwner = entry.options.get();
    // A section's own line names the section as what is formatted; an area's line and a combined
    // one name the area.
    if (entry.kind() == SectionEntryKind::section)
        request.formatObject = entry.section;
    else
        request.formatContainer = entry.area;
    formula = editConditionFormulaInWorkshop(request, m_editedFormula);
    return true;
}

// The whole box is filled again, since one edit can change the letters of other lines or join two
// lines into one.
void VFormatSectionSheet::refillList()
{
    SendMessageW(m_listBox, LB_RESETCONTENT, 0, 0);
    for (std::size_t at = 0; at < m_list.size(); ++at)
        SendMessageW(m_listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_list.displayName(at).c_str()));
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the pages have to be loaded from here.
    SendMessageW(m_listBox, LB_SETCURSEL, m_list.selectedIndex(), 0);
    loadSelected();
}

void VFormatSectionSheet::loadSelected()
{
    if (m_list.size() == 0)
        return;
    VSectionListEntry& entry = m_list.selected();
    m_commonPage.load(entry);
    if (isShown(m_colourPage))
        m_colourPage.load(entry);
    // The layout page is loaded for the details' line whether or not its tab is shown, and for
    // other lines it keeps what it had.
    if (entry.isDetailArea)
        m_layoutPage.load(entry);
}

void VFormatSectionSheet::saveSelected()
{
    if (m_list.size() == 0)
        return;
    VSectionListEntry& entry = m_list.selected();
    // The layout page's flag may still stem from an earlier details' line, as other lines do not
    // load that page; it counts just for a details' line.
    const bool layoutChanged = entry.isDetailArea && m_layoutPage.isChanged();
    if (!m_commonPage.isChanged() && !m_colourPage.isChanged() && !layoutChanged)
        return;
    m_structureChanged = true;
    m_commonPage.save(entry);
    if (isShown(m_colourPage))
        m_colourPage.save(entry);
    if (entry.isDetailArea)
        m_layoutPage.save(entry);
}

void VFormatSectionSheet::updateButtons()
{
    const SectionListButtons buttons = m_list.buttons();
    enable(handle(), sectionInsertButton, buttons.insert);
    enable(handle(), sectionDeleteButton, buttons.remove);
    enable(handle(), sectionMergeButton, buttons.merge);
    enable(handle(), sectionMoveUpButton, buttons.moveUp);
    enable(handle(), sectionMoveDownButton, buttons.moveDown);
    // Disabling the button that has the focus, such as Delete when one section is left, can leave
    // no window with the focus, and the keyboard would then do nothing in the sheet.
    if (!GetFocus())
        SetFocus(handle());
}

void VFormatSectionSheet::onSelectionChange()
{
    const LRESULT chosen = SendMessageW(m_listBox, LB_GETCURSEL, 0, 0);
    // Without a chosen line, or with the same line chosen again, the pages keep their unsaved
    // values.
    if (chosen == LB_ERR || static_cast<std::size_t>(chosen) == m_list.selectedIndex())
        return;
    const bool wasOnColour = pageAt(static_cast<std::size_t>(std::max(0, activePageIndex()))) == &m_colourPage;
    // Must come before select: saveSelected writes into whichever entry the list has selected, so
    // the old line's values would otherwise land in the new one.
    saveSelected();
    m_list.select(static_cast<std::size_t>(chosen));
    loadSelected();
    setActivePage(wasOnColour && pageCount() > 1 ? 1 : 0);
    // The focus returns to the list box so that the arrow keys go on moving through the lines.
    SetFocus(m_listBox);
    updateButtons();
}

void VFormatSectionSheet::onEdit(int buttonId)
{
    // Splitting, merging and joining lines all read the entries' options, so what the pages hold
    // has to be in them first.
    saveSelected();
    m_structureChanged = true;
    Status status = Status::ok;
    switch (buttonId) {
    case sectionInsertButton: status = m_list.insert(); break;
    case sectionDeleteButton: status = m_list.remove(); break;
    case sectionMergeButton: status = m_list.merge(); break;
    case sectionMoveUpButton: m_list.moveUp(); break;
    case sectionMoveDownButton: m_list.moveDown(); break;
    default: return;
    }
    // The list refuses an edit before it changes anything, so after the message the refill shows
    // the same lines again.
    if (failed(status))
        static_cast<void>(showError(status, handle()));
    refillList();
    updateButtons();
}

// False keeps the sheet open. The layout page's values are checked when it is the active page, and
// before the save, so that refused values do not reach the line.
bool VFormatSectionSheet::onOK()
{
    if (isShown(m_layoutPage) && pageAt(static_cast<std::size_t>(std::max(0, activePageIndex()))) == &m_layoutPage &&
        !m_layoutPage.takeValues())
        return false;
    saveSelected();
    return true;
}

bool VFormatSectionSheet::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == sectionList && code == LBN_SELCHANGE) {
            onSelectionChange();
            result = 0;
            return true;
        }
        const bool isMove = id == sectionMoveUpButton || id == sectionMoveDownButton;
        // The range relies on the numbers of the ids: Insert's has to lie between Delete's and
        // Merge's.
        if ((id >= sectionDeleteButton && id <= sectionMergeButton && code == BN_CLICKED) ||
            (isMove && (code == BN_CLICKED || code == BN_DOUBLECLICKED))) {
            onEdit(id);
            result = 0;
            return true;
        }
        // A refused OK is swallowed here; an accepted one goes on to the base class for its usual
        // handling.
        if (id == IDOK && code == BN_CLICKED && !onOK()) {
            result = 0;
            return true;
        }
    }
    return CSPropertySheet::handleMessage(message, wParam, lParam, result);
}

Status runSectionExpert(RDReportDocument& document, HWND owner, const RDSection* section,
                        std::unique_ptr<CSCommand>& command)
{
    // Cleared first, so that every early return leaves the caller without a command.
    command.reset();
    RDReportDefinition& report = *document.getReportDefinition();
    VFormatSectionSheet sheet(loadString(SectionExpertText::caption), owner);
    RETURN_IF_ERROR(sheet.buildSectionList(report, section));
    // Set before the sheet runs, because editConditionFormula refuses to work without a field
    // manager.
    sheet.setFieldManager(report.getFieldManager());
    RETURN_IF_ERROR(modalAnswer(sheet.doModal()));
    command = std::make_unique<RDSectionExpertCommand>(document, sheet.list().changes(), sheet.list().formats(),
                                                       sheet.multiColumn(), sheet.layout());
    return Status::ok;
}

} // namespace zentyr::ui
