/*
 * Shows a field's values in a resizable dialog, and in the templates that offer a choice hands the
 * chosen one back. browseFieldData collects the values first, then runs the dialog over them and
 * copies the result out. Dialog and caller share the value list and the `chosen` index by
 * reference, so both must outlive the dialog. A list box row number serves directly as an index
 * into the values, which requires a list box that keeps the order of insertion.
 */
#include "ui/controls/values/VBrowseDataDialog.h"

#include "fields/RDFieldDefinition.h"
#include "formats/valuetext/PlainValueText.h"
#include "framework/WaitCursor.h"
#include "support/strings/StringTable.h"

#include <windowsx.h>

namespace zentyr::ui {
namespace {

namespace Text = BrowseDataText;

constexpr UINT helpCommandMessage = 0x0365;

// Types without a case of their own, such as the integer ones, are shown as Number.
StringId typeNameOf(ValueType type)
{
    switch (type) {
    case ValueType::currency: return Text::currencyType;
    case ValueType::boolean: return Text::booleanType;
    case ValueType::date: return Text::dateType;
    case ValueType::time: return Text::timeType;
    case ValueType::string: return Text::stringType;
    case ValueType::transientMemo:
    case ValueType::persistentMemo: return Text::memoType;
    case ValueType::dateTime: return Text::dateTimeType;
    default: return Text::numberType;
    }
}

bool isBrowsable(const RDFieldDefinition& field)
{
    const FieldKind kind = field.getFieldKind();
    return (kind == FieldKind::database || kind == FieldKind::formula || kind == FieldKind::sqlExpression) &&
           !field.getName().empty();
}

} // namespace

// Template 0 is resolved here as well as for the base class, because later steps compare
// m_template with the real ids to learn which controls exist and whether a choice is offered.
VBrowseDataDialog::VBrowseDataDialog(HWND parent, const RDFieldDefinition& field, const ValueListItems& values,
                                     int& chosen, unsigned templateId)
    : CSResizeDialog(templateId ? templateId : browseDataTemplate, parent),
      m_values(values),
      m_chosen(chosen),
      m_typeLine(typeLine(field.getValueType(), field.getLength())),
      m_title(field.getName()),
      m_template(templateId ? templateId : browseDataTemplate),
      m_field(field)
{}

std::wstring VBrowseDataDialog::typeLine(ValueType type, std::int32_t length)
{
    const std::wstring name = loadString(typeNameOf(type));
    // The length counts bytes of two-byte characters with a terminating null: 52 bytes give 52 / 2
    // - 1 = 25 characters.
    if (type == ValueType::string)
        return formatMessageText(Text::stringTypeLine, name, length / 2 - 1);
    return formatMessageText(Text::typeLine, name);
}

BOOL VBrowseDataDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    HWND dialog = handle();
    SetWindowTextW(dialog, m_title.c_str());
    SetDlgItemTextW(dialog, browseDataTypeLine, m_typeLine.c_str());
    addControl(browseDataList, {1, 1, 0, 0});
    addControl(IDOK, {0, 0, 1, 1});
    // The template that just shows values has no Cancel button, and Help exists in the default
    // template alone, so each is added under its own condition.
    if (m_template != browseDataCloseTemplate)
        addControl(IDCANCEL, {0, 0, 1, 1});
    if (m_template == browseDataTemplate)
        addControl(browseDataHelp, {0, 0, 1, 1});
    addControl(browseDataTypeLine, {0, 0, 0, 0});
    fillList();
    const int tabStop = 8;
    // With a count of 1, the list box repeats the tab stop at every multiple of this distance,
    // given in dialog units.
    SendDlgItemMessageW(dialog, browseDataList, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    SetFocus(GetDlgItem(dialog, browseDataList));
    // FALSE tells Windows that the focus has been set here; TRUE would move it to the dialog's
    // default control.
    return FALSE;
}

// Adds one row for each value and skips none, so that rows and m_values stay in step. For pasting,
// numeric values are written anew from their data; parameter entries and nulls have no such data
// and keep their own text.
void VBrowseDataDialog::fillList()
{
    HWND list = GetDlgItem(handle(), browseDataList);
    const bool reformat = m_template == browseDataPasteTemplate && m_field.isNumericType();
    for (const auto& item : m_values) {
        std::wstring text = item->getText();
        if (reformat && !item->isParameterEntry() && !item->getData().isNull())
            formatValueAsText(m_field.getValueType(), item->getData().get(), text);
        if (text.size() > longestValueText)
            text.resize(longestValueText);
        if (text.empty())
            text = L" ";
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // A starting index outside the list, such as -1, leaves nothing selected.
    if (m_chosen >= 0 && static_cast<std::size_t>(m_chosen) < m_values.size())
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_chosen), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the state of OK has to be set explicitly.
    enableChoice();
}

int VBrowseDataDialog::selectedEntry() const
{
    const auto entry = static_cast<int>(SendDlgItemMessageW(handle(), browseDataList, LB_GETCURSEL, 0, 0));
    return entry >= 0 && static_cast<std::size_t>(entry) < m_values.size() ? entry : -1;
}

void VBrowseDataDialog::enableChoice()
{
    const int entry = selectedEntry();
    // When the dialog just shows values, OK merely closes it and stays enabled; otherwise it needs
    // a selected entry that may be chosen.
    const bool enable = m_template == browseDataCloseTemplate ||
                        (entry >= 0 && m_values[static_cast<std::size_t>(entry)]->isSelectable());
    EnableWindow(GetDlgItem(handle(), IDOK), enable);
}

void VBrowseDataDialog::onOK()
{
    // May store -1 when nothing is selected; browseFieldData then reports that no value was
    // chosen.
    m_chosen = selectedEntry();
    endDialog(IDOK);
}

bool VBrowseDataDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == browseDataList) {
        if (HIWORD(wParam) == LBN_SELCHANGE) {
            enableChoice();
            result = 0;
            return true;
        }
        // A double-click does what OK does, after briefly showing the button pressed. On an entry
        // that cannot be chosen it is consumed and the dialog stays open.
        if (HIWORD(wParam) == LBN_DBLCLK && m_template != browseDataCloseTemplate) {
            const int entry = selectedEntry();
            if (entry >= 0 && m_values[static_cast<std::size_t>(entry)]->isSelectable()) {
                HWND ok = GetDlgItem(handle(), IDOK);
                SendMessageW(ok, BM_SETSTATE, TRUE, 0);
                SendMessageW(ok, BM_SETSTATE, FALSE, 0);
                m_chosen = entry;
                endDialog(IDOK);
            }
            result = 0;
            return true;
        }
    }
    if (message == WM_COMMAND && LOWORD(wParam) == browseDataHelp && HIWORD(wParam) == BN_CLICKED) {
        SendMessageW(handle(), helpCommandMessage, 0, 0);
        result = 0;
        return true;
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

bool browseFieldData(HWND parent, RDFieldManager& fields, const RDFieldDefinition& field, ValueBytes* value)
{
    if (!isBrowsable(field))
        return false;
    ValueListItems values;
    bool collected = false;
    {
        // The block ends the wait cursor before the dialog opens.
        const WaitCursor wait;
        collected = collectFieldValues(parent, fields, field, {.displayText = true}, values);
    }
    if (!collected)
        return false;
    int chosen = -1;
    // Without a place for the value there is nothing to paste, so the template without a choice is
    // used.
    VBrowseDataDialog dialog(parent, field, values, chosen, value ? browseDataPasteTemplate : browseDataCloseTemplate);
    const bool result = userAccepted(dialog.doModal(), parent) && chosen >= 0;
    // The value is copied out now, as `values` ends with this function.
    if (result && value)
        *value = values[static_cast<std::size_t>(chosen)]->getData();
    return result;
}

bool browseItemData(HWND parent, RDFieldManager& fields, const FieldListItem& item, ValueBytes* value)
{
    RDFieldDefinition* field = nullptr;
    return succeeded(getFieldDefinition(fields, item, field)) && field &&
           browseFieldData(parent, fields, *field, value);
}

} // namespace zentyr::ui
