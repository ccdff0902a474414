// Moving saved records between the spill files and the permanent streams of the report file.
//
// This system writes the batch layout: every batch compressed on its own and found through its description. A save
// into the storage that the saved data came from, in the same format, writes nothing; into another one it copies the
// compressed bytes unchanged; anything else is compressed afresh from the stream files, after reading the permanent
// streams of loaded saved data in. Saved data of the older layouts (one compressed part per stream) is read.
#include "records/saved/SRSavedRecords.h"

#include "records/saved/SavedDataMessages.h"
#include "support/buffers/BufferMessages.h"
#include "support/buffers/CSSegmentedFile.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"
#include "support/files/CSTempFile.h"
#include "support/streams/CSCompressStream.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamDocument.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace zentyr {

namespace {

// Highest stream version whose memo values lie in one part. hasMemoValuesInOnePart() tests for
// this value or below, so it decides how the values are loaded and how they are saved again.
constexpr std::uint16_t oldMemoLayout = 0x0700;
/// The version of a stream that holds a store's part, by which a reader tells parts in a file of batches.
constexpr std::uint16_t partStreamVersion = 0x0700;
// writeRecords writes this record first, ahead of the description, with the number of sort keys as
// a 16-bit value.
constexpr RecordType sortKeyCountRecord{.tag = 44, .version = 0x0701, .width = LengthWidth::byte};

// Turns the enumerator into an array index as it stands, so the values must run densely from zero
// and stay below permanentStreamCount.
std::size_t at(PermanentStream stream)
{
    return static_cast<std::size_t>(stream);
}

std::size_t at(DescriptionList list)
{
    return static_cast<std::size_t>(list);
}

// Puts savedDataNotTransferred over the cause. Code that has to tell one cause from another must
// therefore compare the status before it is wrapped here.
Status transferFailure(Status cause)
{
    return reportError(SavedDataError::savedDataNotTransferred, cause);
}

// Stands for a permanent stream that could not be opened, and also for a spill region whose stream
// could not be had while saving or loading.
Status missingStream()
{
    return transferFailure(reportError(SavedDataError::savedStreamMissing));
}

/// Whether a compressed range lies within its stream.
bool liesWithin(const CompressedRange& range, std::uint32_t length)
{
    // The sum is taken in 64 bits because both numbers come from the file. Position 0xFFFFFFF0
    // with size 0x20 gives 0x100000010 and is refused; in 32 bits it would wrap to 0x10 and pass.
    return std::uint64_t{range.position} + range.size <= length;
}

} // namespace

/// One save: the streams being written, and what the store will adopt if the document goes on with them.
struct SRSavedRecords::SaveTarget
{
    // A target can wait in m_written from writeRecords until adoptWrittenStreams or
    // dropWrittenStreams, so the object behind this reference has to live that long. The reference
    // also makes the struct unassignable, which is why it is constructed in place or moved into a
    // new object.
    SavedDataStreams& streams;
    std::uint16_t previousFormat;
    std::uint16_t newFormat;
    // Starts as a copy of the store's references and is replaced stream by stream. Where it still
    // equals m_streams, the save wrote nothing for that stream.
    StreamRefs refs;
    DescriptionLists descriptions;
    // How many descriptions at the end of the records list belong to pages of memo entries rather
    // than to batches of records.
    std::uint16_t spilledFieldBatches = 0;
    /// The ids that this save took, to be given back if the document does not go on with them.
    std::vector<PermanentStream> taken;
    /// The layout of what was written: the new format, or the older one of streams copied as they were.
    std::uint16_t writtenFormat = 0;
    /// Memo values in one part, copied as they were beside records written afresh.
    bool memoValuesCopied = false;
};

const CipherKey& SRSavedRecords::documentKey() const
{
    // Batches are written and read under this key, with the installation's key in place of a
    // document's when the host has none. Parts do not go through here: they use
    // installationStreamKey() whatever the document says.
    StreamDocument* document = m_host.document();
    return document ? document->streamSettings().key : installationStreamKey();
}

CSFileBase* SRSavedRecords::openSaved(PermanentStream which, StreamAccess access)
{
    // Gives null when the host has no streams, when the store has no such stream, or when opening
    // fails. Callers turn null into their own error, since no cause is reported here.
    SavedDataStreams* streams = m_host.savedDataStreams();
    const SRStreamRef& ref = m_streams[at(which)];
    return streams && ref.exists() ? streams->openStream(ref.id, ref.name, access) : nullptr;
}

// Saving

Status SRSavedRecords::writeRecords(CSRecordStream& stream, RDFieldManager& fields)
{
    // A former save that was written but not adopted still holds its streams. They are given up
    // before this save takes new ids, because m_written has room for one target.
    dropWrittenStreams();
    // This and the index reset come before a target exists, so a failure in either leaves no taken
    // stream to give back.
    RETURN_IF_ERROR(flushStreamFiles());
    // Saved data is written without its index, which the data view's merged order replaces.
    RETURN_IF_ERROR(resetIndex());

    // A stream that names no second version gets the current format. The result is compared with
    // m_savedFormat in saveStreams to decide between copying and compressing.
    const std::uint16_t newFormat = stream.getSecondVersion() != 0 ? stream.getSecondVersion() : SavedFormat::current;
    SavedDataStreams* streams = m_host.savedDataStreams();
    std::optional<SaveTarget> target;
    // A store without records writes its descriptive records but no permanent streams, so it can
    // be saved even where the host offers none. With records, a host without streams is an error.
    if (m_recordCount != 0) {
        if (!streams)
            return missingStream();
        // The members are initialised by position, up to the empty list of taken streams. A new
        // member placed before that list would shift the values that follow it.
        target.emplace(
            SaveTarget{*streams, m_savedFormat, newFormat, m_streams, m_descriptions, m_spilledFieldBatchCount, {}});
        target->writtenFormat = newFormat;
        if (const Status status = saveStreams(*target); failed(status)) {
            // The streams taken so far hold incomplete data, so they are removed as well as
            // released; the last argument asks for that. m_streams was not touched, and the store
            // goes on with what it had.
            for (const PermanentStream which : target->taken)
                streams->releaseStream(target->refs[at(which)].id, target->refs[at(which)].name, true);
            return status;
        }
    }

    // What is described is what was just written, while m_streams and m_descriptions still name
    // the streams that the store reads from. The two come together in adoptWrittenStreams.
    const StreamRefs& refs = target ? target->refs : m_streams;
    const DescriptionLists& lists = target ? target->descriptions : m_descriptions;
    // The streams had to be written before these records, because the stream information carries
    // offsets and lengths that are known once compression or copying is done.
    RETURN_IF_ERROR(stream.writeRecord(sortKeyCountRecord, static_cast<std::uint16_t>(m_sortKeys.keys().size())));
    RETURN_IF_ERROR(writeDescription(stream));
    RETURN_IF_ERROR(writeStreamInfo(stream, refs, lists, target ? target->spilledFieldBatches : 0,
                                    target ? target->writtenFormat : newFormat));
    // The description of every batch stands in this record: beyond some 60 KiB of them (a million records or so, fewer
    // where batches carry long lists) its word-wide length field takes four bytes.
    RETURN_IF_ERROR(stream.endGrowingRecord());
    RETURN_IF_ERROR(writeTrailingRecords(stream, fields));

    if (!target)
        return Status::ok;
    // A target exists only if streams was found above, so the pointer is not null here.
    if (streams->continuesWithWrittenFile()) {
        // The streams are the store's only once the document has the file that holds them.
        m_written.reset(new SaveTarget(std::move(*target)));
        return Status::ok;
    }
    // The bytes belong to the file just written, so the streams are released without being
    // removed. The store keeps reading from the streams in m_streams.
    for (const PermanentStream which : target->taken)
        streams->releaseStream(target->refs[at(which)].id, target->refs[at(which)].name, false);
    return Status::ok;
}

