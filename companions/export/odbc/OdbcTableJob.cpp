/*
 * Writes the records of a report as rows of a new table over ODBC, and those of its subreports
 * into tables of their own. start connects the root job, ensureTable creates a job's table when it
 * is first needed, writeRecord reads the detail fields and inserts a row, and end commits.
 * Subreport jobs use the root's connection and leave their tables with the root, so that one
 * transaction covers them all. A root job that goes without a commit rolls back and drops what it
 * created.
 */
#include "companions/export/odbc/OdbcTableJob.h"

#include "companions/export/odbc/OdbcOptionBlock.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <iterator>

namespace zentyr {
namespace {

/// The longest name of a table that the job accepts, in characters.
constexpr std::size_t maximumTableName = 128;
/// A text field longer than this, or of no length, is declared as a text of any length.
constexpr std::uint32_t longestVaryingText = 4000;
/// Amounts keep four decimals, as the currency values of the report do.
constexpr SQLULEN amountDigits = 19;
// Must agree with the DECIMAL(19,4) in columnTypes: 19 digits in all, 4 of them after the point,
// leave 15 before it.
constexpr SQLSMALLINT amountDecimals = 4;

/// How the values of a kind are declared and bound.
struct ColumnType
{
    ExportValueType valueType;
    // The type as CREATE TABLE spells it. An unsigned 32-bit value takes BIGINT, because its
    // maximum of 4294967295 is past the 2147483647 of an INTEGER.
    const wchar_t* declaration;
    SQLSMALLINT sqlType;
    // The column size given to SQLBindParameter: digits for numbers, characters for dates and
    // times, such as the 10 of "2024-01-31".
    SQLULEN size;
    SQLSMALLINT digits;
};

// Flags go as 0 and 1, which every data source takes as a number; amounts keep the report's four decimals.
constexpr ColumnType columnTypes[] = {
    {ExportValueType::int8, L"INTEGER", SQL_INTEGER, 10, 0},
    {ExportValueType::uint8, L"INTEGER", SQL_INTEGER, 10, 0},
    {ExportValueType::int16, L"INTEGER", SQL_INTEGER, 10, 0},
    {ExportValueType::uint16, L"INTEGER", SQL_INTEGER, 10, 0},
    {ExportValueType::int32, L"INTEGER", SQL_INTEGER, 10, 0},
    {ExportValueType::uint32, L"BIGINT", SQL_BIGINT, 19, 0},
    {ExportValueType::number, L"DOUBLE PRECISION", SQL_DOUBLE, 15, 0},
    {ExportValueType::currency, L"DECIMAL(19,4)", SQL_DECIMAL, amountDigits, amountDecimals},
    {ExportValueType::boolean, L"SMALLINT", SQL_SMALLINT, 5, 0},
    {ExportValueType::date, L"DATE", SQL_TYPE_DATE, 10, 0},
    {ExportValueType::time, L"TIME", SQL_TYPE_TIME, 8, 0},
    {ExportValueType::dateTime, L"TIMESTAMP", SQL_TYPE_TIMESTAMP, 19, 0},
};

std::wstring textOf(const wchar_t* text)
{
    return text ? text : L"";
}

// The wipe comes before clear(), while size() still tells how much to overwrite. On an empty text
// it writes nothing.
void wipe(std::wstring& secret)
{
    SecureZeroMemory(secret.data(), secret.size() * sizeof(wchar_t));
    secret.clear();
}

} // namespace

template <SQLSMALLINT type>
void OdbcTableJob::freeHandle(SQLHANDLE handle)
{
    // ODBC does not free a connection handle that is still connected, so it is disconnected first.
    // For one that never connected SQLDisconnect just returns an error, which is ignored.
    if (type == SQL_HANDLE_DBC)
        SQLDisconnect(handle);
    SQLFreeHandle(type, handle);
}

OdbcTableJob::OdbcTableJob(const ExportOdbcOptions* options, const ReportRecord* report, bool typedPassword)
    : RecordFormatJob(report, nullptr), m_typedPassword(typedPassword)
{
    // A block of another size is not read at all. Its texts then stay empty, and connect fails
    // with the message that no data source is named.
    if (options && options->size == sizeof(ExportOdbcOptions)) {
        m_dataSource = textOf(options->dataSourceName);
        m_user = textOf(options->userId);
        m_password = textOf(options->password);
        m_tableName = textOf(options->tableName);
    }
}

OdbcTableJob::OdbcTableJob(OdbcTableJob& root, const ReportRecord* subreport)
    : RecordFormatJob(subreport, nullptr), m_root(&root)
{}

OdbcTableJob::~OdbcTableJob()
{
    // Covers a job that goes before connect has used and wiped the password.
    wipe(m_password);
    // Only a root job has a connection of its own, so a subreport's job rolls nothing back. A
    // refused connection has been reset by connect and is skipped too.
    if (m_connection && !m_committed)
        rollBack();
}

std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> OdbcTableJob::encodeOptions() const
{
    // The block holds its texts, for a caller may keep it after the job has gone (a prompted export runs the options
    // that the dialog chose in a job of its own). The password lives only until the job has connected.
    const std::wstring_view password = m_typedPassword ? std::wstring_view(m_password) : std::wstring_view();
    return {makeOdbcBlock(m_dataSource, m_user, password, m_tableName), &freeOdbcBlock};
}

std::unique_ptr<RecordFormatJob> OdbcTableJob::subreportJob(const SubreportRecord& subreport, const ObjectRecord&)
{
    // Passes on m_root and not this job, so that a subreport within a subreport also reaches the
    // one job that holds the connection.
    return std::unique_ptr<RecordFormatJob>(new OdbcTableJob(*m_root, subreport.report));
}

std::wstring OdbcTableJob::diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    std::wstring text;
    // Joins up to three diagnostic records, numbered from 1, and stops at the first that cannot be
    // read. A null handle skips the loop, so a failed allocation still gives the text "it gave no
    // reason".
    for (SQLSMALLINT record = 1; handle && record <= 3; ++record) {
        wchar_t state[SQL_SQLSTATE_SIZE + 1] = {};
        // One element more than the length passed to the call, so the text stays terminated.
        wchar_t message[SQL_MAX_MESSAGE_LENGTH + 1] = {};
        SQLINTEGER code = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(
                SQLGetDiagRecW(type, handle, record, state, &code, message, SQL_MAX_MESSAGE_LENGTH, &length)))
            break;
        if (!text.empty())
            text += L" ";
        text += message;
    }
    return text.empty() ? L"it gave no reason" : text;
}

