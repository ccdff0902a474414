// The base of the Data page's panes: a child dialog without a frame over the page's pane frame, one a layout of data
// (the report's groups, a cross-tab, an OLAP grid, the details). Each pane reads the chart's value grid when the
// expert opens, says whether its layout is available for the report and whether its choice is complete, and at commit
// builds a new value grid of its kind, which the caller owns. It talks to its page through `ChartDataPaneOwner`.
#pragma once

#include "model/chart/ValueGridKind.h"
#include "ui/dialogs/CSDialog.h"

#include <memory>

namespace zentyr {
class RDReportDefinition;
class RDValueGridDefinitionBase;
} // namespace zentyr

namespace zentyr::ui {

/// What a pane asks of the Data page and its sheet.
class ChartDataPaneOwner
{
public:
    /// The report level at which the chart is placed: 0 once per report, n the n-th group.
    virtual int placementLevel() const = 0;
    virtual ValueGridKind currentLayout() const = 0;
    /// Whether the chosen header or footer of the placement cannot take the chart.
    virtual bool isPlacementBlocked() const = 0;
    virtual void enableSheetOk(bool enabled) = 0;
    virtual bool isSheetOkEnabled() const = 0;
    /// Ends the sheet with IDOK or IDCANCEL, without the steps of its own OK.
    virtual void endSheet(INT_PTR result) = 0;

protected:
    ~ChartDataPaneOwner() = default;
};

class VAnalysisExpertDataOptionsBase : public CSDialog
{
public:
    VAnalysisExpertDataOptionsBase(unsigned templateId, ChartDataPaneOwner* owner);

    virtual void setContext(RDReportDefinition* report, const RDValueGridDefinitionBase* existing);
    bool isAvailable() const { return m_available; }
    virtual ValueGridKind getLayoutKind() const = 0;
    int getPlacementLevel() const { return m_placementLevel; }
    virtual bool isComplete() const = 0;
    /// A new value grid of the pane's kind, which the caller owns.
    virtual Status buildDefinition(std::unique_ptr<RDValueGridDefinitionBase>& definition) = 0;

    /// While the pane's layout is the page's, the sheet's OK follows whether the pane is complete and the placement
    /// can take the chart.
    void updateSheetOk();

protected:
    /// Enter in the pane ends the sheet as OK would, when OK may be pressed.
    void onOK() override;
    void onCancel() override;

    ChartDataPaneOwner* m_owner;
    RDReportDefinition* m_report = nullptr;
    const RDValueGridDefinitionBase* m_existing = nullptr;
    bool m_available = true;
    int m_placementLevel = 0;
};

} // namespace zentyr::ui