// SaveTarget is a complete type only in this source file. Deleting it from here lets the owning
// pointer be declared elsewhere with no more than the type's name.
void SRSavedRecords::SaveTargetDeleter::operator()(SaveTarget* target) const
{
    delete target;
}

void SRSavedRecords::dropWrittenStreams()
{
    // Moving the pointer out empties m_written first, so a second call finds nothing to release.
    // The streams are not removed, since the file they were written to may be in use.
    if (const auto written = std::move(m_written)) {
        for (const PermanentStream which : written->taken)
            written->streams.releaseStream(written->refs[at(which)].id, written->refs[at(which)].name, false);
    }
}

Status SRSavedRecords::adoptWrittenStreams()
{
    // Taking the pointer out makes adoption happen once per save. Without a waiting save there is
    // nothing to change and the call succeeds.
    const auto written = std::move(m_written);
    if (!written)
        return Status::ok;
    // The store now reads from the streams it wrote; those it came from are given up without removing them.
    for (std::size_t index = 0; index < permanentStreamCount; ++index) {
        const SRStreamRef& old = m_streams[index];
        // References that the save left alone have the same id on both sides and must stay open.
        // With old id 7, a new id 7 keeps the stream, while a new id 12 gives 7 up. This has to
        // run before m_streams is overwritten below.
        if (old.exists() && old.id != written->refs[index].id)
            written->streams.releaseStream(old.id, old.name, false);
    }
    m_streams = written->refs;
    m_descriptions = std::move(written->descriptions);
    m_spilledFieldBatchCount = written->spilledFieldBatches;
    m_streamOfItsOwn = {};
    m_savedFormat = written->writtenFormat;
    // Blocks that exist already still point at the ranges of the former streams. The flag makes
    // rebindBatches give them the new ones; without it that call would return at once.
    m_batchesToRebind = true;
    return rebindBatches();
}

Status SRSavedRecords::saveStreams(SaveTarget& target)
{
    // Takes the first route that fits: keep or copy unchanged batches, copy an unread older
    // layout, turn unread streams of their own into parts, or load everything and compress it
    // afresh. The copying routes come first because they need no decompression, and each one
    // returns, so the last route sees only what the others declined.
    CSTraceScope trace;
    trace.start(L"Saving saved records to stream");

    // What a save writes: the records always; the rest where there is something to write.
    const bool wanted[permanentStreamCount] = {
        true,
        m_databaseSpilledFieldCount != 0 && m_databaseSpilled,
        m_formulaRecordSize != 0 && (m_streams[at(PermanentStream::formulaRecords)].exists() ||
                                     (m_formulaFile && m_formulaFile->itemCount() != 0)),
        false,
        hasSpilledValues(RegionKind::databaseLongStrings),
        m_formulaRecordSize != 0 && hasSpilledValues(RegionKind::formulaLongStrings),
    };
    // The table above is read by position and must follow the order of PermanentStream. A stream
    // that is not wanted loses its id, so the file describes it as absent, but keeps its version,
    // by which a reader still learns the layout of memo values.
    for (std::size_t index = 0; index < permanentStreamCount; ++index) {
        if (!wanted[index])
            target.refs[index] = {.name = m_streams[index].name, .version = m_streams[index].version};
    }

    const bool ownStorage = target.streams.isWritingOwnStorage();
    const bool sameFormat = target.previousFormat == target.newFormat;
    // A wanted stream without a permanent copy has its contents in the spill files alone, which
    // rules out copying bytes. The index is left out of the list because it is not wanted in any
    // save.
    const bool allExist = std::ranges::all_of(
        std::array{PermanentStream::records, PermanentStream::memoValues, PermanentStream::formulaRecords,
                   PermanentStream::databaseSpilledFields, PermanentStream::formulaSpilledFields},
        [&](PermanentStream which) { return !wanted[at(which)] || m_streams[at(which)].exists(); });
    const bool ownStreams = std::ranges::any_of(m_streamOfItsOwn, [](bool own) { return own; });
    // Batches are written enciphered, and read so beside a record-stream header: the plain batches of a file of the
    // older form are compressed afresh, never kept or copied as they stand.
    const bool batchesKept = target.previousFormat < SavedFormat::firstBatchLayout || areBatchesEnciphered();
    // Within the same storage, the references and descriptions copied into the target are already
    // right. Into another storage, streams of their own are excluded here, because a byte copy
    // would not turn them into batches.
    if (sameFormat && allExist && target.newFormat >= SavedFormat::firstBatchLayout && (ownStorage || !ownStreams) &&
        batchesKept) {
        // Unchanged batches: nothing to write into the same storage, a byte copy into another.
        if (ownStorage)
            return Status::ok;
        for (std::size_t index = 0; index < permanentStreamCount; ++index) {
            if (wanted[index])
                RETURN_IF_ERROR(copyStream(target, static_cast<PermanentStream>(index)));
        }
        return Status::ok;
    }

    // Saved data of an older layout that nothing has read yet goes into the file as it is, and keeps its layout:
    // memo values kept in one part among them, which are read when the records are. Streams of their own are read and
    // written anew.
    if (!m_loaded && allExist && !ownStreams && batchesKept && target.previousFormat != SavedFormat::current &&
        target.newFormat == SavedFormat::current) {
        // The stream information must name the layout that the bytes really have, not the one
        // asked for, since loadStreams chooses between its two loaders by this format.
        target.writtenFormat = target.previousFormat;
        for (std::size_t index = 0; index < permanentStreamCount; ++index) {
            if (wanted[index])
                RETURN_IF_ERROR(copyStream(target, static_cast<PermanentStream>(index)));
        }
        return Status::ok;
    }

    // Streams of their own that nothing has read yet become parts of their copies: saved data of the layout of
    // parts.
    if (!m_loaded && allExist && ownStreams && target.newFormat >= SavedFormat::firstBatchLayout) {
        // Mixed saved data ends up uniform: streams of their own are converted, streams that
        // already hold a part are copied, and the whole is declared to be in the layout of parts.
        target.writtenFormat = SavedFormat::firstPartLayout;
        for (std::size_t index = 0; index < permanentStreamCount; ++index) {
            if (!wanted[index])
                continue;
            const auto which = static_cast<PermanentStream>(index);
            if (!isStreamOfItsOwn(which)) {
                RETURN_IF_ERROR(copyStream(target, which));
                continue;
            }
            RETURN_IF_ERROR(convertToPart(target, which));
            std::uint16_t& version = target.refs[index].version;
            // For memo values the version says how they lie, so it is capped rather than replaced:
            // 0x0600 stays, while 0x0701 becomes 0x0700 and still passes hasMemoValuesInOnePart().
            // The other streams take the version of parts.
            version = which == PermanentStream::memoValues ? std::min(version, oldMemoLayout) : partStreamVersion;
        }
        return Status::ok;
    }

    // Compressing works from the store's own files, so saved data that has not been read yet has
    // to be brought in first. From here on, nothing may rely on m_loaded being false.
    if (!m_loaded) {
        if (const Status status = loadStreams(); failed(status))
            return transferFailure(status);
    }
    // Memo values in one part keep that layout, which their entries count by: copied as they are while their stream
    // is there, else written as one part again.
    const bool memoPart = wanted[at(PermanentStream::memoValues)] && hasMemoValuesInOnePart();
    // While the memo stream exists, its part can be copied without being expanded. If the values
    // are left in the spill file alone, compressMemoPart writes them as one part instead.
    target.memoValuesCopied = memoPart && m_streams[at(PermanentStream::memoValues)].exists();
    // The ids are taken for all streams before anything is compressed, because compressStreams
    // finds out from the references which streams it has to write.
    for (std::size_t index = 0; index < permanentStreamCount; ++index) {
        if (!wanted[index] || (index == at(PermanentStream::memoValues) && target.memoValuesCopied))
            continue;
        // What is written afresh takes the layout of this system, but memo values in one part.
        const auto which = static_cast<PermanentStream>(index);
        SRStreamRef& ref = target.refs[index];
        ref = {.id = 0, .name = m_streams[index].name, .version = writtenStreamVersion(which)};
        if (which == PermanentStream::memoValues && memoPart)
            ref.version = m_streams[index].version;
        if (const Status status = target.streams.newStreamId(ref.id); failed(status))
            return transferFailure(status);
        // Noted only after the id was given, so that a failure halfway leaves in the list just the
        // streams that writeRecords can release.
        target.taken.push_back(static_cast<PermanentStream>(index));
    }
    // The memo part is copied after this, since compressStreams clears the description lists that
    // copyStream adjusts. Until then the target's memo reference still names the source stream,
    // and memoValuesCopied keeps compressStreams away from it.
    RETURN_IF_ERROR(compressStreams(target));
    return target.memoValuesCopied ? copyStream(target, PermanentStream::memoValues) : Status::ok;
}

