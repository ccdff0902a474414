// One table of a report's database: the one that has its number, from 1, when a member is called. It holds the
// database's automation object and finds the definition again on every call. No member hands out a password.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "model/DatabaseVerification.h"
#include "support/com/CSDualWrapperObject.h"

namespace zentyr {

class DBDatabaseDefinition;
class QEObjectRef;
class RDReportDocument;

class CMDatabaseTable final : public Dual<CSDualWrapperObject, IDatabaseTable>
{
    DECLARE_CLASS(CMDatabaseTable, CSDualWrapperObject)

public:
    CMDatabaseTable(ObjectDocument* document, IDatabase& database, std::int32_t number);

    std::int32_t getNumber() const { return m_number; }

    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP put_Name(BSTR name) override;
    STDMETHODIMP get_Location(BSTR* location) override;
    STDMETHODIMP put_Location(BSTR location) override;
    STDMETHODIMP get_Fields(IDatabaseFieldDefinitions** fields) override;
    STDMETHODIMP SetPrivateData(LONG dataTag, VARIANT data) override;
    STDMETHODIMP get_Parent(IDatabase** database) override;
    STDMETHODIMP SetDataSource(VARIANT data, VARIANT dataTag) override;
    STDMETHODIMP get_DllName(BSTR* name) override;
    STDMETHODIMP get_DecriptiveName(BSTR* name) override;
    STDMETHODIMP get_LogOnServerName(BSTR* name) override;
    STDMETHODIMP get_LogOnDatabaseName(BSTR* name) override;
    STDMETHODIMP get_LogOnUserID(BSTR* user) override;
    STDMETHODIMP get_SessionUserID(BSTR* user) override;
    STDMETHODIMP TestConnectivity(VARIANT_BOOL* result) override;
    STDMETHODIMP SetLogOnInfo(BSTR serverName, VARIANT databaseName, VARIANT userId, VARIANT password) override;
    STDMETHODIMP SetSessionInfo(BSTR sessionUserId, BSTR sessionPassword) override;
    STDMETHODIMP get_DatabaseType(ZTDatabaseType* type) override;
    STDMETHODIMP CheckDifferences(LONG* differences, VARIANT* reserved) override;
    STDMETHODIMP get_SubLocation(BSTR* location) override;
    STDMETHODIMP SetTableLocation(BSTR location, BSTR subLocation, BSTR connectBufferString) override;
    STDMETHODIMP get_ConnectBufferString(BSTR* text) override;
    STDMETHODIMP put_ConnectBufferString(BSTR text) override;
    STDMETHODIMP put_DllName(BSTR name) override;
    STDMETHODIMP get_ConnectionProperties(INameValuePairs** pairs) override;
    STDMETHODIMP get_Qualifiers(ITableQualifiers** qualifiers) override;

private:
    DBDatabaseDefinition* database() const;
    RDReportDocument* document() const;
    /// E_POINTER without a definition, and E_INVALIDARG when no table has the number any more.
    HRESULT findTable(QEObjectRef& table) const;
    HRESULT checkChangeable() const;
    /// Location, sub-location and connect-buffer text, as the report definition tells them.
    HRESULT readLocation(std::wstring TableLocation::* part, BSTR* result) const;
    HRESULT moveTable(BSTR location, BSTR subLocation, BSTR connectBuffer) const;

    ComPtr<IDatabase> m_database;
    std::int32_t m_number;
};

} // namespace zentyr
