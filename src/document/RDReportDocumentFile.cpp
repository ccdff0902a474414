// What a report document adds to opening and saving.
#include "document/RDReportDocument.h"

#include "document/ArchiveContents.h"
#include "document/Contents.h"
#include "document/DocumentMessages.h"
#include "document/OlderFileForms.h"
#include "document/legacy/LegacyReportFiles.h"
#include "document/RDReportSource.h"
#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorExceptions.h"
#include "support/files/CSFile.h"
#include "support/files/Storage.h"
#include "support/streams/CSArchive.h"
#include "support/strings/PathText.h"
#include "support/tracing/CSTraceScope.h"
#include "support/streams/SlipStreamId.h"
#include "support/user/MessageBoxes.h"

#include <algorithm>
#include <iterator>

namespace zentyr {

// Opening

Status RDReportDocument::openDocument(const std::wstring& path, OpenMode mode, OpenFrom from)
{
    CSTraceScope trace;
    trace.start(L"Load document");
    trace.logText(L"Document name", path);
    trace.logBool(L"Access mode will discard saved data", mode == OpenMode::discardSavedData);

    // Set before the load so that a version left by an earlier file can't be taken for this one's,
    // either in the test below or in reportSaveLoadError when the load fails.
    m_fileVersion = currentFileVersion;
    RETURN_IF_ERROR(CSDoc::openDocument(path, mode, from));
    // A subdocument stops here because finishOpening covers the whole document tree and is left to
    // the main document.
    if (isSubdocument())
        return Status::ok;
    if (m_fileVersion > currentFileVersion)
        showResourceMessageBox(DocumentText::designerCaption, DocumentText::laterVersion, MB_ICONINFORMATION);
    return finishOpening();
}

Status RDReportDocument::finishOpening()
{
    for (SubreportRole* subreport : m_definition->subreportObjects())
        subreport->refreshLinks();
    for (RDReportDocument* report : getDocumentTree())
        RETURN_IF_ERROR(report->finishLoadingDatabase());
    return Status::ok;
}

// The old contents go first, so a failure leaves the document without them. Only notAnOldReport
// leads on from the legacy reader to the compound file; any other failure is returned as it is.
Status RDReportDocument::reloadFromFile(const std::wstring& path)
{
    deleteContents();
    resetSummaryInfo();
    Status status = loadLegacyReportFile(*this, path, false);
    if (status == FileError::notAnOldReport) {
        // The first attempt's error is expected here and would otherwise stay recorded behind a
        // load that succeeds.
        clearCurrentError();
        status = copyIntoOwnStorage(path);
        if (succeeded(status))
            status = catchErrors([&] { return loadFromStorage(false); });
    }
    RETURN_IF_ERROR(status);
    setModified();
    return isSubdocument() ? Status::ok : finishOpening();
}

Status RDReportDocument::copyIntoOwnStorage(const std::wstring& path)
{
    IStorage* own = getRootStorage();
    ComPtr<IStorage> file;
    // CopyTo merges into the destination: a stream of the same name is replaced, while others
    // already there remain.
    if (!own || failed(openCompoundFile(path, file, STGM_READ | STGM_PRIORITY | STGM_SHARE_DENY_NONE)) ||
        FAILED(file->CopyTo(0, nullptr, nullptr, own))) {
        clearCurrentError();
        return reportError(Status::notSupported);
    }
    return Status::ok;
}

Status RDReportDocument::loadFromStorage(bool discardSavedData)
{
    return ContentsReader::read(*this, discardSavedData);
}

// The first two bytes choose the reader, which gets the file with those bytes already read. A
// shorter file leaves the form null and is reported like one with an unknown first word.
Status RDReportDocument::loadFlatFile(const std::wstring& path)
{
    CSFile file;
    RETURN_IF_ERROR(file.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone));
    std::uint16_t firstWord = 0;
    const OlderFileForm* form = nullptr;
    if (succeeded(file.readExactly(&firstWord, sizeof firstWord)))
        form = findOlderFileForm(firstWord, OlderFormPlace::flatFile);
    return form ? form->read(*this, file) : reportError(FileError::notAnOldReport);
}

