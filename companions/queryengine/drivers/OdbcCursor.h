// OdbcCursor reads a result in blocks of rows. A value too long for its place in the block is read again, whole; with a
// driver that cannot do that, a result with long columns is read row by row.
#pragma once

#include "companions/queryengine/drivers/OdbcStatement.h"

namespace zentyr::qe {

class OdbcCursor final : public Cursor
{
public:
    OdbcCursor(const std::shared_ptr<OdbcDatabase>& database, const Request& request);

    bool next() override;

private:
    /// One column of the result, with its values for a block of rows.
    struct Buffer
    {
        Column column = {};
        SQLUSMALLINT number = 0;
        SQLSMALLINT cType = 0;
        std::size_t width = 0;
        std::vector<std::byte> values = {};
        std::vector<SQLLEN> indicators = {};
        std::vector<std::byte> wholeValue = {};

        /// The cells of the row that show this column.
        std::vector<std::size_t> cells = {};

        bool varies() const { return cType == SQL_C_WCHAR || cType == SQL_C_BINARY; }
    };

    static Buffer bufferFor(const Column& column, std::size_t position);
    void bindBlock();
    bool fetch();
    void read(Buffer& buffer, QECell& cell);
    void readVarying(Buffer& buffer, QECell& cell);

    /// In the order of the result, which is the only order in which some drivers give values.
    std::vector<Buffer> m_buffers;

    bool m_fetchesBlocks = true;
    bool m_rereads;
    SQLULEN m_rowsInBlock = 0;
    SQLULEN m_rowInBlock = 0;
    std::vector<SQLUSMALLINT> m_rowStatuses;

    /// Last, so that the driver lets go of the buffers before they are freed.
    OdbcStatement m_statement;
};

} // namespace zentyr::qe
