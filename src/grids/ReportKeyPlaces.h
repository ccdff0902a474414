// Where the stored keys of a report's grids and instances point: its objects by their six-word locators, its data
// sources by their index in the report's data source manager, and the fields of its grids' headings through its field
// manager. The report document outlives it.
//
//     const ReportKeyPlaces places(document);
//     RETURN_IF_ERROR(grid->writeRecords(stream, places));
#pragma once

#include "grids/DSChartValueGrid.h"

namespace zentyr {

class DataSourceManager;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;

class ReportKeyPlaces final : public GridKeyPlaces
{
public:
    explicit ReportKeyPlaces(RDReportDocument& document) : m_document(document) {}

    Status locate(const RDAnalysisObject& object, std::uint16_t (&words)[6]) const override;
    Status indexOf(const DSDataSource* source, std::uint16_t& index) const override;
    Status findObject(const std::uint16_t (&words)[6], const RDAnalysisObject*& object) const override;
    Status dataSourceAt(std::uint16_t index, DSDataSource*& source) const override;
    Status writeFieldReference(const RDFieldDefinition& field, CSRecordStream& stream) const override;
    Status readFieldReference(CSRecordStream& stream, RDFieldDefinition*& field) const override;

    /// The six locator words of any object of the report; Status::notSupported for one outside it.
    Status locateObject(const RDReportObject& object, std::uint16_t (&words)[6]) const;
    /// Status::notSupported when no object stands there.
    Status findReportObject(const std::uint16_t (&words)[6], RDReportObject*& object) const;
    /// Null for an index past the list's end.
    DSDataSource* findDataSource(std::uint16_t index) const;
    RDReportDefinition* getReportDefinition() const;

private:
    DataSourceManager& manager() const;

    RDReportDocument& m_document;
};

} // namespace zentyr
