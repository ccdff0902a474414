/*
 * Applies a new format, border and extent to a line or box, and makes room for it where its
 * outline outgrows a section. The constructor merges the requested changes into copies of the
 * present settings, prepare settles the options, and execute sets them, measures the result and
 * creates up to three follow-up commands. Undo and redo reuse those same commands, so prepare and
 * execute must have run before them.
 */
#include "designer/commands/RDFormatDrawingObjectCommand.h"

#include "designer/commands/ObjectCommandMessages.h"
#include "designer/commands/RDResizeObjectCommand.h"
#include "designer/commands/RDSectionHeightCommand.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"

namespace zentyr {

namespace {

// Turns the three-way request into a plain yes or no: keep gives the current value, on gives true,
// and anything else false.
bool chosen(DrawingOption option, bool current)
{
    return option == DrawingOption::keep ? current : option == DrawingOption::on;
}

/// A box's border is closed at a page break unless its format leaves it open.
bool closesBorder(const RDReportObjectFormat& format)
{
    return !format.splitBorder;
}

/// Runs the commands in order while they succeed; the first failure is the result.
template <class Step>
Status runInOrder(std::initializer_list<CSCommand*> commands, Step step)
{
    // A null entry is a step that was not needed, so callers can list all the follow-up commands
    // whatever execute created.
    for (CSCommand* command : commands) {
        if (command)
            RETURN_IF_ERROR(step(*command));
    }
    return Status::ok;
}

} // namespace

RDFormatDrawingObjectCommand::RDFormatDrawingObjectCommand(RDReportDocument& document, const RDReportObject& object,
                                                           const RDReportObjectFormat& formatDelta,
                                                           const RDAdornmentType& borderDelta,
                                                           DrawingOption extendToBottom, DrawingOption closeBorder)
    : RDObjectCommand(document, ObjectCommandText::formatObject, object),
      m_newFormat(std::make_unique<RDReportObjectFormat>(object.getObjectFormat())),
      m_oldFormat(std::make_unique<RDReportObjectFormat>(object.getObjectFormat())),
      m_newBorder(std::make_unique<RDAdornmentType>(object.getAdornment())),
      m_oldBorder(std::make_unique<RDAdornmentType>(object.getAdornment())),
      m_extendToBottom(extendToBottom),
      m_closeBorder(closeBorder)
{
    // Both pairs begin as copies of the object's present settings. Only the new ones take the
    // deltas, so a property that the deltas leave unchanged keeps its value, and the old ones stay
    // as the record for undo.
    m_newFormat->copyChangedFrom(formatDelta);
    m_newBorder->copyChangedFrom(borderDelta);
}

RDFormatDrawingObjectCommand::~RDFormatDrawingObjectCommand() = default;

// Gives null when the object is not a drawing object or stands in no section, so callers that get
// a pointer may use its section without a further check.
RDDrawingObject* RDFormatDrawingObjectCommand::getDrawing() const
{
    auto* drawing = dynamic_cast<RDDrawingObject*>(getObject());
    return drawing && drawing->getSection() ? drawing : nullptr;
}

Status RDFormatDrawingObjectCommand::prepare()
{
    RDDrawingObject* drawing = getDrawing();
    if (!drawing)
        return Status::notSupported;
    m_oldExtendToBottom = drawing->isExtendToBottomOfSection();
    m_newExtendToBottom = chosen(m_extendToBottom, m_oldExtendToBottom);
    // A line is drawn by a single side of its border: the top for a horizontal one, the left for
    // any other. The remaining three sides are switched off, whatever the border delta asked for.
    if (const auto* line = dynamic_cast<const RDLineObject*>(drawing)) {
        m_newBorder->bottomLineStyle = LineStyle::noLine;
        m_newBorder->rightLineStyle = LineStyle::noLine;
        if (line->isHorizontal())
            m_newBorder->leftLineStyle = LineStyle::noLine;
        else
            m_newBorder->topLineStyle = LineStyle::noLine;
    } else {
        // The choice to close the border is kept inverted in the format as splitBorder. It is
        // written after the deltas were merged, so it overrides a splitBorder that came with them.
        m_oldCloseBorder = closesBorder(*m_oldFormat);
        m_newCloseBorder = chosen(m_closeBorder, m_oldCloseBorder);
        m_newFormat->splitBorder = !m_newCloseBorder;
    }
    return Status::ok;
}

// Writes either the new or the old settings, and puts them back in the opposite order from that in
// which they were set. The values come from the constructor and prepare, so this can be repeated
// for undo and redo.
void RDFormatDrawingObjectCommand::setOptions(RDDrawingObject& drawing, bool after)
{
    drawing.setExtendToBottomOfSection(after ? m_newExtendToBottom : m_oldExtendToBottom);
    // The common format carries the box's closing of its border, so it follows the border here.
    if (after) {
        (void)drawing.setAdornment(*m_newBorder);
        (void)drawing.setObjectFormat(*m_newFormat);
    } else {
        (void)drawing.setObjectFormat(*m_oldFormat);
        (void)drawing.setAdornment(*m_oldBorder);
    }
}

// Makes room for the new outline, first in the section where the drawing starts, then for a box in
// the one where it ends. It relies on m_newOuterRect, so the new settings must be on the drawing
// and measured beforehand. Each follow-up command is kept in its member for undo.
Status RDFormatDrawingObjectCommand::growSections(RDDrawingObject& drawing)
{
    RDReportDocument& document = getReportDocument();
    const TwipsRect& outer = m_newOuterRect;
    const bool isBox = dynamic_cast<const RDBoxObject*>(&drawing) != nullptr;
    const auto* line = dynamic_cast<const RDLineObject*>(&drawing);
    const Twips width = m_newBorder->lineWidth;
    Twips needed = 0;
    // A horizontal line needs no room. Another line needs its whole depth. A box needs only its
    // top edge when it is taller than two line widths: with width 20, top 100 and bottom 400 it
    // needs 120, but with bottom 130 the height of 30 is not above 40, so it needs the full 130.
    if (line && !line->isHorizontal())
        needed = outer.bottom;
    else if (isBox)
        needed = outer.bottom - outer.top > 2 * width ? outer.top + width : outer.bottom;
    else
        return Status::ok;
    RETURN_IF_ERROR(makeSectionGrowCommand(document, *drawing.getSection(), needed, m_sectionGrow));
    // The command stays null when no growth is called for, which is not an error.
    if (m_sectionGrow)
        RETURN_IF_ERROR(m_sectionGrow->execute());
    RDSection* endSection = drawing.getEndSection();
    // A box whose end point lies less than one line width down its end section has no room there
    // for its bottom edge. With width 40 and an end at 15, the section is grown to hold 40 and the
    // end is then moved to 40.
    if (!isBox || !endSection || drawing.getEndPoint().y >= width)
        return Status::ok;
    RETURN_IF_ERROR(makeSectionGrowCommand(document, *endSection, width, m_endSectionGrow));
    if (m_endSectionGrow)
        RETURN_IF_ERROR(m_endSectionGrow->execute());
    // The resize comes after the end section has grown, since the new end point may lie beyond its
    // former height. The rectangle and the horizontal end position are passed as they are.
    m_endResize = std::make_unique<RDResizeObjectCommand>(document, drawing,
                                                          ResizeRequest{.rect = drawing.getRect(),
                                                                        .endSection = endSection,
                                                                        .end = {drawing.getEndPoint().x, width},
                                                                        .attachGuidelines = true,
                                                                        .placeFlag = true});
    RETURN_IF_ERROR(m_endResize->prepare());
    return m_endResize->execute();
}

// Marks the report as modified and reports the area that the drawing covered before the change.
// Each caller therefore passes the outline from the other side: execute and redo the old one, undo
// the new one.
void RDFormatDrawingObjectCommand::announce(const TwipsRect& outerBefore)
{
    RDReportObject* object = getObject();
    if (!object || !object->getSection())
        return;
    getReport().setModified();
    sendOldRect(*object->getSection(), outerBefore);
}

Status RDFormatDrawingObjectCommand::execute()
{
    RDDrawingObject* drawing = getDrawing();
    if (!drawing)
        return Status::notSupported;
    // The outline is measured on both sides of the change, because a new border can alter it
    // without the drawing having moved. Both values are kept for the announcements of undo and
    // redo.
    m_oldOuterRect = drawing->getOuterRect();
    setOptions(*drawing, true);
    m_newOuterRect = drawing->getOuterRect();
    if (const Status status = growSections(*drawing); failed(status)) {
        // A command that fails leaves the report as it found it.
        (void)runInOrder({m_endResize.get(), m_endSectionGrow.get(), m_sectionGrow.get()},
                         [](CSCommand& command) { return command.undo(); });
        if (RDDrawingObject* again = getDrawing())
            setOptions(*again, false);
        return status;
    }
    announce(m_oldOuterRect);
    return Status::ok;
}

Status RDFormatDrawingObjectCommand::undo()
{
    // Runs the follow-up commands backwards: the box's end moves back before the sections shrink
    // under it. The old settings are restored even if one of these steps fails, but the change is
    // announced only if they succeeded.
    const Status status = runInOrder({m_endResize.get(), m_endSectionGrow.get(), m_sectionGrow.get()},
                                     [](CSCommand& command) { return command.undo(); });
    RDDrawingObject* drawing = getDrawing();
    if (!drawing)
        return failed(status) ? status : Status::notSupported;
    setOptions(*drawing, false);
    if (succeeded(status))
        announce(m_newOuterRect);
    return status;
}

Status RDFormatDrawingObjectCommand::redo()
{
    RDDrawingObject* drawing = getDrawing();
    if (!drawing)
        return Status::notSupported;
    setOptions(*drawing, true);
    // Repeats the recorded commands in their first order instead of working out the needed heights
    // again, so the sections must stand as they did before execute.
    RETURN_IF_ERROR(runInOrder({m_sectionGrow.get(), m_endSectionGrow.get(), m_endResize.get()},
                               [](CSCommand& command) { return command.redo(); }));
    announce(m_oldOuterRect);
    return Status::ok;
}

} // namespace zentyr
