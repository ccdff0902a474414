/*
 * Moves axis settings between a chart style and a dialog, with the same code for flat and
 * three-dimensional charts. loadFromStyle copies the style into m_fields, doDataExchange shows
 * them, readControls takes the window back into them, and storeToStyle writes them to the style,
 * so readControls has to come before storeToStyle. The dialogs differ in their tables: a layout
 * names the gridlines and axes of the style, and binding rows tie check boxes, lists and radio
 * buttons to fields. Minimum, maximum and division count have no binding row and are handled one
 * by one.
 */
#include "ui/chart-expert/VChartAxesDialog.h"

#include "framework/ResourceStrings.h"
#include "model/chart/RDChartStyle.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartExpertMessages.h"

#include <algorithm>
#include <cwchar>

namespace zentyr::ui {
namespace {

using Fields = ChartAxesFields;

constexpr ControlBinding<Fields> axesRows[] = {
    {chartAxesFirstMajor, ControlKind::check, bound<Fields, &Fields::firstMajor>},
    {chartAxesFirstMinor, ControlKind::check, bound<Fields, &Fields::firstMinor>},
    {chartAxesSecondMajor, ControlKind::check, bound<Fields, &Fields::secondMajor>},
    {chartAxesSecondMinor, ControlKind::check, bound<Fields, &Fields::secondMinor>},
    {chartAxesThirdMajor, ControlKind::check, bound<Fields, &Fields::thirdMajor>},
    {chartAxesThirdMinor, ControlKind::check, bound<Fields, &Fields::thirdMinor>},
};

/// The rows of a data axis, by the fields it shows.
constexpr ControlBinding<Fields> dataRows[] = {
    {chartAxesDataAutoScale, ControlKind::check, bound<Fields, &Fields::dataAutoScale>},
    {chartAxesDataAutoRange, ControlKind::check, bound<Fields, &Fields::dataAutoRange>},
    {chartAxesDataFormat, ControlKind::choice, bound<Fields, &Fields::dataFormat>},
    {chartAxesDataAutomatic, ControlKind::radio, bound<Fields, &Fields::dataDivisions>},
};
constexpr ControlBinding<Fields> flatData2Rows[] = {
    {chartAxesData2AutoScale, ControlKind::check, bound<Fields, &Fields::data2AutoScale>},
    {chartAxesData2AutoRange, ControlKind::check, bound<Fields, &Fields::data2AutoRange>},
    {chartAxesData2Format, ControlKind::choice, bound<Fields, &Fields::data2Format>},
    {chartAxesData2Automatic, ControlKind::radio, bound<Fields, &Fields::data2Divisions>},
};
/// The three-dimensional dialog's one data axis stands where the flat one has its second.
constexpr ControlBinding<Fields> threeDDataRows[] = {
    {chartAxesData2AutoScale, ControlKind::check, bound<Fields, &Fields::dataAutoScale>},
    {chartAxesData2AutoRange, ControlKind::check, bound<Fields, &Fields::dataAutoRange>},
    {chartAxesData2Format, ControlKind::choice, bound<Fields, &Fields::dataFormat>},
    {chartAxesData2Automatic, ControlKind::radio, bound<Fields, &Fields::dataDivisions>},
};

// Joins binding tables at compile time and deduces their lengths, so a row added to one of them
// needs no count changed here.
template <std::size_t... sizes>
constexpr auto joined(const ControlBinding<Fields> (&... parts)[sizes])
{
    std::array<ControlBinding<Fields>, (sizes + ...)> all{};
    // The fold below runs from left to right and moves this on after each copy: the parts of
    // flatRows start at 0, 6 and 10.
    std::size_t at = 0;
    ((std::copy(std::begin(parts), std::end(parts), all.begin() + static_cast<std::ptrdiff_t>(at)), at += sizes), ...);
    return all;
}

constexpr auto flatRows = joined(axesRows, dataRows, flatData2Rows);
constexpr auto threeDRows = joined(axesRows, threeDDataRows);

constexpr DataAxisControls flatDataAxis{chartAxesDataAutoScale, chartAxesDataAutoRange, chartAxesDataMinimum,
                                        chartAxesDataMaximum,   chartAxesDataFormat,    chartAxesDataAutomatic,
                                        chartAxesDataManual,    chartAxesDataCount,     false};
constexpr DataAxisControls flatData2Axis{chartAxesData2AutoScale, chartAxesData2AutoRange, chartAxesData2Minimum,
                                         chartAxesData2Maximum,   chartAxesData2Format,    chartAxesData2Automatic,
                                         chartAxesData2Manual,    chartAxesData2Count,     true};
// The control ids are those of the flat dialog's second axis, but the closing false makes fieldsOf
// pick the first axis's fields, as threeDDataRows does. The two must agree, or one axis would be
// spread over two sets of fields.
constexpr DataAxisControls threeDDataAxis{chartAxesData2AutoScale, chartAxesData2AutoRange, chartAxesData2Minimum,
                                          chartAxesData2Maximum,   chartAxesData2Format,    chartAxesData2Automatic,
                                          chartAxesData2Manual,    chartAxesData2Count,     false};

// Controls and style axes run in parallel: the controls at an index show the style axis at the
// same index, so both arrays of a layout need the same length and order.
constexpr DataAxisControls flatAxes[] = {flatDataAxis, flatData2Axis};
constexpr ValueAxis flatStyleAxes[] = {ValueAxis::data, ValueAxis::data2};
constexpr DataAxisControls threeDAxes[] = {threeDDataAxis};
constexpr ValueAxis threeDStyleAxes[] = {ValueAxis::data};

// The gridlines stand in the order of gridlineFields. The third pair of check boxes is therefore
// the second data axis here, and the only data axis in threeDLayout.
const ChartAxesLayout flatLayout{
    chartAxesTemplate,
    {&ChartLook::groupAxisGridline, &ChartLook::dataAxisGridline, &ChartLook::data2AxisGridline},
    flatAxes,
    flatStyleAxes};
const ChartAxesLayout threeDLayout{
    chartAxes3DTemplate,
    {&ChartLook::groupAxisGridline, &ChartLook::seriesAxisGridline, &ChartLook::dataAxisGridline},
    threeDAxes,
    threeDStyleAxes};

/// The controls of the flat dialog's second data axis, its labels among them.
constexpr int secondDataAxisControls[] = {
    chartAxesData2RowLabel, chartAxesData2ValuesLabel, chartAxesData2DivisionsLabel, chartAxesThirdMajor,
    chartAxesThirdMinor,    chartAxesData2AutoScale,   chartAxesData2AutoRange,      chartAxesData2Minimum,
    chartAxesData2Maximum,  chartAxesData2Format,      chartAxesData2Automatic,      chartAxesData2Manual,
    chartAxesData2Count,
};

/// A gridline code is twice the major flag and the minor flag.
constexpr std::int32_t gridlineCode(bool major, bool minor)
{
    // Major alone gives 2, minor alone 1 and both 3; loadFromStyle tests the same two bits.
    return (major ? 2 : 0) + (minor ? 1 : 0);
}

// The gridline rows of the fields, in the layout's order.
constexpr std::array<std::pair<bool Fields::*, bool Fields::*>, 3> gridlineFields{{
    {&Fields::firstMajor, &Fields::firstMinor},
    {&Fields::secondMajor, &Fields::secondMinor},
    {&Fields::thirdMajor, &Fields::thirdMinor},
}};

// Pointers to the fields of one data axis, so that loading, storing and enabling are written once
// and serve both axes.
struct AxisFields
{
    bool Fields::* autoRange;
    bool Fields::* autoScale;
    int Fields::* format;
    int Fields::* divisions;
    double Fields::* minimum;
    double Fields::* maximum;
    int Fields::* count;
};
constexpr AxisFields firstAxisFields{&Fields::dataAutoRange, &Fields::dataAutoScale, &Fields::dataFormat,
                                     &Fields::dataDivisions, &Fields::dataMinimum,   &Fields::dataMaximum,
                                     &Fields::dataCount};
constexpr AxisFields secondAxisFields{&Fields::data2AutoRange, &Fields::data2AutoScale, &Fields::data2Format,
                                      &Fields::data2Divisions, &Fields::data2Minimum,   &Fields::data2Maximum,
                                      &Fields::data2Count};

const AxisFields& fieldsOf(const DataAxisControls& axis)
{
    return axis.second ? secondAxisFields : firstAxisFields;
}

std::span<const ControlBinding<Fields>> rowsOf(const ChartAxesLayout& layout)
{
    // The spans point to tables that last as long as the program, so the dialog may keep them.
    return layout.templateId == chartAxes3DTemplate ? std::span<const ControlBinding<Fields>>(threeDRows)
                                                    : std::span<const ControlBinding<Fields>>(flatRows);
}

} // namespace

VChartAxesSettingsDialog::VChartAxesSettingsDialog(const ChartAxesLayout& layout, HWND parent)
    : CSDialog(layout.templateId, parent), m_layout(layout), m_controls(rowsOf(layout))
{
    m_controls.load(m_fields);
}

// A shorter list replaces only as many names as it has, and surplus names are ignored. Call it
// before the window is created, since onInitDialog fills the lists from these names.
void VChartAxesSettingsDialog::setNumberFormatNames(std::span<const std::wstring> names)
{
    for (std::size_t at = 0; at < m_formatNames.size() && at < names.size(); ++at)
        m_formatNames[at] = names[at];
}

// Remembers the style for storeToStyle. With null the fields keep their values, and a later
// storeToStyle does nothing.
void VChartAxesSettingsDialog::loadFromStyle(RDChartStyle* style)
{
    m_style = style;
    if (!style)
        return;
    const ChartLook& look = style->look();
    for (std::size_t row = 0; row < gridlineFields.size(); ++row) {
        const std::int32_t code = look.*m_layout.gridlines[row];
        m_fields.*gridlineFields[row].first = (code & 2) != 0;
        m_fields.*gridlineFields[row].second = (code & 1) != 0;
    }
    for (std::size_t at = 0; at < m_layout.dataAxes.size(); ++at) {
        const AxisRange& range = look.axis(m_layout.styleAxes[at]);
        const AxisFields& fields = fieldsOf(m_layout.dataAxes[at]);
        m_fields.*fields.autoRange = range.autoRange;
        m_fields.*fields.autoScale = range.autoScale;
        // Code 9 becomes position 3. An unknown code becomes -1, which storeToStyle translates to
        // -1 again and so leaves the style's code alone.
        m_fields.*fields.format = numberFormatPosition(range.numberFormat);
        // Also the index of the radio button: 0 is automatic, 1 manual. A method other than 1
        // counts as automatic.
        m_fields.*fields.divisions = range.divisionMethod == 1 ? 1 : 0;
        m_fields.*fields.minimum = range.minimum;
        m_fields.*fields.maximum = range.maximum;
        m_fields.*fields.count = range.divisionNumber;
    }
    // The bindings take over the new fields before updateData sends them to the window; the other
    // way round it would show the old ones.
    m_controls.load(m_fields);
    if (handle())
        updateData(false);
}

// Brings m_fields up to date with the window, and leaves them alone when there is none. The
// numbers are read here because the exchange at the end covers only the bound controls. An empty
// count box reads as 0 and is raised to 1.
void VChartAxesSettingsDialog::readControls()
{
    if (!handle())
        return;
    for (const DataAxisControls& axis : m_layout.dataAxes) {
        minimumOf(axis) = readNumber(axis.minimum);
        maximumOf(axis) = readNumber(axis.maximum);
        // A chart divides its axis at least once.
        countOf(axis) =
            std::clamp(static_cast<int>(GetDlgItemInt(handle(), axis.count, nullptr, FALSE)), 1, mostDivisions);
    }
    updateData(true);
}

// Works from m_fields without a look at the window, so an edit counts only once it has been read
// into them.
void VChartAxesSettingsDialog::storeToStyle() const
{
    if (!m_style)
        return;
    ChartLook& look = m_style->look();
    for (std::size_t row = 0; row < gridlineFields.size(); ++row)
        look.*m_layout.gridlines[row] =
            gridlineCode(m_fields.*gridlineFields[row].first, m_fields.*gridlineFields[row].second);
    for (std::size_t at = 0; at < m_layout.dataAxes.size(); ++at) {
        AxisRange& range = look.axis(m_layout.styleAxes[at]);
        const AxisFields& fields = fieldsOf(m_layout.dataAxes[at]);
        range.autoRange = m_fields.*fields.autoRange;
        range.autoScale = m_fields.*fields.autoScale;
        // A code that the list has no place for stays as it was.
        if (const std::int32_t code = numberFormatCode(m_fields.*fields.format); code >= 0)
            range.numberFormat = code;
        range.divisionMethod = m_fields.*fields.divisions;
        range.minimum = m_fields.*fields.minimum;
        range.maximum = m_fields.*fields.maximum;
        range.divisionNumber = m_fields.*fields.count;
    }
}

BOOL VChartAxesSettingsDialog::onInitDialog()
{
    for (const DataAxisControls& axis : m_layout.dataAxes) {
        HWND formats = GetDlgItem(handle(), axis.format);
        // The lists are filled before the base class runs, because a choice can be selected only
        // when its entry is there.
        fillNumberFormatList(formats, m_formatNames);
        // The extra entry goes behind the names, at the position that code 8 translates to. It
        // depends on the fields at this moment, so the style has to be loaded before the window is
        // created.
        if (m_fields.*fieldsOf(axis).format == customFormatPosition) {
            const std::wstring custom = loadString(ChartExpertText::customNumberFormat);
            SendMessageW(formats, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(custom.c_str()));
        }
    }
    // The edits are handed out in order, minimum then maximum for each axis: four in the flat
    // dialog, two in the three-dimensional one. One that cannot be subclassed is passed over.
    auto edit = m_rangeEdits.begin();
    for (const DataAxisControls& axis : m_layout.dataAxes)
        for (const int id : {axis.minimum, axis.maximum})
            if (edit != m_rangeEdits.end())
                ignoreStatus((edit++)->subclassItem(handle(), id));
    const BOOL result = CSDialog::onInitDialog();
    for (const DataAxisControls& axis : m_layout.dataAxes)
        enableAxis(axis);
    return result;
}

Status VChartAxesSettingsDialog::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(m_controls.exchange(exchange));
    // Saving ends here, as readControls and onControl read the numbers themselves.
    if (exchange.saving()) {
        m_controls.applyTo(m_fields);
        return Status::ok;
    }
    for (const DataAxisControls& axis : m_layout.dataAxes) {
        showNumber(axis.minimum, minimumOf(axis));
        showNumber(axis.maximum, maximumOf(axis));
        SetDlgItemInt(handle(), axis.count, static_cast<UINT>(countOf(axis)), FALSE);
    }
    return Status::ok;
}

