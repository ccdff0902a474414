/*
 * Changes the summary that a field object shows by completing a whole summary key, asking the
 * field manager for its summary and pointing the object, or each cell of a cross-tab, at the
 * result. The new and the old side are both held as settings with snapshots of their fields: the
 * constructor fills the new one, and prepare fills the old one from the summary shown at that
 * time. Doing and undoing share one routine. The forward run records formats, grid layout and
 * chart places before it changes anything, and the undo depends on those records.
 */
#include "designer/commands/groups/RDChangeSummaryCommand.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/PercentFormat.h"
#include "formats/field/RDFieldFormat.h"
#include "model/grid/RDGridCell.h"
#include "model/RDReportDefinition.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/areas/RDSection.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"

namespace zentyr {
namespace {

// A null field succeeds and leaves the snapshot untouched, so a fresh one stays empty, and
// fieldFrom reads that as null again.
Status snapshotOf(const RDFieldDefinition* field, HeapSnapshot& snapshot)
{
    if (!field)
        return Status::ok;
    return saveFieldSnapshot(*field, snapshot) ? Status::ok : Status::memoryFull;
}

/// Null for an empty snapshot.
Status fieldFrom(HeapSnapshot& snapshot, RDFieldManager& fields, RDFieldDefinition*& field)
{
    field = nullptr;
    return snapshot.empty() ? Status::ok : loadFieldSnapshot(snapshot, fields, field);
}

} // namespace

// Storing a field can fail and a constructor returns no status, so the result waits in m_status
// for prepare. A percentage level of 1 turns isPercentage on even if the caller passed false;
// level 0 leaves the caller's choice.
RDChangeSummaryCommand::RDChangeSummaryCommand(RDReportDocument& document, const RDReportObject& summaryObject,
                                               const SummarySettings& settings, const RDFieldDefinition* newField)
    : RDObjectCommand(document, ObjectCommandText::changeSummary, summaryObject)
{
    m_new.settings = settings;
    // Percent of a group is a percentage.
    if (settings.percentageLevel != 0)
        m_new.settings.isPercentage = true;
    m_status = snapshotOf(newField, m_new.firstField);
    if (succeeded(m_status))
        m_status = snapshotOf(settings.secondField, m_new.secondField);
    // From here on the second field lives only in its snapshot, so the command does not depend on
    // the caller's pointer when it is redone.
    m_new.settings.secondField = nullptr;
}

RDChangeSummaryCommand::~RDChangeSummaryCommand() = default;

// Asked of the object each time and not cached, because the summary it shows changes with every do
// and undo. Null when the object is no field object or shows another kind of field.
RDSummaryFieldDefinition* RDChangeSummaryCommand::currentSummary() const
{
    const auto* object = dynamic_cast<const RDFieldObject*>(getObject());
    return object ? dynamic_cast<RDSummaryFieldDefinition*>(object->getFieldDefinition()) : nullptr;
}

Status RDChangeSummaryCommand::prepare()
{
    RETURN_IF_ERROR(m_status);
    const RDSummaryFieldDefinition* summary = currentSummary();
    if (!summary)
        return Status::notSupported;
    const SummaryKey key = summary->getKey();
    RETURN_IF_ERROR(snapshotOf(key.field, m_old.firstField));
    RETURN_IF_ERROR(snapshotOf(key.secondField, m_old.secondField));
    // The settings' own secondField stays null, as on the new side, because applySettings takes
    // the second field from the snapshot.
    m_old.settings = {.operation = key.operation,
                      .operationParameter = key.parameter,
                      .hierarchicalType = key.hierarchicalType,
                      .crossTabPercentage = key.crossTabPercentage,
                      .percentageLevel = key.percentageLevel,
                      .isPercentage = key.isPercentage};
    return Status::ok;
}

// For a cross-tab the list has one entry for each cell, in the grid's order, with null where a
// cell has no object at the position. At position 1, cells with 2, 1 and 3 field objects give an
// object, null and an object; the null keeps the later entries in step with their cells.
std::vector<RDFieldObject*> RDChangeSummaryCommand::reformattedObjects(RDFieldObject& object,
                                                                       const RDCrossTabObject* crossTab) const
{
    if (!crossTab)
        return {&object};
    const std::size_t position = getLocator().positionInCell;
    std::vector<RDFieldObject*> objects;
    for (const RDGridCell* cell : crossTab->crossTabDefinition().cells())
        objects.push_back(position < cell->getFieldObjectCount()
                              ? objectCast<RDFieldObject>(cell->getFieldObject(position))
                              : nullptr);
    return objects;
}

Status RDChangeSummaryCommand::replaceInCrossTab(RDCrossTabObject& crossTab, RDFieldDefinition& summary,
                                                 std::span<RDFieldObject* const> cellObjects, bool useNew, bool percent)
{
    // The summary stands at the same place in every cell: each shows the new one, with its percent sign or without,
    // and after an undo the one before with its own format.
    const std::size_t position = getLocator().positionInCell;
    RDCrossTabDefinition& grid = crossTab.crossTabDefinition();
    // Comes before the formats and sizes are set: a new summary lays the grid out again, so sizes
    // put back earlier would be lost.
    RETURN_IF_ERROR(grid.replaceSummary(position, summary));
    if (useNew) {
        RETURN_IF_ERROR(grid.setPercentageFormat(position, percent));
    } else {
        RETURN_IF_ERROR(m_oldFormats.giveBack(*getReport().getFieldManager(), cellObjects));
        m_gridLayout.putBackGrid(getReport(), crossTab);
    }
    // The charts drawn from that summary take the new one; a chart whose summary is still shown somewhere keeps it.
    crossTab.notifyDependents(RDCrossTabValueGridDefinition::summaryRemoved, static_cast<NoticeData>(position));
    // Where the change made the summary the same as another of the cross-tab's, a chart that followed it to the new
    // one would keep that after the undo.
    if (!useNew)
        giveBackChartSummaries(crossTab);
    return Status::ok;
}

// Runs before the change, while each chart still has its old index. The list is emptied first, so
// that a redo does not add to the entries of the first run.
void RDChangeSummaryCommand::keepChartSummaries(const RDCrossTabObject& crossTab)
{
    m_chartSummaries.clear();
    for (const RDSection* section : getReport().sectionOrder())
        for (const auto& object : section->objects()) {
            const auto* analysis = object->asAnalysis();
            RDObjectLocator place;
            if (analysis && drawsFrom(*analysis, crossTab) && makeObjectLocator(*analysis, place))
                m_chartSummaries.push_back({place, analysis->getCrossTabValues()->getSummaryIndex()});
        }
}

// Must follow the notice to the dependents, which can move a chart to another summary. A chart
// kept at index 2 that has since been bound to index 0 gets 2 back. One that is gone, or now draws
// from another cross-tab, is passed over.
void RDChangeSummaryCommand::giveBackChartSummaries(RDCrossTabObject& crossTab)
{
    for (const ChartSummary& kept : m_chartSummaries) {
        RDReportObject* chart = findObjectByLocator(kept.chart);
        RDAnalysisObject* analysis = chart ? chart->asAnalysis() : nullptr;
        if (analysis && drawsFrom(*analysis, crossTab))
            analysis->getCrossTabValues()->setSummaryIndex(kept.summaryIndex);
    }
}

// Starts from the key of the summary shown now, which keeps its place, and overwrites the rest
// from one side. Both directions need prepare to have filled the old side, and the undo also needs
// the records of the run before it.
Status RDChangeSummaryCommand::applySettings(bool useNew)
{
    auto* object = dynamic_cast<RDFieldObject*>(getObject());
    RDSummaryFieldDefinition* current = currentSummary();
    if (!object || !current)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    RDFieldManager& fields = *report.getFieldManager();
    Side& side = useNew ? m_new : m_old;

    RDFieldDefinition* first = nullptr;
    RDFieldDefinition* second = nullptr;
    RETURN_IF_ERROR(fieldFrom(side.firstField, fields, first));
    RETURN_IF_ERROR(fieldFrom(side.secondField, fields, second));
    SummaryKey key = current->getKey();
    // The two empty snapshots differ in meaning: without a first field the current one stays, but
    // without a second field there is none. A change from a correlation to a sum thus drops the
    // second field.
    key.field = first ? first : key.field;
    key.operation = side.settings.operation;
    key.secondField = second;
    key.parameter = side.settings.operationParameter;
    key.hierarchicalType = side.settings.hierarchicalType;
    key.crossTabPercentage = side.settings.crossTabPercentage;
    key.percentageLevel = side.settings.percentageLevel;
    key.isPercentage = side.settings.isPercentage;

    RDReportObject* grid = object->isFieldInCrossTab() ? current->getCrossTab() : nullptr;
    RDCrossTabObject* crossTab = grid ? grid->asCrossTab() : nullptr;
    const std::vector<RDFieldObject*> reformatted = reformattedObjects(*object, crossTab);
    // Recorded on the way forward only, while the objects still have their old formats. Recording
    // on an undo would overwrite the very formats that it is about to give back.
    if (useNew) {
        RETURN_IF_ERROR(m_oldFormats.keep(fields, reformatted));
        if (crossTab) {
            m_gridLayout.keepGrid(*crossTab);
            keepChartSummaries(*crossTab);
        }
    }

    RDSummaryFieldDefinition* summary = nullptr;
    // Found or made before the object is touched, so a failure here leaves it showing the summary
    // it had.
    RETURN_IF_ERROR(fields.getSummaryField(key, summary));
    // The summary that the object leaves stays among the report's summaries, at its place, for the undo; once the
    // undo has given it back, nothing holds it.
    if (useNew)
        m_leftSummary.set(current);
    // Held while the object changes over, so that the summary it leaves cannot take the new one with it.
    FieldRef<RDFieldDefinition> hold{nullptr, FieldCount::hold};
    hold.set(summary);
    if (crossTab)
        RETURN_IF_ERROR(replaceInCrossTab(*crossTab, *summary, reformatted, useNew, key.isPercentage));
    else
        RETURN_IF_ERROR(report.setFieldFormat(*object, [&] {
            // The field changes before its format, so that what is set last stays: the object's
            // own old format on an undo, the percent setting otherwise.
            RETURN_IF_ERROR(object->setFieldDefinition(summary));
            if (!useNew)
                return m_oldFormats.giveBack(fields, reformatted);
            return setFieldObjectPercentFormat(*object, key.isPercentage);
        }));
    // Reached only when the changeover succeeded; an undo that fails returns earlier, with the old
    // summary still held.
    if (!useNew)
        m_leftSummary.set(nullptr);
    report.announceChange(ViewHint::areas);
    report.setModified();
    return Status::ok;
}

} // namespace zentyr
