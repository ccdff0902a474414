/*
 * Makes temporary files, either on disk or as numbered streams of one storage that is created on
 * first use, and finds them again by the pointer it handed out. With buffering that pointer is the
 * buffer, otherwise the file itself, and releaseFile needs the same one.
 */
#include "support/files/CSTempFilePool.h"

#include "support/files/CSTempFile.h"

namespace zentyr {

namespace {

constexpr std::uint32_t bufferCapacity = 65536;

std::wstring streamName(std::wstring_view baseName, std::uint32_t number)
{
    // Number 3 gives "Binary Data 3" with the default base name and " 3" with an empty one, so the
    // two series never collide.
    return std::wstring(baseName) + L' ' + std::to_wstring(number);
}

std::unique_ptr<CSFileBase> createDiskFile()
{
    auto file = std::make_unique<CSTempFile>();
    return succeeded(file->openTempFile()) ? std::move(file) : nullptr;
}

} // namespace

CSFileBase* CSTempFilePool::createFile(TempFilePlace place, TempFileBuffering buffering)
{
    Entry entry;
    if (place == TempFilePlace::storage) {
        // The number is used up even if the stream cannot be made.
        entry.streamNumber = ++m_lastStreamNumber;
        entry.file = openStreamFile(m_lastStreamNumber, StorageMode::create, L"");
    } else {
        entry.file = createDiskFile();
    }
    if (!entry.file)
        return nullptr;

    if (buffering == TempFileBuffering::buffered)
        entry.buffer = std::make_unique<CSFileBuffer>(entry.file.get(), bufferCapacity);
    // Taken before the entry moves into the map; the objects stay where they are on the heap, so
    // the pointer remains valid.
    CSFileBase* const file = entry.buffer ? entry.buffer.get() : entry.file.get();
    m_files.emplace(file, std::move(entry));
    return file;
}

bool CSTempFilePool::releaseFile(const CSFileBase* file, bool removeItsStream)
{
    const auto found = m_files.find(file);
    if (found == m_files.end())
        return false;
    // Copied because erase destroys the entry. The pool's hold on the stream ends there, before
    // the element is removed from the storage.
    const std::optional<std::uint32_t> streamNumber = found->second.streamNumber;
    m_files.erase(found);
    if (removeItsStream && streamNumber)
        removeStream(*streamNumber, L"");
    return true;
}

std::unique_ptr<CSOleStreamFile> CSTempFilePool::openStreamFile(std::uint32_t number, DWORD mode,
                                                                std::wstring_view baseName)
{
    if (!m_storage && failed(createTemporaryStorage(m_storage)))
        return nullptr;
    const std::wstring name = streamName(baseName, number);
    // STGM_CREATE in the mode chooses between making the stream and opening an existing one.
    auto file = std::make_unique<CSOleStreamFile>();
    const Status status =
        (mode & STGM_CREATE) ? file->createStream(*m_storage, name, mode) : file->openStream(*m_storage, name, mode);
    return succeeded(status) ? std::move(file) : nullptr;
}

bool CSTempFilePool::removeStream(std::uint32_t number, std::wstring_view baseName)
{
    return m_storage && m_storage->DestroyElement(streamName(baseName, number).c_str()) == S_OK;
}

} // namespace zentyr
