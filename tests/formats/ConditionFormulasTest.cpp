/*
 * Checks how formulas attached to format options are evaluated into an instance of the format, and
 * how they are copied, merged and set by number. Evaluation reads the options of the format, runs
 * the compiled formulas against a record and puts the results in a separate instance, so the
 * format itself stays as it was. Where nothing has to change, the format serves as its own
 * instance. Formulas belong to their format, and formulaCount shows whether copies and
 * replacements leave any behind.
 */
#include "formats/ConditionFormulaTypes.h"
#include "formula/FormulaMessages.h"
#include "tests/formats/FormatsFixture.h"

namespace zentyr::test {
namespace {

using Property = FormatPropertyId;
using ConditionFormulasTest = ConditionsFixture;

TEST_F(ConditionFormulasTest, AFormatWithoutCompiledFormulasIsItsOwnInstance)
{
    RDFieldFormat format;
    // This text doesn't compile, so the number part has no formula that could run.
    addCondition(format.number(), Property::suppressIfZero, L"not a formula (");
    addCondition(format.currency(), Property::suppressIfZero, L"true");

    RefPtr<const RDFieldFormatInstance> result;
    // The currency part has a working formula, but a number value doesn't involve that part.
    ASSERT_OK(format.evaluateConditions(record, ValueType::number, result));
    EXPECT_EQ(result.get(), &format);
    // Now the currency formula would apply, but without a record nothing is evaluated.
    ASSERT_OK(format.evaluateConditions(nullptr, ValueType::currency, result));
    EXPECT_EQ(result.get(), &format);
    // An unsupported type also empties the result, which still held the format from the call
    // before.
    EXPECT_EQ(format.evaluateConditions(nullptr, ValueType::blob, result), Status::notSupported);
    EXPECT_FALSE(result);
}

TEST_F(ConditionFormulasTest, FormulasSeeThePresentOptionAndLeaveItAlone)
{
    RDFieldFormat format;
    // DefaultAttribute stands for the option's present value: the 4 set below gives 5.
    addCondition(format.number(), Property::nDecimalPlaces, L"DefaultAttribute + 1");
    addCondition(format.number(), Property::currencySymbol, L"DefaultAttribute + '!'");
    addCondition(format.number(), Property::useLeadingZero, L"not DefaultAttribute");
    format.number().setDecimalPlaces(4);
    format.number().currencySymbol = L"a symbol too long for a short string";

    RefPtr<const RDFieldFormatInstance> result;
    // An int32 value is formatted by the number options, so their formulas run.
    ASSERT_OK(format.evaluateConditions(record, ValueType::int32, result));
    EXPECT_EQ(result->number().decimalPlaces, 5);
    EXPECT_EQ(result->number().currencySymbol, L"a symbol too long for a short string!");
    EXPECT_FALSE(result->number().useLeadingZero);
    // Parts without formulas are shared with the format, not copied; a kind that the value type
    // doesn't need is absent.
    EXPECT_EQ(result->findKind(FieldFormatKind::common), &format.common());
    EXPECT_EQ(result->findKind(FieldFormatKind::currency), nullptr);
    EXPECT_EQ(format.number().decimalPlaces, 4);
}

TEST_F(ConditionFormulasTest, AnInstanceKeepsACountedFormatAlive)
{
    RefPtr<const RDFieldFormatInstance> result;
    {
        const auto format = makeCountedFormat<RDFieldFormat>();
        format->dateTime().separator = L" at ";
        addCondition(format->time(), Property::timeBase, L"1");
        // The time formula forces a separate instance, but its dateTime part still comes from the
        // format. The instance therefore has to keep the format alive beyond this block.
        ASSERT_OK(format->evaluateConditions(record, ValueType::dateTime, result));
    }
    EXPECT_EQ(result->dateTime().separator, L" at ");
    EXPECT_EQ(result->time().timeBase, TimeBase::twentyFourHour);
    // The last reference goes here, and the format takes its formula with it.
    result.reset();
    EXPECT_EQ(formulaCount(), 0u);
}

TEST_F(ConditionFormulasTest, DecimalsAndRoundingMoveEachOther)
{
    RDNumericFieldFormat format;
    RefPtr<const RDNumericFieldFormatInstance> result;
    // Only the rounding has a formula, yet the decimals follow it to 5.
    addCondition(format, Property::roundingType, L"DefaultAttribute + 3");
    ASSERT_OK(format.evaluateConditions(record, result));
    EXPECT_EQ(result->decimalPlaces, 5);

    // With both formulas present the decimals win: 1 decimal pulls the rounding to tenths,
    // whatever the rounding formula gives.
    addCondition(format, Property::nDecimalPlaces, L"1");
    ASSERT_OK(format.evaluateConditions(record, result));
    EXPECT_EQ(result->decimalPlaces, 1);
    EXPECT_EQ(result->roundingType, RoundingType::tenth);
}

TEST_F(ConditionFormulasTest, AResultOutOfRangeFailsTheEvaluation)
{
    // Besides numbers beyond the last choice, a negative number and a fraction are refused; 2.5 is
    // not rounded to a choice.
    const std::pair<Property, const wchar_t*> cases[] = {
        {Property::monthType, L"5"},     {Property::monthType, L"2.5"},
        {Property::dayType, L"-1"},      {Property::dateWindowsDefaultType, L"3"},
        {Property::calendarType, L"13"},
    };
    for (const auto& [property, text] : cases) {
        // A new format for each case, so the failure can come from that one formula alone.
        RDDateFieldFormat format;
        addCondition(format, property, text);
        RefPtr<const RDDateFieldFormatInstance> result;
        EXPECT_EQ(format.evaluateConditions(record, result), FormulaError::badResult) << text;
        EXPECT_FALSE(result);
    }
}

TEST_F(ConditionFormulasTest, AFormulaOfAnotherTypeIsRefused)
{
    RDBooleanFieldFormat format;
    // The formula is made as a string for one option and attached to another that expects a
    // choice. It compiles and runs, and the type of its result is what gets refused.
    format.setConditionFormula(
        &createFormattingFormula(fields, L"DefaultAttribute", FormulaResultKind::string, Property::currencySymbol),
        Property::booleanOutputType);
    RefPtr<const RDBooleanFieldFormatInstance> result;
    EXPECT_EQ(format.evaluateConditions(record, result), FormulaError::badResult);
}

TEST_F(ConditionFormulasTest, AWindowsDateOverridesTheOtherFormulas)
{
    RDDateFieldFormat format;
    RefPtr<const RDDateFieldFormatInstance> result;
    addCondition(format, Property::yearType, L"2");
    // A system date of 0 sets the parts itself, so the year formula's 2 is passed over.
    addCondition(format, Property::dateWindowsDefaultType, L"0");
    ASSERT_OK(format.evaluateConditions(record, result));
    EXPECT_EQ(result->yearType, YearType::longYear);
    EXPECT_EQ(result->monthType, MonthType::longName);

    // Replaces the formula added for this property above. A value of 2 means no system date, so
    // the year formula counts again and its 2 gives no year.
    addCondition(format, Property::dateWindowsDefaultType, L"2");
    ASSERT_OK(format.evaluateConditions(record, result));
    EXPECT_EQ(result->yearType, YearType::none);
}

TEST_F(ConditionFormulasTest, CopiesHaveFormulasOfTheirOwn)
{
    {
        // The block ends the lives of both formats before the final count is taken.
        RDFieldFormat format;
        const RDFormulaFieldDefinition& formula = addCondition(format.string(), Property::leftIndent, L"20");
        // The formula is stored and can be reached through conditions(), but the public getter
        // doesn't give it out for this property.
        EXPECT_EQ(format.string().getConditionFormula(Property::leftIndent), nullptr) << "It is not offered.";

        RDFieldFormat copy = format;
        // Equal in content but a different object, so changing or ending one format can't touch
        // the other's formula.
        EXPECT_NE(copy.string().conditions().get(Property::leftIndent), &formula);
        EXPECT_TRUE(formulasEqual(copy.string().conditions().get(Property::leftIndent), &formula));
        EXPECT_EQ(formulaCount(), 2u);
        // Assigning an empty format must release the copy's formula, which brings the count from 2
        // to 1.
        copy = RDFieldFormat();
        EXPECT_EQ(formulaCount(), 1u);
    }
    EXPECT_EQ(formulaCount(), 0u);
}

TEST_F(ConditionFormulasTest, SeveralFormatsAreEditedThroughWhatTheyShare)
{
    RDFieldFormat first;
    RDFieldFormat second;
    first.number().suffixText = L"a";
    first.number().negativeType = NegativeType::bracketed;
    addCondition(first.number(), Property::suppressIfZero, L"true");
    addCondition(second.number(), Property::suppressIfZero, L"false");

    RDFieldFormat shared = first;
    // Leaves in the mask the options on which both formats agree; a formula that differs is
    // dropped as well.
    shared.keepCommonOptions(second);
    // The complement shows the options taken out: bits 2, 16 and 31.
    EXPECT_EQ(~shared.number().getOptionMask(), 0x80010004);
    EXPECT_EQ(shared.number().getConditionFormula(Property::suppressIfZero), nullptr);
    // Options outside the mask don't count as changes, so the merged format differs from neither
    // source until it is edited.
    EXPECT_FALSE(second.isChangedByOther(shared));

    shared.string().leftIndent = 20;
    // The indent belongs to the string part, which this call leaves out of the comparison.
    EXPECT_FALSE(second.isChangedByOther(shared, StringOptions::ignore));
    EXPECT_TRUE(second.isChangedByOther(shared));

    addCondition(shared.number(), Property::useOneCurrencySymbolPerPage, L"true");
    // Carries over the edits and leaves what the mask excludes: the second format keeps its own
    // negative style and its own formula "false".
    second.copyChangedFrom(shared);
    EXPECT_EQ(second.string().leftIndent, 20);
    EXPECT_EQ(second.number().negativeType, NegativeType::leadingMinus);
    EXPECT_EQ(second.number().getConditionFormula(Property::suppressIfZero)->getText(), L"false");
    EXPECT_EQ(second.number().getConditionFormula(Property::useOneCurrencySymbolPerPage)->getText(), L"true");
}

TEST_F(ConditionFormulasTest, AutomationReachesFormulasByType)
{
    ConditionFormulaType suppress{};
    // Names are matched without regard to case.
    ASSERT_EQ(conditionFormulaTypeFromName(L"SUPPRESSifZERO", suppress), S_OK);
    EXPECT_EQ(suppress, ConditionFormulaType{105});
    // An unknown name fails and leaves the type as it was; it is used again below.
    EXPECT_EQ(conditionFormulaTypeFromName(L"Rotation", suppress), E_INVALIDARG);

    RDNumericFieldFormat format;
    // Tells whether setting a second text keeps the same formula object. The hold keeps the first
    // one alive, so a replacement can't appear at its address and pass for it.
    const auto setTwice = [&](ConditionFormulaType type, const wchar_t* firstText, const wchar_t* secondText) {
        setConditionFormulaByType(format, type, firstText, FormulaSyntax::zentyrScript, fields);
        const FieldHold before = getConditionFormulaByType(format, type);
        setConditionFormulaByType(format, type, secondText, FormulaSyntax::zentyrScript, fields);
        return getConditionFormulaByType(format, type) == before;
    };
    // This type gets its new text in the existing formula, while type 100, the decimal places,
    // gets a new formula object.
    EXPECT_TRUE(setTwice(suppress, L"true", L"false"));
    EXPECT_FALSE(setTwice(ConditionFormulaType{100}, L"1", L"3"));
    EXPECT_EQ(format.getConditionFormula(Property::suppressIfZero)->getText(), L"false");
    EXPECT_TRUE(format.conditions().getCompiled(Property::suppressIfZero));
    EXPECT_EQ(format.getConditionFormula(Property::nDecimalPlaces)->getResultKind(), FormulaResultKind::number);

    // These types belong to other kinds of format, so a numeric format takes no formula for them.
    for (const int foreign : {113, 120})
        setConditionFormulaByType(format, ConditionFormulaType{foreign}, L"1", FormulaSyntax::zentyrScript, fields);
    // One formula for each of the two types set; the replaced one is gone.
    EXPECT_EQ(formulaCount(), 2u);
}

TEST(GeneratedFormulaTextTest, SpellsConditionsAndColours)
{
    EXPECT_EQ(buildConditionText(L"{a}", HighlightOperator::lessOrEqual, L"1"), L"{a} <= 1");
    EXPECT_EQ(buildConditionText(L"{a}", HighlightOperator::notBetween, L"1", L"2"), L"not({a} in 1 to 2)");
    // The default flag takes precedence when both flags are set.
    EXPECT_EQ(colourConditionValueText(defaultColourFlag | noColourFlag), L"DefaultAttribute");
    EXPECT_EQ(colourConditionValueText(noColourFlag), L"NoColor");
    // Green is the second byte of a colour, so a green of 1 is 1 * 256.
    EXPECT_EQ(colourConditionValueText(RGB(0, 1, 0)), L"256");
}

} // namespace
} // namespace zentyr::test
