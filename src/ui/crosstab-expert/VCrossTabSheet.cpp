/*
 * Runs a modal sheet of three tab pages that edit one working description, then turns an accepted
 * result into a command stored in the request. Whenever the user changes tab, the page being left
 * is committed before the next one is prepared, so a page works on what the others wrote. The
 * setters must run before the dialog opens, because its initialisation hands their pointers to the
 * pages. The two runners differ in where the description comes from and which command they build;
 * both leave the request without a new command when the user cancels or a step fails.
 */
#include "ui/crosstab-expert/VCrossTabSheet.h"

#include "designer/commands/grids/GridFormatGroups.h"
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/crosstab-expert/CrossTabExpertIds.h"
#include "ui/crosstab-expert/CrossTabExpertMessages.h"
#include "ui/crosstab-expert/VCrossTabLayoutPage.h"
#include "ui/crosstab-expert/VCrossTabPage.h"
#include "ui/grid-format/GridStyles.h"
#include "ui/grid-format/VCrossTabGridFmtPage.h"

#include <commctrl.h>

namespace zentyr::ui {
namespace {

// The values double as positions in the tab control: the captions are inserted in this order and
// the control's selected index goes straight to switchTo.
enum Tab { crossTabTab = 0, styleTab = 1, customizeTab = 2 };

} // namespace

// The custom style is the start value that an existing cross-tab keeps; setExisting(false)
// replaces it.
VCrossTabSheet::VCrossTabSheet(HWND parent) : Dialog(crossTabSheetTemplate, parent), m_styleChoice(GridStyle::custom) {}

// Defined here, where the page classes are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete.
VCrossTabSheet::~VCrossTabSheet() = default;

// The sheet doesn't own the definition. A call after onInitDialog no longer reaches the pages,
// which were given the pointer there.
void VCrossTabSheet::setReportDefinition(RDReportDefinition* report)
{
    m_report = report;
}

// Borrowed as well: the caller's description must outlive the sheet, as the pages write to it
// until OK or Cancel.
void VCrossTabSheet::setDescription(VCrossTabDescription* description)
{
    m_description = description;
}

// Only false touches the style choice, so a later call with true does not bring back the custom
// style.
void VCrossTabSheet::setExisting(bool existing)
{
    m_existing = existing;
    if (!existing)
        m_styleChoice = GridStyle::original;
}

// Null while the page object or its window is not there yet, and also for -1, the value before the
// first switch.
HWND VCrossTabSheet::pageWindow(int tab) const
{
    switch (tab) {
    case crossTabTab: return m_page ? m_page->handle() : nullptr;
    case styleTab: return m_stylePage ? m_stylePage->handle() : nullptr;
    case customizeTab: return m_layoutPage ? m_layoutPage->handle() : nullptr;
    default: return nullptr;
    }
}

// Makes all three page objects but only the first page's window; switchTo creates the other two
// windows on their first visit.
BOOL VCrossTabSheet::onInitDialog()
{
    Dialog::onInitDialog();
    HWND sheet = handle();
    HWND tabs = GetDlgItem(sheet, crossTabSheetTabs);
    const StringId names[] = {CrossTabExpertText::crossTabTab, CrossTabExpertText::styleTab,
                              CrossTabExpertText::customizeStyleTab};
    for (int at = 0; at < static_cast<int>(std::size(names)); ++at) {
        // A named string is needed because pszText takes a writable pointer; the tab control
        // copies the text, so the buffer may die with each pass.
        std::wstring text = loadString(names[at]);
        TCITEMW item{.mask = TCIF_TEXT, .pszText = text.data()};
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
    }
    GetWindowRect(tabs, &m_tabRect);
    // The rectangle is in screen coordinates, but pages are placed as children of the sheet. The
    // count of 2 converts it as two corner points.
    MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&m_tabRect), 2);
    RECT display = m_tabRect;
    // FALSE shrinks the control's rectangle to the area below its tabs, which is why the tabs are
    // inserted first.
    TabCtrl_AdjustRect(tabs, FALSE, &display);
    m_tabRect = display;
    // The pages are the sheet's children, so they are made with its window.
    m_page = std::make_unique<VCrossTabPage>(sheet);
    m_page->setReportDefinition(m_report);
    m_page->setDescription(m_description);
    m_stylePage = std::make_unique<VCrossTabGridFmtPage>(sheet);
    m_stylePage->setStandalone(false);
    m_stylePage->setReportDefinition(m_report);
    m_stylePage->setDescription(m_description);
    m_layoutPage = std::make_unique<VCrossTabLayoutPage>(sheet);
    m_layoutPage->setDescription(m_description);
    if (!m_page->create()) {
        ignoreStatus(showError(reportError(Status::memoryFull), sheet));
        endDialog(IDCANCEL);
        return TRUE;
    }
    // Hidden first, so that the show in switchTo is a real change of visibility that the page is
    // told about.
    ShowWindow(m_page->handle(), SW_HIDE);
    TabCtrl_SetCurSel(tabs, crossTabTab);
    // TabCtrl_SetCurSel sends no TCN_SELCHANGE, so the switch is made by hand. The current tab is
    // still -1, so nothing is committed.
    switchTo(crossTabTab);
    m_initialized = true;
    return FALSE;
}

