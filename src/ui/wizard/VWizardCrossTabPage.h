// The cross-tab wizard's page that defines the cross-tab: the report's fields on the left, and on the right the
// fields that group its columns and its rows (each group nested in the one before, outermost first) and the
// summarized fields of its cells. ">" adds the selected field to a list, "<" takes the selected entry away, up and
// down move it a place. A date, time or boolean group takes its grouping condition from the combo below its tree, and
// may be grouped more than once with different conditions; any other field groups a list once. The selected
// summary's operation is chosen below the summaries, with its second field or its N or P.
//
// The page works on lists of its own while it is shown and writes them into the choices' cross-tab description as it
// is left, dropping a later group of the same field and condition and a later summary of the same text.
#pragma once

#include "fields/FieldList.h"
#include "fields/SummaryOperation.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/wizard/CrossTabLists.h"
#include "ui/wizard/VWizardChoicePage.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace zentyr {
class SummaryWizardInfo;
}

namespace zentyr::ui {

class VWizardCrossTabPage final : public VWizardChoicePage
{
public:
    explicit VWizardCrossTabPage(VWizardSheet& sheet);
    ~VWizardCrossTabPage() override;

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    LRESULT nextPage() override;
    LRESULT previousPage() override;
    void storeChoices() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // A drag from the fields adds a group or a summary where it is dropped; a group or a summary dragged within its
    // tree moves, onto another list becomes one of its entries, and dropped anywhere else goes.
    bool canStartDrag(HWND tree, HTREEITEM item) const override;
    bool isDropTree(HWND tree) const override;
    void clearDropMarks() override;
    void markDropPlace(HWND tree, POINT screen) override;
    void showDragCursor(HWND source, HWND under) override;
    void dropOnto(HWND source, HTREEITEM item, HWND under, POINT screen) override;

private:
    using Groups = CrossTabLists::Groups;

    Groups& groupsOf(int tree) { return tree == crossTabRowsTreeId() ? m_lists.rows() : m_lists.columns(); }
    static int crossTabRowsTreeId();
    /// The depth of the tree's selected item, which is its group's place in the list; -1 without one.
    int selectedGroup(int tree) const;
    int selectedSummary() const;
    SummaryWizardInfo* currentSummary() const;

    void addGroups(int tree);
    void addSummary();
    /// Inserts the field of each chosen available item; `insert` answers whether the field went in.
    void addSelected(const std::function<bool(RDFieldDefinition*)>& insert);
    /// A group of the field in the list at the place (-1 the end); false when the list may not have it.
    bool insertGroup(int tree, RDFieldDefinition* field, int at);
    void insertSummary(RDFieldDefinition* field, int at);
    /// The entry that an item of a result tree stands for: its depth in a group tree, its place in the summaries.
    int entryOf(HWND tree, HTREEITEM item) const;
    void removeSelected(int tree);
    void moveSelected(int tree, int by);

    void refillGroupTree(int tree, int selected);
    void refillSummaryTree(int selected);
    void showCondition(int tree);
    void setCondition(int tree);
    void fillSecondFieldCombo();
    void showSummary();
    void setOperation(SummaryOperation operation);
    void setSecondField(int entry);
    void commitParameter();
    void updateButtons();
    void clearLists();

    VFieldTreeBuilder m_builder;
    VLazyTreeCtrl m_available;
    std::array<CSImageButton, 6> m_arrows;
    CrossTabLists m_lists;
    FieldList m_secondFields;
    int m_lastSecondEntry = -1;
    /// The lists hold the description's groups and summaries while the page is shown.
    bool m_loaded = false;
    bool m_filling = false;
    /// Set only while the page opens every item of a group tree after filling it: the user opens and closes none.
    bool m_expanding = false;
};

} // namespace zentyr::ui
