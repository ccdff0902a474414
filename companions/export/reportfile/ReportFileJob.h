// ReportFileJob is the format job of an export to a report file. The report file is the server's own stored form, so
// the job writes nothing itself: it announces the one output file, with the extension of report files, and the
// server's export sink saves the report, with its records, into that file once the run has ended. The run walks no
// records and hands no pages.
#pragma once

#include "companions/export/common/FormatModule.h"

namespace zentyr {

class ReportFileJob final : public FormatJob
{
public:
    ReportFileJob();

    const ExportFormatJobInformation& jobInformation() const override { return m_information; }
    /// The format takes no options: the block is the bare head.
    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override;
    ExportResult start(const ExportEngineCallbacks& callbacks) override;
    ExportResult end() override { return ExportResult::ok; }

private:
    ExportFormatJobEntry m_file;
    const ExportFormatJobEntry* m_files[1] = {&m_file};
    ExportFormatJobInformation m_information;
};

} // namespace zentyr
