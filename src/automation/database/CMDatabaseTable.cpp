#include "automation/database/CMDatabaseTable.h"

#include "automation/database/CMConnectionProperties.h"
#include "automation/database/CMDatabaseFieldDefinitions.h"
#include "automation/database/CMTableQualifiers.h"
#include "automation/AutomationMessages.h"
#include "database/DBDatabaseDefinition.h"
#include "database/engine/QEObjectRef.h"
#include "database/engine/QEPropertyBagRef.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "formula/syntax/ReservedWords.h"
#include "model/RDReportDefinition.h"
#include "support/NotBuiltYet.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"

namespace zentyr {
namespace {

constexpr std::int32_t defaultDataTag = 3;

std::wstring optionalText(const VARIANT& given)
{
    return isAbsentVariant(given) ? std::wstring() : getStringFromVariant(given);
}

} // namespace

CMDatabaseTable::CMDatabaseTable(ObjectDocument* document, IDatabase& database, std::int32_t number)
    : Dual(document), m_database(&database), m_number(number)
{}

DBDatabaseDefinition* CMDatabaseTable::database() const
{
    return getProxiedObject<DBDatabaseDefinition>(m_database.get());
}

RDReportDocument* CMDatabaseTable::document() const
{
    return dynamic_cast<RDReportDocument*>(getDocument());
}

HRESULT CMDatabaseTable::findTable(QEObjectRef& table) const
{
    const DBDatabaseDefinition* definition = database();
    if (!definition)
        return E_POINTER;
    // The table that had the number may have been deleted since, and no other have taken it.
    if (m_number < 1 || static_cast<std::size_t>(m_number) > definition->getTableCount())
        return E_INVALIDARG;
    table = definition->getTables()[static_cast<std::size_t>(m_number) - 1];
    return S_OK;
}

HRESULT CMDatabaseTable::checkChangeable() const
{
    if (!database())
        return E_POINTER;
    return document() && document()->isBusy() ? E_ACCESSDENIED : S_OK;
}

// Names and places

HRESULT CMDatabaseTable::get_Name(BSTR* name)
{
    return call(name, [&]() -> HRESULT {
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        return copyStringToBstr(name, table.getName());
    });
}

HRESULT CMDatabaseTable::put_Name(BSTR name)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        if (!name)
            return E_POINTER;
        // Formulas name the table's fields through its alias, and take no name longer than their longest.
        if (SysStringLen(name) > maxNameLength)
            return comErrorFromStringId(__uuidof(IDatabaseTable), AutomationText::invalidName);
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        RETURN_IF_ERROR(database()->renameTableAlias(table.getName(), name));
        document()->updateViews(ViewHint::tableRenamed);
        document()->setModified(true);
        return S_OK;
    });
}

HRESULT CMDatabaseTable::readLocation(std::wstring TableLocation::* part, BSTR* result) const
{
    return call(result, [&]() -> AutomationResult {
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        TableLocation location;
        RETURN_IF_ERROR(
            database()->getReportDefinition().getTableLocation(static_cast<std::size_t>(m_number) - 1, location));
        return copyStringToBstr(result, location.*part);
    });
}

HRESULT CMDatabaseTable::get_Location(BSTR* location)
{
    return readLocation(&TableLocation::location, location);
}

HRESULT CMDatabaseTable::get_SubLocation(BSTR* location)
{
    return readLocation(&TableLocation::subLocation, location);
}

HRESULT CMDatabaseTable::get_ConnectBufferString(BSTR* text)
{
    return call(text, [&]() -> HRESULT {
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        // The connection's text, which holds no secret.
        return copyStringToBstr(text, table.getPropertyBag().getConnectionName());
    });
}

HRESULT CMDatabaseTable::moveTable(BSTR location, BSTR subLocation, BSTR connectBuffer) const
{
    return call([&]() -> AutomationResult {
        if (!database() || !location || !subLocation || !connectBuffer)
            return E_POINTER;
        RETURN_IF_FAILED(checkChangeable());
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        RETURN_IF_ERROR(database()->getReportDefinition().setTableLocation(static_cast<std::size_t>(m_number) - 1,
                                                                           location, subLocation, connectBuffer));
        RDReportDocument& owner = *document();
        owner.savedData().discard();
        owner.discardSavedData(Subreports::include);
        owner.updateViews(ViewHint::tableData);
        owner.setModified(true);
        return S_OK;
    });
}

