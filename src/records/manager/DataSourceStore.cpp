#include "records/manager/DataSourceStore.h"

#include "parameters/DSDataSourceParameters.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDrillDownDataSource.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"

namespace zentyr {

namespace {

constexpr RecordType dataSourceRecord{.tag = 54, .version = 0x701, .width = LengthWidth::byte};

} // namespace

Status writeStoredDataSource(CSRecordStream& stream, DSDataSourceBase& dataSource)
{
    const bool isDrillDown = dataSource.getParameters().getDrillDown() != nullptr;
    RETURN_IF_ERROR(stream.writeRecord(dataSourceRecord, asCompact(static_cast<std::uint16_t>(dataSource.getKind())),
                                       static_cast<std::uint16_t>(isDrillDown)));
    return notBuiltYet("DSDataSource: the records of its stored form");
}

Status readStoredDataSource(CSRecordStream& stream, DSRecordLayout&, DSReportState&,
                            std::unique_ptr<DSDataSourceBase>& dataSource)
{
    dataSource.reset();
    std::uint16_t kind = 0;
    std::uint16_t isDrillDown = 0; // Written for older readers; the parameter set says it again.
    RETURN_IF_ERROR(stream.readRecord(dataSourceRecord, asCompact(kind), isDrillDown));
    if (kind != static_cast<std::uint16_t>(DSDataSourceKind::reading) &&
        kind != static_cast<std::uint16_t>(DSDataSourceKind::drillDown))
        return reportError(StreamError::invalidData);
    return notBuiltYet("DSDataSource: the records of its stored form");
}

} // namespace zentyr
