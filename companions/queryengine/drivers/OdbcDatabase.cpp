/*
 * Opens an ODBC connection, asks the driver what it can do and which dialect its server speaks,
 * and answers questions about tables, procedures and functions. Construction connects first and
 * then learns the dialect, since the later queries depend on both. Each query gets its connection
 * from `available`, which may be this object or a fresh one with the same logon, and runs on a
 * statement of its own. Failures pass through `diagnose`, which gathers the driver's records, and
 * `masked`, which hides secrets before a message leaves in an `EngineError`.
 */
#include "companions/queryengine/drivers/OdbcDatabase.h"

#include "companions/queryengine/Names.h"
#include "companions/queryengine/drivers/OdbcCursor.h"
#include "companions/queryengine/drivers/OdbcStatement.h"
#include "companions/queryengine/drivers/SqlFunctions.h"

#include <cwctype>

namespace zentyr::qe {
namespace {

// Columns of the results of ODBC's catalogue functions, counted from 0.
constexpr std::size_t schemaColumn = 1;
// Schema and name stand at the same places in the results for tables, procedures, columns and
// procedure parameters, so `isAbout` can test a row of the latter two alike.
constexpr std::size_t nameColumn = 2;
constexpr std::size_t tableTypeColumn = 3;
constexpr std::size_t tableRemarksColumn = 4;
constexpr std::size_t procedureRemarksColumn = 6;
// Holds for the results of both SQLColumnsW and SQLProcedureColumnsW, where the third place from 0
// is the name of the column or parameter.
constexpr std::size_t fieldNameColumn = 3;
constexpr std::size_t fieldRemarksColumn = 11;
constexpr std::size_t parameterRoleColumn = 4;
constexpr std::size_t parameterTypeColumn = 5;
constexpr std::size_t parameterTypeNameColumn = 6;
constexpr std::size_t parameterSizeColumn = 7;

// PostgreSQL's driver has attributes of its own. Left alone, it reads a whole result into memory, and says of a VARCHAR
// without a limit that it holds 255 characters.
constexpr SQLINTEGER postgresUseDeclareFetch = 65539;
constexpr SQLINTEGER postgresRowsPerFetch = 65541;
constexpr SQLINTEGER postgresLongestVarchar = 65546;
/// Rows that the driver fetches from a cursor at a time.
constexpr SQLINTEGER postgresFetchRows = 2048;

// The results of these calls are not checked, so a driver that refuses an attribute keeps its own
// setting and the connection goes on.
void tunePostgres(SQLHDBC connection)
{
    SQLSetConnectAttrW(connection, postgresUseDeclareFetch, attributeValue(1), SQL_IS_INTEGER);
    SQLSetConnectAttrW(connection, postgresRowsPerFetch, attributeValue(postgresFetchRows), SQL_IS_INTEGER);
    // The division turns a length in bytes into a count of wide characters.
    SQLSetConnectAttrW(connection, postgresLongestVarchar, attributeValue(qeLongestText / sizeof(wchar_t)),
                       SQL_IS_INTEGER);
}

// The order of the tests decides where a type mentions several words: "SYSTEM VIEW" becomes a
// system table, because SYSTEM is tested before VIEW. A type that mentions none of them, such as
// "BASE TABLE", counts as a table.
QETableKind kindOfTable(std::wstring_view type)
{
    if (mentions(type, L"SYSTEM"))
        return QETableKind::systemTable;
    if (mentions(type, L"VIEW"))
        return QETableKind::view;
    if (mentions(type, L"SYNONYM"))
        return QETableKind::synonym;
    return mentions(type, L"ALIAS") ? QETableKind::alias : QETableKind::table;
}

/// Catalogue functions take names as patterns, in which "_" and "%" match too much and a backslash too little. So
/// backslashes become wildcards, and the caller picks its rows with `isAbout`.
std::wstring patternOf(std::wstring name)
{
    std::ranges::replace(name, L'\\', L'_');
    return name;
}

// The comparison is exact, which undoes the excess of the pattern: a search for "a_b" also brings
// rows of "axb", and they fail here. An empty schema accepts the name in every schema.
bool isAbout(const std::vector<std::wstring>& row, const TableName& table)
{
    return row[nameColumn] == table.name && (table.schema.empty() || row[schemaColumn] == table.schema);
}

} // namespace

OdbcDatabase::OdbcDatabase(OdbcLogon logon) : m_logon(std::move(logon))
{
    // The order is ODBC's own: the version must be set on the environment before a connection can
    // be allocated from it. The first failure stops the chain, so no call gets a handle that was
    // not made.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, nullptr, m_environment.put())) ||
        !SQL_SUCCEEDED(SQLSetEnvAttr(m_environment.get(), SQL_ATTR_ODBC_VERSION, attributeValue(SQL_OV_ODBC3), 0)) ||
        !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_environment.get(), m_connection.put())))
        throw EngineError{QEResult::driverNotLoaded, L"The ODBC driver manager is not available."};
    connect();
    learnDialect();
}

