// The Cross-Tab Expert's first tab: the available fields at the left, and the column groups, the row groups and the
// summarized fields that the cross-tab is made of. The page edits the lists of its own and writes them into the
// expert's working description when it is committed; the description is the caller's.
//
//     VCrossTabPage page(sheet);
//     page.setReportDefinition(&report);  page.setDescription(&description);
//     page.create();  ...  page.commit();
#pragma once

#include "fields/FieldList.h"
#include "fields/FieldUse.h"
#include "fields/RDFieldDefinition.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/controls/tree/DragSourceTreeCtrl.h"
#include "ui/formula-expert/VChosenFieldsListBox.h"
#include "ui/dialogs/VWizardPageDialog.h"

#include <memory>
#include <optional>
#include <vector>

namespace zentyr {
class RDFieldManager;
class RDReportDefinition;
} // namespace zentyr

namespace zentyr::ui {

/// An entry of one of the page's three lists: a row or column group, or a summarized field.
struct VCrossTabListItem
{
    // Of a group:
    std::optional<RDGroupOptions> groupOptions;
    std::int32_t colour = noDescriptionColour;
    std::wstring alias;
    std::int32_t groupValue = 0;
    // Of a summarized field, whose fields the entry keeps in use while it lives:
    FieldUse field;
    SummaryOperation operation = SummaryOperation::sum;
    std::uint16_t parameter = 0;
    FieldUse secondField;
    CrossTabPercentage percentage = CrossTabPercentage::none;
    std::uint16_t percentageOf = 0;

    bool isGroup() const { return groupOptions.has_value(); }
    /// The group's condition field, or the summarized field.
    RDFieldDefinition* itemField() const { return isGroup() ? groupOptions->getConditionField() : field.get(); }
    /// The field's display name; a summarized field's in its summary form ("Sum of Orders.Amount").
    std::wstring displayText() const;
};

class VCrossTabPage final : public VWizardPageDialog
{
public:
    enum class List { columns, rows, summaries };
    using Items = std::vector<std::unique_ptr<VCrossTabListItem>>;

    /// `sheet` is the expert, whose OK button the page enables.
    explicit VCrossTabPage(HWND sheet);
    ~VCrossTabPage() override;

    /// Also takes the definition's field manager.
    void setReportDefinition(RDReportDefinition* report);
    void setDescription(VCrossTabDescription* description) { m_description = description; }

    /// The lists into the description; the first failure is shown and ends the commit.
    Status commit();
    /// The description into the lists.
    void fill();

    const Items& items(List list) const { return m_items[static_cast<int>(list)]; }

protected:
    BOOL onInitDialog() override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    Items& itemsOf(List list) { return m_items[static_cast<int>(list)]; }
    HWND listWindow(List list) const;
    /// The list that has a selected entry, if any.
    std::optional<List> selectedList() const;
    int selectedIndex(List list) const;
    VCrossTabListItem* selectedListItem() const;
    /// The field of the tree's selection, else of the selected list entry.
    RDFieldDefinition* selectedField() const;
    RDFieldDefinition* treeField(HTREEITEM item) const;
    bool treeItemCarriesField(HTREEITEM item) const;

    void insertEntry(List list, std::unique_ptr<VCrossTabListItem> item, int position);
    std::unique_ptr<VCrossTabListItem> takeEntry(List list, int position);
    void clearLists();
    std::wstring defaultAlias(const RDFieldDefinition& field) const;
    std::unique_ptr<VCrossTabListItem> makeEntryFor(List list, const VCrossTabListItem* from, RDFieldDefinition* field);
    void addSelection(List target);
    void removeSelection();
    void move(List list, int by);
    void selectList(List list, int index);
    void onTreeSelection();
    void updateControls();
    void browseData();
    void newFormula();
    void editFormula();
    void groupOptions(List list);
    void changeSummary();
    void refillTree();
    /// A field of the tree dropped on a list is added to it as by the list's add button.
    void dropField(int listId);
    /// Where a dragged entry may go, by the drag list's answers: a list, whose entry under the point is selected, or
    /// the tree.
    LRESULT answerDrag(const VDragDropListBox::Drag& drag);
    void dropEntry(const VDragDropListBox::Drag& drag);
    std::optional<List> listUnder(POINT screen) const;

    HWND m_sheet;
    RDReportDefinition* m_report = nullptr;
    RDFieldManager* m_fields = nullptr;
    VCrossTabDescription* m_description = nullptr;
    std::unique_ptr<VFieldTreeBuilder> m_builder;
    std::unique_ptr<DragSourceTreeCtrl> m_tree;
    VChosenFieldsListBox m_lists[3];
    /// The list and entry that a drag took, until its drop.
    std::optional<std::pair<List, int>> m_dragged;
    CSImageButton m_moveButtons[6];
    Items m_items[3];
    HTREEITEM m_lastTreeItem = nullptr;
    bool m_initialized = false;
};

} // namespace zentyr::ui
