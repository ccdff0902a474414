/*
 * Reads the number, currency, date and time settings of a locale into ready-made formats, along
 * with the names of months and days for the offered calendars. The constructor does this reading
 * once, and getDateNames then only looks names up. The readers differ in whose values they take:
 * readLocaleNumber and readUserString let the user's own changes count, while readLocaleString
 * passes over them. Where a date or time picture cannot be expressed, a fixed one takes its place.
 */
#include "formats/field/RegionalSettings.h"

#include "formats/field/DatePictureParser.h"
#include "support/strings/NumberText.h"
#include "support/strings/Strings.h"
#include "support/system/Locale.h"
#include "support/system/Profile.h"

namespace zentyr {
namespace {

constexpr int defaultDecimalPlaces = 2;
/// The only grouping that a number format can express.
constexpr std::wstring_view groupsOfThree = L"3;0";

struct NegativeCurrencyPattern
{
    CurrencyPosition position;
    NegativeType negativeType;
};

/// By LOCALE_INEGCURR. The patterns from `firstSpacedPattern` on set the symbol apart from the digits.
constexpr NegativeCurrencyPattern negativeCurrencyPatterns[] = {
    {CurrencyPosition::leadingOutside, NegativeType::bracketed},      // ($1.1)
    {CurrencyPosition::leadingOutside, NegativeType::leadingMinus},   // -$1.1
    {CurrencyPosition::leadingInside, NegativeType::leadingMinus},    // $-1.1
    {CurrencyPosition::leadingOutside, NegativeType::trailingMinus},  // $1.1-
    {CurrencyPosition::trailingOutside, NegativeType::bracketed},     // (1.1$)
    {CurrencyPosition::trailingOutside, NegativeType::leadingMinus},  // -1.1$
    {CurrencyPosition::trailingInside, NegativeType::trailingMinus},  // 1.1-$
    {CurrencyPosition::trailingOutside, NegativeType::trailingMinus}, // 1.1$-
    {CurrencyPosition::trailingOutside, NegativeType::leadingMinus},  // -1.1 $
    {CurrencyPosition::leadingOutside, NegativeType::leadingMinus},   // -$ 1.1
    {CurrencyPosition::trailingOutside, NegativeType::trailingMinus}, // 1.1 $-
    {CurrencyPosition::leadingOutside, NegativeType::trailingMinus},  // $ 1.1-
    {CurrencyPosition::leadingInside, NegativeType::leadingMinus},    // $ -1.1
    {CurrencyPosition::trailingInside, NegativeType::trailingMinus},  // 1.1- $
    {CurrencyPosition::leadingOutside, NegativeType::bracketed},      // ($ 1.1)
    {CurrencyPosition::trailingOutside, NegativeType::bracketed},     // (1.1 $)
};
// Patterns 0 to 7 have no space; 8 is "-1.1 $". The value has to move if rows are put in before
// it.
constexpr std::size_t firstSpacedPattern = 8;

/// LOCALE_ICURRENCY
enum class PositiveCurrencyPattern { leading, trailing, leadingWithSpace, trailingWithSpace };

/// From LOCALE_INEGNUMBER: "(1.1)", "-1.1", "- 1.1", "1.1-" or "1.1 -".
NegativeType negativeTypeOfPattern(std::wstring_view pattern)
{
    // Whatever is not listed, an empty text included, counts as brackets.
    if (pattern == L"1" || pattern == L"2")
        return NegativeType::leadingMinus;
    return pattern == L"3" || pattern == L"4" ? NegativeType::trailingMinus : NegativeType::bracketed;
}

/// Names whose locale items are numbered one after the other.
void readNames(std::span<std::wstring> names, LCTYPE firstItem, LCID locale)
{
    // The length of the span sets how many items are read, so it must not exceed the run of
    // numbers that Windows gives to these names.
    for (LCTYPE item = firstItem; std::wstring & name : names)
        getLocaleInfoString(item++, name, locale);
}

DateNames readDateNames(LCID locale)
{
    DateNames names;
    readNames(names.shortMonths, LOCALE_SABBREVMONTHNAME1, locale);
    readNames(names.longMonths, LOCALE_SMONTHNAME1, locale);
    readNames(names.shortDays, LOCALE_SABBREVDAYNAME1, locale);
    readNames(names.longDays, LOCALE_SDAYNAME1, locale);
    return names;
}

RDDateFieldFormatInstance inDigitsWithCentury(RDDateFieldFormatInstance date)
{
    // The date came by value, so the caller's format keeps its own form. A date written as
    // 5-Mar-24 turns into 5-03-2024, while a month that is numeric already stays without a leading
    // zero.
    date.yearType = YearType::longYear;
    date.dayOfWeekType = DayOfWeekType::none;
    if (date.monthType != MonthType::numeric)
        date.monthType = MonthType::leadingZero;
    return date;
}

} // namespace

RegionalSettings::RegionalSettings(LCID locale) : m_locale(locale)
{
    readNumberFormat(shortFormat.number());
    readCurrencyFormat(shortFormat.currency());
    readDateFormat(shortFormat.date(), WindowsDateType::shortDate);
    readDateFormat(longFormat.date(), WindowsDateType::longDate);
    readTimeFormat(shortFormat.time());
    // This is derived from the short date, so it has to follow the reading of that format.
    plainDate = inDigitsWithCentury(shortFormat.date());

    thousandsSymbol = readLocaleString(LOCALE_STHOUSAND, L",");
    decimalSymbol = readLocaleString(LOCALE_SDECIMAL, L",");
    listSeparator = readLocaleString(LOCALE_SLIST, L";");
    // Windows gives 0 for the metric system and 1 for the U.S. one.
    unitOfMeasure = readLocaleNumber(LOCALE_IMEASURE, 0) == 0 ? UnitOfMeasure::centimetres : UnitOfMeasure::inches;

    // The Gregorian names go in whatever calendars are offered, since getDateNames falls back on
    // them with at(), which throws if they are absent. The loop then passes over that calendar.
    m_dateNames.emplace(CalendarType::gregorian, readDateNames(m_locale));
    for (const OfferedCalendar& calendar : getOfferedCalendars()) {
        if (calendar.type != CalendarType::gregorian)
            m_dateNames.emplace(calendar.type, readDateNames(getCalendarLocale(calendar.type)));
    }
}

LCID RegionalSettings::getCalendarLocale(CalendarType calendar) const
{
    // Only the plain Gregorian calendar follows m_locale. The others have a fixed language, so
    // their names do not change with the user's locale.
    switch (calendar) {
    case CalendarType::gregorian: return m_locale;
    case CalendarType::gregorianEnglish:
    case CalendarType::gregorianTransliteratedEnglish: return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    case CalendarType::japanese: return LANG_JAPANESE;
    case CalendarType::taiwanese: return MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL);
    case CalendarType::korean: return MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN);
    case CalendarType::hijri:
    case CalendarType::gregorianArabic: return MAKELANGID(LANG_ARABIC, SUBLANG_ARABIC_SAUDI_ARABIA);
    case CalendarType::thai: return LANG_THAI;
    case CalendarType::hebrew: return LANG_HEBREW;
    case CalendarType::gregorianMiddleEastFrench:
    case CalendarType::gregorianTransliteratedFrench: return MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);
    }
    // Reached only by a value outside the cases above.
    return LOCALE_NEUTRAL;
}

