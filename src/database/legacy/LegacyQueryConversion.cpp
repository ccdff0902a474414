/*
 * Turns what the reader holds of a legacy query file into the query engine's definition objects.
 * The conversion first fills the connection, then takes one of two ways: with SQL text it checks
 * the parameter markers and sets that text, otherwise it builds tables, links, result fields,
 * sorts and the record selection from the file's query. Parameters come last in both, because a
 * parameter may be linked to the field of a condition that mentions it. The free mapping functions
 * translate the file's numeric codes and module names, and the local builder creates objects and
 * writes their slots and lists. Objects are filled before they are added to their owner, and a
 * failure ends the conversion without undoing what the definition already received.
 */
#include "database/legacy/LegacyQueryConversion.h"

#include "database/connections/LegacyLogonHolder.h"
#include "fields/values/VariantValues.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "interfaces/QueryEngine.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

using Slot = QEDefinitionSlot;
using Kind = QEDefinitionKind;
using ListSlot = QEDefinitionListSlot;

// The mapped value type whose stored length is doubled for the engine: 20 in the file becomes 40.
constexpr std::int32_t stringType = 11;

/// The engine's definition objects, as the conversion makes and fills them.
class Builder
{
public:
    explicit Builder(IQEDefinitions& definitions) : m_definitions(definitions) {}

    // Releases what the pointer held before the engine writes the new object through it, so one
    // pointer can be used for several objects in turn.
    HRESULT create(Kind kind, ComPtr<IQEDefinitionObject>& object) const
    {
        object = nullptr;
        return m_definitions.create(kind, object.put());
    }

    static HRESULT setText(IQEDefinitionObject& object, Slot slot, std::wstring_view text)
    {
        return object.setValue(slot, Variant(text));
    }
    // On Windows std::int32_t is an int, while a VARIANT of type VT_I4 holds a long, hence the
    // cast.
    static HRESULT setNumber(IQEDefinitionObject& object, Slot slot, std::int32_t number)
    {
        return object.setValue(slot, Variant(static_cast<long>(number)));
    }
    static HRESULT setFlag(IQEDefinitionObject& object, Slot slot, bool flag)
    {
        return object.setValue(slot, Variant(flag));
    }
    static HRESULT setObject(IQEDefinitionObject& object, Slot slot, IQEDefinitionObject& value)
    {
        return object.setValue(slot, Variant(static_cast<IUnknown*>(&value)));
    }
    // An owner without a list in this slot gives E_UNEXPECTED, so callers need not test the list
    // before adding.
    static HRESULT add(IQEDefinitionObject& owner, ListSlot slot, const VARIANT& value)
    {
        IQEDefinitionList* list = owner.list(slot);
        return list ? list->add(value) : E_UNEXPECTED;
    }
    static HRESULT add(IQEDefinitionObject& owner, ListSlot slot, IQEDefinitionObject& object)
    {
        return add(owner, slot, Variant(static_cast<IUnknown*>(&object)));
    }

    /// The object that a slot holds; a failure, or none, gives its result.
    static HRESULT part(IQEDefinitionObject& owner, Slot slot, ComPtr<IQEDefinitionObject>& object)
    {
        object = nullptr;
        Variant value;
        RETURN_IF_FAILED(owner.getValue(slot, value));
        IUnknown* held = variantObject(value);
        // QueryInterface gives the caller a reference of its own, which stays valid after the
        // local variant is gone.
        return held ? held->QueryInterface(__uuidof(IQEDefinitionObject), object.putVoid()) : E_UNEXPECTED;
    }

private:
    // Held by reference: the engine's definitions must outlive the builder.
    IQEDefinitions& m_definitions;
};

// The order of the list is the order of preference. The result points into one of the texts passed
// in, so that text must outlive it; it is empty when all of them are.
std::wstring_view firstNonEmpty(std::initializer_list<std::wstring_view> texts)
{
    for (const std::wstring_view text : texts) {
        if (!text.empty())
            return text;
    }
    return {};
}

// Empty when the item belongs to no group or its group has no table, so it can stand last in a
// list of candidate names.
std::wstring_view tableAliasOf(const LegacyFieldItem& item)
{
    return item.group && item.group->table ? std::wstring_view(item.group->table->alias) : std::wstring_view();
}

