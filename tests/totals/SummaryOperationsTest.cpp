// Every operation against a plain calculation on the same rows: fed directly, merged, copied and finished.
#include "support/dates/Dates.h"
#include "tests/totals/SummaryFixture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace zentyr::test {
namespace {

using enum SummaryOperation;
using Numbers = std::vector<double>;

double meanOf(const Numbers& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Sums the products of both deviations from the mean; passing one list twice gives its sum of
// squares. For 1, 2, 3, 4 the mean is 2.5 and the sum 2.25 + 0.25 + 0.25 + 2.25 = 5.
double deviationProducts(const Numbers& x, const Numbers& y)
{
    double total = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        total += (x[i] - meanOf(x)) * (y[i] - meanOf(y));
    return total;
}

// Averages the values at the two whole ranks around the computed one, without weighting by the
// fraction. For 1, 2, 3, 4 at 25 percent the rank is 5 * 25 / 100 = 1.25, so ranks 1 and 2 give
// 1.5. A whole rank picks the same value twice.
double plainPercentile(const Numbers& sorted, int percent)
{
    const auto size = static_cast<double>(sorted.size());
    // The clamp keeps 0 percent on the first value and 100 percent on the last, where the raw rank
    // would be 0 or size + 1. Multiplying before dividing keeps a whole rank whole.
    const double rank = std::clamp((size + 1) * percent / 100, 1.0, size);
    return (sorted[std::lround(std::floor(rank)) - 1] + sorted[std::lround(std::ceil(rank)) - 1]) / 2;
}

/// `y` is the second field's values, for the operations that have one.
std::optional<double> plainResult(SummaryOperation operation, std::size_t n, const Numbers& x, const Numbers& y)
{
    Numbers sorted = x;
    std::ranges::sort(sorted);
    Numbers byFrequency = sorted;
    byFrequency.erase(std::unique(byFrequency.begin(), byFrequency.end()), byFrequency.end());
    // The list is already ascending and the sort is stable, so values of equal frequency stay in
    // ascending order: 3, 1, 3, 1 gives 1 and then 3, and the mode is 1.
    std::ranges::stable_sort(byFrequency, std::greater(), [&](double value) { return std::ranges::count(x, value); });
    // Ranks start at 1, and a rank past the end means no value. Rank 0 must not be passed, which
    // is why mode passes 1 instead of its parameter.
    const auto nth = [](const Numbers& values, std::size_t rank) {
        return rank <= values.size() ? std::optional(values[rank - 1]) : std::nullopt;
    };

    const auto size = static_cast<double>(x.size());
    // Returning here also keeps the code below from dividing by zero or reading the ends of an
    // empty list.
    if (x.empty())
        return operation == count || operation == distinctCount ? std::optional(0.0) : std::nullopt;
    const double spread = deviationProducts(x, x);
    switch (operation) {
    case sum: return meanOf(x) * size;
    case average: return meanOf(x);
    case sampleVariance: return size > 1 ? spread / (size - 1) : 0;
    case sampleStandardDeviation: return size > 1 ? std::sqrt(spread / (size - 1)) : 0;
    case maximum: return sorted.back();
    case minimum: return sorted.front();
    case count: return size;
    case populationVariance: return spread / size;
    case populationStandardDeviation: return std::sqrt(spread / size);
    case distinctCount: return static_cast<double>(byFrequency.size());
    case correlation:
        // Constant lists are found by comparing values, not by testing the spread for zero, since
        // a rounded mean can leave a tiny spread.
        if (byFrequency.size() == 1 || std::ranges::min(y) == std::ranges::max(y))
            return std::nullopt;
        return deviationProducts(x, y) / std::sqrt(spread * deviationProducts(y, y));
    case covariance: return deviationProducts(x, y) / size;
    case weightedAverage:
        if (meanOf(y) == 0)
            return std::nullopt;
        return std::inner_product(x.begin(), x.end(), y.begin(), 0.0) / (meanOf(y) * size);
    case median: return plainPercentile(sorted, 50);
    case percentile: return plainPercentile(sorted, static_cast<int>(n));
    case nthLargest: return nth(Numbers(sorted.rbegin(), sorted.rend()), n);
    case nthSmallest: return nth(sorted, n);
    case mode: return nth(byFrequency, 1);
    case nthMostFrequent: return nth(byFrequency, n);
    }
    return std::nullopt;
}

// Stores small whole numbers in columns of several types and translates results back to the same
// scale, so that one plain calculation serves them all. put and both meaningOf overloads must
// change together.
class SummaryOperationsTest : public SummaryFixture
{
protected:
    /// Values of every type stand for the small whole numbers that the plain calculation works on.
    struct Sample
    {
        std::optional<int> value;
        std::optional<int> weight;
    };

    void put(Row& row, const RDFieldDefinition& field, int value)
    {
        switch (field.getValueType()) {
        case ValueType::currency: row.with(field, value * 25.0); break;
        case ValueType::int16: row.with(field, static_cast<std::int16_t>(value)); break;
        case ValueType::boolean: row.with(field, static_cast<std::uint16_t>(value > 0)); break;
        // Four seconds make up a day here, so both parts matter when values are ordered: 5 becomes
        // 11, which is day 2 and second 3. Adding 6 keeps the smallest drawn value, -6, from
        // giving a negative remainder.
        case ValueType::dateTime: row.with(field, DateTime{someDay + (value + 6) / 4, (value + 6) % 4}); break;
        case ValueType::string: {
            // Values from -6 to 6 become the letters g to s. The case of the letter and of the
            // tail is drawn separately, so equal values often match only when case is ignored.
            const auto letter = static_cast<wchar_t>((random() % 2 ? L'm' : L'M') + value);
            row.withText(field, letter + std::wstring(random() % 2 ? L" and a long tail" : L" AND A LONG TAIL"));
            break;
        }
        case ValueType::time: row.with(field, std::int32_t{noon + value}); break;
        default: row.with(field, std::int32_t{someDay + value});
        }
    }

    // The number the plain calculation gets for a drawn value. Currency is stored as 25 hundredths
    // per step, so 3 means 0.75, and a boolean keeps just whether the value is positive.
    static double meaningOf(ValueType type, int value)
    {
        return type == ValueType::currency ? value / 4.0 : type == ValueType::boolean ? value > 0 : value;
    }

    // Reads a result back on the scale of the other overload. The type must be the summary's, not
    // the column's, as a count of dates is a number.
    static double meaningOf(ValueType type, const void* bytes)
    {
        switch (type) {
        case ValueType::boolean: return valueAsBoolean(bytes);
        case ValueType::date: return valueAs<std::int32_t>(bytes) - someDay;
        case ValueType::time: return valueAs<std::int32_t>(bytes) - noon;
        case ValueType::dateTime:
            // Undoes the split in put: day 2 and second 3 give 2 * 4 + 3 - 6 = 5.
            return (valueAs<DateTime>(bytes).day - someDay) * 4 + valueAs<DateTime>(bytes).second - 6;
        case ValueType::string: return std::towlower(valueAsText(bytes)[0]) - L'm';
        default: return valueToNumber(type, bytes) / numberScale;
        }
    }

    RefPtr<DSSummaryInfoList> allSummariesOf(RDFieldDefinition& field)
    {
        const auto list = DSSummaryInfoList::create();
        for (const auto operation : {maximum, minimum, count, distinctCount, mode})
            list->add(describe(operation, field));
        for (const auto operation : {nthLargest, nthSmallest, nthMostFrequent}) {
            // Drawn values have at most 13 distinct levels, so a 14th most frequent one does not
            // exist, while a 14th largest appears once 14 values have been fed.
            for (const std::uint16_t n : {1, 3, 14})
                list->add(describe(operation, field, n));
        }
        if (!field.isNumericType())
            return list;
        for (const auto operation : {sum, average, sampleVariance, sampleStandardDeviation, populationVariance,
                                     populationStandardDeviation, median})
            list->add(describe(operation, field));
        for (const std::uint16_t percent : {0, 25, 90, 100})
            list->add(describe(percentile, field, percent));
        for (const auto operation : {correlation, covariance, weightedAverage})
            list->add(describe({.field = &field, .operation = operation, .secondField = &weight}));
        return list;
    }

    static std::optional<double> expectedOf(const DSSummaryInfo& info, const std::vector<Sample>& samples)
    {
        Numbers x;
        Numbers y;
        for (const Sample& sample : samples) {
            // A null in either field leaves the row out of a summary of two fields, which keeps x
            // and y paired by index. Summaries of one field ignore the weight.
            if (sample.value && (sample.weight || !info.getSecondField())) {
                x.push_back(meaningOf(info.getSummarizedField()->getValueType(), *sample.value));
                y.push_back(sample.weight.value_or(0));
            }
        }
        return plainResult(info.getOperation(), info.getParameter(), x, y);
    }

    // Checks both the running result and the finished one. Finishing happens on a copy, so the
    // caller can go on feeding and merging its own values afterwards.
    static void expectResults(const DSSummaryValues& values, const std::vector<Sample>& samples)
    {
        DSSummaryValues finishing(values);
        finishing.finish();
        const DSSummaryValues finished(finishing);
        // Clearing the source before the copy is read shows that finished results do not depend on
        // the object they were copied from.
        finishing.clear();

        for (std::size_t i = 0; i < values.size(); ++i) {
            const DSSummaryInfo& info = (*values.getList())[i];
            RDFieldDefinition& summary = *info.getSummaryField();
            SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(info.getOperation()) << " with "
                                            << info.getParameter() << " on " << samples.size() << " rows");
            const std::optional<double> expected = expectedOf(info, samples);
            FieldValueRef value;
            const void* soFar = nullptr;
            ASSERT_OK(values.getResultDataValue(summary, value));
            if (value)
                ASSERT_OK(value->getValue(soFar));
            const void* result = nullptr;
            ASSERT_OK(finished.getResultPointer(summary, result));

            ASSERT_EQ(soFar != nullptr, expected.has_value());
            if (!result && info.isCounting())
                result = soFar; // A finished count that was never fed has no value.
            ASSERT_EQ(result != nullptr, expected.has_value());
            if (expected) {
                EXPECT_NEAR(meaningOf(summary.getValueType(), soFar), *expected, 1e-9);
                EXPECT_NEAR(meaningOf(summary.getValueType(), result), *expected, 1e-9);
            }
        }
    }

    std::optional<int> draw()
    {
        return random() % 5 ? std::optional(static_cast<int>(random() % 13) - 6) : std::nullopt;
    }

    static constexpr std::int32_t someDay = 2'450'000;
    static constexpr std::int32_t noon = 43'200;
    // The fixed seed repeats the same rows on each run. Adding or reordering draws changes the
    // rows that follow.
    std::mt19937 random{7};
    RDFieldDefinition& weight = addColumn(L"Weight", ValueType::int16);
};

// The same rows go one by one into direct and group by group into merged, and both must match the
// plain calculation after each group.
TEST_F(SummaryOperationsTest, MatchAPlainCalculationDirectAndMerged)
{
    for (RDFieldDefinition* field :
         {&amount, &units, &name, &addColumn(L"Day", ValueType::date), &addColumn(L"Time", ValueType::time),
          &addColumn(L"Moment", ValueType::dateTime), &addColumn(L"Paid", ValueType::boolean)}) {
        SCOPED_TRACE(static_cast<int>(field->getValueType()));
        const auto list = allSummariesOf(*field);
        DSSummaryValues direct;
        DSSummaryValues merged;
        direct.attach(list);
        merged.attach(list);
        std::vector<Sample> all;
        // The zeros merge an empty group first into an empty total and later into a filled one.
        for (const int size : {0, 1, 2, 0, 3, 1, 8, 40, 2, 17}) {
            DSSummaryValues group;
            group.attach(list);
            std::vector<Sample> samples;
            for (int i = 0; i < size; ++i) {
                const Sample sample{draw(), draw()};
                Row row;
                if (sample.value)
                    put(row, *field, *sample.value);
                if (sample.weight)
                    put(row, weight, *sample.weight);
                feed(group, row);
                feed(direct, row);
                samples.push_back(sample);
                all.push_back(sample);
            }
            // The group is checked after it has been merged, so merging must leave its source
            // unchanged.
            ASSERT_OK(merged.mergeAll(group));
            expectResults(group, samples);
            expectResults(direct, all);
            expectResults(merged, all);
        }

        // Once each summary has been reset, the totals must look as if no row had been fed: counts
        // zero, other results null.
        for (const auto& info : *list)
            merged.resetSummary(*info->getSummaryField());
        expectResults(merged, {});
    }
}

// Two records doubled 16 times make 131,072, whose square is 2^34, and the last merge joins two
// halves of 65,536, whose product is 2^32. Half the amounts are 1 and half 5, so the mean stays 3
// and the variance 4.
TEST_F(SummaryOperationsTest, VarianceOfMoreRecordsThanA32BitProductHolds)
{
    DSSummaryValues values;
    values.attach(listOf({describe(populationVariance, amount), describe(sampleStandardDeviation, amount)}));
    feedAmounts(values, {1, 5});
    for (int doubling = 0; doubling < 16; ++doubling)
        ASSERT_OK(values.mergeAll(DSSummaryValues(values)));
    EXPECT_EQ(shown(values, 0), 4);
    EXPECT_NEAR(*shown(values, 1), std::sqrt(4.0 * 131'072 / 131'071), 1e-12);
}

TEST_F(SummaryOperationsTest, WorkedExamples)
{
    // Amounts in whole units, with the units of the same row as the second field where there is one. Worked out by
    // hand; the deviations by python3's statistics module.
    struct Example
    {
        SummaryOperation operation;
        std::uint16_t parameter;
        std::vector<double> amounts;
        std::vector<std::int16_t> units; ///< none for a summary of one field
        std::optional<double> expected;
    };
    const Example examples[] = {
        {average, 0, {2, 3}, {}, 2.5},
        {average, 0, {-1, 1}, {}, 0},
        {populationVariance, 0, {1, 2, 3, 4}, {}, 1.25},
        {sampleVariance, 0, {1, 2, 3, 4}, {}, 5.0 / 3},
        {sampleStandardDeviation, 0, {1, 2, 3, 4}, {}, 1.2909944487358056},
        {populationStandardDeviation, 0, {-2, 2}, {}, 2},
        {sampleVariance, 0, {7}, {}, 0},
        {populationVariance, 0, {}, {}, std::nullopt},
        {correlation, 0, {1, 2, 3}, {2, 4, 6}, 1},
        {correlation, 0, {1, 2, 3}, {6, 4, 2}, -1},
        {correlation, 0, {5, 5, 5}, {1, 2, 3}, std::nullopt},
        {covariance, 0, {1, 3}, {1, 3}, 1},
        {weightedAverage, 0, {10, 20}, {1, 3}, 17.5},
        {weightedAverage, 0, {10, 20}, {1, -1}, std::nullopt},
        {median, 0, {4, 1, 3, 2}, {}, 2.5},
        {median, 0, {3, 1, 2}, {}, 2},
        {percentile, 25, {1, 2, 3, 4}, {}, 1.5},
        {percentile, 100, {1, 2, 3, 4}, {}, 4},
        {percentile, 0, {1, 2, 3, 4}, {}, 1},
        {percentile, 40, {5, 5, 7}, {}, 5},
        {nthSmallest, 3, {4, 1, 1}, {}, 4},
        {nthSmallest, 4, {4, 1, 1}, {}, std::nullopt},
        {nthLargest, 2, {9, 5, 9}, {}, 9},
        {mode, 0, {3, 1, 3, 1}, {}, 1},
        {nthMostFrequent, 2, {3, 3, 3, 1, 2, 2}, {}, 2},
        {nthMostFrequent, 4, {3, 3, 3, 1, 2, 2}, {}, std::nullopt},
        {minimum, 0, {2, -3, 5}, {}, -3},
        {maximum, 0, {-7, -2, -5}, {}, -2},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(example.operation) << " with "
                                        << example.parameter << " of " << example.amounts.size() << " values");
        const auto list = listOf({describe({.field = &amount,
                                            .operation = example.operation,
                                            .secondField = example.units.empty() ? nullptr : &units,
                                            .parameter = example.parameter})});
        DSSummaryValues direct;
        DSSummaryValues merged;
        direct.attach(list);
        merged.attach(list);
        for (std::size_t i = 0; i < example.amounts.size(); ++i) {
            Row row = Row().with(amount, example.amounts[i] * numberScale);
            if (!example.units.empty())
                row.with(units, example.units[i]);
            feed(direct, row);
            // Each row also goes through a group of its own, so merging is checked with groups of
            // one record, which have no spread themselves.
            DSSummaryValues one;
            one.attach(list);
            feed(one, row);
            ASSERT_OK(merged.mergeAll(one));
        }
        for (const DSSummaryValues* each : {&direct, &merged}) {
            const std::optional<double> result = shown(*each);
            ASSERT_EQ(result.has_value(), example.expected.has_value());
            if (result)
                EXPECT_NEAR(*result, *example.expected, 1e-12);
        }
    }
}

