/*
 * Decides whether the links connect all tables by merging the two ends of each link in a
 * disjoint-set forest and then comparing roots. Tables are handled by their index in the
 * database's list.
 */
#include "ui/wizard/LinkStartingPoints.h"

#include "database/DBDatabaseDefinition.h"

#include <numeric>
#include <vector>

namespace zentyr::ui {
namespace {

/// The groups of tables joined so far, as a forest of indexes into the table list.
class TableGroups
{
public:
    explicit TableGroups(std::size_t count) : m_parent(count) { std::iota(m_parent.begin(), m_parent.end(), 0); }

    std::size_t root(std::size_t table)
    {
        // A root is its own parent. Each step also points the table at its grandparent, which
        // shortens later walks without changing any root.
        while (m_parent[table] != table)
            table = m_parent[table] = m_parent[m_parent[table]];
        return table;
    }
    void join(std::size_t a, std::size_t b) { m_parent[root(a)] = root(b); }

private:
    std::vector<std::size_t> m_parent;
};

std::size_t indexOf(const std::vector<QEObjectRef>& tables, const QEObjectRef& table)
{
    for (std::size_t index = 0; index < tables.size(); ++index)
        if (tables[index] == table)
            return index;
    return tables.size();
}

} // namespace

bool hasSeveralStartingPoints(const DBDatabaseDefinition& database)
{
    const std::vector<QEObjectRef>& tables = database.getTables();
    if (tables.size() < 2)
        return false;
    TableGroups groups(tables.size());
    for (const QELinkRef& link : database.getLinks()) {
        const std::size_t from = indexOf(tables, link.getFirstTable());
        const std::size_t to = indexOf(tables, link.getSecondTable());
        // An end that is not in the list comes back as the list's size, which would index past the
        // forest.
        if (from < tables.size() && to < tables.size())
            groups.join(from, to);
    }
    const std::size_t first = groups.root(0);
    // With tables A, B, C and one link A-B, the parents are 1, 1, 2; C's root 2 differs from A's
    // root 1, so the answer is true.
    for (std::size_t index = 1; index < tables.size(); ++index)
        if (groups.root(index) != first)
            return true;
    return false;
}

} // namespace zentyr::ui