// Saves the current page, then hides it. Only the Customize Style page can refuse, and it then
// stays visible; a failed commit of the first page does not hold the user there.
bool VCrossTabSheet::leaveCurrent()
{
    switch (m_currentTab) {
    case crossTabTab:
        ignoreStatus(m_page->commit());
        ShowWindow(m_page->handle(), SW_HIDE);
        break;
    case styleTab:
        m_stylePage->applyAndRemember(m_styleChoice);
        ShowWindow(m_stylePage->handle(), SW_HIDE);
        break;
    case customizeTab:
        // The alias is checked first, and a bad one stops the commit from running at all.
        if (!m_layoutPage->validateAlias() || !m_layoutPage->commit(m_styleChoice))
            return false;
        ShowWindow(m_layoutPage->handle(), SW_HIDE);
        break;
    default: break;
    }
    return true;
}

// Leaves the old page, prepares the new one and only then records the new tab. The control has
// already moved its selection when it notifies, so a refusal must move it back: going from tab 2
// to tab 0 with a bad alias selects 2 again.
bool VCrossTabSheet::switchTo(int tab)
{
    HWND tabs = GetDlgItem(handle(), crossTabSheetTabs);
    if (tab == m_currentTab)
        return true;
    if (tab != crossTabTab && tab != styleTab && tab != customizeTab) {
        TabCtrl_SetCurSel(tabs, m_currentTab);
        return false;
    }
    if (!leaveCurrent()) {
        TabCtrl_SetCurSel(tabs, m_currentTab);
        return false;
    }
    if (tab == crossTabTab) {
        m_page->fill();
    } else if (tab == customizeTab) {
        // The page shows the description as the other tabs left it, and a look made custom there stays custom only
        // while no predefined style has been chosen since.
        m_layoutPage->setCustomized(m_styleChoice == GridStyle::custom);
        // A window from an earlier visit is refilled; the first visit creates it instead.
        if (m_layoutPage->handle())
            m_layoutPage->fill();
        else if (!m_layoutPage->create()) {
            ignoreStatus(showError(reportError(Status::memoryFull), handle()));
            endDialog(IDCANCEL);
            return false;
        }
    } else {
        m_stylePage->setSelection(m_styleChoice);
        if (!m_stylePage->handle() && !m_stylePage->create()) {
            ignoreStatus(showError(reportError(Status::memoryFull), handle()));
            endDialog(IDCANCEL);
            return false;
        }
    }
    // Set only once the page has a window, so the failure returns above keep the old value.
    m_currentTab = tab;
    HWND page = pageWindow(tab);
    // HWND_TOP lifts the page above the tab control, a sibling covering the same area. The last
    // two sizes are width and height: left 10 and right 410 give 400.
    SetWindowPos(page, HWND_TOP, m_tabRect.left, m_tabRect.top, m_tabRect.right - m_tabRect.left,
                 m_tabRect.bottom - m_tabRect.top, 0);
    // Shown, not only placed: a page learns from being shown that its tab was entered.
    ShowWindow(page, SW_SHOW);
    return true;
}

