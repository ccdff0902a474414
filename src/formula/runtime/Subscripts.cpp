/*
 * Turns a subscript, one number or a range, into a half-open span of zero-based positions and
 * copies that span out of a string or an array. Ranges and single numbers both get their positions
 * from resolveIndex. There, length is what negative positions count back from, and limit is the
 * highest position accepted: a fixed maximum for strings, the item count for arrays.
 */
#include "formula/runtime/Arithmetic.h"
#include "formula/runtime/Operators.h"
#include "formula/runtime/RuntimeMessages.h"

#include <algorithm>
#include <utility>

namespace zentyr {
namespace {

/// Positions from 0; `end` is the first that is not selected.
struct Selection
{
    std::size_t start;
    std::size_t end;
};

std::optional<Selection> resolveRange(const FLValue& range, std::size_t length, std::size_t limit)
{
    RangeBounds bounds = range.bounds();
    // Without an upper bound the last position is length - 1, which would wrap around at length 0.
    if (length == 0 && !hasUpperBound(bounds))
        return std::nullopt;
    std::optional<std::size_t> first = hasLowerBound(bounds) ? resolveIndex(range.lower(), length, limit) : 0;
    std::optional<std::size_t> last = hasUpperBound(bounds) ? resolveIndex(range.upper(), length, limit) : length - 1;
    if (!first || !last)
        return std::nullopt;

    // A missing upper bound is only a default, so a start beyond it selects nothing instead of
    // turning the range round.
    if (*first > *last && hasUpperBound(bounds)) {
        std::swap(first, last);
        bounds = withEndsSwapped(bounds);
    }
    const bool skipsFirst = hasLowerBound(bounds) && !includesLowerBound(bounds);
    const bool skipsLast = hasUpperBound(bounds) && !includesUpperBound(bounds);
    // Positions 3 to 6 of a text of 4 give first 2 and last 5; end is cut to 4, so two characters
    // remain.
    const std::size_t end = std::min(skipsLast ? *last : *last + 1, length);
    return Selection{std::min(skipsFirst ? *first + 1 : *first, end), end};
}

std::optional<Selection> select(const FLValue& index, std::size_t length, std::size_t limit)
{
    if (index.isRange())
        return resolveRange(index, length, limit);
    const std::optional<std::size_t> position = resolveIndex(index, length, limit);
    return position ? std::optional(Selection{*position, *position + 1}) : std::nullopt;
}

} // namespace

std::optional<std::size_t> resolveIndex(const FLValue& index, std::size_t length, std::size_t limit)
{
    double position = roundScaled(index.scaled(), 0) / numberScale;
    // With length 5, -1 becomes 5, the last position; -6 becomes 0 and is refused, as a plain 0
    // is.
    if (position < 0)
        position += static_cast<double>(length) + 1;
    if (position >= 1 && position <= static_cast<double>(limit))
        return static_cast<std::size_t>(position) - 1;
    return std::nullopt;
}

Status subscript(const FLValue& base, const FLValue& index, FLValue& result)
{
    if (!base.isArray()) {
        // A place beyond the end of the text is no error: it holds nothing.
        const std::optional<Selection> part = select(index, base.text().size(), maxStringLength);
        if (!part)
            return EvaluatorError::badStringSubscript;
        result.setString(mid(base.text(), part->start, part->end - part->start));
        return Status::ok;
    }

    const std::vector<FLValue>& items = base.items();
    const std::optional<Selection> part = select(index, items.size(), items.size());
    if (!part || part->start == part->end)
        return EvaluatorError::badArraySubscript;
    // subscriptVariable passes one object as both index and result, so index must not be read once
    // result is written.
    if (index.isRange()) {
        result.setArray(base.type());
        result.items().assign(items.begin() + part->start, items.begin() + part->end);
    } else {
        result = items[part->start];
    }
    return Status::ok;
}

} // namespace zentyr
