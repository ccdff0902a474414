// The in-memory totaller, the spilled totaller that wraps it, and both after saving and loading, against a plain
// calculation of every group's totals on generated sales with nulls, ties and mixed case.
#include "support/dates/Dates.h"
#include "support/dates/Periods.h"
#include "support/files/CSMemFile.h"
#include "tests/totals/TotallerFixture.h"
#include "totals/spill/DSSpilledTotaller.h"

#include <cstring>
#include <cwctype>

namespace zentyr::test {
namespace {

using enum SummaryOperation;

/// A group's value as the plain calculation sees it: texts without case, dates by month, null first.
struct Key
{
    // Declared first because the defaulted comparison goes through the members in order: a null,
    // with present false, sorts before every value and stays apart from an empty text.
    bool present = false;
    std::wstring text;
    std::int32_t number = 0;
    auto operator<=>(const Key&) const = default;
};

// One node of the reference tree. The records are pointers into the caller's vector, which must
// outlive the tree. The map keeps children in key order, which is the order in which the totaller
// is expected to number its groups.
struct Expected
{
    std::vector<const SalesRecord*> records;
    std::map<Key, Expected> children;
};

class TotallerAgreementTest : public TotallerFixture
{
protected:
    /// The operations checked at every level: the numeric ones on the amount, the others on units and customers.
    struct Check
    {
        SummaryOperation operation;
        RDFieldDefinition* field;
        // The N of an nth operation; plainResult reads it for nthLargest alone.
        std::uint16_t parameter = 0;
    };

    void SetUp() override
    {
        // The order of these calls sets the levels: region is 1, month 2 and customer 3, with
        // level 0 for the whole report.
        group(region);
        group(when, static_cast<GroupCondition>(Period::month));
        group(customer);
        checks = {{sum, &amount},    {count, &amount},           {average, &amount},       {maximum, &amount},
                  {minimum, &units}, {distinctCount, &customer}, {nthLargest, &amount, 2}, {median, &amount}};
        // Fills summaries[level] in the order of checks, so that summaries[level][i] belongs to
        // checks[i]. expectGroup pairs them by that index.
        for (std::uint16_t level = 0; level <= 3; ++level)
            for (const Check& check : checks)
                summaries[level].push_back(&summary(
                    level, {.field = check.field, .operation = check.operation, .parameter = check.parameter}));
    }

    Key keyOf(const SalesRecord& record, std::uint16_t level) const
    {
        // Levels count from 1 while the groups are stored from 0; level 0 has no group and must
        // not be passed.
        const RDFieldDefinition& field = *groups[level - 1u]->getGroupOptions().getConditionField();
        const void* bytes = record.get(field);
        if (!bytes)
            return {};
        if (field.getValueType() == ValueType::date) {
            const CalendarDate date = dayNumberToDate(valueAs<DayNumber>(bytes));
            // Months become consecutive numbers that sort across years: December 2025 gives 2025 *
            // 12 + 12 = 24312 and January 2026 gives 24313.
            return {true, L"", date.year * 12 + date.month};
        }
        std::wstring text(valueAsText(bytes));
        // Lower case makes "North" and "north" one key, as the totaller must treat them as one
        // group.
        for (wchar_t& each : text)
            each = static_cast<wchar_t>(std::towlower(each));
        return {true, text};
    }

    // Puts every record into the root and into one node on each level below it, so each node holds
    // all the records of its group, in the order given, and not just those of the innermost
    // groups.
    Expected plainTree(const std::vector<SalesRecord>& records) const
    {
        Expected root;
        for (const SalesRecord& record : records) {
            Expected* node = &root;
            node->records.push_back(&record);
            for (std::uint16_t level = 1; level <= groups.size(); ++level) {
                // Makes the child when its key is met for the first time. Map nodes do not move on
                // later insertions, so the pointer stays valid.
                node = &node->children[keyOf(record, level)];
                node->records.push_back(&record);
            }
        }
        return root;
    }

