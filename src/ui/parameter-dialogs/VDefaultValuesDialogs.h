// Set Default Values: the dialogs that edit a parameter's pick list while the parameter field dialog is open. The
// base keeps the list of default values with their descriptions, the Display, Order and Order based on options, the
// arrows that move a value, Set Description, Import and Export. `VDefaultValuesDialog` adds the entry of number,
// currency and string values, the values offered beside the list, the edit mask and the range or length limits;
// `VBooleanDefaultValuesDialog` edits the two values of a Boolean parameter.
//
//     VDefaultValuesDialog dialog(parent, ValueType::number);
//     dialog.setPickList(pickList);
//     dialog.limits = {...};
//     if (dialog.doModal() == IDOK) pickList = dialog.pickList();
//
// Each list row carries its own entry; the pick list is collected from the rows on OK, sorted by its order.
#pragma once

#include "fields/kinds/ParameterOptions.h"
#include "parameters/CPickList.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/lists/VTableComboBox.h"
#include "ui/controls/masked/CSMaskedEdit.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/ControlBindings.h"
#include "ui/parameter-dialogs/ParameterPickers.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr::ui {

class VFieldValueList;

class VDefaultValuesDialogBase : public CSDialog
{
public:
    /// The parameter field dialog's mode: 1 create, 2 edit; 0 shows the values without letting them change.
    enum class Mode { view = 0, create = 1, edit = 2 };

    VDefaultValuesDialogBase(unsigned templateId, HWND parent, ValueType type);

    void setPickList(const CPickList& list) { m_pickList = list; }
    const CPickList& pickList() const { return m_pickList; }
    void setMode(Mode mode) { m_mode = mode; }
    void setParameterKind(ParameterType kind) { m_kind = kind; }

    /// The default values as the list shows them, row by row.
    const std::vector<CPromptValueData>& rows() const { return m_rows; }

protected:
    BOOL onInitDialog() override;
    /// The Display, Order and Based On choices.
    Status doDataExchange(DataExchange& exchange) override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    virtual void onCommand(int id, int code);
    virtual void updateButtons();
    virtual void disableWhenNotEditable();
    /// Whether a pick-list entry is shown when the dialog opens.
    virtual bool showsEntry(const CPromptValueData&) const { return true; }

    bool isEditable() const { return m_mode != Mode::view && m_kind != ParameterType::command; }
    Mode mode() const { return m_mode; }
    ValueType valueType() const { return m_type; }
    ParameterType parameterKind() const { return m_kind; }
    /// The entry takes the place of a row with the same text, or is appended; it is selected.
    void addValueItem(CPromptValueData entry);
    void removeRow(int row);
    void collectPickList();
    int selectedRow() const;
    int askOrTell(StringId text, UINT buttons);

private:
    void fillOptionCombos();
    void fillValueList();
    std::wstring displayText(const CPromptValueData& entry) const;
    void refreshRow(int row);
    void moveSelected(int by);
    void onSetDescription();
    void onImportExport(bool importing);
    void selectOptionsFromPickList();

    ValueType m_type;
    Mode m_mode = Mode::create;
    ParameterType m_kind = ParameterType::report;
    CPickList m_pickList;
    BoundControls<CPickList> m_options;
    std::vector<CPromptValueData> m_rows;
    int m_tabPosition = 0; ///< dialog units
    CSImageButton m_moveUp, m_moveDown;
};

/// The dialogs whose values are typed or browsed beside the list: ">" and ">>" add the entered and the offered values,
/// "<" and "<<" take values back to the offered ones, and the limits that every value must respect are checked on OK.
/// Constructing one installs the masked edit's messages.
class VDefaultValueListDialog : public VDefaultValuesDialogBase
{
public:
    VDefaultValueListDialog(HWND parent, ValueType type);
    ~VDefaultValueListDialog() override;

    /// The report whose database values are offered; without one the browse combos stay empty.
    void setReport(RDReportDefinition* report) { m_report = report; }

    /// In and out: the database field whose values are offered, by its qualified name; empty for none.
    std::wstring browseFieldName;

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    void onCommand(int id, int code) override;
    void updateButtons() override;
    void disableWhenNotEditable() override;

    /// Whether the limit box or a mask restricts the values.
    virtual bool masksOrLimits() const = 0;
    /// Reads and checks the limits; false after the message, with the focus on the control at fault.
    virtual bool validateOptions() = 0;
    /// ">": adds the value entered, or tells why not.
    virtual void addEntered() = 0;
    /// ">>": adds the offered value of the row, checked without messages while the values are restricted.
    virtual bool addOffered(int row) = 0;
    /// On OK: whether a value of the list passes the restrictions.
    virtual bool keepsValue(const CPromptValueData& entry) = 0;
    /// "<": offers a removed value again, unless it is offered already, and selects it.
    virtual void offer(const CPromptValueData& entry) = 0;
    /// Where the focus returns after an arrow.
    virtual int valueControl() const = 0;
    /// Shows the values read of the browse field, in their order, one line each.
    virtual void fillBrowseValues(VFieldValueList& values);

private:
    void setUpBrowsing();
    void readBrowseValues();
    void addAllOffered();
    void removeSelected();
    void removeAll();

