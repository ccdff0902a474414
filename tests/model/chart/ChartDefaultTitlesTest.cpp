// The titles that a chart of the details or of the report's groups makes from its conditions and summaries, written
// out from the field names for each case.
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "tests/model/chart/ChartFixture.h"

#include <array>

namespace zentyr::test {
namespace {

using Titles = std::array<std::wstring, 4>; // title, group, data, series

// Checks the default titles that refreshDefaultTitles writes into a chart's look. Each test builds
// a value grid and a style with a graph, hands both to an RDChartDefinition, refreshes it, and
// reads the titles back through the definition's style. Expected texts are put together from the
// display names of the same report's fields, so they hold however those names are formed. The
// names must be read from a grid before it is moved into the definition.
class ChartDefaultTitlesTest : public ChartFixture
{
protected:
    /// The four titles that the definition makes in a new style of the kind, all by default.
    Titles titlesOf(std::unique_ptr<RDValueGridDefinitionBase> grid, std::int32_t kind)
    {
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        EXPECT_OK(style->createGraph());
        style->look().kind = kind;
        style->look().subtype = kind * 10;
        // The definition takes over the grid and the released style, so neither local pointer may
        // be used afterwards; the look is read back through the definition.
        RDChartDefinition definition(&report.definition(), std::move(grid), style.release());
        refreshDefaultTitles(definition);
        const ChartLook& look = definition.getStyle()->look();
        // The strings are copied into the array here, because the look goes away with the local
        // definition on return.
        return {look.title(ChartTitle::title), look.title(ChartTitle::group), look.title(ChartTitle::data),
                look.title(ChartTitle::series)};
    }

    /// A chart of the details on the conditions, with a summary of the amounts for each operation.
    std::unique_ptr<RDDetailValueGridDefinition> details(std::initializer_list<const wchar_t*> conditions,
                                                         std::initializer_list<SummaryOperation> operations,
                                                         bool perRecord = false)
    {
        auto grid = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
        // For each record there are no conditions.
        if (perRecord)
            grid->setForEachRecord(true);
        // The order of the list matters: the first condition comes first in the titles, and in a
        // three-dimensional chart it is the one that stays on the group axis.
        for (const wchar_t* column : conditions)
            EXPECT_OK(grid->addCondition(RDGroupOptions(&report.column(column))));
        // Every summary is of the same column, so two summaries in one chart differ by their
        // operation alone. Their order here is the index that summaryName takes.
        for (const SummaryOperation operation : operations)
            EXPECT_OK(grid->addSummaryOf(report.column(L"Orders.Amount"), operation));
        return grid;
    }

