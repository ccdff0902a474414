#include "ui/command-dialogs/VAddCommandDialog.h"

#include "database/legacy/LegacyQueryConversion.h"
#include "fields/values/VariantValues.h"
#include "framework/Variant.h"
#include "support/user/PromptRunners.h"
#include "ui/command-dialogs/CommandDialogIds.h"
#include "ui/command-dialogs/CommandDialogMessages.h"
#include "ui/command-dialogs/VCommandParameterDialog.h"
#include "ui/dialogs/DataExchange.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The most that the SQL edit takes.
constexpr WPARAM longestCommandText = 65535;

/// Shares of the dialog's growth: the text grows both ways, the list beside it moves right and grows down.
constexpr ResizeShares growsBothWays{1, 1, 0, 0};
constexpr ResizeShares movesRightAndDown{0, 0, 1, 1};
constexpr ResizeShares movesRight{0, 0, 1, 0};
constexpr ResizeShares movesRightGrowsDown{0, 1, 1, 0};
constexpr ResizeShares movesDown{0, 0, 0, 1};

} // namespace

VAddCommandDialog::VAddCommandDialog(HWND parent, AddCommandMode mode, bool hideRepository)
    : CSResizeDialog(addCommandTemplate, parent), m_mode(mode), m_hideRepository(hideRepository)
{}

void VAddCommandDialog::setSqlText(std::wstring text)
{
    if (text.find(L"\r\n") == std::wstring::npos) {
        std::wstring lines;
        for (const wchar_t c : text) {
            if (c == L'\n')
                lines += L'\r';
            lines += c;
        }
        text = std::move(lines);
    }
    m_sqlText = std::move(text);
}

BOOL VAddCommandDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    HWND dialog = handle();
    HWND edit = GetDlgItem(dialog, addCommandSqlEdit);
    if (m_mode == AddCommandMode::edit) {
        SetWindowTextW(dialog, loadString(CommandDialogText::modifyCommandCaption).c_str());
    } else if (m_mode == AddCommandMode::review) {
        SetWindowTextW(dialog, loadString(CommandDialogText::viewCommandCaption).c_str());
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (GetDlgCtrlID(child) != IDOK)
                EnableWindow(child, FALSE);
        }
        EnableWindow(GetDlgItem(dialog, IDCANCEL), TRUE);
        EnableWindow(edit, TRUE);
        SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
    }
    if (m_hideRepository)
        ShowWindow(GetDlgItem(dialog, addCommandRepositoryCheck), SW_HIDE);

    addControl(addCommandSqlEdit, growsBothWays);
    addControl(IDOK, movesRightAndDown);
    addControl(IDCANCEL, movesRightAndDown);
    addControl(addCommandCreateButton, movesRight);
    addControl(addCommandRemoveButton, movesRight);
    addControl(addCommandModifyButton, movesRight);
    addControl(addCommandParameterList, movesRightGrowsDown);
    addControl(addCommandParameterLabel, movesRightGrowsDown);
    addControl(addCommandRepositoryCheck, movesDown);

    SetWindowTextW(edit, m_sqlText.c_str());
    enableOk();
    for (const auto& parameter : m_parameters)
        addToList(std::make_unique<CommandParameter>(*parameter));
    enableEntryButtons(false);
    m_parameters.clear();
    SendMessageW(edit, EM_SETLIMITTEXT, longestCommandText, 0);
    return TRUE;
}

