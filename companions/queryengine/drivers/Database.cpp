/*
 * Holds what drivers share: writing names for a dialect, matching wanted columns to a result, and
 * defaults for listing and describing tables. Those defaults rest on the virtual listTables and
 * describe, so a driver that overrides these two gets the others with them.
 */
#include "companions/queryengine/drivers/Database.h"

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/Names.h"

#include <cwctype>
#include <set>

namespace zentyr::qe {

std::wstring Dialect::quoted(std::wstring_view name) const
{
    const auto isPlain = [](wchar_t character) { return std::iswalnum(character) || character == L'_'; };
    // With a quote only a null character is refused. Without one a name must be plain: Order_Items
    // passes, Order Items does not.
    if (quote ? name.find(L'\0') != name.npos : !std::ranges::all_of(name, isPlain))
        throw EngineError{QEResult::queryImpossible, L"The name " + inQuotes(name) + L" cannot be written in SQL."};
    return quote ? enclosed(name, quote) : std::wstring(name);
}

std::wstring TableName::quoted(const Dialect& dialect) const
{
    return schema.empty() ? dialect.quoted(name) : dialect.quoted(schema) + L'.' + dialect.quoted(name);
}

std::vector<std::size_t> Request::locateColumns(std::vector<Column> result) const
{
    // `result` is a copy, so the new names stay in here.
    if (findsColumnsByName)
        makeNamesDistinct(result);

    std::vector<std::size_t> positions;
    for (const Column& wanted : columns) {
        // Unless names are searched, the first wanted column is the result's column 0, the next
        // its column 1.
        std::size_t position = positions.size();
        if (findsColumnsByName) {
            const Column* found = findNamed(result, wanted.name, &Column::name);
            position = found ? found - result.data() : result.size();
        }
        if (position >= result.size())
            throw EngineError{QEResult::columnsMissing, L"The result has no column " + inQuotes(wanted.name) + L'.'};
        positions.push_back(position);
    }
    return positions;
}

void makeNamesDistinct(std::vector<Column>& columns)
{
    std::set<std::wstring> taken;
    for (Column& column : columns) {
        const std::wstring stem = column.name.empty() ? L"Column" : column.name;
        column.name = stem;
        // Counts up until a name is free: A, A, A_1 become A, A_1, A_1_1, and two columns without
        // names become Column and Column_1.
        for (int number = 1; !taken.insert(column.name).second; ++number)
            column.name = stem + L'_' + std::to_wstring(number);
    }
}

std::vector<TableName> Database::listTablesOfKind(bool procedures)
{
    std::vector<TableName> tables = listTables();
    std::erase_if(tables,
                  [&](const TableName& table) { return (table.kind == QETableKind::storedProcedure) != procedures; });
    return tables;
}

std::vector<Column> Database::describeTable(const TableName& table)
{
    return describe(Statement(L"SELECT * FROM " + table.quoted(m_dialect)));
}

} // namespace zentyr::qe
