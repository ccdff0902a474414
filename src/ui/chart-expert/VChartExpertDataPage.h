// The Data page of the chart expert: the layout of data that feeds the chart (the report's groups, a cross-tab or an
// OLAP grid, each a pane on the page's frame), the report level where the chart is placed and whether it goes into
// that level's header or footer. It keeps which layouts the report and the chart's kind allow, and at commit lets the
// current pane build the chart's new value grid.
#pragma once

#include "ui/chart-expert/ChartAutoTexts.h"
#include "ui/chart-expert/ChartExpertSheetLink.h"
#include "ui/chart-expert/VChartExpertDataCrosstabOptions.h"
#include "ui/chart-expert/VChartExpertDataDetailOptions.h"
#include "ui/chart-expert/VChartExpertDataGroupOptions.h"
#include "ui/chart-expert/VChartExpertDataOlapOptions.h"
#include "ui/controls/lists/CSOwnerDrawComboBox.h"
#include "ui/dialogs/CSPropertySheet.h"

namespace zentyr {
class RDAreaPair;
class RDChartStyle;
class RDCrossTabObject;
} // namespace zentyr

namespace zentyr::ui {

class VChartExpertDataPage : public CSPropertyPage, public ChartDataPaneOwner
{
public:
    explicit VChartExpertDataPage(ChartExpertSheetLink* sheet = nullptr);

    /// The object that the expert was opened for (the chart, or a cross-tab when one is inserted), the chart's value
    /// grid (none for a new chart), and the cross-tab that the chart is asked for.
    void setContext(RDReportObject* source, const RDValueGridDefinitionBase* existing, RDChartStyle* style,
                    RDReportDefinition* report, RDCrossTabObject* crossTabOption);

    /// The current pane's new value grid; the level is given always, the header choice when it was built.
    Status commit(std::unique_ptr<RDValueGridDefinitionBase>& definition, int& placementLevel, bool& inHeader);
    bool isComplete() const;
    /// The layouts again against the chart's kind: one that is no longer allowed falls back.
    void refreshLayouts();

    int getOnChangeOfCount() const;
    int getShownValueCount() const;
    std::wstring getOnChangeOfName(int index) const;
    std::wstring getValueTitleName() const;
    /// The Advanced pane's mode while the layout is Advanced, else 0.
    int getAdvancedMode() const;
    std::wstring getShownValueName(int index) const;
    /// The Advanced pane's shown value goes.
    void removeShownValue(int index) { m_detailPane.removeShownValue(index); }
    bool allowsColourHighlighting() const;
    /// What the Text page makes its titles from.
    ChartTextData textData(bool okEnabled) const;

    bool isGroupLayoutAvailable() const { return m_groupAvailable; }
    bool isCrossTabLayoutAvailable() const { return m_crossTabAvailable; }
    bool isInFooter() const { return m_footer; }

    // ChartDataPaneOwner
    int placementLevel() const override { return m_placementLevel; }
    ValueGridKind currentLayout() const override { return m_layout; }
    bool isPlacementBlocked() const override;
    void enableSheetOk(bool enabled) override;
    bool isSheetOkEnabled() const override;
    void endSheet(INT_PTR result) override;

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    VAnalysisExpertDataOptionsBase* paneOf(ValueGridKind layout);
    const VAnalysisExpertDataOptionsBase* paneOf(ValueGridKind layout) const;
    const RDAreaPair* pairAt(int level) const;
    bool isBlockedBoth(int level) const;
    bool canPlaceAtLevel(int level) const;
    void computeAvailability();
    void fillPlacement();
    void showPanes();
    void enableButtons();
    void updateOk();
    void layoutChosen();
    void placementChosen();
    void switchLayout(ValueGridKind layout);
    std::wstring groupName(int level) const;

    ChartExpertSheetLink* m_sheet;
    CSOwnerDrawComboBox m_placement;
    bool m_footer = false;
    VChartExpertDataGroupOptions m_groupPane;
    VChartExpertDataDetailOptions m_detailPane;
    VChartExpertDataCrosstabOptions m_crossTabPane;
    VChartExpertDataOlapOptions m_olapPane;
    RDReportDefinition* m_report = nullptr;
    RDChartStyle* m_style = nullptr;
    ValueGridKind m_layout = ValueGridKind::detail;
    int m_placementLevel = 0;
    std::vector<std::wstring> m_groupNames;
    bool m_groupAvailable = false;
    bool m_crossTabAvailable = false;
    bool m_olapAvailable = false;
    bool m_initialised = false;
    bool m_activated = false;
    /// The chart's kind when the expert opened.
    std::int32_t m_openingKind = 0;
};

} // namespace zentyr::ui
