/*
 * Drives formula and custom function fields through the manager of a FieldsReport: a text is set,
 * compiled, evaluated with no record behind it, and then disturbed by changes to what it refers
 * to. Compiled code lasts only while the field is in use, so tests that evaluate hold a FieldUse
 * for as long as they need the code. Changes travel from a column or function to the formulas that
 * refer to it, and on to a Listener at the end of the chain. The last test needs no report and
 * checks a plain mapping of ids.
 */
#include "fields/FieldCollector.h"
#include "formula/FormulaMessages.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "tests/fields/FieldsFixture.h"

namespace zentyr::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using FormulaField = FieldsFixture;
using CustomFunction = FieldsFixture;

// A formatting formula that has to give a number, shared by the tests that read whole numbers,
// null results and collected fields.
constexpr FormulaRole numberProperty{.kind = FormulaKind::formatting, .resultKind = FormulaResultKind::number};
constexpr auto script = FormulaSyntax::zentyrScript;

TEST_F(FormulaField, KeepsCodeFieldsAndVariablesOnlyWhileInUse)
{
    RDFormulaFieldDefinition& formula = report.formula(L"Total", L"numberVar sum := sum + {Orders.Amount}");
    RDFieldDefinition& amount = report.column(L"Amount");
    // Run twice, before the first use and after the last one is released, because both states must
    // look the same: no code to run, no use of the column and no shared variable.
    const auto expectNothingKept = [&] {
        EXPECT_EQ(formula.evaluate(nullptr), FormulaError::badCode);
        EXPECT_FALSE(amount.isUsed());
        EXPECT_FALSE(report.variables().hasVariableNamed(L"sum"));
    };

    // Compiling without a use still finds the type and the evaluation time, but leaves no code
    // behind.
    ASSERT_OK(formula.compile());
    EXPECT_EQ(formula.getValueType(), ValueType::number);
    EXPECT_TRUE(formula.isEvaluatedWhileReadingRecords());
    expectNothingKept();

    FieldUse use(&formula);
    ASSERT_OK(formula.compile());
    EXPECT_TRUE(formula.getCode());
    EXPECT_EQ(amount.getUseCount(), 1u);
    ASSERT_EQ(formula.variables().size(), 1u);
    EXPECT_EQ(formula.variables()[0]->useCount(), 1u);
    EXPECT_TRUE(formula.variables()[0]->isUsedAt(EvaluationTime::whileReadingRecords));
    EXPECT_FALSE(formula.isConstantFormula());

    // Releasing the only use has to undo everything the compile took: the code, the use of Amount
    // and the variable sum.
    use.reset();
    expectNothingKept();
}

TEST_F(FormulaField, ANewTypeOfAColumnReachesEveryFormulaBehindIt)
{
    report.formula(L"Inner", L"{Orders.Amount}");
    RDFormulaFieldDefinition& outer = report.formula(L"Outer", L"{@Inner}");
    // Listens at the far end of the chain, so whatever it hears has passed from the column through
    // Inner and Outer.
    Listener listener(outer);
    const auto code = outer.copyCompiledCode();
    EXPECT_FALSE(outer.isCompiledCodeDifferent(code));

    const DatabaseColumn price{L"Orders", L"Price", ValueType::date, 4};
    report.database.columns.push_back(price);
    // Swaps the column under the existing formulas: the text of Inner is rewritten to the new
    // name, and Outer, which never names the column, takes over the new type through Inner.
    EXPECT_TRUE(manager.remapDatabaseField(report.database.columns[0], price, true));

    EXPECT_EQ(manager.findFormulaField(L"Inner")->getText(), L"{Orders.Price}");
    EXPECT_EQ(outer.getValueType(), ValueType::date);
    EXPECT_TRUE(outer.canBeEvaluated());
    // The match is exact, so one more notice, a missing one or another order fails.
    EXPECT_THAT(listener.notices,
                ElementsAre(Notice::valueTypeChanged, Notice::fieldNameChanged, FieldNotice::lengthChanged));
    EXPECT_FALSE(manager.findDatabaseFieldByName(L"Orders.Amount"));
}

