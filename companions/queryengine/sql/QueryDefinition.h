// QueryDefinition is everything that a caller has asked of a query.
#pragma once

#include "companions/queryengine/sql/Selection.h"

namespace zentyr::qe {

struct SortKey
{
    Term term;
    QESortDirection direction;
};

/// See QEQueryOptions.
struct EditedClauses
{
    std::wstring from;
    std::wstring where;
    std::wstring orderBy;

    // An empty clause counts as not edited, so a clause edited down to nothing reads the same as
    // one left alone.
    bool any() const { return !from.empty() || !where.empty() || !orderBy.empty(); }
};

using ParameterValues = std::vector<std::pair<ComPtr<IQEParameter>, Variant>>;

struct QueryDefinition
{
    std::vector<Term> results;
    std::vector<SortKey> sorts;
    std::vector<Term> groups;
    std::vector<Term> used;
    std::vector<ComPtr<IQELink>> links;
    // Left as it is first made, it has neither a condition nor children and so selects every row.
    Selection selection;
    EditedClauses clauses;
    ParameterValues parameterValues;
    bool distinct = false;
    bool ignoreCase = false;
    bool nullsReadAsDefaults = false;
};

} // namespace zentyr::qe