// Takes a fresh id for the copy and opens both ends. The source is found through m_streams because
// the target's reference is overwritten with the new id.
Status SRSavedRecords::openCopy(SaveTarget& target, PermanentStream which, CSFileBase*& from, CSFileBase*& to)
{
    const SRStreamRef& source = m_streams[at(which)];
    SRStreamRef& copy = target.refs[at(which)];
    if (const Status status = target.streams.newStreamId(copy.id); failed(status))
        return transferFailure(status);
    // Noted before either stream is opened, so that an id whose stream then fails to open is given
    // back too.
    target.taken.push_back(which);

    from = target.streams.openStream(source.id, source.name, StreamAccess::read);
    to = target.streams.openStream(copy.id, copy.name, StreamAccess::create);
    return from && to ? Status::ok : missingStream();
}

Status SRSavedRecords::copyStream(SaveTarget& target, PermanentStream which)
{
    const SRStreamRef& source = m_streams[at(which)];
    SRStreamRef& copy = target.refs[at(which)];
    CSFileBase* from = nullptr;
    CSFileBase* to = nullptr;
    RETURN_IF_ERROR(openCopy(target, which, from, to));
    // A stream of its own is one part that fills the stream.
    const CompressedRange part = isStreamOfItsOwn(which) ? CompressedRange{nullptr, 0, from->getLength()}
                                                         : CompressedRange{nullptr, source.offset, source.length};
    // Offset and length were read from a file, so they are held against the real length of the
    // stream before any bytes are copied.
    if (!liesWithin(part, from->getLength()))
        return transferFailure(reportError(BufferError::damagedBlock));

    // The destination may already hold data, so the copy begins at its end, and that position
    // becomes the offset of the new reference.
    std::uint32_t start = 0;
    RETURN_IF_ERROR(to->seekToEnd(start));
    RETURN_IF_ERROR(from->seekTo(part.position));
    if (const Status status = from->copyTo(*to, part.size); failed(status))
        return transferFailure(status);
    copy.offset = start;
    copy.length = part.size;

    // The descriptions follow the bytes to where they now lie.
    const std::uint32_t delta = copy.offset - part.position;
    const auto shift = [&](DescriptionList list, bool longValues) {
        for (BlockDescription& description : target.descriptions[at(list)]) {
            if (longValues)
                description.longValues.position += delta;
            else
                description.source.position += delta;
        }
    };
    // One list serves two streams: a description holds the range of a batch and, apart from it,
    // the range of its long values, and each moves with its own stream. Shifting the records list
    // also moves the memo entry pages at its end, which lie in the records stream.
    switch (which) {
    case PermanentStream::records: shift(DescriptionList::records, false); break;
    case PermanentStream::databaseSpilledFields: shift(DescriptionList::records, true); break;
    case PermanentStream::formulaRecords: shift(DescriptionList::formulaRecords, false); break;
    case PermanentStream::formulaSpilledFields: shift(DescriptionList::formulaRecords, true); break;
    case PermanentStream::memoValues: shift(DescriptionList::memoValues, false); break;
    case PermanentStream::index: shift(DescriptionList::index, false); break;
    }
    return Status::ok;
}

