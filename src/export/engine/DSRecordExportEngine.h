// DSRecordExportEngine feeds a record-oriented export-format module one record at a time and exports the report's
// in-place subreports through nested base-kind engines (export/engine/DSExportEngine.h).
#pragma once

#include "export/engine/DSExportEngine.h"

namespace zentyr {

class DSRecordExportEngine final : public DSExportEngine
{
public:
    using DSExportEngine::DSExportEngine;

    CallbackResult exportSubreport(const SubreportRecord* subreport, ExportJob subreportJob) override;
};

} // namespace zentyr
