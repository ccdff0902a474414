#include "automation/database/DBDatabaseDefinitionProxy.h"

#include "automation/database/CMDatabaseTables.h"
#include "automation/database/CMTableLinks.h"
#include "automation/report/CMReport.h"
#include "database/engine/QEObjectRef.h"
#include "database/engine/QEPropertyBagRef.h"
#include "database/location/QETableLocation.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "model/RDReportDefinition.h"
#include "support/com/VariantArguments.h"

namespace zentyr {
namespace {

/// What SetDataSource gives a table when the host names no tag: the host's recordset.
constexpr std::int32_t defaultDataTag = 3;
constexpr wchar_t dictionaryLocation[] = L"Dictionary Location";
constexpr wchar_t oleDbServerKind[] = L"OLE DB";
constexpr wchar_t adoDriver[] = L"ztdb_ado.dll";

/// A variable of a script holds its value one reference away.
const VARIANT& throughReference(const VARIANT& given)
{
    return given.vt == (VT_BYREF | VT_VARIANT) && given.pvarVal ? *given.pvarVal : given;
}

/// A text, or the named property of an object that has one, such as an ADO connection's "ConnectionString".
HRESULT readTextOrProperty(const VARIANT& given, const wchar_t* property, std::wstring& text)
{
    if (isStringVariant(given)) {
        text = getStringFromVariant(given);
        return S_OK;
    }
    if (!isDispatchVariant(given))
        return DISP_E_TYPEMISMATCH;
    IDispatch* object = getDispatchFromVariant(given);
    if (!object)
        return E_POINTER;
    DISPID member = 0;
    auto* name = const_cast<LPOLESTR>(property);
    RETURN_IF_FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &member));
    DISPPARAMS none{};
    Variant value;
    RETURN_IF_FAILED(object->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value.put(),
                                    nullptr, nullptr));
    RETURN_IF_FAILED(value.changeType(VT_BSTR));
    text = value.bstrVal ? value.bstrVal : L"";
    return S_OK;
}

} // namespace

RDReportDocument* DBDatabaseDefinitionProxy::document() const
{
    return dynamic_cast<RDReportDocument*>(getDocument());
}

HRESULT DBDatabaseDefinitionProxy::checkChangeable() const
{
    if (!target())
        return E_POINTER;
    return document() && document()->isBusy() ? E_ACCESSDENIED : S_OK;
}

void DBDatabaseDefinitionProxy::announce(ViewHint hint) const
{
    if (RDReportDocument* owner = document()) {
        owner->setModified(true);
        owner->updateViews(hint);
    }
}

HRESULT DBDatabaseDefinitionProxy::getApplication(ComPtr<IApplication>& application) const
{
    const CMReport* report = document() ? CMReport::of(document()->getMainDocument()) : nullptr;
    if (!report || !report->getApplication())
        return E_POINTER;
    application = report->getApplication();
    return S_OK;
}

HRESULT DBDatabaseDefinitionProxy::get_Tables(IDatabaseTables** tables)
{
    return call(tables, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        return returnValue(makeComObject<CMDatabaseTables>(
                               getDocument(), *static_cast<IDatabase*>(const_cast<DBDatabaseDefinitionProxy*>(this))),
                           tables);
    });
}

HRESULT DBDatabaseDefinitionProxy::get_Links(ITableLinks** links)
{
    return call(links, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        return returnValue(makeComObject<CMTableLinks>(
                               getDocument(), *static_cast<IDatabase*>(const_cast<DBDatabaseDefinitionProxy*>(this))),
                           links);
    });
}

HRESULT DBDatabaseDefinitionProxy::get_Parent(IReport** report)
{
    return call(report, [&]() -> HRESULT {
        CMReport* owner = target() && document() ? CMReport::of(*document()) : nullptr;
        return owner ? owner->QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(report)) : E_POINTER;
    });
}

// Logons are the Application's: they serve every report of the process.

HRESULT DBDatabaseDefinitionProxy::LogOnServer(BSTR dllName, BSTR serverName, VARIANT databaseName, VARIANT userId,
                                               VARIANT password)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkChangeable());
        ComPtr<IApplication> application;
        RETURN_IF_FAILED(getApplication(application));
        return application->LogOnServer(dllName, serverName, databaseName, userId, password);
    });
}

HRESULT DBDatabaseDefinitionProxy::LogOffServer(BSTR dllName, BSTR serverName, VARIANT databaseName, VARIANT userId,
                                                VARIANT password)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkChangeable());
        ComPtr<IApplication> application;
        RETURN_IF_FAILED(getApplication(application));
        return application->LogOffServer(dllName, serverName, databaseName, userId, password);
    });
}

HRESULT DBDatabaseDefinitionProxy::LogOnServerEx(BSTR dllName, BSTR serverName, VARIANT databaseName, VARIANT userId,
                                                 VARIANT password, VARIANT serverType, VARIANT connectionString)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkChangeable());
        ComPtr<IApplication> application;
        RETURN_IF_FAILED(getApplication(application));
        return application->LogOnServerEx(dllName, serverName, databaseName, userId, password, serverType,
                                          connectionString);
    });
}