// Goes by way of a temporary file: the whole stream is expanded there and then compressed into the
// target as one part. The source is left as it was.
Status SRSavedRecords::convertToPart(SaveTarget& target, PermanentStream which)
{
    CSTraceScope trace;
    trace.start(L"Converting V60 saved records to V70");
    SRStreamRef& copy = target.refs[at(which)];
    CSFileBase* from = nullptr;
    CSFileBase* to = nullptr;
    RETURN_IF_ERROR(openCopy(target, which, from, to));
    // The stream holds its kind's images compressed whole and under no key; the part holds the same images
    // compressed again under the key and vector that every installation has, as the writers of parts left them.
    CSTempFile images;
    std::uint32_t expanded = 0;
    if (const Status status = images.openTemp(L"zsp"); failed(status))
        return transferFailure(status);
    // Passing no encipherment matches how such a stream was written. expandPart makes the same
    // distinction when it reads one.
    if (const Status status =
            CSCompressStream(m_statusSink).decompress(*from, 0, from->getLength(), images, expanded, std::nullopt);
        failed(status))
        return transferFailure(status);

    std::uint32_t start = 0;
    std::uint32_t size = 0;
    RETURN_IF_ERROR(to->seekToEnd(start));
    // The key and vector have to be the pair that expandPart uses for parts; with another pair the
    // part could not be expanded again.
    if (const Status status = CSSegmentedFile(m_statusSink, {}, 0)
                                  .compressFile(images, 0, expanded, *to, size, installationStreamKey(), blockListIV());
        failed(status))
        return transferFailure(status);
    // Offset and length are enough to find a part. No descriptions are made, because
    // loadPartLayout does not look at them.
    copy.offset = start;
    copy.length = size;
    return Status::ok;
}

Status SRSavedRecords::compressStreams(SaveTarget& target)
{
    CSTraceScope trace;
    trace.start(L"Compressing saved records to V80");
    // The target began with the store's descriptions. They would otherwise stand in front of those
    // made below and throw off the numbering by batch.
    for (auto& list : target.descriptions)
        list.clear();

    // Batches of records and pages of memo entries share one stream and one list, records first.
    // Ten record batches and three pages give 13 descriptions and a spilledFieldBatches of 3, from
    // which the loader works out that the first ten are records.
    std::vector<CSBlockBuffer*> records{m_recordsFile.get()};
    if (m_databaseSpilled)
        records.push_back(&m_databaseSpilled->entries());
    RETURN_IF_ERROR(compressBatches(target, PermanentStream::records, records, DescriptionList::records));
    target.spilledFieldBatches =
        m_databaseSpilled ? static_cast<std::uint16_t>(m_databaseSpilled->entries().getBlockCount()) : 0;
    // Long values come after the batches, because compressLongValues fills in the descriptions
    // that compressBatches has just added.
    if (target.refs[at(PermanentStream::databaseSpilledFields)].exists())
        RETURN_IF_ERROR(compressLongValues(target, PermanentStream::databaseSpilledFields, *m_recordsFile,
                                           DescriptionList::records));

    if (target.refs[at(PermanentStream::formulaRecords)].exists() && m_formulaFile) {
        CSBlockBuffer* formulas[] = {m_formulaFile.get()};
        RETURN_IF_ERROR(
            compressBatches(target, PermanentStream::formulaRecords, formulas, DescriptionList::formulaRecords));
        if (target.refs[at(PermanentStream::formulaSpilledFields)].exists())
            RETURN_IF_ERROR(compressLongValues(target, PermanentStream::formulaSpilledFields, *m_formulaFile,
                                               DescriptionList::formulaRecords));
    }
    // Memo values go out page by page or as one part, in the layout that their entries already
    // count by. A part that can be copied is left to saveStreams.
    if (target.refs[at(PermanentStream::memoValues)].exists() && !target.memoValuesCopied)
        RETURN_IF_ERROR(hasMemoValuesInOnePart() ? compressMemoPart(target) : compressMemos(target));
    return Status::ok;
}

// Appends each block of the buffers to one stream and adds a description for each, in the same
// order, so that the position in the list is the number of the batch.
Status SRSavedRecords::compressBatches(SaveTarget& target, PermanentStream which,
                                       std::span<CSBlockBuffer* const> buffers, DescriptionList list)
{
    SRStreamRef& ref = target.refs[at(which)];
    CSFileBase* stream = target.streams.openStream(ref.id, ref.name, StreamAccess::create);
    if (!stream)
        return missingStream();
    std::uint32_t start = 0;
    RETURN_IF_ERROR(stream->seekToEnd(start));

    CSSegmentedFile compressor(m_statusSink, {}, 0);
    std::uint32_t total = 0;
    for (CSBlockBuffer* buffer : buffers) {
        for (std::uint32_t number = 0; number < buffer->getBlockCount(); ++number) {
            CSBufferBlock* block = buffer->getBlock(number);
            std::uint32_t offset = 0;
            std::uint32_t size = 0;
            RETURN_IF_ERROR(stream->seekToEnd(offset));
            if (const Status status =
                    compressor.compressBlock(*block, ImageForm::compacted, *stream, size, documentKey());
                failed(status))
                return transferFailure(status);
            BlockDescription description = block->describe();
            // The range names no file yet; bindBatches supplies the opened stream when the batch
            // is read back. Position and size describe the new stream, not where the block came
            // from.
            description.source = {nullptr, offset, size};
            // What describe() reports about long values concerns their former place. They count as
            // absent until compressLongValues has written them to the new stream.
            description.longValues = {};
            description.hasLongValues = false;
            target.descriptions[at(list)].push_back(std::move(description));
            total += size;
        }
    }
    // The reference spans what was written here. Starting at 100 with batches of 40 and 60 bytes,
    // it gets offset 100 and length 100, and the descriptions point to 100 and 140.
    ref.offset = start;
    ref.length = total;
    return Status::ok;
}

// Writes the long values of each batch as a block of their own and enters its range in the
// description of that batch. The descriptions must already be there, in the order of the file's
// blocks.
Status SRSavedRecords::compressLongValues(SaveTarget& target, PermanentStream which, SRRecordStreamFile& file,
                                          DescriptionList list)
{
    SRStreamRef& ref = target.refs[at(which)];
    CSFileBase* stream = target.streams.openStream(ref.id, ref.name, StreamAccess::create);
    CSFileBase* source = nullptr;
    if (!stream || failed(m_spillStore->getRegionStream(file.longValueKind(), source)))
        return missingStream();
    std::uint32_t start = 0;
    RETURN_IF_ERROR(stream->seekToEnd(start));

    CSSegmentedFile compressor(m_statusSink, {}, 0);
    std::uint32_t total = 0;
    auto& descriptions = target.descriptions[at(list)];
    // The records list can be longer than the file, as memo entry pages follow the batches; the
    // block count ends the loop before it reaches them.
    for (std::uint32_t number = 0; number < file.getBlockCount() && number < descriptions.size(); ++number) {
        // A batch read from a report file has its long values brought into the spill file first, so that none is
        // left behind.
        SRRecordStreamFile::BatchLongValues values;
        if (CSRecordBlock* block = file.getRecordBlock(number); block && block->hasSavedLongValues()) {
            CSRecordBlock::ExpandedRange range;
            if (const Status status = block->expandLongValues(*source, range); failed(status))
                return transferFailure(status);
            values = {range.position, range.size, true};
        } else {
            values = file.batchLongValues(number);
        }
        // A batch without long values takes no room in the stream, and its description keeps
        // hasLongValues false.
        if (!values.present)
            continue;

        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        RETURN_IF_ERROR(stream->seekToEnd(offset));
        // The vector comes from the batch's own block, unlike memo values and parts, which share
        // blockListIV().
        const CipherIV iv = std::bit_cast<CipherIV>(file.getBlock(number)->getIvWords());
        const std::scoped_lock lock(*source);
        if (const Status status =
                compressor.compressFile(*source, values.base, values.bytes, *stream, size, documentKey(), iv);
            failed(status))
            return transferFailure(status);
        descriptions[number].longValues = {nullptr, offset, size};
        descriptions[number].hasLongValues = true;
        total += size;
    }
    ref.offset = start;
    ref.length = total;
    return Status::ok;
}

