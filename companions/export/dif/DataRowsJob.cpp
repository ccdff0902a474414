#include "companions/export/dif/DataRowsJob.h"

#include <cstring>

namespace zentyr {

/// A subreport's job: the details of the subreport's records, as rows of the table of the job that exports it, with
/// its options. Its other areas are entered all the same, for what their formulas assign to the variables that the
/// report shares with it.
class DataRowsJob::SubreportRowsJob final : public DataRowsJob
{
public:
    SubreportRowsJob(DataRowsJob& outer, const ReportRecord* subreport) : DataRowsJob(nullptr, subreport, nullptr)
    {
        m_options = outer.m_options;
        m_table = outer.m_table;
    }

    ExportResult processRecord(const ExportRecordPosition& position) override
    {
        const bool atRecord = isAtRecord(position);
        const bool firstRecord = !m_started;
        m_started = true;
        for (const AreaPairRecord* area : areasAtRecord(position, atRecord, firstRecord)) {
            if (area->bandKind == static_cast<std::uint16_t>(ExportBandKind::details)) {
                if (const ExportResult result = writeArea(*area, columnsOf(*area)); result != ExportResult::ok)
                    return result;
                continue;
            }
            if (const ExportResult entered = enterArea(*area); entered != ExportResult::ok)
                return entered;
            leaveArea();
        }
        return ExportResult::ok;
    }

protected:
    ExportResult writeRow(const std::vector<DataCell>& row) override { return m_table->writeRow(row); }

private:
    bool m_started = false;
};

DataRowsJob::DataRowsJob(const ExportOptionBlock* options, const ReportRecord* report, const wchar_t* extension)
    : RecordFormatJob(report, extension)
{
    if (options && options->size == sizeof(ExportNumberDateOptions))
        std::memcpy(&m_options, options, sizeof m_options);
    m_options.useReportNumberFormat = m_options.useReportNumberFormat ? 1 : 0;
    m_options.useReportDateFormat = m_options.useReportDateFormat ? 1 : 0;
}

std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> DataRowsJob::encodeOptions() const
{
    return ownedOptionBlock(m_options);
}

bool DataRowsJob::isFormatted(const FieldRecord& field) const
{
    return (isNumberField(field) && m_options.useReportNumberFormat) ||
           (isDateOrTimeField(field) && m_options.useReportDateFormat);
}

ExportResult DataRowsJob::processRecord(const ExportRecordPosition& position)
{
    if (!m_details) {
        m_details.emplace();
        for (const AreaPairRecord* area : areasOfKind(ExportBandKind::details))
            if (std::vector<RecordColumn> columns = columnsOf(*area); !columns.empty() || holdsSubreports(*area))
                m_details->emplace_back(area, std::move(columns));
        if (m_details->empty())
            return fail(L"The report shows no field in its details that is not suppressed, nor a subreport: there is "
                        L"no record to write.");
    }
    if (!isAtRecord(position))
        return ExportResult::ok;
    for (const auto& [area, columns] : *m_details)
        if (const ExportResult result = writeArea(*area, columns); result != ExportResult::ok)
            return result;
    return ExportResult::ok;
}

std::unique_ptr<RecordFormatJob> DataRowsJob::subreportJob(const SubreportRecord& subreport, const ObjectRecord&)
{
    return std::unique_ptr<RecordFormatJob>(new SubreportRowsJob(*this, subreport.report));
}

ExportResult DataRowsJob::writeArea(const AreaPairRecord& area, const std::vector<RecordColumn>& columns)
{
    if (holdsSubreports(area))
        // Each section on its own: its fields give a row, which the rows of its subreports follow.
        return forEachShownSection(area, [this](const SectionRecord& section) {
            std::vector<RecordColumn> own;
            appendColumns(section, own);
            const ExportResult result = own.empty() ? ExportResult::ok : writeColumns(own);
            return result == ExportResult::ok ? exportSubreports(section) : result;
        });
    if (const ExportResult entered = enterArea(area); entered != ExportResult::ok)
        return entered;
    const ExportResult result = isAreaShown(area) && !columns.empty() ? writeColumns(columns) : ExportResult::ok;
    leaveArea();
    return result;
}

ExportResult DataRowsJob::writeColumns(const std::vector<RecordColumn>& columns)
{
    // The row is kept, so that a record allocates nothing.
    std::vector<DataCell>& row = m_row;
    row.resize(columns.size());
    const SectionRecord* section = nullptr;
    bool sectionShown = true;
    for (std::size_t index = 0; index < columns.size(); ++index) {
        const RecordColumn& column = columns[index];
        if (column.section != section) {
            section = column.section;
            sectionShown = !section || isSectionShown(*section);
        }
        DataCell& cell = row[index];
        cell.text.clear();
        cell.kind = DataCellKind::empty;
        cell.ofNumber = false;
        cell.width = column.object->width;
        const FieldRecord* field = column.field->field;
        if (!field || !sectionShown || !isObjectShown(*column.object))
            continue;
        const bool formatted = isFormatted(*field);
        // A table has no pages: it is one page of one.
        const std::optional<bool> pageCount = showsPageCount(*column.field);
        const ExportResult result = pageCount   ? pageCountText(*column.field, *pageCount, 1, 1, formatted, cell.text)
                                    : formatted ? reportText(*column.field, cell.text)
                                                : plainText(*column.field, cell.text);
        if (result != ExportResult::ok)
            return result;
        cell.ofNumber = isNumberField(*field) && !pageCount;
        if (!cell.text.empty())
            cell.kind = cell.ofNumber && !formatted ? DataCellKind::number : DataCellKind::text;
    }
    return writeRow(row);
}

} // namespace zentyr
