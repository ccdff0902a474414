/*
 * Orders a query's tables so that each can be joined to those before it. arrangeJoins turns the
 * links into edges, drops the branches that lead to no needed table, then starts from a root and
 * keeps adding a table that a link ties to the ones already joined. Tables that no link connects
 * to these start a sequence of their own, without conditions.
 */
#include "companions/queryengine/sql/Joins.h"

#include "companions/queryengine/EngineError.h"

namespace zentyr::qe {
namespace {

struct Edge
{
    IQELink* link;
    IQETable* from;
    IQETable* to;

    bool touches(IQETable* table) const { return from == table || to == table; }
    IQETable* otherThan(IQETable* table) const { return from == table ? to : from; }
};

// Counts tables, not links, so two links between the same pair leave each table with one
// neighbour, and both can be pruned.
std::size_t neighbourCount(const std::vector<Edge>& edges, IQETable* table)
{
    std::vector<IQETable*> neighbours;
    for (const Edge& edge : edges) {
        if (edge.touches(table))
            addOnce(neighbours, edge.otherThan(table));
    }
    return neighbours.size();
}

/// Removes, from the ends inwards, the links to tables that are not needed and lead nowhere else.
void pruneDeadEnds(std::vector<Edge>& edges, const std::vector<IQETable*>& needed)
{
    const auto isDeadEnd = [&](IQETable* table) {
        return !contains(needed, table) && neighbourCount(edges, table) == 1;
    };
    const auto endsDead = [&](const Edge& edge) { return isDeadEnd(edge.from) || isDeadEnd(edge.to); };
    // Each search starts afresh, since an erase invalidates the iterator and can make a new dead
    // end: with only A needed in A-B-C, the link to C goes first and then the one to B.
    for (auto edge = edges.begin(); (edge = std::ranges::find_if(edges, endsDead)) != edges.end();)
        edges.erase(edge);
}

/// The table from which to join everything that is linked with `member`.
IQETable* rootOf(const std::vector<Edge>& edges, IQETable* member)
{
    std::vector<IQETable*> group{member};
    // The group grows while the loop runs, until it holds everything that can be reached.
    for (std::size_t index = 0; index < group.size(); ++index) {
        for (const Edge& edge : edges) {
            if (edge.touches(group[index]))
                addOnce(group, edge.otherThan(group[index]));
        }
    }
    // Prefers a table that no link points to, so that joins run forwards. In a ring of links there
    // may be none, and the given table serves.
    for (const Edge& edge : edges) {
        if (contains(group, edge.from) && std::ranges::find(edges, edge.from, &Edge::to) == edges.end())
            return edge.from;
    }
    return member;
}

QEJoin kindOf(QEJoin join, bool backwards)
{
    if (join == QEJoin::inner || join == QEJoin::fullOuter)
        return join;
    // Seen from the other end, left and right swap: for a left join taken backwards, false != true
    // gives a right one. A kind that is neither, such as a lookup, counts as left.
    return (join == QEJoin::rightOuter) != backwards ? QEJoin::rightOuter : QEJoin::leftOuter;
}

} // namespace

std::vector<Join> arrangeJoins(std::vector<IQETable*> needed, std::span<const ComPtr<IQELink>> links)
{
    std::vector<Edge> edges;
    for (const auto& link : links)
        edges.push_back({link.get(), link->fromField()->table(), link->toField()->table()});
    pruneDeadEnds(edges, needed);

    std::vector<Join> joins;
    const auto isJoined = [&](IQETable* table) { return std::ranges::find(joins, table, &Join::table) != joins.end(); };
    // Holds for a link with exactly one end joined. Once both ends are, the link has given its
    // condition and is not found again.
    const auto leadsOn = [&](const Edge& edge) { return isJoined(edge.from) != isJoined(edge.to); };

    for (IQETable* table : needed) {
        if (!isJoined(table))
            joins.push_back({rootOf(edges, table)});

        for (auto next = edges.begin(); (next = std::ranges::find_if(edges, leadsOn)) != edges.end();) {
            const bool backwards = isJoined(next->to);
            Join join{backwards ? next->from : next->to, kindOf(next->link->join(), backwards)};
            // Gathers every link between the new table and the joined ones, so the link that
            // closes a ring is not lost. The kind of join comes from the first link alone. The two
            // sides keep the link's own direction, because a comparison such as "less" depends on
            // it.
            for (const Edge& edge : edges) {
                if (edge.touches(join.table) && isJoined(edge.otherThan(join.table))) {
                    join.conditions.push_back({own<TermSource>(edge.link->fromField()).term(), edge.link->comparison(),
                                               own<TermSource>(edge.link->toField()).term()});
                }
            }
            joins.push_back(std::move(join));
        }
    }
    return joins;
}

} // namespace zentyr::qe
