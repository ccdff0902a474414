#include "support/com/VariantArguments.h"

#include "framework/ConnectionPoint.h"
#include "framework/SafeArray.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace zentyr {
namespace {

// An automation date counts days from this one. Its fraction is the time of day, even where the days are negative.
constexpr std::chrono::sys_days automationEpoch = std::chrono::year(1899) / std::chrono::December / 30;
constexpr double firstAutomationDay = -657434; // 1 January 100
constexpr double lastAutomationDay = 2958465;  // 31 December 9999
constexpr int lastTwoDigitYear = 99;
constexpr int centuryOfTwoDigitYears = 1900;

/// The type of what the argument holds or refers to. A null reference has none that any test accepts.
VARTYPE valueType(const VARIANT& argument)
{
    const VARIANT& value = dereference(argument);
    if ((value.vt & VT_BYREF) && !value.byref)
        return VT_NULL;
    return value.vt & ~VT_BYREF;
}

bool hasType(const VARIANT& argument, Argument need, std::initializer_list<int> types)
{
    return (need == Argument::optional && isAbsentVariant(argument)) || std::ranges::count(types, valueType(argument));
}

/// The value of an argument that is known to hold or refer to a `T`.
template <class T>
T valueOf(const VARIANT& argument)
{
    const VARIANT& value = dereference(argument);
    T result;
    std::memcpy(&result, value.vt & VT_BYREF ? value.byref : &value.llVal, sizeof(T));
    return result;
}

template <class T>
T valueIf(const VARIANT& argument, VARTYPE type)
{
    return valueType(argument) == type ? valueOf<T>(argument) : T{};
}

bool isEmptyVariable(const VARIANT& argument)
{
    return argument.vt == (VT_BYREF | VT_VARIANT) && valueType(argument) == VT_EMPTY;
}

/// The days from the epoch; 0, which stands for no date, for a day that automation cannot express.
int automationDay(DayNumber day)
{
    using namespace std::chrono;
    if (day < firstDayNumber || day > lastDayNumber)
        return 0;
    const CalendarDate date = dayNumberToDate(day);
    if (date.year < 0)
        return 0;
    const int fullYear = date.year <= lastTwoDigitYear ? date.year + centuryOfTwoDigitYears : date.year;
    return static_cast<int>((sys_days(year(fullYear) / date.month / date.day) - automationEpoch).count());
}

} // namespace

bool isAbsentVariant(const VARIANT& argument)
{
    return hasType(argument, Argument::required, {VT_EMPTY, VT_ERROR});
}

bool isIntegerVariant(const VARIANT& argument, Argument need)
{
    return hasType(argument, need, {VT_I2, VT_I4});
}

bool isNumberVariant(const VARIANT& argument, Argument need)
{
    return hasType(argument, need, {VT_R8, VT_I2, VT_I4});
}

bool isDateVariant(const VARIANT& argument, Argument need)
{
    return hasType(argument, need, {VT_DATE});
}

bool isStringVariant(const VARIANT& argument, Argument need)
{
    return hasType(argument, need, {VT_BSTR});
}

bool isBooleanVariant(const VARIANT& argument, Argument need)
{
    return hasType(argument, need, {VT_BOOL});
}

bool isDispatchVariant(const VARIANT& argument, Argument need)
{
    return hasType(argument, need, {VT_DISPATCH});
}

bool isUnknownVariant(const VARIANT& argument, Argument need)
{
    return hasType(argument, need, {VT_UNKNOWN});
}

bool isIntegerArrayVariant(const VARIANT& argument, Argument need)
{
    return isEmptyVariable(argument) ||
           hasType(argument, need, {VT_ARRAY | VT_VARIANT, VT_ARRAY | VT_I2, VT_ARRAY | VT_I4});
}

bool isObjectArrayVariant(const VARIANT& argument, Argument need)
{
    return isEmptyVariable(argument) || hasType(argument, need, {VT_ARRAY | VT_VARIANT, VT_ARRAY | VT_DISPATCH});
}

std::int32_t getIntegerFromVariant(const VARIANT& argument)
{
    return valueType(argument) == VT_I2 ? valueOf<SHORT>(argument) : valueIf<LONG>(argument, VT_I4);
}

