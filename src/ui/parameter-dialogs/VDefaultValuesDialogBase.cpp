#include "ui/parameter-dialogs/VDefaultValuesDialogBase.h"

#include "fields/ValueType.h"
#include "support/strings/StringTable.h"
#include "support/user/UserInterface.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/ParameterDialogMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/parameter-dialogs/VValueDescriptionDialog.h"
#include "ui/resources/UiResourceIds.h"
#include <algorithm>

namespace zentyr::ui {
namespace {

namespace Text = DefaultValuesText;

constexpr StringId allOrders[] = {Text::noSort,
                                  Text::alphabeticalAscending,
                                  Text::alphabeticalDescending,
                                  Text::numericalAscending,
                                  Text::numericalDescending,
                                  Text::dateTimeAscending,
                                  Text::dateTimeDescending};

inline constexpr int tabPercent = 60;
inline constexpr int unitsPerCharacter = 4;

/// The sort order of an entry of the Order box, and back: dates and times are offered no numerical orders, so
/// that their last two entries are the date-time ones.
PickListOrder orderOfIndex(ValueType type, int index)
{
    if (index < 0)
        return PickListOrder::none;
    return static_cast<PickListOrder>(isDateOrTimeType(type) && index > 2 ? index + 2 : index);
}

int indexOfOrder(ValueType type, PickListOrder order)
{
    const int code = static_cast<int>(order);
    if (isDateOrTimeType(type))
        return code >= 5 && code <= 6 ? code - 2 : code <= 2 ? code : 0;
    const int offered = type == ValueType::number || type == ValueType::currency ? 5 : 7;
    return code < offered ? code : 0;
}

// The Display, Order and Based On boxes show the list's settings by the indexes of their entries.

std::int32_t displayIndexOf(const CPickList& list)
{
    return list.getShowDescriptionOnly() ? 1 : 0;
}

void setDisplayIndex(CPickList& list, std::int32_t index)
{
    list.setShowDescriptionOnly(index == 1);
}

std::int32_t orderIndexOf(const CPickList& list)
{
    return indexOfOrder(list.getValueType(), list.getSortOrder());
}

void setOrderIndex(CPickList& list, std::int32_t index)
{
    list.setSortOrder(orderOfIndex(list.getValueType(), index));
}

std::int32_t basedOnIndexOf(const CPickList& list)
{
    return list.getSortOnDescription() ? 1 : 0;
}

void setBasedOnIndex(CPickList& list, std::int32_t index)
{
    list.setSortOnDescription(index == 1);
}

constexpr ControlBinding<CPickList> pickListRows[] = {
    {defaultValuesDisplayCombo, ControlKind::choice, bound<CPickList, &displayIndexOf, &setDisplayIndex>},
    {defaultValuesOrderCombo, ControlKind::choice, bound<CPickList, &orderIndexOf, &setOrderIndex>},
    {defaultValuesBasedOnCombo, ControlKind::choice, bound<CPickList, &basedOnIndexOf, &setBasedOnIndex>},
};

} // namespace

// The list and its options.

VDefaultValuesDialogBase::VDefaultValuesDialogBase(unsigned templateId, HWND parent, ValueType type)
    : CSDialog(templateId, parent), m_type(type), m_options(pickListRows)
{
    m_pickList.setValueType(type);
}

BOOL VDefaultValuesDialogBase::onInitDialog()
{
    CSDialog::onInitDialog();
    HWND dialog = handle();
    m_moveUp.attach(defaultValuesMoveUp, dialog);
    m_moveDown.attach(defaultValuesMoveDown, dialog);
    RECT client{};
    GetClientRect(GetDlgItem(dialog, defaultValuesValueList), &client);
    const int baseUnit = std::max<int>(LOWORD(GetDialogBaseUnits()), 1);
    m_tabPosition = client.right * tabPercent / 100 * unitsPerCharacter / baseUnit;
    SendDlgItemMessageW(dialog, defaultValuesValueList, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&m_tabPosition));
    fillOptionCombos();
    fillValueList();
    updateButtons();
    if (!isEditable())
        disableWhenNotEditable();
    return TRUE;
}

