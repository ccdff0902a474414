/*
 * Keeps the outline, fill and option values of drawing objects in plain members between the
 * objects and the dialog. A load call fills the members before the dialog exists, and
 * `onInitDialog` then shows them. The check boxes and the style list are read back in
 * `doDataExchange`, while the width and the two colours change as their messages arrive.
 * `getValues` works from the members alone, so the controls must have been taken before it is
 * called. Wherever objects differ, a marker travels through the page and ends as a cleared option
 * bit, which leaves that value to the objects.
 */
#include "ui/format-pages/VBoxFormatPage.h"

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDDrawingObject.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/FormatPageMessages.h"

#include <algorithm>
#include <optional>

namespace zentyr::ui {
namespace {

using Border = RDAdornmentTypeInstance;
using Format = RDReportObjectFormatInstance;

/// The width buttons, a tenth of a point's width a button from a hairline up.
constexpr int widthButtons[] = {boxWidthHairline, boxWidthHalf,    boxWidthOne,   boxWidthOneHalf,
                                boxWidthTwo,      boxWidthTwoHalf, boxWidthThree, boxWidthThreeHalf};
// In the order of `widthButtons`: `showWidth` uses one index, the width divided by `widthStep`,
// for both arrays.
constexpr StringId widthNames[] = {FormatPageText::widthHairline,    FormatPageText::widthHalfPoint,
                                   FormatPageText::widthOnePoint,    FormatPageText::widthOneAndHalfPoints,
                                   FormatPageText::widthTwoPoints,   FormatPageText::widthTwoAndHalfPoints,
                                   FormatPageText::widthThreePoints, FormatPageText::widthThreeAndHalfPoints};
// Ten twips are half a point, so a button's index times this is its width: index 3 gives 30 twips,
// one and a half points.
constexpr Twips widthStep = 10;
/// The list leaves out the double line: its entries are none, single, dashed and dotted.
constexpr int firstPatternIndex = 2;
// The picker's own "no colour" value stands for border colours that differ, so it can go to the
// picker as it is.
constexpr COLORREF mixedPickerColour = noPickerColour;

OptionBits bitOf(const RDFormatOptionsBase& format, const OptionAccess& access)
{
    return FormatControls::optionBit(format, access);
}

// Changes the given bits and leaves the rest of the mask alone. A cleared bit says that the member
// beside it holds no common value, which is how `loadFromObjects` reads it too.
void setBit(RDFormatOptionsBase& format, OptionBits bit, bool on)
{
    format.setOptionMask(on ? format.getOptionMask() | bit : format.getOptionMask() & ~bit);
}

void fillStyles(HWND page)
{
    // The exchange can fill the list again, so the old entries go first or they would appear
    // twice.
    SendDlgItemMessageW(page, boxStyleList, CB_RESETCONTENT, 0, 0);
    // The order is the meaning of `m_styleIndex`: 0 none, 1 single, 2 dashed, 3 dotted.
    // `setStyleFromLine` and `getValues` convert by it.
    for (const StringId name :
         {FormatPageText::lineNone, FormatPageText::lineSingle, FormatPageText::lineDashed, FormatPageText::lineDotted})
        addComboText(page, boxStyleList, name);
}

} // namespace

void showTristate(HWND page, int id, int value)
{
    // The style comes before the state, because a two-state box cannot take the indeterminate
    // state. A box that starts as on or off becomes two-state, so the user cannot click it into
    // "mixed".
    SendDlgItemMessageW(page, id, BM_SETSTYLE, value == stateMixed ? BS_AUTO3STATE : BS_AUTOCHECKBOX, TRUE);
    CheckDlgButton(page, id, value == stateMixed ? BST_INDETERMINATE : value == stateOn ? BST_CHECKED : BST_UNCHECKED);
}

int readTristate(HWND page, int id)
{
    const UINT state = IsDlgButtonChecked(page, id);
    return state == BST_INDETERMINATE ? stateMixed : state == BST_CHECKED ? stateOn : stateOff;
}

VBoxFormatPage::VBoxFormatPage(StringId caption) : CSPropertyPage(boxFormatTemplate)
{
    setTitle(loadString(caption));
}

// Turns a line style into a list index by closing the gap of the double line: 0 and 1 stay, 2
// becomes 1, 3 becomes 2 and 4 becomes 3. A negative style means that none is shared and gives -1.
void VBoxFormatPage::setStyleFromLine(int style)
{
    // A double line shows, and is kept, as a single one.
    m_styleIndex = style < 0 ? -1 : style < firstPatternIndex ? style : style - 1;
}

// With a single object all values are known, so nothing here becomes mixed. The line style, fill,
// shadow and close border are not read here; the box page loads them after calling this.
void VBoxFormatPage::loadFromObject(const RDDrawingObject& object)
{
    const RDReportObjectFormat& format = object.getObjectFormat();
    const RDAdornmentType& border = object.getAdornment();
    m_extend = m_originalExtend = object.isExtendToBottomOfSection() ? stateOn : stateOff;
    m_lineWidth = border.lineWidth;
    m_borderColour = border.borderColour;
    // The page asks about suppressing, the format stores visibility, so the value is turned round
    // here and back again in `getValues`.
    m_suppress = format.visible ? stateOff : stateOn;
    m_lock = format.lockPositionAndSize ? stateOn : stateOff;
    m_readOnly = format.readOnly ? stateOn : stateOff;
    m_repeat = format.repeatOnHorizontalPages ? stateOn : stateOff;
}

// The common format and border carry a mask bit for a value that the selection shares. Extending
// to the bottom is a property of the drawing object and has no such bit, so it is compared object
// by object.
void VBoxFormatPage::loadFromObjects(std::span<RDReportObject* const> objects, const RDReportObjectFormat& format,
                                     const RDAdornmentType& border)
{
    // Empty until the first object has been seen, so that the first one is not compared with a
    // made-up value.
    std::optional<bool> extend;
    m_extend = stateOff;
    for (const RDReportObject* object : objects) {
        const auto* drawing = dynamic_cast<const RDDrawingObject*>(object);
        // An object that is not a drawing object counts as not extended. One extended box and one
        // field therefore give on, then mixed.
        const bool own = drawing && drawing->isExtendToBottomOfSection();
        if (extend && *extend != own) {
            m_extend = stateMixed;
            break;
        }
        extend = own;
        m_extend = own ? stateOn : stateOff;
    }
    // Taken after the loop so that a mixed start is remembered as mixed; an empty selection gives
    // off.
    m_originalExtend = m_extend;
    m_lineWidth = border.hasOption(bitOf(border, option<&Border::lineWidth>)) ? border.lineWidth : mixedLineWidth;
    m_borderColour =
        border.hasOption(bitOf(border, option<&Border::borderColour>)) ? border.borderColour : mixedPickerColour;
    // With the bit clear the member's value means nothing, so it is not looked at.
    const auto tristate = [&](const OptionAccess& access, bool value) {
        return format.hasOption(bitOf(format, access)) ? (value ? stateOn : stateOff) : stateMixed;
    };
    m_suppress = tristate(option<&Format::visible>, !format.visible);
    m_lock = tristate(option<&Format::lockPositionAndSize>, format.lockPositionAndSize);
    m_readOnly = tristate(option<&Format::readOnly>, format.readOnly);
    m_repeat = tristate(option<&Format::repeatOnHorizontalPages>, format.repeatOnHorizontalPages);
}

// The reverse of the loads: a definite value is written and its bit set, a mixed one clears the
// bit and leaves the member as it was.
DrawingOption VBoxFormatPage::getValues(RDReportObjectFormat& format, RDAdornmentType& border) const
{
    // The page has one style list for the whole outline, so the four sides are marked and written
    // together.
    const OptionBits lines =
        bitOf(border, option<&Border::leftLineStyle>) | bitOf(border, option<&Border::rightLineStyle>) |
        bitOf(border, option<&Border::topLineStyle>) | bitOf(border, option<&Border::bottomLineStyle>);
    if (m_styleIndex < 0) {
        setBit(border, lines, false);
    } else {
        // Opens the gap of the double line again: index 1 stays 1, 2 becomes 3 and 3 becomes 4.
        // Style 2 never comes out of this.
        const auto style = static_cast<LineStyle>(m_styleIndex < firstPatternIndex ? m_styleIndex : m_styleIndex + 1);
        border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = style;
        setBit(border, lines, true);
    }
    setBit(border, bitOf(border, option<&Border::lineWidth>), m_lineWidth != mixedLineWidth);
    if (m_lineWidth != mixedLineWidth)
        border.lineWidth = m_lineWidth;
    setBit(border, bitOf(border, option<&Border::borderColour>), m_borderColour != mixedPickerColour);
    if (m_borderColour != mixedPickerColour)
        border.borderColour = m_borderColour;
    // Works for the yes-or-no options: the bit follows whether the state is definite, and the
    // member is written only then.
    const auto take = [&](const OptionAccess& access, int value, bool& member) {
        setBit(format, bitOf(format, access), value != stateMixed);
        if (value != stateMixed)
            member = value == stateOn;
    };
    // Starts from the present value, so a mixed state writes back what was there.
    bool visible = format.visible;
    // Suppress on becomes visible off and the reverse; mixed has no opposite and is passed on
    // unchanged.
    take(option<&Format::visible>,
         m_suppress == stateMixed ? stateMixed
         : m_suppress == stateOn  ? stateOff
                                  : stateOn,
         visible);
    format.visible = visible;
    take(option<&Format::lockPositionAndSize>, m_lock, format.lockPositionAndSize);
    take(option<&Format::readOnly>, m_readOnly, format.readOnly);
    take(option<&Format::repeatOnHorizontalPages>, m_repeat, format.repeatOnHorizontalPages);
    // Neither the format nor the border has a place for this option, so it goes back as the
    // result, with `keep` for a mixed state.
    return m_extend == stateMixed ? DrawingOption::keep : m_extend == stateOn ? DrawingOption::on : DrawingOption::off;
}

// Loading deals with the style list alone, as `onInitDialog` sets the check boxes. Saving leaves
// out the width and the colours, which `handleMessage` keeps up to date.
Status VBoxFormatPage::doDataExchange(DataExchange& exchange)
{
    HWND page = handle();
    if (!exchange.saving()) {
        fillStyles(page);
        selectCombo(page, boxStyleList, m_styleIndex);
        return Status::ok;
    }
    m_styleIndex = comboIndex(page, boxStyleList);
    for (const auto& [id, value] : {std::pair{boxShadowCheck, &m_dropShadow},
                                    {boxCloseBorderCheck, &m_closeBorder},
                                    {boxFillCheck, &m_fill},
                                    {boxSuppressCheck, &m_suppress},
                                    {boxExtendCheck, &m_extend},
                                    {boxLockCheck, &m_lock},
                                    {boxReadOnlyCheck, &m_readOnly},
                                    {boxRepeatCheck, &m_repeat}})
        *value = readTristate(page, id);
    return Status::ok;
}

BOOL VBoxFormatPage::onInitDialog()
{
    HWND page = handle();
    static_cast<void>(m_borderPicker.subclassItem(page, boxBorderPicker));
    static_cast<void>(m_fillPicker.subclassItem(page, boxFillPicker));
    CSPropertyPage::onInitDialog();
    // The boxes must show the members before `onFillClicked` runs, because it reads `m_fill` back
    // from its box.
    for (const auto& [id, value] : {std::pair{boxShadowCheck, m_dropShadow},
                                    {boxCloseBorderCheck, m_closeBorder},
                                    {boxFillCheck, m_fill},
                                    {boxSuppressCheck, m_suppress},
                                    {boxExtendCheck, m_extend},
                                    {boxLockCheck, m_lock},
                                    {boxReadOnlyCheck, m_readOnly},
                                    {boxRepeatCheck, m_repeat}})
        showTristate(page, id, value);
    onFillClicked();
    m_borderPicker.setColour(m_borderColour);
    // Their values still go back to the objects.
    show(page, boxLockCheck, false);
    show(page, boxReadOnlyCheck, false);
    // Needs the style list filled and selected, since the list decides whether the width buttons
    // are enabled.
    showWidth();
    return TRUE;
}

void VBoxFormatPage::showWidth()
{
    HWND page = handle();
    // A width of 30 checks button 3, and 35 checks it too because the division rounds down. A
    // width of 80 or more matches no button, and neither does the -1 for mixed widths.
    const int chosen = m_lineWidth == mixedLineWidth ? -1 : m_lineWidth / widthStep;
    for (int at = 0; at < static_cast<int>(std::size(widthButtons)); ++at)
        CheckDlgButton(page, widthButtons[at], at == chosen ? BST_CHECKED : BST_UNCHECKED);
    // True for none and single, and also for -1, so a selection with different styles can still be
    // given a common width.
    const bool takesWidth = comboIndex(page, boxStyleList) < firstPatternIndex;
    for (const int id : widthButtons)
        enable(page, id, takesWidth && m_readOnly == stateOff);
    // As an unsigned number the mixed marker becomes a huge step, so the one comparison with the
    // number of names also covers it and leaves the label empty.
    const auto step = static_cast<std::uint32_t>(m_lineWidth) / widthStep;
    setItemText(page, boxWidthLabel, step < std::size(widthNames) ? loadString(widthNames[step]) : std::wstring());
}

void VBoxFormatPage::onFillClicked()
{
    HWND page = handle();
    m_fill = readTristate(page, boxFillCheck);
    if (m_fill == stateOn) {
        // The window's colour until the user picks another.
        if (m_fillColour == 0xFFFFFFFF || m_fillColour == mixedPickerColour)
            m_fillColour = GetSysColor(COLOR_WINDOW);
        m_fillPicker.setColour(m_fillColour);
    } else {
        // Switching off forgets the colour, so switching on again starts from the window's colour.
        // A mixed fill keeps what it has.
        if (m_fill == stateOff)
            m_fillColour = 0xFFFFFFFF;
        m_fillPicker.setColour(noPickerColour);
    }
    show(page, boxFillPicker, m_fill == stateOn);
}

// The update has to come first: `showWidth` enables the buttons by `m_readOnly`, which still holds
// the old state until the boxes are read.
void VBoxFormatPage::takeControls()
{
    updateData(true);
    showWidth();
}

bool VBoxFormatPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The picker sends its control id in `lParam` and the new colour in `wParam`; the colour goes
    // straight into the member, as the exchange does not read pickers.
    if (message == messageNumber(ColourPickerMessage::colourChanged) &&
        (lParam == boxBorderPicker || lParam == boxFillPicker)) {
        (lParam == boxBorderPicker ? m_borderColour : m_fillColour) = static_cast<COLORREF>(wParam);
        result = 0;
        return true;
    }
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) {
            HWND page = handle();
            const auto button = std::ranges::find(widthButtons, id);
            if (id == boxStyleList && code == CBN_SELCHANGE) {
                // A pattern goes back to a hairline, the one width it is drawn with.
                if (comboIndex(page, boxStyleList) >= firstPatternIndex)
                    m_lineWidth = 0;
                showWidth();
            } else if (button != std::end(widthButtons) && code == BN_CLICKED) {
                // The position in the array gives the width: the fifth button, index 4, sets 40
                // twips, which is two points.
                m_lineWidth = static_cast<Twips>((button - std::begin(widthButtons)) * widthStep);
                // A pattern is drawn a hairline wide: a wider line is a single one.
                if (m_lineWidth > 0 && comboIndex(page, boxStyleList) >= firstPatternIndex)
                    selectCombo(page, boxStyleList, 1);
                // Runs after the list may have changed to single, so the buttons are enabled for
                // the new style.
                showWidth();
            } else if (id == boxFillCheck && code == BN_CLICKED) {
                onFillClicked();
            } else if (id == boxReadOnlyCheck && code == BN_CLICKED) {
                takeControls();
            }
        }))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
