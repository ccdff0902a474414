/*
 * Runs one edit at a time: begin fills the combo box from m_choices and lays it over the cell, and
 * end maps the reported index back to m_choices and hands the new argument to Rows::takeArgument.
 * The index is the only link between a box entry and its choice, so the two must be filled and
 * emptied together. m_shown marks an open edit, and an end that arrives without one is ignored.
 * Two choices lead on to dialogs, and a field picked there joins m_fieldList for later edits.
 * attach has to come before begin, which does nothing without a list.
 */
#include "ui/formula-expert/FormulaExpertValueEditor.h"

#include "support/user/MessageBoxes.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// How much taller than its cell the combo box is, to hold its drop-down list.
constexpr int dropDownHeight = 160;

} // namespace

FormulaExpertValueEditor::~FormulaExpertValueEditor()
{
    destroy();
}

void FormulaExpertValueEditor::attach(HWND owner, VCellListCtrl& list, int comboId, int column, HIMAGELIST images)
{
    m_owner = owner;
    m_list = &list;
    m_column = column;
    // The box must be the list's child before the next line, which looks it up by its id among the
    // list's children.
    SetParent(GetDlgItem(owner, comboId), list.handle());
    static_cast<void>(m_combo.subclassItem(list.handle(), comboId));
    m_combo.setDropImageList(images);
}

void FormulaExpertValueEditor::destroy()
{
    m_combo.destroyWindow();
}

// A row without an argument, or a cell without a rectangle, leaves everything as it was. The
// choices are built anew each time, so fields added since the last edit appear.
void FormulaExpertValueEditor::begin(int row)
{
    const FLCustomFunctionArgument* argument = m_rows.argumentOf(row);
    RECT cell{};
    if (!argument || !m_list || !m_list->getCellRect(row, m_column, cell))
        return;
    m_row = row;
    m_combo.deleteAllEntries();
    m_choices = offerValueChoices(*argument, m_rows.describedArgument(row), m_fieldList, &m_editing);
    for (std::size_t index = 0; index < m_choices.size(); ++index)
        m_combo.addEntry(m_choices[index].text, static_cast<std::uint32_t>(index), m_choices[index].image);
    m_combo.setFreeText(isSimpleType(argument->type));
    // The height given to a combo box includes its dropped list: a cell 20 pixels high makes a box
    // of 180.
    SetWindowPos(m_combo.handle(), HWND_TOP, cell.left, cell.top, cell.right - cell.left,
                 cell.bottom - cell.top + dropDownHeight, SWP_SHOWWINDOW);
    m_combo.beginEdit(m_list->getCellText(row, m_column), row, m_column, false, VCellComboBox::noEntry);
    m_shown = true;
    SetFocus(m_combo.handle());
}

void FormulaExpertValueEditor::endOpenEdit()
{
    if (m_shown)
        m_combo.endEdit();
}

// The open edit ends first because end still looks its index up in m_choices; with the choices
// gone, the user's selection would be lost.
void FormulaExpertValueEditor::clear()
{
    endOpenEdit();
    m_combo.deleteAllEntries();
    m_choices.clear();
}

void FormulaExpertValueEditor::end(int index, const std::wstring& typed)
{
    // The flag is cleared as it is read, so it holds back a single end. m_shown stays set, and the
    // following end is handled as usual.
    if (std::exchange(m_abandon, false))
        return;
    const int row = m_row;
    const FLCustomFunctionArgument* argument = m_shown ? m_rows.argumentOf(row) : nullptr;
    if (!argument)
        return;
    ShowWindow(m_combo.handle(), SW_HIDE);
    m_shown = false;
    SetFocus(m_list->handle());
    using Kind = ValueChoice::Kind;
    const ValueChoice* choice = index >= 0 && static_cast<std::size_t>(index) < m_choices.size()
                                    ? &m_choices[static_cast<std::size_t>(index)]
                                    : nullptr;
    // A boolean entry carries no value of its own, so its text is read by the same parser as a
    // typed one.
    if (index == VCellComboBox::typedText || (choice && choice->kind == Kind::booleanText)) {
        if (std::optional<FormulaExpertValue> value = parseUserValueText(typed, argument->type)) {
            m_rows.takeArgument(row, FormulaExpertArgument(std::move(*value)));
        } else {
            // The row keeps its old argument, and the box opens again over the same cell once the
            // message is closed.
            showMessageBox(m_owner, expertValueMessage(argument->type), {}, MB_OK | MB_ICONEXCLAMATION);
            begin(row);
        }
        return;
    }
    // A refused edit takes the same way as the entry that opens the Supply Value dialog.
    if (index == VCellComboBox::refused) {
        supplyValue(row);
        return;
    }
    if (!choice)
        return;
    switch (choice->kind) {
    case Kind::defaultValue:
        m_rows.takeArgument(row, FormulaExpertArgument(*choice->value, FormulaExpertArgument::Kind::defaultValue));
        break;
    case Kind::field: m_rows.takeArgument(row, FormulaExpertArgument(*choice->field)); break;
    case Kind::optionalValue:
        m_rows.takeArgument(row, FormulaExpertArgument(FormulaExpertValue(*argument->defaultValue),
                                                       FormulaExpertArgument::Kind::optionalValue));
        break;
    case Kind::supplyConstant: supplyValue(row); break;
    case Kind::typeConstant:
        // The box opens again, empty, for the value to be typed.
        begin(row);
        m_combo.beginEdit(m_list->getCellText(row, m_column), row, m_column, true, VCellComboBox::noEntry);
        break;
    case Kind::chooseOtherField: chooseOtherField(row); break;
    case Kind::booleanText: break;
    }
}

// Reached only after end has found an argument for the row, which is why argumentOf is
// dereferenced without a test. A cancelled dialog leaves the row unchanged.
void FormulaExpertValueEditor::supplyValue(int row)
{
    const std::optional<FormulaExpertArgument>& current = m_rows.currentArgument(row);
    if (std::optional<FormulaExpertValue> value = askConstantValue(
            m_owner, *m_rows.argumentOf(row), m_rows.describedArgument(row), current ? &*current : nullptr, m_fields))
        m_rows.takeArgument(row, FormulaExpertArgument(std::move(*value)));
}

void FormulaExpertValueEditor::chooseOtherField(int row)
{
    const FieldUse chosen = askOtherField(m_owner, m_fields, m_rows.argumentOf(row)->type, &m_editing);
    if (!chosen)
        return;
    // Offered in the box from now on.
    if (std::ranges::none_of(m_fieldList, [&](const FieldUse& held) { return held.get() == chosen.get(); }))
        m_fieldList.push_back(chosen);
    m_rows.takeArgument(row, FormulaExpertArgument(*chosen));
}

} // namespace zentyr::ui
