// The Select Expert's editing of one selection formula: each field that the formula tests is one entry, shown as an
// operator and its values. Every accepted change of an entry is written into the formula's text at once
// (SelectionFormulaEdit.h), so that the formula is always formula text; a test that no operator can say is shown as
// "formula:" with its own text, and the whole text can be seen and edited in the formula display.
//
// The class is abstract. Its host supplies the formula and the analysed tree that it works on, and may change how a
// field's condition is collected; the tabbed class (VTabbedSelectExpertDialog.h) shows the entries as tabs, and the
// record and group selection expert (VRecordGroupSelectExpertDialog.h) keeps two formulas. The dialog changes the
// host's formula directly; the host makes the final text a command of the report's.
//
// The entry shown is the current one (-1 for none: the formula display has the focus). Its condition is held while it
// is edited and goes when it is accepted; a condition that does not compile keeps the dialog on it with the compile
// error shown and the focus on its value.
#pragma once

#include "fields/FieldUse.h"
#include "formula/syntax/FLParseNode.h"
#include "records/selection/FieldCondition.h"
#include "records/selection/SelectionFormulaEdit.h"
#include "ui/controls/values/VFieldValueComboBox.h"
#include "ui/controls/values/VFieldValueList.h"
#include "ui/controls/values/ValueControlAttachments.h"
#include "ui/dialogs/CSDialog.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldDefinition;
class RDFieldManager;
class RDFormulaFieldDefinitionBase;
class RDReportDefinition;
} // namespace zentyr

namespace zentyr::ui {

/// Sent to itself when the formula display takes the focus.
inline constexpr UINT formulaDisplayFocusedMessage = WM_USER + 1554;
/// Posted when the operator list has closed, to move the focus on once the list is gone.
inline constexpr UINT operatorListClosedMessage = WM_USER + 2542;

class VSelectExpertDialog : public CSDialog
{
public:
    VSelectExpertDialog(HWND parent, RDReportDefinition& report, unsigned templateId, RDFieldDefinition* firstField);
    ~VSelectExpertDialog() override;

    /// The fields of the entries, in order.
    const std::vector<FieldUse>& tabFields() const { return m_tabFields; }
    int currentTab() const { return m_currentTab; }
    ConditionOperator shownOperator() const { return m_operator; }

protected:
    // What a host must or may supply.
    virtual RDFormulaFieldDefinitionBase& formulaOfCurrentSet() = 0;
    virtual NodePtr& treeOfCurrentSet() = 0;
    virtual RDFormulaFieldDefinitionBase& formulaForField(const RDFieldDefinition&) { return formulaOfCurrentSet(); }
    virtual NodePtr& treeForField(const RDFieldDefinition&) { return treeOfCurrentSet(); }
    /// Folds the current tree.
    virtual void prepareTrees();
    /// Adds the field to the entries when the current formula tests it, or anyway; whether it was added.
    virtual bool addFieldCondition(RDFieldDefinition& field, bool takeAnyway);
    /// The current formula analysed; false when it cannot be parsed.
    virtual bool ensureTrees();
    /// Whether the record selection's rules choose the fields (a group selection also offers summaries).
    virtual bool isRecordLevel() const { return true; }

    // The steps of the dialog, which the tabbed class and the hosts extend.
    virtual bool addFieldTab(RDFieldDefinition* field, bool select);
    virtual bool newField() { return false; }
    virtual void deleteField();
    virtual void afterTabChange() {}
    virtual void rebuildFromFormula();
    virtual bool takeFormulaDisplay();
    virtual void initialise();
    virtual void formulaDisplayFocused() {}
    virtual void editInFormulaWorkshop();
    virtual void showCurrentTab();
    virtual bool acceptCurrentTab();
    virtual void setVisibility();

    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    /// An edit over the formula and tree of a set; `finishEdit` gives the tree back to its slot.
    SelectionFormulaEdit beginEdit(RDFormulaFieldDefinitionBase& formula, NodePtr& tree, bool recordLevel);
    void finishEdit(SelectionFormulaEdit& edit, NodePtr& tree);

    void populateTabs();
    void layOut();
    void showFormula(bool show);
    bool applyFormulaDisplay();
    void moveFocus();
    void updateOK();
    void selectShownOperator();
    void setTabFieldsCurrent(int tab) { m_currentTab = tab; }
    void setFormulaDisplay(const std::wstring& text);
    bool hasValidCurrentTab() const;
    /// Appends the field, with a use of it, as the last entry.
    void appendTabField(RDFieldDefinition& field) { m_tabFields.emplace_back(&field); }
    void removeTabField(int tab);
    std::vector<FieldUse>& tabFieldList() { return m_tabFields; }
    RDReportDefinition& report() const { return m_report; }
    RDFieldManager& fieldManager() const { return m_fieldManager; }
    RDFieldDefinition* firstField() const { return m_firstField; }

private:
    void measureLayout();
    void showFormulaAreaControls(bool show);
    void showCompositeState(bool show);
    void resetValueControls();
    void setUpValueControls();
    void fillOperatorCombo();
    void fillPeriodCombo();
    void fillValues();
    void readValues(FieldCondition& condition);
    FieldBound valueOfText(const std::wstring& text) const;
    void onOperatorChange();
    void onValueComboNotification(int id, int code);
    void browse();
    void insertBrowsedValue(int target, const std::wstring& text);
    ConditionOperator operatorFromCombo() const;
    void show(int id, bool visible) const;
    std::wstring itemText(int id) const;

    RDReportDefinition& m_report;
    RDFieldManager& m_fieldManager;
    RDFieldDefinition* m_firstField;
    const RDFieldDefinition* m_valueListField = nullptr;
    ConditionOperator m_operator = ConditionOperator::anyValue;
    ConditionOperator m_previousOperator = ConditionOperator::anyValue;
    /// The value control that the next Browse fills, or 0.
    int m_browseTarget = 0;
    bool m_browsing = false;
    std::vector<std::wstring> m_periods;
    ValueControlAttachments m_attachments;
    VFieldValueComboBox m_firstValue;
    VFieldValueComboBox m_secondValue;
    VFieldValueList m_valueSource;
    bool m_stringField = false;
    bool m_formulaShown = false;
    std::optional<FieldCondition> m_condition;
    /// The current field's tests as written in the formula.
    std::optional<std::wstring> m_fieldText;
    /// The field text as the condition was shown.
    std::optional<std::wstring> m_shownFieldText;
    std::vector<FieldUse> m_tabFields;
    int m_currentTab = -1;
    bool m_singleField = true;
    int m_width = 0;
    int m_heightWithFormula = 0;
    int m_heightWithoutFormula = 0;
};

} // namespace zentyr::ui
