// A chart of the details: its own conditions, summaries and the sort fields that order its groups by a summary.
#include "formats/highlighting/ChartHighlightingItem.h"
#include "model/chart/RDAnalysisObjectDefinition.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "tests/model/chart/ChartFixture.h"

#include <algorithm>

namespace zentyr::test {
namespace {

// Fixture for a chart's detail grid. GoogleTest builds a new object for each test, so the grid
// starts without the conditions and summaries that another test added. The tests edit a grid
// directly, or hand one to an analysis object or a chart and then look at what it or the style
// holds. The members below use the report of the base class, which is constructed before them.
class DetailValueGridDefinitionTest : public ChartFixture
{
protected:
    RDDetailValueGridDefinition grid{&report.definition()};
    RDGroupOptions byCustomer{&report.column(L"Orders.Customer")};
    RDGroupOptions byDate{&report.column(L"Orders.Date")};

    // Collects the condition fields by index, in their order, so that a test can compare the whole
    // list at once. A grid without conditions gives an empty list.
    std::vector<const RDFieldDefinition*> conditionFields() const
    {
        std::vector<const RDFieldDefinition*> fields;
        for (std::size_t i = 0; i < grid.getConditionCount(); ++i)
            fields.push_back(grid.getConditionField(i));
        return fields;
    }
};

TEST_F(DetailValueGridDefinitionTest, HoldsThreeConditionsAtMostAndReplacesOnlyTheFirstTwo)
{
    // Adds customer, date, customer, date. The fourth call must also return ok, although the grid
    // keeps three conditions, so callers cannot tell from the status that a condition was not
    // taken.
    for (int i = 0; i < 4; ++i)
        ASSERT_OK(grid.addCondition(i % 2 == 0 ? byCustomer : byDate));
    EXPECT_EQ(grid.getConditionCount(), 3u);
    // Index 2 is accepted with an ok status but changes nothing: the third condition stays on the
    // customer. At index 1 the same call does replace the date with the customer.
    ASSERT_OK(grid.replaceCondition(2, byDate));
    EXPECT_EQ(grid.getConditionField(2), &report.column(L"Orders.Customer"));
    ASSERT_OK(grid.replaceCondition(1, byCustomer));
    EXPECT_EQ(grid.getConditionField(1), &report.column(L"Orders.Customer"));

    // The numbers of its conditions come from the definition's id.
    grid.setId(7);
    // With id 7 the numbers are 14 and 15, that is, twice the id and the number after it.
    EXPECT_EQ(grid.getFirstConditionNumber(), 14);
    EXPECT_EQ(grid.getSecondConditionNumber(), 15);

    // Charting each record leaves no groups, so setting this option must also empty the three
    // conditions held until now.
    grid.setForEachRecord(true);
    EXPECT_EQ(grid.getConditionCount(), 0u);
    EXPECT_TRUE(grid.getForEachRecord());
}

TEST_F(DetailValueGridDefinitionTest, RemovingASummaryTakesItsSortFieldsAndItsOptionWithIt)
{
    ASSERT_OK(grid.addCondition(byCustomer));
    ASSERT_OK(grid.addCondition(byDate));
    ASSERT_OK(grid.addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::sum));
    ASSERT_OK(grid.addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::maximum));
    // The options run parallel to the summaries, one for each, and start at 0. Removing a summary
    // has to shorten both lists together.
    ASSERT_EQ(grid.getSummaryOptions(), (std::vector<std::int32_t>{0, 0}));
    // Sort fields refer to a summary by pointer, not by index. Both pointers are fetched before
    // the removal, and after it only the first is still compared.
    RDFieldDefinition* first = grid.getSummaryField(0);
    RDFieldDefinition* second = grid.getSummaryField(1);
    // The first condition's list becomes second, first and the second condition's list becomes
    // second alone. Removing summary 1 must therefore leave one entry in the former and none in
    // the latter, without touching the entry on the summary that stays.
    grid.addFirstConditionSortField(std::make_unique<RDSortField>(second));
    grid.addFirstConditionSortField(std::make_unique<RDSortField>(first, SortDirection::descending));
    grid.addSecondConditionSortField(std::make_unique<RDSortField>(second));

