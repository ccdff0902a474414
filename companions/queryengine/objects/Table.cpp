/*
 * Holds one source of rows, which may be a database table, a command, a stored procedure or a
 * recordset from the caller, along with its fields and parameters. The m_all lists own those
 * objects, while m_fields and m_parameters point to the current ones in order, so an update can
 * drop a field without destroying it. verify runs update on the table or on a copy, and update
 * fetches the present description and matches it by name with what is known. ownStatement turns a
 * command or procedure into a statement, with its parameters bound.
 */
#include "companions/queryengine/objects/Table.h"

#include "companions/queryengine/Names.h"
#include "companions/queryengine/drivers/RecordsetDatabase.h"
#include "companions/queryengine/sql/SqlScanner.h"

namespace zentyr::qe {
namespace {

/// These would end the alias within a field's name, as in "{Orders.Amount}".
bool breaksAlias(wchar_t character)
{
    return character < L' ' || std::wstring_view(L".:{}").find(character) != std::wstring_view::npos;
}

template <class Member>
Member* findMember(const std::vector<Member*>& members, std::wstring_view name)
{
    const auto* found = findNamed(members, name, &Member::name);
    return found ? *found : nullptr;
}

/// Whether makeNamesDistinct may have given the field its name, which the database then does not know.
bool mayBeRenamed(Field* field, const std::vector<Field*>& fields)
{
    const std::wstring_view name = field->name();
    // For "Amount_2" the last character that is no digit is the underscore at index 6, and the
    // stem is "Amount". If the table also has a field "Amount", the name counts as possibly given;
    // without one it is taken for the database's own.
    const std::size_t stemEnd = name.find_last_not_of(L"0123456789");
    const bool isNumbered = stemEnd != name.npos && stemEnd + 1 < name.size() && name[stemEnd] == L'_';
    return name == L"Column" || (isNumbered && findMember(fields, name.substr(0, stemEnd)));
}

} // namespace

Table::Table(Connection& connection, TableName location) : m_connection(&connection), m_alias(location.name)
{
    // Unlike setAlias, this alters an unfit name instead of refusing it: "Sales.2020" gets the
    // alias "Sales_2020". The location keeps the real name.
    std::ranges::replace_if(m_alias, breaksAlias, L'_');
    moveTo(std::move(location));
}

void Table::moveTo(TableName location)
{
    // The qualified name is built before the move empties the location. The two must change
    // together, as update looks the table up by both.
    m_qualifiedName = location.qualified();
    m_location = std::move(location);
}

HRESULT Table::setAlias(std::wstring_view alias)
{
    return guarded([&] {
        if (alias.empty() || std::ranges::any_of(alias, breaksAlias))
            throw EngineError{E_INVALIDARG, inQuotes(alias) + L" cannot be the alias of a table."};
        m_alias = alias;
        // The fields are described again with unchanged columns so that they follow the new alias.
        // m_allFields also reaches those that an update has dropped from m_fields.
        for (const auto& field : m_allFields)
            field->describe(field->column());
    });
}

HRESULT Table::setOverriddenName(std::wstring_view name)
{
    return guarded([&] { m_overriddenName = name; });
}

HRESULT Table::setDescription(std::wstring_view description)
{
    return guarded([&] { m_location.description = description; });
}

HRESULT Table::setLegacySecondText(std::wstring_view text)
{
    return guarded([&] { m_legacy.secondText = text; });
}

HRESULT Table::setLegacyLocation(std::wstring_view location)
{
    return guarded([&] { m_legacy.location = location; });
}

HRESULT Table::setLegacyDescription(std::span<const std::uint8_t> bytes)
{
    return guarded([&] { m_legacy.description.assign(bytes.begin(), bytes.end()); });
}

HRESULT Table::addIndex(const QEIndex& index)
{
    return guarded([&] { m_legacy.indexes.push_back({std::wstring(index.name), index.keyCount, index.words}); });
}

QEIndex Table::indexAt(std::size_t index)
{
    // There is no result code to return, so a position past the end gives an empty index.
    if (index >= m_legacy.indexes.size())
        return {};
    const Legacy::Index& kept = m_legacy.indexes[index];
    return {kept.name, kept.keyCount, kept.words};
}

HRESULT Table::setIndexInUse(std::wstring_view name)
{
    return guarded([&] { m_legacy.indexInUse = name; });
}

HRESULT Table::setConnection(IQEConnection* connection)
{
    // Fields and parameters stay as they are; verify is what compares them with the new
    // connection's database.
    return guarded([&] { m_connection = &own<Connection>(connection); });
}

IQEField* Table::findField(std::wstring_view name)
{
    return findMember(m_fields, name);
}

HRESULT Table::defineField(std::wstring_view name, std::wstring_view description, QEValueType type, std::int32_t length,
                           IQEField** result)
{
    return guarded([&] {
        // A given length counts for strings alone, and there only if positive. A number defined
        // with length 20 still gets the length of its type.
        const bool keepsLength = type == QEValueType::string && length > 0;
        Column column{std::wstring(name), type, keepsLength ? length : lengthOf(type), std::wstring(description)};
        Field* field = findMember(m_fields, name);
        if (field) {
            // Names can match without being spelled alike, so the field keeps its own spelling. It
            // also keeps serverCompares, about which the caller says nothing.
            column.name = field->name();
            column.serverCompares = field->column().serverCompares;
            field->describe(std::move(column));
        } else {
            field = &addField(std::move(column));
        }
        // The caller receives a reference of its own, which detach passes on without releasing it.
        if (result)
            *result = ComPtr<IQEField>(field).detach();
    });
}

HRESULT Table::setCommandBytes(const VARIANT& bytes)
{
    std::wstring text;
    if (const HRESULT read = guarded([&] {
            // A text belongs in setCommandText; here the variant must hold the raw bytes of one.
            if (bytes.vt == VT_BSTR)
                throw EngineError{E_INVALIDARG, L"The command's bytes are a text."};
            text = textOfUnitBytes(bytes);
        });
        FAILED(read))
        return read;
    return setCommandText(text);
}

HRESULT Table::setCommandText(std::wstring_view text)
{
    return guarded([&] {
        if (kind() != QETableKind::command || m_readsDataObject)
            throw EngineError{E_INVALIDARG, L"The table " + inQuotes(m_alias) + L" is not a command."};

        std::vector<Parameter*> named;
        // The binding is done for its markers, and the resulting statement is dropped, so one
        // empty value for each marker is enough. A new name becomes a string parameter and is
        // listed at once, so a second marker of that name finds it.
        bindCommand(text, [&](std::wstring_view name) {
            Parameter* parameter = findMember(m_parameters, name);
            if (!parameter)
                parameter = &addParameter({std::wstring(name), QEValueType::string, qeLongestText}, {});
            addOnce(named, parameter);
            return std::vector<Value>(1);
        });
        m_commandText = text;
        // The list now follows the markers by first appearance: markers b, a, b give b, a. A
        // parameter without a marker leaves the list, but its object remains in m_allParameters.
        m_parameters = std::move(named);
    });
}

IQEParameter* Table::parameterAt(std::size_t index)
{
    return index < m_parameters.size() ? m_parameters[index] : nullptr;
}

IQEParameter* Table::findParameter(std::wstring_view name)
{
    return findMember(m_parameters, name);
}

HRESULT Table::defineParameter(const QEParameterDefinition& definition)
{
    return guarded([&] {
        Column column{std::wstring(definition.name), definition.type, lengthOf(definition.type),
                      std::wstring(definition.prompt)};
        Parameter::Settings settings{QEParameterDirection::input, definition.allowsNull,
                                     definition.allowsMultipleValues};
        if (definition.defaultValue)
            settings.defaultValue = Variant(*definition.defaultValue);
        if (definition.prompting)
            settings.prompting = ParameterPrompting(*definition.prompting);

        if (Parameter* parameter = findMember(m_parameters, definition.name)) {
            // The definition names no direction, so a known parameter keeps the one it has, while
            // a new one is an input.
            settings.direction = parameter->direction();
            parameter->describe(std::move(column), std::move(settings));
        } else {
            addParameter(std::move(column), std::move(settings));
        }
    });
}

HRESULT Table::clone(IQETable** result)
{
    return handOut(result, [&] { return copy(); });
}

// The copy has fields and parameters of its own but shares the connection and the data object.
// Dropped fields and parameters are not carried over.
ComPtr<Table> Table::copy() const
{
    auto made = makeComObject<Table>(*m_connection, m_location);
    made->m_alias = m_alias;
    made->m_overriddenName = m_overriddenName;
    made->m_commandText = m_commandText;
    made->m_legacy = m_legacy;
    made->m_readsDataObject = m_readsDataObject;
    made->m_dataObject = m_dataObject;
    for (const Field* field : m_fields)
        made->addField(field->column());
    for (Parameter* parameter : m_parameters) {
        Parameter& copy = made->addParameter(parameter->column(), parameter->settings());
        // Secrecy and the current value are not part of the settings, so they are carried over
        // separately.
        copy.setSecret(parameter->isSecret());
        if (FAILED(copy.setValue(parameter->currentValue())))
            throw std::bad_alloc();
    }
    return made;
}

Field& Table::addField(Column column, bool isListed)
{
    // The vector holds pointers to the fields, so a field stays where it is when the vector grows,
    // and plain pointers to it remain good.
    Field& field = *m_allFields.emplace_back(std::make_unique<Field>(*this));
    field.describe(std::move(column));
    // updateFields passes false, because it builds the new list itself and then replaces m_fields
    // with it.
    if (isListed)
        m_fields.push_back(&field);
    return field;
}

Parameter& Table::addParameter(Column column, Parameter::Settings settings)
{
    Parameter& parameter = *m_allParameters.emplace_back(std::make_unique<Parameter>(*this));
    parameter.describe(std::move(column), std::move(settings));
    m_parameters.push_back(&parameter);
    return parameter;
}

void Table::describeFirst()
{
    // There is nothing earlier to compare with, so the changes found are not passed on.
    QETableChanges ignored;
    if (kind() == QETableKind::storedProcedure)
        updateParameters(database()->describeProcedure(m_location), ignored);
    else
        updateFields(database()->describeTable(m_location), ignored);
}

void Table::readFrom(IUnknown* recordset)
{
    // Set even without a recordset: from then on database() reports that the data has not been
    // given, and does not turn to the connection.
    m_readsDataObject = true;
    if (recordset) {
        m_dataObject = std::make_shared<RecordsetDatabase>(recordset);
        describeFirst();
    }
    m_connection->noteDataObject();
}

HRESULT Table::verify(QEVerify mode, QETableChanges& changes)
{
    // update mostly just raises flags, so findings from an earlier call must be gone before it
    // starts.
    changes = {};
    // Comparing is updating a copy: a stored procedure can only be run with the parameters that it has now.
    return guarded([&] { (mode == QEVerify::update ? ComPtr(this) : copy())->update(changes); });
}

void Table::update(QETableChanges& changes)
{
    const std::shared_ptr<Database> source = database();
    // A command has no name in the database to look up.
    if (kind() != QETableKind::command) {
        const std::vector<TableName> tables = source->listTablesOfKind(m_location.kind == QETableKind::storedProcedure);

        const TableName* found = findQualifiedTableName(tables, m_qualifiedName, m_location.kind);
        // If the qualified name is gone, the bare name decides. A table Orders that went from
        // schema A to schema B is found this way, and tableMoved is set because the qualified
        // names differ.
        found = found ? found : findTableName(tables, m_location.name, m_location.kind);
        changes.tableGone = !found;
        // Fields and parameters stay as they were when the table is gone.
        if (!found)
            return;
        changes.tableMoved = found->qualified() != m_qualifiedName;
        // The description is the table's own and is kept through the move.
        moveTo({found->schema, found->name, found->kind, m_location.description});
    }

    // Parameters come before fields, because the fields of a procedure are described through its
    // call, and ownStatement writes the current parameters into that.
    if (kind() == QETableKind::storedProcedure)
        updateParameters(source->describeProcedure(m_location), changes);
    updateFields(hasOwnStatement() ? source->describe(ownStatement(source->dialect(), nullptr))
                                   : source->describeTable(m_location),
                 changes);
}

void Table::updateFields(std::vector<Column> current, QETableChanges& changes)
{
    // Names must be distinct before the matching, or two columns of one name would compete for the
    // same field.
    makeNamesDistinct(current);
    // Each match takes a field out of this list, and what is left has gone from the source. With A
    // and B known and B and C found, B is updated, C is added and A is left over, so fieldsAdded
    // and fieldsRemoved are both set.
    std::vector<Field*> unmatched = m_fields;
    std::vector<Field*> fields;
    for (Column& column : current) {
        Field* field = findMember(unmatched, column.name);
        if (field) {
            std::erase(unmatched, field);
            const Column& old = field->column();
            // Compared before describe, which moves the column away and changes what old refers
            // to. The spelling counts too, so a change of case alone is reported.
            changes.fieldsRetyped |= old.name != column.name || old.type != column.type || old.length != column.length;
            // The same object is kept and described anew, so pointers to the field that others
            // hold stay good.
            field->describe(std::move(column));
        } else {
            changes.fieldsAdded = true;
            field = &addField(std::move(column), false);
        }
        fields.push_back(field);
    }
    changes.fieldsRemoved = !unmatched.empty();
    m_fields = std::move(fields);
}

void Table::updateParameters(const std::vector<ProcedureParameter>& current, QETableChanges& changes)
{
    // The list is emptied first because addParameter appends to it; it is then rebuilt in the
    // procedure's order.
    const std::vector<Parameter*> old = std::exchange(m_parameters, {});
    for (const auto& [column, direction] : current) {
        Parameter* parameter = findMember(old, column.name);
        // A parameter of the same family and direction is kept as it is, with its value and
        // settings. Otherwise a new object takes its name.
        if (parameter && parameter->column().family() == column.family() && parameter->direction() == direction)
            m_parameters.push_back(parameter);
        else
            addParameter(column, {.direction = direction});
    }
    // Pointers are compared, so a new object, a missing one or a different order each count as a
    // change.
    changes.parametersChanged = m_parameters != old;
}

std::shared_ptr<Database> Table::database() const
{
    if (m_readsDataObject && !m_dataObject)
        throw EngineError{QEResult::dataNotAccessible,
                          L"The table " + inQuotes(m_alias) + L" has not been given its data."};
    return m_readsDataObject ? m_dataObject : m_connection->database();
}

bool Table::sharesDatabaseWith(Table& other) const
{
    // Each connection must accept the other; a match in one direction is not enough.
    return m_connection->matches(other.m_connection.get(), false) &&
           other.m_connection->matches(m_connection.get(), false);
}

bool Table::hasOwnStatement() const
{
    return m_location.kind == QETableKind::command || m_location.kind == QETableKind::storedProcedure;
}

Statement Table::ownStatement(const Dialect& dialect, const ParameterValues* values) const
{
    if (m_location.kind == QETableKind::command) {
        // setCommandText has made a parameter for every marker.
        return bindCommand(m_commandText,
                           [&](std::wstring_view name) { return findMember(m_parameters, name)->values(values); });
    }

    // A PostgreSQL function is selected from like a table, and elsewhere the ODBC call escape is
    // used. Two parameters give the shape SELECT * FROM f(a, b) or {CALL f(a, b)}, with bound
    // values in the places of a and b.
    const bool isFunction = dialect.kind == Dialect::Kind::postgres;
    Statement call((isFunction ? L"SELECT * FROM " : L"{CALL ") + m_location.quoted(dialect) + L'(');
    std::wstring_view separator;
    for (Parameter* parameter : m_parameters) {
        const std::vector<Value> given = parameter->values(values);
        // An argument has one place in the call, so neither an empty list nor several values will
        // do.
        if (given.size() != 1)
            throw EngineError{E_INVALIDARG, L"The parameter " + inQuotes(parameter->name()) + L" takes one value."};
        // exchange returns the former separator, which is empty before the first argument and a
        // comma before the later ones.
        call << std::exchange(separator, L", ");
        // Output is requested just in the CALL form, and there for parameters that are not plain
        // input.
        call.bind(given.front(), !isFunction && parameter->direction() != QEParameterDirection::input);
    }
    return call << (isFunction ? L")" : L")}");
}

bool Table::fitsInFromClause(const Dialect& dialect) const
{
    // A plain table fits and a stored procedure does not. A command goes on to the checks below,
    // except in the generic dialect, where it does not fit.
    if (m_location.kind != QETableKind::command || dialect.kind == Dialect::Kind::generic)
        return !hasOwnStatement();
    const std::vector<SqlName> words = namesIn(m_commandText);
    // A command can be nested if it starts with SELECT or WITH. One field that may have been
    // renamed rules it out, as the outer statement would ask the database for a name it does not
    // know.
    return !words.empty() && isOneOf(words.front().text, {L"SELECT", L"WITH"}) &&
           std::ranges::none_of(m_fields, [&](Field* field) { return mayBeRenamed(field, m_fields); });
}

} // namespace zentyr::qe
