// A chart style copied from another, one that stops sharing its graph, one that takes another's look, and the chart
// ids that each document hands out.
#include "tests/model/chart/ChartFixture.h"

namespace zentyr::test {
namespace {

// Both the style and its graph can be watched here: styles are built on the fixture's report, and
// the fake graphs count what is allocated, freed and applied. Those counts keep running, so a test
// notes a count before a step and compares the difference after it.
class ChartStyleCopyTest : public ChartFixture
{
protected:
    // Every call builds a new style on the report's definition, which takes one chart id from that
    // report's document; the id test relies on this. Kind and subtype are written straight into
    // the look, so the other options keep the values a new look starts with.
    std::unique_ptr<RDChartStyle> styleOf(std::int32_t kind, std::int32_t subtype)
    {
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        EXPECT_OK(style->createGraph());
        style->look().kind = kind;
        style->look().subtype = subtype;
        return style;
    }
    // The titleByDefault flags are indexed by plain number, while title() takes the enum itself.
    static std::size_t at(ChartTitle title) { return static_cast<std::size_t>(title); }
};

TEST_F(ChartStyleCopyTest, ACopySharesTheGraphUntilItIsMadeUniqueAndTakesItsOwnId)
{
    auto original = styleOf(ChartKind::bar, 1);
    original->look().title(ChartTitle::title) = L"Sales";
    original->look().labelAliases[L"East"] = L"Eastern";
    original->addPendingLayout(RDChartStyle::axisTitlePending);
    std::vector<std::unique_ptr<ChartHighlightingItem>> items;
    items.push_back(std::make_unique<ChartHighlightingItem>(nullptr, RGB(255, 0, 0)));
    original->setHighlightingItems(items);
    // A mark in the fake graph lets the later checks tell one graph held twice from two graphs
    // with equal content.
    FakeChartGraphs::graphOf(original->getGraph()).content = "shared";

    RDChartStyle copy(*original);
    EXPECT_NE(copy.getChartId(), original->getChartId());
    EXPECT_EQ(copy.getGraphHolder(), original->getGraphHolder());
    EXPECT_EQ(copy.look().title(ChartTitle::title), L"Sales");
    EXPECT_EQ(copy.look().labelAliases.at(L"East"), L"Eastern");
    EXPECT_EQ(copy.getPendingLayout(), original->getPendingLayout());
    ASSERT_EQ(copy.highlightingItems().size(), 1u);
    EXPECT_NE(copy.highlightingItems()[0].get(), original->highlightingItems()[0].get()) << "the items are copies";
    EXPECT_EQ(copy.getUseCount(), 0);

    // Splitting must allocate exactly one graph and carry the content over; after that a change
    // through the copy no longer reaches the original.
    const int allocatedBefore = graphs.allocated;
    copy.makeGraphUnique();
    EXPECT_EQ(graphs.allocated, allocatedBefore + 1);
    // This stops the test if the graph is still shared, because the write below would then change
    // the original's content too.
    ASSERT_NE(copy.getGraph(), original->getGraph());
    EXPECT_EQ(FakeChartGraphs::graphOf(copy.getGraph()).content, "shared");
    FakeChartGraphs::graphOf(copy.getGraph()).content = "changed";
    EXPECT_EQ(FakeChartGraphs::graphOf(original->getGraph()).content, "shared");

    // Assignment shares the other's graph again, under an id of its own; the original's last share frees its graph.
    const int freedBefore = graphs.freed;
    // Since the split, the copy alone holds its graph, so taking the original's graph drops the
    // last share and the freed count rises by one.
    copy = *original;
    EXPECT_EQ(graphs.freed, freedBefore + 1);
    EXPECT_EQ(copy.getGraph(), original->getGraph());
    EXPECT_NE(copy.getChartId(), original->getChartId());
    // With the original destroyed, the copy is the only holder left, so the content can be read
    // only if the graph outlived it.
    original.reset();
    EXPECT_EQ(FakeChartGraphs::graphOf(copy.getGraph()).content, "shared") << "the copy keeps the shared graph";
}

// The look that any kind can take is copied; the legend, colour, highlighting and data labels only between styles of
// one kind and subtype. A title of its own, or one made by default, stays.
TEST_F(ChartStyleCopyTest, AStyleTakesAnothersLookAndOfAnotherKindKeepsItsLegendColourAndLabels)
{
    // The values set on the source differ from those a new look starts with, so a copied option
    // can be told from an untouched one: legendShown is 0 here, and 1 where it is not copied.
    auto from = styleOf(ChartKind::bar, 1);
    ChartLook& source = from->look();
    source.title(ChartTitle::title) = L"From title";
    source.title(ChartTitle::footnote) = L"From footnote";
    source.title(ChartTitle::group) = L"From group";
    source.font(ChartFont::legend).lfHeight = -31;
    source.barSize = 5;
    source.barSizeValue = 99;
    source.markerShape = 4;
    source.dataAxisGridline = 2;
    source.axis(ValueAxis::data).maximum = 250.0;
    source.axis(ValueAxis::data).autoRange = false;
    source.axis(ValueAxis::data).divisionNumber = 7;
    source.legendShown = 0;
    source.legendPosition = 2;
    source.graphColor = 1;
    source.dataPoint = 2;
    source.dataValueNumberFormat = 3;
    std::vector<std::unique_ptr<ChartHighlightingItem>> items;
    items.push_back(std::make_unique<ChartHighlightingItem>(nullptr, RGB(0, 0, 255)));
    from->setHighlightingItems(items);

    // Both targets have subtype 1, so the kind alone decides whether the legend, colour,
    // highlighting and labels come across.
    for (const auto& [kind, subtype] : {std::pair{ChartKind::bar, 1}, std::pair{ChartKind::line, 1}}) {
        const bool sameKind = kind == ChartKind::bar;
        auto style = styleOf(kind, subtype);
        ChartLook& look = style->look();
        // Three titles cover three cases: the title is empty and not by default, so it is filled;
        // the footnote has its own text, so it stays; the group title keeps its starting flag and
        // remains empty.
        look.titleByDefault[at(ChartTitle::title)] = false;
        look.titleByDefault[at(ChartTitle::footnote)] = false;
        look.title(ChartTitle::footnote) = L"Mine";
        const std::uint32_t idBefore = style->getChartId();
        const int appliedBefore = graphs.applied;

        style->copyFormatFrom(*from);
        EXPECT_EQ(look.title(ChartTitle::title), L"From title") << "empty and not by default";
        EXPECT_EQ(look.title(ChartTitle::footnote), L"Mine");
        EXPECT_EQ(look.title(ChartTitle::group), L"") << "made by default";
        EXPECT_EQ(look.font(ChartFont::legend).lfHeight, -31);
        EXPECT_EQ(look.barSize, 5);
        EXPECT_EQ(look.barSizeValue, 99);
        EXPECT_EQ(look.markerShape, 4);
        EXPECT_EQ(look.dataAxisGridline, 2);
        EXPECT_EQ(look.axis(ValueAxis::data).maximum, 250.0);
        EXPECT_FALSE(look.axis(ValueAxis::data).autoRange);
        EXPECT_EQ(look.axis(ValueAxis::data).divisionNumber, 7);
        EXPECT_EQ(look.kind, kind) << "the kind stays";

        // For the line style the expected values are the ones it had before the call, which shows
        // that these options were skipped and not cleared.
        EXPECT_EQ(look.legendShown, sameKind ? 0 : 1) << kind;
        EXPECT_EQ(look.legendPosition, sameKind ? 2 : 0) << kind;
        EXPECT_EQ(look.graphColor, sameKind ? 1 : 0) << kind;
        EXPECT_EQ(look.dataPoint, sameKind ? 2 : 0) << kind;
        EXPECT_EQ(look.dataValueNumberFormat, sameKind ? 3 : 0) << kind;
        EXPECT_EQ(style->highlightingItems().size(), sameKind ? 1u : 0u) << kind;

        EXPECT_NE(style->getChartId(), idBefore);
        EXPECT_EQ(graphs.applied, appliedBefore + 1) << "the graph shows the look";
        // The graph must hold the legend setting that resulted from the copy, 0 for the bar and 1
        // for the line, so the look has to be applied after it is changed.
        EXPECT_EQ(FakeChartGraphs::graphOf(style->getGraph()).legendShown, look.legendShown);
    }
}

// Each document counts its own charts' ids, whatever another document took; after 99999 they start again at 1 and
// the document keeps that they did.
TEST_F(ChartStyleCopyTest, EachDocumentTakesItsOwnChartIdsAndStartsAgainAfter99999)
{
    // The style is destroyed at the end of this statement, yet its id is not handed out again: the
    // next style gets first + 1.
    const std::uint32_t first = styleOf(ChartKind::bar, 1)->getChartId();
    TestReport other;
    for (int each = 0; each < 5; ++each)
        (void)other.document->takeChartId();
    EXPECT_EQ(styleOf(ChartKind::bar, 1)->getChartId(), first + 1) << "another document's ids are its own";
    // Five ids were taken from the other document, 1 to 5, so this style gets 6. It has no graph,
    // so the id comes from construction and not from createGraph.
    EXPECT_EQ(RDChartStyle(&other.definition()).getChartId(), 6u);

    RDReportDocument& document = *report.document;
    std::uint32_t id = 0;
    // The loop ends when 99999 itself is handed out. The assertion in its body also keeps it from
    // running forever: if numbering restarted early, the ids would stay below the limit, and the
    // flag would stop the test.
    while ((id = document.takeChartId()) < 99999)
        ASSERT_FALSE(document.chartIdsWrapped());
    EXPECT_FALSE(document.chartIdsWrapped());
    // The restart happens when the next id is taken, not when 99999 is given out, so the flag is
    // still false just above and true just below.
    EXPECT_EQ(styleOf(ChartKind::bar, 1)->getChartId(), 1u);
    EXPECT_TRUE(document.chartIdsWrapped());
    // Numbering goes on from the restart, so 2 follows the 1 that the style took.
    EXPECT_EQ(document.takeChartId(), 2u);
    EXPECT_FALSE(other.document->chartIdsWrapped());
}

} // namespace
} // namespace zentyr::test
