/*
 * Converts engine values into ODBC parameters, runs one statement, and reads back its column
 * descriptions and its values. execute binds and runs the statement and stops at the first result
 * with columns; describeResult, fetch and the readers work on that result, with readWhole taking
 * one value of the row that fetch reached. Return codes pass through check, which asks the
 * database object for the error, so a lost server is noticed there too. The bound buffers belong
 * to the statement object, because the driver reads them through raw pointers during execution.
 */
#include "companions/queryengine/drivers/OdbcStatement.h"

#include "companions/queryengine/Moments.h"
#include "companions/queryengine/Names.h"
#include "companions/queryengine/drivers/Cancellation.h"

#include <utility>

namespace zentyr::qe {
namespace {

// Counted in characters. Longer texts are bound as SQL_WLONGVARCHAR, and an output parameter gets
// this much extra room for what the server returns.
constexpr std::size_t longestShortText = 4000;

// Unsigned columns go to the next wider type where there is one, since their upper half would not
// fit: an unsigned SQL_INTEGER reaches 4294967295, past int32. SQL_TINYINT needs no such case, as
// int16 holds both 0 to 255 and -128 to 127. Types not named here, such as SQL_GUID, arrive as
// strings.
QEValueType typeOfSqlType(int sqlType, bool isUnsigned)
{
    switch (sqlType) {
    case SQL_BIT: return QEValueType::boolean;
    case SQL_TINYINT: return QEValueType::int16;
    case SQL_SMALLINT: return isUnsigned ? QEValueType::int32 : QEValueType::int16;
    case SQL_INTEGER: return isUnsigned ? QEValueType::int64 : QEValueType::int32;
    case SQL_BIGINT: return isUnsigned ? QEValueType::uint64 : QEValueType::int64;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return QEValueType::decimal;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return QEValueType::number;
    case SQL_DATE:
    case SQL_TYPE_DATE: return QEValueType::date;
    case SQL_TIME:
    case SQL_TYPE_TIME: return QEValueType::time;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: return QEValueType::dateTime;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return QEValueType::memo;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return QEValueType::blob;
    default: return QEValueType::string;
    }
}

// Copies the raw memory, so the parameter does not depend on the value it came from.
template <class T>
std::vector<std::byte> bytesOf(std::span<const T> values)
{
    const auto bytes = std::as_bytes(values);
    return {bytes.begin(), bytes.end()};
}

template <class T>
std::vector<std::byte> bytesOf(const T& value)
{
    return bytesOf(std::span(&value, 1));
}

// A value without a day gets the epoch day, so that the date fields are filled for a bare time as
// well. The seconds count from midnight: 3725 gives 1 hour, 2 minutes and 5 seconds.
SQL_TIMESTAMP_STRUCT timestampOf(const Value& value)
{
    const auto date = calendarDateOf(value.day != 0 ? value.day : qeAutomationEpochDay);
    SQL_TIMESTAMP_STRUCT stamp{};
    stamp.year = static_cast<int>(date.year());
    stamp.month = static_cast<unsigned>(date.month());
    stamp.day = static_cast<unsigned>(date.day());
    stamp.hour = value.second / secondsPerHour;
    stamp.minute = value.second % secondsPerHour / secondsPerMinute;
    stamp.second = value.second % secondsPerMinute;
    return stamp;
}

} // namespace

Column columnOfOdbcType(const Dialect& dialect, int sqlType, std::wstring_view typeName, std::uint64_t size,
                        bool isUnsigned)
{
    // SQL_REAL maps to number like the doubles, but is kept from server comparison: the single
    // nearest to 0.1 is not the double nearest to 0.1, so an equality test could miss.
    Column column{.type = typeOfSqlType(sqlType, isUnsigned), .serverCompares = sqlType != SQL_REAL};
    if (column.family() == Family::number && (mentions(typeName, L"money") || mentions(typeName, L"currency")))
        column.type = QEValueType::currency;

    // This follows the general mapping and overrides it by type name, whatever SQL type the driver
    // reported for a bool or a text.
    if (dialect.kind == Dialect::Kind::postgres) {
        if (typeName == L"bool") {
            column.type = QEValueType::boolean;
        } else if (column.family() == Family::text) {
            // There "text" is the everyday string. Other types that arrive as texts have comparisons of their own.
            const bool isPlain = isOneOf(typeName, {L"text", L"varchar", L"bpchar", L"char"});
            column.type = QEValueType::string;
            column.serverCompares = isPlain;
            // A varchar keeps its declared size, while text and types such as jsonb drop the
            // driver's figure. GUIDs keep theirs.
            if (typeName == L"text" || (!isPlain && sqlType != SQL_GUID))
                size = 0;
        } else if (isOneOf(typeName, {L"money", L"timetz"})) {
            column.serverCompares = false;
        }
    }
    column.length = lengthOf(column.type, size);
    return column;
}

// The members' order matters: m_database is set before its token is asked for, and m_handle,
// declared last, is freed first, while the connection it belongs to is still held.
OdbcStatement::OdbcStatement(std::shared_ptr<OdbcDatabase> database)
    : m_database(std::move(database)), m_token(m_database->statementToken())
{
    // There is no statement handle to ask yet, so the connection holds the diagnosis.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_database->handle(), m_handle.put())))
        throw m_database->failureOf(SQL_HANDLE_DBC, m_database->handle());
}

// SQL_SUCCESS_WITH_INFO counts as success, which readWhole relies on: a value cut to the buffer is
// reported that way.
bool OdbcStatement::check(SQLRETURN result) const
{
    if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA)
        throw m_database->failureOf(SQL_HANDLE_STMT, handle());
    return result != SQL_NO_DATA;
}

