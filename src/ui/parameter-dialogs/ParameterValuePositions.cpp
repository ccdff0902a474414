/*
 * Manages the three value positions of the dialog, where a value is entered in an edit field, a
 * combo box or a pair of pickers. After attach, configure loads a parameter into the controls, and
 * the mode it stores decides which control the other methods use. The text control holds the value
 * even while pickers cover it: picker changes are written into it, and reading a position first
 * brings the two into agreement. Combo rows and the stored entries run in parallel, so whatever
 * changes one must change the other.
 */
#include "ui/parameter-dialogs/ParameterValuePositions.h"

#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "formats/valuetext/TextToValue.h"
#include "support/strings/StringTable.h"
#include "support/user/UserInterface.h"
#include "ui/dialogs/ControlState.h"
#include "ui/parameter-dialogs/ParameterDialogMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

using namespace parameter_ids;

bool isDateKind(ValueType type)
{
    return type == ValueType::date || type == ValueType::time || type == ValueType::dateTime;
}

// The length excludes the terminating null that CB_GETLBTEXT writes, so the buffer is one longer
// and is shortened afterwards. A row that does not exist gives an empty text.
std::wstring comboRowText(HWND combo, int row)
{
    const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length == CB_ERR)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace

// Must run once the dialog's controls exist and before configure, which works on the subclassed
// controls and the attached pickers.
void ParameterValuePositions::attach(HWND dialog)
{
    m_dialog = dialog;
    for (int position = 0; position < count; ++position) {
        static_cast<void>(m_combos[position].subclassItem(dialog, comboIds[position]));
        static_cast<void>(m_edits[position].subclassItem(dialog, editIds[position]));
    }
    m_pickers.attach(dialog);
}

// The reference belongs to the current mode; after configure changes the mode, the engine must be
// asked for again.
CSEditMask& ParameterValuePositions::engine(int position)
{
    if (m_comboMode)
        return m_combos[position];
    return m_edits[position];
}