void OdbcDatabase::connect()
{
    // SQL_DRIVER_NOPROMPT keeps the driver from opening a dialog, so a connection string that
    // lacks something fails here instead of waiting for a user.
    if (SQL_SUCCEEDED(SQLDriverConnectW(handle(), nullptr, m_logon.connectionString.data(), SQL_NTS, nullptr, 0,
                                        nullptr, SQL_DRIVER_NOPROMPT)))
        return;

    // Some drivers report a refused logon under the state for an unreachable server.
    const auto [state, message] = diagnose(SQL_HANDLE_DBC, handle());
    HRESULT result = QEResult::connectionFailed;
    // The words of the message are tested before the other states, so a refused logon that comes
    // with state 08001 still ends as `logonFailed`.
    if (state.starts_with(L"28") || mentions(message, L"password") || mentions(message, L"authentication"))
        result = QEResult::logonFailed;
    else if (state == L"IM002")
        result = QEResult::dataNotAccessible;
    else if (state == L"IM003" || state == L"01000")
        result = QEResult::driverNotLoaded;
    throw EngineError{result, masked(message)};
}

void OdbcDatabase::learnDialect()
{
    const std::wstring product = textInformation(SQL_DBMS_NAME);
    const std::wstring quote = textInformation(SQL_IDENTIFIER_QUOTE_CHAR);
    const auto joins = information<SQLUINTEGER>(SQL_OJ_CAPABILITIES);
    // A driver that does not support quoted identifiers answers with a blank, which becomes 0
    // here, as does an empty answer.
    m_dialect.quote = quote.empty() || quote.front() == L' ' ? 0 : quote.front();
    m_dialect.sortsNullsFirst = information<SQLUSMALLINT>(SQL_NULL_COLLATION) == SQL_NC_LOW;
    // The answer is a set of bits, one for each kind of outer join. If the driver gives none, it
    // stays 0 and all three joins count as absent.
    m_dialect.hasLeftJoin = joins & SQL_OJ_LEFT;
    m_dialect.hasRightJoin = joins & SQL_OJ_RIGHT;
    m_dialect.hasFullJoin = joins & SQL_OJ_FULL;
    // SQLite keeps dates as texts, in whichever form they were written.
    m_dialect.comparesMoments = !mentions(product, L"SQLite");
    if (product == L"PostgreSQL") {
        m_dialect.kind = Dialect::Kind::postgres;
        tunePostgres(handle());
    }

    // Both bits are needed: SQL_GD_BLOCK lets SQLGetData read from a block of more than one row,
    // and SQL_GD_BOUND lets it read a column that is already bound. Comparing with the whole mask
    // refuses a driver that has just one of them.
    constexpr SQLUINTEGER rereading = SQL_GD_BLOCK | SQL_GD_BOUND;
    m_rereadsWithinBlocks = (information<SQLUINTEGER>(SQL_GETDATA_EXTENSIONS) & rereading) == rereading;
    // A driver answers 0 when it has no limit or does not know it, so just an exact 1 makes
    // `available` open further connections.
    m_runsOneStatement = information<SQLUSMALLINT>(SQL_MAX_CONCURRENT_ACTIVITIES) == 1;
}

