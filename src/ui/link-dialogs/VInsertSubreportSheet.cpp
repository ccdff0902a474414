/*
 * Runs the two-tab dialog that inserts a subreport, and hands back the new document with the
 * commands for its links. The Subreport page makes the document, and the Link page edits links for
 * it. Leaving the first tab and pressing OK both go through the page's checkSource. The Link page
 * loses its window when its tab is left, so its links are first saved in m_linkSpecs; a change of
 * document clears them. runInsertSubreportSheet fills in the caller's choice before the sheet and
 * its pages go.
 */
#include "ui/link-dialogs/VInsertSubreportSheet.h"

#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "support/commands/CSCommandGroup.h"
#include "support/user/MessageBoxes.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/link-dialogs/SubreportLinkIds.h"
#include "ui/UiMessages.h"
#include "ui/link-dialogs/SubreportLinkMessages.h"

#include <commctrl.h>

#include <utility>

namespace zentyr::ui {
namespace {

/// Posted to the sheet after it refused to leave a tab, to keep that tab chosen.
constexpr UINT keepTabMessage = WM_APP + 1;

} // namespace

// Both pages are made without a parent window. Each gets the sheet as its parent when its window
// is created: the first in onInitDialog, the Link page when its tab is entered.
VInsertSubreportSheet::VInsertSubreportSheet(HWND parent, RDReportDocument& mainDocument)
    : VWizardPageDialog(insertSubreportTemplate, parent, keptByOwner),
      m_main(mainDocument),
      m_subreportPage(std::make_unique<VInsertSubreportPage>(nullptr, mainDocument)),
      m_linkPage(std::make_unique<VSubreportLinksPage>(nullptr, *mainDocument.getReportDefinition(), nullptr,
                                                       VSubreportLinksPage::Mode::embedded))
{
    m_subreportPage->onSourceChanged = [this](RDReportDocument* next) { onSourceChanged(next); };
    m_subreportPage->onStateChanged = [this] { updateOK(); };
}

VInsertSubreportSheet::~VInsertSubreportSheet()
{
    // The rows of the Link page hold uses of the new subreport's fields: they go before its document may.
    m_linkPage.reset();
}

RECT VInsertSubreportSheet::pageArea() const
{
    RECT area = m_tabs.getDisplayRect();
    // Turns the two corners from screen into client coordinates of the sheet, which SetWindowPos
    // needs for a child window.
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

void VInsertSubreportSheet::showPage(VWizardPageDialog& page)
{
    const RECT area = pageArea();
    // After the tab control in the tab order, before the buttons.
    SetWindowPos(page.handle(), m_tabs.handle(), area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_SHOWWINDOW);
}

BOOL VInsertSubreportSheet::onInitDialog()
{
    VWizardPageDialog::onInitDialog();
    if (failed(m_tabs.subclassItem(handle(), insertTabs))) {
        endDialog(IDCANCEL);
        return TRUE;
    }
    // The order of the names gives the tabs their indexes, so it must match subreportTabIndex and
    // linkTabIndex.
    const std::wstring names[] = {loadString(subreportTabText), loadString(linkTabText)};
    for (int tab = 0; tab < 2; ++tab) {
        TCITEMW item{.mask = TCIF_TEXT, .pszText = const_cast<wchar_t*>(names[tab].c_str())};
        SendMessageW(m_tabs.handle(), TCM_INSERTITEMW, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item));
    }
    if (!m_subreportPage || !m_linkPage || failed(static_cast<Dialog&>(*m_subreportPage).create(handle()))) {
        showMemoryMessageBox();
        endDialog(IDCANCEL);
        return TRUE;
    }
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the current tab and its page are set by hand.
    SendMessageW(m_tabs.handle(), TCM_SETCURSEL, subreportTabIndex, 0);
    m_currentTab = subreportTabIndex;
    showPage(*m_subreportPage);
    updateOK();
    return FALSE;
}

void VInsertSubreportSheet::updateOK()
{
    if (handle())
        EnableWindow(GetDlgItem(handle(), IDOK), m_subreportPage->isComplete());
}

// Changing between designer and file passes the same open document, and the links stay. Null, for
// no document yet, never matches, so the links go.
void VInsertSubreportSheet::onSourceChanged(RDReportDocument* next)
{
    // Links made for one document mean nothing for another.
    if (m_linkPage->insertDocument() && m_linkPage->insertDocument() == next)
        return;
    m_linkPage->leaveInsertMode();
    m_linkSpecs.clear();
}

void VInsertSubreportSheet::saveLinkSpecs()
{
    if (m_linkPage->handle())
        m_linkPage->exportLinkSpecs(m_linkSpecs);
}

bool VInsertSubreportSheet::leavingTab()
{
    if (m_currentTab != subreportTabIndex)
        return true;
    HWND focus = GetFocus();
    if (m_subreportPage->checkSource())
        return true;
    // If checkSource left the focus outside the page, it goes back to where it was; a field that
    // checkSource focused inside the page keeps it.
    if (focus && IsChild(m_subreportPage->handle(), focus) && !IsChild(m_subreportPage->handle(), GetFocus()))
        SetFocus(focus);
    return false;
}

void VInsertSubreportSheet::enterTab(int tab)
{
    if (tab == linkTabIndex) {
        RDReportDocument* subreport = m_subreportPage->newSubreportDocument();
        // A Link page that already holds this document keeps its rows; only another document is
        // filled from the saved specs.
        if (subreport && m_linkPage->insertDocument() != subreport)
            m_linkPage->importLinkSpecs(*subreport, m_linkSpecs);
        ShowWindow(m_subreportPage->handle(), SW_HIDE);
        if (!m_linkPage->handle() && failed(static_cast<Dialog&>(*m_linkPage).create(handle()))) {
            showMemoryMessageBox();
            return;
        }
        showPage(*m_linkPage);
    } else {
        // Saved first, because saveLinkSpecs does nothing once the window has been destroyed.
        saveLinkSpecs();
        m_linkPage->destroyWindow();
        showPage(*m_subreportPage);
        SetFocus(GetDlgItem(m_subreportPage->handle(), insertNewName));
    }
    m_currentTab = tab;
}

std::unique_ptr<CSCommandGroup> VInsertSubreportSheet::getLinkCommands(RDReportDocument& subreport)
{
    std::unique_ptr<CSCommandGroup> group;
    // The group stays null when the Link page does not hold this document, as when its tab was
    // never entered.
    if (m_linkPage->insertDocument() == &subreport)
        m_linkPage->makeInsertCommands(group);
    return group;
}

void VInsertSubreportSheet::onOK()
{
    saveLinkSpecs();
    if (!m_subreportPage->checkSource()) {
        // The source at fault is on the other tab, so that tab is brought back; enterTab is called
        // directly because TCM_SETCURSEL sends no notification.
        if (m_currentTab != subreportTabIndex) {
            SendMessageW(m_tabs.handle(), TCM_SETCURSEL, subreportTabIndex, 0);
            enterTab(subreportTabIndex);
        }
        return;
    }
    m_subreportPage->keepOnlyChosen();
    endDialog(IDOK);
}

void VInsertSubreportSheet::onCancel()
{
    // The link rows use fields of the new subreport, so they go before its document is removed.
    m_linkPage->leaveInsertMode();
    m_subreportPage->discardDocuments();
    endDialog(IDCANCEL);
}

bool VInsertSubreportSheet::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.hwndFrom == m_tabs.handle() && header.code == TCN_SELCHANGING) {
            m_refusedTabChange = !leavingTab();
            result = m_refusedTabChange ? TRUE : FALSE;
            // Posted, not sent, so that it arrives after the tab control has finished with the
            // click.
            if (m_refusedTabChange)
                PostMessageW(handle(), keepTabMessage, 0, 0);
            return true;
        }
        if (header.hwndFrom == m_tabs.handle() && header.code == TCN_SELCHANGE) {
            // Some tab controls move on although the change was refused: they are put back.
            if (std::exchange(m_refusedTabChange, false))
                SendMessageW(m_tabs.handle(), TCM_SETCURSEL, static_cast<WPARAM>(m_currentTab), 0);
            else
                enterTab(static_cast<int>(SendMessageW(m_tabs.handle(), TCM_GETCURSEL, 0, 0)));
            result = 0;
            return true;
        }
    }
    if (message == keepTabMessage) {
        // Clears a refusal that no TCN_SELCHANGE used up; otherwise the next real change of tab
        // would be undone.
        m_refusedTabChange = false;
        if (SendMessageW(m_tabs.handle(), TCM_GETCURSEL, 0, 0) != m_currentTab)
            SendMessageW(m_tabs.handle(), TCM_SETCURSEL, static_cast<WPARAM>(m_currentTab), 0);
        result = 0;
        return true;
    }
    if (message == commandHelpMessage) {
        // Help is the page's own affair.
        VWizardPageDialog& page = m_currentTab == linkTabIndex ? static_cast<VWizardPageDialog&>(*m_linkPage)
                                                               : static_cast<VWizardPageDialog&>(*m_subreportPage);
        result = page.handle() ? SendMessageW(page.handle(), commandHelpMessage, wParam, lParam) : 0;
        return true;
    }
    return VWizardPageDialog::handleMessage(message, wParam, lParam, result);
}

Status runInsertSubreportSheet(HWND parent, RDReportDocument& main, InsertSubreportChoice& choice)
{
    VInsertSubreportSheet sheet(parent, main);
    if (choice.projectMode)
        sheet.setProjectReports(choice.projectReports);
    else
        sheet.setDesigners(choice.designers);
    sheet.setHostObject(choice.hostObject.get());
    sheet.setHostMode(choice.hostMode);
    const INT_PTR result = sheet.doModal();
    if (result == -1)
        return windowNotCreated;
    // Cancelling is no error: ok is returned, and choice.subreport keeps the null that
    // runInsertDialog gave it.
    if (result != IDOK || !sheet.getNewSubreportDocument())
        return Status::ok;
    choice.subreport = sheet.getNewSubreportDocument();
    choice.onDemand = sheet.isOnDemand();
    // Made while the sheet still lives, since its destructor drops the Link page that builds the
    // commands.
    choice.links = sheet.getLinkCommands(*choice.subreport);
    return Status::ok;
}

} // namespace zentyr::ui
