/*
 * Checks parameter fields and the conversion of stored values to variants. Parameters are made
 * through the manager, written to records or archives, read into fresh objects and compared by
 * their whole set of options, so a lost option shows as a difference. Other tests change the type,
 * the edit mask, the pick list or the parameters of the fake database and look at what the field
 * keeps. The tests of variants need no report and compare exact day counts and variant types.
 */
#include "fields/kinds/KindMessages.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/values/VariantValues.h"
#include "tests/fields/FieldsFixture.h"
#include "tests/harness/StreamFixtures.h"

namespace zentyr::test {
namespace {

using Parameter = RDPromptingVarFieldDefinition;
using testing::ElementsAre;

ValueBytes text(const wchar_t* value)
{
    return {ValueType::string, value};
}

// Takes the value already scaled: 19.99 is passed as 1999.
ValueBytes hundredths(double value)
{
    return {ValueType::number, &value};
}

class ParameterField : public FieldsFixture
{
protected:
    Parameter& add(std::wstring_view name, const ParameterOptions& options = {})
    {
        Parameter* parameter = nullptr;
        EXPECT_OK(manager.addPromptingVarField(name, options, parameter));
        return *parameter;
    }

    /// With no option at its default.
    static ParameterOptions unusualOptions()
    {
        // An option lost in a round trip falls back to its default and then differs from this set,
        // so a new option needs an unusual value here as well.
        return {.prompt = L"Which region?",
                .type = ParameterType::storedProcedure,
                .allowsNull = false,
                .allowsMultipleValues = true,
                .kind = DiscreteOrRangeKind::discreteAndRange,
                .limits = {true, 1, 2, 3, 4, 5, 6, {7, 8}, {9, 10}},
                .editMask = L"LL",
                .defaultValues = {{text(L"CA"), L"California"}, {text(L"WA"), L"Washington"}},
                .linkedFieldName = L"Orders.Customer",
                .disallowsEditing = true,
                .showsDescriptionOnly = true,
                .sortOrder = PickListOrder::alphabeticalAscending,
                .sortsOnDescription = true,
                .isPlacedInGroup = true,
                .groupNumber = 11,
                .isGroupExclusive = false,
                .madeForLink = 12};
    }

    Status read(std::span<const std::byte> bytes, Parameter& parameter)
    {
        // Whatever the reading leaves pending is dropped at the end of the call, so references
        // waiting for other fields are not resolved.
        PendingFieldRefs pending;
        return loadRecords(bytes, [&](CSRecordStream& stream) { return parameter.readRecords(stream, pending); });
    }

