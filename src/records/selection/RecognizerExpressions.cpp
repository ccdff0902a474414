/*
 * Builds the nodes that the walk over the code puts on its stack, and checks on the way that the
 * operands fit together. Ranges, lists and tests fall back to an empty node when one operand is
 * unusable, whereas a junction keeps an unrecognized operand beside the good ones, so that one
 * unknown part does not spoil an "and". Moments, which are times and date-times, end up as ranges
 * that exclude their upper end, whether they come as ranges, list items or the operand of a test.
 */
#include "records/selection/RecognizerExpressions.h"

#include "fields/RDFieldDefinition.h"

#include <algorithm>

namespace zentyr::recognizer {

namespace {

using Node = RecognizerNode;
using Kind = RecognizerNode::Kind;

// `negate` calls itself for each level of junctions, so this also limits its recursion.
constexpr int deepestJunction = 200;

Node makeNode(Kind kind, Node first, Node second)
{
    Node node{.kind = kind};
    node.operands.push_back(std::move(first));
    node.operands.push_back(std::move(second));
    return node;
}

// A date is not among them: it has no seconds to widen and stays a single constant.
bool hasTimeOfDay(const FLValue& value)
{
    return value.type() == FormulaType::time || value.type() == FormulaType::dateTime;
}

bool isMoment(const Node& node)
{
    return node.kind == Kind::constant && hasTimeOfDay(node.value);
}

bool isSubject(const Node& node)
{
    return node.kind == Kind::field || node.kind == Kind::leadingSubstring;
}

bool isText(const Node& node)
{
    return node.kind == Kind::constant && node.value.type() == FormulaType::string;
}

bool isEarlier(const FLValue& a, const FLValue& b)
{
    return std::pair(a.day(), a.seconds()) < std::pair(b.day(), b.seconds());
}

/// False when there is no later second.
bool advanceOneSecond(FLValue& moment)
{
    const bool isTime = moment.type() == FormulaType::time;
    // The last second of a day is followed by second 0 of the next day for a date-time. A time has
    // no next day, and neither has the last day number, so these give false and leave the value
    // unchanged.
    const bool endsDay = moment.seconds() + 1 >= secondsPerDay;
    if (endsDay && (isTime || moment.day() >= lastDayNumber))
        return false;
    if (isTime)
        moment.setTime(moment.seconds() + 1);
    else
        moment.setDateTime(moment.day() + endsDay, endsDay ? 0 : moment.seconds() + 1);
    return true;
}

// With both ends included, 10:00:00 to 10:00:05 becomes 10:00:00 up to but not including 10:00:06.
// With both excluded, it starts at 10:00:01 and stops before 10:00:05.
Node makeMomentRange(Node lower, Node upper, RangeBounds bounds)
{
    bool hasUpper = hasUpperBound(bounds);
    const bool hasLower = hasLowerBound(bounds);
    // Reversed ends mean one thing for times, which run through midnight, and another for date-times.
    if (hasLower && hasUpper && isEarlier(upper.value, lower.value))
        return {};
    if (hasLower && !includesLowerBound(bounds) && !advanceOneSecond(lower.value))
        return {};
    // An excluded upper end already has the right form. An included one without a later second,
    // such as the time 23:59:59, is dropped, since nothing lies above it.
    if (includesUpperBound(bounds))
        hasUpper = advanceOneSecond(upper.value);
    if (!hasLower && !hasUpper)
        return {};
    // Both ends excluded at one moment leave nothing between them.
    if (hasLower && hasUpper && isEarlier(upper.value, lower.value))
        return {};

    // Both nodes are stored even when an end is absent, so readers must look at `bounds` before
    // they use an operand.
    Node range = makeNode(Kind::range, std::move(lower), std::move(upper));
    range.bounds = hasLower ? RangeBounds::includesLower : RangeBounds::noLower;
    if (!hasUpper)
        range.bounds = range.bounds | RangeBounds::noUpper;
    return range;
}

Node widenIfMoment(Node node)
{
    // One moment stands for its whole second: 10:00:00 becomes 10:00:00 up to but not including
    // 10:00:01.
    return isMoment(node) ? makeMomentRange(node, node, RangeBounds::bothIncluded) : node;
}

// Operands of the same kind are merged, so "a and b and c" is one node with three operands.
// Comparing kinds is enough, because `negate` rewrites a junction and never sets `isNegated` on
// it.
Node makeJunction(Kind kind, Node first, Node second)
{
    Node junction{.kind = kind};
    if (first.kind == kind)
        junction = std::move(first);
    else
        junction.operands.push_back(std::move(first));
    if (second.kind == kind)
        std::ranges::move(second.operands, std::back_inserter(junction.operands));
    else
        junction.operands.push_back(std::move(second));

    // Taken anew after merging: a junction of plain tests has depth 1, and an "or" inside an "and"
    // gives 2.
    junction.depth = 1 + std::ranges::max_element(junction.operands, {}, &Node::depth)->depth;
    return junction.depth <= deepestJunction ? std::move(junction) : Node{};
}

} // namespace

Node makeValue(const FLValue& value)
{
    if (value.isRange())
        return makeRange(makeValue(value.lower()), makeValue(value.upper()), value.bounds());
    if (value.isArray()) {
        std::vector<Node> items;
        for (const FLValue& item : value.items())
            items.push_back(makeValue(item));
        return makeList(std::move(items));
    }

    const bool hasDay = value.type() == FormulaType::date || value.type() == FormulaType::dateTime;
    // A null part is a marker and no real day or second, so it must not reach the comparisons and
    // the arithmetic on moments.
    if ((hasDay && value.day() == FLValue::nullPart) || (hasTimeOfDay(value) && value.seconds() == FLValue::nullPart))
        return {};
    return {.kind = Kind::constant, .value = value};
}

Node makeField(RDFieldDefinition& field)
{
    return {.kind = Kind::field, .field = &field};
}

Node makeRange(Node lower, Node upper, RangeBounds bounds)
{
    // Constants only: with a field for an end, nobody can tell which end is the lower.
    if (isUnbounded(bounds) || (hasLowerBound(bounds) && lower.kind != Kind::constant) ||
        (hasUpperBound(bounds) && upper.kind != Kind::constant))
        return {};
    if (isMoment(hasLowerBound(bounds) ? lower : upper))
        return makeMomentRange(std::move(lower), std::move(upper), bounds);

    // Before a fraction is rounded for an integer field, which depends on the end that it is.
    if (hasLowerBound(bounds) && hasUpperBound(bounds) && lower.value.isNumeric() &&
        upper.value.scaled() < lower.value.scaled()) {
        // The bounds move with the ends: 10 included to 5 excluded becomes 5 excluded to 10
        // included.
        std::swap(lower, upper);
        bounds = withEndsSwapped(bounds);
    }
    Node range = makeNode(Kind::range, std::move(lower), std::move(upper));
    range.bounds = bounds;
    return range;
}

// One unusable item makes the whole list unrecognized, since a list without it would accept fewer
// rows than the formula does.
Node makeList(std::vector<Node> items)
{
    for (Node& item : items) {
        item = widenIfMoment(std::move(item));
        if (item.isNegated || (item.kind != Kind::constant && item.kind != Kind::range && item.kind != Kind::field))
            return {};
    }
    return {.kind = Kind::list, .operands = std::move(items)};
}

Node joinLists(Node first, Node second)
{
    if (first.kind != Kind::list || second.kind != Kind::list)
        return {};
    std::ranges::move(second.operands, std::back_inserter(first.operands));
    return first;
}

// Accepts the first character or a range that starts at it, such as 1 to 3, and only of a plain
// field.
Node makeLeadingSubstring(const Node& text, const Node& index)
{
    const bool isRange = index.kind == Kind::range;
    if (text.kind != Kind::field || (isRange && index.bounds != RangeBounds::bothIncluded))
        return {};
    const Node& first = isRange ? index.operands[0] : index;
    const Node& last = isRange ? index.operands[1] : index;
    if (first.kind != Kind::constant || first.value.wholeNumber() != 1 || !last.value.wholeNumber())
        return {};

    // `makeRange` has put numeric ends in order, so 1 to 0 arrives as 0 to 1 and is refused above
    // for not starting at 1.
    const auto length = static_cast<std::size_t>(*last.value.wholeNumber());
    // The field's length counts bytes, with room for one more character: with a two-byte
    // `wchar_t`, 10 characters make 22. A substring that covers the field is the field itself and
    // can be tested exactly.
    const bool isWholeField = (length + 1) * sizeof(wchar_t) == static_cast<std::size_t>(text.field->getLength());
    return isWholeField ? text : Node{.kind = Kind::leadingSubstring, .field = text.field};
}

Node makeTest(Kind test, Node left, Node right)
{
    const bool isComparison = test == Kind::equal || test == Kind::less || test == Kind::greater;
    // Puts the field first: 5 < x becomes x > 5. The other tests have no mirrored form and are
    // left alone.
    if (isComparison && isSubject(right) && !isSubject(left)) {
        std::swap(left, right);
        if (test != Kind::equal)
            test = test == Kind::less ? Kind::greater : Kind::less;
    }

    bool fits = false;
    if (left.kind == Kind::leadingSubstring) {
        fits = isComparison && isText(right);
    } else if (test == Kind::like || test == Kind::startsWith) {
        fits = isText(right) || (right.kind == Kind::list && std::ranges::all_of(right.operands, isText));
    } else {
        // Equality with a moment thereby becomes a test against the range of its second.
        right = widenIfMoment(std::move(right));
        fits = right.kind == Kind::constant || right.kind == Kind::field || right.kind == Kind::range ||
               (right.kind == Kind::list && test == Kind::in);
    }
    return fits && isSubject(left) && !left.isNegated && !right.isNegated
               ? makeNode(test, std::move(left), std::move(right))
               : Node{};
}

Node makeNullTest(const Node& operand)
{
    if (operand.kind != Kind::field || !makeFieldReferenceValue(*operand.field))
        return {};
    return {.kind = Kind::isNull, .field = operand.field};
}

void negate(Node& node)
{
    if (node.kind == Kind::constant) {
        node.value.setBoolean(!node.value.flag());
    } else if (node.kind == Kind::allOf || node.kind == Kind::anyOf) {
        // "not (a and b)" becomes "not a or not b", with the negation passed down to each operand.
        node.kind = node.kind == Kind::allOf ? Kind::anyOf : Kind::allOf;
        std::ranges::for_each(node.operands, negate);
    } else {
        // A negated "less" does not become another kind. The flag stays on the node and is taken
        // into account when the condition is made.
        node.isNegated = !node.isNegated;
    }
}

Node makeConditional(Node condition, Node thenValue, Node elseValue)
{
    if (elseValue.isBoolean(false))
        return makeJunction(Kind::allOf, std::move(condition), std::move(thenValue));
    if (thenValue.isBoolean(true))
        return makeJunction(Kind::anyOf, std::move(condition), std::move(elseValue));
    // A conditional that chooses between two other values is neither "and" nor "or".
    return {};
}

} // namespace zentyr::recognizer
