/*
 * Turns a recognised formula into a tree of ANDs and ORs over field conditions, and cuts away what
 * a server cannot take. `convert` walks the formula, while `attachChild` flattens nested junctions
 * and merges conditions as each child arrives; `simplified` then rebuilds the tree from the bottom
 * up. The drop methods mark unwanted nodes as assumed true and let the simplification carry the
 * effect upwards. As the tree has no NOT, putting true in the place of a part can only widen the
 * selection.
 */
#include "records/selection/DSSelectionFilter.h"

#include "records/selection/RecognizerNode.h"

#include <algorithm>

namespace zentyr {

namespace {

using Kind = DSFilterNode::Kind;

/// A junction of the parent's own kind gives up its children, and a condition joins one on the same field if it can.
void attachChild(DSFilterNode& parent, DSFilterNode child)
{
    if (child.kind == parent.kind) {
        for (DSFilterNode& grandchild : child.children)
            attachChild(parent, std::move(grandchild));
        return;
    }
    // Merges into the sibling in place. With `keep`, a failed merge leaves the sibling's test and
    // values as they were, so both conditions can still stand side by side.
    const auto absorbs = [&](DSFilterNode& sibling) {
        if (sibling.kind != Kind::condition || child.kind != Kind::condition)
            return false;
        return parent.kind == Kind::allOf
                   ? sibling.condition.andWith(child.condition, MergePrecision::exact, WhenUnmerged::keep)
                   : sibling.condition.orWith(child.condition, WhenUnmerged::keep);
    };
    // The search has a side effect: it stops at the first sibling that has taken the child in, and
    // the child is added only if none did.
    if (std::ranges::none_of(parent.children, absorbs))
        parent.children.push_back(std::move(child));
}

DSFilterNode simplified(DSFilterNode node)
{
    if (!node.isJunction())
        return node;

    const bool isAnd = node.kind == Kind::allOf;
    // One false operand settles an AND and one true operand an OR, whatever the rest says; the
    // neutral constant just drops out.
    const Kind dominant = isAnd ? Kind::alwaysFalse : Kind::alwaysTrue;
    const Kind neutral = isAnd ? Kind::alwaysTrue : Kind::alwaysFalse;
    bool hasAssumption = false;
    DSFilterNode result{.kind = node.kind};
    for (DSFilterNode& original : node.children) {
        DSFilterNode child = simplified(std::move(original));
        if (child.kind == dominant)
            return child;
        // Only noted here, because a dominant constant further on still settles the junction.
        if (child.kind == Kind::assumedTrue)
            hasAssumption = true;
        else if (child.kind == node.kind)
            std::ranges::move(child.children, std::back_inserter(result.children));
        else if (child.kind != neutral)
            result.children.push_back(std::move(child));
    }

    // "a or ?" may accept any record, so the whole OR is assumed true. "a and ?" can keep a alone,
    // which selects no fewer records; an AND is assumed true only when nothing else is left of it.
    if (hasAssumption && (!isAnd || result.children.empty()))
        return {.kind = Kind::assumedTrue};
    if (result.children.empty())
        return {.kind = neutral};
    return std::move(result.children.size() == 1 ? result.children.front() : result);
}

bool assumeWhere(DSFilterNode& node, bool (*isUnwanted)(const DSFilterNode&))
{
    if (isUnwanted(node)) {
        // The fresh node has no children, so the whole subtree goes and need not be searched.
        node = {.kind = Kind::assumedTrue};
        return true;
    }
    bool changed = false;
    // `|=` always makes the call; `||` would stop at the first hit and leave unwanted nodes among
    // the later siblings.
    for (DSFilterNode& child : node.children)
        changed |= assumeWhere(child, isUnwanted);
    return changed;
}

void collectFields(const DSFilterNode& node, std::vector<RDFieldDefinition*>& fields)
{
    if (node.isCondition() && std::ranges::count(fields, node.condition.field) == 0)
        fields.push_back(node.condition.field);
    for (const DSFilterNode& child : node.children)
        collectFields(child, fields);
}

bool isNullTest(const DSFilterNode& node)
{
    const ConditionOperator test = node.condition.test;
    return node.isCondition() && (test == ConditionOperator::isNull || test == ConditionOperator::isNotNull);
}

/// The engine has no operator for a period, for "is true" and "is false", or for a formula.
bool isBeyondQueryEngine(const DSFilterNode& node)
{
    const ConditionOperator test = node.condition.test;
    // Relies on the enumerators from `like` to `startsWithNone` being consecutive: a new test
    // placed among them would pass as a pattern.
    const bool isPattern = test >= ConditionOperator::like && test <= ConditionOperator::startsWithNone;
    return node.kind == Kind::opaque ||
           (node.isCondition() && !node.condition.isRangeForm() && !isPattern && !isNullTest(node));
}

} // namespace

bool DSSelectionFilter::buildFromFormula(const RecognizerNode& formula)
{
    bool isExact = true;
    m_root = convert(formula, isExact);
    simplify();
    return isExact;
}

DSFilterNode DSSelectionFilter::convert(const RecognizerNode& source, bool& isExact) const
{
    if (source.isBoolean(true) || source.isBoolean(false))
        return {.kind = source.value.flag() ? Kind::alwaysTrue : Kind::alwaysFalse};

    if (source.kind == RecognizerNode::Kind::allOf || source.kind == RecognizerNode::Kind::anyOf) {
        DSFilterNode junction{.kind = source.kind == RecognizerNode::Kind::allOf ? Kind::allOf : Kind::anyOf};
        for (const RecognizerNode& operand : source.operands)
            attachChild(junction, convert(operand, isExact));
        return junction;
    }

    // A filter that keeps what it does not understand has no use for a condition that is only nearly right.
    const bool drops = m_unrecognised == UnrecognisedConditions::drop;
    bool isLeafExact = true;
    std::optional<FieldCondition> condition = conditionFromNode(source, isLeafExact);
    // One inexact leaf makes the whole result inexact, and no later leaf can set it back.
    isExact &= isLeafExact;
    if (!condition || (!isLeafExact && !drops))
        return {.kind = drops ? Kind::assumedTrue : Kind::opaque};
    // Bounds are put in order first, so that the sort sees each pair with its lower bound in
    // front.
    condition->orderBounds();
    condition->sortValues();
    return {.kind = Kind::condition, .condition = std::move(*condition)};
}

void DSSelectionFilter::andNode(DSFilterNode node)
{
    if (!m_root) {
        m_root = std::move(node);
        return;
    }
    // A root that is already an AND gives up its children here, so the tree does not grow a level
    // with each call. If the conditions merge, an AND of one child can remain until `simplify`.
    DSFilterNode both{.kind = Kind::allOf};
    attachChild(both, std::move(*m_root));
    attachChild(both, std::move(node));
    m_root = std::move(both);
}

void DSSelectionFilter::addCondition(FieldCondition condition)
{
    andNode({.kind = Kind::condition, .condition = std::move(condition)});
}

void DSSelectionFilter::simplify()
{
    if (!m_root)
        return;
    m_root = simplified(std::move(*m_root));
    // Neither restricts anything, so the filter becomes empty. A false root stays, for `isFalse`
    // to report.
    if (m_root->kind == Kind::alwaysTrue || m_root->kind == Kind::assumedTrue)
        clear();
}

void DSSelectionFilter::collectConditionFields(std::vector<RDFieldDefinition*>& fields) const
{
    if (m_root)
        collectFields(*m_root, fields);
}

bool DSSelectionFilter::dropWhere(bool (*isUnwanted)(const DSFilterNode&))
{
    // Marking comes first, since simplification is what removes the marked nodes. It runs even
    // when nothing was marked, and so also tidies a tree left unsimplified by `andNode`.
    const bool changed = m_root && assumeWhere(*m_root, isUnwanted);
    simplify();
    return changed;
}

bool DSSelectionFilter::dropOrSelections()
{
    // "a and (b or c)" becomes "a"; a filter that is one OR becomes empty.
    return dropWhere([](const DSFilterNode& node) { return node.kind == Kind::anyOf; });
}

bool DSSelectionFilter::dropNullConditions()
{
    return dropWhere(isNullTest);
}

bool DSSelectionFilter::adaptToQueryEngine(ServerSelectionCapabilities server)
{
    // An OR with a single branch that the engine cannot take is lost as a whole here, even if the
    // server supports ORs.
    bool changed = dropWhere(isBeyondQueryEngine);
    if (!server.orSelections)
        changed |= dropOrSelections();
    if (!server.nullTests)
        changed |= dropNullConditions();
    return changed;
}

} // namespace zentyr
