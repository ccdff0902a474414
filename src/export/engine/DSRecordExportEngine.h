// DSRecordExportEngine feeds a record-oriented export-format module one record at a time and exports the report's
// in-place subreports through nested engines of its own kind (export/engine/DSExportEngine.h), each over its
// subreport's document and data source, which export the subreports within theirs in turn.
#pragma once

#include "export/engine/DSExportEngine.h"

namespace zentyr {

class DSRecordExportEngine final : public DSExportEngine
{
public:
    using DSExportEngine::DSExportEngine;

    CallbackResult exportSubreport(const SubreportRecord* subreport, ExportJob subreportJob) override;
    /// How many subreports down the engine's report lies: 0 for the report that is exported.
    void setSubreportDepth(std::uint16_t depth) { m_subreportDepth = depth; }

private:
    std::uint16_t m_subreportDepth = 0;
};

} // namespace zentyr