HRESULT CMDatabaseTable::put_Location(BSTR location)
{
    Bstr empty(L"");
    return moveTable(location, empty.get(), empty.get());
}

HRESULT CMDatabaseTable::SetTableLocation(BSTR location, BSTR subLocation, BSTR connectBufferString)
{
    return moveTable(location, subLocation, connectBufferString);
}

HRESULT CMDatabaseTable::put_ConnectBufferString(BSTR text)
{
    return call([&]() -> AutomationResult {
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        return table.getPropertyBag().setConnectionName(text ? text : L"");
    });
}

HRESULT CMDatabaseTable::get_DllName(BSTR* name)
{
    return call(name, [&]() -> HRESULT {
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        return copyStringToBstr(name, table.getPropertyBag().getDatabaseDll());
    });
}

HRESULT CMDatabaseTable::put_DllName(BSTR name)
{
    return call([&]() -> AutomationResult {
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        return table.getPropertyBag().setDatabaseDll(name ? name : L"");
    });
}

HRESULT CMDatabaseTable::get_DecriptiveName(BSTR* name)
{
    return call(name, [&]() -> HRESULT {
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        return copyStringToBstr(name, table.getDisplayName());
    });
}

HRESULT CMDatabaseTable::get_Parent(IDatabase** result)
{
    return call(result, [&]() -> HRESULT {
        return database() ? m_database->QueryInterface(__uuidof(IDatabase), reinterpret_cast<void**>(result))
                          : E_POINTER;
    });
}

HRESULT CMDatabaseTable::get_DatabaseType(ZTDatabaseType* type)
{
    return call(type, [&]() -> HRESULT {
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        return returnValue(table.canShowSqlQuery() ? ztSQLDatabase : ztStandardDatabase, type);
    });
}

HRESULT CMDatabaseTable::CheckDifferences(LONG* differences, VARIANT*)
{
    return call(differences, [&]() -> HRESULT { return database() ? S_OK : E_POINTER; });
}

// Data

HRESULT CMDatabaseTable::SetPrivateData(LONG dataTag, VARIANT data)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        const VARIANT& value = data.vt == (VT_BYREF | VT_VARIANT) && data.pvarVal ? *data.pvarVal : data;
        RETURN_IF_ERROR(database()->attachDataObject(static_cast<std::size_t>(m_number) - 1, dataTag, Variant(value)));
        document()->updateViews(ViewHint::tableData);
        document()->setModified(true);
        return S_OK;
    });
}

HRESULT CMDatabaseTable::SetDataSource(VARIANT data, VARIANT dataTag)
{
    return call([&]() -> HRESULT {
        if (!isIntegerVariant(dataTag, Argument::optional))
            return DISP_E_TYPEMISMATCH;
        const std::int32_t tag = isAbsentVariant(dataTag) ? defaultDataTag : getIntegerFromVariant(dataTag);
        return SetPrivateData(tag, data);
    });
}

// Logons

HRESULT CMDatabaseTable::get_LogOnServerName(BSTR* name)
{
    return call(name, [&]() -> AutomationResult {
        std::wstring driver;
        LogonInfo logon;
        RETURN_IF_FAILED(database() ? S_OK : E_POINTER);
        RETURN_IF_ERROR(database()->getTableLogonInfo(static_cast<std::size_t>(m_number) - 1, driver, logon));
        return copyStringToBstr(name, logon.serverName);
    });
}

HRESULT CMDatabaseTable::get_LogOnDatabaseName(BSTR* name)
{
    return call(name, [&]() -> AutomationResult {
        std::wstring driver;
        LogonInfo logon;
        RETURN_IF_FAILED(database() ? S_OK : E_POINTER);
        RETURN_IF_ERROR(database()->getTableLogonInfo(static_cast<std::size_t>(m_number) - 1, driver, logon));
        return copyStringToBstr(name, logon.databaseName);
    });
}

HRESULT CMDatabaseTable::get_LogOnUserID(BSTR* user)
{
    return call(user, [&]() -> AutomationResult {
        std::wstring driver;
        LogonInfo logon;
        RETURN_IF_FAILED(database() ? S_OK : E_POINTER);
        RETURN_IF_ERROR(database()->getTableLogonInfo(static_cast<std::size_t>(m_number) - 1, driver, logon));
        return copyStringToBstr(user, logon.userId);
    });
}