    grid.removeSummaryField(1);
    EXPECT_EQ(grid.getSummaryCount(), 1u);
    EXPECT_EQ(grid.getSummaryOptions().size(), 1u);
    ASSERT_EQ(grid.getFirstConditionSortFields().size(), 1u);
    EXPECT_EQ(grid.getFirstConditionSortFields()[0]->getField(), first);
    EXPECT_TRUE(grid.getSecondConditionSortFields().empty());

    // Removing the first condition drops the sort fields of its groups.
    grid.removeCondition(0);
    // One sort field was still left here, on a summary that the grid keeps, so it goes because of
    // its condition and not because of its summary. The date condition moves up to index 0.
    EXPECT_TRUE(grid.getFirstConditionSortFields().empty());
    EXPECT_EQ(conditionFields(), (std::vector<const RDFieldDefinition*>{&report.column(L"Orders.Date")}));
}

TEST_F(DetailValueGridDefinitionTest, ItsRecordKeepsItsOwnSummariesConditionsAndSortFields)
{
    auto made = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
    ASSERT_OK(made->addCondition(byCustomer));
    ASSERT_OK(made->addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::sum));
    // The sort field needs the pointer of a summary that the grid already holds, so the summary
    // has to be added first.
    made->addFirstConditionSortField(
        std::make_unique<RDSortField>(made->getSummaryField(0), SortDirection::descending));
    // The label is on another column than the condition, so a reader that mixed up the two
    // references would be noticed after loading.
    made->setLabelField(&report.column(L"Orders.Date"));
    RDAnalysisObjectDefinition definition(&report.definition(), std::move(made));
    // Its sort fields are written through the report's document.
    const std::vector<std::byte> bytes = storedRecords(
        [&](CSRecordStream& stream) { return definition.writeRecords(stream); }, {}, report.document.get());
    // 294 { one summary, one condition, not for each record, the constant 1, one option 0, not summaries as groups,
    // then the label's reference }
    const std::vector<std::byte> head = fromHex("00000001 00000001 0000 0001 0001 00000000 0000");
    // 294 is 0x126, and the tag is stored with its two top bits set, which gives C126. The search
    // takes the first place where these bytes occur.
    const auto opening = std::ranges::search(bytes, fromHex("C126"));
    ASSERT_FALSE(opening.empty());
    // After the tag, the record's 32-bit length.
    const auto body = opening.begin() + 2 + 4;
    // The comparison below views 20 bytes starting at the body, so this check must come first: a
    // shorter rest would be read past the end of the vector.
    ASSERT_GE(bytes.end() - body, static_cast<std::ptrdiff_t>(head.size()));
    EXPECT_EQ(toHex({&*body, head.size()}), toHex(head));

    // Starts without a value grid of its own. Reading the records has to create one of the right
    // kind and attach it.
    RDAnalysisObjectDefinition read(&report.definition());
    ASSERT_OK(loadRecords(
        bytes, [&](CSRecordStream& stream) { return read.readAnalysisRecords(stream, &report.definition()); },
        report.document.get()));
    const auto& loaded = static_cast<const RDDetailValueGridDefinition&>(*read.getValueGridDefinition());
    EXPECT_EQ(loaded.getKind(), ValueGridKind::detail);
    // The option was written as 0, which is a stored "no" and differs from a record that lacks it.
    // Only the latter counts as unset, and adjustSinglePieData depends on that difference.
    EXPECT_FALSE(loaded.isSummariesAsGroupsUnset());
    ASSERT_EQ(loaded.getSummaryCount(), 1u);
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(loaded.getSummaryField(0));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getSummarizedField(), &report.column(L"Orders.Amount"));
    EXPECT_EQ(summary->getOperation(), SummaryOperation::sum);
    ASSERT_EQ(loaded.getConditionCount(), 1u);
    EXPECT_EQ(loaded.getConditionField(0), &report.column(L"Orders.Customer"));
    EXPECT_EQ(loaded.getLabelField(), &report.column(L"Orders.Date"));
    ASSERT_EQ(loaded.getFirstConditionSortFields().size(), 1u);
    // Compared by pointer with the loaded grid's own summary: after reading, the sort field must
    // refer to the very object that the grid lists.
    EXPECT_EQ(loaded.getFirstConditionSortFields()[0]->getField(), loaded.getSummaryField(0));
    EXPECT_EQ(loaded.getFirstConditionSortFields()[0]->getDirection(), SortDirection::descending);
}

