/*
 * Replaces the border of one object and then settles what depends on it: first the object's place,
 * through a nested resize command, then the layout of a grid around it. The constructors work out
 * the whole new border and keep it with the old one, without touching the object. Execute, undo
 * and redo all run through apply(), which picks the border and the direction by its step. The
 * first execute also creates the resize and records the grid layout and any growth of the section;
 * undo and redo replay these records, so they depend on that execute.
 */
#include "designer/commands/objects/RDChangeAdornmentCommand.h"

#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/changes/SectionChanges.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/objects/RDDrawingObject.h"

namespace zentyr {

namespace {

DEFINE_STRING(changeObjectAdornment, 17563, "Change Object Adornment");

StringId nameOrDefault(StringId nameId)
{
    return nameId == StringId::none ? changeObjectAdornment : nameId;
}

} // namespace

// Works on a copy of the object's border, since the object itself changes only when the command is
// executed.
RDChangeAdornmentCommand::RDChangeAdornmentCommand(RDReportDocument& document, const RDReportObject& object,
                                                   const BorderValues& values, StringId nameId)
    : RDObjectCommand(document, nameOrDefault(nameId), object), m_borders(document)
{
    RDAdornmentType border(object.getAdornment());
    border.setValues(values);
    capture(object, border);
}

RDChangeAdornmentCommand::RDChangeAdornmentCommand(RDReportDocument& document, const RDReportObject& object,
                                                   const RDAdornmentType& changedBorder, StringId nameId)
    : RDObjectCommand(document, nameOrDefault(nameId), object), m_borders(document)
{
    RDAdornmentType border(object.getAdornment());
    // Options that are not marked changed keep the object's present values, so the captured border
    // is complete and can be set as a whole.
    border.copyChangedFrom(changedBorder);
    capture(object, border);
}

RDChangeAdornmentCommand::~RDChangeAdornmentCommand() = default;

void RDChangeAdornmentCommand::capture(const RDReportObject& object, const RDAdornmentType& newBorder)
{
    m_borders.capture(object.getAdornment(), newBorder);
    // Measured from the rectangle that the object has now. makeResize() later applies the overhang
    // found here to the rectangle of that moment, so the two agree only if the object has not
    // moved in between.
    m_newOuterRect = newBorder.getOuterRect(object.getRect());
}

Status RDChangeAdornmentCommand::prepare()
{
    return getObject() ? Status::ok : Status::notSupported;
}

Status RDChangeAdornmentCommand::applyBorder(bool after, RDReportObject*& object, TwipsRect& outerBefore)
{
    object = getObject();
    if (!object || !object->getSection())
        return Status::notSupported;
    // Taken before the border changes, because the outer rectangle includes it; apply() passes it
    // on as the old area.
    outerBefore = object->getOuterRect();
    const std::unique_ptr<RDAdornmentType> border = m_borders.restore<RDAdornmentType>(after);
    if (!border)
        return Status::memoryFull;
    // The call before setAdornment sees the border that leaves, the one after it the border that
    // has arrived, so neither can move to the other side.
    m_borders.keepFormulaPlaces(object->getAdornment(), after);
    RETURN_IF_ERROR(object->setAdornment(*border));
    m_borders.restoreFormulaPlaces(object->getAdornment(), after);
    return Status::ok;
}

// Needs the new border already on the object, since the outer rectangle read here includes it.
Status RDChangeAdornmentCommand::makeResize(const RDReportObject& object)
{
    TwipsRect rect = object.getRect();
    // Only an overhang past the origin moves the object, by just that much. If the rectangle runs
    // from 10 to 110 across and the new outer left is -20, `right` is 20 and it becomes 30 to 130,
    // its width unchanged. Without an overhang both shifts are 0 and the resize is still made,
    // with the same rectangle.
    const Twips right = m_newOuterRect.left < 0 ? -m_newOuterRect.left : 0;
    const Twips down = m_newOuterRect.top < 0 ? -m_newOuterRect.top : 0;
    rect = {rect.left + right, rect.top + down, rect.right + right, rect.bottom + down};
    const Twips baseline = object.getBaseline().value_or(0);
    const TwipsRect outer = object.getOuterRect();
    // A line or box ends where it ended, moved as far as its start: in its own section both ways, in a later one
    // across only.
    const RDSection* endSection = object.getSection();
    TwipsPoint end{};
    if (const auto* drawing = dynamic_cast<const RDDrawingObject*>(&object); drawing && drawing->getEndSection()) {
        endSection = drawing->getEndSection();
        end = {drawing->getEndPoint().x + right,
               drawing->getEndPoint().y + (endSection == object.getSection() ? down : 0)};
    }
    m_resize = std::make_unique<RDResizeObjectCommand>(
        getReportDocument(), object,
        ResizeRequest{.rect = rect,
                      .endSection = endSection,
                      .end = end,
                      .attachGuidelines = true,
                      .placeFlag = true,
                      .baseline = baseline,
                      .oldBaseline = object.getBaselineGuideline() ? baseline : 0,
                      .oldOuterHeight = outer.bottom - outer.top});
    // The border stands whatever the resize makes of the place: a failed step of it leaves the object where it is.
    (void)m_resize->prepare();
    return Status::ok;
}

Status RDChangeAdornmentCommand::execute()
{
    return apply(Step::doing);
}

Status RDChangeAdornmentCommand::undo()
{
    return apply(Step::undoing);
}

Status RDChangeAdornmentCommand::redo()
{
    return apply(Step::redoing);
}

Status RDChangeAdornmentCommand::apply(Step step)
{
    RDReportObject* object = nullptr;
    TwipsRect outerBefore{};
    // The grid layout is recorded before the border can alter it, and only on the first execute: a
    // redo leaves the record as it is for the next undo.
    if (step == Step::doing && (object = getObject()) != nullptr)
        m_gridLayout.keep(*object);
    RETURN_IF_ERROR(applyBorder(step != Step::undoing, object, outerBefore));
    if (step == Step::doing) {
        RETURN_IF_ERROR(makeResize(*object));
        (void)m_resize->execute();
    } else if (m_resize) {
        (void)(step == Step::undoing ? m_resize->undo() : m_resize->redo());
    }
    // The resize has run since the object was last looked up, so it is found again instead of
    // relying on the earlier pointer.
    object = getObject();
    if (!object)
        return Status::notSupported;
    getReport().setModified();
    sendOldRect(*object->getSection(), outerBefore);
    refitContainer(*object, step);
    // Comes after refitContainer(), whose recalcLayout() would otherwise lay out anew what was
    // just put back.
    if (step == Step::undoing)
        m_gridLayout.putBack(getReport(), *object);
    return Status::ok;
}

void RDChangeAdornmentCommand::refitContainer(const RDReportObject& object, Step step)
{
    // An object outside a grid has nothing to refit.
    RDGridObject* grid = holdingGrid(object);
    RDSection* section = grid ? grid->getSection() : nullptr;
    if (!section)
        return;
    RDReportDefinition& report = getReport();
    const TwipsRect before = grid->getOuterRect();
    grid->recalcLayout();
    // Both heights stay -1 unless the first execute made the section grow, so an undo or redo
    // without growth leaves the section's height alone.
    const bool heightsKept = m_newSectionHeight >= 0 && m_oldSectionHeight >= 0;
    Twips height = -1;
    Twips announcedOld = -1;
    if (step == Step::doing) {
        const Twips bottom = grid->getOuterRect().bottom;
        // A grid that ends exactly at the section's height still fits. With a bottom of 1500 in a
        // section of 1200, 1500 and 1200 are kept: undo sets 1200 and announces 1500 as the old
        // height, redo the reverse.
        if (bottom > section->getHeight()) {
            m_newSectionHeight = bottom;
            m_oldSectionHeight = section->getHeight();
            height = m_newSectionHeight;
            announcedOld = m_oldSectionHeight;
        }
    } else if (heightsKept) {
        height = step == Step::undoing ? m_oldSectionHeight : m_newSectionHeight;
        announcedOld = step == Step::undoing ? m_newSectionHeight : m_oldSectionHeight;
    }
    // The views get one of two hints: the section's height if it is set, otherwise the grid's
    // rectangle from before the new layout. A `height` of -1 stands for no change.
    if (height >= 0) {
        RDSectionHeightChange change(*section, announcedOld);
        section->setHeight(height);
        report.updateViews(ViewHint::sectionHeight, &change);
    } else {
        RDObjectRectChange change(*grid, *section, before, false, false);
        report.updateViews(ViewHint::objectRect, &change);
    }
    report.setModified();
}

} // namespace zentyr
