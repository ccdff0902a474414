// Term is a field as a query sees it: a column of a table, an expression, or a summary of either.
#pragma once

#include "companions/queryengine/Value.h"
#include "framework/ComPtr.h"
#include "interfaces/QueryEngineSchema.h"

#include <algorithm>
#include <memory>

namespace zentyr::qe {

struct Term
{
    Column column;

    /// The table of a column; those that an expression uses. Never empty.
    std::vector<ComPtr<IQETable>> tables;

    std::wstring expression = {};
    QESummaryOperation operation = QESummaryOperation::none;
    std::shared_ptr<const Term> summarized = {};

    bool isSummary() const { return summarized != nullptr; }

    /// What is read from the database for it.
    const Term& base() const { return summarized ? *summarized : *this; }

    friend bool operator==(const Term& left, const Term& right)
    {
        if (left.isSummary() || right.isSummary())
            return left.operation == right.operation && left.base() == right.base();
        return left.expression == right.expression && left.column.name == right.column.name &&
               left.tables == right.tables;
    }
};

/// Implemented by every field that a query can use.
class TermSource
{
public:
    virtual Term term() = 0;

protected:
    ~TermSource() = default;
};

template <class Range, class T>
bool contains(const Range& range, const T& value)
{
    return std::find(range.begin(), range.end(), value) != range.end();
}

template <class T>
void addOnce(std::vector<T>& items, const std::type_identity_t<T>& item)
{
    if (!contains(items, item))
        items.push_back(item);
}

} // namespace zentyr::qe
