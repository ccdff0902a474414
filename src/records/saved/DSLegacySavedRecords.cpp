/*
 * Reads records, constant values and memos out of two temporary files and hands the records, one
 * per call, to an analysis that converts them. The streams and the record count are set first,
 * since setUpConstantFields derives from them the header length and record size on which later
 * offsets rest. readRecord then walks the report order: fillCache loads a run of neighbouring
 * records in one read, and findRun turns report numbers into physical ones. Memo values come
 * separately from the second file, by the position stored in a record. releaseCache starts the
 * walk again.
 */
#include "records/saved/DSLegacySavedRecords.h"

#include "fields/FieldKind.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManagerInterface.h"
#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSLongValueHolder.h"
#include "records/buffers/DSRecordValues.h"
#include "records/saved/SavedDataMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "support/streams/LegacyBytes.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace zentyr {
namespace {

/// A memo's or BLOB's position and length in the memo stream are 32 bits each.
constexpr std::uint32_t memoWordSize = 4;
/// The formula values begin this far past the end of the database part.
constexpr std::uint32_t formulaPartGap = 4;

// Bit 10, for example, is mask 4 of byte 1. A bit past the end of the block counts as not set, so
// a short bitmap makes its value null.
bool presenceBitSet(std::span<const std::uint8_t> block, std::uint16_t bit)
{
    return bit / 8u < block.size() && (block[bit / 8u] & (1u << (bit % 8u))) != 0;
}

} // namespace

// With the formula end at the record size and no formulas, readRecord finds the formula part
// starting 4 bytes past the record and skips it, until setFormulaLayout says otherwise.
DSLegacySavedRecords::DSLegacySavedRecords(std::uint16_t headerLength, std::uint16_t recordSize)
    : m_headerLength(headerLength), m_recordSize(recordSize), m_formulaEnd(recordSize)
{}

DSLegacySavedRecords::~DSLegacySavedRecords()
{
    for (std::unique_ptr<CSFile>* file : {&m_records, &m_memos}) {
        if (!*file)
            continue;
        const std::wstring path = (*file)->getPath();
        // The file is closed first because Windows does not remove a file while a handle to it is
        // open.
        if ((*file)->isOpen())
            ignoreStatus((*file)->close()); // Only read, and deleted next.
        if (!path.empty())
            DeleteFileW(path.c_str());
    }
}

// Leaves the read position and the cache alone, so it belongs before the first read, and before
// setUpConstantFields, which measures the record stream.
void DSLegacySavedRecords::setStreams(std::unique_ptr<CSFile> records, std::unique_ptr<CSFile> memos)
{
    m_records = std::move(records);
    m_memos = std::move(memos);
}

namespace {

// Turns a failed allocation into a status, with the lack of memory as the cause under the slot's
// own message, so that no bad_alloc reaches the report reader.
Status addSlot(DSLegacyFieldSlotList& slots, RDFieldDefinition* field, std::uint16_t nullBit,
               std::uint32_t recordOffset)
{
    try {
        slots.add(field, nullBit, recordOffset);
    } catch (const std::bad_alloc&) {
        return reportError(SavedDataError::legacySlotNotMade, reportError(Status::memoryFull));
    }
    return Status::ok;
}

} // namespace

Status DSLegacySavedRecords::addDatabaseFieldSlot(RDFieldDefinition* field, std::uint16_t nullBit,
                                                  std::uint32_t recordOffset)
{
    return addSlot(m_databaseSlots, field, nullBit, recordOffset);
}

Status DSLegacySavedRecords::addFormulaFieldSlot(RDFieldDefinition* field, std::uint16_t nullBit,
                                                 std::uint32_t recordOffset)
{
    return addSlot(m_formulaSlots, field, nullBit, recordOffset);
}

