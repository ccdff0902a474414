// The Enter Parameter Values dialog: the user gives values for every parameter that a run asks for, as discrete
// values, ranges with open or closed bounds, several of either where the parameter takes them, picks from its default
// values or through date and time pickers, the null value of a stored procedure's parameter, and the members of
// groups of Boolean parameters.
//
// It works on the value sets of the prompt, which are the asker's working copies: a parameter's set changes only when
// the dialog commits it (when another parameter is selected, and on OK), and the asker writes the copies back only
// when the dialog ends with OK. Every bad entry is answered by one message box, and the dialog stays open with the
// parameter shown and its control focused.
//
//     ParameterValuesPrompt prompt(document, copies);
//     RETURN_IF_ERROR(VEnterParameterValuesDialog::promptForValues(prompt)); // userCancelled on Cancel
#pragma once

#include "parameters/CPromptValueData.h"
#include "parameters/ParameterValuesPrompt.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/ParameterGroup.h"
#include "ui/parameter-dialogs/ParameterValuePositions.h"
#include "ui/parameter-dialogs/ParameterValueRows.h"
#include "ui/parameter-dialogs/ParameterValueWriter.h"
#include "ui/parameter-dialogs/ParameterValueChecks.h"
#include "ui/parameter-dialogs/ParameterValuesList.h"

#include <optional>
#include <string>
#include <vector>

namespace zentyr::ui {

class VEnterParameterValuesDialog final : public CSDialog
{
public:
    VEnterParameterValuesDialog(HWND parent, ParameterValuesPrompt& prompt);

    /// Runs the dialog over the prompt's value sets: Status::ok after OK, Status::userCancelled after Cancel.
    static Status promptForValues(ParameterValuesPrompt& prompt);

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    enum Position { discrete = 0, rangeStart = 1, rangeEnd = 2 };

    void onCommand(int id, int code);
    void onPickerChange(int id);
    void fillParameterList();
    void showParameter(int index);
    void showGroup();
    void showVisibility();
    void showCurrentValues();
    void updateButtons();
    void enableValueControls();
    void syncPickers();

    RDPromptingVarFieldDefinition& parameter() const;
    ValueType valueType() const;
    bool isStringType() const;
    bool isDateType() const;
    /// Several values, or (for a group) several true members.
    bool takesSeveral() const;
    bool ignoresCase() const;
    void showMessage(const std::wstring& text, StringId caption);
    void showTypeMessage(ValueType type, int position);

    void addDiscrete();
    void addGroupMember();
    void addRangeItem();
    bool readRange(ParameterValueItem& range);
    void removeSelected();
    void onNullBox();
    void onBoundBox(int box);
    void onPickFromDefaults();
    void reset();
    bool commitShown();
    bool commitSingleDiscrete();
    ParameterValueWriter writer();
    /// True when written; else the refusal's message.
    bool answer(const WriteResult& result);
    bool fillMissingValues();

    ParameterValuesPrompt& m_prompt;
    DSPromptingVarValue* m_current = nullptr;
    int m_shownIndex = -1;
    bool m_nullChecked = false;
    bool m_discreteShown = false;
    bool m_rangeShown = false;
    int m_tabStopCharacters = 0;
    ParameterValuePositions m_positions;
    ParameterValueRows m_rows;
    ParameterValuesList m_values;
    std::optional<ParameterGroup> m_group;
    std::vector<std::size_t> m_trueMembers;       ///< of a group that is not exclusive, in the order of the values list
    std::vector<DSPromptingVarValue*> m_lineSets; ///< the set of each line of the parameter list
};

/// Installs the dialog as the answer to parameter prompts, or with `on` false takes it away.
void installParameterDialogs(bool on);

} // namespace zentyr::ui
