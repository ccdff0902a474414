/*
 * Checks the text that dates, times and date-times turn into, and the pictures built from the
 * locale's defaults. The picture tests parse a picture into a format, run a fixed value through a
 * formatting call and compare the result. Loading the German defaults changes what the picture
 * builders return, so the checks of the first locale must stand before that load. The last test
 * lets periodValue adjust both a value and its format, then formats the two together.
 */
#include "formats/valuetext/DatePictures.h"
#include "formats/valuetext/DateValueText.h"
#include "formats/valuetext/PeriodValue.h"
#include "formats/valuetext/ValueTextMessages.h"
#include "tests/formats/FormatsFixture.h"

namespace zentyr::test {
namespace {

using DateValueTextTest = LocaleFixture;

// The tests count from this day: monday + 6 is Sunday, 7 March, and monday + 10 is Thursday, 11
// March.
const DayNumber monday = dateToDayNumber(1999, 3, 1);

std::wstring textOf(const RDDateFieldFormatInstance& format, DayNumber day = monday)
{
    std::wstring text;
    EXPECT_OK(formatDate(text, day, format));
    return text;
}

TEST_F(DateValueTextTest, DatesFollowTheirPictures)
{
    // Quotes of either kind keep letters literal, and gg adds nothing. Text behind a trailing
    // weekday's bracket is lost, as in the sixth case, while quoted text at the end of a picture
    // without a weekday stays.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"yy-MM-dd", L"99-03-01"},
        {L"dddd, MMMM d, yyyy", L"Monday, March 1, 1999"},
        {L"d/M/yyyy 'day'", L"1/3/1999 day"},
        {L"ddd (d.MM.yy)", L"Mon (1.03.99)"},
        {L"(ddd) yyyy-MM-dd", L"(Mon) 1999-03-01"},
        {L"yyyy.M.d [dddd] dropped", L"1999.3.1 [Monday]"},
        {L"gg y/M/d", L"99/3/1"},
        {L"MMM d", L"Mar 1"},
        {L"dddd", L"Monday"},
        {L"d \"o'M\" M", L"1 o'M 3"},
        {L"", L""},
    };
    for (const auto& [picture, expected] : cases) {
        RDDateFieldFormatInstance format;
        ASSERT_TRUE(format.setFromPicture(picture));
        EXPECT_EQ(textOf(format), expected);
    }
}

TEST_F(DateValueTextTest, NamesComeFromTheLocaleAndBadOptionsFail)
{
    EXPECT_EQ(textOf(loadDefaultFieldFormats(german).regional().longFormat.date(), monday + 6),
              L"Sonntag, 7. M\u00E4rz 1999");

    RDDateFieldFormatInstance format;
    format.monthType = MonthType::none;
    format.calendarType = CalendarType::thai;
    // Leaving out the month takes one separator with it. The year stays Gregorian: the Thai count
    // runs 543 years ahead, so 1999 would be 2542 and print as 42.
    EXPECT_EQ(textOf(format), L"99-01") << "The user's locale has no Thai calendar.";
    // An invalid day is no error: textOf expects success, and the text stays empty.
    EXPECT_EQ(textOf(format, invalidDay), L"");

    std::wstring text;
    format.dayType = DayType{7};
    EXPECT_EQ(formatDate(text, monday, format), ValueTextError::badDateFormat);
}

TEST_F(DateValueTextTest, TimesFollowTheirPictures)
{
    // Hours 0 and 12 both print as 12 on the twelve-hour clock. A single letter pads with a space,
    // not a zero, so minute 5 becomes " 5".
    const struct
    {
        const wchar_t* picture;
        int hour;
        const wchar_t* expected;
    } cases[] = {
        {L"hh:mm:ss tt", 13, L"01:05:09 PM"},
        {L"hh:mm:ss tt", 0, L"12:05:09 AM"},
        {L"hh:mm:ss tt", 12, L"12:05:09 PM"},
        {L"tt h:m:s", 9, L" AM 9: 5: 9"},
        {L"HH:mm", 13, L"13:05"},
        {L"H' h 'mm", 0, L" 0 h 05"},
    };
    for (const auto& [picture, hour, expected] : cases) {
        RDTimeFieldFormatInstance format;
        ASSERT_TRUE(format.setFromPicture(picture));
        std::wstring text;
        formatTime(text, timeToSecondOfDay(hour, 5, 9), format);
        EXPECT_EQ(text, expected);
    }
    // A time picture is refused when it has text outside its parts, a repeated tt or a fraction of
    // a second. Unlike a date picture, it may not be empty.
    for (const wchar_t* picture : {L"hh:mm tt x", L"'Time' hh:mm", L"tt hh tt", L"hh:mm:ss.fff", L""})
        EXPECT_FALSE(RDTimeFieldFormatInstance().setFromPicture(picture));
}

TEST_F(DateValueTextTest, ADateTimeJoinsTheHalvesThatItHas)
{
    RDFieldFormat format;
    format.dateTime().separator = L"|";
    // The text starts as ">" to show that formatDateTime appends to what is already there.
    const auto textInOrder = [&](DateTimeOrder order, DateTime value) {
        format.dateTime().order = order;
        std::wstring text = L">";
        EXPECT_OK(formatDateTime(text, value, format));
        return text;
    };
    EXPECT_EQ(textInOrder(DateTimeOrder::dateThenTime, {monday, 0}), L">99-03-01|12:00:00 AM");
    EXPECT_EQ(textInOrder(DateTimeOrder::timeThenDate, {monday, 0}), L">12:00:00 AM|99-03-01");
    EXPECT_EQ(textInOrder(DateTimeOrder::timeOnly, {monday, 0}), L">12:00:00 AM");
    // With no valid time the separator goes as well. Midnight, second 0 above, still counts as a
    // time.
    EXPECT_EQ(textInOrder(DateTimeOrder::timeThenDate, {monday, invalidTime}), L">99-03-01");
}

TEST_F(DateValueTextTest, PicturesOfTheDefaults)
{
    EXPECT_EQ(buildDatePicture(PictureUse::display, PictureLetters::localised), L"M/D/YYYY");
    EXPECT_EQ(buildTimePicture(PictureUse::platform), L"h':'mm':'ss tt");
    loadDefaultFieldFormats(german);
    // Either form passes, so the check does not depend on whether the German locale pads day and
    // month.
    EXPECT_THAT(buildDatePictureWithEra(), testing::AnyOf(L"dd'.'MM'.'yyyy", L"d'.'M'.'yyyy"));
    EXPECT_EQ(buildTimePicture(PictureUse::display, ValueType::dateTime), L"HH:MM:SS");
}

TEST_F(DateValueTextTest, APeriodIsNamedByOneOfItsEnds)
{
    const DateTime value{monday + 10, timeToSecondOfDay(13, 23, 45)};
    const auto nameOf = [&](Period period, PeriodEnd end) {
        RDFieldFormat format;
        // The format is passed by address because periodValue also cuts it down to the parts that
        // name the period: a quarter shows year and month, a year just 99.
        const ValueBytes bytes = periodValue(&value, ValueType::dateTime, period, end, &format);
        std::wstring text;
        EXPECT_OK(formatDateTime(text, valueAs<DateTime>(bytes.get()), format));
        return text;
    };
    // Day 11 lies in the half that runs from 1 to 15.
    EXPECT_EQ(nameOf(Period::halfMonth, PeriodEnd::last), L"99-03-15");
    EXPECT_EQ(nameOf(Period::quarter, PeriodEnd::first), L"99-01");
    EXPECT_EQ(nameOf(Period::year, PeriodEnd::first), L"99");
    EXPECT_EQ(nameOf(Period::hour, PeriodEnd::last), L"99-03-11  01:59 PM");
    EXPECT_TRUE(periodValue(&value, ValueType::date, Period::hour).isNull());
}

} // namespace
} // namespace zentyr::test
