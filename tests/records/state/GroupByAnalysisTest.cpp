/*
 * Checks which pairs of levels a report reads, depending on what it shows, what it computes and
 * which options are set. The fixture starts from three hidden groups and hidden details, the tests
 * change that state step by step, and levels() turns the decision into text for comparison. With
 * three groups the details are level 4, so a lone 0-4 means that no grouping is left to the
 * server. The last test compares two such decisions to find the level from which data is invalid.
 */
#include "records/state/GroupByAnalysis.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Pairs {0, 1} and {0, 2} become "0-1 0-2", and an empty list gives an empty text.
std::string describe(const LevelPairs& levels)
{
    std::string text;
    for (const LevelPair& pair : levels)
        text += (text.empty() ? "" : " ") + std::to_string(pair.first) + "-" + std::to_string(pair.last);
    return text;
}

/// A report that groups on the server by Customer, Date and Amount, shows nothing of its details and, unless a test
/// shows them, nothing of its groups.
class GroupByAnalysisTest : public ::testing::Test
{
protected:
    GroupByAnalysisTest()
    {
        report->setPerformGroupingOnServer(true, false);
        for (const wchar_t* name : {L"Orders.Customer", L"Orders.Date", L"Orders.Amount"})
            groups.push_back(&report.addGroup(report.column(name)));
        hide(*report->getDetailArea());
        for (RDGroupAreaPair* group : groups)
            hide(*group);
    }

    // Header and footer are switched together, and passing false shows the pair again.
    static void hide(RDAreaPair& pair, bool hidden = true)
    {
        for (RDArea* area : {pair.getHeaderArea(), pair.getFooterArea()})
            area->getOptions().showArea = !hidden;
    }

    std::string levels(bool forFormatting = false) const
    {
        LevelPairs pairs;
        decideGroupByOnServer(report.definition(), {.forFormatting = forFormatting}, pairs);
        return describe(pairs);
    }

    // The group is an index from 0, so 1 selects group 2. A failed request is recorded with
    // EXPECT_EQ because a fatal assertion cannot be used in a function that returns a value.
    RDSummaryFieldDefinition& summary(std::size_t group, SummaryOperation operation)
    {
        RDSummaryFieldDefinition* made = nullptr;
        EXPECT_EQ(
            report.fields().getSummaryField(
                {.areaPair = groups[group], .field = &report.column(L"Orders.Amount"), .operation = operation}, made),
            Status::ok);
        return *made;
    }

    RDSection& footer(std::size_t group) const { return *groups[group]->getFooterArea()->getSection(0); }

    TestReport report;
    std::vector<RDGroupAreaPair*> groups;
};

TEST_F(GroupByAnalysisTest, WithNothingShownEachLevelHasADataSource)
{
    EXPECT_EQ(levels(), "0-1 0-2 0-3 0-4");
    EXPECT_EQ(levels(true), "0-1 0-2 0-3 0-4");
}

TEST_F(GroupByAnalysisTest, AReportWithoutGroupsReadsItsDetails)
{
    // The fixture always adds groups, so this test builds its own report; without groups the
    // details are level 1.
    TestReport plain;
    plain->setPerformGroupingOnServer(true, false);
    LevelPairs pairs;
    decideGroupByOnServer(plain.definition(), {}, pairs);
    EXPECT_EQ(describe(pairs), "0-1");
}

TEST_F(GroupByAnalysisTest, WhatTheUserAndTheDatabaseAllowDecidesFirst)
{
    hide(*report->getDetailArea(), false);
    // Visible details must be formatted, but the outer levels can still be read grouped.
    EXPECT_EQ(levels(true), "0-4");
    EXPECT_EQ(levels(), "0-1 0-2 0-3 0-4");

    LevelPairs pairs;
    decideGroupByOnServer(report.definition(), {.overridden = true}, pairs);
    EXPECT_EQ(describe(pairs), "0-4");
    decideGroupByOnServer(report.definition(), {.databaseDeferred = true}, pairs);
    EXPECT_EQ(describe(pairs), "0-4");

    // This setting alone is enough to fall back to 0-4, so it is taken back before the next one is
    // tried.
    report->options().convertNullFieldToDefault = true;
    EXPECT_EQ(levels(), "0-4");
    report->options().convertNullFieldToDefault = false;
    report->setPerformGroupingOnServer(false, false);
    EXPECT_EQ(levels(), "0-4");
}

