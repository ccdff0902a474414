// The description of saved records in the data source's record stream: records 44, 45 (with the stream info), the
// sort keys, the bursting records and 46. docs/saved-data.md lists the fields.
#include "records/saved/SRSavedRecords.h"

#include "records/SavedDataTags.h"
#include "records/bursting/SRBurstingIndexSet.h"
#include "records/saved/SavedDataMessages.h"
#include "support/buffers/BufferMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>
#include <utility>

namespace zentyr {

namespace {

// The record holds one count. load reads it first and keeps it until the description has been
// read, since the sort key records it counts come after that.
constexpr RecordType sortKeyCountRecord{.tag = 44, .version = 0x0701, .width = LengthWidth::byte};
constexpr std::uint16_t descriptionTag = 45;
// The version tells a reader how wide the two record sizes are: a word each at this one, a long
// each at the next.
constexpr std::uint16_t narrowSizesVersion = 0x0701;
constexpr std::uint16_t wideSizesVersion = 0x0702;
constexpr RecordType endRecord{.tag = SavedDataTag::endOfSavedRecords, .version = 0x0701, .width = LengthWidth::none};

/// A stream of a later layout than this ends the reading of the stream info.
constexpr std::uint16_t newestStreamVersion = 0x0900;
/// Memo streams up to this hold one compressed part; later ones a batch for each batch of spilled fields.
constexpr std::uint16_t oldMemoLayout = 0x0700;
/// The version of a stream that holds a store's part, where batches are of a later one.
constexpr std::uint16_t partStreamVersion = 0x0700;

/// The four streams whose ids and versions lead the stream info, and the order of their offsets.
constexpr PermanentStream leadingStreams[] = {PermanentStream::records, PermanentStream::memoValues,
                                              PermanentStream::formulaRecords, PermanentStream::index};
// The writer and the reader both walk these arrays, so their order is the file layout. The memo
// values come second among the ids but last among the offsets; changing either order would make
// existing saved data read into the wrong streams.
constexpr PermanentStream offsetStreams[] = {PermanentStream::records, PermanentStream::formulaRecords,
                                             PermanentStream::index, PermanentStream::memoValues};
constexpr PermanentStream spillStreams[] = {PermanentStream::databaseSpilledFields,
                                            PermanentStream::formulaSpilledFields};

struct StreamName
{
    const wchar_t* name;
    std::uint16_t version;
};
// Entries are found by the numeric value of PermanentStream, so their order must follow that
// enumeration. A version above newestStreamVersion for one of the four leading streams would make
// readStreamInfo stop early on it.
constexpr StreamName streamNames[permanentStreamCount] = {
    {L"SavedRecordsStream", 0x0900}, {L"MemoValuesStream", 0x0900},      {L"FormulaRecordsStream", 0x0900},
    {L"IndexStream", 0x0900},        {L"DatabaseSpilledFields", 0x0800}, {L"FormulaSpilledFields", 0x0800},
};

/// Whether a stream of this kind is kept whole in older saved data.
std::size_t ownFlagIndex(PermanentStream stream)
{
    // The stream's value is its position in m_streamOfItsOwn; loadFromArchive indexes that array
    // with the same cast.
    return static_cast<std::size_t>(stream);
}

} // namespace

// The answer comes from the table and not from m_streams, whose versions may have been replaced by
// those read from a file.
std::uint16_t SRSavedRecords::writtenStreamVersion(PermanentStream stream)
{
    return streamNames[static_cast<std::size_t>(stream)].version;
}

// Ids, offsets and lengths stay as they are. Both ways of loading pass the name to addUse and
// neither sets it, so the names have to be in place before a load.
void SRSavedRecords::setStreamNames()
{
    for (std::size_t index = 0; index < permanentStreamCount; ++index) {
        m_streams[index].name = streamNames[index].name;
        m_streams[index].version = streamNames[index].version;
    }
}

// The batch count goes together with the lists it describes. readDescriptionLists appends to the
// lists, so without this a second load would add its batches to those of the first.
void SRSavedRecords::clearDescriptions()
{
    for (auto& list : m_descriptions)
        list.clear();
    m_spilledFieldBatchCount = 0;
}

// Begins record 45 and writes its fixed fields. The stream info belongs to the same record, and
// neither this method nor writeStreamInfo ends it, so that is left to the caller.
Status SRSavedRecords::writeDescription(CSRecordStream& stream) const
{
    // The record has one version, so one large size widens both. Sizes of 70,000 and 200 give
    // version 0x0702 and two longs; 65,535 and 200 still fit the narrow form.
    const bool wide = !std::in_range<std::uint16_t>(m_storedDatabaseRecordSize) ||
                      !std::in_range<std::uint16_t>(m_storedFormulaRecordSize);
    RETURN_IF_ERROR(
        stream.beginRecord(descriptionTag, wide ? wideSizesVersion : narrowSizesVersion, LengthWidth::word));
    const auto writeSize = [&](std::uint32_t size) {
        return wide ? stream.writeLong(size) : stream.writeWord(static_cast<std::uint16_t>(size));
    };
    RETURN_IF_ERROR(writeSize(m_storedDatabaseRecordSize));
    RETURN_IF_ERROR(stream.writeWord(m_databaseSpilledFieldCount));
    RETURN_IF_ERROR(writeSize(m_storedFormulaRecordSize));
    // readDescription takes these fields by position, so both lists must change together. The
    // reserved words are carried from load to save unchanged.
    return stream.write(m_recordCount, asWord(m_unsorted), m_reservedWords[1], asWord(m_spillOnAppend),
                        asWord(m_finished), asWord(m_unevenBatches), m_reservedWords[2]);
}

// The references and descriptions come from the caller, while the index flag and the memo totals
// come from the store. A failure leaves the record partly written.
Status SRSavedRecords::writeStreamInfo(CSRecordStream& stream, const StreamRefs& refs,
                                       const DescriptionLists& descriptions, std::uint16_t spilledFieldBatches,
                                       std::uint16_t writtenFormat) const
{
    const auto ref = [&](PermanentStream which) -> const SRStreamRef& { return refs[static_cast<std::size_t>(which)]; };
    for (const PermanentStream which : leadingStreams)
        RETURN_IF_ERROR(stream.write(ref(which).id, ref(which).version));
    RETURN_IF_ERROR(stream.write(asWord(m_hasIndexStream)));
    for (const PermanentStream which : offsetStreams)
        RETURN_IF_ERROR(stream.write(ref(which).offset, ref(which).length));

    // In the later memo layout two zeros keep the place of the totals, because the reader finds
    // what follows by position. A memo stream of version 0x0700 still writes its totals; one of
    // 0x0900 writes zeros.
    const bool newMemoLayout = ref(PermanentStream::memoValues).version > oldMemoLayout;
    RETURN_IF_ERROR(stream.write(newMemoLayout ? 0u : m_memoTotals[0], newMemoLayout ? 0u : m_memoTotals[1]));

    // Parts copied as they were have no batches to describe.
    if (writtenFormat == 0 || writtenFormat > SavedFormat::lastPartLayout) {
        const auto& records = descriptions[static_cast<std::size_t>(DescriptionList::records)];
        const auto& formulas = descriptions[static_cast<std::size_t>(DescriptionList::formulaRecords)];
        const auto& index = descriptions[static_cast<std::size_t>(DescriptionList::index)];
        const auto& memos = descriptions[static_cast<std::size_t>(DescriptionList::memoValues)];
        // The counts are stored as words, so a list of 65,536 batches is refused before any count
        // is written. The memo list needs no check: the number of its entries written is
        // spilledFieldBatches, which is a word already.
        if (!std::in_range<std::uint16_t>(records.size()) || !std::in_range<std::uint16_t>(formulas.size()) ||
            !std::in_range<std::uint16_t>(index.size()))
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(stream.write(static_cast<std::uint16_t>(records.size()),
                                     static_cast<std::uint16_t>(formulas.size()),
                                     static_cast<std::uint16_t>(index.size()), spilledFieldBatches));
        // The lists follow each other with nothing between them, so only the counts above and this
        // order tell the reader where one ends.
        for (const auto* list : {&records, &formulas, &index}) {
            for (const BlockDescription& description : *list)
                RETURN_IF_ERROR(writeBlockDescription(stream, description));
        }
        if (newMemoLayout) {
            // The reader expects exactly spilledFieldBatches memo descriptions, so a short list is
            // filled up with empty ones. With 3 batches and 2 memo descriptions, the third written
            // is a default BlockDescription.
            for (std::size_t batch = 0; batch < spilledFieldBatches; ++batch)
                RETURN_IF_ERROR(
                    writeBlockDescription(stream, batch < memos.size() ? memos[batch] : BlockDescription{}));
        }
    }
    // These two streams are not among the leading ones, so id, version, offset and length are
    // written together at the end of the info.
    for (const PermanentStream which : spillStreams)
        RETURN_IF_ERROR(stream.write(ref(which).id, ref(which).version, ref(which).offset, ref(which).length));
    return Status::ok;
}

// load reads in this same order: sort keys, bursting, end record. The number of keys written here
// has to match the count in record 44, because load reads exactly that many.
Status SRSavedRecords::writeTrailingRecords(CSRecordStream& stream, RDFieldManager& fields)
{
    for (const SRSortKey& key : m_sortKeys.keys())
        RETURN_IF_ERROR(writeSortKeyRecord(stream, key, fields));
    if (m_bursting)
        RETURN_IF_ERROR(m_bursting->writeRecords(stream, fields));
    return stream.writeRecord(endRecord);
}

// Fills the store step by step, so a failure leaves the fields read up to then replaced. The saved
// format is settled before the description is read, because it decides whether batch descriptions
// are expected there.
Status SRSavedRecords::load(CSRecordStream& stream, const RDFieldManager& fields)
{
    CSTraceScope trace;
    trace.start(L"Loading saved records");
    std::uint16_t keyCount = 0;
    RETURN_IF_ERROR(stream.openRecord(sortKeyCountRecord));
    trace.logShort(L"defaultSchema", stream.currentRecord().version);
    RETURN_IF_ERROR(stream.read(keyCount));
    RETURN_IF_ERROR(stream.closeRecord());
    // A second version of zero means that the stream names no format, and the current one is
    // assumed. readStreamInfo may still lower it after seeing the version of the records stream.
    m_savedFormat = stream.getSecondVersion() != 0 ? stream.getSecondVersion() : SavedFormat::current;
    trace.logShort(L"Saved format", m_savedFormat);

    RETURN_IF_ERROR(readDescription(stream));
    m_loaded = false;
    // This comes after readDescription, which has by then set the record sizes, the stream
    // references and the batch descriptions.
    RETURN_IF_ERROR(createStreamFiles(0));

    // Keys from an earlier load are dropped, so that they do not mix with those of this stream.
    m_sortKeys.clear();
    for (std::uint16_t index = 0; index < keyCount; ++index) {
        SRSortKey key;
        RETURN_IF_ERROR(readSortKeyRecord(stream, fields, key));
        m_sortKeys.addUnique(key);
    }
    // Saved data may have no bursting records, as writeTrailingRecords writes them only for a
    // store that has bursting. Not finding them is therefore no failure, while any other error
    // ends the load.
    if (m_bursting) {
        const Status status = m_bursting->readRecords(stream, fields);
        if (failed(status) && status != StreamError::recordNotFound)
            return status;
    }
    return stream.readRecord(endRecord);
}

Status SRSavedRecords::readDescription(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.openRecord({.tag = descriptionTag, .version = wideSizesVersion}));
    // The version found in the record decides the widths, not the one asked for when opening it.
    const bool wide = stream.currentRecord().version >= wideSizesVersion;
    const auto readSize = [&](std::uint32_t& size) {
        if (wide)
            return stream.readLong(size);
        // The word is read into a variable of its own and then assigned, which also clears the
        // upper half of the 32-bit size.
        std::uint16_t narrow = 0;
        RETURN_IF_ERROR(stream.readWord(narrow));
        size = narrow;
        return Status::ok;
    };
    RETURN_IF_ERROR(readSize(m_storedDatabaseRecordSize));
    RETURN_IF_ERROR(stream.readWord(m_databaseSpilledFieldCount));
    RETURN_IF_ERROR(readSize(m_storedFormulaRecordSize));
    RETURN_IF_ERROR(stream.read(m_recordCount, asWord(m_unsorted), m_reservedWords[1], asWord(m_spillOnAppend),
                                asWord(m_finished), asWord(m_unevenBatches), m_reservedWords[2]));
    // The sizes in use start out equal to the stored ones; loadFromArchive sets both pairs alike.
    m_databaseRecordSize = m_storedDatabaseRecordSize;
    m_formulaRecordSize = m_storedFormulaRecordSize;
    RETURN_IF_ERROR(readStreamInfo(stream));
    return stream.closeRecord();
}

