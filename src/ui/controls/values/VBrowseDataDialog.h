// The Browse Data dialog: the sorted distinct values of a field, read from its database, with the field's type above
// them. It shows the values, or lets the user choose one to paste.
//
//     ValueBytes chosen;
//     if (browseFieldData(dialog, fields, field, &chosen)) paste(chosen);
//     browseFieldData(dialog, fields, field, nullptr); // only shows them
//     browseItemData(dialog, fields, listItem, nullptr); // the field of a field list's item
#pragma once

#include "fields/FieldList.h"
#include "support/Status.h"
#include "ui/controls/values/BrowseDataIds.h"
#include "ui/controls/values/VFieldValueList.h"
#include "ui/dialogs/CSResizeDialog.h"

#include <string>

namespace zentyr::ui::BrowseDataText {

DEFINE_STRING(stringTypeLine, 16696, "Type: %1s\nLength: %2l");
DEFINE_STRING(typeLine, 16697, "Type: %1s");
DEFINE_STRING(memoType, 16698, "Memo");
DEFINE_STRING(timeType, 16699, "Time");
DEFINE_STRING(dateType, 16700, "Date");
DEFINE_STRING(booleanType, 16701, "Boolean");
DEFINE_STRING(currencyType, 16702, "Currency");
DEFINE_STRING(numberType, 16703, "Number");
DEFINE_STRING(stringType, 16704, "String");
DEFINE_STRING(dateTimeType, 17211, "DateTime");

} // namespace zentyr::ui::BrowseDataText

namespace zentyr::ui {

class VBrowseDataDialog : public CSResizeDialog
{
public:
    /// `chosen` is the entry selected on opening, and the one chosen once the dialog ends with OK. Template 0 is the
    /// one with OK, Cancel and Help.
    VBrowseDataDialog(HWND parent, const RDFieldDefinition& field, const ValueListItems& values, int& chosen,
                      unsigned templateId = 0);

    /// "Type: String\nLength: 25" and the like, for a field of this type and length in bytes.
    static std::wstring typeLine(ValueType type, std::int32_t length);

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void fillList();
    void enableChoice();
    int selectedEntry() const;

    const ValueListItems& m_values;
    int& m_chosen;
    std::wstring m_typeLine;
    std::wstring m_title;
    unsigned m_template;
    const RDFieldDefinition& m_field;
};

/// True when the dialog ended with OK and an entry was chosen; `value`, when given, then gets a copy of its value. A
/// field that has no values to browse, or whose values could not be read, shows no dialog and gives false.
bool browseFieldData(HWND parent, RDFieldManager& fields, const RDFieldDefinition& field, ValueBytes* value);

/// The same for the field of an item of a field list; a column's field is made first. False for a heading or a table.
bool browseItemData(HWND parent, RDFieldManager& fields, const FieldListItem& item, ValueBytes* value);

} // namespace zentyr::ui
