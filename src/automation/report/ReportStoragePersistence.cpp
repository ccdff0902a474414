/*
 * Lets a container start, save and release the report through IPersistStorage, with the document
 * doing the actual storage work. InitNew and Load both run through startIn, which accepts only a
 * document without a definition, gives the report an application and then runs the step that
 * differs. Save may first have the saved data checked, and uses the document's full-save flag to
 * avoid asking twice. Calls that can fail in the document run inside automationCall, and a failed
 * Status is turned into a COM error for IPersistStorage.
 */
#include "automation/report/ReportStoragePersistence.h"

#include "automation/application/CMApplication.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "framework/ComObject.h"
#include "model/RDReportDefinition.h"
#include "support/com/AutomationCall.h"
#include "support/com/ComErrors.h"

namespace zentyr {

ReportStoragePersistence::ReportStoragePersistence(CMReport& report) : InnerObject(*report.identity()), m_report(report)
{}

ReportStoragePersistence::~ReportStoragePersistence() = default;

HRESULT ReportStoragePersistence::GetClassID(CLSID* classId)
{
    if (!classId)
        return E_POINTER;
    *classId = CLSID_Report;
    return S_OK;
}

// Both answers are success codes, so a caller has to compare with S_OK; SUCCEEDED would be true
// for an unchanged report too.
HRESULT ReportStoragePersistence::IsDirty()
{
    return automationCall(__uuidof(IPersistStorage), [&] { return m_report.document().isModified() ? S_OK : S_FALSE; });
}

HRESULT ReportStoragePersistence::joinApplication()
{
    ComPtr<CMApplication> application = makeComObject<CMApplication>();
    if (!application)
        return E_OUTOFMEMORY;
    m_report.setApplication(*application);
    return S_OK;
}

HRESULT ReportStoragePersistence::startIn(IStorage* storage, const std::function<Status(RDReportDocument&)>& start)
{
    return automationCall(__uuidof(IPersistStorage), [&]() -> HRESULT {
        if (!storage)
            return E_POINTER;
        RDReportDocument& document = m_report.document();
        // A report is started once: a second InitNew or Load, or one after the other, is refused
        // before the application or the document is touched.
        if (document.getReportDefinition())
            return CO_E_ALREADYINITIALIZED;
        // The application is set before start runs, so the document is already part of one while
        // it is created or read.
        RETURN_IF_FAILED(joinApplication());
        if (const Status status = start(document); failed(status))
            return comErrorFromStatus(__uuidof(IPersistStorage), status);
        return S_OK;
    });
}

HRESULT ReportStoragePersistence::InitNew(IStorage* storage)
{
    return startIn(storage, [&](RDReportDocument& document) {
        RETURN_IF_ERROR(document.initNewInStorage(*storage));
        // The container lays the report out itself.
        if (RDReportDefinition* report = document.getReportDefinition())
            report->removeAllAreas();
        return Status::ok;
    });
}

HRESULT ReportStoragePersistence::Load(IStorage* storage)
{
    return startIn(storage, [&](RDReportDocument& document) { return document.openInStorage(*storage); });
}

HRESULT ReportStoragePersistence::Save(IStorage* storage, BOOL sameAsLoad)
{
    return automationCall(__uuidof(IPersistStorage), [&]() -> HRESULT {
        RDReportDocument& document = m_report.document();
        if (!document.getReportDefinition() || !storage)
            return E_POINTER;
        // Only a save back into the same storage can be skipped. A different storage does not hold
        // the report yet, so it is written even when nothing has changed.
        if (sameAsLoad && !document.isModified())
            return S_OK;
        // Subdocuments are not asked about, and neither is a document whose flag is set already.
        if (!document.getFullSaveFlag() && !document.isSubdocument()) {
            const Status checked = document.checkSavedDataBeforeSave();
            // A cancel by the user ends the save with success and nothing written. The flag stays
            // unset, so the next save asks again.
            if (checked == Status::userCancelled)
                return S_OK;
            if (failed(checked))
                return comErrorFromStatus(__uuidof(IPersistStorage), checked);
            document.setFullSaveFlag(true);
        }
        if (const Status status = document.saveInStorage(*storage, sameAsLoad != FALSE); failed(status))
            return comErrorFromStatus(__uuidof(IPersistStorage), status);
        return S_OK;
    });
}

HRESULT ReportStoragePersistence::SaveCompleted(IStorage* storage)
{
    return automationCall(__uuidof(IPersistStorage), [&]() -> HRESULT {
        // The storage is passed on without a null test, because under IPersistStorage null is a
        // valid argument here: it means that the storage has not been replaced.
        if (const Status status = m_report.document().saveCompleted(storage); failed(status))
            return comErrorFromStatus(__uuidof(IPersistStorage), status);
        return S_OK;
    });
}

HRESULT ReportStoragePersistence::HandsOffStorage()
{
    // The saved data of the report and of its subreports lets its streams go with the storage.
    return automationCall(__uuidof(IPersistStorage), [&] { m_report.document().releaseStorage(); });
}

} // namespace zentyr
