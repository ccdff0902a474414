// Edit Summary for a cross-tab's summary: the field, the operation with its N, P or second field, and the percentage,
// a share of the total of a row group or of a column group (Row and Column choose the list). Two forms: that of a
// summary object in a cross-tab, whose OK is a "Change Summary" command, and that of the Cross-Tab Expert's entry of
// a summarized field, which OK writes.
//
//     std::unique_ptr<CSCommand> command = runCrossTabObjectSummaryDialog(owner, document, summaryObject);
//     if (runCrossTabSummaryDialog(page, report, values, rowNames, columnNames)) ... values hold the choices
#pragma once

#include "fields/SummaryKey.h"
#include "fields/SummaryOperation.h"
#include "ui/summary-dialogs/VSummaryDialogBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class CSCommand;
class RDReportDocument;
class RDReportObject;
} // namespace zentyr

namespace zentyr::ui {

class VCrossTabSummaryDialog final : public VSummaryDialogBase
{
public:
    /// `rowGroups` and `columnGroups` are the names of the groups whose totals a percentage may be a share of, the
    /// outermost first, the grand total not among them.
    VCrossTabSummaryDialog(HWND parent, RDReportDefinition& report, const SummaryChoices& initial,
                           CrossTabPercentage mode, std::vector<std::wstring> rowGroups,
                           std::vector<std::wstring> columnGroups);

    /// After OK: a share of a row group's total or of a column group's, or none without the percentage.
    CrossTabPercentage percentageMode() const;

protected:
    BOOL onInitDialog() override;
    void addGroupPercentageEntries(const std::wstring& summaryText) override;
    void addTotalPercentageEntry(const std::wstring& summaryText) override;
    void onControlChanged(int id, int code) override;
    bool offersField(const RDFieldDefinition& field) const override;

private:
    const std::vector<std::wstring>& chosenGroups() const { return m_row ? m_rowGroups : m_columnGroups; }
    void enableDirection();

    bool m_row = true;
    std::vector<std::wstring> m_rowGroups;
    std::vector<std::wstring> m_columnGroups;
};

/// What the Cross-Tab Expert keeps of a summarized field.
struct CrossTabSummaryValues
{
    RDFieldDefinition* field = nullptr;
    SummaryOperation operation = SummaryOperation::sum;
    std::uint16_t parameter = 0;
    RDFieldDefinition* secondField = nullptr;
    CrossTabPercentage percentage = CrossTabPercentage::none;
    std::uint16_t percentageOf = 0;
};

/// Shows the values and writes them back on OK; true on OK.
bool runCrossTabSummaryDialog(HWND parent, RDReportDefinition& report, CrossTabSummaryValues& values,
                              std::vector<std::wstring> rowGroups, std::vector<std::wstring> columnGroups);

/// The summary that the object shows, with the groups of the cross-tab that holds it; null when cancelled.
std::unique_ptr<CSCommand> runCrossTabObjectSummaryDialog(HWND parent, RDReportDocument& document,
                                                          RDReportObject& object);

} // namespace zentyr::ui