// The order in which fields are visited here is the order of their bits and values in the file;
// constantValue relies on it. The streams and the record count must be set before, or the record
// size stays as it was constructed.
void DSLegacySavedRecords::setUpConstantFields(
    const RDFieldManagerInterface& fields,
    const std::unordered_map<const RDFieldDefinition*, std::uint16_t>& storedLength)
{
    m_constantFieldCount = 0;
    m_constantFields.clear();
    for (std::size_t kind = 0; kind < fieldKindCount; ++kind) {
        for (const RDFieldDefinition* field : fields.fieldsOfKind(static_cast<FieldKind>(kind))) {
            // Every field constant for the run has its value there, the report's own formulas (its selections,
            // searches and formatting formulas) as much as the formula fields.
            if (!field->isUsed() || field->getEvaluationTime() != EvaluationTime::beforeReadingRecords)
                continue;
            ++m_constantFieldCount;
            // A field without a stored length still takes a bit in the bitmap, but no bytes among
            // the values.
            const auto found = storedLength.find(field);
            const std::uint16_t length = found != storedLength.end() ? found->second : std::uint16_t{0};
            m_constantValuesLength = static_cast<std::uint16_t>(m_constantValuesLength + length);
            m_constantFields.emplace_back(field, length);
        }
    }
    // A header of 100 bytes with 10 constant fields and 40 bytes of values becomes 100 + 2 + 40 =
    // 142, and the constant header, which ends with the bitmap, 102.
    m_headerLength =
        static_cast<std::uint16_t>(m_headerLength + (m_constantFieldCount + 7) / 8 + m_constantValuesLength);
    m_constantHeaderLength = static_cast<std::uint16_t>(m_headerLength - m_constantValuesLength);
    // The record size follows from what the header leaves: a stream of 10142 bytes with a header
    // of 142 and 50 records gives 200. With no records, or a length that is unknown or no greater
    // than the header, the old size is kept.
    const std::uint32_t streamLength = m_records ? m_records->getLength() : 0;
    if (m_recordCount != 0 && streamLength != CSFileBase::unknown && streamLength > m_headerLength)
        m_recordSize = static_cast<std::uint16_t>(
            std::min<std::uint32_t>((streamLength - m_headerLength) / m_recordCount, 0xFFFF));
    m_noFormulaBitmap = true;
    m_formulaSlots.clear();
    // The sum is already part of the header length; from here on the values' length is the header
    // length less the constant header length.
    m_constantValuesLength = 0;
}

bool DSLegacySavedRecords::layOutColumns() const
{
    if (m_recordSize == 0)
        return false;
    for (const std::unique_ptr<DSFieldSlotItem>& slot : m_databaseSlots.slots()) {
        const ValueType type = slot->getField()->getValueType();
        std::size_t width = fixedValueSize(type);
        if (type == ValueType::string)
            width = 1;
        else if (isMemoType(type) || isBlobType(type))
            width = memoWordSize;
        // Width 0 is a type with no fixed size known here. In a record of 100 bytes an 8-byte
        // value may start at 92 but not at 93.
        if (width == 0 || slot->getIndex() / 8u >= m_recordSize ||
            std::size_t{slot->getByteOffset()} + width > m_recordSize)
            return false;
    }
    return true;
}

void DSLegacySavedRecords::setNoFormulaBitmap(bool noBitmap)
{
    m_noFormulaBitmap = noBitmap;
    if (noBitmap)
        m_formulaSlots.clear();
}

// The new index is kept even when loading it fails, so hasSortIndex is then true and the caller
// must go by the result.
bool DSLegacySavedRecords::openSortIndex(const std::wstring& fileName, std::uint32_t entryCount)
{
    m_sortIndex.reset();
    auto index = std::make_unique<DSPagedIndex>(fileName, entryCount, sortIndexEntriesPerBlock, sortIndexBuffers);
    const bool loaded = index->loadAll(entryCount);
    m_sortIndex = std::move(index);
    return loaded;
}

// Before setUpConstantFields the constant header length is 0 and nothing is read. Of the failures,
// a short or failed read alone clears ok; a missing stream or a failed seek is told by the status.
Status DSLegacySavedRecords::readConstantHeader(std::vector<std::uint8_t>& block, bool& ok)
{
    ok = true;
    block.clear();
    if (m_constantHeaderLength == 0)
        return Status::ok;
    if (!m_records)
        return reportError(SavedDataError::legacyRecordsNotRead, reportError(Status::notSupported));
    std::vector<std::uint8_t> header(m_headerLength);
    if (const Status status = m_records->seekTo(0); failed(status))
        return reportError(SavedDataError::legacyRecordsNotRead, status);
    if (const Status status = m_records->readExactly(header.data(), header.size()); failed(status)) {
        ok = false;
        return status;
    }
    // The stream now stands at the first record, and a position other than 0 tells readRecord that
    // it need not skip the header.
    m_streamPosition += m_headerLength;
    const std::size_t bitmapBytes = (m_constantFieldCount + 7u) / 8u;
    const auto valuesStart = header.begin() + m_constantHeaderLength;
    // The bitmap is the last part of the constant header, right before the values: bytes 100 and
    // 101 when the values start at 102. It also stays in the block given to the caller.
    m_constantBitmap.assign(valuesStart - static_cast<std::ptrdiff_t>(std::min(bitmapBytes, header.size())),
                            valuesStart);
    m_constantValues.assign(valuesStart, header.end());
    header.resize(m_constantHeaderLength);
    block = std::move(header);
    return Status::ok;
}

