#include "companions/export/reportfile/ReportFileJob.h"

namespace zentyr {

ReportFileJob::ReportFileJob()
{
    m_file.extension = L"rpt";
    m_information.count = 1;
    m_information.entries = m_files;
}

std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> ReportFileJob::encodeOptions() const
{
    auto* block = static_cast<ExportOptionBlock*>(::operator new(sizeof(ExportOptionBlock)));
    block->size = sizeof(ExportOptionBlock);
    return {block, [](ExportOptionBlock* b) { ::operator delete(b); }};
}

ExportResult ReportFileJob::start(const ExportEngineCallbacks& callbacks)
{
    // The output file is the sink's to fill; the job only needs the table that names it.
    if (!callbacks.openOutput || !callbacks.writeOutput)
        return fail(L"The server's callbacks are not all there.");
    return ExportResult::ok;
}

} // namespace zentyr
