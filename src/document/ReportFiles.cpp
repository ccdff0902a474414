/*
 * Opens a report's compound file and saves a new one over it through a temporary neighbour.
 * Opening first walks the file's structure, then tries the modes in openInMode, where a read-only
 * open prefers a copy in memory to the file itself. Failures travel as HRESULTs until
 * openReportStorage records them, and describeFileFailure later looks the code up in the current
 * error. ReplacementFile is used in order: create, write and release the storage, then
 * replaceTarget or keep; if neither succeeds, its destructor removes the file.
 */
#include "document/ReportFiles.h"

#include "document/DocumentMessages.h"
#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileAttributeSnapshot.h"
#include "support/files/CompoundFileCheck.h"
#include "support/files/CSTempFile.h"
#include "support/files/FileLockBytes.h"
#include "support/files/ReplaceFailure.h"
#include "support/files/TempFileOwners.h"
#include "support/files/Storage.h"
#include "support/strings/PathText.h"
#include "support/strings/StringTable.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zentyr {

namespace {

constexpr DWORD ownerMode = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE;
constexpr DWORD sharedReadMode = STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_NONE;
constexpr DWORD exclusiveReadMode = STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE;
constexpr DWORD privateMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// A locked file is tried ten times with nine pauses of 100 ms between them, so one round of
// retries sleeps for at most 900 ms.
constexpr std::uint32_t largestFileInMemory = 0x100000;
constexpr int openAttempts = 10;
constexpr DWORD retryPauseMs = 100;

// Decides which failures are worth another try. Any other result, a sharing violation included,
// ends the retries at once.
bool isLocked(HRESULT result)
{
    return result == STG_E_ACCESSDENIED || result == STG_E_LOCKVIOLATION;
}

HRESULT openFileStorage(const std::wstring& path, DWORD mode, ComPtr<IStorage>& storage)
{
    return StgOpenStorage(path.c_str(), nullptr, mode, nullptr, 0, storage.put());
}

Status copyInto(CSTempFile& copy, const std::wstring& path)
{
    CSFile source;
    RETURN_IF_ERROR(source.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone));
    RETURN_IF_ERROR(copy.openTempFile());
    constexpr std::uint32_t bufferSize = 64512;
    std::vector<std::byte> buffer(bufferSize);
    // The count starts at the buffer size only to enter the loop, and a short read ends it. A file
    // of 129024 bytes takes three reads: 64512, 64512 and 0.
    for (std::uint32_t count = bufferSize; count == bufferSize;) {
        RETURN_IF_ERROR(source.read(buffer.data(), bufferSize, count));
        RETURN_IF_ERROR(copy.write(buffer.data(), count));
    }
    return copy.close();
}

HRESULT openInMode(const std::wstring& path, OpenMode& mode, CSTempFile* copy, ComPtr<IStorage>& storage)
{
    if (mode == OpenMode::readWrite) {
        // The caller's mode is changed before the second open, so it reads sharedRead even if that
        // open fails too.
        if (SUCCEEDED(openFileStorage(path, ownerMode, storage)))
            return S_OK;
        mode = OpenMode::sharedRead;
        return openFileStorage(path, sharedReadMode, storage);
    }

    if (copy) {
        if (failed(copyInto(*copy, path)))
            return E_FAIL;
        const HRESULT result = openFileStorage(copy->getPath(), privateMode, storage);
        // The copy belongs to this document alone, so it can be written whatever mode was asked
        // for. If the copy was made but does not open, exclusiveRead returns that failure, while
        // the other modes go on to the original file.
        if (SUCCEEDED(result))
            mode = OpenMode::readWrite;
        if (SUCCEEDED(result) || mode == OpenMode::exclusiveRead)
            return result;
    }

    if (mode != OpenMode::exclusiveRead)
        return openStorageWithRetry(path, sharedReadMode, storage);
    // The starting value only lets the loop begin. Each pass is itself a full round of ten
    // attempts, so a file that stays locked is tried up to a hundred times, with about nine
    // seconds of pauses.
    HRESULT result = STG_E_LOCKVIOLATION;
    for (int pass = 0; pass < openAttempts && isLocked(result); ++pass)
        result = openStorageWithRetry(path, exclusiveReadMode, storage);
    return result;
}

