// The entry of one value of a formula value type: a single value, a range (its operator and one or two values), or an
// array of values or of ranges built in a list with Add, Remove, Up and Down. Dates and times are entered in pickers,
// the Boolean elements of an array by choosing True or False, everything else as text. The formula expert opens it to
// enter a constant of an argument, the custom function properties to edit an argument's default values; read-only,
// it only shows an array's values.
//
//     VSupplyValueDialog dialog(FormulaType::numberRange, nullptr, title, description, false, false, false, parent);
//     if (dialog.doModal() == IDOK)
//         if (std::optional<FormulaExpertValue> value = dialog.takeResult()) use(*value);
#pragma once

#include "formula/FormulaType.h"
#include "formula/text/FormulaExpertValue.h"
#include "framework/Handles.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/VDragDropListBox.h"

#include <optional>
#include <string>
#include <vector>

namespace zentyr::ui {

class VSupplyValueDialog final : public CSResizeDialog
{
public:
    /// The range operators, in the order of the operator list.
    enum class RangeOperator : int {
        equalTo,
        lessThan,
        lessThanOrEqualTo,
        greaterThan,
        greaterThanOrEqualTo,
        betweenIncluding,
        betweenExcluding,
        betweenExcludingLeft,
        betweenExcludingRight,
    };

    /// `initial`, which may be null, is the caller's and is only read.
    VSupplyValueDialog(FormulaType type, const FormulaExpertValue* initial, std::wstring title,
                       std::wstring description, bool caseSensitive, bool rejectDuplicates, bool readOnly, HWND parent);

    /// After OK: the value made, which the caller takes; none when the editors held no value of the type.
    std::optional<FormulaExpertValue> takeResult() { return std::move(m_result); }

    /// The value that the editors hold now, as Add or OK would make it.
    std::optional<FormulaExpertValue> makeValue() const;

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void layOut();
    void setUpPickers();
    void showInitialValue();
    /// Puts a value into the editors: a range's operator and bounds, a date or time into its picker, anything else
    /// as its display text.
    void loadIntoEditors(const FormulaExpertValue& value);
    void setEditor(int which, const FormulaExpertValue& value);
    std::optional<FormulaExpertValue> readEditor(int which) const;
    void onOperatorChange();
    /// The edit shows what it read, in the type's display form.
    void reformatEdit(int id);
    void add();
    void remove();
    void move(int by);
    void takeIntoEditors(int index);
    bool acceptsDrop(const VDragDropListBox::Drag& drag) const;
    void drop(const VDragDropListBox::Drag& drag);
    void updateUpDown();
    void focusFirstEditor();
    int selectedIndex() const;
    void insertValue(int index, FormulaExpertValue value);
    void removeValue(int index);
    RangeOperator chosenOperator() const;
    bool usesSecondValue() const;
    HWND item(int id) const { return GetDlgItem(handle(), id); }

    FormulaType m_type;
    FormulaType m_baseType;
    const FormulaExpertValue* m_initial;
    std::optional<FormulaExpertValue> m_result;
    std::wstring m_title;
    std::wstring m_description;
    bool m_caseSensitive;
    bool m_rejectDuplicates;
    bool m_readOnly;
    bool m_usesPickers = false;
    bool m_isArray = false;
    bool m_isRange = false;
    /// The values of the list's items, in the list's order.
    std::vector<FormulaExpertValue> m_values;
    VDragDropListBox m_valuesList;
    CSImageButton m_up;
    CSImageButton m_down;
    BrushHandle m_shade;
};

} // namespace zentyr::ui
