// A database that is only a list of columns and parameters, for tests of fields and of what is built on them.
#pragma once

#include "fields/FieldDatabase.h"
#include "fields/FieldMessages.h"
#include "support/collections/Collections.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr::test {

// Answers a field's questions about its database from public members that a test fills in
// beforehand, without a connection or a query. Column lookups by name and by stored reference both
// end in one range check on a position in `columns`, which then copies the entry out. A reference
// is written as that bare position, so the list must keep its order between writing and reading.
// SQL expressions and parameter lists get the answers set in the members, whatever is asked.
class FakeDatabase final : public FieldDatabase
{
public:
    /// A column's id is its position here.
    std::vector<DatabaseColumn> columns = {
        {L"Orders", L"Amount", ValueType::number, 8},
        {L"Orders", L"Customer", ValueType::string, 82, L"Who ordered"},
        {L"Orders", L"Date", ValueType::date, 4},
        {L"Orders", L"Notes", ValueType::persistentMemo},
    };
    std::vector<DatabaseParameter> procedureParameters;
    std::vector<DatabaseParameter> commandParameters;
    // Handed over by move, so a test must set it again before a second take can yield a parameter.
    std::unique_ptr<RDFieldDefinition> pendingParameter;
    /// The answer to any SQL expression.
    ValueType expressionType = ValueType::number;
    /// The answer's length, where its type has no fixed one.
    std::int32_t expressionLength = 0;
    Status expressionStatus = Status::ok;

    Status findColumn(std::wstring_view qualifiedName, DatabaseColumn& column) override
    {
        return columnAt(idOf(qualifiedName), column);
    }

    // A column that is no longer listed keeps its old contents, since the lookup fails before it
    // assigns anything and the status is dropped.
    void refreshColumn(DatabaseColumn& column) override { ignoreStatus(findColumn(column.qualifiedName(), column)); }

    Status listTables(std::vector<DatabaseTable>& tables) override
    {
        for (const DatabaseColumn& column : columns) {
            // Only the last table is compared, so a table's columns must stand next to each other
            // in `columns`, or it is listed twice. The four default columns give one table,
            // Orders, with four columns.
            if (tables.empty() || tables.back().name != column.tableName)
                tables.push_back({column.tableName, column.tableName, {}});
            tables.back().columns.push_back(column);
        }
        return Status::ok;
    }

    Status writeColumnReference(CSRecordStream& stream, const DatabaseColumn& column) override
    {
        return stream.write(idOf(column.qualifiedName()));
    }
    Status readColumnReference(CSRecordStream& stream, DatabaseColumn& column) override { return read(stream, column); }
    Status readColumnReference(CSArchive& archive, DatabaseColumn& column) override { return read(archive, column); }

    Status getSQLExpressionType(std::wstring_view, std::span<RDFieldDefinition* const>, ValueType& type,
                                std::int32_t& length) override
    {
        type = expressionType;
        // A size of zero means that the type has no fixed length, and `expressionLength` is used
        // instead. Type and length are filled in even when `expressionStatus` is an error.
        length = fixedValueSize(type) ? static_cast<std::int32_t>(fixedValueSize(type)) : expressionLength;
        return expressionStatus;
    }

    Status listProcedureParameters(std::vector<DatabaseParameter>& parameters) override
    {
        parameters = procedureParameters;
        return Status::ok;
    }
    Status listCommandParameters(std::vector<DatabaseParameter>& parameters) override
    {
        parameters = commandParameters;
        return Status::ok;
    }
    std::unique_ptr<RDFieldDefinition> takePendingParameter() override { return std::move(pendingParameter); }
    void replacePendingParameter(const RDPromptingVarFieldDefinition&, RDPromptingVarFieldDefinition&) override {}

private:
    std::int32_t idOf(std::wstring_view name) const
    {
        return indexWhere(columns, [&](const auto& column) { return equalsNoCase(column.qualifiedName(), name); });
    }

    Status columnAt(std::int32_t id, DatabaseColumn& column) const
    {
        // Leaves `column` untouched on failure. With the four default columns, ids 0 to 3 pass and
        // 4 gives `columnNotFound`.
        if (id < 0 || id >= std::ssize(columns))
            return FieldError::columnNotFound;
        column = columns[id];
        return Status::ok;
    }

    // One body serves both the record stream and the archive, which need only a `read` that takes
    // a 32-bit integer.
    template <typename Stream>
    Status read(Stream& stream, DatabaseColumn& column) const
    {
        std::int32_t id = 0;
        RETURN_IF_ERROR(stream.read(id));
        return columnAt(id, column);
    }
};

} // namespace zentyr::test
