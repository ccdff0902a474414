/*
 * Carries out what a move of a report object into another section brings with it, with one command
 * for each case. The sections named by the caller are remembered by their index in the report's
 * order and looked up again when needed. The analysis and summary commands work out in prepare
 * what execute uses. The grid command instead needs planMoves before each execute, because undo
 * empties the plan; planning already inserts sections into the report, and dropPlan removes them
 * again when a later step fails.
 */
#include "designer/commands/objects/MoveFollowUpCommands.h"

#include "designer/commands/charts/AnalysisInstanceCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/sections/RDFormatSectionCommand.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/FieldRef.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <functional>

namespace zentyr {

// RDAnalysisMoveCommand

RDAnalysisMoveCommand::RDAnalysisMoveCommand(RDReportDocument& document, const RDReportObject& object,
                                             const RDSection& targetSection)
    : RDObjectCommand(document, ObjectCommandText::moveObject, object),
      m_targetSectionIndex(static_cast<std::uint16_t>(indexOfSection(&targetSection)))
{}

RDAnalysisMoveCommand::~RDAnalysisMoveCommand() = default;

Status RDAnalysisMoveCommand::prepare()
{
    // A chart or map must show where it goes: neither its area hidden for drill-down nor its section suppressed.
    const RDSection* target = getSectionAt(m_targetSectionIndex);
    if (!target)
        return Status::notSupported;
    // Either command may be left null, and execute and undo then step over it.
    RDReportDocument& document = getReportDocument();
    RETURN_IF_ERROR(
        RDFormatSectionCommand::switchOn(document, *target, &RDSectionOptions::showArea, false, m_areaVisible));
    return RDFormatSectionCommand::switchOn(document, *target, &RDSectionOptions::visible, true, m_sectionVisible);
}

Status RDAnalysisMoveCommand::execute()
{
    const RDReportObject* object = getObject();
    if (!object)
        return Status::notSupported;
    RDReportDocument& document = getReportDocument();
    // Written anew on each execute, so that after a redo the undo gives back the instances as they
    // stood just before that redo.
    RETURN_IF_ERROR(
        m_instances.write([&](CSArchive& archive) { return document.savedData().storeInstancesOf(archive, *object); }));
    if (const auto* analysis = object->asAnalysis())
        m_oldPairLevel = analysis->getAreaPairGroupNumber();
    for (RDFormatSectionCommand* visible : {m_areaVisible.get(), m_sectionVisible.get()})
        if (visible)
            RETURN_IF_ERROR(visible->execute());
    return Status::ok;
}

Status RDAnalysisMoveCommand::undo()
{
    RDReportObject* object = getObject();
    if (!object)
        return Status::notSupported;
    RDReportDocument& document = getReportDocument();
    // The level goes back before the instances are read, since they were stored while the object
    // still drew the groups of that level.
    if (auto* analysis = object->asAnalysis())
        analysis->setAreaPairGroupNumber(getReport(), m_oldPairLevel);
    RETURN_IF_ERROR(
        m_instances.read([&](CSArchive& archive) { return document.savedData().loadInstancesOf(archive, *object); }));
    // The area's options reach its sections: the section's own change goes back first.
    for (RDFormatSectionCommand* visible : {m_sectionVisible.get(), m_areaVisible.get()})
        if (visible)
            RETURN_IF_ERROR(visible->undo());
    return Status::ok;
}

// RDGridPairMoveCommand

RDGridPairMoveCommand::RDGridPairMoveCommand(RDReportDocument& document, const RDReportObject& grid,
                                             const RDSection& targetSection, const RDSection& oldSection)
    : RDObjectCommand(document, ObjectCommandText::moveObject, grid),
      m_oldSectionIndex(static_cast<std::uint16_t>(indexOfSection(&oldSection))),
      m_targetSectionIndex(static_cast<std::uint16_t>(indexOfSection(&targetSection)))
{}

RDGridPairMoveCommand::~RDGridPairMoveCommand() = default;

// Compares addresses, so it holds only as long as the sections made by the plan are alive.
bool RDGridPairMoveCommand::created(const RDSection* section) const
{
    return std::ranges::find(m_createdSections, section) != m_createdSections.end();
}

Status RDGridPairMoveCommand::planMoves()
{
    // The lists of moves, moved objects and move targets run in step: entry n of each belongs to
    // the same dependent. Everything is emptied here so that a redo plans afresh against the
    // sections as they then stand.
    m_moves.clear();
    m_movedObjects.clear();
    m_moveTargets.clear();
    m_claimedSections.clear();
    m_createdSections.clear();
    m_createdPositions.clear();
    // Resolved before any section is made, which moves the later ones on.
    const RDReportObject* grid = getObject();
    const RDSection* oldSection = getSectionAt(m_oldSectionIndex);
    RDSection* target = getSectionAt(m_targetSectionIndex);
    const RDAreaPair* oldPair = oldSection ? oldSection->getAreaPair() : nullptr;
    const RDAreaPair* newPair = target ? target->getAreaPair() : nullptr;
    if (!grid || !oldPair || !newPair)
        return Status::notSupported;

    // The charts on the target's side of the old pair go into the target section; those on the other side into the
    // first section of the other side of the new pair.
    const bool header = target->isHeader();
    const RDArea* otherSide = newPair->getArea(!header);
    RDSection* otherFirst = otherSide ? otherSide->getSection(0) : nullptr;
    for (const bool sourceHeader : {true, false}) {
        const RDArea* sources = oldPair->getArea(sourceHeader);
        for (std::size_t index = 0; sources && index < sources->getSectionCount(); ++index) {
            const RDSection& source = *sources->getSection(index);
            const bool sameTarget = sourceHeader == header;
            RDSection* destination = sameTarget ? target : otherFirst;
            const bool dependents =
                std::ranges::any_of(source.objects(), [&](const auto& object) { return drawsFrom(*object, *grid); });
            if (!dependents)
                continue;
            // Tested only after a dependent was found: a new pair without sections on the other
            // side is refused just when something has to go there.
            if (!destination)
                return Status::notSupported;
            RETURN_IF_ERROR(placeDependents({*grid, *oldSection, source}, *destination, sameTarget));
        }
    }
    // The sections made meanwhile moved the later ones on.
    for (std::size_t index = 0; index < m_moves.size(); ++index) {
        // A target that stood at index 7 when its move was prepared stands at 8 once a section was
        // made at 5 for a later dependent, so every move is pointed at its object and its section
        // again.
        m_moves[index]->relocate(*m_movedObjects[index]);
        m_moves[index]->retarget(*m_moveTargets[index]);
    }
    m_moveTargets.clear();
    // The places are taken after the last insertion, so that no further one shifts them before
    // undo uses them.
    for (const RDSection* section : m_createdSections)
        m_createdPositions.push_back(static_cast<std::uint16_t>(indexOfSection(section)));
    return Status::ok;
}

RDSection* RDGridPairMoveCommand::findFreeSection(const RDArea& area, std::size_t from, std::size_t& position) const
{
    // Sections made by this command are stepped over: from 3, with 3 and 4 made by it, the search
    // stops at 5. If 5 is already claimed, the new section is to go behind it, at 6. If 5 holds
    // objects, or the area ends there, the new one is to go at 5.
    position = from;
    while (position < area.getSectionCount() && created(area.getSection(position)))
        ++position;
    RDSection* first = area.getSection(position);
    if (!first)
        return nullptr;
    if (std::ranges::find(m_claimedSections, first) != m_claimedSections.end()) {
        position = position + 1;
        return nullptr;
    }
    return first->objects().empty() ? first : nullptr;
}

Status RDGridPairMoveCommand::createSection(const RDArea& area, std::size_t position, RDSection*& made)
{
    RDAreaPair* pair = area.getAreaPair();
    std::unique_ptr<RDSection> section =
        pair ? pair->createSection(area.isHeader(), static_cast<std::uint16_t>(position)) : nullptr;
    if (!section)
        return reportError(Status::memoryFull);
    made = &getReport().insertSection(std::move(section));
    // The section is part of the report from here on, although no move has run yet. It is noted at
    // once so that dropPlan can delete it if the plan fails further on.
    m_createdSections.push_back(made);
    return Status::ok;
}

Status RDGridPairMoveCommand::placeDependents(const Source& from, RDSection& destination, bool sameTarget)
{
    const RDArea* area = destination.getArea();
    if (!area)
        return Status::notSupported;
    const RDReportObject& grid = from.grid;
    const RDSection& source = from.section;
    // Within the old area, where the source stands against the grid's old section.
    const RDArea* oldArea = from.oldSection.getArea();
    // With the grid in section 1 of its old area, a chart from section 0 goes above the grid's new
    // section, one from section 1 into it and one from section 2 below it. On the other side of
    // the pair there is no grid to compare with, and both places stay 0.
    const int gridPlace = sameTarget && oldArea ? oldArea->indexOfSection(&from.oldSection) : 0;
    const int sourcePlace = sameTarget && oldArea ? oldArea->indexOfSection(&source) : 0;
    const auto destinationPlace = static_cast<std::size_t>(area->indexOfSection(&destination));

    RDSection* shared = nullptr;
    std::vector<RDReportObject*> dependents;
    // Gathered from the last object to the first, which is also the order in which execute moves
    // them out: with dependents at 1 and 3, taking 3 away first leaves the other at 1.
    for (auto object = source.objects().rbegin(); object != source.objects().rend(); ++object)
        if (drawsFrom(**object, grid))
            dependents.push_back(object->get());
    RDReportDocument& document = getReportDocument();
    for (RDReportObject* dependent : dependents) {
        RDSection* chosen = nullptr;
        std::size_t position = 0;
        if (sameTarget && sourcePlace == gridPlace) {
            chosen = &destination;
        } else if (sameTarget && sourcePlace < gridPlace) {
            // Above the grid: the empty section right above its new one, unless this command made it; else a new
            // section right above.
            position = destinationPlace;
            RDSection* above = destinationPlace > 0 ? area->getSection(destinationPlace - 1) : nullptr;
            if (above && !created(above) && above->objects().empty() &&
                std::ranges::find(m_claimedSections, above) == m_claimedSections.end())
                chosen = above;
        } else {
            // Below the grid the search starts right after the destination; on the other side of
            // the pair it starts at the first section of the area.
            chosen = findFreeSection(*area, sameTarget ? destinationPlace + 1 : 0, position);
        }
        // Dependents of one source section stay together: where no section is found for a later
        // one, it joins the first.
        if (!chosen && shared)
            chosen = shared;
        // For a dependent above the grid, `position` is the destination's own place: with the
        // destination at 2, the new section becomes 2 and the destination moves on to 3.
        if (!chosen)
            RETURN_IF_ERROR(createSection(*area, position, chosen));
        else if (!created(chosen) && std::ranges::find(m_claimedSections, chosen) == m_claimedSections.end()) {
            // The moves run only after planning, so a section chosen here still looks empty. The
            // claim keeps the dependents of another source section from taking it as free.
            m_claimedSections.push_back(chosen);
        }
        if (!shared)
            shared = chosen;
        // The dependent keeps its position within the section; only the section changes.
        const TwipsPoint at = dependent->getPosition();
        auto move = std::make_unique<RDMoveObjectCommand>(
            document, *dependent,
            MoveRequest{
                .section = chosen, .to = at, .endSection = chosen, .end = at, .placeFlag = true, .followsGrid = true});
        RETURN_IF_ERROR(move->prepare());
        m_moves.push_back(std::move(move));
        m_movedObjects.push_back(dependent);
        m_moveTargets.push_back(chosen);
    }
    return Status::ok;
}

Status RDGridPairMoveCommand::execute()
{
    for (std::size_t index = 0; index < m_moves.size(); ++index) {
        if (const Status status = m_moves[index]->execute(); failed(status)) {
            // If move 2 fails, this undoes 1 and then 0. The failed move itself is not undone
            // here, and the status returned is its own, whatever the undos give.
            while (index-- > 0)
                ignoreStatus(m_moves[index]->undo());
            return status;
        }
    }
    return Status::ok;
}

void RDGridPairMoveCommand::dropPlan()
{
    // Goes by the section pointers of the current run, where undo goes by the stored places.
    RDReportDefinition& report = getReport();
    // The area had its other sections before, each with its own page breaks.
    for (auto section = m_createdSections.rbegin(); section != m_createdSections.rend(); ++section)
        report.deleteSection(**section, true, LoneSection::keepsBreaks);
    m_createdSections.clear();
    m_createdPositions.clear();
    m_moves.clear();
    m_movedObjects.clear();
    m_moveTargets.clear();
    m_claimedSections.clear();
}

Status RDGridPairMoveCommand::undo()
{
    // Holds the objects in the order of the undo, the last move first, and stays filled until the
    // next undo for returnedPlaces to hand out.
    m_returned.clear();
    for (auto move = m_moves.rbegin(); move != m_moves.rend(); ++move) {
        const std::uint16_t place = (*move)->getLocator().object;
        RETURN_IF_ERROR((*move)->undo());
        if (RDReportObject* object = (*move)->getObject())
            m_returned.push_back({object, place});
    }
    // The later places first, so that each place still names its section.
    std::ranges::sort(m_createdPositions, std::greater{});
    RDReportDefinition& report = getReport();
    while (!m_createdPositions.empty()) {
        // With sections made at 4 and 7, 7 goes first; deleting 4 first would leave the other one
        // at 6.
        RDSection* section = getSectionAt(m_createdPositions.front());
        if (!section)
            return Status::notSupported;
        report.deleteSection(*section, true, LoneSection::keepsBreaks);
        // Each place is struck off only after its section is gone, so an early return leaves
        // exactly those still to be deleted.
        m_createdPositions.erase(m_createdPositions.begin());
    }
    // With the plan forgotten, an execute would move nothing until planMoves has run again.
    m_createdSections.clear();
    m_moves.clear();
    m_movedObjects.clear();
    m_claimedSections.clear();
    return Status::ok;
}

// RDSummaryFieldMoveCommand

RDSummaryFieldMoveCommand::RDSummaryFieldMoveCommand(RDReportDocument& document, const RDReportObject& fieldObject,
                                                     std::uint16_t targetLevel)
    : RDObjectCommand(document, ObjectCommandText::moveObject, fieldObject), m_targetLevel(targetLevel)
{}

Status RDSummaryFieldMoveCommand::prepare()
{
    RDReportObject* object = getObject();
    const auto* summary =
        object ? dynamic_cast<const RDSummaryFieldDefinition*>(object->getFieldDefinition()) : nullptr;
    // An object that shows no summary is no failure here, but the levels keep their defaults, and
    // retarget refuses such an object.
    if (!summary)
        return Status::ok;
    m_oldLevel = static_cast<std::uint16_t>(summary->getGroupLevel());
    m_oldPercentBaseLevel = summary->getKey().percentageLevel;
    // The percentage base is held to a level above the target's own, and never below 0. With an
    // old base of 2, target level 3 keeps 2, target level 2 gives 1, and target levels 1 and 0
    // both give 0.
    const int highest = static_cast<int>(m_targetLevel) - 1;
    m_newPercentBaseLevel = static_cast<std::int16_t>(std::max(0, std::min<int>(m_oldPercentBaseLevel, highest)));
    return Status::ok;
}

Status RDSummaryFieldMoveCommand::retarget(std::uint16_t level, std::int16_t percentBaseLevel, bool forwards)
{
    auto* object = dynamic_cast<RDFieldObject*>(getObject());
    const auto* summary =
        object ? dynamic_cast<const RDSummaryFieldDefinition*>(object->getFieldDefinition()) : nullptr;
    if (!summary)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    // Going back, the object shows again the summary that it left, which is held: the level of a page's summary
    // names no area pair that would find it again.
    RDFieldDefinition* found = forwards ? nullptr : m_leftSummary.get();
    if (!found) {
        // Starts from the key of the summary shown now and replaces only the area pair, the
        // cross-tab and the percentage level, so that the rest of the summary stays equal.
        SummaryKey key = summary->getKey();
        key.areaPair = report.getAreaPairAtLevel(level);
        key.crossTab = nullptr;
        key.percentageLevel = percentBaseLevel;
        RDSummaryFieldDefinition* made = nullptr;
        RETURN_IF_ERROR(report.getFieldManager()->getSummaryField(key, made));
        found = made;
    }
    // Held before the object changes over, while it still shows the old summary and so still keeps
    // it in use.
    if (forwards)
        m_leftSummary.set(const_cast<RDSummaryFieldDefinition*>(summary));
    RETURN_IF_ERROR(object->setFieldDefinition(found));
    // Let go only after the object shows it again: if setting the definition fails, the summary is
    // still held for another attempt.
    if (!forwards)
        m_leftSummary.set(nullptr);
    return Status::ok;
}

} // namespace zentyr