// Reads the part of record 45 that has grown over time. A record may end after the index flag or
// before the spill streams, so what is left in it is checked along the way.
Status SRSavedRecords::readStreamInfo(CSRecordStream& stream)
{
    CSTraceScope trace;
    trace.start(L"Loading saved records stream info");
    for (const PermanentStream which : leadingStreams) {
        SRStreamRef& ref = m_streams[static_cast<std::size_t>(which)];
        // When a later version stops the reading here, the ids read so far are in m_streams, but
        // no uses have been added and no descriptions read.
        RETURN_IF_ERROR(stream.read(ref.id, ref.version));
        // A later layout than this system knows: the rest of the record is skipped.
        if (ref.version > newestStreamVersion)
            return Status::ok;
    }
    RETURN_IF_ERROR(stream.read(asWord(m_hasIndexStream)));

    // A record that ends here has no offsets or lengths. Each leading stream that exists is then
    // marked as one of its own, as loadFromArchive does for its ids.
    if (stream.moreInRecord() == 0) {
        for (const PermanentStream which : leadingStreams)
            m_streamOfItsOwn[ownFlagIndex(which)] = m_streams[static_cast<std::size_t>(which)].exists();
        return Status::ok;
    }
    for (const PermanentStream which : offsetStreams) {
        SRStreamRef& ref = m_streams[static_cast<std::size_t>(which)];
        RETURN_IF_ERROR(stream.read(ref.offset, ref.length));
    }
    RETURN_IF_ERROR(stream.read(ifMore(m_memoTotals[0]), ifMore(m_memoTotals[1])));

    // Records of the layout of parts, copied as they were into a file of the batch layout, keep their stream's version.
    const SRStreamRef& records = m_streams[static_cast<std::size_t>(PermanentStream::records)];
    // For such a format writeStreamInfo leaves out the batch descriptions, so the spill streams
    // come next. Without lowering the format, their fields would be read as batch counts.
    if (m_savedFormat > SavedFormat::lastPartLayout && records.exists() && records.version <= partStreamVersion)
        m_savedFormat = SavedFormat::lastPartLayout;
    if (stream.moreInRecord() != 0 && m_savedFormat > SavedFormat::lastPartLayout)
        RETURN_IF_ERROR(readDescriptionLists(stream));

    if (stream.moreInRecord() != 0) {
        for (const PermanentStream which : spillStreams) {
            SRStreamRef& ref = m_streams[static_cast<std::size_t>(which)];
            RETURN_IF_ERROR(stream.read(ref.id, ref.version, ref.offset, ref.length));
        }
    }
    // Uses are added once the references have been read, for the spill streams as well as the
    // leading ones. Streams that do not exist are passed over.
    if (SavedDataStreams* streams = m_host.savedDataStreams()) {
        for (SRStreamRef& ref : m_streams) {
            if (ref.exists())
                RETURN_IF_ERROR(streams->addUse(ref.id, ref.name));
        }
    }
    return Status::ok;
}