// Fills in all but the indicator, which execute sets. A null still gets the types of its kind,
// because ODBC wants them for every parameter.
OdbcStatement::Parameter OdbcStatement::parameterOf(const Value& value)
{
    const SQL_TIMESTAMP_STRUCT stamp = timestampOf(value);
    switch (value.kind) {
    case QECellKind::boolean: return {SQL_C_BIT, SQL_BIT, 1, 0, bytesOf(static_cast<SQLCHAR>(value.integer))};
    case QECellKind::integer:
        // 3000000000 does not fit 32 bits and goes as SQL_BIGINT.
        if (std::in_range<std::int32_t>(value.integer))
            return {SQL_C_SLONG, SQL_INTEGER, 0, 0, bytesOf(static_cast<std::int32_t>(value.integer))};
        return {SQL_C_SBIGINT, SQL_BIGINT, 0, 0, bytesOf(value.integer)};
    case QECellKind::real: {
        // As a decimal where it can be one: a real would make the server compare its decimal columns as reals.
        const std::wstring digits = shortestText(value.real);
        // Exponents, infinities and texts without a decimal point stay doubles. For 12.75 the size
        // is 5, which counts the point and so leaves precision to spare, and the scale is 5 - 2 -
        // 1 = 2.
        if (digits.find_first_not_of(L"-.0123456789") != digits.npos || digits.find(L'.') == digits.npos)
            return {SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, bytesOf(value.real)};
        // The test above leaves only ASCII characters, so narrowing them one by one loses nothing.
        const std::string narrow(digits.begin(), digits.end());
        const auto scale = static_cast<SQLSMALLINT>(digits.size() - digits.find(L'.') - 1);
        return {SQL_C_CHAR, SQL_DECIMAL, digits.size(), scale, bytesOf(std::span<const char>(narrow))};
    }
    case QECellKind::date:
        return {SQL_C_TYPE_DATE, SQL_TYPE_DATE, SQL_DATE_LEN, 0,
                bytesOf(SQL_DATE_STRUCT{stamp.year, stamp.month, stamp.day})};
    case QECellKind::time:
        return {SQL_C_TYPE_TIME, SQL_TYPE_TIME, SQL_TIME_LEN, 0,
                bytesOf(SQL_TIME_STRUCT{stamp.hour, stamp.minute, stamp.second})};
    case QECellKind::dateTime: return {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, SQL_TIMESTAMP_LEN, 0, bytesOf(stamp)};
    default:
        // Short texts are all declared with the same size, so the parameter's declaration does not
        // vary with the length of the value.
        const SQLSMALLINT sqlType = value.text.size() > longestShortText ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        return {SQL_C_WCHAR, sqlType, std::max(value.text.size(), longestShortText), 0,
                bytesOf(std::span<const wchar_t>(value.text))};
    }
}

