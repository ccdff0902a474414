#include "companions/export/dif/DifJob.h"

#include <algorithm>

namespace zentyr {
namespace {

// A header item: its topic, its numeric pair and its string.
void appendHeaderItem(std::wstring& dif, std::wstring_view topic, std::size_t number)
{
    dif += topic;
    dif += L"\r\n0,";
    dif += std::to_wstring(number);
    dif += L"\r\n\"\"\r\n";
}

void appendString(std::wstring& dif, std::wstring_view text)
{
    dif += L"1,0\r\n\"";
    for (const wchar_t character : text)
        if (character == L'"')
            dif += L"\"\"";
        else if (character == L'\r' || character == L'\n')
            dif += L' ';
        else
            dif += character;
    dif += L"\"\r\n";
}

} // namespace

DifJob::DifJob(const ExportOptionBlock* options, const ReportRecord* report) : DataRowsJob(options, report, L"dif") {}

ExportResult DifJob::writeRow(const std::vector<DataCell>& row)
{
    m_tuples += L"-1,0\r\nBOT\r\n";
    for (const DataCell& cell : row)
        if (cell.kind == DataCellKind::number) {
            m_tuples += L"0,";
            m_tuples += cell.text;
            m_tuples += L"\r\nV\r\n";
        } else {
            appendString(m_tuples, cell.text);
        }
    ++m_rows;
    m_columns = std::max(m_columns, row.size());
    return ExportResult::ok;
}

ExportResult DifJob::end()
{
    std::wstring header = L"TABLE\r\n0,1\r\n\"\"\r\n";
    appendHeaderItem(header, L"VECTORS", m_columns);
    appendHeaderItem(header, L"TUPLES", m_rows);
    header += L"DATA\r\n0,0\r\n\"\"\r\n";
    if (const ExportResult result = write(header); result != ExportResult::ok)
        return result;
    if (const ExportResult result = write(m_tuples); result != ExportResult::ok)
        return result;
    if (const ExportResult result = write(L"-1,0\r\nEOD\r\n"); result != ExportResult::ok)
        return result;
    return DataRowsJob::end();
}

} // namespace zentyr
