// How records find their groups: in arrival order or by value, in either direction, and with few comparisons; and how
// a merged group maps its records to the ranges that it gathers.
#include "support/files/CSMemFile.h"
#include "tests/totals/TotallerFixture.h"
#include "totals/totallers/DSSubgroupNode.h"
#include "totals/totallers/DSSubtotaller.h"

namespace zentyr::test {
namespace {

using enum SummaryOperation;

// Tests of how records are placed in groups. They feed small lists of records to a totaller and
// read the result back through group accessors; two counting comparison functions can stand in for
// the report's own to show how often text is compared.
class GroupTreeTest : public TotallerFixture
{
protected:
    // Each record carries the amount 100, so a group's sum is 100 times its record count. The
    // records keep the order of the names given.
    std::vector<SalesRecord> customers(std::initializer_list<std::wstring_view> names)
    {
        std::vector<SalesRecord> records;
        for (const std::wstring_view each : names)
            records.push_back(SalesRecord().withText(customer, each).with(amount, 100.0));
        return records;
    }

    // The empty path leads to the report itself, whose children are the groups of level 1, and the
    // names come back in the order of those children.
    std::vector<std::wstring> topNames(DSTotallerBase& totaller)
    {
        GroupAccessorPtr report;
        EXPECT_OK(totaller.getGroupAccessorByPath({}, report));
        std::vector<std::wstring> names;
        // EXPECT_OK does not end the function, so the loop tests the accessor itself before using
        // it.
        for (std::uint32_t i = 0; report && i < report->getChildCount(); ++i) {
            GroupAccessorPtr child;
            EXPECT_OK(report->getChild(i, child));
            // The slot is added before the name is fetched, so a failure leaves an empty name in
            // its place and the later names keep their positions.
            EXPECT_OK(child->getName(names.emplace_back()));
        }
        return names;
    }

    // Static because the comparison functions are static members with no fixture object to reach.
    // It therefore keeps its value from test to test, and a test that reads it has to set it to
    // zero first.
    static inline std::uint64_t comparisons = 0;
    static int countedCompare(const wchar_t* a, const wchar_t* b, const void*)
    {
        ++comparisons;
        return std::wcscmp(a, b);
    }
    static int countedCaseBlindCompare(const wchar_t* a, const wchar_t* b, const void*)
    {
        ++comparisons;
        return _wcsicmp(a, b);
    }
};

// The flag for records in group order decides the outcome. With it, a group starts wherever the
// value changes, so a, a, b, a makes three groups and the name a occurs twice. Without it, the
// last a is found by value and joins the first group, which leaves two.
TEST_F(GroupTreeTest, RecordsInGroupOrderStartAGroupAtEachChangeAndOthersAreGatheredByValue)
{
    group(customer);
    summary(1, {.field = &amount});
    const std::vector<SalesRecord> records = customers({L"a", L"a", L"b", L"a"});
    SalesSource ordered;
    EXPECT_EQ(topNames(*total(records, true, ordered)), (std::vector<std::wstring>{L"a", L"b", L"a"}));
    SalesSource unordered;
    EXPECT_EQ(topNames(*total(records, false, unordered)), (std::vector<std::wstring>{L"a", L"b"}));
}

TEST_F(GroupTreeTest, RecordsInGroupOrderAskTheReportsComparisonOnlyWhereTheTextDiffers)
{
    group(customer);
    summary(1, {.field = &amount});
    strings = {countedCaseBlindCompare};
    // Cleared before the totaller is made, so the count below covers the whole run, its finish
    // included.
    comparisons = 0;
    const std::vector<SalesRecord> records =
        customers({L"ada", L"ada", L"ADA", L"ADA", L"bob", L"bob", L"Bob", L"ada"});
    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller = total(records, true, source);
    // The case-blind comparison still joins the texts that differ in case: only they, and the changes of group, ask it,
    // and a text of the same bytes as the record before's, which joined the open group, asks nothing (the second ADA).
    EXPECT_EQ(topNames(*totaller), (std::vector<std::wstring>{L"ada", L"bob", L"ada"}));
    // The four are ada to ADA, bob after ADA, bob to Bob, and ada after Bob. The first record has
    // nothing to be compared with, and the three repeats of identical text ask nothing.
    EXPECT_EQ(comparisons, 4u);
    GroupAccessorPtr report;
    ASSERT_OK(totaller->getGroupAccessorByPath({}, report));
    std::vector<std::uint32_t> counts;
    for (std::uint32_t i = 0; i < report->getChildCount(); ++i) {
        GroupAccessorPtr child;
        ASSERT_OK(report->getChild(i, child));
        counts.push_back(child->getRecordCount());
    }
    // ada, ada, ADA and ADA make 4, bob, bob and Bob make 3, and the last ada stands alone because
    // bob came between.
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{4, 3, 1}));
}

