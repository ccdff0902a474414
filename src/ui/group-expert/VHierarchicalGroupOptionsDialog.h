// Hierarchical Group Options: for each group of the report, whether its records are sorted as a hierarchy, each
// record's own field (the group's field) matched with the parent ID field of others, and the indent of each level.
//
//     std::vector<VHierarchicalGroupItem> items = hierarchicalGroupItems(report);
//     VHierarchicalGroupOptionsDialog dialog(owner);
//     dialog.setGroups(items, *report.getFieldManager());
//     if (dialog.doModal() == IDOK) ... the items hold the new settings
#pragma once

#include "fields/FieldList.h"
#include "model/groups/RDGroupOptions.h"
#include "support/drawing/Geometry.h"
#include "ui/controls/lists/VReportFieldsComboBox.h"
#include "ui/dialogs/CSDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldManager;
class RDGroupAreaPair;
class RDReportDefinition;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

/// One group as the dialog edits it: a copy of its options, which hold the hierarchy, and its indent.
class VHierarchicalGroupItem
{
public:
    VHierarchicalGroupItem(RDGroupAreaPair& pair);

    const RDGroupOptions& options() const { return *m_options; }
    RDGroupAreaPair& pair() const { return *m_pair; }
    bool isSortedHierarchically() const { return m_options->isHierarchical(); }
    void setSortedHierarchically(bool sorted) { m_options->setHierarchical(sorted); }
    void setInstanceIDField(RDFieldDefinition* field) { m_options->setInstanceIDField(field); }
    RDFieldDefinition* getParentIDField() const { return m_options->getParentIDField(); }
    void setParentIDField(RDFieldDefinition* field) { m_options->setParentIDField(field); }
    Twips getGroupIndent() const { return m_indent; }
    void setGroupIndent(Twips indent) { m_indent = indent; }
    /// The group's field's.
    std::wstring displayName() const;

private:
    std::unique_ptr<RDGroupOptions> m_options;
    RDGroupAreaPair* m_pair;
    Twips m_indent;
};

/// One item a group of the report, in order.
std::vector<VHierarchicalGroupItem> hierarchicalGroupItems(const RDReportDefinition& report);

class VHierarchicalGroupOptionsDialog final : public CSDialog
{
public:
    explicit VHierarchicalGroupOptionsDialog(HWND parent);

    /// The items stay the caller's.
    int setGroups(std::vector<VHierarchicalGroupItem>& items, RDFieldManager& fields);

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void storeShown();
    void showSelected();
    void fillParents(const VHierarchicalGroupItem& item);
    void applyEnablingRules();
    void dropPlaceholder(bool opening);
    RDFieldDefinition* chosenParent();
    Twips shownIndent() const;

    std::vector<VHierarchicalGroupItem>* m_items = nullptr;
    RDFieldManager* m_fields = nullptr;
    FieldList m_fieldList;
    VReportFieldsComboBox m_parents;
    bool m_placeholder = false;
    int m_sort = 0;
    float m_indent = 0;
    int m_shown = -1;
};

/// The runner of the designer's Hierarchical Group Options: OK's "Change groups" command, none when nothing changed.
Status runHierarchicalGroupOptionsDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
