// A host edits a chart with the chart library's dialogs through the chart's IDGraphObject. The dialog module that
// the server loads cannot show its dialogs yet: every member then answers S_OK as for a dialog that the user closed,
// and neither the chart nor the history changes. (Each save gives a chart's graph a stream of a new id, so saves of a
// report with a real chart are not compared here: the command's undo is judged by its bytes in the designer's tests.)

#include "framework/Variant.h"
#include "interfaces/DesignerGraphObject.h"
#include "tests/host/DesignerHost.h"

namespace zentyr::test {
namespace {

class ChartEditingHost : public DesignerTest
{
protected:
    ComPtr<IGraphObject> addChart()
    {
        ComPtr<IGraphObject> chart;
        EXPECT_EQ(host.section(L"RH")->AddGraphObject(ztDetailGraph, 100, 100, Variant::missing(), chart.put()), S_OK);
        return chart;
    }
};

TEST_F(ChartEditingHost, ADialogThatCannotBeShownLeavesTheReportAndItsHistoryAsTheyWere)
{
    const ComPtr<IGraphObject> chart = addChart();
    ASSERT_TRUE(chart);
    const auto designing = queryInterface<IDGraphObject>(chart.get());
    ASSERT_TRUE(designing) << "the chart answers its designer interface";
    ASSERT_EQ(chart->put_GraphType(ztRiser3D), S_OK);
    const std::vector<std::wstring> undoBefore = undoNames(*designer);

    for (auto member : {&IDGraphObject::changeAmigoChartType, &IDGraphObject::changeAmigoChartOptions,
                        &IDGraphObject::changeAmigoChartGrid, &IDGraphObject::changeAmigoChartViewingAngle,
                        &IDGraphObject::changeAmigoChartTitle})
        EXPECT_EQ((designing.get()->*member)(0), S_OK);
    EXPECT_EQ(undoNames(*designer), undoBefore);
    EXPECT_TRUE(redoNames(*designer).empty());
    ZTGraphType type = ztBarSideBySide;
    EXPECT_EQ(chart->get_GraphType(&type), S_OK);
    EXPECT_EQ(type, ztRiser3D);
}

TEST_F(ChartEditingHost, ARiserChartIsThreeDimensionalAndABarChartIsNot)
{
    const ComPtr<IGraphObject> chart = addChart();
    ASSERT_TRUE(chart);
    const auto designing = queryInterface<IDGraphObject>(chart.get());
    ASSERT_TRUE(designing);
    VARIANT_BOOL threeD = 7;
    ASSERT_EQ(chart->put_GraphType(ztBarSideBySide), S_OK);
    EXPECT_EQ(designing->is3DChart(&threeD), S_OK);
    EXPECT_EQ(threeD, VARIANT_FALSE);
    ASSERT_EQ(chart->put_GraphType(ztRiser3D), S_OK);
    EXPECT_EQ(designing->is3DChart(&threeD), S_OK);
    EXPECT_EQ(threeD, VARIANT_TRUE);
}

} // namespace
} // namespace zentyr::test
