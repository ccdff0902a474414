// Formulas of fields, constants, operators, the functions of numbers alone, null tests and choices, which the evaluator
// runs without its interpreter: they must give what the interpreter gives, errors and nulls included.
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"
#include "formula/runtime/FLFieldArithmetic.h"
#include "tests/fields/FieldsFixture.h"
#include "tests/harness/RandomSeed.h"

#include <array>
#include <optional>
#include <random>

namespace zentyr::test {
namespace {

/// One record of fixed-size values, any of them null, that the host answers both ways: straight from its bytes, as a
/// record does, and as value objects.
class StraightCode : public testing::Test, public FieldsReport
{
protected:
    StraightCode()
    {
        database.columns.push_back({L"Orders", L"Qty", ValueType::int16, 2});
        database.columns.push_back({L"Orders", L"Price", ValueType::currency, 8});
        database.columns.push_back({L"Orders", L"Paid", ValueType::boolean, 2});
        database.columns.push_back({L"Orders", L"At", ValueType::time, 4});
        database.columns.push_back({L"Orders", L"Stamp", ValueType::dateTime, 8});
    }

    using Bytes = std::optional<std::array<std::byte, 8>>;

    template <typename Value>
    static Bytes bytesOf(Value value)
    {
        std::array<std::byte, 8> bytes{};
        std::memcpy(bytes.data(), &value, sizeof value);
        return bytes;
    }

    const Bytes* valueOf(RecordPosition position, const RDFieldDefinition& field) const
    {
        const auto found = record.find(&field);
        return position == RecordPosition::current && found != record.end() && found->second ? &found->second : nullptr;
    }

    Status getFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldValue& value) override
    {
        if (const Bytes* bytes = valueOf(position, field))
            value = makeRef<DSCachedDataValue>(&field, (*bytes)->data());
        return Status::ok;
    }

    bool readFixedFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldPlaceHint&,
                               const void*& bytes) override
    {
        const Bytes* value = valueOf(position, field);
        bytes = value ? (*value)->data() : nullptr;
        return bytes != nullptr;
    }

    /// Null for a text that does not compile, as a random one may not.
    RDFormulaFieldDefinition* tryCompiling(std::wstring text, NullHandling nulls = NullHandling::nullResult)
    {
        RDFormulaFieldDefinition& field = formula(L"f" + std::to_wstring(uses.size()), std::move(text));
        uses.emplace_back(&field);
        field.setNullHandling(nulls);
        return succeeded(field.compile()) ? &field : nullptr;
    }

    RDFormulaFieldDefinition& compiled(std::wstring text)
    {
        RDFormulaFieldDefinition* field = tryCompiling(text);
        EXPECT_TRUE(field) << text.c_str();
        return field ? *field : formula(L"", L"");
    }

    static bool isStraight(const RDFormulaFieldDefinition& field)
    {
        return field.getCode() && field.getCode()->straightSteps();
    }

    /// The value or the error's message, then whether it holds as a condition.
    static std::wstring outcomeOf(RDFormulaFieldDefinition& field)
    {
        std::wstring outcome;
        if (failed(field.evaluate(nullptr))) {
            outcome = getCurrentError()->getMessage();
        } else {
            FLValue value;
            if (!field.resultBuffer().isNull())
                value.setFieldValue(field.getValueType(), field.resultBuffer().get());
            outcome = value.displayText();
        }
        bool holds = true;
        const Status status = field.evaluateCondition(nullptr, holds);
        return outcome + L" | " + (failed(status) ? getCurrentError()->getMessage() : holds ? L"holds" : L"fails");
    }

    void runRandomFormulas(std::uint32_t seed);

    std::map<const RDFieldDefinition*, Bytes> record;
    std::vector<FieldUse> uses;
};

TEST_F(StraightCode, OnlyFieldsConstantsAndOperatorsOfAFixedSizeRunStraight)
{
    for (const wchar_t* text : {L"{Orders.Amount} * {Orders.Price}", L"-{Orders.Qty} + 2.5 > 3", L"{Orders.Date} + 1",
                                L"{Orders.Stamp} - #2001-02-03 04:05:06#", L"not {Orders.Paid}", L"7",
                                L"Truncate({Orders.Amount} * 100) mod 100", L"Round({Orders.Price}, 1) > Abs(2)",
                                L"if IsNull ({Orders.Customer})\r\nthen 2\r\nelse 2", L"if {Orders.Paid} then 1 else 2",
                                L"{Orders.Paid} and {Orders.Amount} > 1", L"IsNull({Orders.Amount})"}) {
        EXPECT_TRUE(isStraight(compiled(text))) << text;
    }
    for (const wchar_t* text :
         {L"{Orders.Customer}", L"{Orders.Amount} + Length({Orders.Customer})", L"Previous({Orders.Amount})",
          L"Rnd(1) + {Orders.Amount}", L"Roman({Orders.Qty})", L"{Orders.Amount} in [1 to 2]",
          L"if {Orders.Paid} then 'a' else 'b'", L"while {Orders.Amount} > 1 do 1; 2",
          L"local numberVar unused := 0; {Orders.Amount}", L"PreviousIsNull({Orders.Amount})", L"'a'"}) {
        EXPECT_FALSE(isStraight(compiled(text))) << text;
    }
}