// Writes one compressed block for each page of memo entries. The list of descriptions has to match
// the pages one to one, since loadBatchLayout pairs them by number and refuses lists of unequal
// length.
Status SRSavedRecords::compressMemos(SaveTarget& target)
{
    SRStreamRef& ref = target.refs[at(PermanentStream::memoValues)];
    CSFileBase* stream = target.streams.openStream(ref.id, ref.name, StreamAccess::create);
    CSFileBase* source = nullptr;
    if (!stream || failed(m_spillStore->getRegionStream(RegionKind::memoValues, source)))
        return missingStream();
    std::uint32_t start = 0;
    RETURN_IF_ERROR(stream->seekToEnd(start));

    CSSegmentedFile compressor(m_statusSink, {}, 0);
    std::uint32_t total = 0;
    SRBatchBlockBuffer& entries = m_databaseSpilled->entries();
    for (std::uint32_t page = 0; page < entries.getBlockCount(); ++page) {
        const SRSpilledFieldStore::PageValues values = m_databaseSpilled->pageValues(page);
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        RETURN_IF_ERROR(stream->seekToEnd(offset));
        const std::scoped_lock lock(*source);
        // loadBatchLayout expands these blocks with the document's key and blockListIV(), so both
        // sides have to change together.
        if (const Status status = compressor.compressFile(*source, values.base, values.bytes, *stream, size,
                                                          documentKey(), blockListIV());
            failed(status))
            return transferFailure(status);
        BlockDescription description;
        description.count = entries.getBlock(page)->count();
        // Here this field carries the expanded size of the whole page's values, not the size of an
        // item. The loader compares it with what decompression yields and takes a difference as
        // damage.
        description.compactedItemSize = values.bytes;
        description.source = {nullptr, offset, size};
        target.descriptions[at(DescriptionList::memoValues)].push_back(std::move(description));
        total += size;
    }
    ref.offset = start;
    ref.length = total;
    return Status::ok;
}

// Used when the memo values are in one part but their permanent stream is gone, so the spill file
// is the source. No description is added: the part is found by the offset and length of its
// reference.
Status SRSavedRecords::compressMemoPart(SaveTarget& target)
{
    const std::optional<SRSpilledFieldStore::PageValues> part = m_databaseSpilled->valuesInOnePart();
    SRStreamRef& ref = target.refs[at(PermanentStream::memoValues)];
    CSFileBase* stream = target.streams.openStream(ref.id, ref.name, StreamAccess::create);
    CSFileBase* source = nullptr;
    // A store that cannot say where its single part lies is reported in the same way as a stream
    // that cannot be opened.
    if (!part || !stream || failed(m_spillStore->getRegionStream(RegionKind::memoValues, source)))
        return missingStream();
    std::uint32_t start = 0;
    RETURN_IF_ERROR(stream->seekToEnd(start));

    // The part is written as the older writers wrote it, under the key and vector that every installation has.
    CSSegmentedFile compressor(m_statusSink, {}, 0);
    std::uint32_t size = 0;
    const std::scoped_lock lock(*source);
    if (const Status status = compressor.compressFile(*source, part->base, part->bytes, *stream, size,
                                                      installationStreamKey(), blockListIV());
        failed(status))
        return transferFailure(status);
    ref.offset = start;
    ref.length = size;
    return Status::ok;
}

bool SRSavedRecords::hasMemoValuesInOnePart() const
{
    // The version answers this even after the stream has been released, because releaseStream
    // clears the id and leaves the version.
    return m_streams[at(PermanentStream::memoValues)].version <= oldMemoLayout;
}

// Loading

Status SRSavedRecords::loadStreams()
{
    if (m_loaded)
        return Status::ok;
    // Set before anything is read, so a load that fails is not tried again: the failure is
    // reported by this call, and later calls find an empty store.
    m_loaded = true;

    // Stored and current record sizes may differ, and both must be set before blocks are made.
    // With a stored size of 120 and a layout size of 136, the file reads 120 and works with 136; a
    // layout size of 0 keeps the size the store had.
    const SavedRecordsLayout layout = m_host.currentLayout();
    if (m_recordsFile) {
        m_recordsFile->setStoredItemSize(m_storedDatabaseRecordSize);
        m_recordsFile->setItemSize(layout.databaseRecordSize != 0 ? layout.databaseRecordSize : m_databaseRecordSize);
        m_databaseRecordSize = m_recordsFile->itemSize();
    }
    if (m_formulaFile) {
        m_formulaFile->setStoredItemSize(m_storedFormulaRecordSize);
        m_formulaFile->setItemSize(layout.formulaRecordSize != 0 ? layout.formulaRecordSize : m_formulaRecordSize);
        m_formulaRecordSize = m_formulaFile->itemSize();
    }

    // The format of the saved data picks the loader. The counts are checked afterwards in one
    // place for both.
    Status status = m_savedFormat >= SavedFormat::firstBatchLayout ? loadBatchLayout() : loadPartLayout();
    if (succeeded(status))
        status = checkLoadedFormulas();
    if (failed(status)) {
        // Nothing half-read stays: the store reads as empty, and says why.
        m_recordsFile ? m_recordsFile->clearBlocks() : void();
        m_formulaFile ? m_formulaFile->clearBlocks() : void();
        // One start of zero stands for a store without batches.
        m_batchStarts.assign(1, 0);
        m_batchShapeKey.reset();
        m_recordCount = 0;
        return status;
    }
    updateBatchShape();
    return Status::ok;
}