/// Sets the field object from a field of the file; false when the engine refuses one of them.
bool setQueryEngineField(const LegacyQueryField& legacy, IQEDefinitionObject& field)
{
    const std::int32_t type = mapLegacyValueType(static_cast<std::int32_t>(legacy.valueType));
    // The doubling is decided by the mapped type, not by the file's code: a stored length of 30
    // gives 60 for type 11 and stays 30 for the others.
    const std::int32_t length = type == stringType ? 2 * legacy.length : legacy.length;
    // The chain stops at the first refused value, so the later slots are then left unset. An empty
    // description is not written at all and does not count as a failure.
    return SUCCEEDED(Builder::setText(field, Slot::name, legacy.name)) &&
           SUCCEEDED(Builder::setNumber(field, Slot::valueType, type)) &&
           SUCCEEDED(Builder::setNumber(field, Slot::length, length)) &&
           (legacy.description.empty() || SUCCEEDED(Builder::setText(field, Slot::description, legacy.description)));
}

/// A field object for a field of the file, with the table name that the step chose.
HRESULT makeField(const Builder& builder, const LegacyQueryField& legacy, std::wstring_view tableName,
                  ComPtr<IQEDefinitionObject>& field)
{
    // The table name is a separate argument because links, result fields and sorts each prefer a
    // different source for it.
    RETURN_IF_FAILED(builder.create(Kind::field, field));
    RETURN_IF_FAILED(Builder::setText(*field, Slot::tableName, tableName));
    return setQueryEngineField(legacy, *field) ? S_OK : E_UNEXPECTED;
}

HRESULT makeExpression(const Builder& builder, std::wstring_view text, ComPtr<IQEDefinitionObject>& expression)
{
    // An empty text is refused before anything is created, so the caller's pointer is still
    // unchanged in that case.
    if (text.empty())
        return E_UNEXPECTED;
    RETURN_IF_FAILED(builder.create(Kind::expression, expression));
    RETURN_IF_FAILED(Builder::setFlag(*expression, Slot::flag, true));
    return Builder::setText(*expression, Slot::text, text);
}

/// The value that a value object holds for a parameter's default or current value: empty for none.
Variant parameterValue(const CommandParameter& parameter, const ValueBytes& value)
{
    return value.isNull() ? Variant() : storedValueToVariant(parameter.valueType, value.get(), queryEngineForm);
}

// Wraps the value in an object of its own and adds that to the field's list of default or current
// values, as the caller chooses. An empty variant is added like any other value.
HRESULT addValueObject(const Builder& builder, IQEDefinitionObject& field, ListSlot list, const Variant& value)
{
    ComPtr<IQEDefinitionObject> object;
    RETURN_IF_FAILED(builder.create(Kind::valueObject, object));
    RETURN_IF_FAILED(object->setValue(Slot::value, value));
    return Builder::add(field, list, *object);
}

} // namespace

// Codes 0 to 15 and 20 to 24 pass unchanged, 250 becomes 25 and the rest become 255. So 11 stays
// 11, while 16 and even 25 itself give 255. Every input has a result, which is why callers test
// nothing.
std::int32_t mapLegacyValueType(std::int32_t type)
{
    if ((type >= 0 && type <= 15) || (type >= 20 && type <= 24))
        return type;
    return type == 250 ? 25 : 255;
}

// One legacy code carries two things that the engine keeps apart: the kind of join, set once on
// the link, and the comparison, set on each of its field pairs. Codes 4 and 6 give the same pair.
// Codes outside 4 to 11, such as 1 or 12, fall to the default.
LegacyJoin mapLegacyJoinType(std::uint16_t joinType)
{
    switch (joinType) {
    case 4: return {2, 4};
    case 5: return {4, 4};
    case 6: return {2, 4};
    case 7: return {1, 64};
    case 8: return {1, 16};
    case 9: return {1, 128};
    case 10: return {1, 32};
    case 11: return {1, 8};
    default: return {1, 4};
    }
}

// Operation 0 has no mapping here: the caller takes it as "no summary" and does not ask. Only
// operation 5 looks at the parameter: 5 with 0 gives 6, and 5 with 3 gives 9. Codes above 5 give
// no value, which the conversion turns into a failure.
std::optional<std::int32_t> mapLegacySummaryOperation(std::uint16_t operation, std::uint16_t parameter)
{
    switch (operation) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 4;
    case 4: return 5;
    case 5: return parameter != 0 ? 9 : 6;
    default: return std::nullopt;
    }
}