ExportResult OdbcTableJob::refused(const std::wstring& what, SQLSMALLINT type, SQLHANDLE handle)
{
    // The diagnostics belong to the handle, so this has to run before the handle is freed or used
    // for another call.
    return fail(what + L": " + diagnostics(type, handle));
}

std::wstring OdbcTableJob::quoted(const std::wstring& name) const
{
    // A quote inside the name is doubled, so that the name stays one name whatever it holds.
    std::wstring text(1, m_quote);
    // With a double quote as m_quote, the name a"b becomes "a""b".
    for (const wchar_t character : name) {
        if (character == m_quote)
            text += m_quote;
        text += character;
    }
    return text += m_quote;
}

// Checks the names, connects, turns autocommit off and makes sure that the main table does not
// exist yet. The table itself is made later by ensureTable. The checks that need no connection
// come first, so a missing name fails without touching the data source.
ExportResult OdbcTableJob::connect()
{
    if (m_dataSource.empty())
        return fail(L"No ODBC data source is named for the export.");
    if (m_tableName.empty())
        return fail(L"No table is named for the export into the data source " + m_dataSource + L".");
    if (m_tableName.size() > maximumTableName)
        return fail(L"The table's name is longer than " + std::to_wstring(maximumTableName) + L" characters.");
    // The order is fixed by ODBC: the environment must have its version set before a connection
    // can be allocated from it.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, m_environment.put())) ||
        !SQL_SUCCEEDED(
            SQLSetEnvAttr(m_environment.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
        !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_environment.get(), m_connection.put())))
        return fail(L"ODBC could not be started.");
    // An empty user or password goes as null with length 0, and not as an empty text.
    const SQLRETURN connected =
        SQLConnectW(m_connection.get(), m_dataSource.data(), SQL_NTS, m_user.empty() ? nullptr : m_user.data(),
                    m_user.empty() ? 0 : SQL_NTS, m_password.empty() ? nullptr : m_password.data(),
                    m_password.empty() ? 0 : SQL_NTS);
    // Wiped as soon as the attempt is over, whether it succeeded or not.
    wipe(m_password);
    if (!SQL_SUCCEEDED(connected)) {
        // The reason is read from the handle before the reset below frees it. The reset also keeps
        // the destructor from rolling back on a connection that was never made.
        const ExportResult result = refused(L"The data source " + m_dataSource + L" refused the connection",
                                            SQL_HANDLE_DBC, m_connection.get());
        m_connection.reset();
        return result;
    }
    wchar_t quote[4] = {};
    SQLSMALLINT length = 0;
    // A driver answers with a space when it has no quote for identifiers; m_quote then keeps the
    // value that it had. The buffer's size is given in bytes.
    if (SQL_SUCCEEDED(SQLGetInfoW(m_connection.get(), SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length)) &&
        quote[0] && quote[0] != L' ')
        m_quote = quote[0];
    // Without this each statement would be committed by itself, and a failed export would leave
    // the rows written so far.
    if (!SQL_SUCCEEDED(SQLSetConnectAttrW(m_connection.get(), SQL_ATTR_AUTOCOMMIT,
                                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        return refused(L"The data source " + m_dataSource + L" cannot hold the export in one transaction",
                       SQL_HANDLE_DBC, m_connection.get());
    m_table.name = m_tableName;
    m_table.report = report();
    bool exists = false;
    if (!tableExists(m_table.name, exists))
        return refused(L"The data source " + m_dataSource + L" could not list its tables", SQL_HANDLE_DBC,
                       m_connection.get());
    // The table's created flag is still false here, so the rollback in the destructor does not
    // drop the table that was found.
    if (exists)
        return fail(L"The table " + m_table.name + L" exists already in the data source " + m_dataSource +
                    L": the export makes a new table and does not write into one that exists.");
    return ExportResult::ok;
}

// Returns whether the data source could be asked, and gives the answer itself in `exists`. Callers
// must test the two apart.
bool OdbcTableJob::tableExists(const std::wstring& table, bool& exists)
{
    exists = false;
    Handle<SQL_HANDLE_STMT> statement;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection.get(), statement.put())))
        return false;
    // The name goes as a pattern, which a driver matches in the case that it stands in (taken as an identifier, it
    // would be folded to the data source's case): its underscores and percent signs match themselves among others.
    std::wstring pattern = table;
    if (!SQL_SUCCEEDED(SQLTablesW(statement.get(), nullptr, 0, nullptr, 0, pattern.data(), SQL_NTS, nullptr, 0)))
        return false;
    for (SQLRETURN fetched; SQL_SUCCEEDED(fetched = SQLFetch(statement.get()));) {
        // Room for 129 characters and the null. A longer name arrives cut to 129, so it cannot
        // pass for the wanted one, which has at most 128. Column 3 of the SQLTables result is the
        // table's name.
        wchar_t name[maximumTableName + 2] = {};
        SQLLEN length = 0;
        // Only the name itself counts, not the others that match it as a pattern.
        if (SQL_SUCCEEDED(SQLGetData(statement.get(), 3, SQL_C_WCHAR, name, sizeof name, &length)) &&
            _wcsicmp(name, table.c_str()) == 0)
            exists = true;
    }
    return true;
}

