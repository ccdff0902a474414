// Ranking groups by a summary, keeping the top N or a percentage, ties and the Others group, and hierarchies: in memory
// and after the totals are saved in their spilled form and loaded again.
#include "support/files/CSMemFile.h"
#include "tests/totals/TotallerFixture.h"

namespace zentyr::test {
namespace {

using enum SummaryOperation;

/// What a level shows: each group's name and record count.
using Shown = std::vector<std::pair<std::wstring, std::uint32_t>>;

class GroupSelectionTest : public TotallerFixture
{
protected:
    /// One record a group, named g0, g1 and so on, with the amounts given.
    std::vector<SalesRecord> groupsWorth(const std::vector<double>& amounts, std::size_t recordsEach = 1)
    {
        std::vector<SalesRecord> records;
        for (std::size_t i = 0; i < amounts.size(); ++i)
            for (std::size_t k = 0; k < recordsEach; ++k)
                records.push_back(SalesRecord()
                                      .withText(customer, L"g" + std::to_wstring(i))
                                      .with(amount, amounts[i] * numberScale / static_cast<double>(recordsEach)));
        return records;
    }

    RDFieldDefinition& id = addColumn(L"Id", ValueType::int32);
    RDFieldDefinition& parent = addColumn(L"Parent", ValueType::int32);

    /// One level grouped by the id, below the group of the parent id; gives a sum across the hierarchy.
    RDSummaryFieldDefinition& groupHierarchically()
    {
        RDGroupAreaPair& pair = group(id);
        RDGroupOptions options = pair.getGroupOptions();
        options.setHierarchical(true);
        options.setParentIDField(&parent);
        options.setInstanceIDField(&id);
        pair.setGroupOptions(options);
        return summary(1, {.field = &amount, .hierarchicalType = HierarchicalSummaryType::acrossHierarchy});
    }

    static Shown shownBelow(DSGroupAccessor& group)
    {
        Shown shown;
        for (std::uint32_t i = 0; i < group.getChildCount(); ++i) {
            GroupAccessorPtr child;
            EXPECT_OK(group.getChild(i, child));
            std::wstring name;
            EXPECT_OK(child->getName(name));
            shown.emplace_back(name, child->getRecordCount());
        }
        return shown;
    }

    /// The first level keeps its top N groups, or those that make up a percentage when that is not 0.
    void keepGroups(std::uint16_t topN, double percentage, bool discardOthers, bool includeTies)
    {
        RDGroupOptions options = groups[0]->getGroupOptions();
        if (percentage != 0)
            options.setGroupSortPercentage(percentage, discardOthers, includeTies);
        else
            options.setGroupSortOptions(topN, discardOthers, includeTies);
        groups[0]->setGroupOptions(options);
    }

    void expectShownTwice(std::unique_ptr<DSTotallerBase> totaller, SalesSource& source, const Shown& kept)
    {
        const auto shown = shownTwice(std::move(totaller), source);
        EXPECT_EQ(shown[0], kept);
        EXPECT_EQ(shown[1], kept) << "saved and loaded";
    }

    /// The top level as the totaller shows it, and again after saving and loading.
    std::array<Shown, 2> shownTwice(std::unique_ptr<DSTotallerBase> totaller, SalesSource& source)
    {
        std::array<Shown, 2> shown;
        GroupAccessorPtr report;
        EXPECT_OK(totaller->getGroupAccessorByPath({}, report));
        shown[0] = shownBelow(*report);
        report.reset();
        const std::unique_ptr<DSTotallerBase> loaded = saveAndLoad(totaller, source);
        if (!loaded)
            return shown;
        EXPECT_OK(loaded->getGroupAccessorByPath({}, report));
        shown[1] = shownBelow(*report);
        return shown;
    }
};

TEST_F(GroupSelectionTest, TopNKeepsTheBestGroupsAndGathersTheRestAsOthers)
{
    struct Case
    {
        std::vector<double> amounts;
        std::uint16_t topN;
        bool includeTies;
        bool discardOthers;
        double percentage;
        Shown kept;
    };
    const Case cases[] = {
        {{50, 40, 40, 30, 10}, 2, false, false, 0, {{L"g0", 1}, {L"g1", 1}, {L"Others", 3}}},
        {{50, 40, 40, 30, 10}, 2, true, false, 0, {{L"g0", 1}, {L"g1", 1}, {L"g2", 1}, {L"Others", 2}}},
        {{50, 40, 40, 30, 10}, 5, false, false, 0, {{L"g0", 1}, {L"g1", 1}, {L"g2", 1}, {L"g3", 1}, {L"g4", 1}}},
        {{10, 30, 20}, 2, false, true, 0, {{L"g1", 1}, {L"g2", 1}}},
        {{60, 30, 10}, 0, false, false, 50, {{L"g0", 1}, {L"Others", 2}}},
        // Negative values are shifted by the smallest: 30 becomes 40 of 70, which is past half.
        {{-10, 20, 30}, 0, false, false, 50, {{L"g2", 1}, {L"Others", 2}}},
        {{-10, 20, 30}, 0, false, false, 60, {{L"g2", 1}, {L"g1", 1}, {L"Others", 1}}},
        {{0, 0, 0}, 0, false, false, 50, {{L"g0", 1}, {L"g1", 1}, {L"g2", 1}}},
    };
    group(customer);
    RDSummaryFieldDefinition& ranking = summary(1, {.field = &amount});
    layout.groupSorts = {{&ranking, SortDirection::descending}};
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "top " << each.topN << ", " << each.percentage << "%, ties "
                                        << each.includeTies << ", first " << each.amounts.front());
        keepGroups(each.topN, each.percentage, each.discardOthers, each.includeTies);

