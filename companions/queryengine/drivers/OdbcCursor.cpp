/*
 * Runs a statement through ODBC and turns its result into rows of cells. Where it can, it binds
 * the columns and fetches blocks of rows; otherwise it fetches one row at a time and asks for each
 * value. The reader's thread fills the first block, and if that comes full a second thread fills
 * the rest, the blocks going round between m_free and m_ready under m_mutex. A text or bytes cell
 * read from a block points into it, so it holds only until the reader takes the next block.
 */
#include "companions/queryengine/drivers/OdbcCursor.h"

#include "companions/queryengine/Moments.h"
#include "companions/queryengine/drivers/Cancellation.h"
#include "companions/queryengine/sql/SortRecordForm.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <system_error>

namespace zentyr::qe {
namespace {

// In bytes. A column of this width may hold longer values, and the constructor tells such columns
// by comparing their width with it.
constexpr std::size_t widestValue = 1024;
constexpr std::size_t blockBytes = 512 * 1024;
constexpr std::size_t mostRowsInBlock = 512;
/// The one that the reader holds, and those that the driver fills ahead of it.
constexpr std::size_t blocksInFlight = 3;
/// Where a column's values, their indicators and a value read again whole start: a text after bytes of an odd length
/// stays aligned.
constexpr std::size_t alignment = alignof(std::max_align_t);

// Copies instead of casting the pointer, so the bytes need neither the alignment of T nor an
// object of that type in them.
template <class T>
T load(const std::byte* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A date that has no day number is reported as an unreadable value of its column.
template <class Date>
std::int32_t dayOf(const Date& date, const Column& column)
{
    const auto day = dayNumberOf(date.year, date.month, date.day);
    if (!day)
        throwUnreadable(column);
    return *day;
}

// Keeps the result within the day: 24:00:00 and 23:59:60 both come to 86400 and are lowered to
// 86399, which is 23:59:59.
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
        // Integer columns of every size are fetched in 64 bits, so whether the value suits the
        // column is checked here.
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
        // The fraction counts nanoseconds and is cut off, not rounded: 123999999 gives 123.
        cell.millisecond = static_cast<std::int32_t>(stamp.fraction / nanosecondsPerMillisecond);
        break;
    }
}

// Gives the C type to ask the driver for and the bytes that one value takes in a block.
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
    // `length` counts bytes and includes the terminator. With two-byte characters 42 gives a width
    // of 42, for 20 characters and the terminator, and 43 is rounded down to 42. Long texts,
    // lengths of at most 2 and those from 1024 up get the widest buffer.
    const bool isShort = !column.isLong() && column.length > 2 && std::cmp_less(column.length, widestValue);
    return {SQL_C_WCHAR, isShort ? column.length / sizeof(wchar_t) * sizeof(wchar_t) : widestValue};
}

} // namespace

