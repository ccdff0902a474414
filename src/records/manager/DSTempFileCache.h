// The temporary files that a report run shares between its owners: blocks of saved records, of the merged order, of
// spilled totals. Each is found by its kind and whether it belongs to the previous saved records, made at the first
// request and counted.
//
// The record layout of a data set owns one, and makes it on first use. Whoever shares files with the saved records'
// batch writer holds its own lock around these calls.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class CSFileBase;
class CSFileBuffer;
class CSTempFile;
class RDReportDocument;

/// What a temporary file holds; the kinds of the saved records' block buffers.
enum class TempFileKind : std::uint32_t {
    none = 0,
    savedRecords = 1,
    formulaRecords = 2,
    recordIndex = 3,
    memoValues = 4, ///< Read in small pieces, so buffered.
    mergedOrder = 5,
    spilledTotals = 6,
    /// Shared by the previous saved records and the next ones, whose texts follow theirs.
    databaseLongStrings = 7,
    formulaLongStrings = 8,
};

class DSTempFileCache
{
public:
    explicit DSTempFileCache(RDReportDocument& document) : m_document(document) {}
    ~DSTempFileCache();
    DSTempFileCache(const DSTempFileCache&) = delete;
    DSTempFileCache& operator=(const DSTempFileCache&) = delete;

    /// The file of that kind, made now if there is none; null if it cannot be made. `access` is what to read and write
    /// it through (the buffer where there is one). Counts a use.
    CSTempFile* getFile(TempFileKind kind, CSFileBase*& access, bool previous = false);
    /// Drops a use; the last one closes the file and removes it from the disk, at once with `deleteFile`, else as the
    /// file goes. False if the file is not one of the cache's.
    bool releaseFile(const CSTempFile* file, bool deleteFile);
    /// Whether the report is being closed: its files are then released without being deleted.
    bool keepsFiles() const;
    /// The present saved records become the previous ones: their files stay theirs, and new ones are made for the
    /// next records.
    void markPrevious();

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry
    {
        std::unique_ptr<CSTempFile> file;
        std::unique_ptr<CSFileBuffer> buffer;
        TempFileKind kind = TempFileKind::none;
        bool previous = false;
        std::uint16_t useCount = 0;
    };

    RDReportDocument& m_document;
    std::vector<std::unique_ptr<Entry>> m_entries;
};

} // namespace zentyr
