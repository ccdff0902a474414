/*
 * Lets the user pick one report field from a tree and returns it as a FieldUse. Each change of
 * selection arrives as a tree message and decides which buttons are enabled. OK and a double-click
 * both end in onOK, which turns the selected node into a field and closes the dialog only when
 * that works. chooseField runs the dialog and reads the field it left.
 */
#include "ui/field-dialogs/VChooseFieldDialog.h"

#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "ui/controls/lists/FieldListEntries.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/field-dialogs/FieldNameIds.h"

namespace zentyr::ui {
namespace {

constexpr DWORD fieldTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                                 TVS_LINESATROOT | TVS_SHOWSELALWAYS;

} // namespace

// The tree is constructed from m_fields, so the class must go on declaring m_fields before m_tree.
VChooseFieldDialog::VChooseFieldDialog(HWND parent, RDReportDefinition& report, FieldListOptions options,
                                       FieldEntryFilter filter)
    : CSDialog(chooseFieldTemplate, parent), m_report(report), m_fields(report, options), m_tree(m_fields)
{
    m_fields.setFilter(std::move(filter));
}

BOOL VChooseFieldDialog::onInitDialog()
{
    CSDialog::onInitDialog();
    // The tree takes over the list box's id, which handleMessage compares with wParam. If it
    // cannot be made, the dialog still opens, but selectedNode then gives null and nothing can be
    // chosen.
    if (const Status status = m_tree.createInPlaceOf(chooseFieldTree, fieldTreeStyle, handle(), chooseFieldTree, false);
        failed(status))
        ignoreStatus(showError(status, handle()));
    EnableWindow(GetDlgItem(handle(), IDOK), FALSE);
    EnableWindow(GetDlgItem(handle(), chooseFieldBrowseButton), FALSE);
    return TRUE;
}

const FieldTreeNode* VChooseFieldDialog::selectedNode() const
{
    return m_tree.handle() ? VFieldTreeBuilder::nodeOf(m_tree, m_tree.getSelectedItem()) : nullptr;
}

void VChooseFieldDialog::onSelectionChanged()
{
    const FieldTreeNode* node = selectedNode();
    EnableWindow(GetDlgItem(handle(), IDOK), node && isSelectableEntry(node->item()));
    EnableWindow(GetDlgItem(handle(), chooseFieldBrowseButton), node && canBrowseData(node->item()));
}

void VChooseFieldDialog::onBrowse()
{
    const FieldTreeNode* node = selectedNode();
    if (node && m_report.getFieldManager())
        browseItemData(handle(), *m_report.getFieldManager(), node->item(), nullptr);
}

void VChooseFieldDialog::onOK()
{
    const FieldTreeNode* node = selectedNode();
    if (!node || !isSelectableEntry(node->item()))
        return;
    RDFieldDefinition* field = nullptr;
    // Two outcomes keep the dialog open: a failed status, shown as it is, and a success without a
    // field, shown as notSupported.
    if (const Status status = m_fields.fieldOf(node, field); failed(status) || !field) {
        ignoreStatus(showError(failed(status) ? status : Status::notSupported, handle()));
        return;
    }
    m_chosen = field;
    endDialog(IDOK);
}

bool VChooseFieldDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == code(TreeMessage::selChanged) && static_cast<int>(wParam) == chooseFieldTree) {
        onSelectionChanged();
        result = 0;
        return true;
    }
    if (message == code(TreeMessage::doubleClick) && static_cast<int>(wParam) == chooseFieldTree) {
        // A double-click on a node that is no selectable entry chooses nothing, yet the message
        // still counts as handled.
        if (const FieldTreeNode* node = selectedNode(); node && isSelectableEntry(node->item()))
            onOK();
        result = 0;
        return true;
    }
    const auto onControl = [this](int id, int notification) {
        if (id == chooseFieldBrowseButton && notification == BN_CLICKED)
            onBrowse();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

FieldUse chooseField(HWND parent, RDReportDefinition& report, FieldListOptions options, FieldEntryFilter filter)
{
    VChooseFieldDialog dialog(parent, report, options, std::move(filter));
    if (dialog.doModal() != IDOK || !dialog.chosen())
        return FieldUse();
    // The use is made while the dialog, and the field list inside it, still exist.
    return FieldUse(dialog.chosen());
}

} // namespace zentyr::ui
