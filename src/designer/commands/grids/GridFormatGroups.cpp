/*
 * Carries out a grid's format change as a chain of small undoable commands. Child 0 changes the
 * definition; only once it has run can the objects in the grid be compared with the wanted
 * formats, and the differences become further children. prepare makes child 0, execute runs it,
 * asks addFormatChildren for the rest and runs them in order, and redo replays the list that
 * execute left. The comparing helpers change no object themselves: they read it and append
 * commands through add.
 */
#include "designer/commands/grids/GridFormatGroups.h"

#include "designer/commands/format/FontCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectLookCommands.h"
#include "designer/commands/objects/RDChangeAdornmentCommand.h"
#include "designer/commands/text/TextFormatCommands.h"
#include "document/RDReportDocument.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/GridObjectFormats.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridStyle.h"
#include "model/objects/text/RDTextObject.h"

#include <algorithm>
#include <ranges>

namespace zentyr {
namespace {

/// The border that the format gives the object: the object's own, with the format's words over it.
RDAdornmentType borderOf(const RDReportObject& object, const ObjectInGridFmtOptions& format)
{
    RDAdornmentType border(object.getAdornment());
    applyGridBorder(format.getBorder(), border);
    return border;
}

// The format is laid over the object's own border before comparing, so a part that the format
// leaves open cannot count as a difference.
bool borderDiffers(const RDReportObject& object, const ObjectInGridFmtOptions& format)
{
    return borderOf(object, format).getValues() != object.getAdornment().getValues();
}

} // namespace

RDReportDocument& RDGridFormatGroup::getReportDocument() const
{
    // The cast is unchecked, so a derived group must hand the base class an RDReportDocument when
    // it is constructed.
    return *static_cast<RDReportDocument*>(getDocument());
}

Status RDGridFormatGroup::execute()
{
    // Child 0 comes from prepare; a group whose prepare was not called or failed stops here.
    if (children().empty())
        return Status::notSupported;
    RETURN_IF_ERROR(children().front()->execute());
    const std::size_t first = children().size();
    // The appended commands have not run yet, so on failure child 0 is the only one to take back.
    if (const Status status = addFormatChildren(); failed(status)) {
        ignoreStatus(children().front()->undo());
        return status;
    }
    // Each child is prepared only after the ones before it have run, so it meets the state they
    // left, as when a total's text change follows the border change of the same total.
    for (std::size_t index = first; index < children().size(); ++index) {
        CSCommand& child = *children()[index];
        Status status = child.prepare();
        if (succeeded(status))
            status = child.execute();
        // With five children and a failure at index 3, the loop undoes 2, 1 and 0; children 3 and
        // 4 get no undo call. The caller receives the failing child's status, whatever the undo
        // calls return.
        if (failed(status)) {
            // What was done goes back, latest first, so that the report stays as it was.
            for (std::size_t done = index; done-- > 0;)
                ignoreStatus(children()[done]->undo());
            return status;
        }
    }
    // A lone child 0 means that no object differed from its format, so no later change calls for a
    // new layout.
    if (children().size() > 1) {
        if (RDGridObject* grid = getGridObject())
            grid->recalcLayout();
    }
    return Status::ok;
}

Status RDGridFormatGroup::redo()
{
    // The comparison is not repeated: the children that execute appended are still in the list,
    // and the base class runs them.
    RETURN_IF_ERROR(CSReverseUndoGroup::redo());
    if (children().size() > 1) {
        if (RDGridObject* grid = getGridObject())
            grid->recalcLayout();
    }
    return Status::ok;
}

// The merged border is worked out when the child is made, not when it runs, so child 0 must have
// run before this is called.
void RDGridFormatGroup::addBorderChange(RDReportObject& object, const ObjectInGridFmtOptions& format)
{
    if (borderDiffers(object, format))
        add(std::make_unique<RDChangeAdornmentCommand>(getReportDocument(), object,
                                                       borderOf(object, format).getValues()));
}

// Alignment and font are checked apart, so one object can get two children here.
void RDGridFormatGroup::addAlignmentAndFontChange(RDReportObject& object, const ObjectInGridFmtOptions& format)
{
    RDReportDocument& document = getReportDocument();
    const HorizontalAlignment alignment = toHorizontalAlignment(format.getAlignment());
    if (object.getObjectFormat().horizontalAlignment != alignment) {
        // The whole format is copied and one field replaced, so the command carries the object's
        // other settings unchanged.
        RDReportObjectFormat changed(object.getObjectFormat());
        changed.horizontalAlignment = alignment;
        add(std::make_unique<RDChangeObjectFormatCommand>(document, object, changed));
    }
    // The text colour comes with the font; a format without a font keeps the object's font and still gives the colour.
    const RDFontColour* fontColour = object.getFontColour();
    if (!fontColour)
        return;
    // With an empty font mask the object's font is compared with itself, and the colour alone
    // decides whether a child is added.
    const CSCharFormat font = format.getFont().mask == 0 ? fontColour->getCharFormat() : format.getFont();
    if (fontColour->colour != format.getTextColour() || fontColour->getCharFormat() != font)
        add(std::make_unique<RDChangeFontCommand>(document, object, font, format.getTextColour()));
}

// One command carries border, font, colour and alignment together, so a difference in one sends
// them all. A total whose border alone differs therefore gets a child from addBorderChange and
// another from here.
void RDGridFormatGroup::addHeadingTextChange(RDReportObject& object, const ObjectInGridFmtOptions& format)
{
    auto* text = dynamic_cast<RDTextObject*>(&object);
    if (!text)
        return;
    // A format that leaves the alignment to the default is applied as left.
    const HorizontalAlignment alignment = format.getAlignment() == GridObjectAlignment::byDefault
                                              ? HorizontalAlignment::left
                                              : toHorizontalAlignment(format.getAlignment());
    const CharacterStyle style = text->getCommonCharFormat();
    const bool fontDiffers = format.getFont().mask != 0 && style.format != format.getFont();
    if (!fontDiffers && style.colour == format.getTextColour() && text->getHorAlignment() == alignment &&
        !borderDiffers(*text, format))
        return;
    // The masks say what counts: nothing of the object format, every part of the border, and only
    // the alignment of the paragraph.
    RDReportObjectFormat objectFormat;
    objectFormat.setOptionMask(0);
    RDAdornmentType border = borderOf(*text, format);
    border.setOptionMask(~OptionBits{0});
    const RDTextObjectOptions options;
    TextFormatChange change{.objectFormat = objectFormat, .options = options, .border = border};
    change.charFormat = format.getFont();
    change.colour = format.getTextColour();
    change.paragraphFormat = {.mask = RDParagraphFormat::alignmentBit, .alignment = alignment};
    add(std::make_unique<RDTextFormatCommand>(getReportDocument(), *text, change));
}

void RDGridFormatGroup::addCellFormatChanges(RDGridObject& grid,
                                             const std::vector<const ObjectInGridFmtOptions*>& formats)
{
    for (std::size_t column = 0; column < grid.getColumnCount(); ++column) {
        for (std::size_t row = 0; row < grid.getRowCount(); ++row) {
            const ObjectInGridFmtOptions* format =
                RDGridStyle::getCellFormat(static_cast<int>(row), static_cast<int>(column), formats);
            if (!format)
                break; // the rest of this column has none either
            const RDGridCell* cell = grid.findCellFor(row, column);
            // A missing cell ends the loop through its condition; all field objects of one cell
            // are compared with the same format.
            for (std::size_t index = 0; cell && index < cell->getFieldObjectCount(); ++index) {
                if (RDReportObject* object = cell->getFieldObject(index)) {
                    addBorderChange(*object, *format);
                    addAlignmentAndFontChange(*object, *format);
                }
            }
        }
    }
}

void RDGridFormatGroup::addGroupFormatChanges(RDGridObject& grid, bool rows, std::size_t levelCount,
                                              const LevelFormats& formatsAt)
{
    const std::size_t count = rows ? grid.getRowCount() : grid.getColumnCount();
    for (std::size_t index = 0; index < count; ++index) {
        // The first two levels have formats of their own; every deeper one takes the third.
        const std::size_t level = gridLevelIndex(index);
        // Levels run 0, 1, 2, 2 and so on, never downwards, so the first one without a format ends
        // the walk. With two formats, indexes 0 and 1 are handled and index 2 returns. The test
        // also keeps formatsAt from being asked for a level past the end of its list.
        if (level >= levelCount)
            return;
        const RDGridGroup& group = rows ? static_cast<const RDGridGroup&>(*grid.getRow(index))
                                        : static_cast<const RDGridGroup&>(*grid.getColumn(index));
        const auto [totalFormat, labelFormat] = formatsAt(level);
        // A total label of zero width is passed over.
        if (RDReportObject* total = group.getTotalLabel(); totalFormat && total && total->getWidth() > 0) {
            addBorderChange(*total, *totalFormat);
            addHeadingTextChange(*total, *totalFormat);
        }
        // A label that is not a field gets no child here and keeps the look that child 0 left it.
        if (RDReportObject* label = group.getLabel(); labelFormat && label && label->isField()) {
            addBorderChange(*label, *labelFormat);
            addAlignmentAndFontChange(*label, *labelFormat);
        }
    }
}

// RDFormatCrossTabGroup

RDFormatCrossTabGroup::RDFormatCrossTabGroup(RDReportDocument& document, const RDCrossTabObject& crossTab,
                                             const CrossTabDescription& description, const GridPartSelection& selection)
    : RDGridFormatGroup(&document, ObjectCommandText::formatCrossTab),
      m_crossTab(&crossTab),
      m_description(description),
      m_selection(selection)
{}

Status RDFormatCrossTabGroup::prepare()
{
    if (!m_crossTab)
        return Status::notSupported;
    // The exchange clears the pointer, so a second call ends in notSupported instead of adding
    // another definition change.
    auto first = std::make_unique<RDFormatCrossTabCommand>(getReportDocument(), *std::exchange(m_crossTab, nullptr),
                                                           m_description, m_selection);
    // The child joins the list only after its own prepare succeeds; a failure leaves the group
    // empty, and execute then refuses.
    RETURN_IF_ERROR(first->prepare());
    add(std::move(first));
    return Status::ok;
}

RDGridObject* RDFormatCrossTabGroup::getGridObject() const
{
    if (children().empty())
        return nullptr;
    // The cast relies on the order of the list: the command that prepare added must stay at the
    // front.
    RDReportObject* object = static_cast<RDFormatCrossTabCommand&>(*children().front()).getObject();
    return object ? object->asGrid() : nullptr;
}

Status RDFormatCrossTabGroup::addFormatChildren()
{
    RDGridObject* grid = getGridObject();
    if (!grid)
        return Status::notSupported;
    const CrossTabDescriptionOptions& options = m_description.options();

    if (!options.cellFormats.empty()) {
        std::vector<const ObjectInGridFmtOptions*> formats;
        // The loop variable has to be a reference, since the stored pointers must point into
        // m_description and not at a copy that ends with each pass.
        for (const ObjectInGridFmtOptions& format : options.cellFormats)
            formats.push_back(&format);
        addCellFormatChanges(*grid, formats);
    }
    for (const bool rows : {true, false}) {
        const std::vector<GroupInGridFmtOptions>& formats = rows ? options.rowGroupFormats : options.columnGroupFormats;
        // The total label's format comes first in the pair; both halves have the same type, so
        // swapping them would still compile and exchange the two looks.
        addGroupFormatChanges(*grid, rows, formats.size(), [&](std::size_t level) {
            return std::pair(formats[level].appliedTotalLabel(), formats[level].appliedHeading());
        });
    }
    return Status::ok;
}

} // namespace zentyr
