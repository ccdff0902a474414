// Turns links, which come in any order and direction, into a FROM clause's sequence of joins.
#pragma once

#include "companions/queryengine/sql/Term.h"

namespace zentyr::qe {

struct JoinCondition
{
    Term from;
    QELinkComparison comparison;
    Term to;
};

/// A table, and how it joins those before it. Without conditions it is the first, or joins every row with every row.
struct Join
{
    IQETable* table = nullptr;
    QEJoin kind = QEJoin::inner; ///< never a lookup
    std::vector<JoinCondition> conditions = {};
};

/// Joins the `needed` tables and those that link them to each other.
std::vector<Join> arrangeJoins(std::vector<IQETable*> needed, std::span<const ComPtr<IQELink>> links);

} // namespace zentyr::qe