void VDefaultValuesDialogBase::fillOptionCombos()
{
    HWND dialog = handle();
    addComboText(dialog, defaultValuesDisplayCombo, Text::valueAndDescription);
    addComboText(dialog, defaultValuesDisplayCombo, Text::descriptionOnly);
    const bool isNumber = m_type == ValueType::number || m_type == ValueType::currency;
    for (int index = 0; index < static_cast<int>(std::size(allOrders)); ++index) {
        const bool offered = isNumber ? index <= 4 : isDateOrTimeType(m_type) ? index <= 2 || index >= 5 : true;
        if (offered)
            addComboText(dialog, defaultValuesOrderCombo, allOrders[index]);
    }
    addComboText(dialog, defaultValuesBasedOnCombo, Text::basedOnValue);
    addComboText(dialog, defaultValuesBasedOnCombo, Text::basedOnDescription);
    selectOptionsFromPickList();
}

void VDefaultValuesDialogBase::selectOptionsFromPickList()
{
    // The Order box offers the orders of the dialog's type.
    CPickList shown = m_pickList;
    shown.setValueType(m_type);
    m_options.load(shown);
    static_cast<void>(updateData(false));
    HWND dialog = handle();
    const bool sorted = comboIndex(dialog, defaultValuesOrderCombo) >= 1;
    enable(dialog, defaultValuesBasedOnCombo, sorted && isEditable());
    enable(dialog, defaultValuesBasedOnLabel, sorted && isEditable());
}

Status VDefaultValuesDialogBase::doDataExchange(DataExchange& exchange)
{
    return m_options.exchange(exchange);
}

std::wstring VDefaultValuesDialogBase::displayText(const CPromptValueData& entry) const
{
    std::wstring value = entry.text, description = entry.description;
    const int valueUnits = unitsPerCharacter * static_cast<int>(value.size());
    if (valueUnits >= m_tabPosition) {
        const int keep = static_cast<int>(value.size()) - (valueUnits - m_tabPosition) / unitsPerCharacter - 5;
        value = value.substr(0, static_cast<std::size_t>(std::max(keep, 0))) + L"...";
    }
    const int descriptionUnits = unitsPerCharacter * static_cast<int>(description.size());
    if (descriptionUnits > m_tabPosition) {
        const int keep =
            static_cast<int>(description.size()) - (descriptionUnits - m_tabPosition) / unitsPerCharacter - 4;
        description = description.substr(0, static_cast<std::size_t>(std::max(keep, 0))) + L"...";
    }
    return value + L"\t" + description;
}

void VDefaultValuesDialogBase::fillValueList()
{
    for (const CPromptValueData& entry : m_pickList.entries())
        if (showsEntry(entry)) {
            m_rows.push_back(entry);
            SendDlgItemMessageW(handle(), defaultValuesValueList, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(displayText(entry).c_str()));
        }
    SendDlgItemMessageW(handle(), defaultValuesValueList, LB_SETCURSEL, 0, 0);
}

void VDefaultValuesDialogBase::refreshRow(int row)
{
    HWND list = GetDlgItem(handle(), defaultValuesValueList);
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(displayText(m_rows[static_cast<std::size_t>(row)]).c_str()));
}

int VDefaultValuesDialogBase::selectedRow() const
{
    return static_cast<int>(SendDlgItemMessageW(handle(), defaultValuesValueList, LB_GETCURSEL, 0, 0));
}

