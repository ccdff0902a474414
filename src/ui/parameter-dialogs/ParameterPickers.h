// The date and time pickers of the Enter Parameter Values dialog: a date picker and a time picker for each of the
// three value positions, standing over the position's text control when a date, time or date-time parameter is shown
// without picking from its defaults. They keep to the parameter's limits, follow the position's text, and give the
// picked value as the text of a value.
//
// They are off for a user whose locale offers the Japanese era calendar; the dialog then shows only the texts.
#pragma once

#include "fields/ValueType.h"
#include "support/dates/Dates.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string>

namespace zentyr {
struct ParameterLimits;
}

namespace zentyr::ui {

class ParameterPickers
{
public:
    static constexpr int positionCount = 3;

    /// Whether pickers are used in this process: not when the user's locale has the Japanese era calendar.
    static bool available();

    using PickerIds = std::array<int, positionCount>;

    /// Binds the pickers of the dialog, sets their calendar colours, pictures and widest range, and reads today. The
    /// Enter Parameter Values dialog's pickers unless others are named.
    void attach(HWND dialog);
    void attach(HWND dialog, const PickerIds& dateIds, const PickerIds& timeIds);
    bool on() const { return m_on; }
    /// The position whose date or time picker this control is, or -1.
    int positionOf(int controlId) const;
    DateTime today() const { return m_today; }

    /// The parameter's type and limits, and the pickers back at today within them.
    void configure(ValueType type, const ParameterLimits& limits);
    /// Shows the pickers of the position over `control` in place of it, or hides them.
    void show(int position, HWND control, bool shown);
    void enable(int position, bool enabled);

    /// Puts the value of a text into the position's pickers; false when it is no value of the type or lies outside
    /// their limits (the pickers keep theirs).
    bool setFromText(int position, const std::wstring& text);
    /// The pickers' value, as the text of a value of the type.
    std::wstring valueText(int position) const;
    /// Copies the value of the picker that changed into its partner, so that both show one value.
    void shareChange(int controlId);
    /// Today's value of a parameter of the type, within its limits.
    std::wstring todayText(ValueType type, const ParameterLimits& limits) const;

    /// The pickers' value: of a time on the day that times are shown on, of a date at midnight.
    DateTime read(int position) const;
    /// The date picker's day and the time picker's time, whatever the type.
    DateTime readBoth(int position) const;
    void write(int position, const DateTime& value);
    int datePicker(int position) const { return m_dateIds[static_cast<std::size_t>(position)]; }
    int timePicker(int position) const { return m_timeIds[static_cast<std::size_t>(position)]; }

    /// The day on which times are shown and compared.
    static DayNumber timeDay();
    /// The text of a value of the type at the moment.
    static std::wstring textOf(ValueType type, const DateTime& at);

private:
    DateTime clamp(DateTime value) const;

    HWND m_dialog = nullptr;
    PickerIds m_dateIds{}, m_timeIds{};
    bool m_on = false;
    ValueType m_type = ValueType::date;
    DateTime m_today{};
    DateTime m_lowest{}, m_highest{};
    int m_timeWidth = 0;
};

} // namespace zentyr::ui