        for (const bool inGroupOrder : {false, true}) {
            SalesSource source;
            const std::vector<SalesRecord> records = groupsWorth(each.amounts);
            std::unique_ptr<DSTotallerBase> totaller = total(records, inGroupOrder, source);
            EXPECT_FALSE(totaller->isSpilled());
            std::uint32_t keptRecords = 0;
            for (const auto& [name, count] : each.kept)
                keptRecords += count;
            EXPECT_EQ(totaller->getRecordCount(), keptRecords);
            expectShownTwice(std::move(totaller), source, each.kept);
        }
    }
}

TEST_F(GroupSelectionTest, TheOthersGroupTotalsAndMapsTheRecordsOfTheGroupsThatItGathers)
{
    group(customer);
    group(region);
    RDSummaryFieldDefinition& ranking = summary(1, {.field = &amount});
    RDSummaryFieldDefinition& inner = summary(2, {.field = &amount});
    RDSummaryFieldDefinition& grand = summary(0, {.field = &amount});
    layout.groupSorts = {{&ranking, SortDirection::ascending}};
    RDGroupOptions options = groups[0]->getGroupOptions();
    options.setGroupSortOptions(1, false, false);
    groups[0]->setGroupOptions(options);

    std::vector<SalesRecord> records = groupsWorth({5, 7, 9}, 2);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].withText(region, i % 2 ? L"x" : L"X");
    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller = total(records, false, source);

    GroupAccessorPtr others;
    ASSERT_OK(totaller->getGroupAccessorByPath(GroupPath(std::vector<std::int32_t>{1}), others));
    ASSERT_TRUE(others && others->isOthers());
    EXPECT_EQ(others->getRecordCount(), 4u);
    EXPECT_EQ(others->getRangeCount(), 1u); // the positions of g1 and g2 are adjacent
    const void* bytes = nullptr;
    ASSERT_OK(others->getSummaryResult(ranking, bytes));
    EXPECT_EQ(valueAs<double>(bytes), 1600.0);
    // The inner groups of the gathered groups are merged by value.
    ASSERT_EQ(others->getChildCount(), 1u);
    GroupAccessorPtr merged;
    ASSERT_OK(others->getChild(0, merged));
    ASSERT_OK(merged->getSummaryResult(inner, bytes));
    EXPECT_EQ(valueAs<double>(bytes), 1600.0);
    GroupAccessorPtr report;
    ASSERT_OK(totaller->getGroupAccessorByPath({}, report));
    ASSERT_OK(report->getSummaryResult(grand, bytes));
    EXPECT_EQ(valueAs<double>(bytes), 2100.0);

    for (std::uint32_t n = 2; n < 6; ++n) {
        RecordGroupInfo info;
        ASSERT_OK(totaller->mapRecordNumber(n, info));
        EXPECT_TRUE(info.isOthers);
        EXPECT_EQ(info.position, n);
    }
}

