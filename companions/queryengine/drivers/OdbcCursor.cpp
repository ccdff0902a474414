#include "companions/queryengine/drivers/OdbcCursor.h"

#include "companions/queryengine/Moments.h"
#include "companions/queryengine/drivers/Cancellation.h"

#include <algorithm>
#include <cstring>

namespace zentyr::qe {
namespace {

constexpr std::size_t widestValue = 1024;
constexpr std::size_t blockBytes = 512 * 1024;
constexpr std::size_t mostRowsInBlock = 512;

template <class T>
T load(const std::byte* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class Date>
std::int32_t dayOf(const Date& date, const Column& column)
{
    const auto day = dayNumberOf(date.year, date.month, date.day);
    if (!day)
        throwUnreadable(column);
    return *day;
}

template <class Time>
std::int32_t secondOf(const Time& time)
{
    // Servers know of leap seconds and of 24:00.
    return std::min(time.hour * secondsPerHour + time.minute * secondsPerMinute + time.second, secondsPerDay - 1);
}

void readFixed(const std::byte* bytes, SQLSMALLINT cType, const Column& column, QECell& cell)
{
    constexpr SQLUINTEGER nanosecondsPerMillisecond = 1000000;
    switch (cType) {
    case SQL_C_BIT:
        cell.kind = QECellKind::boolean;
        cell.integer = load<SQLCHAR>(bytes) != 0;
        break;
    case SQL_C_SBIGINT:
        cell.kind = QECellKind::integer;
        cell.integer = load<std::int64_t>(bytes);
        checkRange(cell.integer, column);
        break;
    case SQL_C_DOUBLE:
        cell.kind = QECellKind::real;
        cell.real = load<double>(bytes);
        break;
    case SQL_C_TYPE_DATE:
        cell.kind = QECellKind::date;
        cell.day = dayOf(load<SQL_DATE_STRUCT>(bytes), column);
        break;
    case SQL_C_TYPE_TIME:
        cell.kind = QECellKind::time;
        cell.second = secondOf(load<SQL_TIME_STRUCT>(bytes));
        break;
    default:
        const auto stamp = load<SQL_TIMESTAMP_STRUCT>(bytes);
        cell.kind = QECellKind::dateTime;
        cell.day = dayOf(stamp, column);
        cell.second = secondOf(stamp);
        cell.millisecond = static_cast<std::int32_t>(stamp.fraction / nanosecondsPerMillisecond);
        break;
    }
}

std::pair<SQLSMALLINT, std::size_t> formOf(const Column& column)
{
    switch (column.type) {
    case QEValueType::boolean: return {SQL_C_BIT, sizeof(SQLCHAR)};
    case QEValueType::number:
    case QEValueType::currency:
    case QEValueType::decimal:
    case QEValueType::uint64: return {SQL_C_DOUBLE, sizeof(double)};
    case QEValueType::date: return {SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT)};
    case QEValueType::time: return {SQL_C_TYPE_TIME, sizeof(SQL_TIME_STRUCT)};
    case QEValueType::dateTime: return {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)};
    case QEValueType::blob: return {SQL_C_BINARY, widestValue};
    default: break;
    }
    if (column.family() == Family::number)
        return {SQL_C_SBIGINT, sizeof(std::int64_t)};
    const bool isShort = !column.isLong() && column.length > 2 && std::cmp_less(column.length, widestValue);
    return {SQL_C_WCHAR, isShort ? column.length / sizeof(wchar_t) * sizeof(wchar_t) : widestValue};
}

} // namespace

OdbcCursor::OdbcCursor(const std::shared_ptr<OdbcDatabase>& database, const Request& request)
    : Cursor(request.columns.size()), m_rereads(database->rereadsWithinBlocks()), m_statement(database)
{
    database->readWholeResults(request.summarizes);
    m_statement.execute(request.statement);

    const std::vector<std::size_t> positions = request.locateColumns(m_statement.describeResult());
    for (std::size_t index = 0; index < positions.size(); ++index) {
        auto buffer = std::ranges::lower_bound(m_buffers, positions[index] + 1, {}, &Buffer::number);
        if (buffer == m_buffers.end() || buffer->number != positions[index] + 1)
            buffer = m_buffers.insert(buffer, bufferFor(request.columns[index], positions[index]));
        buffer->cells.push_back(index);
    }

    m_fetchesBlocks =
        m_rereads || std::ranges::none_of(m_buffers, [](const Buffer& buffer) { return buffer.width == widestValue; });
    if (m_fetchesBlocks)
        bindBlock();
}