// A failed open of a main document of a later version is put down to the version, whatever the
// status. Otherwise notAnOldReport and taggedContents get no message here, and the rest go to
// CSDoc.
void RDReportDocument::reportSaveLoadError(const std::wstring& path, Status status, FileOperation operation)
{
    if (operation == FileOperation::open && !isSubdocument() && m_fileVersion > currentFileVersion)
        showResourceMessageBox(DocumentText::designerCaption, DocumentText::laterVersionUnreadable, MB_ICONINFORMATION);
    else if (status != FileError::notAnOldReport && status != DocumentError::taggedContents)
        CSDoc::reportSaveLoadError(path, status, operation);
}

bool RDReportDocument::hasSlipStream(std::uint16_t id) const
{
    switch (static_cast<SlipStreamId>(id)) {
    case SlipStreamId::gridExtras:
    case SlipStreamId::reportStatePart:
    case SlipStreamId::reportIdentifiers: return true;
    // For a file of version 5.0a these three give false, from 5.0b on true. The ids above don't
    // depend on the version.
    case SlipStreamId::spareWords:
    case SlipStreamId::summaryPositions:
    case SlipStreamId::parameterLimits: return m_fileVersion >= FileVersion{5, 0, 'b'};
    default: return CSDoc::hasSlipStream(id);
    }
}

Status RDReportDocument::serialize(CSArchive& archive)
{
    if (archive.isStoring())
        return Status::notSupported;
    return ArchiveContentsReader::read(*this, archive, getOpenMode() == OpenMode::discardSavedData);
}

/// The schemas of objects that reports of version 5 stored, besides a plain document's.
constexpr std::uint16_t schemasOfEveryArchive[] = {1290, 1291, 1552};
/// Those that only reports of version 5.0b and later stored.
constexpr std::uint16_t schemasSince50b[] = {1282, 1292, 1537};

// The answer depends on m_fileVersion, so that must be known first. Schema 1291 passes for any
// version and 1537 from 5.0b on; under 5.0a, 1537 is left to CSDoc to accept or refuse.
bool RDReportDocument::acceptsSchema(std::uint16_t schema) const
{
    if (std::ranges::find(schemasOfEveryArchive, schema) != std::end(schemasOfEveryArchive))
        return true;
    if (m_fileVersion >= FileVersion{5, 0, 'b'} &&
        std::ranges::find(schemasSince50b, schema) != std::end(schemasSince50b))
        return true;
    return CSDoc::acceptsSchema(schema);
}

// The saved data must let go of the root storage before CSDoc releases it. reopenStorage goes the
// opposite way, since the storage has to be open again before it can be handed out.
void RDReportDocument::releaseStorage()
{
    m_savedData->closeFiles();
    m_savedData->holdGridStorage(nullptr);
    CSDoc::releaseStorage();
}

Status RDReportDocument::reopenStorage()
{
    RETURN_IF_ERROR(CSDoc::reopenStorage());
    m_savedData->holdGridStorage(getRootStorage());
    return Status::ok;
}

// Saving

