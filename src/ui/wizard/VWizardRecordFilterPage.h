// The wizard's record filter page: the report's fields on the left, the fields that filter its records on the right,
// and below them the selected field's condition in the select expert's criteria controls. The page keeps no filter of
// its own: it reads its rows from the report's record selection formula as it is shown, and writes each row back into
// the formula as it is left, so that the report that the wizard makes reads only the records chosen. A row taken away
// takes its field's tests out of the formula at once.
//
// A field's tests that the criteria controls cannot show are written back as they were read. Back goes to the page
// before the filter that the choices lead through.
#pragma once

#include "fields/FieldUse.h"
#include "records/selection/FieldCondition.h"
#include "records/selection/SelectionFormulaEdit.h"
#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/select-expert/VSelectionCriteriaControl.h"
#include "ui/wizard/VWizardChoicePage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr::ui {

class VWizardRecordFilterPage final : public VWizardChoicePage
{
public:
    explicit VWizardRecordFilterPage(VWizardSheet& sheet);
    ~VWizardRecordFilterPage() override;

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    bool onQueryCancel() override;
    LRESULT previousPage() override;
    void storeChoices() override;
    void drop(HWND source, HTREEITEM item, HTREEITEM target, bool onDestination) override;
    bool preTranslateMessage(MSG& message) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// A filter field: its hold, its condition, and the text of its tests as they were read.
    struct Row
    {
        FieldHold field;
        FieldCondition condition;
        std::optional<std::wstring> testsText;
    };

    void loadRows();
    /// Writes the row's condition into the formula, which is read again.
    void writeBack(Row& row);
    bool addField(HTREEITEM available, int index = -1);
    void addSelected();
    void removeRow(int index);
    void moveRow(int from, int to);
    int selectedRow() const;
    void rebuildTree(int selected);
    void showSelectedRow();
    void keepEdits();
    void operatorChanged();
    void updateButtons();

    VFieldTreeBuilder m_builder;
    VLazyTreeCtrl m_available;
    CSTreeCtrl m_filterTree;
    VSelectionCriteriaControl m_criteria;
    SelectionFormulaEdit m_edit;
    std::vector<std::unique_ptr<Row>> m_rows;
    Row* m_current = nullptr;
    bool m_active = false;
    bool m_filling = false;
};

} // namespace zentyr::ui
