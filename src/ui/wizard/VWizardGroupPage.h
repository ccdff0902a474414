// The grouping page: the report's fields on the left, and on the right the chosen groups, outermost first, each a
// child of the one before. ">" and a double click add the selected field as the innermost group (a date grouped by the
// week), ">>" every field, "<" and "<<" take groups away, up and down move the selected group one level out or in,
// and groups are dragged as fields are on the fields page. Every command changes the groups at once.
//
// The report wizard shows it as its fourth page over the choices' groups (a field groups the report once) with the
// selected group's order below the groups; leaving it puts the groups' fields first among the fields to display, and
// Next without groups goes on to the record filter page. The Group Expert shows it as a child dialog over a list of
// its own, where a field may group the report twice and each group has its two section settings, which "Options..."
// changes in the group options sheet.
#pragma once

#include "designer/wizard/WizardInfo.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/wizard/VWizardChoicePage.h"

#include <memory>
#include <vector>

namespace zentyr {
class RDReportDocument;
}

namespace zentyr::ui {

/// A group's two section settings, as the group options sheet edits them.
struct GroupSectionSettings
{
    bool repeatHeader = false;
    bool keepTogether = false;
};

using WizardGroups = std::vector<std::unique_ptr<GroupWizardInfo>>;

class VWizardGroupPage final : public VWizardChoicePage
{
public:
    /// The wizard's form, over the choices' groups.
    explicit VWizardGroupPage(VWizardSheet& sheet);
    /// The Group Expert's form: the groups and their section settings, kept in step.
    VWizardGroupPage(RDReportDocument& document, WizardGroups& groups, std::vector<GroupSectionSettings>& settings);
    ~VWizardGroupPage() override;

    /// Adds the field of the left tree's item as a group at the index, or at the end; false for an item that names
    /// no field, or in the wizard a field that already groups the report.
    bool addField(HTREEITEM item, int index = -1);

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    LRESULT nextPage() override;
    void storeChoices() override;
    void drop(HWND source, HTREEITEM item, HTREEITEM target, bool onDestination) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool isWizardForm() const { return m_settings == nullptr; }
    WizardGroups& groups() const;
    int selectedGroup() const;
    int depthOf(HTREEITEM item) const;
    void rebuildGroupTree(int selected);
    void updateSortCombo();
    void updateButtons();
    void addSelected();
    void addAll(HTREEITEM first);
    void remove(int index);
    void move(int from, int to);
    void editOptions();
    void browse();
    void showMenu(POINT screen);

    RDReportDocument& m_document;
    WizardGroups* m_groups;
    std::vector<GroupSectionSettings>* m_settings;
    VFieldTreeBuilder m_builder;
    VLazyTreeCtrl m_available;
    CSImageButton m_up;
    CSImageButton m_down;
    /// The child dialog of the Group Expert lays its controls out itself, from the size it was made at.
    SIZE m_initialSize{};
    bool m_filling = false;
};

} // namespace zentyr::ui
