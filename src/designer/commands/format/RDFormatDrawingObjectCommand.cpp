/*
 * Changes the format, border and drawing options of one line or box, and makes room in its
 * sections for a thicker border. The constructor captures the states before and after as
 * snapshots, prepare adjusts them to the kind of drawing, and setOptions puts either state on the
 * object. Execute then measures the new outer rectangle and creates whatever sub-commands are
 * needed to grow sections and move the box's end. Undo and redo do not measure again: they replay
 * those stored sub-commands, undo in the reverse order and before the options go back, redo after
 * the options are set.
 */
#include "designer/commands/format/RDFormatDrawingObjectCommand.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/commands/sections/RDSectionHeightCommand.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"

namespace zentyr {

namespace {

// With keep the current value stands, so keep on a true option gives true; otherwise the result is
// true for on and false for off.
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
    // Null entries are passed over, so callers can list all three sub-commands whether or not each
    // was made.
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
      m_formats(document),
      m_borders(document),
      m_extendToBottom(extendToBottom),
      m_closeBorder(closeBorder)
{
    // The deltas are laid over copies of the object's present format and border, so each snapshot
    // pair holds two complete states and not just the differences.
    RDReportObjectFormat newFormat(object.getObjectFormat());
    newFormat.copyChangedFrom(formatDelta);
    m_formats.capture(object.getObjectFormat(), newFormat);
    RDAdornmentType newBorder(object.getAdornment());
    newBorder.copyChangedFrom(borderDelta);
    m_borders.capture(object.getAdornment(), newBorder);
    // Kept as a plain number so that growSections need not restore the border from its bytes.
    m_lineWidth = newBorder.lineWidth;
}

RDFormatDrawingObjectCommand::~RDFormatDrawingObjectCommand() = default;

// Null when the object is not found, is not a drawing or has no section. Callers that get a
// drawing may therefore use its section without testing it.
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
    // Settled here against the live object, so that keep becomes a definite value which redo can
    // set again.
    m_newExtendToBottom = chosen(m_extendToBottom, m_oldExtendToBottom);
    if (const auto* line = dynamic_cast<const RDLineObject*>(drawing)) {
        const std::unique_ptr<RDAdornmentType> oldBorder = m_borders.restore<RDAdornmentType>(false);
        const std::unique_ptr<RDAdornmentType> newBorder = m_borders.restore<RDAdornmentType>(true);
        if (!oldBorder || !newBorder)
            return Status::memoryFull;
        newBorder->bottomLineStyle = LineStyle::noLine;
        newBorder->rightLineStyle = LineStyle::noLine;
        // Leaves the new border just the side that this line is drawn with; the old border is
        // captured again as it was, so undo is not affected.
        if (line->isHorizontal())
            newBorder->leftLineStyle = LineStyle::noLine;
        else
            newBorder->topLineStyle = LineStyle::noLine;
        m_borders.capture(*oldBorder, *newBorder);
    } else {
        const std::unique_ptr<RDReportObjectFormat> oldFormat = m_formats.restore<RDReportObjectFormat>(false);
        const std::unique_ptr<RDReportObjectFormat> newFormat = m_formats.restore<RDReportObjectFormat>(true);
        if (!oldFormat || !newFormat)
            return Status::memoryFull;
        m_oldCloseBorder = closesBorder(*oldFormat);
        m_newCloseBorder = chosen(m_closeBorder, m_oldCloseBorder);
        // The format stores the opposite of the option: closing the border means splitBorder is
        // false, and leaving it open means it is true.
        newFormat->splitBorder = !m_newCloseBorder;
        m_formats.capture(*oldFormat, *newFormat);
    }
    return Status::ok;
}

// Puts one complete state on the drawing, the new one when `after` is true and the old one
// otherwise. Both snapshots are restored before the drawing is touched, so a shortage of memory
// leaves it unchanged; that is the only failure reported, since the setters' own results are
// dropped.
Status RDFormatDrawingObjectCommand::setOptions(RDDrawingObject& drawing, bool after)
{
    const std::unique_ptr<RDReportObjectFormat> format = m_formats.restore<RDReportObjectFormat>(after);
    const std::unique_ptr<RDAdornmentType> border = m_borders.restore<RDAdornmentType>(after);
    if (!format || !border)
        return Status::memoryFull;
    drawing.setExtendToBottomOfSection(after ? m_newExtendToBottom : m_oldExtendToBottom);
    // Each state's formulas take back the places among the report's formulas that they had in it.
    const auto giveFormat = [&] {
        m_formats.keepFormulaPlaces(drawing.getObjectFormat(), after);
        (void)drawing.setObjectFormat(*format);
        // The format is fetched from the drawing again, because the formulas to be moved are those
        // it holds after the set.
        m_formats.restoreFormulaPlaces(drawing.getObjectFormat(), after);
    };
    const auto giveBorder = [&] {
        m_borders.keepFormulaPlaces(drawing.getAdornment(), after);
        (void)drawing.setAdornment(*border);
        m_borders.restoreFormulaPlaces(drawing.getAdornment(), after);
    };
    // The common format carries the box's closing of its border, so it follows the border here.
    if (after) {
        giveBorder();
        giveFormat();
    } else {
        giveFormat();
        giveBorder();
    }
    return Status::ok;
}

// Grows the sections to fit the border that setOptions has just applied, so m_newOuterRect must be
// measured first. A horizontal line needs no growth. A vertical line needs room down to its outer
// bottom. A box higher than two line widths needs room for its top line only: with width 20, top
// 100 and bottom 500, the height 400 exceeds 40 and 120 is needed; with bottom 130 the height is
// 30, so 130 is needed.
Status RDFormatDrawingObjectCommand::growSections(RDDrawingObject& drawing)
{
    RDReportDocument& document = getReportDocument();
    const TwipsRect& outer = m_newOuterRect;
    const bool isBox = dynamic_cast<const RDBoxObject*>(&drawing) != nullptr;
    const auto* line = dynamic_cast<const RDLineObject*>(&drawing);
    const Twips width = m_lineWidth;
    Twips needed = 0;
    if (line && !line->isHorizontal())
        needed = outer.bottom;
    else if (isBox)
        needed = outer.bottom - outer.top > 2 * width ? outer.top + width : outer.bottom;
    else
        return Status::ok;
    // The pointer may stay null, in which case there is nothing to execute now and nothing to undo
    // or redo later.
    RETURN_IF_ERROR(makeSectionGrowCommand(document, *drawing.getSection(), needed, m_sectionGrow));
    if (m_sectionGrow)
        RETURN_IF_ERROR(m_sectionGrow->execute());
    RDSection* endSection = drawing.getEndSection();
    // The box's bottom line must fit above its end point. With width 40 and an end at 10, the end
    // section is grown to hold 40 and the end moves down to 40; an end already at 40 or lower
    // stays.
    if (!isBox || !endSection || drawing.getEndPoint().y >= width)
        return Status::ok;
    RETURN_IF_ERROR(makeSectionGrowCommand(document, *endSection, width, m_endSectionGrow));
    if (m_endSectionGrow)
        RETURN_IF_ERROR(m_endSectionGrow->execute());
    // Only the vertical end changes; the rectangle, the end section and the horizontal end are
    // passed as they stand. It comes after the section has grown, so that there is room for the
    // new end.
    m_endResize = std::make_unique<RDResizeObjectCommand>(document, drawing,
                                                          ResizeRequest{.rect = drawing.getRect(),
                                                                        .endSection = endSection,
                                                                        .end = {drawing.getEndPoint().x, width},
                                                                        .attachGuidelines = true,
                                                                        .placeFlag = true});
    RETURN_IF_ERROR(m_endResize->prepare());
    return m_endResize->execute();
}

// Takes the rectangle from before the step being announced: execute and redo pass the old one,
// undo passes the new one.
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
    m_oldOuterRect = drawing->getOuterRect();
    RETURN_IF_ERROR(setOptions(*drawing, true));
    // Measured after the options are set, since growSections works from the rectangle with the new
    // border.
    m_newOuterRect = drawing->getOuterRect();
    if (const Status status = growSections(*drawing); failed(status)) {
        // A command that fails leaves the report as it found it.
        (void)runInOrder({m_endResize.get(), m_endSectionGrow.get(), m_sectionGrow.get()},
                         [](CSCommand& command) { return command.undo(); });
        // Looked up afresh, because the undo steps have run since the first pointer was obtained.
        if (RDDrawingObject* again = getDrawing())
            ignoreStatus(setOptions(*again, false));
        return status;
    }
    announce(m_oldOuterRect);
    return Status::ok;
}