void VCrossTabSheet::onOK()
{
    // Only the current page is committed here; the others were committed when they were left.
    if (m_currentTab == styleTab)
        m_stylePage->applyAndRemember(m_styleChoice);
    else if (m_currentTab == crossTabTab)
        ignoreStatus(m_page->commit());
    else if (m_currentTab == customizeTab && (!m_layoutPage->validateAlias() || !m_layoutPage->commit(m_styleChoice)))
        return;
    // Not reached when the Customize Style page refuses, so the sheet stays open on it.
    endDialog(IDOK);
}

bool VCrossTabSheet::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == crossTabSheetTabs && header->code == TCN_SELCHANGE) {
            switchTo(TabCtrl_GetCurSel(header->hwndFrom));
            result = 0;
            return true;
        }
    }
    // The mouse going down on Cancel takes the focus from an alias without asking for it to be checked.
    if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_LBUTTONDOWN && m_layoutPage) {
        // The casts keep the sign of client coordinates: a low word of 0xFFFB is -5, not 65531.
        // The message still goes on to the base class afterwards.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (ChildWindowFromPoint(handle(), at) == GetDlgItem(handle(), IDCANCEL))
            m_layoutPage->setValidateAlias(false);
    }
    if (message == WM_COMMAND && LOWORD(wParam) == crossTabSheetHelp) {
        // Help is passed to the page in view, so that each page answers for itself; with no page
        // it is swallowed.
        if (HWND page = pageWindow(m_currentTab))
            SendMessageW(page, WM_COMMAND, wParam, lParam);
        result = 0;
        return true;
    }
    return Dialog::handleMessage(message, wParam, lParam, result);
}

bool createCrossTabExpertSheet(std::unique_ptr<VCrossTabSheet>& sheet, HWND parent, RDReportDefinition* report,
                               VCrossTabDescription* description, bool existing)
{
    sheet = std::make_unique<VCrossTabSheet>(parent);
    sheet->setReportDefinition(report);
    sheet->setDescription(description);
    sheet->setExisting(existing);
    return true;
}

namespace {

/// Runs the expert over the description; ok once the user pressed OK.
Status runExpert(DesignerDialogRequest& request, VCrossTabDescription& description, bool existing)
{
    // The sheet and its pages are gone on return, before the caller's description that they point
    // to.
    std::unique_ptr<VCrossTabSheet> sheet;
    if (!createCrossTabExpertSheet(sheet, request.owner, request.document.getReportDefinition(), &description,
                                   existing))
        return reportError(Status::memoryFull);
    return modalAnswer(sheet->doModal());
}

} // namespace

Status runInsertCrossTabExpert(DesignerDialogRequest& request)
{
    if (!request.section || !request.document.getReportDefinition())
        return reportError(Status::notSupported);
    VCrossTabDescription description;
    RETURN_IF_ERROR(runExpert(request, description, false));
    CrossTabDescription detached;
    RETURN_IF_ERROR(description.makeDetached(detached));
    // An empty rectangle that gives a position but no size: left 1440 and top 720 become 1440,
    // 720, 1440, 720.
    const TwipsRect place{request.left, request.top, request.left, request.top};
    request.command = std::make_unique<RDInsertCrossTabCommand>(request.document, detached, *request.section, place);
    return Status::ok;
}

Status runFormatCrossTabExpert(DesignerDialogRequest& request)
{
    const RDCrossTabObject* crossTab = request.object ? request.object->asCrossTab() : nullptr;
    if (!crossTab)
        return reportError(Status::notSupported);
    VCrossTabDescription description;
    // The expert edits this filled description, not the cross-tab, which is const here; the change
    // itself is left to the command.
    RETURN_IF_ERROR(crossTab->crossTabDefinition().fillViewDescription(description));
    RETURN_IF_ERROR(runExpert(request, description, true));
    CrossTabDescription detached;
    RETURN_IF_ERROR(description.makeDetached(detached));
    request.command = std::make_unique<RDFormatCrossTabGroup>(request.document, *crossTab, detached);
    return Status::ok;
}

} // namespace zentyr::ui
