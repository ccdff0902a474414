// The Insert Subreport dialog: the tab "Subreport", where the user chooses the report that becomes the new subreport
// (`VInsertSubreportPage`), and the tab "Link", the links page in insert mode (`VSubreportLinksPage`), where the new
// subreport's links are defined before it exists. While the Link page is closed its rows travel as link specs.
//
//     VInsertSubreportSheet sheet(parent, mainDocument);
//     sheet.setDesigners(std::move(designers));
//     if (sheet.doModal() == IDOK) {
//         RDReportDocument* subreport = sheet.getNewSubreportDocument();
//         std::unique_ptr<CSCommandGroup> links = sheet.getLinkCommands(*subreport);
//         ... an Insert Subreport command of the subreport, its on-demand flag and the links
//     }
//
// Cancel takes every document that the dialog opened away from the main document again.
#pragma once

#include "designer/links/SubreportDialogs.h"
#include "ui/controls/CSTabCtrl.h"
#include "ui/link-dialogs/VInsertSubreportPage.h"
#include "ui/link-dialogs/VSubreportLinksPage.h"

#include <memory>
#include <vector>

namespace zentyr::ui {

class VInsertSubreportSheet final : public VWizardPageDialog
{
public:
    VInsertSubreportSheet(HWND parent, RDReportDocument& mainDocument);
    ~VInsertSubreportSheet() override;

    void setDesigners(std::vector<ComPtr<IDispatch>> designers) { m_subreportPage->setDesigners(std::move(designers)); }
    void setProjectReports(std::vector<std::wstring> paths) { m_subreportPage->setProjectReports(std::move(paths)); }
    void setHostObject(IDispatch* host) { m_subreportPage->setHostObject(host); }
    void setHostMode(HostMode mode) { m_subreportPage->setHostMode(mode); }

    RDReportDocument* getNewSubreportDocument() const { return m_subreportPage->newSubreportDocument(); }
    bool isOnDemand() const { return m_subreportPage->isOnDemand(); }
    /// The "Change Subreport Links" group of the Link page when it is in insert mode for the document, else null.
    std::unique_ptr<CSCommandGroup> getLinkCommands(RDReportDocument& subreport);

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    enum Tab { subreportTabIndex = 0, linkTabIndex = 1 };

    RECT pageArea() const;
    void showPage(VWizardPageDialog& page);
    bool leavingTab();
    void enterTab(int tab);
    void saveLinkSpecs();
    void onSourceChanged(RDReportDocument* next);
    void updateOK();

    RDReportDocument& m_main;
    int m_currentTab = -1;
    bool m_refusedTabChange = false;
    std::unique_ptr<VInsertSubreportPage> m_subreportPage;
    std::unique_ptr<VSubreportLinksPage> m_linkPage;
    std::vector<VLinkSpec> m_linkSpecs;
    CSTabCtrl m_tabs;
};

/// Runs the dialog over what the choice offers, and fills in what the user chose.
Status runInsertSubreportSheet(HWND parent, RDReportDocument& main, InsertSubreportChoice& choice);

} // namespace zentyr::ui
