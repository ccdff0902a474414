// Formulas as definitions of a field manager: what they refer to, and the tools that rewrite their texts.

#include "fields/FieldHost.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formula/FLCompileDriver.h"
#include "formula/text/CustomFunctionStorage.h"
#include "formula/text/FLCustomFunctionExtractor.h"
#include "formula/text/FLFormulaRenamer.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "tests/formula/ErrorCases.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"

#include <deque>

namespace zentyr::test {
namespace {

using namespace CompileError;

// Compiles, runs and rewrites formulas that are held by a field manager, with the fixture playing
// the host on both sides. As FLFormulaInterface it answers the compiler's questions about columns,
// groups and summaries, and as FieldHost it serves the manager. A name in a formula is looked up
// among the fixture's columns first and then in the manager, so formulas, running totals and
// custom functions can refer to each other. Formulas are added as plain text and compiled later,
// which lets a test name a field before it exists. The rest of the tests use the renamers, the
// extractor and the storage on the same definitions.
constexpr FormulaSyntax basic = FormulaSyntax::dedudOvovoz;

// A column without a database behind it. It carries just what the compiler asks about: a name, a
// type with its size, and the time at which its value is known.
class FakeField final : public RDFieldDefinition
{
public:
    // The time defaults to reading records, as for a database column. A later one makes the column
    // behave like a summary.
    FakeField(std::wstring name, ValueType type, EvaluationTime time = EvaluationTime::whileReadingRecords)
        : RDFieldDefinition(FieldKind::none, nullptr, std::move(name)), m_time(time)
    {
        // Strings get room for 10 characters, a number that the expected sizes in the tests are
        // built on. Other types take the size that belongs to the type.
        assignValueType(type, type == ValueType::string ? stringSizeOf(10) : resultSizeOf(type));
    }

    EvaluationTime getEvaluationTime() const override { return m_time; }

private:
    EvaluationTime m_time;
};

/// A report that is grouped by region, and within that by month. Its summaries are plain fields.
class FieldFormulaTest : public testing::Test, public TestFormulaHost, public FieldHost
{
protected:
    // The tests use positions: columns[0] is amount, columns[2] is day and the last one is total.
    // New columns therefore belong between notes and total, or the tests must be adapted.
    FieldFormulaTest()
    {
        columns.emplace_back(L"amount", ValueType::number);
        columns.emplace_back(L"region", ValueType::string);
        columns.emplace_back(L"day", ValueType::date);
        columns.emplace_back(L"photo", ValueType::blob);
        columns.emplace_back(L"notes", ValueType::persistentMemo);
        columns.emplace_back(L"total", ValueType::number, EvaluationTime::whilePrintingRecords);
    }

    // Sets the text without compiling it, so the formula may refer to fields that are added
    // afterwards. The role has to be known when the field is made, because the kind decides which
    // errors the text gives.
    RDFormulaFieldDefinition& formula(std::wstring_view name, std::wstring text,
                                      FormulaSyntax syntax = FormulaSyntax::zentyrScript, FormulaRole role = {})
    {
        RDFormulaFieldDefinition& field = manager.addFormulaField(name, role);
        field.setText(std::move(text), syntax);
        return field;
    }

    // The counterpart for custom functions. A text with errors is accepted here too and fails on
    // compiling or when a caller uses it.
    RDCustomFunctionFieldDefinition& function(std::wstring_view name, std::wstring text,
                                              FormulaSyntax syntax = FormulaSyntax::zentyrScript)
    {
        RDCustomFunctionFieldDefinition& field = manager.addCustomFunction(name);
        field.setText(std::move(text), syntax);
        return field;
    }

    // The result is only an address that stands for a level: 0 for the whole report, 1 for region,
    // 2 for day by month. There is no RDAreaPair behind it, so it may be compared or turned back
    // into a level but must not be dereferenced.
    RDAreaPair* groupAt(std::size_t level) { return reinterpret_cast<RDAreaPair*>(&groupTokens[level]); }

