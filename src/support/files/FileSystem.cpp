/*
 * Copies, moves, renames and deletes whole files, with a slower way in reserve where the system's
 * first answer is a refusal. moveFile tries a rename, then a copy staged under a temporary name
 * beside the target; copyFile tries the system's copy, then one made chunk by chunk. removeFile
 * and renameFile report the Windows error as a status, while the functions that return a bool say
 * only whether they worked.
 */
#include "support/files/FileSystem.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSCurrentDirectory.h"
#include "support/files/CSTempFile.h"
#include "support/strings/PathText.h"

#include <vector>

namespace zentyr {

namespace {

SYSTEMTIME toLocalTime(FILETIME time, FILETIME fallback)
{
    // A file time of zero means that the file system keeps no such time. If the conversion below
    // fails, the result stays all zeros.
    if (time.dwLowDateTime == 0 && time.dwHighDateTime == 0)
        time = fallback;
    FILETIME local{};
    SYSTEMTIME result{};
    if (FileTimeToLocalFileTime(&time, &local))
        FileTimeToSystemTime(&local, &result);
    return result;
}

/// For a target that the system's copy refuses to replace, such as one that another program is reading.
Status copyByHand(const std::wstring& sourcePath, const std::wstring& targetPath)
{
    constexpr std::uint32_t chunkSize = 65536;

    CSFile source;
    CSFile target;
    // The source is opened before the target is created, so a source that cannot be opened leaves
    // the target alone.
    RETURN_IF_ERROR(source.openFile(sourcePath, OpenFlags::read | OpenFlags::shareDenyWrite));
    RETURN_IF_ERROR(target.openFile(targetPath, OpenFlags::create | OpenFlags::readWrite | OpenFlags::shareDenyWrite));

    std::vector<std::byte> chunk(chunkSize);
    // The length is taken once, before the first read. The last chunk is usually shorter: 150000
    // bytes go as 65536, 65536 and 18928.
    for (const std::uint32_t length = source.getLength(); source.getPosition() < length;) {
        std::uint32_t actual = 0;
        RETURN_IF_ERROR(source.read(chunk.data(), chunkSize, actual));
        RETURN_IF_ERROR(target.write(chunk.data(), actual));
    }
    // The status of closing is the result, so a failure there counts as a failed copy.
    return target.close();
}

/// A name that no file has, in the folder of a path if that can be written; empty on failure.
std::wstring unusedNameBeside(const std::wstring& path)
{
    CSTempFile file;
    return succeeded(file.openTempFile(path)) ? file.getPath() : std::wstring();
}

// Without MOVEFILE_COPY_ALLOWED, a move to another volume fails here, and the callers then copy
// instead.
bool renameOver(const std::wstring& source, const std::wstring& target)
{
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
}

/// Copies beside the target first, so that a copy that fails half way leaves the target as it was.
bool copyOver(const std::wstring& source, const std::wstring& target)
{
    const std::wstring staged = unusedNameBeside(target);
    if (staged.empty())
        return false;
    // By the time the target is touched, the source has been read in full. Only if the rename is
    // refused is the target itself written over, from the staged copy.
    const bool copied = copyFile(source, staged) && (renameOver(staged, target) || copyFile(staged, target));
    // The copy of a read-only source is read-only too.
    SetFileAttributesW(staged.c_str(), FILE_ATTRIBUTE_NORMAL);
    // After a successful rename the staged name is already gone and this does nothing; otherwise
    // it removes the staged copy.
    DeleteFileW(staged.c_str());
    return copied;
}

} // namespace

bool fileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool getFileTimes(const std::wstring& path, FileTimes& times)
{
    WIN32_FIND_DATAW match;
    // The times come from the folder's entry, so the file need not be opened and one that another
    // program holds still gives them.
    const FindHandle search(FindFirstFileW(path.c_str(), &match));
    if (!search)
        return false;
    times.created = toLocalTime(match.ftCreationTime, match.ftLastWriteTime);
    times.accessed = toLocalTime(match.ftLastAccessTime, match.ftLastWriteTime);
    times.modified = toLocalTime(match.ftLastWriteTime, match.ftLastWriteTime);
    return true;
}

bool copyFile(const std::wstring& source, const std::wstring& target)
{
    return CopyFileW(source.c_str(), target.c_str(), FALSE) || succeeded(copyByHand(source, target));
}

Status removeFile(const std::wstring& path)
{
    return DeleteFileW(path.c_str()) ? Status::ok : reportError(systemErrorToStatus(GetLastError()));
}

Status renameFile(const std::wstring& oldPath, const std::wstring& newPath)
{
    return MoveFileW(oldPath.c_str(), newPath.c_str()) ? Status::ok : reportError(systemErrorToStatus(GetLastError()));
}

bool moveFile(const std::wstring& source, const std::wstring& target)
{
    if (renameOver(source, target))
        return true;
    // The source is deleted after a copy, which must not take the only one.
    if (pathsEqual(source, target))
        return fileExists(source);
    if (!copyOver(source, target))
        return false;
    // The outcome is not looked at: the target is complete by now, so the move counts as done even
    // if the source stays behind.
    DeleteFileW(source.c_str());
    return true;
}

bool moveAsideToTemp(const std::wstring& path, std::wstring& temporaryPath)
{
    const std::wstring aside = unusedNameBeside(path);
    // Where the move is refused and the copy succeeds, the original is still at its path, so
    // success does not mean that the path is free.
    const bool moved = !aside.empty() && (MoveFileW(path.c_str(), aside.c_str()) || copyFile(path, aside));
    if (!moved)
        DeleteFileW(aside.c_str());
    temporaryPath = moved ? aside : std::wstring();
    return moved;
}

bool resolvePathIn(const std::wstring& folder, const std::wstring& relativePath, std::wstring& fullPath)
{
    // GetFullPathNameW resolves against the current directory of the process, so that is switched
    // to the folder first. On failure `fullPath` keeps its old value.
    const CSCurrentDirectory scope(folder);
    if (!scope.isChanged())
        return false;
    wchar_t path[MAX_PATH];
    const DWORD length = GetFullPathNameW(relativePath.c_str(), MAX_PATH, path, nullptr);
    // For a buffer that is too small, the length is the size needed, closing null included;
    // otherwise it leaves the null out. So 259 characters is the longest path that passes.
    if (length == 0 || length >= MAX_PATH)
        return false;
    fullPath.assign(path, length);
    return true;
}

// `C:\Reports` and `a.txt` give `C:\Reports\a.txt`. An empty folder gives the name alone, since a
// leading separator would make it a path from the root.
std::wstring appendToFolder(std::wstring_view folder, std::wstring_view name)
{
    std::wstring path(folder);
    if (!path.empty() && !path.ends_with(L'\\') && !path.ends_with(L'/'))
        path += L'\\';
    return path.append(name);
}

} // namespace zentyr