OdbcCursor::Buffer OdbcCursor::bufferFor(const Column& column, std::size_t position)
{
    const auto [cType, width] = formOf(column);
    return {column, static_cast<SQLUSMALLINT>(position + 1), cType, width, std::vector<std::byte>(width), {0}};
}

void OdbcCursor::bindBlock()
{
    std::size_t rowBytes = 1;
    for (const Buffer& buffer : m_buffers)
        rowBytes += buffer.width;
    const std::size_t rows = std::clamp<std::size_t>(blockBytes / rowBytes, 1, mostRowsInBlock);

    // A driver that refuses the size fetches single rows, and says so through m_rowsInBlock.
    const SQLHSTMT handle = m_statement.handle();
    m_rowStatuses.resize(rows);
    SQLSetStmtAttrW(handle, SQL_ATTR_ROW_ARRAY_SIZE, attributeValue(rows), 0);
    m_statement.check(SQLSetStmtAttrW(handle, SQL_ATTR_ROWS_FETCHED_PTR, &m_rowsInBlock, 0));
    m_statement.check(SQLSetStmtAttrW(handle, SQL_ATTR_ROW_STATUS_PTR, m_rowStatuses.data(), 0));

    for (Buffer& buffer : m_buffers) {
        buffer.values.resize(rows * buffer.width);
        buffer.indicators.resize(rows);
        m_statement.check(SQLBindCol(handle, buffer.number, buffer.cType, buffer.values.data(),
                                     static_cast<SQLLEN>(buffer.width), buffer.indicators.data()));
    }
}

bool OdbcCursor::next()
{
    if (++m_rowInBlock >= m_rowsInBlock && !fetch())
        return false;

    for (Buffer& buffer : m_buffers) {
        QECell& cell = m_row[buffer.cells.front()];
        read(buffer, cell);
        for (std::size_t index = 1; index < buffer.cells.size(); ++index)
            m_row[buffer.cells[index]] = cell;
    }
    return true;
}

bool OdbcCursor::fetch()
{
    if (Cancellation::isRequested())
        throw EngineError{E_ABORT, L"The query was cancelled."};
    m_rowInBlock = 0;
    if (!m_statement.fetch())
        return false;

    // When only some rows of a block fail, the fetch itself succeeds.
    const auto statuses = std::span(m_rowStatuses).first(m_rowsInBlock);
    if (std::ranges::count(statuses, SQL_ROW_ERROR) > 0)
        m_statement.check(SQL_ERROR);
    return !m_fetchesBlocks || m_rowsInBlock > 0;
}

void OdbcCursor::read(Buffer& buffer, QECell& cell)
{
    cell.kind = QECellKind::null;
    if (buffer.varies())
        return readVarying(buffer, cell);

    std::byte* value = &buffer.values[m_rowInBlock * buffer.width];
    SQLLEN& indicator = buffer.indicators[m_rowInBlock];
    if (!m_fetchesBlocks) {
        m_statement.check(SQLGetData(m_statement.handle(), buffer.number, buffer.cType, value,
                                     static_cast<SQLLEN>(buffer.width), &indicator));
    }
    if (indicator != SQL_NULL_DATA)
        readFixed(value, buffer.cType, buffer.column, cell);
}

void OdbcCursor::readVarying(Buffer& buffer, QECell& cell)
{
    const bool isText = buffer.cType == SQL_C_WCHAR;
    std::span<const std::byte> bytes;
    bool isWhole = false;

    if (m_fetchesBlocks) {
        const SQLLEN indicator = buffer.indicators[m_rowInBlock];
        if (indicator == SQL_NULL_DATA)
            return;
        const std::size_t room = buffer.width - (isText ? sizeof(wchar_t) : 0);
        const bool fits = indicator >= 0 && static_cast<std::size_t>(indicator) <= room;
        bytes = std::span(buffer.values).subspan(m_rowInBlock * buffer.width, fits ? indicator : room);
        // Without rereading the room is the field's declared length, which is all that a report keeps.
        isWhole = fits || !m_rereads;
        if (!isWhole)
            m_statement.check(SQLSetPos(m_statement.handle(), m_rowInBlock + 1, SQL_POSITION, SQL_LOCK_NO_CHANGE));
    }
    if (!isWhole) {
        if (!m_statement.readWhole(buffer.number, buffer.cType, buffer.wholeValue))
            return;
        bytes = buffer.wholeValue;
    }

    cell.kind = isText ? QECellKind::text : QECellKind::bytes;
    cell.bytes = bytes;
    cell.text = {reinterpret_cast<const wchar_t*>(bytes.data()), isText ? bytes.size() / sizeof(wchar_t) : 0};
}

} // namespace zentyr::qe