TEST_F(StraightCode, OnlyChoicesByNullTestsBetweenOneConstantGiveOneValueForEveryRecord)
{
    FLValue two;
    two.setNumber(2);
    FLValue yes;
    yes.setBoolean(true);
    const std::pair<const wchar_t*, const FLValue*> cases[] = {
        {L"if IsNull ({Orders.Customer})\r\nthen 2\r\nelse 2", &two},
        {L"2", &two},
        {L"if IsNull ({Orders.Customer}) then 2 else if IsNull ({Orders.Amount}) then 2 else 2", &two},
        {L"if IsNull ({Orders.Customer}) then true else true", &yes},
        {L"if IsNull ({Orders.Customer}) then 2 else 2 + 0", &two}, // folded when compiled
        {L"if IsNull ({Orders.Customer}) then 2 else 3", nullptr},
        {L"if IsNull ({Orders.Customer}) then 2 else if IsNull ({Orders.Amount}) then 3 else 2", nullptr},
        {L"if {Orders.Paid} then 2 else 2", nullptr},
        {L"IsNull ({Orders.Customer})", nullptr},
        {L"if IsNull ({Orders.Customer}) or IsNull ({Orders.Amount}) then 2 else 2", nullptr},
        {L"if IsNull ({Orders.Customer}) then 2 else {Orders.Amount}", nullptr},
        {L"{Orders.Amount}", nullptr},
    };
    for (const auto& [text, expected] : cases) {
        RDFormulaFieldDefinition& field = compiled(text);
        ASSERT_TRUE(field.getCode()) << text;
        const FLValue* same = field.getCode()->sameResultForEveryRecord();
        if (!expected) {
            EXPECT_EQ(same, nullptr) << text;
            continue;
        }
        ASSERT_NE(same, nullptr) << text;
        EXPECT_EQ(*same, *expected) << text;
        // What the evaluator gives, with the field null and not.
        for (const bool isNull : {true, false}) {
            if (!isNull)
                record[&column(L"Customer")] = bytesOf(std::int32_t{0}); // the empty text
            ASSERT_OK(field.evaluate(nullptr));
            FLValue value;
            ASSERT_TRUE(value.setFieldValue(field.getValueType(), field.resultBuffer().get()));
            EXPECT_EQ(value, *same) << text;
        }
        record.clear();
    }
}

