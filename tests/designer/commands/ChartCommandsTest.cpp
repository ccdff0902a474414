// The commands on charts, judged by the report's saved form: what an undo leaves is byte for byte what was saved
// before the command, and a redo gives back what the command made.

#include "designer/commands/ChartCommands.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSectionOptions.h"
#include "tests/designer/commands/ChartCommandFixture.h"
#include "tests/model/chart/ChartFixture.h"

namespace zentyr::test {
namespace {

class ChartCommands : public ChartCommandFixture
{
protected:
    static RDChartObject* chartIn(const RDSection& section)
    {
        for (const auto& object : section.objects())
            if (auto* chart = dynamic_cast<RDChartObject*>(object.get()))
                return chart;
        return nullptr;
    }
};

TEST_F(ChartCommands, FormatGivesTheChartANewStyleAndUndoTheOneItHad)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = report.place(
        std::make_unique<RDChartObject>(reportHeader, makeDefinition(crossTab, makeStyle("bars", 0)).release()),
        reportHeader);
    chart.getChartStyle()->look().title(ChartTitle::title) = L"Before";

    auto pie = makeStyle("a pie", 30);
    pie->look().title(ChartTitle::title) = L"After";
    auto command = std::make_unique<CSFormatChartCommand>(document, chart, std::move(pie));
    EXPECT_EQ(command->getName(), L"Format Chart");
    performAndCheck(std::move(command));

    // The redo left the new style, graph and all.
    RDChartObject& formatted = *chartIn(reportHeader);
    EXPECT_EQ(formatted.getChartStyle()->look().title(ChartTitle::title), L"After");
    EXPECT_EQ(formatted.getChartStyle()->look().subtype, 30);
    EXPECT_EQ(FakeChartGraphs::graphOf(formatted.getChartStyle()->getGraph()).content, "a pie");
    ASSERT_OK(history().undo());
    EXPECT_EQ(FakeChartGraphs::graphOf(chartIn(reportHeader)->getChartStyle()->getGraph()).content, "bars");
}

TEST_F(ChartCommands, InsertShowsTheSectionAndItsAreaAndUndoHidesThemAgain)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDSectionOptions hidden = reportHeader.getSectionOptions();
    hidden.showArea = false;
    reportHeader.setSectionOptions(hidden);
    reportHeader.getArea()->getOptions().visible = false;

    auto command = std::make_unique<CSInsertChartCommand>(document, makeDefinition(crossTab, makeStyle("bars", 0)),
                                                          reportHeader, TwipsRect{100, 100, 5860, 2980});
    EXPECT_EQ(command->getName(), L"Insert Chart");
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::move(command)));
    ASSERT_NE(chartIn(reportHeader), nullptr);
    EXPECT_TRUE(reportHeader.getSectionOptions().showArea);
    EXPECT_TRUE(reportHeader.getArea()->getOptions().visible);

    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
    EXPECT_EQ(chartIn(reportHeader), nullptr);
    EXPECT_FALSE(reportHeader.getSectionOptions().showArea);
    EXPECT_FALSE(reportHeader.getArea()->getOptions().visible);

    // The redo pastes the chart back; its definition takes a new id, as every pasted one does.
    ASSERT_OK(history().redo());
    const RDChartObject* again = chartIn(reportHeader);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(FakeChartGraphs::graphOf(again->getChartStyle()->getGraph()).content, "bars");
    EXPECT_TRUE(reportHeader.getSectionOptions().showArea);
    EXPECT_TRUE(reportHeader.getArea()->getOptions().visible);
}

TEST_F(ChartCommands, WithoutAChartInterfaceNeitherCommandIsPrepared)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = report.place(
        std::make_unique<RDChartObject>(reportHeader, makeDefinition(crossTab, makeStyle("bars", 0)).release()),
        reportHeader);
    auto style = makeStyle("a pie", 30);
    auto definition = makeDefinition(crossTab, makeStyle("lines", 10));
    const std::vector<std::byte> before = saved();
    ChartGraphs::install([](const RDReportDefinition&) -> ChartGraphs* { return nullptr; });
    EXPECT_FALSE(
        succeeded(document.doCommand(std::make_unique<CSFormatChartCommand>(document, chart, std::move(style)))));
    EXPECT_FALSE(succeeded(document.doCommand(
        std::make_unique<CSInsertChartCommand>(document, std::move(definition), reportHeader, TestReport::someRect))));
    static FakeChartGraphs* restored = nullptr;
    restored = &graphs;
    ChartGraphs::install([](const RDReportDefinition&) -> ChartGraphs* { return restored; });
    EXPECT_TRUE(saved() == before);
}

} // namespace
} // namespace zentyr::test
