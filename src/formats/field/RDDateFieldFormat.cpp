/*
 * Describes the date options in tables that the shared base class works from, and adds what the
 * tables cannot express. Options come either from a Windows date picture together with the user's
 * calendar, or from the values already stored in the format. When a record is formatted,
 * applyConditions lets the formulas change an instance: the one for the Windows date goes first
 * and may settle everything, and the others follow. A calendar chosen by formula is then checked
 * against the locale.
 */
#include "formats/field/RDDateFieldFormat.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "formats/field/DatePictureParser.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formula/FormulaMessages.h"
#include "support/strings/NumberText.h"
#include "support/system/Locale.h"

namespace zentyr {
namespace {

using Date = RDDateFieldFormatInstance;
using Property = FormatPropertyId;

// Each option has a bit of its own, from 0x1 to 0x4000, and the rows do not follow the order of
// the bits. A new option needs an unused bit and a place in archiveOptions too.
constexpr OptionRow optionRows[] = {
    {option<&Date::dateOrder>, 0x2},
    {option<&Date::yearType>, 0x4},
    {option<&Date::monthType>, 0x8},
    {option<&Date::dayType>, 0x10},
    {option<&Date::dayOfWeekType>, 0x100},
    {option<&Date::windowsDefaultType>, 0x1},
    {option<&Date::eraType>, 0x4000, Stored::sinceRecords},
    {option<&Date::calendarType>, 0x1000, Stored::sinceRecords},
    {option<&Date::prefixSeparator>, 0x2000, Stored::sinceRecords},
    {option<&Date::firstSeparator>, 0x20},
    {option<&Date::secondSeparator>, 0x40},
    {option<&Date::suffixSeparator>, 0x80, Stored::sinceRecords},
    {option<&Date::dayOfWeekSeparator>, 0x800},
    {option<&Date::dayOfWeekPosition>, 0x200, Stored::sinceRecords},
    {option<&Date::dayOfWeekEnclosure>, 0x400, Stored::ifMore},
};

// The Windows date has to stay in row 0, because applyConditions takes that row by its index and
// evaluates it ahead of the others. The separators are text and so have no upper limit.
constexpr ConditionRow conditionRows[] = {
    {Property::dateWindowsDefaultType, 0x10000, option<&Date::windowsDefaultType>, upTo(WindowsDateType::none)},
    {Property::dateOrder, 0x20000, option<&Date::dateOrder>, upTo(DateOrder::monthDayYear)},
    {Property::yearType, 0x40000, option<&Date::yearType>, upTo(YearType::none)},
    {Property::monthType, 0x80000, option<&Date::monthType>, upTo(MonthType::none)},
    {Property::dayType, 0x100000, option<&Date::dayType>, upTo(DayType::none)},
    {Property::dateFirstSeparator, 0x200000, option<&Date::firstSeparator>},
    {Property::dateSecondSeparator, 0x400000, option<&Date::secondSeparator>},
    {Property::dayOfWeekPosition, 0x2000000, option<&Date::dayOfWeekPosition>, upTo(DayOfWeekPosition::trailing),
     Stored::sinceRecords},
    {Property::dayOfWeekType, 0x1000000, option<&Date::dayOfWeekType>, upTo(DayOfWeekType::none)},
    {Property::dayOfWeekEnclosure, 0x4000000, option<&Date::dayOfWeekEnclosure>,
     upTo(DayOfWeekEnclosure::fullWidthBrackets), Stored::ifMore},
    {Property::dayOfWeekSeparator, 0x8000000, option<&Date::dayOfWeekSeparator>},
    {Property::eraType, 0x40000000, option<&Date::eraType>, upTo(EraType::none), Stored::sinceRecords},
    {Property::calendarType, 0x10000000, option<&Date::calendarType>, upTo(CalendarType::last), Stored::sinceRecords},
    {Property::dateZeroSeparator, 0x20000000, option<&Date::prefixSeparator>, {}, Stored::sinceRecords},
    {Property::dateThirdSeparator, 0x800000, option<&Date::suffixSeparator>, {}, Stored::sinceRecords},
};

constexpr OptionAccess archiveOptions[] = {
    option<&Date::dateOrder>,         option<&Date::yearType>,        option<&Date::monthType>,
    option<&Date::dayType>,           option<&Date::dayOfWeekType>,   option<&Date::windowsDefaultType>,
    option<&Date::firstSeparator>,    option<&Date::secondSeparator>, option<&Date::dayOfWeekSeparator>,
    option<&Date::dayOfWeekPosition>, option<&Date::eraType>,         option<&Date::calendarType>,
    option<&Date::prefixSeparator>,   option<&Date::suffixSeparator>, option<&Date::dayOfWeekEnclosure>,
};

constexpr Property recordFormulas[] = {
    Property::dateOrder,
    Property::yearType,
    Property::monthType,
    Property::dayType,
    Property::dayOfWeekType,
    Property::dateWindowsDefaultType,
    Property::eraType,
    Property::calendarType,
    Property::dateZeroSeparator,
    Property::dateFirstSeparator,
    Property::dateSecondSeparator,
    Property::dateThirdSeparator,
    Property::dayOfWeekSeparator,
    Property::dayOfWeekPosition,
    Property::dayOfWeekEnclosure,
};

// The same fifteen properties as in recordFormulas, in another order: here the Windows date leads,
// there it is sixth. A new property belongs in both lists.
constexpr Property archiveFormulas[] = {
    Property::dateWindowsDefaultType,
    Property::dateOrder,
    Property::yearType,
    Property::monthType,
    Property::dayType,
    Property::dateFirstSeparator,
    Property::dateSecondSeparator,
    Property::dayOfWeekType,
    Property::dayOfWeekPosition,
    Property::dayOfWeekSeparator,
    Property::eraType,
    Property::calendarType,
    Property::dateZeroSeparator,
    Property::dateThirdSeparator,
    Property::dayOfWeekEnclosure,
};

constexpr RecordType exportRecord = formatExportRecord(22);

// The property plays no part: one test on the formula's kind serves all the date options.
bool isFormattingFormula(Property, const RDFormulaFieldDefinition& formula)
{
    return formula.getKind() == FormulaKind::formatting;
}

/// A formula may name any calendar that the locale offers, and any number up to the count of them.
bool isCalendarResult(CalendarType calendar)
{
    // The count itself is included: with 10 calendars, 0 to 10 pass at once and 11 only if the
    // locale supports it. A negative number becomes a huge size_t, so it too depends on the second
    // test.
    return static_cast<std::size_t>(calendar) <= getCalendarCount() || isCalendarSupported(calendar);
}

} // namespace

// Initialised at compile time, so a date format constructed during the start-up of another source
// file already finds its table complete.
constinit const FormatTable Date::table{
    .options = optionRows,
    .conditions = conditionRows,
    .instanceRecord = formatRecord(242, LengthWidth::word),
    .conditionRecord = formatRecord(243, LengthWidth::dword),
    .archiveOptions = archiveOptions,
    .recordFormulas = recordFormulas,
    .archiveFormulas = archiveFormulas,
    .acceptsStoredFormula = isFormattingFormula,
};

// The views point at string literals and stay valid for good. An unknown number gives an empty
// view, as none does, so test for empty before taking the two characters.
std::wstring_view enclosureCharacters(DayOfWeekEnclosure enclosure)
{
    switch (enclosure) {
    case DayOfWeekEnclosure::parentheses: return L"()";
    case DayOfWeekEnclosure::fullWidthParentheses: return L"\uFF08\uFF09";
    case DayOfWeekEnclosure::brackets: return L"[]";
    case DayOfWeekEnclosure::fullWidthBrackets: return L"\uFF3B\uFF3D";
    default: return {};
    }
}

bool RDDateFieldFormatInstance::setFromPicture(std::wstring_view picture)
{
    std::wstring calendarNumber;
    // Comes before any member is touched, which is how a failure leaves the options unchanged.
    if (!getLocaleString(LOCALE_ICALENDARTYPE, calendarNumber))
        return false;

    const auto calendar = static_cast<CalendarType>(textToInt(calendarNumber));
    // The locale gives its calendar as digits, such as "1". A number that is not supported falls
    // back to the Gregorian calendar and does not make the call fail.
    calendarType = isCalendarSupported(calendar) ? calendar : CalendarType::gregorian;
    parseDatePicture(picture, *this);
    return true;
}

Status RDDateFieldFormatInstance::writeExportRecord(CSRecordStream& stream) const
{
    return stream.writeRecord(exportRecord, [&] { return writeOptionValues(stream); });
}

RDDateFieldFormat& RDDateFieldFormat::operator=(const RDDateFieldFormat& other)
{
    // Assigns the base part only, so the target keeps its own editorFlag. A copy-constructed
    // format starts with the flag false.
    ConditionalFormat::operator=(other);
    return *this;
}

Status RDDateFieldFormat::applyConditions(Date& instance, DSRecordWindow& record, const FLFormatContext& context) const
{
    // A formula that chooses one of the Windows dates leaves the others nothing to decide.
    const ConditionRow& windowsDateRow = conditionRows[0];
    // Only a formula leads in here. A Windows date that is merely stored in the format does not
    // replace the other options.
    if (RDFormulaFieldDefinition* formula = conditions().getCompiled(windowsDateRow.property)) {
        RETURN_IF_ERROR(evaluateFormatFormula(*formula, &record, context, windowsDateRow, instance));
        if (instance.windowsDefaultType != WindowsDateType::none) {
            // Replaces the whole instance, calendar included, and returns before any other formula
            // is evaluated. A result of none falls through to them instead.
            instance = getDefaultFieldFormats().regional().getWindowsDate(instance.windowsDefaultType);
            return Status::ok;
        }
    }

    // Starts at 1 because row 0 has been dealt with above.
    RETURN_IF_ERROR(conditions().apply(instance, &record, context, 1));
    RDFormulaFieldDefinition* calendarFormula = conditions().getCompiled(Property::calendarType);
    // The bare calendarType is the format's own value. A result equal to it is not questioned, so
    // a stored calendar that this locale lacks raises no error; a different one must pass
    // isCalendarResult, which is stricter than the fixed limit in the condition row.
    if (calendarFormula && instance.calendarType != calendarType && !isCalendarResult(instance.calendarType))
        return reportFormulaError(FormulaError::badResult, {calendarFormula});
    return Status::ok;
}

} // namespace zentyr
