/*
 * Saves, lays out again and restores the charts and maps that are drawn from the report's groups,
 * while a group command or a move changes those groups. One command covers the whole report and
 * the other a single object; both use the store and load functions here. States are matched to
 * objects by their order alone, so undo must run when the groups and objects are back as they were
 * when the states were kept.
 */
#include "designer/commands/charts/AnalysisInstanceCommands.h"

#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/sections/SectionCommandMessages.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

/// The charts and maps that depend on the groups, in the report's order of sections and objects.
std::vector<RDAnalysisObject*> groupDependents(const RDReportDefinition& report)
{
    // This order decides which saved state belongs to which object, so prepare and undo must both
    // get their list from here.
    std::vector<RDAnalysisObject*> found;
    for (const RDSection* section : report.sectionOrder())
        for (const auto& object : section->objects())
            if (dependsOnGroups(*object))
                found.push_back(object->asAnalysis());
    return found;
}

} // namespace

void layOutChart(const RDReportObject& object)
{
    if (const RDAnalysisObject* analysis = object.asAnalysis())
        analysis->layOutValues();
}

bool dependsOnGroups(const RDReportObject& object)
{
    const auto* analysis = object.asAnalysis();
    return analysis && analysis->getAnalysisValueGridKind() == ValueGridKind::group;
}

// Writes the definition first and the instances second, and loadAnalysisState must read them in
// that order. An object without a definition is refused before anything is written.
Status storeAnalysisState(CSArchive& archive, const RDReportDocument& document, const RDAnalysisObject& object)
{
    const RDAnalysisObjectDefinition* definition = object.getAnalysisDefinition();
    if (!definition)
        return Status::notSupported;
    RETURN_IF_ERROR(definition->storeAnalysis(archive));
    return document.savedData().storeInstancesOf(archive, object);
}

Status loadAnalysisState(CSArchive& archive, RDReportDocument& document, RDAnalysisObject& object)
{
    RDAnalysisObjectDefinition* definition = object.getAnalysisDefinition();
    if (!definition)
        return Status::notSupported;
    RETURN_IF_ERROR(definition->loadAnalysis(archive));
    RETURN_IF_ERROR(document.savedData().loadInstancesOf(archive, object));
    // The layout is done last, once both the value grid and the instances are restored.
    layOutChart(object);
    return Status::ok;
}

// RDAnalysisInstancesCommand

RDAnalysisInstancesCommand::RDAnalysisInstancesCommand(RDReportDocument& document)
    : ReportCommand(document, SectionCommandText::reorderGroup)
{}

// Defined here because the header only declares RDChartLayoutCommand, and destroying the
// unique_ptrs in m_chartLayouts needs the full type.
RDAnalysisInstancesCommand::~RDAnalysisInstancesCommand() = default;

Status RDAnalysisInstancesCommand::prepare()
{
    const std::vector<RDAnalysisObject*> dependents = groupDependents(getReport());
    // Clearing first lets prepare run again without mixing in earlier states. If no object depends
    // on the groups, everything stays empty, and undo then has nothing to read.
    m_instances.clear();
    m_chartLayouts.clear();
    m_leftOut.clear();
    if (dependents.empty())
        return Status::ok;
    RDReportDocument& document = getReportDocument();
    for (const RDAnalysisObject* object : dependents) {
        // Only charts with placed items get a layout command, so m_chartLayouts can be shorter
        // than the list of dependents, and its indexes do not match that list.
        if (!RDChartLayoutCommand::hasPlacedItems(*object))
            continue;
        auto layout = std::make_unique<RDChartLayoutCommand>(document, *object);
        RETURN_IF_ERROR(layout->prepare());
        m_chartLayouts.push_back(std::move(layout));
    }
    // Runs parallel to m_chartLayouts, one flag per layout, so the two must always have the same
    // length.
    m_leftOut.assign(m_chartLayouts.size(), false);
    return m_instances.write([&](CSArchive& archive) {
        for (const RDAnalysisObject* object : dependents)
            RETURN_IF_ERROR(storeAnalysisState(archive, document, *object));
        return Status::ok;
    });
}