HRESULT CMDatabaseTable::get_SessionUserID(BSTR* user)
{
    return call(user, [&]() -> AutomationResult {
        std::wstring userId;
        RETURN_IF_FAILED(database() ? S_OK : E_POINTER);
        RETURN_IF_ERROR(database()->getTableSessionUserId(static_cast<std::size_t>(m_number) - 1, userId));
        return copyStringToBstr(user, userId);
    });
}

HRESULT CMDatabaseTable::TestConnectivity(VARIANT_BOOL* result)
{
    return call(result, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkChangeable());
        const Status status = database()->testTableConnection(static_cast<std::size_t>(m_number) - 1);
        // The answer is the result; the reason of a failure is left in the error information for the host to read.
        static_cast<void>(comErrorFromStatus(__uuidof(IDatabaseTable), status));
        return returnValue(succeeded(status), result);
    });
}

HRESULT CMDatabaseTable::SetLogOnInfo(BSTR serverName, VARIANT databaseName, VARIANT userId, VARIANT password)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        for (const VARIANT* text : {&databaseName, &userId, &password}) {
            if (!isStringVariant(*text, Argument::optional))
                return DISP_E_TYPEMISMATCH;
        }
        const LogonInfo logon{.serverName = serverName ? serverName : L"",
                              .databaseName = optionalText(databaseName),
                              .userId = optionalText(userId)};
        // A logon that the connection refuses is reported, not passed over.
        RETURN_IF_ERROR(database()->setTableLogonInfo(static_cast<std::size_t>(m_number) - 1, logon,
                                                      optionalText(password), false));
        document()->setModified(true);
        return S_OK;
    });
}

HRESULT CMDatabaseTable::SetSessionInfo(BSTR sessionUserId, BSTR sessionPassword)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        RETURN_IF_ERROR(database()->setTableSessionLogon(static_cast<std::size_t>(m_number) - 1,
                                                         sessionUserId ? sessionUserId : L"",
                                                         sessionPassword ? sessionPassword : L""));
        document()->setModified(true);
        return S_OK;
    });
}

// What a table lists

HRESULT CMDatabaseTable::get_Fields(IDatabaseFieldDefinitions** fields)
{
    return call(fields, [&]() -> HRESULT {
        if (!database())
            return E_POINTER;
        return returnValue(makeComObject<CMDatabaseFieldDefinitions>(getDocument(), *static_cast<IDatabaseTable*>(this),
                                                                     *m_database, m_number),
                           fields);
    });
}

HRESULT CMDatabaseTable::get_ConnectionProperties(INameValuePairs** pairs)
{
    return call(pairs, [&]() -> HRESULT {
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        const QEPropertyBagRef connection = table.getPropertyBag();
        if (!connection)
            return comErrorFromStatus(__uuidof(IDatabaseTable), statusFromHResult(E_POINTER));
        return returnValue(makeComObject<CMConnectionProperties>(getDocument(), connection.get()->properties()), pairs);
    });
}

HRESULT CMDatabaseTable::get_Qualifiers(ITableQualifiers** qualifiers)
{
    return call(qualifiers, [&]() -> HRESULT {
        QEObjectRef table;
        RETURN_IF_FAILED(findTable(table));
        // The engine's own qualifiers, which may hold a "."; else what comes before the table's own name in its
        // qualified name: "db.owner.orders" gives db and owner.
        std::vector<std::wstring> parts;
        for (std::size_t index = 0; index < table->qualifierCount(); ++index)
            parts.emplace_back(table->qualifierAt(index));
        if (!parts.empty())
            return returnValue(makeComObject<CMTableQualifiers>(getDocument(), std::move(parts)), qualifiers);
        const std::wstring qualified = table.getBaseName();
        std::size_t start = 0;
        for (std::size_t dot = qualified.find(L'.'); dot != std::wstring::npos; dot = qualified.find(L'.', start)) {
            parts.push_back(qualified.substr(start, dot - start));
            start = dot + 1;
        }
        return returnValue(makeComObject<CMTableQualifiers>(getDocument(), std::move(parts)), qualifiers);
    });
}

} // namespace zentyr