// Makes a plain column name from a field's name. The database field "Orders.Ship Date" loses its
// table and becomes "Ship_Date"; "Total (%)" becomes "Total", since a run of other characters
// gives one underscore and underscores at the end are cut. A name with nothing left, such as "%"
// at position 2, becomes "Column3".
std::wstring OdbcTableJob::columnNameOf(const FieldRecord* field, std::size_t position)
{
    std::wstring source = field && field->name ? field->name : L"";
    // Only a database field has its table's name before the last dot; in another kind a dot is
    // part of the name and becomes an underscore.
    if (field && field->fieldKind == static_cast<std::uint16_t>(ExportFieldKind::database))
        if (const auto dot = source.find_last_of(L'.'); dot != std::wstring::npos)
            source.erase(0, dot + 1);
    std::wstring name;
    for (const wchar_t character : source) {
        const bool plain = std::iswalnum(character) || character == L'_';
        if (plain)
            name += character;
        else if (!name.empty() && name.back() != L'_')
            name += L'_';
    }
    while (!name.empty() && name.back() == L'_')
        name.pop_back();
    if (name.empty())
        name = L"Column" + std::to_wstring(position + 1);
    return name;
}

// Collects the columns from the table's detail areas, creates the table and prepares its INSERT.
// detailAreas must be set beforehand. It appends to table.columns, so it is meant to run once for
// a table.
ExportResult OdbcTableJob::createTable(Table& table)
{
    std::vector<Column>& columns = table.columns;
    // The position in this list is also the column's place in both statements, its parameter
    // number less one, and its index in values and lengths.
    for (std::size_t areaIndex = 0; areaIndex < table.detailAreas.size(); ++areaIndex)
        for (const RecordColumn& place : columnsOf(*table.detailAreas[areaIndex]))
            columns.push_back({.place = place, .areaIndex = areaIndex});
    if (columns.empty())
        return fail(L"The report shows no field in its details that is not suppressed: there is nothing to write "
                    L"into a table.");
    OdbcTableJob& root = *m_root;
    // Both statements are built in one loop so that their columns match. With a double quote as
    // m_quote, an int32 field Id and a text field Name of length 30 give CREATE TABLE "Orders"
    // ("Id" INTEGER, "Name" VARCHAR(30)) and INSERT INTO "Orders" ("Id", "Name") VALUES (?, ?).
    std::wstring create = L"CREATE TABLE " + root.quoted(table.name) + L" (";
    std::wstring insert = L"INSERT INTO " + root.quoted(table.name) + L" (";
    std::wstring marks;
    for (std::size_t index = 0; index < columns.size(); ++index) {
        Column& column = columns[index];
        const FieldRecord* field = column.place.field->field;
        // Two fields of one name get columns of their own.
        std::wstring name = columnNameOf(field, index);
        // Three fields called Name become Name, Name_2 and Name_3. The comparison ignores case, as
        // "name" and "Name" may be one column to a data source, and each new name is tested again
        // against all the earlier ones.
        for (int copy = 2;
             std::ranges::any_of(columns.begin(), columns.begin() + index,
                                 [&](const Column& other) { return _wcsicmp(other.name.c_str(), name.c_str()) == 0; });
             ++copy)
            name = columnNameOf(field, index) + L"_" + std::to_wstring(copy);
        column.name = name;
        // A column without a field record is treated as a text of no known length, and so becomes
        // TEXT.
        const auto type = field ? static_cast<ExportValueType>(field->valueType) : ExportValueType::string;
        const auto row = std::ranges::find(columnTypes, type, &ColumnType::valueType);
        if (row != std::end(columnTypes)) {
            column.declaration = row->declaration;
            column.sqlType = row->sqlType;
            column.size = row->size;
            column.digits = row->digits;
        } else {
            // Texts, and any other kind, as texts: of the field's length where it has one that a column can take.
            const std::uint32_t length = field ? field->length : 0;
            const bool varying = type == ExportValueType::string && length > 0 && length <= longestVaryingText;
            // The empty declaration is a mark: the CREATE text below then writes VARCHAR with the
            // size. A length of 30 gives VARCHAR(30); 0 or 5000 gives TEXT, bound with the size
            // 4000.
            column.declaration = varying ? L"" : L"TEXT";
            column.sqlType = SQL_WVARCHAR;
            column.size = varying ? length : longestVaryingText;
        }
        if (index > 0) {
            create += L", ";
            insert += L", ";
            marks += L", ";
        }
        create += root.quoted(column.name) + L" ";
        create +=
            *column.declaration ? std::wstring(column.declaration) : L"VARCHAR(" + std::to_wstring(column.size) + L")";
        insert += root.quoted(column.name);
        marks += L"?";
    }
    create += L")";
    insert += L") VALUES (" + marks + L")";

    Handle<SQL_HANDLE_STMT> statement;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, root.m_connection.get(), statement.put())))
        return refused(L"The data source " + root.m_dataSource + L" gave no statement", SQL_HANDLE_DBC,
                       root.m_connection.get());
    if (!SQL_SUCCEEDED(SQLExecDirectW(statement.get(), create.data(), SQL_NTS)))
        return refused(L"The data source " + root.m_dataSource + L" refused to create the table " + table.name,
                       SQL_HANDLE_STMT, statement.get());
    // Set before the INSERT is prepared, so that rollBack also drops the table when the prepare
    // fails.
    table.created = true;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, root.m_connection.get(), table.insert.put())) ||
        !SQL_SUCCEEDED(SQLPrepareW(table.insert.get(), insert.data(), SQL_NTS)))
        return refused(L"The data source " + root.m_dataSource + L" refused the rows' statement", SQL_HANDLE_STMT,
                       table.insert.get());
    // Sized once, before any parameter is bound: the driver is given the addresses of elements of
    // lengths and reads them when the statement is executed.
    table.values.resize(columns.size());
    table.lengths.resize(columns.size());
    return ExportResult::ok;
}

