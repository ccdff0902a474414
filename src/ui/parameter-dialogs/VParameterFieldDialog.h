// The parameter field dialog: the name, prompting text, value type and kind of values of a parameter, the grouping of
// Boolean parameters, and (through Default Values) its default values and value limits. It never changes the report:
// on OK it packs what was chosen into a "New Parameter" or "Edit Parameter " command for its caller to run.
//
//     std::unique_ptr<CSCommand> command;
//     std::wstring name;
//     RETURN_IF_ERROR(VParameterFieldDialog::createParameterField(parent, document, name, command));
//     if (command) history.doCommand(std::move(command)); // null after Cancel
#pragma once

#include "fields/kinds/ParameterOptions.h"
#include "parameters/CPickList.h"
#include "support/commands/CSCommand.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/ControlBindings.h"
#include "ui/window/Window.h"

#include <memory>
#include <string>

namespace zentyr {
class RDPromptingVarFieldDefinition;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

/// An edit that refuses some characters: typed ones are ignored, pasted ones become `replacement`.
class CharacterFilterEdit final : public Window
{
public:
    CharacterFilterEdit(std::wstring refused, wchar_t replacement)
        : m_refused(std::move(refused)), m_replacement(replacement)
    {}

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::wstring m_refused;
    wchar_t m_replacement;
};

class VParameterFieldDialog final : public CSDialog
{
public:
    enum class Mode { create = 1, edit = 2 };

    VParameterFieldDialog(HWND parent, RDReportDocument& document, Mode mode);

    /// Fills the dialog from a parameter that is edited.
    void loadField(const RDPromptingVarFieldDefinition& field);

    /// After OK: the options chosen, and the name.
    ParameterOptions options() const;
    const std::wstring& name() const { return m_name; }

    /// The entry operations. `command` is null after Cancel.
    static Status createParameterField(HWND parent, RDReportDocument& document, std::wstring& name,
                                       std::unique_ptr<CSCommand>& command);
    static Status editParameterField(HWND parent, RDReportDocument& document,
                                     const RDPromptingVarFieldDefinition& field, std::unique_ptr<CSCommand>& command);

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void onCommand(int id, int code);
    void onTypeChanged();
    void onMultipleClicked();
    void onGroupClicked();
    void onDefaultValues();
    void showForType();
    void updateOK();
    void updateAllowEditing();
    void applyPasswordRule();
    void addBooleanValues();
    bool isReportParameter() const { return m_options.type == ParameterType::report; }
    bool isCommandParameter() const { return m_options.type == ParameterType::command; }
    /// The type shown: integer types of a parameter that is not the report's are shown as numbers.
    ValueType shownType() const;
    void showMessage(StringId text, int focus);
    void showMessage(const std::wstring& text, int focus);

    RDReportDocument& m_document;
    Mode m_mode;
    /// The value options, the kind and the type as set; the rest is read from the controls on OK.
    ParameterOptions m_options;
    /// The prompting text and the options that are plain values.
    BoundControls<ParameterOptions> m_controls;
    CPickList m_pickList;
    std::wstring m_name;
    std::uint32_t m_olapConditions = 0;
    CharacterFilterEdit m_nameEdit{L"{}", L'_'};
};

/// Installs the dialog as the answer to parameter field prompts, or with `on` false takes it away.
void installParameterFieldDialog(bool on);

} // namespace zentyr::ui