// The first highlighting items capture the graph's series colours, and later ones keep what was captured; an empty
// list deletes the items. Items without a field, as they are read, colour by the chart's first summary.
TEST_F(DetailValueGridDefinitionTest, HighlightingItemsCaptureTheSeriesColoursAndBindToTheFirstSummary)
{
    RDChartStyle style(&report.definition());
    // The colours are captured from the graph, so it has to exist before the first items are set.
    ASSERT_OK(style.createGraph());
    graphs.seriesColours = {0xA57D63, 0x7379DE};
    std::vector<std::unique_ptr<ChartHighlightingItem>> items;
    items.push_back(std::make_unique<ChartHighlightingItem>(nullptr, 0x0000FF));
    // The same list is passed again further down and then extended, so the style must leave the
    // caller's items in place.
    style.setHighlightingItems(items);
    ASSERT_EQ(style.highlightingItems().size(), 1u);
    EXPECT_EQ(style.look().seriesColours, graphs.seriesColours);
    graphs.seriesColours = {0x123456};
    style.setHighlightingItems(items);
    EXPECT_EQ(style.look().seriesColours, (std::vector<COLORREF>{0xA57D63, 0x7379DE})) << "captured once";

    ASSERT_OK(grid.addCondition(byCustomer));
    ASSERT_OK(grid.addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::sum));
    // A second summary shows that an item without a field is bound to index 0 and not to whichever
    // summary was added last.
    ASSERT_OK(grid.addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::maximum));
    items.push_back(std::make_unique<ChartHighlightingItem>(&report.column(L"Orders.Customer"), 0x00FF00));
    style.setHighlightingItems(items);
    style.bindHighlightingItems(grid);
    EXPECT_EQ(style.highlightingItems()[0]->getField(), grid.getSummaryField(0));
    EXPECT_EQ(style.highlightingItems()[1]->getField(), &report.column(L"Orders.Customer")) << "kept";

    // The template again, its colours captured again while there are items; none once they are gone.
    style.look().kind = ChartKind::line;
    style.look().subtype = 10;
    // The graph reports 0x123456 since the change above, while the look still holds the first two
    // colours. Applying the template must replace them, unlike setting items again.
    style.applyToChartInterface();
    EXPECT_EQ(FakeChartGraphs::graphOf(style.getGraph()).content, "template 1 10");
    EXPECT_EQ(style.look().seriesColours, graphs.seriesColours);
    style.setHighlightingItems({});
    EXPECT_TRUE(style.highlightingItems().empty());
    style.dropCapturedColours();
    EXPECT_TRUE(style.look().seriesColours.empty());
    style.look().kind = ChartKind::custom;
    style.applyToChartInterface();
    EXPECT_EQ(FakeChartGraphs::graphOf(style.getGraph()).content, "template 1 10") << "a custom chart keeps its graph";
}

