/*
 * Turns an SQL text, or a summary of a field, into a Term that a select can use as a column. An
 * Expression finds the tables it needs from the names in its text, and learns its type by having
 * their database describe a trial select, which term() puts off until the type is needed. A
 * Summary fixes its column when it is made, but fetches the term beneath it afresh on each call.
 */
#include "companions/queryengine/objects/Expression.h"

#include "companions/queryengine/Names.h"
#include "companions/queryengine/objects/Table.h"
#include "companions/queryengine/sql/SqlScanner.h"
#include "companions/queryengine/sql/SqlWriter.h"

namespace zentyr::qe {
namespace {

// Indexed by the operation's numeric value, so the order must follow QESummaryOperation.
constexpr std::wstring_view operationNames[] = {L"",
                                                L"Sum",
                                                L"Average",
                                                L"Maximum",
                                                L"Minimum",
                                                L"Count",
                                                L"DistinctCount",
                                                L"StdDev",
                                                L"PopulationStdDev",
                                                L"Variance",
                                                L"PopulationVariance"};

} // namespace

Expression::Expression(Column column, std::wstring_view text, std::span<IQETable* const> reportTables)
    : m_text(withoutOuterSpace(text))
{
    if (m_text.empty() || reportTables.empty())
        throw EngineError{E_INVALIDARG, L"An SQL expression needs a text and a table."};
    m_column = std::move(column);
    m_firstTable = &own<Table>(reportTables.front());

    // Set while the name before was a qualifier. In Orders.Id, Orders picks the table by its alias
    // and Id is then not looked up, or another table with an Id field could be drawn in. A bare Id
    // goes to the first report table that has it.
    bool isQualified = false;
    for (const SqlName& name : namesIn(m_text)) {
        const auto isMeant = [&](IQETable* table) {
            if (name.isQualifier)
                return sameName(own<Table>(table).alias(), name.text);
            return !isQualified && own<Table>(table).findField(name.text);
        };
        if (const auto table = std::ranges::find_if(reportTables, isMeant); table != reportTables.end())
            addOnce(m_tables, *table);
        isQualified = name.isQualifier;
    }
}

HRESULT Expression::addDependency(IQEField* field)
{
    return guarded([&] { addOnce(m_tables, own<Field>(field).table()); });
}

HRESULT Expression::check()
{
    return guarded([&] { askDatabase(); });
}

Term Expression::term()
{
    if (m_column.type == QEValueType::unknown)
        askDatabase();
    return termAsItIs();
}

Term Expression::termAsItIs() const
{
    // A text such as 1 + 1 names no table, yet the select still needs one to find its database and
    // fill its joins.
    return {m_column, m_tables.empty() ? std::vector{m_firstTable} : m_tables, m_text};
}

void Expression::askDatabase()
{
    // Built from termAsItIs(), because term() would come back here while the type is unknown.
    Select select{.columns = {termAsItIs()}};
    const auto& tables = select.columns.front().tables;
    const auto database = own<Table>(tables.front().get()).database();
    for (const auto& each : tables) {
        Table& table = own<Table>(each.get());
        if (!table.fitsInFromClause(database->dialect()) || !table.sharesDatabaseWith(own<Table>(tables.front().get())))
            throw EngineError{QEResult::queryImpossible, L"No one database can evaluate the SQL expression."};
        select.joins.push_back({&table});
    }
    // A server knows the type without a row; SQLite knows it only from values.
    if (database->dialect().kind != Dialect::Kind::embedded)
        select.clauses.where = L"1 = 0";

    // Only the name survives from the old column; type, length and serverCompares come from the
    // database.
    const Column described = database->describe(SqlWriter(database->dialect(), {}).write(select).statement).at(0);
    m_column = {m_column.name, described.type, described.length, {}, described.serverCompares};
}

Summary::Summary(QESummaryOperation operation, IQEField* field) : m_operation(operation), m_field(field)
{
    using enum QESummaryOperation;
    const Term summarized = own<TermSource>(field).term();
    const bool picks = operation == maximum || operation == minimum;
    const bool counts = operation == count || operation == distinctCount;
    // The range test also keeps the index into operationNames within bounds below. Maximum,
    // minimum and the counts take a field of any family, the rest only numbers, and a summary
    // cannot be summarised again.
    if (operation <= none || operation > populationVariance || summarized.isSummary() ||
        (!picks && !counts && summarized.column.family() != Family::number))
        throw EngineError{E_INVALIDARG,
                          L"The field " + inQuotes(field->longName()) + L" cannot be summarised in that way."};

    m_column = summarized.column;
    m_column.name = std::wstring(operationNames[static_cast<int>(operation)]) + L'(' + field->longName() + L')';
    m_column.description.clear();
    // Maximum and minimum return one of the field's own values, so its type and length stay. A sum
    // of currency stays currency, while its count or variance becomes a plain number.
    if (!picks) {
        const bool isMoney = m_column.type == QEValueType::currency && (operation == sum || operation == average);
        m_column.type = isMoney ? QEValueType::currency : QEValueType::number;
        m_column.length = lengthOf(m_column.type);
    }
}

Term Summary::term()
{
    auto summarized = std::make_shared<const Term>(own<TermSource>(m_field.get()).term());
    return {m_column, summarized->tables, {}, m_operation, summarized};
}

} // namespace zentyr::qe
