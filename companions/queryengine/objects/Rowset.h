// Rowset runs a plan and walks its cursor. An asynchronous one reaches its first row on a thread of its own, which
// touches nothing but the plan.
#pragma once

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/objects/BackgroundStart.h"
#include "companions/queryengine/sql/Plan.h"
#include "companions/queryengine/sql/Term.h"
#include "interfaces/QueryEngineQuery.h"

namespace zentyr::qe {

class Rowset final : public ComObject<IQERowset>
{
public:
    Rowset(Plan plan, std::vector<ComPtr<IQEField>> fields, std::vector<Term> terms, std::uint32_t maximumRows);

    void start(bool asynchronous);

    HRESULT isExecuting(bool& executing) override;
    void cancel() override;
    bool atEnd() override { return !m_cursor; }
    HRESULT moveNext() override;
    std::span<const QECell> row() override { return m_cursor ? m_cursor->row() : std::span<const QECell>(); }
    HRESULT getValue(std::size_t column, VARIANT& value) override;
    std::int64_t rowCount() override { return m_cursor || m_pending ? -1 : m_rowsRead; }
    std::size_t columnCount() override { return m_fields.size(); }
    IQEField* columnField(std::size_t column) override;
    std::ptrdiff_t findColumn(IQEField* field) override;
    std::ptrdiff_t findColumnByName(std::wstring_view name) override;
    HRESULT saveXml(std::wstring_view path) override;

private:
    /// A cursor on its first row; null when there is none.
    std::unique_ptr<Cursor> reachFirstRow() const;

    void takeCursor(std::unique_ptr<Cursor> cursor);
    void takePendingIfEnded();
    void advance();

    const Plan m_plan;
    const std::vector<ComPtr<IQEField>> m_fields;
    const std::vector<Term> m_terms;
    const std::uint32_t m_maximumRows;

    /// Let go of at the end, so that the database is not held for as long as the rowset.
    std::unique_ptr<Cursor> m_cursor;

    std::int64_t m_rowsRead = 0;
    std::unique_ptr<BackgroundStart> m_pending;
};

} // namespace zentyr::qe
