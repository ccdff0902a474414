// The loosely typed arguments and results of automation members.
//
// These are strict where framework/Variant.h converts: each test accepts only the types that it names, held directly,
// by reference, or in a script's variable. A getter gives zero, or nothing, for a type that its test refuses.
#pragma once

#include "framework/Variant.h"
#include "support/dates/Dates.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

/// Whether a test also accepts an argument that is empty or was left out.
enum class Argument { required, optional };

/// VT_EMPTY or VT_ERROR: an optional argument that takes its default.
bool isAbsentVariant(const VARIANT& argument);

/// VT_I2 or VT_I4.
bool isIntegerVariant(const VARIANT& argument, Argument need = Argument::required);
/// An integer or VT_R8.
bool isNumberVariant(const VARIANT& argument, Argument need = Argument::required);
bool isDateVariant(const VARIANT& argument, Argument need = Argument::required);
bool isStringVariant(const VARIANT& argument, Argument need = Argument::required);
bool isBooleanVariant(const VARIANT& argument, Argument need = Argument::required);
bool isDispatchVariant(const VARIANT& argument, Argument need = Argument::required);
bool isUnknownVariant(const VARIANT& argument, Argument need = Argument::required);
/// An array of integers or variants, or a script's variable that is still empty.
bool isIntegerArrayVariant(const VARIANT& argument, Argument need = Argument::required);
/// An array of objects or variants, or a script's variable that is still empty.
bool isObjectArrayVariant(const VARIANT& argument, Argument need = Argument::required);

std::int32_t getIntegerFromVariant(const VARIANT& argument);
/// The low 16 bits.
std::int16_t getShortFromVariant(const VARIANT& argument);
double getDoubleFromVariant(const VARIANT& argument);
std::wstring getStringFromVariant(const VARIANT& argument);
bool getBooleanFromVariant(const VARIANT& argument);
/// Neither adds a reference.
IDispatch* getDispatchFromVariant(const VARIANT& argument);
IUnknown* getUnknownFromVariant(const VARIANT& argument);

/// To the nearest second. A time without a date gives day 0, and anything that is no date "none".
DateTime getDateTimeFromVariant(const VARIANT& argument);

/// "None" gives an empty variant. The years up to 99, which automation dates lack, are taken as those after 1900.
Variant variantFromDate(DayNumber day);
Variant variantFromTime(SecondOfDay second);
Variant variantFromDateTime(DayNumber day, SecondOfDay second);

/// Reads a one-dimensional array; an absent argument is an empty one. An element that is no integer ends the reading
/// with DISP_E_TYPEMISMATCH, and those before it stay in `values`.
HRESULT getIntegerArrayFromVariant(const VARIANT& argument, std::vector<std::int32_t>& values);
HRESULT getShortArrayFromVariant(const VARIANT& argument, std::vector<std::int16_t>& values);

/// An array of VT_I4 from index 0; no values give an empty variant.
Variant variantFromIntegerArray(std::span<const std::int32_t> values);

/// Connects a sink to an object's IPropertyNotifySink point, such as a font's, and disconnects it.
HRESULT adviseConnection(IUnknown& object, IUnknown* sink, DWORD& cookie);
HRESULT unadviseConnection(IUnknown& object, DWORD cookie);

} // namespace zentyr
