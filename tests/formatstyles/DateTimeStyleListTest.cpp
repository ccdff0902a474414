/*
 * Checks the date and time style list in both directions: codes become sample texts and format
 * values, and a field's formats are matched back to the index of the style they agree with. The
 * tests hand a field's common, date-time, date and time formats over as pointers, so a style is
 * applied to the field in place and the lookup that follows reads the same object. A lookup ends
 * in a style's index or in one of two special results, custom or undetermined. Two tests supply
 * codes of their own, one through a string lookup and one straight to the code reader.
 */
#include "tests/formats/FormatsFixture.h"
#include "ui/style-pages/VDateTimeStyleList.h"

#include <map>

namespace zentyr::test {
namespace {

using ui::DateTimeStyleKind;
using ui::DateTimeStyleType;
using ui::VDateTimeStyleList;
using DateTimeStyleListTest = ConditionsFixture;

// Points at the four formats inside the given field format without copying them, so the format
// must outlive the result.
ui::EditedDateTimeFormats editedOf(RDFieldFormat& format)
{
    return {&format.common(), &format.dateTime(), &format.date(), &format.time()};
}

TEST_F(DateTimeStyleListTest, ListsTheShippedStylesAsTheReportWritesTheSampleMoment)
{
    // 1 March 1999, a Monday, at 13:23:45, written out from each style's codes: an hour without its leading zero is
    // one digit.
    const struct
    {
        // Eighteen of the 31 indexes are spelled out; the tally further down covers the types of
        // the rest.
        int index;
        DateTimeStyleType type;
        const wchar_t* text;
    } expected[] = {
        {0, DateTimeStyleType::anyDateOrTime, L"System Default Long Format"},
        {1, DateTimeStyleType::anyDateOrTime, L"System Default Short Format"},
        {2, DateTimeStyleType::dateTime, L"3/1/99  13:23"},
        {3, DateTimeStyleType::dateTime, L"3/1/99  1:23 pm"},
        {4, DateTimeStyleType::dateTime, L"01-Mar-1999  13:23"},
        {7, DateTimeStyleType::dateTime, L"March 1, 1999  1:23 pm"},
        {8, DateTimeStyleType::dateTime, L"13:23  3/1/99"},
        {10, DateTimeStyleType::time, L"13:23"},
        {11, DateTimeStyleType::time, L"1:23 pm"},
        {12, DateTimeStyleType::time, L"13:23:45"},
        {13, DateTimeStyleType::time, L"1:23:45 pm"},
        {14, DateTimeStyleType::time, L"13:23.45"},
        {15, DateTimeStyleType::date, L"3/1"},
        {19, DateTimeStyleType::date, L"1 - Mar"},
        {22, DateTimeStyleType::date, L"01-Mar-1999"},
        {27, DateTimeStyleType::date, L"Monday, March 1, 1999"},
        {28, DateTimeStyleType::date, L"Monday, 1 March, 1999"},
        {29, DateTimeStyleType::date, L"3"},
    };
    const VDateTimeStyleList styles;
    ASSERT_EQ(styles.size(), 31);
    for (const auto& [index, type, text] : expected) {
        SCOPED_TRACE(index);
        EXPECT_EQ(styles.getValueType(index), type);
        EXPECT_EQ(styles.getText(index), text);
    }

    // Tallies the whole list by type: 16 + 5 + 8 + 2 gives the 31 checked above, so a style that
    // changes its type shows up even where the table has no row for it.
    std::map<DateTimeStyleType, int> counts;
    for (int index = 0; index < styles.size(); ++index) {
        ++counts[styles.getValueType(index)];
        EXPECT_EQ(styles.getKind(index) == DateTimeStyleKind::own, index >= 2);
    }
    EXPECT_EQ(counts, (std::map<DateTimeStyleType, int>{{DateTimeStyleType::date, 16},
                                                        {DateTimeStyleType::time, 5},
                                                        {DateTimeStyleType::dateTime, 8},
                                                        {DateTimeStyleType::anyDateOrTime, 2}}));
    // The time styles' day of week code has a text for its digit, which takes the enclosure's code with it.
    EXPECT_EQ(styles.getDate(10).dayOfWeekEnclosure, RDDateFieldFormatInstance().dayOfWeekEnclosure);
    // Style 10 writes 13:23 with no am or pm, yet it still carries a position for them.
    EXPECT_EQ(styles.getTime(10).amPmType, AmPmType::after);
}

TEST_F(DateTimeStyleListTest, NamesAStyleByItsOwnElements)
{
    // The halves of an enclosure go around the name of the day, and a separator stands even beside an element that
    // the style leaves out.
    static constexpr auto strings = [](unsigned id) -> std::wstring_view {
        // The first id answers with the number of styles, 3, and each of the next three ids with
        // the codes of one style.
        switch (id) {
        case 24800: return L"3";
        case 24801: return L"TY1 DF0 OR2 DM3 DD1 DY4 DO2 WD1 WS\", \" WE2 WP1 SF\" \" SS\", \"";
        case 24802: return L"TY1 DF0 OR2 DM4 DD2 DY4 DO0 WD2 WS\"-\" WE3 WP0 SP\"<\" SF\"/\" SS\"/\" SX\">\"";
        case 24803: return L"TY2 DF0 OR3 TI0 TH2 TM0 TS1 AM\"a\" PM\"p\" TP0 HS\":\" MS\".\"";
        default: return {};
        }
    };
    const VDateTimeStyleList styles(strings);
    ASSERT_EQ(styles.size(), 3);
    // The enclosure brings its own blanks, one before its opening bracket and one after its
    // closing one. Together with the blank of WS this makes two blanks before "(Mon)".
    EXPECT_EQ(styles.getText(0), L"Mar 1, 1999,  (Mon) ");
    // Here the weekday leads, the WS dash follows it, and SP and SX wrap the date alone.
    EXPECT_EQ(styles.getText(1), L"[Monday]-<1999/March/01>");
    // The 45 is the seconds of the sample moment 13:23:45: the minutes are left out, yet the colon
    // stays.
    EXPECT_EQ(styles.getText(2), L"p 01:45");
}

TEST_F(DateTimeStyleListTest, FindsEachStyleThatWasApplied)
{
    const VDateTimeStyleList styles;
    for (int index = 0; index < styles.size(); ++index) {
        SCOPED_TRACE(index);
        // A fresh format for each index, so that no value left by the previous style can help the
        // lookup.
        RDFieldFormat format;
        // The formula is there to be removed by applying the style. One left behind can turn the
        // answer into custom, as the year type's formula does in a later test.
        addCondition(format.time(), FormatPropertyId::timeBase, L"1");
        if (styles.getKind(index) == DateTimeStyleKind::own)
            styles.applyStyle(index, editedOf(format));
        else
            VDateTimeStyleList::applySystemDefaultStyle(styles.getKind(index), editedOf(format));
        EXPECT_FALSE(format.time().getConditionFormula(FormatPropertyId::timeBase));
        EXPECT_EQ(styles.findStyle(editedOf(format)), index);
    }
}

TEST_F(DateTimeStyleListTest, TheSystemShortDateIsItsOwnStyleOnlyWhileTheDefaultsAreUsed)
{
    const VDateTimeStyleList styles;
    RDFieldFormat format;
    VDateTimeStyleList::applySystemDefaultStyle(DateTimeStyleKind::systemShort, editedOf(format));
    ASSERT_EQ(format.date().windowsDefaultType, WindowsDateType::shortDate);
    EXPECT_EQ(styles.findStyle(editedOf(format)), 1);
    // A field with common and date formats alone is still recognised: the lookup accepts null for
    // the others.
    EXPECT_EQ(styles.findStyle({&format.common(), nullptr, &format.date(), nullptr}), 1);

    // Only the flag changes. The date still has the short date type, but without the flag the
    // answer goes from 1 to custom.
    format.common().useSystemDefaults = false;
    EXPECT_EQ(styles.findStyle(editedOf(format)), ui::customStyleIndex);
    // With no common format there is no flag to go by, and the answer is custom as well.
    EXPECT_EQ(styles.findStyle({nullptr, &format.dateTime(), &format.date(), &format.time()}), ui::customStyleIndex);
}

TEST_F(DateTimeStyleListTest, ShowsFormulasAndDisagreementsAsNoStyle)
{
    const VDateTimeStyleList styles;
    RDFieldFormat format;
    styles.applyStyle(12, editedOf(format));
    ASSERT_EQ(styles.findStyle(editedOf(format)), 12);

    // The values still match style 12; one cleared bit in the time format's option mask is enough
    // to make the style undetermined. Marking the option again afterwards clears the way for the
    // next step.
    format.time().setOptionMask(format.time().getOptionMask() & ~OptionBits{0x4});
    EXPECT_EQ(styles.findStyle(editedOf(format)), ui::undeterminedStyleIndex);
    format.time().markOption(0x4);

    // Style 12 is a time style, yet a formula on the date's year type is enough to make the look
    // custom.
    addCondition(format.date(), FormatPropertyId::yearType, L"1");
    EXPECT_EQ(styles.findStyle(editedOf(format)), ui::customStyleIndex);
    // The formula is still in place, so this shows the order of precedence: a cleared option bit
    // gives undetermined even where a formula alone would give custom.
    format.dateTime().setOptionMask(format.dateTime().getOptionMask() & ~OptionBits{0x10000});
    EXPECT_EQ(styles.findStyle(editedOf(format)), ui::undeterminedStyleIndex);
}

TEST_F(DateTimeStyleListTest, ReadsDateCodesAsFarAsTheyMakeSense)
{
    VDateTimeStyleList::Style style;
    // DY3 and DM9 fit no type and leave the defaults, while DC2, between DD0 and the empty WE,
    // still counts and gives calendar type 3. WP1 puts the weekday last in the test with three
    // styles, but here it comes after the empty WE and the weekday ends up leading. The unclosed
    // SF text does not become the separator either.
    VDateTimeStyleList::readCodes(L"DY3 DM9 DD0 DC2 WE\"\" WP1 SF\"x", style);
    EXPECT_EQ(style.date.yearType, RDDateFieldFormatInstance().yearType);
    EXPECT_EQ(style.date.monthType, RDDateFieldFormatInstance().monthType);
    EXPECT_EQ(style.date.dayType, DayType::none);
    EXPECT_EQ(style.date.calendarType, CalendarType{3});
    EXPECT_EQ(style.date.dayOfWeekPosition, DayOfWeekPosition::leading);
    EXPECT_EQ(style.date.firstSeparator, L"-");
}

} // namespace
} // namespace zentyr::test
