#include "designer/interfaces/report/DesignerExpertMembers.h"

#include "designer/commands/report/ReportOptionCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "designer/interfaces/HostDesignContext.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "support/NotBuiltYet.h"
#include "support/options/DatabaseOptions.h"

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
        if (m_environment.get() == ztVS7) {
            // That environment keeps the report in a storage of its own, which goes when the report lets it go.
            ComPtr<IStorage> scratch;
            RETURN_IF_FAILED(StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0, scratch.put()));
            RETURN_IF_FAILED(fromStatus(m_document.moveToStorage(*scratch)));
        }
        *cancelled = no;
        RETURN_IF_FAILED(takeHostsDesignContext(data, designers));
        report.ensureDefaultAreas();
        // The host tells a new report that starts blank by the flag: a cancelled gallery, its blank report and a
        // cancelled wizard answer so. A gallery that no folder has installed is refused with its name, as is opening
        // an existing report, which is not built yet.
        ReportGalleryRequest gallery(ownerWindow(window));
        const Status shown = dialogRegistry().run(DialogId::reportGallery, gallery);
        if (shown != Status::userCancelled) {
            RETURN_IF_FAILED(fromStatus(shown));
            if (gallery.choice == GalleryChoice::existingReport)
                return fromStatus(notBuiltYet("opening an existing report from the report gallery"));
            if (gallery.choice != GalleryChoice::blankReport)
                return runWizard(report, ownerWindow(window), static_cast<std::int32_t>(gallery.choice), *cancelled);
        }
        *cancelled = yes;
        return m_addTypeInfoMembers ? m_addTypeInfoMembers() : S_OK;
    });
}

HRESULT DesignerExpertMembers::runWizard(RDReportDefinition& report, HWND owner, std::int32_t kind,
                                         VARIANT_BOOL& cancelled)
{
    ReportWizardRequest wizard(owner, kind, &m_document);
    const Status built = dialogRegistry().run(DialogId::reportWizard, wizard);
    if (built == Status::userCancelled) {
        cancelled = yes;
        return m_addTypeInfoMembers ? m_addTypeInfoMembers() : S_OK;
    }
    RETURN_IF_FAILED(fromStatus(built));
    if (m_addTypeInfoMembers)
        RETURN_IF_FAILED(m_addTypeInfoMembers());
    // The new report groups where the options say, and its database fields are those of its own tables.
    report.setPerformGroupingOnServer(getDatabaseOptions().groupingOnServer, true);
    if (RDFieldManager* fields = report.getFieldManager())
        RETURN_IF_FAILED(fromStatus(fields->remapDatabaseFields()));
    return S_OK;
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
