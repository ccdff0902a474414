// The tables of a report's database, numbered from 1 in the definition's order. It holds the database's automation
// object and finds the definition again on every call. Adding and deleting go through the database definition; the
// report's fields follow, and the change is not entered in the undo history.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

namespace zentyr {

class DBDatabaseDefinition;
class RDReportDocument;

class CMDatabaseTables final : public Collection<CMDatabaseTables, IDatabaseTables>
{
    DECLARE_CLASS(CMDatabaseTables, CSCollection)

public:
    CMDatabaseTables(ObjectDocument* document, IDatabase& database);
    CMDatabaseTables(const CMDatabaseTables& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(LONG index, IDatabaseTable** table) override;
    STDMETHODIMP get_Parent(IDatabase** database) override;
    STDMETHODIMP Add(BSTR location, VARIANT subLocation, VARIANT connectInfo, VARIANT tableType, VARIANT dllName,
                     VARIANT serverName, VARIANT serverType, VARIANT databaseName, VARIANT userId,
                     VARIANT password) override;
    STDMETHODIMP Delete(LONG index) override;
    STDMETHODIMP AddStoredProcedure(BSTR location, VARIANT subLocation, VARIANT connectInfo, VARIANT tableType,
                                    VARIANT dllName, VARIANT serverName, VARIANT serverType, VARIANT databaseName,
                                    VARIANT userId, VARIANT password, VARIANT paramValueInfos) override;

private:
    struct TableRequest;

    /// Null once it has gone.
    DBDatabaseDefinition* database() const;
    RDReportDocument* document() const;
    HRESULT addTable(BSTR location, const TableRequest& request) const;

    ComPtr<IDatabase> m_database;
};

} // namespace zentyr
