#include "fields/RDFieldDefinition.h"
#include "tests/formula/FormulaTables.h"

namespace zentyr::test {
namespace {

using namespace EvaluatorError;

TEST(DateFunctions, Conversions)
{
    expectValues({
        {L"CDate(1.75)", L"#1899-12-31#"},
        {L"CDate(2958465)", L"#9999-12-31#"},
        {L"CDate(CurrentDateTime)", L"#2005-06-15#"},
        {L"DateValue('3/5/2005 10:00')", L"#2005-03-05#"},
        {L"CDate('10:30')", L"<null>"},
        {L"CDate('December 30, 1899')", L"#1899-12-30#"},
        {L"CTime(-0.25)", L"#18:00:00#"},
        {L"TimeValue('3/5/2005 1:02:03 PM')", L"#13:02:03#"},
        {L"CDateTime(-0.25)", L"#1899-12-29 18:00:00#"},
        {L"CDateTime(CurrentDate)", L"#2005-06-15 00:00:00#"},
        {L"CDateTime('10:30')", L"#10:30:00#"},
        {L"CDateTime(CurrentDate, Time(1, 2, 3))", L"#2005-06-15 01:02:03#"},
        {L"CDateTime(0, 0, 0, 0, 0, 0)", L"<null>"},
        {L"DateSerial(2004, 14, 1)", L"#2005-02-01#"},
        {L"DateSerial(2004, 3, 0)", L"#2004-02-29#"},
        {L"TimeSerial(25, -1, 0)", L"#00:59:00#"},
    });
    expectTrue({L"IsDate('3/5/2005') and IsTime('10:30') and IsDateTime(1) and IsTime(10 ^ 20)",
                L"not (IsDate('2/30/2005 x') or IsTime('') or IsDateTime(10 ^ 20))"});
    expectFailures({
        {L"CDate(2958466)", yearOutOfRange},
        {L"CDate(0, 1, 1)", yearOutOfRange},
        {L"CDate(2005, 1, 1.5)", yearOutOfRange},
        {L"CDate(2005, 13, 1)", monthOutOfRange},
        {L"CDate(2005, 2, 29)", dayOutOfRange},
        {L"CDate('x')", badDateFormat},
        {L"CTime(10, 30.5, 0)", numericOverflow},
        {L"CTime(24, 0, 0)", hourOutOfRange},
        {L"CTime(0, 60, 0)", minuteOutOfRange},
        {L"CDateTime(0, 13, 1, 0, 0, 60)", secondOutOfRange},
        {L"CTime('x')", badTimeFormat},
        {L"CDateTime('x')", badDateTimeFormat},
        {L"DateSerial(0, 1, 1)", yearOutOfRange},
    });
}

TEST(DateFunctions, BeforeOctober1582EveryFourthYearIsALeapYear)
{
    // Day numbers are Julian days up to 4 October 1582, which is followed by 15 October: in the Julian calendar every
    // year that 4 divides has a 29 February, in the Gregorian one a century only when 400 divides it.
    expectValues({
        {L"CDate(1500, 2, 29)", L"#1500-02-29#"},
        {L"CDate(1500, 2, 28) + 1", L"#1500-02-29#"},
        {L"CDate(1500, 3, 1) - 1", L"#1500-02-29#"},
        {L"DateSerial(1500, 3, 0)", L"#1500-02-29#"},
        {L"DateAdd('m', 1, CDate(1500, 1, 31))", L"#1500-02-29 00:00:00#"},
        {L"DateAdd('yyyy', 4, CDate(1496, 2, 29))", L"#1500-02-29 00:00:00#"},
        {L"DateAdd('yyyy', 1, CDate(1500, 2, 29))", L"#1501-02-28 00:00:00#"},
        {L"CDate(1582, 10, 4) + 1", L"#1582-10-15#"},
        {L"CDate(1600, 2, 29)", L"#1600-02-29#"},
        {L"DateAdd('m', 1, CDate(1700, 1, 31))", L"#1700-02-28 00:00:00#"},
        // Texts too, which the platform reads in the Gregorian calendar.
        {L"#1500-02-29#", L"#1500-02-29 00:00:00#"},
        {L"#1500-02-29 10:30:00#", L"#1500-02-29 10:30:00#"},
        {L"CDate('1500-02-29')", L"#1500-02-29#"},
        {L"CDate('February 29, 1500')", L"#1500-02-29#"},
        {L"CDateTime('1100-02-29 10:30:00')", L"#1100-02-29 10:30:00#"},
        {L"IsDate('2/29/1500') and not IsDate('2/29/1700') and not IsDate('2/30/1500')", L"true"},
    });
    expectTrue({L"Day(CDate(1500, 3, 1) - 1) = 29 and DateDiff('d', CDate(1500, 1, 1), CDate(1501, 1, 1)) = 366"});
    expectFailures({{L"CDate(1700, 2, 29)", dayOutOfRange}, {L"CDate(1501, 2, 29)", dayOutOfRange}});
}

TEST(DateFunctions, PartsAndNames)
{
    expectTrue({
        L"Year(Today) = 2005 and Month(Today) = 6 and Day(CurrentDateTime) = 15 and Year(Date(0, 0, 0)) = 0",
        L"Hour(CurrentTime) = 13 and Minute(CurrentDateTime) = 45 and Second(PrintTime) = 30 and Timer = 49530",
        L"DayOfWeek(Today) = 4 and Weekday(Today, ztMonday) = 3 and Weekday(Today, ztUseSystem) = 4",
        L"MonthName(3) = 'March' and MonthName(12, true) = 'Dec'",
        L"WeekdayName(1) = 'Sunday' and WeekdayName(7, true, ztMonday) = 'Sun'",
    });
    expectValues({{L"DayOfWeek(Today, 8)", L"Argument #2 of 'Weekday/DayOfWeek' is out of range."}});
    expectFailures({{L"MonthName(13)", monthOutOfRange}, {L"WeekdayName(8)", badArgument, L"8"}});
}

TEST(DateFunctions, DateAdd)
{
    expectValues({
        {L"DateAdd('m', 1, DateTime(2004, 1, 31, 10, 0, 0))", L"#2004-02-29 10:00:00#"},
        {L"DateAdd('YYYY', 1.9, Date(2004, 2, 29))", L"#2005-02-28 00:00:00#"},
        {L"DateAdd('q', -2, DateAdd('ww', 1, DateAdd('w', 1, Today)))", L"#2004-12-23 00:00:00#"},
        {L"DateAdd('n', -1, DateAdd('s', 1, Today))", L"#2005-06-14 23:59:01#"},
        {L"timeVar t; DateAdd('h', 30, Today + t)", L"#2005-06-16#"},
        {L"dateVar d; DateAdd('d', 1, DateAdd('h', 1, d + Time(23, 30, 0)))", L"#00:30:00#"},
    });
    expectFailures({{L"DateAdd('x', 1, Today)", badArgument, L"'x'"},
                    {L"DateAdd('yyyy', -2005, Today)", yearOutOfRange},
                    {L"DateAdd('h', 10 ^ 15, Today)", yearOutOfRange}});
}

TEST(DateFunctions, DateDiffCountsBoundaries)
{
    expectTrue({
        L"dateVar a := Date(2004, 12, 31); dateVar b := a + 1; DateDiff('yyyy', a, b) = 1 and DateDiff('q', a, b) = 1 "
        L"and "
        L"DateDiff('m', b, a) = -1 and DateDiff('y', a, b) = 1",
        L"DateDiff('w', Today, Today + 6) = 0 and DateDiff('w', Today, Today - 8) = -1",
        L"DateDiff('ww', Today + 3, Today + 4) = 1 and DateDiff('ww', Today + 3, Today + 4, ztMonday) = 0",
        L"DateDiff('h', CurrentDateTime, Today + 1) = 11 and DateDiff('n', Today, CurrentDateTime) = 825",
        L"DateDiff('s', Date(1900, 1, 1), Date(2000, 1, 1)) = 3155673600",
        L"timeVar t; dateVar d; DateDiff('h', Today + t, Today + 1) = 0 and DateDiff('d', d, Today) = 0",
    });
}

TEST(DateFunctions, DatePart)
{
    // 1 January 1999 was a Friday.
    expectTrue({
        L"DatePart('y', Date(2004, 12, 31)) = 366 and DatePart('q', Today) = 2 and DatePart('n', CurrentDateTime) = 45",
        L"DatePart('ww', Date(1999, 1, 1)) = 1 and DatePart('ww', Date(1999, 1, 3)) = 2",
        L"DatePart('ww', Date(1999, 1, 1), ztMonday, ztFirstFourDays) = 53",
        L"DatePart('ww', Date(2004, 1, 1), ztMonday, ztFirstFourDays) = 1",
        L"DatePart('ww', Date(2004, 1, 3), ztSunday, ztFirstFullWeek) = 52",
    });
    expectFailures({{L"DatePart('ww', Today, 1, 4)", badArgument, L"4"}});
}

TEST(DateFunctions, NamedRangesFollowThePrintDate)
{
    expectValues({
        {L"dateVar range r := WeekToDateFromSun; 0", L"#2005-06-12# to #2005-06-15#"},
        {L"dateVar range r := MonthToDate; 0", L"#2005-06-01# to #2005-06-15#"},
        {L"dateVar range r := YearToDate; 0", L"#2005-01-01# to #2005-06-15#"},
        {L"dateVar range r := Last7Days; 0", L"#2005-06-09# to #2005-06-15#"},
        {L"dateVar range r := Last4WeeksToSun; 0", L"#2005-05-16# to #2005-06-12#"},
        {L"dateVar range r := LastFullWeek; 0", L"#2005-06-05# to #2005-06-11#"},
        {L"dateVar range r := LastFullMonth; 0", L"#2005-05-01# to #2005-05-31#"},
        {L"dateVar range r := AllDatesFromToday; 0", L"#2005-06-15# to #9999-12-31#"},
        {L"dateVar range r := AllDatesFromTomorrow; 0", L"#2005-06-16# to #9999-12-31#"},
        {L"dateVar range r := Aged0To30Days; 0", L"#2005-05-16# to #2005-06-15#"},
        {L"dateVar range r := Aged31To60Days; 0", L"#2005-04-16# to #2005-05-15#"},
        {L"dateVar range r := Aged61To90Days; 0", L"#2005-03-17# to #2005-04-15#"},
        {L"dateVar range r := Next30Days; 0", L"#2005-06-15# to #2005-07-15#"},
        {L"dateVar range r := Next31To60Days; 0", L"#2005-07-16# to #2005-08-14#"},
        {L"dateVar range r := Next61To90Days; 0", L"#2005-08-15# to #2005-09-13#"},
        {L"dateVar range r := Next91To365Days; 0", L"#2005-09-14# to #2006-06-15#"},
        {L"dateVar range r := Calendar1stQtr; 0", L"#2005-01-01# to #2005-03-31#"},
        {L"dateVar range r := Calendar2ndQtr; 0", L"#2005-04-01# to #2005-06-30#"},
        {L"dateVar range r := Calendar3rdQtr; 0", L"#2005-07-01# to #2005-09-30#"},
        {L"dateVar range r := Calendar4thQtr; 0", L"#2005-10-01# to #2005-12-31#"},
        {L"dateVar range r := Calendar1stHalf; 0", L"#2005-01-01# to #2005-06-30#"},
        {L"dateVar range r := Calendar2ndHalf; 0", L"#2005-07-01# to #2005-12-31#"},
        {L"dateVar range r := LastYearMTD; 0", L"#2004-06-01# to #2004-06-15#"},
        {L"dateVar range r := LastYearYTD; 0", L"#2004-01-01# to #2004-06-15#"},
    });
    expectTrue({
        L"Maximum(AllDatesToToday) = Today and Date(1, 1, 1) in AllDatesToToday",
        L"Maximum(AllDatesToYesterday) = Today - 1 and Date(1, 1, 1) in AllDatesToYesterday",
        L"Maximum(Over90Days) = Today - 91 and Date(1, 1, 1) in Over90Days and not (Date(0, 0, 0) in Over90Days)",
    });
}

/// Its business days are the weekdays of June 2005.
struct CalendarHost : TestFormulaHost
{
    bool hasBusinessCalendar() override { return true; }

