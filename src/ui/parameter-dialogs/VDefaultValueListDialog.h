// The Set Default Values dialogs whose values are typed or browsed beside the list, over the database values of a
// field that the user chooses.
#pragma once

#include "ui/parameter-dialogs/VDefaultValuesDialogBase.h"
#include "ui/controls/lists/VTableComboBox.h"
#include <memory>
#include <string>

namespace zentyr::ui {

class VFieldValueList;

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

} // namespace zentyr::ui