    // FLFormulaInterface
    Status findFieldByName(std::wstring_view name, RDFieldDefinition*& field) override
    {
        // A column hides a field of the manager with the same name, and its name has to match in
        // case. For other names the status is the manager's own.
        const auto column = std::ranges::find(columns, name, &FakeField::getStoredName);
        field = column != columns.end() ? &*column : nullptr;
        return field ? Status::ok : manager.findFieldByName(name, field);
    }
    RDAreaPair* getReportAreaPair() override { return groupAt(0); }
    // Region matches with any condition, day only with the monthly one. Null means that the report
    // has no such group, which the compiler turns into noMatchingGroup.
    RDAreaPair* findGroupAreaPair(RDFieldDefinition& field, std::int32_t condition) override
    {
        if (field.getStoredName() == L"region")
            return groupAt(1);
        return field.getStoredName() == L"day" && condition == monthly ? groupAt(2) : nullptr;
    }
    // Knows the single word "monthly", in small letters, whatever the type. Any other word ends in
    // unknownGroupCondition.
    std::optional<std::int32_t> findGroupCondition(ValueType, std::wstring_view text) override
    {
        return text == L"monthly" ? std::optional(monthly) : std::nullopt;
    }
    Status getGroupLevel(RDAreaPair& group, std::uint16_t& level) override
    {
        // Undoes groupAt: the tokens are single characters, so the distance from the first one is
        // the level, and groupAt(2) gives 2.
        level = static_cast<std::uint16_t>(reinterpret_cast<char*>(&group) - groupTokens);
        return Status::ok;
    }
    // Creates nothing. It keeps the request for the test to look at and answers with the total
    // column whatever was asked for, so a test of a summary must check lastRequest and not only
    // the field.
    Status findOrCreateSummaryField(const SummaryRequest& request, RDFieldDefinition*& field) override
    {
        lastRequest = request;
        return findFieldByName(L"total", field);
    }
    Status findOrCreateSpecialField(SpecialVarType type, RDFieldDefinition*& field) override
    {
        // The manager fills a pointer of the derived type, and a reference to a base pointer
        // cannot be bound to it, so the result goes through a local variable.
        RDSpecialVarFieldDefinition* special = nullptr;
        const Status status = manager.getSpecialVarField(type, special);
        field = special;
        return status;
    }
    Status validateCustomFunctionName(std::wstring_view name) override { return manager.checkCustomFunctionName(name); }

    // FieldHost
    RDReportDefinition* asReportDefinition() override { return nullptr; }
    ObjectDocument* getDocument() const override { return nullptr; }
    FieldDatabase* getFieldDatabase() const override { return nullptr; }
    // FieldHost asks for a mutable interface from a const method. Removing const is allowed
    // because the fixture objects themselves are not const.
    FLFormulaInterface* getFormulaInterface() const override { return const_cast<FieldFormulaTest*>(this); }
    RDFormulaFieldDefinition* getSpecialFormula(FormulaKind) const override { return nullptr; }
    bool isInStructureChange() const override { return false; }
    StringComparison getStringComparison() const override { return {}; }
    void getPrintDateAndTime(DayNumber& date, SecondOfDay& time) const override { date = time = -1; }
    bool hasOlapGrids() const override { return false; }
    std::vector<SummaryScope> getSummaryScopes() const override { return {}; }
    SummaryScope getSummaryScopeOf(const RDSection&) const override { return {}; }
    void onFieldHint(FieldHint, RDFieldDefinition*) override {}
    void onFieldRenamed(std::wstring_view, std::wstring_view, FieldKind) override {}
    void onColumnRenamed(const ColumnRename&) override {}
    void removeFieldFromObjects(RDFieldDefinition&) override {}
    bool hasDeferredObjects() const override { return false; }
    Status refreshDeferredObjects() override { return Status::ok; }