    // Works each result out directly from the group's records, sharing no code with the totaller's
    // summaries. Nulls are skipped for every operation, and results are in shown units, not in
    // hundredths.
    std::optional<double> plainResult(const Check& check, const std::vector<const SalesRecord*>& records) const
    {
        std::vector<double> values;
        std::set<std::wstring> distinct;
        for (const SalesRecord* record : records) {
            const void* bytes = record->get(*check.field);
            if (!bytes)
                continue;
            // Texts go only into the distinct set and numbers only into the list. A check that
            // counts texts, or counts distinct numbers, would need both filled.
            if (check.field->getValueType() == ValueType::string) {
                std::wstring text(valueAsText(bytes));
                for (wchar_t& each : text)
                    each = static_cast<wchar_t>(std::towlower(each));
                distinct.insert(text);
            } else {
                values.push_back(valueToNumber(check.field->getValueType(), bytes) / numberScale);
            }
        }
        // Maximum, minimum, nth largest and median all pick by position and rely on this order.
        std::ranges::sort(values);
        const auto size = values.size();
        // The counts are answered before the test for emptiness: for a group of nulls they are 0,
        // while every other operation has no value.
        switch (check.operation) {
        case count: return static_cast<double>(size);
        case distinctCount: return static_cast<double>(distinct.size());
        default: break;
        }
        if (values.empty())
            return std::nullopt;
        switch (check.operation) {
        case sum: return std::accumulate(values.begin(), values.end(), 0.0);
        case average: return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(size);
        case maximum: return values.back();
        case minimum: return values.front();
        // With five values and a parameter of 2 this picks index 3, the last but one; with a
        // single value there is no second largest.
        case nthLargest: return size >= check.parameter ? std::optional(values[size - check.parameter]) : std::nullopt;
        // For four values the indexes are 1 and 2 and the result is their mean; for five both are
        // 2, so the middle value is averaged with itself.
        case median: return (values[(size - 1) / 2] + values[size / 2]) / 2;
        default: return std::nullopt;
        }
    }

    /// Walks the totaller's tree below the accessor beside the plain one.
    void expectGroup(DSGroupAccessor& group, const Expected& expected, std::uint32_t& running)
    {
        // On entry, running is the number of records in all groups walked so far, which must be
        // the first record number of this group. It is passed by reference through the whole
        // recursion.
        const std::uint16_t level = group.getLevel();
        SCOPED_TRACE(testing::Message() << "level " << level << ", first record " << running);
        ASSERT_EQ(group.getRecordCount(), expected.records.size());
        ASSERT_EQ(group.getFirstRecordNumber(), running);
        std::unique_ptr<DSSummaryValues> values;
        ASSERT_OK(group.copySummaryValues(values));
        for (std::size_t i = 0; i < checks.size(); ++i) {
            const void* bytes = nullptr;
            RDSummaryFieldDefinition& field = *summaries[level][i];
            ASSERT_OK(values->getResultPointer(field, bytes));
            const std::optional<double> plain = plainResult(checks[i], expected.records);
            std::optional<double> result;
            if (bytes)
                result = valueToNumber(field.getValueType(), bytes) / numberScale;
            // The plain calculation gives 0 for such a group, so the missing value is made 0
            // before the two are compared.
            if ((checks[i].operation == count || checks[i].operation == distinctCount) && !result)
                result = 0; // a count that was never fed has no value
            SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(checks[i].operation));
            ASSERT_EQ(result.has_value(), plain.has_value());
            // The plain sum adds sorted values and the totaller adds them as they come, so the
            // last digits may differ.
            if (plain)
                EXPECT_NEAR(*result, *plain, 1e-9);
        }
        if (level == 1) {
            std::wstring name;
            ASSERT_OK(group.getName(name));
            // Names differ only in case, among the values that the group gathers.
            EXPECT_TRUE(equalsNoCase(name, SalesSource::textOf(&region, expected.records.front()->get(region))));
        }
        if (expected.children.empty()) {
            // Only a group without children moves the number on. Adding an outer group's records
            // as well would count them twice.
            running += group.getRecordCount();
            return;
        }
        ASSERT_EQ(group.getChildCount(), expected.children.size());
        std::uint32_t index = 0;
        // The map is walked in key order beside the child index, so this checks the order of the
        // groups as well as their contents.
        for (const auto& [key, child] : expected.children) {
            GroupAccessorPtr accessor;
            ASSERT_OK(group.getChild(index++, accessor));
            ASSERT_TRUE(accessor);
            expectGroup(*accessor, child, running);
            // A fatal assertion returns only from the call it is in, so every level of the
            // recursion has to stop by itself.
            if (testing::Test::HasFatalFailure())
                return;
        }
    }