// Groups ranked by a percentage come in the order of the shares that they show, which is the reverse of their own
// totals' where the total that they are shares of is negative; of a total of nothing each group shows, and ranks by,
// its own total. Top N and a top percentage take the first groups in that order.
TEST_F(GroupSelectionTest, GroupsRankedByAPercentageComeInTheOrderOfTheSharesThatTheyShow)
{
    using enum SortDirection;
    struct Case
    {
        std::vector<double> amounts;
        SortDirection direction;
        std::uint16_t topN;
        double percentage;
        Shown kept;
    };
    const Case cases[] = {
        // Shares of -60: -16.67 %, 50 % and 66.67 %.
        {{10, -30, -40}, ascending, 0, 0, {{L"g0", 1}, {L"g1", 1}, {L"g2", 1}}},
        {{10, -30, -40}, descending, 1, 0, {{L"g2", 1}, {L"Others", 2}}},
        // Shifted by the smallest share, 83.33 of 150 is past half.
        {{10, -30, -40}, descending, 0, 50, {{L"g2", 1}, {L"Others", 2}}},
        // Shares of 35 follow the totals.
        {{10, 30, -5}, ascending, 0, 0, {{L"g2", 1}, {L"g0", 1}, {L"g1", 1}}},
        {{10, -10}, ascending, 0, 0, {{L"g1", 1}, {L"g0", 1}}},
    };
    group(customer);
    RDSummaryFieldDefinition& share = summary(1, {.field = &amount, .isPercentage = true, .percentageLevel = 0});
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "first " << each.amounts.front() << ", top " << each.topN << ", "
                                        << each.percentage << "%");
        layout.groupSorts = {{&share, each.direction}};
        keepGroups(each.topN, each.percentage, false, false);
        for (const bool inGroupOrder : {false, true}) {
            SalesSource source;
            std::unique_ptr<DSTotallerBase> totaller = total(groupsWorth(each.amounts), inGroupOrder, source);
            // The shares as they are shown run the way of the sort.
            GroupAccessorPtr report;
            ASSERT_OK(totaller->getGroupAccessorByPath({}, report));
            std::vector<double> shown;
            for (std::uint32_t i = 0; i < report->getChildCount(); ++i) {
                GroupAccessorPtr child;
                ASSERT_OK(report->getChild(i, child));
                const void* bytes = nullptr;
                if (child->isOthers())
                    continue;
                ASSERT_OK(child->getSummaryResult(share, bytes));
                shown.push_back(valueAs<double>(bytes));
            }
            if (each.direction == descending)
                std::ranges::reverse(shown);
            EXPECT_TRUE(std::ranges::is_sorted(shown)) << testing::PrintToString(shown);
            report.reset();
            expectShownTwice(std::move(totaller), source, each.kept);
        }
    }
}

// A percentage of the group around the ranked ones ranks each of those groups by the share of its own outer total.
TEST_F(GroupSelectionTest, AShareOfTheOuterGroupRanksTheGroupsOfEachOuterGroupByItsTotal)
{
    group(region);
    group(customer);
    RDSummaryFieldDefinition& share = summary(2, {.field = &amount, .isPercentage = true, .percentageLevel = 1});
    layout.groupSorts = {{&share, SortDirection::ascending}};
    // Of A's -20: -50 % and 150 %; of B's 20: 75 % and 25 %.
    const std::tuple<const wchar_t*, const wchar_t*, double> sales[] = {
        {L"A", L"c1", 10}, {L"A", L"c2", -30}, {L"B", L"c1", 15}, {L"B", L"c2", 5}};
    std::vector<SalesRecord> records;
    for (const auto& [outer, inner, worth] : sales)
        records.push_back(
            SalesRecord().withText(region, outer).withText(customer, inner).with(amount, worth * numberScale));
    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller = total(records, false, source);
    const std::pair<std::int32_t, Shown> expected[] = {{0, {{L"c1", 1}, {L"c2", 1}}}, {1, {{L"c2", 1}, {L"c1", 1}}}};
    for (const auto& [outer, kept] : expected) {
        GroupAccessorPtr around;
        ASSERT_OK(totaller->getGroupAccessorByPath(GroupPath(std::vector<std::int32_t>{outer}), around));
        EXPECT_EQ(shownBelow(*around), kept) << "outer group " << outer;
    }
}

