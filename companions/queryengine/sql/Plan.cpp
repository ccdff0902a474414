/*
 * Runs a finished plan and hands back one cursor over its result. With neither an ordering nor a
 * finishing statement, the first source's cursor is that result. Otherwise the rows go through the
 * engine's own sort, or into a scratch SQLite database where the finishing statement reads them
 * under the staged names.
 */
#include "companions/queryengine/sql/Plan.h"

#include "companions/queryengine/drivers/SqliteDatabase.h"
#include "companions/queryengine/sql/Relay.h"
#include "companions/queryengine/sql/SortingCursor.h"

namespace zentyr::qe {
namespace {

/// Reads the finishing statement. A lone source streams through it; several are first copied, because a join reads its
/// tables more than once.
class FinishingCursor final : public Cursor
{
public:
    // The staged names must exist before the finishing statement is opened on them, so the sources
    // are relayed or copied first.
    explicit FinishingCursor(const Plan& plan) : Cursor(plan.finish->columns.size())
    {
        if (plan.sources.size() == 1) {
            relay(plan.sources.front(), stagedTableName(0));
        } else {
            for (std::size_t index = 0; index < plan.sources.size(); ++index)
                copy(plan.sources[index], stagedTableName(index));
        }
        m_cursor = m_scratch->open(*plan.finish);
    }

    bool next() override
    {
        // Stepping the statement pulls rows from a lone source, so it runs within that source's
        // relay, as the INSERT in copy does.
        const bool found = m_relays.back()->relaying([&] { return m_cursor->next(); });
        std::ranges::copy(m_cursor->row(), m_row.begin());
        return found;
    }

private:
    Relay& relay(const Plan::Source& source, const std::wstring& name)
    {
        return *m_relays.emplace_back(std::make_unique<Relay>(*m_scratch, name, source.database->open(source.request)));
    }

    void copy(const Plan::Source& source, const std::wstring& name)
    {
        // Typed, so that a number joins with its digits; trimmed, so that a padded text joins with a plain one.
        std::wstring declarations;
        std::wstring values;
        // For a number followed by a text, declarations becomes "c0 NUMERIC, c1 TEXT" and values
        // becomes "c0, report_text(c1)". Other families are declared without a type.
        for (std::size_t index = 0; index < source.request.columns.size(); ++index) {
            const Family family = source.request.columns[index].family();
            const std::wstring column = stagedColumnName(index);
            const wchar_t* comma = index > 0 ? L", " : L"";
            declarations += comma + column +
                            (family == Family::number ? L" NUMERIC"
                             : family == Family::text ? L" TEXT"
                                                      : L"");
            values += comma + (family == Family::text ? L"report_text(" + column + L')' : column);
        }
        m_scratch->execute(L"CREATE TABLE " + name + L'(' + declarations + L')');
        // The relay needs a second name, such as source0_rows, because the table itself has taken
        // source0.
        relay(source, name + L"_rows").relaying([&] {
            m_scratch->execute(L"INSERT INTO " + name + L" SELECT " + values + L" FROM " + name + L"_rows");
        });
    }

    // The relays outlive the database that knows them, and it the statement.
    std::vector<std::unique_ptr<Relay>> m_relays;
    std::shared_ptr<SqliteDatabase> m_scratch = SqliteDatabase::openScratch();
    std::unique_ptr<Cursor> m_cursor;
};

} // namespace

std::unique_ptr<Cursor> Plan::run() const
{
    // Tested before finish, because a plan with an ordering has its finishing statement set as
    // well.
    if (ordering) {
        Request request = sources.front().request;
        // Changed in a copy, so that running the plan leaves its own request as it was.
        request.fetchesAhead = false;
        return std::make_unique<SortingCursor>(sources.front().database->open(request), *ordering);
    }
    if (finish)
        return std::make_unique<FinishingCursor>(*this);
    return sources.front().database->open(sources.front().request);
}

std::wstring stagedTableName(std::size_t source)
{
    return L"source" + std::to_wstring(source);
}

std::wstring stagedColumnName(std::size_t column)
{
    return L'c' + std::to_wstring(column);
}

} // namespace zentyr::qe
