#include "automation/database/CMDatabaseFieldDefinitions.h"

#include "automation/AutomationMessages.h"

#include "database/DBDatabaseDefinition.h"
#include "database/engine/QEObjectRef.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"

namespace zentyr {

CMDatabaseFieldDefinitions::CMDatabaseFieldDefinitions(ObjectDocument* document, IDatabaseTable& table,
                                                       IDatabase& database, std::int32_t tableNumber,
                                                       std::optional<std::vector<std::size_t>> linkFields)
    : Collection(document),
      m_table(&table),
      m_database(&database),
      m_tableNumber(tableNumber),
      m_linkFields(std::move(linkFields))
{}

CMDatabaseFieldDefinitions::CMDatabaseFieldDefinitions(const CMDatabaseFieldDefinitions& other)
    : Collection(other),
      m_table(other.m_table),
      m_database(other.m_database),
      m_tableNumber(other.m_tableNumber),
      m_linkFields(other.m_linkFields)
{}

DBDatabaseDefinition* CMDatabaseFieldDefinitions::database() const
{
    return getProxiedObject<DBDatabaseDefinition>(m_database.get());
}

HRESULT CMDatabaseFieldDefinitions::fillList() const
{
    const DBDatabaseDefinition* definition = database();
    if (!definition)
        return E_POINTER;
    if (m_fields)
        return S_OK;
    if (m_tableNumber < 1 || static_cast<std::size_t>(m_tableNumber) > definition->getTableCount())
        return E_INVALIDARG;
    const QEObjectRef& table = definition->getTables()[static_cast<std::size_t>(m_tableNumber) - 1];
    std::vector<FieldItem> fields;
    for (IQEField* field : table.getChildren())
        fields.push_back({field->name() ? field->name() : L"", table.getName()});
    m_fields = std::move(fields);
    return S_OK;
}

HRESULT CMDatabaseFieldDefinitions::countFields(std::int32_t& count) const
{
    RETURN_IF_FAILED(fillList());
    count = static_cast<std::int32_t>(m_linkFields ? m_linkFields->size() : m_fields->size());
    return S_OK;
}

std::int32_t CMDatabaseFieldDefinitions::getCount() const
{
    std::int32_t count = 0;
    return SUCCEEDED(countFields(count)) ? count : noCount;
}

HRESULT CMDatabaseFieldDefinitions::fieldAt(std::int32_t position, IDatabaseFieldDefinition** result) const
{
    std::int32_t count = 0;
    RETURN_IF_FAILED(countFields(count));
    if (position < 1 || position > count)
        return DISP_E_BADINDEX;
    std::size_t index = static_cast<std::size_t>(position) - 1;
    if (m_linkFields)
        index = (*m_linkFields)[index];
    // A link may name a field that the table no longer has.
    if (index >= m_fields->size())
        return DISP_E_BADINDEX;
    const FieldItem& item = (*m_fields)[index];

    RDFieldManager* fields = database()->getReportDefinition().getFieldManager();
    if (!fields)
        return E_POINTER;
    RDDatabaseFieldDefinition* field = nullptr;
    RETURN_IF_FAILED(comErrorFromStatus(__uuidof(IDatabaseFieldDefinitions),
                                        fields->getDatabaseField(item.name, item.tableName, field)));
    // E_OUTOFMEMORY when no automation object can be made for the field.
    RETURN_IF_FAILED(field->queryProxyInterface(__uuidof(IDatabaseFieldDefinition), reinterpret_cast<void**>(result)));
    // A field that nothing uses yet tells the views that it is known, as its first use and its last.
    field->incrementUseCount();
    field->decrementUseCount();
    return S_OK;
}

ComPtr<IDispatch> CMDatabaseFieldDefinitions::getItem(std::int32_t position) const
{
    ComPtr<IDatabaseFieldDefinition> field;
    return SUCCEEDED(fieldAt(position, field.put())) ? queryInterface<IDispatch>(field.get()) : nullptr;
}

HRESULT CMDatabaseFieldDefinitions::get_Item(LONG index, IDatabaseFieldDefinition** field)
{
    return call(field, [&] { return fieldAt(index, field); });
}

HRESULT CMDatabaseFieldDefinitions::get_Parent(IDatabaseTable** table)
{
    return call(table, [&]() -> HRESULT {
        return database() ? m_table->QueryInterface(__uuidof(IDatabaseTable), reinterpret_cast<void**>(table))
                          : E_POINTER;
    });
}

HRESULT CMDatabaseFieldDefinitions::GetItemByName(BSTR name, IDatabaseFieldDefinition** field)
{
    return call(field, [&]() -> HRESULT {
        if (!name || !*name)
            return S_OK;
        std::int32_t count = 0;
        RETURN_IF_FAILED(countFields(count));
        for (std::int32_t position = 1; position <= count; ++position) {
            std::size_t index = static_cast<std::size_t>(position) - 1;
            if (m_linkFields)
                index = (*m_linkFields)[index];
            if (index >= m_fields->size() || (*m_fields)[index].name.empty())
                break;
            // Exactly: a name in other letters is another field's.
            if ((*m_fields)[index].name == name)
                return fieldAt(position, field);
        }
        return comErrorFromStringId(__uuidof(IDatabaseFieldDefinitions), AutomationText::invalidName);
    });
}

} // namespace zentyr
