/*
 * The commands here keep indices, positions and locators, and look the guideline, section and
 * objects up again whenever they execute or undo. Adding does all its work in execute. Moving is
 * split: prepare records the old position and attachments and builds a resize command for each
 * object to be moved, then execute runs that list forwards and undo runs it backwards. The
 * optional normaliser is prepared before the move, runs after the objects have moved, and is
 * undone before they go back. Prepare must therefore come first, while the section still stands as
 * undo has to leave it.
 */
#include "designer/commands/sections/GuidelineCommands.h"

#include "designer/commands/sections/GuidelineSnapshotCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/guidelines/RDConnection.h"
#include "model/guidelines/RDGuideline.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/RDReportObject.h"

#include <algorithm>

namespace zentyr {

// RDAddGuidelineCommand

RDAddGuidelineCommand::RDAddGuidelineCommand(RDReportDocument& document, Twips position)
    : RDGuidelineCommand(document, ObjectCommandText::addGuideline), m_position(position)
{}

int RDAddGuidelineCommand::indexOfGuideline(const RDGuideline& guideline) const
{
    // A guideline that is not vertical fails the cast and gives -1, which execute reports as
    // notSupported.
    const auto* vertical = dynamic_cast<const RDVerticalGuideline*>(&guideline);
    return vertical ? getReport().indexOfVerticalGuideline(vertical) : -1;
}

RDGuideline* RDAddGuidelineCommand::getGuideline(std::size_t index) const
{
    return getReport().getVerticalGuideline(index);
}

Status RDAddGuidelineCommand::execute()
{
    // A redo puts the guideline back at the index that it had.
    const std::size_t index = m_guidelineIndex == 0xFFFF ? RDReportDefinition::anyIndex : m_guidelineIndex;
    // Read before the add, because afterwards a ruler made along with the guideline would look the
    // same as one that was there already.
    m_hadRuler = getReport().getRuler() != nullptr;
    RDVerticalGuideline& guideline = getReport().addVerticalGuideline(m_position, index);
    const int made = indexOfGuideline(guideline);
    if (made < 0)
        return Status::notSupported;
    // The index survives undo, so a redo asks for this place and not for anyIndex: a guideline
    // that landed at index 1 is put in at 1 again.
    m_guidelineIndex = static_cast<std::uint16_t>(made);
    guideline.pullAttachedObjects();
    return Status::ok;
}

Status RDAddGuidelineCommand::undo()
{
    auto* guideline = dynamic_cast<RDVerticalGuideline*>(getGuideline(m_guidelineIndex));
    if (!guideline)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    if (RDHorizontalRulerDefinition* ruler = report.getRuler(); m_hadRuler && ruler) {
        // A ruler that the report had before, also one without guidelines as a file may hold it, stays.
        ruler->deleteGuideline(*guideline);
        report.announceChange(ViewHint::guidelines);
    } else {
        report.removeVerticalGuideline(*guideline);
    }
    return Status::ok;
}

// RDMoveGuidelineCommand

RDMoveGuidelineCommand::RDMoveGuidelineCommand(RDReportDocument& document, const RDSection& section,
                                               const RDGuideline& guideline, Twips newPosition, GuidelineMoveMode mode,
                                               bool normalise)
    : RDGuidelineCommand(document, ObjectCommandText::moveGuideline),
      m_newPosition(newPosition),
      m_mode(mode),
      m_normalise(normalise)
{
    // A section or guideline that is not found leaves its index at 0xFFFF. A constructor has no
    // status to return, so prepare is where the command is refused.
    if (const int index = indexOfSection(&section); index >= 0)
        m_sectionIndex = static_cast<std::uint16_t>(index);
    if (const std::size_t index = section.indexOfGuideline(guideline); index != RDSection::noIndex)
        m_guidelineIndex = static_cast<std::uint16_t>(index);
}

// Defaulted here and not in the header, which only forward-declares RDResizeObjectCommand: the
// unique_ptrs in m_children need the complete type to delete it.
RDMoveGuidelineCommand::~RDMoveGuidelineCommand() = default;

int RDMoveGuidelineCommand::indexOfGuideline(const RDGuideline& guideline) const
{
    const RDSection* section = getGuidelineSection();
    const std::size_t index = section ? section->indexOfGuideline(guideline) : RDSection::noIndex;
    return index == RDSection::noIndex ? -1 : static_cast<int>(index);
}

RDGuideline* RDMoveGuidelineCommand::getGuideline(std::size_t index) const
{
    const RDSection* section = getGuidelineSection();
    return section ? section->guidelineAt(index) : nullptr;
}

// Drops the resize commands along with reporting the failure, so that no partly built or already
// undone list is left behind.
Status RDMoveGuidelineCommand::failWith(Status status)
{
    m_children.clear();
    return status;
}

Status RDMoveGuidelineCommand::prepare()
{
    RDSection* section = getGuidelineSection();
    RDGuideline* guideline = getGuideline(m_guidelineIndex);
    if (!section || !guideline)
        return Status::notSupported;
    if (m_normalise) {
        // Prepared before anything moves, so its snapshot holds the section as it was before the
        // whole command. Its status is ignored here and in execute: the move goes ahead without
        // it.
        m_normaliser = std::make_unique<RDGuidelineNormaliseCommand>(getReportDocument(), *section);
        ignoreStatus(m_normaliser->prepare());
    }
    m_oldPosition = guideline->getPosition();
    // Covers all guidelines of the section and not just the moved one, since objects may change
    // guidelines while one passes or meets another.
    m_attachments = keepGuidelineAttachments(*section);
    if (m_mode != GuidelineMoveMode::alone)
        return prepareObjectMoves(*guideline);
    for (const auto& connection : guideline->connections()) {
        // The edges are copied now because detaching in execute ends the connection that holds
        // them. The locator starts empty and is filled in below if the connection has an object.
        Detached& detached = m_detached.emplace_back(RDObjectLocator{}, connection->xEdge, connection->yEdge);
        if (const RDReportObject* object = connection->getObject())
            ignoreStatus(makeObjectLocator(*object, detached.object) ? Status::ok : Status::notSupported);
    }
    return Status::ok;
}

// Builds and prepares one resize command per attached object without changing the report; prepare
// calls it for the two modes in which objects move.
Status RDMoveGuidelineCommand::prepareObjectMoves(RDGuideline& guideline)
{
    const Twips delta = m_newPosition - m_oldPosition;
    std::vector<RDReportObject*> objects;
    for (const auto& connection : guideline.connections()) {
        if (RDReportObject* object = connection->getObject())
            objects.push_back(object);
    }
    for (RDReportObject* object : objects) {
        // Lines and boxes keep their places.
        if (object->isDrawing())
            continue;
        const RDEdgePositions attached = attachedGuidelines(*object);
        TwipsRect rect = object->getRect();
        // The object hangs by its top here and by its bottom on another guideline, so only the top
        // follows. With the guideline going from 600 to 900, an object from 600 to 1200 becomes
        // 900 to 1200. Were its bottom free, it would fall through to the last case and move
        // whole, to 900 to 1500.
        if (m_mode == GuidelineMoveMode::withObjects && attached.top == m_oldPosition &&
            attached.bottom != unsetTwips) {
            rect.top = m_newPosition;
        } else if (m_mode == GuidelineMoveMode::withObjects && attached.bottom == m_oldPosition &&
                   attached.top != unsetTwips) {
            rect.bottom = m_newPosition;
        } else if (m_mode == GuidelineMoveMode::withObjects || m_mode == GuidelineMoveMode::shiftObjects) {
            // Moves the whole rectangle by the guideline's own distance, so its size and its
            // offset from the guideline stay the same.
            rect = rect.movedBy({0, delta});
        }
        auto resize = std::make_unique<RDResizeObjectCommand>(
            getReportDocument(), *object, ResizeRequest{.rect = rect, .endSection = object->getSection()});
        if (const Status status = resize->prepare(); failed(status))
            return failWith(status);
        m_children.push_back(std::move(resize));
    }
    return Status::ok;
}

Status RDMoveGuidelineCommand::execute()
{
    RDSection* section = getGuidelineSection();
    RDGuideline* guideline = getGuideline(m_guidelineIndex);
    if (!section || !guideline)
        return Status::notSupported;
    // The guideline moves before its objects, so that each one is attached below to the guideline
    // at its new place.
    section->moveGuideline(*guideline, m_newPosition);
    if (m_mode == GuidelineMoveMode::alone) {
        for (const Detached& detached : m_detached) {
            if (RDReportObject* object = findObjectByLocator(detached.object))
                object->detachFromGuideline(*guideline);
        }
    } else {
        // On failure, `done` counts the children that succeeded: if the third fails, it is 2, and
        // children 1 and 0 are undone in that order. The guideline returns first, then the
        // objects, then the attachments, and failWith empties the list last because undoChildren
        // still needs it.
        for (std::size_t done = 0; done < m_children.size(); ++done) {
            RDResizeObjectCommand& child = *m_children[done];
            if (const Status status = child.execute(); failed(status)) {
                // A move that fails part-way takes back what it did, so that the report is as it was.
                section->moveGuideline(*guideline, m_oldPosition);
                ignoreStatus(undoChildren(done));
                restoreAttachments();
                return failWith(status);
            }
            // The object was measured against the guideline where it stood, and lies on it again where it stands.
            if (RDReportObject* object = child.getObject())
                object->attachToGuideline(*guideline);
        }
    }
    if (m_normaliser)
        ignoreStatus(m_normaliser->execute());
    guideline->pullAttachedObjects();
    return Status::ok;
}

Status RDMoveGuidelineCommand::undo()
{
    // Undone first, as it ran last: it puts back positions and heights that the steps below then
    // start from.
    if (m_normaliser)
        ignoreStatus(m_normaliser->undo());
    RDSection* section = getGuidelineSection();
    RDGuideline* guideline = getGuideline(m_guidelineIndex);
    if (!section || !guideline)
        return Status::notSupported;
    section->moveGuideline(*guideline, m_oldPosition);
    if (m_mode == GuidelineMoveMode::alone) {
        for (const Detached& detached : m_detached) {
            RDReportObject* object = findObjectByLocator(detached.object);
            if (!object)
                continue;
            // An object may already be connected to the guideline again; reusing that connection
            // avoids hanging it there twice, and just its edges are then set.
            RDGuidelineConnection* existing = object->findConnection(*guideline);
            RDGuidelineConnection& connection = existing ? *existing : guideline->connect(object);
            connection.xEdge = detached.xEdge;
            connection.yEdge = detached.yEdge;
        }
    } else if (const Status status = undoChildren(m_children.size()); failed(status)) {
        return failWith(status);
    }
    // Comes last, when guideline and objects are back in place, because the steps before may have
    // joined objects to guidelines by position.
    restoreAttachments();
    return Status::ok;
}

// Stops at the first child that fails to undo and returns its status; a count beyond the list is
// cut to its size.
Status RDMoveGuidelineCommand::undoChildren(std::size_t count)
{
    // Each object goes back the way it came, the last moved first.
    for (std::size_t index = std::min(count, m_children.size()); index-- > 0;)
        RETURN_IF_ERROR(m_children[index]->undo());
    return Status::ok;
}

void RDMoveGuidelineCommand::restoreAttachments()
{
    // Entry and guideline are paired by index in the section's order; an entry whose guideline is
    // no longer found is passed over.
    for (std::size_t index = 0; index < m_attachments.size(); ++index) {
        if (RDGuideline* each = getGuideline(index))
            restoreOnlyGuidelineAttachments(*each, m_attachments[index]);
    }
}

} // namespace zentyr
