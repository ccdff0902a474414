// How a data source comes by its totaller: made afresh for a pass, or loaded from the totals saved with the report,
// which are always in the spilled totaller's form. A loaded totaller answers at once, so that a report reopened from
// its saved data prints its totals without going over its records.
#include "records/source/DSDataSource.h"

#include "records/bursting/DSBurstingIndexes.h"

#include "document/RDReportDocument.h"
#include "records/layout/DSRecordLayout.h"
#include "records/saved/SavedDataMessages.h"
#include "records/saved/SavedDataStreams.h"
#include "records/source/DSStatusSink.h"
#include "records/source/SourceMessages.h"
#include "records/state/DSReportState.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "support/streams/StreamMessages.h"
#include "support/tracing/CSTraceScope.h"
#include "totals/totallers/DSTotallerBase.h"
#include "totals/totallers/DSTotallerInfo.h"
#include "totals/totallers/TotallerLayout.h"

namespace zentyr {

namespace {

bool wasCancelled(const CSErrorRef& error)
{
    for (CSErrorRef each = error; each; each = each->cause())
        if (each->code() == Status::userCancelled)
            return true;
    return false;
}

} // namespace

Status DSDataSource::describeTotals(RefPtr<DSTotallerInfo>& info) const
{
    TotallerLayout layout;
    getRecordLayout()->fillTotallerLayout(layout);
    // Records that the server grouped are groups of the innermost level already, with the server's summaries.
    const DSReportState* state = getReportState();
    const bool serverGrouped = state && !state->serverGroupFields().empty();
    return DSTotallerInfo::build(info, layout, {.serverSummarized = serverGrouped});
}

Status DSDataSource::loadTotaller(DSStatusSink* sink)
{
    if (m_state.totallerLoaded || !m_totallerStream.exists())
        return Status::ok;
    CSTraceScope trace;
    trace.start(L"Loading the totaller");
    const RefPtr<DSStatusSink> heldSink(sink);
    m_state.totallerLoaded = true;

    const Status loaded = [&]() -> Status {
        if (!getReportState())
            return reportError(Status::notSupported);
        RefPtr<DSTotallerInfo> info;
        RETURN_IF_ERROR(describeTotals(info));
        // The older layout keeps the totals as a stream of their own, opened where the saved data lies and packed by
        // the outside compression module, whatever version they say they are.
        std::unique_ptr<CSOleStreamFile> ownStream;
        CSFileBase* stream = nullptr;
        RDReportDocument* document = getReportDocument();
        if (m_totallerStream.inOwnStream) {
            if (document)
                ownStream =
                    document->openStream(m_totallerStream.number, StorageMode::read, DSTotallerStream::baseName);
            stream = ownStream.get();
        } else if (m_savedDataStreams) {
            stream =
                m_savedDataStreams->openStream(m_totallerStream.number, DSTotallerStream::baseName, StreamAccess::read);
        }
        if (!stream)
            return reportStreamNotInFile();
        if (m_totallerStream.inOwnStream) {
            m_totallerStream.start = 0;
            m_totallerStream.length = stream->getLength();
        }
        // The place comes from the file.
        if (std::uint64_t{m_totallerStream.start} + m_totallerStream.length > stream->getLength())
            return reportError(StreamError::invalidData);
        return createSpilledTotaller(m_totaller, info, *this, *stream, m_totallerStream.start, m_totallerStream.length,
                                     sink, m_totallerStream.inOwnStream);
    }();
    if (failed(loaded) || !m_totaller) {
        trace.logShort(L"Totaller not loaded, error", static_cast<std::uint16_t>(loaded));
        const CSErrorRef error = getCurrentError();
        // The totals go, and the next pass makes them again from the saved records; the reason stays on the
        // document.
        if (RDReportDocument* document = getReportDocument(); document && failed(loaded))
            document->reportStatus(loaded);
        ignoreStatus(invalidateTotaller());
        if (failed(loaded))
            ignoreStatus(setCurrentError(error));
        // A user who cancelled the load wants no more of the saved data.
        if (wasCancelled(error))
            return loaded;
    }
    if (!m_state.totallerComplete) {
        determineTwoPasses();
        RETURN_IF_ERROR(createTotaller());
    }
    return Status::ok;
}

void DSDataSource::releaseTotallerStream()
{
    if (!m_totallerStream.exists())
        return;
    RDReportDocument* document = getReportDocument();
    // While the document closes its file stays as it was saved.
    const bool destroy = document && !document->isClosing();
    if (m_totallerStream.inOwnStream) {
        if (destroy)
            document->removeStream(m_totallerStream.number, DSTotallerStream::baseName);
        m_totallerStream.inOwnStream = false;
    } else if (m_savedDataStreams) {
        m_savedDataStreams->releaseStream(m_totallerStream.number, DSTotallerStream::baseName, destroy);
    }
    if (destroy)
        m_totallerStream = {};
}

Status DSDataSource::detachSavedData()
{
    releaseTotallerStream();
    if (sharesRecords())
        return Status::ok; // the saved records, their indexes and their streams are the shared data source's
    if (m_savedRecords)
        m_savedRecords->setBurstingIndexes(nullptr);
    m_bursting.reset();
    if (m_savedRecords)
        RETURN_IF_ERROR(m_savedRecords->releaseStreams(true));
    m_dataView.releaseStreams(true);
    return Status::ok;
}

} // namespace zentyr
