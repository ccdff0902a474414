/*
 * Turns code strings into complete date and time formats, then compares them with the formats
 * being edited or copies them there. The constructor reads each string through dateTimeStyleCodes,
 * whose rows join a two-letter code to the setter of one option, and gives the style its list
 * text: a written sample for a style of its own, a loaded label for a system one. findStyle looks
 * for the first style equal to the given formats. The two apply functions write all four formats
 * and drop condition formulas, so that findStyle can recognise the result.
 */
#include "ui/style-pages/VDateTimeStyleList.h"

#include "formats/field/RDDefaultFieldFormats.h"
#include "ui/style-pages/StyleFormatMasks.h"
#include "ui/style-pages/StylePagesMessages.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace zentyr::ui {
namespace {

using Style = VDateTimeStyleList::Style;
using Row = StyleCodeRow<Style>;
using Date = RDDateFieldFormatInstance;
using Time = RDTimeFieldFormatInstance;

constexpr StyleCodeShape text{StyleCodeValue::text};

// Both ends count: upTo(2) covers the digits 0, 1 and 2, and so goes with the rows that pick from
// three values.
constexpr StyleCodeShape upTo(int highest)
{
    return {StyleCodeValue::digit, 0, highest};
}

/// A code whose digit picks one of these values.
template <auto member, auto... values>
void pick(Style& style, int digit)
{
    using Value = std::common_type_t<decltype(values)...>;
    constexpr std::array<Value, sizeof...(values)> choices{values...};
    // A negative digit becomes a huge unsigned number here, so this one test turns away both ends.
    // The member then keeps the value it had.
    if (static_cast<std::size_t>(digit) < choices.size())
        style.*member = choices[static_cast<std::size_t>(digit)];
}

// Works as pick does, one level deeper: part selects the format inside the style and member the
// option inside that format. DM with the digit 3 stores MT::shortName in style.date.monthType.
template <auto part, auto member, auto... values>
void pickIn(Style& style, int digit)
{
    using Value = std::common_type_t<decltype(values)...>;
    constexpr std::array<Value, sizeof...(values)> choices{values...};
    if (static_cast<std::size_t>(digit) < choices.size())
        (style.*part).*member = choices[static_cast<std::size_t>(digit)];
}

template <auto part, auto member>
void setTextIn(Style& style, std::wstring_view value)
{
    (style.*part).*member = std::wstring(value);
}

template <auto member>
void setDateChoice(Style& style, int digit)
{
    using Choice = std::remove_cvref_t<decltype(style.date.*member)>;
    // The digit becomes the enumerator of the same number, without a table in between. The
    // numbering of the option's enum is thus part of the code format, and renumbering it would
    // change what the existing strings mean.
    style.date.*member = static_cast<Choice>(digit);
}

template <auto member>
void setTimeChoice(Style& style, int digit)
{
    using Choice = std::remove_cvref_t<decltype(style.time.*member)>;
    style.time.*member = static_cast<Choice>(digit);
}

using DT = DateTimeStyleType;
using YT = YearType;
using MT = MonthType;
using DY = DayType;
using WT = DayOfWeekType;
using ER = EraType;
using TU = TimeUnitType;

// The digit of a code counts up from "none", where the format's own values count towards it.
constexpr Row dateTimeStyleCodes[] = {
    {L"TY", upTo(3), pick<&Style::type, DT::dateTime, DT::date, DT::time, DT::anyDateOrTime>},
    {L"DF", upTo(2),
     pick<&Style::kind, DateTimeStyleKind::own, DateTimeStyleKind::systemShort, DateTimeStyleKind::systemLong>},
    {L"OR", upTo(3), [](Style& style, int digit) { style.dateTime.order = static_cast<DateTimeOrder>(digit); }},
    {L"SE", text, nullptr, setTextIn<&Style::dateTime, &RDDateTimeFieldFormatInstance::separator>},
    {L"DC", upTo(7), [](Style& style, int digit) { style.date.calendarType = static_cast<CalendarType>(digit + 1); }},
    {L"DM", upTo(4),
     pickIn<&Style::date, &Date::monthType, MT::none, MT::numeric, MT::leadingZero, MT::shortName, MT::longName>},
    {L"DD", upTo(2), pickIn<&Style::date, &Date::dayType, DY::none, DY::numeric, DY::leadingZero>},
    // The digit is the number of digits that the year shows.
    {L"DY", upTo(4),
     [](Style& style, int digits) {
         // Of the digits 0 to 4, 1 and 3 name no form of the year and leave the year type as it
         // was.
         if (digits == 0 || digits == 2 || digits == 4)
             style.date.yearType = digits == 0 ? YT::none : digits == 2 ? YT::shortYear : YT::longYear;
     }},
    {L"DE", upTo(2), pickIn<&Style::date, &Date::eraType, ER::none, ER::shortEra, ER::longEra>},
    {L"DO", upTo(2), setDateChoice<&Date::dateOrder>},
    {L"WD", upTo(2), pickIn<&Style::date, &Date::dayOfWeekType, WT::none, WT::shortName, WT::longName>},
    {L"WS", text, nullptr, setTextIn<&Style::date, &Date::dayOfWeekSeparator>},
    {L"WE", upTo(4), setDateChoice<&Date::dayOfWeekEnclosure>},
    {L"WP", upTo(1), setDateChoice<&Date::dayOfWeekPosition>},
    {L"SP", text, nullptr, setTextIn<&Style::date, &Date::prefixSeparator>},
    {L"SF", text, nullptr, setTextIn<&Style::date, &Date::firstSeparator>},
    {L"SS", text, nullptr, setTextIn<&Style::date, &Date::secondSeparator>},
    {L"SX", text, nullptr, setTextIn<&Style::date, &Date::suffixSeparator>},
    {L"TI", upTo(1), setTimeChoice<&Time::timeBase>},
    {L"TH", upTo(2), pickIn<&Style::time, &Time::hourType, TU::none, TU::noLeadingZero, TU::leadingZero>},
    {L"TM", upTo(2), pickIn<&Style::time, &Time::minuteType, TU::none, TU::noLeadingZero, TU::leadingZero>},
    {L"TS", upTo(2), pickIn<&Style::time, &Time::secondType, TU::none, TU::noLeadingZero, TU::leadingZero>},
    {L"AM", text, nullptr, setTextIn<&Style::time, &Time::amString>},
    {L"PM", text, nullptr, setTextIn<&Style::time, &Time::pmString>},
    {L"TP", upTo(1), setTimeChoice<&Time::amPmType>},
    {L"HS", text, nullptr, setTextIn<&Style::time, &Time::hourMinuteSeparator>},
    {L"MS", text, nullptr, setTextIn<&Style::time, &Time::minuteSecondSeparator>},
};

// Relies on WindowsDateType being numbered like DateTimeStyleKind, where systemLong is 0,
// systemShort 1 and own 2. Reordering either enum alone would make findStyle and
// applySystemDefaultStyle work with the wrong Windows date.
WindowsDateType windowsDateOf(DateTimeStyleKind kind)
{
    return static_cast<WindowsDateType>(kind);
}

// The list names each style by how it writes one fixed moment, Monday 1 March 1999 at 13:23:45, in the style's own
// elements alone: an hour without its leading zero is "1" here, as the user reads the choice.

/// The halves of an enclosure, around the day of the week; the middle character of an odd one is neither's.
std::pair<std::wstring_view, std::wstring_view> enclosureHalves(DayOfWeekEnclosure enclosure)
{
    constexpr std::wstring_view enclosures[] = {L"", L"()", L" ( ) ", L"[]", L" [ ] "};
    const auto at = static_cast<std::size_t>(enclosure);
    // The enumerator is used as an index, so the order of the array must follow
    // DayOfWeekEnclosure. A value past the end gives two empty halves.
    const std::wstring_view text = at < std::size(enclosures) ? enclosures[at] : std::wstring_view();
    // Integer division drops the middle character: " ( ) " has 5 characters, so half is 2 and the
    // halves are " (" and ") ". For "()" half is 1, and nothing is dropped.
    const std::size_t half = text.size() / 2;
    return {text.substr(0, half), text.substr(text.size() - half)};
}

std::wstring sampleDateText(const Date& date)
{
    const std::wstring month = date.monthType == MT::numeric       ? L"3"
                               : date.monthType == MT::leadingZero ? L"03"
                               : date.monthType == MT::shortName   ? L"Mar"
                               : date.monthType == MT::longName    ? L"March"
                                                                   : L"";
    const std::wstring day = date.dayType == DY::numeric ? L"1" : date.dayType == DY::leadingZero ? L"01" : L"";
    const std::wstring year = date.yearType == YT::shortYear ? L"99" : date.yearType == YT::longYear ? L"1999" : L"";
    const std::wstring weekday = date.dayOfWeekType == WT::shortName  ? L"Mon"
                                 : date.dayOfWeekType == WT::longName ? L"Monday"
                                                                      : L"";
    // The enclosure and the separators are written even beside an empty element, so a style that
    // shows no day of the week relies on having them empty too.
    const auto [open, close] = enclosureHalves(date.dayOfWeekEnclosure);
    const std::wstring enclosed = std::wstring(open) + weekday + std::wstring(close);
    const bool leading = date.dayOfWeekPosition == DayOfWeekPosition::leading;
    const std::wstring leadingPart = leading ? enclosed + date.dayOfWeekSeparator : L"";
    const std::wstring trailingPart = leading ? L"" : date.dayOfWeekSeparator + enclosed;
    // Only the pointers are rearranged, and the texts stay where they are. Year, month, day is the
    // order for every dateOrder value that the two tests below do not name.
    const std::wstring* elements[3] = {&year, &month, &day};
    if (date.dateOrder == DateOrder::dayMonthYear)
        std::ranges::copy(std::initializer_list<const std::wstring*>{&day, &month, &year}, elements);
    else if (date.dateOrder == DateOrder::monthDayYear)
        std::ranges::copy(std::initializer_list<const std::wstring*>{&month, &day, &year}, elements);
    // The separators belong to positions and not to elements: the first one follows whichever
    // element comes first. With monthDayYear, a numeric month and day, a long year, "/" for both
    // inner separators and the other parts empty, the result is "3/1/1999".
    return leadingPart + date.prefixSeparator + *elements[0] + date.firstSeparator + *elements[1] +
           date.secondSeparator + *elements[2] + date.suffixSeparator + trailingPart;
}

std::wstring sampleTimeText(const Time& time)
{
    const bool twelveHours = time.timeBase == TimeBase::twelveHour;
    // The leading zero makes a difference only on the 12-hour clock, where 13 becomes "1" or "01";
    // the 24-hour clock has two digits either way.
    const std::wstring hour = time.hourType == TU::none          ? L""
                              : !twelveHours                     ? L"13"
                              : time.hourType == TU::leadingZero ? L"01"
                                                                 : L"1";
    const std::wstring minute = time.minuteType == TU::none ? L"" : L"23";
    const std::wstring second = time.secondType == TU::none ? L"" : L"45";
    const bool hourOrMinute = time.hourType != TU::none || time.minuteType != TU::none;
    const bool minuteAndSecond = time.minuteType != TU::none && time.secondType != TU::none;
    const std::wstring clock = hour + (hourOrMinute ? time.hourMinuteSeparator : L"") + minute +
                               (minuteAndSecond ? time.minuteSecondSeparator : L"") + second;
    // The sample moment lies in the afternoon, so amString has no part in the text of a style.
    const std::wstring amPm = twelveHours ? time.pmString : L"";
    switch (time.amPmType) {
    // No space is added here, so a gap has to come from pmString itself: " PM" gives "1:23:45 PM".
    // The other case puts in its own space, and "PM" gives "PM 1:23:45".
    case AmPmType::after: return clock + amPm;
    case AmPmType::before: return amPm + L" " + clock;
    default: return {};
    }
}

std::wstring sampleText(const Style& style)
{
    // The separator between date and time is written only when both are shown; an order outside
    // the four cases gives an empty text.
    switch (style.dateTime.order) {
    case DateTimeOrder::dateThenTime:
        return sampleDateText(style.date) + style.dateTime.separator + sampleTimeText(style.time);
    case DateTimeOrder::timeThenDate:
        return sampleTimeText(style.time) + style.dateTime.separator + sampleDateText(style.date);
    case DateTimeOrder::dateOnly: return sampleDateText(style.date);
    case DateTimeOrder::timeOnly: return sampleTimeText(style.time);
    default: return {};
    }
}

// The apply functions ask this before their first write, so a set with a missing format is left
// wholly unchanged and not half converted.
bool hasAll(const EditedDateTimeFormats& formats)
{
    return formats.common && formats.dateTime && formats.date && formats.time;
}

constexpr OptionAccess useSystemDefaults = option<&RDCommonFieldFormatInstance::useSystemDefaults>;

} // namespace

