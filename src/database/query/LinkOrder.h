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

/// Chains the links so that each starts from a table that is already joined, then sorts them as the options say. The
/// two sorts together are not supported.
Status sortLinks(std::vector<QELinkRef>& links, LinkOrderingOptions options);

} // namespace zentyr
