/*
 * Adds the line style, fill, shadow and close border of boxes to the values that the base page
 * handles. The loads and `getValues` call the base first and then do the box's own part on the
 * same border. When the page becomes active it asks the Rounding page for its state, and round
 * corners then replace the close border and shadow with forced states. The saved copies of those
 * two values exist for that exchange.
 */
#include "ui/format-pages/VBoxShapeFormatPage.h"

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDBoxObject.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/FormatPageMessages.h"
#include "ui/format-pages/VRoundingFormatPage.h"

namespace zentyr::ui {
namespace {

using Border = RDAdornmentTypeInstance;
// Colours made with `RGB` have a zero top byte, so neither this marker nor `mixedFill` can be
// mistaken for one.
constexpr COLORREF noFill = 0xFFFFFFFF;
constexpr COLORREF mixedFill = 0xFF000000;

OptionBits bitOf(const RDFormatOptionsBase& format, const OptionAccess& access)
{
    return FormatControls::optionBit(format, access);
}

} // namespace

VBoxShapeFormatPage::VBoxShapeFormatPage(const VRoundingFormatPage& rounding)
    : VBoxFormatPage(FormatPageText::boxCaption), m_rounding(rounding)
{}

// `allShared` is for a single object, whose values count whatever its mask says. For a selection a
// clear bit means that the objects differ.
void VBoxShapeFormatPage::loadBorder(const RDAdornmentType& border, bool allShared)
{
    const auto shared = [&](const OptionAccess& access) {
        return allShared || border.hasOption(bitOf(border, access));
    };
    // The left side stands for the whole outline, because the page has one style for all four.
    setStyleFromLine(shared(option<&Border::leftLineStyle>) ? static_cast<int>(border.leftLineStyle) : -1);
    m_dropShadow = m_savedDropShadow =
        shared(option<&Border::dropShadow>) ? (border.dropShadow ? stateOn : stateOff) : stateMixed;
    if (shared(option<&Border::backColour>)) {
        // The "no fill" marker is copied as well, so an unfilled box starts with the marker as its
        // colour and `onFillClicked` replaces it when the fill is switched on.
        m_fillColour = border.backColour;
        m_fill = border.backColour != noFill ? stateOn : stateOff;
    } else {
        m_fillColour = mixedFill;
        m_fill = stateMixed;
    }
}

void VBoxShapeFormatPage::loadFromObject(const RDBoxObject& box)
{
    VBoxFormatPage::loadFromObject(box);
    // The object stores whether it is open at a page break, the page asks whether it is closed, so
    // the value is turned round.
    m_closeBorder = m_savedCloseBorder = m_originalCloseBorder = box.isOpenAtPageBreak() ? stateOff : stateOn;
    loadBorder(box.getAdornment(), true);
}

void VBoxShapeFormatPage::loadFromObjects(std::span<RDReportObject* const> objects,
                                          const RDReportObjectFormat& commonFormat, const RDAdornmentType& commonBorder)
{
    VBoxFormatPage::loadFromObjects(objects, commonFormat, commonBorder);
    // Found like the extend state in the base: empty until the first object, then compared. An
    // object that is not a box counts as open, so a closed box beside a line gives mixed.
    std::optional<bool> closed;
    m_closeBorder = stateOff;
    for (const RDReportObject* object : objects) {
        const auto* box = dynamic_cast<const RDBoxObject*>(object);
        const bool own = box && !box->isOpenAtPageBreak();
        if (closed && *closed != own) {
            m_closeBorder = stateMixed;
            break;
        }
        closed = own;
        m_closeBorder = own ? stateOn : stateOff;
    }
    // The saved copy is for giving the state back after rounding, the original for the caller;
    // both start from the finished result, mixed included.
    m_savedCloseBorder = m_originalCloseBorder = m_closeBorder;
    loadBorder(commonBorder, false);
}

DrawingOption VBoxShapeFormatPage::getValues(RDReportObjectFormat& format, RDAdornmentType& border,
                                             DrawingOption& closeBorder) const
{
    const DrawingOption extend = VBoxFormatPage::getValues(format, border);
    // Closing the border is not part of `RDAdornmentType`, so it leaves through the parameter,
    // with `keep` where the boxes differ.
    closeBorder = m_closeBorder == stateMixed ? DrawingOption::keep
                  : m_closeBorder == stateOn  ? DrawingOption::on
                                              : DrawingOption::off;
    const OptionBits shadow = bitOf(border, option<&Border::dropShadow>);
    // Mixed clears the shadow's bit and leaves the member alone; on and off both set the bit,
    // since off is a definite value too.
    border.setOptionMask(m_dropShadow == stateMixed ? border.getOptionMask() & ~shadow
                                                    : border.getOptionMask() | shadow);
    if (m_dropShadow != stateMixed)
        border.dropShadow = m_dropShadow == stateOn;
    const OptionBits back = bitOf(border, option<&Border::backColour>);
    COLORREF fill = m_fill == stateOff ? noFill : m_fillColour;
    // A colour that is still the marker counts as mixed, so the marker is not written into the
    // border as a colour. No fill, in contrast, is a definite value and is written.
    if (m_fill == stateMixed || fill == mixedFill) {
        border.setOptionMask(border.getOptionMask() & ~back);
    } else {
        border.backColour = fill;
        border.markOption(back);
    }
    return extend;
}

// A preview needs something definite to draw: a fill that is off or mixed is drawn as none, and a
// mixed width as 0.
BoxPreviewValues VBoxShapeFormatPage::getPreviewValues() const
{
    BoxPreviewValues values;
    values.borderColour = m_borderColour == mixedFill ? RGB(0, 0, 0) : m_borderColour;
    values.fillColour = m_fill != stateOn           ? noFill
                        : m_fillColour == mixedFill ? GetSysColor(COLOR_WINDOW)
                                                    : m_fillColour;
    values.lineWidth = m_lineWidth == mixedLineWidth ? 0 : m_lineWidth;
    return values;
}

// The rounding can have changed on the other page since the last visit, so its state is asked for
// again on each activation.
bool VBoxShapeFormatPage::onSetActive()
{
    HWND page = handle();
    switch (m_rounding.getRoundingState()) {
    case RoundingState::square:
        // Square corners force nothing, so the boxes are usable again unless the object is
        // read-only.
        enable(page, boxCloseBorderCheck, m_readOnly == stateOff);
        enable(page, boxShadowCheck, m_readOnly == stateOff);
        m_closeBorder = m_savedCloseBorder;
        m_dropShadow = m_savedDropShadow;
        m_heldForRounding = false;
        break;
    case RoundingState::rounded:
        // Kept once: on a later visit the boxes show the forced states, which are not the ones to give back.
        if (!m_heldForRounding) {
            m_savedCloseBorder = readTristate(page, boxCloseBorderCheck);
            m_savedDropShadow = readTristate(page, boxShadowCheck);
            m_heldForRounding = true;
        }
        // The forced states go into the members as well as the boxes, because `getValues` reads
        // the members.
        m_closeBorder = stateOn;
        m_dropShadow = stateOff;
        enable(page, boxCloseBorderCheck, false);
        enable(page, boxShadowCheck, false);
        break;
    // With differing corners there is no one state to force: both boxes are locked, and the
    // members and what is shown stay as they are.
    case RoundingState::mixed:
        enable(page, boxCloseBorderCheck, false);
        enable(page, boxShadowCheck, false);
        return true;
    }
    // Also resets the button style, so a box that was mixed becomes two-state while forced and
    // three-state again when mixed comes back.
    showTristate(page, boxCloseBorderCheck, m_closeBorder);
    showTristate(page, boxShadowCheck, m_dropShadow);
    return true;
}

} // namespace zentyr::ui
