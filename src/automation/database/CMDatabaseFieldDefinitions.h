// The fields of one table, in the query engine's order, or those that a link joins on one of its tables. The list is
// read from the engine on first use and kept; a field that the report has not used yet gets its definition when a host
// first asks for it.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class DBDatabaseDefinition;

class CMDatabaseFieldDefinitions final : public Collection<CMDatabaseFieldDefinitions, IDatabaseFieldDefinitions>
{
    DECLARE_CLASS(CMDatabaseFieldDefinitions, CSCollection)

public:
    /// `linkFields`, when given, are the positions in the table of the fields that a link joins, in its order.
    CMDatabaseFieldDefinitions(ObjectDocument* document, IDatabaseTable& table, IDatabase& database,
                               std::int32_t tableNumber, std::optional<std::vector<std::size_t>> linkFields = {});
    /// A copy reads its own list again.
    CMDatabaseFieldDefinitions(const CMDatabaseFieldDefinitions& other);

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(LONG index, IDatabaseFieldDefinition** field) override;
    STDMETHODIMP get_Parent(IDatabaseTable** table) override;
    STDMETHODIMP GetItemByName(BSTR name, IDatabaseFieldDefinition** field) override;

private:
    struct FieldItem
    {
        std::wstring name;
        std::wstring tableName;
    };

    DBDatabaseDefinition* database() const;
    /// Reads the table's fields unless they have been.
    HRESULT fillList() const;
    HRESULT countFields(std::int32_t& count) const;
    HRESULT fieldAt(std::int32_t position, IDatabaseFieldDefinition** field) const;

    ComPtr<IDatabaseTable> m_table;
    ComPtr<IDatabase> m_database;
    std::int32_t m_tableNumber;
    std::optional<std::vector<std::size_t>> m_linkFields;
    mutable std::optional<std::vector<FieldItem>> m_fields;
};

} // namespace zentyr
