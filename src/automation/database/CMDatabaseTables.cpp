#include "automation/database/CMDatabaseTables.h"

#include "automation/database/CMDatabaseTable.h"
#include "database/DBDatabaseDefinition.h"
#include "database/location/ConnectTexts.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "export/job/PrintExportJob.h"
#include "framework/Bstr.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "support/strings/Strings.h"

#include <array>

namespace zentyr {
namespace {

/// Table types of Add: 0 and 1 ask for a table, 2 for a stored procedure.
constexpr std::int16_t plainTableType = 1;
constexpr std::int16_t highestTableType = 2;

/// The drivers that take their connection as an object, which the connect text names by its address.
constexpr std::wstring_view objectConnectionDrivers[] = {L"p2smon.dll", L"pdsmon.dll"};

std::wstring optionalText(const VARIANT& given)
{
    return isAbsentVariant(given) ? std::wstring() : getStringFromVariant(given);
}

HRESULT readParameterValue(IParameterValue& given, GivenParameterValue::Entry& entry)
{
    VARIANT_BOOL isRange = VARIANT_FALSE;
    ZTRangeInfo bounds{};
    RETURN_IF_FAILED(given.get_StartValue(entry.start.put()));
    RETURN_IF_FAILED(given.get_RangeValue(&isRange));
    entry.isRange = isRange != VARIANT_FALSE;
    if (!entry.isRange)
        return S_OK;
    RETURN_IF_FAILED(given.get_EndValue(entry.end.put()));
    RETURN_IF_FAILED(given.get_rangeInfo(&bounds));
    // The objects keep any number; the bits beyond the four flags mean nothing.
    entry.flags = static_cast<std::uint8_t>(static_cast<std::uint32_t>(bounds) & 0x0F);
    return S_OK;
}

/// A parameter with no values collection is given no value.
HRESULT readParameterValues(IParameterValueInfos& infos, std::vector<GivenParameterValue>& parameters)
{
    LONG count = 0;
    RETURN_IF_FAILED(infos.get_Count(&count));
    for (LONG position = 1; position <= count; ++position) {
        ComPtr<IParameterValueInfo> info;
        RETURN_IF_FAILED(infos.get_Item(position, info.put()));
        if (!info)
            return E_POINTER;
        GivenParameterValue& parameter = parameters.emplace_back();
        Bstr name;
        RETURN_IF_FAILED(info->get_parameterName(name.put()));
        parameter.name = name.view();
        ComPtr<IParameterValues> values;
        RETURN_IF_FAILED(info->get_ParameterValues(values.put()));
        LONG valueCount = 0;
        if (values)
            RETURN_IF_FAILED(values->get_Count(&valueCount));
        for (LONG index = 1; index <= valueCount; ++index) {
            ComPtr<IParameterValue> value;
            RETURN_IF_FAILED(values->get_Item(index, value.put()));
            if (!value)
                return E_POINTER;
            RETURN_IF_FAILED(readParameterValue(*value, parameter.values.emplace_back()));
        }
    }
    return S_OK;
}

} // namespace

/// The arguments of Add once they are checked.
struct CMDatabaseTables::TableRequest
{
    std::wstring subLocation;
    std::wstring dllName;
    std::wstring serverName;
    std::wstring serverType;
    std::wstring databaseName;
    std::wstring userId;
    std::wstring password;
    std::wstring connectInfo;
    ComPtr<IUnknown> connectionObject;
    std::int16_t tableType = plainTableType;
    /// A stored procedure's, from the host's parameter value objects.
    std::vector<GivenParameterValue> parameterValues;

