#include "automation/database/CMTableLinks.h"

#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "automation/arguments/FieldArgument.h"
#include "automation/database/CMDatabaseFieldDefinitions.h"
#include "automation/database/CMDatabaseTable.h"
#include "document/CSDoc.h"
#include "database/DBDatabaseDefinition.h"
#include "database/engine/QEObjectRef.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "framework/SafeArray.h"
#include "model/RDReportDefinition.h"
#include "support/NotBuiltYet.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

/// The most field pairs that one link joins on; a longer list is refused before anything changes.
constexpr std::size_t mostFieldPairs = 32;

/// The position of a table, by its alias in any letter case; none when the definition has no such table.
std::optional<std::size_t> positionOfTable(const DBDatabaseDefinition& database, const QEObjectRef& table)
{
    const auto& tables = database.getTables();
    const auto found = std::ranges::find(tables, table);
    return found == tables.end() ? std::nullopt : std::optional<std::size_t>(found - tables.begin());
}

std::optional<std::size_t> positionOfField(const QEObjectRef& table, std::wstring_view name)
{
    const std::vector<IQEField*> fields = table.getChildren();
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (name == fields[index]->name())
            return index;
    }
    return std::nullopt;
}

HRESULT findTablePosition(const DBDatabaseDefinition& database, IDatabaseTable* table, std::size_t& position)
{
    if (!table)
        return DISP_E_PARAMNOTFOUND;
    Bstr name;
    RETURN_IF_FAILED(table->get_Name(name.put()));
    const auto& tables = database.getTables();
    for (std::size_t index = 0; index < tables.size(); ++index) {
        if (toLower(tables[index].getName()) == toLower(name.view())) {
            position = index;
            return S_OK;
        }
    }
    return DISP_E_PARAMNOTFOUND;
}

JoinFlags joinFlagsOf(std::int32_t joinType, std::int32_t lookupType)
{
    if (joinType != static_cast<std::int32_t>(LinkJoinType::advanced))
        return linkTypeToJoinFlags(static_cast<LinkJoinType>(joinType));
    switch (lookupType) {
    case ztLTLookupParallel: return {QEJoin::lookUpParallel, QELinkComparison::equal};
    case ztLTLookupSeries: return {QEJoin::lookUpSeries, QELinkComparison::equal};
    default: return {QEJoin::lookUpProduct, QELinkComparison::equal};
    }
}

} // namespace

// The collection

CMTableLinks::CMTableLinks(ObjectDocument* document, IDatabase& database) : Collection(document), m_database(&database)
{}

DBDatabaseDefinition* CMTableLinks::database() const
{
    return getProxiedObject<DBDatabaseDefinition>(m_database.get());
}

std::int32_t CMTableLinks::getCount() const
{
    const DBDatabaseDefinition* definition = database();
    return definition ? static_cast<std::int32_t>(definition->collectLinkGroups().size()) : noCount;
}

ComPtr<IDispatch> CMTableLinks::getItem(std::int32_t position) const
{
    return makeComObject<CMTableLink>(getDocument(), *m_database, position);
}

HRESULT CMTableLinks::get_Item(LONG index, ITableLink** link)
{
    return itemAt(index, link);
}

HRESULT CMTableLinks::get_Parent(IDatabase** result)
{
    return call(result, [&]() -> HRESULT {
        return database() ? m_database->QueryInterface(__uuidof(IDatabase), reinterpret_cast<void**>(result))
                          : E_POINTER;
    });
}

