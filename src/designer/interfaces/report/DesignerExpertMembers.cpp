#include "designer/interfaces/report/DesignerExpertMembers.h"

#include "designer/commands/report/ReportOptionCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "designer/interfaces/HostDesignContext.h"
#include "designer/interfaces/report/ReportExpertMessages.h"
#include "document/RDReportDocument.h"
#include "document/RDReportSource.h"
#include "document/designer/DataReportImport.h"
#include "fields/RDFieldManager.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/RDReportKindLayout.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "support/propertysets/CSSummaryInfo.h"
#include "support/user/MessageBoxes.h"
#include "support/user/UserInterface.h"

namespace zentyr {

DesignerExpertMembers::DesignerExpertMembers(RDReportDocument& document, WorkingEnvironmentAccess& environment,
                                             std::function<HRESULT()> addTypeInfoMembers)
    : DesignerMembers(document, environment), m_addTypeInfoMembers(std::move(addTypeInfoMembers))
{}

HRESULT DesignerExpertMembers::reportExpert(UINT window, IDispatch* data, VARIANT designers, VARIANT_BOOL* cancelled)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!cancelled)
            return E_POINTER;
        const bool secondEnvironment = m_environment.get() == ztVS7;
        if (secondEnvironment) {
            // That environment keeps the report in a storage of its own, which goes when the report lets it go.
            ComPtr<IStorage> scratch;
            RETURN_IF_FAILED(StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0, scratch.put()));
            RETURN_IF_FAILED(fromStatus(m_document.moveToStorage(*scratch)));
        }
        *cancelled = no;
        RETURN_IF_FAILED(takeHostsDesignContext(data, designers));
        report.ensureDefaultAreas();
        const HWND owner = ownerWindow(window);
        // The host tells a new report that starts blank by the flag: a cancelled gallery, its blank report and a
        // cancelled wizard answer so. A gallery that no folder has installed is refused with its name. A user who
        // cancels the choice of an existing report is shown the gallery again.
        for (;;) {
            ReportGalleryRequest gallery(owner);
            const Status shown = dialogRegistry().run(DialogId::reportGallery, gallery);
            if (shown == Status::userCancelled || (succeeded(shown) && gallery.choice == GalleryChoice::blankReport)) {
                *cancelled = yes;
                return addTypeInfoMembers();
            }
            RETURN_IF_FAILED(fromStatus(shown));
            if (secondEnvironment && gallery.choice != GalleryChoice::existingReport) {
                m_document.getSummaryInfo().recordCreateDate();
                m_document.setModified();
            }
            if (gallery.choice == GalleryChoice::notAvailable)
                return E_NOTIMPL;
            if (gallery.choice != GalleryChoice::existingReport)
                return runWizard(owner, static_cast<std::int32_t>(gallery.choice), *cancelled);
            std::wstring path;
            const Status chosen = chooseExistingReport(owner, path);
            if (chosen == Status::userCancelled)
                continue;
            RETURN_IF_FAILED(fromStatus(chosen));
            if (succeeded(openExistingReport(path)))
                return addTypeInfoMembers();
            showExpertError(owner);
            return closeWithUsableReport();
        }
    });
}

HRESULT DesignerExpertMembers::runWizard(HWND owner, std::int32_t kind, VARIANT_BOOL& cancelled)
{
    // Labels are laid out in columns across the page while the wizard builds them; every other report in one.
    RDReportDefinition& report = *m_document.getReportDefinition();
    const ReportKind reportKind = kind == static_cast<std::int32_t>(GalleryChoice::mailLabelExpert)
                                      ? ReportKind::multiColumn
                                      : ReportKind::columnar;
    m_document.identity().kind = static_cast<std::int32_t>(reportKind);
    report.settings().reportKind = reportKind;

    ReportWizardRequest wizard(owner, kind, &m_document);
    const Status built = dialogRegistry().run(DialogId::reportWizard, wizard);
    if (built == Status::userCancelled) {
        cancelled = yes;
        return closeWithUsableReport();
    }
    // A wizard that no folder has installed is refused with its name; one that ran and built nothing says why.
    if (failed(built) && !dialogRegistry().has(DialogId::reportWizard))
        return fromStatus(built);
    if (failed(built)) {
        showExpertError(owner);
        return closeWithUsableReport();
    }
    RETURN_IF_FAILED(addTypeInfoMembers());
    // The new report groups where the options say, and its database fields are those of its own tables.
    report.setPerformGroupingOnServer(getDatabaseOptions().groupingOnServer, true);
    if (RDFieldManager* fields = report.getFieldManager())
        RETURN_IF_FAILED(fromStatus(fields->remapDatabaseFields()));
    report.cleanUpAfterBuild();
    return S_OK;
}