// Both the group names and the record numbers follow the descending order. The group c holds
// record 0 and b holds records 1 and 2, so record 1 must lead to a delivered record of b although
// an a and a b arrived first.
TEST_F(GroupTreeTest, ADescendingLevelKeepsItsGroupsInDescendingOrder)
{
    group(customer, 0, SortDirection::descending);
    const std::vector<SalesRecord> records = customers({L"b", L"a", L"c", L"b"});
    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller = total(records, false, source);
    EXPECT_EQ(topNames(*totaller), (std::vector<std::wstring>{L"c", L"b", L"a"}));
    RecordGroupInfo info;
    ASSERT_OK(totaller->mapRecordNumber(1, info));
    // The mapped position is an index into the records as they were delivered, not into the group
    // order.
    EXPECT_EQ(valueAsText(source.delivered[info.position].get(customer)), L"b");
}

// The cost should grow with the number of distinct values and not with the number of records, so
// each value is repeated about twenty times.
TEST_F(GroupTreeTest, EachDistinctValueIsComparedAboutLogNTimesWhateverTheNumberOfRecords)
{
    group(customer);
    summary(1, {.field = &amount});
    constexpr std::size_t distinct = 2000;
    constexpr std::size_t records = 40000;
    std::vector<SalesRecord> rows;
    // The fixed seed repeats the same rows in each run. With 40000 draws from 2000 values, each
    // value turns up, which the exact group count below relies on.
    std::mt19937 random(3);
    for (std::size_t i = 0; i < records; ++i)
        rows.push_back(SalesRecord().withText(customer, L"c" + std::to_wstring(random() % distinct)));
    strings = {countedCompare};
    std::unique_ptr<DSTotallerBase> totaller;
    ASSERT_OK(createReportTotaller(totaller, describeTotals(), {}));
    // Set to zero after the totaller is created, so only adding and finishing are counted.
    comparisons = 0;
    for (SalesRecord& row : rows)
        ASSERT_OK(totaller->addRecord(row));
    ASSERT_OK(totaller->finishTotalling(nullptr));
    EXPECT_EQ(totaller->getSubtotallerCountAtLevel(1), distinct);
    EXPECT_EQ(totaller->getRecordCount(), records);
    // log2(2000) is 11: a search for each new value and a few for balancing, but none for values seen before.
    EXPECT_LT(comparisons, distinct * 40);
    // The upper bound is 80000 comparisons, where a search of about 11 steps for each of the 40000
    // records would take some 440000. The lower bound of 10000 shows that the counted function is
    // really in use, since a count of 0 would also pass the upper one.
    EXPECT_GT(comparisons, distinct * 5);
}

