// DifJob writes a report's rows (DataRowsJob) in the data interchange format, in UTF-8 with CR LF: a header that
// gives the table's vectors (its columns) and tuples (its rows), then for each row a tuple that begins with BOT and
// holds a data pair a cell: a number as "0,value" and "V", any other value as "1,0" and its text in quotes, a quote in
// it doubled and a line break a blank, as the format's strings have no line breaks; an empty cell as an empty string.
// The counts come first in the file, so the tuples are kept until the end.
#pragma once

#include "companions/export/dif/DataRowsJob.h"

namespace zentyr {

class DifJob final : public DataRowsJob
{
public:
    DifJob(const ExportOptionBlock* options, const ReportRecord* report);

    ExportResult end() override;

protected:
    ExportResult writeRow(const std::vector<DataCell>& row) override;

private:
    std::wstring m_tuples;
    std::size_t m_rows = 0;
    std::size_t m_columns = 0;
};

} // namespace zentyr
