/*
 * Adapts the box page to lines, each of which is drawn by one side of a border: the top for a
 * horizontal line, the left for the others. Loading lets the base page fill in first and then sets
 * direction and style from those sides. The make functions read the page into copies, put back the
 * sides that a line does not use, and return a command only if something still differs.
 * m_horizontal, set on loading, decides the caption of the extend box and which sides are put
 * back.
 */
#include "ui/format-pages/VLineFormatPage.h"

#include "designer/commands/format/FormatObjectGroups.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "ui/format-dialogs/FormatControls.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/FormatPageMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The style that stands for lines that differ.
constexpr int mixedStyle = 5;

int lineStyleOf(const RDReportObject& object)
{
    const RDAdornmentType& border = object.getAdornment();
    const auto* line = dynamic_cast<const RDLineObject*>(&object);
    // A box fails the cast and is read by its left side, as a vertical line is.
    return static_cast<int>(line && line->isHorizontal() ? border.topLineStyle : border.leftLineStyle);
}

bool changes(const RDReportObjectFormat& format, const RDAdornmentType& border, const RDReportObjectFormat& oldFormat,
             const RDAdornmentType& oldBorder)
{
    return oldFormat.isChangedByOther(format) || oldBorder.isChangedByOther(border);
}

/// A line keeps one border line, which the command takes alone: the others are left as they were, so that a line's
/// OK without a change makes no command.
void keepOtherLines(RDAdornmentType& border, const RDAdornmentType& before, int horizontal)
{
    // With both directions present, top and left are each some line's own side, so nothing is put
    // back.
    if (horizontal == stateMixed)
        return;
    border.rightLineStyle = before.rightLineStyle;
    border.bottomLineStyle = before.bottomLineStyle;
    // A horizontal line keeps the new top style and gets its old left one back; a vertical line
    // does the reverse.
    if (horizontal == stateOn)
        border.leftLineStyle = before.leftLineStyle;
    else
        border.topLineStyle = before.topLineStyle;
}

} // namespace

VLineFormatPage::VLineFormatPage(StringId caption) : VBoxFormatPage(caption) {}

void VLineFormatPage::loadFromObject(const RDLineObject& line)
{
    VBoxFormatPage::loadFromObject(line);
    m_horizontal = line.isHorizontal() ? stateOn : stateOff;
    // Follows the base load, so that the style shown is that of the side this line uses.
    setStyleFromLine(lineStyleOf(line));
}

void VLineFormatPage::loadFromObjects(std::span<RDReportObject* const> objects,
                                      const RDReportObjectFormat& commonFormat, const RDAdornmentType& commonBorder)
{
    VBoxFormatPage::loadFromObjects(objects, commonFormat, commonBorder);
    int style = -1;
    // Here -1 means that no object has been taken yet; the first one sets both direction and
    // style.
    m_horizontal = -1;
    for (const RDReportObject* object : objects) {
        const auto* line = dynamic_cast<const RDLineObject*>(object);
        // A box counts as not horizontal, so a horizontal line together with a box makes the
        // direction mixed.
        const int horizontal = line && line->isHorizontal() ? stateOn : stateOff;
        const int own = lineStyleOf(*object);
        if (m_horizontal == -1) {
            m_horizontal = horizontal;
            style = own;
            continue;
        }
        if (horizontal != m_horizontal)
            m_horizontal = stateMixed;
        if (own != style)
            style = mixedStyle;
        // Once both are mixed, later objects cannot change the result. For a horizontal line of
        // style 1 and vertical ones of styles 1 and 2, the second object mixes the direction, the
        // third the style, and the loop ends.
        if (m_horizontal == stateMixed && style == mixedStyle)
            break;
    }
    // Differing styles are passed on as -1, which is also what an empty selection gives.
    setStyleFromLine(style == mixedStyle ? -1 : style);
}

BOOL VLineFormatPage::onInitDialog()
{
    // The base sets up its controls first; the lines below then adjust them for lines.
    VBoxFormatPage::onInitDialog();
    HWND page = handle();
    for (const int id : {boxFillCheck, boxCloseBorderCheck, boxFillGroup, boxShadowCheck, boxFillPicker})
        show(page, id, false);
    // The border picker is disabled only when the read-only state is on; a mixed state leaves it
    // enabled.
    enable(page, boxBorderPicker, m_readOnly != stateOn);
    // A mixed selection gets the caption for moving too, as one horizontal line is enough.
    if (m_horizontal != stateOff)
        setItemText(page, boxExtendCheck, loadString(FormatPageText::moveToBottom));
    return TRUE;
}

std::unique_ptr<CSCommand> VLineFormatPage::makeCommand(RDReportDocument& document, const RDLineObject& line) const
{
    RDReportObjectFormat format(line.getObjectFormat());
    RDAdornmentType border(line.getAdornment());
    const DrawingOption extend = getValues(format, border);
    // Must follow getValues, which writes the page's values into border, and come before the
    // comparison, or sides that the line does not use could count as changes.
    keepOtherLines(border, line.getAdornment(), m_horizontal);
    const bool extendChanges =
        extend != DrawingOption::keep && (extend == DrawingOption::on) != (m_originalExtend == stateOn);
    if (!changes(format, border, line.getObjectFormat(), line.getAdornment()) && !extendChanges)
        return nullptr;
    // The close-border control is hidden on this page, so that setting is passed as keep.
    return std::make_unique<RDFormatDrawingObjectCommand>(document, line, format, border, extend, DrawingOption::keep);
}

std::unique_ptr<CSCommand> VLineFormatPage::makeCommandForObjects(RDReportDocument& document,
                                                                  std::vector<RDReportObject*> objects,
                                                                  const RDReportObjectFormat& commonFormat,
                                                                  const RDAdornmentType& commonBorder) const
{
    RDReportObjectFormat format(commonFormat);
    RDAdornmentType border(commonBorder);
    const DrawingOption extend = getValues(format, border);
    // With a box in the selection the sides are not put back, because a box uses all four.
    const bool onlyLines = std::ranges::all_of(objects, [](const RDReportObject* object) { return object->isLine(); });
    if (onlyLines)
        keepOtherLines(border, commonBorder, m_horizontal);
    const bool extendChanges =
        extend != DrawingOption::keep && (extend == DrawingOption::on) != (m_originalExtend == stateOn);
    if (!changesFormat(commonFormat, format) && !changesFormat(commonBorder, border) && !extendChanges)
        return nullptr;
    // The objects are moved away last, after the test for lines has read them.
    return std::make_unique<RDFormatDrawingObjectsCommand>(document, std::move(objects), format, border, extend,
                                                           DrawingOption::keep);
}

} // namespace zentyr::ui
