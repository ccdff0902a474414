#include "companions/export/dif/DataRowsJob.h"

#include <cstring>

namespace zentyr {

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
            if (std::vector<RecordColumn> columns = columnsOf(*area); !columns.empty())
                m_details->emplace_back(area, std::move(columns));
        if (m_details->empty())
            return fail(L"The report shows no field in its details that is not suppressed: there is no record to "
                        L"write.");
    }
    if (!isAtRecord(position))
        return ExportResult::ok;
    for (const auto& [area, columns] : *m_details)
        if (const ExportResult result = writeArea(*area, columns); result != ExportResult::ok)
            return result;
    return ExportResult::ok;
}

ExportResult DataRowsJob::writeArea(const AreaPairRecord& area, const std::vector<RecordColumn>& columns)
{
    if (const ExportResult entered = enterArea(area); entered != ExportResult::ok)
        return entered;
    ExportResult result = ExportResult::ok;
    if (isAreaShown(area)) {
        m_row.resize(columns.size());
        const SectionRecord* section = nullptr;
        bool sectionShown = true;
        for (std::size_t index = 0; index < columns.size() && result == ExportResult::ok; ++index) {
            const RecordColumn& column = columns[index];
            if (column.section != section) {
                section = column.section;
                sectionShown = !section || isSectionShown(*section);
            }
            DataCell& cell = m_row[index];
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
            result = pageCount   ? pageCountText(*column.field, *pageCount, 1, 1, formatted, cell.text)
                     : formatted ? reportText(*column.field, cell.text)
                                 : plainText(*column.field, cell.text);
            cell.ofNumber = isNumberField(*field) && !pageCount;
            if (!cell.text.empty())
                cell.kind = cell.ofNumber && !formatted ? DataCellKind::number : DataCellKind::text;
        }
        if (result == ExportResult::ok)
            result = writeRow(m_row);
    }
    leaveArea();
    return result;
}

} // namespace zentyr
