// The sheet of the report wizard and of the Database Expert: the report that the pages build on, the pages in their
// order (the sheet owns them), and the link page's bookkeeping. The link page is in use while the report has more than
// one table: `tablesChanged`, which the data source page calls after each change, follows the count, marks the link
// page for automatic linking when tables were added and sets `dataChanged`, which the link page clears when it is
// shown (setting `linkPageShown` too). A kind of sheet says through `activateLinkPage` and `deactivateLinkPage` what
// that means for it: the Database Expert adds and removes its Links tab.
//
//     VDatabaseExpertSheet sheet(owner, false);
//     RETURN_IF_ERROR(sheet.init(&document, 0, nullptr));   // counts the tables, then addPages
//     sheet.doModal();
//
// The sheet works on the document's database definition directly: every change that a page makes is in the report at
// once, whatever button closes the sheet.
#pragma once

#include "support/Status.h"
#include "ui/dialogs/CSResizePropSheet.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zentyr {
class DBDatabaseDefinition;
class RDReportDocument;
class WizardInfo;
} // namespace zentyr

namespace zentyr::ui {

class VWizardPage;
class VDataLinkPage;

class VWizardSheet : public CSResizePropSheet
{
public:
    /// A sheet with tabs, which remembers its place.
    VWizardSheet(unsigned captionId, HWND parent);
    /// A Wizard 97 sheet with its pictures; `wizardHasFinish` shows Finish on every page.
    VWizardSheet(unsigned captionId, HWND parent, const SheetPictures& pictures, bool wizardHasFinish);
    ~VWizardSheet() override;

    /// Keeps the report and the choices, makes sure there is a report, counts its tables and adds the pages.
    Status init(RDReportDocument* document, unsigned startPage, WizardInfo* info);
    /// Nothing when the sheet has a report. Else makes one, a new subreport of the parent document ("Not supported."
    /// without one), with a database of its own; the choices' margins are then the report's.
    Status ensureDocument();
    /// The report under which the wizard makes its report as a new subreport; none by default.
    void setParentDocument(RDReportDocument* parent) { m_parentDocument = parent; }
    RDReportDocument* parentDocument() const { return m_parentDocument; }

    /// The report's, or null without a report.
    DBDatabaseDefinition* getDatabaseDefinition() const;
    RDReportDocument* document() const { return m_document; }
    WizardInfo* wizardInfo() const { return m_wizardInfo; }

    /// After the data source page added (`removed` false) or removed tables.
    void tablesChanged(bool removed);
    /// The link page while it is in use, else null.
    virtual VDataLinkPage* getLinkPage() const;
    /// The picture of the active page's header; none in a sheet without a header picture.
    virtual void setHeaderBitmap(unsigned) {}
    /// Just before the wizard ends with Finish.
    virtual void prepareFinish() {}
    /// Whether the data source page starts with the first table selected and takes the focus.
    virtual bool selectFirstEntry() const { return false; }

    /// Leaving the link page: its links go into the report, then the user is warned of links with more than one
    /// starting point unless the options allow them.
    void leaveLinkPage();
    /// The link page's diagram layout into the report.
    void finishLinks();
    /// Warns of links that leave some tables unjoined; a failure to tell is passed on.
    Status checkLinkStartingPoints();

    std::size_t tableCount() const { return m_tableCount; }
    bool isLinkPageActive() const { return m_linkPageActive; }
    bool hasDataChanged() const { return m_dataChanged; }
    bool wasLinkPageShown() const { return m_linkPageShown; }
    /// The link page, as it is shown.
    void linkPageShown()
    {
        m_dataChanged = false;
        m_linkPageShown = true;
    }

protected:
    virtual Status addPages() = 0;
    /// Shows a failure for the sheet, and gives it back.
    Status showStatus(Status status) const;
    virtual void activateLinkPage() { m_linkPageActive = true; }
    virtual void deactivateLinkPage() { m_linkPageActive = false; }
    void onInitDialog() override;

    /// The pages in the order of the sheet.
    std::vector<std::unique_ptr<VWizardPage>> m_pages;
    bool m_linkPageActive = false;

private:
    WizardInfo* m_wizardInfo = nullptr;
    RDReportDocument* m_document = nullptr;
    RDReportDocument* m_parentDocument = nullptr;
    unsigned m_startPage = 0;
    std::size_t m_tableCount = 0;
    bool m_dataChanged = false;
    bool m_linkPageShown = false;
};

} // namespace zentyr::ui
