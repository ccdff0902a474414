#include "export/engine/DSRecordExportEngine.h"

#include "model/objects/RDReportObject.h"
#include "support/NotBuiltYet.h"

namespace zentyr {

CallbackResult DSRecordExportEngine::exportSubreport(const SubreportRecord* subreport, ExportJob /*subreportJob*/)
{
    if (!recordWindow() || !subreport || subreport->size < sizeof(SubreportRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const SubreportRecordData*>(subreport)->object;
    if (!object || !object->isSubreport())
        return CallbackResult::badArgument;
    (void)notBuiltYet("exporting an in-place subreport through a nested export engine");
    return CallbackResult::failed;
}

} // namespace zentyr