HRESULT CMTableLinks::readFieldPositions(const VARIANT& given, std::size_t tablePosition,
                                         std::vector<std::size_t>& positions) const
{
    const DBDatabaseDefinition& definition = *database();
    const QEObjectRef& table = definition.getTables()[tablePosition];
    FLFormulaInterface* formulas = definition.getReportDefinition().getFormulaInterface();

    // One element: a position from 1, or a field given by its name or its automation object.
    const auto readOne = [&](const VARIANT& element, bool isSingle) -> HRESULT {
        if (isIntegerVariant(element)) {
            const std::int32_t position = getIntegerFromVariant(element) - 1;
            if (position < 0)
                return E_INVALIDARG;
            positions.push_back(static_cast<std::size_t>(position));
            return S_OK;
        }
        const bool isObject = isDispatchVariant(element) || isUnknownVariant(element);
        if (!isObject && !isStringVariant(element))
            return E_INVALIDARG;
        FieldArgument field;
        if (!formulas || !getFieldFromVariant(*formulas, element, field))
            return isSingle ? E_INVALIDARG : DISP_E_PARAMNOTFOUND;
        const auto* column = dynamic_cast<const RDDatabaseFieldDefinition*>(field.field);
        if (!column)
            return isSingle ? E_INVALIDARG : E_POINTER;
        const std::optional<std::size_t> position = positionOfField(table, column->getColumn().name);
        if (!position)
            return E_INVALIDARG;
        positions.push_back(*position);
        return S_OK;
    };

    const VARIANT* value = &given;
    if (value->vt == (VT_BYREF | VT_VARIANT)) {
        value = value->pvarVal;
        if (!value || value->vt == VT_EMPTY)
            return S_OK;
    }
    if (!(value->vt & VT_ARRAY))
        return readOne(*value, true);
    SAFEARRAY* array = value->vt & VT_BYREF ? (value->pparray ? *value->pparray : nullptr) : value->parray;
    const VARTYPE elements = value->vt & VT_TYPEMASK;
    const VARTYPE accepted[] = {VT_VARIANT, VT_BSTR, VT_UNKNOWN, VT_DISPATCH, VT_I4, VT_I2};
    if (!array || std::ranges::find(accepted, elements) == std::end(accepted))
        return E_INVALIDARG;
    std::vector<Variant> values;
    RETURN_IF_FAILED(readElements(array, elements, values));
    for (const Variant& element : values)
        RETURN_IF_FAILED(readOne(element, false));
    return S_OK;
}

HRESULT CMTableLinks::Add(IDatabaseTable* sourceTable, IDatabaseTable* destinationTable, VARIANT sourceFields,
                          VARIANT destinationFields, ZTLinkJoinType joinType, ZTLinkLookUpType lookupType, VARIANT_BOOL,
                          short, ITableLink** link)
{
    return call(link, [&]() -> AutomationResult {
        DBDatabaseDefinition* definition = database();
        if (!definition)
            return E_POINTER;
        std::size_t source = 0, destination = 0;
        RETURN_IF_FAILED(findTablePosition(*definition, sourceTable, source));
        RETURN_IF_FAILED(findTablePosition(*definition, destinationTable, destination));
        std::vector<std::size_t> sourcePositions, destinationPositions;
        RETURN_IF_FAILED(readFieldPositions(sourceFields, source, sourcePositions));
        RETURN_IF_FAILED(readFieldPositions(destinationFields, destination, destinationPositions));

        // Everything is checked before the link that the new one replaces goes.
        const std::size_t pairs = std::min(sourcePositions.size(), destinationPositions.size());
        if (pairs > mostFieldPairs)
            return E_INVALIDARG;
        const QEObjectRef from = definition->getTables()[source];
        const QEObjectRef to = definition->getTables()[destination];
        const std::vector<IQEField*> fromFields = from.getChildren();
        const std::vector<IQEField*> toFields = to.getChildren();
        for (std::size_t index = 0; index < pairs; ++index) {
            if (sourcePositions[index] >= fromFields.size() || destinationPositions[index] >= toFields.size())
                return reportError(AutomationError::cannotLinkTables);
        }

        definition->removeLinksBetween(from, to);
        const JoinFlags flags = joinFlagsOf(enumArgument(joinType), enumArgument(lookupType));
        for (std::size_t index = 0; index < pairs; ++index) {
            const Status status = definition->createLink(*fromFields[sourcePositions[index]],
                                                         *toFields[destinationPositions[index]], flags);
            if (failed(status))
                return reportError(AutomationError::cannotLinkTables, status);
        }
        if (auto* owner = dynamic_cast<CSDoc*>(getDocument())) {
            owner->updateViews(ViewHint::tables);
            owner->setModified(true);
        }
        return returnValue(getItem(getCount()), link);
    });
}

HRESULT CMTableLinks::Delete(LONG index)
{
    return call([&]() -> HRESULT {
        DBDatabaseDefinition* definition = database();
        if (!definition)
            return E_POINTER;
        const std::vector<QELinkGroup> groups = definition->collectLinkGroups();
        if (index < 1 || static_cast<std::size_t>(index) > groups.size())
            return DISP_E_BADINDEX;
        const QELinkGroup& group = groups[static_cast<std::size_t>(index) - 1];
        definition->removeLinksBetween(group.getSourceTable(), group.getDestinationTable());
        if (auto* owner = dynamic_cast<CSDoc*>(getDocument())) {
            owner->updateViews(ViewHint::tables);
            owner->setModified(true);
        }
        return S_OK;
    });
}

// One link

CMTableLink::CMTableLink(ObjectDocument* document, IDatabase& database, std::int32_t number)
    : Dual(document), m_database(&database), m_number(number)
{}