const DateNames& RegionalSettings::getDateNames(CalendarType calendar) const
{
    const auto found = m_dateNames.find(calendar);
    return found != m_dateNames.end() ? found->second : m_dateNames.at(CalendarType::gregorian);
}

int RegionalSettings::readLocaleNumber(LCTYPE item, int defaultValue) const
{
    std::wstring text;
    // The system's locale is asked when m_locale gives no answer, and the default counts only when
    // both fail.
    if (getLocaleInfoString(item, text, m_locale) || getLocaleInfoString(item, text, LOCALE_SYSTEM_DEFAULT))
        return textToInt(text);
    return defaultValue;
}

std::wstring RegionalSettings::readLocaleString(LCTYPE item, std::wstring_view defaultValue) const
{
    // The flag makes Windows give the locale's own value in place of one that the user has
    // customized. readLocaleNumber does not set it, so the number of digits may follow the user
    // where the decimal symbol does not.
    item |= LOCALE_NOUSEROVERRIDE;
    std::wstring text;
    if (getLocaleInfoString(item, text, m_locale) || getLocaleInfoString(item, text, LOCALE_SYSTEM_DEFAULT))
        return text;
    return std::wstring(defaultValue);
}

std::wstring RegionalSettings::readUserString(LCTYPE item) const
{
    std::wstring text;
    // No second locale is asked. A failure gives an empty text, on which readDateFormat and
    // readTimeFormat turn to their fixed pictures.
    return getLocaleInfoString(item, text, m_locale) ? text : std::wstring();
}