Status RDReportDocument::saveToStorage()
{
    if (!m_definition)
        return reportError(Status::notSupported);
    // A host that saves into its own storage has not been through the check.
    if (!isSubdocument() && !m_savedData->hasDataSources())
        suspendSaveOptions();

    // The writer runs with the current version in place. The old one is kept for a save that fails
    // or only makes a copy.
    const FileVersion previousVersion = std::exchange(m_fileVersion, currentFileVersion);
    Status status = ContentsWriter::write(*this);
    endDatabaseSave();
    // What the check before a save found holds for that save alone, also one into a host's storage: the next save
    // checks again.
    restoreSaveOptions();
    m_isSavedDataChecked = false;
    // STGC_ONLYIFCURRENT makes the commit fail, rather than overwrite, if someone else has
    // committed changes to the storage since it was opened.
    if (succeeded(status))
        status = checkStorageResult(getRootStorage()->Commit(STGC_ONLYIFCURRENT));

    // After a copy the document still belongs to its old file, so it takes back that file's
    // version and leaves the encryption settings alone.
    if (failed(status) || getSaveKind() == SaveKind::copy) {
        m_fileVersion = previousVersion;
        return status;
    }
    if (streamSettings().encryptOnSave)
        streamSettings().encryptionOn = true;
    // The saved data now read from this file was written here enciphered, or copied from batches that were.
    streamSettings().batchesEnciphered = true;
    return status;
}

void RDReportDocument::suspendSaveOptions()
{
    if (m_saveOptions.data)
        m_suspendedSaveOptions = std::exchange(m_saveOptions, {});
}

void RDReportDocument::restoreSaveOptions()
{
    if (m_suspendedSaveOptions.data)
        m_saveOptions = std::exchange(m_suspendedSaveOptions, {});
}

// Options parked by an earlier check come back first, so that this one starts from the real
// choice. If the data isn't worth saving they are parked for the coming save. A failed check
// leaves the flag unset, and saveDocument checks again.
Status RDReportDocument::checkSavedDataBeforeSave()
{
    restoreSaveOptions();
    renumberParametersIfExhausted();
    bool isWorthSaving = false;
    RETURN_IF_ERROR(m_savedData->checkBeforeSave(isWorthSaving));
    if (!isWorthSaving)
        suspendSaveOptions();
    m_isSavedDataChecked = true;
    return Status::ok;
}

Status RDReportDocument::saveDocument(const std::wstring& path, SaveKind kind, OwnFile ownFile)
{
    updateViews(ViewHint::aboutToSave);
    const bool wasModified = std::exchange(m_isModifiedSinceLastSave, false);
    // Runs on every way out, also when the check below fails. The flag comes back only if it was
    // set before and the document still counts as modified.
    const ScopeExit finish([&] {
        m_isModifiedSinceLastSave = wasModified && isModified();
        m_isSavedDataChecked = false;
        restoreSaveOptions();
    });
    if (!isSubdocument() && !m_isSavedDataChecked)
        RETURN_IF_ERROR(checkSavedDataBeforeSave());

    // The locations of data files are stored relative to the report.
    setDatabaseReportPath(path);
    const Status status = CSDoc::saveDocument(path, kind, ownFile);
    // Data file locations must again be relative to the file the document keeps, which is the new
    // one only after a save that adopts it.
    if (failed(status) || kind == SaveKind::copy)
        setDatabaseReportPath(getPathName());
    RETURN_IF_ERROR(status);

    const Status confirmation = m_savedData->confirmSave(kind == SaveKind::adopt);
    if (failed(confirmation))
        reportStatus(confirmation);
    return confirmation;
}

Status RDReportDocument::saveWithDialog(const std::wstring& path, SaveKind kind)
{
    if (path.empty())
        return reportError(FileError::badPath);
    RDFileReportSource file(getPathName());
    RDReportSource& handler = m_handler ? *m_handler : file;

    const std::wstring previousPath = handler.getPath();
    // The source saves to its own path, so the new one must be set first. After a failure or a
    // copy the handler goes back to the file that the document still belongs to.
    handler.setPath(path);
    const Status status = handler.saveDocument(*this, kind);
    if (failed(status) || kind == SaveKind::copy)
        handler.setPath(previousPath);
    return status;
}

Status RDReportDocument::saveCommand()
{
    if (isSubdocument())
        return getMainDocument().saveCommand();
    std::wstring path = getPathName();
    if (path.empty() || isOpenedReadOnly())
        RETURN_IF_ERROR(promptForSavePath(*this, path));
    return saveWithDialog(path, SaveKind::adopt);
}

