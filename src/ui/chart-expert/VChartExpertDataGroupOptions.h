// The Data page's pane of the report's groups: a chart of the summaries of one group, each entry on a change of the
// group at the chart's placement, or of it and the next inner group, whose summaries it then shows. Only numeric
// summaries that the report uses are offered.
#pragma once

#include "ui/chart-expert/VAnalysisExpertDataOptionsBase.h"
#include "ui/controls/lists/CSOwnerDrawComboBox.h"

#include <string>
#include <vector>

namespace zentyr {
class RDFieldDefinition;
}

namespace zentyr::ui {

class VChartExpertDataGroupOptions : public VAnalysisExpertDataOptionsBase
{
public:
    explicit VChartExpertDataGroupOptions(ChartDataPaneOwner* owner = nullptr);

    void initialise(const RDValueGridDefinitionBase* existing, RDReportDefinition* report);

    ValueGridKind getLayoutKind() const override { return ValueGridKind::group; }
    bool isComplete() const override;
    Status buildDefinition(std::unique_ptr<RDValueGridDefinitionBase>& definition) override;

    /// The On-change-of list again for the page's placement.
    void placementChanged();
    /// The display name of the group's condition field; empty without one.
    std::wstring getGroupFieldName(int group) const;
    /// The display name of the chosen summary; empty when the data group has none.
    std::wstring getShownSummaryName() const;
    /// Whether the group's summaries hold a numeric one that the report uses.
    bool hasUsableSummary(int group) const;

    int firstGroupIndex() const { return m_firstGroup; }
    int dataGroupIndex() const { return m_dataGroup; }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::vector<RDFieldDefinition*> summaryFieldsOf(int group) const;
    void collectSummaries(int group);
    void fillOnChangeOf();
    void refillShow();

    CSOwnerDrawComboBox m_show;
    CSOwnerDrawComboBox m_onChangeOf;
    int m_onChangeOfSelection = 0;
    int m_showSelection = 0;
    std::vector<std::wstring> m_groupNames;
    std::vector<std::wstring> m_summaryNames;
    std::vector<std::size_t> m_summaryPositions;
    int m_firstGroup = 0;
    int m_dataGroup = 0;
};

} // namespace zentyr::ui