// Fills values and lengths for the columns of one area, or for those of the section `only` when it
// is given. Other columns keep what an earlier call put there, so writeRecord has to cover each
// area before it inserts.
ExportResult OdbcTableJob::readValues(Table& table, std::size_t areaIndex, bool shown, const SectionRecord* only)
{
    // A field that the report suppresses at this record, or whose section or area it suppresses, is null there.
    const SectionRecord* section = nullptr;
    bool sectionShown = true;
    for (std::size_t index = 0; index < table.columns.size(); ++index) {
        const Column& column = table.columns[index];
        if (column.areaIndex != areaIndex || (only && column.place.section != only))
            continue;
        std::wstring& value = table.values[index];
        value.clear();
        // The section's condition is worked out again only when the section changes from one
        // column to the next.
        if (column.place.section != section) {
            section = column.place.section;
            sectionShown = shown && (!section || isSectionShown(*section));
        }
        const void* raw = nullptr;
        if (sectionShown && isObjectShown(*column.place.object)) {
            // A null `raw` after a successful call is a null value; it is the nonzero answer that
            // ends the export.
            if (engine().getFieldValue(engine().context, column.place.field, &raw, nullptr) != 0)
                return fail(L"The server could not give the value of a field.");
            if (raw && column.place.field->field)
                plainValueText(*column.place.field->field, raw, value);
        }
        // SQL_SMALLINT stands in columnTypes for booleans alone, so this turns their text into the
        // number that the column takes.
        if (column.sqlType == SQL_SMALLINT && raw)
            value = value == L"True" ? L"1" : L"0";
        // The length is in bytes: "12.5" gives 8 with two-byte characters. An empty text has
        // length 0 and stays apart from a null, which is marked by SQL_NULL_DATA.
        table.lengths[index] = raw ? static_cast<SQLLEN>(value.size() * sizeof(wchar_t)) : SQL_NULL_DATA;
    }
    return ExportResult::ok;
}

