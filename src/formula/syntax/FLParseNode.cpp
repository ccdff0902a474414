/*
 * Builds, copies, queries and destroys parse trees whose nodes own up to two children. A list is a
 * chain through second: a list node holds one item in first, and the last item stands bare at the
 * end. makeList builds that shape, and listNode, listItems, listSlots and isConstantList depend on
 * it. Chains can be as long as the text, so destruction, cloning and the walks over lists and
 * sequences use loops instead of recursion.
 */
#include "formula/syntax/FLParseNode.h"

#include <ranges>
#include <utility>

namespace zentyr {
namespace {

/// Rotates first children away until a node has none, so that no chain is followed by recursion.
void destroyTree(NodePtr node)
{
    while (node) {
        if (node->first) {
            // The first child takes the node as its second, and its old second becomes the node's
            // first: n(c(x, y), z) turns into c(x, n(y, z)). Nothing is freed by this; the chain
            // of seconds just gets one node longer.
            NodePtr child = std::move(node->first);
            node->first = std::move(child->second);
            child->second = std::move(node);
            node = std::move(child);
        } else {
            // Without a first child the node can go: its second child takes the slot, and the node
            // dies childless. A null second ends the loop.
            replaceWithDescendant(node, node->second);
        }
    }
}

NodeKind literalKind(FormulaType type)
{
    switch (type) {
    case FormulaType::number: return NodeKind::number;
    case FormulaType::currency: return NodeKind::currency;
    case FormulaType::boolean: return NodeKind::boolean;
    case FormulaType::date: return NodeKind::date;
    case FormulaType::time: return NodeKind::time;
    case FormulaType::dateTime: return NodeKind::dateTime;
    case FormulaType::string: return NodeKind::string;
    case FormulaType::numberRange: return NodeKind::numberRange;
    case FormulaType::currencyRange: return NodeKind::currencyRange;
    case FormulaType::dateRange: return NodeKind::dateRange;
    case FormulaType::timeRange: return NodeKind::timeRange;
    case FormulaType::dateTimeRange: return NodeKind::dateTimeRange;
    case FormulaType::stringRange: return NodeKind::stringRange;
    // Arrays share one kind; the node's valueType tells them apart.
    default: return isArrayType(type) ? NodeKind::arrayLiteral : NodeKind::invalid;
    }
}

} // namespace

FLParseNode::~FLParseNode()
{
    // Left to the members' own destructors, a long chain would recurse once per link and could
    // exhaust the stack. The nodes that destroyTree frees have no children left, so their
    // destructors find nothing to do.
    destroyTree(std::move(first));
    destroyTree(std::move(second));
}

NodePtr makeNode(NodeKind kind, SourceSpan span, NodePtr first, NodePtr second)
{
    NodePtr node = makeNode(FLToken{});
    node->kind = kind;
    node->span = span;
    node->first = std::move(first);
    node->second = std::move(second);
    return node;
}

NodePtr makeNode(const FLToken& token)
{
    return std::make_unique<FLParseNode>(token);
}

NodePtr makeNumber(double hundredths, SourceSpan span)
{
    FLValue value;
    value.setScaled(hundredths);
    return makeLiteral(value, span);
}

NodePtr makeBoolean(bool flag, SourceSpan span)
{
    FLValue value;
    value.setBoolean(flag);
    return makeLiteral(value, span);
}

NodePtr makeLiteral(const FLValue& value, SourceSpan span)
{
    NodePtr node = makeNode(literalKind(value.type()), span);
    node->valueType = value.type();
    if (value.isArray()) {
        std::vector<NodePtr> items;
        for (const FLValue& item : value.items())
            items.push_back(makeLiteral(item, span));
        // An empty array leaves first null, and isConstantValue then says no.
        node->first = makeList(std::move(items));
        return node;
    }
    node->value = value;
    if (value.type() == FormulaType::string)
        node->maxSize = stringSizeOf(value.text().size());
    return node;
}

NodePtr makeFieldReference(RDFieldDefinition& field, SourceSpan span)
{
    NodePtr node = makeNode(NodeKind::field, span);
    node->field = FieldUse(&field);
    return node;
}

NodePtr makeVariable(std::wstring name, FormulaType type, VariableScope scope, SourceSpan span)
{
    NodePtr node = makeNode(NodeKind::variable, span);
    node->name = std::move(name);
    node->valueType = type;
    node->scope = scope;
    return node;
}

NodePtr makeList(std::vector<NodePtr> items)
{
    NodePtr list;
    // Working from the back, the last item becomes the tail as it is, so a, b, c gives list(a,
    // list(b, c)), and a single item gets no list node at all.
    for (NodePtr& item : items | std::views::reverse) {
        if (!list) {
            list = std::move(item);
            continue;
        }
        // Read before the call below moves both nodes away.
        const SourceSpan span{item->span.start, list->span.end};
        list = makeNode(NodeKind::list, span, std::move(item), std::move(list));
    }
    return list;
}

NodePtr clone(const FLParseNode& node)
{
    NodePtr root;
    // The slots point into nodes on the heap, so they stay valid while the vector grows.
    std::vector<std::pair<const FLParseNode*, NodePtr*>> pending{{&node, &root}};
    while (!pending.empty()) {
        const auto [original, slot] = pending.back();
        pending.pop_back();
        *slot = makeNode(*original);
        if (original->first)
            pending.emplace_back(original->first.get(), &(*slot)->first);
        if (original->second)
            pending.emplace_back(original->second.get(), &(*slot)->second);
    }
    return root;
}

void replaceWithDescendant(NodePtr& slot, NodePtr& descendant)
{
    // The assignment to slot destroys the old subtree, and with it the pointer that descendant
    // refers to, so the node is taken out beforehand.
    NodePtr kept = std::move(descendant);
    slot = std::move(kept);
}

bool isConstantList(const FLParseNode* node)
{
    for (; node && node->kind == NodeKind::list; node = node->second.get()) {
        if (!isLiteral(node->first->kind))
            return false;
    }
    // What is left is the last item, or null for an empty list, which does not count as constant.
    return node && isLiteral(node->kind);
}

bool isConstantValue(const FLParseNode* node)
{
    if (!node)
        return false;
    return node->kind == NodeKind::arrayLiteral ? isConstantList(node->first.get()) : isLiteral(node->kind);
}

FLValue constantValue(const FLParseNode& node)
{
    if (node.kind != NodeKind::arrayLiteral)
        return node.value;
    FLValue array(node.valueType);
    for (const FLParseNode* item : listItems(node.first.get()))
        array.items().push_back(item->value);
    return array;
}

std::size_t listLength(const FLParseNode* list)
{
    std::size_t length = 0;
    for (; list; list = listNode(list, 1))
        ++length;
    return length;
}

std::vector<const FLParseNode*> listItems(const FLParseNode* list)
{
    std::vector<const FLParseNode*> items;
    for (; list; list = listNode(list, 1))
        items.push_back(list->kind == NodeKind::list ? list->first.get() : list);
    return items;
}

std::vector<NodePtr*> listSlots(NodePtr& list)
{
    std::vector<NodePtr*> slots;
    NodePtr* rest = &list;
    for (; isKind(*rest, NodeKind::list); rest = &(*rest)->second)
        slots.push_back(&(*rest)->first);
    // rest now points at the slot of the bare last item, or at an empty list.
    if (*rest)
        slots.push_back(rest);
    return slots;
}

const FLParseNode* listNode(const FLParseNode* list, std::size_t count)
{
    for (; list && count > 0; --count)
        list = list->kind == NodeKind::list ? list->second.get() : nullptr;
    return list;
}

std::vector<const FLParseNode*> statementsOf(const FLParseNode& sequence)
{
    std::vector<const FLParseNode*> statements;
    std::vector<const FLParseNode*> pending{&sequence};
    while (!pending.empty()) {
        const FLParseNode* node = pending.back();
        pending.pop_back();
        // The second half goes in below the first, so the first is popped next:
        // sequence(sequence(a, b), c) comes out as a, b, c. Neither half may be null, which
        // FLParser::append sees to.
        if (node->kind == NodeKind::sequence)
            pending.insert(pending.end(), {node->second.get(), node->first.get()});
        else
            statements.push_back(node);
    }
    return statements;
}

NodePtr& lastStatement(NodePtr& slot)
{
    NodePtr* last = &slot;
    while (isKind(*last, NodeKind::sequence))
        last = &(*last)->second;
    return *last;
}

} // namespace zentyr