Status SRSavedRecords::checkLoadedFormulas()
{
    CSTraceScope trace;
    // Formula values can be computed again from the records, so a mismatch marks them invalid and
    // loading goes on. Equal totals are not enough: 100 items in three formula batches against two
    // record batches would pair batches wrongly.
    if (m_formulaFile && m_recordsFile) {
        if (m_formulaFile->itemCount() != m_recordsFile->itemCount()) {
            trace.logEvent(L"Will invalidate formulas", L"Reason",
                           L"Number of batch items different from number of records");
            m_formulasInvalid = true;
        } else if (m_formulaFile->getBlockCount() != m_recordsFile->getBlockCount()) {
            trace.logEvent(L"Will invalidate formulas", L"Reason",
                           L"Formula batch count different from record batch count");
            m_formulasInvalid = true;
        }
    }
    // Records cannot be recovered in that way, so a total other than the declared count fails the
    // load.
    if (m_recordsFile && m_recordsFile->itemCount() != m_recordCount)
        return transferFailure(reportError(BufferError::damagedBlock));
    // An index is optional. With 500 records, 500 entries make it present, none leaves it absent,
    // and 499 has it reset.
    if (m_indexFile && m_indexFile->itemCount() != 0 && m_indexFile->itemCount() != m_recordCount)
        return resetIndex();
    if (m_indexFile)
        m_indexFile->setPresent(m_indexFile->itemCount() == m_recordCount && m_recordCount != 0);
    return Status::ok;
}

Status SRSavedRecords::bindBatches(PermanentStream which, PermanentStream spill, CSBlockBuffer& buffer,
                                   std::span<const BlockDescription> descriptions, bool bindOnly)
{
    // Connects descriptions with the opened streams, and either creates the blocks or, with
    // bindOnly, gives existing blocks their new ranges.
    CSFileBase* stream = openSaved(which, StreamAccess::read);
    if (!stream)
        return transferFailure(reportStreamNotInFile());
    // May be null. That matters only when a description claims long values, and such a description
    // is then refused below.
    CSFileBase* spillStream = m_streams[at(spill)].exists() ? openSaved(spill, StreamAccess::read) : nullptr;

    // Counts and ranges come from the file: each is checked before a block is made of it.
    std::vector<BlockDescription> bound(descriptions.begin(), descriptions.end());
    // A running total in 64 bits, so that counts from a damaged file cannot wrap around. With 100
    // records declared, batches of 60 and 50 fail at the second, where the total reaches 110.
    std::uint64_t items = 0;
    for (BlockDescription& description : bound) {
        items += description.count;
        const bool fits = description.count <= buffer.itemsPerBlock() && items <= m_recordCount &&
                          liesWithin(description.source, stream->getLength()) &&
                          (!description.hasLongValues ||
                           (spillStream && liesWithin(description.longValues, spillStream->getLength())));
        if (!fits)
            return transferFailure(reportError(BufferError::damagedBlock));
        // The file pointers go into the local copy, so m_descriptions stays free of them. Blocks
        // made from it read from these streams later on, which is why releaseStreams can expand
        // everything first.
        description.source.file = stream;
        description.longValues.file = description.hasLongValues ? spillStream : nullptr;
    }
    // Existing blocks keep what they hold and learn only their new place, so this path must be
    // given descriptions in the order of the blocks.
    if (bindOnly) {
        buffer.applyToBlocks(bound);
        return Status::ok;
    }
    if (const Status status = buffer.createBlocksFromDescriptions(bound); failed(status))
        return transferFailure(status);
    return Status::ok;
}

Status SRSavedRecords::loadBatchLayout()
{
    CSTraceScope trace;
    trace.start(L"Building batches for V80");
    const auto& records = m_descriptions[at(DescriptionList::records)];
    // Both numbers come from the file. Without this test the unsigned subtraction below would
    // wrap, and the split of the list would reach beyond its end.
    if (m_spilledFieldBatchCount > records.size())
        return transferFailure(reportError(BufferError::damagedBlock));
    const std::size_t recordBatches = records.size() - m_spilledFieldBatchCount;
    const std::span<const BlockDescription> all(records);

    // A store saved without records was saved without their stream: a linked subreport's instance that selected
    // none, say.
    if (m_recordsFile && (m_recordCount != 0 || m_streams[at(PermanentStream::records)].exists()))
        RETURN_IF_ERROR(bindBatches(PermanentStream::records, PermanentStream::databaseSpilledFields, *m_recordsFile,
                                    all.first(recordBatches), false));

    // The entry pages are in the records stream and the values they refer to in the memo stream.
    // The pages are bound first, because placing the values below is done page by page.
    if (m_databaseSpilled && m_streams[at(PermanentStream::memoValues)].exists()) {
        RETURN_IF_ERROR(bindBatches(PermanentStream::records, PermanentStream::databaseSpilledFields,
                                    m_databaseSpilled->entries(), all.subspan(recordBatches), false));
        if (hasMemoValuesInOnePart())
            RETURN_IF_ERROR(loadMemoPart());
    }
    if (m_databaseSpilled && m_streams[at(PermanentStream::memoValues)].exists() && !hasMemoValuesInOnePart()) {
        // Memo batches are expanded now: the entries of a page find their values from where its batch went.
        CSFileBase* memos = openSaved(PermanentStream::memoValues, StreamAccess::read);
        if (!memos)
            return transferFailure(reportStreamNotInFile());
        CSFileBase* target = nullptr;
        if (failed(m_spillStore->getRegionStream(RegionKind::memoValues, target)))
            return missingStream();
        const auto& memoList = m_descriptions[at(DescriptionList::memoValues)];
        // Each page of entries needs its own batch of values, as the page number is the only link
        // between the two.
        if (memoList.size() != m_spilledFieldBatchCount)
            return transferFailure(reportError(BufferError::damagedBlock));
        // Whether batches are enciphered depends on the document, so plain ones from an older file
        // are read without a key.
        const Encipherment cipher = cipherIf(areBatchesEnciphered(), documentKey(), blockListIV());
        for (std::uint32_t page = 0; page < memoList.size(); ++page) {
            const BlockDescription& description = memoList[page];
            if (!liesWithin(description.source, memos->getLength()))
                return transferFailure(reportError(BufferError::damagedBlock));
            std::uint32_t position = 0;
            std::uint32_t size = 0;
            // The lock spans both the seek and the expansion. Were another user of the region to
            // write in between, the position handed to setPageValues would not be where the values
            // begin.
            const std::scoped_lock lock(*target);
            RETURN_IF_ERROR(target->seekToEnd(position));
            if (const Status status = CSCompressStream(m_statusSink)
                                          .decompress(*memos, description.source.position, description.source.size,
                                                      *target, size, cipher);
                failed(status))
                return transferFailure(status);
            // A page whose values have another length than its description states would leave its
            // entries pointing at the wrong bytes.
            if (size != description.compactedItemSize)
                return transferFailure(reportError(BufferError::damagedBlock));
            m_databaseSpilled->setPageValues(page, {position, size});
        }
    }

    if (m_formulaFile && m_streams[at(PermanentStream::formulaRecords)].exists())
        RETURN_IF_ERROR(bindBatches(PermanentStream::formulaRecords, PermanentStream::formulaSpilledFields,
                                    *m_formulaFile, m_descriptions[at(DescriptionList::formulaRecords)], false));

    // The index has no stream of long values, so its own stream fills that parameter.
    if (m_hasIndexStream && m_indexFile && m_streams[at(PermanentStream::index)].exists())
        RETURN_IF_ERROR(bindBatches(PermanentStream::index, PermanentStream::index, *m_indexFile,
                                    m_descriptions[at(DescriptionList::index)], false));
    return Status::ok;
}

