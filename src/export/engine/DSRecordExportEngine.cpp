#include "export/engine/DSRecordExportEngine.h"

#include "document/RDReportDocument.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/ObjectRoles.h"
#include "model/objects/RDReportObject.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"

namespace zentyr {

// The subreport's records for the current record of this engine go to the module through an engine of their own,
// which walks them as this one walks the report's and hands them to the job that the module gave for the subreport.
CallbackResult DSRecordExportEngine::exportSubreport(const SubreportRecord* subreport, ExportJob subreportJob)
{
    if (!recordWindow() || !subreport || subreport->size < sizeof(SubreportRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const SubreportRecordData*>(subreport)->object;
    if (!object || !object->isSubreport())
        return CallbackResult::badArgument;
    const auto* role = dynamic_cast<const SubreportRole*>(object);
    RDReportDocument* document = role ? role->getSubreportDocument() : nullptr;
    DSDataSourceBase* parent = recordWindow()->getDataSource();
    if (!document || !parent)
        return CallbackResult::failed;
    // While its data source is found, the subreport's document holds the shared variables that the subreport starts
    // with at this record of a drilled-down view, which tell its data source from those of other values.
    DSDataSourceBase* dataSource = nullptr;
    const RefPtr<FLFormulaVariableValues> before(document->getFormulaVariableManager());
    document->setFormulaVariableManager(subreportVariables(*object));
    const Status opened = parent->openSubreportDataSource(*object, *recordWindow(), dataSource);
    document->setFormulaVariableManager(before.get());
    if (failed(opened) || !dataSource)
        return CallbackResult::failed;
    std::unique_ptr<DSExportEngine> nested;
    if (failed(createExportEngine(nested, subreportJob, sink(), *document, *dataSource)) || !nested)
        return CallbackResult::failed;
    // With no stop flag the run goes to the end of the subreport's records at once.
    bool done = false;
    if (failed(nested->run(nullptr, done, nullptr)) || !done)
        return CallbackResult::failed;
    return CallbackResult::ok;
}

} // namespace zentyr
