// Totaller descriptions: where each level's summaries take their values from, roll-ups, percentage bases and limits,
// and which descriptions let groups spill.
#include "tests/totals/TotallerFixture.h"

#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/objects/RDLineObject.h"

namespace zentyr::test {
namespace {

using enum SummaryOperation;

// The two groups make three levels: 0 is the report, 1 the region, 2 the customer within a region.
// A test adds its summaries by level, builds a description from the layout and checks what was
// derived for each level.
class TotallerInfoTest : public TotallerFixture
{
protected:
    void SetUp() override
    {
        // The order of these calls sets the levels, and both must come before any summary, because
        // a summary finds its group at index level - 1.
        group(region);
        group(customer);
    }

    // The index counts the level's summaries in the order in which the test added them. Neither
    // argument is checked here, and the caller must hold the description for as long as it uses
    // the reference.
    static const DSSummaryInfo& infoOf(const DSTotallerInfo& info, std::uint16_t level, std::size_t index)
    {
        return (*info.getSubtotalInfo(level)->getSummaries())[index];
    }
};

TEST_F(TotallerInfoTest, OuterSummariesMergeFromTheNearestDeeperLevelThatComputesThem)
{
    // Levels 1 and 2 ask for the same calculation, so level 1 can merge the results of its
    // customers instead of reading each record again. The maximum at level 0 has no such partner.
    summary(1, {.field = &amount});
    summary(2, {.field = &amount});
    summary(0, {.field = &amount, .operation = maximum});
    RefPtr<DSTotallerInfo> info = describeTotals();

    EXPECT_EQ(infoOf(*info, 1, 0).getSourceKind(), SummarySourceKind::deeperLevel);
    EXPECT_EQ(infoOf(*info, 1, 0).getSourceLevel(), 2);
    EXPECT_EQ(info->getSubtotalInfo(1)->getLevelFedSummaries(2).size(), 1u);
    EXPECT_TRUE(info->getSubtotalInfo(1)->getRecordFedSummaries().empty());
    EXPECT_EQ(infoOf(*info, 2, 0).getSourceKind(), SummarySourceKind::records);
    // Level 0 takes nothing from level 1, so the roll-up level of group 1 stays at its own number,
    // while group 2 rolls up into level 1.
    EXPECT_EQ(info->getGroupInfo(2)->getRollUpLevel(), 1);
    // No deeper level computes a maximum.
    EXPECT_EQ(infoOf(*info, 0, 0).getSourceKind(), SummarySourceKind::records);
    EXPECT_EQ(info->getGroupInfo(1)->getRollUpLevel(), 1);
}

TEST_F(TotallerInfoTest, AnNthLargestIsNotMergedFromAListTrimmedToASmallerN)
{
    // With amounts 9, 8 and 7 under one customer, a list kept for N = 2 holds 9 and 8, so the
    // region's third largest, 7, would be lost. Level 1 must therefore read records. Level 0 needs
    // two values, and the three kept at level 1 are enough for it.
    summary(1, {.field = &amount, .operation = nthLargest, .parameter = 3});
    summary(2, {.field = &amount, .operation = nthLargest, .parameter = 2});
    summary(0, {.field = &amount, .operation = nthLargest, .parameter = 2});
    RefPtr<DSTotallerInfo> info = describeTotals();
    EXPECT_EQ(infoOf(*info, 1, 0).getSourceKind(), SummarySourceKind::records);
    EXPECT_EQ(infoOf(*info, 0, 0).getSourceKind(), SummarySourceKind::deeperLevel);
    EXPECT_EQ(infoOf(*info, 0, 0).getSourceLevel(), 1);
}

TEST_F(TotallerInfoTest, ServerSummarizedRecordsFeedOnlyWhatTheServerComputes)
{
    summary(2, {.field = &amount});
    summary(1, {.field = &amount});
    // No deeper level counts: the server counts each innermost group, and the counts add up.
    summary(1, {.field = &amount, .operation = count});
    RefPtr<DSTotallerInfo> info = describeTotals({.serverSummarized = true});
    EXPECT_EQ(infoOf(*info, 2, 0).getSourceKind(), SummarySourceKind::server);
    EXPECT_EQ(infoOf(*info, 1, 0).getSourceKind(), SummarySourceKind::deeperLevel);
    EXPECT_EQ(infoOf(*info, 1, 1).getSourceKind(), SummarySourceKind::server);

    // Averages of finished groups don't add up: one record averaging 10 and three averaging 20
    // give 17.5 together, not 15. The build refuses the whole description, not just this summary.
    summary(1, {.field = &amount, .operation = average});
    layout.strings = strings;
    // Called directly because describeTotals expects success. The description built above is still
    // in the pointer, so the next check also shows that a failed build clears it.
    EXPECT_EQ(DSTotallerInfo::build(info, layout, {.serverSummarized = true}), Status::notSupported);
    EXPECT_FALSE(info);
}

TEST_F(TotallerInfoTest, LevelsAboveTheFirstTotalledOneTakeNoRecords)
{
    summary(0, {.field = &amount});
    summary(1, {.field = &amount});
    summary(2, {.field = &amount});
    // Without this option levels 0 and 1 would merge from the level below them. With it they have
    // no source at all, although their summaries stay listed.
    RefPtr<DSTotallerInfo> info = describeTotals({.firstTotalledLevel = 2});
    for (std::uint16_t level : {0, 1}) {
        EXPECT_EQ(infoOf(*info, level, 0).getSourceKind(), SummarySourceKind::none);
        EXPECT_FALSE(info->getSubtotalInfo(level)->takesRecords());
        EXPECT_TRUE(info->getSubtotalInfo(level)->getRecordFedSummaries().empty());
    }
    EXPECT_TRUE(info->getSubtotalInfo(2)->takesRecords());
}

TEST_F(TotallerInfoTest, APercentageKeepsACopyOfItsSummaryAtItsBaseLevel)
{
    // The share is shown for a customer but measured against its region, where the test adds no
    // summary. The description has to put one there itself, or there would be nothing to divide
    // by.
    RDSummaryFieldDefinition& share = summary(2, {.field = &amount, .isPercentage = true, .percentageLevel = 1});
    RefPtr<DSTotallerInfo> info = describeTotals();

    const DSSummaryInfoList& base = *info->getSubtotalInfo(1)->getSummaries();
    ASSERT_EQ(base.size(), 1u);
    EXPECT_TRUE(base[0].isPercentageBaseCopy());
    // The copy points to the same field as the share; the flag checked above is what tells the two
    // apart.
    EXPECT_EQ(base[0].getSummaryField(), &share);
    EXPECT_EQ(base[0].getSourceKind(), SummarySourceKind::deeperLevel);
    EXPECT_EQ(info->getSubtotalInfo(1)->getLevelFedSummaries(2).size(), 1u);
    ASSERT_TRUE(info->getSubtotalInfo(2)->getPercentageBases());
    EXPECT_EQ(info->getSubtotalInfo(2)->getPercentageBases()->size(), 1u);
    // The limit belongs to the base level: level 1 gives 2, the level of the share measured
    // against it. Levels 0 and 2 are the base of no percentage and give 0.
    EXPECT_EQ(info->getPercentageLimit(0), 0);
    EXPECT_EQ(info->getPercentageLimit(1), 2);
    EXPECT_EQ(info->getPercentageLimit(2), 0);
    EXPECT_TRUE(info->hasPercentageSummary());
}

TEST_F(TotallerInfoTest, GroupsSpillUnlessTheyMustAllBeKnownOrKeepTheirArrivalOrder)
{
    // The plain case comes first, so that each refusal below can be put down to the one change
    // made.
    RDSummaryFieldDefinition& total = summary(1, {.field = &amount});
    EXPECT_TRUE(describeTotals()->allowsSpill());

    const std::vector<std::function<void(RDGroupOptions&)>> changes = {
        [](RDGroupOptions& options) { options.setSortDirection(SortDirection::original); },
        [](RDGroupOptions& options) { options.setGroupSortOptions(3, false, false); },
        [&](RDGroupOptions& options) {
            options.setHierarchical(true);
            options.setParentIDField(&customer);
            options.setInstanceIDField(&region);
        },
    };
    // Each change is made alone on the customer group, and the old options are put back before the
    // next, so no refusal can be due to an earlier change.
    for (const auto& change : changes) {
        RDGroupOptions options = groups[1]->getGroupOptions();
        const RDGroupOptions before = options;
        change(options);
        groups[1]->setGroupOptions(options);
        EXPECT_FALSE(describeTotals()->allowsSpill());
        groups[1]->setGroupOptions(before);
    }
    // Ranking regions by their totals needs every region's total first. This step comes last
    // because the sort stays in the layout and would stop spilling in any description built after
    // it.
    layout.groupSorts = {{&total, SortDirection::descending}};
    RefPtr<DSTotallerInfo> sorted = describeTotals();
    EXPECT_TRUE(sorted->needsAllGroups());
    EXPECT_FALSE(sorted->allowsSpill());
    EXPECT_TRUE(sorted->getGroupInfo(1)->getSortSummaries()[0].descending);
}

/// A cross-tab is totalled with the level of its section: the report's header, footer and details are level 0, a
/// group's header and footer its level. A grid object's own description holds the cross-tab alone, at the report's
/// level; those of charts and maps are not built yet.
TEST_F(TotallerInfoTest, CrossTabsAreListedByTheLevelOfTheirSection)
{
    // Creates the cross-tab in the section and lists it in the layout in call order, which is the
    // order the checks expect within a level.
    const auto place = [&](RDSection& section) -> RDCrossTabObject& {
        auto& crossTab = report.place(std::make_unique<RDCrossTabObject>(section), section);
        EXPECT_OK(crossTab.addRow(customer));
        layout.crossTabs.push_back(&crossTab);
        return crossTab;
    };
    RDCrossTabObject& inFooter = place(report.section(AreaPairKind::report, false));
    RDCrossTabObject& inDetails = place(report.detail());
    // The section index counts groups from 0, so index 0 is level 1 and index 1 is level 2.
    RDCrossTabObject& inOuterGroup = place(report.section(AreaPairKind::group, true, 0));
    RDCrossTabObject& inInnerGroup = place(report.section(AreaPairKind::group, false, 1));
    RefPtr<DSTotallerInfo> info = describeTotals();
    EXPECT_EQ(info->getCrossTabCount(), 4u);
    EXPECT_EQ(info->getReportInfo().getCrossTabs(), (std::vector<RDCrossTabObject*>{&inFooter, &inDetails}));
    EXPECT_EQ(info->getGroupInfo(1)->getCrossTabs(), std::vector<RDCrossTabObject*>{&inOuterGroup});
    EXPECT_EQ(info->getGroupInfo(2)->getCrossTabs(), std::vector<RDCrossTabObject*>{&inInnerGroup});
    EXPECT_EQ(info->findCrossTabLevel(inInnerGroup), 2);
    EXPECT_EQ(info->findCrossTabLevel(inDetails), 0);

    RefPtr<DSTotallerInfo> own;
    // The layout still holds both groups and all four cross-tabs, yet the result has no groups and
    // just the one object passed in.
    ASSERT_OK(DSTotallerInfo::buildForGrid(own, inInnerGroup, layout));
    EXPECT_EQ(own->getGroupCount(), 0);
    EXPECT_EQ(own->getReportInfo().getCrossTabs(), std::vector<RDCrossTabObject*>{&inInnerGroup});
    EXPECT_TRUE(own->getReportInfo().getSummaries()->empty());

    // An object that totals nothing of its own has no description.
    EXPECT_EQ(DSTotallerInfo::buildForGrid(own, report.placeLine(report.detail()), layout), Status::notSupported);
    // The pointer held the grid's description until the refused build emptied it.
    EXPECT_FALSE(own);
}

TEST_F(TotallerInfoTest, AChartsOwnConditionsAreItsLevelsWithItsSummariesAtTheInnermost)
{
    RDDetailValueGridDefinition details(&report.definition());
    RDGroupOptions byCustomer(&customer);
    byCustomer.setSortDirection(SortDirection::descending);
    ASSERT_OK(details.addCondition(RDGroupOptions(&region)));
    ASSERT_OK(details.addCondition(byCustomer));
    ASSERT_OK(details.addSummaryOf(amount, sum));
    // This is summary 1, after the sum at 0; the sort field below refers to it by that index.
    ASSERT_OK(details.addSummaryOf(amount, maximum));
    // The regions are ranked by the largest amount, which the first level then keeps as well.
    details.addFirstConditionSortField(
        std::make_unique<RDSortField>(details.getSummaryField(1), SortDirection::descending));

    RefPtr<DSTotallerInfo> own;
    ASSERT_OK(DSTotallerInfo::buildForOwnConditions(own, details, layout));
    ASSERT_EQ(own->getGroupCount(), 2);
    // The report groups by the same two fields, so matching fields alone prove little. The
    // descending customers and the null area pair show that these levels come from the chart's
    // conditions.
    EXPECT_EQ(own->getGroupInfo(1)->getConditionField(), &region);
    EXPECT_EQ(own->getGroupInfo(2)->getConditionField(), &customer);
    EXPECT_EQ(own->getGroupInfo(2)->getSortDirection(), SortDirection::descending);
    EXPECT_EQ(own->getGroupInfo(2)->getSummaries()->size(), 2u);
    // Only the maximum is kept here, as the regions are ranked by it; the sum stays at level 2.
    EXPECT_EQ(own->getSubtotalInfo(1)->getSummaries()->size(), 1u);
    ASSERT_EQ(own->getGroupInfo(1)->getSortSummaries().size(), 1u);
    EXPECT_EQ(own->getGroupInfo(1)->getSortSummaries()[0].summary, details.getSummaryField(1));
    EXPECT_TRUE(own->getGroupInfo(1)->getSortSummaries()[0].descending);
    EXPECT_FALSE(own->getGroupInfo(2)->hasSortSummaries());
    EXPECT_TRUE(own->getReportInfo().getSummaries()->empty());
    // None of the report's groups or summaries is taken.
    EXPECT_EQ(own->getGroupInfo(1)->getAreaPair(), nullptr);
}

} // namespace
} // namespace zentyr::test
