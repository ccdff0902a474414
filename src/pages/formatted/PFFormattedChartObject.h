// A chart on a page. It holds the value grid that its chart shows for the record being formatted, draws it through
// the chart interface into whatever context the page is drawn on (screen, printer or the metafile of a kept picture),
// and writes a page record that points at the picture that the page writer keeps of it. A chart is never cut: one
// that does not fit moves whole to the next page, unless it already stands at the top of one.
//
// While the report runs, the chart draws its instance at the record (DSChartInstance.h): the grid that the report's
// data source keeps for it, the part of it that the instance shows, and the instance's own style where the user gave
// it one; formatted without records, the chart shows its own sample values, as the designer does. A chart in the
// details area has no grid and draws nothing.
//
// Page record 63 { the common part; compact short the writer's picture entry (32767 for none); string tool tip;
// string hyperlink target; the hyperlink record }.
#pragma once

#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartStyle.h"
#include "pages/formatted/PFFormattedAnalysisObject.h"
#include "support/objects/RefPtr.h"

#include <memory>
#include <optional>
#include <string>

namespace zentyr {

class DSChartInstance;
class DSGridValueBase;
class DSRecordWindow;
class RDChartObject;

class PFFormattedChartObject final : public PFFormattedAnalysisObject
{
    DECLARE_CLASS(PFFormattedChartObject, PFFormattedAnalysisObject)

public:
    PFFormattedChartObject(const RDChartObject& object, PFFormattedSection* section);
    PFFormattedChartObject(const PFFormattedChartObject& other);
    ~PFFormattedChartObject() override;

    /// The grid drawn; null before formatting and for a chart in the details area.
    const DSGridValueBase* getGrid() const { return m_grid.get(); }

    std::uint16_t encapsulationOptionId() const override { return 4; }
    Status drawPicture(CSDrawContext& context, const RECT& deviceRect) const override;

    Status format(const PFFormatRequest& request, bool& dropped) override;
    /// With the page's top as its limit the chart takes the room left; elsewhere it does not fit.
    Status split(const PFSplitRequest& request, bool& done) override;
    /// The tip of the value under a point of the page, the object's section lying at `sectionOrigin`, as the grid
    /// words it: its group, its series and its number. `changed` is set only when the tip differs from the one handed
    /// out last; a point on no value gives no tip and forgets the last one. Points are laid out as the chart is drawn
    /// on the screen.
    bool toolTipAt(TwipsPoint point, TwipsPoint sectionOrigin, std::wstring& text, bool& changed) override;
    /// The group that a drill-down at a point opens: that of the value, series or group under the point, inside the
    /// group of the section's record at the chart's level; with two conditions, the series' group inside the
    /// category's. The text is the group's value.
    Status groupTreeValue(TwipsPoint point, TwipsPoint sectionOrigin, GroupAccessorPtr& group,
                          std::wstring& text) override;
    std::unique_ptr<PFFormattedReportObject> clone() const override;

protected:
    Status takeGrid(DSRecordWindow* window) override;
    bool hasPicture() const override { return m_grid.get() != nullptr; }

private:
    const RDChartObject& chartObject() const;
    /// The graph that the chart draws with, given this chart's values; null without the library or a style.
    ChartGraph preparedGraph(DSChartInterface& charts) const;
    /// The question about the chart laid out on the screen at the object's place on the page, and the point there.
    struct ScreenPlace
    {
        RECT rect;
        POINT point;
    };
    ScreenPlace screenPlace(TwipsPoint point, TwipsPoint sectionOrigin, HDC screen) const;
    /// The instance found when formatted, while it lasts.
    DSChartInstance* liveInstance() const;
    /// Gives the instance the names of the report's groups around the chart at the window's record, the outermost
    /// first, which its chart's subtitle shows ("For East").
    Status nameGroupsOf(DSChartInstance& instance, DSRecordWindow& window) const;
    /// The part of the grid drawn: the live instance's, else the one kept when formatted.
    ChartDataRange drawnRange() const;

    RefPtr<DSGridValueBase> m_grid;
    /// The instance at the record, which draws as the chart side's data source while it lasts.
    DSChartInstance* m_instance = nullptr;
    std::weak_ptr<const bool> m_instanceLifetime;
    /// The part of the grid drawn, kept for when the instance has gone; the whole grid without an instance.
    std::optional<ChartDataRange> m_range;
    /// The instance's own look and the graph that it draws with, copied when formatted: the page outlives the
    /// instance, which is dropped when its data source changes.
    std::optional<ChartLook> m_ownLook;
    std::shared_ptr<ChartGraphHolder> m_ownGraph;
    /// The own style was read from a file and its pie's legend is not laid out yet: the drawing does it, once.
    mutable bool m_ownLegendPending = false;
};

} // namespace zentyr