TEST_F(SummaryOperationsTest, SpreadsOfLargeAmountsKeepTheirCents)
{
    // Ten million and 1, 2, 3 and 7 cents, against 1, 2, 3 and 7 units. Worked out in exact fractions by python3's
    // statistics module: population variance 0.00051875, sample deviation 0.026299556694227493, population
    // covariance 0.051875, correlation 1. Sums of squares near 1e18 cents squared have no cents left in them.
    const auto second = [&](SummaryOperation operation) {
        return describe({.field = &amount, .operation = operation, .secondField = &units});
    };
    const auto list = listOf({describe(populationVariance, amount), describe(sampleStandardDeviation, amount),
                              second(covariance), second(correlation)});
    DSSummaryValues values;
    values.attach(list);
    DSSummaryValues merged;
    merged.attach(list);
    for (const std::int16_t cents : {1, 2, 3, 7}) {
        // In cents the mean lies 3.25 above the base and the squared deviations add up to 20.75,
        // so the population variance is 5.1875, or 0.00051875 in whole units. The covariance is
        // 0.051875, as only one field is in cents.
        const Row row = Row().with(amount, 1'000'000'000.0 + cents).with(units, cents);
        feed(values, row);
        DSSummaryValues one;
        one.attach(list);
        feed(one, row);
        ASSERT_OK(merged.mergeAll(one));
    }
    // A mean near 1e9 cents is only good to about 1e-7 cents, and so is each deviation from it.
    const double expected[] = {0.00051875, 0.026299556694227493, 0.051875, 1};
    for (const DSSummaryValues* each : {&values, &merged}) {
        // The tolerance scales with the expected value, which runs from about 0.0005 to 1. A
        // missing result becomes -1 and fails, as the expected values are positive.
        for (std::size_t i = 0; i < std::size(expected); ++i)
            EXPECT_NEAR(shown(*each, i).value_or(-1), expected[i], expected[i] * 1e-6) << i;
    }
}

TEST_F(SummaryOperationsTest, RoundingMovesNoRankAndCorrelatesNoConstant)
{
    DSSummaryValues values;
    // The rank is 100 * 7 / 100 = 7 exactly. Taken as 0.07 * 100 in doubles it comes out just
    // above 7, and the result would be the mean of 7 and 8.
    values.attach(listOf({describe(percentile, units, 7),
                          describe({.field = &amount, .operation = correlation, .secondField = &units})}));
    // A third of 100 has no exact double, so a running mean of it may be off by a rounding error,
    // yet the constant amount must give no correlation.
    for (std::int16_t i = 1; i <= 99; ++i)
        feed(values, Row().with(units, i).with(amount, 100.0 / 3));
    EXPECT_EQ(shown(values, 0), 7);
    EXPECT_EQ(shown(values, 1), std::nullopt);
}

TEST_F(SummaryOperationsTest, TextsFollowTheReportsComparisonAndKeepTheirFirstSpelling)
{
    for (const bool ignoresCase : {true, false}) {
        strings.function = ignoresCase ? ignoreCase : matchCase;
        DSSummaryValues values;
        values.attach(listOf({describe(distinctCount, name), describe(minimum, name), describe(mode, name)}));
        // Ignoring case, both letters occur three times, and the tie goes to the lower one,
        // spelled a as that came first. Matching case, a occurs once, A twice and b three times,
        // so A is the minimum and b the mode.
        for (const wchar_t* text : {L"a", L"A", L"b", L"b", L"A", L"b"})
            feed(values, Row().withText(name, text));
        EXPECT_EQ(shown(values), ignoresCase ? 2 : 3);
        values.finish();
        EXPECT_EQ(valueAsText(values.getResultInfo(1).bytes), ignoresCase ? L"a" : L"A");
        EXPECT_EQ(valueAsText(values.getResultInfo(2).bytes), ignoresCase ? L"a" : L"b");
    }
}

} // namespace
} // namespace zentyr::test
