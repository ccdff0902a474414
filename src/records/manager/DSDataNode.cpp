/*
 * Keeps a tree of data sources addressed by group paths: at a node of level n the path's number at
 * index n picks the next child, so lookup and insertion both walk down through sorted child lists.
 * A node registers with its data source when made, and has itself removed through detach when that
 * source is destroyed. Its destructor tells its own dependents first, then destroys the children,
 * then leaves the source.
 */
#include "records/manager/DSDataNode.h"

#include "records/GroupPath.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"

#include <algorithm>

namespace zentyr {

DSDataNode::DSDataNode(DSDataSourceBase* dataSource, std::int32_t key, std::uint16_t level)
    : m_dataSource(dataSource), m_key(key), m_level(level)
{
    if (m_dataSource)
        m_dataSource->addDependent(*this);
}

DSDataNode::~DSDataNode()
{
    notifyDependents(Notice::senderDestroyed);
    m_children.clear();
    if (m_dataSource)
        m_dataSource->removeDependent(*this);
}

void DSDataNode::setParent(DSDataNode* parent)
{
    m_parent = parent;
}

const DSDataSourceParameters* DSDataNode::getParameters() const
{
    return m_dataSource ? &m_dataSource->getParameters() : nullptr;
}

DSDataNode* DSDataNode::findNode(const GroupPath& path, bool partial)
{
    DSDataNode* node = this;
    // With the path 3, 7 a node of level 0 looks up key 3, and that child looks up key 7; the
    // empty path gives the level 0 node itself.
    const std::span<const std::int32_t> keys = path.numbers();
    // Walking down, never up: a path that ends above this node names none of its nodes.
    while (node->m_level < keys.size()) {
        std::size_t position = 0;
        DSDataNode* child = node->findChild(keys[node->m_level], position);
        if (!child)
            return partial ? node : nullptr;
        node = child;
    }
    return node->m_level == keys.size() ? node : nullptr;
}

DSDataNode* DSDataNode::findChild(std::int32_t key, std::size_t& position) const
{
    const auto found = std::ranges::lower_bound(m_children, key, {},
                                                [](const std::unique_ptr<DSDataNode>& child) { return child->m_key; });
    // Among the keys 2, 5, 9, key 5 gives position 1 and its child; key 6 gives null and position
    // 2, where inserting keeps the order.
    position = static_cast<std::size_t>(found - m_children.begin());
    return found != m_children.end() && (*found)->m_key == key ? found->get() : nullptr;
}

bool DSDataNode::insertNode(std::unique_ptr<DSDataNode>& node, const GroupPath& path)
{
    const std::span<const std::int32_t> keys = path.numbers();
    if (keys.empty() || m_level >= keys.size())
        return false;
    DSDataNode* parent = this;
    while (parent->m_level + 1 < keys.size()) {
        std::size_t position = 0;
        DSDataNode* child = parent->findChild(keys[parent->m_level], position);
        if (!child)
            return false; // The groups between are not in the tree.
        parent = child;
    }
    std::size_t position = 0;
    // A key that is already there leaves the node with the caller, since it is moved only below.
    if (parent->findChild(node->m_key, position))
        return false;
    node->setParent(parent);
    parent->m_children.insert(parent->m_children.begin() + static_cast<std::ptrdiff_t>(position), std::move(node));
    return true;
}

void DSDataNode::removeChild(DSDataNode& child)
{
    const auto found = std::ranges::find_if(
        m_children, [&child](const std::unique_ptr<DSDataNode>& each) { return each.get() == &child; });
    if (found == m_children.end())
        return;
    // Taken out of the list first, the child is destroyed at the end of the method, when the list
    // no longer shows it.
    std::unique_ptr<DSDataNode> removed = std::move(*found);
    m_children.erase(found);
}

void DSDataNode::detach()
{
    if (m_parent)
        m_parent->removeChild(*this);
    else
        delete this;
}

void DSDataNode::onDependencyChanged(CSObject& sender, Notice notice, NoticeData)
{
    if (notice != Notice::senderDestroyed || &sender != m_dataSource)
        return;
    // Cleared so that the destructor does not unregister from a data source that is going. detach
    // may destroy this node, so nothing may follow it.
    m_dataSource = nullptr;
    detach();
}

DSRootDataNode::DSRootDataNode(DataSourceManager& manager, DSDataSourceBase* dataSource)
    : DSDataNode(dataSource, 0, 0), m_manager(manager)
{}

void DSRootDataNode::detach()
{
    // The manager holds the roots in unique pointers, so the base class's delete would free one
    // twice.
    m_manager.removeDataNode(*this);
}

} // namespace zentyr
