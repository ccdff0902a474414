// The ways in which a report's compound file is opened and replaced. A failure of structured storage is recorded with
// its result code, which describeFileFailure turns into words.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Handles.h"
#include "support/files/FileLockBytes.h"
#include "support/Status.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

class CSTempFile;

enum class OpenMode : std::uint16_t {
    readWrite = 1,        ///< Becomes sharedRead when the file cannot be had for writing.
    sharedRead = 2,       ///< Others may write.
    exclusiveRead = 3,    ///< Others may only read. Waits while the file is locked.
    discardSavedData = 4, ///< As sharedRead, and the saved data is not loaded.
};

/// A temporary copy serves the read-only modes only, and makes the document writable.
enum class OpenFrom { file, temporaryCopy };

enum class FileOperation { open, save };

/// "con", "lpt1.rpt", "nul.txt" and the like, which would open a device.
bool isReservedFileName(std::wstring_view fileName);

/// Opens a private copy in memory of a file of at most a mebibyte. `mode` may not ask for writing.
HRESULT openStorageFromMemory(const std::wstring& path, DWORD mode, ComPtr<IStorage>& storage);

/// From memory if that will do, else from the file; waits up to a second while the file is locked.
HRESULT openStorageWithRetry(const std::wstring& path, DWORD mode, ComPtr<IStorage>& storage);

/// Opens the file as `mode` says, and changes `mode` to what was obtained. With a `copy`, the read-only modes copy the
/// file into it and open that.
Status openReportStorage(const std::wstring& path, OpenMode& mode, CSTempFile* copy, ComPtr<IStorage>& storage);

/// What to tell the user of the current error.
std::wstring describeFileFailure(const std::wstring& path, FileOperation operation);

/// A new file in the folder of another, whose place it takes in one step once it is complete. Until then the system
/// deletes it when its handle closes, so that a save that fails, or a process killed while it saves, leaves nothing
/// beside the report.
class ReplacementFile
{
public:
    explicit ReplacementFile(std::wstring target) : m_target(std::move(target)) {}
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    /// Makes the file, empty, and a compound file in it.
    Status create(ComPtr<IStorage>& storage);
    const std::wstring& path() const { return m_path; }

    /// The failure of writing the compound file, or "Disk full." when the disk was found full on the way, which the
    /// compound file reports as a mere write fault.
    Status explainFailure(Status status) const;

    /// The compound file must have been released. The file takes over the attributes and the access rights of an
    /// existing target.
    Status replaceTarget();

    /// Leaves the file where it is, and gives its path.
    std::wstring keep();

private:
    /// Whether the system deletes the file when its handle closes.
    bool setDeletedOnClose(bool deleted);
    bool renameOntoTarget();

    std::wstring m_target;
    std::wstring m_path;
    KernelHandle m_file;
    ComPtr<FileLockBytes> m_bytes;
    bool m_deletedOnClose = false;
};

} // namespace zentyr