// Binds the current values as wide texts, which the driver converts to each column's type, and
// executes the prepared INSERT. ODBC keeps only the addresses when binding, so values and lengths
// must not change before SQLExecute has returned.
ExportResult OdbcTableJob::insertRecord(Table& table)
{
    for (std::size_t index = 0; index < table.columns.size(); ++index) {
        const Column& column = table.columns[index];
        std::wstring& value = table.values[index];
        // The buffer is bound again for each record: a value's text may have moved as it grew.
        if (!SQL_SUCCEEDED(SQLBindParameter(table.insert.get(), static_cast<SQLUSMALLINT>(index + 1), SQL_PARAM_INPUT,
                                            SQL_C_WCHAR, column.sqlType, column.size, column.digits, value.data(),
                                            static_cast<SQLLEN>((value.size() + 1) * sizeof(wchar_t)),
                                            &table.lengths[index])))
            return refused(L"The data source " + m_root->m_dataSource + L" refused a value of the column " +
                               column.name,
                           SQL_HANDLE_STMT, table.insert.get());
    }
    if (!SQL_SUCCEEDED(SQLExecute(table.insert.get())))
        return refused(L"The data source " + m_root->m_dataSource + L" refused a row of the table " + table.name,
                       SQL_HANDLE_STMT, table.insert.get());
    return ExportResult::ok;
}

