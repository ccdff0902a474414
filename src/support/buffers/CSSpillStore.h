// The directory of one data source's spill file: for each kind of data, the stream that it spills to and how much of
// that stream it uses. The data source's store owns it, and its block buffers refer to it. Any thread may call it.
#pragma once

#include "support/Status.h"
#include "support/buffers/RegionKind.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace zentyr {

class CSFileBase;

/// The streams of a spill file.
enum class SpillStreamType : std::uint32_t {
    other = 0,
    databaseRecords = 1,
    recordIndex = 2,
    formulaRecords = 3,
    memoValues = 4,
    mergedOrder = 6,
    /// The texts too long for their records lie beside them, batch by batch: the database's and the formulas' each in
    /// a stream of its own, since a batch's texts must follow one another.
    databaseLongStrings = 7,
    formulaLongStrings = 8,
};

/// Lends the streams of a spill file. The record engine implements it.
class SpillStreamSource
{
public:
    virtual ~SpillStreamSource() = default;

    /// Null if the stream cannot be had.
    virtual CSFileBase* openStream(SpillStreamType type, std::uint32_t& length) = 0;

    /// Takes a stream back. With `discard`, its contents are no longer needed.
    virtual void releaseStream(CSFileBase& stream, bool discard) = 0;

    /// Whether streams keep their contents when a store closes all of its regions, as they must while the document's
    /// field manager is locked.
    virtual bool keepsClosedStreams() const = 0;
};

struct SpillRegion
{
    CSFileBase* stream = nullptr;
    /// The stream's length when the region was opened, which is where the region begins.
    std::uint32_t openedLength = 0;
    std::uint32_t usedLength = 0;
};

class CSSpillStore
{
public:
    /// The source must outlive the store.
    explicit CSSpillStore(SpillStreamSource& source) : m_source(source) {}
    ~CSSpillStore();

    /// Opens the region if it is not open yet.
    Status getRegionInfo(RegionKind kind, SpillRegion& region);
    Status getRegionStream(RegionKind kind, CSFileBase*& stream);

    /// Nothing if the region is not open.
    std::optional<SpillRegion> peekRegion(RegionKind kind) const;

    Status setRegionUsedLength(RegionKind kind, std::uint32_t length);
    Status addRegionUsedLength(RegionKind kind, std::uint32_t length);

    /// These discard the region's contents, and answer whether it was open.
    bool removeRegion(RegionKind kind);
    bool removeRegionByStream(const CSFileBase& stream);

    void closeAllRegions();

private:
    struct Entry
    {
        RegionKind kind;
        SpillRegion region;
    };

    Status findRegion(RegionKind kind, SpillRegion*& region);
    bool removeEntry(std::vector<Entry>::iterator entry);

    SpillStreamSource& m_source;
    mutable std::mutex m_lock;
    std::vector<Entry> m_entries;
};

} // namespace zentyr
