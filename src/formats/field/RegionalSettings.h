// What a locale says about numbers, dates and times, read once so that formatting a value never asks the platform. The
// default field formats own it.
#pragma once

#include "formats/field/RDFieldFormat.h"

#include <windows.h>

#include <array>
#include <map>
#include <string>

namespace zentyr {

/// The values are those that the designer's options store.
enum class UnitOfMeasure : std::int32_t { inches = 2, centimetres = 3 };

/// A name that could not be read is empty.
struct DateNames
{
    std::array<std::wstring, 12> shortMonths;
    std::array<std::wstring, 12> longMonths;
    std::array<std::wstring, 7> shortDays; ///< From Monday.
    std::array<std::wstring, 7> longDays;
};

class RegionalSettings
{
public:
    explicit RegionalSettings(LCID locale);

    LCID getLocale() const { return m_locale; }
    /// The locale in whose language a calendar's dates are written.
    LCID getCalendarLocale(CalendarType calendar) const;
    /// For the Gregorian calendar and each that the user's locale offers; any other gives the Gregorian names.
    const DateNames& getDateNames(CalendarType calendar) const;

    /// The short date for any type but the long.
    const RDDateFieldFormatInstance& getWindowsDate(WindowsDateType type) const
    {
        return (type == WindowsDateType::longDate ? longFormat : shortFormat).date();
    }

    /// Numbers, amounts, times and the short date.
    RDFieldFormat shortFormat;
    /// The long date. Its other kinds have their classes' defaults.
    RDFieldFormat longFormat;
    /// The short date in digits alone and with its century, as prompts and lists show it.
    RDDateFieldFormatInstance plainDate;

    UnitOfMeasure unitOfMeasure = UnitOfMeasure::inches;
    std::wstring thousandsSymbol;
    std::wstring decimalSymbol;
    std::wstring listSeparator;

private:
    int readLocaleNumber(LCTYPE item, int defaultValue) const;
    /// Passes over what the user has changed in the regional settings.
    std::wstring readLocaleString(LCTYPE item, std::wstring_view defaultValue = {}) const;
    std::wstring readUserString(LCTYPE item) const;
    std::wstring readCurrencySymbol() const;

    void readNumberFormat(RDNumericFieldFormatInstance& format) const;
    void readCurrencyFormat(RDNumericFieldFormatInstance& format) const;
    void readDateFormat(RDDateFieldFormatInstance& format, WindowsDateType type) const;
    void readTimeFormat(RDTimeFieldFormatInstance& format) const;

    LCID m_locale;
    std::map<CalendarType, DateNames> m_dateNames;
};

/// Whether the user's settings ask for the locale's own currency symbol, whatever the user has changed it to.
bool useCurrencySymbolFromClient();

} // namespace zentyr
