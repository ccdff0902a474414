#include "ui/parameter-dialogs/VDefaultValuesDialogs.h"

#include "formats/field/RDDefaultFieldFormats.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formats/valuetext/TextToValue.h"
#include "model/RDReportDefinition.h"
#include "support/strings/StringTable.h"
#include "support/user/UserInterface.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/controls/masked/CSEditMask.h"
#include "ui/controls/masked/MaskMessages.h"
#include "ui/controls/values/VFieldValueList.h"
#include "ui/dialogs/ControlState.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/ParameterDialogMessages.h"
#include "ui/resources/UiResourceIds.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <iomanip>
#include <sstream>

namespace zentyr::ui {
namespace {

namespace Text = DefaultValuesText;

inline constexpr int browseTable = defaultValuesBrowseTable;
inline constexpr int browseField = defaultValuesBrowseField;
inline constexpr int valueEdit = defaultValuesValueEdit;
inline constexpr int browseList = defaultValuesBrowseList;
inline constexpr int addOne = defaultValuesAddOne;
inline constexpr int addAll = defaultValuesAddAll;
inline constexpr int removeOne = defaultValuesRemoveOne;
inline constexpr int removeEvery = defaultValuesRemoveEvery;
inline constexpr int valueList = defaultValuesValueList;
inline constexpr int moveUp = defaultValuesMoveUp;
inline constexpr int moveDown = defaultValuesMoveDown;
inline constexpr int importButton = defaultValuesImportButton;
inline constexpr int exportButton = defaultValuesExportButton;
inline constexpr int setDescription = defaultValuesSetDescription;
inline constexpr int displayCombo = defaultValuesDisplayCombo;
inline constexpr int orderCombo = defaultValuesOrderCombo;
inline constexpr int basedOnCombo = defaultValuesBasedOnCombo;
inline constexpr int basedOnLabel = defaultValuesBasedOnLabel;
inline constexpr int limitBox = defaultValuesLimitBox;
inline constexpr int minimumLabel = defaultValuesMinimumLabel;
inline constexpr int maximumLabel = defaultValuesMaximumLabel;
inline constexpr int minimumEdit = defaultValuesMinimumEdit;
inline constexpr int maximumEdit = defaultValuesMaximumEdit;
inline constexpr int maskLabel = defaultValuesMaskLabel;
inline constexpr int maskEdit = defaultValuesMaskEdit;
inline constexpr int descriptionValue = valueDescriptionValueEdit;
inline constexpr int descriptionEdit = valueDescriptionEdit;

inline constexpr int tabPercent = 60;
inline constexpr int unitsPerCharacter = 4;
inline constexpr int longestLength = 65534;
inline constexpr int mostDecimals = 15;

constexpr StringId allOrders[] = {Text::noSort,
                                  Text::alphabeticalAscending,
                                  Text::alphabeticalDescending,
                                  Text::numericalAscending,
                                  Text::numericalDescending,
                                  Text::dateTimeAscending,
                                  Text::dateTimeDescending};

bool isDateType(ValueType type)
{
    return type == ValueType::date || type == ValueType::time || type == ValueType::dateTime;
}

/// A limit as its edit shows it: whole lengths, numbers without needless zeros.
std::wstring limitText(double value)
{
    std::wostringstream text;
    text << std::setprecision(15) << value;
    return text.str();
}

bool readNumber(const std::wstring& text, double& number)
{
    const ValueBytes value = parseValueText(ValueType::number, text);
    if (value.isNull())
        return false;
    number = *static_cast<const double*>(value.get()) / numberScale;
    return true;
}

/// Digits after the decimal separator of the text, which is a number.
int decimalsOf(const std::wstring& text, const std::wstring& separator)
{
    const auto at = text.rfind(separator);
    if (at == std::wstring::npos)
        return 0;
    int digits = 0;
    for (std::size_t index = at + separator.size(); index < text.size() && std::iswdigit(text[index]); ++index)
        ++digits;
    return digits;
}

/// Removes the "_" that stand at optional positions of the mask at either end of the text.
std::wstring withoutOptionalBlanks(std::wstring text, std::wstring_view mask)
{
    const auto optional = [&](std::size_t position) {
        return position < mask.size() && std::wstring_view(L"#9?Ca").find(mask[position]) != std::wstring_view::npos;
    };
    std::size_t first = 0;
    while (first < text.size() && text[first] == L'_' && optional(first))
        ++first;
    std::size_t end = text.size();
    while (end > first && text[end - 1] == L'_' && optional(end - 1))
        --end;
    return text.substr(first, end - first);
}

/// The sort order of an entry of the Order box, and back: dates and times are offered no numerical orders, so
/// that their last two entries are the date-time ones.
PickListOrder orderOfIndex(ValueType type, int index)
{
    if (index < 0)
        return PickListOrder::none;
    return static_cast<PickListOrder>(isDateType(type) && index > 2 ? index + 2 : index);
}

int indexOfOrder(ValueType type, PickListOrder order)
{
    const int code = static_cast<int>(order);
    if (isDateType(type))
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
    {displayCombo, ControlKind::choice, bound<CPickList, &displayIndexOf, &setDisplayIndex>},
    {orderCombo, ControlKind::choice, bound<CPickList, &orderIndexOf, &setOrderIndex>},
    {basedOnCombo, ControlKind::choice, bound<CPickList, &basedOnIndexOf, &setBasedOnIndex>},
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
    m_moveUp.attach(moveUp, dialog);
    m_moveDown.attach(moveDown, dialog);
    RECT client{};
    GetClientRect(GetDlgItem(dialog, valueList), &client);
    const int baseUnit = std::max<int>(LOWORD(GetDialogBaseUnits()), 1);
    m_tabPosition = client.right * tabPercent / 100 * unitsPerCharacter / baseUnit;
    SendDlgItemMessageW(dialog, valueList, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&m_tabPosition));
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
    addComboText(dialog, displayCombo, Text::valueAndDescription);
    addComboText(dialog, displayCombo, Text::descriptionOnly);
    const bool isNumber = m_type == ValueType::number || m_type == ValueType::currency;
    for (int index = 0; index < static_cast<int>(std::size(allOrders)); ++index) {
        const bool offered = isNumber ? index <= 4 : isDateType(m_type) ? index <= 2 || index >= 5 : true;
        if (offered)
            addComboText(dialog, orderCombo, allOrders[index]);
    }
    addComboText(dialog, basedOnCombo, Text::basedOnValue);
    addComboText(dialog, basedOnCombo, Text::basedOnDescription);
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
    const bool sorted = comboIndex(dialog, orderCombo) >= 1;
    enable(dialog, basedOnCombo, sorted && isEditable());
    enable(dialog, basedOnLabel, sorted && isEditable());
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
            SendDlgItemMessageW(handle(), valueList, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(displayText(entry).c_str()));
        }
    SendDlgItemMessageW(handle(), valueList, LB_SETCURSEL, 0, 0);
}

