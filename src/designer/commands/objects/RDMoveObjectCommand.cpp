#include "designer/commands/objects/RDMoveObjectCommand.h"

#include "designer/commands/charts/AnalysisInstanceCommands.h"
#include "designer/commands/sections/GuidelineSnapshotCommands.h"
#include "designer/commands/objects/MoveFollowUpCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/sections/SectionGrowth.h"
#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/chart/ChartGraphs.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/grid/RDGridObject.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {
namespace {

std::uint16_t positionOf(int index)
{
    return index < 0 ? RDObjectLocator::none : static_cast<std::uint16_t>(index);
}

/// The level numbering of the summary follow-up: 0 the report, n the n-th group, none for the page and details.
std::uint16_t groupLevelOf(const RDSection& section)
{
    const RDAreaPair* pair = section.getAreaPair();
    if (!pair || pair->getKind() == AreaPairKind::page || pair->getKind() == AreaPairKind::detail)
        return RDObjectLocator::none;
    return static_cast<std::uint16_t>(pair->getGroupLevel());
}

bool isPercentageSummary(const RDReportObject& object)
{
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(object.getFieldDefinition());
    return object.isField() && summary && summary->getKey().isPercentage;
}

} // namespace

RDMoveObjectCommand::RDMoveObjectCommand(RDReportDocument& document, const RDReportObject& object,
                                         const MoveRequest& request)
    : RDObjectCommand(document, ObjectCommandText::moveObject, object),
      m_targetIndex(positionOf(indexOfSection(request.section))),
      m_normaliseOldSection(request.normaliseOldSection),
      m_normaliseNewSection(request.normaliseNewSection),
      m_placeFlag(request.placeFlag),
      m_placesChart(object.isChart() && !request.followsGrid),
      m_newEndSectionIndex(request.endSection ? positionOf(indexOfSection(request.endSection)) : RDObjectLocator::none),
      m_newEnd(request.end),
      m_newPoint(request.to)
{
    m_newLocator.section = m_targetIndex;
}

RDMoveObjectCommand::~RDMoveObjectCommand() = default;

bool RDMoveObjectCommand::relocate(const RDReportObject& object)
{
    if (m_analysisMove)
        m_analysisMove->relocate(object);
    return RDObjectCommand::relocate(object);
}

void RDMoveObjectCommand::retarget(const RDSection& section)
{
    m_targetIndex = positionOf(indexOfSection(&section));
    m_newLocator.section = m_targetIndex;
}

