/*
 * Carries the host's save and storage calls to the report's document. SaveAs, Save and doFullSave
 * work on m_document itself, while doSaveCopyAs and handsOffStorage ask the outer automation
 * object for IPersistStorage and go through that. A storage or stream handed out carries a
 * reference that the host must release; a storage handed in is queried for IStorage and held by a
 * ComPtr for the length of the call.
 */
#include "designer/interfaces/report/DesignerStorageMembers.h"

#include "designer/interfaces/ReportSaveAs.h"
#include "document/RDReportDocument.h"
#include "support/com/ComErrors.h"

namespace zentyr {

HRESULT DesignerStorageMembers::SaveAs()
{
    // A cancelled dialog is an error here, unlike in the members that open the other dialogs.
    return call(
        [&](RDReportDefinition&) { return fromStatus(saveReportAsChosenFile(m_document, m_environment.get())); });
}

// The interface pointer travels as an integer. A report without a root storage gives 0 and S_OK,
// so the host must test the value and not just the result.
HRESULT DesignerStorageMembers::getStorage(UINT_PTR* storage)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!storage)
            return E_POINTER;
        *storage = 0;
        if (IStorage* own = m_document.getRootStorage()) {
            own->AddRef();
            *storage = reinterpret_cast<UINT_PTR>(own);
        }
        return S_OK;
    });
}

HRESULT DesignerStorageMembers::Save(IUnknown* given)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!given)
            return E_POINTER;
        ComPtr<IStorage> storage;
        RETURN_IF_FAILED(given->QueryInterface(IID_IStorage, storage.putVoid()));
        RETURN_IF_FAILED(fromStatus(m_document.moveToStorage(*storage)));
        // Cleared only once the move has succeeded; a failure returns before this line.
        m_document.setModified(false);
        return S_OK;
    });
}

HRESULT DesignerStorageMembers::doSaveCopyAs(IUnknown* given)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!given)
            return E_POINTER;
        ComPtr<IStorage> storage;
        RETURN_IF_FAILED(given->QueryInterface(IID_IStorage, storage.putVoid()));
        // A copy through the report's own persistence, so that the report keeps its storage and its state.
        ComPtr<IPersistStorage> persist;
        RETURN_IF_FAILED(outer().QueryInterface(IID_IPersistStorage, persist.putVoid()));
        // FALSE is the fSameAsLoad argument: the target is not the storage that the report was
        // loaded from.
        return persist->Save(storage.get(), FALSE);
    });
}

HRESULT DesignerStorageMembers::handsOffStorage()
{
    return call([&](RDReportDefinition&) -> HRESULT {
        ComPtr<IPersistStorage> persist;
        RETURN_IF_FAILED(outer().QueryInterface(IID_IPersistStorage, persist.putVoid()));
        return persist->HandsOffStorage();
    });
}

HRESULT DesignerStorageMembers::doFullSave()
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // A cancel of the check before saving does not stop the save. A save into a storage that has been through
        // the check since the last change does not ask again.
        if (!m_document.isSubdocument() && !m_document.getFullSaveFlag())
            (void)m_document.checkSavedDataBeforeSave();
        // Without a root storage nothing is written. A failed save is passed to reportEvent, and
        // the host gets S_OK in that case too.
        if (IStorage* own = m_document.getRootStorage())
            if (const Status status = m_document.saveInStorage(*own, true); failed(status))
                m_document.reportEvent(status);
        return S_OK;
    });
}

HRESULT DesignerStorageMembers::IsFileVersionCompatible(VARIANT_BOOL* compatible)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!compatible)
            return E_POINTER;
        // Major and minor must both match: if the current version were 9.2, a file of 9.1 would
        // not be compatible.
        const FileVersion version = m_document.getFileVersion();
        *compatible = flag(version.major == currentFileVersion.major && version.minor == currentFileVersion.minor,
                           automationTrue);
        return S_OK;
    });
}

HRESULT DesignerStorageMembers::getReportInfoStream(IUnknown** stream)
{
    static constexpr wchar_t reportInfoStream[] = L"ReportInfo";
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!stream)
            return E_POINTER;
        *stream = nullptr;
        // A report with no storage gives the same error as a storage without the stream,
        // STG_E_FILENOTFOUND. The output is already null by then.
        IStorage* own = m_document.getRootStorage();
        if (!own)
            return fromStatus(statusFromHResult(STG_E_FILENOTFOUND));
        // OpenStream requires exclusive sharing, so a second opening fails while the first stream
        // is still held.
        ComPtr<IStream> opened;
        const HRESULT result =
            own->OpenStream(reportInfoStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, opened.put());
        if (FAILED(result))
            return fromStatus(statusFromHResult(result));
        *stream = opened.detach();
        return S_OK;
    });
}

HRESULT DesignerStorageMembers::changeSummaryInfo(UINT window)
{
    return call([&](RDReportDefinition&) {
        return m_document.isSubdocument() ? E_NOTIMPL : openDialog(DialogId::documentProperties, window);
    });
}

} // namespace zentyr