// Runs the same six records through totals kept in memory and through spilled totals, which must
// agree on names, counts and sums. The named ranges lead, and the remaining regions follow in
// groups of their own, ordered by value.
TEST_F(GroupTreeTest, ASpecifiedOrderPutsTheNamedGroupsFirstAndTheRestInGroupsOfTheirOwn)
{
    RDGroupAreaPair& pair = group(region);
    RDValueRangeList named;
    named.ranges = {{L"Northern", L"{Sales.Region} = 'north'"}, {L"Southern", L"{Sales.Region} = 'south'"}};
    named.othersMode = OthersMode::ownGroups;
    RDGroupOptions options(&region, 0, SortDirection::specified);
    options.setSpecifiedGroups(&named);
    pair.setGroupOptions(options);
    // Taken from the pair after its options are set, because the records below must carry a value
    // for this very field.
    RDFieldDefinition* order = pair.getGroupOptions().getOrderFormula();
    ASSERT_TRUE(order);
    RDSummaryFieldDefinition& sum = summary(1, {.field = &amount});

    // The order formula's answers, as the record engine evaluates them, in hundredths.
    const std::pair<std::wstring_view, double> rows[] = {{L"west", 200},   {L"north", -300}, {L"east", 200},
                                                         {L"south", -200}, {L"north", -300}, {L"West", 200}};
    std::vector<SalesRecord> records;
    for (const auto& [name, number] : rows)
        records.push_back(SalesRecord().withText(region, name).with(*order, number * 1.0).with(amount, 100.0));
    const std::vector<std::wstring> expected = {L"Northern", L"Southern", L"east", L"west"};
    // west and West fall into one group of 2, named after the one that comes first; north occurs
    // twice; south and east occur once each.
    const std::vector<std::uint32_t> counts = {2, 1, 1, 2};

    SalesSource unordered;
    std::unique_ptr<DSTotallerBase> inMemory = total(records, false, unordered);
    EXPECT_EQ(topNames(*inMemory), expected);
    std::vector<SalesRecord> sorted;
    // Sorts by hand into group order: both norths, south, east, then west before West, so the last
    // group takes the same name as in memory.
    for (const std::size_t i : {1, 4, 3, 2, 0, 5})
        sorted.push_back(records[i]);
    SalesSource inOrder;
    std::unique_ptr<DSTotallerBase> spilled = total(sorted, true, inOrder);
    // Without this check the second half could pass on totals in memory and would say nothing
    // about spilled ones.
    ASSERT_TRUE(spilled->isSpilled());
    EXPECT_EQ(topNames(*spilled), expected);
    for (DSTotallerBase* each : {inMemory.get(), spilled.get()}) {
        GroupAccessorPtr report;
        ASSERT_OK(each->getGroupAccessorByPath({}, report));
        for (std::uint32_t i = 0; i < counts.size(); ++i) {
            GroupAccessorPtr child;
            ASSERT_OK(report->getChild(i, child));
            EXPECT_EQ(child->getRecordCount(), counts[i]);
            const void* bytes = nullptr;
            ASSERT_OK(child->getSummaryResult(sum, bytes));
            EXPECT_EQ(valueAs<double>(bytes), counts[i] * 100.0);
        }
    }
}

// In original order a returning value does not rejoin its earlier group: a, a, b, a, c gives the
// numbers 0, 0, 1, 2, 3, so the second run of a is group 2 and there are four groups.
TEST_F(GroupTreeTest, ALevelInOriginalOrderNumbersItsGroupsInTheSavedRecords)
{
    group(customer, 0, SortDirection::original);
    RefPtr<DSTotallerInfo> info = describeTotals();
    // The callback supplies the place in the saved record where the number goes, and its return
    // value of true goes with the slot being marked as set below.
    info->prepareOriginalOrder([&](RDGroupAreaPair& pair, std::uint16_t& offset, std::uint16_t& slot) {
        EXPECT_EQ(&pair, groups[0]);
        offset = 8;
        slot = 1;
        return true;
    });
    EXPECT_TRUE(info->getGroupInfo(1)->getOriginalOrderSlot().isSet);
    std::unique_ptr<DSTotallerBase> totaller;
    ASSERT_OK(createReportTotaller(totaller, info, {}));
    std::vector<SalesRecord> records = customers({L"a", L"a", L"b", L"a", L"c"});
    for (SalesRecord& record : records)
        ASSERT_OK(totaller->addRecord(record));
    ASSERT_OK(totaller->finishTotalling(nullptr));
    std::vector<std::uint32_t> numbers;
    for (const SalesRecord& record : records)
        numbers.push_back(record.originalOrderNumber.value_or(99));
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{0, 0, 1, 2, 3}));
    EXPECT_EQ(totaller->getSubtotallerCountAtLevel(1), 4u);
}