Status DesignerExpertMembers::chooseExistingReport(HWND owner, std::wstring& path)
{
    ReportFilePrompt prompt;
    prompt.owner = owner;
    prompt.filter = loadString(ReportExpertText::reportFiles) + loadString(ReportExpertText::otherFiles);
    prompt.defaultExtension = L"rpt";
    RETURN_IF_ERROR(promptUser(prompt));
    if (prompt.path.empty())
        return Status::userCancelled;
    path = std::move(prompt.path);
    return Status::ok;
}

Status DesignerExpertMembers::openExistingReport(const std::wstring& path)
{
    // A data report's designer file is known by its extension anywhere in the path, in any case.
    std::wstring lower = path;
    CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    if (lower.find(L".dsr") == std::wstring::npos)
        return m_document.reloadFromFile(path);
    return importDataReportDesign(m_document, HostDesignContext::current().getDataObject(), path,
                                  static_cast<std::int16_t>(m_environment.get()));
}

void DesignerExpertMembers::showExpertError(HWND owner)
{
    std::wstring text;
    (void)getErrorText(getCurrentError(), text);
    (void)showMessageBox(owner, text, loadString(ReportExpertText::errorCaption), MB_ICONEXCLAMATION);
}

HRESULT DesignerExpertMembers::closeWithUsableReport()
{
    // A report that failed to open or to build may have lost its definition on the way: the host is left with a blank
    // report that it can design, with its database and its default areas.
    if (!m_document.getReportDefinition())
        m_document.startOver();
    RDReportDefinition& report = *m_document.getReportDefinition();
    if (!report.getDatabaseDefinition()) {
        Status made = m_document.createDatabaseDefinition();
        if (succeeded(made))
            made = report.initialise();
        RETURN_IF_FAILED(fromStatus(made));
    }
    report.ensureDefaultAreas();
    return addTypeInfoMembers();
}

HRESULT DesignerExpertMembers::addTypeInfoMembers()
{
    return m_addTypeInfoMembers ? m_addTypeInfoMembers() : S_OK;
}

HRESULT DesignerExpertMembers::takeHostsDesignContext(IDispatch* data, const VARIANT& designers)
{
    if (data)
        return takeHostsDataObject(data);
    // A host that left the list out lets the designers that listen to the report fill it in.
    const VARIANT& given = dereference(designers);
    const bool leftOut = given.vt == VT_EMPTY || given.vt == VT_NULL;
    AutomationSinks& sinks = m_document.automationSinks();
    Variant list(given);
    const LONG answer = leftOut ? sinks.askDesigners(AutomationSinks::fillDesigners, list) : 0;
    if (answer >= 0)
        HostDesignContext::current().setDesigners(list);
    if (leftOut) {
        Variant fresh(given);
        (void)sinks.askDesigners(AutomationSinks::designersSettled, fresh);
    }
    return S_OK;
}

HRESULT DesignerExpertMembers::reenterReportExpert(UINT window, IDispatch* components, VARIANT)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        RETURN_IF_FAILED(takeHostsDataObject(components));
        const Status status = m_document.history().doCommandConfirmed(
            std::make_unique<RDReportExpertCommand>(m_document, static_cast<std::uint32_t>(window), components));
        // A report the wizard did not make, or a user who declines, leaves the report as it was.
        if (status == Status::userCancelled)
            return S_OK;
        if (failed(status))
            return fromStatus(status);
        m_document.setModified();
        m_document.updateViews(ViewHint::tables);
        return S_OK;
    });
}

HRESULT DesignerExpertMembers::styleExpert(UINT window)
{
    // The expert changes the report outside the history, so it asks first whether the history may go.
    return call([&](RDReportDefinition&) {
        return runConfirmed(std::make_unique<RDHistoryBarrierCommand>(m_document, window));
    });
}

} // namespace zentyr
