/*
 * Builds one index per bursting field, separately for database and formula records, and moves the
 * results between scratch files and the saved data's streams. Batches come in through
 * updateFromBatch(), which creates a side's indexes when it first needs them and hands them the
 * values; finish() then ends the runs and settles which batch lists stay. writeRecords() stores
 * lists and values compressed before it writes the records that describe them, and readRecords()
 * goes the other way and binds the indexes to the scratch buffers it has filled. The indexes of a
 * side share that side's scratch streams, so these must outlast the indexes' use of them.
 */
#include "records/bursting/SRBurstingIndexSet.h"

#include "records/SavedDataTags.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "support/buffers/BufferMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBuffer.h"
#include "support/streams/CSCompressStream.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

namespace {

constexpr RecordType countsRecord{
    .tag = 110, .version = 0x701, .width = LengthWidth::byte, .stopTag = SavedDataTag::endOfSavedRecords};
constexpr RecordType endRecord{
    .tag = 111, .version = 0x701, .width = LengthWidth::none, .stopTag = SavedDataTag::endOfSavedRecords};
constexpr RecordType indexRecord{
    .tag = 112, .version = 0x701, .width = LengthWidth::byte, .stopTag = SavedDataTag::endOfSavedRecords};
constexpr RecordType indexEndRecord{
    .tag = 113, .version = 0x701, .width = LengthWidth::none, .stopTag = SavedDataTag::endOfSavedRecords};
// The length takes a dword because the record grows with the number of distinct entries: a count
// and 63 offsets already make 256 bytes, one more than a single byte can express.
constexpr RecordType offsetsRecord{
    .tag = 114, .version = 0x701, .width = LengthWidth::dword, .stopTag = SavedDataTag::endOfSavedRecords};
// Written into each descriptor on saving; loadStreams() accepts this layout and lower ones, and
// drops a side whose number is higher.
constexpr std::uint16_t storedStreamVersion = 0x800;

// The order is fixed by storedIndex(): two names for each side, batch lists before values. The
// formula side's values are at 2 * 1 + 1 = 3, the last name.
constexpr const wchar_t* storedNames[] = {L"DBBatchIndexStream", L"DBBurstValueStream", L"FormulaBatchIndexStream",
                                          L"FormulaBurstValueStream"};

std::size_t sideIndex(BurstingSide side)
{
    return static_cast<std::size_t>(side);
}

/// The stored stream of a side's scratch, or none: only batch lists and values are kept.
std::optional<std::size_t> storedIndex(BurstingSide side, SRBurstingIndexSet::Scratch scratch)
{
    const std::size_t base = 2 * sideIndex(side);
    switch (scratch) {
    case SRBurstingIndexSet::Scratch::batchLists: return base;
    case SRBurstingIndexSet::Scratch::values: return base + 1;
    default: return std::nullopt;
    }
}

// The upper bound also shuts out the value types numbered after dateTime. A field refused here
// gets no index, so findIndexForField() gives null for it.
bool canBeIndexed(ValueType type)
{
    // Memos and BLOBs have no bytes that an index could keep.
    return type != ValueType::transientMemo && type != ValueType::persistentMemo && type != ValueType::blob &&
           static_cast<std::int32_t>(type) <= static_cast<std::int32_t>(ValueType::dateTime);
}

} // namespace

// One slot of m_scratch. A null buffer means that the slot is closed, and the other members count
// only while it is open. The host supplies the file and takes it back in closeScratch().
struct SRBurstingIndexSet::ScratchStream
{
    CSFileBase* file = nullptr;
    std::unique_ptr<CSFileBuffer> buffer;
    // Where this stream's bytes begin in the file, as the host gave it; offsets into the stream
    // are relative to it.
    std::uint32_t base = 0;
    // Bytes in use from the base on. saveStreams() compresses exactly this many, and loadStreams()
    // checks entry offsets against it, so it has to be current before either relies on it.
    std::uint32_t length = 0;
};

SRBurstingIndexSet::SRBurstingIndexSet(BurstingIndexHost& host) : m_host(host)
{
    for (std::size_t index = 0; index < m_stored.size(); ++index) {
        m_stored[index].baseName = storedNames[index];
        m_stored[index].version = storedStreamVersion;
    }
    // Every slot gets its object here, so scratch() can dereference without a test and finish()
    // can swap two slots by swapping pointers.
    for (auto& scratch : m_scratch)
        scratch = std::make_unique<ScratchStream>();
}