HRESULT CMTableLink::readLink() const
{
    const auto* definition = getProxiedObject<DBDatabaseDefinition>(m_database.get());
    if (!definition)
        return E_POINTER;
    if (m_data)
        return S_OK;
    const std::vector<QELinkGroup> groups = definition->collectLinkGroups();
    if (m_number < 1 || static_cast<std::size_t>(m_number) > groups.size())
        return comErrorFromStatus(__uuidof(ITableLink), reportError(AutomationError::linkError));
    const QELinkGroup& group = groups[static_cast<std::size_t>(m_number) - 1];
    TableLinkData data;
    data.sourceTable = positionOfTable(*definition, group.getSourceTable()).value_or(0);
    data.destinationTable = positionOfTable(*definition, group.getDestinationTable()).value_or(0);
    for (const QELinkRef& pair : group.links()) {
        data.sourceFields.push_back(positionOfField(group.getSourceTable(), pair.getFirstField()->name()).value_or(0));
        data.destinationFields.push_back(
            positionOfField(group.getDestinationTable(), pair.getSecondField()->name()).value_or(0));
    }
    const LinkJoinType type = group.getJoinType();
    data.joinType = static_cast<ZTLinkJoinType>(type);
    if (type == LinkJoinType::advanced) {
        const QEJoin join = group.links().front().getJoinKind();
        data.lookupType = join == QEJoin::lookUpParallel ? ztLTLookupParallel
                          : join == QEJoin::lookUpSeries ? ztLTLookupSeries
                                                         : ztLTLookupProduct;
    }
    m_data = std::move(data);
    return S_OK;
}

HRESULT CMTableLink::get_Parent(IDatabase** result)
{
    return call(result, [&]() -> HRESULT {
        return getProxiedObject<DBDatabaseDefinition>(m_database.get())
                   ? m_database->QueryInterface(__uuidof(IDatabase), reinterpret_cast<void**>(result))
                   : E_POINTER;
    });
}

HRESULT CMTableLink::get_SourceTable(IDatabaseTable** table)
{
    return call(table, [&]() -> HRESULT {
        RETURN_IF_FAILED(readLink());
        return returnValue(makeComObject<CMDatabaseTable>(getDocument(), *m_database,
                                                          static_cast<std::int32_t>(m_data->sourceTable) + 1),
                           table);
    });
}

HRESULT CMTableLink::get_DestinationTable(IDatabaseTable** table)
{
    return call(table, [&]() -> HRESULT {
        RETURN_IF_FAILED(readLink());
        return returnValue(makeComObject<CMDatabaseTable>(getDocument(), *m_database,
                                                          static_cast<std::int32_t>(m_data->destinationTable) + 1),
                           table);
    });
}

HRESULT CMTableLink::get_JoinType(ZTLinkJoinType* type)
{
    return call(type, [&]() -> HRESULT {
        RETURN_IF_FAILED(readLink());
        return returnValue(m_data->joinType, type);
    });
}

HRESULT CMTableLink::get_LookupType(ZTLinkLookUpType* type)
{
    return call(type, [&]() -> HRESULT {
        RETURN_IF_FAILED(readLink());
        return returnValue(m_data->lookupType, type);
    });
}

HRESULT CMTableLink::get_PartialMatchEnabled(VARIANT_BOOL* enabled)
{
    return call(enabled, [&]() -> HRESULT { return readLink(); });
}

HRESULT CMTableLink::get_IndexUsed(short* index)
{
    return call(index, [&]() -> HRESULT {
        RETURN_IF_FAILED(readLink());
        return returnValue(-1, index);
    });
}

HRESULT CMTableLink::get_SourceFields(IDatabaseFieldDefinitions** fields)
{
    return call(fields, [&]() -> HRESULT {
        RETURN_IF_FAILED(readLink());
        const auto number = static_cast<std::int32_t>(m_data->sourceTable) + 1;
        const auto table = makeComObject<CMDatabaseTable>(getDocument(), *m_database, number);
        return returnValue(
            makeComObject<CMDatabaseFieldDefinitions>(getDocument(), *table, *m_database, number, m_data->sourceFields),
            fields);
    });
}

HRESULT CMTableLink::get_DestinationFields(IDatabaseFieldDefinitions** fields)
{
    return call(fields, [&]() -> HRESULT {
        RETURN_IF_FAILED(readLink());
        const auto number = static_cast<std::int32_t>(m_data->destinationTable) + 1;
        const auto table = makeComObject<CMDatabaseTable>(getDocument(), *m_database, number);
        return returnValue(makeComObject<CMDatabaseFieldDefinitions>(getDocument(), *table, *m_database, number,
                                                                     m_data->destinationFields),
                           fields);
    });
}

} // namespace zentyr
