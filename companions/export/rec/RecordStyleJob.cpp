/*
 * Each row is built in one member string and handed to write() in a single call, whose result is
 * the row's result.
 */
#include "companions/export/rec/RecordStyleJob.h"

#include <algorithm>

namespace zentyr {
namespace {

// 1440 twips an inch at ten characters an inch make 144 twips a character.
constexpr std::uint32_t twipsPerCharacter = 1440 / 10;

} // namespace

RecordStyleJob::RecordStyleJob(const ExportOptionBlock* options, const ReportRecord* report)
    : DataRowsJob(options, report, L"rec")
{}

ExportResult RecordStyleJob::writeRow(const std::vector<DataCell>& row)
{
    m_line.clear();
    for (std::size_t index = 0; index < row.size(); ++index) {
        const DataCell& cell = row[index];
        if (index > 0)
            m_line += L' ';
        // A width of 1000 twips gives 6 characters; 100 twips gives 0, which is raised to 1.
        const std::size_t width = std::max<std::uint32_t>(cell.width / twipsPerCharacter, 1);
        // The sizes are unsigned, so they are compared before the subtraction, which would
        // otherwise wrap.
        const std::size_t room = width > cell.text.size() ? width - cell.text.size() : 0;
        // Line breaks inside a value would end the record.
        std::wstring text = cell.text;
        std::ranges::replace(text, L'\r', L' ');
        std::ranges::replace(text, L'\n', L' ');
        if (cell.ofNumber)
            m_line.append(room, L' ').append(text);
        else
            m_line.append(text).append(room, L' ');
    }
    m_line += L"\r\n";
    return write(m_line);
}

} // namespace zentyr
