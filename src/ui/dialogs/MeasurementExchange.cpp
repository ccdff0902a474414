/*
 * Moves lengths and numbers between dialog controls and data, and checks them when saving. The ddx
 * functions fill a control or parse it, according to the direction of the exchange; the ddv
 * functions do nothing while filling and compare the value already read while saving, so they are
 * called after their ddx partner. Lengths stay in twips and meet the user's unit only at the
 * control and in range messages. Text that does not parse fails the exchange and leaves the
 * caller's value unchanged.
 */
#include "ui/dialogs/MeasurementExchange.h"

#include "support/strings/NumberText.h"
#include "ui/UiMessages.h"

#include <array>
#include <cmath>

namespace zentyr::ui {

namespace {

constexpr int twipsPerInch = 1440;
// An inch is 2.54 centimetres, so the exact figure is 566.93; a whole number is used instead.
constexpr int twipsPerCentimetre = 567;
constexpr int floatPrecision = 3;
constexpr int doublePrecision = 7;
constexpr int measurementDecimals = 2;
// How much of a control's text a number exchange reads, and of a numeric field the check judges.
constexpr std::size_t numberTextLimit = 31;
constexpr std::size_t numericFieldLimit = 9;

MeasurementUnitSource unitSource = nullptr;

// Rounds to `precision` decimals with halves going up: 1.0625 at three decimals becomes 1063 /
// 1000, which is 1.063.
double roundTo(double value, int precision)
{
    const double scale = std::trunc(std::pow(10.0, precision));
    return std::floor(scale * value + 0.5) / scale;
}

// Only the copy is cut; the control keeps its full text.
std::wstring limitedText(HWND control, std::size_t limit)
{
    std::wstring text = windowText(control);
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// The common path of `ddxFloat` and `ddxDouble`. A field for which `prepareControl` gives no
// control is passed over as a success, with the value untouched.
Status exchangeNumber(DataExchange& exchange, int id, double& value, int precision, bool fixed)
{
    HWND control = exchange.prepareControl(id);
    if (!control)
        return Status::ok;
    if (!exchange.saving()) {
        const std::wstring text =
            formatNumberLocale(roundTo(value, precision), precision, fixed ? Notation::fixed : Notation::general);
        SetWindowTextW(control, text.c_str());
        return Status::ok;
    }
    bool ok = false;
    const double read = parseNumberLocale(limitedText(control, numberTextLimit), ok);
    if (!ok)
        return exchange.failWith(enterNumber);
    value = read;
    return Status::ok;
}

Status rangeFailure(DataExchange& exchange, double minimum, double maximum, int precision)
{
    const std::wstring low = formatNumberLocale(roundTo(minimum, precision), precision, Notation::general);
    const std::wstring high = formatNumberLocale(roundTo(maximum, precision), precision, Notation::general);
    return exchange.failWith(enterNumberBetween, std::array<MessageInsert, 2>{low, high});
}

} // namespace

void installMeasurementUnitSource(MeasurementUnitSource source)
{
    unitSource = source;
}

MeasurementUnit getMeasurementUnits()
{
    return unitSource ? unitSource() : MeasurementUnit::inches;
}

int twipsPerUnit(MeasurementUnit unit)
{
    return unit == MeasurementUnit::inches ? twipsPerInch : twipsPerCentimetre;
}

Status ddxMeasurement(DataExchange& exchange, int id, std::int32_t& twips)
{
    HWND control = exchange.prepareControl(id);
    if (!control)
        return Status::ok;
    // The factor is a double so that the division below keeps its fraction: 720 twips are 0.5
    // inches, not 0.
    const double factor = twipsPerUnit(getMeasurementUnits());
    if (!exchange.saving()) {
        const std::wstring text = formatNumberLocale(twips / factor, measurementDecimals, Notation::fixed);
        SetWindowTextW(control, text.c_str());
        return Status::ok;
    }
    bool ok = false;
    const double value = parseNumberLocale(windowText(control), ok);
    if (!ok)
        return exchange.failWith(enterNumber);
    twips = static_cast<std::int32_t>(std::trunc(factor * value + 0.5));
    return Status::ok;
}

Status ddvMeasurement(DataExchange& exchange, std::int32_t twips, std::int32_t minimum, std::int32_t maximum)
{
    // The exact comparison in twips comes first, so a length inside its bounds passes whatever the
    // rounding below does to them.
    if (!exchange.saving() || (twips >= minimum && twips <= maximum))
        return Status::ok;
    const double factor = twipsPerUnit(getMeasurementUnits());
    // The bounds are rounded to the two decimals that the control shows, so that a bound typed as
    // shown is accepted. A minimum of 500 twips shows as 0.88 centimetres; typing 0.88 gives 499
    // twips, which fails the test above but is 0.8801 centimetres and passes this one.
    const double low = std::floor(minimum / factor * 100 + 0.5) / 100;
    const double high = std::floor(maximum / factor * 100 + 0.5) / 100;
    return ddvNumberRange(exchange, twips / factor, low, high);
}

Status ddxMeasurementUnitsLabel(DataExchange& exchange, int id)
{
    HWND control = exchange.prepareControl(id);
    // The label is output only, so saving never reads it.
    if (!control || exchange.saving())
        return Status::ok;
    const StringId label = getMeasurementUnits() == MeasurementUnit::inches ? inchesLabel : centimetresLabel;
    SetWindowTextW(control, fillTemplate(label, {}).value_or(std::wstring()).c_str());
    return Status::ok;
}

Status ddxFloat(DataExchange& exchange, int id, float& value, bool fixed)
{
    double number = value;
    // A failure returns here, before the assignment, so the float keeps its old value.
    RETURN_IF_ERROR(exchangeNumber(exchange, id, number, floatPrecision, fixed));
    value = static_cast<float>(number);
    return Status::ok;
}

Status ddxDouble(DataExchange& exchange, int id, double& value, bool fixed)
{
    return exchangeNumber(exchange, id, value, doublePrecision, fixed);
}

Status ddvFloatRange(DataExchange& exchange, float value, float minimum, float maximum)
{
    // The test asks for being inside the range rather than outside it, so a NaN fails too.
    if (!exchange.saving() || (minimum <= value && value <= maximum))
        return Status::ok;
    return rangeFailure(exchange, minimum, maximum, floatPrecision);
}

Status ddvNumberRange(DataExchange& exchange, double value, double minimum, double maximum)
{
    if (!exchange.saving() || (minimum <= value && value <= maximum))
        return Status::ok;
    return rangeFailure(exchange, minimum, maximum, doublePrecision);
}

// Signs, spaces and digit grouping are refused: with a point as separator "12.5" and "." pass,
// while "-3" and "1.2.3" do not.
bool isNumericText(std::wstring_view text)
{
    const wchar_t separator = localeDecimalSeparator();
    bool separatorSeen = false;
    for (wchar_t character : text) {
        if (character >= L'0' && character <= L'9')
            continue;
        if (character != separator || separatorSeen)
            return false;
        separatorSeen = true;
    }
    return true;
}

bool validateNumericField(HWND dialog, int id, std::wstring_view replacement)
{
    // A dialog without this control has nothing to check, which counts as valid.
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return true;
    if (isNumericText(limitedText(control, numericFieldLimit)))
        return true;
    MessageBeep(MB_OK);
    // The view need not end in a null character, which the call needs, so it is copied into a
    // string.
    SetWindowTextW(control, std::wstring(replacement).c_str());
    return false;
}

} // namespace zentyr::ui
