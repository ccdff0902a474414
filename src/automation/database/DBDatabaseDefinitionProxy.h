// The automation object of a report's database definition: its tables and links, logons for every report, and the
// database's verification and conversion. It finds the definition again on each call; a report whose definition has
// gone answers E_POINTER.
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "interfaces/ZentyrReports.h"
#include "model/ViewHint.h"
#include "support/com/Proxy.h"

namespace zentyr {

class RDReportDocument;

class DBDatabaseDefinitionProxy final : public Proxy<DBDatabaseDefinition, IDatabase>
{
    DECLARE_CLASS(DBDatabaseDefinitionProxy, CSProxy)

public:
    using Proxy::Proxy;

    STDMETHODIMP get_Tables(IDatabaseTables** tables) override;
    STDMETHODIMP get_Parent(IReport** report) override;
    STDMETHODIMP LogOnServer(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName, VARIANT pUserID,
                             VARIANT pPassword) override;
    STDMETHODIMP LogOffServer(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName, VARIANT pUserID,
                              VARIANT pPassword) override;
    STDMETHODIMP SetDataSource(VARIANT data, VARIANT dataTag, VARIANT tableNumber) override;
    STDMETHODIMP Verify() override;
    STDMETHODIMP get_Links(ITableLinks** links) override;
    STDMETHODIMP AddOLEDBSource(BSTR pConnectionString, BSTR pTableName) override;
    STDMETHODIMP AddADOCommand(VARIANT pConnection, VARIANT pCommand) override;
    STDMETHODIMP LogOnServerEx(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName, VARIANT pUserID,
                               VARIANT pPassword, VARIANT pServerType, VARIANT pConnectionString) override;
    STDMETHODIMP get_DictionaryLocation(BSTR* location) override;
    STDMETHODIMP put_DictionaryLocation(BSTR location) override;
    STDMETHODIMP LogOnServerWithPrivateInfo(BSTR pDllName, VARIANT privateInfo) override;
    STDMETHODIMP ConvertDatabaseDriver(BSTR pDllName, VARIANT_BOOL blDoImmediateConvert) override;

private:
    RDReportDocument* document() const;
    /// The members that change the database need a definition and a report that is not being run.
    HRESULT checkChangeable() const;
    /// The Application that the report belongs to, for the logons that serve every report.
    HRESULT getApplication(ComPtr<IApplication>& application) const;
    /// Marks the report and tells the views.
    void announce(ViewHint hint) const;
};

} // namespace zentyr
