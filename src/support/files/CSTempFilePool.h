// CSTempFilePool holds a document's temporary files for binary data: streams of one temporary compound file, or files
// of their own on disk. It owns every file that createFile hands out, and deletes those still there when destroyed.
#pragma once

#include "support/files/CSFileBuffer.h"
#include "support/files/CSOleStreamFile.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace zentyr {

enum class TempFilePlace { disk, storage };
enum class TempFileBuffering { unbuffered, buffered };

class CSTempFilePool
{
public:
    static constexpr std::wstring_view defaultBaseName = L"Binary Data";

    /// A new empty file; null, with the reason on the error chain, if it cannot be made.
    CSFileBase* createFile(TempFilePlace place, TempFileBuffering buffering);

    /// Destroys a file of this pool; false if it is not one. A disk file is deleted, a stream only if asked.
    bool releaseFile(const CSFileBase* file, bool removeItsStream);

    /// A numbered stream of the pool's storage, which the caller owns; null on failure. It is made if the mode has
    /// STGM_CREATE. The streams of createFile have an empty base name.
    std::unique_ptr<CSOleStreamFile> openStreamFile(std::uint32_t number, DWORD mode,
                                                    std::wstring_view baseName = defaultBaseName);

    bool removeStream(std::uint32_t number, std::wstring_view baseName = defaultBaseName);

private:
    struct Entry
    {
        std::unique_ptr<CSFileBase> file;
        std::unique_ptr<CSFileBuffer> buffer; ///< After the file, so that it is destroyed first.
        std::optional<std::uint32_t> streamNumber;
    };

    ComPtr<IStorage> m_storage;
    std::unordered_map<const CSFileBase*, Entry> m_files;
    std::uint32_t m_lastStreamNumber = 0;
};

} // namespace zentyr