std::wstring RegionalSettings::readCurrencySymbol() const
{
    // If useCurrencySymbolFromClient says yes, the symbol is read without the user's changes;
    // otherwise these count. Both ways end at "$" when neither locale answers.
    std::wstring symbol;
    if (useCurrencySymbolFromClient())
        symbol = readLocaleString(LOCALE_SCURRENCY, L"$");
    else if (!getLocaleInfoString(LOCALE_SCURRENCY, symbol, m_locale) &&
             !getLocaleInfoString(LOCALE_SCURRENCY, symbol, GetSystemDefaultLCID()))
        symbol = L"$";

    // The space becomes part of the symbol: "$" turns into "$ " before the digits, or into " $"
    // after them. A number outside the four patterns adds nothing.
    switch (static_cast<PositiveCurrencyPattern>(readLocaleNumber(LOCALE_ICURRENCY, 0))) {
    case PositiveCurrencyPattern::leadingWithSpace: return symbol + L' ';
    case PositiveCurrencyPattern::trailingWithSpace: return L' ' + symbol;
    default: return symbol;
    }
}

void RegionalSettings::readNumberFormat(RDNumericFieldFormatInstance& format) const
{
    // This sets the rounding too: 3 digits give 3 places and thousandth.
    format.setPrecision(static_cast<std::uint16_t>(readLocaleNumber(LOCALE_IDIGITS, defaultDecimalPlaces)));
    format.useLeadingZero = readLocaleNumber(LOCALE_ILZERO, 1) == 1;
    format.negativeType = negativeTypeOfPattern(readUserString(LOCALE_INEGNUMBER));
    format.decimalSymbol = readLocaleString(LOCALE_SDECIMAL, L".");
    format.thousandSymbol = readLocaleString(LOCALE_STHOUSAND);
    // A grouping such as "3;2;0" cannot be expressed, so the separators are switched off instead
    // of being put in the wrong places.
    format.thousandsSeparators = readLocaleString(LOCALE_SGROUPING) == groupsOfThree;
    // The class starts with "$", which a plain number is not to carry.
    format.currencySymbol.clear();
}

void RegionalSettings::readCurrencyFormat(RDNumericFieldFormatInstance& format) const
{
    format.setPrecision(static_cast<std::uint16_t>(readLocaleNumber(LOCALE_ICURRDIGITS, defaultDecimalPlaces)));
    format.useLeadingZero = readLocaleNumber(LOCALE_ILZERO, 1) == 1;

    // The number is an index into the table, so it is limited to 15, the last row. A negative one
    // becomes huge as std::size_t and ends at 15 too.
    const auto pattern =
        std::min<std::size_t>(readLocaleNumber(LOCALE_INEGCURR, 0), std::size(negativeCurrencyPatterns) - 1);
    format.currencyPosition = negativeCurrencyPatterns[pattern].position;
    format.negativeType = negativeCurrencyPatterns[pattern].negativeType;
    // Pattern 1, -$1.1, gives a floating symbol next to the digits; pattern 9, -$ 1.1, gives a
    // fixed one at the edge of the field.
    format.currencySymbolType = pattern < firstSpacedPattern ? CurrencySymbolType::floating : CurrencySymbolType::fixed;

    format.currencySymbol = readCurrencySymbol();
    format.thousandSymbol = readUserString(LOCALE_SMONTHOUSANDSEP);
    format.thousandsSeparators = readLocaleString(LOCALE_SMONGROUPING) == groupsOfThree;
    format.decimalSymbol = readUserString(LOCALE_SMONDECIMALSEP);
}

void RegionalSettings::readDateFormat(RDDateFieldFormatInstance& format, WindowsDateType type) const
{
    const bool isLong = type == WindowsDateType::longDate;
    const std::wstring picture = readUserString(isLong ? LOCALE_SLONGDATE : LOCALE_SSHORTDATE);
    // The fixed picture also serves when setFromPicture gives up on the user's one.
    if (picture.empty() || !format.setFromPicture(picture))
        parseDatePicture(isLong ? L"dddd, MMMM d, yyyy" : L"yy-MM-dd", format);
    // The type is recorded even if the fixed picture was used.
    format.windowsDefaultType = type;
}

void RegionalSettings::readTimeFormat(RDTimeFieldFormatInstance& format) const
{
    // The picture that failed may have set some options already. The fixed one overwrites the time
    // base, the three unit forms and both separators, so only amPmType can remain from the first
    // attempt.
    if (!format.setFromPicture(readUserString(LOCALE_STIMEFORMAT)))
        format.setFromPicture(L"hh:mm:ss");
    format.amString = readLocaleString(LOCALE_S1159, L"AM");
    format.pmString = readLocaleString(LOCALE_S2359, L"PM");
}

bool useCurrencySymbolFromClient()
{
    const auto key = SettingsKey::open(HKEY_CURRENT_USER, std::wstring(installationKey) + L"\\Locale");
    // A missing value counts as no, and the case of the letters does not matter.
    return toLower(key.readText(L"UseCurrencySymbolFromClient").value_or(L"")) == L"yes";
}

} // namespace zentyr
