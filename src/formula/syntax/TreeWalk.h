// Depth-first walks over a parse tree. They keep their own stack, so a tree of any shape is safe.
#pragma once

#include "formula/syntax/FLParseNode.h"

#include <vector>

namespace zentyr {

/// What a walk does after it has entered a node.
enum class Walk { descend, skip, stop };

/// Calls `Walk enter(NodePtr&)` for each node before its children, first before second, and `bool leave(NodePtr&)`
/// after them; a skipped node is not left. Either may put another node into its slot. Returns false when `enter`
/// stopped the walk or `leave` returned false.
template <class Enter, class Leave>
bool walkTree(NodePtr& root, Enter enter, Leave leave)
{
    struct Step
    {
        NodePtr* slot;
        bool entered;
    };
    std::vector<Step> steps{{&root, false}};
    while (!steps.empty()) {
        const auto [slot, entered] = steps.back();
        steps.pop_back();
        if (!*slot)
            continue;
        if (entered) {
            if (!leave(*slot))
                return false;
            continue;
        }
        const Walk next = enter(*slot);
        if (next == Walk::stop)
            return false;
        if (next == Walk::descend)
            steps.insert(steps.end(), {{slot, true}, {&(*slot)->second, false}, {&(*slot)->first, false}});
    }
    return true;
}

template <class Enter>
bool walkPreOrder(NodePtr& root, Enter enter)
{
    return walkTree(root, enter, [](NodePtr&) { return true; });
}

template <class Leave>
bool walkPostOrder(NodePtr& root, Leave leave)
{
    return walkTree(root, [](NodePtr&) { return Walk::descend; }, leave);
}

/// Calls `void visit(FLParseNode&)` for every node, parents first.
template <class Visit>
void forEachNode(NodePtr& root, Visit visit)
{
    walkPreOrder(root, [&](NodePtr& node) {
        visit(*node);
        return Walk::descend;
    });
}

/// Whether `bool test(const FLParseNode&)` holds for any node of the tree below `root`, which may be null. Chains of
/// any length are followed on a stack of the walk's own.
template <class Test>
bool anyNode(const FLParseNode* root, Test test)
{
    std::vector<const FLParseNode*> pending{root};
    while (!pending.empty()) {
        const FLParseNode* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        if (test(*node))
            return true;
        pending.push_back(node->second.get());
        pending.push_back(node->first.get());
    }
    return false;
}

} // namespace zentyr