    // The fixture's own number for the condition. It only has to be the same in findGroupCondition
    // and findGroupAreaPair.
    static constexpr std::int32_t monthly = 4;
    // One character per level, so that each level has an address of its own.
    char groupTokens[3] = {};
    // Overwritten by each summary that is asked for, so it has to be checked before the next
    // compile that contains one.
    SummaryRequest lastRequest;
    // A deque does not move its elements when it grows at the end, so pointers to columns stay
    // valid while the constructor adds more.
    std::deque<FakeField> columns;
    // Declared last and so destroyed first: its formulas may still refer to columns, which must
    // outlive them.
    RDFieldManager manager{this};
};

// Checks what a compile records about a formula, and that a failed one withdraws its references.
TEST_F(FieldFormulaTest, GivesAFormulaItsTypeSizeAndDependencies)
{
    formula(L"inner", L"{region} + '!'");
    // Region has 10 characters, so inner has 10 + 1 = 11 and the first branch 2 * 11 = 22. The
    // other branch has 10, and the longer one decides the length. Three fields are referenced:
    // amount, inner and region, with inner counted once although it is named twice.
    auto& outer = formula(L"outer", L"if IsNull({amount}) then {@inner} + {@inner} else Previous({region})");
    // The test does not call compile for the first text. Being in use and asked whether it can be
    // evaluated must be enough to get it compiled, and inner along with it.
    const FieldUse use(&outer);
    ASSERT_TRUE(outer.canBeEvaluated());
    EXPECT_EQ(outer.getValueType(), ValueType::string);
    EXPECT_EQ(outer.getLength(), stringSizeOf(22));
    EXPECT_EQ(outer.referencedFields().size(), 3u);
    EXPECT_TRUE(outer.getTraits().needsReadingRecords && outer.getTraits().usesPreviousOrNext);
    // The columns named here are all known while reading records, so it is Previous that moves the
    // formula to the printing of records.
    EXPECT_TRUE(outer.isEvaluatedWhilePrintingRecords());

    // A failed compile leaves no uses behind.
    outer.setText(L"{day} + {notes}", FormulaSyntax::zentyrScript);
    EXPECT_EQ(outer.compile(), numberRequired);
    EXPECT_FALSE(outer.canBeEvaluated());
    // Day was named before the error was met, so its use must have been given back.
    EXPECT_FALSE(columns[2].isUsed());
}

// Each row pairs a kind of formula and a text with the one status that is expected. The same text
// may be fine for one kind and wrong for another, as IsNull({photo}) shows.
TEST_F(FieldFormulaTest, RejectsFieldsThatDoNotFit)
{
    // Added before the table is run, because several rows refer to it as a value that is known
    // only while printing records.
    formula(L"late", L"WhilePrintingRecords; 1");
    // In the PercentOfSum row the total is taken over day by month, level 2, which lies inside the
    // region group of level 1, and no summary comes of it. AsksTheHostForSummaries has the groups
    // the other way round, and that compiles. The row with the number 4 shows that a condition
    // must be given as text, even if the number is the fixture's own.
    const std::tuple<FormulaKind, const wchar_t*, Status> cases[] = {
        {FormulaKind::named, L"{photo}", blobField},
        {FormulaKind::named, L"IsNull({photo})", Status::ok},
        {FormulaKind::named, L"BeforeReadingRecords; {amount}", fieldEvaluatedLater},
        {FormulaKind::named, L"Next({@late})", noPreviousOrNext},
        {FormulaKind::recordSelection, L"IsNull({photo})", functionEvaluatedLater},
        {FormulaKind::recordSelection, L"{@late} = 1", formulaEvaluatedLater},
        {FormulaKind::recordSelection, L"{amount}", selectionNotBoolean},
        {FormulaKind::groupSelection, L"{@late} = 1", formulaEvaluatedLater},
        {FormulaKind::groupSelection, L"Previous({amount}) = 1", functionEvaluatedLater},
        {FormulaKind::groupName, L"{amount}", resultNotString},
        {FormulaKind::alertCondition, L"{amount} = 1", notConstantOverAlertGroup},
        {FormulaKind::named, L"Sum({@late})", notSummarizable},
        {FormulaKind::named, L"Count({notes})", notSummarizable},
        {FormulaKind::named, L"Sum({amount} + 1)", fieldRequired},
        {FormulaKind::named, L"Sum({amount}, {@late})", notAGroupField},
        {FormulaKind::named, L"Sum({amount}, {amount})", noMatchingGroup},
        {FormulaKind::named, L"Sum({amount}, {region}, 'monthly')", groupConditionNotAllowed},
        {FormulaKind::named, L"Sum({amount}, {day}, 4)", groupConditionNotAString},
        {FormulaKind::named, L"Sum({amount}, {day}, 'often')", unknownGroupCondition},
        {FormulaKind::named, L"PercentOfSum({amount}, {region}, {day}, 'monthly')", summaryNotCreated},
        {FormulaKind::named, L"GroupName({region})", groupNameNotCreated},
    };
    // EXPECT lets the remaining rows run after a failure, and the text is printed to tell which
    // row it was.
    for (const auto& [kind, text, status] : cases)
        EXPECT_EQ(formula(L"tested", text, FormulaSyntax::zentyrScript, {.kind = kind}).compile(), status) << text;
}

// A formula takes over the needs of what it refers to: the page count through another formula, and
// the reading of records through a running total.
TEST_F(FieldFormulaTest, InheritsWhatSpecialFieldsAndRunningTotalsNeed)
{
    formula(L"pages", L"TotalPageCount");
    // Does not mention the page count itself; that trait can only come from pages. ReportTitle
    // adds the need for print time fields.
    auto& outer = formula(L"outer", L"{@pages} + Len(ReportTitle)");
    ASSERT_OK(outer.compile());
    EXPECT_TRUE(outer.getTraits().usesTotalPageCount && outer.getTraits().usesPrintTimeSpecialFields);
    // DataDate is already known before records are read, whereas the page number in the next case
    // is not yet known while they are read.
    EXPECT_OK(formula(L"early", L"BeforeReadingRecords; DataDate").compile());
    EXPECT_EQ(formula(L"early", L"WhileReadingRecords; PageNumber").compile(), functionEvaluatedLater);

    auto& condition = formula(L"", L"true", FormulaSyntax::zentyrScript, {.kind = FormulaKind::runningTotalCondition});
    // The condition belongs to the manager and is passed as a pointer. The total below is built
    // with it, so changing the text of the condition later changes what resets the total.
    const auto reset =
        makeRef<RDRunningTotalCondition>(RDRunningTotalCondition::Kind::onFormula, nullptr, nullptr, &condition);
    RDRunningTotalFieldDefinition* total = nullptr;
    ASSERT_OK(manager.addRunningTotalField(L"sum", {.field = &columns[0]}, reset.get(), nullptr, total));
    outer.setText(L"{#sum}", FormulaSyntax::zentyrScript);
    ASSERT_OK(outer.compile());
    EXPECT_TRUE(outer.getTraits().usesRunningTotals && outer.getTraits().needsReadingRecords);
    // Now the condition that resets the total refers to that total, which would make each depend
    // on the other, and its compile must refuse this.
    condition.setText(L"{#sum} > 9", FormulaSyntax::zentyrScript);
    EXPECT_EQ(condition.compile(), runningTotalUsesFormula);
}

// Checks how the arguments of a summary function are sorted into a SummaryRequest, and then which
// expressions can stand for a single field.
TEST_F(FieldFormulaTest, AsksTheHostForSummaries)
{
    // The constant goes into parameter, amount into field, and day with 'monthly' becomes level 2
    // by way of findGroupCondition and findGroupAreaPair.
    ASSERT_OK(formula(L"f", L"NthLargest(3, {amount}, {day}, 'monthly')").compile());
    EXPECT_EQ(lastRequest.operation, SummaryOperation::nthLargest);
    EXPECT_EQ(lastRequest.parameter, 3);
    EXPECT_EQ(lastRequest.field, &columns[0]);
    EXPECT_EQ(lastRequest.group, groupAt(2));

    FieldUse field;
    // The last argument is the group that the percentage is taken of: region, level 1, around the
    // months of level 2. The answer is the total column, since the host gives that one for any
    // summary.
    ASSERT_OK(compileDriver().resolveFieldExpression(L"PercentOfCount ({day}, {day}, 'monthly', {region})", field));
    EXPECT_EQ(field.get(), &columns.back());
    EXPECT_TRUE(lastRequest.isPercentage);
    EXPECT_EQ(lastRequest.totalGroup, groupAt(1));

    // Blanks around the field do not matter, and a blob is accepted here although a formula cannot
    // have it as its value.
    EXPECT_OK(compileDriver().resolveFieldExpression(L" {photo} ", field));
    EXPECT_EQ(compileDriver().resolveFieldExpression(L"5", field), fieldRequired);
    EXPECT_EQ(compileDriver().resolveFieldExpression(L"Abs (5)", field), badTree);
    EXPECT_EQ(compileDriver().resolveFieldExpression(L"{day} + 1", field), ParseError::remainingText);
}

// Covers a formula that names itself, a long circle, and one that is closed only after its members
// have been compiled.
TEST_F(FieldFormulaTest, FindsCirclesOfAnyLengthQuickly)
{
    EXPECT_EQ(formula(L"self", L"{@self}").compile(), circularReference);

    constexpr int length = 40;
    // Each formula names the next and f39 names f0, since (39 + 1) % 40 is 0. Most of them refer
    // to a formula that does not exist yet, which works because nothing is compiled in the loop.
    for (int index = 0; index < length; ++index)
        formula(L"f" + std::to_wstring(index), L"{@f" + std::to_wstring((index + 1) % length) + L"}");
    EXPECT_EQ(manager.findFormulaField(L"f0")->compile(), circularReference);

    // The circle is closed over formulas that are compiled already.
    auto& first = formula(L"first", L"1");
    // Keeps second in use, so it stays compiled against the old text of first when that text
    // changes.
    const FieldUse use(&formula(L"second", L"{@first}"));
    first.setText(L"{@second}", FormulaSyntax::zentyrScript);
    EXPECT_EQ(first.compile(), circularReference);
}

// The type of a variable is shared by the formulas that declare it. While first is in use its x is
// a number, so second cannot declare a string; first itself may, because its own old declaration
// must not stand in its way.
TEST_F(FieldFormulaTest, ARecompileMayChangeTheTypeOfAVariableThatNobodyElseUses)
{
    auto& first = formula(L"first", L"numberVar x");
    const FieldUse use(&first);
    EXPECT_EQ(formula(L"second", L"stringVar x").compile(), redeclaredWithOtherType);
    first.setText(L"stringVar x", FormulaSyntax::zentyrScript);
    EXPECT_OK(first.compile());
    // One variable is left: neither the old declaration nor the failed compile of second may leave
    // another one behind.
    EXPECT_EQ(variables().getCount(false), 1u);
}

TEST_F(FieldFormulaTest, CallsCustomFunctions)
{
    // The default rate is 1 / 4, so Gross(8) is 8 * 1.25 = 10. With Rnd * 0 as the rate the second
    // call gives 8, which makes 18 together. The calls also differ in case.
    function(L"Gross", L"function (currencyVar price, optional numberVar rate := 1 / 4) price * (1 + rate)");
    // The result is what was last assigned when the function is left. Rnd + 1 is above 0, so Exit
    // Function comes before the final assignment and "ab" + "long" remains, 6 characters.
    function(L"Pad",
             L"Function Pad(s As String, n As Number)\nPad = s + \"long\"\nIf n > 0 Then Exit Function\nPad = s\n"
             L"End Function",
             basic);
    // A custom function may not refer to a field. Adding it does not fail; the error reaches the
    // caller as errorInCustomFunction.
    function(L"Broken", L"function () {amount}");

    EXPECT_EQ(run(L"Gross(8) + gross(8, Rnd * 0)").text(), L"18");
    const FormulaOutcome padded = run(L"Pad('ab', Rnd + 1)");
    EXPECT_EQ(padded.text(), L"\"ablong\"");
    EXPECT_EQ(padded.resultSize, stringSizeOf(6));

    // One argument is required and a second is optional, so none is too few and three are too
    // many.
    EXPECT_EQ(run(L"Gross()").status, tooFewArguments);
    EXPECT_EQ(run(L"Gross(1, 2, 3)").status, tooManyArguments);
    EXPECT_EQ(run(L"Gross('1')").status, currencyRequired);
    EXPECT_EQ(run(L"Broken").status, errorInCustomFunction);
    // The function's own name is not a value inside its script text, so it cannot call itself.
    EXPECT_EQ(function(L"Broken", L"function () Broken").compile(), ParseError::valueExpected);
    EXPECT_EQ(function(L"Broken", L"Function Broken\nEnd Function", basic).compile(), functionResultNotAssigned);
}

// An error inside a called function leaves a chain: an entry for the formula and one for the
// function. The chain is searched and then shown.
TEST_F(FieldFormulaTest, ShowsTheErrorsOfAFormulaAndOfTheFunctionsThatItCalls)
{
    function(L"Invert", L"function (numberVar x) 1 / x");
    // The argument is a constant, so the division by zero already comes up while compiling.
    auto& caller = formula(L"caller", L"Invert(0)");
    ASSERT_NE(caller.compile(), Status::ok);
    // Taken before the next calls, which may set another current error.
    const CSErrorRef chain = getCurrentError();
    // With a formula given, the search ends at that formula's own entry, the head of the chain.
    // Without one it goes on to the entry of the function.
    EXPECT_EQ(findFormulaError(chain, &caller), chain);
    EXPECT_TRUE(isCustomFunctionError(*findFormulaError(chain)));

    // Has to exist before anything is shown, as it collects the messages that a user would see.
    ScriptedUser user;
    // The error does not belong to this formula, so nothing is shown.
    showFormulaErrors(chain, nullptr, &formula(L"other", L""));
    EXPECT_TRUE(user.messages.empty());
    showFormulaErrors(chain, nullptr, &caller);
    // One message for the formula and one for the function, with the actual cause last. Showing
    // them also clears the current error.
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages.back().text, L"Division by zero.");
    EXPECT_FALSE(getCurrentError());
}

// Only real uses of the name may change: a comment or a string that contains the same letter
// stays, and so does the spacing around a call.
TEST_F(FieldFormulaTest, RenamesACustomFunctionAndNothingElse)
{
    // Covers the declaration, assignments to the result and a bare use in brackets, in both cases.
    // The brackets around the bare name go away with the replacement.
    auto& twice = function(L"f", L"' f\nFunction F(x As Number)\nf = x\nf = 2 *(f)\nEnd Function", basic);
    auto& outer = function(L"g", L"function () f(f(1)) // f");
    auto& caller = formula(L"caller", L"g + Len('f') + F (2)");
    FLCustomFunctionRenamer renamer(*this, twice, L"Twice");
    // The three are of two different types, so the list is given the common base type explicitly.
    for (auto* each : std::initializer_list<RDFormulaFieldDefinitionBase*>{&twice, &outer, &caller})
        renamer.addFormula(*each);
    // Called once the function and its callers have been added, so that the declaration and the
    // calls change together.
    renamer.renameAll();
    EXPECT_EQ(twice.getText(), L"' f\nFunction Twice(x As Number)\nTwice = x\nTwice = 2 *Twice\nEnd Function");
    EXPECT_EQ(outer.getText(), L"function () Twice(Twice(1)) // f");
    EXPECT_EQ(caller.getText(), L"g + Len('f') + Twice (2)");
}

// The value is matched without regard to case, so 'ROW' is found. The new one is written in double
// quotes with its own quotes doubled. The string 'row' outside the call is no grid value and
// stays.
TEST_F(FieldFormulaTest, RenamesAGridValue)
{
    auto& cell = formula(L"", L"GridRowColumnValue('ROW') + 'row'", FormulaSyntax::zentyrScript,
                         {.kind = FormulaKind::formatting, .currentField = &columns[0]});
    const FieldUse use(&cell);
    FLGridValueRenamer renamer(*this, L"row", L"a \"b\"");
    renamer.addFormula(cell);
    renamer.renameAll();
    EXPECT_EQ(cell.getText(), L"GridRowColumnValue(\"a \"\"b\"\"\") + 'row'");
}

// Fields and summaries in a formula become the arguments v1, v2 and so on, in the order in which
// they appear, and the call passes the fields back in that order.
TEST_F(FieldFormulaTest, ExtractsACustomFunction)
{
    // No blank separates the fields from the keywords next to them, so the extractor has to add
    // one; otherwise "if{amount}" would become the single word "ifv1". The Sum is passed as
    // {total}, the field that the host gave for it.
    FLCustomFunctionExtractor script(*this, &formula(L"a", L"if{amount} > Sum({amount}) then {region}else ''"));
    ASSERT_OK(script.analyse());
    script.setFunctionName(L"Name");
    EXPECT_EQ(script.makeFunctionText(),
              L"Function  (numberVar v1, numberVar v2, stringVar v3)\r\nif v1 > v2 then v3 else ''");
    EXPECT_EQ(script.makeCallText(), L"Name ({amount}, {total}, {region})");

    // In this syntax the assignment to FORMULA must become one to the function's name, while the
    // local variable n stays a variable of the function.
    FLCustomFunctionExtractor extractor(*this, &formula(L"b", L"Dim n\nn = {amount}\nFORMULA = {day} + n", basic));
    ASSERT_OK(extractor.analyse());
    extractor.setFunctionName(L"Later");
    EXPECT_OK(extractor.checkFunctionName());
    const std::wstring text = extractor.makeFunctionText();
    EXPECT_EQ(text, L"Function Later (v1 As Number, v2 As Date)\r\nDim n\nn = v1\nLater = v2 + n\r\nEnd Function\r\n");
    // The extracted text and the call must really compile. The function is added first, since the
    // call refers to it.
    EXPECT_OK(function(L"Later", text, basic).compile());
    EXPECT_OK(formula(L"c", extractor.makeCallText(), basic).compile());

    using namespace CustomFunctionError;
    // "N" clashes with the local variable n and "later" with the function's name, both in another
    // case. "V1" passes although the first argument is v1, since repeated names are a check of
    // their own.
    const std::pair<const wchar_t*, Status> names[] = {
        {L"", emptyArgumentName},
        {L"1a", badArgumentName},
        {L"Sum", reservedName},
        {L"N", variableName},
        {L"later", argumentNamedAsFunction},
        {L"V1", Status::ok},
    };
    // Each name is written into the second argument, so "V1" from the last row is still there for
    // the check of repeated names below.
    for (const auto& [name, status] : names) {
        extractor.arguments()[1].name = name;
        EXPECT_EQ(extractor.checkArgumentName(1), status) << name;
    }
    // Starts at 0, so the 1 expected afterwards must have been set by the call.
    std::size_t index = 0;
    EXPECT_EQ(extractor.findRepeatedArgument(index), repeatedArgument);
    EXPECT_EQ(index, 1u);
}

// Tells apart a formula that does not compile, one that holds nothing but a comment, and one that
// uses what a custom function may not.
TEST_F(FieldFormulaTest, SaysWhyNoFunctionCanBeExtracted)
{
    using namespace CustomFunctionError;
    EXPECT_EQ(FLCustomFunctionExtractor(*this, &formula(L"a", L"1 +")).analyse(), notCompiled);
    EXPECT_EQ(FLCustomFunctionExtractor(*this, &formula(L"b", L"// empty")).analyse(), noCode);

    // Two reasons at once: the shared variable is found as a further code in the current error,
    // and rnd is listed once with the spelling of its first use. Sum over an array is no summary
    // of a field and is not listed.
    FLCustomFunctionExtractor extractor(*this, &formula(L"c", L"shared numberVar x := rnd + Rnd + Sum([1])"));
    EXPECT_EQ(extractor.analyse(), forbiddenFunctions);
    EXPECT_TRUE(getCurrentError()->hasCode(sharedVariables));
    EXPECT_EQ(extractor.forbiddenFunctions(), std::vector<std::wstring>{L"rnd"});
}

// Converts a function to its stored form and back without a repository, then checks that a form
// which cannot be accepted leaves the target as it was.
TEST_F(FieldFormulaTest, ACustomFunctionSurvivesTheRepository)
{
    function(L"One", L"function () 1");
    auto& original = function(L"Within", L"Function Within(r() As DateTime Range)\nWithin = One\nEnd Function", basic);
    original.setInfo({.author = L"Ann", .helpText = L"Help", .arguments = {{L"The periods", {L"a", L"b"}}}});
    // The category comes from this argument and not from the info set above, which has none.
    RepositoryCustomFunction stored = writeCustomFunction(original, {L"Within", L"Dates", false, FormulaType::number});
    const auto& extended = stored.extendedProperties.values;
    EXPECT_EQ(std::get<RepositoryBag::Texts>(extended.at(L"Dependees")), RepositoryBag::Texts{L"One"});
    const RepositoryBag& argument = std::get<RepositoryBag::Bags>(extended.at(L"ArgumentList")).at(0);
    EXPECT_EQ(std::get<std::wstring>(argument.values.at(L"ArgumentType")), L"dateTime range array");

    // Made for the manager but not added through it, so the name Within, which the original has
    // already, is no conflict.
    RDCustomFunctionFieldDefinition copy(&manager);
    ASSERT_OK(readCustomFunction({L"Within", L"id7", &stored}, copy));
    EXPECT_EQ(copy.getText(), original.getText());
    EXPECT_EQ(copy.getSyntax(), basic);
    EXPECT_EQ(copy.getInfo().repositoryId, L"id7");
    EXPECT_EQ(copy.getInfo().category, L"Dates");
    EXPECT_FALSE(copy.getInfo().isExposedInExperts);
    EXPECT_EQ(copy.getInfo().arguments, original.getInfo().arguments);

    // "If" is a word of the language and cannot name a function, so it is refused although the
    // stored form is good.
    EXPECT_EQ(readCustomFunction({L"If", L"id8", &stored}, copy), Status::notImplemented);
    // The flag is kept as text, and "yes" is not one of the values it may have.
    stored.properties.values[L"ExposedInExperts"] = L"yes";
    EXPECT_NE(readCustomFunction({L"Other", L"id8", &stored}, copy), Status::ok);
    // Neither failed read may have renamed the copy.
    EXPECT_EQ(copy.getStoredName(), L"Within");
}

// A formula can be edited by the expert if it is a single call whose arguments are fields or
// constants. Such a call can be written out in either syntax; otherwise there is no expert call.
TEST_F(FieldFormulaTest, RecognisesWhatTheFormulaExpertCanEdit)
{
    function(L"F", L"function (currencyVar a, numberVar range array b, stringVar c) 1");
    // The use is taken on the empty formula and held while the text is set and compiled, so that
    // the expert call can be read from a compiled formula. "none" stands for a formula without
    // such a call.
    const auto expertText = [&](const wchar_t* text, FormulaSyntax from, FormulaSyntax to) {
        auto& field = formula(L"expert", L"");
        const FieldUse use(&field);
        field.setText(text, from);
        EXPECT_OK(field.compile());
        return field.getExpertCall() ? field.getExpertCall()->getFormulaText(to) : L"none";
    };
    constexpr FormulaSyntax script = FormulaSyntax::zentyrScript;
    // Constants are worked out first: 'a' + '"' becomes the text a", which this syntax writes as
    // "a""". The open range upFrom_ 9 turns into Is > 9.
    EXPECT_EQ(expertText(L"F({amount}, [-1, 2 _to 3.25, upFrom_ 9], 'a' + '\"')", script, basic),
              L"formula = F ({amount}, Array (-1, 2 _To 3.25, Is > 9), \"a\"\"\")\r\n");
    // The other direction. The single range Is <= 1 is passed for an array parameter, so it comes
    // out as an array of one range.
    EXPECT_EQ(expertText(L"FORMULA = F({amount}, Is <= 1, {region})", basic, script),
              L"F ({amount}, [upTo 1], {region})\r\n");
    // A calculation on a field is neither a field nor a constant. Year(Today) is no constant
    // either, since it depends on the day.
    EXPECT_EQ(expertText(L"F({amount} * 2, 1, '')", script, script), L"none");
    EXPECT_EQ(expertText(L"F(1, Year(Today), '')", script, script), L"none");
}

} // namespace
} // namespace zentyr::test