// Finds the value by adding up the stored lengths of the fields before it: after lengths 8 and 20
// the third value starts at 28. readConstantHeader must have run, or there are no values to find.
bool DSLegacySavedRecords::constantValue(const RDFieldDefinition* field, std::vector<std::uint8_t>& bytes,
                                         bool& present) const
{
    bytes.clear();
    present = false;
    std::size_t offset = 0;
    for (std::size_t index = 0; index < m_constantFields.size(); ++index) {
        const auto [constant, length] = m_constantFields[index];
        if (constant != field) {
            offset += length;
            continue;
        }
        if (length == 0 || offset + length > m_constantValues.size())
            return false;
        present = presenceBitSet(m_constantBitmap, static_cast<std::uint16_t>(index));
        if (!present)
            return true;
        const std::span<const std::uint8_t> stored = std::span(m_constantValues).subspan(offset, length);
        const ValueType type = field->getValueType();
        if (type == ValueType::string) {
            // A text that fills its whole stored length has no NUL; the search then ends at the
            // length.
            const std::size_t textLength = std::ranges::find(stored, std::uint8_t{0}) - stored.begin();
            const std::wstring text =
                toWide(std::string_view(reinterpret_cast<const char*>(stored.data()), textLength));
            const auto* start = reinterpret_cast<const std::uint8_t*>(text.c_str());
            bytes.assign(start, start + (text.size() + 1) * sizeof(wchar_t));
            return true;
        }
        // A number or date whose stored length differs from the current size of its type cannot be
        // taken over byte for byte, so it counts as not held.
        if (fixedValueSize(type) != length)
            return false;
        bytes.assign(stored.begin(), stored.end());
        return true;
    }
    return false;
}

Status DSLegacySavedRecords::findRun(std::uint32_t number, std::uint32_t& physical, std::uint32_t& runLength,
                                     std::uint32_t last)
{
    runLength = 0;
    const DSPagedIndexEntry* entry = m_sortIndex ? m_sortIndex->getEntry(number) : nullptr;
    if (!entry)
        return reportError(Status::notSupported);
    // A copy, so that the comparisons below do not depend on what later getEntry calls do to the
    // block behind the pointer.
    const DSPagedIndexEntry first = *entry;
    // An entry splits the physical number by thousands: high 2 and low 345 is record 2345.
    physical = std::uint32_t{first.high} * 1000 + first.low;
    runLength = 1;
    last = std::min(last, m_recordCount == 0 ? 0 : m_recordCount - 1);
    for (std::uint32_t next = number + 1; next <= last; ++next) {
        const DSPagedIndexEntry* following = m_sortIndex->getEntry(next);
        // A run also ends where high changes, so 1999 and 2000 fall into two runs although they
        // are neighbours; that costs one more read, not a wrong record.
        if (!following || following->high != first.high || following->low != first.low + runLength)
            break;
        ++runLength;
    }
    return Status::ok;
}

Status DSLegacySavedRecords::fillCache(bool useIndex)
{
    if (m_recordSize == 0 || !m_records)
        return reportError(Status::notSupported);
    if (m_cache.empty()) {
        // Records of 100 bytes give 645 to a buffer; one larger than cacheBytes still gets a
        // buffer of its own.
        m_recordsPerBuffer = std::max<std::uint32_t>(cacheBytes / m_recordSize, 1);
        m_cache.resize(std::size_t{m_recordsPerBuffer} * m_recordSize);
    }
    std::uint32_t physical = m_currentRecord;
    std::uint32_t count = std::min(m_recordsPerBuffer, m_recordCount - m_currentRecord);
    // The last record asked for keeps the run within recordsPerBuffer, and so within the cache
    // allocated above.
    if (useIndex && m_sortIndex)
        RETURN_IF_ERROR(findRun(m_currentRecord, physical, count, m_currentRecord + m_recordsPerBuffer - 1));
    // A physical record that the index names past the stream's end is damage, not a record.
    if (physical >= m_recordCount || count > m_recordCount - physical)
        return reportError(Status::notSupported);
    // Computed in 64 bits, so that a large record number cannot wrap around before it is compared
    // with the longest file length.
    const std::uint64_t start = m_headerLength + std::uint64_t{physical} * m_recordSize;
    if (start + std::uint64_t{count} * m_recordSize > CSFileBase::maximumLength)
        return reportError(FileError::endOfFile);
    // A read that fails halfway leaves mixed bytes in the cache; marking it invalid first keeps
    // them from being served as records.
    m_cacheValid = false;
    RETURN_IF_ERROR(m_records->seekTo(static_cast<std::uint32_t>(start)));
    RETURN_IF_ERROR(m_records->readExactly(m_cache.data(), std::size_t{count} * m_recordSize));
    m_streamPosition += count * std::uint32_t{m_recordSize};
    // The cached range is in report numbers, not physical ones, and includes its last record.
    m_firstCached = m_currentRecord;
    m_lastCached = m_currentRecord + count - 1;
    m_cacheValid = true;
    ++m_cacheFills;
    return Status::ok;
}

