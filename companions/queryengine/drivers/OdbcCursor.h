// OdbcCursor reads a result in blocks of rows. Once a whole block has come, a thread of its own fetches the blocks that
// follow, ahead of the reader (unless the request asks otherwise), so that the driver and the server fill the next
// block while the engine reads the one before; from then on that thread makes every call into the driver on the
// statement. A value too long for its place in the block is read again, whole, right after its block's fetch, into
// storage that travels with the block. With a driver that cannot read a value again, a result with long columns is read
// row by row, by the reader.
#pragma once

#include "companions/queryengine/HandOver.h"
#include "companions/queryengine/drivers/OdbcStatement.h"

#include <deque>
#include <exception>
#include <thread>

namespace zentyr::qe {

class OdbcCursor final : public Cursor
{
public:
    OdbcCursor(const std::shared_ptr<OdbcDatabase>& database, const Request& request);
    OdbcCursor(const OdbcCursor&) = delete;

    /// Stops the thread that fetches ahead, and waits for it, before the statement and the blocks go.
    ~OdbcCursor() override;

    bool next() override;
    std::optional<std::wstring_view> textAhead(std::size_t cell, std::size_t rows) const override;

    // For the engine's sort, which writes its records straight from the block rather than from the row's cells.

    /// Moves to the first or the next row, as next does, but makes none of its cells.
    bool moveOn();
    /// Makes every cell of the row that moveOn moved to, as next does.
    void makeRow();
    /// Whether the values of the row lie whole in its block, so that makeCells and writeRecordCells can read them;
    /// else only makeRow can. Never so where the rows are read one by one.
    bool rowLiesInBlock() const { return m_fetchesBlocks && m_current->wholeValues.empty(); }
    /// Makes only the cells given of a row that lies in its block.
    void makeCells(std::span<const std::size_t> cells);
    /// Readies writeRecordCells for these cells of each row, in turn, and gives the most bytes that they take.
    std::size_t planRecordCells(std::span<const std::size_t> cells);
    /// Writes the planned cells of a row that lies in its block at `at` of a sort's record that starts at `record`,
    /// the same bytes as SortRecordForm writes for the cells that next makes, with the same failures; gives where
    /// they end.
    std::byte* writeRecordCells(const std::byte* record, std::byte* at) const;

private:
    /// One column of the result.
    struct Buffer
    {
        Column column = {};
        SQLUSMALLINT number = 0;
        SQLSMALLINT cType = 0;
        std::size_t width = 0;

        /// The cells of the row that show this column.
        std::vector<std::size_t> cells = {};

        /// Where its values and their indicators lie within each block.
        std::size_t valuesAt = 0;
        std::size_t indicatorsAt = 0;

        bool varies() const { return cType == SQL_C_WCHAR || cType == SQL_C_BINARY; }
    };

    /// A value read again, whole, within its block's `wholeBytes`.
    struct WholeValue
    {
        std::size_t offset = 0;
        std::size_t size = 0;
        bool isNull = false;
    };

    /// The values of a block of rows, a column's side by side, and what the fetch of the block met.
    struct Block
    {
        /// Each block lies at its own distance from the first, to which the columns are bound.
        std::byte* start = nullptr;
        SQLULEN bindOffset = 0;
        SQLULEN rows = 0;

        /// The values cut short in the block, in the order in which the reader meets them.
        std::vector<WholeValue> wholeValues;
        std::vector<std::byte> wholeBytes;

        /// The rows that the reader gets before `failure`, or before the end when there is none.
        SQLULEN readable = 0;
        std::exception_ptr failure;
        bool isLast = false;

        std::byte* values(const Buffer& buffer) const { return start + buffer.valuesAt; }
        SQLLEN* indicators(const Buffer& buffer) const
        {
            return reinterpret_cast<SQLLEN*>(start + buffer.indicatorsAt);
        }
    };

    static Buffer bufferFor(const Column& column, std::size_t position);
    void makeBlocks(std::size_t rows);
    void bind(const Block& block);

    // The fetches, by the reader until a block comes full, then by the thread that fetches ahead.

    void fill(Block& block);
    void readWholeValues(Block& block);
    bool isCutShort(const Buffer& buffer, SQLLEN indicator) const;
    void fetchAhead() noexcept;

    // The reader.

    bool takeBlock();
    Block* fetchHere();
    Block* waitForBlock();
    void interruptWait();
    /// The cell of a value that lies whole in the current block, where most values of a result lie; false for one
    /// read again, which `read` finds.
    bool readInBlock(const Buffer& buffer, QECell& cell) const;
    void read(std::size_t column, QECell& cell);
    void readVarying(std::size_t column, QECell& cell);

    /// In the order of the result, which is the only order in which some drivers give values.
    std::vector<Buffer> m_buffers;
    /// A cell that writeRecordCells writes, as the blocks hold it.
    struct RecordCell
    {
        std::size_t valuesAt = 0;
        std::size_t indicatorsAt = 0;
        std::size_t width = 0;
        /// The bytes of a text's or bytes' room in the block.
        std::size_t room = 0;
        SQLSMALLINT cType = 0;
        const Column* column = nullptr;
    };
    std::vector<RecordCell> m_recordCells;

    /// Those of them whose values vary in length: texts and bytes.
    std::vector<std::size_t> m_varyingBuffers;
    /// The buffer that shows each cell of the row.
    std::vector<std::size_t> m_bufferOfCell;

    bool m_fetchesBlocks = true;
    bool m_fetchesAhead;
    bool m_rereads;
    SQLULEN m_rowsPerBlock = 1;

    /// Every block, whoever holds it, and the memory of all of them. Row by row, there is one, of one row.
    std::vector<std::unique_ptr<Block>> m_blocks;
    std::vector<std::byte> m_blockBytes;
    std::vector<std::byte> m_wholeValue;

    /// What the driver writes at each fetch, whichever block it fills.
    bool m_bindsByOffset = false;
    SQLULEN m_bindOffset = 0;
    SQLULEN m_rowsFetched = 0;
    std::vector<SQLUSMALLINT> m_rowStatuses;

    /// The reader's.
    Block* m_current = nullptr;
    SQLULEN m_rowInBlock = 0;
    std::size_t m_nextWholeValue = 0;

    /// Between the reader and the thread that fetches ahead.
    HandOverLock m_mutex;
    HandOverSignal m_blockFreed;
    HandOverSignal m_blockReady;
    std::deque<Block*> m_free;
    std::deque<Block*> m_ready;
    bool m_isFetching = false;
    bool m_stopping = false;
    bool m_waitInterrupted = false;
    std::thread m_fetcher;

    /// Last, so that the driver lets go of the blocks before they are freed.
    OdbcStatement m_statement;
};

} // namespace zentyr::qe
