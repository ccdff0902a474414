/*
 * Joins two format pages and turns what they hold into a single command. An init function loads
 * both pages before adding them. A make function then copies the starting format and border, lets
 * the pages write into the copies, and compares the result with the start; when nothing differs it
 * returns null.
 */
#include "ui/format-pages/VFormatBoxSheet.h"

#include "designer/commands/format/FormatObjectGroups.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "ui/format-dialogs/FormatControls.h"
#include "framework/ResourceStrings.h"
#include "model/objects/RDBoxObject.h"
#include "ui/format-dialogs/FormatDialogMessages.h"

namespace zentyr::ui {
namespace {

// A keep is no change, and neither is a choice equal to the present state: off against false gives
// false, on against false gives true.
bool optionChanges(DrawingOption option, bool original)
{
    return option != DrawingOption::keep && (option == DrawingOption::on) != original;
}

// A mixed original has no single value to match, so on and off both count as changes there.
bool optionChanges(DrawingOption option, int original)
{
    return option != DrawingOption::keep &&
           (original == stateMixed || (option == DrawingOption::on) != (original == stateOn));
}

} // namespace

VFormatBoxSheet::VFormatBoxSheet(HWND parent) : CSPropertySheet(loadString(formatEditorCaption), parent)
{
    // m_rounding is built before m_box, so its link back can be set only here, once both exist.
    m_rounding.setBoxPage(m_box);
}

void VFormatBoxSheet::addPages()
{
    addPage(m_box);
    addPage(m_rounding);
}

void VFormatBoxSheet::initForObject(const RDBoxObject& box)
{
    m_box.loadFromObject(box);
    m_rounding.loadFromObject(box);
    addPages();
}

void VFormatBoxSheet::initForObjects(std::span<RDReportObject* const> objects, const RDReportObjectFormat& commonFormat,
                                     const RDAdornmentType& commonBorder)
{
    m_box.loadFromObjects(objects, commonFormat, commonBorder);
    m_rounding.loadFromObjects(commonBorder);
    addPages();
}

std::unique_ptr<CSCommand> VFormatBoxSheet::makeCommand(RDReportDocument& document, const RDBoxObject& box) const
{
    RDReportObjectFormat format(box.getObjectFormat());
    RDAdornmentType border(box.getAdornment());
    DrawingOption closeBorder = DrawingOption::keep;
    const DrawingOption extend = m_box.getValues(format, border, closeBorder);
    // The rounding page is read second because a true return must override whatever the box page
    // put in closeBorder.
    if (m_rounding.getValues(border))
        closeBorder = DrawingOption::on;
    // The box stores the opposite flag, open at page breaks, hence the negation: on for an open
    // box compares true with false and makes a command.
    if (!box.getObjectFormat().isChangedByOther(format) && !box.getAdornment().isChangedByOther(border) &&
        !optionChanges(extend, box.isExtendToBottomOfSection()) &&
        !optionChanges(closeBorder, !box.isOpenAtPageBreak()))
        return nullptr;
    return std::make_unique<RDFormatDrawingObjectCommand>(document, box, format, border, extend, closeBorder);
}

std::unique_ptr<CSCommand> VFormatBoxSheet::makeCommandForObjects(RDReportDocument& document,
                                                                  std::vector<RDReportObject*> objects,
                                                                  const RDReportObjectFormat& commonFormat,
                                                                  const RDAdornmentType& commonBorder) const
{
    RDReportObjectFormat format(commonFormat);
    RDAdornmentType border(commonBorder);
    DrawingOption closeBorder = DrawingOption::keep;
    const DrawingOption extend = m_box.getValues(format, border, closeBorder);
    if (m_rounding.getValues(border))
        closeBorder = DrawingOption::on;
    // Compared with the common values the pages were loaded with, not with each object's own.
    if (!changesFormat(commonFormat, format) && !changesFormat(commonBorder, border) &&
        !optionChanges(extend, m_box.originalExtend()) && !optionChanges(closeBorder, m_box.originalCloseBorder()))
        return nullptr;
    return std::make_unique<RDFormatDrawingObjectsCommand>(document, std::move(objects), format, border, extend,
                                                           closeBorder);
}

} // namespace zentyr::ui