VDateTimeStyleList::VDateTimeStyleList(StyleStringSource strings)
{
    const int count = readStyleCount(strings(static_cast<unsigned>(StyleText::dateTimeStyleCount)));
    for (int index = 0; index < count; ++index) {
        // The style strings must have consecutive identifiers starting at dateTimeStyle0, because
        // the index is simply added to it.
        const std::wstring_view codes = strings(static_cast<unsigned>(StyleText::dateTimeStyle0) + index);
        // The first empty string ends the list, even when the count is higher, so a gap in the
        // strings would hide the styles behind it.
        if (codes.empty())
            break;
        Style style;
        readCodes(codes, style);
        if (style.kind == DateTimeStyleKind::own) {
            // The codes have no row for this option, so it is set here to mark the date as not
            // taken from Windows.
            style.date.windowsDefaultType = WindowsDateType::none;
            style.text = sampleText(style);
        } else {
            // A style has no common format of its own, but applySystemDefaultStyle returns at once
            // without one. This one only fills that place and is then discarded. The call comes
            // after readCodes, so the system's options replace those that the codes may have set.
            RDCommonFieldFormatInstance common;
            applySystemDefaultStyle(style.kind, {&common, &style.dateTime, &style.date, &style.time});
            style.text = loadString(style.kind == DateTimeStyleKind::systemLong ? StyleText::systemDefaultLong
                                                                                : StyleText::systemDefaultShort);
        }
        m_styles.push_back(std::move(style));
    }
}

