/*
 * Links two combo boxes so that the choice in the first decides what the second lists. The table
 * combo takes its tables from the report's field list and, when its choice changes, hands the
 * chosen one to the field combo, which copies the columns and shows those that pass its filter and
 * constraint. Entry 0 is empty in both, and the other entries carry as item data a position in the
 * combo's own vector, through which the choice is read back. fillTables must run before
 * showTables, and setTable before fillFields.
 */
#include "ui/controls/lists/VTableComboBox.h"

#include "fields/FieldList.h"
#include "fields/RDFieldManager.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "model/RDReportDefinition.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

// Goes by the order in which ValueType declares its values: whatever stands from int8 through
// number counts, so moving or inserting a type there changes what the filter lets through.
bool isPlainNumber(ValueType type)
{
    return type >= ValueType::int8 && type <= ValueType::number;
}

int addEntry(HWND combo, const std::wstring& text, LPARAM data)
{
    const auto entry = static_cast<int>(SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    // A negative result is CB_ERR or CB_ERRSPACE, not an entry that could hold data.
    if (entry >= 0)
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(entry), data);
    return entry;
}

/// The position in the combo's own list of the selected entry, or -1 for the empty entry and none.
int selectedPosition(HWND combo)
{
    const auto entry = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected and 0 for the empty entry, so one test covers
    // both.
    return entry <= 0 ? -1 : static_cast<int>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
}

} // namespace

bool VFieldComboBox::suits(ValueType filter, ValueType field)
{
    return filter == field || (isPlainNumber(filter) && isPlainNumber(field));
}

void VFieldComboBox::setTable(const DatabaseTable* table)
{
    // Only a different pointer asks for a new copy of the columns; the copying itself waits for
    // fillFields.
    if (table != m_table)
        m_mustCollect = true;
    m_table = table;
}

void VFieldComboBox::fillFields()
{
    HWND combo = handle();
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    addEntry(combo, L"", -1);
    if (!m_table)
        return;
    if (m_mustCollect) {
        m_fields = m_table->columns;
        m_mustCollect = false;
    }
    // The item data is the position among all the columns, not among the listed ones: for columns
    // of string, date and string type under a string filter with no constraint, the data are 0 and
    // 2.
    for (std::size_t position = 0; position < m_fields.size(); ++position) {
        const DatabaseColumn& field = m_fields[position];
        if ((!m_filter || suits(*m_filter, field.valueType)) && (!m_constraint || m_constraint(field)))
            addEntry(combo, field.describedName(false), static_cast<LPARAM>(position));
    }
}

bool VFieldComboBox::selectField(const RDFieldDefinition* field)
{
    HWND combo = handle();
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    const auto* column = field && field->getFieldKind() == FieldKind::database
                             ? static_cast<const RDDatabaseFieldDefinition*>(field)
                             : nullptr;
    for (int entry = 1; column && entry < count; ++entry) {
        const auto position = static_cast<std::size_t>(SendMessageW(combo, CB_GETITEMDATA, entry, 0));
        // Names are compared because the list holds copies of the columns. A CB_ERR from the item
        // data becomes a huge position and fails the bounds test.
        if (position < m_fields.size() && m_fields[position].qualifiedName() == column->getColumn().qualifiedName()) {
            SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
            return true;
        }
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return false;
}

RDDatabaseFieldDefinition* VFieldComboBox::getSelectedField(RDReportDefinition& report) const
{
    const int position = selectedPosition(handle());
    RDFieldManager* fields = report.getFieldManager();
    if (position < 0 || position >= static_cast<int>(m_fields.size()) || !fields)
        return nullptr;
    RDDatabaseFieldDefinition* field = nullptr;
    if (const Status status =
            fields->findDatabaseField(m_fields[static_cast<std::size_t>(position)].qualifiedName(), field);
        failed(status)) {
        report.reportError(status);
        return nullptr;
    }
    return field;
}

std::wstring VFieldComboBox::getSelectedName() const
{
    const int position = selectedPosition(handle());
    return position < 0 || position >= static_cast<int>(m_fields.size())
               ? std::wstring()
               : m_fields[static_cast<std::size_t>(position)].qualifiedName();
}

void VTableComboBox::fillTables(RDReportDefinition& report)
{
    // This ends the pointers that selectedTable gave out before.
    m_tables.clear();
    RDFieldManager* fields = report.getFieldManager();
    FieldList list;
    if (!fields || failed(getFieldsUsedList(*fields, list, {})))
        return;
    for (FieldListItem& item : list)
        if (item.kind == FieldListItem::Kind::table && item.table)
            m_tables.push_back(std::move(*item.table));
}

void VTableComboBox::showTables()
{
    HWND combo = handle();
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    addEntry(combo, L"", -1);
    for (std::size_t position = 0; position < m_tables.size(); ++position)
        addEntry(combo,
                 m_tables[position].displayName.empty() ? m_tables[position].name : m_tables[position].displayName,
                 static_cast<LPARAM>(position));
}

int VTableComboBox::findTable(std::wstring_view name) const
{
    const auto found = std::ranges::find(m_tables, name, &DatabaseTable::name);
    // The + 1 steps over the empty entry, so the third table gives 3 and an unknown name gives 0.
    // This holds while the combo keeps the order in which showTables adds.
    return found == m_tables.end() ? 0 : static_cast<int>(found - m_tables.begin()) + 1;
}

const DatabaseTable* VTableComboBox::selectedTable() const
{
    const int position = selectedPosition(handle());
    return position < 0 || position >= static_cast<int>(m_tables.size())
               ? nullptr
               : &m_tables[static_cast<std::size_t>(position)];
}

void VTableComboBox::selectTable(int entry)
{
    SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the field combo has to be refilled here.
    showFieldsOfSelected();
}

void VTableComboBox::showFieldsOfSelected()
{
    if (!m_fields)
        return;
    m_fields->setTable(selectedTable());
    m_fields->fillFields();
    // Emptying a combo box leaves nothing selected; this puts the field combo on its empty entry.
    SendMessageW(m_fields->handle(), CB_SETCURSEL, 0, 0);
}

bool VTableComboBox::reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE)
        showFieldsOfSelected();
    return CSComboBox::reflectedMessage(message, wParam, lParam, result, letParentSee);
}

} // namespace zentyr::ui