std::optional<std::int32_t> mapLegacyConditionOperator(std::uint16_t legacyOperator)
{
    // The file's code is the index, so the order of the entries is the mapping: 3 gives 3, 4 gives
    // 6, 5 gives 4 and 17 gives 25. An entry inserted in the middle would shift every code after
    // it.
    constexpr std::int32_t engineOperators[] = {0, 1, 2, 3, 6, 4, 5, 7, 8, 9, 10, 13, 14, 21, 22, 17, 18, 25};
    // The table has 18 entries, so 18 is the first code without an operator.
    if (legacyOperator >= std::size(engineOperators))
        return std::nullopt;
    return engineOperators[legacyOperator];
}

// Native type codes mean something only within one database module, so both must match: 12 counts
// for PDSORA7.DLL but not for PDSODBC.DLL. Modules with a single such code list it twice. The
// module name is compared without regard to case.
bool isNativeDateTimeType(std::wstring_view moduleName, std::uint16_t nativeType)
{
    const struct
    {
        std::wstring_view module;
        std::uint16_t first;
        std::uint16_t second;
    } columns[] = {{L"PDSIFMX.DLL", 10, 10}, {L"PDSORA7.DLL", 12, 12},  {L"PDSODBC.DLL", 11, 11},
                   {L"PDSDB2.DLL", 11, 11},  {L"PDSSYB10.DLL", 12, 13}, {L"PDSSQL.DLL", 61, 58}};
    return std::ranges::any_of(columns, [&](const auto& each) {
        return equalsNoCase(moduleName, each.module) && (nativeType == each.first || nativeType == each.second);
    });
}

// Gives the file name of the engine's driver module, built as prefix, base and extension. An empty
// base gives an empty name, not a bare prefix and extension.
std::wstring legacyQueryDriverModule(std::wstring_view serverType, std::wstring_view tableModuleName)
{
    std::wstring base = mapServerType(serverType);
    // A server type that comes back unchanged has no mapping of its own, so the table's module
    // name decides instead, if there is one.
    if (base == serverType && !tableModuleName.empty())
        base = mapLegacyDllName(tableModuleName);
    // The mapping gives an unlisted module's whole name, as "ztdb_p2bBTRV.DLL": its base lies between prefix and
    // extension, so that the name is not wrapped twice.
    constexpr std::wstring_view modulePrefix = L"ztdb_";
    constexpr std::wstring_view moduleExtension = L".dll";
    // "ztdb_p2bBTRV.DLL" loses its prefix and then its extension, leaving "p2bBTRV", and the
    // return line makes "ztdb_p2bBTRV.dll" of it. The extension is cut only from names that had
    // the prefix.
    if (startsWith(base, modulePrefix, Case::ignore)) {
        base.erase(0, modulePrefix.size());
        if (endsWith(base, moduleExtension, Case::ignore))
            base.erase(base.size() - moduleExtension.size());
    }
    constexpr std::pair<std::wstring_view, std::wstring_view> replaced[] = {{L"Oracle Server", L"oracle"},
                                                                            {L"DB2 Server", L"db2cli"},
                                                                            {L"Informix Online Server", L"p2sifmx"},
                                                                            {L"Sybase Server", L"p2ssyb10"}};
    // These server types need a driver base that differs from the name reached so far. No
    // replacement equals a type in the list, so the order of the entries does not matter.
    for (const auto& [type, driver] : replaced) {
        if (equalsNoCase(base, type))
            base = driver;
    }
    return base.empty() ? std::wstring() : L"ztdb_" + base + L".dll";
}

// Returns the first condition, in order of position, that has the parameter as one of its values,
// and marks the parameter as used. The pointers in the map are followed without a test, so none
// may be null.
const LegacyCondition* findConditionForParameter(CommandParameter& parameter,
                                                 const std::map<std::int32_t, LegacyCondition*>& conditions)
{
    // The marker must be the whole value: for a parameter named Region, the value "{?Region}"
    // matches, while "{?Region} " or "{?region}" does not.
    const std::wstring marker = L"{?" + parameter.name + L"}";
    for (const auto& [position, condition] : conditions) {
        if (std::ranges::find(condition->values, marker) != condition->values.end()) {
            parameter.isUsed = true;
            return condition;
        }
    }
    return nullptr;
}