// Level 1 lies above the first totalled level, so its sum comes from the values handed in, while
// level 2 is still added up from the records.
TEST_F(GroupTreeTest, LevelsAboveTheFirstTotalledOneTakeTheServersTotals)
{
    group(customer);
    group(region);
    RDSummaryFieldDefinition& outer = summary(1, {.field = &amount});
    RDSummaryFieldDefinition& inner = summary(2, {.field = &amount});
    RefPtr<DSTotallerInfo> info = describeTotals({.firstTotalledLevel = 2});
    DSSummaryValues server;
    server.attach(listOf({DSSummaryInfo::create(outer, strings)}));
    // Chosen to differ from 200, the sum of the two records, so a total that was computed after
    // all cannot pass for the server's.
    const double fromServer = 123400;
    ASSERT_OK(server.setResult(0, &fromServer, sizeof fromServer, false));
    // Indexed by level: nothing for the report at level 0, the server's values for level 1.
    const DSSummaryValues* perLevel[] = {nullptr, &server};
    std::unique_ptr<DSTotallerBase> totaller;
    ASSERT_OK(createReportTotaller(totaller, info, {.serverGroupValues = perLevel}));
    std::vector<SalesRecord> records = customers({L"a", L"a"});
    for (SalesRecord& record : records)
        ASSERT_OK(totaller->addRecord(record.withText(region, L"r")));
    ASSERT_OK(totaller->finishTotalling(nullptr));
    GroupAccessorPtr group;
    ASSERT_OK(totaller->getGroupAccessor(1, 0, group));
    const void* bytes = nullptr;
    ASSERT_OK(group->getSummaryResult(outer, bytes));
    EXPECT_EQ(valueAs<double>(bytes), fromServer);
    ASSERT_OK(totaller->getGroupAccessor(2, 0, group));
    ASSERT_OK(group->getSummaryResult(inner, bytes));
    EXPECT_EQ(valueAs<double>(bytes), 200.0);
}

// The two names sit on either side of the limit: 49 characters are saved with the totals, 50 are
// not and need the group's first record again.
TEST_F(GroupTreeTest, ShortNamesAreSavedAndLongerOnesAreMadeAgainFromTheirFirstRecord)
{
    group(customer);
    const std::wstring stored(49, L's');
    const std::wstring remade(50, L'r');
    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller = total(customers({remade, stored}), false, source);
    const std::unique_ptr<DSTotallerBase> loaded = saveAndLoad(totaller, source);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(topNames(*loaded), (std::vector<std::wstring>{remade, stored}));
    // Set after all names were read once with the source working. From here on a name that needs a
    // record must fail, which tells the two kinds apart: group 1 holds the saved name and answers,
    // group 0 holds the longer one and does not.
    source.failReads = true;
    GroupPath path;
    std::wstring name;
    EXPECT_TRUE(loaded->getGroupName(1, 1, path, &name));
    EXPECT_EQ(name, stored);
    EXPECT_FALSE(loaded->getGroupName(1, 0, path, &name));
}

// The merged group numbers its records from 10 and hands them out over its ranges in ascending
// position, whatever the order in which the ranges were added.
TEST_F(GroupTreeTest, AMergedGroupMapsItsRecordsThroughItsRanges)
{
    group(customer);
    RefPtr<DSTotallerInfo> info = describeTotals();
    DSTotaller totaller(info, {});
    // The report's subtotaller and its child node, used next, are taken from the totaller after
    // this call.
    ASSERT_OK(totaller.init());
    DSSubgroupNode& node = *totaller.getReportSubtotaller()->getChildren();
    DSMergedGroupSubtotaller merged(node, nullptr, nullptr, true);
    ASSERT_OK(merged.init(totaller));
    merged.setFirstRecordNumber(10);
    merged.addRange(5, 3);
    merged.addRange(0, 2);
    using Range = DSMergedGroupSubtotaller::Range;
    EXPECT_EQ(merged.getRanges(), (std::vector<Range>{{0, 2}, {5, 3}}));
    // The ranges hold 2 and 3 records. Numbers 10 and 11 fall in the first, at 0 and 1; 12 to 14
    // fall in the second, at 5 to 7. With five records in all, 15 is the first number beyond the
    // group.
    const std::pair<std::uint32_t, std::uint32_t> mapped[] = {{10, 0}, {11, 1}, {12, 5}, {14, 7}};
    for (const auto& [number, position] : mapped) {
        RecordGroupInfo info;
        ASSERT_OK(merged.getRecordGroupInfo(number, info));
        EXPECT_EQ(info.position, position);
        EXPECT_TRUE(info.isOthers);
    }
    RecordGroupInfo beyond;
    EXPECT_EQ(merged.getRecordGroupInfo(15, beyond), Status::notSupported);

    // Positions 2 to 4 close the gap between the two ranges, so all three become one of eight
    // records.
    merged.addRange(2, 3);
    EXPECT_EQ(merged.getRanges(), (std::vector<Range>{{0, 8}}));
    merged.addRange(10, 1);
    // Joins the range at 10 from the front. Position 8 is still missing, so {9, 2} stays apart
    // from {0, 8}, which ends at 7.
    merged.addRange(9, 1);
    EXPECT_EQ(merged.getRanges(), (std::vector<Range>{{0, 8}, {9, 2}}));
}

} // namespace
} // namespace zentyr::test