void VDateTimeStyleList::readCodes(std::wstring_view codes, Style& style)
{
    readStyleCodes(codes, std::span<const Row>(dateTimeStyleCodes), style);
}

int VDateTimeStyleList::findStyle(const EditedDateTimeFormats& formats) const
{
    if (!formats.common)
        return customStyleIndex;
    // Seen through their common base, the three formats can go through the same tests. An entry
    // may be null, and present skips it.
    const RDFormatOptionsBase* given[] = {formats.dateTime, formats.date, formats.time};
    const auto present = [&](auto test) {
        return std::ranges::any_of(given, [&](const RDFormatOptionsBase* format) { return format && test(*format); });
    };
    // A condition formula rules out a predefined style, whatever the option values are. The answer
    // is customStyleIndex only if every given format has all its formula bits; otherwise it is
    // undeterminedStyleIndex.
    if (present(hasConditionFormulas))
        return present([](const RDFormatOptionsBase& format) { return !hasAllFormulaBits(format); })
                   ? undeterminedStyleIndex
                   : customStyleIndex;
    // Comes before the search, so that styles are compared only with formats that have all their
    // option bits.
    if (present([](const RDFormatOptionsBase& format) { return !hasAllOptionBits(format); }))
        return undeterminedStyleIndex;

    const bool usesSystemDefaults = formats.common->useSystemDefaults;
    const auto matches = [&](const Style& style) {
        // Equal options are not enough: a system style matches only formats that use the system
        // defaults, and a style of its own only formats that do not.
        if ((style.kind != DateTimeStyleKind::own) != usesSystemDefaults)
            return false;
        if (formats.date) {
            Date compared = *formats.date;
            // The Windows date is checked against the kind first, which tells the system's long
            // date from its short one even if both have the same options.
            if (compared.windowsDefaultType != windowsDateOf(style.kind))
                return false;
            // Done on a copy, so the edited format stays as it is. The option has been checked
            // above, and taking over the style's value keeps it from deciding the comparison below
            // a second time.
            compared.windowsDefaultType = style.date.windowsDefaultType;
            if (!compared.hasSameOptions(style.date))
                return false;
        }
        // An absent format counts as equal. If only the time is given, the date and date-time
        // options of a style play no part, and several styles may match.
        return (!formats.dateTime || formats.dateTime->hasSameOptions(style.dateTime)) &&
               (!formats.time || formats.time->hasSameOptions(style.time));
    };
    for (int index = 0; index < size(); ++index)
        if (matches(at(index)))
            return index;
    return customStyleIndex;
}