SRBurstingIndexSet::~SRBurstingIndexSet()
{
    for (const BurstingSide side : {BurstingSide::database, BurstingSide::formula}) {
        // The indexes go before the scratch streams because they are bound to the buffers that
        // closeScratch() destroys. Stored streams are not released here; that is left to
        // releaseStoredStreams() and discard().
        m_indexes[sideIndex(side)].clear();
        for (const Scratch scratch : {Scratch::batchLists, Scratch::compaction, Scratch::values, Scratch::runs})
            closeScratch(side, scratch);
    }
}

SRBurstingIndexSet::ScratchStream& SRBurstingIndexSet::scratch(BurstingSide side, Scratch which)
{
    // Four slots for each side, so the formula side's second slot is 4 * 1 + 1 = 5. finish()
    // relies on batch lists and compaction being neighbours in this layout.
    return *m_scratch[4 * sideIndex(side) + static_cast<std::size_t>(which)];
}

// Opens the stream on first use and returns the same buffer afterwards. The caller gets a borrowed
// pointer, which is valid until closeScratch() runs for the slot.
Status SRBurstingIndexSet::getScratch(BurstingSide side, Scratch which, CSFileBuffer*& file, std::uint32_t& base)
{
    ScratchStream& stream = scratch(side, which);
    if (!stream.buffer) {
        const auto kind =
            firstScratchKind + static_cast<std::uint32_t>(4 * sideIndex(side)) + static_cast<std::uint32_t>(which);
        stream.file = m_host.getScratchFile(kind, stream.base);
        // The buffer is still null at this point, so a later call asks the host again instead of
        // finding a half-open slot.
        if (!stream.file)
            return reportError(Status::memoryFull);
        stream.buffer = std::make_unique<CSFileBuffer>(stream.file);
        stream.length = 0;
    }
    file = stream.buffer.get();
    base = stream.base;
    return Status::ok;
}

void SRBurstingIndexSet::setScratchLength(BurstingSide side, Scratch which, std::uint32_t length)
{
    scratch(side, which).length = length;
}

void SRBurstingIndexSet::closeScratch(BurstingSide side, Scratch which)
{
    ScratchStream& stream = scratch(side, which);
    if (!stream.buffer)
        return;
    // The buffer is closed and destroyed while its file still exists; after that the file goes
    // back to the host. The reset at the end makes a second call for the same slot do nothing.
    ignoreStatus(stream.buffer->close()); // the bytes are no longer wanted
    stream.buffer.reset();
    const auto kind =
        firstScratchKind + static_cast<std::uint32_t>(4 * sideIndex(side)) + static_cast<std::uint32_t>(which);
    m_host.releaseScratchFile(kind, *stream.file);
    stream = {};
}

const DSStreamDescriptor& SRBurstingIndexSet::storedStream(BurstingSide side, Scratch which) const
{
    // Compaction and runs have no stored form; for them the side's batch list descriptor is
    // returned.
    return m_stored[storedIndex(side, which).value_or(2 * sideIndex(side))];
}

// Fields of the other side, entries without a field and types that cannot be indexed are passed
// over, so a side may end up with no index and still give ok.
Status SRBurstingIndexSet::makeIndexes(BurstingSide side)
{
    for (const BurstingFieldInfo& info : m_host.burstingFields()) {
        if (info.side == side && info.field && canBeIndexed(info.type))
            m_indexes[sideIndex(side)].push_back(
                std::make_unique<SRFieldBurstingIndex>(*this, side, info.field, info.type, info.compareOption));
    }
    return Status::ok;
}

