/*
 * Edits one command parameter through a modal dialog and hands back a new object. The caller fills
 * the members with fillFrom before the dialog opens. While it is open, doDataExchange moves the
 * three texts between m_texts and the edits, and the type is tracked apart from them as
 * m_typeIndex, a row of typeEntries. makeParameter reads only the members, never the controls, so
 * its result is as fresh as the last updateData and the last stored type.
 */
#include "ui/command-dialogs/VCommandParameterDialog.h"

#include "formats/valuetext/TextToValue.h"
#include "support/strings/StringTable.h"
#include "support/strings/Strings.h"
#include "support/user/UserInterface.h"
#include "ui/command-dialogs/CommandDialogIds.h"
#include "ui/command-dialogs/CommandDialogMessages.h"
#include "ui/dialogs/DataExchange.h"

#include <algorithm>
#include <array>

namespace zentyr::ui {
namespace {

struct TypeEntry
{
    StringId text;
    ValueType type;
};

// The position of an entry is also its row in the combo box, because onInitDialog adds the entries
// in this order and the selected row is used as an index here. A list that sorted itself would
// break that match.
constexpr std::array<TypeEntry, commandParameterTypeCount> typeEntries = {{
    {CommandDialogText::booleanType, ValueType::boolean},
    {CommandDialogText::currencyType, ValueType::currency},
    {CommandDialogText::dateType, ValueType::date},
    {CommandDialogText::dateTimeType, ValueType::dateTime},
    {CommandDialogText::numberType, ValueType::number},
    {CommandDialogText::stringType, ValueType::string},
    {CommandDialogText::timeType, ValueType::time},
}};

// Must stay the position of the string entry in typeEntries, counted from 0: boolean is 0, number
// 4, string 5, time 6. Reordering the table means changing this too.
constexpr int stringTypeIndex = 5;
/// The sample default of a Boolean parameter.
constexpr wchar_t trueSample[] = L"True";

using Texts = CommandParameterTexts;
constexpr ControlBinding<Texts> parameterRows[] = {
    {commandParameterNameEdit, ControlKind::text, bound<Texts, &Texts::name>},
    {commandParameterPromptEdit, ControlKind::text, bound<Texts, &Texts::prompt>},
    {commandParameterDefaultEdit, ControlKind::text, bound<Texts, &Texts::defaultText>},
};

std::wstring localDate(const SYSTEMTIME& now)
{
    // Zeroed so that a failed call leaves an empty string to return; the 80 passed below counts
    // characters, not bytes.
    wchar_t text[80] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, text, 80);
    return text;
}

std::wstring localTime(const SYSTEMTIME& now)
{
    wchar_t text[80] = {};
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, text, 80);
    return text;
}

/// What a default of the type looks like: now, for the types of dates and times, in the user's way of writing them.
std::wstring sampleOf(ValueType type)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    switch (type) {
    case ValueType::boolean: return trueSample;
    case ValueType::date: return localDate(now);
    case ValueType::dateTime: return localDate(now) + L" " + localTime(now);
    case ValueType::time: return localTime(now);
    default: return {};
    }
}

} // namespace

int commandParameterTypeIndex(ValueType type)
{
    // ValueType::number is found at position 4 and gives 4. A type without an entry gives 5, so a
    // parameter of such a type comes out of makeParameter as a string.
    const auto found = std::ranges::find(typeEntries, type, &TypeEntry::type);
    return found == typeEntries.end() ? stringTypeIndex : static_cast<int>(found - typeEntries.begin());
}

ValueType commandParameterType(int index)
{
    // Takes any int, including the -1 that a combo box reports for no selection; whatever lies
    // outside 0 to 6 reads as a string.
    return index >= 0 && index < commandParameterTypeCount ? typeEntries[static_cast<std::size_t>(index)].type
                                                           : ValueType::string;
}

VCommandParameterDialog::VCommandParameterDialog(HWND parent)
    : CSDialog(commandParameterTemplate, parent), m_controls(parameterRows), m_typeIndex(stringTypeIndex)
{}

