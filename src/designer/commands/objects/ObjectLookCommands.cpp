/*
 * Changes the look or the drawing order of one report object, with undo for each change. The
 * constructors record the old state, so a command has to be built before its object changes. The
 * format command runs both directions through one routine that picks a snapshot by a flag. The
 * picture command measures the section's growth in its prepare step, then grows before the change
 * and shrinks after the undo. The order command stores the index that its execution produced, and
 * its undo and redo move the object between that index and the old one.
 */
#include "designer/commands/objects/ObjectLookCommands.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/sections/SectionGrowth.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/objects/RDReportPartLink.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/picture/RDGraphicObject.h"

namespace zentyr {

// RDChangeObjectFormatCommand

RDChangeObjectFormatCommand::RDChangeObjectFormatCommand(RDReportDocument& document, const RDReportObject& object,
                                                         const RDReportObjectFormat& newFormat, StringId nameId,
                                                         const RDReportPartLink* newHyperlinkRecord)
    : RDObjectCommand(document, nameId == StringId::none ? ObjectCommandText::changeObjectFormat : nameId, object),
      m_formats(document)
{
    m_formats.capture(object.getObjectFormat(), newFormat);
    if (newHyperlinkRecord)
        m_newHyperlinkRecord = std::make_unique<RDReportPartLink>(*newHyperlinkRecord, nullptr);
}

RDChangeObjectFormatCommand::~RDChangeObjectFormatCommand() = default;

Status RDChangeObjectFormatCommand::apply(bool after)
{
    // Both early returns come before the object is touched, so a failure there leaves the old
    // format in place.
    RDReportObject* object = getObject();
    if (!object)
        return Status::notSupported;
    const std::unique_ptr<RDReportObjectFormat> format = m_formats.restore<RDReportObjectFormat>(after);
    if (!format)
        return Status::memoryFull;
    // The places have to be noted while the object still carries the outgoing format, since the
    // next call replaces it; they are restored on the format that the object has afterwards.
    m_formats.keepFormulaPlaces(object->getObjectFormat(), after);
    const Status status = getReport().setObjectFormat(*object, *format);
    m_formats.restoreFormulaPlaces(object->getObjectFormat(), after);
    if (after)
        restoreHyperlinkRecord(m_newHyperlinkRecord.get());
    else
        restoreOwnHyperlinkRecord();
    return status;
}

// RDPictureFormatCommand

namespace {

// A picture without a stored natural size has it worked back from its present frame, crops and
// scales: uncropped at scale 500, a frame 1440 twips wide stands for a picture 2880 wide.
TwipsSize naturalSizeOf(const RDGraphicObject& picture)
{
    return picture.getNaturalSize().value_or(picture.getCropping().naturalSizeFromFrame(picture.getSize()));
}

} // namespace

RDPictureFormatCommand::RDPictureFormatCommand(RDReportDocument& document, const RDReportObject& picture,
                                               const PictureFormat& newPictureFormat)
    : RDObjectCommand(document, StringId::none, picture), m_newPictureFormat(newPictureFormat)
{
    // For an object that is not a picture the old values stay at their defaults and are never
    // applied, since apply() makes the same cast and refuses.
    if (const auto* graphic = dynamic_cast<const RDGraphicObject*>(&picture)) {
        m_oldPictureFormat = graphic->getCropping();
        m_oldFrame = graphic->getSize();
    }
}

RDPictureFormatCommand::~RDPictureFormatCommand() = default;

Status RDPictureFormatCommand::prepare()
{
    const auto* picture = dynamic_cast<const RDGraphicObject*>(getObject());
    if (!picture || !picture->getSection())
        return Status::notSupported;
    const TwipsSize shown = m_newPictureFormat.frameSize(naturalSizeOf(*picture));
    // The bottom that the section must hold, including what the border adds below the rectangle: a
    // top of 300, a new height of 1440 and 20 of border need 1760.
    const Twips needed =
        picture->getRect().top + shown.height + (picture->getOuterRect().bottom - picture->getRect().bottom);
    m_sectionGrow = SectionGrowth::keep(getReport(), *picture->getSection(), needed);
    return Status::ok;
}

Status RDPictureFormatCommand::execute()
{
    // The section gets its room before the picture takes its new size, and a failed growth leaves
    // the picture as it was. A null pointer means that there is no growth to do.
    if (m_sectionGrow)
        RETURN_IF_ERROR(m_sectionGrow->grow(getReport()));
    return apply(m_newPictureFormat, std::nullopt);
}

Status RDPictureFormatCommand::undo()
{
    // The reverse order of execute(): the old frame comes back first, so that the section does not
    // shrink around the larger picture.
    RETURN_IF_ERROR(apply(m_oldPictureFormat, m_oldFrame));
    return m_sectionGrow ? m_sectionGrow->shrink(getReport()) : Status::ok;
}

Status RDPictureFormatCommand::apply(const PictureFormat& format, std::optional<TwipsSize> frame)
{
    auto* picture = dynamic_cast<RDGraphicObject*>(getObject());
    if (!picture)
        return Status::notSupported;
    return getReport().updateGraphicObject(*picture, [&] {
        return frame ? picture->setCropAndScaling(format, *frame) : picture->setCropAndScaling(format);
    });
}

// RDChangeObjectOrderCommand

RDChangeObjectOrderCommand::RDChangeObjectOrderCommand(RDReportDocument& document, const RDReportObject& object,
                                                       ObjectOrderChange operation)
    : ReportCommand(document, static_cast<StringId>(operation)), m_operation(operation)
{
    // Indices are kept instead of pointers because undo and redo take the object out of its
    // section and insert it again.
    const RDSection* section = object.getSection();
    m_sectionIndex = static_cast<std::uint16_t>(indexOfSection(section));
    m_oldIndex = section ? static_cast<std::uint16_t>(section->indexOfObject(&object)) : RDObjectLocator::none;
}

Status RDChangeObjectOrderCommand::execute()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    RDReportObject* object = section ? section->getObjectAt(m_oldIndex) : nullptr;
    if (!object)
        return Status::notSupported;
    DrawingOrderMove move{};
    switch (m_operation) {
    case ObjectOrderChange::moveForward: move = DrawingOrderMove::forward; break;
    case ObjectOrderChange::moveToFront: move = DrawingOrderMove::toFront; break;
    case ObjectOrderChange::moveBackward: move = DrawingOrderMove::backward; break;
    case ObjectOrderChange::moveToBack: move = DrawingOrderMove::toBack; break;
    default: return Status::notSupported;
    }
    const std::size_t index = section->moveInDrawingOrder(*object, move);
    // A refused move leaves m_newIndex unset and announces nothing.
    if (index == RDSection::noIndex)
        return Status::notSupported;
    m_newIndex = static_cast<std::uint16_t>(index);
    // Only the order has changed, so the rectangle announced is the one that the object already
    // has.
    RDObjectPlacementChange change(*object, *section, object->getRect());
    getReport().announceChange(ViewHint::objectPlaced, &change);
    return Status::ok;
}