void VDefaultValuesDialogBase::refreshRow(int row)
{
    HWND list = GetDlgItem(handle(), valueList);
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(displayText(m_rows[static_cast<std::size_t>(row)]).c_str()));
}

int VDefaultValuesDialogBase::selectedRow() const
{
    return static_cast<int>(SendDlgItemMessageW(handle(), valueList, LB_GETCURSEL, 0, 0));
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
        SendDlgItemMessageW(handle(), valueList, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(displayText(m_rows.back()).c_str()));
    }
    SendDlgItemMessageW(handle(), valueList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void VDefaultValuesDialogBase::removeRow(int row)
{
    m_rows.erase(m_rows.begin() + row);
    SendDlgItemMessageW(handle(), valueList, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
}

void VDefaultValuesDialogBase::updateButtons()
{
    HWND dialog = handle();
    const int rows = static_cast<int>(m_rows.size());
    const int selected = selectedRow();
    const bool editable = isEditable();
    enable(dialog, setDescription, editable && rows > 0 && selected >= 0);
    enable(dialog, moveUp, editable && selected > 0);
    enable(dialog, moveDown, editable && selected >= 0 && selected < rows - 1);
}

void VDefaultValuesDialogBase::disableWhenNotEditable()
{
    for (const int id : {displayCombo, orderCombo, basedOnCombo, moveUp, moveDown})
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
    if (id == valueList && code == LBN_SELCHANGE) {
        updateButtons();
    } else if (id == orderCombo && code == CBN_SELCHANGE) {
        const bool sorted = comboIndex(handle(), orderCombo) >= 1;
        enable(handle(), basedOnCombo, sorted);
        enable(handle(), basedOnLabel, sorted);
    } else if (code == BN_CLICKED) {
        switch (id) {
        case moveUp: moveSelected(-1); break;
        case moveDown: moveSelected(1); break;
        case setDescription: onSetDescription(); break;
        case importButton: onImportExport(true); break;
        case exportButton: onImportExport(false); break;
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
    SendDlgItemMessageW(handle(), valueList, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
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
    SendDlgItemMessageW(handle(), valueList, LB_SETCURSEL, static_cast<WPARAM>(describe.chosenIndex()), 0);
    SetFocus(GetDlgItem(handle(), valueList));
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

// Values entered and offered beside the list.

VDefaultValueListDialog::VDefaultValueListDialog(HWND parent, ValueType type)
    : VDefaultValuesDialogBase(defaultValuesTemplate, parent, type)
{
    CSEditMask::setMessageTable(MaskText::parameterMaskMessages);
}

VDefaultValueListDialog::~VDefaultValueListDialog() = default;

BOOL VDefaultValueListDialog::onInitDialog()
{
    VDefaultValuesDialogBase::onInitDialog();
    setUpBrowsing();
    return TRUE;
}

void VDefaultValueListDialog::setUpBrowsing()
{
    HWND dialog = handle();
    static_cast<void>(m_tables.subclassItem(dialog, browseTable));
    static_cast<void>(m_fields.subclassItem(dialog, browseField));
    m_tables.setFieldCombo(&m_fields);
    m_fields.setValueTypeFilter(valueType());
    if (!m_report || mode() == Mode::view)
        return;
    m_browseValues = std::make_unique<VFieldValueList>(*m_report);
    m_tables.fillTables(*m_report);
    m_tables.showTables();
    const RDFieldManager* fields = m_report->getFieldManager();
    const RDDatabaseFieldDefinition* chosen = fields ? fields->findDatabaseFieldByName(browseFieldName) : nullptr;
    int entry = -1;
    if (mode() == Mode::create)
        entry = m_tables.tableCount() > 0 ? 1 : -1;
    else
        entry = chosen ? m_tables.findTable(chosen->getTableName()) : 0;
    m_tables.selectTable(entry);
    if (chosen)
        m_fields.selectField(chosen);
    readBrowseValues();
    updateButtons();
}

void VDefaultValueListDialog::readBrowseValues()
{
    if (!m_browseValues) {
        SendDlgItemMessageW(handle(), browseList, LB_RESETCONTENT, 0, 0);
        return;
    }
    RDDatabaseFieldDefinition* field = m_fields.getSelectedField(*m_report);
    m_browseValues->setField(field, nullptr);
    fillBrowseValues(*m_browseValues);
}

void VDefaultValueListDialog::fillBrowseValues(VFieldValueList& values)
{
    values.fillListBox(GetDlgItem(handle(), browseList));
}

void VDefaultValueListDialog::updateButtons()
{
    VDefaultValuesDialogBase::updateButtons();
    HWND dialog = handle();
    const bool editable = isEditable();
    const int rows = static_cast<int>(this->rows().size());
    enable(dialog, addAll, editable && listCount(dialog, browseList) > 0);
    enable(dialog, removeOne, editable && rows > 0 && selectedRow() >= 0);
    enable(dialog, removeEvery, editable && rows > 0);
}

void VDefaultValueListDialog::disableWhenNotEditable()
{
    VDefaultValuesDialogBase::disableWhenNotEditable();
    for (const int id : {browseTable, browseField, setDescription, importButton, exportButton, limitBox, addOne, addAll,
                         removeOne, removeEvery})
        enable(handle(), id, false);
}

void VDefaultValueListDialog::onCommand(int id, int code)
{
    if ((id == browseTable || id == browseField) && code == CBN_SELCHANGE) {
        readBrowseValues();
        updateButtons();
        return;
    }
    if (code != BN_CLICKED || (id != addOne && id != addAll && id != removeOne && id != removeEvery)) {
        VDefaultValuesDialogBase::onCommand(id, code);
        return;
    }
    if (id == addOne && validateOptions())
        addEntered();
    else if (id == addAll && validateOptions())
        addAllOffered();
    else if (id == removeOne)
        removeSelected();
    else if (id == removeEvery)
        removeAll();
    updateButtons();
}

void VDefaultValueListDialog::addAllOffered()
{
    bool added = false;
    const int count = listCount(handle(), browseList);
    for (int row = 0; row < count; ++row)
        added = addOffered(row) || added;
    if (!added)
        askOrTell(Text::noValuesAdded, MB_OK);
}

void VDefaultValueListDialog::removeSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    offer(rows()[static_cast<std::size_t>(row)]);
    removeRow(row);
    const int left = static_cast<int>(rows().size());
    SendDlgItemMessageW(handle(), valueList, LB_SETCURSEL, static_cast<WPARAM>(std::min(row, left - 1)), 0);
    SetFocus(GetDlgItem(handle(), valueControl()));
}

void VDefaultValueListDialog::removeAll()
{
    while (!rows().empty())
        removeRow(0);
    SendDlgItemMessageW(handle(), browseList, LB_SETCURSEL, 0, 0);
}

void VDefaultValueListDialog::onOK()
{
    if (!validateOptions())
        return;
    if (masksOrLimits()) {
        std::vector<int> failing;
        for (int row = 0; row < static_cast<int>(rows().size()); ++row)
            if (!keepsValue(rows()[static_cast<std::size_t>(row)]))
                failing.push_back(row);
        if (!failing.empty()) {
            if (askOrTell(Text::loseValues, MB_OKCANCEL) != IDOK)
                return;
            for (auto row = failing.rbegin(); row != failing.rend(); ++row)
                removeRow(*row);
        }
    }
    if (isEditable())
        collectPickList();
    if (mode() != Mode::view && m_report)
        browseFieldName = m_fields.getSelectedName();
    endDialog(IDOK);
}

// Number, currency and string values.

VDefaultValuesDialog::VDefaultValuesDialog(HWND parent, ValueType type) : VDefaultValueListDialog(parent, type) {}

BOOL VDefaultValuesDialog::onInitDialog()
{
    HWND dialog = handle();
    static_cast<void>(m_valueEdit.subclassItem(dialog, valueEdit));
    m_valueEdit.setValueKind(valueType());
    VDefaultValueListDialog::onInitDialog();
    show(dialog, maskLabel, isString());
    show(dialog, maskEdit, isString());
    SetDlgItemTextW(dialog, maskEdit, editMask.c_str());
    m_valueEdit.setMask(isString() ? editMask : std::wstring());
    if (!isString() || editMask.empty())
        SetDlgItemTextW(dialog, valueEdit, L"");
    SetDlgItemTextW(dialog, limitBox, loadString(isString() ? Text::lengthLimit : Text::rangeLimit).c_str());
    SetDlgItemTextW(dialog, minimumLabel, loadString(isString() ? Text::minimumLength : Text::minimumValue).c_str());
    SetDlgItemTextW(dialog, maximumLabel, loadString(isString() ? Text::maximumLength : Text::maximumValue).c_str());
    SetDlgItemTextW(dialog, minimumEdit, limitText(minimum).c_str());
    SetDlgItemTextW(dialog, maximumEdit, limitText(maximum).c_str());
    check(dialog, limitBox, isLimited && !(isString() && minimum == 0 && maximum == 0));
    applyMaskState();
    handLimitsToEdit();
    updateButtons();
    if (!isEditable())
        disableWhenNotEditable();
    return TRUE;
}

ValueType VDefaultValuesDialog::textType() const
{
    return parameterKind() != ParameterType::report && isIntegerType(m_unmappedType) ? m_unmappedType : valueType();
}

int VDefaultValuesDialog::valueControl() const
{
    return valueEdit;
}

bool VDefaultValuesDialog::masksOrLimits() const
{
    return isChecked(handle(), limitBox) || (isString() && !itemText(handle(), maskEdit).empty());
}

void VDefaultValuesDialog::applyMaskState()
{
    HWND dialog = handle();
    const bool masked = isString() && !itemText(dialog, maskEdit).empty();
    if (masked) {
        // A mask fixes the length, and its blanks read badly without a description.
        check(dialog, limitBox, false);
        selectCombo(dialog, displayCombo, 0);
    }
    enable(dialog, limitBox, !masked && isEditable());
    enable(dialog, displayCombo, !masked && isEditable());
    enableLimits();
}

void VDefaultValuesDialog::enableLimits()
{
    const bool on = isChecked(handle(), limitBox) && isEditable();
    for (const int id : {minimumLabel, minimumEdit, maximumLabel, maximumEdit})
        enable(handle(), id, on);
}

void VDefaultValuesDialog::handLimitsToEdit()
{
    m_valueEdit.limitsOn = isLimited || (isString() && !editMask.empty());
    m_valueEdit.minimum = minimum;
    m_valueEdit.maximum = maximum;
}

bool VDefaultValuesDialog::withinLimits(const std::wstring& text) const
{
    if (text.empty())
        return false;
    if (isString()) {
        const auto length = static_cast<double>(text.size());
        return minimum <= length && length <= maximum;
    }
    double number = 0;
    return readNumber(text, number) && minimum <= number && number <= maximum;
}

bool VDefaultValuesDialog::showsEntry(const CPromptValueData& entry) const
{
    return !isLimited || (isString() && minimum == 0 && maximum == 0) || withinLimits(entry.text);
}

void VDefaultValuesDialog::disableWhenNotEditable()
{
    VDefaultValueListDialog::disableWhenNotEditable();
    for (const int id : {valueEdit, minimumEdit, maximumEdit, maskEdit})
        enable(handle(), id, false);
}

void VDefaultValuesDialog::onCommand(int id, int code)
{
    HWND dialog = handle();
    if (id == maskEdit && code == EN_CHANGE) {
        const std::wstring mask = itemText(dialog, maskEdit);
        m_valueEdit.setMask(mask);
        if (mask.empty())
            SetDlgItemTextW(dialog, valueEdit, L"");
        applyMaskState();
    } else if (id == limitBox && code == BN_CLICKED) {
        enableLimits();
    } else if (id == valueEdit && code == EN_CHANGE) {
        const std::wstring typed = itemText(dialog, valueEdit);
        const auto found = SendDlgItemMessageW(dialog, browseList, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(typed.c_str()));
        if (!typed.empty() && found != LB_ERR)
            SendDlgItemMessageW(dialog, browseList, LB_SETTOPINDEX, static_cast<WPARAM>(found), 0);
    } else if (id == browseList && code == LBN_SELCHANGE) {
        const auto chosen = static_cast<int>(SendDlgItemMessageW(dialog, browseList, LB_GETCURSEL, 0, 0));
        SetDlgItemTextW(dialog, valueEdit, chosen < 0 ? L"" : listText(dialog, browseList, chosen).c_str());
    } else {
        VDefaultValueListDialog::onCommand(id, code);
        return;
    }
    updateButtons();
}

bool VDefaultValuesDialog::validateOptions()
{
    HWND dialog = handle();
    const std::wstring mask = itemText(dialog, maskEdit);
    double low = 0, high = 0;
    if (isString()) {
        const auto readLength = [&](int id, double& length) {
            const std::wstring text = itemText(dialog, id);
            double number = -1;
            if (!readNumber(text, number) || number != std::floor(number) || number < 0 || number > longestLength) {
                askOrTell(Text::lengthRange, MB_OK);
                SetFocus(GetDlgItem(dialog, id));
                return false;
            }
            length = number;
            return true;
        };
        if (!readLength(minimumEdit, low) || !readLength(maximumEdit, high))
            return false;
    } else {
        for (const auto& [id, target] : {std::pair{minimumEdit, &low}, std::pair{maximumEdit, &high}})
            if (!readNumber(itemText(dialog, id), *target)) {
                askOrTell(Text::enterNumber, MB_OK);
                SetFocus(GetDlgItem(dialog, id));
                return false;
            }
    }
    if (parameterKind() != ParameterType::report && CSEditMask::isPasswordMask(mask)) {
        askOrTell(Text::noPasswordMask, MB_OK);
        SetFocus(GetDlgItem(dialog, maskEdit));
        return false;
    }
    const bool limited = isChecked(dialog, limitBox);
    if (!limited || (isString() && !mask.empty()))
        low = high = 0;
    const auto refuse = [&](StringId text) {
        askOrTell(text, MB_OK);
        SetFocus(GetDlgItem(dialog, minimumEdit));
        SendDlgItemMessageW(dialog, minimumEdit, EM_SETSEL, 0, -1);
        return false;
    };
    if (limited && isString() && low == 0 && high == 0)
        return refuse(Text::bothLengthsZero);
    if (limited && low > high)
        return refuse(ParameterDialogText::minimumAboveMaximum);
    minimum = low;
    maximum = high;
    isLimited = limited;
    editMask = isString() ? mask : std::wstring();
    handLimitsToEdit();
    return true;
}

bool VDefaultValuesDialog::validateValue(std::wstring& text, bool withMessages)
{
    HWND dialog = handle();
    const auto fail = [&](const std::wstring& message, std::size_t at) {
        if (withMessages) {
            wchar_t title[256]{};
            GetWindowTextW(dialog, title, 256);
            userInterface().showMessageBox(dialog, message.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
            const auto offered = SendDlgItemMessageW(dialog, browseList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>(text.c_str()));
            if (offered != LB_ERR)
                SendDlgItemMessageW(dialog, browseList, LB_SETCURSEL, static_cast<WPARAM>(offered), 0);
            SetFocus(GetDlgItem(dialog, valueEdit));
            SendDlgItemMessageW(dialog, valueEdit, EM_SETSEL, at, static_cast<LPARAM>(at + 1));
        }
        return false;
    };
    if (text.empty())
        return fail(formatMessageText(static_cast<StringId>(MaskText::valueRequired)), 0);
    std::size_t at = 0;
    std::wstring message;
    if (!m_valueEdit.validate(text, at, message))
        return fail(message, at);
    if (!isString()) {
        // No more decimals than the default format of the type shows.
        const RDFieldFormat* format = getDefaultFieldFormats().getFormatForValueType(valueType());
        const auto& numeric = format->numeric(valueType());
        const int places = std::min<int>(numeric.decimalPlaces, mostDecimals);
        if (decimalsOf(text, numeric.decimalSymbol) > places)
            return fail(formatMessageText(Text::tooManyDecimals, places), 0);
    }
    normalizeValueText(textType(), text);
    return true;
}

bool VDefaultValuesDialog::keepsValue(const CPromptValueData& entry)
{
    std::wstring text = entry.text;
    return validateValue(text, false);
}

bool VDefaultValuesDialog::addValue(std::wstring text, bool withMessages)
{
    if (!validateValue(text, withMessages))
        return false;
    addValueItem(CPromptValueData::fromText(valueType(), text));
    return true;
}

void VDefaultValuesDialog::addEntered()
{
    std::wstring text = itemText(handle(), valueEdit);
    if (isString() && !editMask.empty())
        text = withoutOptionalBlanks(std::move(text), editMask);
    if (addValue(std::move(text), true))
        SetFocus(GetDlgItem(handle(), valueEdit));
}

bool VDefaultValuesDialog::addOffered(int row)
{
    std::wstring text = listText(handle(), browseList, row);
    if (masksOrLimits())
        return addValue(std::move(text), false);
    normalizeValueText(textType(), text);
    addValueItem(CPromptValueData::fromText(valueType(), text));
    return true;
}

void VDefaultValuesDialog::offer(const CPromptValueData& entry)
{
    HWND dialog = handle();
    const std::wstring& text = entry.text;
    auto row = SendDlgItemMessageW(dialog, browseList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(text.c_str()));
    // The search ignores case; the values offered are kept apart by their exact texts.
    if (row != LB_ERR && listText(dialog, browseList, static_cast<int>(row)) != text)
        row = LB_ERR;
    if (row == LB_ERR)
        row = SendDlgItemMessageW(dialog, browseList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessageW(dialog, browseList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

// Date, time and date-time values.

namespace {

inline constexpr int valueDatePicker = defaultValuesValueDatePicker;
inline constexpr int valueTimePicker = defaultValuesValueTimePicker;
inline constexpr int startDatePicker = defaultValuesStartDatePicker;
inline constexpr int startTimePicker = defaultValuesStartTimePicker;
inline constexpr int endDatePicker = defaultValuesEndDatePicker;
inline constexpr int endTimePicker = defaultValuesEndTimePicker;
inline constexpr int valuePosition = 0, startPosition = 1, endPosition = 2;

std::int64_t keyOf(const DateTime& at)
{
    return std::int64_t{at.day} * secondsPerDay + at.second;
}

/// The first and last moments that the limits of the type allow: times on the day that times are shown on.
std::pair<DateTime, DateTime> rangeOf(ValueType type, const ParameterLimits& limits)
{
    if (type == ValueType::date)
        return {{limits.minimumDate, 0}, {limits.maximumDate, 0}};
    if (type == ValueType::time)
        return {{ParameterPickers::timeDay(), limits.minimumTime}, {ParameterPickers::timeDay(), limits.maximumTime}};
    return {limits.minimumDateTime, limits.maximumDateTime};
}

} // namespace

VDateTimeDefaultValuesDialog::VDateTimeDefaultValuesDialog(HWND parent, ValueType type)
    : VDefaultValueListDialog(parent, type)
{}

BOOL VDateTimeDefaultValuesDialog::onInitDialog()
{
    HWND dialog = handle();
    m_pickers.attach(dialog, {valueDatePicker, startDatePicker, endDatePicker},
                     {valueTimePicker, startTimePicker, endTimePicker});
    m_pickers.configure(valueType(), ParameterLimits{});
    // Every day a picker can show: a time picker's date is not part of the value.
    const SYSTEMTIME range[2] = {{.wYear = 1753, .wMonth = 1, .wDay = 1},
                                 {.wYear = 9999, .wMonth = 12, .wDay = 31, .wHour = 23, .wMinute = 59, .wSecond = 59}};
    for (const int id :
         {valueDatePicker, valueTimePicker, startDatePicker, startTimePicker, endDatePicker, endTimePicker})
        SendDlgItemMessageW(dialog, id, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    VDefaultValueListDialog::onInitDialog();
    for (const int id : {valueEdit, minimumEdit, maximumEdit, maskLabel, maskEdit})
        show(dialog, id, false);
    const bool isTime = valueType() == ValueType::time, isDate = valueType() == ValueType::date;
    SetDlgItemTextW(dialog, limitBox, loadString(Text::rangeLimit).c_str());
    SetDlgItemTextW(dialog, minimumLabel,
                    loadString(isDate   ? Text::startDate
                               : isTime ? Text::startTime
                                        : Text::startDateTime)
                        .c_str());
    SetDlgItemTextW(dialog, maximumLabel,
                    loadString(isDate   ? Text::endDate
                               : isTime ? Text::endTime
                                        : Text::endDateTime)
                        .c_str());
    layOutPickers();
    showLimits();
    check(dialog, limitBox, limits.isEnabled);
    enableLimits();
    updateButtons();
    if (!isEditable())
        disableWhenNotEditable();
    return TRUE;
}

void VDateTimeDefaultValuesDialog::layOutPickers()
{
    HWND dialog = handle();
    const bool dates = valueType() != ValueType::time, times = valueType() != ValueType::date;
    for (const int position : {valuePosition, startPosition, endPosition}) {
        HWND date = GetDlgItem(dialog, m_pickers.datePicker(position));
        HWND time = GetDlgItem(dialog, m_pickers.timePicker(position));
        if (dates && times) {
            // One row: the date keeps the left part of the place, the time takes the rest.
            RECT place{};
            GetWindowRect(date, &place);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
            const int width = place.right - place.left, height = place.bottom - place.top;
            const int dateWidth = width - (width / 2 + 1);
            SetWindowPos(date, nullptr, place.left, place.top, dateWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
            SetWindowPos(time, date, place.left + dateWidth, place.top, width - dateWidth, height, SWP_NOACTIVATE);
        }
        ShowWindow(date, dates ? SW_SHOWNA : SW_HIDE);
        ShowWindow(time, times ? SW_SHOWNA : SW_HIDE);
    }
}

void VDateTimeDefaultValuesDialog::showLimits()
{
    const ValueType type = valueType();
    DateTime start{}, end{};
    if (type == ValueType::date) {
        if (limits.minimumDate == invalidDay)
            return;
        start = {limits.minimumDate, 0};
        end = {limits.maximumDate == invalidDay ? limits.minimumDate : limits.maximumDate, 0};
    } else if (type == ValueType::time) {
        if (limits.minimumTime == invalidTime)
            return;
        start = {ParameterPickers::timeDay(), limits.minimumTime};
        end = {ParameterPickers::timeDay(),
               limits.maximumTime == invalidTime ? limits.minimumTime : limits.maximumTime};
    } else {
        if (limits.minimumDateTime.day < 0 || limits.minimumDateTime.second < 0)
            return;
        start = limits.minimumDateTime;
        end = limits.maximumDateTime.day < 0 || limits.maximumDateTime.second < 0 ? start : limits.maximumDateTime;
    }
    m_pickers.write(startPosition, start);
    m_pickers.write(endPosition, end);
}

void VDateTimeDefaultValuesDialog::enableLimits()
{
    const bool on = isChecked(handle(), limitBox) && isEditable();
    for (const int id : {minimumLabel, maximumLabel, startDatePicker, startTimePicker, endDatePicker, endTimePicker})
        enable(handle(), id, on);
}

ParameterLimits VDateTimeDefaultValuesDialog::readLimits() const
{
    ParameterLimits read;
    read.minimumDateTime = read.maximumDateTime = {invalidDay, invalidTime};
    read.isEnabled = isChecked(handle(), limitBox);
    if (!read.isEnabled)
        return read;
    const DateTime start = m_pickers.readBoth(startPosition), end = m_pickers.readBoth(endPosition);
    read.minimumDate = start.day;
    read.maximumDate = end.day;
    read.minimumTime = start.second;
    read.maximumTime = end.second;
    read.minimumDateTime = start;
    read.maximumDateTime = end;
    return read;
}

DateTime VDateTimeDefaultValuesDialog::momentOf(const CPromptValueData& entry) const
{
    DateTime at{invalidDay, invalidTime};
    if (entry.value.isNull())
        return at;
    if (valueType() == ValueType::date)
        at = {*static_cast<const DayNumber*>(entry.value.get()), 0};
    else if (valueType() == ValueType::time)
        at = {ParameterPickers::timeDay(), *static_cast<const SecondOfDay*>(entry.value.get())};
    else
        at = *static_cast<const DateTime*>(entry.value.get());
    return at;
}

bool VDateTimeDefaultValuesDialog::showsEntry(const CPromptValueData& entry) const
{
    if (!limits.isEnabled)
        return true;
    const DateTime at = momentOf(entry);
    const auto [start, end] = rangeOf(valueType(), limits);
    return at.day >= 0 && keyOf(start) <= keyOf(at) && keyOf(at) <= keyOf(end);
}

bool VDateTimeDefaultValuesDialog::masksOrLimits() const
{
    return isChecked(handle(), limitBox);
}

int VDateTimeDefaultValuesDialog::valueControl() const
{
    return valueType() == ValueType::time ? valueTimePicker : valueDatePicker;
}

void VDateTimeDefaultValuesDialog::disableWhenNotEditable()
{
    VDefaultValueListDialog::disableWhenNotEditable();
    for (const int id :
         {valueDatePicker, valueTimePicker, startDatePicker, startTimePicker, endDatePicker, endTimePicker})
        enable(handle(), id, false);
}

bool VDateTimeDefaultValuesDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == DTN_DATETIMECHANGE) {
        onPickerChange(static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->idFrom));
        result = 0;
        return true;
    }
    return VDefaultValueListDialog::handleMessage(message, wParam, lParam, result);
}

void VDateTimeDefaultValuesDialog::onPickerChange(int id)
{
    // The two pickers of a date-time row show one moment.
    if (valueType() == ValueType::dateTime)
        m_pickers.shareChange(id);
    const std::wstring text = ParameterPickers::textOf(valueType(), m_pickers.read(valuePosition));
    const auto found = SendDlgItemMessageW(handle(), browseList, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
    if (found != LB_ERR)
        SendDlgItemMessageW(handle(), browseList, LB_SETTOPINDEX, static_cast<WPARAM>(found), 0);
}

void VDateTimeDefaultValuesDialog::onCommand(int id, int code)
{
    if (id == limitBox && code == BN_CLICKED) {
        enableLimits();
    } else if (id == browseList && code == LBN_SELCHANGE) {
        const auto chosen = static_cast<int>(SendDlgItemMessageW(handle(), browseList, LB_GETCURSEL, 0, 0));
        if (chosen >= 0 && chosen < static_cast<int>(m_offered.size()))
            m_pickers.write(valuePosition, m_offered[static_cast<std::size_t>(chosen)]);
    } else {
        VDefaultValueListDialog::onCommand(id, code);
        return;
    }
    updateButtons();
}

bool VDateTimeDefaultValuesDialog::validateOptions()
{
    const ParameterLimits read = readLimits();
    const auto [start, end] = rangeOf(valueType(), read);
    if (read.isEnabled && keyOf(start) > keyOf(end)) {
        askOrTell(ParameterDialogText::minimumAboveMaximum, MB_OK);
        SetFocus(GetDlgItem(handle(), valueType() == ValueType::time ? startTimePicker : startDatePicker));
        return false;
    }
    limits = read;
    return true;
}

bool VDateTimeDefaultValuesDialog::validateValue(const DateTime& value, bool withMessages)
{
    const ParameterLimits read = readLimits();
    if (!read.isEnabled)
        return true;
    const ValueType type = valueType();
    const auto [start, end] = rangeOf(type, read);
    if (keyOf(start) <= keyOf(value) && keyOf(value) <= keyOf(end))
        return true;
    if (withMessages) {
        const StringId text = type == ValueType::date   ? MaskText::dateBetween
                              : type == ValueType::time ? MaskText::timeBetween
                                                        : MaskText::dateTimeBetween;
        wchar_t title[256]{};
        GetWindowTextW(handle(), title, 256);
        const std::wstring message =
            formatMessageText(text, ParameterPickers::textOf(type, start), ParameterPickers::textOf(type, end));
        userInterface().showMessageBox(handle(), message.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(handle(), valueControl()));
    }
    return false;
}

bool VDateTimeDefaultValuesDialog::addValue(const DateTime& value, bool withMessages)
{
    if (!validateValue(value, withMessages))
        return false;
    const ValueType type = valueType();
    CPromptValueData entry = type == ValueType::date   ? CPromptValueData::fromValue(type, &value.day)
                             : type == ValueType::time ? CPromptValueData::fromValue(type, &value.second)
                                                       : CPromptValueData::fromValue(type, &value);
    addValueItem(std::move(entry));
    return true;
}

void VDateTimeDefaultValuesDialog::addEntered()
{
    if (addValue(m_pickers.read(valuePosition), true))
        SetFocus(GetDlgItem(handle(), valueControl()));
}

bool VDateTimeDefaultValuesDialog::addOffered(int row)
{
    if (row < 0 || row >= static_cast<int>(m_offered.size()))
        return false;
    return addValue(m_offered[static_cast<std::size_t>(row)], false);
}

bool VDateTimeDefaultValuesDialog::keepsValue(const CPromptValueData& entry)
{
    const DateTime at = momentOf(entry);
    return at.day >= 0 && validateValue(at, false);
}

void VDateTimeDefaultValuesDialog::offer(const CPromptValueData& entry)
{
    const DateTime at = momentOf(entry);
    if (at.day < 0)
        return;
    const auto same = std::ranges::find_if(m_offered, [&](const DateTime& each) { return keyOf(each) == keyOf(at); });
    auto row = static_cast<LRESULT>(same - m_offered.begin());
    if (same == m_offered.end()) {
        m_offered.push_back(at);
        row = SendDlgItemMessageW(handle(), browseList, LB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(ParameterPickers::textOf(valueType(), at).c_str()));
    }
    SendDlgItemMessageW(handle(), browseList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void VDateTimeDefaultValuesDialog::fillBrowseValues(VFieldValueList& values)
{
    VDefaultValueListDialog::fillBrowseValues(values);
    m_offered.clear();
    for (const auto& item : values.getValues())
        m_offered.push_back(momentOf({.valueType = valueType(), .value = item->getData()}));
}

// Boolean values.

VBooleanDefaultValuesDialog::VBooleanDefaultValuesDialog(HWND parent)
    : VDefaultValuesDialogBase(booleanDefaultValuesTemplate, parent, ValueType::boolean)
{}

void VBooleanDefaultValuesDialog::disableWhenNotEditable()
{
    VDefaultValuesDialogBase::disableWhenNotEditable();
    for (const int id : {setDescription, importButton, exportButton})
        enable(handle(), id, false);
}

void VBooleanDefaultValuesDialog::onOK()
{
    if (isEditable())
        collectPickList();
    endDialog(IDOK);
}

// Define Description.

namespace {

const std::wstring& describedValue(const DescribedValue& entry)
{
    return entry.value;
}

/// The value is shown only: it is chosen in the list.
constexpr ControlBinding<DescribedValue> descriptionRows[] = {
    {descriptionValue, ControlKind::text, bound<DescribedValue, &describedValue>},
    {descriptionEdit, ControlKind::text, bound<DescribedValue, &DescribedValue::description>},
};

} // namespace

VValueDescriptionDialog::VValueDescriptionDialog(HWND parent, ValueType type, std::vector<std::wstring> values,
                                                 int chosen, std::wstring description)
    : CSDialog(valueDescriptionTemplate, parent),
      m_type(type),
      m_values(std::move(values)),
      m_chosen(chosen),
      m_entry{.description = std::move(description)},
      m_controls(descriptionRows)
{
    if (chosen >= 0 && chosen < static_cast<int>(m_values.size()))
        m_entry.value = m_values[static_cast<std::size_t>(chosen)];
    m_controls.load(m_entry);
}

Status VValueDescriptionDialog::doDataExchange(DataExchange& exchange)
{
    return m_controls.exchange(exchange);
}

void VValueDescriptionDialog::onOK()
{
    std::wstring value = m_entry.value;
    if (m_type == ValueType::boolean) {
        std::wstring trueWord, falseWord;
        defaultBooleanWords(trueWord, falseWord);
        for (const std::wstring* word : {&trueWord, &falseWord})
            if (CompareStringOrdinal(value.c_str(), -1, word->c_str(), -1, TRUE) == CSTR_EQUAL)
                value = *word;
    } else {
        normalizeValueText(m_type, value);
    }
    const auto found = std::ranges::find(m_values, value);
    m_chosen = found == m_values.end() ? -1 : static_cast<int>(found - m_values.begin());
    if (m_chosen < 0) {
        wchar_t title[256]{};
        GetWindowTextW(handle(), title, 256);
        const std::wstring text = loadString(DefaultValuesText::loseDescription);
        if (userInterface().showMessageBox(handle(), text.c_str(), title, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
            SetFocus(GetDlgItem(handle(), descriptionValue));
            return;
        }
    }
    if (!updateData(true))
        return;
    m_controls.applyTo(m_entry);
    endDialog(IDOK);
}

} // namespace zentyr::ui
