/*
 * Sets up the wizard's sheet and keeps its pages in step with the report's tables. `init` secures
 * a document, counts the tables and then adds the pages. Afterwards `tablesChanged` brings in the
 * link page when there is more than one table and takes it out when there is not. While active,
 * that page sits at index 1 of `m_pages`, and the link methods do nothing without it.
 */
#include "ui/wizard/VWizardSheet.h"

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "designer/wizard/WizardInfo.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "support/user/MessageBoxes.h"
#include "ui/wizard/LinkStartingPoints.h"
#include "ui/wizard/VDataLinkPage.h"
#include "ui/wizard/VWizardPage.h"
#include "ui/wizard/WizardMessages.h"

namespace zentyr::ui {

VWizardSheet::VWizardSheet(unsigned captionId, HWND parent) : CSResizePropSheet(loadString(captionId), parent)
{
    setApplyButton(false);
}

VWizardSheet::VWizardSheet(unsigned captionId, HWND parent, const SheetPictures& pictures, bool wizardHasFinish)
    : CSResizePropSheet(loadString(captionId), parent, 0, pictures, true, {}, {}, wizardHasFinish)
{
    setApplyButton(false);
    addHeaderFlags(wizard97Style);
}

VWizardSheet::~VWizardSheet() = default;

// The order matters: pages may read the document's report as they are constructed, so it must
// exist before `addPages`. The first failure ends the set-up and is returned. `info` may be null.
Status VWizardSheet::init(RDReportDocument* document, unsigned startPage, WizardInfo* info)
{
    m_document = document;
    m_startPage = startPage;
    m_wizardInfo = info;
    RETURN_IF_ERROR(ensureDocument());
    const DBDatabaseDefinition* database = getDatabaseDefinition();
    m_tableCount = database ? database->getTableCount() : 0;
    RETURN_IF_ERROR(addPages());
    // A wizard's window reads the title of the page that it shows: the pages, which have no caption of their own,
    // carry the wizard's.
    if (isWizard())
        for (const auto& page : m_pages)
            page->setTitle(caption());
    return Status::ok;
}

// A document given to `init` is used as it stands. Otherwise a subreport document is added under
// the parent, and having neither is an error.
Status VWizardSheet::ensureDocument()
{
    if (m_document)
        return Status::ok;
    // Whoever opens the wizard gives it a report, or the report under which it makes one.
    if (!m_parentDocument)
        return reportError(Status::notSupported);
    m_document = m_parentDocument->addSubreportDocument();
    if (!m_document)
        return showStatus(reportError(Status::memoryFull));
    RDReportDefinition* report = m_document->getReportDefinition();
    // A report that already has its field manager skips this set-up. For a new one the steps run
    // in order, and the first failure is shown and returned.
    if (report && !report->getFieldManager()) {
        // A report with a database but no fields cannot be given a database of its own.
        if (report->getDatabaseDefinition())
            return showStatus(reportError(Status::notSupported));
        RETURN_IF_ERROR(showStatus(m_document->createDatabaseDefinition()));
        RETURN_IF_ERROR(showStatus(report->initialise()));
        RETURN_IF_ERROR(showStatus(m_document->createFormulaInterface()));
    }
    // Reached just for a subreport document made here; the choices take over its margins (left,
    // top, right, bottom) and the document itself.
    if (m_wizardInfo) {
        PageMargins margins;
        if (report && report->getPageMargins(margins)) {
            m_wizardInfo->margins[0] = margins.left;
            m_wizardInfo->margins[1] = margins.top;
            m_wizardInfo->margins[2] = margins.right;
            m_wizardInfo->margins[3] = margins.bottom;
        }
        m_wizardInfo->document = m_document;
    }
    return Status::ok;
}

// Returns the status it was given, so a call can be wrapped in `RETURN_IF_ERROR` and still tell
// the user.
Status VWizardSheet::showStatus(Status status) const
{
    if (failed(status))
        ignoreStatus(showError(status, handle()));
    return status;
}

DBDatabaseDefinition* VWizardSheet::getDatabaseDefinition() const
{
    return m_document ? m_document->getDatabaseDefinition() : nullptr;
}

// Going from one table to two activates the link page and marks it for automatic linking. Going
// from three to two keeps the page and its links unmarked, and from two to one takes the page out.
// The redraw needs a window, which may not exist yet.
void VWizardSheet::tablesChanged(bool removed)
{
    const DBDatabaseDefinition* database = getDatabaseDefinition();
    m_tableCount = database ? database->getTableCount() : 0;
    if (m_tableCount > 1) {
        if (!m_linkPageActive)
            activateLinkPage();
        if (!removed)
            if (VDataLinkPage* links = getLinkPage())
                links->markForAutoLinking();
    } else if (m_linkPageActive) {
        deactivateLinkPage();
        if (handle())
            RedrawWindow(handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    m_dataChanged = true;
}

// The size check guards the index, and the cast gives null if another kind of page stands there.
VDataLinkPage* VWizardSheet::getLinkPage() const
{
    if (!m_linkPageActive || m_pages.size() < 2)
        return nullptr;
    return dynamic_cast<VDataLinkPage*>(m_pages[1].get());
}

void VWizardSheet::leaveLinkPage()
{
    VDataLinkPage* links = getLinkPage();
    if (!links)
        return;
    // The links are saved first, so that the check sees them as the user left them.
    links->saveLinks();
    if (const Status status = checkLinkStartingPoints(); failed(status))
        ignoreStatus(showError(status, handle()));
}

void VWizardSheet::finishLinks()
{
    if (VDataLinkPage* links = getLinkPage())
        links->saveLayout();
}

// Several starting points bring up a warning unless the database options allow them. The result is
// still `ok`, so the warning does not hold the user on the page.
Status VWizardSheet::checkLinkStartingPoints()
{
    const DBDatabaseDefinition* database = getDatabaseDefinition();
    if (!database)
        return Status::ok;
    if (hasSeveralStartingPoints(*database) && !getDatabaseOptions().allowMultipleLinkPaths)
        showResourceMessageBoxForWindow(handle(), visualLinkingCaption, multipleStartingPoints,
                                        MB_OK | MB_ICONEXCLAMATION);
    return Status::ok;
}

void VWizardSheet::onInitDialog()
{
    CSResizePropSheet::onInitDialog();
    // A start page beyond the last one is ignored, and the sheet opens on its default page.
    if (m_startPage < m_pages.size())
        setActivePage(static_cast<int>(m_startPage));
}

} // namespace zentyr::ui
