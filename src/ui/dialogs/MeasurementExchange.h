// Exchange helpers for the designer's layout dialogs: lengths kept in twips but shown in the user's units, numbers
// with a fixed precision and the locale's decimal separator, range checks with the bounds in the user's units, and a
// check that an edit box holds a plain number.
//
//     RETURN_IF_ERROR(ddxMeasurement(exchange, widthId, width));            // 1440 twips shows "1.00" in inches
//     RETURN_IF_ERROR(ddvMeasurement(exchange, width, 720, 31680));         // "... between 0.5 and 22."
#pragma once

#include "ui/dialogs/DataExchange.h"

#include <cstdint>
#include <string_view>

namespace zentyr::ui {

enum class MeasurementUnit { inches, centimetres };

/// Which unit lengths are shown in; installed by the owner of the default field formats, inches without one.
using MeasurementUnitSource = MeasurementUnit (*)();
void installMeasurementUnitSource(MeasurementUnitSource source);
MeasurementUnit getMeasurementUnits();
/// Twips in one unit: 1440 an inch, 567 a centimetre.
int twipsPerUnit(MeasurementUnit unit);

Status ddxMeasurement(DataExchange& exchange, int id, std::int32_t& twips);
Status ddvMeasurement(DataExchange& exchange, std::int32_t twips, std::int32_t minimum, std::int32_t maximum);
Status ddxMeasurementUnitsLabel(DataExchange& exchange, int id);

/// Three decimals (or significant digits without `fixed`) for a float, seven for a double.
Status ddxFloat(DataExchange& exchange, int id, float& value, bool fixed);
Status ddxDouble(DataExchange& exchange, int id, double& value, bool fixed);
Status ddvFloatRange(DataExchange& exchange, float value, float minimum, float maximum);
Status ddvNumberRange(DataExchange& exchange, double value, double minimum, double maximum);

/// Digits with at most one decimal separator (the locale's); the empty text counts.
bool isNumericText(std::wstring_view text);
/// True when the control is empty or holds a plain number (judged on its first nine characters); otherwise beeps,
/// puts the replacement into it and gives false.
bool validateNumericField(HWND dialog, int id, std::wstring_view replacement);

} // namespace zentyr::ui