OdbcCursor::OdbcCursor(const std::shared_ptr<OdbcDatabase>& database, const Request& request)
    : Cursor(request.columns.size()),
      m_fetchesAhead(request.fetchesAhead),
      m_rereads(database->rereadsWithinBlocks()),
      m_statement(database)
{
    database->readWholeResults(request.summarizes);
    m_statement.execute(request.statement);

    const std::vector<std::size_t> positions = request.locateColumns(m_statement.describeResult());
    for (std::size_t index = 0; index < positions.size(); ++index) {
        // The buffers stay sorted by column number, one for each result column however many cells
        // want it. Positions 2, 0, 2 give buffers 1 and 3, the latter with cells 0 and 2. The
        // order matters when values are fetched singly, as many drivers give SQLGetData columns in
        // ascending order only.
        auto buffer = std::ranges::lower_bound(m_buffers, positions[index] + 1, {}, &Buffer::number);
        if (buffer == m_buffers.end() || buffer->number != positions[index] + 1)
            buffer = m_buffers.insert(buffer, bufferFor(request.columns[index], positions[index]));
        buffer->cells.push_back(index);
    }

    // Done after all insertions, since each of them may shift the indexes of the buffers behind
    // it.
    m_bufferOfCell.resize(positions.size());
    for (std::size_t index = 0; index < m_buffers.size(); ++index) {
        if (m_buffers[index].varies())
            m_varyingBuffers.push_back(index);
        for (const std::size_t cell : m_buffers[index].cells)
            m_bufferOfCell[cell] = index;
    }
    // A value longer than its buffer would be lost in a block unless the driver can go back to its
    // row. So blocks are used if it can, or if no column has the widest buffer.
    m_fetchesBlocks =
        m_rereads || std::ranges::none_of(m_buffers, [](const Buffer& buffer) { return buffer.width == widestValue; });
    if (m_fetchesBlocks) {
        // Starts at 1 so that a request without columns does not divide by zero.
        std::size_t rowBytes = 1;
        for (const Buffer& buffer : m_buffers)
            rowBytes += buffer.width;
        // Two of the widest columns make 2049 bytes a row and so 255 rows; a row of 100 bytes
        // would allow over 5000 and is held to 512. The lower bound leaves one row however wide it
        // is.
        m_rowsPerBlock = std::clamp<std::size_t>(blockBytes / rowBytes, 1, mostRowsInBlock);
        // A driver that refuses the size fetches single rows, and says so in each block's count of rows.
        SQLSetStmtAttrW(m_statement.handle(), SQL_ATTR_ROW_ARRAY_SIZE, attributeValue(m_rowsPerBlock), 0);
    }
    makeBlocks(m_rowsPerBlock);
}

OdbcCursor::~OdbcCursor()
{
    // A thread that has finished its work is still joinable and must be joined as well.
    if (!m_fetcher.joinable())
        return;
    {
        const std::scoped_lock lock(m_mutex);
        // Set under the lock, so the thread cannot miss it between testing its condition and going
        // to sleep.
        m_stopping = true;
        // A fetch from a slow server is broken off rather than waited for.
        if (m_isFetching)
            SQLCancel(m_statement.handle());
        m_blockFreed.notify();
    }
    // The thread uses the statement and the blocks, so it has to end before the members are
    // destroyed.
    m_fetcher.join();
}

// Positions count from 0, ODBC's columns from 1.
OdbcCursor::Buffer OdbcCursor::bufferFor(const Column& column, std::size_t position)
{
    const auto [cType, width] = formOf(column);
    return {column, static_cast<SQLUSMALLINT>(position + 1), cType, width};
}

// Lays out a block column by column: all values of one, then all its indicators, then the next
// column. Every block has this same layout, so an offset found here holds in each of them.
void OdbcCursor::makeBlocks(std::size_t rows)
{
    // Rounds up to a multiple of the alignment: with an alignment of 8, 20 bytes become 24.
    const auto aligned = [](std::size_t bytes) { return (bytes + alignment - 1) / alignment * alignment; };
    std::size_t blockSize = 0;
    for (Buffer& buffer : m_buffers) {
        buffer.valuesAt = blockSize;
        blockSize = aligned(blockSize + rows * buffer.width);
        buffer.indicatorsAt = blockSize;
        blockSize = aligned(blockSize + rows * sizeof(SQLLEN));
    }
    const std::size_t count = m_fetchesBlocks && m_fetchesAhead ? blocksInFlight : 1;
    // The blocks and the driver keep addresses into this memory, so it must not be resized
    // afterwards. One byte at least gives a request without columns a real address too.
    m_blockBytes.resize(std::max<std::size_t>(count * blockSize, 1));
    for (std::size_t index = 0; index < count; ++index) {
        Block& block = *m_blocks.emplace_back(std::make_unique<Block>());
        block.start = m_blockBytes.data() + index * blockSize;
        block.bindOffset = index * blockSize;
        m_free.push_back(&block);
    }
    // Single rows are read with SQLGetData, which needs nothing bound.
    if (!m_fetchesBlocks)
        return;

    const SQLHSTMT handle = m_statement.handle();
    m_rowStatuses.resize(rows);
    // The driver keeps these addresses and writes to them at each fetch, so the members must stay
    // where they are while the statement is in use.
    m_statement.check(SQLSetStmtAttrW(handle, SQL_ATTR_ROWS_FETCHED_PTR, &m_rowsFetched, 0));
    m_statement.check(SQLSetStmtAttrW(handle, SQL_ATTR_ROW_STATUS_PTR, m_rowStatuses.data(), 0));
    // Bound once, where the driver lets the blocks be told apart by their distance from the first.
    m_bindsByOffset = SQL_SUCCEEDED(SQLSetStmtAttrW(handle, SQL_ATTR_ROW_BIND_OFFSET_PTR, &m_bindOffset, 0));
    bind(*m_blocks.front());
}

