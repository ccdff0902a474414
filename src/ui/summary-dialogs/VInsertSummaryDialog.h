// Insert Summary: a new summary of a field at a group's footer or the report's, made by OK's "Insert Summary" command.
// The location list shows the grand total (unless the report's footer is left out) and the groups whose footers are
// not left out; a location is resolved into the number of its group, counting the groups left out.
//
//     std::unique_ptr<CSCommand> command = runInsertSummaryDialog(owner, document, presetField); // null: cancelled
#pragma once

#include "ui/summary-dialogs/VSummaryDialogBase.h"

#include <memory>

namespace zentyr {
class CSCommand;
class RDReportDocument;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

class VInsertSummaryDialog final : public VSummaryDialogBase
{
public:
    VInsertSummaryDialog(HWND parent, RDReportDefinition& report, RDFieldDefinition* preset);

    /// The location's group number, from the position chosen in the list.
    int resolveLocation(int position) const;

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool canShowAsPercentage() override;
    void addGroupPercentageEntries(const std::wstring& summaryText) override;
    void onControlChanged(int id, int code) override;

private:
    void onLocationChanged();
};

std::unique_ptr<CSCommand> runInsertSummaryDialog(HWND parent, RDReportDocument& document, RDFieldDefinition* preset);

/// The runner of the designer's Insert Summary: the field of the request's object is preset.
Status runInsertSummary(DesignerDialogRequest& request);

} // namespace zentyr::ui
