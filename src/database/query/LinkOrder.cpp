/*
 * Puts table links into an order that a driver can join one after another, and answers questions
 * about which tables are linked. sortLinks first has buildChain string the links together, then
 * either regroups them breadth first or separates inner joins from the others. The options come
 * from the capabilities of the connections. The link list is replaced only on success.
 */
#include "database/query/LinkOrder.h"

#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <ranges>

namespace zentyr {
namespace {

using Links = std::vector<QELinkRef>;

bool isInner(const QELinkRef& link)
{
    return link.getJoinKind() == QEJoin::inner;
}

auto startsAt(QEObjectRef table)
{
    return [table](const QELinkRef& link) { return link.getFirstTable() == table; };
}

// Gives the position in the chain before which the link belongs, trying the closest relation
// first. The iterator is good for one insertion, so buildChain asks again for each link.
std::optional<Links::iterator> findPlaceInChain(Links& chain, const QELinkRef& link, bool innerJoinsFirst)
{
    const QEObjectRef from = link.getFirstTable();
    const QEObjectRef to = link.getSecondTable();
    const auto end = chain.end();

    const auto isSamePair = [&](const QELinkRef& each) {
        return each.getFirstTable() == from && each.getSecondTable() == to;
    };
    // A further link between the same two tables goes behind those already there, which keeps the
    // pair's links together.
    if (const auto found = std::ranges::find_if(chain, isSamePair); found != end)
        return std::find_if_not(found, end, isSamePair);

    if (const auto found = std::ranges::find_if(chain, startsAt(from)); found != end) {
        const auto runEnd = std::find_if_not(found, end, startsAt(from));
        // With inner joins first, a chain of A-B inner and A-C outer takes an inner A-D between
        // the two; otherwise A-D goes last.
        return innerJoinsFirst && isInner(link) ? std::find_if_not(found, runEnd, isInner) : runEnd;
    }
    // The link starts where a chained link ends. It goes behind the siblings of that link: B-D
    // added to A-B, A-C gives A-B, A-C, B-D.
    if (const auto found = std::ranges::find(chain, from, &QELinkRef::getSecondTable); found != end)
        return std::find_if_not(found, end, startsAt(found->getFirstTable()));
    // The link leads to a table from which the chain goes on, so it must come before that part:
    // A-B goes ahead of B-C.
    if (const auto found = std::ranges::find_if(chain, startsAt(to)); found != end)
        return found;
    // Links that merely end at the same table, such as A-C and B-C, get no place by each other.
    return std::nullopt;
}

Links buildChain(Links pending, bool innerJoinsFirst)
{
    Links chain;
    bool hasMoved = false;
    while (!pending.empty()) {
        // If the last pass placed nothing, the next pending link starts a new stretch at the
        // front: A-B and C-D come out as C-D, A-B. If something was placed, another pass follows
        // first, since it may have made room for links that were skipped. Either way pending
        // shrinks, so the loop ends.
        if (!std::exchange(hasMoved, false)) {
            chain.insert(chain.begin(), pending.front());
            pending.erase(pending.begin());
        }
        for (auto link = pending.begin(); link != pending.end();) {
            if (const auto place = findPlaceInChain(chain, *link, innerJoinsFirst)) {
                chain.insert(*place, *link);
                link = pending.erase(link);
                hasMoved = true;
            } else {
                ++link;
            }
        }
    }
    return chain;
}

/// Among the links from one table, inner joins come first, and among them those on equality.
void insertInnerJoin(Links& result, const QELinkRef& link)
{
    const auto isEquality = [](const QELinkRef& each) { return each.getComparison() == QELinkComparison::equal; };
    const auto staysBefore = [&](const QELinkRef& each) {
        return each.getFirstTable() != link.getFirstTable() ||
               (isInner(each) && (isEquality(each) || !isEquality(link)));
    };
    // Searches from the back for the last link that may stay ahead and inserts right after it, or
    // at the very front if there is none. An inner equality link from A thus passes both an outer
    // join and an inner "less than" join from A, but not a link from another table.
    result.insert(std::find_if(result.rbegin(), result.rend(), staysBefore).base(), link);
}

/// Breadth first.
Links sortByLevel(Links remaining, bool innerJoinsFirst)
{
    Links result;
    const auto takeLinksFrom = [&](const QEObjectRef& table) {
        for (const QELinkRef& link : remaining | std::views::filter(startsAt(table))) {
            if (innerJoinsFirst && isInner(link))
                insertInnerJoin(result, link);
            else
                result.push_back(link);
        }
        std::erase_if(remaining, startsAt(table));
    };
    // The result doubles as the queue: `next` walks over placed links and fetches those that start
    // at their second tables. When the queue runs dry, the first remaining link opens another
    // group. Fetched links leave `remaining`, so cycles end too. As a table's links are taken in
    // one go, insertInnerJoin cannot put one before `next`.
    for (std::size_t next = 0; !remaining.empty();)
        takeLinksFrom(next < result.size() ? result[next++].getSecondTable() : remaining.front().getFirstTable());
    return result;
}

} // namespace

LinkOrderingOptions getLinkOrderingOptions(std::span<const QEPropertyBagRef> connections)
{
    for (const QEPropertyBagRef& connection : connections) {
        const LinkOrderingOptions options{connection.hasCapability(L"Apply Inner Joins First"),
                                          connection.hasCapability(L"Sort Links By Join Type"),
                                          connection.hasCapability(L"Sort Links By Level")};
        if (options.any())
            return options;
    }
    return {};
}

bool areTablesLinked(std::span<const QELinkRef> links, const QEObjectRef& first, const QEObjectRef& second,
                     bool directed)
{
    const auto isEnd = [](const QEObjectRef& end, const QEObjectRef& table) { return !table || end == table; };
    // With an empty second table and `directed` set, this tells whether a link starts at the first
    // table.
    return std::ranges::any_of(links, [&](const QELinkRef& link) {
        const QEObjectRef from = link.getFirstTable();
        const QEObjectRef to = link.getSecondTable();
        return (isEnd(from, first) && isEnd(to, second)) || (!directed && isEnd(from, second) && isEnd(to, first));
    });
}

std::size_t countTableGroups(std::span<const QEObjectRef> tables, std::span<const QELinkRef> links)
{
    std::vector<bool> isGrouped(tables.size());
    std::size_t groups = 0;
    for (std::size_t start = 0; start < tables.size(); ++start) {
        if (isGrouped[start])
            continue;
        ++groups;
        isGrouped[start] = true;
        // Each table that joins the group brings those that are linked to it.
        std::vector<std::size_t> group{start};
        for (std::size_t next = 0; next < group.size(); ++next) {
            for (std::size_t other = 0; other < tables.size(); ++other) {
                // Direction does not matter here: tables A, B, C, D with links A-B and C-B make
                // two groups, {A, B, C} and {D}. A table that is linked but not listed does not
                // connect two others.
                if (!isGrouped[other] && areTablesLinked(links, tables[group[next]], tables[other], false)) {
                    isGrouped[other] = true;
                    group.push_back(other);
                }
            }
        }
    }
    return groups;
}

Status sortLinks(Links& links, LinkOrderingOptions options)
{
    if (options.sortByJoinType && options.sortByLevel)
        return reportError(Status::notSupported);

    Links chain = buildChain(links, options.applyInnerJoinsFirst);
    if (options.sortByLevel) {
        chain = sortByLevel(std::move(chain), options.applyInnerJoinsFirst);
    } else if (options.sortByJoinType) {
        // The inner joins keep the order that they came in.
        std::erase_if(chain, isInner);
        std::erase_if(links, std::not_fn(isInner));
        // For A-B inner, B-C outer, C-D inner this gives A-B, C-D, B-C with inner joins first, and
        // B-C, A-B, C-D without. The outer joins keep their order from the chain.
        chain.insert(options.applyInnerJoinsFirst ? chain.begin() : chain.end(), links.begin(), links.end());
    }
    links = std::move(chain);
    return Status::ok;
}

} // namespace zentyr