    Status isBusinessDay(DayNumber day, bool& answer) override
    {
        answer = dayOfWeek(day) != 1 && dayOfWeek(day) != daysPerWeek;
        return dayNumberToDate(day).month == 6 ? Status::ok : Status::notSupported;
    }

    Status addBusinessDays(DayNumber from, std::int32_t count, std::vector<DayNumber>& days) override
    {
        for (bool isOpen = false; std::ssize(days) < count && succeeded(isBusinessDay(from, isOpen)); ++from) {
            if (isOpen)
                days.push_back(from);
        }
        return Status::ok;
    }

    Status findOrCreateSpecialField(SpecialVarType, RDFieldDefinition*& field) override
    {
        field = &printDateField;
        return Status::ok;
    }

    Status getFieldValueAt(RecordPosition, RDFieldDefinition& field, FieldValue& value) override
    {
        value = makeRef<DSFieldDataValue>(&field, &friday);
        return Status::ok;
    }

    RDFieldDefinition printDateField;
    DayNumber friday = dateToDayNumber(2005, 6, 17);
};

TEST(DateFunctions, BusinessDays)
{
    expectValues<CalendarHost>({
        {L"dateVar array r := NextNBusinessDays(2); 0", L"[#2005-06-17#, #2005-06-20#]"},
        {L"IsBusinessDay(Today) and not IsBusinessDay(Today + 3) and not IsBusinessDay(Date(0, 0, 0))", L"true"},
    });
    expectFailures<CalendarHost>({{L"NextNBusinessDays(0)[1]", dayCountOutOfRange},
                                  {L"NextNBusinessDays(20)[1]", outsideBusinessCalendar},
                                  {L"IsBusinessDay(Today + 30)", outsideBusinessCalendar}});
    expectFailures({{L"NextNBusinessDays(0)[1]", noBusinessCalendar}});
}

} // namespace
} // namespace zentyr::test