bool VAddCommandDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int code) {
        if (id == addCommandSqlEdit && code == EN_CHANGE) {
            readText();
            enableOk();
        } else if (id == addCommandCreateButton && code == BN_CLICKED) {
            onCreate();
        } else if (id == addCommandModifyButton && code == BN_CLICKED) {
            onModify();
        } else if (id == addCommandRemoveButton && code == BN_CLICKED) {
            onRemove();
        } else if (id == addCommandParameterList && code == LBN_DBLCLK) {
            onListDoubleClick();
        } else if (id == addCommandParameterList && code == LBN_SETFOCUS) {
            onListFocus();
        } else if (id == addCommandRepositoryCheck && code == BN_CLICKED) {
            m_addToRepository = IsDlgButtonChecked(handle(), addCommandRepositoryCheck) == BST_CHECKED;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

void VAddCommandDialog::readText()
{
    m_sqlText = windowText(GetDlgItem(handle(), addCommandSqlEdit));
}

void VAddCommandDialog::enableOk()
{
    EnableWindow(GetDlgItem(handle(), IDOK), !m_sqlText.empty() || m_mode == AddCommandMode::review);
}

void VAddCommandDialog::enableEntryButtons(bool enable)
{
    EnableWindow(GetDlgItem(handle(), addCommandRemoveButton), enable);
    EnableWindow(GetDlgItem(handle(), addCommandModifyButton), enable);
}

void VAddCommandDialog::addToList(std::unique_ptr<CommandParameter> parameter)
{
    const auto entry = SendMessageW(list(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(parameter->name.c_str()));
    if (entry < 0)
        return;
    SendMessageW(list(), LB_SETITEMDATA, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(parameter.get()));
    m_listed.push_back(std::move(parameter));
}

std::unique_ptr<CommandParameter> VAddCommandDialog::takeFromList(int entry)
{
    const auto* data =
        reinterpret_cast<const CommandParameter*>(SendMessageW(list(), LB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
    SendMessageW(list(), LB_DELETESTRING, static_cast<WPARAM>(entry), 0);
    const auto found = std::ranges::find(m_listed, data, &std::unique_ptr<CommandParameter>::get);
    if (found == m_listed.end())
        return nullptr;
    std::unique_ptr<CommandParameter> taken = std::move(*found);
    m_listed.erase(found);
    return taken;
}

std::vector<std::wstring> VAddCommandDialog::listedNames() const
{
    std::vector<std::wstring> names;
    for (const auto& parameter : m_listed)
        names.push_back(parameter->name);
    return names;
}

int VAddCommandDialog::selectedEntry() const
{
    return static_cast<int>(SendMessageW(list(), LB_GETCURSEL, 0, 0));
}

void VAddCommandDialog::onCreate()
{
    VCommandParameterDialog dialog(handle());
    dialog.otherNames = listedNames();
    if (dialog.doModal() == IDOK)
        addToList(dialog.makeParameter());
}

void VAddCommandDialog::onModify()
{
    const int entry = selectedEntry();
    if (entry < 0)
        return;
    std::unique_ptr<CommandParameter> old = takeFromList(entry);
    if (!old)
        return;
    VCommandParameterDialog dialog(handle());
    dialog.fillFrom(*old);
    dialog.otherNames = listedNames();
    addToList(dialog.doModal() == IDOK ? dialog.makeParameter() : std::move(old));
    enableEntryButtons(false);
}

void VAddCommandDialog::onRemove()
{
    if (const int entry = selectedEntry(); entry >= 0)
        static_cast<void>(takeFromList(entry));
    enableEntryButtons(false);
}

void VAddCommandDialog::onListDoubleClick()
{
    const int entry = selectedEntry();
    if (entry < 0)
        return;
    const auto* parameter =
        reinterpret_cast<const CommandParameter*>(SendMessageW(list(), LB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
    if (!parameter)
        return;
    const std::wstring marker = std::wstring(parameterMarker) + parameter->name + L"}";
    SendDlgItemMessageW(handle(), addCommandSqlEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(marker.c_str()));
}

void VAddCommandDialog::onListFocus()
{
    const auto count = SendMessageW(list(), LB_GETCOUNT, 0, 0);
    if (count > 0 && selectedEntry() < 0)
        SendMessageW(list(), LB_SETCURSEL, 0, 0);
    enableEntryButtons(count > 0);
}

void VAddCommandDialog::handBackParameters()
{
    for (auto& parameter : m_listed)
        m_parameters.push_back(std::move(parameter));
    m_listed.clear();
    SendMessageW(list(), LB_RESETCONTENT, 0, 0);
    std::erase_if(m_parameters, [](const std::unique_ptr<CommandParameter>& parameter) { return !parameter->isUsed; });
}

void VAddCommandDialog::onOK()
{
    readText();
    for (const auto& parameter : m_listed)
        parameter->isUsed = false;
    markUsedParameters(m_sqlText, m_listed);
    handBackParameters();
    endDialog(IDOK);
}

void VAddCommandDialog::onCancel()
{
    // A command being modified keeps what it had; a new one, or one only viewed, is handed nothing back.
    if (m_mode == AddCommandMode::edit)
        handBackParameters();
    CSResizeDialog::onCancel();
}

bool VAddCommandDialog::applyToQueryDefinition(IQEDefinitions& definitions, IQEDefinitionObject& definition) const
{
    if (FAILED(definition.setValue(QEDefinitionSlot::sqlText, Variant(std::wstring_view(m_sqlText)))))
        return false;
    Variant held;
    if (FAILED(definition.getValue(QEDefinitionSlot::specification, held)) || !variantObject(held))
        return false;
    ComPtr<IQEDefinitionObject> query;
    if (FAILED(variantObject(held)->QueryInterface(__uuidof(IQEDefinitionObject), query.putVoid())))
        return false;
    return m_parameters.empty() || SUCCEEDED(addCommandParameters(definitions, *query, m_parameters));
}

void installAddCommandDialog(bool on)
{
    promptRunners().installOrRemove<AddCommandPrompt>(on, [](AddCommandPrompt& prompt) {
        VAddCommandDialog dialog(prompt.owner, prompt.mode, prompt.hidesRepository);
        dialog.setSqlText(prompt.commandText);
        dialog.parameters() = std::move(prompt.parameters);
        const Status answer = modalAnswer(dialog.doModal());
        prompt.parameters = std::move(dialog.parameters());
        if (succeeded(answer)) {
            prompt.commandText = dialog.sqlText();
            prompt.addToRepository = dialog.addToRepository();
        }
        return answer;
    });
}

} // namespace zentyr::ui
