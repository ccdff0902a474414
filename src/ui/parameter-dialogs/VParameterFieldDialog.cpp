#include "ui/parameter-dialogs/VParameterFieldDialog.h"

#include "designer/commands/formulas/ParameterCommands.h"
#include "designer/commands/formulas/ParameterFieldPrompt.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "formats/valuetext/TextToValue.h"
#include "model/RDReportDefinition.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "support/user/PromptRunners.h"
#include "ui/controls/masked/CSEditMask.h"
#include "ui/dialogs/ControlState.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/ParameterDialogMessages.h"
#include "ui/parameter-dialogs/VDefaultValuesDialogs.h"
#include "ui/resources/UiResourceIds.h"

#include <algorithm>
#include <array>
#include <cwctype>

namespace zentyr::ui {
namespace {

namespace Text = ParameterFieldText;

inline constexpr int nameEdit = parameterFieldNameEdit;
inline constexpr int promptEdit = parameterFieldPromptEdit;
inline constexpr int typeCombo = parameterFieldTypeCombo;
inline constexpr int multipleBox = parameterFieldMultipleBox;
inline constexpr int discreteRadio = parameterFieldDiscreteRadio;
inline constexpr int rangeRadio = parameterFieldRangeRadio;
inline constexpr int bothRadio = parameterFieldBothRadio;
inline constexpr int groupBox = parameterFieldGroupBox;
inline constexpr int groupLabel = parameterFieldGroupLabel;
inline constexpr int groupEdit = parameterFieldGroupEdit;
inline constexpr int exclusiveBox = parameterFieldExclusiveBox;
inline constexpr int defaultValuesButton = parameterFieldDefaultValuesButton;
inline constexpr int allowEditingBox = parameterFieldAllowEditingBox;
inline constexpr int nameCombo = parameterFieldNameCombo;

inline constexpr int maximumNameLength = 255;
inline constexpr int maximumGroupNumber = 255;

struct TypeRow
{
    StringId text;
    ValueType type;
};

/// The value-type combo, in its order.
constexpr std::array typeRows{
    TypeRow{Text::booleanType, ValueType::boolean}, TypeRow{Text::currencyType, ValueType::currency},
    TypeRow{Text::dateType, ValueType::date},       TypeRow{Text::dateTimeType, ValueType::dateTime},
    TypeRow{Text::numberType, ValueType::number},   TypeRow{Text::stringType, ValueType::string},
    TypeRow{Text::timeType, ValueType::time},
};

constexpr int kindRadios[] = {discreteRadio, rangeRadio, bothRadio};

bool allowsEditing(const ParameterOptions& options)
{
    return !options.disallowsEditing;
}

void setAllowsEditing(ParameterOptions& options, bool allows)
{
    options.disallowsEditing = !allows;
}

using Options = ParameterOptions;
/// The kind's buttons stand in the order of its values. The name, the type and the group number are checked by hand.
constexpr ControlBinding<Options> parameterRows[] = {
    {promptEdit, ControlKind::text, bound<Options, &Options::prompt>},
    {multipleBox, ControlKind::check, bound<Options, &Options::allowsMultipleValues>},
    {discreteRadio, ControlKind::radio, bound<Options, &Options::kind>},
    {groupBox, ControlKind::check, bound<Options, &Options::isPlacedInGroup>},
    {exclusiveBox, ControlKind::check, bound<Options, &Options::isGroupExclusive>},
    {allowEditingBox, ControlKind::check, bound<Options, allowsEditing, setAllowsEditing>},
};

std::wstring_view trimmed(std::wstring_view text)
{
    while (!text.empty() && std::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::wstring_view trimmedRight(std::wstring_view text)
{
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

/// A whole number of at most three digits, or -1.
int readGroupNumber(std::wstring_view text)
{
    text = trimmed(text);
    if (text.empty() || text.size() > 3 || !std::ranges::all_of(text, [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return -1;
    int number = 0;
    for (const wchar_t c : text)
        number = number * 10 + (c - L'0');
    return number;
}

bool ignoresCase(const RDReportDocument& document)
{
    const RDReportDefinition* report = document.getReportDefinition();
    return report && report->isCaseInsensitiveCompare();
}

} // namespace

bool CharacterFilterEdit::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_CHAR && m_refused.find(static_cast<wchar_t>(wParam)) != std::wstring::npos) {
        result = 0;
        return true;
    }
    if (message == WM_PASTE && IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(handle())) {
        std::wstring text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = locked;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        for (wchar_t& c : text)
            if (m_refused.find(c) != std::wstring::npos)
                c = m_replacement;
        SendMessageW(handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        result = 0;
        return true;
    }
    return Window::handleMessage(message, wParam, lParam, result);
}

VParameterFieldDialog::VParameterFieldDialog(HWND parent, RDReportDocument& document, Mode mode)
    : CSDialog(parameterFieldTemplate, parent), m_document(document), m_mode(mode), m_controls(parameterRows)
{
    m_pickList.setValueType(m_options.valueType);
    m_pickList.setIgnoreCase(ignoresCase(document));
}

void VParameterFieldDialog::loadField(const RDPromptingVarFieldDefinition& field)
{
    m_options = field.options();
    m_name = field.getStoredName();
    m_pickList = CPickList(m_options, ignoresCase(m_document));
    if (shownType() == ValueType::boolean)
        addBooleanValues();
    m_olapConditions = field.getOlapUseCount();
}

ValueType VParameterFieldDialog::shownType() const
{
    return !isReportParameter() && isIntegerType(m_options.valueType) ? ValueType::number : m_options.valueType;
}

void VParameterFieldDialog::addBooleanValues()
{
    std::wstring trueWord, falseWord;
    defaultBooleanWords(trueWord, falseWord);
    for (const std::wstring* word : {&falseWord, &trueWord})
        if (!m_pickList.find(*word))
            m_pickList.addEntry(CPromptValueData::fromText(ValueType::boolean, *word));
}

ParameterOptions VParameterFieldDialog::options() const
{
    ParameterOptions options = m_options;
    options.defaultValues = m_pickList.toDefaultValues();
    options.showsDescriptionOnly = m_pickList.getShowDescriptionOnly();
    options.sortOrder = m_pickList.getSortOrder();
    options.sortsOnDescription = m_pickList.getSortOnDescription();
    return options;
}

Status VParameterFieldDialog::doDataExchange(DataExchange& exchange)
{
    return m_controls.exchange(exchange);
}

// Opening.

BOOL VParameterFieldDialog::onInitDialog()
{
    // Both kinds of values need several values.
    if (isReportParameter() && !m_options.allowsMultipleValues &&
        m_options.kind == DiscreteOrRangeKind::discreteAndRange)
        m_options.kind = DiscreteOrRangeKind::discrete;
    m_controls.load(m_options);
    CSDialog::onInitDialog();
    HWND dialog = handle();
    (void)m_nameEdit.subclassItem(dialog, nameEdit);
    SetWindowTextW(dialog, loadString(m_mode == Mode::create ? Text::createCaption : Text::editCaption).c_str());

    for (const TypeRow& row : typeRows) {
        const auto index = SendDlgItemMessageW(dialog, typeCombo, CB_ADDSTRING, 0,
                                               reinterpret_cast<LPARAM>(loadString(row.text).c_str()));
        SendDlgItemMessageW(dialog, typeCombo, CB_SETITEMDATA, static_cast<WPARAM>(index),
                            static_cast<LPARAM>(row.type));
        if (row.type == shownType())
            SendDlgItemMessageW(dialog, typeCombo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }

    SetDlgItemTextW(dialog, nameEdit, m_name.c_str());
    SendDlgItemMessageW(dialog, nameEdit, EM_LIMITTEXT, maximumNameLength, 0);
    show(dialog, nameCombo, false);
    enable(dialog, nameEdit, m_mode == Mode::create && !isCommandParameter());
    enable(dialog, promptEdit, !isCommandParameter());
    enable(dialog, typeCombo, isReportParameter() && m_olapConditions == 0);

    if (!isReportParameter()) {
        enable(dialog, multipleBox, false);
        for (const int radio : kindRadios)
            enable(dialog, radio, false);
    } else if (!m_options.allowsMultipleValues) {
        enable(dialog, bothRadio, false);
    }
    applyPasswordRule();

    const bool isBoolean = shownType() == ValueType::boolean;
    SetDlgItemTextW(dialog, groupEdit, isBoolean ? std::to_wstring(m_options.groupNumber).c_str() : L"0");
    onGroupClicked();
    if (isBoolean && !isReportParameter()) {
        enable(dialog, groupBox, false);
        enable(dialog, groupEdit, false);
        enable(dialog, exclusiveBox, false);
    }
    showForType();
    enable(dialog, defaultValuesButton, true);
    updateOK();
    updateAllowEditing();
    return TRUE;
}

void VParameterFieldDialog::showForType()
{
    HWND dialog = handle();
    const bool isBoolean = shownType() == ValueType::boolean;
    for (const int id : {groupBox, groupLabel, groupEdit, exclusiveBox})
        show(dialog, id, isBoolean);
    for (const int id : {multipleBox, discreteRadio, rangeRadio, bothRadio})
        show(dialog, id, !isBoolean);
}

void VParameterFieldDialog::updateOK()
{
    enable(handle(), IDOK, !trimmedRight(itemText(handle(), nameEdit)).empty());
}

void VParameterFieldDialog::updateAllowEditing()
{
    HWND dialog = handle();
    enable(dialog, allowEditingBox, m_pickList.entries().size() > 1 && !isCommandParameter());
    show(dialog, allowEditingBox, shownType() != ValueType::boolean);
}

void VParameterFieldDialog::applyPasswordRule()
{
    if (!isReportParameter())
        return;
    HWND dialog = handle();
    if (CSEditMask::isPasswordMask(m_options.editMask)) {
        check(dialog, multipleBox, false);
        enable(dialog, multipleBox, false);
        CheckRadioButton(dialog, discreteRadio, bothRadio, discreteRadio);
        enable(dialog, discreteRadio, true);
        enable(dialog, rangeRadio, false);
        enable(dialog, bothRadio, false);
    } else {
        enable(dialog, multipleBox, true);
    }
}

// Handlers.

bool VParameterFieldDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (dispatchControlCommand(message, wParam, lParam, result, [this](int id, int code) { onCommand(id, code); }))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

void VParameterFieldDialog::onCommand(int id, int code)
{
    if (id == nameEdit && code == EN_CHANGE)
        updateOK();
    else if (id == typeCombo && code == CBN_SELCHANGE)
        onTypeChanged();
    else if (code != BN_CLICKED)
        return;
    else if (id == multipleBox)
        onMultipleClicked();
    else if (id == groupBox)
        onGroupClicked();
    else if (id == defaultValuesButton)
        onDefaultValues();
}

void VParameterFieldDialog::onTypeChanged()
{
    HWND dialog = handle();
    const auto index = SendDlgItemMessageW(dialog, typeCombo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) {
        showMessage(Text::chooseType, typeCombo);
        return;
    }
    const auto type = static_cast<ValueType>(SendDlgItemMessageW(dialog, typeCombo, CB_GETITEMDATA, index, 0));
    if (type == shownType())
        return;
    m_options.valueType = type;
    // The default values and limits of one type mean nothing to another.
    m_pickList.removeAll();
    m_pickList.setValueType(type);
    m_pickList.setIgnoreCase(ignoresCase(m_document));
    m_pickList.setSortOrder(PickListOrder::none);
    if (type == ValueType::boolean)
        addBooleanValues();
    m_options.limits = {};
    m_options.editMask.clear();
    showForType();
    updateAllowEditing();
    applyPasswordRule();
}

void VParameterFieldDialog::onMultipleClicked()
{
    HWND dialog = handle();
    const bool multiple = isChecked(dialog, multipleBox);
    enable(dialog, bothRadio, multiple);
    if (!multiple && isChecked(dialog, bothRadio))
        CheckRadioButton(dialog, discreteRadio, bothRadio, discreteRadio);
}

void VParameterFieldDialog::onGroupClicked()
{
    if (!isReportParameter())
        return;
    HWND dialog = handle();
    const bool inGroup = isChecked(dialog, groupBox);
    for (const int id : {groupLabel, groupEdit, exclusiveBox})
        enable(dialog, id, inGroup);
}

void VParameterFieldDialog::onDefaultValues()
{
    const ValueType type = shownType();
    const auto mode = static_cast<VDefaultValuesDialogBase::Mode>(m_mode);
    if (type == ValueType::boolean) {
        VBooleanDefaultValuesDialog dialog(handle());
        dialog.setPickList(m_pickList);
        dialog.setMode(mode);
        dialog.setParameterKind(m_options.type);
        if (!userAccepted(dialog.doModal(), handle()))
            return;
        m_pickList = dialog.pickList();
        addBooleanValues();
    } else if (type == ValueType::date || type == ValueType::time || type == ValueType::dateTime) {
        VDateTimeDefaultValuesDialog dialog(handle(), type);
        dialog.setReport(m_document.getReportDefinition());
        dialog.browseFieldName = m_options.linkedFieldName;
        dialog.limits = m_options.limits;
        dialog.setPickList(m_pickList);
        dialog.setMode(mode);
        dialog.setParameterKind(m_options.type);
        if (!userAccepted(dialog.doModal(), handle()))
            return;
        const ParameterLimits& chosen = dialog.limits;
        m_options.limits.isEnabled = chosen.isEnabled;
        m_options.limits.minimumDate = chosen.minimumDate;
        m_options.limits.maximumDate = chosen.maximumDate;
        m_options.limits.minimumTime = chosen.minimumTime;
        m_options.limits.maximumTime = chosen.maximumTime;
        m_options.limits.minimumDateTime = chosen.minimumDateTime;
        m_options.limits.maximumDateTime = chosen.maximumDateTime;
        m_options.linkedFieldName = dialog.browseFieldName;
        m_pickList = dialog.pickList();
    } else {
        VDefaultValuesDialog dialog(handle(), type);
        dialog.setReport(m_document.getReportDefinition());
        dialog.browseFieldName = m_options.linkedFieldName;
        dialog.isLimited = m_options.limits.isEnabled;
        dialog.minimum = m_options.limits.minimum;
        dialog.maximum = m_options.limits.maximum;
        dialog.editMask = m_options.editMask;
        dialog.setPickList(m_pickList);
        dialog.setMode(mode);
        dialog.setParameterKind(m_options.type);
        dialog.setUnmappedType(m_options.valueType);
        if (!userAccepted(dialog.doModal(), handle()))
            return;
        m_options.limits.minimum = dialog.minimum;
        m_options.limits.maximum = dialog.maximum;
        m_options.limits.isEnabled = dialog.isLimited;
        m_options.editMask = dialog.editMask;
        m_options.linkedFieldName = dialog.browseFieldName;
        m_pickList = dialog.pickList();
    }
    updateAllowEditing();
    applyPasswordRule();
}

void VParameterFieldDialog::showMessage(StringId text, int focus)
{
    showMessage(loadString(text), focus);
}

void VParameterFieldDialog::showMessage(const std::wstring& text, int focus)
{
    // The dialog's own caption is the title.
    wchar_t title[256]{};
    GetWindowTextW(handle(), title, 256);
    userInterface().showMessageBox(handle(), text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(handle(), focus));
}

// OK.

void VParameterFieldDialog::onOK()
{
    HWND dialog = handle();
    const auto index = SendDlgItemMessageW(dialog, typeCombo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR || index < 0 || index >= static_cast<LRESULT>(typeRows.size())) {
        showMessage(Text::chooseType, typeCombo);
        return;
    }
    // A parameter that is not the report's keeps the type that it was given.
    const ValueType chosen = typeRows[static_cast<std::size_t>(index)].type;
    if (isReportParameter() || chosen != shownType())
        m_options.valueType = chosen;

    if (!updateData(true))
        return;
    m_controls.applyTo(m_options);

    const bool isBoolean = m_options.valueType == ValueType::boolean;
    if (isBoolean) {
        m_options.allowsMultipleValues = false;
        m_options.kind = DiscreteOrRangeKind::discrete;
    } else {
        check(dialog, groupBox, false);
        SetDlgItemTextW(dialog, groupEdit, L"0");
        m_options.isPlacedInGroup = false;
        m_options.groupNumber = 0;
    }

    if (IsWindowEnabled(GetDlgItem(dialog, nameEdit))) {
        const std::wstring name(trimmed(itemText(dialog, nameEdit)));
        const RDFieldManager* fields = m_document.getReportDefinition()->getFieldManager();
        const bool taken = fields->findPromptingVarField(name) ||
                           (name.starts_with(L'?') && fields->findPromptingVarField(name.substr(1)));
        if (taken) {
            showMessage(formatMessageText(Text::nameTaken, name), nameEdit);
            return;
        }
        m_name = name;
    }

    if (IsWindowEnabled(GetDlgItem(dialog, promptEdit)) && isBoolean && m_options.isPlacedInGroup) {
        const int number = readGroupNumber(itemText(dialog, groupEdit));
        if (number < 0 || number > maximumGroupNumber) {
            showMessage(Text::groupNumberRange, groupEdit);
            return;
        }
        m_options.groupNumber = static_cast<std::uint16_t>(number);
    }
    endDialog(IDOK);
}

// Entry operations.

Status VParameterFieldDialog::createParameterField(HWND parent, RDReportDocument& document, std::wstring& name,
                                                   std::unique_ptr<CSCommand>& command)
{
    command.reset();
    VParameterFieldDialog dialog(parent, document, Mode::create);
    if (const Status answer = modalAnswer(dialog.doModal()); answer != Status::ok)
        return answer == Status::userCancelled ? Status::ok : answer;
    name = dialog.name();
    command = std::make_unique<RDNewParameterCommand>(document, dialog.name(), dialog.options());
    return Status::ok;
}

Status VParameterFieldDialog::editParameterField(HWND parent, RDReportDocument& document,
                                                 const RDPromptingVarFieldDefinition& field,
                                                 std::unique_ptr<CSCommand>& command)
{
    command.reset();
    VParameterFieldDialog dialog(parent, document, Mode::edit);
    dialog.loadField(field);
    if (const Status answer = modalAnswer(dialog.doModal()); answer != Status::ok)
        return answer == Status::userCancelled ? Status::ok : answer;
    // The dialog always asks the command to tell the views of a changed pick list, whether or not the report shows
    // the parameter yet: a view may list every parameter.
    constexpr bool tellViewsOfPickList = true;
    command = std::make_unique<RDEditParameterCommand>(document, dialog.name(), dialog.options(), tellViewsOfPickList);
    return Status::ok;
}

void installParameterFieldDialog(bool on)
{
    promptRunners().installOrRemove<ParameterFieldPrompt>(on, [](ParameterFieldPrompt& prompt) -> Status {
        const Status status = prompt.field ? VParameterFieldDialog::editParameterField(prompt.owner, prompt.document,
                                                                                       *prompt.field, prompt.command)
                                           : VParameterFieldDialog::createParameterField(prompt.owner, prompt.document,
                                                                                         prompt.name, prompt.command);
        if (status != Status::ok)
            return status;
        if (prompt.field && prompt.command)
            prompt.name = prompt.field->getStoredName();
        return prompt.command ? Status::ok : Status::userCancelled;
    });
}

} // namespace zentyr::ui
