// The Group Expert: the report's groups added, removed, reordered and given their options in one place, on the
// grouping page in its standalone form. OK gives one "Change groups" command of the whole new list.
//
//     VGroupExpertDialog expert(document, owner);
//     if (expert.doModal() == IDOK) command = expert.makeChangeGroupsCommand();
#pragma once

#include "designer/wizard/WizardInfo.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/dialogs/CSResizeLayout.h"

#include <map>
#include <memory>
#include <vector>

namespace zentyr {
class CSCommand;
class RDReportDocument;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

/// A group's two section settings, as the group options sheet edits them.
struct GroupSectionSettings
{
    bool repeatHeader = false;
    bool keepTogether = false;
};

using WizardGroups = std::vector<std::unique_ptr<GroupWizardInfo>>;

/// The grouping page in its standalone form: the groups and their section settings change at once with every command.
class VWizardGroupPage final : public Dialog
{
public:
    VWizardGroupPage(RDReportDocument& document, WizardGroups& groups, std::vector<GroupSectionSettings>& settings);

    /// Adds the field as a group at the index, or at the end; false for an item that names no field.
    bool addField(HTREEITEM item, int index = -1);

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int selectedGroup() const;
    void rebuildGroupTree(int selected);
    void updateButtons();
    void addSelected();
    void addAll(HTREEITEM first);
    void remove(int index);
    void move(int from, int to);
    void editOptions();
    void browse();
    RDFieldDefinition* fieldOf(HTREEITEM item) const;

    RDReportDocument& m_document;
    WizardGroups& m_groups;
    std::vector<GroupSectionSettings>& m_settings;
    VFieldTreeBuilder m_builder;
    VLazyTreeCtrl m_available;
    CSImageButton m_up;
    CSImageButton m_down;
    CSResizeLayout m_layout;
    SIZE m_initialSize{};
    bool m_filling = false;
};

class VGroupExpertDialog final : public CSResizeDialog
{
public:
    VGroupExpertDialog(RDReportDocument& document, HWND parent);
    ~VGroupExpertDialog() override;

    /// After OK: none when neither the report nor the dialog has a group; else the "Change groups" command of the new
    /// list, which carries the section settings as well.
    std::unique_ptr<CSCommand> makeChangeGroupsCommand() const;
    bool haveGroupsChanged() const;

    const WizardGroups& groups() const { return m_groups; }

protected:
    BOOL onInitDialog() override;

private:
    RDReportDocument& m_document;
    WizardGroups m_groups;
    std::vector<GroupSectionSettings> m_settings;
    /// The group of the report that each group was loaded from; one added since has none.
    std::map<const GroupWizardInfo*, const RDGroupAreaPair*> m_origins;
    std::unique_ptr<VWizardGroupPage> m_page;
};

/// The runner of the designer's Group Expert.
Status runGroupExpertDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