// The width passed for a column is also the distance from one row's value to the next, as
// readInBlock reckons it.
void OdbcCursor::bind(const Block& block)
{
    for (const Buffer& buffer : m_buffers) {
        m_statement.check(SQLBindCol(m_statement.handle(), buffer.number, buffer.cType, block.values(buffer),
                                     static_cast<SQLLEN>(buffer.width), block.indicators(buffer)));
    }
}

// Fetches one block, on the reader's thread or on the fetching one, but not on both at once. A
// failure is kept in the block, since an exception that left the thread would end the process;
// takeBlock throws it where the reader is.
void OdbcCursor::fill(Block& block)
{
    block.rows = 0;
    block.readable = 0;
    block.wholeValues.clear();
    block.wholeBytes.clear();
    block.failure = nullptr;
    try {
        if (m_bindsByOffset)
            m_bindOffset = block.bindOffset;
        else
            bind(block);
        m_rowsFetched = 0;
        // The end shows as an empty block; a short one is not taken for it.
        block.isLast = !m_statement.fetch() || m_rowsFetched == 0;
        if (block.isLast)
            return;
        block.rows = m_rowsFetched;
        // When only some rows of a block fail, the fetch itself succeeds.
        const auto statuses = std::span(m_rowStatuses).first(block.rows);
        // Raises the error from the statement. `readable` is still 0, so no row of such a block is
        // given out.
        if (std::ranges::count(statuses, SQL_ROW_ERROR) > 0)
            m_statement.check(SQL_ERROR);
        readWholeValues(block);
    } catch (...) {
        block.failure = std::current_exception();
    }
}

// Tells whether the block holds only a part of the value. A text loses room for its terminator: of
// 1024 bytes 1022 are left with two-byte characters, so an indicator of 1022 fits and 1024 does
// not. A negative indicator other than null means that the driver does not know the length.
bool OdbcCursor::isCutShort(const Buffer& buffer, SQLLEN indicator) const
{
    // Without rereading the room is the field's declared length, which is all that a report keeps.
    const std::size_t room = buffer.width - (buffer.cType == SQL_C_WCHAR ? sizeof(wchar_t) : 0);
    return m_rereads && indicator != SQL_NULL_DATA && (indicator < 0 || static_cast<std::size_t>(indicator) > room);
}

