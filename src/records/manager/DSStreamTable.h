// The numbered saved-data streams of one report document that are in use: saved records, totallers, data views and
// bursting indexes. Several owners share one stream, so each entry is found by (number, base name, storage), opened at
// the first request, counted, and closed and forgotten with its last use. The table also hands out new stream numbers.
//
// The record layout of a data set owns one, and makes it on first use. One thread only.
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class CSOleStreamFile;
class RDReportDocument;

/// How a saved-data stream is opened.
enum class StreamOpenMode { read = 0, create = 1 };

class DSStreamTable
{
public:
    explicit DSStreamTable(RDReportDocument& document) : m_document(document) {}
    ~DSStreamTable();
    DSStreamTable(const DSStreamTable&) = delete;
    DSStreamTable& operator=(const DSStreamTable&) = delete;

    /// The open stream of that number and name; opened now if it is not. A null storage is the document's current one.
    /// Null if it cannot be opened. The table keeps the stream.
    CSOleStreamFile* openStream(std::uint32_t number, std::wstring_view baseName, StreamOpenMode mode,
                                IStorage* storage = nullptr);
    /// Counts one more user of the stream.
    Status addUse(std::uint32_t number, std::wstring_view baseName, IStorage* storage = nullptr);
    /// The number that the entry is to be written under, taken from the document's counter the first time it is asked.
    /// `forceNew` asks for an entry of its own. 0 only if memory runs out.
    std::uint32_t newStreamNumber(std::uint32_t number, std::wstring_view baseName, IStorage* storage = nullptr,
                                  bool forceNew = false);
    /// Drops one use. The last one closes the stream and forgets the entry; with `remove` (and a storage) it also
    /// destroys the stream. Status::notSupported if there is no such entry.
    Status releaseStream(std::uint32_t number, std::wstring_view baseName, IStorage* storage = nullptr,
                         bool remove = false);
    /// Closes every stream, and forgets the entries that were made only for a number.
    Status closeAll();

    std::size_t size() const { return m_entries.size(); }
    /// Users of that entry; 0 when there is none.
    std::uint32_t useCountOf(std::uint32_t number, std::wstring_view baseName, IStorage* storage = nullptr) const;

private:
    struct Entry
    {
        Entry();
        ~Entry();
        std::unique_ptr<CSOleStreamFile> stream;
        std::uint32_t number = 0;
        std::wstring baseName;
        IStorage* storage = nullptr; ///< Where the stream was opened; only compared, never called.
        std::uint32_t newNumber = 0;
        std::uint32_t useCount = 0;
    };

    Entry* find(std::uint32_t number, std::wstring_view baseName, IStorage* storage) const;
    Entry& findOrAdd(std::uint32_t number, std::wstring_view baseName, IStorage* storage);
    static Status close(Entry& entry);

    RDReportDocument& m_document;
    std::vector<std::unique_ptr<Entry>> m_entries;
};

} // namespace zentyr
