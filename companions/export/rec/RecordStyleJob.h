// RecordStyleJob writes a report's rows (DataRowsJob) as records of fixed-width fields, one line a record, in UTF-8
// with CR LF. A field is as many characters wide as its object holds at ten characters an inch, at least one; a
// number stands at the right of its field, any other value at the left, and the fields are apart by a blank. A value
// wider than its field is written whole rather than cut, and that record is longer than the others.
#pragma once

#include "companions/export/dif/DataRowsJob.h"

namespace zentyr {

class RecordStyleJob final : public DataRowsJob
{
public:
    RecordStyleJob(const ExportOptionBlock* options, const ReportRecord* report);

protected:
    ExportResult writeRow(const std::vector<DataCell>& row) override;

private:
    std::wstring m_line;
};

} // namespace zentyr
