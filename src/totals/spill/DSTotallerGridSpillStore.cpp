/*
 * Writes cross-tab grids to a stream and finds them again by level, cross-tab and record number.
 * Writing runs beginData, putGrid for each instance, endData and writeRecordIndex; reading runs
 * setLoaded, readRecordIndex and then getGrid. Both paths work on the same entry array, so getGrid
 * also serves a store that was just written. The map of grids is keyed by entry number, which lets
 * a repeated request skip the file. Entry offsets count from the data start, so that position must
 * be known before a grid is put or fetched.
 */
#include "totals/spill/DSTotallerGridSpillStore.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"
#include "support/streams/LittleEndian.h"
#include "totals/spill/SpillStoreMessages.h"
#include "totals/totallers/TotallerMessages.h"

#include <array>

namespace zentyr {

namespace {

/// Where each field of an index entry lies.
enum class GridRecordField : std::uint16_t {
    level = 0,
    object = 2,
    firstRecordNumber = 4,
    offset = 8,
    // Begins exactly where the 12-byte entry ends, so both layouts share the four fields before
    // it.
    recordCount = 12,
};

constexpr std::size_t at(GridRecordField field)
{
    return static_cast<std::size_t>(field);
}

} // namespace

// The entry size selects the layout. In a 12-byte entry the count is not read, because its four
// bytes would already belong to the next entry or lie past the last one.
SpilledGridRecord SpilledGridRecord::read(const std::byte* bytes, std::uint16_t recordSize)
{
    SpilledGridRecord record;
    record.level = littleEndian::get16(bytes + at(GridRecordField::level));
    record.object = littleEndian::get16(bytes + at(GridRecordField::object));
    record.firstRecordNumber = littleEndian::get32(bytes + at(GridRecordField::firstRecordNumber));
    record.offset = littleEndian::get32(bytes + at(GridRecordField::offset));
    // The earlier entry names one record exactly.
    record.recordCount = recordSize >= size ? littleEndian::get32(bytes + at(GridRecordField::recordCount)) : 1;
    return record;
}

// Produces the 16-byte layout whatever was loaded before, so the target needs room for `size`
// bytes.
void SpilledGridRecord::write(std::byte* bytes) const
{
    littleEndian::put16(bytes + at(GridRecordField::level), level);
    littleEndian::put16(bytes + at(GridRecordField::object), object);
    littleEndian::put32(bytes + at(GridRecordField::firstRecordNumber), firstRecordNumber);
    littleEndian::put32(bytes + at(GridRecordField::offset), offset);
    littleEndian::put32(bytes + at(GridRecordField::recordCount), recordCount);
}

// Writing

void DSTotallerGridSpillStore::beginData(std::uint32_t position)
{
    m_records.clear();
    m_records.setRecordSize(SpilledGridRecord::size);
    // The keys are entry numbers, which start again at 0 once the records are cleared; a grid left
    // here would answer for the wrong entry.
    m_grids.clear();
    m_dataOffset = position;
    m_dataSize = 0;
    m_indexOffset = none;
    // getGrid chooses its cross-tab lookup by this format, so a store that had loaded an older
    // region must not keep that region's value.
    m_format = currentFormat;
}

Status DSTotallerGridSpillStore::putGrid(CSFileBase& file, std::uint16_t level, std::uint32_t firstRecordNumber,
                                         std::uint32_t recordCount, std::uint16_t object, RefPtr<DSCrossTabGrid> grid)
{
    if (!grid)
        return Status::ok;
    const CrossTabGridDescription* crossTab = m_crossTabs->findCrossTab(object, false);
    const std::uint32_t position = file.getPosition();
    // The last test keeps the unsigned offset below from wrapping when the file stands before the
    // data start.
    if (crossTab == nullptr || crossTab->fields == nullptr || m_dataOffset == none || position < m_dataOffset)
        return reportError(TotallerError::pushingGroup, Status::notSupported);
    // Built before the grid is written, because writing moves the file on and the entry needs the
    // grid's first byte. With data starting at 1000 and the file at 1240, the offset is 240.
    const SpilledGridRecord record{.level = level,
                                   .object = object,
                                   .firstRecordNumber = firstRecordNumber,
                                   .offset = position - m_dataOffset,
                                   .recordCount = recordCount};
    Status status = writeGrid(file, *grid, *crossTab);
    // The entry is appended only after its grid is in the file, so a failed write leaves no entry
    // pointing at a partial grid.
    if (succeeded(status)) {
        std::array<std::byte, SpilledGridRecord::size> bytes{};
        record.write(bytes.data());
        status = m_records.append(bytes.data());
    }
    if (failed(status))
        return reportError(TotallerError::pushingGroup, status);
    // The entry just appended is the last one, so its number is the size less one.
    m_grids[m_records.size() - 1] = std::move(grid);
    // Kept current after each grid, since getGrid checks offsets against it.
    m_dataSize = file.getPosition() - m_dataOffset;
    return Status::ok;
}

void DSTotallerGridSpillStore::endData(std::uint32_t position)
{
    m_dataSize = position - m_dataOffset;
    m_records.seal();
}

Status DSTotallerGridSpillStore::writeRecordIndex(CSFileBase& file)
{
    // An empty store writes nothing and reports no index position.
    if (m_records.size() == 0) {
        m_indexOffset = none;
        return Status::ok;
    }
    // Taken before the pages are written, since writing them moves the file's position.
    m_indexOffset = file.getPosition();
    if (const Status status = m_records.writePages(file); failed(status))
        return reportError(SpillStoreError::indexWrite, status);
    return Status::ok;
}

// Reading

Status DSTotallerGridSpillStore::setLoaded(std::uint16_t recordSize, std::uint32_t recordCount,
                                           std::uint32_t indexPosition, std::uint32_t dataPosition,
                                           std::uint32_t dataSize, std::uint16_t format)
{
    m_records.clear();
    m_grids.clear();
    m_indexOffset = indexPosition;
    m_dataOffset = dataPosition;
    m_dataSize = dataSize;
    m_format = format;
    // With no grids the other arguments are not checked, which admits the record size of 0 that
    // getRecordSize reports for an empty store.
    if (recordCount == 0)
        return Status::ok;
    if ((recordSize != SpilledGridRecord::size && recordSize != SpilledGridRecord::earlierSize) ||
        indexPosition == none || dataPosition == none)
        return reportError(SpillStoreError::indexRead, Status::notSupported);
    m_records.setRecordSize(recordSize);
    m_records.setFinalCount(recordCount);
    return Status::ok;
}

Status DSTotallerGridSpillStore::readRecordIndex(CSFileBase& file)
{
    // Without a final count above zero there is no index to fetch, and the file is not moved.
    if (m_records.getFinalCount() == DSSpilledRecordArray::openCount || m_records.getFinalCount() == 0)
        return Status::ok;
    Status status = file.seekTo(m_indexOffset);
    if (succeeded(status))
        status = m_records.readPages(file);
    if (failed(status))
        return reportError(SpillStoreError::indexRead, status);
    return Status::ok;
}

// Scans in index order and returns the first match, so of two overlapping entries the earlier one
// wins.
std::uint32_t DSTotallerGridSpillStore::findRecord(std::uint16_t level, std::uint32_t recordNumber,
                                                   std::uint16_t object) const
{
    const std::uint16_t recordSize = m_records.getRecordSize();
    for (std::uint32_t index = 0; index < m_records.size(); ++index) {
        const SpilledGridRecord record = SpilledGridRecord::read(m_records.getRecord(index), recordSize);
        // Comparing the distance avoids a sum that could overflow, and the lower bound before it
        // keeps the subtraction from wrapping. With first record 10 and count 5, record 14 gives 4
        // and matches, while 15 gives 5 and does not.
        if (record.level == level && record.object == object && recordNumber >= record.firstRecordNumber &&
            recordNumber - record.firstRecordNumber < record.recordCount)
            return index;
    }
    return none;
}

Status DSTotallerGridSpillStore::getGrid(CSFileBase& file, std::uint16_t level, std::uint32_t recordNumber,
                                         std::uint16_t object, bool wideStrings, RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    const std::uint32_t index = findRecord(level, recordNumber, object);
    // A missing instance is no error: the caller gets ok with a null grid.
    if (index == none)
        return Status::ok;
    if (const auto kept = m_grids.find(index); kept != m_grids.end()) {
        grid = kept->second;
        return Status::ok;
    }
    const SpilledGridRecord record = SpilledGridRecord::read(m_records.getRecord(index), m_records.getRecordSize());
    // Before ids, the index names a cross-tab by its place among the report's cross-tabs.
    const CrossTabGridDescription* crossTab = m_crossTabs->findCrossTab(object, m_format < idsFormat);
    Status status = Status::ok;
    // An offset at or past the end of the grid data cannot start a grid, so it is refused before
    // the file is moved.
    if (crossTab == nullptr || crossTab->fields == nullptr || m_dataOffset == none || record.offset >= m_dataSize)
        status = Status::notSupported;
    if (succeeded(status))
        status = file.seekTo(m_dataOffset + record.offset);
    // Read into a local first, so that a failure leaves the caller's grid null and nothing in the
    // map, and a later call tries the file again.
    RefPtr<DSCrossTabGrid> read;
    if (succeeded(status))
        status = readGrid(file, *crossTab, read, wideStrings);
    if (failed(status))
        return reportError(SpillStoreError::gridFetch, status);
    grid = m_grids[index] = std::move(read);
    return Status::ok;
}

} // namespace zentyr
