/*
 * Turns the objects, data sources and fields of a report into the forms that stored keys hold, and
 * back. It keeps nothing but the document and asks it afresh at each call for the report
 * definition, the field manager or the data source manager. Where the definition or the field
 * manager is needed and absent, the call fails with Status::notSupported. locate and findObject
 * are the narrow forms of locateObject and findReportObject for analysis objects.
 */
#include "grids/ReportKeyPlaces.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/chart/RDAnalysisObject.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "support/commands/RDObjectLocator.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

DataSourceManager& ReportKeyPlaces::manager() const
{
    return m_document.savedData().manager();
}

RDReportDefinition* ReportKeyPlaces::getReportDefinition() const
{
    return m_document.getReportDefinition();
}

Status ReportKeyPlaces::locateObject(const RDReportObject& object, std::uint16_t (&words)[6]) const
{
    RDObjectLocator locator;
    const RDReportDefinition* report = m_document.getReportDefinition();
    if (!report || !report->makeObjectLocator(object, locator))
        return reportError(Status::notSupported);
    // The order of the six words is part of the stored key: findReportObject fills a locator from
    // them by position, so both places must keep it. The caller's array is written after the
    // locator has been made, and a failure leaves it alone.
    const std::uint16_t made[6] = {locator.section, locator.object,         locator.row,
                                   locator.column,  locator.positionInCell, locator.positionInHeading};
    std::ranges::copy(made, words);
    return Status::ok;
}

Status ReportKeyPlaces::findReportObject(const std::uint16_t (&words)[6], RDReportObject*& object) const
{
    const RDObjectLocator locator{words[0], words[1], words[2], words[3], words[4], words[5]};
    const RDReportDefinition* report = m_document.getReportDefinition();
    object = report ? report->findObjectByLocator(locator) : nullptr;
    return object ? Status::ok : reportError(Status::notSupported);
}

DSDataSource* ReportKeyPlaces::findDataSource(std::uint16_t index) const
{
    DSDataSourceBase* found = nullptr;
    // A miss is an ordinary answer here: null and no status, where dataSourceAt fails. The count
    // is checked first, so the manager is not asked for an index past its end.
    if (index >= manager().getDataSourceCount() || failed(manager().getDataSourceAt(found, index)) || !found)
        return nullptr;
    return objectCast<DSDataSource>(found);
}

Status ReportKeyPlaces::locate(const RDAnalysisObject& object, std::uint16_t (&words)[6]) const
{
    return locateObject(object, words);
}

Status ReportKeyPlaces::indexOf(const DSDataSource* source, std::uint16_t& index) const
{
    index = manager().indexOfDataSource(source);
    return Status::ok;
}

Status ReportKeyPlaces::findObject(const std::uint16_t (&words)[6], const RDAnalysisObject*& object) const
{
    RDReportObject* found = nullptr;
    RETURN_IF_ERROR(findReportObject(words, found));
    // An object that is no analysis object fails like an empty place, with `object` null; when
    // findReportObject fails, `object` keeps what it held.
    object = found ? found->asAnalysis() : nullptr;
    return object ? Status::ok : reportError(Status::notSupported);
}

Status ReportKeyPlaces::dataSourceAt(std::uint16_t index, DSDataSource*& source) const
{
    DSDataSourceBase* found = nullptr;
    RETURN_IF_ERROR(manager().getDataSourceAt(found, index));
    source = found ? objectCast<DSDataSource>(found) : nullptr;
    return source ? Status::ok : reportError(Status::notSupported);
}

Status ReportKeyPlaces::writeFieldReference(const RDFieldDefinition& field, CSRecordStream& stream) const
{
    RDFieldManager* fields = m_document.getFieldManager();
    return fields ? fields->writeFieldDefinition(&field, stream) : reportError(Status::notSupported);
}

Status ReportKeyPlaces::readFieldReference(CSRecordStream& stream, RDFieldDefinition*& field) const
{
    field = nullptr;
    const RDFieldManager* fields = m_document.getFieldManager();
    return fields ? fields->readFieldRefEx(field, stream) : reportError(Status::notSupported);
}

} // namespace zentyr