Status RDMoveObjectCommand::prepare()
{
    RDReportObject* object = getObject();
    RDSection* target = getSectionAt(m_targetIndex);
    if (!object || !object->getSection() || !target)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    if (const RDChartObject* chart = object->asChart(); chart && m_placesChart) {
        const RDCrossTabValueGridDefinition* values = chart->getCrossTabValues();
        m_hadNoCrossTab = values && !values->getGridObject();
        if (const RDChartStyle* style = chart->getChartStyle()) {
            m_chartTitles = style->look().titles;
            if (ChartGraphs* graphs = ChartGraphs::of(&report); graphs && chart->laysOutByGroupsWhenPlaced())
                RETURN_IF_ERROR(graphs->saveGraphToCompressedCopy(style->getGraph(), m_graphBefore));
        }
        // A chart dropped into a page section goes to the top of the report header's or footer's last section.
        RDSection* holder = RDChartObject::sectionToHold(report, *target);
        if (!holder)
            return Status::notSupported;
        if (holder != target) {
            retarget(*holder);
            target = holder;
            m_newPoint.y = 0;
        }
    }

    const TwipsRect newRect = TwipsRect::at(m_newPoint, object->getSize());
    m_oldPoint = object->getPosition();
    m_oldSize = object->getSize();
    m_oldCropping = pictureCroppingOf(*object);
    m_guidelines.allVertical = true;
    m_guidelines.before = attachedGuidelines(*object);
    m_guidelines.after = guidelinesAtRect(report, *target, newRect, object->getBaseline().value_or(unsetTwips));
    // Their statuses are not used: a section that cannot be recorded is left as it is.
    if (m_normaliseOldSection) {
        m_oldSectionNormalise =
            std::make_unique<RDGuidelineNormaliseCommand>(getReportDocument(), *object->getSection());
        ignoreStatus(m_oldSectionNormalise->prepare());
    }
    if (m_normaliseNewSection) {
        m_newSectionNormalise = std::make_unique<RDGuidelineNormaliseCommand>(getReportDocument(), *target);
        ignoreStatus(m_newSectionNormalise->prepare());
    }

    if (auto* drawing = dynamic_cast<RDDrawingObject*>(object)) {
        m_oldEndSectionIndex = positionOf(indexOfSection(drawing->getEndSection()));
        m_oldEnd = drawing->getEndPoint();
    }

    // The room that the object needs is that of its bordered place before the columns fold it.
    const TwipsRect bordered = borderedRect(*object, newRect);
    Twips needed = 0;
    if (!object->isDrawing() || isHorizontalLine(*object)) {
        needed = bordered.bottom;
    } else if (object->isBox()) {
        const Twips width = object->getAdornment().lineWidth;
        needed = bordered.height() > 2 * width ? bordered.top + width : bordered.bottom;
        if (m_newEndSectionIndex != RDObjectLocator::none && m_newEnd.y < width) {
            m_newEnd.y = width;
            if (const RDSection* end = getSectionAt(m_newEndSectionIndex))
                m_endSectionHeight = SectionGrowth::keep(report, *end, width);
        }
    }
    m_sectionHeight = SectionGrowth::keep(report, *target, needed);
    if (!object->isDrawing())
        m_newPoint.x = foldIntoFirstColumn(report, *target, newRect).left;
    return prepareFollowUps(*object, *target);
}

Status RDMoveObjectCommand::prepareFollowUps(RDReportObject& object, RDSection& target)
{
    RDReportDocument& document = getReportDocument();
    RDSection& source = *object.getSection();
    if (object.isAnalysisObject() && &source != &target) {
        m_analysisMove = std::make_unique<RDAnalysisMoveCommand>(document, object, target);
        RETURN_IF_ERROR(m_analysisMove->prepare());
    }
    if (object.isGrid() && source.getAreaPair() != target.getAreaPair()) {
        m_gridPairMove = std::make_unique<RDGridPairMoveCommand>(document, object, target, source);
        RETURN_IF_ERROR(m_gridPairMove->prepare());
    }
    if (m_analysisMove && dependsOnGroups(object)) {
        m_groupReorder = std::make_unique<RDAnalysisObjectInstancesCommand>(document, object);
        RETURN_IF_ERROR(m_groupReorder->prepare());
    }
    if (RDChartLayoutCommand::hasPlacedItems(object) && source.getAreaPair() != target.getAreaPair()) {
        m_chartLayout = std::make_unique<RDChartLayoutCommand>(document, object);
        RETURN_IF_ERROR(m_chartLayout->prepare());
    }
    if (isPercentageSummary(object) && target.getAreaPairKind() != AreaPairKind::detail) {
        m_fieldMove = std::make_unique<RDSummaryFieldMoveCommand>(document, object, groupLevelOf(target));
        ignoreStatus(m_fieldMove->prepare()); // It never fails.
    }
    return Status::ok;
}