TEST_F(FormulaField, ANewNameOfAColumnLeavesEveryFormulaBehindItReadyToRun)
{
    const RDFormulaFieldDefinition& inner = report.formula(L"Inner", L"{Orders.Amount}");
    RDFormulaFieldDefinition& outer = report.formula(L"Outer", L"{@Inner} + 1");
    const FieldUse use(&outer);

    // Has to be a copy: the next line renames the column in place, and the remap needs the old and
    // the new form side by side.
    const DatabaseColumn amount = report.database.columns[0];
    report.database.columns[0].name = L"Price";
    EXPECT_TRUE(manager.remapDatabaseField(amount, report.database.columns[0], false));

    EXPECT_EQ(inner.getText(), L"{Orders.Price}");
    EXPECT_TRUE(inner.canBeEvaluated() && outer.canBeEvaluated());
    // Still one field, so the remap renamed the existing one and made no second field for Price.
    EXPECT_EQ(manager.fieldsOfKind(FieldKind::database).size(), 1u);
}

// The same loss has two outcomes, chosen by the kind of formula. A named formula stays uncompiled
// with no references left, while a record search gets an empty text, which lets every record pass.
TEST_F(FormulaField, LosingAFieldBreaksAFormulaButEmptiesASearch)
{
    RDFormulaFieldDefinition& named = report.formula(L"Big", L"{Orders.Amount} > 5");
    RDFormulaFieldDefinition& search = report.formula(L"", L"{Orders.Amount} > 5", {FormulaKind::recordSearch});
    const FieldUse uses[] = {FieldUse(&named), FieldUse(&search)};

    EXPECT_TRUE(manager.removeDatabaseFieldForColumn(report.database.columns[0]));
    EXPECT_FALSE(named.isCompiled());
    EXPECT_THAT(named.referencedFields(), IsEmpty());

    // Starts as false, so the true below must have been written by the evaluation.
    bool passes = false;
    EXPECT_EQ(search.getText(), L"");
    EXPECT_OK(search.evaluateCondition(nullptr, passes));
    EXPECT_TRUE(passes);
}

TEST_F(FormulaField, AStructureChangePutsOffCompiling)
{
    RDFormulaFieldDefinition& formula = report.formula(L"A", L"{Orders.Amount}");
    Listener listener(formula);
    report.isChanging = true;
    report.column(L"Amount").notifyDependents(Notice::valueTypeChanged);
    // During a structure change the new type of the column is not passed on as such; dependents
    // hear only that the sources changed.
    EXPECT_THAT(listener.notices, ElementsAre(FieldNotice::sourcesChanged));
    // An ok status here does not mean there is code: the compile was put off, as the next line
    // shows.
    EXPECT_OK(formula.compile());
    EXPECT_FALSE(formula.isCompiled());
}

TEST_F(FormulaField, TheKindDecidesNameTypeAndWhatTheResultMustBe)
{
    RDFormulaFieldDefinition& selection = report.formula(L"Ignored", L"1", {FormulaKind::recordSelection});
    // The kind supplies the name, and the one passed in is dropped.
    EXPECT_EQ(selection.getName(), L"@Record Selection");
    // The text 1 is a number, and a selection has to be a boolean.
    EXPECT_EQ(selection.compile(), CompileError::selectionNotBoolean);

    // With no name given, the stored name comes from the format property. The result kind asks for
    // a boolean, so the length is 2 although the text itself gives a number.
    RDFormulaFieldDefinition& strikeout = report.formula(
        L"", L"1", {FormulaKind::formatting, FormulaResultKind::fontStrikeout, FormatPropertyId::suppressIfZero});
    EXPECT_EQ(strikeout.getStoredName(), L"Suppress_If_Zero");
    EXPECT_EQ(strikeout.getLength(), 2);
    EXPECT_EQ(strikeout.compile(), CompileError::resultNotBoolean);

    const RDFormulaFieldDefinition* copy = RDFormulaFieldDefinition::clone(&strikeout);
    EXPECT_NE(copy, &strikeout);
    // Joins name and text to check both at once: Suppress_If_Zero followed by the formula text 1.
    EXPECT_EQ(copy->getStoredName() + copy->getText(), L"Suppress_If_Zero1");
}

