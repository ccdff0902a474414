// Add Command To Report: the SQL text of a command and its parameters. The user writes the text, creates, modifies
// and removes parameters in the list beside it (Command Parameter, VCommandParameterDialog.h), and double-clicks one
// to write its marker "{?Name}" into the text. OK hands back the parameters that the text names and drops the rest.
// In the view mode the text can only be read.
//
//     VAddCommandDialog dialog(parent, AddCommandMode::add, true);
//     dialog.setSqlText(text);
//     dialog.parameters() = std::move(known); // handed in, and handed back once the dialog ends
//     if (dialog.doModal() == IDOK) make(dialog.sqlText(), dialog.parameters());
#pragma once

#include "database/commands/AddCommandPrompt.h"
#include "ui/command-dialogs/CommandDialogIds.h"
#include "ui/dialogs/CSResizeDialog.h"

#include "interfaces/QueryEngine.h"

#include <string>

namespace zentyr::ui {

class VAddCommandDialog final : public CSResizeDialog
{
public:
    VAddCommandDialog(HWND parent, AddCommandMode mode, bool hideRepository);

    /// A text whose lines end in bare line feeds gets carriage returns before them, so that the edit shows its lines.
    void setSqlText(std::wstring text);
    const std::wstring& sqlText() const { return m_sqlText; }
    CommandParameterList& parameters() { return m_parameters; }
    bool addToRepository() const { return m_addToRepository; }

    /// Gives a query definition of the engine the dialog's text as its SQL, and its query the parameters as parameter
    /// fields. False when the engine refuses any of it.
    bool applyToQueryDefinition(IQEDefinitions& definitions, IQEDefinitionObject& definition) const;

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    HWND list() const { return GetDlgItem(handle(), addCommandParameterList); }
    void addToList(std::unique_ptr<CommandParameter> parameter);
    /// Takes the entry out of the list, and hands its parameter over.
    std::unique_ptr<CommandParameter> takeFromList(int entry);
    std::vector<std::wstring> listedNames() const;
    int selectedEntry() const;
    void readText();
    void enableOk();
    void enableEntryButtons(bool enable);
    void onCreate();
    void onModify();
    void onRemove();
    void onListDoubleClick();
    void onListFocus();
    /// The listed parameters go back into the parameter array; those that are not used are dropped.
    void handBackParameters();

    std::wstring m_sqlText;
    AddCommandMode m_mode;
    bool m_hideRepository;
    bool m_addToRepository = false;
    CommandParameterList m_parameters;
    /// The parameters that the list shows; each entry's data points at one of them.
    CommandParameterList m_listed;
};

/// Installs the dialog as the desktop's answer to AddCommandPrompt, or with `on` false takes it away.
void installAddCommandDialog(bool on);

} // namespace zentyr::ui