// The position advances only once both parts are converted, so after a failure the next call tries
// the same record again.
Status DSLegacySavedRecords::readRecord(DSLegacyRecordAnalysis& analysis, std::span<std::uint8_t> databaseBlock,
                                        std::span<std::uint8_t> formulaBlock, bool& got, bool useIndex)
{
    got = false;
    if (m_currentRecord >= m_recordCount)
        return Status::ok;
    try {
        if (m_streamPosition == 0 && m_records)
            if (const Status status = m_records->seekTo(m_headerLength); failed(status))
                return reportError(SavedDataError::legacyRecordsNotRead, status);
        if (!m_cacheValid || m_currentRecord < m_firstCached || m_currentRecord > m_lastCached)
            if (const Status status = fillCache(useIndex); failed(status))
                return reportError(SavedDataError::legacyRecordsNotRead, status);
    } catch (const std::bad_alloc&) {
        return reportError(SavedDataError::legacyRecordsNotRead, reportError(Status::memoryFull));
    }
    // The span points into the cache and holds until the next fill or releaseCache; the analysis
    // must not keep it.
    const std::span<const std::uint8_t> record(
        m_cache.data() + std::size_t{m_currentRecord - m_firstCached} * m_recordSize, m_recordSize);
    if (const Status status = analysis.convertDatabasePart(record, databaseBlock); failed(status))
        return reportError(SavedDataError::legacyRecordsNotRead, status);
    const std::uint16_t bitmapBytes = formulaBitmapBytes();
    if (!formulaBlock.empty() && !m_noFormulaBitmap && bitmapBytes <= m_formulaEnd && m_formulaEnd <= m_recordSize) {
        // With a record size of 200, a formula end of 120 and 10 formulas, the bitmap takes 2
        // bytes: the values run from 120 - 2 + 4 = 122 up to the bitmap at 198.
        const std::size_t formulaStart = std::size_t{m_formulaEnd} - bitmapBytes + formulaPartGap;
        const std::size_t bitmapStart = std::size_t{m_recordSize} - bitmapBytes;
        if (formulaStart <= bitmapStart) {
            if (const Status status =
                    analysis.convertFormulaPart(record.subspan(formulaStart, bitmapStart - formulaStart), formulaBlock);
                failed(status))
                return reportError(SavedDataError::legacyRecordsNotRead, status);
            // Copied after the conversion, so the start of the formula block ends up with the
            // file's presence bits whatever the analysis wrote there.
            std::memcpy(formulaBlock.data(), record.data() + bitmapStart,
                        std::min<std::size_t>(bitmapBytes, formulaBlock.size()));
        }
    }
    got = true;
    ++m_currentRecord;
    return Status::ok;
}

Status DSLegacySavedRecords::readMemoBytes(std::uint32_t position, std::vector<std::uint8_t>& bytes)
{
    if (!m_memos)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(m_memos->seekTo(position));
    std::array<std::uint8_t, memoWordSize> lengthBytes{};
    RETURN_IF_ERROR(m_memos->readExactly(lengthBytes.data(), lengthBytes.size()));
    std::uint32_t length = 0;
    if (!LegacyBytes(lengthBytes).read(0, length))
        return reportError(FileError::endOfFile);
    // A length read from the file is believed only as far as the stream reaches.
    const std::uint32_t streamLength = m_memos->getLength();
    // In a stream of 1000 bytes a memo at 900 can have at most 96 bytes after its length. The test
    // comes before the resize, so a damaged length cannot ask for gigabytes.
    if (streamLength == CSFileBase::unknown || position > streamLength ||
        length > streamLength - std::min(streamLength, position + memoWordSize))
        return reportError(FileError::endOfFile);
    bytes.resize(length);
    // Goes on from right behind the length word, without another seek.
    return m_memos->readExactly(bytes.data(), length);
}