// Expands a part to the end of its spill region and returns through placed where it begins and how
// long it became. Each caller then tells its own buffers or the memo store about that place.
Status SRSavedRecords::expandPart(PermanentStream which, RegionKind region, SRSpilledFieldStore::PageValues& placed)
{
    const SRStreamRef& ref = m_streams[at(which)];
    CSFileBase* stream = openSaved(which, StreamAccess::read);
    // Returned without the wrapping that the failures below get, because loadPartLayout compares
    // the status with savedStreamMissing to let formulas and index go.
    if (!stream)
        return reportStreamNotInFile();

    // A stream of its own is one part that fills the stream.
    const bool whole = isStreamOfItsOwn(which);
    const CompressedRange part{stream, whole ? 0 : ref.offset, whole ? stream->getLength() : ref.length};
    if (!liesWithin(part, stream->getLength()))
        return transferFailure(reportError(BufferError::damagedBlock));

    CSFileBase* target = nullptr;
    RETURN_IF_ERROR(m_spillStore->getRegionStream(region, target));
    {
        const std::scoped_lock lock(*target);
        RETURN_IF_ERROR(target->seekToEnd(placed.base));
        // Only a part is enciphered: a stream of its own was written under no key.
        const Encipherment cipher = cipherIf(!whole, installationStreamKey(), blockListIV());
        if (const Status status = CSCompressStream(m_statusSink)
                                      .decompress(*stream, part.position, part.size, *target, placed.bytes, cipher);
            failed(status)) {
            // A failed expansion may have left part of its output behind, so the whole region is
            // dropped instead of being kept with unusable bytes.
            m_spillStore->removeRegion(region);
            return transferFailure(status);
        }
    }
    // Bytes written directly to the region's file are not yet counted as used by it; this adds
    // them once they are complete.
    return m_spillStore->addRegionUsedLength(region, placed.bytes);
}

Status SRSavedRecords::loadPart(PermanentStream which, std::span<CSBlockBuffer* const> buffers)
{
    // The list must not be empty, and its buffers must share the region of the first one, since
    // the part is expanded a single time for all of them.
    SRSpilledFieldStore::PageValues placed;
    RETURN_IF_ERROR(expandPart(which, buffers.front()->regionKind(), placed));
    // Buffers that share a region take the images of their own kind from it.
    for (CSBlockBuffer* buffer : buffers) {
        if (const Status status = buffer->loadRegion(); failed(status))
            return transferFailure(status);
    }
    // A stream of its own lives on in the spill file only.
    if (isStreamOfItsOwn(which))
        releaseStream(which);
    return Status::ok;
}

Status SRSavedRecords::loadMemoPart()
{
    SRSpilledFieldStore::PageValues placed;
    RETURN_IF_ERROR(expandPart(PermanentStream::memoValues, RegionKind::memoValues, placed));
    m_databaseSpilled->setValuesInOnePart(placed);
    // The stream's version goes on saying how the values lie, also once a stream of its own has gone.
    SRStreamRef& memos = m_streams[at(PermanentStream::memoValues)];
    memos.version = std::min(memos.version, oldMemoLayout);
    if (isStreamOfItsOwn(PermanentStream::memoValues))
        releaseStream(PermanentStream::memoValues);
    return Status::ok;
}

Status SRSavedRecords::loadPartLayout()
{
    CSTraceScope trace;
    trace.start(L"Loading saved data for pre-8.0");
    // Records are loaded first because the memo step below checks the entries that come in with
    // them.
    if (m_recordsFile && m_streams[at(PermanentStream::records)].exists()) {
        // The records' part holds the pages of the memo entries after the records.
        std::vector<CSBlockBuffer*> buffers{m_recordsFile.get()};
        if (m_databaseSpilled)
            buffers.push_back(&m_databaseSpilled->entries());
        if (const Status status = loadPart(PermanentStream::records, buffers); failed(status))
            return transferFailure(status);
    }
    if (m_formulaFile && m_streams[at(PermanentStream::formulaRecords)].exists()) {
        // A missing formula stream only leaves the formulas to be computed again.
        CSBlockBuffer* buffers[] = {m_formulaFile.get()};
        // Other failures, damage for instance, still end the load.
        if (const Status status = loadPart(PermanentStream::formulaRecords, buffers);
            failed(status) && status != SavedDataError::savedStreamMissing)
            return status;
    }
    if (m_databaseSpilled && m_databaseSpilledFieldCount != 0 && m_streams[at(PermanentStream::memoValues)].exists()) {
        // There must be one memo entry for each record; with another number, records would be
        // paired with the values of others.
        if (m_databaseSpilled->recordCount() != m_recordCount)
            return transferFailure(reportError(BufferError::damagedBlock));
        if (const Status status = loadMemoPart(); failed(status))
            return transferFailure(status);
    }
    if (m_hasIndexStream && m_indexFile) {
        CSBlockBuffer* buffers[] = {m_indexFile.get()};
        const Status status = loadPart(PermanentStream::index, buffers);
        // Without its stream the index counts as not saved, and loading carries on.
        if (status == SavedDataError::savedStreamMissing)
            m_hasIndexStream = false;
        else if (failed(status))
            return status;
    }
    return Status::ok;
}

Status SRSavedRecords::rebindBatches()
{
    // Parts have no batch ranges to renew, and neither has an empty store, so both are left alone.
    // The flag keeps the work to once per adoption.
    if (m_recordCount == 0 || !m_batchesToRebind || m_savedFormat < SavedFormat::firstBatchLayout)
        return Status::ok;
    m_batchesToRebind = false;
    const auto& records = m_descriptions[at(DescriptionList::records)];
    if (m_spilledFieldBatchCount > records.size())
        return transferFailure(reportError(BufferError::damagedBlock));
    const std::span<const BlockDescription> all(records);
    const std::size_t recordBatches = records.size() - m_spilledFieldBatchCount;
    // The last argument asks bindBatches to update existing blocks. The index is not among the
    // buffers here, since a save writes no index.
    if (m_recordsFile)
        RETURN_IF_ERROR(bindBatches(PermanentStream::records, PermanentStream::databaseSpilledFields, *m_recordsFile,
                                    all.first(recordBatches), true));
    if (m_databaseSpilled && m_spilledFieldBatchCount != 0)
        RETURN_IF_ERROR(bindBatches(PermanentStream::records, PermanentStream::databaseSpilledFields,
                                    m_databaseSpilled->entries(), all.subspan(recordBatches), true));
    if (m_formulaFile && m_streams[at(PermanentStream::formulaRecords)].exists())
        RETURN_IF_ERROR(bindBatches(PermanentStream::formulaRecords, PermanentStream::formulaSpilledFields,
                                    *m_formulaFile, m_descriptions[at(DescriptionList::formulaRecords)], true));
    return Status::ok;
}

