// Choose Field: the user picks one field of the report from a field tree (VFieldTreeBuilder.h). OK is enabled on a
// field or a column, Browse on one whose values can be browsed (FieldListEntries.h), and a double-click on a field
// chooses it.
//
//     FieldUse chosen = chooseField(parent, report, options, filter);  // the caller owns its use; null on Cancel
#pragma once

#include "fields/FieldUse.h"
#include "ui/controls/tree/DragSourceTreeCtrl.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/dialogs/CSDialog.h"

#include <functional>

namespace zentyr::ui {

using FieldEntryFilter = std::function<bool(const FieldListItem&)>;

class VChooseFieldDialog final : public CSDialog
{
public:
    VChooseFieldDialog(HWND parent, RDReportDefinition& report, FieldListOptions options, FieldEntryFilter filter);

    /// The field chosen with OK; null before.
    RDFieldDefinition* chosen() const { return m_chosen; }
    const DragSourceTreeCtrl& tree() const { return m_tree; }

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    const FieldTreeNode* selectedNode() const;
    void onSelectionChanged();
    void onBrowse();

    RDReportDefinition& m_report;
    VFieldTreeBuilder m_fields;
    DragSourceTreeCtrl m_tree;
    RDFieldDefinition* m_chosen = nullptr;
};

/// Runs Choose Field over the report's fields as the options list them, keeping those that the filter accepts. The
/// chosen field with a use of it that the caller then owns; null when the dialog was cancelled or could not be shown.
FieldUse chooseField(HWND parent, RDReportDefinition& report, FieldListOptions options = {},
                     FieldEntryFilter filter = {});

} // namespace zentyr::ui