bool VChartAxesSettingsDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) { onControl(id, code); }))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

void VChartAxesSettingsDialog::onControl(int id, int code)
{
    for (const DataAxisControls& axis : m_layout.dataAxes) {
        if ((id == axis.automatic || id == axis.manual) && code == BN_CLICKED) {
            // Only the count box reacts at once; the divisions field changes when the controls are
            // next read.
            EnableWindow(GetDlgItem(handle(), axis.count), id == axis.manual);
        } else if (id == axis.autoRange && code == BN_CLICKED) {
            // enableAxis goes by m_fields and not by the check box, so the click has to be read
            // into them first.
            readControls();
            enableAxis(axis);
        } else if (id == axis.minimum && code == EN_CHANGE) {
            // Followed at every keystroke: a minimum typed above the maximum takes the maximum
            // along.
            minimumOf(axis) = readNumber(axis.minimum);
            if (maximumOf(axis) < minimumOf(axis)) {
                maximumOf(axis) = minimumOf(axis);
                showNumber(axis.maximum, maximumOf(axis));
            }
        } else if (id == axis.maximum && code == EN_KILLFOCUS) {
            // Read only when the box loses the focus. Checked at every keystroke, typing 150 over
            // a minimum of 100 would pass through 1 and pull the minimum down to 1.
            maximumOf(axis) = readNumber(axis.maximum);
            if (maximumOf(axis) < minimumOf(axis)) {
                minimumOf(axis) = maximumOf(axis);
                // Setting the text of a single-line edit box sends EN_CHANGE, so the branch for
                // the minimum runs again and takes the value as shown. It ends there, because no
                // branch answers EN_CHANGE of the maximum.
                showNumber(axis.minimum, minimumOf(axis));
            }
        } else if (id == axis.count && code == EN_KILLFOCUS) {
            const auto typed = static_cast<int>(GetDlgItemInt(handle(), axis.count, nullptr, FALSE));
            countOf(axis) = std::clamp(typed, 1, mostDivisions);
            // The text is rewritten only when the clamp changed it: 0 becomes 1, while a count in
            // range stays as typed.
            if (countOf(axis) != typed)
                SetDlgItemInt(handle(), axis.count, static_cast<UINT>(countOf(axis)), FALSE);
        }
    }
}