TEST_F(FormulaField, WholeNumbersMustBeWholeAndInRange)
{
    RDFormulaFieldDefinition& formula = report.formula(L"", L"", numberProperty);
    const FieldUse use(&formula);
    // Compiles under the use held above, so the code of each text is kept for the evaluation that
    // follows.
    const auto set = [&](const wchar_t* text) {
        formula.setText(text, script);
        EXPECT_OK(formula.compile());
    };

    // An expected 0 stands for failure, which works because 0 lies outside the range of 1 to 3.
    // The value 4 is above it, 0 is below it, and 1.5 is not whole.
    for (const auto& [text, expected] : {std::pair{L"1", 1}, {L"3", 3}, {L"4", 0}, {L"0", 0}, {L"1.5", 0}}) {
        // Starts at -1, so the check for 0 shows that a refused value still overwrites the result.
        std::int32_t result = -1;
        set(text);
        EXPECT_EQ(formula.evaluateWholeNumberInRange(nullptr, 3, 1, result),
                  expected ? Status::ok : FormulaError::badResult);
        EXPECT_EQ(result, expected);
    }

    std::uint16_t word = 0;
    set(L"65535");
    EXPECT_OK(formula.evaluateUnsigned16(nullptr, word));
    EXPECT_EQ(word, 65535);
    set(L"65536");
    // One past the largest 16-bit value must fail; wrapped round, it would pass as 0.
    EXPECT_EQ(formula.evaluateUnsigned16(nullptr, word), FormulaError::badResult);

    std::wstring text;
    // The compiled text gives a number, and asking for a string does not convert it.
    EXPECT_EQ(formula.evaluateString(nullptr, text), FormulaError::badResult);
}

TEST_F(FormulaField, ANullResultGivesTheDefaultAttribute)
{
    RDFormulaFieldDefinition& formula = report.formula(L"", L"", numberProperty);
    const FieldUse use(&formula);
    // Stored numbers count hundredths, so 700 comes back as 7.
    const double hundredths = 700;
    const DSFieldDataValue designValue(nullptr, &hundredths);

    std::int32_t result = -1;
    // The formula has an empty text and so a null result, for which the default attribute steps
    // in. Without one, the second call gives 0.
    EXPECT_OK(formula.evaluateSigned32(nullptr, result, {.defaultAttribute = &designValue}));
    EXPECT_EQ(result, 7);
    EXPECT_OK(formula.evaluateSigned32(nullptr, result));
    EXPECT_EQ(result, 0);
}

TEST_F(FormulaField, TheCollectorFiltersButStillLooksInside)
{
    // The text forces print time on a formula that would otherwise depend on record data alone.
    RDFieldDefinition& late = report.formula(L"Late", L"WhilePrintingRecords; {Orders.Amount}");
    RDFieldDefinition& colour = report.formula(L"", L"{@Late}", numberProperty);
    const FieldUse use(&colour);
    // Builds a new collector for each set of options, so nothing collected earlier carries over.
    const auto collected = [&](FieldCollectorOptions options) {
        FieldCollector collector(options);
        collector.add(&colour);
        return collector.fields();
    };

    // Each field comes before the fields it refers to: colour, then Late inside it, then the
    // column inside Late.
    EXPECT_THAT(collected({}), ElementsAre(&colour, &late, &report.column(L"Amount")));
    // The column is filtered out, while colour stays because it takes its print time from Late.
    EXPECT_THAT(collected({.printTimeFormulasOnly = true}), ElementsAre(&colour, &late));
    // Leaving out the formatting formula also leaves out everything reached only through it.
    EXPECT_THAT(collected({.includeFormatting = false}), IsEmpty());
}