// Changes this connection alone: another one made by `available` starts with the cursor switched
// on again by `tunePostgres`.
void OdbcDatabase::readWholeResults(bool whole)
{
    // Through a cursor the server plans for the first rows and never in parallel, which a summary of many rows needs:
    // its few rows come whole from the plain statement. Rows themselves come through a cursor, a block at a time.
    if (m_dialect.kind == Dialect::Kind::postgres)
        SQLSetConnectAttrW(handle(), postgresUseDeclareFetch, attributeValue(whole ? 0 : 1), SQL_IS_INTEGER);
}

std::wstring OdbcDatabase::textInformation(SQLUSMALLINT which) const
{
    wchar_t text[128] = {};
    SQLSMALLINT length = 0;
    // The size is given in bytes and leaves out the last character, which stays zero, so the text
    // ends even if the driver fills all the room. If the call fails, the text is empty.
    SQLGetInfoW(handle(), which, text, sizeof text - sizeof(wchar_t), &length);
    return text;
}

// `Number` must have the width that ODBC defines for the item asked about, because the driver may
// ignore the size passed for a fixed-length answer and write the full width. When the call fails,
// the answer stays 0, which callers read as "not supported" or "not known".
template <class Number>
Number OdbcDatabase::information(SQLUSMALLINT which) const
{
    Number number = 0;
    SQLSMALLINT length = 0;
    SQLGetInfoW(handle(), which, &number, sizeof number, &length);
    return number;
}

OdbcDatabase::Diagnosis OdbcDatabase::diagnose(SQLSMALLINT type, SQLHANDLE handle) const
{
    Diagnosis diagnosis;
    // Records count from 1 and are read until the driver has no more. With the states 01000, 28000
    // and 08001 in turn, the warning is replaced by 28000, which then stays, while the messages of
    // all three are joined with spaces.
    for (SQLSMALLINT record = 1;; ++record) {
        wchar_t state[SQL_SQLSTATE_SIZE + 1] = {};
        wchar_t message[2 * SQL_MAX_MESSAGE_LENGTH] = {};
        SQLINTEGER nativeCode = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(
                SQLGetDiagRecW(type, handle, record, state, &nativeCode, message, std::size(message) - 1, &length)))
            break;
        // Class 01 holds warnings, which may come before the error.
        if (diagnosis.state.empty() || diagnosis.state.starts_with(L"01"))
            diagnosis.state = state;
        diagnosis.message.append(record > 1 ? L" " : L"").append(withoutOuterSpace(message));
    }

    if (diagnosis.message.empty())
        diagnosis.message = L"The ODBC driver failed without giving a reason.";
    return diagnosis;
}

/// A password is hidden where a message gives it as a value: its letters within another word ("specified" for the
/// password "p") are no sign of it, and hiding them would garble the message.
std::wstring OdbcDatabase::masked(std::wstring message) const
{
    constexpr std::wstring_view mask = L"***";
    const auto isWordCharacter = [](wchar_t character) { return std::iswalnum(character) || character == L'_'; };
    // A secret's edge runs on into its neighbour when both are word characters. For the password
    // "p", the "p" in "specified" has "s" and "e" beside it and stays, while the one in "PWD=p;"
    // has "=" and ";" and is masked.
    const auto joins = [&](wchar_t edge, wchar_t neighbour) {
        return isWordCharacter(edge) && isWordCharacter(neighbour);
    };
    for (const std::wstring& secret : m_logon.secrets) {
        if (secret.empty())
            continue;
        for (std::size_t at = 0; (at = message.find(secret, at)) != message.npos;) {
            const std::size_t end = at + secret.size();
            const bool isWhole = (at == 0 || !joins(secret.front(), message[at - 1])) &&
                                 (end == message.size() || !joins(secret.back(), message[end]));
            if (!isWhole) {
                // One step rather than the secret's whole length, so that an occurrence
                // overlapping the rejected one is still found.
                ++at;
                continue;
            }
            message.replace(at, secret.size(), mask);
            // The search goes on behind the mask; otherwise a secret such as "*" would be found in
            // the mask itself and the loop would never end.
            at += mask.size();
        }
    }
    return message;
}