// Highlighting items stay only while every one colours by what the chart tells its series apart by or by what it
// shows; one that does not deletes them all, and a chart of summaries as its groups keeps none.
TEST_F(DetailValueGridDefinitionTest, HighlightingItemsArePrunedToTheChartsData)
{
    struct Case
    {
        const char* name;
        std::vector<const wchar_t*> conditions;
        SummaryOperation operation;
        bool summariesAsGroups;
        /// A column, or null for the chart's own summary.
        std::vector<const wchar_t*> itemFields;
        // All or nothing: true expects as many items as were set, false expects none, even if some
        // of them fit.
        bool kept;
    };
    // Each row charts Orders.Amount. With two conditions the second one tells the series apart, so
    // an item on Orders.Date stays and one on Orders.Customer does not. The amount itself fits for
    // a maximum, whose result is a value of that field, but not for a sum.
    const Case cases[] = {
        {"the field grouped on", {L"Orders.Customer"}, SummaryOperation::sum, false, {L"Orders.Customer"}, true},
        {"the summary shown", {L"Orders.Customer"}, SummaryOperation::sum, false, {nullptr}, true},
        {"another field", {L"Orders.Customer"}, SummaryOperation::sum, false, {L"Orders.Date"}, false},
        {"one of two that fits",
         {L"Orders.Customer"},
         SummaryOperation::sum,
         false,
         {L"Orders.Customer", L"Orders.Date"},
         false},
        {"the summed field of a sum", {L"Orders.Customer"}, SummaryOperation::sum, false, {L"Orders.Amount"}, false},
        {"the field of a maximum", {L"Orders.Customer"}, SummaryOperation::maximum, false, {L"Orders.Amount"}, true},
        {"the first of two conditions",
         {L"Orders.Customer", L"Orders.Date"},
         SummaryOperation::sum,
         false,
         {L"Orders.Customer"},
         false},
        {"the second of two conditions",
         {L"Orders.Customer", L"Orders.Date"},
         SummaryOperation::sum,
         false,
         {L"Orders.Date"},
         true},
        {"a column without conditions", {}, SummaryOperation::sum, false, {L"Orders.Date"}, true},
        {"summaries as groups", {}, SummaryOperation::sum, true, {L"Orders.Amount"}, false},
    };
    for (const Case& c : cases) {
        RDDetailValueGridDefinition definition(&report.definition());
        for (const wchar_t* condition : c.conditions)
            ASSERT_OK(definition.addCondition(RDGroupOptions{&report.column(condition)}));
        ASSERT_OK(definition.addSummaryOf(report.column(L"Orders.Amount"), c.operation));
        definition.setSummariesAsGroups(c.summariesAsGroups);
        RDChartStyle style(&report.definition());
        std::vector<std::unique_ptr<ChartHighlightingItem>> items;
        // A null field stays unbound here, since bindHighlightingItems is not called. Pruning must
        // accept such an item as colouring by the chart's summary.
        for (const wchar_t* field : c.itemFields)
            items.push_back(std::make_unique<ChartHighlightingItem>(field ? &report.column(field) : nullptr, 0x0000FF));
        style.setHighlightingItems(items);
        style.pruneHighlightingItems(definition);
        EXPECT_EQ(style.highlightingItems().size(), c.kept ? c.itemFields.size() : 0u) << c.name;
    }
}

