/*
 * The snapshot command records a section in prepare and writes it back in undo, so the commands
 * derived from it supply just an execute that realigns guidelines. What it records lies in
 * parallel lists, where one index stands for the same object or guideline throughout. The follow
 * command is built differently: it resizes one object itself and owns a place command for that
 * object's guideline and, where there is one, another for the next guideline, undoing them in
 * reverse order before it restores the object. makeGuidelineFollowCommand decides whether such a
 * command is needed at all.
 */
#include "designer/commands/sections/GuidelineSnapshotCommands.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/SectionChanges.h"
#include "model/guidelines/RDGuideline.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/RDReportObject.h"

#include <algorithm>
#include <optional>

namespace zentyr {
namespace {

// Null both for an object that is not a drawing and for a drawing that ends in another section, so
// callers can test and use the result in one step.
const RDDrawingObject* endsIn(const RDReportObject& object, const RDSection& section)
{
    const auto* drawing = dynamic_cast<const RDDrawingObject*>(&object);
    return drawing && drawing->getEndSection() == &section ? drawing : nullptr;
}

// Turns unsetTwips into an empty optional, which tells realign that no room was given. Zero is
// passed on as a real amount.
std::optional<Twips> givenOrOwn(Twips space)
{
    return space == unsetTwips ? std::nullopt : std::optional<Twips>(space);
}

/// The one horizontal guideline that the object hangs on, or null when it hangs on none or on more than one.
RDGuideline* onlyHorizontalGuideline(const RDReportObject& object)
{
    RDGuideline* found = nullptr;
    for (const RDConnection* connection : object.connections()) {
        RDGuideline* guideline = connection->getGuideline();
        if (!guideline || !guideline->isHorizontal())
            continue;
        // A second connection to a horizontal guideline already counts as more than one, even if
        // both lead to the same guideline. Vertical ones were skipped above and do not matter.
        if (found)
            return nullptr;
        found = guideline;
    }
    return found;
}

} // namespace

// RDGuidelineSnapshotCommand

RDGuidelineSnapshotCommand::RDGuidelineSnapshotCommand(RDReportDocument& document, StringId nameId,
                                                       const RDSection& section)
    : ReportCommand(document, nameId)
{
    if (const int index = indexOfSection(&section); index >= 0)
        m_sectionIndex = static_cast<std::uint16_t>(index);
}

Status RDGuidelineSnapshotCommand::prepare()
{
    const RDSection* section = getSnapshotSection();
    if (!section)
        return Status::notSupported;
    // The lists are emptied before they are filled, so preparing again replaces the snapshot and
    // does not append a second one that would shift the indices.
    m_height = section->getHeight();
    m_objectLocators.clear();
    m_objectTops.clear();
    m_objectEnds.clear();
    m_guidelinePositions.clear();
    // Remembers which objects are in the snapshot, so that the walk over the guidelines below does
    // not record a section object a second time.
    std::vector<const RDReportObject*> recorded;
    for (const std::unique_ptr<RDReportObject>& object : section->objects()) {
        recordObject(*object, *section);
        recorded.push_back(object.get());
    }
    // A text or field inside one of the section's grids may hang on a guideline of the section, which carries it
    // along as it moves: it goes back with the section's own objects.
    for (std::size_t index = 0; const RDGuideline* guideline = section->guidelineAt(index); ++index) {
        for (const auto& connection : guideline->connections()) {
            const RDReportObject* object = connection->getObject();
            if (!object || std::ranges::find(recorded, object) != recorded.end())
                continue;
            recordObject(*object, *section);
            recorded.push_back(object);
        }
    }
    // Lines and boxes from sections above that end here move their ends with the guidelines too.
    m_endingLocators.clear();
    m_endingEnds.clear();
    for (const RDDrawingObject* drawing : section->endingDrawingObjects()) {
        // Drawings that start in this section were recorded with its objects above. For the others
        // a locator is added first and taken off again if it cannot be made, which keeps
        // m_endingLocators and m_endingEnds the same length.
        if (drawing->getSection() == section || !makeObjectLocator(*drawing, m_endingLocators.emplace_back())) {
            if (drawing->getSection() != section)
                m_endingLocators.pop_back();
            continue;
        }
        m_endingEnds.push_back(drawing->getEndPoint().y);
    }
    for (std::size_t index = 0; const RDGuideline* guideline = section->guidelineAt(index); ++index)
        m_guidelinePositions.push_back(guideline->getPosition());
    // Taken in the same guideline order as the positions, since undo reads both lists with one
    // index.
    m_attachedObjects = keepGuidelineAttachments(*section);
    return Status::ok;
}

// Adds one entry to each of the three object lists, whatever the outcome: an object without a
// locator still takes its place, and one that does not end here gets unsetTwips as its end.
// Skipping an entry would give later objects the wrong top on undo.
void RDGuidelineSnapshotCommand::recordObject(const RDReportObject& object, const RDSection& section)
{
    RDObjectLocator& locator = m_objectLocators.emplace_back();
    ignoreStatus(makeObjectLocator(object, locator) ? Status::ok : Status::notSupported);
    m_objectTops.push_back(object.getRect().top);
    const RDDrawingObject* drawing = endsIn(object, section);
    m_objectEnds.push_back(drawing ? drawing->getEndPoint().y : unsetTwips);
}

Status RDGuidelineSnapshotCommand::undo()
{
    RDSection* section = getSnapshotSection();
    if (!section)
        return Status::notSupported;
    // Objects are found through their locators, as they may have been made anew since prepare; one
    // that cannot be found is left out and the rest still go back.
    for (std::size_t index = 0; index < m_objectLocators.size(); ++index) {
        RDReportObject* object = findObjectByLocator(m_objectLocators[index]);
        if (!object)
            continue;
        object->setTop(m_objectTops[index]);
        // The object came from findObjectByLocator as non-const; the cast removes just the const
        // that endsIn adds. The x of the end point is kept, as the snapshot holds heights alone.
        if (auto* drawing = const_cast<RDDrawingObject*>(endsIn(*object, *section)))
            drawing->setEndPoint({drawing->getEndPoint().x, m_objectEnds[index]});
    }
    for (std::size_t index = 0; index < m_endingLocators.size(); ++index) {
        if (auto* drawing = dynamic_cast<RDDrawingObject*>(findObjectByLocator(m_endingLocators[index]));
            drawing && drawing->getEndSection() == section)
            drawing->setEndPoint({drawing->getEndPoint().x, m_endingEnds[index]});
    }
    // Runs over the guidelines that the section has now. The first ones, up to the recorded count,
    // get back their position and objects; those beyond it did not exist at prepare and have
    // nothing recorded.
    for (std::size_t index = 0; RDGuideline* guideline = section->guidelineAt(index); ++index) {
        if (index < m_guidelinePositions.size()) {
            guideline->setPosition(m_guidelinePositions[index]);
            // An object that the owning command put back before this undo rejoined its guideline by place while the
            // guidelines still stood where the command moved them: it may have taken another one at that place.
            detachObjectsNotAttached(*guideline, m_attachedObjects[index], true);
            restoreGuidelineAttachments(*guideline, m_attachedObjects[index]);
            continue;
        }
        // A guideline made since takes the text that lost its baseline's guideline on the way and lies on it.
        for (const std::unique_ptr<RDReportObject>& object : section->objects()) {
            if (!object->getBaselineGuideline())
                object->attachToGuideline(*guideline);
        }
    }
    RDReportDefinition& report = getReport();
    // The height that the section had, even where it then was less than its objects needed.
    if (section->getHeight() == m_height)
        report.announceChange(ViewHint::guidelines);
    else
        report.setSectionHeight(*section, m_height, true);
    return Status::ok;
}

// RDPlaceGuidelineCommand

RDPlaceGuidelineCommand::RDPlaceGuidelineCommand(RDReportDocument& document, StringId nameId, const RDSection& section,
                                                 const RDGuideline& guideline, Twips space, Twips spaceAbove,
                                                 const RDReportObject* object, Twips objectOffset)
    : RDGuidelineSnapshotCommand(document, nameId, section), m_space(space), m_spaceAbove(spaceAbove)
{
    if (const std::size_t index = section.indexOfGuideline(guideline); index != RDSection::noIndex)
        m_guidelineIndex = static_cast<std::uint16_t>(index);
    // The offset is stored once the locator is made. Execute takes an offset of unsetTwips to mean
    // that there is no object to consider.
    if (object && makeObjectLocator(*object, m_objectLocator))
        m_objectOffset = objectOffset;
}

Status RDPlaceGuidelineCommand::execute()
{
    RDSection* section = getSnapshotSection();
    RDGuideline* guideline = section ? section->guidelineAt(m_guidelineIndex) : nullptr;
    if (!guideline)
        return Status::notSupported;
    // The object is looked up anew, and if it is gone the offset is withheld as well, so that
    // realign never gets an offset without its object.
    const RDReportObject* object = m_objectOffset == unsetTwips ? nullptr : findObjectByLocator(m_objectLocator);
    // Kept to compare afterwards: realign may leave the guideline where it was, and views are then
    // not told of a change.
    const Twips before = guideline->getPosition();
    guideline->realign(givenOrOwn(m_space), givenOrOwn(m_spaceAbove),
                       MovedObject{object, object ? m_objectOffset : unsetTwips});
    if (guideline->getPosition() != before)
        getReport().announceChange(ViewHint::guidelines);
    return Status::ok;
}

// RDGuidelineNormaliseCommand

RDGuidelineNormaliseCommand::RDGuidelineNormaliseCommand(RDReportDocument& document, const RDSection& section)
    : RDGuidelineSnapshotCommand(document, StringId::none, section)
{}

Status RDGuidelineNormaliseCommand::execute()
{
    RDSection* section = getSnapshotSection();
    if (!section)
        return Status::notSupported;
    // Goes from the first guideline to the last, so each is realigned after the ones before it
    // have settled.
    for (std::size_t index = 0; RDGuideline* guideline = section->guidelineAt(index); ++index)
        guideline->realign();
    // The section ends below its last row of text, and holds every object.
    Twips needed = section->getMinimumHeight();
    // Only a last guideline with objects on it asks for room below itself. At 900 with a lower
    // extent of 80 it needs 980; if the section's minimum is 1000, that larger figure wins.
    if (const std::size_t count = section->guidelineCount(); count > 0) {
        const RDGuideline& last = *section->guidelineAt(count - 1);
        if (last.hasAttachedObjects())
            needed = std::max(needed, last.getPosition() + last.getLowerExtent());
    }
    // The section grows where it is too low but is not shrunk where it is higher than needed. Undo
    // restores the old height from the snapshot.
    if (needed > section->getHeight())
        getReport().setSectionHeight(*section, needed);
    return Status::ok;
}

// RDGuidelineFollowCommand

RDGuidelineFollowCommand::RDGuidelineFollowCommand(RDReportDocument& document, StringId nameId,
                                                   const RDSection& section, const RDGuideline& guideline,
                                                   const RDReportObject& object, const GuidelineFollowRequest& request)
    : RDObjectCommand(document, nameId, object), m_request(request), m_objectRect(object.getRect())
{
    // The room above the guideline: the most that its other text needs, and at least what the new place needs.
    Twips space = request.targetRect.top - request.otherRect.top + request.targetBaseline;
    // Together with `space` this divides the height of otherRect at the baseline. With otherRect
    // from 100 to 400, targetRect.top at 120 and a baseline of 200, the room above is 220 and
    // below 80, in sum 300.
    Twips below = request.otherRect.bottom - request.targetRect.top - request.targetBaseline;
    for (const auto& connection : guideline.connections()) {
        const RDReportObject* other = connection->getObject();
        // The object itself is skipped because its old extent would otherwise hold the room open
        // when its text gets smaller.
        if (!other || other == &object)
            continue;
        space = std::max(space, other->getTopBorderExtent() + other->getBaselineOrHeight());
        below = std::max(below, other->getOuterRect().bottom - guideline.getPosition());
    }
    // Zero means that neither the request nor the other objects asked for room, so the guideline's
    // default is used and the row does not collapse.
    if (space == 0)
        space = guideline.getDefaultUpperExtent();
    if (below == 0)
        below = guideline.getDefaultLowerExtent();
    m_spaceBelow = below;

    m_guidelineMove = std::make_unique<RDPlaceGuidelineCommand>(document, StringId::none, section, guideline, space,
                                                                unsetTwips, &object, request.targetBaseline);
    // The next guideline is given the room below as its space above, which keeps its row clear of
    // this text. Without a next guideline m_partnerMove stays null, and execute adjusts the
    // section's height instead.
    if (const RDGuideline* partner = guideline.getNextGuideline()) {
        m_partnerMove = std::make_unique<RDPlaceGuidelineCommand>(document, StringId::none, section, *partner,
                                                                  unsetTwips, below, &object, request.targetBaseline);
    }
}

RDGuidelineFollowCommand::~RDGuidelineFollowCommand() = default;

Status RDGuidelineFollowCommand::prepare()
{
    const RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    // Recorded before any change; execute compares against it to notice a changed height, and undo
    // returns to it.
    m_height = section->getHeight();
    RETURN_IF_ERROR(m_guidelineMove->prepare());
    return m_partnerMove ? m_partnerMove->prepare() : Status::ok;
}

// Finds how far down the rest of the section reaches, or 0 if it is empty. The object is left out
// since its room is counted from the guideline, and drawings count by where they end here,
// including those that start in a section above.
Twips RDGuidelineFollowCommand::lowestOtherBottom(const RDSection& section, const RDReportObject& object) const
{
    Twips lowest = 0;
    for (const std::unique_ptr<RDReportObject>& other : section.objects()) {
        if (other.get() != &object && !other->isDrawing())
            lowest = std::max(lowest, other->getOuterRect().bottom);
    }
    for (const RDDrawingObject* drawing : section.endingDrawingObjects())
        lowest = std::max(lowest, drawing->getEndPoint().y);
    return lowest;
}

Status RDGuidelineFollowCommand::execute()
{
    RDReportObject* object = getObject();
    RDSection* section = object ? object->getSection() : nullptr;
    if (!section)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    // Moving the rectangle up by the change in baseline keeps the text line at its height. With
    // the target top at 100 and the baseline going from 200 to 260, the top becomes 40, and 40 +
    // 260 is still 300.
    const Twips shift = m_request.targetBaseline - m_request.currentBaseline;
    RETURN_IF_ERROR(report.setObjectRect(*object, m_request.targetRect.movedBy({0, -shift}), false));
    // Placing the object may already have changed the section's height. The change is announced
    // here because the later steps might not alter the height again.
    if (section->getHeight() != m_height) {
        RDSectionHeightChange change(*section, section->getHeight());
        report.announceChange(ViewHint::sectionHeight, &change);
        report.setModified();
    }
    // The object's guideline is placed before the partner, whose position depends on where this
    // one ends up.
    RETURN_IF_ERROR(m_guidelineMove->execute());
    if (m_partnerMove)
        return m_partnerMove->execute();

    // On the section's last guideline the section itself is what lies below the text.
    const RDGuideline* guideline = section->guidelineAt(m_guidelineMove->getGuidelineIndex());
    if (!guideline)
        return Status::notSupported;
    // The larger of two needs. A guideline at 300 with 80 below asks for 380, but another object
    // reaching 450 makes it 450. As any difference is applied, the section can also get lower.
    const Twips needed = std::max(lowestOtherBottom(*section, *object), guideline->getPosition() + m_spaceBelow);
    if (section->getHeight() != needed)
        report.setSectionHeight(*section, needed);
    return Status::ok;
}

Status RDGuidelineFollowCommand::undo()
{
    // The reverse of execute: partner, guideline, object, height. The place commands restore whole
    // snapshots of the section, so the object's own rectangle has to be written after them.
    if (m_partnerMove)
        RETURN_IF_ERROR(m_partnerMove->undo());
    RETURN_IF_ERROR(m_guidelineMove->undo());
    RDReportObject* object = getObject();
    RDSection* section = object ? object->getSection() : nullptr;
    if (!section)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    // The status is held back so that the height is restored even if the rectangle could not be.
    const Status status = report.setObjectRect(*object, m_objectRect, true);
    // The height that the section had, also where the object then stood out below it.
    report.setSectionHeight(*section, m_height, true);
    return status;
}

// Returns null when nothing has to follow, so the caller must check the result. The object must
// stand on a baseline, lie in this section and hang on exactly one horizontal guideline; with two,
// it would be unclear which should move.
std::unique_ptr<RDGuidelineFollowCommand> makeGuidelineFollowCommand(RDReportDocument& document, StringId nameId,
                                                                     const RDSection& section,
                                                                     const RDReportObject& object,
                                                                     const GuidelineFollowRequest& request)
{
    if (!standsOnBaseline(object) || object.getSection() != &section || object.connections().empty())
        return nullptr;
    const RDGuideline* guideline = onlyHorizontalGuideline(object);
    if (!guideline)
        return nullptr;
    // Both must be unchanged to do without the command: the same baseline in a rectangle of
    // another height still alters the room needed below the guideline.
    if (request.targetBaseline == request.currentBaseline && request.otherRect.height() == request.otherHeight)
        return nullptr;
    return std::make_unique<RDGuidelineFollowCommand>(document, nameId, section, *guideline, object, request);
}

} // namespace zentyr