    RDReportDefinition* m_report = nullptr;
    VTableComboBox m_tables;
    VFieldComboBox m_fields;
    std::unique_ptr<VFieldValueList> m_browseValues;
};

/// Number, currency and string parameters.
class VDefaultValuesDialog final : public VDefaultValueListDialog
{
public:
    VDefaultValuesDialog(HWND parent, ValueType type);

    /// The value type that the parameter was given: a query or stored procedure parameter of an integer type is
    /// edited as a number and its values are written as its own type.
    void setUnmappedType(ValueType type) { m_unmappedType = type; }

    /// In and out: the limit flag, and the minimum and maximum (lengths for strings).
    bool isLimited = false;
    double minimum = 0;
    double maximum = 0;
    std::wstring editMask;

protected:
    BOOL onInitDialog() override;
    void onCommand(int id, int code) override;
    void disableWhenNotEditable() override;
    bool showsEntry(const CPromptValueData& entry) const override;
    bool masksOrLimits() const override;
    bool validateOptions() override;
    void addEntered() override;
    bool addOffered(int row) override;
    bool keepsValue(const CPromptValueData& entry) override;
    void offer(const CPromptValueData& entry) override;
    int valueControl() const override;

private:
    bool isString() const { return valueType() == ValueType::string; }
    ValueType textType() const;
    void applyMaskState();
    void enableLimits();
    void handLimitsToEdit();
    bool withinLimits(const std::wstring& text) const;
    /// The value that may be added, or false after its message.
    bool validateValue(std::wstring& text, bool withMessages);
    bool addValue(std::wstring text, bool withMessages);

    CSMaskedEdit m_valueEdit;
    ValueType m_unmappedType = ValueType::number;
};

/// Date, time and date-time parameters: the value and the start and end of the allowed range are picked.
class VDateTimeDefaultValuesDialog final : public VDefaultValueListDialog
{
public:
    VDateTimeDefaultValuesDialog(HWND parent, ValueType type);

    /// In and out: the limit flag and the date, time and date-time limits; after OK every limit is -1 while the range
    /// is not limited.
    ParameterLimits limits;

protected:
    BOOL onInitDialog() override;
    void onCommand(int id, int code) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void disableWhenNotEditable() override;
    bool showsEntry(const CPromptValueData& entry) const override;
    bool masksOrLimits() const override;
    bool validateOptions() override;
    void addEntered() override;
    bool addOffered(int row) override;
    bool keepsValue(const CPromptValueData& entry) override;
    void offer(const CPromptValueData& entry) override;
    int valueControl() const override;
    void fillBrowseValues(VFieldValueList& values) override;

private:
    void layOutPickers();
    void showLimits();
    void enableLimits();
    /// The limits as the pickers show them.
    ParameterLimits readLimits() const;
    /// The moment of a value: a time on the day that times are shown on, a date at midnight.
    DateTime momentOf(const CPromptValueData& entry) const;
    bool validateValue(const DateTime& value, bool withMessages);
    bool addValue(const DateTime& value, bool withMessages);
    void onPickerChange(int id);

    ParameterPickers m_pickers;
    /// The moment of each offered value, row by row.
    std::vector<DateTime> m_offered;
};

class VBooleanDefaultValuesDialog final : public VDefaultValuesDialogBase
{
public:
    explicit VBooleanDefaultValuesDialog(HWND parent);

protected:
    void onOK() override;
    void disableWhenNotEditable() override;
};

/// What Define Description shows: the value chosen, and its description.
struct DescribedValue
{
    std::wstring value;
    std::wstring description;
};

/// Define Description: the description of one of the default values.
class VValueDescriptionDialog final : public CSDialog
{
public:
    VValueDescriptionDialog(HWND parent, ValueType type, std::vector<std::wstring> values, int chosen,
                            std::wstring description);

    /// After OK: the value's row in the list given, or -1, and the description.
    int chosenIndex() const { return m_chosen; }
    const std::wstring& description() const { return m_entry.description; }

protected:
    Status doDataExchange(DataExchange& exchange) override;
    void onOK() override;

private:
    ValueType m_type;
    std::vector<std::wstring> m_values;
    int m_chosen;
    DescribedValue m_entry;
    BoundControls<DescribedValue> m_controls;
};

} // namespace zentyr::ui