// With the automatic range on, minimum, maximum and format are disabled and the automatic scale is
// enabled; with it off, the reverse. The count box depends on manual divisions alone.
void VChartAxesSettingsDialog::enableAxis(const DataAxisControls& axis)
{
    const AxisFields& fields = fieldsOf(axis);
    const bool autoRange = m_fields.*fields.autoRange;
    for (const int id : {axis.minimum, axis.maximum, axis.format})
        EnableWindow(GetDlgItem(handle(), id), !autoRange);
    EnableWindow(GetDlgItem(handle(), axis.autoScale), autoRange);
    EnableWindow(GetDlgItem(handle(), axis.count), m_fields.*fields.divisions == 1);
}

void VChartAxesSettingsDialog::showNumber(int id, double value) const
{
    wchar_t text[64]{};
    // The box holds two decimals: 0.126 is shown as 0.13, and readNumber then returns 0.13.
    std::swprintf(text, std::size(text), L"%.2f", value);
    SetDlgItemTextW(handle(), id, text);
}

double VChartAxesSettingsDialog::readNumber(int id) const
{
    const std::wstring text = windowText(GetDlgItem(handle(), id));
    // Takes the number at the start of the text: "12abc" gives 12, and an empty box gives 0.
    return std::wcstod(text.c_str(), nullptr);
}

// Like the two methods after it, returns a reference into m_fields, so an assignment to the result
// changes the field.
double& VChartAxesSettingsDialog::minimumOf(const DataAxisControls& axis)
{
    return m_fields.*fieldsOf(axis).minimum;
}

double& VChartAxesSettingsDialog::maximumOf(const DataAxisControls& axis)
{
    return m_fields.*fieldsOf(axis).maximum;
}

int& VChartAxesSettingsDialog::countOf(const DataAxisControls& axis)
{
    return m_fields.*fieldsOf(axis).count;
}

VChartAxesDialog::VChartAxesDialog(HWND parent) : VChartAxesSettingsDialog(flatLayout, parent) {}

// Changes only what is seen: storeToStyle still writes the second axis's fields while its controls
// are hidden. The window has to exist by then.
void VChartAxesDialog::showSecondDataAxis(int showCommand) const
{
    for (const int id : secondDataAxisControls)
        ShowWindow(GetDlgItem(handle(), id), showCommand);
}

VChartAxes3DDialog::VChartAxes3DDialog(HWND parent) : VChartAxesSettingsDialog(threeDLayout, parent) {}

} // namespace zentyr::ui