EngineError OdbcDatabase::failureOf(SQLSMALLINT type, SQLHANDLE failed)
{
    // The records must be read before the connection is asked anything, because another ODBC call
    // on a handle discards the records that it holds.
    const auto [state, message] = diagnose(type, failed);
    SQLUINTEGER dead = SQL_CD_FALSE;
    SQLGetConnectAttrW(handle(), SQL_ATTR_CONNECTION_DEAD, &dead, sizeof dead, nullptr);
    // The attribute alone may not show the loss, so the state counts too: class 08 holds
    // connection errors, and PostgreSQL's 57P codes tell of a server that shuts down or ends the
    // session.
    if (dead == SQL_CD_TRUE || state.starts_with(L"08") || state.starts_with(L"57P")) {
        m_lost = true;
        return {QEResult::logonFailed, L"The connection to the database was lost: " + masked(message)};
    }
    const bool lacksColumn = isOneOf(state, {L"42S22", L"S0022", L"42703"}) || mentions(message, L"no such column");
    return {lacksColumn ? QEResult::columnsMissing : QEResult::rowsetFailed, masked(message)};
}

// A use count above 1 means that something besides this object holds the token, so a connection
// limited to one statement is taken and a second one is opened, which logs on and learns the
// dialect anew. This object must be owned by a shared pointer, as `shared_from_this` throws
// otherwise.
std::shared_ptr<OdbcDatabase> OdbcDatabase::available()
{
    if (m_runsOneStatement && m_statementToken.use_count() > 1)
        return std::make_shared<OdbcDatabase>(m_logon);
    return std::static_pointer_cast<OdbcDatabase>(shared_from_this());
}

std::vector<TableName> OdbcDatabase::listTables()
{
    return listTables(true, true);
}

std::vector<TableName> OdbcDatabase::listTablesOfKind(bool procedures)
{
    // A server's own functions are counted in thousands, and a table is never among them.
    return listTables(!procedures, procedures);
}