HRESULT DBDatabaseDefinitionProxy::LogOnServerWithPrivateInfo(BSTR dllName, VARIANT privateInfo)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkChangeable());
        ComPtr<IApplication> application;
        RETURN_IF_FAILED(getApplication(application));
        return application->LogOnServerWithPrivateInfo(dllName, privateInfo);
    });
}

// The data behind the tables

HRESULT DBDatabaseDefinitionProxy::SetDataSource(VARIANT data, VARIANT dataTag, VARIANT tableNumber)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        if (!isIntegerVariant(tableNumber, Argument::optional) || !isIntegerVariant(dataTag, Argument::optional))
            return DISP_E_TYPEMISMATCH;
        const std::int32_t number = isAbsentVariant(tableNumber) ? 1 : getIntegerFromVariant(tableNumber);
        const std::int32_t tag = isAbsentVariant(dataTag) ? defaultDataTag : getIntegerFromVariant(dataTag);
        if (number < 1 || static_cast<std::size_t>(number) > target()->getTableCount())
            return DISP_E_BADINDEX;
        const VARIANT& value = throughReference(data);
        const VARTYPE type = value.vt & ~VT_BYREF;
        if (type != VT_BSTR && type != VT_DISPATCH && type != VT_UNKNOWN)
            return E_NOTIMPL;
        Variant plain(value);
        // A table that refused the data is a failure, and the report is as it was.
        RETURN_IF_ERROR(target()->attachDataObject(static_cast<std::size_t>(number) - 1, tag, plain));
        announce(ViewHint::tableData);
        return S_OK;
    });
}

HRESULT DBDatabaseDefinitionProxy::Verify()
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        RETURN_IF_ERROR(target()->getReportDefinition().verifyDatabase({}));
        announce(ViewHint::tables);
        return S_OK;
    });
}

HRESULT DBDatabaseDefinitionProxy::AddOLEDBSource(BSTR connectionString, BSTR tableName)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        if (!connectionString || !*connectionString || !tableName || !*tableName)
            return E_INVALIDARG;
        QETableLocation location;
        location.kind = QETableKind::table;
        location.location = tableName;
        QEObjectRef table;
        RETURN_IF_ERROR(target()->addTableWithLogon(oleDbServerKind, std::wstring(connectionString) + L';', location,
                                                    table, false));
        announce(ViewHint::tables);
        return S_OK;
    });
}

HRESULT DBDatabaseDefinitionProxy::AddADOCommand(VARIANT connection, VARIANT command)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        std::wstring connectionText;
        RETURN_IF_FAILED(readTextOrProperty(connection, L"ConnectionString", connectionText));
        QETableLocation location;
        location.kind = QETableKind::command;
        RETURN_IF_FAILED(readTextOrProperty(command, L"CommandText", location.commandText));

        QEPropertyBagRef opened;
        RETURN_IF_ERROR(QEPropertyBagRef::create({}, opened));
        RETURN_IF_ERROR(opened.setDatabaseDll(adoDriver));
        RETURN_IF_ERROR(opened.setConnectionName(connectionText));
        RETURN_IF_ERROR(opened.openConnection({.registers = true}));
        QEObjectRef table;
        RETURN_IF_ERROR(target()->addCommandTableFromLocation(opened, location, table));
        announce(ViewHint::tables);
        return S_OK;
    });
}

HRESULT DBDatabaseDefinitionProxy::get_DictionaryLocation(BSTR* location)
{
    return call(location, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        if (target()->getTableCount() == 0)
            return copyStringToBstr(location, L"");
        Variant value;
        // A connection that has no such property answers nothing.
        if (failed(target()->getTables().front().getPropertyBag().getProperty(dictionaryLocation, value)) ||
            FAILED(value.changeType(VT_BSTR)))
            return S_OK;
        return copyStringToBstr(location, value.bstrVal ? value.bstrVal : L"");
    });
}

HRESULT DBDatabaseDefinitionProxy::put_DictionaryLocation(BSTR location)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        if (!location)
            return E_POINTER;
        if (target()->getTableCount() != 0) {
            // A location that could not be written is reported, and nothing else is done.
            RETURN_IF_ERROR(
                target()->getTables().front().getPropertyBag().setStringProperty(dictionaryLocation, location));
        }
        RDReportDocument& owner = *document();
        owner.setModified(true);
        owner.savedData().discard();
        owner.purgeReportParametersRegistry();
        owner.updateViews(ViewHint::tableData);
        return S_OK;
    });
}

HRESULT DBDatabaseDefinitionProxy::ConvertDatabaseDriver(BSTR dllName, VARIANT_BOOL convertNow)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        RETURN_IF_ERROR(target()->convertDatabaseDriver(dllName ? dllName : L""));
        document()->setModified(true);
        RDReportDefinition& report = target()->getReportDefinition();
        if (convertNow == VARIANT_FALSE) {
            // The report is checked against its new driver before it next reads.
            report.options().verifyOnFirstRefresh = true;
            return S_OK;
        }
        RETURN_IF_ERROR(report.verifyDatabase({}));
        document()->updateViews(ViewHint::tables);
        return S_OK;
    });
}

} // namespace zentyr