Status RDMoveObjectCommand::execute()
{
    RDReportObject* object = getObject();
    RDSection* target = getSectionAt(m_targetIndex);
    if (!object || !target)
        return Status::notSupported;
    RDReportDefinition& report = getReport();

    // Placed anew where it goes, a grid lays its headings out from their borders now, which need not be where they
    // stood: undo puts back the layout that it had.
    const RDGridObject* grid = object->asGrid();
    if (grid)
        m_gridLayout.keepGrid(*grid);
    const bool leavesSection = grid && object->getSection() != target;

    // The field that the object shows may be one of its section's level, which the object leaves for another: the old
    // one keeps its place among the report's fields for the undo.
    if (const auto* field = dynamic_cast<const RDFieldObject*>(object);
        field && field->getFieldDefinition() && !field->getFieldDefinition()->isDatabaseField())
        m_shownField.set(field->getFieldDefinition());
    // A step that fails takes back those before it, the last first, so that the report is as it was.
    enum class Done { guidelines, sectionHeight, endSectionHeight, analysisMove, gridPairMove, fieldMove };
    std::vector<Done> done;
    const auto takeBack = [&](Status status) {
        for (auto step = done.rbegin(); step != done.rend(); ++step) {
            switch (*step) {
            case Done::guidelines:
                m_guidelines.joinBefore(*object);
                if (leavesSection)
                    m_insideTies.rejoin(*grid);
                break;
            case Done::sectionHeight: ignoreStatus(m_sectionHeight->shrink(report)); break;
            case Done::endSectionHeight: ignoreStatus(m_endSectionHeight->shrink(report)); break;
            case Done::analysisMove: ignoreStatus(m_analysisMove->undo()); break;
            case Done::gridPairMove: m_gridPairMove->dropPlan(); break;
            case Done::fieldMove: ignoreStatus(m_fieldMove->undo()); break;
            }
        }
        relocate(*object);
        m_newLocator.section = m_targetIndex;
        m_shownField.set(nullptr);
        return status;
    };
    m_guidelines.leaveBefore(*object);
    if (leavesSection)
        m_insideTies.leaveOtherSections(*grid, *target);
    done.push_back(Done::guidelines);
    if (m_sectionHeight) {
        if (const Status status = m_sectionHeight->grow(report); failed(status))
            return takeBack(status);
        done.push_back(Done::sectionHeight);
    }
    if (m_endSectionHeight) {
        if (const Status status = m_endSectionHeight->grow(report); failed(status))
            return takeBack(status);
        done.push_back(Done::endSectionHeight);
    }
    if (m_analysisMove) {
        if (const Status status = m_analysisMove->execute(); failed(status))
            return takeBack(status);
        done.push_back(Done::analysisMove);
    }
    if (m_gridPairMove) {
        // The plan may have made sections before it failed.
        done.push_back(Done::gridPairMove);
        if (const Status status = m_gridPairMove->planMoves(); failed(status))
            return takeBack(status);
        relocate(*object);
        // The sections that the plan made may stand before the target.
        m_newLocator.section = positionOf(indexOfSection(target));
        if (const Status status = m_gridPairMove->execute(); failed(status))
            return takeBack(status);
    }
    if (m_fieldMove) {
        if (const Status status = m_fieldMove->execute(); failed(status))
            return takeBack(status);
        done.push_back(Done::fieldMove);
    }

    Status status = report.moveObjectTo(*object, *target, m_newPoint, RDReportDefinition::anyIndex, m_placeFlag);
    if (failed(status))
        return takeBack(status);
    if (succeeded(status)) {
        ignoreStatus(makeObjectLocator(*object, m_newLocator) ? Status::ok : Status::notSupported);
        // A line or box told no end keeps the one that the report gave it with its start.
        if (auto* drawing = dynamic_cast<RDDrawingObject*>(object);
            drawing && m_newEndSectionIndex != RDObjectLocator::none) {
            drawing->setEndSection(getSectionAt(m_newEndSectionIndex));
            drawing->setEndPoint(m_newEnd);
        }
    }
    Status placed = Status::ok;
    if (RDAnalysisObject* analysis = object->asAnalysis(); analysis && m_placesChart && succeeded(status))
        placed = analysis->fixUpPlacement();
    m_guidelines.joinAfter(*object);
    for (CSCommand* normalise : {m_oldSectionNormalise.get(), m_newSectionNormalise.get()}) {
        if (normalise)
            ignoreStatus(normalise->execute());
    }
    layOutChart(*object);
    if (m_groupReorder) {
        m_groupReorder->relocate(*object);
        ignoreStatus(m_groupReorder->execute());
    }
    if (m_chartLayout) {
        m_chartLayout->relocate(*object);
        status = m_chartLayout->execute();
    }
    // A chart whose values cannot be found where it went is not moved at all.
    if (failed(placed)) {
        ignoreStatus(undo());
        return placed;
    }
    return status;
}