// Reads the values that were cut short once more, in full. It has to run before the next fetch,
// while the driver still stands on this block. The values are stored by row and then by column,
// the order in which readVarying takes them.
void OdbcCursor::readWholeValues(Block& block)
{
    block.readable = block.rows;
    if (!m_rereads)
        return;
    // Most blocks hold no value cut short: a column's indicators, side by side, are passed over up to the first row
    // that does, and only from there is each value of each row looked at.
    SQLULEN first = block.rows;
    for (const std::size_t index : m_varyingBuffers) {
        const Buffer& buffer = m_buffers[index];
        const SQLLEN* indicators = block.indicators(buffer);
        // Each column narrows the search for the next: if the first is cut short at row 40, the
        // second is searched only before row 40, and a find at row 12 lowers `first` to 12.
        for (SQLULEN row = 0; row < first; ++row) {
            if (isCutShort(buffer, indicators[row])) {
                first = row;
                break;
            }
        }
    }
    const SQLHSTMT handle = m_statement.handle();
    for (SQLULEN row = first; row < block.rows; ++row) {
        // If a value of this row fails, the rows before it stay readable and the failure follows
        // them.
        block.readable = row;
        for (const std::size_t index : m_varyingBuffers) {
            const Buffer& buffer = m_buffers[index];
            if (!isCutShort(buffer, block.indicators(buffer)[row]))
                continue;
            // SQLSetPos counts the rows of a block from 1.
            m_statement.check(SQLSetPos(handle, row + 1, SQL_POSITION, SQL_LOCK_NO_CHANGE));
            WholeValue& whole = block.wholeValues.emplace_back();
            block.wholeBytes.resize((block.wholeBytes.size() + alignment - 1) / alignment * alignment);
            // An offset and not an address, because wholeBytes may move as it grows.
            whole.offset = block.wholeBytes.size();
            whole.isNull = !m_statement.readWhole(buffer.number, buffer.cType, block.wholeBytes);
            whole.size = block.wholeBytes.size() - whole.offset;
        }
    }
    block.readable = block.rows;
}

// The thread's loop: take a free block, fill it, pass it on. It ends by itself after the last or a
// failed block, and otherwise when the destructor sets m_stopping.
void OdbcCursor::fetchAhead() noexcept
{
    for (;;) {
        Block* block = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_blockFreed.wait(lock, [this] { return m_stopping || !m_free.empty(); });
            if (m_stopping)
                return;
            block = m_free.front();
            m_free.pop_front();
            // Set under the same lock as the test of m_stopping, so the destructor either stops
            // the loop before the fetch or sees that there is one to cancel.
            m_isFetching = true;
        }
        // Filled without the lock, so the reader can go on taking blocks that are ready.
        fill(*block);
        {
            const std::scoped_lock lock(m_mutex);
            m_isFetching = false;
            m_ready.push_back(block);
            m_blockReady.notify();
        }
        // Still sound after the block was passed on: the reader does not change these fields, and
        // only this thread would fill the block again.
        if (block->isLast || block->failure)
            return;
    }
}

// Steps within the block while it has readable rows, then turns to the next one. Before the first
// block there is no current one, and the row is not counted up.
bool OdbcCursor::moveOn()
{
    return (m_current && ++m_rowInBlock < m_current->readable) || takeBlock();
}

bool OdbcCursor::next()
{
    if (!moveOn())
        return false;
    makeRow();
    return true;
}

void OdbcCursor::makeRow()
{
    for (std::size_t index = 0; index < m_buffers.size(); ++index) {
        const Buffer& buffer = m_buffers[index];
        QECell& cell = m_row[buffer.cells.front()];
        // A value cut short, which readInBlock declines, and a row outside block fetching both go
        // through `read`.
        if (!m_fetchesBlocks || !readInBlock(buffer, cell))
            read(index, cell);
        // The column was read once; other cells that want it get a copy, with the same addresses
        // for text and bytes.
        for (std::size_t copy = 1; copy < buffer.cells.size(); ++copy)
            m_row[buffer.cells[copy]] = cell;
    }
}

// Fills just the named cells of the current row, which must lie in a block. A value cut short is
// not fetched from the whole values here, and its cell keeps what it held.
void OdbcCursor::makeCells(std::span<const std::size_t> cells)
{
    for (const std::size_t cell : cells)
        readInBlock(m_buffers[m_bufferOfCell[cell]], m_row[cell]);
}

