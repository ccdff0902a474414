// The query engine's queries and rowsets. QueryEngine.h has the rules of the interface.
//
// A query compares as reports do: texts by the user's locale and without their trailing blanks, date-times to the
// second, nulls before everything else. What a server cannot do that way the engine does itself, on the rows as they
// arrive, so the answer is the same for every database.
#pragma once

#include "interfaces/QueryEngineSchema.h"
#include "interfaces/QueryEngineTypes.h"

namespace zentyr {

/// With several operands, the positive tests hold when one operand fits and the negative tests when none does.
enum class QEOperator : std::int32_t {
    equal = 1, ///< or, for a range, within it
    notEqual = 2,
    less = 3,
    greaterOrEqual = 4,
    greater = 5,
    lessOrEqual = 6,
    like = 7, ///< "*" is any run of characters, "?" any one, and "\" makes the next one plain
    notLike = 8,
    startsWith = 9,
    notStartsWith = 10,
    isNull = 11,
    isNotNull = 12,
};

enum class QEJunction : std::int32_t { all = 1, any = 2 };

/// A selection, or a part of one. IQueryEngine makes them, and they never change.
struct IQEFilter : IUnknown
{};

enum class QESortDirection : std::int32_t { ascending, descending };

/// A group of the report, with the summary that ranks its groups. The engine joins the tables of both and still
/// returns every group: the report's totals and its "others" group need those that miss the cut.
struct QEGroup
{
    IQEField* field = nullptr;
    IQESummary* rankedBy = nullptr;
    QESortDirection direction = QESortDirection::ascending;
    std::int32_t groupsToKeep = -1; ///< -1 for all
};

struct QEQueryOptions
{
    /// Whether texts that differ only in case are equal.
    bool ignoreCase = false;

    /// Set when the report reads a null as its type's default. Conditions then let nulls through for it to judge.
    bool nullsReadAsDefaults = false;

    /// `execute` answers at once and the query runs on a thread of the engine: see IQERowset::isExecuting.
    bool asynchronous = false;

    /// 0 for no limit.
    std::uint32_t maximumRows = 0;

    /// Clauses that the user edited in the query's SQL text, without their keywords; empty for none. They need all
    /// tables on one connection. The first replaces the joins, the second holds beside the selection, and the third
    /// orders what the sort fields leave tied.
    std::wstring_view fromClause = {};
    std::wstring_view whereClause = {};
    std::wstring_view orderByClause = {};
};

/// The rows of a query, read forwards once. Its columns are the query's result fields, in order.
struct IQERowset : IUnknown
{
    /// Whether an asynchronous query has yet to reach its first row; it waits a moment first, so that quick queries
    /// need no polling. When the query failed, this gives the failure. Until then only `cancel` may be called.
    virtual HRESULT isExecuting(bool& executing) = 0;

    /// Stops the query. The rowset is then at its end.
    virtual void cancel() = 0;

    /// A new rowset stands on its first row, or at its end when there is none. A failed move ends it.
    virtual bool atEnd() = 0;
    virtual HRESULT moveNext() = 0;

    /// The current row, one cell a column, valid until the next move; empty at the end. Reading it cannot fail.
    virtual std::span<const QECell> row() = 0;

    /// One cell as an automation value, in `value`, which must be initialised: VT_NULL, VT_BOOL, VT_I4, VT_DECIMAL
    /// (wide integers and short decimals), VT_R8, VT_DATE, VT_BSTR or an array of bytes. Slower than `row`.
    virtual HRESULT getValue(std::size_t column, VARIANT& value) = 0;

    /// The number of rows once the end was reached, -1 before.
    virtual std::int64_t rowCount() = 0;

    virtual std::size_t columnCount() = 0;
    virtual IQEField* columnField(std::size_t column) = 0;

    /// The column that holds `field`, or a summary or expression equal to it; -1 when there is none.
    virtual std::ptrdiff_t findColumn(IQEField* field) = 0;

    /// The first column with that long name, else the first with that name; -1 when there is none.
    virtual std::ptrdiff_t findColumnByName(std::wstring_view name) = 0;

    /// Writes the remaining rows to an XML file, for diagnosis, and runs the query again to stand on its first row.
    virtual HRESULT saveXml(std::wstring_view path) = 0;
};

/// What to read. Its fields are fields of tables, expressions or summaries.
///
/// It reads the tables whose fields it mentions and those that link them to each other; a link to a table of which
/// nothing is used is left out. Tables that no link connects give every combination of their rows.
struct IQEQuery : IUnknown
{
    virtual HRESULT setOptions(const QEQueryOptions& options) = 0;

    virtual HRESULT addResultField(IQEField* field) = 0;
    virtual std::size_t resultFieldCount() = 0;

    virtual HRESULT addSortField(IQEField* field, QESortDirection direction) = 0;

    /// With a group field or a summary the query gives one row for each group; result and sort fields that are not
    /// summaries then count as group fields too.
    virtual HRESULT addGroupField(IQEField* field) = 0;

    /// Joins the field's table without reading the field, so that a summary covers the same rows as the details.
    virtual HRESULT addUsedField(IQEField* field) = 0;

    /// Tables join in the order of their links, starting from one that no link leads to.
    virtual HRESULT addLink(IQELink* link) = 0;

    virtual HRESULT addGroup(const QEGroup& group) = 0;

    /// Null for none.
    virtual HRESULT setSelection(IQEFilter* filter) = 0;

    virtual void setDistinct(bool distinct) = 0;

    /// For this query alone; the forms are those of IQEParameter::setValue.
    virtual HRESULT setParameterValue(IQEParameter* parameter, const VARIANT& value) = 0;

    /// The statements that go to the databases, each on one line but for a command's own line breaks, with the values
    /// written out for the reader. They last until the next call. Needs the connections open.
    virtual HRESULT getSqlText(std::span<const wchar_t* const>& statements) = 0;

    /// Fails with logonFailed when a connection is not open or turns out to be lost, with columnsMissing, and with
    /// rowsetFailed when the database refuses the query for another reason.
    virtual HRESULT execute(IQERowset** rowset) = 0;

    /// Describes the query in an XML file, for diagnosis.
    virtual HRESULT saveXml(std::wstring_view path) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IQEFilter, 0x6D1C7A30, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQERowset, 0x6D1C7A31, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQEQuery, 0x6D1C7A32, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
