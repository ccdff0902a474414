// Starting, opening and saving a document, in a file or in a host's storage.
#include "document/CSDoc.h"

#include "document/DocumentMessages.h"
#include "support/pictures/CSLinkUpdate.h"
#include "support/pictures/CSOleItem.h"
#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorExceptions.h"
#include "support/files/CSTempFile.h"
#include "support/streams/StreamMessages.h"
#include "support/strings/PathText.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {

Status CSDoc::newDocument()
{
    deleteContents();
    resetSummaryInfo();
    m_summary->initForNewDocument();
    if (!m_parent) {
        releaseStorage();
        setPathName({});
        m_openMode = OpenMode::readWrite;
        m_isEmbedded = false;
    }
    RETURN_IF_ERROR(initNewDocument());
    setModified(false, true);
    return Status::ok;
}

// Opening

Status CSDoc::openDocument(const std::wstring& path, OpenMode mode, OpenFrom from)
{
    deleteContents();
    releaseStorage();
    resetSummaryInfo();
    setPathName(path);
    m_openMode = mode;
    m_isEmbedded = false;

    // A device is refused before anything is opened.
    const Status status =
        isReservedFileName(getFileTitle())
            ? reportError(StreamError::badVersion, reportError(DocumentError::failedToOpen, Status::ok, getFileTitle()))
            : catchErrors([&] { return loadFile(path, from); });
    if (failed(status)) {
        const CSErrorRef error = setCurrentErrorCode(status);
        deleteContents();
        releaseStorage();
        ignoreStatus(setCurrentError(error));
        if (m_reportsErrors)
            reportSaveLoadError(path, status, FileOperation::open);
    }
    return status;
}

Status CSDoc::loadFile(const std::wstring& path, OpenFrom from)
{
    if (StgIsStorageFile(path.c_str()) == S_FALSE)
        return loadFlatFile(path);

    // Opening a copy changes the mode.
    const bool discardSavedData = m_openMode == OpenMode::discardSavedData;
    m_temporaryCopy = from == OpenFrom::temporaryCopy ? std::make_unique<CSTempFile>() : nullptr;
    RETURN_IF_ERROR(openReportStorage(path, m_openMode, m_temporaryCopy.get(), m_storage));
    return load(discardSavedData);
}

Status CSDoc::load(bool discardSavedData)
{
    RETURN_IF_ERROR(loadFromStorage(discardSavedData));
    // Links are brought up to date from their sources; one whose source is gone is marked and keeps its picture.
    static_cast<void>(CSLinkUpdateDialog(m_oleItems, 0).doModal());
    markTreeUnmodified();
    return Status::ok;
}

void CSDoc::markTreeUnmodified()
{
    for (const auto& subdocument : m_subdocuments)
        subdocument->markTreeUnmodified();
    setModified(false, true);
}

void CSDoc::reportSaveLoadError(const std::wstring& path, Status, FileOperation operation)
{
    showMessageBox(nullptr, describeFileFailure(path, operation), {}, MB_ICONEXCLAMATION);
}

// Saving

Status CSDoc::saveDocument(const std::wstring& path, SaveKind kind, OwnFile ownFile)
{
    const Status status = catchErrors([&] { return writeFile(path, kind, ownFile); });
    if (failed(status))
        reportStatus(status);
    return status;
}

Status CSDoc::writeFile(const std::wstring& path, SaveKind kind, OwnFile ownFile)
{
    // A device's name is never written to: the platform would hand the report to the device, or fail for reasons
    // that do not name it.
    if (const std::wstring title = path.substr(path.find_last_of(L"\\/:") + 1); isReservedFileName(title))
        return reportError(DocumentError::deviceName, Status::ok, title);
    const bool isOwnFile = !m_path.empty() && pathsEqual(path, m_path);
    if (isOwnFile && isOpenedReadOnly() && ownFile == OwnFile::refusedWhenReadOnly) {
        // The refusal names the file for the host, as the translation of the storage's lock violation does.
        const Status status = reportError(FileError::lockViolation, reportOleError(STG_E_LOCKVIOLATION), path);
        if (m_reportsErrors)
            reportSaveLoadError(path, status, FileOperation::save);
        return status;
    }

    ReplacementFile replacement(path);
    {
        ComPtr<IStorage> storage;
        RETURN_IF_ERROR(replacement.explainFailure(replacement.create(storage)));
        RETURN_IF_ERROR(replacement.explainFailure(writeInto(*storage, isOwnFile ? SaveKind::adopt : kind)));
    }
    if (isOwnFile)
        return replaceOwnFile(replacement, ownFile);
    RETURN_IF_ERROR(replacement.replaceTarget());
    if (kind == SaveKind::copy)
        return Status::ok;
    setPathName(path);
    return adoptFile(path);
}

