// The Data page's pane of a cross-tab: a chart of one of the cross-tab's numeric summaries, each entry on a change of
// its first row or first column group, which its second group of the same side, or the first of the other side, may
// subdivide. The mode says which: 0 the first row by the second row, 1 the first column by the second column, 2 the
// first row by the first column, 3 the first column by the first row; the value grid keeps it as its layout.
#pragma once

#include "ui/chart-expert/VAnalysisExpertDataOptionsBase.h"
#include "ui/controls/lists/CSOwnerDrawComboBox.h"

#include <string>
#include <vector>

namespace zentyr {
class RDCrossTabObject;
class RDFieldDefinition;
class RDReportObject;
} // namespace zentyr

namespace zentyr::ui {

class VChartExpertDataCrosstabOptions : public VAnalysisExpertDataOptionsBase
{
public:
    explicit VChartExpertDataCrosstabOptions(ChartDataPaneOwner* owner = nullptr);

    /// The cross-tab is `crossTabOption` when given, else the source object when it is one, else the report's only
    /// one.
    void initialise(RDReportObject* source, const RDValueGridDefinitionBase* existing, RDReportDefinition* report,
                    RDCrossTabObject* crossTabOption);

    ValueGridKind getLayoutKind() const override { return ValueGridKind::crossTab; }
    bool isComplete() const override;
    Status buildDefinition(std::unique_ptr<RDValueGridDefinitionBase>& definition) override;

    /// The field that starts the entries (0) and, when subdivided, the one that subdivides them (1).
    std::wstring getOnChangeOfName(int index) const;
    std::wstring getShownSummaryName() const;
    bool hasColumn(std::size_t index) const { return index < m_columns.size(); }
    bool hasRow(std::size_t index) const { return index < m_rows.size(); }
    bool isSubdivided() const { return m_subdivided; }
    int mode() const { return m_mode; }
    RDCrossTabObject* crossTab() const { return m_crossTab; }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void loadLists(RDCrossTabObject* crossTab);
    void fillOnChangeOfNames();
    void fillSubdivided();
    void onChangeOfChosen();
    void subdivisionChosen();
    static std::wstring nameOf(const RDFieldDefinition* field);

    CSOwnerDrawComboBox m_subdividedBy;
    CSOwnerDrawComboBox m_show;
    CSOwnerDrawComboBox m_onChangeOf;
    int m_summarySelection = 0;
    RDCrossTabObject* m_crossTab = nullptr;
    std::vector<RDFieldDefinition*> m_summaries;
    std::vector<std::wstring> m_summaryNames;
    std::vector<std::wstring> m_onChangeOfNames;
    std::vector<std::uint16_t> m_summaryPositions;
    std::vector<RDFieldDefinition*> m_rows;
    std::vector<RDFieldDefinition*> m_columns;
    int m_mode = 1;
    bool m_subdivided = false;
};

} // namespace zentyr::ui