Status SRSavedRecords::readDescriptionLists(CSRecordStream& stream)
{
    std::uint16_t recordBatches = 0;
    std::uint16_t formulaBatches = 0;
    std::uint16_t indexBatches = 0;
    std::uint16_t spilledFieldBatches = 0;
    RETURN_IF_ERROR(stream.read(recordBatches, formulaBatches, indexBatches, spilledFieldBatches));
    // There can be no more batches of spilled fields than batches of records: 4 against 3 means
    // damaged data. The check comes before the old lists are cleared.
    if (spilledFieldBatches > recordBatches)
        return reportError(BufferError::damagedBlock);

    clearDescriptions();
    // Reads exactly the given number of descriptions. If one fails, those before it stay in the
    // list, and m_spilledFieldBatchCount is still zero from the clearing above.
    const auto readList = [&](DescriptionList which, std::uint16_t count) {
        auto& list = m_descriptions[static_cast<std::size_t>(which)];
        for (std::uint16_t batch = 0; batch < count; ++batch) {
            BlockDescription description;
            RETURN_IF_ERROR(readBlockDescription(stream, description));
            list.push_back(std::move(description));
        }
        return Status::ok;
    };
    RETURN_IF_ERROR(readList(DescriptionList::records, recordBatches));
    RETURN_IF_ERROR(readList(DescriptionList::formulaRecords, formulaBatches));
    RETURN_IF_ERROR(readList(DescriptionList::index, indexBatches));
    // This is the same test of the memo version that the writer makes. Were the two to differ, the
    // spill streams would be read from the wrong place.
    if (streamRef(PermanentStream::memoValues).version > oldMemoLayout)
        RETURN_IF_ERROR(readList(DescriptionList::memoValues, spilledFieldBatches));
    m_spilledFieldBatchCount = spilledFieldBatches;
    return Status::ok;
}

