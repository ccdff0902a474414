// Edit Summary for one value of a chart made by the Chart Expert: the field, the operation with its N, P or second
// field, and the percentage, a share of the grand total or of the chart's first on-change-of group. OK writes the
// summary; the expert keeps it until its own OK.
//
//     if (runChartSummaryDialog(pane, report, summary, allowsPercentage, firstGroupName)) ... summary changed
#pragma once

#include "ui/summary-dialogs/VSummaryDialogBase.h"

#include <string>

namespace zentyr {
class RDSummaryFieldDefinition;
}

namespace zentyr::ui {

class VChartSummaryDialog final : public VSummaryDialogBase
{
public:
    /// `groupName` names the group whose total a percentage may be a share of beside the grand total; empty for none.
    VChartSummaryDialog(HWND parent, RDReportDefinition& report, const RDSummaryFieldDefinition& summary,
                        bool allowsPercentage, std::wstring groupName);

protected:
    BOOL onInitDialog() override;
    bool canShowAsPercentage() override;
    void addGroupPercentageEntries(const std::wstring& summaryText) override;
    bool offersField(const RDFieldDefinition& field) const override;
    std::span<const SummaryOperationRow> offeredOperations(ValueType type) const override;

private:
    bool m_allowsPercentage;
    std::wstring m_groupName;
};

/// Shows the summary and writes the choices into it on OK; true on OK.
bool runChartSummaryDialog(HWND parent, RDReportDefinition& report, RDSummaryFieldDefinition& summary,
                           bool allowsPercentage, const std::wstring& groupName);

/// Whether a chart's value, or a cross-tab's summarized field, may summarize the field: no summary of a summary, no
/// running total of a text, nothing that is one value for the whole report, no formula whose value the printing of
/// records alone can give.
bool isChartSummarizable(const RDFieldDefinition& field);

} // namespace zentyr::ui