TEST_F(GroupByAnalysisTest, TheInnermostVisibleGroupAndWhatItShowsSetTheFirstLevel)
{
    // Showing group 2 removes 0-1, which stops short of that group. Once its header also shows
    // Orders.Amount, the field of group 3, 0-2 is removed as well.
    hide(*groups[1], false);
    EXPECT_EQ(levels(), "0-2 0-3 0-4");
    // Group 2's header shows the condition field of group 3.
    report.placeField(*groups[1]->getHeaderArea()->getSection(0), report.column(L"Orders.Amount"));
    EXPECT_EQ(levels(), "0-3 0-4");
}

TEST_F(GroupByAnalysisTest, OnlySummariesThatTheServerComputesAsTheReportDoesLetItGroup)
{
    struct Case
    {
        SummaryOperation operation;
        const char* levels;
    };
    const Case cases[] = {
        {SummaryOperation::sum, "0-1 0-2 0-3 0-4"},
        {SummaryOperation::maximum, "0-1 0-2 0-3 0-4"},
        {SummaryOperation::minimum, "0-1 0-2 0-3 0-4"},
        {SummaryOperation::count, "0-1 0-2 0-3 0-4"},
        {SummaryOperation::average, "0-4"},
        {SummaryOperation::distinctCount, "0-4"},
    };
    for (const Case& each : cases) {
        RDReportObject& shown = report.placeField(footer(0), summary(0, each.operation));
        EXPECT_EQ(levels(), each.levels) << static_cast<int>(each.operation);
        // The object has to go before the next check, or a leftover average or distinct count
        // would still force 0-4 in the one after the loop.
        ASSERT_EQ(report->deleteObject(shown, false), Status::ok);
    }
    // A sum of group 2 shown in group 1's footer needs the rows of group 2.
    report.placeField(footer(0), summary(1, SummaryOperation::sum));
    EXPECT_EQ(levels(), "0-2 0-3 0-4");
}

// The first total is evaluated when group 2 changes, so 0-1 is dropped and 0-2 remains. The second
// has no such condition, and only 0-4 is left.
TEST_F(GroupByAnalysisTest, ARunningTotalNeedsTheLevelAtWhichItChanges)
{
    // A running total of group 2's sums.
    RDFieldDefinition& amount = summary(1, SummaryOperation::sum);
    // Only the kind of evaluation differs between the two totals; both get a default reset
    // condition.
    const auto addTotal = [&](const wchar_t* name, RunningTotalConditionKind evaluate) {
        RDRunningTotalFieldDefinition* total = nullptr;
        auto evaluation = makeRef<RDRunningTotalCondition>(evaluate, nullptr, groups[1]);
        auto reset = makeRef<RDRunningTotalCondition>();
        EXPECT_EQ(report.fields().addRunningTotalField(name, {.field = &amount}, reset.get(), evaluation.get(), total),
                  Status::ok);
        return total;
    };
    RDReportObject& byGroup =
        report.placeField(footer(0), *addTotal(L"ByGroup", RunningTotalConditionKind::onChangeOfGroup));
    EXPECT_EQ(levels(), "0-2 0-3 0-4");
    ASSERT_EQ(report->deleteObject(byGroup, false), Status::ok);
    report.placeField(footer(0), *addTotal(L"ByRecord", RunningTotalConditionKind::none));
    EXPECT_EQ(levels(), "0-4");
}

// From 0-1 0-4 to 0-1 0-2 0-4 the first pair agrees and the second differs, which invalidates from
// level 2; with 0-2 in place of 0-1 the first pair already differs, which invalidates from 0.
// Changing a lone 0-2 to 0-3, or losing the final 0-4, invalidates nothing.
TEST(GroupByLevels, AChangeOfTheReadingLevelsInvalidatesTheLevelsFromItsFirstDifference)
{
    struct Case
    {
        LevelPairs current;
        LevelPairs next;
        bool invalidates;
        std::uint16_t fromLevel;
    };
    const Case cases[] = {
        {{}, {{0, 4}}, true, 0},
        {{{0, 2}}, {{0, 3}}, false, 0},
        {{{0, 1}, {0, 2}, {0, 4}}, {{0, 1}, {0, 2}}, false, 0},
        {{{0, 1}, {0, 4}}, {{0, 1}, {0, 2}, {0, 4}}, true, 2},
        {{{0, 1}, {0, 4}}, {{0, 2}, {0, 4}}, true, 0},
    };
    for (const Case& each : cases) {
        // No case expects 99, so a level that was not written shows up in the comparison below.
        std::uint16_t fromLevel = 99;
        EXPECT_EQ(findInvalidatedLevel(each.current, each.next, fromLevel), each.invalidates);
        if (each.invalidates)
            EXPECT_EQ(fromLevel, each.fromLevel);
    }
}

} // namespace
} // namespace zentyr::test