ExportResult OdbcTableJob::start(const ExportEngineCallbacks& callbacks)
{
    // The base class starts first, and its failure ends the start before a connection is opened.
    if (const ExportResult started = RecordFormatJob::start(callbacks); started != ExportResult::ok)
        return started;
    // A subreport's job writes on the connection of the job that exports the report.
    return m_root == this ? connect() : ExportResult::ok;
}

// Leads m_rows to this job's table, which it creates if need be. Later calls return at once, so
// processRecord can call it for each record.
ExportResult OdbcTableJob::ensureTable()
{
    if (m_rows)
        return ExportResult::ok;
    OdbcTableJob& root = *m_root;
    if (!root.m_connection)
        return fail(L"The export is not connected to its data source.");
    if (&root == this) {
        m_rows = &m_table;
    } else {
        // A subreport's table is made once, at the first record that exports it, and kept by the root for the others.
        const auto known = std::ranges::find(root.m_subreportTables, report(), &Table::report);
        if (known != root.m_subreportTables.end()) {
            m_rows = known->get();
            return ExportResult::ok;
        }
        auto table = std::make_unique<Table>();
        table->report = report();
        const std::wstring subreport = report()->title ? report()->title : L"";
        // Each character other than a letter, digit or underscore becomes one underscore, without
        // joining runs: the title "A - B" under the table Orders gives Orders_A___B. A missing
        // title gives Orders_Subreport.
        std::wstring suffix;
        for (const wchar_t character : subreport)
            suffix += std::iswalnum(character) || character == L'_' ? character : L'_';
        table->name = root.m_tableName + L"_" + (suffix.empty() ? L"Subreport" : suffix);
        if (table->name.size() > maximumTableName)
            return fail(L"The name of the table of the subreport " + subreport + L", " + table->name +
                        L", is longer than " + std::to_wstring(maximumTableName) + L" characters.");
        bool exists = false;
        if (!root.tableExists(table->name, exists))
            return refused(L"The data source " + root.m_dataSource + L" could not list its tables", SQL_HANDLE_DBC,
                           root.m_connection.get());
        if (exists)
            return fail(L"The table " + table->name + L" of the subreport " + subreport +
                        L" exists already in the data source " + root.m_dataSource +
                        L": the export makes a new table and does not write into one that exists.");
        // The root takes the table before it is created, so that rollBack can find it if
        // createTable fails halfway. The pointer stays good as more tables are added, because the
        // list owns them through unique_ptr.
        m_rows = root.m_subreportTables.emplace_back(std::move(table)).get();
    }
    // Set before createTable, which draws the columns from these areas.
    m_rows->detailAreas = areasOfKind(ExportBandKind::details);
    return createTable(*m_rows);
}