TEST_F(DetailValueGridDefinitionTest, ASinglePieReadWithoutItsTotalsOptionShowsItsSummariesAsSlices)
{
    struct Case
    {
        std::int32_t subtype;
        // Whether the grid is marked as read from a record without the option for summaries as
        // groups.
        bool unset;
        int conditions;
        std::vector<SummaryOperation> operations;
        bool removeCondition;
        bool asGroups;
        std::size_t conditionsLeft;
    };
    // The first two rows differ only in removeCondition: the summaries become the slices in both,
    // but the condition goes only when asked for. The unchanged rows all pass true, so a condition
    // that is still there proves that the adjustment did not run.
    const Case cases[] = {
        {30, true, 1, {SummaryOperation::sum, SummaryOperation::maximum}, false, true, 1},
        {30, true, 1, {SummaryOperation::sum, SummaryOperation::maximum}, true, true, 0},
        {40, true, 1, {SummaryOperation::maximum, SummaryOperation::sum}, true, true, 0},
        // Every value a summary of its own kind, one value, two conditions, a stored option, multiple pies: unchanged.
        {30, true, 1, {SummaryOperation::maximum, SummaryOperation::minimum}, true, false, 1},
        {30, true, 1, {SummaryOperation::sum}, true, false, 1},
        {30, true, 2, {SummaryOperation::sum, SummaryOperation::maximum}, true, false, 2},
        {30, false, 1, {SummaryOperation::sum, SummaryOperation::maximum}, true, false, 1},
        {32, true, 1, {SummaryOperation::sum, SummaryOperation::maximum}, true, false, 1},
    };
    for (const Case& each : cases) {
        auto detail = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
        for (int i = 0; i < each.conditions; ++i)
            ASSERT_OK(detail->addCondition(i == 0 ? byCustomer : byDate));
        for (SummaryOperation operation : each.operations)
            ASSERT_OK(detail->addSummaryOf(report.column(L"Orders.Amount"), operation));
        detail->setSummariesAsGroupsUnset(each.unset);
        // Taken before the grid is moved into the chart, which then owns it. The reference stays
        // valid while the chart lives.
        RDDetailValueGridDefinition& held = *detail;
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        // The kind is the subtype's tens digit: 30 and 32 both give 3, and 40 gives 4. Rows with
        // 30 and 32 therefore differ in subtype alone.
        style->look().kind = each.subtype / 10;
        style->look().subtype = each.subtype;
        std::unique_ptr<RDChartDefinition> chart(
            new RDChartDefinition(&report.definition(), std::move(detail), style.release()));
        chart->adjustSinglePieData(each.removeCondition);
        EXPECT_EQ(held.getSummariesAsGroups(), each.asGroups) << each.subtype << " " << each.operations.size();
        EXPECT_EQ(held.getConditionCount(), each.conditionsLeft) << each.subtype << " " << each.operations.size();
    }
}

// A chart given a new value grid keeps its highlighting items while they colour by what the new grid groups on.
TEST_F(DetailValueGridDefinitionTest, ANewValueGridKeepsOnlyTheHighlightingItemsThatFitIt)
{
    // Uses EXPECT_OK because a fatal GoogleTest assertion returns without a value, which a lambda
    // that returns the grid cannot do.
    const auto gridOn = [&](const wchar_t* condition) {
        auto made = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
        EXPECT_OK(made->addCondition(RDGroupOptions{&report.column(condition)}));
        EXPECT_OK(made->addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::sum));
        return made;
    };
    auto style = std::make_unique<RDChartStyle>(&report.definition());
    std::vector<std::unique_ptr<ChartHighlightingItem>> items;
    items.push_back(std::make_unique<ChartHighlightingItem>(&report.column(L"Orders.Customer"), 0x0000FF));
    style->setHighlightingItems(items);
    RDChartStyle& held = *style;
    // The chart takes over the released style, so held is used only while the chart exists.
    // Construction alone leaves the items as they are.
    std::unique_ptr<RDChartDefinition> chart(
        new RDChartDefinition(&report.definition(), gridOn(L"Orders.Customer"), style.release()));
    ASSERT_EQ(held.highlightingItems().size(), 1u);
    // This is a new grid object with a new summary, yet the item survives, because it refers to
    // the report's column and the new condition is on that same column.
    chart->setValueGridDefinition(gridOn(L"Orders.Customer"));
    EXPECT_EQ(held.highlightingItems().size(), 1u) << "the same condition";
    chart->setValueGridDefinition(gridOn(L"Orders.Date"));
    EXPECT_TRUE(held.highlightingItems().empty()) << "another condition";
}

} // namespace
} // namespace zentyr::test
