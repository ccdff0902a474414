#include "export/engine/DSRecordExportEngine.h"

#include "document/RDReportDocument.h"
#include "export/job/PrintExportJob.h"
#include "export/sinks/DSExportEngineContext.h"
#include "export/sinks/DSPageSink.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/ObjectRoles.h"
#include "model/RDReportFormulaInterface.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// The current sink of the job of `document`, without making a job for a document that has none.
DSPageSink* currentSinkOf(RDReportDocument& document)
{
    return document.getPrintJob() ? PrintExportJob::of(document).currentSink() : nullptr;
}

/// For the time of one subreport's run: the current sink of the report's job counts the records of the subreport's
/// engine, and the subreport's formulas see, between their own evaluations, the record of the report that the
/// subreport is exported for. Both are given back as they were.
class NestedRunScope
{
public:
    NestedRunScope(DSPageSink* sink, const DSExportEngine& nested, FLFormulaInterface* formulas, DSRecordWindow* outer)
        : m_sink(sink), m_context{&nested}, m_formulas(formulas)
    {
        if (m_sink) {
            m_previousSource = m_sink->counterSource();
            m_sink->setCounterSource(&m_context);
        }
        if (m_formulas)
            m_previousRecords = m_formulas->exchangeEvaluationContext(outer);
    }
    NestedRunScope(const NestedRunScope&) = delete;
    NestedRunScope& operator=(const NestedRunScope&) = delete;
    ~NestedRunScope()
    {
        if (m_formulas)
            m_formulas->exchangeEvaluationContext(m_previousRecords);
        if (m_sink)
            m_sink->setCounterSource(m_previousSource);
    }

private:
    DSPageSink* m_sink;
    DSExportEngineContext m_context;
    const DSExportEngineContext* m_previousSource = nullptr;
    FLFormulaInterface* m_formulas;
    DSRecordWindow* m_previousRecords = nullptr;
};

} // namespace

// The subreport's records for the current record of this engine go to the module through an engine of their own,
// which walks them as this one walks the report's and hands them to the job that the module gave for the subreport.
CallbackResult DSRecordExportEngine::exportSubreport(const SubreportRecord* subreport, ExportJob subreportJob)
{
    if (!recordWindow() || !subreport || subreport->size < sizeof(SubreportRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const SubreportRecordData*>(subreport)->object;
    if (!object || !object->isSubreport())
        return CallbackResult::badArgument;
    DSDataSourceBase* parent = recordWindow()->getDataSource();
    // A subreport that the pages do not run here (an on-demand one, shown as its caption) has no records to give.
    if (const auto* placed = dynamic_cast<const RDSubreportObject*>(object); placed && placed->shouldSkip(parent))
        return CallbackResult::ok;
    const auto* role = dynamic_cast<const SubreportRole*>(object);
    RDReportDocument* subreportDocument = role ? role->getSubreportDocument() : nullptr;
    if (!subreportDocument || !parent)
        return CallbackResult::failed;
    if (m_subreportDepth >= deepestSubreportNesting) {
        ignoreStatus(reportError(Status::notSupported));
        return CallbackResult::failed;
    }
    // While its data source is found, the subreport's document holds the shared variables that the subreport starts
    // with at this record of a drilled-down view, which tell its data source from those of other values. They are
    // all that the view adds: the data source is otherwise the one that the record's linked values select.
    DSDataSourceBase* dataSource = nullptr;
    const RefPtr<FLFormulaVariableValues> before(subreportDocument->getFormulaVariableManager());
    subreportDocument->setFormulaVariableManager(sections().subreportVariables(*object));
    const Status opened = parent->openSubreportDataSource(*object, *recordWindow(), dataSource);
    subreportDocument->setFormulaVariableManager(before.get());
    if (failed(opened) || !dataSource)
        return CallbackResult::failed;
    std::unique_ptr<DSExportEngine> nested;
    if (failed(createExportEngine(nested, subreportJob, sink(), *subreportDocument, *dataSource,
                                  static_cast<std::uint16_t>(m_subreportDepth + 1))) ||
        !nested)
        return CallbackResult::failed;
    // With no stop flag the run goes to the end of the subreport's records at once.
    const NestedRunScope scope(currentSinkOf(document()), *nested, subreportDocument->getFormulaInterface(),
                               recordWindow());
    bool done = false;
    if (failed(nested->run(nullptr, done, nullptr)) || !done)
        return CallbackResult::failed;
    return CallbackResult::ok;
}

} // namespace zentyr