    // The records must be the ones that the totaller was given. The empty path leads to the group
    // of the whole report, from which the walk reaches all the others.
    void expectTotals(DSTotallerBase& totaller, const std::vector<SalesRecord>& records)
    {
        ASSERT_EQ(totaller.getRecordCount(), records.size());
        GroupAccessorPtr report;
        ASSERT_OK(totaller.getGroupAccessorByPath({}, report));
        ASSERT_TRUE(report);
        std::uint32_t running = 0;
        expectGroup(*report, plainTree(records), running);
        EXPECT_EQ(running, records.size());
    }

    /// Where each record of report order lies and which groups it begins and ends.
    static std::vector<RecordGroupInfo> mapAll(DSTotallerBase& totaller)
    {
        // One entry more than there are records: the last one asks for the place just past the
        // end.
        std::vector<RecordGroupInfo> all(totaller.getRecordCount() + 1);
        for (std::uint32_t n = 0; n < all.size(); ++n)
            EXPECT_OK(totaller.mapRecordNumber(n, all[n]));
        return all;
    }

    /// Every record is mapped to a record of its own groups, and each group begins and ends where its range does.
    void expectMapping(DSTotallerBase& totaller, const SalesSource& source)
    {
        const std::vector<RecordGroupInfo> all = mapAll(totaller);
        // Marks the delivered records already met. As no position may come twice and each lies in
        // range, the mapping has to be a permutation.
        std::vector<bool> seen(source.delivered.size());
        for (std::uint32_t n = 0; n + 1 < all.size(); ++n) {
            const RecordGroupInfo& info = all[n];
            ASSERT_LT(info.position, seen.size());
            EXPECT_FALSE(seen[info.position]);
            seen[info.position] = true;
            std::uint16_t begins = RecordGroupInfo::noLevel;
            std::uint16_t ends = RecordGroupInfo::noLevel;
            // Goes from the innermost level outwards, so the last assignment wins and leaves the
            // outermost group that begins or ends here. If a record opens both a month and a
            // customer, begins ends up as 2, not 3.
            for (std::uint16_t level = static_cast<std::uint16_t>(groups.size()); level >= 1; --level) {
                GroupAccessorPtr group;
                ASSERT_OK(totaller.getGroupAccessor(level, n, group, GroupLookup::plain));
                ASSERT_TRUE(group);
                std::uint32_t first = 0;
                std::uint32_t ignored = 0;
                // Gives the delivered position of a record that the group holds; having its key
                // shows that the mapped record belongs to this group.
                group->getRange(0, first, ignored);
                EXPECT_EQ(keyOf(source.delivered[info.position], level), keyOf(source.delivered[first], level));
                if (n == group->getFirstRecordNumber())
                    begins = level;
                if (n + 1 == group->getFirstRecordNumber() + group->getRecordCount())
                    ends = level;
            }
            // The report itself, level 0, begins at the first record, which the loop does not see
            // because it stops at level 1.
            EXPECT_EQ(info.beginLevel, n == 0 ? 0 : begins);
            // With 700 records there are 701 entries, so the last record is 699 and 699 + 2 is the
            // size. The report ends there.
            EXPECT_EQ(info.endLevel, n + 2 == all.size() ? 0 : ends);
        }
        EXPECT_TRUE(all.back().atEnd);
    }