TwipsRect RDMoveObjectCommand::wayHome(const RDReportObject& object, const RDSection& home) const
{
    // A line's or box's height is what the designer showed when it was drawn, and the sections that it runs down may
    // have shrunk since: measured by it, the end would lie below the report's last section, where the report moves
    // nothing. It goes home over the way down to its old end, which undo gives back after the move.
    TwipsRect rect = TwipsRect::at(m_oldPoint, m_oldSize);
    const RDSection* end = getSectionAt(m_oldEndSectionIndex);
    if (!object.isDrawing() || !end)
        return rect;
    if (const std::optional<Twips> reach = drawingReach(getReport(), home, m_oldPoint.y, *end, m_oldEnd.y))
        rect.bottom = rect.top + *reach;
    return rect;
}

Status RDMoveObjectCommand::undo()
{
    RDReportObject* object = findObjectByLocator(m_newLocator);
    RDSection* home = getSection();
    if (!object || !home)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    if (m_newSectionNormalise)
        ignoreStatus(m_newSectionNormalise->undo());

    m_guidelines.leaveAfter(*object);
    // The whole old rectangle: a section narrower than the object's new place may have narrowed it. The section keeps
    // its height: the object may have stuck out below it before.
    const Twips homeHeight = home->getHeight();
    const TwipsRect oldRect = TwipsRect::at(m_oldPoint, m_oldSize);
    RETURN_IF_ERROR(report.moveObject(*object, *home, wayHome(*object, *home), m_placeFlag));
    restoreExactRect(report, *object, oldRect, m_placeFlag, m_oldCropping);
    if (home->getHeight() != homeHeight)
        report.setSectionHeight(*home, homeHeight, true);
    const auto takePlace = [&] {
        return home->indexOfObject(object) != getLocator().object ? report.setObjectOrder(*object, getLocator().object)
                                                                  : Status::ok;
    };
    RETURN_IF_ERROR(takePlace());
    if (m_analysisMove)
        RETURN_IF_ERROR(m_analysisMove->undo());
    if (m_gridPairMove) {
        RETURN_IF_ERROR(m_gridPairMove->undo());
        // The charts that went with the grid are back in its section, among which it stood. Each place counts the
        // others: all of them go to the end first, and then each to its place, the first first.
        std::vector<RDGridPairMoveCommand::ObjectPlace> places{{object, getLocator().object}};
        for (const RDGridPairMoveCommand::ObjectPlace& place : m_gridPairMove->returnedPlaces())
            if (place.object->getSection() == home)
                places.push_back(place);
        std::ranges::sort(places, {}, &RDGridPairMoveCommand::ObjectPlace::index);
        for (const RDGridPairMoveCommand::ObjectPlace& place : places)
            RETURN_IF_ERROR(report.setObjectOrder(*place.object, home->objects().size() - 1));
        for (const RDGridPairMoveCommand::ObjectPlace& place : places)
            RETURN_IF_ERROR(report.setObjectOrder(*place.object, place.index));
    }
    if (m_fieldMove)
        RETURN_IF_ERROR(m_fieldMove->undo());
    if (m_oldSectionNormalise)
        ignoreStatus(m_oldSectionNormalise->undo());

    Status status = Status::ok;
    if (m_endSectionHeight)
        status = m_endSectionHeight->shrink(report);
    if (succeeded(status) && m_sectionHeight)
        status = m_sectionHeight->shrink(report);
    if (m_groupReorder) {
        m_groupReorder->relocate(*object);
        ignoreStatus(m_groupReorder->undo());
    }
    if (m_chartLayout) {
        m_chartLayout->relocate(*object);
        RETURN_IF_ERROR(m_chartLayout->undo());
    }
    m_guidelines.joinBefore(*object);
    if (auto* drawing = dynamic_cast<RDDrawingObject*>(object)) {
        drawing->setEndSection(getSectionAt(m_oldEndSectionIndex));
        drawing->setEndPoint(m_oldEnd);
    }
    if (RDChartObject* chart = object->asChart(); chart && chart->getChartStyle()) {
        if (m_chartTitles)
            chart->getChartStyle()->look().titles = *m_chartTitles;
        if (ChartGraphs* graphs = ChartGraphs::of(&report); graphs && !m_graphBefore.empty())
            RETURN_IF_ERROR(graphs->loadGraphFromCompressedCopy(chart->getChartStyle()->getGraph(), m_graphBefore));
        if (RDCrossTabValueGridDefinition* values = chart->getCrossTabValues(); values && m_hadNoCrossTab) {
            values->setGridObject(nullptr);
            values->setSummaryIndex(values->getStoredSummaryIndex());
        }
    }
    layOutChart(*object);
    if (RDGridObject* grid = object->asGrid()) {
        m_gridLayout.putBackGrid(report, *grid);
        m_insideTies.rejoin(*grid);
    }
    relocate(*object);
    m_newLocator.section = m_targetIndex;
    m_shownField.set(nullptr);
    return status;
}