// The position in the result identifies the layout, so a chart left out yields null instead of
// being dropped.
std::vector<const RDReportObject*> RDAnalysisInstancesCommand::findCharts() const
{
    std::vector<const RDReportObject*> charts;
    charts.reserve(m_chartLayouts.size());
    for (std::size_t index = 0; index < m_chartLayouts.size(); ++index)
        charts.push_back(m_leftOut[index] ? nullptr : m_chartLayouts[index]->getObject());
    return charts;
}

void RDAnalysisInstancesCommand::followCharts(const std::vector<const RDReportObject*>& charts)
{
    // With three layouts and the charts {A, null, C}, the first and third layouts are pointed at A
    // and C and the second is left out. Layouts beyond the end of a shorter list keep their state.
    for (std::size_t index = 0; index < charts.size() && index < m_chartLayouts.size(); ++index) {
        m_leftOut[index] = !charts[index];
        if (charts[index])
            m_chartLayouts[index]->relocate(*charts[index]);
    }
}

Status RDAnalysisInstancesCommand::execute()
{
    // Covers every object of the report, not only the dependents found by prepare. The kept
    // layouts run afterwards, on charts that already fit the new groups.
    for (const RDReportObject* object : getReport().collectAllObjects())
        layOutChart(*object);
    for (std::size_t index = 0; index < m_chartLayouts.size(); ++index) {
        if (!m_leftOut[index])
            RETURN_IF_ERROR(m_chartLayouts[index]->execute());
    }
    return Status::ok;
}

Status RDAnalysisInstancesCommand::undo()
{
    if (!m_instances.isEmpty()) {
        // The groups are back as they were, and so are the objects that depend on them, in the same order.
        const std::vector<RDAnalysisObject*> dependents = groupDependents(getReport());
        RDReportDocument& document = getReportDocument();
        // The archive holds the states one after another, so each load has to consume exactly what
        // its store wrote, or the objects after it would read from the wrong place.
        RETURN_IF_ERROR(m_instances.read([&](CSArchive& archive) {
            for (RDAnalysisObject* object : dependents)
                RETURN_IF_ERROR(loadAnalysisState(archive, document, *object));
            return Status::ok;
        }));
    }
    // Comes after the states are loaded, because loading lays each chart out again and would
    // otherwise come on top of what these undos restore.
    for (std::size_t index = 0; index < m_chartLayouts.size(); ++index) {
        if (!m_leftOut[index])
            RETURN_IF_ERROR(m_chartLayouts[index]->undo());
    }
    // Every chart is back where prepare found it.
    m_leftOut.assign(m_chartLayouts.size(), false);
    return Status::ok;
}

// RDAnalysisObjectInstancesCommand

RDAnalysisObjectInstancesCommand::RDAnalysisObjectInstancesCommand(RDReportDocument& document,
                                                                   const RDReportObject& object)
    : RDObjectCommand(document, SectionCommandText::reorderGroup, object)
{
    // For an object that does not depend on the groups m_state stays empty, which undo takes as
    // nothing to restore.
    if (!dependsOnGroups(object))
        return;
    const RDAnalysisObject& analysis = *object.asAnalysis();
    // A constructor cannot return a status, so a failed save is kept in m_status and comes out of
    // prepare.
    if (!saveSnapshot([&](CSArchive& archive) { return storeAnalysisState(archive, document, analysis); }, m_state))
        m_status = Status::memoryFull;
}

Status RDAnalysisObjectInstancesCommand::execute()
{
    if (const RDReportObject* object = getObject())
        layOutChart(*object);
    return Status::ok;
}

Status RDAnalysisObjectInstancesCommand::undo()
{
    RDReportObject* found = getObject();
    RDAnalysisObject* object = found ? found->asAnalysis() : nullptr;
    // An object that is gone, is no chart or map, or had no state kept is not an error here: the
    // command that owns this one can carry on with its own undo.
    if (!object || m_state.empty())
        return Status::ok;
    return loadSnapshot(m_state,
                        [&](CSArchive& archive) { return loadAnalysisState(archive, getReportDocument(), *object); });
}

} // namespace zentyr