Status SRBurstingIndexSet::updateFromBatch(const BurstingBatch& batch)
{
    // Without bursting fields even a batch of an unsupported kind is accepted, since this test
    // comes before the one on the kind.
    if (m_host.burstingFields().empty())
        return Status::ok;
    BurstingSide side = BurstingSide::database;
    if (batch.kind == RegionKind::formulaRecords)
        side = BurstingSide::formula;
    else if (batch.kind != RegionKind::databaseRecords)
        return reportError(Status::notImplemented);

    auto& indexes = m_indexes[sideIndex(side)];
    // A side's indexes are made when its first batch arrives, so a side that never receives one
    // has none.
    if (indexes.empty())
        RETURN_IF_ERROR(makeIndexes(side));

    struct Place
    {
        std::uint32_t offset = 0;
        std::uint16_t bit = 0;
    };
    // Positions are looked up once for each batch and reused for all its records; entry n belongs
    // to index n.
    std::vector<Place> places(indexes.size());
    for (std::size_t index = 0; index < indexes.size(); ++index) {
        RETURN_IF_ERROR(m_host.locateField(*indexes[index]->field(), places[index].offset, places[index].bit));
        // Checked before any record is read, as the loop below uses both as plain byte positions.
        // For records of 20 bytes, offset 19 and bit 159 (byte 19) pass, while offset 20 or bit
        // 160 is refused.
        if (std::uint64_t{places[index].offset} >= batch.recordLength || places[index].bit / 8u >= batch.recordLength)
            return reportError(BufferError::damagedBlock);
    }

    for (std::size_t record = 0; record < batch.records.size(); ++record) {
        const std::byte* bytes = batch.records[record];
        for (std::size_t index = 0; index < indexes.size(); ++index) {
            const Place& place = places[index];
            // Bits count from the lowest of each byte: bit 13 is in byte 13 / 8 = 1 under the mask
            // 1 << 5. A clear bit means null, and the index is then given a null pointer instead
            // of the value's address.
            const bool present = (std::to_integer<unsigned>(bytes[place.bit / 8u]) & (1u << (place.bit % 8u))) != 0;
            const std::byte* value = present ? bytes + place.offset : nullptr;
            if (value && indexes[index]->valueType() == ValueType::string) {
                // A text must end within its record. Records pack their values, so its characters are looked at as
                // bytes.
                const std::size_t room = (batch.recordLength - place.offset) / 2;
                // Looks for a pair of zero bytes without leaving the record. In a record of 20
                // bytes with the text at offset 14, room is 3: two characters and a terminator
                // stop at 2 and pass, but three characters reach 3 and are refused. Room 0 is
                // refused as well.
                std::size_t at = 0;
                while (at < room && (value[2 * at] != std::byte{0} || value[2 * at + 1] != std::byte{0}))
                    ++at;
                if (at == room)
                    return reportError(BufferError::damagedBlock);
            }
            // Batch number and position within the batch together name the record that holds the
            // value.
            RETURN_IF_ERROR(indexes[index]->addValue(value, batch.number, static_cast<std::uint16_t>(record)));
        }
    }

    // Both sides are counted and checked after every batch, whichever side it belonged to, because
    // the number of fields on both goes into the decision to spill.
    const std::size_t fieldCount = m_indexes[0].size() + m_indexes[1].size();
    for (const BurstingSide each : {BurstingSide::database, BurstingSide::formula}) {
        for (const auto& index : m_indexes[sideIndex(each)]) {
            bool spilled = false;
            RETURN_IF_ERROR(index->checkSpill(fieldCount, spilled));
            // A spill is noted for the side as a whole, since its indexes share one batch list
            // stream and finish() has to exchange that stream for all of them.
            if (spilled)
                setBatchesSpilled(each);
        }
    }
    return Status::ok;
}

Status SRBurstingIndexSet::finish()
{
    for (const BurstingSide side : {BurstingSide::database, BurstingSide::formula}) {
        // Every index of the side must be finished before the swap below, and the run streams stay
        // open until both sides are through.
        for (const auto& index : m_indexes[sideIndex(side)])
            RETURN_IF_ERROR(index->finish());
        if (m_batchesSpilled[sideIndex(side)]) {
            // The batch lists copied in value order take the place of those written as they came.
            std::swap(m_scratch[4 * sideIndex(side)], m_scratch[4 * sideIndex(side) + 1]);
            ScratchStream& lists = scratch(side, Scratch::batchLists);
            if (lists.buffer) {
                std::uint32_t end = 0;
                // The swapped-in stream's length is measured from its end, less the base. With a
                // base of 4,096 and an end at 10,000, saveStreams() will take 5,904 bytes.
                RETURN_IF_ERROR(lists.buffer->seekToEnd(end));
                lists.length = end - lists.base;
            }
            m_batchesSpilled[sideIndex(side)] = false;
        }
    }
    // After the swap, the compaction slot of a spilled side holds the superseded batch lists, so
    // closing it drops those and not the ones to keep.
    closeScratch(BurstingSide::database, Scratch::runs);
    closeScratch(BurstingSide::formula, Scratch::runs);
    closeScratch(BurstingSide::database, Scratch::compaction);
    closeScratch(BurstingSide::formula, Scratch::compaction);
    return Status::ok;
}

