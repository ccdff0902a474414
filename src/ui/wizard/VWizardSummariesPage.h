// The wizard's summaries page: the report's fields on the left, and on the right each group as a folder (each inside
// the one before) holding the summaries shown for it, which are wanted for the whole report too. ">" adds the selected
// field's summary after the selected one (a sum of a number, a count of a memo, else a maximum), ">>" every field's,
// "<" and "<<" take summaries away, up and down move the selected one a place, across groups too, and summaries are
// dragged as fields are on the fields page. Below the tree the selected summary's operation is chosen, with its second
// field or its N or P. Every change is in the choices at once.
//
// The first time it is shown, each group without summaries gets a sum of every number displayed. Leaving it drops a
// group's summary that repeats an earlier one; Next without any summary goes on to the record filter page.
#pragma once

#include "fields/FieldList.h"
#include "fields/SummaryOperation.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/wizard/VWizardChoicePage.h"

#include <vector>

namespace zentyr {
class GroupWizardInfo;
class SummaryWizardInfo;
} // namespace zentyr

namespace zentyr::ui {

class VWizardSummariesPage final : public VWizardChoicePage
{
public:
    explicit VWizardSummariesPage(VWizardSheet& sheet);
    ~VWizardSummariesPage() override;

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    LRESULT nextPage() override;
    void storeChoices() override;
    void beginDrag(HWND tree, HTREEITEM item) override;
    void drop(HWND source, HTREEITEM item, HTREEITEM target, bool onDestination) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// A row of the right tree, depth first: a group's folder (summary -1) or one of its summaries.
    struct Row
    {
        HTREEITEM item;
        int group;
        int summary;
    };
    /// Where a summary goes: before the summary at `index` of the group.
    struct Place
    {
        int group;
        int index;
    };

    void addDefaultSummaries();
    const Row* rowOf(HTREEITEM item) const;
    const Row* selectedRow() const;
    /// Where a summary dropped on the item goes; null for the end of the last group.
    Place placeAt(HTREEITEM item) const;
    SummaryWizardInfo* summaryAt(const Row& row) const;
    bool addField(HTREEITEM available, Place place);
    void addSelected();
    void addAll(HTREEITEM first, int group);
    void removeSummary(const Row& row);
    /// Moves the row's summary to the place, and selects it there.
    void moveSummary(const Row& row, Place place);
    void rebuildTree(int selectedRow);
    void showDetails();
    void fillSecondFieldCombo();
    void setOperation(SummaryOperation operation);
    void setSecondField(int entry);
    void commitParameter();
    void updateButtons();
    void dropRepeatedSummaries();

    VFieldTreeBuilder m_builder;
    VLazyTreeCtrl m_available;
    CSImageButton m_up;
    CSImageButton m_down;
    std::vector<Row> m_rows;
    /// The second field combo's entries: the headings and the numbers under them.
    FieldList m_secondFields;
    int m_lastSecondEntry = -1;
    SummaryWizardInfo* m_editedSummary = nullptr;
    bool m_defaultsGiven = false;
    bool m_filling = false;
};

} // namespace zentyr::ui