    std::wstring name(const wchar_t* column) { return report.column(column).getDisplayName(); }
    static std::wstring summaryName(const RDValueGridDefinitionBase& grid, std::size_t index)
    {
        // The cast is unchecked: the grid must be an RDStandardValueGridDefinition. The index must
        // be below its summary count, which callers test before asking for a second or third name.
        return static_cast<const RDStandardValueGridDefinition&>(grid).getSummaryField(index)->getDisplayName();
    }
};

TEST_F(ChartDefaultTitlesTest, AChartOfTheDetailsNamesItsSummaryAndConditions)
{
    const std::wstring customer = name(L"Orders.Customer"), date = name(L"Orders.Date");
    // The initializer lists do not own their elements; these stay valid as long as the cases array
    // itself, which the loop reads by reference. The expected titles come from a plain function
    // pointer, so its lambdas cannot capture and get all names as arguments.
    struct Case
    {
        std::int32_t kind;
        std::initializer_list<const wchar_t*> conditions;
        std::initializer_list<SummaryOperation> operations;
        bool perRecord;
        // Builds the expected titles from the summaries' names.
        Titles (*expected)(const std::wstring& first, const std::wstring& second, const std::wstring& customer,
                           const std::wstring& date);
    };
    const Case cases[] = {
        {ChartKind::bar,
         {L"Orders.Customer"},
         {SummaryOperation::sum},
         false,
         [](const std::wstring& s, const std::wstring&, const std::wstring& c, const std::wstring&) {
             return Titles{s + L" / " + c, c, s, L""};
         }},
        {ChartKind::bar,
         {L"Orders.Customer", L"Orders.Date"},
         {SummaryOperation::sum},
         false,
         [](const std::wstring& s, const std::wstring&, const std::wstring& c, const std::wstring& d) {
             // Both conditions share the one group axis, so they are joined there with an
             // ampersand and the series title stays empty.
             return Titles{s + L" / " + c + L" & " + d, c + L" & " + d, s, L""};
         }},
        // In three dimensions the second condition goes into the depth.
        {ChartKind::threeDRiser,
         {L"Orders.Customer", L"Orders.Date"},
         {SummaryOperation::sum},
         false,
         [](const std::wstring& s, const std::wstring&, const std::wstring& c, const std::wstring& d) {
             // The main title still joins both conditions, but the axes split them: customer names
             // the groups and date the series.
             return Titles{s + L" / " + c + L" & " + d, c, s, d};
         }},
        {ChartKind::bar,
         {},
         {SummaryOperation::maximum},
         true,
         [](const std::wstring& s, const std::wstring&, const std::wstring&, const std::wstring&) {
             // With no condition to name, the fixed word "records" stands in both the main title
             // and the group title.
             return Titles{s + L" / records", L"records", s, L""};
         }},
        {ChartKind::scatter,
         {L"Orders.Customer"},
         {SummaryOperation::sum, SummaryOperation::maximum},
         false,
         [](const std::wstring& first, const std::wstring& second, const std::wstring&, const std::wstring&) {
             // The two summaries name the two axes, the first in the group title and the second in
             // the data title. The condition appears nowhere, and the main title is a fixed text.
             return Titles{L"Scatter Chart", first, second, L""};
         }},
        // Two summaries by a condition: nothing names them together.
        {ChartKind::bar,
         {L"Orders.Customer"},
         {SummaryOperation::sum, SummaryOperation::maximum},
         false,
         [](const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&) { return Titles{}; }},
    };
    for (const Case& each : cases) {
        std::unique_ptr<RDDetailValueGridDefinition> grid = details(each.conditions, each.operations, each.perRecord);
        // Both names are taken while the grid is still held here, since titlesOf receives it by
        // move. Each case has at least one summary, so index 0 exists; the second name is empty
        // when there is just one.
        const std::wstring first = summaryName(*grid, 0);
        const std::wstring second = grid->getSummaryCount() > 1 ? summaryName(*grid, 1) : L"";
        EXPECT_EQ(titlesOf(std::move(grid), each.kind), each.expected(first, second, customer, date))
            << each.kind << " " << each.conditions.size() << " " << each.operations.size();
    }
}

TEST_F(ChartDefaultTitlesTest, AChartOfTheGroupsNamesTheReportsSummaryAndItsGroups)
{
    RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
    auto grid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
    // The condition is made from the options of the group itself, so the chart follows the
    // report's customer group.
    ASSERT_OK(grid->addCondition(customers.getGroupOptions()));
    RDSummaryFieldDefinition* sum = nullptr;
    // The field manager hands the summary of the amounts for the customer group back through sum.
    // A failure ends the test here, before the pointer is used.
    ASSERT_OK(report->getFieldManager()->getSummaryField(
        {.areaPair = &customers, .field = &report.column(L"Orders.Amount")}, sum));
    grid->addSummaryField(sum);
    const std::wstring summary = sum->getDisplayName(), customer = name(L"Orders.Customer");
    EXPECT_EQ(titlesOf(std::move(grid), ChartKind::bar), (Titles{summary + L" / " + customer, customer, summary, L""}));
}

// Only a bubble chart of the details' own summaries, by its conditions, says what its third summary sizes.
TEST_F(ChartDefaultTitlesTest, ABubbleChartsFootnoteNamesWhatSizesItsBubbles)
{
    using Op = SummaryOperation;
    // A footnote is expected when three things hold together: the kind is bubble, there are at
    // least three summaries, and the chart is not per record. Each of the last three rows breaks
    // one of them.
    const struct
    {
        std::int32_t kind;
        std::initializer_list<Op> operations;
        bool perRecord;
        bool footnote;
    } cases[] = {
        {ChartKind::bubble, {Op::sum, Op::maximum, Op::average}, false, true},
        {ChartKind::bubble, {Op::sum, Op::maximum, Op::average, Op::count}, false, true},
        {ChartKind::bubble, {Op::sum, Op::maximum}, false, false},
        {ChartKind::bubble, {Op::sum, Op::maximum, Op::average}, true, false},
        {ChartKind::scatter, {Op::sum, Op::maximum, Op::average}, false, false},
    };
    for (const auto& each : cases) {
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        ASSERT_OK(style->createGraph());
        style->look().kind = each.kind;
        // The old text shows that a refresh also clears: where no footnote applies, the result
        // must be empty and not "stale".
        style->look().title(ChartTitle::footnote) = L"stale";
        std::unique_ptr<RDDetailValueGridDefinition> grid = details(
            each.perRecord ? std::initializer_list<const wchar_t*>{} : std::initializer_list{L"Orders.Customer"},
            each.operations, each.perRecord);
        // With sum and maximum the count is 2, so index 2 is not asked for and the name stays
        // empty.
        const std::wstring third = grid->getSummaryCount() > 2 ? summaryName(*grid, 2) : L"";
        RDChartDefinition definition(&report.definition(), std::move(grid), style.release());
        refreshDefaultTitles(definition);
        // In both rows that expect a footnote the third summary is the average, so a fourth one,
        // the count, does not change the text.
        EXPECT_EQ(definition.getStyle()->look().title(ChartTitle::footnote),
                  each.footnote ? L"Bubble size based on " + third : L"")
            << each.kind << " " << each.operations.size() << " " << each.perRecord;
    }
}

// A title that the user set is left as it is.
TEST_F(ChartDefaultTitlesTest, ATitleNotByDefaultStays)
{
    auto style = std::make_unique<RDChartStyle>(&report.definition());
    ASSERT_OK(style->createGraph());
    style->look().kind = ChartKind::bar;
    style->look().title(ChartTitle::title) = L"Mine";
    // The flags are indexed by the title's number. Just the main title is taken out of the
    // defaults here.
    style->look().titleByDefault[static_cast<std::size_t>(ChartTitle::title)] = false;
    RDChartDefinition definition(&report.definition(), details({L"Orders.Customer"}, {SummaryOperation::sum}),
                                 style.release());
    refreshDefaultTitles(definition);
    EXPECT_EQ(definition.getStyle()->look().title(ChartTitle::title), L"Mine");
    // The group title is still by default, so its new text proves that the refresh ran and passed
    // over the main title alone.
    EXPECT_EQ(definition.getStyle()->look().title(ChartTitle::group), name(L"Orders.Customer"));
}

} // namespace
} // namespace zentyr::test