Status RDFormatDrawingObjectCommand::undo()
{
    // Goes backwards through the growth: the box's end moves up before the sections that were made
    // taller for it shrink again. A failure stops the remaining steps but not the options below,
    // and is still what the caller gets.
    const Status status = runInOrder({m_endResize.get(), m_endSectionGrow.get(), m_sectionGrow.get()},
                                     [](CSCommand& command) { return command.undo(); });
    RDDrawingObject* drawing = getDrawing();
    if (!drawing)
        return failed(status) ? status : Status::notSupported;
    RETURN_IF_ERROR(setOptions(*drawing, false));
    if (succeeded(status))
        announce(m_newOuterRect);
    return status;
}

Status RDFormatDrawingObjectCommand::redo()
{
    RDDrawingObject* drawing = getDrawing();
    if (!drawing)
        return Status::notSupported;
    RETURN_IF_ERROR(setOptions(*drawing, true));
    // The same order as in execute: the start section, the end section, then the box's end, which
    // needs the grown section.
    RETURN_IF_ERROR(runInOrder({m_sectionGrow.get(), m_endSectionGrow.get(), m_endResize.get()},
                               [](CSCommand& command) { return command.redo(); }));
    announce(m_oldOuterRect);
    return Status::ok;
}

} // namespace zentyr