// Compares addresses, not names or contents, and gives null both for a null field and for one that
// has no index. The set keeps ownership of the index returned.
SRFieldBurstingIndex* SRBurstingIndexSet::findIndexForField(const RDFieldDefinition* field) const
{
    if (!field)
        return nullptr;
    for (const auto& side : m_indexes) {
        for (const auto& index : side) {
            if (index->field() == field)
                return index.get();
        }
    }
    return nullptr;
}

// Saved form

Status SRBurstingIndexSet::saveStreams()
{
    SavedDataStreams* streams = m_host.savedDataStreams();
    for (const BurstingSide side : {BurstingSide::database, BurstingSide::formula}) {
        for (const Scratch which : {Scratch::batchLists, Scratch::values}) {
            ScratchStream& stream = scratch(side, which);
            // A closed slot has nothing to store and leaves its descriptor as it is. Missing saved
            // data streams are therefore an error only when there are bytes to save.
            if (!stream.buffer)
                continue;
            if (!streams)
                return reportError(Status::notSupported);
            // The compression reads the file beneath the buffer, so bytes still waiting in the
            // buffer would otherwise be left out.
            RETURN_IF_ERROR(stream.buffer->flush());
            DSStreamDescriptor& descriptor = m_stored[*storedIndex(side, which)];
            std::uint32_t id = 0;
            RETURN_IF_ERROR(streams->newStreamId(id));
            CSFileBase* target = streams->openStream(id, descriptor.baseName, StreamAccess::create);
            if (!target)
                return reportError(Status::memoryFull);
            std::uint32_t offset = 0;
            std::uint32_t size = 0;
            // The data is appended, and the descriptor records where it begins and its size after
            // compression, which are the two numbers that loadStreams() needs to find it.
            RETURN_IF_ERROR(target->seekToEnd(offset));
            // Held until the end of this pass of the loop, which covers the whole compression of
            // the scratch file.
            const std::scoped_lock lock(*stream.file);
            // loadStreams() has to set up the cipher identically, or it cannot read these bytes
            // back.
            RETURN_IF_ERROR(CSCompressStream().compress(stream.file, stream.base, stream.length, *target, size,
                                                        CipherSetup{installationStreamKey(), blockListIV()}));
            // The descriptor is changed once the compression has succeeded, so after a failure it
            // still says what it said before.
            descriptor.streamNumber = id;
            descriptor.version = storedStreamVersion;
            descriptor.firstValue = offset;
            descriptor.secondValue = size;
        }
    }
    return Status::ok;
}

Status SRBurstingIndexSet::writeRecords(CSRecordStream& stream, RDFieldManager& fields)
{
    // Comes first because it fills in the stream numbers, offsets and sizes that the descriptors
    // write below.
    RETURN_IF_ERROR(saveStreams());
    const auto& database = m_indexes[0];
    const auto& formula = m_indexes[1];
    RETURN_IF_ERROR(stream.writeRecord(countsRecord, static_cast<std::uint16_t>(database.size()),
                                       static_cast<std::uint16_t>(formula.size())));
    for (const DSStreamDescriptor& descriptor : m_stored)
        RETURN_IF_ERROR(descriptor.writeRecords(stream));
    for (const auto* side : {&database, &formula}) {
        for (const auto& index : *side) {
            // An index that is unfinished, or finished without any entry, is written with this
            // flag at zero and no offsets record. The reader tests the same flag to know whether
            // that record follows.
            const bool oneRun = index->isFinished() && !index->finalEntryOffsets().empty();
            RETURN_IF_ERROR(stream.writeRecord(
                indexRecord, [&] { return fields.writeFieldDefinition(index->field(), stream); },
                asCompactLong(index->compareOption()), asWord(index->hasNull()), asWord(oneRun)));
            if (oneRun) {
                const auto& offsets = index->finalEntryOffsets();
                RETURN_IF_ERROR(stream.beginRecord(offsetsRecord));
                RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(offsets.size())));
                for (const std::uint32_t offset : offsets)
                    RETURN_IF_ERROR(stream.writeLong(offset));
                RETURN_IF_ERROR(stream.endRecord());
            }
            RETURN_IF_ERROR(stream.writeRecord(indexEndRecord));
        }
    }
    return stream.writeRecord(endRecord);
}

