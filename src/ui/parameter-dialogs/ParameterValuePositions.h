// The three places where the Enter Parameter Values dialog takes a value: the discrete value, the start and the end
// of a range. Each is a masked edit, or a masked combo box of the parameter's default values, with a validator and,
// for dates and times, pickers that stand over it. This class configures them from the shown parameter, reads and
// writes their texts, and checks a text with the validator, answering a bad one with its message.
//
// The dialog owns one; it binds the controls once its window exists.
#pragma once

#include "parameters/CPromptValueData.h"
#include "ui/controls/masked/CSMaskedComboBox.h"
#include "ui/controls/masked/CSMaskedEdit.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/ParameterPickers.h"
#include "ui/parameter-dialogs/ParameterValueChecks.h"

#include <array>
#include <string>
#include <vector>

namespace zentyr {
class RDPromptingVarFieldDefinition;
}

namespace zentyr::ui {

class ParameterValuePositions
{
public:
    static constexpr int count = parameter_ids::positionCount;

    void attach(HWND dialog);

    /// The kind, limits, mask and editing of the parameter; `comboMode` shows the combo boxes, filled from its
    /// default values (and the two Boolean words) unless `fillDefaults` is false.
    void configure(const RDPromptingVarFieldDefinition& parameter, bool comboMode, bool fillDefaults);
    bool comboMode() const { return m_comboMode; }
    ParameterPickers& pickers() { return m_pickers; }
    /// Pickers stand over the texts: they are on, the type is a date or time, and the defaults are not picked from.
    bool pickersStand() const;

    /// The combo box or the edit that holds the position's text.
    HWND textControl(int position) const;
    HWND editWindow(int position) const;
    /// Shows the position's control, or the pickers over it, or hides both.
    void show(int position, bool shown);

    /// The picked entry, or -1 when none is picked (or its text was typed over).
    int selectedEntry(int position) const;
    const CPromptValueData& entry(int position, int row) const { return m_entries[position][row]; }
    int entryCount(int position) const { return static_cast<int>(m_entries[position].size()); }
    /// The picked entry's value text, else what the control shows without a mask's optional prompts at its ends.
    std::wstring text(int position);
    std::wstring displayedText(int position) const;
    /// Picks the entry of that value text (adding one for a value that none has), or puts the text in the edit.
    void setText(int position, const std::wstring& text);
    void clear(int position);

    /// Puts the text's value into the pickers, or the pickers' value into the text when it has none they can show.
    void syncPicker(int position);
    /// A picker changed: both pickers of its position and its text take the new value. The position, or -1.
    int onPickerChange(int controlId);

    /// A picked entry, or a text that the validator passes, normalised; else the message box, the text restored and
    /// the focus on the character at fault, and false.
    bool validate(int position, std::wstring& text);
    void focus(int position, bool selectAll);

private:
    CSEditMask& engine(int position);

    HWND m_dialog = nullptr;
    ValueType m_type = ValueType::string;
    bool m_maskedString = false;
    bool m_comboMode = false;
    std::array<CSMaskedEdit, count> m_edits;
    std::array<CSMaskedComboBox, count> m_combos;
    std::array<VPromptValueValidator, count> m_validators;
    std::array<std::vector<CPromptValueData>, count> m_entries;
    ParameterPickers m_pickers;
};

} // namespace zentyr::ui
