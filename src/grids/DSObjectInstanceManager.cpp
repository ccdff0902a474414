#include "grids/DSObjectInstanceManager.h"

#include "grids/GridMessages.h"
#include "grids/GridStreams.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

namespace {

constexpr RecordType instancesRecord = gridManagerRecord(67, LengthWidth::byte);
constexpr RecordType instancesEndRecord = gridManagerRecord(68, LengthWidth::none);
constexpr RecordType storedCountRecord = gridManagerRecord(78, LengthWidth::byte);

constexpr const wchar_t* instancesStreamName = L"ObjectInstancesStream";
/// The instances' stream always has this number.
constexpr std::uint32_t instancesStreamNumber = 1;

} // namespace

Status DSObjectInstanceManager::writeRecords(CSRecordStream& stream) const
{
    // No instance is ever stored: there are none.
    RETURN_IF_ERROR(stream.writeRecord(instancesRecord, std::uint16_t{0}));
    return stream.writeRecord(instancesEndRecord);
}

Status DSObjectInstanceManager::readRecords(CSRecordStream& stream)
{
    std::uint16_t hasStream = 0;
    const Status opening = stream.openRecord(instancesRecord);
    if (opening == FileError::recordNotFound)
        return Status::ok;
    RETURN_IF_ERROR(opening);
    RETURN_IF_ERROR(stream.read(hasStream));
    RETURN_IF_ERROR(stream.closeRecord());

    if (hasStream == 1) {
        bool found = false;
        const Status status = readGridStream(
            m_document, instancesStreamName, instancesStreamNumber, found, [](CSRecordStream& instances) {
                std::uint16_t count = 0;
                RETURN_IF_ERROR(instances.readRecord(storedCountRecord, count));
                return count == 0 ? Status::ok : notBuiltYet("DSObjectInstance: stored instances");
            });
        if (failed(status))
            return reportError(GridError::readingInstances, status);
    }
    const Status ending = stream.readRecord(instancesEndRecord);
    return ending == FileError::recordNotFound ? Status::ok : ending;
}

} // namespace zentyr