Status SRBurstingIndexSet::readRecords(CSRecordStream& stream, const RDFieldManager& fields)
{
    // Releases whatever the set held while the descriptors still name the old streams; reading
    // them below overwrites those numbers.
    discardAll();
    std::uint16_t counts[2] = {};
    RETURN_IF_ERROR(stream.readRecord(countsRecord, counts[0], counts[1]));
    for (DSStreamDescriptor& descriptor : m_stored)
        RETURN_IF_ERROR(descriptor.readRecords(stream));
    if (SavedDataStreams* streams = m_host.savedDataStreams()) {
        for (const DSStreamDescriptor& descriptor : m_stored) {
            // Stream number 0 stands for no stream. The use is registered before the streams are
            // opened, and discard() gives it up again if the side is dropped.
            if (descriptor.streamNumber != 0)
                RETURN_IF_ERROR(streams->addUse(descriptor.streamNumber, descriptor.baseName));
        }
    }

    for (const BurstingSide side : {BurstingSide::database, BurstingSide::formula}) {
        for (std::uint16_t count = 0; count < counts[sideIndex(side)]; ++count) {
            RDFieldDefinition* field = nullptr;
            std::int32_t compareOption = 0;
            bool hasNull = false;
            bool oneRun = false;
            RETURN_IF_ERROR(stream.readRecord(
                indexRecord, [&] { return fields.readFieldRefEx(field, stream); }, asCompactLong(compareOption),
                asWord(hasNull), asWord(oneRun)));
            std::vector<std::uint32_t> offsets;
            if (oneRun) {
                RETURN_IF_ERROR(stream.openRecord(offsetsRecord));
                std::uint32_t entries = 0;
                RETURN_IF_ERROR(stream.readLong(entries));
                // Each offset takes four bytes of the record: a count beyond them is damage.
                if (entries > stream.moreInRecord() / 4)
                    return reportError(BufferError::damagedBlock);
                // Resized only after the count has passed the check, so a damaged count cannot ask
                // for a huge allocation.
                offsets.resize(entries);
                for (std::uint32_t& offset : offsets)
                    RETURN_IF_ERROR(stream.readLong(offset));
                RETURN_IF_ERROR(stream.closeRecord());
            }
            RETURN_IF_ERROR(stream.readRecord(indexEndRecord));
            // The index's records have all been read by now, so leaving it out for want of a field
            // keeps the stream in step for the next one.
            if (!field)
                continue;
            // The value type comes from the field as it is now, whereas the compare option is the
            // one stored with the index.
            auto index =
                std::make_unique<SRFieldBurstingIndex>(*this, side, field, field->getValueType(), compareOption);
            // The offsets go in now, but the index has no buffers yet: loadStreams() validates the
            // offsets and binds them to the values and lists.
            index->setFinalRun(std::move(offsets), hasNull);
            m_indexes[sideIndex(side)].push_back(std::move(index));
        }
    }
    RETURN_IF_ERROR(stream.readRecord(endRecord));

    std::array<bool, 2> drop{};
    // Sides to drop are merely marked there and discarded afterwards, which also closes a scratch
    // stream already filled. If the lists load and the values turn out to have a later version,
    // both go.
    RETURN_IF_ERROR(loadStreams(drop));
    for (const BurstingSide side : {BurstingSide::database, BurstingSide::formula}) {
        if (drop[sideIndex(side)])
            discard(side);
    }
    // Indexes of saved data that is not yet in UTF-16 are built again once it is.
    if (!m_host.holdsUnicodeText())
        discardAll();
    return Status::ok;
}