void VCommandParameterDialog::fillFrom(const CommandParameter& parameter)
{
    m_texts.name = parameter.name;
    m_texts.prompt = parameter.prompt;
    // Clears the text when there is no default, so that nothing remains from an earlier fillFrom.
    m_texts.defaultText = parameter.hasDefault() ? parameter.defaultText : std::wstring();
    m_used = parameter.isUsed;
    m_typeIndex = commandParameterTypeIndex(parameter.valueType);
}

std::unique_ptr<CommandParameter> VCommandParameterDialog::makeParameter() const
{
    auto parameter = std::make_unique<CommandParameter>();
    parameter->name = m_texts.name;
    parameter->prompt = m_texts.prompt;
    parameter->isUsed = m_used;
    parameter->valueType = commandParameterType(m_typeIndex);
    // An empty text means no default: defaultText and defaultValue then keep what a new
    // CommandParameter has. The type is set before this because the text is converted according to
    // it.
    if (!m_texts.defaultText.empty()) {
        parameter->defaultText = m_texts.defaultText;
        parameter->defaultValue = textToValue(parameter->valueType, m_texts.defaultText);
    }
    return parameter;
}

BOOL VCommandParameterDialog::onInitDialog()
{
    CSDialog::onInitDialog();
    HWND types = GetDlgItem(handle(), commandParameterTypeCombo);
    // The temporary string lives until SendMessageW returns, which is long enough because the list
    // box copies the text.
    for (const TypeEntry& entry : typeEntries)
        SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(entry.text).c_str()));
    // Selecting a row by message sends no CBN_SELCHANGE, so onTypeChosen does not run and the
    // default from fillFrom is not replaced by a sample.
    SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(m_typeIndex), 0);
    enableOk();
    return TRUE;
}

Status VCommandParameterDialog::doDataExchange(DataExchange& exchange)
{
    return m_controls.exchangeWith(exchange, m_texts);
}

bool VCommandParameterDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int code) {
        if (id == commandParameterNameEdit && code == EN_CHANGE)
            enableOk();
        else if (id == commandParameterTypeCombo && code == CBN_SELCHANGE)
            onTypeChosen();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

void VCommandParameterDialog::enableOk()
{
    // Asks the edit itself, since m_texts.name does not follow the typing.
    EnableWindow(GetDlgItem(handle(), IDOK), GetWindowTextLengthW(GetDlgItem(handle(), commandParameterNameEdit)) > 0);
}

void VCommandParameterDialog::onTypeChosen()
{
    const auto chosen = SendDlgItemMessageW(handle(), commandParameterTypeCombo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives CB_ERR, which is -1, when no row is selected; type and default then stay
    // as they are.
    if (chosen < 0)
        return;
    m_typeIndex = static_cast<int>(chosen);
    HWND defaultEdit = GetDlgItem(handle(), commandParameterDefaultEdit);
    // Overwrites whatever the edit held. Currency, number and string have no sample, so choosing
    // one of them empties the edit.
    SetWindowTextW(defaultEdit, sampleOf(commandParameterType(m_typeIndex)).c_str());
    SetFocus(defaultEdit);
}

void VCommandParameterDialog::onOK()
{
    // Comes first because the name check below compares m_texts.name, not the edit. A failed
    // exchange leaves the dialog open.
    if (!updateData(true))
        return;
    // With "Year" in otherNames, "YEAR" is refused as well; an empty otherNames refuses nothing.
    const bool taken = std::ranges::any_of(
        otherNames, [this](const std::wstring& other) { return equalsNoCase(other, m_texts.name); });
    if (taken) {
        const std::wstring text = loadString(CommandDialogText::parameterNameExists);
        const std::wstring caption = loadString(CommandDialogText::parameterWarningCaption);
        userInterface().showMessageBox(handle(), text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const auto chosen = SendDlgItemMessageW(handle(), commandParameterTypeCombo, CB_GETCURSEL, 0, 0);
    // Without a selection the earlier index is kept, so m_typeIndex never takes the -1.
    if (chosen >= 0)
        m_typeIndex = static_cast<int>(chosen);
    endDialog(IDOK);
}

} // namespace zentyr::ui
