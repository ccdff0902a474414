// The order in which links go to the query engine, for drivers that care.
#pragma once

#include "database/engine/QELinkRef.h"

namespace zentyr {

struct LinkOrderingOptions
{
    bool applyInnerJoinsFirst = false;
    bool sortByJoinType = false;
    bool sortByLevel = false;

    bool any() const { return applyInnerJoinsFirst || sortByJoinType || sortByLevel; }
};

/// Those of the first connection that has any.
LinkOrderingOptions getLinkOrderingOptions(std::span<const QEPropertyBagRef> connections);

/// Whether a link joins the two tables, from the first to the second or, unless `directed`, either way. An empty table
/// stands for any.
bool areTablesLinked(std::span<const QELinkRef> links, const QEObjectRef& first, const QEObjectRef& second,
                     bool directed);
/// How many sets of tables the links join; a table without links is a set of its own.
std::size_t countTableGroups(std::span<const QEObjectRef> tables, std::span<const QELinkRef> links);

/// Chains the links so that each starts from a table that is already joined, then sorts them as the options say. The
/// two sorts together are not supported.
Status sortLinks(std::vector<QELinkRef>& links, LinkOrderingOptions options);

} // namespace zentyr