// Undo and redo differ only in the order of the indices. With A moved to the front of A B C D,
// giving B C D A, undo calls putAt(3, 0): removal leaves B C D, and insertion at 0 gives A B C D.
Status RDChangeObjectOrderCommand::putAt(std::uint16_t from, std::uint16_t to)
{
    RDSection* section = getSectionAt(m_sectionIndex);
    RDReportObject* object = section ? section->getObjectAt(from) : nullptr;
    if (!object)
        return Status::notSupported;
    // Read before the removal, since the insertion needs the rectangle to put the object back
    // where it stood.
    const TwipsRect rect = object->getRect();
    // A grid keeps its layout, which the insertion would lay out anew from its objects: that need not give the sizes
    // that it had.
    GridLayoutRecord gridLayout;
    if (const auto* grid = object->asGrid())
        gridLayout.keepGrid(*grid);
    std::unique_ptr<RDReportObject> taken = section->removeObject(*object);
    if (!taken)
        return Status::notSupported;
    // A picture keeps its crops and scales, which the insertion's resize would fit anew.
    RDReportObject& inserted = getReport().reinsertObject(std::move(taken), *section, rect, to);
    // From here on the reference that the insertion returned is used, not the pointer from before
    // the removal.
    if (auto* grid = inserted.asGrid())
        gridLayout.putBackGrid(getReport(), *grid);
    return Status::ok;
}

} // namespace zentyr