Status SRBurstingIndexSet::loadStreams(std::array<bool, 2>& dropSide)
{
    SavedDataStreams* streams = m_host.savedDataStreams();
    for (const BurstingSide side : {BurstingSide::database, BurstingSide::formula}) {
        for (const Scratch which : {Scratch::batchLists, Scratch::values}) {
            const DSStreamDescriptor& descriptor = m_stored[*storedIndex(side, which)];
            if (descriptor.streamNumber == 0)
                continue;
            // A later layout than this system knows: the side is built again by the next run.
            if (descriptor.version > storedStreamVersion) {
                dropSide[sideIndex(side)] = true;
                continue;
            }
            CSFileBase* source =
                streams ? streams->openStream(descriptor.streamNumber, descriptor.baseName, StreamAccess::read)
                        : nullptr;
            if (!source)
                return reportError(Status::memoryFull);
            // Added in 64 bits so that the sum cannot wrap: 0xFFFFFFF0 + 0x20 would come to 0x10
            // in 32 bits and pass for a small range.
            if (std::uint64_t{descriptor.firstValue} + descriptor.secondValue > source->getLength())
                return reportError(BufferError::damagedBlock);
            CSFileBuffer* file = nullptr;
            std::uint32_t base = 0;
            RETURN_IF_ERROR(getScratch(side, which, file, base));
            std::uint32_t size = 0;
            RETURN_IF_ERROR(file->seekToEnd());
            RETURN_IF_ERROR(CSCompressStream().decompress(*source, descriptor.firstValue, descriptor.secondValue, *file,
                                                          size, CipherSetup{installationStreamKey(), blockListIV()}));
            // The length is the size after decompression, which is what the entry offsets refer
            // to.
            setScratchLength(side, which, size);
        }
        if (dropSide[sideIndex(side)])
            continue;
        ScratchStream& values = scratch(side, Scratch::values);
        ScratchStream& lists = scratch(side, Scratch::batchLists);
        for (const auto& index : m_indexes[sideIndex(side)]) {
            // Every entry offset must lie within the values read back.
            for (const std::uint32_t offset : index->finalEntryOffsets()) {
                // Without a values stream the length is 0, so any offset at all is refused and a
                // null values buffer can be bound only to an index without entries.
                if (offset >= values.length)
                    return reportError(BufferError::damagedBlock);
            }
            index->bindFinalRun(values.buffer.get(), values.base, lists.buffer.get(), lists.base);
        }
    }
    return Status::ok;
}

// Drops a side's indexes, then its stored streams and its scratch, which leaves updateFromBatch()
// to make the indexes anew with the side's next batch.
void SRBurstingIndexSet::discard(BurstingSide side)
{
    m_indexes[sideIndex(side)].clear();
    if (SavedDataStreams* streams = m_host.savedDataStreams()) {
        const bool keep = streams->keepsReleasedStreams();
        for (const Scratch which : {Scratch::batchLists, Scratch::values}) {
            DSStreamDescriptor& descriptor = m_stored[*storedIndex(side, which)];
            if (descriptor.streamNumber == 0)
                continue;
            // When the saved data keeps released streams, the last argument is false and the
            // descriptor holds on to its number; otherwise the number is set to 0, so later calls
            // skip it.
            streams->releaseStream(descriptor.streamNumber, descriptor.baseName, !keep);
            if (!keep)
                descriptor.streamNumber = 0;
        }
    }
    for (const Scratch which : {Scratch::batchLists, Scratch::compaction, Scratch::values, Scratch::runs})
        closeScratch(side, which);
    m_batchesSpilled[sideIndex(side)] = false;
}

void SRBurstingIndexSet::discardAll()
{
    discard(BurstingSide::database);
    discard(BurstingSide::formula);
}

// Gives up the stored streams of both sides but leaves indexes and scratch streams in place,
// unlike discardAll(). Without saved data streams there is nothing to release.
void SRBurstingIndexSet::releaseStoredStreams()
{
    SavedDataStreams* streams = m_host.savedDataStreams();
    if (!streams)
        return;
    const bool keep = streams->keepsReleasedStreams();
    for (DSStreamDescriptor& descriptor : m_stored) {
        if (descriptor.streamNumber == 0)
            continue;
        streams->releaseStream(descriptor.streamNumber, descriptor.baseName, !keep);
        if (!keep)
            descriptor.streamNumber = 0;
    }
}

} // namespace zentyr
