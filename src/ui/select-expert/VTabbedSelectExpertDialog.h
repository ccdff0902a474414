// The Select Expert with one tab a field: the fields whose tests the formula holds, and last "<New>", which asks for
// another field. Picking a tab first accepts the condition of the tab shown; a condition that does not compile keeps
// its tab.
#pragma once

#include "ui/select-expert/VSelectExpertDialog.h"

namespace zentyr::ui {

class VTabbedSelectExpertDialog : public VSelectExpertDialog
{
public:
    /// `fieldAdded`, when given, is cleared as the dialog opens and set when a tab is added.
    VTabbedSelectExpertDialog(HWND parent, RDReportDefinition& report, unsigned templateId, bool* fieldAdded,
                              RDFieldDefinition* firstField);

protected:
    bool addFieldTab(RDFieldDefinition* field, bool select) override;
    bool newField() override;
    void deleteField() override;
    void afterTabChange() override { selectTabInControl(); }
    void rebuildFromFormula() override;
    bool takeFormulaDisplay() override;
    void initialise() override;
    void formulaDisplayFocused() override;
    void editInFormulaWorkshop() override;

    unsigned getTabControlId() const override;
    const unsigned* getTabStaticIds() const override;
    const unsigned* getTabButtonIds() const override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    void setUpTabControl();
    void selectTabInControl();
    /// Gives every field without a tab its tab, before "<New>"; with `select`, selects and shows the current one.
    void relabelTabs(bool select);
    /// Clears the tab control's selection: no field is shown.
    void clearTabSelection();

private:
    void onTabChange();
    HWND tabs() const;
    int tabCount() const;

    bool* m_fieldAdded;
};

} // namespace zentyr::ui