Status DSLegacySavedRecords::loadMemoValue(const DSFieldSlot& slot, DSRecordValues& record)
{
    try {
        DSLongValueHolder& holder = record.getMemoHolder(slot);
        const std::span<const std::uint8_t> block = record.getStoredBlock(StoredBlock::values);
        const bool present = presenceBitSet(block, slot.nullBit);
        std::uint32_t position = 0;
        // The position is read only when the presence bit is set; for a null value it stays 0 and
        // the overload below leaves the holder empty.
        if (present && !LegacyBytes(block).read(slot.recordOffset, position)) {
            holder.setSource(nullptr, 0, 0);
            return reportError(SavedDataError::legacyMemoNotRead, reportError(Status::notSupported));
        }
        return loadMemoValue(slot.field, position, present, holder);
    } catch (const std::bad_alloc&) {
        return reportError(SavedDataError::legacyMemoNotRead, reportError(Status::memoryFull));
    }
}

Status DSLegacySavedRecords::loadMemoValue(const RDFieldDefinition* field, std::uint32_t position, bool present,
                                           DSLongValueHolder& holder)
{
    // No value, of length 0, until one is read whole.
    holder.setSource(nullptr, 0, 0);
    if (!field || !present)
        return Status::ok;
    const ValueType type = field->getValueType();
    if (!isMemoType(type) && !isBlobType(type))
        return Status::ok;
    try {
        std::vector<std::uint8_t> bytes;
        if (const Status status = readMemoBytes(position, bytes); failed(status))
            return reportError(SavedDataError::legacyMemoNotRead, status);
        if (isMemoType(type)) {
            const std::size_t ansiLength = std::ranges::find(bytes, std::uint8_t{0}) - bytes.begin();
            // An empty text, with or without its terminator, is no value.
            if (ansiLength + 1 < 2)
                return Status::ok;
            const std::wstring text = toWide(std::string_view(reinterpret_cast<const char*>(bytes.data()), ansiLength));
            // The length counts the text's own characters, whatever bytes the code page took for them.
            holder.setBytes(text.c_str(), static_cast<std::uint32_t>((text.size() + 1) * sizeof(wchar_t)));
            return Status::ok;
        }
        // At least one byte is asked for, because a movable block of size 0 is created as
        // discarded and cannot be locked; an empty BLOB thus still gets a handle.
        GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, std::max<SIZE_T>(bytes.size(), 1)));
        if (!memory)
            return reportError(SavedDataError::legacyMemoNotRead, reportError(Status::memoryFull));
        {
            // The inner scope ends the lock before the handle passes to the holder.
            const LockedGlobal<> target(memory.get());
            if (!target)
                return reportError(SavedDataError::legacyMemoNotRead, reportError(Status::memoryFull));
            std::memcpy(target.get(), bytes.data(), bytes.size());
        }
        // This is the size of the block, which may be greater than the BLOB's own length, and is
        // never 0 for an empty one.
        const auto size = static_cast<std::uint32_t>(GlobalSize(memory.get()));
        holder.setGlobalHandle(std::move(memory), size);
        return Status::ok;
    } catch (const std::bad_alloc&) {
        return reportError(SavedDataError::legacyMemoNotRead, reportError(Status::memoryFull));
    }
}

// Emptying the cache, not just marking it invalid, makes the next fill work out the records per
// buffer again. Slots, sort index and constant values stay.
void DSLegacySavedRecords::releaseCache()
{
    m_currentRecord = 0;
    m_streamPosition = 0;
    m_cache = {};
    m_cacheValid = false;
}

// The caller owns the slots afterwards; layOutColumns and countFieldSlots go through this same
// list, so they belong before this call.
void DSLegacySavedRecords::moveDatabaseFieldSlots(std::vector<std::unique_ptr<DSFieldSlotItem>>& destination)
{
    for (std::unique_ptr<DSFieldSlotItem>& slot : m_databaseSlots.takeAll())
        destination.push_back(std::move(slot));
}

// Slots without a field are not counted and never reach the predicate.
std::size_t DSLegacySavedRecords::countFieldSlots(const std::function<bool(const RDFieldDefinition&)>& predicate) const
{
    return static_cast<std::size_t>(std::ranges::count_if(
        m_databaseSlots.slots(), [&](const auto& slot) { return slot->getField() && predicate(*slot->getField()); }));
}

} // namespace zentyr