// Makes one parameter field per entry and adds it to the specification, in the order of the
// entries. With conditions it also links a parameter to the field it is compared with, and sets
// isUsed in the caller's entries. The first failure ends the loop, and the fields added before it
// stay.
HRESULT addCommandParameters(IQEDefinitions& definitions, IQEDefinitionObject& specification,
                             std::span<LegacyQueryParameter> parameters,
                             const std::map<std::int32_t, LegacyCondition*>& conditions)
{
    const Builder builder(definitions);
    if (!specification.list(ListSlot::parameterFields))
        return E_UNEXPECTED;
    HRESULT last = S_OK;
    for (LegacyQueryParameter& entry : parameters) {
        CommandParameter& parameter = entry.parameter;
        // Without conditions the search is skipped, so isUsed keeps the value it came with, for
        // instance the one set while the SQL text was checked.
        const LegacyCondition* condition =
            conditions.empty() ? nullptr : findConditionForParameter(parameter, conditions);

        ComPtr<IQEDefinitionObject> field;
        RETURN_IF_FAILED(builder.create(Kind::parameterField, field));
        RETURN_IF_FAILED(Builder::setText(*field, Slot::name, parameter.name));
        // A refused value type is ignored here and the parameter is still added, whereas a failure
        // in the other slots ends the function.
        static_cast<void>(Builder::setNumber(*field, Slot::valueType, static_cast<std::int32_t>(parameter.valueType)));
        RETURN_IF_FAILED(Builder::setFlag(*field, Slot::flag, false));
        RETURN_IF_FAILED(Builder::setText(*field, Slot::description, parameter.prompt));
        RETURN_IF_FAILED(Builder::setFlag(*field, Slot::secondFlag, parameter.allowsNull));

        // The link needs a real field: a condition whose item has none gives E_UNEXPECTED.
        if (condition) {
            const LegacyFieldItem* item = condition->item;
            if (!item || !item->field)
                return E_UNEXPECTED;
            // The field's own names come first. When both are empty the group's table must exist
            // to supply its alias, otherwise the parameter is refused.
            std::wstring_view table = firstNonEmpty({item->field->aliasCopy, item->field->tableName});
            if (table.empty()) {
                if (!item->group || !item->group->table)
                    return E_UNEXPECTED;
                table = item->group->table->alias;
            }
            ComPtr<IQEDefinitionObject> linked;
            RETURN_IF_FAILED(builder.create(Kind::field, linked));
            RETURN_IF_FAILED(Builder::setText(*linked, Slot::tableName, table));
            if (!setQueryEngineField(*item->field, *linked))
                return E_UNEXPECTED;
            RETURN_IF_FAILED(Builder::setObject(*field, Slot::linkedField, *linked));
        }
        // The flag, not the value, decides whether a value object is made: a default that is
        // present but null adds an object with an empty variant, while no default adds nothing.
        if (entry.hasDefault)
            RETURN_IF_FAILED(addValueObject(builder, *field, ListSlot::defaultValues,
                                            parameterValue(parameter, parameter.defaultValue)));
        if (entry.hasCurrent)
            RETURN_IF_FAILED(addValueObject(builder, *field, ListSlot::currentValues,
                                            parameterValue(parameter, parameter.currentValue)));
        last = Builder::add(specification, ListSlot::parameterFields, *field);
        RETURN_IF_FAILED(last);
    }
    return last;
}

// For callers that hold a plain parameter list: empty pointers are dropped, and the entries go
// through the same steps without conditions, so no parameter gets a linked field.
HRESULT addCommandParameters(IQEDefinitions& definitions, IQEDefinitionObject& specification,
                             const CommandParameterList& parameters)
{
    std::vector<LegacyQueryParameter> entries;
    for (const auto& parameter : parameters) {
        if (parameter)
            entries.push_back({*parameter, parameter->hasDefault(), parameter->hasCurrent()});
    }
    return addCommandParameters(definitions, specification, entries, {});
}

// The definition must already hold its connection and specification, and its options when a select
// option is set: these parts are fetched and filled, not created. When hasSqlText is false, query
// must be set, since the tables, links and fields are read from it. hasParameters turns true only
// when the conversion reaches the parameters and the file has some.
HRESULT LegacyQueryReader::convertToQueryDefinition(IQEDefinitions& definitions, IQEDefinitionObject& definition,
                                                    bool typedExpressions, bool& hasParameters)
