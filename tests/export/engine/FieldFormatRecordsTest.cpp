/*
 * Fills packed field-format records from a report's field formats and checks that each setting
 * arrives with its value and its condition formula, then writes altered records back into copies
 * of a format. Tests that need a report go through BundleOf, where settings and formulas have to
 * be in place before build(), because the record is filled from what the format holds at that
 * moment. The date-time refill test needs no report: it makes an empty record, refills it from a
 * format and frees it itself. Write-backs go to a copy, so the source format stays available for
 * comparison.
 */
#include "export/engine/ExportFieldFormatRecords.h"
#include "export/engine/ExportRecordHeap.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "formats/field/RDFieldFormat.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <string>

namespace zentyr::test {
namespace {

// The records are packed: their fields are copied out before they are compared.
template <class Value>
Value value(Value field)
{
    // The gtest macros take their operands by reference, and a reference to a packed field may be
    // misaligned. Passing and returning by value gives them an aligned copy instead.
    return field;
}

std::wstring textOf(const wchar_t* text)
{
    // A std::wstring may not be built from a null pointer. The marker also keeps a missing text
    // apart from an empty one in comparisons.
    return text ? std::wstring(text) : L"<null>";
}

/// The text of the condition formula that the test gives `property`: its number, so that a formula that lands on
/// another setting's slot shows whose it is.
std::wstring formulaTextFor(FormatPropertyId property)
{
    // A property numbered 7, for instance, gives "// 7".
    return L"// " + std::to_wstring(static_cast<int>(property));
}

/// A field object of a report, whose format's settings and condition formulas the test sets before the bundle is
/// built from it on guard pages.
struct BundleOf
{
    template <class ShownField>
    explicit BundleOf(ShownField shown)
    {
        // The callable runs in the constructor's body, when the report member already exists. It
        // must return a definition that the report owns, because the placed object goes on using
        // it after this constructor ends.
        RDFieldDefinition& definition = shown(report);
        object = &report.placeField(report.detail(), definition);
    }
    // The destructor's body runs before the members are destroyed, so the record is released while
    // the report it was built from still exists.
    ~BundleOf() { freeFieldFormatRecord(record); }

    // This is the object's own format, not a copy, so changes made through it are seen by a later
    // build().
    RDFieldFormat& format() { return *object->getFieldFormatOptions(); }

    /// Set as a loaded report sets it, so that the formulas that a user may not set come through as well.
    template <class Format>
    void addFormula(Format& format, FormatPropertyId property)
    {
        // The conditions belong to the format that is passed in, so a date property goes with
        // format().date() and not with the whole field format. The property's number becomes the
        // formula's text, which is what the expectations look for later.
        format.conditions().set(property, &createFormattingFormula(*object->getFieldManager(), formulaTextFor(property),
                                                                   getFormatPropertyTemplate(property), property,
                                                                   object, object->getFieldDefinition()));
    }

    const FieldFormatRecord& build()
    {
        // An ASSERT macro cannot be used here, as it returns without a value. The returned
        // reference lasts only as long as the bundle, which owns the record.
        EXPECT_EQ(buildFieldFormatRecord(record, object, nullptr, object->getFieldDefinition()), ExportBuildResult::ok);
        return *record;
    }

