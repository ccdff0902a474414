/*
 * Keeps a table of open regions, each with a stream borrowed from m_source. A lookup by kind first
 * maps the kind to the one its region is listed under, and findRegion opens the stream on first
 * use. The lock is taken on the public side, while findRegion and removeEntry rely on it being
 * held. Streams go back when a region is removed or all are closed, at the latest in the
 * destructor.
 */
#include "support/buffers/CSSpillStore.h"

#include "support/buffers/BufferMessages.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

namespace {

/// The kind under which the region of a kind is listed.
RegionKind regionOf(RegionKind kind)
{
    // Spilled fields share the entry of their records, so both kinds see one stream and one used
    // length, and removing either removes the region for both.
    switch (kind) {
    case RegionKind::databaseSpilledFields: return RegionKind::databaseRecords;
    case RegionKind::formulaSpilledFields: return RegionKind::formulaRecords;
    default: return kind;
    }
}

// Expects a kind already mapped by regionOf: a spilled-fields kind passed directly would come out
// as `other`.
SpillStreamType streamTypeOf(RegionKind region)
{
    switch (region) {
    case RegionKind::recordIndex: return SpillStreamType::recordIndex;
    case RegionKind::databaseRecords: return SpillStreamType::databaseRecords;
    case RegionKind::memoValues: return SpillStreamType::memoValues;
    case RegionKind::formulaRecords: return SpillStreamType::formulaRecords;
    case RegionKind::mergedOrder: return SpillStreamType::mergedOrder;
    case RegionKind::databaseLongStrings: return SpillStreamType::databaseLongStrings;
    case RegionKind::formulaLongStrings: return SpillStreamType::formulaLongStrings;
    default: return SpillStreamType::other;
    }
}

} // namespace

CSSpillStore::~CSSpillStore()
{
    closeAllRegions();
}

// Call with m_lock held. The pointer given back leads into m_entries and may dangle once an entry
// is added or removed, so callers finish with it before they unlock.
Status CSSpillStore::findRegion(RegionKind kind, SpillRegion*& region)
{
    kind = regionOf(kind);
    if (const auto entry = std::ranges::find(m_entries, kind, &Entry::kind); entry != m_entries.end()) {
        region = &entry->region;
        return Status::ok;
    }

    // Room is made first, so that an open stream always has an entry to give it back.
    m_entries.reserve(m_entries.size() + 1);
    SpillRegion opened;
    opened.stream = m_source.openStream(streamTypeOf(kind), opened.openedLength);
    // No entry has been added yet, so a later call tries to open the stream again.
    if (!opened.stream)
        return reportError(BufferError::noRegionStream);
    region = &m_entries.emplace_back(Entry{kind, opened}).region;
    return Status::ok;
}

Status CSSpillStore::getRegionInfo(RegionKind kind, SpillRegion& region)
{
    const std::scoped_lock lock(m_lock);
    SpillRegion* found = nullptr;
    RETURN_IF_ERROR(findRegion(kind, found));
    // A copy, so that the caller's values do not depend on the table after the lock is released.
    region = *found;
    return Status::ok;
}

Status CSSpillStore::getRegionStream(RegionKind kind, CSFileBase*& stream)
{
    SpillRegion region;
    // getRegionInfo takes the lock itself; taking it here as well would lock a non-recursive mutex
    // twice.
    RETURN_IF_ERROR(getRegionInfo(kind, region));
    stream = region.stream;
    return Status::ok;
}

std::optional<SpillRegion> CSSpillStore::peekRegion(RegionKind kind) const
{
    const std::scoped_lock lock(m_lock);
    const auto entry = std::ranges::find(m_entries, regionOf(kind), &Entry::kind);
    return entry == m_entries.end() ? std::nullopt : std::optional(entry->region);
}

Status CSSpillStore::setRegionUsedLength(RegionKind kind, std::uint32_t length)
{
    const std::scoped_lock lock(m_lock);
    SpillRegion* region = nullptr;
    RETURN_IF_ERROR(findRegion(kind, region));
    region->usedLength = length;
    return Status::ok;
}

Status CSSpillStore::addRegionUsedLength(RegionKind kind, std::uint32_t length)
{
    const std::scoped_lock lock(m_lock);
    SpillRegion* region = nullptr;
    RETURN_IF_ERROR(findRegion(kind, region));
    // A region opened by this very call starts at 0, so adding 50 and then 30 leaves 80.
    region->usedLength += length;
    return Status::ok;
}

bool CSSpillStore::removeRegion(RegionKind kind)
{
    const std::scoped_lock lock(m_lock);
    return removeEntry(std::ranges::find(m_entries, regionOf(kind), &Entry::kind));
}

bool CSSpillStore::removeRegionByStream(const CSFileBase& stream)
{
    const std::scoped_lock lock(m_lock);
    // Matches the stream by address, so no kind is needed.
    return removeEntry(std::ranges::find(m_entries, &stream, [](const Entry& entry) { return entry.region.stream; }));
}

bool CSSpillStore::removeEntry(std::vector<Entry>::iterator entry)
{
    if (entry == m_entries.end())
        return false;
    // The stream is released first, because erasing destroys the entry that holds its pointer.
    m_source.releaseStream(*entry->region.stream, true);
    m_entries.erase(entry);
    return true;
}

void CSSpillStore::closeAllRegions()
{
    const std::scoped_lock lock(m_lock);
    for (const Entry& entry : m_entries)
        m_source.releaseStream(*entry.region.stream, !m_source.keepsClosedStreams());
    // With the table empty, a second call, such as the destructor's after an explicit close, gives
    // no stream back twice.
    m_entries.clear();
}

} // namespace zentyr
