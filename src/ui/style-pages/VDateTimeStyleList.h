// The predefined styles of dates, times and date-times that the Date and Time page of the Format Editor offers.
//
// As for numbers (VNumberStyleList.h), the styles are strings of codes in the string table. Each style is a date-time,
// a date and a time format, a kind (the system's long or short date, or a style of its own), the type of value it is
// meant for, and the text that the page lists: 1 March 1999 at 13:23:45 written out in the style's elements (the
// sample under the list is the one that the report's own value text draws).
//
//     VDateTimeStyleList styles;
//     const int shown = styles.findStyle(&format.common(), &format.dateTime(), &format.date(), &format.time());
//
// The list never changes once made.
#pragma once

#include "formats/field/RDCommonFieldFormat.h"
#include "formats/field/RDDateFieldFormat.h"
#include "formats/field/RDDateTimeFieldFormat.h"
#include "formats/field/RDTimeFieldFormat.h"
#include "ui/style-pages/StyleCodes.h"
#include "ui/style-pages/VNumberStyleList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr::ui {

enum class DateTimeStyleKind : std::uint8_t {
    systemLong,  ///< the system's long date
    systemShort, ///< the system's short date
    own,
};

/// The values that a style is meant for. The codes are those of the value types, and one more.
enum class DateTimeStyleType : std::uint8_t {
    date = 9,
    time = 10,
    dateTime = 15,
    anyDateOrTime = 250, ///< a style of the system's defaults
    unknown = 255,
};

/// The edited formats of a field format. Any of them may be absent.
struct EditedDateTimeFormats
{
    RDCommonFieldFormatInstance* common = nullptr;
    RDDateTimeFieldFormatInstance* dateTime = nullptr;
    RDDateFieldFormatInstance* date = nullptr;
    RDTimeFieldFormatInstance* time = nullptr;
};

class VDateTimeStyleList
{
public:
    explicit VDateTimeStyleList(StyleStringSource strings = styleStringsOfTable());

    int size() const { return static_cast<int>(m_styles.size()); }
    const std::wstring& getText(int index) const { return at(index).text; }
    DateTimeStyleType getValueType(int index) const { return at(index).type; }
    DateTimeStyleKind getKind(int index) const { return at(index).kind; }
    const RDDateTimeFieldFormatInstance& getDateTime(int index) const { return at(index).dateTime; }
    const RDDateFieldFormatInstance& getDate(int index) const { return at(index).date; }
    const RDTimeFieldFormatInstance& getTime(int index) const { return at(index).time; }

    /// The first style that the given formats are; customStyleIndex for none or without a common format, and
    /// undeterminedStyleIndex where a format's mask leaves an option or a formula open.
    int findStyle(const EditedDateTimeFormats& formats) const;
    /// Makes the formats a style of its own kind, without their condition formulas. Needs all four.
    void applyStyle(int index, const EditedDateTimeFormats& formats) const;
    /// Makes the formats the system's long or short date, without their condition formulas. Needs all four.
    static void applySystemDefaultStyle(DateTimeStyleKind kind, const EditedDateTimeFormats& formats);

    struct Style
    {
        RDDateTimeFieldFormatInstance dateTime;
        RDDateFieldFormatInstance date;
        RDTimeFieldFormatInstance time;
        DateTimeStyleKind kind = DateTimeStyleKind::own;
        DateTimeStyleType type = DateTimeStyleType::unknown;
        std::wstring text;
    };
    /// Reads one string of codes into a style.
    static void readCodes(std::wstring_view codes, Style& style);

private:
    const Style& at(int index) const { return m_styles.at(static_cast<std::size_t>(index)); }

    std::vector<Style> m_styles;
};

} // namespace zentyr::ui