void VDefaultValuesDialogBase::addValueItem(CPromptValueData entry)
{
    const auto same = std::ranges::find(m_rows, entry.text, &CPromptValueData::text);
    int row = static_cast<int>(same - m_rows.begin());
    if (same != m_rows.end()) {
        *same = std::move(entry);
        refreshRow(row);
    } else {
        m_rows.push_back(std::move(entry));
        SendDlgItemMessageW(handle(), defaultValuesValueList, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(displayText(m_rows.back()).c_str()));
    }
    SendDlgItemMessageW(handle(), defaultValuesValueList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void VDefaultValuesDialogBase::removeRow(int row)
{
    m_rows.erase(m_rows.begin() + row);
    SendDlgItemMessageW(handle(), defaultValuesValueList, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
}

void VDefaultValuesDialogBase::updateButtons()
{
    HWND dialog = handle();
    const int rows = static_cast<int>(m_rows.size());
    const int selected = selectedRow();
    const bool editable = isEditable();
    enable(dialog, defaultValuesSetDescription, editable && rows > 0 && selected >= 0);
    enable(dialog, defaultValuesMoveUp, editable && selected > 0);
    enable(dialog, defaultValuesMoveDown, editable && selected >= 0 && selected < rows - 1);
}

void VDefaultValuesDialogBase::disableWhenNotEditable()
{
    for (const int id : {defaultValuesDisplayCombo, defaultValuesOrderCombo, defaultValuesBasedOnCombo,
                         defaultValuesMoveUp, defaultValuesMoveDown})
        enable(handle(), id, false);
}

bool VDefaultValuesDialogBase::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (dispatchControlCommand(message, wParam, lParam, result, [this](int id, int code) { onCommand(id, code); }))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

void VDefaultValuesDialogBase::onCommand(int id, int code)
{
    if (id == defaultValuesValueList && code == LBN_SELCHANGE) {
        updateButtons();
    } else if (id == defaultValuesOrderCombo && code == CBN_SELCHANGE) {
        const bool sorted = comboIndex(handle(), defaultValuesOrderCombo) >= 1;
        enable(handle(), defaultValuesBasedOnCombo, sorted);
        enable(handle(), defaultValuesBasedOnLabel, sorted);
    } else if (code == BN_CLICKED) {
        switch (id) {
        case defaultValuesMoveUp: moveSelected(-1); break;
        case defaultValuesMoveDown: moveSelected(1); break;
        case defaultValuesSetDescription: onSetDescription(); break;
        case defaultValuesImportButton: onImportExport(true); break;
        case defaultValuesExportButton: onImportExport(false); break;
        default: break;
        }
    }
}

void VDefaultValuesDialogBase::moveSelected(int by)
{
    const int from = selectedRow(), to = from + by;
    if (from < 0 || to < 0 || to >= static_cast<int>(m_rows.size()))
        return;
    std::swap(m_rows[static_cast<std::size_t>(from)], m_rows[static_cast<std::size_t>(to)]);
    refreshRow(from);
    refreshRow(to);
    SendDlgItemMessageW(handle(), defaultValuesValueList, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
    updateButtons();
}

void VDefaultValuesDialogBase::onSetDescription()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    std::vector<std::wstring> values;
    for (const CPromptValueData& entry : m_rows)
        values.push_back(entry.text);
    VValueDescriptionDialog describe(handle(), m_type, values, row, m_rows[static_cast<std::size_t>(row)].description);
    if (!userAccepted(describe.doModal(), handle()) || describe.chosenIndex() < 0)
        return;
    m_rows[static_cast<std::size_t>(describe.chosenIndex())].description = describe.description();
    refreshRow(describe.chosenIndex());
    SendDlgItemMessageW(handle(), defaultValuesValueList, LB_SETCURSEL, static_cast<WPARAM>(describe.chosenIndex()), 0);
    SetFocus(GetDlgItem(handle(), defaultValuesValueList));
}

void VDefaultValuesDialogBase::collectPickList()
{
    const bool ignoresCase = m_pickList.getIgnoreCase();
    static_cast<void>(updateData(true));
    m_pickList.removeAll();
    m_pickList.setValueType(m_type);
    m_pickList.setIgnoreCase(ignoresCase);
    m_options.applyTo(m_pickList);
    for (const CPromptValueData& entry : m_rows)
        m_pickList.addEntry(entry);
}

void VDefaultValuesDialogBase::onImportExport(bool importing)
{
    CSFileDialog files(importing, L"txt", L"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, loadString(Text::textFiles),
                       handle(), FilePlace::withoutWebFolders);
    if (!userAccepted(files.doModal(), handle()))
        return;
    const CPickList kept = m_pickList;
    collectPickList();
    if (importing) {
        // A file that cannot be read has been reported by the pick list; the dialog keeps its values.
        if (m_pickList.loadFromFile(files.getPathName())) {
            selectOptionsFromPickList();
            for (const CPromptValueData& entry : m_pickList.entries())
                addValueItem(entry);
        }
    } else {
        m_pickList.saveToFile(files.getPathName());
    }
    m_pickList = kept;
    updateButtons();
}

int VDefaultValuesDialogBase::askOrTell(StringId text, UINT buttons)
{
    wchar_t title[256]{};
    GetWindowTextW(handle(), title, 256);
    return userInterface().showMessageBox(handle(), loadString(text).c_str(), title, buttons | MB_ICONEXCLAMATION);
}

void VDefaultValuesDialogBase::onCancel()
{
    m_rows.clear();
    endDialog(IDCANCEL);
}

} // namespace zentyr::ui