// Restores a store from an archive, where its fields follow each other without records or stream
// info. Failures are reported as savedDataNotTransferred on top of their cause.
Status SRSavedRecords::loadFromArchive(CSArchive& archive, std::shared_ptr<SRSavedRecords>& store,
                                       SavedRecordsHost& host)
{
    constexpr std::uint16_t archiveLayout = 0x0500;
    constexpr std::int16_t newStore = 1;
    const auto fail = [](Status status) { return reportError(SavedDataError::savedDataNotTransferred, status); };

    std::int16_t absent = 0;
    if (const Status status = archive.read(absent); failed(status))
        return fail(status);
    // A value other than zero says that the archive holds no store. That is a success, and the
    // caller's pointer stays as it was.
    if (absent != 0)
        return Status::ok;
    std::int16_t kind = 0;
    std::uint16_t layout = 0;
    if (const Status status = archive.read(kind, layout); failed(status))
        return fail(status);
    if (layout != archiveLayout)
        return fail(reportError(StreamError::badVersion));
    // Kind 1 makes a new store; with any other kind the fields go into the store that the caller
    // passed in.
    std::shared_ptr<SRSavedRecords> target = kind == newStore ? createEmpty(host) : store;
    if (!target)
        return fail(reportError(Status::memoryFull));

    SRSavedRecords& saved = *target;
    std::uint16_t sizes[4] = {};
    std::int16_t flags[6] = {};
    std::uint32_t ids[5] = {};
    bool hasIndex = false;
    if (const Status status = archive.read(sizes[0], sizes[1], sizes[2], sizes[3], saved.m_recordCount, flags[0],
                                           flags[1], flags[2], flags[3], flags[4], flags[5], saved.m_reservedWords[2],
                                           ids[0], ids[1], ids[2], ids[3], ids[4], asShort(hasIndex));
        failed(status))
        return fail(status);
    // The archive holds sizes as words, so they widen without loss here.
    saved.m_databaseRecordSize = saved.m_storedDatabaseRecordSize = sizes[0];
    saved.m_formulaRecordSize = saved.m_storedFormulaRecordSize = sizes[1];
    saved.m_databaseSpilledFieldCount = sizes[2];
    saved.m_formulaSpilledFieldCount = sizes[3];
    saved.m_unsorted = flags[0] != 0;
    saved.m_reservedWords[0] = static_cast<std::uint16_t>(flags[1]);
    saved.m_reservedWords[1] = static_cast<std::uint16_t>(flags[2]);
    saved.m_spillOnAppend = flags[3] != 0;
    saved.m_finished = flags[4] != 0;
    saved.m_unevenBatches = flags[5] != 0;
    // The target may be a store already in use, whose key belongs to its former batches.
    saved.m_batchShapeKey.reset();
    saved.m_hasIndexStream = hasIndex;
    // The fourth id names a stream that nothing reads.
    const std::pair<PermanentStream, std::uint32_t> streams[] = {{PermanentStream::records, ids[0]},
                                                                 {PermanentStream::memoValues, ids[1]},
                                                                 {PermanentStream::formulaRecords, ids[2]},
                                                                 {PermanentStream::index, ids[4]}};
    // Only the ids come from the archive; versions, offsets and lengths are not touched. An id of
    // zero means no stream, so it gets no use and no flag.
    for (const auto& [which, id] : streams) {
        saved.m_streams[static_cast<std::size_t>(which)].id = id;
        saved.m_streamOfItsOwn[static_cast<std::size_t>(which)] = id != 0;
        if (id != 0 && host.savedDataStreams())
            if (const Status status =
                    host.savedDataStreams()->addUse(id, saved.m_streams[static_cast<std::size_t>(which)].name);
                failed(status))
                return fail(status);
    }
    // The archive names no saved format, so the format is set here, before the stream files are
    // created.
    saved.m_savedFormat = SavedFormat::initial;
    if (const Status status = saved.createStreamFiles(0); failed(status))
        return fail(status);
    saved.m_loaded = false;
    // The caller's pointer changes only on success. When the target is the caller's own store,
    // though, a failure above leaves that store partly overwritten.
    store = std::move(target);
    return Status::ok;
}

} // namespace zentyr