/// Structured storage can loop without end on a damaged file, so the file's structure is walked first. A file that
/// cannot be read is left to the open, which says why.
bool isWalkable(const std::wstring& path)
{
    CSFile file;
    if (failed(file.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone)))
        return true;
    const std::uint64_t size = file.getLength();
    return isWalkableCompoundFile(size, [&](std::uint64_t offset, std::span<std::byte> bytes) {
        // The walk follows offsets taken from the file, which may be damaged, so a range that ends
        // past the file's length is refused before any seek.
        return offset + bytes.size() <= size && succeeded(file.seekTo(static_cast<std::uint32_t>(offset))) &&
               succeeded(file.readExactly(bytes.data(), bytes.size()));
    });
}

// StringId::none means that there is no wording of its own for the code; describeFileFailure then
// uses the text that the error carries.
StringId messageForResult(HRESULT result, FileOperation operation)
{
    switch (result) {
    case STG_E_FILENOTFOUND:
    case STG_E_PATHNOTFOUND: return DocumentText::cannotFind;
    case STG_E_MEDIUMFULL: return DocumentText::diskFull;
    case STG_E_SHAREVIOLATION:
    case STG_E_LOCKVIOLATION:
    case STG_E_ACCESSDENIED:
        return operation == FileOperation::save ? DocumentText::unableToWrite : DocumentText::unableToRead;
    case STG_E_READFAULT: return DocumentText::readFault;
    case STG_E_WRITEFAULT: return DocumentText::writeFault;
    default: return StringId::none;
    }
}

} // namespace

bool isReservedFileName(std::wstring_view fileName)
{
    // The platform takes a device's name whatever follows its first point, and blanks before that point for nothing:
    // "nul.txt" is the device as "nul.rpt" is, and reading "aux.dat" waited for the device for ever.
    const std::wstring name = toLower(fileName.substr(0, fileName.find(L'.')));
    std::wstring_view stem = name;
    while (stem.ends_with(L' '))
        stem.remove_suffix(1);

    constexpr std::wstring_view devices[] = {L"con", L"aux", L"prn", L"clock$", L"nul"};
    // A port is exactly three letters and one digit: "com1.rpt" gives the stem "com1" and is
    // reserved, while "com10.rpt" gives five characters and is not.
    const bool isPort = stem.size() == 4 && (stem.starts_with(L"lpt") || stem.starts_with(L"com")) && isDigit(stem[3]);
    return isPort || std::ranges::find(devices, stem) != std::end(devices);
}

HRESULT openStorageFromMemory(const std::wstring& path, DWORD mode, ComPtr<IStorage>& storage)
{
    // STGM_READ is zero and cannot be tested for, so the writing bits are. Changes to a copy in
    // memory would never reach the file.
    if (mode & (STGM_WRITE | STGM_READWRITE))
        return STG_E_INVALIDFLAG;

    CSFile file;
    // A file of exactly 1048576 bytes is still accepted. The result code matters little to
    // openStorageWithRetry, which takes any failure here as the sign to open the file itself.
    if (failed(file.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone)) ||
        file.getLength() > largestFileInMemory)
        return STG_E_INSUFFICIENTMEMORY;
    std::vector<std::byte> bytes(file.getLength());
    if (failed(file.readExactly(bytes.data(), bytes.size())))
        return STG_E_INSUFFICIENTMEMORY;

    ComPtr<ILockBytes> memory;
    // TRUE hands the memory block to the byte array, which frees it when its last reference goes;
    // the storage opened on it holds one.
    RETURN_IF_FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, memory.put()));
    RETURN_IF_FAILED(memory->WriteAt({}, bytes.data(), static_cast<ULONG>(bytes.size()), nullptr));
    return StgOpenStorageOnILockBytes(memory.get(), nullptr, privateMode, nullptr, 0, storage.put());
}

HRESULT openStorageWithRetry(const std::wstring& path, DWORD mode, ComPtr<IStorage>& storage)
{
    for (int attempt = 1;; ++attempt) {
        if (SUCCEEDED(openStorageFromMemory(path, mode, storage)))
            return S_OK;
        const HRESULT result = openFileStorage(path, mode, storage);
        if (!isLocked(result) || attempt == openAttempts)
            return result;
        Sleep(retryPauseMs);
    }
}

Status openReportStorage(const std::wstring& path, OpenMode& mode, CSTempFile* copy, ComPtr<IStorage>& storage)
{
    if (!isWalkable(path))
        return reportOleError(STG_E_DOCFILECORRUPT);
    const HRESULT result = openInMode(path, mode, copy, storage);
    return SUCCEEDED(result) ? Status::ok : reportOleError(result);
}