// Works out once where each cell lies in a block, so that writeRecordCells need not look it up for
// every row. Returns the most bytes that those cells can take in a record.
std::size_t OdbcCursor::planRecordCells(std::span<const std::size_t> cells)
{
    m_recordCells.clear();
    std::size_t most = 0;
    for (const std::size_t cell : cells) {
        const Buffer& buffer = m_buffers[m_bufferOfCell[cell]];
        // For a text 42 bytes wide, with two-byte characters, the room is 40, and the cell counts
        // for its kind and 4 + 2 + 40 bytes. A 64-bit integer has a room of 8 but counts 12, the
        // size of a moment's three numbers.
        const std::size_t room = buffer.width - (buffer.cType == SQL_C_WCHAR ? sizeof(wchar_t) : 0);
        m_recordCells.push_back(
            {buffer.valuesAt, buffer.indicatorsAt, buffer.width, room, buffer.cType, &buffer.column});
        // Its kind, a length and the room to align a text, or a moment's three numbers.
        most += sizeof(QECellKind) + sizeof(std::uint32_t) + sizeof(wchar_t) + std::max(room, 3 * sizeof(std::int32_t));
    }
    return most;
}

// Writes the planned cells of the current row straight from the block, without making QECells, and
// returns the end of what it wrote. planRecordCells must have run, and `at` needs the room that it
// returned. `record` is the start of the record that `at` lies in.
std::byte* OdbcCursor::writeRecordCells(const std::byte* record, std::byte* at) const
{
    const auto put = [&at](const auto& value) {
        std::memcpy(at, &value, sizeof value);
        at += sizeof value;
    };
    const std::byte* const start = m_current->start;
    const SQLULEN row = m_rowInBlock;
    for (const RecordCell& cell : m_recordCells) {
        const SQLLEN indicator = load<SQLLEN>(start + cell.indicatorsAt + row * sizeof(SQLLEN));
        if (indicator == SQL_NULL_DATA) {
            put(QECellKind::null);
            continue;
        }
        const std::byte* const value = start + cell.valuesAt + row * cell.width;
        // A length that is unknown or beyond the room is taken as the room, so no more is copied
        // than the value's place in the block holds.
        const std::size_t size = indicator >= 0 && static_cast<std::size_t>(indicator) <= cell.room
                                     ? static_cast<std::size_t>(indicator)
                                     : cell.room;
        switch (cell.cType) {
        case SQL_C_BIT:
            put(QECellKind::boolean);
            put(std::int64_t{load<SQLCHAR>(value) != 0});
            break;
        case SQL_C_SBIGINT: {
            const auto integer = load<std::int64_t>(value);
            // Checked before anything of the cell is written, as it may throw.
            checkRange(integer, *cell.column);
            put(QECellKind::integer);
            put(integer);
            break;
        }
        case SQL_C_DOUBLE:
            put(QECellKind::real);
            put(load<double>(value));
            break;
        case SQL_C_TYPE_DATE: {
            const std::int32_t day = dayOf(load<SQL_DATE_STRUCT>(value), *cell.column);
            put(QECellKind::date);
            put(day);
            break;
        }
        case SQL_C_TYPE_TIME:
            put(QECellKind::time);
            put(secondOf(load<SQL_TIME_STRUCT>(value)));
            // A time has no milliseconds, but takes the place for them, as a dateTime does after
            // its seconds.
            put(std::int32_t{0});
            break;
        case SQL_C_WCHAR: {
            const std::size_t length = size / sizeof(wchar_t);
            put(QECellKind::text);
            put(static_cast<std::uint32_t>(length));
            // The start of the text is reckoned from the start of the record, and `at` may skip
            // some bytes to reach it.
            at = const_cast<std::byte*>(record) + SortRecordForm::textStart(static_cast<std::size_t>(at - record));
            std::memcpy(at, value, length * sizeof(wchar_t));
            at += length * sizeof(wchar_t);
            break;
        }
        case SQL_C_BINARY:
            put(QECellKind::bytes);
            put(static_cast<std::uint32_t>(size));
            std::memcpy(at, value, size);
            at += size;
            break;
        default: {
            constexpr SQLUINTEGER nanosecondsPerMillisecond = 1000000;
            const auto stamp = load<SQL_TIMESTAMP_STRUCT>(value);
            const std::int32_t day = dayOf(stamp, *cell.column);
            put(QECellKind::dateTime);
            put(day);
            put(secondOf(stamp));
            put(static_cast<std::int32_t>(stamp.fraction / nanosecondsPerMillisecond));
            break;
        }
        }
    }
    return at;
}

