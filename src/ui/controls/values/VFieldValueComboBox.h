// The value combo box of a condition dialog over a field: its drop-down list fills itself with the field's values
// (VFieldValueList.h) the first time it opens, or when Down is pressed in it while it is still empty, and an entry
// chosen shows its value written out in full.
//
//     VFieldValueComboBox values(attachments, valueId, putBackRemoved | removeOnDeleteKey);
//     values.setValueList(&fieldValues);
#pragma once

#include "ui/controls/values/TMultiValueComboBox.h"
#include "ui/controls/values/VFieldValueList.h"

namespace zentyr::ui {

class VFieldValueComboBox final : public TMultiValueEntryComboBox
{
public:
    using TMultiValueEntryComboBox::TMultiValueEntryComboBox;

    /// The list stays the caller's.
    void setValueList(VFieldValueList* values) { m_values = values; }
    VFieldValueList* valueList() const { return m_values; }

    std::wstring entryText(int entry) const override;
    bool preTranslateMessage(MSG& message) override;

protected:
    void onComboNotification(int code) override;

private:
    void fillWhenEmpty();

    VFieldValueList* m_values = nullptr;
};

} // namespace zentyr::ui