std::wstring describeFileFailure(const std::wstring& path, FileOperation operation)
{
    CSErrorRef error = getCurrentError();
    // Outer errors only add context. The result code of structured storage is expected in the
    // innermost cause.
    while (error && error->cause())
        error = error->cause();
    const auto* storageError = dynamic_cast<const CSOleErrorInfo*>(error.get());
    if (!storageError)
        return formatMessageText(operation == FileOperation::save ? DocumentText::failedToSave
                                                                  : messageId(DocumentError::failedToOpen));

    const StringId message = messageForResult(storageError->result(), operation);
    if (message == StringId::none)
        return storageError->insertText();
    // Only the file name is shown: "C:\a\b.rpt" gives "b.rpt". Without a separator npos + 1 wraps
    // to 0, and the whole path is used.
    return formatMessageText(message, path.substr(path.find_last_of(L"\\/:") + 1));
}

ReplacementFile::~ReplacementFile()
{
    const bool deletedByClosing = m_deletedOnClose;
    // The handle closes first: that alone removes a file marked for deletion, and an unmarked one
    // is then deleted by name. An empty path means that replaceTarget or keep has given the file
    // up.
    m_file.reset();
    if (!m_path.empty() && !deletedByClosing)
        DeleteFileW(m_path.c_str());
}

Status ReplacementFile::create(ComPtr<IStorage>& storage)
{
    // The file is made in the target's own folder, so that the later rename stays on one volume.
    const PathPieces pieces = splitPath(m_target);
    const std::wstring folder = std::wstring(pieces.drive).append(pieces.directory);
    // What saves of processes that were killed left beside the target goes first.
    if (!folder.empty())
        sweepAbandonedTempFiles(folder);
    RETURN_IF_ERROR(createUniqueFile(folder, m_file, m_path));
    // Where the file system cannot do this, the destructor deletes the file, as far as it runs.
    m_deletedOnClose = setDeletedOnClose(true);
    m_bytes = makeComObject<FileLockBytes>(m_file.get(), m_path);
    return createCompoundFile(*m_bytes, storage);
}

Status ReplacementFile::explainFailure(Status status) const
{
    if (failed(status) && m_bytes && m_bytes->hasFoundDiskFull())
        return reportError(FileError::diskFull, Status::ok, m_target);
    return status;
}

bool ReplacementFile::setDeletedOnClose(bool deleted)
{
    FILE_DISPOSITION_INFO disposition{.DeleteFile = deleted};
    return SetFileInformationByHandle(m_file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

bool ReplacementFile::renameOntoTarget()
{
    const std::size_t nameBytes = m_target.size() * sizeof(wchar_t);
    // The structure already has room for one character, so the zeroed buffer leaves a terminator
    // after the name. A target of 10 characters adds 20 bytes, and FileNameLength counts those 20
    // without the terminator.
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, m_target.data(), nameBytes);
    return SetFileInformationByHandle(m_file.get(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size()));
}

std::wstring ReplacementFile::keep()
{
    if (m_file && m_deletedOnClose)
        m_deletedOnClose = !setDeletedOnClose(false);
    m_file.reset();
    return std::exchange(m_path, {});
}

Status ReplacementFile::replaceTarget()
{
    // Where the target is new, or its file system keeps no access rights, there is nothing to take over.
    CSFileAttributeSnapshot attributes;
    // Captured before the rename, which does away with the old target and its attributes.
    ignoreStatus(attributes.capture(m_target));
    // The contents are flushed before the file takes the report's name. The deletion mark must go
    // as well, or closing the handle would delete the new report. On failure here the target is
    // untouched and the destructor still cleans up.
    if (!FlushFileBuffers(m_file.get()) || (m_deletedOnClose && !setDeletedOnClose(false)))
        return reportError(systemErrorToStatus(GetLastError()), m_target);
    m_deletedOnClose = false;
    // The file is renamed through its handle; where the file system cannot do that, it is closed and moved.
    const bool renamed = renameOntoTarget();
    m_file.reset();
    if (!renamed && !MoveFileExW(m_path.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return reportReplaceFailure(m_target, GetLastError());
    // The file now bears the target's name, so the destructor has nothing left to delete. The
    // report is already in place, which is why a failure to apply the attributes does not fail the
    // save.
    m_path.clear();
    ignoreStatus(attributes.apply(m_target));
    return Status::ok;
}

} // namespace zentyr