std::vector<TableName> OdbcDatabase::listTables(bool wantsTables, bool wantsProcedures)
{
    OdbcStatement statement(available());
    std::vector<TableName> tables;
    if (wantsTables) {
        statement.check(SQLTablesW(statement.handle(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
        for (const auto& row : statement.readTexts(tableRemarksColumn + 1))
            tables.push_back(
                {row[schemaColumn], row[nameColumn], kindOfTable(row[tableTypeColumn]), row[tableRemarksColumn]});
    }

    // A driver without stored procedures may refuse the question.
    if (wantsProcedures && SQL_SUCCEEDED(SQLProceduresW(statement.handle(), nullptr, 0, nullptr, 0, nullptr, 0))) {
        for (const auto& row : statement.readTexts(procedureRemarksColumn + 1)) {
            // Some servers append ";1" to the name, and do not take it back in quotes.
            const std::wstring& name = row[nameColumn];
            tables.push_back({row[schemaColumn], name.ends_with(L";1") ? name.substr(0, name.size() - 2) : name,
                              QETableKind::storedProcedure, row[procedureRemarksColumn]});
        }
    }

    const std::wstring user = textInformation(SQL_USER_NAME);
    // False sorts before true, so the user's own schema comes first, then "public" and "dbo", then
    // the others by name. For the user "anna", the order is "anna", "public", "sales". Within a
    // schema, tables are ordered by kind and then by name.
    std::ranges::sort(tables, {}, [&](const TableName& table) {
        return std::tuple(!sameName(table.schema, user), !isOneOf(table.schema, {L"public", L"dbo"}),
                          std::wstring_view(table.schema), table.kind, std::wstring_view(table.name));
    });
    return tables;
}

std::wstring OdbcDatabase::catalogue()
{
    return textInformation(SQL_DATABASE_NAME);
}

std::vector<Column> OdbcDatabase::describeTable(const TableName& table)
{
    // The condition is never true, so the server describes the columns without sending rows. This
    // runs before the statement below is made, so the two never need the connection at the same
    // time.
    std::vector<Column> columns = describe(Statement(L"SELECT * FROM " + table.quoted(m_dialect) + L" WHERE 1 = 0"));

    OdbcStatement statement(available());
    std::wstring schema = patternOf(table.schema);
    std::wstring name = patternOf(table.name);
    // An empty schema is passed as null, which leaves the search unrestricted; an empty pattern
    // would instead ask for objects without a schema.
    statement.check(SQLColumnsW(statement.handle(), nullptr, 0, schema.empty() ? nullptr : schema.data(), SQL_NTS,
                                name.data(), SQL_NTS, nullptr, 0));
    for (const auto& row : statement.readTexts(fieldRemarksColumn + 1)) {
        // The catalogue adds just the descriptions. The columns and their order come from the
        // query, so a catalogue row without a matching column is passed over.
        if (Column* column = findNamed(columns, row[fieldNameColumn], &Column::name); column && isAbout(row, table))
            column->description = row[fieldRemarksColumn];
    }
    return columns;
}

std::vector<ProcedureParameter> OdbcDatabase::describeProcedure(const TableName& procedure)
{
    OdbcStatement statement(available());
    std::wstring schema = patternOf(procedure.schema);
    std::wstring name = patternOf(procedure.name);
    statement.check(SQLProcedureColumnsW(statement.handle(), nullptr, 0, schema.empty() ? nullptr : schema.data(),
                                         SQL_NTS, name.data(), SQL_NTS, nullptr, 0));

    std::vector<Column> columns;
    std::vector<QEParameterDirection> directions;
    for (auto& row : statement.readTexts(parameterSizeColumn + 1)) {
        // The suffix that `listTables` strips must go here too, or `isAbout` would reject each
        // parameter of such a procedure.
        if (row[nameColumn] == procedure.name + L";1")
            row[nameColumn] = procedure.name;
        // A role that is empty or no number gives 0, which is none of the roles accepted below, so
        // the row is dropped. Return values and result columns are dropped in the same way.
        const int role = _wtoi(row[parameterRoleColumn].c_str());
        // In PostgreSQL, output parameters are the columns of the result.
        const bool isOutput = role == SQL_PARAM_OUTPUT && m_dialect.kind != Dialect::Kind::postgres;
        if (!isAbout(row, procedure) || !(isOutput || role == SQL_PARAM_INPUT || role == SQL_PARAM_INPUT_OUTPUT))
            continue;

        columns.push_back(columnOfOdbcType(m_dialect, _wtoi(row[parameterTypeColumn].c_str()),
                                           row[parameterTypeNameColumn], _wtoi64(row[parameterSizeColumn].c_str()),
                                           false));
        columns.back().name = row[fieldNameColumn].empty() ? L"Parameter" : row[fieldNameColumn];
        // Pushed in step with `columns`, so that the same index finds a parameter's column and its
        // direction below.
        directions.push_back(isOutput                  ? QEParameterDirection::output
                             : role == SQL_PARAM_INPUT ? QEParameterDirection::input
                                                       : QEParameterDirection::inputOutput);
    }

    // Must follow the loop, since parameters without a name have all been called "Parameter"
    // there.
    makeNamesDistinct(columns);
    std::vector<ProcedureParameter> parameters;
    for (std::size_t index = 0; index < columns.size(); ++index)
        parameters.push_back({columns[index], directions[index]});
    return parameters;
}

// The list is made at the first call and kept. The span points into this object, so it must not
// outlive it.
std::span<const QEFunction> OdbcDatabase::functions()
{
    if (m_functions.empty())
        m_functions = odbcFunctions([this](std::uint16_t which) { return information<SQLUINTEGER>(which); });
    return m_functions;
}

std::vector<Column> OdbcDatabase::describe(const Statement& sql)
{
    OdbcStatement statement(available());
    // Set before the statement runs, so that the limit applies to its result: one row at most is
    // returned, as the description of the columns is all that is wanted.
    SQLSetStmtAttrW(statement.handle(), SQL_ATTR_MAX_ROWS, attributeValue(1), 0);
    statement.execute(sql);
    return statement.describeResult();
}

std::unique_ptr<Cursor> OdbcDatabase::open(const Request& request)
{
    // The cursor is given the connection that `available` chose, so its rows may come over a
    // different one from this object's.
    return std::make_unique<OdbcCursor>(available(), request);
}

} // namespace zentyr::qe
