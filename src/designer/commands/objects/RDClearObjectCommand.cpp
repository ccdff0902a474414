#include "designer/commands/objects/RDClearObjectCommand.h"

#include "designer/commands/format/FormulaPlaces.h"
#include "designer/commands/sections/GuidelineSnapshotCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectGeometry.h"
#include "document/RDReportDocument.h"
#include "framework/DataObject.h"
#include "model/RDReportDefinition.h"
#include "model/definition/GridObjects.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectClipboard.h"
#include "fields/FieldCollector.h"
#include "fields/FieldKind.h"
#include "fields/FieldUse.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "model/objects/text/RDTextObject.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"

#include <limits>

namespace zentyr {
namespace {

/// Performed through the history, it makes the history forget every earlier step: a text's fields may go with it.
class ForgetHistoryCommand final : public CSCommand
{
public:
    explicit ForgetHistoryCommand(CSDoc* document) : CSCommand(document) {}
    Status execute() override { return Status::ok; }
};

} // namespace

RDClearObjectCommand::RDClearObjectCommand(RDReportDocument& document, const RDReportObject& object,
                                           bool normaliseSection)
    : RDObjectCommand(document, ObjectCommandText::clear, object), m_normaliseSection(normaliseSection)
{
    if (object.isFieldHeading() || object.isGrid())
        return;
    if (const RDFieldHeadingObject* heading = RDFieldHeadingObject::findHeadingOf(object);
        heading && heading->getSection())
        m_headingClear = std::make_unique<RDClearTextObjectCommand>(document, *heading, false);
}

RDClearObjectCommand::~RDClearObjectCommand() = default;

Status RDClearObjectCommand::prepare()
{
    if (m_headingClear)
        ignoreStatus(m_headingClear->prepare()); // It always succeeds.
    const RDReportObject* object = getObject();
    if (!object)
        return Status::notSupported;
    if (m_normaliseSection && object->getSection()) {
        m_sectionNormalise = std::make_unique<RDGuidelineNormaliseCommand>(getReportDocument(), *object->getSection());
        RETURN_IF_ERROR(m_sectionNormalise->prepare());
    }
    m_guidelines = attachedGuidelines(*object);
    m_rect = object->getRect();
    if (const auto* analysis = object->asAnalysis(); analysis && analysis->getAnalysisDefinition()) {
        m_definitionId = analysis->getAnalysisDefinition()->getId();
        m_pairLevel = analysis->getAreaPairGroupNumber();
    }
    if (const auto* grid = object->asGrid())
        m_gridId = grid->getGridId();
    return Status::ok;
}

Status RDClearObjectCommand::execute()
{
    return clearObject(getObject(), true, ClearStep::all);
}

Status RDClearObjectCommand::redo()
{
    // The copy made by the first execute stands for the object from then on.
    return clearObject(getObject(), false, ClearStep::all);
}

Status RDClearObjectCommand::clearObject(RDReportObject* object, bool copyFirst, ClearStep step)
{
    if (!object)
        return Status::notSupported;
    if (copyFirst) {
        const auto data = makeComObject<DataObject>();
        RETURN_IF_ERROR(copyToClipboard(*object, *data));
        m_savedObject = ComPtr<IDataObject>(data.get());
        m_itemNumber = itemNumberOfCopy(*object);
        m_repositoryVersion = object->getRepositoryLink().version;
    }
    m_places = guidelinePlaces(*object);
    // Counted before the heading's formulas go.
    m_formulaPlaces = formattingFormulaPlaces(*object, *getReport().getFieldManager());
    if (const auto* grid = object->asGrid()) {
        FieldCollector collector;
        grid->collectKeptFields(collector);
        m_gridFields.clear();
        m_gridFields.reserve(collector.fields().size());
        for (RDFieldDefinition* field : collector.fields())
            m_gridFields.emplace_back(nullptr, FieldCount::hold).set(field);
        m_containedNames.clear();
        m_containedPlaces.clear();
        grid->forEachContainedObject([&](const RDReportObject& inside) {
            m_containedNames.push_back(inside.getName());
            m_containedPlaces.push_back(guidelinePlaces(inside));
        });
    }
    object->detachAtPositions(m_guidelines);
    if (m_headingClear && step == ClearStep::all)
        ignoreStatus(copyFirst ? m_headingClear->execute() : m_headingClear->redo());
    if (step == ClearStep::all)
        relocate(*object);
    // A field that goes with its last object (a summary, a formula) stays at its place among the report's fields for
    // the undo, which would otherwise make it anew after the others.
    if (const auto* field = dynamic_cast<const RDFieldObject*>(object);
        field && field->getFieldDefinition() && !field->getFieldDefinition()->isDatabaseField())
        m_shownField.set(field->getFieldDefinition());
    RETURN_IF_ERROR(getReport().deleteObject(*object, true));
    return m_sectionNormalise ? m_sectionNormalise->execute() : Status::ok;
}

Status RDClearObjectCommand::recreateObject(std::unique_ptr<RDReportObject>& object) const
{
    RDSection* section = getSection();
    if (!section || !m_savedObject)
        return Status::notSupported;
    GridObjects& grids = getReport().gridObjects();
    grids.offerNextGridId(m_gridId);
    const Status made = recreateFromClipboardData(*m_savedObject, *section, m_itemNumber, object);
    grids.offerNextGridId(std::nullopt);
    RETURN_IF_ERROR(made);
    RepositoryLink link = object->getRepositoryLink();
    link.version = m_repositoryVersion;
    object->setRepositoryLink(std::move(link));
    if (auto* analysis = object->asAnalysis(); analysis && analysis->getAnalysisDefinition() && m_definitionId) {
        analysis->getAnalysisDefinition()->restoreId(*m_definitionId);
        analysis->setAreaPairGroupNumber(getReport(), m_pairLevel);
    }
    if (auto* grid = object->asGrid(); grid && m_gridId)
        grid->restoreGridId(*m_gridId);
    return Status::ok;
}

RDReportObject& RDClearObjectCommand::putBack(std::unique_ptr<RDReportObject> object)
{
    return putBack(std::move(object), getLocator().object);
}

RDReportObject& RDClearObjectCommand::putBack(std::unique_ptr<RDReportObject> object, std::size_t index)
{
    RDReportObject& inserted = getReport().reinsertObject(std::move(object), *getSection(), m_rect, index);
    // Each guideline that it hung on, by the edge that it had there: by position alone it would also hang on another
    // guideline at the same place, or on one that an edge only lay on.
    rejoinGuidelines(inserted, m_places);
    restoreGuidelinePlaces(inserted, m_places);
    releaseGridFields(inserted);
    if (const auto* grid = inserted.asGrid()) {
        std::size_t index = 0;
        grid->forEachContainedObject([&](RDReportObject& inside) {
            if (index < m_containedNames.size() && !m_containedNames[index].empty())
                inside.setName(m_containedNames[index]);
            if (index < m_containedPlaces.size()) {
                rejoinGuidelines(inside, m_containedPlaces[index]);
                restoreGuidelinePlaces(inside, m_containedPlaces[index]);
            }
            ++index;
        });
    }
    FormulaPlaceRestore formulas;
    formulas.add(inserted, m_formulaPlaces, *getReport().getFieldManager());
    formulas.apply(*getReport().getFieldManager());
    return inserted;
}

void RDClearObjectCommand::releaseGridFields(const RDReportObject& grid)
{
    const auto* gridObject = grid.asGrid();
    if (!gridObject || m_gridFields.empty())
        return;
    // The grid made again names its fields in the same order as the grid that went. A field that it made anew (its
    // summaries, which belong to the grid object itself) came after all the others; it takes the place of the one
    // that it stands for, which goes once it is no longer held.
    FieldCollector collector;
    gridObject->collectKeptFields(collector);
    RDFieldManager& fields = *getReport().getFieldManager();
    std::vector<std::pair<std::uint16_t, FieldWatch>> moves;
    for (std::size_t index = 0; index < m_gridFields.size() && index < collector.fields().size(); ++index) {
        const RDFieldDefinition* old = m_gridFields[index].get();
        RDFieldDefinition* made = collector.fields()[index];
        if (old && made && old != made && old->getFieldKind() == made->getFieldKind()) {
            if (const std::uint16_t place = fields.getFieldIndexInKind(*old); place != noFieldIndex)
                moves.emplace_back(place, FieldWatch(made));
        }
    }
    m_gridFields.clear();
    std::ranges::stable_sort(moves, {}, [](const auto& move) { return move.first; });
    for (const auto& [place, made] : moves) {
        if (made)
            fields.moveFieldInKind(*made.get(), place);
    }
}

Status RDClearObjectCommand::undo()
{
    std::unique_ptr<RDReportObject> object;
    RETURN_IF_ERROR(recreateObject(object));
    RDReportObject& inserted = putBack(std::move(object));
    m_shownField.set(nullptr);
    Status status = m_sectionNormalise ? m_sectionNormalise->undo() : Status::ok;
    if (m_headingClear && succeeded(status)) {
        status = m_headingClear->undo();
        // The heading, cleared after the object, counted its place among the objects of a guideline that they share
        // without the object: with the object out of the way at the end, the heading takes that place, and then the
        // object takes its own, which counts the heading.
        if (const RDReportObject* heading = m_headingClear->getObject(); heading && succeeded(status)) {
            std::vector<GuidelinePlace> atTheEnd = m_places;
            for (GuidelinePlace& place : atTheEnd)
                place.place = std::numeric_limits<std::size_t>::max();
            restoreGuidelinePlaces(inserted, atTheEnd);
            restoreGuidelinePlaces(*heading, m_headingClear->m_places);
            // The heading's formulas came back after the object's had taken their places, which counted without them.
            RDFieldManager& fields = *getReport().getFieldManager();
            FormulaPlaceRestore formulas;
            formulas.add(inserted, m_formulaPlaces, fields);
            formulas.add(*heading, m_headingClear->m_formulaPlaces, fields);
            formulas.apply(fields);
        }
        restoreGuidelinePlaces(inserted, m_places);
    }
    relocate(inserted);
    return status;
}

// RDClearTextObjectCommand

Status RDClearTextObjectCommand::execute()
{
    const auto* text = dynamic_cast<const RDTextObject*>(getObject());
    if (text && text->getFieldElementCount() > 0)
        RETURN_IF_ERROR(getReportDocument().doCommand(std::make_unique<ForgetHistoryCommand>(&getReportDocument())));
    return RDClearObjectCommand::execute();
}

// RDClearAnalysisObjectCommand

Status RDClearAnalysisObjectCommand::undo()
{
    RETURN_IF_ERROR(RDClearObjectCommand::undo());
    // Made again from its copy, the chart or map looked for its grid, which was not back yet: it draws from the grid
    // made again, and from the summary at its place there.
    RDReportObject* object = getObject();
    RDAnalysisObject* analysis = object ? object->asAnalysis() : nullptr;
    RDCrossTabObject* crossTab = m_regridTarget ? m_regridTarget->asCrossTab() : nullptr;
    if (!analysis || !crossTab)
        return Status::ok;
    if (RDCrossTabValueGridDefinition* values = analysis->getCrossTabValues()) {
        values->setGridObject(crossTab);
        values->setSummaryIndex(values->getStoredSummaryIndex());
    }
    return Status::ok;
}

// RDClearGridObjectCommand

RDClearGridObjectCommand::~RDClearGridObjectCommand() = default;

Status RDClearGridObjectCommand::prepare()
{
    RETURN_IF_ERROR(RDClearObjectCommand::prepare());
    const RDReportObject* grid = getObject();
    m_dependents.clear();
    Status status = Status::ok;
    for (const RDSection* section : getReport().sectionOrder()) {
        for (const auto& object : section->objects()) {
            if (!drawsFrom(*object, *grid))
                continue;
            auto clear = std::make_unique<RDClearAnalysisObjectCommand>(getReportDocument(), *object, false);
            status = clear->prepare();
            m_dependents.push_back(std::move(clear));
        }
    }
    return status;
}

Status RDClearGridObjectCommand::clearWithDependents(bool first)
{
    // Resolved before the charts and maps go, which may stand before the grid in its section.
    RDReportObject* grid = getObject();
    if (!grid)
        return Status::notSupported;
    RDFieldManager& fields = *getReport().getFieldManager();
    m_allFormulaPlaces.clear();
    m_allFormulaPlaces.push_back(formattingFormulaPlaces(*grid, fields));
    for (const auto& dependent : m_dependents) {
        const RDReportObject* object = dependent->getObject();
        m_allFormulaPlaces.push_back(object ? formattingFormulaPlaces(*object, fields) : std::vector<std::uint16_t>());
    }
    for (auto dependent = m_dependents.rbegin(); dependent != m_dependents.rend(); ++dependent)
        RETURN_IF_ERROR(first ? (*dependent)->execute() : (*dependent)->redo());
    return clearObject(grid, first, ClearStep::objectOnly);
}

Status RDClearGridObjectCommand::execute()
{
    return clearWithDependents(true);
}

Status RDClearGridObjectCommand::redo()
{
    return clearWithDependents(false);
}

Status RDClearGridObjectCommand::undo()
{
    // The steps of the execute backwards: the grid where it stood once its charts and maps had gone, then each of
    // them, the first first, which puts every object back at its old index. The grid thus gets back its old index,
    // so the command need not be relocated, and the charts and maps find its summaries back when they are made again.
    // Read from its copy and put back where it stood, the grid keeps the sizes that it went with: laid out anew, the
    // objects inside would take the sizes that their formats give now.
    std::unique_ptr<RDReportObject> object;
    GridObjects& grids = getReport().gridObjects();
    grids.keepStoredLayout(true);
    const Status made = recreateObject(object);
    if (failed(made)) {
        grids.keepStoredLayout(false);
        return made;
    }
    const RDObjectLocator& place = getLocator();
    std::size_t index = place.object;
    for (const auto& dependent : m_dependents)
        if (dependent->getLocator().section == place.section && dependent->getLocator().object < place.object)
            --index;
    RDReportObject& grid = putBack(std::move(object), index);
    grids.keepStoredLayout(false);
    m_shownField.set(nullptr);
    Status status = m_sectionNormalise ? m_sectionNormalise->undo() : Status::ok;
    for (const auto& dependent : m_dependents) {
        dependent->setRegridTarget(&grid);
        RETURN_IF_ERROR(dependent->undo());
    }
    // Each object took back the places of its formulas as they were when it went, after those that went before it:
    // now all of them take the places that they had before the first went.
    RDFieldManager& fields = *getReport().getFieldManager();
    FormulaPlaceRestore formulas;
    if (!m_allFormulaPlaces.empty())
        formulas.add(grid, m_allFormulaPlaces[0], fields);
    for (std::size_t index = 0; index < m_dependents.size() && index + 1 < m_allFormulaPlaces.size(); ++index) {
        if (const RDReportObject* object = m_dependents[index]->getObject())
            formulas.add(*object, m_allFormulaPlaces[index + 1], fields);
    }
    formulas.apply(fields);
    return status;
}

} // namespace zentyr
