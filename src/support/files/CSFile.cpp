#include "support/files/CSFile.h"

#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "support/files/TempFileOwners.h"
#include "support/strings/PathText.h"

#include <cwchar>
#include <random>

namespace zentyr {

namespace {

constexpr struct
{
    DWORD error;
    Status status;
} systemErrors[] = {
    {ERROR_FILE_NOT_FOUND, FileError::fileNotFound},
    {ERROR_NO_MORE_FILES, FileError::fileNotFound},
    {ERROR_PATH_NOT_FOUND, FileError::badPath},
    {ERROR_INVALID_DRIVE, FileError::badPath},
    {ERROR_INVALID_NAME, FileError::badPath},
    {ERROR_BAD_PATHNAME, FileError::badPath},
    {ERROR_BAD_NETPATH, FileError::badPath},
    {ERROR_BAD_NET_NAME, FileError::badPath},
    {ERROR_DIRECTORY, FileError::badPath},
    {ERROR_NOT_SAME_DEVICE, FileError::badPath},
    {ERROR_FILENAME_EXCED_RANGE, FileError::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, FileError::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, FileError::accessDenied},
    {ERROR_NETWORK_ACCESS_DENIED, FileError::accessDenied},
    {ERROR_WRITE_PROTECT, FileError::accessDenied},
    {ERROR_FILE_EXISTS, FileError::accessDenied},
    {ERROR_ALREADY_EXISTS, FileError::accessDenied},
    {ERROR_INVALID_HANDLE, FileError::invalidFile},
    {ERROR_CURRENT_DIRECTORY, FileError::removeCurrentDirectory},
    {ERROR_CANNOT_MAKE, FileError::directoryFull},
    {ERROR_SEEK, FileError::badSeek},
    {ERROR_NEGATIVE_SEEK, FileError::badSeek},
    {ERROR_SEEK_ON_DEVICE, FileError::badSeek},
    {ERROR_NOT_READY, FileError::hardwareError},
    {ERROR_CRC, FileError::hardwareError},
    {ERROR_READ_FAULT, FileError::hardwareError},
    {ERROR_WRITE_FAULT, FileError::hardwareError},
    {ERROR_IO_DEVICE, FileError::hardwareError},
    {ERROR_SHARING_VIOLATION, FileError::sharingViolation},
    {ERROR_LOCK_VIOLATION, FileError::lockViolation},
    {ERROR_DISK_FULL, FileError::diskFull},
    {ERROR_HANDLE_DISK_FULL, FileError::diskFull},
    {ERROR_HANDLE_EOF, FileError::endOfFile},
};

Status checkSystemCall(BOOL result)
{
    return result ? Status::ok : reportError(systemErrorToStatus(GetLastError()));
}

DWORD accessOf(OpenFlags flags)
{
    switch (flags & OpenFlags::accessMask) {
    case OpenFlags::read: return GENERIC_READ;
    case OpenFlags::write: return GENERIC_WRITE;
    default: return GENERIC_READ | GENERIC_WRITE;
    }
}

DWORD sharingOf(OpenFlags flags)
{
    switch (flags & OpenFlags::shareMask) {
    case OpenFlags::shareDenyWrite: return FILE_SHARE_READ;
    case OpenFlags::shareDenyRead: return FILE_SHARE_WRITE;
    case OpenFlags::shareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return 0;
    }
}

bool has(OpenFlags flags, OpenFlags bit)
{
    return (flags & bit) == bit;
}

DWORD dispositionOf(OpenFlags flags)
{
    if (!has(flags, OpenFlags::create))
        return OPEN_EXISTING;
    return has(flags, OpenFlags::noTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

std::wstring tempFolderFor(std::wstring_view givenFolder)
{
    const PathPieces pieces = splitPath(givenFolder);
    std::wstring folder = std::wstring(pieces.drive).append(pieces.directory);
    wchar_t systemFolder[MAX_PATH + 1] = {};
    if (folder.empty() && GetTempPathW(MAX_PATH + 1, systemFolder) <= MAX_PATH)
        folder = systemFolder;
    return folder;
}

/// A GUID where the path has room for one, else four hexadecimal digits.
std::wstring candidateName(std::size_t stemLength)
{
    constexpr std::size_t roomForGuid = 50;
    constexpr std::size_t longestPath = 256;
    constexpr unsigned largestShortName = 0x7FFF;

    // The GUID carries the key of this process, so that a later process knows the file for abandoned once it has gone.
    if (stemLength + roomForGuid < longestPath) {
        if (std::wstring guid = ownedFileGuid(); !guid.empty())
            return guid;
    }
    wchar_t name[roomForGuid] = {};
    std::swprintf(name, roomForGuid, L"%04x", std::random_device()() & largestShortName);
    return name;
}

/// Makes an empty file whose path begins with the stem, opened with `access` and shared with no one. Gives the Windows
/// error of the last attempt.
DWORD makeUniqueFile(const std::wstring& stem, DWORD access, KernelHandle& file, std::wstring& path,
                     std::wstring_view extension = L".tmp")
{
    constexpr int mostAttempts = 100;
    for (int attempt = 0; attempt < mostAttempts; ++attempt) {
        path = stem + candidateName(stem.size()) + std::wstring(extension);
        file.reset(CreateFileW(path.c_str(), access, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file)
            return ERROR_SUCCESS;
        if (const DWORD error = GetLastError(); error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return error;
    }
    return ERROR_FILE_EXISTS;
}

std::wstring defaultPrefix()
{
    constexpr std::size_t longestDefaultPrefix = 4;
    return std::wstring(resourceString(FileText::tempFilePrefix).substr(0, longestDefaultPrefix));
}

std::wstring uniqueStem(const std::wstring& folder, const std::wstring& prefix)
{
    return folder + L'~' + prefix;
}

Status createTempFile(std::wstring_view givenFolder, const std::wstring& prefix, std::wstring& path)
{
    const std::wstring folder = tempFolderFor(givenFolder);
    KernelHandle file;
    const DWORD error = makeUniqueFile(uniqueStem(folder, prefix), GENERIC_READ | GENERIC_WRITE, file, path);
    if (error == ERROR_SUCCESS)
        return Status::ok;
    if (error == ERROR_FILE_EXISTS)
        return reportError(FileError::alreadyExists);
    if (!givenFolder.empty())
        return createTempFile({}, prefix, path);

    wchar_t systemName[MAX_PATH];
    if (!GetTempFileNameW(folder.c_str(), prefix.c_str(), 0, systemName))
        return reportError(FileError::generic);
    path = systemName;
    return Status::ok;
}

} // namespace

Status systemErrorToStatus(DWORD error)
{
    for (const auto& entry : systemErrors) {
        if (entry.error == error)
            return entry.status;
    }
    return FileError::generic;
}

Status CSFile::openFile(const std::wstring& path, OpenFlags flags)
{
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, !has(flags, OpenFlags::noInherit)};
    KernelHandle handle(CreateFileW(path.c_str(), accessOf(flags), sharingOf(flags), &security, dispositionOf(flags),
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    RETURN_IF_ERROR(checkSystemCall(static_cast<bool>(handle)));
    m_path = path;
    m_handle = std::move(handle);
    m_position.store(0, std::memory_order_relaxed); // a new handle stands at the start
    return Status::ok;
}

Status createUniqueFile(std::wstring_view folder, KernelHandle& file, std::wstring& path, std::wstring_view extension)
{
    const PathPieces pieces = splitPath(folder);
    const std::wstring stem = uniqueStem(std::wstring(pieces.drive).append(pieces.directory), defaultPrefix());
    const DWORD error = makeUniqueFile(stem, GENERIC_READ | GENERIC_WRITE | DELETE, file, path, extension);
    return error == ERROR_SUCCESS ? Status::ok : reportError(systemErrorToStatus(error));
}

Status CSFile::openTempFile(std::wstring_view folder, OpenFlags flags, std::wstring_view prefix)
{
    std::wstring path;
    RETURN_IF_ERROR(createTempFile(folder, prefix.empty() ? defaultPrefix() : std::wstring(prefix), path));
    const Status status = openFile(path, flags | OpenFlags::create);
    if (failed(status))
        DeleteFileW(path.c_str());
    return status;
}

Status CSFile::close()
{
    m_handle.reset();
    forgetPosition();
    return Status::ok;
}

Status CSFile::duplicate(std::unique_ptr<CSFileBase>& copy, OpenFlags flags)
{
    copy.reset();
    auto file = std::make_unique<CSFile>();
    RETURN_IF_ERROR(
        file->openFile(m_path, flags == OpenFlags{} ? OpenFlags::readWrite | OpenFlags::shareDenyNone : flags));
    copy = std::move(file);
    return Status::ok;
}

Status CSFile::readData(void* buffer, std::uint32_t count, std::uint32_t& actual)
{
    DWORD bytesRead = 0;
    const BOOL done = ReadFile(m_handle.get(), buffer, count, &bytesRead, nullptr);
    movePositionOn(done, bytesRead);
    RETURN_IF_ERROR(checkSystemCall(done));
    actual = bytesRead;
    return Status::ok;
}

Status CSFile::writeData(const void* bytes, std::uint32_t count)
{
    DWORD written = 0;
    const BOOL done = WriteFile(m_handle.get(), bytes, count, &written, nullptr);
    movePositionOn(done, written);
    RETURN_IF_ERROR(checkSystemCall(done));
    return written == count ? Status::ok : reportError(FileError::diskFull);
}

Status CSFile::moveTo(std::uint32_t position)
{
    if (m_position.load(std::memory_order_relaxed) == position)
        return Status::ok;
    const BOOL done = SetFilePointerEx(m_handle.get(), {.QuadPart = position}, nullptr, FILE_BEGIN);
    m_position.store(done ? position : positionNotKnown, std::memory_order_relaxed);
    return checkSystemCall(done);
}

Status CSFile::changeLength(std::uint32_t length)
{
    RETURN_IF_ERROR(moveTo(length));
    return checkSystemCall(SetEndOfFile(m_handle.get()));
}

std::uint64_t CSFile::currentPosition() const
{
    if (const std::uint64_t known = m_position.load(std::memory_order_relaxed); known != positionNotKnown)
        return known;
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(m_handle.get(), {}, &position, FILE_CURRENT))
        return unknown;
    m_position.store(position.QuadPart, std::memory_order_relaxed);
    return position.QuadPart;
}

void CSFile::movePositionOn(bool done, std::uint32_t count)
{
    const std::uint64_t position = m_position.load(std::memory_order_relaxed);
    m_position.store(done && position != positionNotKnown ? position + count : positionNotKnown,
                     std::memory_order_relaxed);
}

std::uint64_t CSFile::currentLength() const
{
    LARGE_INTEGER length{};
    return GetFileSizeEx(m_handle.get(), &length) ? length.QuadPart : unknown;
}

} // namespace zentyr
