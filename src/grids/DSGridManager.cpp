#include "grids/DSGridManager.h"

#include "document/RDReportDocument.h"
#include "grids/GridMessages.h"
#include "grids/GridStreams.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

namespace {

constexpr RecordType gridsRecord = gridManagerRecord(97, LengthWidth::byte);
constexpr RecordType gridsEndRecord = gridManagerRecord(98, LengthWidth::none);
constexpr RecordType gridCountRecord = gridManagerRecord(106, LengthWidth::byte);
constexpr RecordType gridCountEndRecord = gridManagerRecord(107, LengthWidth::none);

constexpr const wchar_t* gridsStreamName = L"AnalysisGridsStream";
/// Written before the stream's number; readers take it and pass over it.
constexpr std::uint32_t leadingWord = 2;

} // namespace

Status DSGridManager::writeRecords(CSRecordStream& stream) const
{
    const std::uint32_t number = m_document.allocateBinaryDataId();
    RETURN_IF_ERROR(stream.writeRecord(gridsRecord, leadingWord, number));
    const Status status = writeGridStream(m_document, gridsStreamName, number, [](CSRecordStream& grids) {
        // The chart and map grids are not built yet: the store holds none.
        RETURN_IF_ERROR(grids.writeRecord(gridCountRecord, std::uint16_t{0}));
        return grids.writeRecord(gridCountEndRecord);
    });
    if (failed(status))
        return reportError(GridError::writingAnalysisGrids, status);
    return stream.writeRecord(gridsEndRecord);
}

Status DSGridManager::readRecords(CSRecordStream& stream)
{
    const Status opening = stream.openRecord(gridsRecord);
    if (opening == FileError::recordNotFound)
        return Status::ok;
    RETURN_IF_ERROR(opening);
    std::uint32_t leading = 0;
    std::uint32_t number = 0;
    RETURN_IF_ERROR(stream.read(leading, number));
    RETURN_IF_ERROR(stream.closeRecord());

    bool found = false;
    const Status status = readGridStream(m_document, gridsStreamName, number, found, [](CSRecordStream& grids) {
        std::uint16_t count = 0;
        RETURN_IF_ERROR(grids.readRecord(gridCountRecord, count));
        if (count > 0)
            return notBuiltYet("DSGridValueBase: stored chart and map grids");
        return grids.readRecord(gridCountEndRecord);
    });
    // A grid kind that is not built must not be lost quietly; a damaged stream only costs its grids.
    if (status == Status::notImplemented)
        return status;
    if (failed(status))
        ignoreStatus(reportError(GridError::readingAnalysisGrids, status)); // Recorded; the report still opens.

    const Status ending = stream.readRecord(gridsEndRecord);
    return ending == FileError::recordNotFound ? Status::ok : ending;
}

} // namespace zentyr
