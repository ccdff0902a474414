/*
 * Carries out changes that go with moving an object in the designer. The grid command runs a list
 * of moves forwards, and its undo takes them back in reverse before it removes the sections
 * created for them. The summary command switches a field object to the summary of another group
 * level: prepare works out the old and new levels, and retarget makes the switch in either
 * direction. Object and report are reached through the shared RDObjectCommand base.
 */
#include "designer/commands/MoveFollowUpCommands.h"

#include "designer/commands/ObjectCommandMessages.h"
#include "designer/commands/RDMoveObjectCommand.h"
#include "fields/FieldRef.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/NotBuiltYet.h"

namespace zentyr {

// RDAnalysisMoveCommand. A chart or map keeps per-group instances, which come with the chart library.

RDAnalysisMoveCommand::RDAnalysisMoveCommand(RDReportDocument& document, const RDReportObject& object,
                                             const RDSection& targetSection)
    : RDObjectCommand(document, ObjectCommandText::moveObject, object),
      m_targetSectionIndex(static_cast<std::uint16_t>(indexOfSection(&targetSection)))
{}

RDAnalysisMoveCommand::~RDAnalysisMoveCommand() = default;

Status RDAnalysisMoveCommand::prepare()
{
    return notBuiltYet("the per-group instances of charts and maps");
}

Status RDAnalysisMoveCommand::execute()
{
    return notBuiltYet("the per-group instances of charts and maps");
}

Status RDAnalysisMoveCommand::undo()
{
    return notBuiltYet("the per-group instances of charts and maps");
}

// RDGridPairMoveCommand

RDGridPairMoveCommand::RDGridPairMoveCommand(RDReportDocument& document, const RDReportObject& grid,
                                             const RDSection& targetSection, const RDSection& oldSection)
    : RDObjectCommand(document, ObjectCommandText::moveObject, grid),
      m_oldSection(const_cast<RDSection*>(&oldSection)),
      m_targetSection(const_cast<RDSection*>(&targetSection))
{}

RDGridPairMoveCommand::~RDGridPairMoveCommand() = default;

Status RDGridPairMoveCommand::planMoves()
{
    // The charts and maps that a grid's values are drawn into follow it. The report holds none until the chart
    // library and the map control come, so a grid's own pair is searched only to find that none is there.
    const RDAreaPair* oldPair = m_oldSection->getAreaPair();
    for (const bool header : {true, false}) {
        const RDArea* area = oldPair ? oldPair->getArea(header) : nullptr;
        for (std::size_t index = 0; area && index < area->getSectionCount(); ++index) {
            for (const auto& object : area->getSection(index)->objects()) {
                if (object->isAnalysisObject())
                    return notBuiltYet("the charts and maps that follow a grid");
            }
        }
    }
    return Status::ok;
}

// Runs the moves in list order and stops at the first that fails. With an empty list, as undo
// leaves it, this succeeds and changes nothing.
Status RDGridPairMoveCommand::execute()
{
    for (const auto& move : m_moves)
        RETURN_IF_ERROR(move->execute());
    return Status::ok;
}

Status RDGridPairMoveCommand::undo()
{
    // A later move may build on an earlier one, so they are taken back from last to first. A
    // failure returns here, before a section is deleted or a list emptied.
    for (auto move = m_moves.rbegin(); move != m_moves.rend(); ++move)
        RETURN_IF_ERROR((*move)->undo());
    RDReportDefinition& report = getReport();
    // The sections go after the moves are undone, since until then they may still hold moved
    // objects. The newest goes first, and each leaves the list right after its deletion, so the
    // list never keeps a deleted section for long.
    while (!m_createdSections.empty()) {
        report.deleteSection(*m_createdSections.back(), true);
        m_createdSections.pop_back();
    }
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

// Passes an object whose field is not a summary and leaves the levels untouched; it is retarget
// that refuses such an object.
Status RDSummaryFieldMoveCommand::prepare()
{
    RDReportObject* object = getObject();
    const auto* summary =
        object ? dynamic_cast<const RDSummaryFieldDefinition*>(object->getFieldDefinition()) : nullptr;
    if (!summary)
        return Status::ok;
    m_oldLevel = static_cast<std::uint16_t>(summary->getGroupLevel());
    m_oldPercentBaseLevel = summary->getKey().percentageLevel;
    // The percentage base has to stay below the target level in number, but not under 0. With
    // target 2, a base of 3 becomes min(3, 1) = 1; with target 4, a base of 1 stays 1; with target
    // 0 the cap is -1, which the max lifts to 0.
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
    // The key starts as a copy of the present one, so the new summary differs only in its area
    // pair, its cross-tab, which is cleared, and its percentage level.
    SummaryKey key = summary->getKey();
    key.areaPair = report.getAreaPairAtLevel(level);
    key.crossTab = nullptr;
    key.percentageLevel = percentBaseLevel;
    RDSummaryFieldDefinition* found = nullptr;
    RETURN_IF_ERROR(report.getFieldManager()->getSummaryField(key, found));
    // On the way forwards the old summary is held before the object is pointed elsewhere. On the
    // way back it is let go only once the object has taken its field, so a failed switch leaves
    // the hold in place.
    if (forwards)
        m_leftSummary.set(const_cast<RDSummaryFieldDefinition*>(summary));
    RETURN_IF_ERROR(object->setFieldDefinition(found));
    if (!forwards)
        m_leftSummary.set(nullptr);
    return Status::ok;
}

} // namespace zentyr
