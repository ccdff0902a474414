// RDReportDocument: the registry of parameter values, and the stream in which they are saved beside the records that
// were read with them.
#include "document/RDReportDocument.h"

#include "document/DocumentMessages.h"
#include "parameters/DSReportParameters.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/tracing/CSTraceScope.h"

namespace zentyr {
namespace {

using ValuesList = std::vector<std::unique_ptr<DSReportParameters>>;

constexpr const wchar_t* streamName = L"ReportParametersStream";
constexpr std::uint32_t streamId = 0;
// Exclusive sharing is what compound files demand of a stream opened inside a storage. STGM_CREATE
// replaces a stream of the same name, so values from an earlier save do not linger.
constexpr DWORD createMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;
constexpr DWORD readMode = STGM_SHARE_EXCLUSIVE | STGM_READ;

constexpr std::uint16_t streamVersion = 0x0700;
constexpr RecordType endRecord{.tag = 304, .version = streamVersion, .width = LengthWidth::none};
// Names the end record's tag as its stop tag, so the end record has to be declared first.
constexpr RecordType countsRecord{
    .tag = 303, .version = streamVersion, .width = LengthWidth::byte, .stopTag = endRecord.tag};

/// The values that the user last gave, and any others that saved records were read with.
std::vector<const DSReportParameters*> selectForSaving(const RDReportParametersRegistry& registry)
{
    // Holds borrowed pointers: the entries stay the registry's, which must not change until the
    // values are written.
    std::vector<const DSReportParameters*> selection;
    for (const auto& entry : registry.entries()) {
        if (entry->isActive() || entry->hasSavedData())
            selection.push_back(entry->getParameters());
    }
    return selection;
}

Status writeValues(RDReportDocument& document, CSFileBase& file, std::uint16_t format)
{
    const std::vector<const DSReportParameters*> selection = selectForSaving(document.getReportParametersRegistry());
    CSRecordStream stream(file, streamVersion, format);
    // Counts the same selection that the loop below writes, so the number in the stream and the
    // values after it agree.
    const auto count = [&] { return stream.writeCount<std::uint16_t>(selection.size()); };

    stream.options() = contentsRecordOptions;
    stream.setDocument(&document);
    RETURN_IF_ERROR(stream.writeHeader());
    // The second count is left unused on writing, but `readValues` adds it to the first when a
    // stream has one.
    RETURN_IF_ERROR(stream.writeRecord(countsRecord, count, unused<std::uint16_t>()));
    for (const DSReportParameters* values : selection)
        RETURN_IF_ERROR(values->writeRecords(stream));
    RETURN_IF_ERROR(stream.writeRecord(endRecord));
    return stream.finishWrite();
}

Status readValues(RDReportDocument& document, CSFileBase& file, std::uint16_t format, ValuesList& list)
{
    CSRecordStream stream(file, streamVersion, format);
    stream.setDocument(&document);
    // The header is optional on reading: a stream that starts straight with the counts record is
    // accepted as well.
    bool hasHeader = false;
    RETURN_IF_ERROR(stream.isHeaderNext(hasHeader));
    if (hasHeader)
        RETURN_IF_ERROR(stream.readHeader());

    std::uint16_t count = 0;
    // Starts at 0, so a record with a single count leaves the sum right. Counts of 2 and 1 make
    // the loop read three sets of values.
    std::uint16_t secondCount = 0;
    RETURN_IF_ERROR(stream.readRecord(countsRecord, count, ifMore(secondCount)));
    // The sum is an int, which two 16-bit counts cannot overflow. A failure part way leaves the
    // sets read so far in `list`, which the caller then discards.
    for (int i = 0; i < count + secondCount; ++i)
        RETURN_IF_ERROR(list.emplace_back(std::make_unique<DSReportParameters>())->readRecords(stream));
    RETURN_IF_ERROR(stream.readRecord(endRecord));
    stream.finishRead();
    return Status::ok;
}

// The older form is a plain archive list with a 16-bit count and no closing record; each element
// is created here before it reads itself.
Status readLegacyValues(RDReportDocument& document, CSFileBase& file, ValuesList& list)
{
    CSArchive archive(file, ArchiveMode::load);
    archive.setDocument(&document);
    return archive.read(listOf<std::uint16_t>(list, [&](std::unique_ptr<DSReportParameters>& values) {
        values = std::make_unique<DSReportParameters>();
        return values->serialize(archive);
    }));
}

/// Registers all that `read` gives, or nothing. The stream then goes, so that no later save carries stale values; the
/// storage of an open report is never the file itself.
template <class Read>
Status takeValues(RDReportDocument& document, Read read)
{
    // A subdocument and a missing stream both end in ok with nothing registered, so a report saved
    // without parameter values still loads.
    auto file = document.isSubdocument() ? nullptr : document.openStream(streamId, readMode, streamName);
    if (!file)
        return Status::ok;

    ValuesList list;
    const Status status = read(*file, list);
    // The registry is touched only after the whole list has been read; otherwise the list and its
    // values are destroyed on return.
    if (succeeded(status))
        document.addReportParametersValues(std::move(list));
    // The stream was opened for exclusive use, so it is let go before its removal. This happens
    // after a failed read too, and the read's status is still what the caller gets.
    file.reset();
    document.removeStream(streamId, streamName);
    return status;
}

} // namespace

Status RDReportDocument::storeReportParameters(std::uint16_t format)
{
    if (isSubdocument())
        return Status::ok;

    auto file = openStream(streamId, createMode, streamName);
    if (!file)
        return reportError(DocumentError::storingParameters);

    Status status = writeValues(*this, *file, format);
    // Closing counts as part of the write, since a failure may show only then.
    if (succeeded(status))
        status = file->close();
    if (succeeded(status))
        return status;

    // Takes away what was partly written, so that a later load does not meet a broken stream. As
    // in `takeValues`, the file is released first.
    file.reset();
    removeStream(streamId, streamName);
    return reportError(DocumentError::storingParameters, status);
}

Status RDReportDocument::loadReportParameters(std::uint16_t format)
{
    const Status status =
        takeValues(*this, [&](CSFileBase& file, ValuesList& list) { return readValues(*this, file, format, list); });
    return failed(status) ? reportError(DocumentError::loadingParameters, status) : status;
}

Status RDReportDocument::loadReportParametersArchive()
{
    return takeValues(*this, [&](CSFileBase& file, ValuesList& list) { return readLegacyValues(*this, file, list); });
}

// The registry

RDReportParametersEntry& RDReportDocument::addReportParametersEntry(std::unique_ptr<RDReportParametersEntry> entry)
{
    return getReportParametersRegistry().addOrMerge(std::move(entry));
}

void RDReportDocument::addReportParametersValues(std::vector<std::unique_ptr<DSReportParameters>> list)
{
    // Ownership of each set goes to the registry; the caller's list is left with moved-from
    // pointers.
    for (std::unique_ptr<DSReportParameters>& values : list)
        getReportParametersRegistry().findOrCreate(std::move(values));
}

void RDReportDocument::releaseReportParametersEntry(const RDReportParametersEntry& entry)
{
    getReportParametersRegistry().remove(entry);
}

void RDReportDocument::purgeReportParametersRegistry()
{
    // Does nothing for a subdocument, so only a main document's call purges.
    if (!isSubdocument())
        m_parametersRegistry.purge();
}

void RDReportDocument::deleteReportParameters()
{
    RDReportParametersRegistry& registry = getReportParametersRegistry();
    if (!isSubdocument())
        registry.clear();
    // A subdocument skips the clearing above and removes only the entries found for itself. The
    // search starts anew after each removal, because the entry just removed can no longer be used.
    while (const RDReportParametersEntry* entry = registry.findEntry(*this, false, false)) {
        // Without this exit, an entry that cannot be removed would be found again without end.
        if (!registry.remove(*entry))
            break;
    }
}

void RDReportDocument::renumberParametersIfExhausted()
{
    // Ids change only when they have run out, and only through the main document; otherwise
    // existing ids stay as they are.
    if (isSubdocument() || !m_parametersRegistry.isIdSpaceExhausted())
        return;
    CSTraceScope().logEvent(L"Clean up before saving", L"Reget report parameters",
                            L"The report parameters id is out of limit");
    m_parametersRegistry.renumber();
}

} // namespace zentyr