try {
    hasParameters = false;
    const Builder builder(definitions);
    ComPtr<IQueryEngine> engine;
    // Properties are created by the engine itself, which is reached through the definitions
    // object; if that does not offer the interface, nothing has been changed yet.
    RETURN_IF_FAILED(definitions.QueryInterface(__uuidof(IQueryEngine), engine.putVoid()));
    const auto putProperty = [&](IQEProperties& properties, std::wstring_view name, std::wstring_view value) {
        ComPtr<IQEProperty> property;
        RETURN_IF_FAILED(engine->createProperty(property.put()));
        RETURN_IF_FAILED(property->setName(name));
        RETURN_IF_FAILED(property->setValue(Variant(value)));
        return properties.add(property.get());
    };

    // The connection.
    ComPtr<IQEDefinitionObject> connection;
    RETURN_IF_FAILED(Builder::part(definition, Slot::connection, connection));
    IQEProperties* definitionProperties = definition.properties();
    IQEProperties* connectionProperties = connection->properties();
    if (!definitionProperties || !connectionProperties)
        return E_UNEXPECTED;
    RETURN_IF_FAILED(putProperty(*definitionProperties, L"Name", L"Query"));
    if (hasMarkerRecords)
        RETURN_IF_FAILED(Builder::setText(definition, Slot::queryFilePath, path));
    if (selectOption != 0) {
        ComPtr<IQEDefinitionObject> options;
        RETURN_IF_FAILED(Builder::part(definition, Slot::options, options));
        RETURN_IF_FAILED(Builder::setFlag(*options, Slot::flag, true));
    }
    // Without a logon the connection stays as it came. SQL text can still be converted then, but a
    // condition on a field cannot, because it needs the logon's module name.
    if (logon) {
        const LegacyLogonInfo* info = logon->getLogonInfo();
        // A text that the logon information lacks is written as an empty one.
        const auto text = [](const LegacyLogonInfo::Text& value) { return value.value_or(L""); };
        const std::wstring serverType = info ? text(info->serverType) : L"";
        const std::wstring module = legacyQueryDriverModule(serverType, logon->moduleName);
        if (info) {
            RETURN_IF_FAILED(Builder::setText(*connection, Slot::userId, text(info->userId)));
            // The file holds no password.
            RETURN_IF_FAILED(Builder::setText(*connection, Slot::password, L""));
            RETURN_IF_FAILED(putProperty(*connectionProperties, L"Database DLL", module));
            RETURN_IF_FAILED(putProperty(*connectionProperties, L"Server Type", serverType));
            RETURN_IF_FAILED(putProperty(*connectionProperties, L"Server Name", text(info->serverName)));
            RETURN_IF_FAILED(putProperty(*connectionProperties, L"Database Name", text(info->databaseName)));
        }
    }
    ComPtr<IQEDefinitionObject> specification;
    RETURN_IF_FAILED(Builder::part(definition, Slot::specification, specification));

    // The result fields that the column descriptors describe, but the first.
    const auto addFieldsFromColumnDescriptors = [&]() -> HRESULT {
        // The added newline ends the last name too, so one search serves all of them. "Id\nName"
        // gives "Id" to columns[1] and "Name" to columns[2]. With no names the newline stands at
        // 0, and the columns keep the names in their descriptors.
        const std::wstring names = columnNames + L'\n';
        std::size_t position = 0;
        for (std::size_t index = 1; index < columns.size(); ++index) {
            const LegacyColumnDescriptor& column = columns[index];
            const std::size_t end = names.find(L'\n', position);
            std::wstring name;
            if (end != std::wstring::npos && end > position) {
                name = names.substr(position, end - position);
                position = end + 1;
            }
            ComPtr<IQEDefinitionObject> field;
            RETURN_IF_FAILED(builder.create(Kind::field, field));
            const std::int32_t type = mapLegacyValueType(column.valueType);
            RETURN_IF_FAILED(Builder::setNumber(*field, Slot::valueType, type));
            RETURN_IF_FAILED(
                Builder::setNumber(*field, Slot::length, type == stringType ? 2 * column.length : column.length));
            RETURN_IF_FAILED(Builder::setText(*field, Slot::name, name.empty() ? column.name : name));
            RETURN_IF_FAILED(Builder::add(*specification, ListSlot::resultFields, *field));
        }
        return S_OK;
    };

    // Holds the result of the latest main step. It is returned when there are no parameters, so a
    // success code other than S_OK reaches the caller.
    HRESULT last = S_OK;
    if (hasSqlText) {
        // Every marker must name a parameter of the file: else only the connection is converted.
        for (std::size_t at = sqlText.find(parameterMarker); at != std::wstring::npos;
             at = sqlText.find(parameterMarker, at + parameterMarker.size())) {
            const std::wstring name = extractParameterName(std::wstring_view(sqlText).substr(at));
            if (name.empty())
                continue;
            // An exact match is sought first and case is ignored only after that, so with
            // parameters "ID" and "Id" a marker for "Id" marks the second, not the first.
            const auto found = std::ranges::find_if(parameters, [&](const LegacyQueryParameter& each) {
                return compareStrings(each.parameter.name, name) == 0;
            });
            const auto foundNoCase = found != parameters.end()
                                         ? found
                                         : std::ranges::find_if(parameters, [&](const LegacyQueryParameter& each) {
                                               return compareStringsNoCase(each.parameter.name, name) == 0;
                                           });
            // Leaves with success before the SQL text is set, and hasParameters stays false.
            // Parameters matched by earlier markers keep their isUsed mark.
            if (foundNoCase == parameters.end())
                return S_OK;
            foundNoCase->parameter.isUsed = true;
            // Steps over the name and the character after it; the loop's own step adds the length
            // of the marker's opening.
            at += name.size() + 1;
        }
        RETURN_IF_FAILED(last = Builder::setText(definition, Slot::sqlText, sqlText));
        // The column descriptions are an extra to the SQL text: a failure among them does not fail
        // the conversion, and the fields added before it remain.
        if (!columns.empty())
            static_cast<void>(addFieldsFromColumnDescriptors());
    } else {
        // Tables.
        for (const auto& [key, group] : query->tableGroups) {
            // A null group is an error, while a group without a table is merely passed over.
            if (!group)
                return E_UNEXPECTED;
            if (!group->table)
                continue;
            ComPtr<IQEDefinitionObject> table;
            RETURN_IF_FAILED(builder.create(Kind::table, table));
            RETURN_IF_FAILED(Builder::setText(*table, Slot::name, group->table->name));
            RETURN_IF_FAILED(Builder::setText(*table, Slot::alias, group->table->alias));
            RETURN_IF_FAILED(Builder::setText(*table, Slot::furtherText, group->table->fourthText));
            RETURN_IF_FAILED(last = Builder::add(definition, ListSlot::tables, *table));
        }

        // Links.
        const auto fieldWithId = [&](std::uint32_t id) -> const LegacyQueryField* {
            // Field ids are looked up across all tables, and the first table that has the id wins.
            for (const auto& [tableId, table] : tables) {
                if (const auto found = table->fields.find(static_cast<std::int32_t>(id)); found != table->fields.end())
                    return found->second;
            }
            return nullptr;
        };
        // The first key field: by the whole id, else by its low half, which is all that older files mean by it.
        const auto destinationField = [&](const LegacyQueryIndex& index) -> const LegacyQueryField* {
            if (index.fieldIds.empty())
                return nullptr;
            const std::uint32_t id = index.fieldIds.front();
            const LegacyQueryField* whole = fieldWithId(id);
            // For id 0x00030012 the whole number is tried first, then 0x0012. For an id up to
            // 0xFFFF both searches are the same, so a miss stays a miss.
            return whole ? whole : fieldWithId(id & 0xFFFFu);
        };
        for (const auto& [key, legacyLink] : query->links) {
            if (!legacyLink || !legacyLink->sourceTable || !legacyLink->destinationTable)
                return E_UNEXPECTED;
            const LegacyLink& from = *legacyLink;
            ComPtr<IQEDefinitionObject> link;
            RETURN_IF_FAILED(builder.create(Kind::link, link));
            RETURN_IF_FAILED(Builder::setText(*link, Slot::sourceTable, from.sourceTable->alias));
            RETURN_IF_FAILED(Builder::setText(*link, Slot::destinationTable, from.destinationTable->alias));
            const LegacyJoin join = mapLegacyJoinType(from.joinType);
            RETURN_IF_FAILED(Builder::setNumber(*link, Slot::joinKind, join.joinKind));
            // The shorter list sets the number of pairs: three source fields and two destination
            // indexes give two pairs, and the third field is left out.
            for (std::size_t pair = 0; pair < std::min(from.sourceFields.size(), from.destinationIndexes.size());
                 ++pair) {
                ComPtr<IQEDefinitionObject> fieldPair;
                RETURN_IF_FAILED(builder.create(Kind::fieldPair, fieldPair));
                const LegacyQueryField& source = *from.sourceFields[pair];
                ComPtr<IQEDefinitionObject> sourceField;
                RETURN_IF_FAILED(makeField(builder, source, firstNonEmpty({source.aliasCopy, from.sourceTable->alias}),
                                           sourceField));
                RETURN_IF_FAILED(Builder::setObject(*fieldPair, Slot::source, *sourceField));
                const LegacyQueryField* destination = destinationField(*from.destinationIndexes[pair]);
                // A destination that cannot be found fails the whole conversion, so a link is not
                // added with some of its pairs missing.
                if (!destination)
                    return E_UNEXPECTED;
                ComPtr<IQEDefinitionObject> destinationObject;
                RETURN_IF_FAILED(makeField(builder, *destination,
                                           firstNonEmpty({destination->aliasCopy, from.destinationTable->alias}),
                                           destinationObject));
                RETURN_IF_FAILED(Builder::setObject(*fieldPair, Slot::destination, *destinationObject));
                // The comparison from the link's join type is repeated on each pair, since the
                // engine keeps it there and not on the link.
                RETURN_IF_FAILED(Builder::setNumber(*fieldPair, Slot::comparison, join.comparison));
                RETURN_IF_FAILED(Builder::add(*link, ListSlot::fieldPairs, *fieldPair));
            }
            RETURN_IF_FAILED(last = Builder::add(definition, ListSlot::links, *link));
        }

        // Result fields.
        IQEDefinitionList* resultFields = specification->list(ListSlot::resultFields);
        if (!resultFields)
            return E_UNEXPECTED;
        for (const auto& [groupKey, group] : query->resultGroups) {
            if (!group)
                return E_UNEXPECTED;
            for (const auto& [itemKey, item] : group->items) {
                if (!item)
                    return E_UNEXPECTED;
                if (item->isExpression()) {
                    ComPtr<IQEDefinitionObject> expression;
                    RETURN_IF_FAILED(builder.create(Kind::expression, expression));
                    // Refusals by these setters are ignored, so the expression is still added to
                    // the result fields, keeping its place among them.
                    static_cast<void>(Builder::setFlag(*expression, Slot::flag, true));
                    static_cast<void>(Builder::setText(*expression, Slot::text, item->getText()));
                    static_cast<void>(Builder::setText(*expression, Slot::name, item->name));
                    static_cast<void>(Builder::setText(*expression, Slot::description, item->heading));
                    // An expression has no type in the query itself, so it is taken from the first
                    // column descriptor with exactly the same name, with the same doubling of
                    // length as for fields.
                    const auto described = std::ranges::find(columns, item->name, &LegacyColumnDescriptor::name);
                    if (described != columns.end()) {
                        const std::int32_t type = mapLegacyValueType(described->valueType);
                        static_cast<void>(Builder::setNumber(*expression, Slot::valueType, type));
                        static_cast<void>(Builder::setNumber(
                            *expression, Slot::length, type == stringType ? 2 * described->length : described->length));
                    } else if (!typedExpressions) {
                        static_cast<void>(Builder::setNumber(*expression, Slot::valueType, 25));
                    }
                    RETURN_IF_FAILED(last = Builder::add(*specification, ListSlot::resultFields, *expression));
                    continue;
                }
                if (!item->field)
                    return E_UNEXPECTED;
                ComPtr<IQEDefinitionObject> summary;
                // The summary is made before its field, so an operation without a mapping fails
                // before the field is built.
                if (item->summaryOperation != 0) {
                    const std::optional<std::int32_t> type =
                        mapLegacySummaryOperation(item->summaryOperation, item->summaryParameter);
                    if (!type)
                        return E_UNEXPECTED;
                    RETURN_IF_FAILED(builder.create(Kind::summary, summary));
                    RETURN_IF_FAILED(Builder::setNumber(*summary, Slot::summaryType, *type));
                }
                ComPtr<IQEDefinitionObject> field;
                RETURN_IF_FAILED(makeField(
                    builder, *item->field,
                    firstNonEmpty({item->field->aliasCopy, item->field->tableName, tableAliasOf(*item)}), field));
                // A summarized field goes inside the summary and only the summary is listed;
                // otherwise the column would appear twice.
                if (summary) {
                    RETURN_IF_FAILED(Builder::setObject(*summary, Slot::summarizedField, *field));
                    RETURN_IF_FAILED(last = Builder::add(*specification, ListSlot::resultFields, *summary));
                } else {
                    RETURN_IF_FAILED(last = Builder::add(*specification, ListSlot::resultFields, *field));
                }
            }
        }
        // The descriptors stand in only when the query itself gave no result fields, so the two
        // sources are not mixed.
        if (resultFields->count() == 0 && !columns.empty())
            static_cast<void>(addFieldsFromColumnDescriptors());

        // Sorts.
        if (!specification->list(ListSlot::sortFields))
            return S_OK;
        for (const auto& [key, sort] : query->sorts) {
            if (!sort || !sort->item)
                return E_UNEXPECTED;
            // Direction 2 yields no sort field. Of the others, 0 sets the descending slot to 0 and
            // any other value sets it to 1.
            if (sort->direction == 2)
                continue;
            ComPtr<IQEDefinitionObject> sortField;
            RETURN_IF_FAILED(builder.create(Kind::sortField, sortField));
            RETURN_IF_FAILED(Builder::setNumber(*sortField, Slot::descending, sort->direction == 0 ? 0 : 1));
            const LegacyFieldItem& item = *sort->item;
            ComPtr<IQEDefinitionObject> sorted;
            if (!item.field)
                RETURN_IF_FAILED(makeExpression(builder, item.getText(), sorted));
            else
                RETURN_IF_FAILED(makeField(builder, *item.field,
                                           firstNonEmpty({item.field->tableName, tableAliasOf(item)}), sorted));
            RETURN_IF_FAILED(Builder::setObject(*sortField, Slot::sortedItem, *sorted));
            RETURN_IF_FAILED(last = Builder::add(*specification, ListSlot::sortFields, *sortField));
        }

        // Record selection.
        ComPtr<IQEDefinitionObject> selection;
        // Made and set on the specification even when the file has no conditions, which leaves it
        // with an empty selection.
        RETURN_IF_FAILED(builder.create(Kind::selection, selection));
        for (const auto& [position, legacy] : query->conditions) {
            if (!legacy || !legacy->item)
                return E_UNEXPECTED;
            ComPtr<IQEDefinitionObject> condition;
            RETURN_IF_FAILED(builder.create(Kind::condition, condition));
            ComPtr<IQEDefinitionObject> tested;
            // Starts as a field object. For an expression, makeExpression releases it and puts an
            // expression object in the same pointer.
            RETURN_IF_FAILED(builder.create(Kind::field, tested));
            const LegacyFieldItem& item = *legacy->item;
            if (item.isExpression()) {
                RETURN_IF_FAILED(makeExpression(builder, item.getText(), tested));
            } else {
                if (!item.field || !logon)
                    return E_UNEXPECTED;
                RETURN_IF_FAILED(Builder::setText(
                    *tested, Slot::tableName,
                    firstNonEmpty({item.field->aliasCopy, item.field->tableName, tableAliasOf(item)})));
                if (!setQueryEngineField(*item.field, *tested))
                    return E_UNEXPECTED;
                // Must follow setQueryEngineField, which writes the same slot: the 255 replaces
                // the mapped type. For PDSORA7.DLL and native type 12 the engine gets 255 whatever
                // the file's value type was.
                if (isNativeDateTimeType(logon->moduleName, item.field->nativeType))
                    RETURN_IF_FAILED(Builder::setNumber(*tested, Slot::valueType, 255));
            }
            RETURN_IF_FAILED(Builder::setObject(*condition, Slot::testedItem, *tested));
            RETURN_IF_FAILED(Builder::setFlag(*condition, Slot::flag, false));
            // An operator code of 18 or more has no counterpart and fails the conversion, so the
            // selection is not silently widened by leaving the condition out.
            const std::optional<std::int32_t> comparison = mapLegacyConditionOperator(legacy->conditionOperator);
            if (!comparison)
                return E_UNEXPECTED;
            RETURN_IF_FAILED(Builder::setNumber(*condition, Slot::comparison, *comparison));
            if (legacy->values.empty())
                continue;
            // Values are passed on as the texts of the file, whatever the type of the field, and
            // so are parameter markers such as "{?Region}".
            for (const std::wstring& value : legacy->values)
                RETURN_IF_FAILED(Builder::add(*condition, ListSlot::values, Variant(std::wstring_view(value))));
            RETURN_IF_FAILED(last = Builder::add(*selection, ListSlot::conditions, *condition));
        }
        RETURN_IF_FAILED(last = Builder::setObject(*specification, Slot::recordSelection, *selection));
    }

    // Parameters.
    if (parameters.empty())
        return last;
    hasParameters = true;
    // A file with SQL text may have no query, in which case an empty map is passed and no
    // parameter is linked. The entries are the reader's own, so the isUsed marks remain on them
    // after the call.
    return addCommandParameters(definitions, *specification, parameters,
                                query ? query->conditions : decltype(query->conditions){});
} catch (const std::bad_alloc&) {
    // Only a failed allocation is turned into a result; other exceptions pass on to the caller.
    return E_OUTOFMEMORY;
}

} // namespace zentyr