void ParameterValuePositions::configure(const RDPromptingVarFieldDefinition& parameter, bool comboMode,
                                        bool fillDefaults)
{
    const ParameterOptions& options = parameter.options();
    m_type = parameter.getValueType();
    m_maskedString = m_type == ValueType::string && !options.editMask.empty();
    m_comboMode = comboMode;
    // A Boolean is always read-only for typing, so its value comes from a choice and not from free
    // text.
    const bool readOnly = options.disallowsEditing || m_type == ValueType::boolean;
    // Both kinds of control are set up whatever the mode, so neither keeps the mask, limits or
    // rows of the previous parameter.
    for (int position = 0; position < count; ++position) {
        configureMask(m_edits[position], parameter);
        configureMask(m_combos[position], parameter);
        configureMask(m_validators[position], parameter);
        SendDlgItemMessageW(m_dialog, editIds[position], EM_SETREADONLY, readOnly, 0);
        m_combos[position].setReadOnly(readOnly);
        // Entries and combo rows are emptied together, since a row number is used as an index into
        // the entries.
        m_entries[position].clear();
        SendDlgItemMessageW(m_dialog, comboIds[position], CB_RESETCONTENT, 0, 0);
    }
    // Comes before the early return, because pickers can stand over plain edit fields too.
    m_pickers.configure(m_type, options.limits);
    if (!comboMode || !fillDefaults)
        return;

    std::vector<CPromptValueData> entries;
    for (std::size_t index = 0; index < parameter.getNumberOfDefaultValues(); ++index) {
        std::wstring description;
        parameter.getNthDescription(index, description);
        entries.push_back(
            CPromptValueData::fromValue(m_type, parameter.getNthDefaultValue(index), std::move(description)));
    }
    if (m_type == ValueType::boolean) {
        std::wstring yes, no;
        defaultBooleanWords(yes, no);
        // Both words must be on offer even if the defaults name only one: with a single default of
        // the yes word, the no word is added and the list has two rows.
        for (const std::wstring& word : {yes, no})
            if (std::ranges::none_of(entries, [&](const CPromptValueData& each) { return each.text == word; }))
                entries.push_back(CPromptValueData::fromText(ValueType::boolean, word));
    }
    for (int position = 0; position < count; ++position) {
        for (const CPromptValueData& entry : entries) {
            // A description alone is shown only if the option asks for it and there is one.
            // Otherwise an unmasked parameter shows its display text and a masked one the bare
            // value, which fits the mask.
            const std::wstring shown = options.showsDescriptionOnly && !entry.description.empty() ? entry.description
                                       : options.editMask.empty() ? entry.getDisplayText()
                                                                  : entry.text;
            // Rows are appended in the order of the entries and matched to them by number, so
            // these combo boxes must not sort.
            SendDlgItemMessageW(m_dialog, comboIds[position], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        }
        m_entries[position] = entries;
    }
}

// Asks the check box each time instead of storing its state, so show must be called again after
// the box changes.
bool ParameterValuePositions::pickersStand() const
{
    return m_pickers.on() && isDateKind(m_type) && IsDlgButtonChecked(m_dialog, pickFromDefaults) != BST_CHECKED;
}

HWND ParameterValuePositions::textControl(int position) const
{
    return GetDlgItem(m_dialog, m_comboMode ? comboIds[position] : editIds[position]);
}

// Selection messages must reach an edit control, which in a combo box is the inner window and not
// the combo itself.
HWND ParameterValuePositions::editWindow(int position) const
{
    return m_comboMode ? m_combos[position].editWindow() : textControl(position);
}

// At most one of the three kinds is visible. The pickers take their place from the text control,
// which serves as the measure even while hidden.
void ParameterValuePositions::show(int position, bool shown)
{
    const bool pickers = pickersStand();
    ShowWindow(GetDlgItem(m_dialog, comboIds[position]), shown && m_comboMode && !pickers ? SW_SHOWNA : SW_HIDE);
    ShowWindow(GetDlgItem(m_dialog, editIds[position]), shown && !m_comboMode && !pickers ? SW_SHOWNA : SW_HIDE);
    m_pickers.show(position, textControl(position), shown && pickers);
}

int ParameterValuePositions::selectedEntry(int position) const
{
    if (!m_comboMode)
        return -1;
    HWND combo = GetDlgItem(m_dialog, comboIds[position]);
    const auto row = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    if (row < 0 || row >= static_cast<int>(m_entries[position].size()))
        return -1;
    // A row counts only while the combo still shows its text. If "10" was picked and then changed
    // to "105" by typing, the result is -1 and the typed text holds.
    return windowText(combo) == comboRowText(combo, row) ? row : -1;
}

std::wstring ParameterValuePositions::displayedText(int position) const
{
    std::wstring text = windowText(textControl(position));
    if (m_maskedString)
        text = withoutOptionalPrompts(m_comboMode ? static_cast<const CSEditMask&>(m_combos[position])
                                                  : static_cast<const CSEditMask&>(m_edits[position]),
                                      std::move(text));
    return text;
}

// Not a plain read: the picker is brought into line first, which may rewrite the control, so the
// row is looked up only afterwards. A chosen row gives its stored value, not the description it
// may show.
std::wstring ParameterValuePositions::text(int position)
{
    syncPicker(position);
    const int row = selectedEntry(position);
    return row >= 0 ? m_entries[position][static_cast<std::size_t>(row)].text : displayedText(position);
}

void ParameterValuePositions::setText(int position, const std::wstring& text)
{
    if (!m_comboMode) {
        m_edits[position].setText(text);
        return;
    }
    std::vector<CPromptValueData>& entries = m_entries[position];
    HWND combo = GetDlgItem(m_dialog, comboIds[position]);
    // Matches on the value, not on the shown text; if several entries have the same value, the
    // first is selected.
    auto found = std::ranges::find_if(entries, [&](const CPromptValueData& each) { return each.text == text; });
    // A value that is none of the defaults becomes an entry of its own.
    if (found == entries.end() && !text.empty()) {
        entries.push_back(CPromptValueData::fromText(m_type, text));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Adding to the vector invalidates the earlier iterator, so it is set anew to the added
        // entry.
        found = entries.end() - 1;
    }
    // Only an empty text can still be unmatched here: it selects the first row if there are any
    // and otherwise nothing.
    const auto row = found == entries.end() ? (entries.empty() ? -1 : 0) : found - entries.begin();
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

// Empties both kinds of control whatever the mode; the stored entries and the rows of the list
// remain.
void ParameterValuePositions::clear(int position)
{
    SendDlgItemMessageW(m_dialog, comboIds[position], CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetDlgItemTextW(m_dialog, comboIds[position], L"");
    m_edits[position].setText(L"");
}

// The text leads and the pickers follow. If the text is no value or lies outside the limits, the
// pickers keep theirs and the text is overwritten with it, so both agree either way. Nothing
// happens while null is checked or no pickers stand.
void ParameterValuePositions::syncPicker(int position)
{
    if (IsDlgButtonChecked(m_dialog, nullBox) == BST_CHECKED || !pickersStand())
        return;
    const int row = selectedEntry(position);
    const std::wstring shown =
        row >= 0 ? m_entries[position][static_cast<std::size_t>(row)].text : displayedText(position);
    if (!m_pickers.setFromText(position, shown))
        SetWindowTextW(textControl(position), m_pickers.valueText(position).c_str());
}

int ParameterValuePositions::onPickerChange(int controlId)
{
    const int position = m_pickers.positionOf(controlId);
    if (position < 0)
        return -1;
    // The partner is updated first, then the text is taken from the agreed pair. Other controls
    // give -1 and change nothing.
    m_pickers.shareChange(controlId);
    SetWindowTextW(textControl(position), m_pickers.valueText(position).c_str());
    return position;
}

// The output is ready for use only when the result is true; on failure it has not been normalized.
bool ParameterValuePositions::validate(int position, std::wstring& validated)
{
    validated = text(position);
    // A chosen entry is accepted as it is, without the mask check or normalizing.
    if (selectedEntry(position) >= 0)
        return true;
    std::size_t at = 0;
    std::wstring message;
    if (!m_validators[position].validate(validated, at, message)) {
        // Read before the message box opens and put back after it, so that the user returns to the
        // text as typed.
        const std::wstring typed = windowText(textControl(position));
        userInterface().showMessageBox(m_dialog, message.c_str(),
                                       loadString(ParameterDialogText::insertParameterFieldCaption).c_str(),
                                       MB_OK | MB_ICONEXCLAMATION);
        SetWindowTextW(textControl(position), typed.c_str());
        SetFocus(textControl(position));
        // Comes last, because setting the text or the focus can change the selection. An error at
        // position 3 selects from 3 to 4, the one offending character.
        SendMessageW(editWindow(position), EM_SETSEL, at, static_cast<LPARAM>(at + 1));
        return false;
    }
    normalizeValueText(m_type, validated);
    return true;
}

// The focus goes to the text control of the current mode, and the range from 0 to -1 selects its
// whole text.
void ParameterValuePositions::focus(int position, bool selectAll)
{
    SetFocus(textControl(position));
    if (selectAll)
        SendMessageW(editWindow(position), EM_SETSEL, 0, -1);
}

} // namespace zentyr::ui
