// Insert Summary: a new summary of a field at a group's footer or the report's, made by OK's "Insert Summary" command.
// The location list shows the grand total (unless the report's footer is left out) and the groups whose footers are
// not left out; a location is resolved into the number of its group, counting the groups left out.
//
//     std::unique_ptr<CSCommand> command = runInsertSummaryDialog(owner, document, presetField); // null: cancelled
#pragma once

#include "designer/commands/groups/GroupCommands.h"
#include "model/groups/RDGroupOptions.h"
#include "ui/summary-dialogs/VSummaryDialogBase.h"

#include <memory>
#include <vector>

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

    /// The groups asked for with Insert Group..., made only by the command, with their section settings beside them.
    const std::vector<std::unique_ptr<RDGroupOptions>>& pendingGroups() const { return m_pendingGroups; }
    const std::vector<GroupValues>& pendingGroupValues() const { return m_pendingValues; }

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool canShowAsPercentage() override;
    void addGroupPercentageEntries(const std::wstring& summaryText) override;
    void onControlChanged(int id, int code) override;

private:
    void onLocationChanged();
    void onInsertGroup();

    std::vector<std::unique_ptr<RDGroupOptions>> m_pendingGroups;
    std::vector<GroupValues> m_pendingValues;
};

std::unique_ptr<CSCommand> runInsertSummaryDialog(HWND parent, RDReportDocument& document, RDFieldDefinition* preset);

/// The runner of the designer's Insert Summary: the field of the request's object is preset.
Status runInsertSummary(DesignerDialogRequest& request);

} // namespace zentyr::ui