Status CSDoc::writeInto(IStorage& storage, SaveKind kind)
{
    const bool isElsewhere = &storage != m_storage.get();
    if (isElsewhere)
        m_previousStorage = std::exchange(m_storage, ComPtr<IStorage>(&storage));
    m_saveKind = kind;
    const ScopeExit restore([&] {
        if (isElsewhere)
            m_storage = std::exchange(m_previousStorage, {});
        m_saveKind = SaveKind::adopt;
    });

    m_summary->updateForSave();
    const Status status = saveToStorage();
    // An item saved into a new storage goes on with it only when the document goes on with what was written.
    const bool adopts = succeeded(status) && kind == SaveKind::adopt;
    for (CSOleItem* item : m_oleItems)
        static_cast<void>(item->commitItem(adopts));
    return status;
}

Status CSDoc::replaceOwnFile(ReplacementFile& replacement, OwnFile ownFile)
{
    releaseStorage();
    const Status status = replacement.replaceTarget();
    if (succeeded(status))
        return adoptFile(m_path);
    if (ownFile == OwnFile::replaced) {
        // The host hears why; the new file goes with the replacement, and the document holds its file again.
        const CSErrorRef error = getCurrentError();
        RETURN_IF_ERROR(reopenStorage());
        return setCurrentError(error);
    }

    // The old file is intact, but has been let go of. The work goes on in the new one.
    const CSErrorRef error = getCurrentError();
    const std::wstring wanted = m_path;
    setPathName(replacement.keep());
    if (m_reportsErrors)
        showResourceMessageBox(DocumentText::saveFailedCaption, DocumentText::savedElsewhere, MB_ICONEXCLAMATION,
                               wanted, m_path);
    RETURN_IF_ERROR(adoptFile(m_path));
    return setCurrentError(error);
}

Status CSDoc::adoptFile(const std::wstring& path)
{
    releaseStorage();
    m_temporaryCopy.reset();
    m_isEmbedded = false;
    m_openMode = OpenMode::readWrite;
    RETURN_IF_ERROR(openReportStorage(path, m_openMode, nullptr, m_storage));
    markTreeUnmodified();
    return reopenStorage();
}

// A host's storage

Status CSDoc::initNewInStorage(IStorage& storage)
{
    RETURN_IF_ERROR(newDocument());
    RETURN_IF_ERROR(adoptStorage(storage));
    m_isEmbedded = true;
    setModified();
    updateViews(ViewHint::none);
    return Status::ok;
}

Status CSDoc::openInStorage(IStorage& storage)
{
    deleteContents();
    resetSummaryInfo();
    setPathName({});
    m_openMode = OpenMode::readWrite;
    RETURN_IF_ERROR(adoptStorage(storage));
    if (const Status status = catchErrors([&] { return load(false); }); failed(status)) {
        deleteContents();
        releaseStorage();
        return status;
    }
    m_isEmbedded = true;
    updateViews(ViewHint::none);
    return Status::ok;
}

Status CSDoc::saveInStorage(IStorage& storage, bool sameAsLoad)
{
    RETURN_IF_ERROR(writeInto(sameAsLoad && m_storage ? *m_storage : storage, SaveKind::copy));
    if (sameAsLoad)
        markTreeUnmodified();
    return Status::ok;
}

Status CSDoc::moveToStorage(IStorage& storage)
{
    RETURN_IF_ERROR(writeInto(storage, SaveKind::adopt));
    markTreeUnmodified();
    return adoptStorage(storage);
}

Status CSDoc::saveCompleted(IStorage* storage)
{
    if (!storage)
        return Status::ok;
    setPathName({});
    m_isEmbedded = true;
    markTreeUnmodified();
    return adoptStorage(*storage);
}

// The storage

Status CSDoc::adoptStorage(IStorage& storage)
{
    ComPtr<IStorage> adopted(&storage);
    releaseStorage();
    m_storage = std::move(adopted);
    return reopenStorage();
}

Status CSDoc::ensureStorage()
{
    if (m_storage)
        return Status::ok;
    if (!m_parent)
        return createTemporaryStorage(m_storage);
    RETURN_IF_ERROR(m_parent->ensureStorage());
    // One that was detached while its parent was saved has no storage in the new file.
    return succeeded(openOwnStorage()) ? Status::ok : createOwnStorage(m_storage);
}

void CSDoc::releaseStorage()
{
    for (const auto& subdocument : m_subdocuments)
        subdocument->releaseStorage();
    for (CSOleItem* item : m_oleItems)
        static_cast<void>(item->handsOffStorage());
    m_storage.reset();
}

Status CSDoc::reopenStorage()
{
    if (!m_storage && !m_parent && !m_path.empty())
        RETURN_IF_ERROR(openReportStorage(m_path, m_openMode, nullptr, m_storage));
    RETURN_IF_ERROR(ensureStorage());
    // An item that the file does not hold yet (one made since the last save) keeps its storage in memory.
    for (CSOleItem* item : m_oleItems)
        static_cast<void>(item->saveCompleted());
    for (const auto& subdocument : m_subdocuments)
        RETURN_IF_ERROR(subdocument->reopenStorage());
    return Status::ok;
}

} // namespace zentyr
