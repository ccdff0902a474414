#include "ui/parameter-dialogs/VValueDescriptionDialog.h"

#include "formats/valuetext/TextToValue.h"
#include "parameters/CPromptValueData.h"
#include "support/strings/StringTable.h"
#include "support/user/UserInterface.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/ParameterDialogMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/resources/UiResourceIds.h"
#include <algorithm>

namespace zentyr::ui {
namespace {

const std::wstring& describedValue(const DescribedValue& entry)
{
    return entry.value;
}

/// The value is shown only: it is chosen in the list.
constexpr ControlBinding<DescribedValue> descriptionRows[] = {
    {valueDescriptionValueEdit, ControlKind::text, bound<DescribedValue, &describedValue>},
    {valueDescriptionEdit, ControlKind::text, bound<DescribedValue, &DescribedValue::description>},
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
            SetFocus(GetDlgItem(handle(), valueDescriptionValueEdit));
            return;
        }
    }
    if (!updateData(true))
        return;
    m_controls.applyTo(m_entry);
    endDialog(IDOK);
}

} // namespace zentyr::ui
