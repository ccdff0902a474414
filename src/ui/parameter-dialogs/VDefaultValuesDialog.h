// Set Default Values of a number, currency or string parameter: the values typed through the edit mask or offered
// beside the list, and the range or length limits that they keep.
//
//     VDefaultValuesDialog dialog(parent, ValueType::number);
//     dialog.setPickList(pickList);
//     dialog.isLimited = true;
//     if (dialog.doModal() == IDOK) pickList = dialog.pickList();
#pragma once

#include "ui/parameter-dialogs/VDefaultValueListDialog.h"
#include "ui/controls/masked/CSMaskedEdit.h"
#include <string>

namespace zentyr::ui {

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

} // namespace zentyr::ui
