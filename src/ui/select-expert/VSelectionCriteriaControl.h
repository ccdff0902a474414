// The operator and value controls of one field's condition, run inside a window that belongs to someone else: a page
// that lists the fields of a selection and shows the condition of the chosen one below the list. It is the Select
// Expert's editing without the dialog around it: the host owns the window and its controls (the operator combo, the
// period combo, the two value combos, the value list with Add and Remove, and the "And" label), and decides when a
// condition is shown, read and written back (`replaceFieldCondition`).
//
//     VSelectionCriteriaControl criteria(page);
//     criteria.attachControls(page);                 // once the page's window exists
//     criteria.collectFields(fields, edit);          // the fields that the formula tests
//     criteria.setUpForCondition(condition); criteria.fillOperatorCombo(condition); criteria.fillPeriodCombo();
//     criteria.setVisibility(&condition); criteria.fillValues(condition);
//     ...
//     criteria.readValues(condition); replaceFieldCondition(edit, condition);
//
// A condition whose operator the list does not offer ("formula:", and the pattern and prefix tests over a list) is
// shown with no operator chosen, and reading it makes it the field's own text, so that writing it back keeps the
// field's tests as the user wrote them.
#pragma once

#include "fields/FieldUse.h"
#include "records/selection/FieldCondition.h"
#include "ui/controls/values/VFieldValueComboBox.h"
#include "ui/controls/values/VFieldValueList.h"
#include "ui/controls/values/ValueControlAttachments.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldManager;
class RDReportDefinition;
struct SelectionFormulaEdit;
} // namespace zentyr

namespace zentyr::ui {

/// The ids of the host's controls.
inline constexpr int criteriaOperator = 4402;
inline constexpr int criteriaPeriod = 4403;
inline constexpr int criteriaFirstValue = 4404;
inline constexpr int criteriaSecondValue = 4405;
inline constexpr int criteriaValueList = 4406;
inline constexpr int criteriaAnd = 4410;
inline constexpr int criteriaAdd = 1065;
inline constexpr int criteriaRemove = 1066;

class VSelectionCriteriaControl
{
public:
    VSelectionCriteriaControl(HWND host, RDReportDefinition& report);
    virtual ~VSelectionCriteriaControl();

    /// The fields that the formula tests, each with a use, as the Select Expert collects them.
    virtual void collectFields(RDFieldManager& fields, SelectionFormulaEdit& edit);
    virtual void addField(RDFieldDefinition& field);
    virtual void releaseFields() { m_fields.clear(); }
    /// Without a condition every control is hidden.
    virtual void setVisibility(const FieldCondition* condition);
    virtual void fillValues(const FieldCondition& condition);
    virtual Status attachControls(HWND dialog);

    const std::vector<FieldUse>& fields() const { return m_fields; }
    /// The page that owns the controls.
    HWND host() const { return m_host; }

    void fillOperatorCombo(const FieldCondition& condition);
    void fillPeriodCombo();
    void setUpForCondition(const FieldCondition& condition);
    void setValueField(const FieldCondition& condition);
    bool valueSourceEmpty(bool flag) const;
    void updateListButtons();
    void reset();
    ConditionOperator operatorFromCombo() const;
    int comboIndexOfOperator(ConditionOperator test) const;
    void readValues(FieldCondition& condition);
    void addToList(bool fromEdit);
    void removeFromList();
    /// True when the key was used: Return adds the typed value to a list, Delete takes the selected one out.
    bool handleEnter();
    bool handleDelete();

    /// Set by the host page while it fills the lists of an opened combo box.
    std::int32_t dropDownFlag = 0;

private:
    HWND item(int id) const { return GetDlgItem(m_dialog, id); }
    std::wstring itemText(int id) const;
    bool isListOperator() const;

    HWND m_host;
    HWND m_dialog = nullptr;
    RDReportDefinition& m_report;
    std::vector<FieldUse> m_fields;
    std::unique_ptr<VFieldValueList> m_values;
    SelectionFormulaEdit* m_edit = nullptr;
    std::vector<std::wstring> m_periods;
    ValueControlAttachments m_attachments;
    VFieldValueComboBox m_firstValue;
    VFieldValueComboBox m_secondValue;
};

} // namespace zentyr::ui