// A sum, difference or product of two of the record's fields is worked out from their bytes as the evaluator works it
// out, overflow included; any other code is not taken for one.
TEST_F(StraightCode, AnArithmeticOfTwoFieldsGivesWhatItsEvaluationGives)
{
    for (const wchar_t* text : {L"{Orders.Amount} * 2", L"{Orders.Amount} / {Orders.Qty}", L"{Orders.Amount}",
                                L"-{Orders.Amount} * {Orders.Qty}", L"{Orders.Amount} * {Orders.Qty} + 1",
                                L"{Orders.Amount} > {Orders.Qty}", L"{Orders.Qty} * 2 + {Orders.Amount}"}) {
        const RDFormulaFieldDefinition& field = compiled(text);
        ASSERT_TRUE(field.getCode()) << text;
        EXPECT_FALSE(FLFieldArithmetic::of(*field.getCode())) << text;
    }
    const double amounts[] = {0, 250, -1, 33.3, 1e17, 1e300, -1e300};
    const std::int16_t quantities[] = {0, 7, -3, 32767};
    FLValue result;
    FLValue operand;
    int worked = 0;
    for (const wchar_t* text :
         {L"{Orders.Qty} * {Orders.Amount}", L"{Orders.Amount} * {Orders.Amount}", L"{Orders.Amount} + {Orders.Qty}",
          L"{Orders.Qty} - {Orders.Amount}", L"{Orders.Price} - {Orders.Price}", L"{Orders.Price} * {Orders.Qty}"}) {
        RDFormulaFieldDefinition& field = compiled(text);
        ASSERT_TRUE(field.getCode()) << text;
        const std::optional<FLFieldArithmetic> arithmetic = FLFieldArithmetic::of(*field.getCode());
        ASSERT_TRUE(arithmetic) << text;
        const FLStraightStep* operation = arithmetic->operationIn(*field.getCode());
        ASSERT_TRUE(operation) << text;
        for (const double amount : amounts) {
            for (const std::int16_t quantity : quantities) {
                record[&column(L"Amount")] = bytesOf(amount * numberScale);
                record[&column(L"Price")] = bytesOf(amount);
                record[&column(L"Qty")] = bytesOf(quantity);
                const auto& left = record[&arithmetic->leftField()];
                const auto& right = record[&arithmetic->rightField()];
                ValueBytes bytes;
                const bool runs = arithmetic->run(*operation, left->data(), right->data(), result, operand) &&
                                  result.getFieldValue(bytes);
                const Status evaluated = field.evaluate(nullptr);
                clearCurrentError();
                if (!runs) {
                    // Left to the evaluation, which here overflows.
                    EXPECT_TRUE(failed(evaluated)) << text << " " << amount << " " << quantity;
                    continue;
                }
                ++worked;
                ASSERT_OK(evaluated);
                ASSERT_EQ(bytes.size(), field.resultBuffer().size()) << text;
                EXPECT_EQ(std::memcmp(bytes.get(), field.resultBuffer().get(), bytes.size()), 0)
                    << text << " " << amount << " " << quantity;
            }
        }
    }
    EXPECT_GT(worked, 100);
    // A code compiled again on other fields is another code: the arithmetic found for the first does not hold for it.
    RDFormulaFieldDefinition& product = compiled(L"{Orders.Qty} * {Orders.Amount}");
    const std::optional<FLFieldArithmetic> first = FLFieldArithmetic::of(*product.getCode());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->operationIn(*product.getCode()));
    EXPECT_FALSE(first->operationIn(*compiled(L"{Orders.Amount} * {Orders.Qty}").getCode()));
    EXPECT_FALSE(first->operationIn(*compiled(L"{Orders.Qty} * {Orders.Price}").getCode()));
    EXPECT_FALSE(first->operationIn(*compiled(L"{Orders.Qty} * 2").getCode()));

    // The answer is kept for the code that was asked, and holds only while that code stays as it was: another code
    // copied into its place, or made where it lay, is asked again.
    const FLCode& otherFields = *compiled(L"{Orders.Qty} * {Orders.Price}").getCode();
    std::optional<FLCode> place(*product.getCode());
    const std::optional<FLFieldArithmetic> kept = FLFieldArithmetic::of(*place);
    ASSERT_TRUE(kept);
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(kept->operationIn(*place)) << round;
        *place = otherFields;
        EXPECT_FALSE(kept->operationIn(*place)) << round;
        *place = *product.getCode();
        EXPECT_TRUE(kept->operationIn(*place)) << round;
        place.reset();
        place.emplace(otherFields);
        EXPECT_FALSE(kept->operationIn(*place)) << round;
        place.reset();
        place.emplace(*product.getCode());
    }
}