std::optional<std::wstring_view> OdbcCursor::textAhead(std::size_t cell, std::size_t rows) const
{
    // Only a text of the block being read, whole in its place.
    if (!m_fetchesBlocks || !m_current || m_rowInBlock + rows >= m_current->readable)
        return std::nullopt;
    const Buffer& buffer = m_buffers[m_bufferOfCell[cell]];
    const SQLLEN indicator = m_current->indicators(buffer)[m_rowInBlock + rows];
    // A null and a length the driver does not know are both negative; a longer value than the room
    // is only partly here. None of them gives a hint.
    if (buffer.cType != SQL_C_WCHAR || indicator < 0 ||
        static_cast<std::size_t>(indicator) > buffer.width - sizeof(wchar_t))
        return std::nullopt;
    return std::wstring_view(
        reinterpret_cast<const wchar_t*>(m_current->values(buffer) + (m_rowInBlock + rows) * buffer.width),
        static_cast<std::size_t>(indicator) / sizeof(wchar_t));
}

bool OdbcCursor::takeBlock()
{
    // The rows before a failure come first; the failure then comes at the row where it was met.
    if (m_current && m_current->failure)
        std::rethrow_exception(m_current->failure);
    // Asked once a block, not once a row.
    if (Cancellation::isRequested())
        throw EngineError{E_ABORT, L"The query was cancelled."};

    m_rowInBlock = 0;
    m_nextWholeValue = 0;
    if (!m_fetchesBlocks) {
        m_current = m_blocks.front().get();
        // Without blocks each row is a block of one, so moveOn comes back here for every row.
        m_current->readable = m_statement.fetch() ? 1 : 0;
        return m_current->readable > 0;
    }

    m_current = m_fetcher.joinable() ? waitForBlock() : fetchHere();
    // With readable rows before it, the failure waits until they are used up and the next call
    // throws it.
    if (m_current->failure && m_current->readable == 0)
        std::rethrow_exception(m_current->failure);
    return m_current->readable > 0;
}

// Fetches on the reader's own thread. The used block goes back first: where there is only one, it
// is the very one that is filled again.
OdbcCursor::Block* OdbcCursor::fetchHere()
{
    if (m_current)
        m_free.push_back(m_current);
    Block* block = m_free.front();
    m_free.pop_front();
    fill(*block);

    // A block that comes short is most likely the last: a small result needs no thread.
    if (m_fetchesAhead && block->rows == m_rowsPerBlock && !block->failure) {
        try {
            // Started only after `fill` is done, so the statement is not used by two threads at
            // once. From then on takeBlock waits for blocks and does not fetch here.
            m_fetcher = std::thread([this] { fetchAhead(); });
        } catch (const std::system_error&) {
            // Without a thread the reader goes on fetching for itself.
        }
    }
    return block;
}

OdbcCursor::Block* OdbcCursor::waitForBlock()
{
    // Before the lock, which a request for cancellation takes while the cancellation's own is held.
    const Cancellation::Interruptible interruptible([this] { interruptWait(); });
    // Declared after `interruptible` and so released before it: the latter's destructor takes the
    // cancellation's lock, which must not happen while this one is held.
    std::unique_lock lock(m_mutex);
    // From here the thread may overwrite the block, and with it the texts and bytes of the last
    // row.
    m_free.push_back(m_current);
    m_blockFreed.notify();
    // The flag is part of the condition, so a request that came before the wait is not missed.
    m_blockReady.wait(lock, [this] { return m_waitInterrupted || !m_ready.empty(); });
    if (m_waitInterrupted)
        throw EngineError{E_ABORT, L"The query was cancelled."};
    Block* block = m_ready.front();
    m_ready.pop_front();
    return block;
}

// Runs on the thread that asks for the cancellation. It only wakes the reader; a fetch still under
// way is broken off by the destructor.
void OdbcCursor::interruptWait()
{
    {
        const std::scoped_lock lock(m_mutex);
        m_waitInterrupted = true;
        m_blockReady.notify();
    }
}

