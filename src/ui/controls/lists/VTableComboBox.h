// A pair of combo boxes that choose a database field: the table combo lists the report's tables, and choosing one
// fills its linked field combo with that table's fields of a value type. Each starts with an empty entry.
//
//     tables.subclassItem(dialog, 17150);  fields.subclassItem(dialog, 17148);
//     tables.setFieldCombo(&fields);  fields.setValueTypeFilter(ValueType::string);
//     fields.setConstraint([](const DatabaseColumn& field) { return field.name != L"Notes"; });
//     tables.fillTables(report);  tables.showTables();
#pragma once

#include "fields/FieldDatabase.h"
#include "ui/controls/lists/CSComboBox.h"

#include <functional>
#include <optional>
#include <vector>

namespace zentyr {
class RDDatabaseFieldDefinition;
class RDFieldDefinition;
class RDReportDefinition;
} // namespace zentyr

namespace zentyr::ui {

class VFieldComboBox : public CSComboBox
{
public:
    /// No filter lists the fields of every type.
    void setValueTypeFilter(std::optional<ValueType> type) { m_filter = type; }
    /// Asked of each field that the type filter lets through, by a caller that lists only some (an OLAP dialog its
    /// cube's); none lists them all.
    void setConstraint(std::function<bool(const DatabaseColumn& field)> constraint)
    {
        m_constraint = std::move(constraint);
    }
    /// The table whose fields are listed; none lists only the empty entry.
    void setTable(const DatabaseTable* table);
    void fillFields();
    /// Selects the entry of the field, else clears the selection; whether it was found.
    bool selectField(const RDFieldDefinition* field);
    /// The report's field of the chosen entry, made when the report has none yet. Null for the empty entry.
    RDDatabaseFieldDefinition* getSelectedField(RDReportDefinition& report) const;
    /// The qualified name of the chosen field; empty for the empty entry.
    std::wstring getSelectedName() const;

    /// Whether a field of the type can be listed under the filter: the same type, or any number for a number.
    static bool suits(ValueType filter, ValueType field);

private:
    const DatabaseTable* m_table = nullptr;
    bool m_mustCollect = true;
    std::vector<DatabaseColumn> m_fields;
    std::optional<ValueType> m_filter;
    std::function<bool(const DatabaseColumn& field)> m_constraint;
};

class VTableComboBox : public CSComboBox
{
public:
    void setFieldCombo(VFieldComboBox* fields) { m_fields = fields; }
    /// The tables of the report's field list.
    void fillTables(RDReportDefinition& report);
    std::size_t tableCount() const { return m_tables.size(); }
    /// An empty entry, then each table.
    void showTables();
    /// The entry of the table of this alias, else 0.
    int findTable(std::wstring_view name) const;
    /// Null for the empty entry.
    const DatabaseTable* selectedTable() const;
    /// Selects the entry and refills the field combo for it, as choosing it does.
    void selectTable(int entry);

protected:
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

private:
    void showFieldsOfSelected();

    std::vector<DatabaseTable> m_tables;
    VFieldComboBox* m_fields = nullptr;
};

} // namespace zentyr::ui