    std::vector<Check> checks;
    std::array<std::vector<RDSummaryFieldDefinition*>, 4> summaries;
};

TEST_F(TotallerAgreementTest, EveryGroupOfEveryLevelHasThePlainTotalsInMemorySpilledAndSaved)
{
    const std::vector<SalesRecord> records = sales(700);

    SalesSource memorySource;
    std::unique_ptr<DSTotallerBase> inMemory = total(records, false, memorySource);
    ASSERT_FALSE(inMemory->isSpilled());
    expectTotals(*inMemory, memorySource.delivered);
    expectMapping(*inMemory, memorySource);

    SalesSource spilledSource;
    // The spilled totaller is given the records in group order, whereas the one in memory takes
    // them as generated.
    std::unique_ptr<DSTotallerBase> spilled = total(inGroupOrderOf(records), true, spilledSource);
    ASSERT_TRUE(spilled->isSpilled());
    expectTotals(*spilled, spilledSource.delivered);
    expectMapping(*spilled, spilledSource);
    EXPECT_EQ(mapAll(*spilled).size(), mapAll(*inMemory).size());

    for (auto* totaller : {&inMemory, &spilled}) {
        // Mapped positions count in the order of delivery, which differs between the two, so each
        // loaded totaller is checked against the source of its own.
        SalesSource& source = totaller == &inMemory ? memorySource : spilledSource;
        std::unique_ptr<DSTotallerBase> loaded = saveAndLoad(*totaller, source);
        ASSERT_TRUE(loaded);
        expectTotals(*loaded, source.delivered);
        expectMapping(*loaded, source);
    }
}

/// Every summary of every group of two trees, which must agree to rounding.
void expectSameResults(DSGroupAccessor& a, DSGroupAccessor& b, const TotallerLayout& layout)
{
    const std::uint16_t level = a.getLevel();
    SCOPED_TRACE(testing::Message() << "level " << level << ", record " << a.getFirstRecordNumber());
    ASSERT_EQ(a.getRecordCount(), b.getRecordCount());
    std::unique_ptr<DSSummaryValues> values[2];
    ASSERT_OK(a.copySummaryValues(values[0]));
    ASSERT_OK(b.copySummaryValues(values[1]));
    // Goes through the layout's own list, which holds the summaries made in SetUp as well as those
    // that the test adds.
    for (RDSummaryFieldDefinitionBase* summary : layout.levelSummaries[level]) {
        SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(summary->getOperation()));
        const void* bytes[2] = {};
        ASSERT_OK(values[0]->getResultPointer(*summary, bytes[0]));
        ASSERT_OK(values[1]->getResultPointer(*summary, bytes[1]));
        ASSERT_EQ(bytes[0] == nullptr, bytes[1] == nullptr);
        if (!bytes[0])
            continue;
        const ValueType type = summary->getValueType();
        if (type == ValueType::string) {
            EXPECT_EQ(valueAsText(bytes[0]), valueAsText(bytes[1]));
        } else if (type == ValueType::number || type == ValueType::currency) {
            const double x = valueAs<double>(bytes[0]);
            // The tolerance grows with the number: around 4,000,000 a difference of 0.004 passes,
            // while below 1 the limit stays at 1e-9.
            EXPECT_NEAR(x, valueAs<double>(bytes[1]), 1e-9 * std::max(1.0, std::abs(x)));
        } else {
            // Types that are neither text nor double, such as dates, take no rounding and must
            // match byte for byte.
            EXPECT_EQ(std::memcmp(bytes[0], bytes[1], fixedValueSize(type)), 0);
        }
    }
    ASSERT_EQ(a.getChildCount(), b.getChildCount());
    for (std::uint32_t i = 0; i < a.getChildCount(); ++i) {
        GroupAccessorPtr children[2];
        ASSERT_OK(a.getChild(i, children[0]));
        ASSERT_OK(b.getChild(i, children[1]));
        expectSameResults(*children[0], *children[1], layout);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

TEST_F(TotallerAgreementTest, EveryOperationAgreesInMemorySpilledAndSaved)
{
    // There is no plain calculation for these operations. The totaller in memory serves as the
    // reference, and the spilled and loaded ones must agree with it.
    const SummaryKey keys[] = {
        {.field = &amount, .operation = sampleVariance},
        {.field = &amount, .operation = sampleStandardDeviation},
        {.field = &amount, .operation = populationVariance},
        {.field = &amount, .operation = populationStandardDeviation},
        {.field = &amount, .operation = percentile, .parameter = 25},
        {.field = &amount, .operation = nthSmallest, .parameter = 2},
        {.field = &amount, .operation = mode},
        {.field = &amount, .operation = nthMostFrequent, .parameter = 2},
        {.field = &amount, .operation = correlation, .secondField = &units},
        {.field = &amount, .operation = covariance, .secondField = &units},
        {.field = &amount, .operation = weightedAverage, .secondField = &units},
        {.field = &customer, .operation = maximum},
        {.field = &customer, .operation = minimum},
        {.field = &customer, .operation = mode},
        {.field = &customer, .operation = count},
        {.field = &when, .operation = maximum},
        {.field = &when, .operation = nthSmallest, .parameter = 2},
    };
    // The summaries have to exist before the first totaller is made, since each totaller is built
    // from the report as it stands then.
    for (std::uint16_t level = 0; level <= 3; ++level)
        for (const SummaryKey& key : keys)
            summary(level, key);
    const std::vector<SalesRecord> records = sales(500, 29);

    SalesSource memorySource;
    std::unique_ptr<DSTotallerBase> inMemory = total(records, false, memorySource);
    SalesSource spilledSource;
    std::unique_ptr<DSTotallerBase> spilled = total(inGroupOrderOf(records), true, spilledSource);
    ASSERT_TRUE(spilled->isSpilled());
    SalesSource savedSource;
    // A second totaller of the same records, used only for saving, so that the first stays
    // untouched for the comparison.
    std::unique_ptr<DSTotallerBase> saved = total(records, false, savedSource);
    std::unique_ptr<DSTotallerBase> loaded = saveAndLoad(saved, savedSource);

    GroupAccessorPtr reports[3];
    ASSERT_OK(inMemory->getGroupAccessorByPath({}, reports[0]));
    ASSERT_OK(spilled->getGroupAccessorByPath({}, reports[1]));
    ASSERT_OK(loaded->getGroupAccessorByPath({}, reports[2]));
    expectSameResults(*reports[0], *reports[1], layout);
    expectSameResults(*reports[0], *reports[2], layout);
}

// Records in group order join the open group by the bytes of their values where the record before joined it: texts
// that differ in case alone still join by their comparison, and an inner value that stays the same across a change of
// the outer group begins a group of its own, whether the records lend their bytes or not.
TEST_F(TotallerAgreementTest, RecordsInGroupOrderJoinTheOpenGroupByTheirBytesAsByTheirValues)
{
    const DayNumber january = dateToDayNumber(2026, 1, 5);
    const DayNumber march = dateToDayNumber(2026, 3, 9);
    const struct
    {
        const wchar_t* region;
        const wchar_t* customer;
        DayNumber day;
    } rows[] = {
        {nullptr, L"ada", january},  {nullptr, L"ada", january},  {L"north", L"ada", january},
        {L"north", L"ada", january}, {L"North", L"ada", january}, {L"North", L"ada", january},
        {L"north", L"Ada", january}, {L"north", L"bob", january}, {L"north", L"bob", march},
        {L"north", L"bob", march},   {L"south", L"bob", march},   {L"south", L"bob", march},
        {L"South", nullptr, march},  {L"south", nullptr, march},  {L"west", nullptr, march},
    };
    std::vector<SalesRecord> records;
    // Odd rounds use the region names as they are and even rounds add the round's number, so
    // "north" comes in three rounds and "north0", "north2" and "north4" in one each. That makes
    // both repeated groups and many short ones; rows without a region fall together in all six
    // rounds.
    for (std::size_t i = 0; i < 6; ++i)
        for (const auto& row : rows) {
            SalesRecord& record = records.emplace_back();
            if (row.region)
                record.withText(region, std::wstring(row.region) + (i % 2 ? L"" : std::to_wstring(i)));
            if (row.customer)
                record.withText(customer, row.customer);
            // The size already includes this record, so the amounts run 1, 2, 3 and no two are
            // alike. A record put into a wrong group therefore changes that group's sum.
            record.with(when, row.day).with(amount, static_cast<double>(records.size()) * 100.0);
            record.with(units, static_cast<std::int16_t>(records.size() % 5));
        }
    // Both ways of feeding must give the same totals and the same mapping; only the route by which
    // a record finds its group may differ.
    for (const bool lends : {true, false}) {
        SCOPED_TRACE(lends ? "bytes lent" : "values alone");
        std::vector<SalesRecord> ordered = inGroupOrderOf(records);
        for (SalesRecord& record : ordered)
            record.lendsBytes = lends;
        SalesSource source;
        std::unique_ptr<DSTotallerBase> totaller = total(ordered, true, source);
        ASSERT_TRUE(totaller);
        expectTotals(*totaller, source.delivered);
        expectMapping(*totaller, source);
    }
}

TEST_F(TotallerAgreementTest, WhileRecordsAreReadTheSpilledGroupsAlreadyAnswer)
{
    const std::vector<SalesRecord> records = inGroupOrderOf(sales(400, 23));
    // A finished run over the same records in the same order is the reference for every answer
    // given halfway.
    SalesSource finishedSource;
    std::unique_ptr<DSTotallerBase> finished = total(records, true, finishedSource);
    const std::vector<RecordGroupInfo> final = mapAll(*finished);

    SalesSource source;
    // This totaller is created directly instead of through total(), so the source has to be given
    // its records here.
    source.delivered = records;
    std::unique_ptr<DSTotallerBase> reading;
    ASSERT_OK(createReportTotaller(reading, describeTotals(), {.dataSource = &source, .recordsInGroupOrder = true}));
    std::vector<SalesRecord> fed = records;
    for (std::size_t i = 0; i < 250; ++i)
        ASSERT_OK(reading->addRecord(fed[i]));
    EXPECT_EQ(reading->getRecordCount(), 250u);
    for (std::uint32_t n = 0; n < 250; ++n) {
        RecordGroupInfo info;
        ASSERT_OK(reading->mapRecordNumber(n, info));
        // The level that begins at a record depends only on what came before it, so it is already
        // final. The level that ends is not compared, because at the last record read it depends
        // on the next one.
        EXPECT_EQ(info.beginLevel, final[n].beginLevel) << n;
        GroupAccessorPtr group;
        ASSERT_OK(reading->getGroupAccessor(3, n, group));
        ASSERT_TRUE(group) << n;
        GroupAccessorPtr done;
        ASSERT_OK(finished->getGroupAccessor(3, n, done));
        // A group that reaches record 250 exactly is still open, since the next record might join
        // it; only groups that stop earlier can be held to the final totals.
        if (group->getFirstRecordNumber() + group->getRecordCount() < 250) {
            // A finished group: its totals are those of the whole run.
            EXPECT_EQ(info.position, final[n].position) << n;
            EXPECT_EQ(group->getRecordCount(), done->getRecordCount()) << n;
            const void* bytes[2] = {};
            ASSERT_OK(group->getSummaryResult(*summaries[3][0], bytes[0]));
            ASSERT_OK(done->getSummaryResult(*summaries[3][0], bytes[1]));
            ASSERT_EQ(bytes[0] == nullptr, bytes[1] == nullptr);
            if (bytes[0])
                EXPECT_EQ(valueAs<double>(bytes[0]), valueAs<double>(bytes[1])) << n;
        }
    }
    // The report's group is open: its finished children are spilled, the last one is in memory.
    GroupPath last;
    // Record 249 is the last one read, so its region in the finished run is the last region begun.
    // Group numbers start at 0, hence the 1 added for the number of children expected.
    ASSERT_TRUE(finished->getGroupName(1, 249, last, nullptr));
    GroupAccessorPtr report;
    ASSERT_OK(reading->getGroupAccessorByPath({}, report));
    ASSERT_TRUE(report);
    const auto begun = static_cast<std::uint32_t>(last.numbers()[0] + 1);
    ASSERT_EQ(report->getChildCount(), begun);
    GroupAccessorPtr whole;
    ASSERT_OK(finished->getGroupAccessorByPath({}, whole));
    // Leaves out the last child, which is still growing and may have fewer records than in the
    // finished run.
    for (std::uint32_t i = 0; i + 1 < begun; ++i) {
        GroupAccessorPtr child[2];
        ASSERT_OK(report->getChild(i, child[0]));
        ASSERT_OK(whole->getChild(i, child[1]));
        EXPECT_EQ(child[0]->getRecordCount(), child[1]->getRecordCount()) << i;
        EXPECT_EQ(child[0]->getFirstRecordNumber(), child[1]->getFirstRecordNumber()) << i;
    }

    // Asking for groups halfway must not have disturbed the reading: after the remaining records
    // the totals are checked in full.
    for (std::size_t i = 250; i < fed.size(); ++i)
        ASSERT_OK(reading->addRecord(fed[i]));
    ASSERT_OK(reading->finishTotalling(nullptr));
    expectTotals(*reading, records);
}

TEST_F(TotallerAgreementTest, CountsAndBoundariesAgree)
{
    const std::vector<SalesRecord> records = sales(300, 5);
    SalesSource memorySource;
    std::unique_ptr<DSTotallerBase> inMemory = total(records, false, memorySource);
    SalesSource spilledSource;
    std::unique_ptr<DSTotallerBase> spilled = total(inGroupOrderOf(records), true, spilledSource);

    EXPECT_EQ(inMemory->getSubtotallerCount(), spilled->getSubtotallerCount());
    // Levels beyond the three groups are asked for too, and both totallers must give the same
    // answer there.
    for (std::uint16_t level = 0; level <= 26; ++level)
        EXPECT_EQ(inMemory->getSubtotallerCountAtLevel(level), spilled->getSubtotallerCountAtLevel(level)) << level;
    std::uint32_t counts[2];
    std::uint64_t sizes[2];
    inMemory->getTotalsSize(counts[0], sizes[0]);
    spilled->getTotalsSize(counts[1], sizes[1]);
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(sizes[0], sizes[1]);
    // Every level has the same eight checks, so each group contributes eight values: 50 groups
    // would make 400.
    EXPECT_EQ(sizes[0], std::uint64_t{counts[0]} * checks.size());

    for (std::uint32_t n = 0; n < records.size(); ++n)
        for (std::uint16_t level = 0; level <= 3; ++level) {
            EXPECT_EQ(inMemory->hasNextGroup(n, level), spilled->hasNextGroup(n, level)) << n << " " << level;
            GroupPath paths[2];
            std::wstring names[2];
            EXPECT_TRUE(inMemory->getGroupName(level, n, paths[0], &names[0]));
            EXPECT_TRUE(spilled->getGroupName(level, n, paths[1], &names[1]));
            EXPECT_EQ(paths[0], paths[1]);
            // The two were given the records in different orders, so a region's name may be
            // spelled with different case in each.
            if (level == 1)
                EXPECT_TRUE(equalsNoCase(names[0], names[1]));
        }
}

TEST_F(TotallerAgreementTest, RecordsMappedOutOfOrderGetTheAnswersOfAWalkInOrder)
{
    const std::vector<SalesRecord> records = sales(300);
    SalesSource source;
    std::unique_ptr<DSTotallerBase> spilled = total(inGroupOrderOf(records), true, source);
    ASSERT_TRUE(spilled->isSpilled());
    // A plain walk from first to last is the reference. Its size includes the place past the end,
    // so count is 301 for 300 records.
    const std::vector<RecordGroupInfo> inOrder = mapAll(*spilled);
    const auto count = static_cast<std::uint32_t>(inOrder.size());

    // Backwards, in long strides, the same record twice, a step on and a step back, and past the end and back.
    std::vector<std::uint32_t> order;
    // The test comes before the decrement, so n runs from 300 down to 0 and the unsigned number is
    // never used after it wraps.
    for (std::uint32_t n = count; n-- > 0;)
        order.push_back(n);
    for (std::uint32_t start = 0; start < 7; ++start)
        for (std::uint32_t n = start; n < count; n += 7)
            order.push_back(n);
    // Starting at 1 and stopping before the last entry keeps both n - 1 and n + 1 within range.
    for (std::uint32_t n = 1; n + 1 < count; n += 3)
        for (const std::uint32_t m : {n, n, n + 1, n - 1, n + 1})
            order.push_back(m);
    order.insert(order.end(), {count - 1, 0, count - 1, count - 2, 0});

    // The second pass sends the same requests to a totaller just loaded, whose very first request
    // is for the place past the end, with no earlier lookup to build on.
    for (const bool reload : {false, true}) {
        std::unique_ptr<DSTotallerBase> loaded = reload ? saveAndLoad(spilled, source) : nullptr;
        DSTotallerBase& totaller = reload ? *loaded : *spilled;
        for (const std::uint32_t n : order) {
            RecordGroupInfo info;
            ASSERT_OK(totaller.mapRecordNumber(n, info));
            const RecordGroupInfo& expected = inOrder[n];
            EXPECT_EQ(info.position, expected.position) << n;
            EXPECT_EQ(info.atEnd, expected.atEnd) << n;
            EXPECT_EQ(info.beginLevel, expected.beginLevel) << n;
            EXPECT_EQ(info.endLevel, expected.endLevel) << n;
            EXPECT_EQ(info.subtotalLevel, expected.subtotalLevel) << n;
            EXPECT_EQ(info.isOthers, expected.isOthers) << n;
            EXPECT_EQ(info.excludedLevel, expected.excludedLevel) << n;
        }
    }
}

} // namespace
} // namespace zentyr::test