TEST_F(CustomFunction, DefaultsFollowTheirArgumentsThroughEdits)
{
    RDCustomFunctionFieldDefinition& function = report.function(L"Join2", L"Function (numberVar a, numberVar b) a + b");
    const RDCustomFunctionArgumentInfo first{L"The first", {L"1"}};
    const RDCustomFunctionArgumentInfo second{L"The second", {L"2", L"3"}};
    function.setArgumentDescriptions({first, second});
    // Every edit starts from the text of the one before, so the expectations below depend on their
    // order.
    const auto afterEdit = [&](const wchar_t* text) {
        function.setText(text, script);
        EXPECT_OK(function.compile());
        return function.getInfo().arguments;
    };

    // The arguments trade places and the descriptions move with the names.
    EXPECT_THAT(afterEdit(L"Function (numberVar b, numberVar a) a + b"), ElementsAre(second, first));
    // Argument b becomes c with the same type in the same place, which counts as a rename and
    // keeps the description.
    EXPECT_THAT(afterEdit(L"Function (numberVar c, numberVar a) a + c"), ElementsAre(second, first));
    // With name and type both changed, nothing ties d to the old argument, so it starts with empty
    // info.
    EXPECT_THAT(afterEdit(L"Function (stringVar d, numberVar a) a"),
                ElementsAre(RDCustomFunctionArgumentInfo{}, first));
    // The info of b returns although no argument of the previous text carried it, so an edit must
    // not throw away what was set earlier.
    EXPECT_THAT(afterEdit(L"Function (numberVar a, numberVar b) a + b"), ElementsAre(first, second));
}

TEST_F(CustomFunction, ANewTextReachesCallersThroughOtherFunctions)
{
    RDCustomFunctionFieldDefinition& inner = report.function(L"Inner", L"Function (numberVar n) n");
    Listener ofOuter(report.function(L"Outer", L"Function (numberVar n) Inner (n)"));
    RDFormulaFieldDefinition& caller = report.formula(L"Caller", L"Outer ({Orders.Amount})");
    // Taking the use is enough to get the caller compiled, as the next line requires; there is no
    // compile call.
    const FieldUse use(&caller);
    ASSERT_TRUE(caller.isCompiled());

    // The caller names only Outer, so the change of Inner has to pass through Outer to make the
    // caller's code stale.
    inner.setText(L"Function (numberVar n) n * 2", script);
    EXPECT_THAT(ofOuter.notices, Contains(Notice::formulaTextChanged));
    EXPECT_FALSE(caller.isCompiled());

    manager.renameCustomFunction(L"Doubled", inner);
    // The rename rewrites the call inside Outer, and the lookup finds Outer in spite of the small
    // letter.
    EXPECT_EQ(manager.findCustomFunction(L"outer")->getText(), L"Function (numberVar n) Doubled (n)");
}

TEST_F(CustomFunction, NamesAreChecked)
{
    report.function(L"Taken", L"");
    // Variables exist only while a formula holding them is in use, so without this use the name
    // Tally would be free.
    const FieldUse use(&report.formula(L"A", L"numberVar tally := 1"));

    EXPECT_EQ(manager.checkCustomFunctionName(L""), CustomFunctionError::emptyName);
    // Names are compared without regard to case, here and for the variable below.
    EXPECT_EQ(manager.checkCustomFunctionName(L"TAKEN"), CustomFunctionError::alreadyExists);
    EXPECT_EQ(manager.checkCustomFunctionName(L"2x"), CustomFunctionError::badName);
    EXPECT_EQ(manager.checkCustomFunctionName(L"if"), CustomFunctionError::reservedName);
    EXPECT_EQ(manager.checkCustomFunctionName(L"Tally"), CustomFunctionError::variableName);
    EXPECT_OK(manager.checkCustomFunctionName(L"Free"));
}

TEST(FormatFormulaValueKind, OnlyTheSectionPropertiesGoToSectionsAndAreas)
{
    // The section properties are the ids 59 to 68; their neighbours belong to objects.
    constexpr std::pair<std::int32_t, FormatFormulaValueKind> cases[] = {
        {1, FormatFormulaValueKind::objectOptions},   {58, FormatFormulaValueKind::objectOptions},
        {59, FormatFormulaValueKind::sectionOptions}, {63, FormatFormulaValueKind::sectionOptions},
        {68, FormatFormulaValueKind::sectionOptions}, {69, FormatFormulaValueKind::objectOptions},
        {0, FormatFormulaValueKind::objectOptions},
    };
    // The id is printed on failure, since every case fails at the same line.
    for (const auto& [id, kind] : cases)
        EXPECT_EQ(RDFieldDefinition::getFormatFormulaValueKind(static_cast<FormatPropertyId>(id)), kind) << id;
}

} // namespace
} // namespace zentyr::test