std::int16_t getShortFromVariant(const VARIANT& argument)
{
    return static_cast<std::int16_t>(getIntegerFromVariant(argument));
}

double getDoubleFromVariant(const VARIANT& argument)
{
    return valueType(argument) == VT_R8 ? valueOf<double>(argument) : getIntegerFromVariant(argument);
}

std::wstring getStringFromVariant(const VARIANT& argument)
{
    return std::wstring(bstrView(valueIf<BSTR>(argument, VT_BSTR)));
}

bool getBooleanFromVariant(const VARIANT& argument)
{
    return valueIf<VARIANT_BOOL>(argument, VT_BOOL) != VARIANT_FALSE;
}

IDispatch* getDispatchFromVariant(const VARIANT& argument)
{
    return valueIf<IDispatch*>(argument, VT_DISPATCH);
}

IUnknown* getUnknownFromVariant(const VARIANT& argument)
{
    return valueIf<IUnknown*>(argument, VT_UNKNOWN);
}

DateTime getDateTimeFromVariant(const VARIANT& argument)
{
    if (!isDateVariant(argument))
        return {};
    double day = 0;
    double second = std::round(std::abs(std::modf(valueOf<DATE>(argument), &day)) * secondsPerDay);
    if (second == secondsPerDay) {
        second = 0;
        ++day;
    }
    // Written so that it also refuses a value that is not a number.
    if (!(day >= firstAutomationDay && day <= lastAutomationDay))
        return {};
    if (day == 0)
        return {0, static_cast<SecondOfDay>(second)};

    const std::chrono::year_month_day date(automationEpoch + std::chrono::days(static_cast<int>(day)));
    return {dateToDayNumber(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                            static_cast<int>(static_cast<unsigned>(date.day()))),
            static_cast<SecondOfDay>(second)};
}

Variant variantFromDate(DayNumber day)
{
    return variantFromDateTime(day, invalidTime);
}

Variant variantFromTime(SecondOfDay second)
{
    return variantFromDateTime(invalidDay, second);
}

Variant variantFromDateTime(DayNumber day, SecondOfDay second)
{
    if (day == invalidDay && second == invalidTime)
        return {};
    const int days = automationDay(day);
    const double fraction = second == invalidTime ? 0 : static_cast<double>(second) / secondsPerDay;
    return Variant::fromDate(days < 0 ? days - fraction : days + fraction);
}

HRESULT getIntegerArrayFromVariant(const VARIANT& argument, std::vector<std::int32_t>& values)
{
    values.clear();
    if (!isIntegerArrayVariant(argument, Argument::optional))
        return DISP_E_TYPEMISMATCH;
    SAFEARRAY* array = variantArray(argument);
    if (!array)
        return S_OK;
    if (array->cDims > 1)
        return DISP_E_TYPEMISMATCH;

    std::vector<Variant> elements;
    RETURN_IF_FAILED(readElements(array, valueType(argument) & VT_TYPEMASK, elements));
    for (const Variant& element : elements) {
        if (!isIntegerVariant(element))
            return DISP_E_TYPEMISMATCH;
        values.push_back(getIntegerFromVariant(element));
    }
    return S_OK;
}

HRESULT getShortArrayFromVariant(const VARIANT& argument, std::vector<std::int16_t>& values)
{
    std::vector<std::int32_t> integers;
    const HRESULT result = getIntegerArrayFromVariant(argument, integers);
    values.assign(integers.begin(), integers.end());
    return result;
}

Variant variantFromIntegerArray(std::span<const std::int32_t> values)
{
    if (values.empty())
        return {};
    SafeArray array(VT_I4, values.size());
    std::ranges::copy(values, array.data<LONG>().begin());
    return std::move(array).toVariant();
}

HRESULT adviseConnection(IUnknown& object, IUnknown* sink, DWORD& cookie)
{
    return connectSink(object, __uuidof(IPropertyNotifySink), sink, cookie);
}

HRESULT unadviseConnection(IUnknown& object, DWORD cookie)
{
    return disconnectSink(object, __uuidof(IPropertyNotifySink), cookie);
}

} // namespace zentyr
