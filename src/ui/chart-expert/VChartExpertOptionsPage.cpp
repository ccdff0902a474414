/*
 * Edits a chart's look: colours, data points, markers, sizes, viewing angle and legend. setStyle()
 * translates the style's codes into list positions in m_fields, showChoices() and
 * showKindControls() put these on the controls, and readControls() followed by store() takes them
 * back to the style when the page is left. The lists therefore work by position, and each table of
 * codes must match the order of its list of names. The chart's kind can change between visits, so
 * onSetActive() decides anew which controls are shown and enabled.
 */
#include "ui/chart-expert/VChartExpertOptionsPage.h"

#include "framework/ResourceStrings.h"
#include "model/chart/RDChartStyle.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartExpertMessages.h"

#include <algorithm>
#include <array>
#include <span>

namespace zentyr::ui {
namespace {

using namespace ChartOptionsText;

// Codes as the style stores them. Label and value together are 4, not 1 + 2, so they must be
// compared as whole values and not tested as bits.
constexpr int noPoints = 0, labelPoints = 1, valuePoints = 2, labelAndValuePoints = 4;
// Each is the position just past the named entries, 4 shapes and 3 placements, which is where
// showCustomEntry() appends "Custom".
constexpr int customMarkerShape = 4, customPlacement = 3;

// The first four codes belong to the four names in markerShapes. The fifth, 9, is at position 4
// and so appears as "Custom".
constexpr std::array<std::int32_t, 5> markerCodes{1, 4, 5, 8, 9};
// The codes fall as the size grows: position 0, the minimum, is 64 and position 4, the maximum, is
// 0.
constexpr std::array<std::int32_t, 5> pieSizes{64, 48, 32, 16, 0};
// Runs parallel to angles, whose order is not that of the codes: the fourth name, at position 3,
// stands for code 10. An entry added to one needs its partner at the same position in the other.
constexpr std::array<std::int32_t, 16> viewCodes{1, 3, 4, 10, 2, 5, 12, 6, 7, 8, 9, 11, 13, 14, 15, 16};

constexpr StringId markerSizes[] = {markerSmall, markerMediumSmall, markerMedium, markerMediumLarge, markerLarge};
constexpr StringId markerShapes[] = {shapeRectangle, shapeCircle, shapeDiamond, shapeTriangle};
constexpr StringId placements[] = {legendRight, legendLeft, legendBottom};
constexpr StringId layouts[] = {layoutPercentage, layoutAmount, layoutBoth, layoutNone};
constexpr StringId sizes[] = {sizeMinimum, sizeSmall, sizeAverage, sizeLarge, sizeMaximum};
constexpr StringId angles[] = {angleStandard,      angleFromTop,       angleDistorted,    angleDistortedStandard,
                               angleTallNarrow,    angleShortWide,     angleShorterWider, angleGroupsEye,
                               angleGroupEmphasis, angleFewSeries,     angleFewGroups,    angleThickGroups,
                               angleThickSeries,   angleThickStandard, angleBirdsEye,     angleMaxView};

// Turns a stored code into its list position, or into the given fallback when the code is not
// listed: pie size 32 gives 2, while 40 gives the fallback.
template <std::size_t count>
int positionOf(const std::array<std::int32_t, count>& codes, std::int32_t code, int otherwise)
{
    const auto found = std::ranges::find(codes, code);
    return found == codes.end() ? otherwise : static_cast<int>(found - codes.begin());
}

// The way back from position to code. A position outside the table, including -1 for no selection,
// gives the fallback.
template <std::size_t count>
std::int32_t codeAt(const std::array<std::int32_t, count>& codes, int position, std::int32_t otherwise)
{
    return position >= 0 && position < static_cast<int>(count) ? codes[static_cast<std::size_t>(position)] : otherwise;
}

// Emptying the list also drops its selection, so the caller has to select again. Positions carry
// the meaning, so the combo boxes must keep the order in which the names are added.
void fillFromStrings(HWND combo, std::span<const StringId> names)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const StringId name : names) {
        const std::wstring text = loadString(name);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

/// A list carries its "Custom" entry exactly while its value is the custom one.
void showCustomEntry(HWND combo, std::size_t listed, bool custom)
{
    // The entry count tells whether "Custom" is there already, so repeated calls neither add it
    // twice nor delete a named entry. With 4 named shapes, a count of 5 means it is present, at
    // index 4.
    const auto count = static_cast<std::size_t>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    if (custom && count == listed) {
        const std::wstring text = loadString(ChartExpertText::customNumberFormat);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    } else if (!custom && count > listed) {
        SendMessageW(combo, CB_DELETESTRING, listed, 0);
    }
}

// Gives -1 when nothing is selected, which callers raise to 0 before keeping it.
int chosenIn(HWND page, int id)
{
    return static_cast<int>(SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0));
}

void show(HWND page, std::initializer_list<int> ids, bool shown)
{
    for (const int id : ids)
        ShowWindow(GetDlgItem(page, id), shown ? SW_SHOW : SW_HIDE);
}

void enable(HWND page, std::initializer_list<int> ids, bool enabled)
{
    for (const int id : ids)
        EnableWindow(GetDlgItem(page, id), enabled);
}

bool checked(HWND page, int id)
{
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

} // namespace

VChartExpertOptionsPage::VChartExpertOptionsPage(ChartOptionsPageOwner* owner)
    : CSPropertyPage(chartOptionsPageTemplate), m_owner(owner)
{}

// Copies as many names as both sides have; surplus names are ignored and missing ones leave the
// old text. The names reach the list in fillLists(), so they must be set before the dialog is
// initialised.
void VChartExpertOptionsPage::setNumberFormatNames(std::span<const std::wstring> names)
{
    for (std::size_t at = 0; at < m_formatNames.size() && at < names.size(); ++at)
        m_formatNames[at] = names[at];
}

// Without a style the page behaves as for a bar chart.
std::int32_t VChartExpertOptionsPage::kind() const
{
    return m_style ? m_style->look().kind : ChartKind::bar;
}

bool VChartExpertOptionsPage::allowsLabels() const
{
    const std::int32_t type = kind();
    return type != ChartKind::threeDRiser && type != ChartKind::threeDSurface && type != ChartKind::stock &&
           type != ChartKind::gauge && type != ChartKind::gantt;
}

bool VChartExpertOptionsPage::allowsValues() const
{
    const std::int32_t type = kind();
    return type != ChartKind::threeDSurface && type != ChartKind::scatter && type != ChartKind::gauge;
}

// Loads m_fields from the style, bringing values that a list cannot show into its range. A null
// style leaves the fields as they were and makes store() do nothing. Before the dialog exists only
// the fields change, and onInitDialog() shows them later.
void VChartExpertOptionsPage::setStyle(RDChartStyle* style)
{
    m_style = style;
    if (!style)
        return;
    const ChartLook& look = style->look();
    ChartOptionsFields& fields = m_fields;
    fields.colourMode = look.graphColor != 0 ? 1 : 0;
    fields.dataPoints = look.dataPoint;
    fields.numberFormat = numberFormatPosition(look.dataValueNumberFormat);
    fields.transparent = look.graphOption != 0;
    fields.markerSize = std::clamp(look.markerSize, 0, 4);
    fields.markerShape = positionOf(markerCodes, look.markerShape, customMarkerShape);
    fields.pieSize = positionOf(pieSizes, look.pieSize, 3);
    fields.viewingAngle = positionOf(viewCodes, look.viewingAngle, 0);
    fields.barSize = std::clamp(look.barSize, 0, 4);
    fields.detach = look.sliceDetachment != 0;
    // The style holds one number for two controls: 0 is no detached slice, 1 the smallest and 2
    // the largest. A value of 2 thus gives detach and slice 1, and store() adds the 1 back.
    fields.slice = look.sliceDetachment == 2 ? 1 : 0;
    fields.legendShown = look.legendShown != 0;
    fields.placement = look.legendPosition >= 0 && look.legendPosition <= 3 ? look.legendPosition : customPlacement;
    fields.layout = std::clamp(look.legendLayout, 0, 3);
    if (m_initialised)
        showChoices();
}

// The lists must be filled before showChoices(), which selects entries by position.
BOOL VChartExpertOptionsPage::onInitDialog()
{
    const BOOL result = CSPropertyPage::onInitDialog();
    fillLists();
    m_initialised = true;
    showChoices();
    return result;
}

void VChartExpertOptionsPage::fillLists()
{
    HWND page = handle();
    fillNumberFormatList(GetDlgItem(page, chartOptionsNumberFormat), m_formatNames);
    fillFromStrings(GetDlgItem(page, chartOptionsMarkerSize), markerSizes);
    fillFromStrings(GetDlgItem(page, chartOptionsMarkerShape), markerShapes);
    fillFromStrings(GetDlgItem(page, chartOptionsPlacement), placements);
    fillFromStrings(GetDlgItem(page, chartOptionsLayout), layouts);
    fillFromStrings(GetDlgItem(page, chartOptionsBarSize), sizes);
}

// Puts m_fields on the controls. It also changes the fields: updateDataPoints() at the end reads
// the check boxes back, so a label or value that the chart's kind does not allow is dropped from
// m_fields.dataPoints. Label and value on a Gantt chart, code 4, become value alone, code 2.
void VChartExpertOptionsPage::showChoices()
{
    HWND page = handle();
    const ChartOptionsFields& fields = m_fields;
    CheckRadioButton(page, chartOptionsColour, chartOptionsBlackAndWhite,
                     fields.colourMode ? chartOptionsBlackAndWhite : chartOptionsColour);
    CheckDlgButton(page, chartOptionsShowLabel,
                   allowsLabels() && (fields.dataPoints == labelPoints || fields.dataPoints == labelAndValuePoints));
    CheckDlgButton(page, chartOptionsShowValue,
                   allowsValues() && (fields.dataPoints == valuePoints || fields.dataPoints == labelAndValuePoints));
    CheckDlgButton(page, chartOptionsTransparent, fields.transparent);
    CheckDlgButton(page, chartOptionsDetach, fields.detach);
    CheckRadioButton(page, chartOptionsSmallest, chartOptionsLargest,
                     fields.slice ? chartOptionsLargest : chartOptionsSmallest);
    CheckDlgButton(page, chartOptionsShowLegend, fields.legendShown);
    // The "Custom" entries have to be added or removed before the selections below, because a
    // position past the end of a list would select nothing.
    showCustomEntry(GetDlgItem(page, chartOptionsNumberFormat), listedNumberFormats,
                    fields.numberFormat == customFormatPosition);
    showCustomEntry(GetDlgItem(page, chartOptionsMarkerShape), std::size(markerShapes),
                    fields.markerShape == customMarkerShape);
    showCustomEntry(GetDlgItem(page, chartOptionsPlacement), std::size(placements),
                    fields.placement == customPlacement);
    SendDlgItemMessageW(page, chartOptionsNumberFormat, CB_SETCURSEL, static_cast<WPARAM>(fields.numberFormat), 0);
    SendDlgItemMessageW(page, chartOptionsMarkerSize, CB_SETCURSEL, static_cast<WPARAM>(fields.markerSize), 0);
    SendDlgItemMessageW(page, chartOptionsMarkerShape, CB_SETCURSEL, static_cast<WPARAM>(fields.markerShape), 0);
    SendDlgItemMessageW(page, chartOptionsPlacement, CB_SETCURSEL, static_cast<WPARAM>(fields.placement), 0);
    SendDlgItemMessageW(page, chartOptionsLayout, CB_SETCURSEL, static_cast<WPARAM>(fields.layout), 0);
    SendDlgItemMessageW(page, chartOptionsBarSize, CB_SETCURSEL, static_cast<WPARAM>(fields.barSize), 0);
    enable(page, {chartOptionsSmallest, chartOptionsLargest}, fields.detach);
    enable(page, {chartOptionsShowLabel}, allowsLabels());
    enable(page, {chartOptionsShowValue}, allowsValues());
    updateDataPoints();
}

// A number format matters only while values are shown. Without them the field and the list go back
// to the first entry and "Custom" is removed, so ticking the value box again does not bring the
// former format back.
void VChartExpertOptionsPage::enableNumberFormat()
{
    const bool values =
        (m_fields.dataPoints == valuePoints || m_fields.dataPoints == labelAndValuePoints) && allowsValues();
    if (!values) {
        m_fields.numberFormat = 0;
        showCustomEntry(GetDlgItem(handle(), chartOptionsNumberFormat), listedNumberFormats, false);
        SendDlgItemMessageW(handle(), chartOptionsNumberFormat, CB_SETCURSEL, 0, 0);
    }
    enable(handle(), {chartOptionsFormatLabel, chartOptionsNumberFormat}, values);
}

// Derives the data point code from the two check boxes, which are the source here and not the
// field. It runs on each click, from showChoices() and from readControls().
void VChartExpertOptionsPage::updateDataPoints()
{
    HWND page = handle();
    const bool bubble = kind() == ChartKind::bubble;
    bool label = checked(page, chartOptionsShowLabel);
    const bool value = checked(page, chartOptionsShowValue);
    // A bubble's value is read beside its label.
    if (bubble && value && !label) {
        CheckDlgButton(page, chartOptionsShowLabel, BST_CHECKED);
        label = true;
    }
    // While a bubble chart shows its value the label box is locked on; unticking the value frees
    // it again but leaves it ticked.
    enable(page, {chartOptionsShowLabel}, allowsLabels() && !(bubble && value));
    m_fields.dataPoints = label && value ? labelAndValuePoints : label ? labelPoints : value ? valuePoints : noPoints;
    enableNumberFormat();
}

// Shows the controls that suit the chart's kind. One combo box serves both the viewing angle and
// the pie size, so its entries, selection and caption are replaced together.
void VChartExpertOptionsPage::showKindControls()
{
    HWND page = handle();
    const ChartLook* look = m_style ? &m_style->look() : nullptr;
    const std::int32_t type = kind();
    enable(page, {chartOptionsColour, chartOptionsBlackAndWhite}, type != ChartKind::custom);
    // Hidden first and shown again below for a single pie or a funnel only, so that a change of
    // kind leaves no stale layout list.
    show(page, {chartOptionsLayoutLabel, chartOptionsLayout}, false);
    const bool threeD = look && look->isThreeDChart();
    const bool pie = look && look->isPieChart();
    const bool singlePie = look && look->isSinglePieChart();
    HWND sizeLabel = GetDlgItem(page, chartOptionsSizeLabel);
    // A 3-D chart takes the combo box for its angle even if it is a pie as well. For other charts
    // it keeps its old entries but is hidden.
    if (threeD) {
        fillFromStrings(GetDlgItem(page, chartOptionsSize), angles);
        SendDlgItemMessageW(page, chartOptionsSize, CB_SETCURSEL, static_cast<WPARAM>(m_fields.viewingAngle), 0);
        SetWindowTextW(sizeLabel, loadString(viewingAngleLabel).c_str());
    } else if (pie) {
        fillFromStrings(GetDlgItem(page, chartOptionsSize), sizes);
        SendDlgItemMessageW(page, chartOptionsSize, CB_SETCURSEL, static_cast<WPARAM>(m_fields.pieSize), 0);
        SetWindowTextW(sizeLabel, loadString(pieSizeLabel).c_str());
    }
    SetDlgItemTextW(page, chartOptionsBarSizeLabel, loadString(barSizeLabel).c_str());
    show(page, {chartOptionsSizeLabel, chartOptionsSize}, threeD || pie);
    show(page, {chartOptionsBarSizeLabel, chartOptionsBarSize}, type == ChartKind::bar);
    show(page, {chartOptionsDetach, chartOptionsSmallest, chartOptionsLargest}, singlePie);
    if (singlePie || type == ChartKind::funnel)
        show(page, {chartOptionsLayoutLabel, chartOptionsLayout}, true);
    // Follows the showing of the layout list, which is enabled only together with the legend.
    enableLegend();
}

// A 3-D chart has no legend choices at all; otherwise placement and layout follow the legend box.
// The box itself is read, so the state is right before m_fields catches up.
void VChartExpertOptionsPage::enableLegend()
{
    HWND page = handle();
    const bool threeD = m_style && m_style->look().isThreeDChart();
    enable(page, {chartOptionsShowLegend}, !threeD);
    enable(page, {chartOptionsPlacementLabel, chartOptionsPlacement, chartOptionsLayoutLabel, chartOptionsLayout},
           !threeD && checked(page, chartOptionsShowLegend));
}

// Colours can be formatted only in colour mode and with an owner that permits it. The
// black-and-white button is read directly, since m_fields.colourMode changes only in
// readControls().
void VChartExpertOptionsPage::updateFormatButton()
{
    const bool colour = !checked(handle(), chartOptionsBlackAndWhite);
    EnableWindow(GetDlgItem(handle(), chartOptionsFormat), colour && m_owner && m_owner->canFormatColours());
    InvalidateRect(GetDlgItem(handle(), chartOptionsFormat), nullptr, TRUE);
}

bool VChartExpertOptionsPage::onSetActive()
{
    // The kind may have been changed on another page since the last visit, so both the choices and
    // the visible controls are set again.
    showChoices();
    showKindControls();
    // The owner gets its turn before updateFormatButton(), which asks it whether colours can be
    // formatted.
    if (m_owner)
        m_owner->checkColourHighlighting();
    updateFormatButton();
    return CSPropertyPage::onSetActive();
}

// Takes the controls into m_fields. Before the dialog is initialised there is nothing to read, and
// the values from setStyle() must survive. Pie size and viewing angle are missing here because
// they share a combo box; handleMessage() records them as they are chosen.
void VChartExpertOptionsPage::readControls()
{
    if (!m_initialised)
        return;
    HWND page = handle();
    ChartOptionsFields& fields = m_fields;
    fields.colourMode = checked(page, chartOptionsBlackAndWhite) ? 1 : 0;
    // Must come before the number format is read, as it sets that list to its first entry when no
    // values are shown.
    updateDataPoints();
    fields.numberFormat = std::max(chosenIn(page, chartOptionsNumberFormat), 0);
    fields.transparent = checked(page, chartOptionsTransparent);
    fields.markerSize = std::max(chosenIn(page, chartOptionsMarkerSize), 0);
    fields.markerShape = std::max(chosenIn(page, chartOptionsMarkerShape), 0);
    fields.barSize = std::max(chosenIn(page, chartOptionsBarSize), 0);
    fields.detach = checked(page, chartOptionsDetach);
    fields.slice = checked(page, chartOptionsLargest) ? 1 : 0;
    fields.legendShown = checked(page, chartOptionsShowLegend);
    fields.placement = std::max(chosenIn(page, chartOptionsPlacement), 0);
    fields.layout = std::max(chosenIn(page, chartOptionsLayout), 0);
}

// Writes m_fields to the style, turning positions back into codes. It also works if the page was
// never opened, as the fields then still hold what setStyle() read.
void VChartExpertOptionsPage::store()
{
    if (!m_style)
        return;
    ChartLook& look = m_style->look();
    const ChartOptionsFields& fields = m_fields;
    look.graphOption = fields.transparent ? 1 : 0;
    look.legendShown = fields.legendShown ? 1 : 0;
    look.legendPosition = fields.placement;
    look.graphColor = fields.colourMode;
    // Black and white discards the highlighting items for good: switching back to colour does not
    // restore them here.
    if (fields.colourMode == 1)
        m_style->setHighlightingItems({});
    // Once the page has shown its controls, what they show is the chart's, no data points included.
    if (m_initialised) {
        look.dataPoint = fields.dataPoints;
        // A position without a code of its own gives a negative number, and the style then keeps
        // the format it has.
        if (const std::int32_t code = numberFormatCode(fields.numberFormat); code >= 0)
            look.dataValueNumberFormat = code;
    }
    look.markerShape = codeAt(markerCodes, fields.markerShape, look.markerShape);
    m_style->setMarkerSize(fields.markerSize);
    // Only what applies to the kind is written. A 3-D chart keeps its stored pie size, legend
    // layout, detached slice and bar size, and any other chart keeps its viewing angle.
    if (look.isThreeDChart()) {
        look.viewingAngle = codeAt(viewCodes, fields.viewingAngle, 0);
    } else {
        m_style->setPieSize(codeAt(pieSizes, fields.pieSize, look.pieSize));
        look.legendLayout = fields.layout;
        // With detach on, slice 0 is stored as 1 and slice 1 as 2; with it off, 0 is stored
        // whichever slice is selected.
        look.sliceDetachment = fields.detach ? fields.slice + 1 : 0;
        m_style->setBarSize(fields.barSize);
    }
}

// Reading comes first, or store() would write the choices from before the user's last changes.
void VChartExpertOptionsPage::saveControls()
{
    readControls();
    store();
}

// Leaving the page saves it, so what is shown next works with the style as chosen here.
bool VChartExpertOptionsPage::onKillActive()
{
    saveControls();
    return CSPropertyPage::onKillActive();
}

// Clicks mostly adjust which controls are enabled, and the fields follow in readControls(). The
// data point boxes, the size list and the bar size update m_fields at once.
bool VChartExpertOptionsPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        bool handled = true;
        if (code == BN_CLICKED && (id == chartOptionsShowLabel || id == chartOptionsShowValue))
            updateDataPoints();
        else if (code == BN_CLICKED && id == chartOptionsDetach)
            enable(handle(), {chartOptionsSmallest, chartOptionsLargest}, checked(handle(), chartOptionsDetach));
        else if (code == BN_CLICKED && id == chartOptionsShowLegend)
            enableLegend();
        else if (code == BN_CLICKED && (id == chartOptionsColour || id == chartOptionsBlackAndWhite))
            updateFormatButton();
        else if (code == BN_CLICKED && id == chartOptionsFormat) {
            if (m_owner)
                m_owner->formatColours();
            updateFormatButton();
        } else if (code == CBN_SELCHANGE && id == chartOptionsSize) {
            // The same list means an angle or a pie size depending on the chart, so the position
            // goes to the matching field and the other one keeps its value.
            const int chosen = std::max(chosenIn(handle(), chartOptionsSize), 0);
            (m_style && m_style->look().isThreeDChart() ? m_fields.viewingAngle : m_fields.pieSize) = chosen;
        } else if (code == CBN_SELCHANGE && id == chartOptionsBarSize) {
            m_fields.barSize = std::max(chosenIn(handle(), chartOptionsBarSize), 0);
        } else {
            handled = false;
        }
        if (handled) {
            result = 0;
            return true;
        }
    }
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