    // Declared first, so it is constructed before the report and destroyed after it.
    GuardPages guard;
    TestReport report;
    RDFieldObject* object = nullptr;
    FieldFormatRecordData* record = nullptr;
};

// One expected setting of a record. The property does double duty: it yields the expected formula
// text and labels a failure. The pointer leads into the record, so the bundle must outlive the
// case.
struct SettingCase
{
    const FormattedSetting* setting;
    std::uint16_t value;
    FormatPropertyId property;
};

struct TextCase
{
    const FormattedText* text;
    const wchar_t* value;
    FormatPropertyId property;
};

void expectSettings(std::initializer_list<SettingCase> cases)
{
    for (const SettingCase& each : cases) {
        // The braces copy the packed field and refuse a narrowing conversion, so a field wider
        // than 16 bits would not compile here.
        EXPECT_EQ(std::uint16_t{each.setting->value}, each.value) << static_cast<int>(each.property);
        EXPECT_EQ(textOf(each.setting->formula), formulaTextFor(each.property)) << static_cast<int>(each.property);
    }
}

void expectTexts(std::initializer_list<TextCase> cases)
{
    for (const TextCase& each : cases) {
        // The left side is a std::wstring, so this compares characters and not pointers.
        EXPECT_EQ(textOf(each.text->text), each.value) << static_cast<int>(each.property);
        EXPECT_EQ(textOf(each.text->formula), formulaTextFor(each.property)) << static_cast<int>(each.property);
    }
}

/// Gives the date, time and date-time formats of `format` settings other than their defaults.
void setDateAndTimeFormats(RDFieldFormat& format)
{
    // No two texts set in this function are alike, so a text that lands in another text's slot is
    // noticed.
    RDDateFieldFormat& date = format.date();
    date.windowsDefaultType = WindowsDateType::longDate;
    date.dateOrder = DateOrder::monthDayYear;
    date.yearType = YearType::longYear;
    date.monthType = MonthType::longName;
    date.dayType = DayType::numeric;
    date.dayOfWeekType = DayOfWeekType::longName;
    date.firstSeparator = L"/";
    date.secondSeparator = L".";
    date.dayOfWeekSeparator = L", ";
    date.prefixSeparator = L"<";
    date.suffixSeparator = L">";
    RDTimeFieldFormat& time = format.time();
    time.timeBase = TimeBase::twentyFourHour;
    time.amPmType = AmPmType::before;
    time.hourType = TimeUnitType::noLeadingZero;
    time.minuteType = TimeUnitType::none;
    time.secondType = TimeUnitType::noLeadingZero;
    time.amString = L"am";
    time.pmString = L"pm";
    time.hourMinuteSeparator = L"h";
    time.minuteSecondSeparator = L"m";
    format.dateTime().order = DateTimeOrder::timeThenDate;
    format.dateTime().separator = L" at ";
}

using P = FormatPropertyId;

TEST(FieldFormatRecords, EachFamilysSubRecordCarriesItsSettingsWithTheirConditionFormulas)
{
    // The return type is spelled out because a lambda without one would return the definition by
    // value.
    BundleOf dateBundle([](TestReport& report) -> RDFieldDefinition& { return report.column(L"Orders.Date"); });
    BundleOf timeBundle(
        [](TestReport& report) -> RDFieldDefinition& { return report.addFormula(L"At", L"CurrentTime"); });
    BundleOf dateTimeBundle(
        [](TestReport& report) -> RDFieldDefinition& { return report.addFormula(L"When", L"CurrentDateTime"); });
    // All three bundles get date, time and date-time settings alike. A family's missing sub-record
    // therefore follows from the field's value type, not from settings left alone.
    for (BundleOf* bundle : {&dateBundle, &timeBundle, &dateTimeBundle})
        setDateAndTimeFormats(bundle->format());
    for (const P property : {P::dateWindowsDefaultType, P::dateOrder, P::yearType, P::monthType, P::dayType,
                             P::dayOfWeekType, P::dateFirstSeparator, P::dateSecondSeparator, P::dayOfWeekSeparator,
                             P::dateZeroSeparator, P::dateThirdSeparator})
        dateBundle.addFormula(dateBundle.format().date(), property);
    for (const P property : {P::timeBase, P::amPmType, P::hourType, P::minuteType, P::secondType, P::amString,
                             P::pmString, P::hourMinuteSeparator, P::minuteSecondSeparator})
        timeBundle.addFormula(timeBundle.format().time(), property);
    for (const P property : {P::dateTimeOrder, P::dateTimeSeparatorString})
        dateTimeBundle.addFormula(dateTimeBundle.format().dateTime(), property);

    // Each bundle holds the common sub-record and the one of its field's family.
    const FieldFormatRecord& dates = dateBundle.build();
    // Only the pointer is copied out; the sub-record it leads to still belongs to the bundle's
    // record.
    const DateFormatSubRecord* date = value(dates.date);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(value(dates.time), nullptr);
    EXPECT_EQ(value(dates.dateTime), nullptr);
    // The numbers are the stored forms of the enumerators set above: monthDayYear is 2 and the
    // long month name is 3. The day-of-week type is held under leadingDayType, where longName is
    // 1.
    expectSettings({{&date->windowsDefaultType, 0, P::dateWindowsDefaultType},
                    {&date->dateOrder, 2, P::dateOrder},
                    {&date->yearType, 1, P::yearType},
                    {&date->monthType, 3, P::monthType},
                    {&date->dayType, 0, P::dayType},
                    {&date->leadingDayType, 1, P::dayOfWeekType}});
    // The zero separator's formula belongs to the prefix and the third separator's to the suffix.
    expectTexts({{&date->firstSeparator, L"/", P::dateFirstSeparator},
                 {&date->secondSeparator, L".", P::dateSecondSeparator},
                 {&date->leadingDaySeparator, L", ", P::dayOfWeekSeparator},
                 {&date->prefixSeparator, L"<", P::dateZeroSeparator},
                 {&date->suffixSeparator, L">", P::dateThirdSeparator}});

    const FieldFormatRecord& times = timeBundle.build();
    const TimeFormatSubRecord* time = value(times.time);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(value(times.date), nullptr);
    // The hour and second types both hold 1, so only their formulas tell the two slots apart.
    expectSettings({{&time->timeBase, 1, P::timeBase},
                    {&time->amPmType, 0, P::amPmType},
                    {&time->hourType, 1, P::hourType},
                    {&time->minuteType, 2, P::minuteType},
                    {&time->secondType, 1, P::secondType}});
    // The time format keeps the formulas of its four texts in the reverse order of the texts.
    expectTexts({{&time->amString, L"am", P::minuteSecondSeparator},
                 {&time->pmString, L"pm", P::hourMinuteSeparator},
                 {&time->hourMinuteSeparator, L"h", P::pmString},
                 {&time->minuteSecondSeparator, L"m", P::amString}});

    const FieldFormatRecord& dateTimes = dateTimeBundle.build();
    const DateTimeFormatSubRecord* dateTime = value(dateTimes.dateTime);
    ASSERT_NE(dateTime, nullptr);
    EXPECT_EQ(value(dateTimes.date), nullptr);
    EXPECT_EQ(value(dateTimes.time), nullptr);
    expectSettings({{&dateTime->order, 1, P::dateTimeOrder}});
    expectTexts({{&dateTime->separator, L" at ", P::dateTimeSeparatorString}});
}

TEST(FieldFormatRecords, TheEnginesRecordOfADateTimeValueWritesEverySettingBackIntoACopy)
{
    const GuardPages guard;
    RDFieldFormat evaluated;
    setDateAndTimeFormats(evaluated);
    FieldFormatRecordData* record = nullptr;
    ASSERT_EQ(makeEmptyFieldFormatRecord(record), ExportBuildResult::ok);
    const auto dateTimeType = static_cast<std::uint16_t>(ValueType::dateTime);
    // With the date-time type, this record has date, time and date-time sub-records, while the
    // bundle of a date-time field above has only the last.
    ASSERT_EQ(refillFieldFormatRecord(*record, evaluated, dateTimeType), ExportBuildResult::ok);
    // These are references into the record itself, so the changes below are what the write-back
    // reads.
    DateFormatSubRecord& date = *value(record->date);
    TimeFormatSubRecord& time = *value(record->time);
    DateTimeFormatSubRecord& dateTime = *value(record->dateTime);
    // The engine's refills carry values without formulas.
    EXPECT_EQ(textOf(date.suffixSeparator.text), L">");
    EXPECT_EQ(textOf(date.suffixSeparator.formula), L"<null>");
    EXPECT_EQ(std::uint16_t{time.minuteType.value}, 2);
    EXPECT_EQ(textOf(time.minuteSecondSeparator.text), L"m");
    EXPECT_EQ(std::uint16_t{dateTime.order.value}, 1);

    // What a module writes into the records reaches a copy of the format, texts and all.
    date.dateOrder.value = 1;
    date.leadingDayType.value = 0;
    // The text lives on the export heap and is released there. The pointer is cleared next, as the
    // write-back would otherwise read freed memory; a null text arrives in the copy as an empty
    // string.
    exportHeap::freeText(date.suffixSeparator.text);
    date.suffixSeparator.text = nullptr;
    time.secondType.value = 2;
    bool copied = true;
    // The returned pointer takes the old one's place in the record, and success is reported
    // through the flag.
    time.minuteSecondSeparator.text = exportHeap::replacedText(time.minuteSecondSeparator.text, L"'", copied);
    ASSERT_TRUE(copied);
    dateTime.order.value = 3;
    // Starting from the same settings, the copy shows both effects: order 1 becomes dayMonthYear,
    // while the untouched month type stays longName.
    RDFieldFormat copy(evaluated);
    ASSERT_OK(writeBackFieldFormat(copy, dateTimeType, nullptr, record));
    EXPECT_EQ(copy.date().dateOrder, DateOrder::dayMonthYear);
    EXPECT_EQ(copy.date().dayOfWeekType, DayOfWeekType::shortName);
    EXPECT_EQ(copy.date().monthType, MonthType::longName);
    EXPECT_EQ(copy.date().prefixSeparator, L"<");
    EXPECT_EQ(copy.date().suffixSeparator, L"");
    EXPECT_EQ(copy.time().secondType, TimeUnitType::none);
    EXPECT_EQ(copy.time().amString, L"am");
    EXPECT_EQ(copy.time().minuteSecondSeparator, L"'");
    EXPECT_EQ(copy.dateTime().order, DateTimeOrder::timeOnly);
    EXPECT_EQ(copy.dateTime().separator, L" at ");
    // The write-back must leave the format that the copy was made from as it was.
    EXPECT_EQ(evaluated.date().dateOrder, DateOrder::monthDayYear);
    freeFieldFormatRecord(record);
}

TEST(FieldFormatRecords, AStringFieldsBundleCarriesItsFlagAndSettingsAndWritesBackOnlyTheTextFormatsItKnows)
{
    BundleOf bundle([](TestReport& report) -> RDFieldDefinition& { return report.column(L"Orders.Customer"); });
    RDStringFieldFormat& string = bundle.format().string();
    string.wordWrap = WordWrap::off;
    // Three different indents make a mix-up between their slots visible.
    string.firstLineIndent = 120;
    string.leftIndent = 240;
    string.rightIndent = 360;
    string.maxNumberOfLines = 3;
    string.textInterpretation = TextInterpretation::html;
    for (const P property :
         {P::wordWrap, P::firstLineIndent, P::leftIndent, P::rightIndent, P::maxNLines, P::textInterpretation})
        bundle.addFormula(string, property);

    const FieldFormatRecord& record = bundle.build();
    ASSERT_NE(value(record.string), nullptr);
    EXPECT_EQ(value(record.date), nullptr);
    const StringFormatSubRecord& stringRecord = *value(record.string);
    // The word-wrap flag is read as 32 bits and has its formula in a field of its own, so it
    // cannot go through expectSettings.
    EXPECT_EQ(std::uint32_t{stringRecord.wordWrap}, 0u);
    EXPECT_EQ(textOf(stringRecord.wordWrapFormula), formulaTextFor(P::wordWrap));
    expectSettings({{&stringRecord.firstLineIndent, 120, P::firstLineIndent},
                    {&stringRecord.leftIndent, 240, P::leftIndent},
                    {&stringRecord.rightIndent, 360, P::rightIndent},
                    {&stringRecord.maxNumberOfLines, 3, P::maxNLines},
                    {&stringRecord.textFormat, 2, P::textInterpretation}});

    // The record is const, but that does not extend to what its pointers lead to, so the string
    // sub-record can still be changed.
    record.string->wordWrap = 1;
    record.string->leftIndent.value = 10;
    record.string->maxNumberOfLines.value = 5;
    record.string->textFormat.value = 3; // no text format: the copy keeps its own
    RDFieldFormat copy(bundle.format());
    // The unknown text format 3 does not fail the call: the other values are still written, so the
    // left indent goes from 240 to 10.
    ASSERT_OK(writeBackFieldFormat(copy, static_cast<std::uint16_t>(ValueType::string), nullptr, &record));
    EXPECT_EQ(copy.string().wordWrap, WordWrap::on);
    EXPECT_EQ(copy.string().firstLineIndent, 120);
    EXPECT_EQ(copy.string().leftIndent, 10);
    EXPECT_EQ(copy.string().maxNumberOfLines, 5);
    EXPECT_EQ(copy.string().textInterpretation, TextInterpretation::html);
    // The same copy now takes a known value, 1, and turns from html to rtf. This shows that the 3
    // was passed over for its value and that the field is otherwise written back.
    record.string->textFormat.value = 1;
    ASSERT_OK(writeBackFieldFormat(copy, static_cast<std::uint16_t>(ValueType::string), nullptr, &record));
    EXPECT_EQ(copy.string().textInterpretation, TextInterpretation::rtf);
}

} // namespace
} // namespace zentyr::test
