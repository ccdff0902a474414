// The wizard's fields page: the report's fields on the left, and on the right those that the report displays, in
// their order. ">" and a double click add the selected field at the end (a field already chosen is not added again),
// ">>" every field of the left tree, "<" and "<<" take fields away, the two buttons beside the right tree move the
// selected field up and down, and fields are dragged between and within the trees. The page's list is the working
// copy while it is shown; leaving it writes the list into the choices, with the groups' fields first, and with no
// field it drops the groups chosen before.
//
// Next of a standard report without fields goes on to the report style page; Back with one table goes past the link
// page to the data source page.
#pragma once

#include "fields/FieldRef.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/wizard/VWizardChoicePage.h"

#include <memory>
#include <vector>

namespace zentyr::ui {

class VWizardFieldsPage final : public VWizardChoicePage
{
public:
    explicit VWizardFieldsPage(VWizardSheet& sheet);
    ~VWizardFieldsPage() override;

    /// The chosen fields, in their order.
    std::vector<RDFieldDefinition*> chosenFields() const;

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    LRESULT nextPage() override;
    LRESULT previousPage() override;
    void storeChoices() override;
    void drop(HWND source, HTREEITEM item, HTREEITEM target, bool onDestination) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// Adds the field before the chosen one at `index` (the end for -1); false when it names no field or is chosen.
    bool addField(RDFieldDefinition* field, int index = -1);
    void addSelected();
    void addAll(HTREEITEM first);
    void remove(int index);
    void move(int from, int to);
    int selectedIndex() const;
    int indexOf(HTREEITEM chosenItem) const;
    /// The right tree anew from the list, with the field at `selected` selected.
    void rebuildChosenTree(int selected);
    void updateButtons();
    void browse();

    std::unique_ptr<VFieldTreeBuilder> m_builder;
    std::unique_ptr<VLazyTreeCtrl> m_available;
    CSTreeCtrl m_chosenTree;
    std::vector<FieldRef<>> m_chosen;
    CSImageButton m_up;
    CSImageButton m_down;
    bool m_filling = false;
};

} // namespace zentyr::ui