TEST_F(GroupSelectionTest, HierarchiesPlaceEachGroupUnderItsParentAndBreakCycles)
{
    RDSummaryFieldDefinition& across = groupHierarchically();

    // 1 and 2 name each other, 3 is its own parent, 4 hangs below 1.
    const std::int32_t pairs[][2] = {{1, 2}, {2, 1}, {3, 3}, {4, 1}};
    std::vector<SalesRecord> records;
    for (const auto& [own, above] : pairs)
        records.push_back(SalesRecord().with(id, own).with(parent, above).with(amount, own * numberScale));
    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller = total(records, false, source);

    struct Placed
    {
        std::wstring name;
        std::uint16_t depth;
        std::uint32_t children;
        double total;
        bool operator==(const Placed&) const = default;
    };
    const std::vector<Placed> expected = {{L"3", 0, 1, 3}, {L"2", 0, 1, 7}, {L"1", 1, 1, 5}, {L"4", 2, 0, 4}};
    CSMemFile saved;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "in memory" : "loaded");
        GroupAccessorPtr report;
        ASSERT_OK(totaller->getGroupAccessorByPath({}, report));
        std::vector<Placed> placed;
        for (std::uint32_t i = 0; i < report->getChildCount(); ++i) {
            GroupAccessorPtr child;
            ASSERT_OK(report->getChild(i, child));
            std::wstring name;
            ASSERT_OK(child->getName(name));
            const void* bytes = nullptr;
            ASSERT_OK(child->getSummaryResult(across, bytes));
            placed.push_back({name, child->getHierarchyLevel(), child->getHierarchyChildCount(),
                              valueAs<double>(bytes) / numberScale});
        }
        EXPECT_EQ(placed, expected);
        if (round == 0) {
            ASSERT_OK(storeTotaller(totaller, saved, start, length, nullptr));
            std::unique_ptr<DSTotallerBase> loaded;
            ASSERT_OK(createSpilledTotaller(loaded, totaller->getInfoRef(), source, saved, start, length, nullptr));
            totaller = std::move(loaded);
        }
    }
}

TEST_F(GroupSelectionTest, AHierarchyAsDeepAsItsGroupsAreMany)
{
    RDSummaryFieldDefinition& across = groupHierarchically();

    constexpr std::int32_t depth = 20000;
    std::vector<SalesRecord> records;
    for (std::int32_t i = depth; i-- > 0;)
        records.push_back(SalesRecord().with(id, i).with(parent, i - 1).with(amount, numberScale));
    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller = total(records, false, source);
    GroupAccessorPtr deepest;
    ASSERT_OK(totaller->getGroupAccessorByPath(GroupPath(std::vector<std::int32_t>{depth - 1}), deepest));
    EXPECT_EQ(deepest->getHierarchyLevel(), depth - 1);
    GroupAccessorPtr root;
    ASSERT_OK(totaller->getGroupAccessorByPath(GroupPath(std::vector<std::int32_t>{0}), root));
    const void* bytes = nullptr;
    ASSERT_OK(root->getSummaryResult(across, bytes));
    EXPECT_EQ(valueAs<double>(bytes), depth * numberScale);
}

// The merged inner groups of an Others group, read back from saved totals, answer for their records in any order as
// the totals in memory do.
TEST_F(GroupSelectionTest, SavedOthersGroupsMapTheirRecordsInAnyOrder)
{
    group(customer);
    group(region);
    RDSummaryFieldDefinition& ranking = summary(1, {.field = &amount});
    summary(2, {.field = &amount});
    layout.groupSorts = {{&ranking, SortDirection::ascending}};
    RDGroupOptions options = groups[0]->getGroupOptions();
    options.setGroupSortOptions(1, false, false);
    groups[0]->setGroupOptions(options);
    // The groups' records are interleaved, so that a merged group's ranges lie apart.
    const std::vector<SalesRecord> grouped = groupsWorth({5, 7, 9, 4}, 3);
    std::vector<SalesRecord> records;
    for (std::size_t i = 0; i < grouped.size(); ++i)
        records.push_back(grouped[i * 5 % grouped.size()]);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].withText(region, i % 3 ? L"north" : L"south");
    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller = total(records, false, source);
    const std::uint32_t count = totaller->getRecordCount();
    std::vector<RecordGroupInfo> inMemory(count);
    for (std::uint32_t n = 0; n < count; ++n)
        ASSERT_OK(totaller->mapRecordNumber(n, inMemory[n]));

    const std::unique_ptr<DSTotallerBase> loaded = saveAndLoad(totaller, source);
    ASSERT_NE(loaded, nullptr);
    std::vector<std::uint32_t> order;
    for (std::uint32_t n = 0; n < count; ++n)
        order.push_back(n);
    for (std::uint32_t n = count; n-- > 0;)
        order.push_back(n);
    for (std::uint32_t n = 0; n < count; n += 2)
        order.insert(order.end(), {n, count - 1 - n});
    for (const std::uint32_t n : order) {
        RecordGroupInfo info;
        ASSERT_OK(loaded->mapRecordNumber(n, info));
        EXPECT_EQ(info.position, inMemory[n].position) << n;
        EXPECT_EQ(info.isOthers, inMemory[n].isOthers) << n;
        EXPECT_EQ(info.beginLevel, inMemory[n].beginLevel) << n;
        EXPECT_EQ(info.endLevel, inMemory[n].endLevel) << n;
    }
}

} // namespace
} // namespace zentyr::test