Status SRSavedRecords::decompressAll()
{
    // The older layouts are expanded whole by loadStreams, so only batches can still depend on
    // their permanent streams.
    if (m_savedFormat < SavedFormat::firstBatchLayout || m_recordCount == 0)
        return Status::ok;
    RETURN_IF_ERROR(loadStreams());
    for (SRRecordStreamFile* file : {m_recordsFile.get(), m_formulaFile.get()}) {
        if (!file)
            continue;
        for (std::uint32_t number = 0; number < file->getBlockCount(); ++number) {
            // Calling for the header has the block read in from its stream; afterwards
            // getRecordBlock is asked about the long values, which lie in a stream of their own
            // and are brought into the spill region separately.
            if (const Status status = file->getBlock(number)->loadHeader(); failed(status))
                return transferFailure(status);
            if (CSRecordBlock* block = file->getRecordBlock(number); block && block->hasSavedLongValues()) {
                CSFileBase* region = nullptr;
                RETURN_IF_ERROR(m_spillStore->getRegionStream(file->longValueKind(), region));
                CSRecordBlock::ExpandedRange range;
                if (const Status status = block->expandLongValues(*region, range); failed(status))
                    return transferFailure(status);
            }
        }
    }
    if (m_databaseSpilled) {
        SRBatchBlockBuffer& entries = m_databaseSpilled->entries();
        for (std::uint32_t number = 0; number < entries.getBlockCount(); ++number) {
            if (const Status status = entries.getBlock(number)->loadHeader(); failed(status))
                return transferFailure(status);
        }
    }
    return Status::ok;
}

void SRSavedRecords::releaseStream(PermanentStream which)
{
    SRStreamRef& ref = m_streams[at(which)];
    SavedDataStreams* streams = m_host.savedDataStreams();
    if (!ref.exists() || !streams)
        return;
    // Where the host keeps released streams, the id stays, so openSaved can open the stream again
    // and a later save can still copy it. Otherwise the stream is removed and the cleared id makes
    // it count as absent.
    const bool keep = streams->keepsReleasedStreams();
    streams->releaseStream(ref.id, ref.name, !keep);
    if (which != PermanentStream::databaseSpilledFields && which != PermanentStream::formulaSpilledFields)
        m_streamOfItsOwn[at(which)] = false;
    if (!keep)
        ref.id = 0;
}

Status SRSavedRecords::releaseStreams(bool decompressFirst)
{
    // The streams are released even if expanding the batches failed; the failure is returned once
    // that is done.
    Status status = Status::ok;
    if (decompressFirst && m_savedFormat >= SavedFormat::firstBatchLayout)
        status = decompressAll();
    for (std::size_t index = 0; index < permanentStreamCount; ++index)
        releaseStream(static_cast<PermanentStream>(index));
    return status;
}

std::uint32_t SRSavedRecords::getBatchLength(RegionKind kind, std::uint32_t batch) const
{
    const auto& records = m_descriptions[at(DescriptionList::records)];
    // The count is capped at the length of the list so that the subtraction cannot go below zero.
    const std::size_t recordBatches = records.size() - std::min<std::size_t>(m_spilledFieldBatchCount, records.size());
    // Gives 0 for a batch outside its section of the list. With 13 descriptions of which 3 are
    // memo pages, batch 0 of the spilled fields is entry 10, while batch 10 of the records yields
    // 0.
    const auto pick = [&](const std::vector<BlockDescription>& list, std::size_t first, std::size_t count,
                          bool longValues) -> std::uint32_t {
        if (batch >= count || first + batch >= list.size())
            return 0;
        const BlockDescription& description = list[first + batch];
        return longValues ? description.longValues.size : description.source.size;
    };
    switch (kind) {
    case RegionKind::recordIndex: {
        const auto& list = m_descriptions[at(DescriptionList::index)];
        return pick(list, 0, list.size(), false);
    }
    case RegionKind::databaseRecords: return pick(records, 0, recordBatches, false);
    case RegionKind::databaseSpilledFields: return pick(records, recordBatches, m_spilledFieldBatchCount, false);
    case RegionKind::memoValues: {
        // Values in one part have no length for a single batch.
        if (m_streams[at(PermanentStream::memoValues)].version <= oldMemoLayout)
            return 0;
        const auto& list = m_descriptions[at(DescriptionList::memoValues)];
        return pick(list, 0, list.size(), false);
    }
    case RegionKind::formulaRecords: {
        const auto& list = m_descriptions[at(DescriptionList::formulaRecords)];
        return pick(list, 0, list.size(), false);
    }
    case RegionKind::databaseLongStrings: return pick(records, 0, recordBatches, true);
    case RegionKind::formulaLongStrings: {
        const auto& list = m_descriptions[at(DescriptionList::formulaRecords)];
        return pick(list, 0, list.size(), true);
    }
    default: return 0;
    }
}

std::uint32_t SRSavedRecords::getKindLength(RegionKind kind) const
{
    std::uint32_t total = 0;
    // A length of 0 does not end the sum, because a batch without long values may be followed by
    // one that has some. The loop stops once the number is past the end of each list.
    for (std::uint32_t batch = 0; batch <= SRRecordPosition::lastBatch; ++batch) {
        const std::uint32_t length = getBatchLength(kind, batch);
        if (length == 0 && batch >= m_descriptions[at(DescriptionList::records)].size() &&
            batch >= m_descriptions[at(DescriptionList::formulaRecords)].size() &&
            batch >= m_descriptions[at(DescriptionList::index)].size() &&
            batch >= m_descriptions[at(DescriptionList::memoValues)].size())
            break;
        total += length;
    }
    return total;
}

bool SRSavedRecords::areBatchesEnciphered() const
{
    StreamDocument* document = m_host.document();
    // Without a document, batches count as enciphered, in keeping with documentKey(), which then
    // supplies the installation's key. A false result also keeps saveStreams from copying batches
    // unchanged.
    return !document || document->streamSettings().batchesEnciphered;
}

} // namespace zentyr
