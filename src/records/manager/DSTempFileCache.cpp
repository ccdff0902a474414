/*
 * Shares temporary files between users: getFile() counts a use and releaseFile() drops one. An
 * entry is picked by kind and by its previous flag, which markPrevious() sets so that the next
 * request for present records makes a fresh file. Reading and writing go through the returned
 * access pointer, while the file pointer is the key for the release.
 */
#include "records/manager/DSTempFileCache.h"

#include "document/RDReportDocument.h"
#include "support/files/CSFileBuffer.h"
#include "support/files/CSTempFile.h"

namespace zentyr {

namespace {

constexpr std::wstring_view tempFilePrefix = L"zrd";

// A range test, so it relies on the enum's order: kinds 1 to 4 match, while the merged order,
// spilled totals and long strings (5 to 8) do not.
bool belongsToPreviousRecords(TempFileKind kind)
{
    return kind >= TempFileKind::savedRecords && kind <= TempFileKind::memoValues;
}

} // namespace

DSTempFileCache::~DSTempFileCache()
{
    for (const std::unique_ptr<Entry>& entry : m_entries)
        entry->buffer.reset(); // Before its file.
}

CSTempFile* DSTempFileCache::getFile(TempFileKind kind, CSFileBase*& access, bool previous)
{
    access = nullptr;
    auto found = std::ranges::find_if(m_entries, [&](const std::unique_ptr<Entry>& entry) {
        return entry->kind == kind && entry->previous == previous;
    });
    if (found == m_entries.end()) {
        auto entry = std::make_unique<Entry>();
        entry->file = std::make_unique<CSTempFile>();
        // On failure the new entry is dropped before it joins the list, so the next request tries
        // again.
        if (failed(entry->file->openTemp(std::wstring(tempFilePrefix))))
            return nullptr;
        if (kind == TempFileKind::memoValues)
            entry->buffer = std::make_unique<CSFileBuffer>(entry->file.get());
        entry->kind = kind;
        entry->previous = previous;
        m_entries.push_back(std::move(entry));
        found = std::prev(m_entries.end());
    }
    Entry& entry = **found;
    ++entry.useCount;
    access = entry.buffer ? static_cast<CSFileBase*>(entry.buffer.get()) : entry.file.get();
    return entry.file.get();
}

bool DSTempFileCache::releaseFile(const CSTempFile* file, bool deleteFile)
{
    const auto found = std::ranges::find_if(
        m_entries, [file](const std::unique_ptr<Entry>& entry) { return entry->file.get() == file; });
    if (found == m_entries.end())
        return false;
    Entry& entry = **found;
    if (entry.useCount > 0 && --entry.useCount > 0)
        return true;

    // The buffer was built on the file, so it goes first, while the file is still there.
    entry.buffer.reset();
    if (deleteFile)
        entry.file->deleteFile();
    m_entries.erase(found); // A temporary file deletes itself: none outlives the run that made it.
    return true;
}

bool DSTempFileCache::keepsFiles() const
{
    return m_document.isClosing();
}

void DSTempFileCache::markPrevious()
{
    for (const std::unique_ptr<Entry>& entry : m_entries)
        if (belongsToPreviousRecords(entry->kind))
            entry->previous = true;
}

} // namespace zentyr