    static std::vector<std::byte> recordOf(const Parameter& parameter)
    {
        return storedRecords([&](CSRecordStream& stream) { return parameter.writeRecords(stream); },
                             contentsRecordOptions);
    }
};

TEST_F(ParameterField, KeepsEveryOptionInItsRecordAndInArchives)
{
    Parameter& region = add(L"Region", unusualOptions());
    // From here the current name and the creation name differ, and both have to survive: State in
    // the formula form, Region as the creation name.
    region.setName(L"State");
    region.setVendorType(1);

    Parameter loaded(&manager);
    ASSERT_OK(read(recordOf(region), loaded));
    // The loaded object drew a number of its own when it was constructed, and the record must
    // replace it.
    EXPECT_EQ(loaded.getNumber(), region.getNumber());

    FieldsReport other;
    RDFieldDefinition* pasted = nullptr;
    const auto load = [&](CSArchive& archive) { return other.manager->readFieldDefinition(archive, pasted); };
    const auto archived = storedArchive([&](CSArchive& archive) { return region.store(archive); });
    // Runs before the real load because every attempt writes to the same pointer; the copy checked
    // below must come from the whole archive.
    expectTruncationsFail(archived, [&](auto bytes) { return loadArchive(bytes, load); });
    ASSERT_OK(loadArchive(archived, load));

    for (const Parameter* copy : {&loaded, objectCast<Parameter>(pasted)}) {
        EXPECT_TRUE(copy->options() == unusualOptions());
        EXPECT_EQ(copy->getFormulaForm(), L"{?State}");
        EXPECT_EQ(copy->getCreationName(), L"Region");
        EXPECT_EQ(copy->getVendorType(), 1);
    }
}

TEST_F(ParameterField, ReadsTheShortRecordOfOlderVersions)
{
    // Too large for a signed 16-bit value, so it also shows that the number is read as unsigned.
    constexpr std::uint16_t number = 40000;
    const auto bytes = storedRecords([&](CSRecordStream& stream) {
        const auto common = [&] {
            return RDFieldDefinition(FieldKind::parameter, nullptr, L"Rush").writeRecords(stream);
        };
        // Writes a null field where the linked field belongs.
        const auto noLink = [&] { return manager.writeFieldDefinition(nullptr, stream); };
        // The values are written by hand in the order in which the old form is read, so they must
        // not be rearranged.
        return stream.writeRecord({.tag = 122, .version = 0x0700}, common, number, L"In a hurry?", asWord(0), noLink,
                                  asCompact(ValueType::boolean), asWord(0), asWord(true), 9.0, 1.0, L"");
    });

    Parameter rush(&manager);
    ASSERT_OK(read(bytes, rush));
    EXPECT_EQ(rush.getCreationName(), L"Rush");
    // The 9.0 and 1.0 of the record leave no trace: apart from being switched on, the limits are
    // at their defaults.
    EXPECT_TRUE(rush.options().limits == ParameterLimits{.isEnabled = true});
    EXPECT_FALSE(rush.allowsNull());
    // The record holds no pick list, yet a boolean parameter comes back with two values, the
    // second of them true.
    ASSERT_EQ(rush.getNumberOfDefaultValues(), 2u);
    EXPECT_TRUE(valueAsBoolean(rush.getNthDefaultValue(1)));
    // Reading a number moves the counter past it, so a parameter added later does not get one
    // already taken.
    EXPECT_GT(add(L"Next").getNumber(), number);
}

TEST_F(ParameterField, APasswordTakesOneValueAndStaysHiddenAfterLoading)
{
    // A number parameter refuses an edit mask, which the false result reports.
    EXPECT_FALSE(add(L"Pin", {.valueType = ValueType::number}).setEditMask(L"0000"));

    Parameter& secret = add(L"Secret", unusualOptions());
    const Listener listener(secret);
    EXPECT_TRUE(secret.setEditMask(L"password"));
    // All three were switched on by the unusual options, and setting the mask alone clears them.
    EXPECT_FALSE(secret.allowsMultipleValues() || secret.allowsRangeValues() || secret.options().limits.isEnabled);
    // Several options change, but listeners hear of it once.
    EXPECT_THAT(listener.notices, ElementsAre(FieldNotice::parameterOptionsChanged));

    Parameter loaded(&manager);
    ASSERT_OK(read(recordOf(secret), loaded));
    // The mask comes back in its one fixed spelling, although it was set in small letters.
    EXPECT_EQ(loaded.options().editMask, L"Password");
}

TEST_F(ParameterField, ANewTypeDropsWhatWasOfTheOld)
{
    Parameter& parameter = add(L"Region", unusualOptions());
    // A refused type must leave the parameter untouched, so the two default values are still
    // there.
    EXPECT_EQ(parameter.setValueType(ValueType::blob), FieldError::badParameterType);
    EXPECT_EQ(parameter.getNumberOfDefaultValues(), 2u);

    ASSERT_OK(parameter.setValueType(ValueType::boolean));
    EXPECT_EQ(parameter.getLength(), 2);
    // The old default values were texts and mean nothing to a boolean, so they go with the old
    // type.
    EXPECT_EQ(parameter.getNumberOfDefaultValues(), 0u);
    EXPECT_FALSE(parameter.allowsMultipleValues() || parameter.allowsRangeValues());

    ASSERT_OK(parameter.setValueType(ValueType::date));
    EXPECT_FALSE(parameter.options().isPlacedInGroup);
}

TEST_F(ParameterField, SortingKeepsDescriptionsAndEveryDigit)
{
    Parameter& rate = add(L"Rate", {.valueType = ValueType::number});
    // The values are 1.125 and 1.1275, which differ only past the second decimal, so a sort on
    // rounded values could merge or swap them. The second 1.125 is a duplicate and disappears, and
    // the first description, low, stays.
    rate.addDefaultValue(hundredths(112.5).get(), L"low", true);
    rate.addDefaultValue(hundredths(112.5).get(), L"again", true);
    rate.addDefaultValue(hundredths(112.75).get(), L"high", true);

    rate.setPickListSortMethod(PickListOrder::numericalDescending, false, true);
    const std::vector<ParameterDefault> sorted{{hundredths(112.75), L"high"}, {hundredths(112.5), L"low"}};
    EXPECT_TRUE(rate.options().defaultValues == sorted);
}

TEST_F(ParameterField, NumbersStayUniqueWhenTheCounterGoesRound)
{
    const std::uint16_t taken = add(L"First").getNumber();
    // Each temporary parameter draws one number, so the loop stops when the next in line is the
    // one taken by First. The cast matters when that number is 0: the subtraction gives the int
    // -1, which no 16-bit number equals, while the cast makes it 65535.
    while (Parameter().getNumber() != static_cast<std::uint16_t>(taken - 1)) {
    }
    EXPECT_NE(add(L"Second").getNumber(), taken);
}

TEST_F(ParameterField, FollowsTheParametersOfStoredProcedures)
{
    report.database.procedureParameters = {{L"@year", L"Which year?", ValueType::number}, {.name = L"@region"}};
    report.database.procedureParameters[1].defaultValue = text(L"CA");
    // Makes a parameter for each one of the procedure, with the default value of the database in
    // its pick list.
    ASSERT_OK(manager.remapDatabaseFields());
    Parameter* year = manager.findPromptingVarField(L"@year");
    const Parameter* region = manager.findPromptingVarField(L"@region");
    ASSERT_TRUE(year && region);
    EXPECT_EQ(valueAsText(region->getNthDefaultValue(0)), L"CA");

    year->setName(L"Year");
    // The database now spells the name in capitals while the field is called Year. They still
    // match, because the creation name is compared and case is ignored.
    report.database.procedureParameters = {{L"@YEAR", L"", ValueType::date}};
    // Removes the parameter that the procedure no longer has, so the pointer region must not be
    // used after this.
    ASSERT_OK(manager.remapDatabaseFields());
    EXPECT_EQ(manager.getNumberOfPromptingVarFields(), 1u);
    EXPECT_EQ(year->getValueType(), ValueType::date);
    EXPECT_EQ(year->getUseCount(), 1u);
    EXPECT_THAT(report.hints, testing::Contains(FieldHint::databaseParameterRemoved));

    ParameterOptions edited = year->options();
    edited.prompt = L"From when?";
    // Ownership passes to the database, and the next remap picks the parameter up.
    report.database.pendingParameter = std::make_unique<Parameter>(&manager, L"@year", edited);
    ASSERT_OK(manager.remapDatabaseFields());
    // The edited options went into the existing field rather than into a second one, which is why
    // the pointer year is still good.
    EXPECT_EQ(manager.getNumberOfPromptingVarFields(), 1u);
    EXPECT_EQ(year->getPrompt(), L"From when?");
}

TEST_F(ParameterField, LosesALinkThatTheDatabaseLacks)
{
    const Parameter& kept = add(L"Kept", {.linkedFieldName = L"Orders.Customer"});
    const Parameter& lost = add(L"Lost", {.linkedFieldName = L"Orders.Region"});
    // The database has a column Customer but no Region, so only the second link is cleared.
    manager.verifyLinkedFields();
    EXPECT_EQ(kept.getLinkedFieldName(), L"Orders.Customer");
    EXPECT_EQ(lost.getLinkedFieldName(), L"");

    // Takes a use of each linked field, and the call with false gives it back, so the two calls
    // belong in pairs.
    manager.useLinkedFields(true);
    EXPECT_TRUE(report.column(L"Customer").isUsed());
    manager.useLinkedFields(false);
    EXPECT_FALSE(report.column(L"Customer").isUsed());
}

TEST(VariantValues, KeepCentsAndEarlyMoments)
{
    // 19.99 has no exact double, and a hundred times it can fall just below 1999, so the
    // conversion has to round rather than cut off.
    EXPECT_TRUE(variantToTypedValue(ValueType::number, Variant(19.99)) == hundredths(1999));

    const DateTime morning{dateToDayNumber(1899, 12, 29), 6 * secondsPerHour};
    const Variant date = storedValueToVariant(ValueType::dateTime, &morning, queryEngineForm);
    // 29 December 1899 is day -1, and automation dates count the time of day away from zero: six
    // hours are 0.25, giving -1.25 and not -0.75.
    EXPECT_EQ(date.date, -1.25);
    EXPECT_TRUE(variantToTypedValue(ValueType::dateTime, date) == ValueBytes(ValueType::dateTime, &morning));
}

// The query engine takes every number as a double, memos as texts, and null as null, where a host through automation
// sees integers of their width and nothing for a memo or a null date.
TEST(VariantValues, TheQueryEngineTakesItsOwnForm)
{
    // Taken as a signed 16-bit value this would come out as -1.
    const std::uint16_t large = 65535;
    const Variant number = storedValueToVariant(ValueType::uint16, &large, queryEngineForm);
    EXPECT_EQ(number.vt, VT_R8);
    EXPECT_EQ(number.dblVal, 65535.0);

    const std::uint16_t storedTrue = 1;
    const Variant truth = storedValueToVariant(ValueType::boolean, &storedTrue, queryEngineForm);
    EXPECT_EQ(truth.vt, VT_BOOL);
    // A stored true is 1 but VARIANT_TRUE is -1, so the value must be translated and not copied.
    EXPECT_EQ(truth.boolVal, VARIANT_TRUE);

    const Variant memo = storedValueToVariant(ValueType::persistentMemo, L"Rain", queryEngineForm);
    // Stops the test on another type, since the next line reads the text pointer out of the union.
    ASSERT_EQ(memo.vt, VT_BSTR);
    EXPECT_STREQ(memo.bstrVal, L"Rain");

    const DayNumber noDate = invalidDay;
    EXPECT_EQ(storedValueToVariant(ValueType::date, &noDate, queryEngineForm).vt, VT_NULL);
    EXPECT_EQ(storedValueToVariant(ValueType::number, nullptr, queryEngineForm).vt, VT_NULL);
    // A type with no form for the query engine gives null whatever the pointer holds.
    EXPECT_EQ(storedValueToVariant(ValueType::picture, &large, queryEngineForm).vt, VT_NULL);

    // 29 February 2024 at 18:00 is day 45351.75 of automation dates.
    const DateTime evening{dateToDayNumber(2024, 2, 29), 18 * secondsPerHour};
    EXPECT_EQ(storedValueToVariant(ValueType::dateTime, &evening, queryEngineForm).date, 45351.75);
}

// The rows of a job take dates as plain days: the part of a day counts away from day 0 in both directions, and a
// null date, time or date-time has no value.
TEST(VariantValues, PlainDaysKeepTheSignOfTheDayAndHaveNoValueForNulls)
{
    constexpr VariantForm plain{.dates = VariantForm::Dates::plainDays};
    struct Case
    {
        DateTime moment;
        double days;
    };
    // The second case is day -2 with 18 hours, so 0.75 is taken away to give -2.75. In the last
    // one the time is invalid but the day is not, so the day alone counts and the value is not
    // empty.
    for (const Case& each : {Case{{dateToDayNumber(1899, 12, 29), 6 * secondsPerHour}, -1.25},
                             Case{{dateToDayNumber(1899, 12, 28), 18 * secondsPerHour}, -2.75},
                             Case{{dateToDayNumber(1899, 12, 30), 12 * secondsPerHour}, 0.5},
                             Case{{dateToDayNumber(2024, 2, 29), 18 * secondsPerHour}, 45351.75},
                             Case{{dateToDayNumber(1899, 12, 29), invalidTime}, -1}}) {
        const Variant value = storedValueToVariant(ValueType::dateTime, &each.moment, plain);
        ASSERT_EQ(value.vt, VT_DATE);
        EXPECT_EQ(value.date, each.days);
    }
    const SecondOfDay noon = 12 * secondsPerHour;
    // A time on its own is a fraction of day 0: 12 of 24 hours.
    EXPECT_EQ(storedValueToVariant(ValueType::time, &noon, plain).date, 0.5);
    const DayNumber day = dateToDayNumber(1899, 12, 27);
    EXPECT_EQ(storedValueToVariant(ValueType::date, &day, plain).date, -3);

    const DayNumber noDate = invalidDay;
    const SecondOfDay noTime = invalidTime;
    const DateTime neither{invalidDay, invalidTime};
    // Nulls are empty variants in this form, where the query engine's form gives VT_NULL.
    EXPECT_EQ(storedValueToVariant(ValueType::date, &noDate, plain).vt, VT_EMPTY);
    EXPECT_EQ(storedValueToVariant(ValueType::time, &noTime, plain).vt, VT_EMPTY);
    EXPECT_EQ(storedValueToVariant(ValueType::dateTime, &neither, plain).vt, VT_EMPTY);
}

} // namespace
} // namespace zentyr::test