void OdbcStatement::execute(const Statement& statement)
{
    // Reserved, because the driver keeps pointers into it.
    m_parameters.reserve(statement.bindings().size());
    for (const auto& [value, isOutput] : statement.bindings()) {
        Parameter& parameter = m_parameters.emplace_back(parameterOf(value));
        // Taken before the buffer grows, or the padding would be sent as part of the value.
        parameter.indicator = value.isNull ? SQL_NULL_DATA : static_cast<SQLLEN>(parameter.bytes.size());
        // The buffer must have its final size before its address is bound. With two-byte
        // characters an input "abc" has indicator 6 and 8 bytes of room. The extra character also
        // gives an empty text a real address.
        parameter.bytes.resize(parameter.bytes.size() + (isOutput ? longestShortText + 1 : 1) * sizeof(wchar_t));
        check(SQLBindParameter(handle(), static_cast<SQLUSMALLINT>(m_parameters.size()),
                               isOutput ? SQL_PARAM_INPUT_OUTPUT : SQL_PARAM_INPUT, parameter.cType, parameter.sqlType,
                               parameter.size, parameter.scale, parameter.bytes.data(),
                               static_cast<SQLLEN>(parameter.bytes.size()), &parameter.indicator));
    }

    std::wstring text = statement.text();
    // Set up before the first call that may block, and alive to the end of the function, so it
    // covers the search through further results too.
    const Cancellation::Interruptible interruptible([this] { SQLCancel(handle()); });
    check(SQLExecDirectW(handle(), text.data(), SQL_NTS));

    // A stored procedure may report counts of changed rows before its rows.
    while (columnCount() == 0) {
        if (!check(SQLMoreResults(handle())))
            throw EngineError{QEResult::rowsetFailed, L"The statement gives no rows."};
    }
}

SQLSMALLINT OdbcStatement::columnCount() const
{
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(handle(), &count));
    return count;
}

std::vector<Column> OdbcStatement::describeResult() const
{
    constexpr SQLSMALLINT longestName = 512;
    std::vector<Column> columns;
    for (SQLSMALLINT number = 1, count = columnCount(); number <= count; ++number) {
        wchar_t name[longestName + 1] = {};
        wchar_t typeName[longestName + 1] = {};
        SQLSMALLINT length = 0, sqlType = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        // The driver writes numeric attributes as a full SQLLEN; a narrower variable would be
        // overrun.
        SQLLEN isUnsigned = SQL_FALSE;
        check(SQLDescribeColW(handle(), number, name, longestName, &length, &sqlType, &size, &scale, &nullable));
        check(SQLColAttributeW(handle(), number, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned));
        check(SQLColAttributeW(handle(), number, SQL_DESC_TYPE_NAME, typeName, longestName, &length, nullptr));
        columns.push_back(columnOfOdbcType(m_database->dialect(), sqlType, typeName, size, isUnsigned == SQL_TRUE));
        columns.back().name = name;
    }
    return columns;
}

bool OdbcStatement::fetch() const
{
    const Cancellation::Interruptible interruptible([this] { SQLCancel(handle()); });
    return check(SQLFetch(handle()));
}

// Each SQLGetData call goes on where the last one stopped and reports the bytes that were left
// before it. A text of 3000 bytes gives 1024 first, then a second piece of exactly 1976.
bool OdbcStatement::readWhole(SQLUSMALLINT column, SQLSMALLINT cType, std::vector<std::byte>& bytes) const
{
    constexpr std::size_t firstPiece = 1024;
    // The driver ends each piece of wide text with a null character inside the buffer, so room is
    // added for it and cut off again afterwards.
    const std::size_t terminator = cType == SQL_C_WCHAR ? sizeof(wchar_t) : 0;

    const std::size_t first = bytes.size();
    for (std::size_t piece = firstPiece;;) {
        const std::size_t start = bytes.size();
        bytes.resize(start + piece + terminator);
        SQLLEN remaining = 0;
        // "No data" here means that earlier pieces already held the whole value, so it ends with
        // nothing added.
        if (!check(SQLGetData(handle(), column, cType, &bytes[start], static_cast<SQLLEN>(piece + terminator),
                              &remaining)))
            remaining = 0;
        if (remaining == SQL_NULL_DATA) {
            bytes.resize(first);
            return false;
        }

        const bool knowsSize = remaining != SQL_NO_TOTAL;
        if (knowsSize && static_cast<std::size_t>(remaining) <= piece) {
            bytes.resize(start + remaining);
            return true;
        }
        bytes.resize(start + piece);
        // Without a known total, the next piece is as large as all that was read so far: 1024,
        // 1024, 2048, 4096.
        piece = knowsSize ? remaining - piece : bytes.size() - first;
    }
}

std::vector<std::vector<std::wstring>> OdbcStatement::readTexts(std::size_t columnCount) const
{
    std::vector<std::vector<std::wstring>> rows;
    std::vector<std::byte> bytes;
    while (fetch()) {
        auto& row = rows.emplace_back(columnCount);
        for (std::size_t index = 0; index < columnCount; ++index) {
            bytes.clear();
            // Nulls and empty texts both leave the cell empty. Columns are read from left to
            // right, the order that ODBC drivers may insist on for SQLGetData.
            if (readWhole(static_cast<SQLUSMALLINT>(index + 1), SQL_C_WCHAR, bytes) && !bytes.empty())
                row[index].assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        }
    }
    SQLFreeStmt(handle(), SQL_CLOSE);
    return rows;
}

} // namespace zentyr::qe
