// A table, view, stored procedure or command of the query engine, in the report's terms. A counted reference, cheap to
// copy. An empty one may only be tested and compared. What needs no translation is asked of the table itself, by `->`.
#pragma once

#include "database/engine/QEPropertyBagRef.h"
#include "fields/FieldDatabase.h"
#include "model/RDReportOptions.h"

namespace zentyr {

class QEObjectRef
{
public:
    QEObjectRef(ComPtr<IQETable> table = nullptr) : m_table(std::move(table)) {}

    IQETable* get() const { return m_table.get(); }
    IQETable* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const QEObjectRef&) const = default;

    /// The alias.
    std::wstring getName() const { return m_table->alias(); }
    Status setName(std::wstring_view alias) const;
    /// Its name in the database.
    std::wstring getBaseName() const { return m_table->qualifiedName(); }
    /// The alias, the description or both, as the user's options say.
    std::wstring getDisplayName() const;
    bool isStoredProcedure() const { return m_table->kind() == QETableKind::storedProcedure; }
    QEPropertyBagRef getPropertyBag() const { return QEPropertyBagRef(m_table->connection()); }
    bool canShowSqlQuery() const { return getPropertyBag().hasCapability(L"Can Show Sql Query"); }

    /// Sorted by name when the user's options say so.
    std::vector<IQEField*> getChildren() const;
    /// Blanks around a name do not count.
    Status getChildByName(std::wstring_view name, IQEField*& field) const;
    bool hasMemoOrBlobField() const;

    std::vector<IQEParameter*> getParameters(bool inputsOnly) const;
    Status getParameterByName(std::wstring_view name, IQEParameter*& parameter) const;

private:
    ComPtr<IQETable> m_table;
};

/// `field` must be a table's.
DatabaseColumn describeColumn(IQEField& field, DateTimeConversion conversion);
Status describeParameter(IQEParameter& parameter, DatabaseParameter& description);

} // namespace zentyr
