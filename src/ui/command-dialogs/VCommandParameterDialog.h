// Command Parameter: one parameter of a command, its name, the text that asks for its value, its value type and its
// default. OK needs a name, and refuses one that another parameter of the command has in any letter case; choosing a
// type puts a sample of it in the default.
//
//     VCommandParameterDialog dialog(parent);
//     dialog.fillFrom(parameter);     // to modify one; a new one starts as a string
//     dialog.otherNames = {L"Year"};
//     if (dialog.doModal() == IDOK) parameters.push_back(dialog.makeParameter());
#pragma once

#include "database/commands/CommandParameter.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/ControlBindings.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr::ui {

/// The texts that the dialog shows, each bound to its edit.
struct CommandParameterTexts
{
    std::wstring name;
    std::wstring prompt;
    std::wstring defaultText;
};

/// The value types of the type list, in its order: Boolean, Currency, Date, DateTime, Number, String, Time.
inline constexpr int commandParameterTypeCount = 7;
/// The entry of a type in the list; String's for a type that the list lacks.
int commandParameterTypeIndex(ValueType type);
ValueType commandParameterType(int index);

class VCommandParameterDialog final : public CSDialog
{
public:
    explicit VCommandParameterDialog(HWND parent);

    /// Shows that parameter: its name, prompt, type, whether it is used, and its default when it has one.
    void fillFrom(const CommandParameter& parameter);
    /// A parameter of what the dialog holds; with a default text, its value read as the type.
    std::unique_ptr<CommandParameter> makeParameter() const;

    const CommandParameterTexts& texts() const { return m_texts; }
    int typeIndex() const { return m_typeIndex; }

    /// The names of the command's other parameters, which this one may not take.
    std::vector<std::wstring> otherNames;

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void enableOk();
    void onTypeChosen();

    CommandParameterTexts m_texts;
    BoundControls<CommandParameterTexts> m_controls;
    int m_typeIndex;
    bool m_used = false;
};

} // namespace zentyr::ui