/// Random formulas over random records, each beside its twin that sets a variable first, which the interpreter runs.
/// Some random texts mix numbers and currency amounts and do not compile, and how many do is a matter of chance: the
/// rounds go on until enough have compiled. The draws are 32-bit, so that a seed gives the same cases on both word
/// sizes.
void StraightCode::runRandomFormulas(std::uint32_t seed)
{
    constexpr int wantedFormulas = 150;
    constexpr int mostRounds = 1000;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::uint32_t>(0, static_cast<std::uint32_t>(count - 1))(random);
    };
    const std::vector<std::wstring> numbers = {
        L"{Orders.Amount}", L"{Orders.Qty}", L"{Orders.Price}", L"0", L"3", L"-2.5", L"1e300"};
    const std::vector<std::wstring> operators = {L" + ", L" - ", L" * ", L" / ", L" \\ ", L" mod ", L" % ", L" ^ "};
    const std::vector<std::wstring> tests = {L" = ", L" < ", L" > ", L" <> ", L" <= "};
    // Functions of one number, and of a number and the places kept, whose errors are of their arguments.
    const std::vector<std::wstring> unary = {L"Abs", L"Sgn", L"Int", L"Sqr", L"Log", L"Exp", L"Sin", L"Atn"};
    const std::vector<std::wstring> rounding = {L"Truncate", L"Round"};
    const std::vector<std::wstring> places = {L"", L", 1", L", -2", L", 40"};
    std::function<std::wstring(int)> number = [&](int depth) -> std::wstring {
        if (depth == 0 || pick(3) == 0)
            return numbers[pick(numbers.size())];
        if (pick(6) == 0)
            return L"-(" + number(depth - 1) + L")";
        if (pick(5) == 0)
            return unary[pick(unary.size())] + L"(" + number(depth - 1) + L")";
        if (pick(5) == 0)
            return rounding[pick(rounding.size())] + L"(" + number(depth - 1) + places[pick(places.size())] + L")";
        if (pick(8) == 0)
            return L"Remainder(" + number(depth - 1) + L", " + number(depth - 1) + L")";
        return L"(" + number(depth - 1) + operators[pick(operators.size())] + number(depth - 1) + L")";
    };
    const std::vector<std::function<std::wstring()>> shapes = {
        [&] { return number(3); },
        [&] { return number(2) + tests[pick(tests.size())] + number(2); },
        [&] { return L"{Orders.Date} + " + number(1); },
        [&] { return L"{Orders.Date} - {Orders.Date} + {Orders.Qty}"; },
        [&] { return L"{Orders.At} - " + number(1); },
        [&] { return L"{Orders.Stamp} + " + number(1) + L" > #2020-01-01 00:00:00#"; },
        [&] { return L"{Orders.Paid} = (" + number(1) + L" > 1)"; },
        // Choices, and the null tests that a group's order formula makes, of texts too.
        [&] { return L"if IsNull ({Orders.Customer}) then " + number(1) + L" else " + number(1); },
        [&] { return L"if IsNull ({Orders.Price}) or " + number(1) + L" > 1 then 2 else " + number(2); },
        [&] {
            return L"if " + number(1) + tests[pick(tests.size())] + number(1) + L" then " + number(2) +
                   L" else if {Orders.Paid} and not IsNull ({Orders.Qty}) then 3 else " + number(1);
        },
    };
    const auto someOf = [&](Bytes value) { return pick(5) == 0 ? Bytes{} : value; };
    int compiledCount = 0;
    std::array<int, 3> outcomes{};
    for (int round = 0; round < mostRounds && compiledCount < wantedFormulas; ++round) {
        const std::wstring text = shapes[pick(shapes.size())]();
        const NullHandling nulls = pick(2) ? NullHandling::defaultValues : NullHandling::nullResult;
        RDFormulaFieldDefinition* straightField = tryCompiling(text, nulls);
        if (!straightField)
            continue; // numbers and currency amounts that do not mix
        ++compiledCount;
        RDFormulaFieldDefinition& straight = *straightField;
        RDFormulaFieldDefinition* interpreted = tryCompiling(L"local numberVar unused := 0; " + text, nulls);
        ASSERT_TRUE(interpreted) << text.c_str();
        ASSERT_TRUE(isStraight(straight)) << text.c_str();
        ASSERT_FALSE(isStraight(*interpreted));
        for (int each = 0; each < 6; ++each) {
            const double amounts[] = {0, 250, -1, 1e17, 33.3};
            record[&column(L"Amount")] = someOf(bytesOf(amounts[pick(5)] * numberScale));
            record[&column(L"Qty")] = someOf(bytesOf(static_cast<std::int16_t>(static_cast<int>(pick(5)) - 1)));
            record[&column(L"Price")] = someOf(bytesOf(amounts[pick(5)]));
            record[&column(L"Date")] =
                someOf(bytesOf(pick(4) == 0 ? DayNumber{-1} : static_cast<DayNumber>(730000 + pick(9))));
            record[&column(L"At")] = someOf(bytesOf(static_cast<SecondOfDay>(pick(86400))));
            record[&column(L"Stamp")] = someOf(bytesOf(DateTime{static_cast<DayNumber>(737000 + pick(3)), 3600}));
            record[&column(L"Paid")] = someOf(bytesOf(static_cast<std::uint16_t>(pick(2))));
            record[&column(L"Customer")] = someOf(bytesOf(L'a'));
            const std::wstring outcome = outcomeOf(straight);
            EXPECT_EQ(outcome, outcomeOf(*interpreted)) << text.c_str();
            ++outcomes[outcome.starts_with(L"<> ") ? 0 : outcome.ends_with(L".") ? 1 : 2];
        }
    }
    EXPECT_EQ(compiledCount, wantedFormulas);
    // Nulls, errors (whose messages end in a full stop) and values each came up.
    EXPECT_GT(std::ranges::min(outcomes), 20) << outcomes[0] << " " << outcomes[1] << " " << outcomes[2];
}

TEST_F(StraightCode, ARunGivesWhatTheInterpreterGivesForEveryRecord)
{
    runRandomFormulas(printedSeed(L"ZENTYR_STRAIGHT_CODE_SEED", "straight code"));
}

TEST_F(StraightCode, ASeedWhoseFirstFormulasMostlyDoNotCompileStillRunsEnough)
{
    // Only 95 of this seed's first 200 texts compile.
    runRandomFormulas(1414);
}

} // namespace
} // namespace zentyr::test
