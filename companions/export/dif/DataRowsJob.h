// DataRowsJob is the base of the formats that write a report as a table of data: a row for each record, of the
// values of the field objects of the details, section by section and left to right in each section. A field that
// the report suppresses at the record, or whose section it suppresses, leaves its cell empty; a details area that
// the report suppresses gives no row. Numbers and dates are plain (numbers in full with a point, dates as
// year-month-day) unless the number and date options ask for the report's own formats.
//
// A section of the details that holds a subreport gives a row of its own fields, which the rows of the subreport's
// details for the record follow, as rows of the same table, and the sections below it rows of their own: what the
// subreport assigns to a shared variable is there for them.
//
// A kind says what a row becomes through writeRow, and may write what goes before and after the rows in start and
// end. A report whose details show no field and no subreport fails, saying so.
#pragma once

#include "companions/export/common/RecordFormatJob.h"
#include "interfaces/ExportOptionBlocks.h"

#include <optional>
#include <string>
#include <vector>

namespace zentyr {

/// What a cell holds, as a table's reader tells it.
enum class DataCellKind { number, text, empty };

struct DataCell
{
    DataCellKind kind = DataCellKind::empty;
    std::wstring text;
    /// The value is a number's, plain or as the report formats it.
    bool ofNumber = false;
    /// The width of the field's object, in twips.
    std::uint32_t width = 0;
};

class DataRowsJob : public RecordFormatJob
{
public:
    /// Null options, or a block of another size, write plain numbers and dates.
    DataRowsJob(const ExportOptionBlock* options, const ReportRecord* report, const wchar_t* extension);

    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override;
    ExportResult processRecord(const ExportRecordPosition& position) override;

protected:
    /// One record's row, with one cell a field of the details.
    virtual ExportResult writeRow(const std::vector<DataCell>& row) = 0;
    /// The job of a subreport, whose rows go to this job's writeRow.
    std::unique_ptr<RecordFormatJob> subreportJob(const SubreportRecord& subreport,
                                                  const ObjectRecord& object) override;

private:
    class SubreportRowsJob;

    ExportResult writeArea(const AreaPairRecord& area, const std::vector<RecordColumn>& columns);
    /// The row of the fields of `columns`, in sections that have been entered, given to writeRow.
    ExportResult writeColumns(const std::vector<RecordColumn>& columns);
    bool isFormatted(const FieldRecord& field) const;
    /// The job that takes the rows: this one, or the one that exports the report that holds this subreport.
    DataRowsJob* m_table = this;

    ExportNumberDateOptions m_options;
    /// The details areas and their fields, found at the first record: the report's records do not change.
    std::optional<std::vector<std::pair<const AreaPairRecord*, std::vector<RecordColumn>>>> m_details;
    std::vector<DataCell> m_row;
};

} // namespace zentyr