void VDateTimeStyleList::applyStyle(int index, const EditedDateTimeFormats& formats) const
{
    if (!hasAll(formats))
        return;
    const Style& style = at(index);
    // Must be switched off along with the copying, since findStyle would otherwise refuse every
    // style of its own for these formats.
    setDeterminedOption(*formats.common, useSystemDefaults, toOptionValue(false));
    copyDeterminedOptions(*formats.dateTime, style.dateTime);
    copyDeterminedOptions(*formats.date, style.date);
    copyDeterminedOptions(*formats.time, style.time);
    // Left in place, a condition formula would make findStyle report a custom style straight after
    // this one was applied.
    for (RDFormatOptionsBase* format :
         {static_cast<RDFormatOptionsBase*>(formats.dateTime), static_cast<RDFormatOptionsBase*>(formats.date),
          static_cast<RDFormatOptionsBase*>(formats.time)})
        dropConditionFormulas(*format);
}

void VDateTimeStyleList::applySystemDefaultStyle(DateTimeStyleKind kind, const EditedDateTimeFormats& formats)
{
    if (!hasAll(formats))
        return;
    const RDDefaultFieldFormats& defaults = getDefaultFieldFormats();
    RDFieldFormat system;
    // Starts from the complete defaults of a date-time, whatever type is being edited, so the time
    // and date-time parts are the same for both kinds. Only the date is then replaced by the one
    // that the kind asks for.
    defaults.initialiseFieldFormat(system, ValueType::dateTime);
    system.date().assignOptions(defaults.regional().getWindowsDate(windowsDateOf(kind)));
    // Set after assignOptions, so that the kind stands whatever the assigned options held.
    // findStyle depends on this value to recognise the style.
    system.date().windowsDefaultType = windowsDateOf(kind);

    // The counterpart of the false that applyStyle writes: it makes findStyle consider the system
    // styles alone.
    setDeterminedOption(*formats.common, useSystemDefaults, toOptionValue(true));
    copyDeterminedOptions(*formats.dateTime, system.dateTime());
    copyDeterminedOptions(*formats.date, system.date());
    copyDeterminedOptions(*formats.time, system.time());
    for (RDFormatOptionsBase* format :
         {static_cast<RDFormatOptionsBase*>(formats.dateTime), static_cast<RDFormatOptionsBase*>(formats.date),
          static_cast<RDFormatOptionsBase*>(formats.time)})
        dropConditionFormulas(*format);
}

} // namespace zentyr::ui