// Reads a cell of the current row from the block. Returns false, with the cell untouched, only for
// a value that was cut short.
bool OdbcCursor::readInBlock(const Buffer& buffer, QECell& cell) const
{
    const SQLLEN indicator = m_current->indicators(buffer)[m_rowInBlock];
    if (indicator == SQL_NULL_DATA) {
        cell.kind = QECellKind::null;
        return true;
    }
    const std::byte* value = m_current->values(buffer) + m_rowInBlock * buffer.width;
    if (!buffer.varies()) {
        readFixed(value, buffer.cType, buffer.column, cell);
        return true;
    }
    if (isCutShort(buffer, indicator))
        return false;
    const bool isText = buffer.cType == SQL_C_WCHAR;
    const std::size_t room = buffer.width - (isText ? sizeof(wchar_t) : 0);
    const std::size_t size =
        indicator >= 0 && static_cast<std::size_t>(indicator) <= room ? static_cast<std::size_t>(indicator) : room;
    cell.kind = isText ? QECellKind::text : QECellKind::bytes;
    cell.bytes = {value, size};
    cell.text = {reinterpret_cast<const wchar_t*>(value), isText ? size / sizeof(wchar_t) : 0};
    return true;
}

// The cell starts as null, so the paths that meet a null can simply return.
void OdbcCursor::read(std::size_t column, QECell& cell)
{
    cell.kind = QECellKind::null;
    const Buffer& buffer = m_buffers[column];
    if (buffer.varies())
        return readVarying(column, cell);

    std::byte* value = m_current->values(buffer) + m_rowInBlock * buffer.width;
    SQLLEN& indicator = m_current->indicators(buffer)[m_rowInBlock];
    // In a block the value and its indicator were bound and are there already; a single row is
    // asked for them now, in the same place.
    if (!m_fetchesBlocks) {
        m_statement.check(SQLGetData(m_statement.handle(), buffer.number, buffer.cType, value,
                                     static_cast<SQLLEN>(buffer.width), &indicator));
    }
    if (indicator != SQL_NULL_DATA)
        readFixed(value, buffer.cType, buffer.column, cell);
}

// Takes a text or bytes from one of three places: the statement itself without blocks, the whole
// values of a block if it was cut short, or else its place in the block.
void OdbcCursor::readVarying(std::size_t column, QECell& cell)
{
    const Buffer& buffer = m_buffers[column];
    const bool isText = buffer.cType == SQL_C_WCHAR;
    std::span<const std::byte> bytes;

    if (!m_fetchesBlocks) {
        m_wholeValue.clear();
        if (!m_statement.readWhole(buffer.number, buffer.cType, m_wholeValue))
            return;
        bytes = m_wholeValue;
    } else if (const SQLLEN indicator = m_current->indicators(buffer)[m_rowInBlock]; isCutShort(buffer, indicator)) {
        // Counted on before the test for null, so the next value cut short finds its own entry.
        // This works because rows and columns are visited in the order in which readWholeValues
        // stored them.
        const WholeValue& whole = m_current->wholeValues[m_nextWholeValue++];
        if (whole.isNull)
            return;
        bytes = std::span(m_current->wholeBytes).subspan(whole.offset, whole.size);
    } else {
        if (indicator == SQL_NULL_DATA)
            return;
        const std::size_t room = buffer.width - (isText ? sizeof(wchar_t) : 0);
        const bool fits = indicator >= 0 && static_cast<std::size_t>(indicator) <= room;
        bytes = {m_current->values(buffer) + m_rowInBlock * buffer.width,
                 fits ? static_cast<std::size_t>(indicator) : room};
    }

    cell.kind = isText ? QECellKind::text : QECellKind::bytes;
    cell.bytes = bytes;
    // The length counts characters, so 10 bytes of two-byte characters give 5; for bytes the text
    // is left empty.
    cell.text = {reinterpret_cast<const wchar_t*>(bytes.data()), isText ? bytes.size() / sizeof(wchar_t) : 0};
}

} // namespace zentyr::qe