    /// DISP_E_TYPEMISMATCH for a value of another type, E_INVALIDARG for a table type that is not offered.
    /// The texts in the order of Add's arguments: sub-location, driver, server, server type, database, user, password.
    HRESULT read(const VARIANT& given, const VARIANT& type, const std::array<const VARIANT*, 7>& texts)
    {
        if (!isIntegerVariant(type, Argument::optional))
            return DISP_E_TYPEMISMATCH;
        const std::array<std::wstring*, 7> targets = {&subLocation,  &dllName, &serverName, &serverType,
                                                      &databaseName, &userId,  &password};
        for (std::size_t index = 0; index < texts.size(); ++index) {
            if (!isStringVariant(*texts[index], Argument::optional))
                return DISP_E_TYPEMISMATCH;
            *targets[index] = optionalText(*texts[index]);
        }
        if (!isAbsentVariant(type)) {
            const std::int32_t value = getIntegerFromVariant(type);
            if (value < 0 || value > highestTableType)
                return E_INVALIDARG;
            tableType = static_cast<std::int16_t>(value);
        }
        if (isDispatchVariant(given) || isUnknownVariant(given)) {
            connectionObject = isDispatchVariant(given) ? getDispatchFromVariant(given) : getUnknownFromVariant(given);
        } else if (isStringVariant(given)) {
            connectInfo = getStringFromVariant(given);
        } else if (!isAbsentVariant(given)) {
            return DISP_E_TYPEMISMATCH;
        }
        return S_OK;
    }
};

CMDatabaseTables::CMDatabaseTables(ObjectDocument* document, IDatabase& database)
    : Collection(document), m_database(&database)
{}

DBDatabaseDefinition* CMDatabaseTables::database() const
{
    return getProxiedObject<DBDatabaseDefinition>(m_database.get());
}

RDReportDocument* CMDatabaseTables::document() const
{
    return dynamic_cast<RDReportDocument*>(getDocument());
}

std::int32_t CMDatabaseTables::getCount() const
{
    const DBDatabaseDefinition* definition = database();
    return definition ? static_cast<std::int32_t>(definition->getTableCount()) : noCount;
}

ComPtr<IDispatch> CMDatabaseTables::getItem(std::int32_t position) const
{
    return makeComObject<CMDatabaseTable>(getDocument(), *m_database, position);
}

HRESULT CMDatabaseTables::get_Item(LONG index, IDatabaseTable** table)
{
    return itemAt(index, table);
}

HRESULT CMDatabaseTables::get_Parent(IDatabase** result)
{
    return call(result, [&]() -> HRESULT {
        return database() ? m_database->QueryInterface(__uuidof(IDatabase), reinterpret_cast<void**>(result))
                          : E_POINTER;
    });
}

HRESULT CMDatabaseTables::addTable(BSTR location, const TableRequest& request) const
{
    DBDatabaseDefinition* definition = database();
    std::wstring text;
    QETableLocation table;
    const std::wstring where = location ? location : L"";
    if (request.serverName.empty() && !request.connectionObject && request.connectInfo.empty()) {
        buildDataFileConnectText(where, request.subLocation, text, table);
    } else {
        const LogonValues logon{request.serverType, request.serverName, request.databaseName, request.userId,
                                request.password};
        buildLogonConnectText(logon, where, request.tableType, request.connectionObject.get(), request.connectInfo,
                              text, table);
    }
    // The values that the host gives are not asked for; the others only when the report lets the engine prompt.
    RDReportDocument* owner = document();
    const bool mayPrompt =
        request.parameterValues.empty() && owner && PrintExportJob::of(*owner).getEnableParameterPrompting();
    QEObjectRef added;
    RETURN_IF_FAILED(comErrorFromStatus(
        __uuidof(IDatabaseTables),
        definition->addTableWithLogon(request.dllName, text, table, added, mayPrompt, request.parameterValues)));
    RDReportDefinition& report = definition->getReportDefinition();
    if (RDFieldManager* fields = report.getFieldManager())
        RETURN_IF_FAILED(comErrorFromStatus(__uuidof(IDatabaseTables), fields->remapDatabaseFields(false)));
    if (owner) {
        owner->updateViews(ViewHint::tables);
        owner->setModified(true);
    }
    return S_OK;
}

HRESULT CMDatabaseTables::Add(BSTR location, VARIANT subLocation, VARIANT connectInfo, VARIANT tableType,
                              VARIANT dllName, VARIANT serverName, VARIANT serverType, VARIANT databaseName,
                              VARIANT userId, VARIANT password)
{
    return call([&]() -> HRESULT {
        if (!database())
            return E_POINTER;
        if (document() && document()->isBusy())
            return E_ACCESSDENIED;
        TableRequest request;
        RETURN_IF_FAILED(
            request.read(connectInfo, tableType,
                         {&subLocation, &dllName, &serverName, &serverType, &databaseName, &userId, &password}));
        if (request.tableType == 0)
            request.tableType = plainTableType;
        return addTable(location, request);
    });
}

HRESULT CMDatabaseTables::AddStoredProcedure(BSTR location, VARIANT subLocation, VARIANT connectInfo, VARIANT tableType,
                                             VARIANT dllName, VARIANT serverName, VARIANT serverType,
                                             VARIANT databaseName, VARIANT userId, VARIANT password,
                                             VARIANT paramValueInfos)
{
    return call([&]() -> AutomationResult {
        if (!database())
            return E_POINTER;
        if (document() && document()->isBusy())
            return E_ACCESSDENIED;
        if (!isDispatchVariant(paramValueInfos, Argument::optional))
            return DISP_E_TYPEMISMATCH;
        const bool takesObject =
            isStringVariant(dllName) && std::ranges::any_of(objectConnectionDrivers, [&](std::wstring_view driver) {
                return equalsNoCase(driver, getStringFromVariant(dllName));
            });
        if (takesObject ? !isDispatchVariant(connectInfo) && !isUnknownVariant(connectInfo)
                        : !isStringVariant(connectInfo, Argument::optional))
            return DISP_E_TYPEMISMATCH;
        TableRequest request;
        RETURN_IF_FAILED(
            request.read(connectInfo, tableType,
                         {&subLocation, &dllName, &serverName, &serverType, &databaseName, &userId, &password}));
        request.tableType = storedProcedureTableType;
        // Nothing is no values, as a missing argument is.
        if (IDispatch* given = isAbsentVariant(paramValueInfos) ? nullptr : getDispatchFromVariant(paramValueInfos)) {
            ComPtr<IParameterValueInfos> values;
            RETURN_IF_FAILED(given->QueryInterface(__uuidof(IParameterValueInfos), values.putVoid()));
            RETURN_IF_FAILED(readParameterValues(*values, request.parameterValues));
        }
        return addTable(location, request);
    });
}

HRESULT CMDatabaseTables::Delete(LONG index)
{
    return call([&]() -> AutomationResult {
        DBDatabaseDefinition* definition = database();
        if (!definition)
            return E_POINTER;
        RDReportDocument* owner = document();
        if (owner && owner->isBusy())
            return E_ACCESSDENIED;
        if (index < 1 || static_cast<std::size_t>(index) > definition->getTableCount())
            return DISP_E_BADINDEX;
        const std::wstring name = definition->getTables()[static_cast<std::size_t>(index) - 1].getName();
        if (const Status first = definition->removeTable(name); failed(first)) {
            // Saved records may still hold on to the table.
            if (!owner)
                return first;
            owner->savedData().discard();
            owner->discardSavedData(Subreports::include);
            if (failed(definition->removeTable(name)))
                return first;
        }
        if (RDFieldManager* fields = definition->getReportDefinition().getFieldManager())
            RETURN_IF_ERROR(fields->remapDatabaseFields(true));
        if (owner) {
            owner->updateViews(ViewHint::tables);
            owner->setModified(true);
        }
        return S_OK;
    });
}

} // namespace zentyr