ExportResult OdbcTableJob::writeRecord(Table& table)
{
    // The row holds the fields of every area of the details, each read while its area is entered.
    bool anyShown = false;
    // Counts along with detailAreas, so that it matches the areaIndex that createTable gave the
    // columns.
    std::size_t areaIndex = 0;
    for (const AreaPairRecord* area : table.detailAreas) {
        const std::size_t each = areaIndex++;
        // The whole area is first read as not shown, which sets its columns to null; the sections
        // that do show then overwrite their own. Without the first pass a hidden section would
        // repeat the values of the record before.
        if (holdsSubreports(*area)) {
            // Section by section, each subreport exported where it stands, so that the sections below it see what it
            // assigned; a section that does not show leaves its fields null.
            if (const ExportResult result = readValues(table, each, false); result != ExportResult::ok)
                return result;
            if (const ExportResult result =
                    forEachShownSection(*area,
                                        [&](const SectionRecord& section) {
                                            anyShown = true;
                                            const ExportResult read = readValues(table, each, true, &section);
                                            return read == ExportResult::ok ? exportSubreports(section) : read;
                                        });
                result != ExportResult::ok)
                return result;
            continue;
        }
        if (const ExportResult entered = enterArea(*area); entered != ExportResult::ok)
            return entered;
        const bool shown = isAreaShown(*area);
        anyShown = anyShown || shown;
        const ExportResult result = readValues(table, each, shown);
        // Left before the result is tested, so that a failed read does not leave the area entered.
        leaveArea();
        if (result != ExportResult::ok)
            return result;
    }
    // A record whose areas and sections are all suppressed gives no row. One that shows an area
    // gives a row even if all of its fields are null. The row goes in after the subreports of its
    // sections have been exported.
    return anyShown ? insertRecord(table) : ExportResult::ok;
}

ExportResult OdbcTableJob::processRecord(const ExportRecordPosition& position)
{
    // Comes before the position is tested, so the table is made even if this call writes no row.
    if (const ExportResult made = ensureTable(); made != ExportResult::ok)
        return made;
    if (!isAtRecord(position))
        return ExportResult::ok;
    return writeRecord(*m_rows);
}

ExportResult OdbcTableJob::end()
{
    // A subreport's job does not commit: its rows wait for the root, whose commit takes in all the
    // tables at once.
    if (m_root != this)
        return RecordFormatJob::end();
    // A report without a record has not made its table yet; it gets an empty one here.
    if (const ExportResult made = ensureTable(); made != ExportResult::ok)
        return made;
    if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, m_connection.get(), SQL_COMMIT)))
        return refused(L"The data source " + m_dataSource + L" did not keep the table " + m_table.name, SQL_HANDLE_DBC,
                       m_connection.get());
    // Set only after the commit has succeeded. Until then the destructor undoes the export.
    m_committed = true;
    return ExportResult::ok;
}

// Undoes an export that was not committed: it frees the prepared statements, rolls back, and then
// drops the tables that are still there. Failures are passed over, as there is no result to give
// them to.
void OdbcTableJob::rollBack()
{
    // The prepared inserts refer to the tables and could keep a data source from dropping them, so
    // they go first.
    m_table.insert.reset();
    for (const std::unique_ptr<Table>& table : m_subreportTables)
        table->insert.reset();
    SQLEndTran(SQL_HANDLE_DBC, m_connection.get(), SQL_ROLLBACK);
    // A data source that creates tables outside the transaction keeps them: they go now.
    std::vector<const Table*> made;
    // Only tables that this export created are collected; one that was found to exist is left
    // alone.
    if (m_table.created)
        made.push_back(&m_table);
    for (const std::unique_ptr<Table>& table : m_subreportTables)
        if (table->created)
            made.push_back(table.get());
    for (const Table* table : made) {
        bool exists = false;
        // Where the rollback has already taken the table away there is nothing to drop. If the
        // tables cannot be listed, the table is left as it is.
        if (!tableExists(table->name, exists) || !exists)
            continue;
        Handle<SQL_HANDLE_STMT> statement;
        std::wstring drop = L"DROP TABLE " + quoted(table->name);
        if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection.get(), statement.put())))
            SQLExecDirectW(statement.get(), drop.data(), SQL_NTS);
        // Autocommit is still off, so the drop needs its own commit. Committing table by table
        // keeps one refused drop from undoing the others.
        SQLEndTran(SQL_HANDLE_DBC, m_connection.get(), SQL_COMMIT);
    }
}

} // namespace zentyr