// RDMoveNewObjectCommand

RDMoveNewObjectCommand::RDMoveNewObjectCommand(RDReportDocument& document, const RDReportObject& object,
                                               const RDSection& section, TwipsPoint to, const RDSection* endSection,
                                               TwipsPoint end)
    : RDMoveObjectCommand(document, object, {.section = &section, .to = to, .endSection = endSection, .end = end}),
      m_object(&object)
{}

Status RDMoveNewObjectCommand::prepare()
{
    if (m_object)
        relocate(*std::exchange(m_object, nullptr));
    return RDMoveObjectCommand::prepare();
}

// RDChartLayoutCommand

namespace {

/// The graph of a chart, and the chart interface that holds it; null when either is missing.
ChartGraph graphOf(const RDReportObject* object, ChartGraphs*& graphs)
{
    const RDChartObject* chart = object ? object->asChart() : nullptr;
    const RDChartStyle* style = chart ? chart->getChartStyle() : nullptr;
    graphs = style ? ChartGraphs::of(style->getReportDefinition()) : nullptr;
    return graphs ? style->getGraph() : nullptr;
}

} // namespace

RDChartLayoutCommand::RDChartLayoutCommand(RDReportDocument& document, const RDReportObject& chart)
    : RDObjectCommand(document, ObjectCommandText::moveObject, chart)
{}

bool RDChartLayoutCommand::hasPlacedItems(const RDReportObject& object)
{
    ChartGraphs* graphs = nullptr;
    ChartGraph graph = graphOf(&object, graphs);
    return graph && graphs->hasPlacedItems(graph);
}

Status RDChartLayoutCommand::prepare()
{
    ChartGraphs* graphs = nullptr;
    ChartGraph graph = graphOf(getObject(), graphs);
    if (!graph)
        return Status::notSupported;
    return graphs->saveGraphToCompressedCopy(graph, m_placed);
}

Status RDChartLayoutCommand::execute()
{
    ChartGraphs* graphs = nullptr;
    ChartGraph graph = graphOf(getObject(), graphs);
    if (!graph)
        return Status::notSupported;
    graphs->placeDefaultItems(graph);
    layOutChart(*getObject());
    return Status::ok;
}

Status RDChartLayoutCommand::undo()
{
    ChartGraphs* graphs = nullptr;
    ChartGraph graph = graphOf(getObject(), graphs);
    if (!graph)
        return Status::notSupported;
    return graphs->loadGraphFromCompressedCopy(graph, m_placed);
}

} // namespace zentyr