Status RDReportDocument::saveAs(const std::wstring& path)
{
    // Only the document's own file is adopted. Any other path gets a copy, and the document stays
    // with the file it has.
    const bool isOwnFile = !getPathName().empty() && pathsEqual(path, getPathName());
    return isOwnFile ? saveDocument(path, SaveKind::adopt, OwnFile::replaced) : saveDocument(path, SaveKind::copy);
}

Status RDReportDocument::saveAsCommand(const std::wstring& path, bool withSavedData, std::uint32_t flags)
{
    if (isSubdocument() || (flags != 0 && flags != reportFileFlags))
        return reportError(Status::notSupported);

    const SaveOptions options = m_saveOptions;
    // With withSavedData true, data off and nothing parked, the option is switched on for this
    // save alone. Parked options already ask for data. Passing false doesn't switch the option
    // off.
    const bool borrowsOption = withSavedData && !options.data && !m_suspendedSaveOptions.data;
    if (borrowsOption)
        setSaveDataWithReport(true);
    const bool isOwnFile = !getPathName().empty() && pathsEqual(path, getPathName());
    const Status status = saveWithDialog(path, isOwnFile ? SaveKind::adopt : SaveKind::copy);
    if (borrowsOption)
        m_saveOptions = options;

    // Hosts know a failed save by this one status. The real reason is its cause.
    return failed(status) ? reportError(FileError::sharingViolation, status) : Status::ok;
}

bool RDReportDocument::saveModified()
{
    if (isSubdocument() || !m_promptsToSave || !isAnyModified())
        return true;
    // A document of an earlier version goes to saveCommand without the question. A save that fails
    // gives false, just like Cancel in askToSave.
    return m_fileVersion < currentFileVersion ? succeeded(saveCommand()) : askToSave();
}

bool RDReportDocument::askToSave()
{
    std::wstring name = getDocumentName();
    if (name.empty())
        name = getTitle();
    if (name.empty())
        name = loadString(DocumentText::untitled);

    switch (
        showMessageBox(nullptr, formatMessageText(DocumentText::saveChanges, name, getTitle()), {}, MB_YESNOCANCEL)) {
    case IDYES: return succeeded(saveCommand());
    case IDNO: return true;
    default: return false;
    }
}

Status RDReportDocument::moveIntoSubdocumentStorage()
{
    constexpr std::uint16_t firstVersionWithStorage = 5;

    setPathName(isSubdocument() ? getParentDocument()->getPathName() : std::wstring());
    setModified();
    // A version 4 report, for example, has no storage to move: it takes the current version, and a
    // main document is then done. A subdocument goes on to have a storage made.
    if (m_fileVersion.major < firstVersionWithStorage) {
        m_fileVersion = currentFileVersion;
        if (!isSubdocument())
            return Status::ok;
    }

    // The storage that is to be made anew may be the very one that is open, so the contents go by way of another.
    ComPtr<IStorage> storage;
    RETURN_IF_ERROR(createTemporaryStorage(storage));
    // The interim copy is written without encryption. The setting goes back on before the status
    // is tested, so that an error can't leave it off.
    streamSettings().encryptOnSave = false;
    const Status status = writeInto(*storage, SaveKind::adopt);
    streamSettings().encryptOnSave = true;
    RETURN_IF_ERROR(status);
    // From here the document works on the temporary storage, which frees its own to be made anew.
    // If a later step fails, it stays on the temporary one.
    RETURN_IF_ERROR(adoptStorage(*storage));
    if (!isSubdocument())
        return Status::ok;

    ComPtr<IStorage> own;
    RETURN_IF_ERROR(createOwnStorage(own));
    RETURN_IF_ERROR(checkStorageResult(storage->CopyTo(0, nullptr, nullptr, own.get())));
    RETURN_IF_ERROR(checkStorageResult(own->Commit(STGC_DEFAULT)));
    return adoptStorage(*own);
}

} // namespace zentyr
