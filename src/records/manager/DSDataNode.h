// The tree of a report's data sources. A root node stands for a data source of the whole report (no group path); a
// node of level n for the data source of a group path of length n, under the node of its first n - 1 groups. The
// children of a node are sorted by their key, the last group number of their path.
//
// The data source manager owns the root nodes, and each node its children. A node watches its data source and goes
// when the data source does.
#pragma once

#include "support/objects/CSObjectWithDependencies.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zentyr {

class DataSourceManager;
class DSDataSourceBase;
class DSDataSourceParameters;
class GroupPath;

class DSDataNode : public CSObjectWithDependencies
{
    DECLARE_CLASS(DSDataNode, CSObjectWithDependencies)

public:
    /// Registers the node as a dependent of the data source.
    DSDataNode(DSDataSourceBase* dataSource, std::int32_t key, std::uint16_t level);
    ~DSDataNode() override;
    DSDataNode(const DSDataNode&) = delete;
    DSDataNode& operator=(const DSDataNode&) = delete;

    DSDataNode* getParent() const { return m_parent; }
    /// Also tells the data source which data source its parent's is.
    void setParent(DSDataNode* parent);
    std::span<const std::unique_ptr<DSDataNode>> children() const { return m_children; }
    DSDataSourceBase* getDataSource() const { return m_dataSource; }
    std::int32_t getKey() const { return m_key; }
    std::uint16_t getLevel() const { return m_level; }
    /// Null when the node has lost its data source.
    const DSDataSourceParameters* getParameters() const;

    /// The node at the end of the path, walking down from this one. Where a child is missing: this deepest node found
    /// with `partial`, else null.
    DSDataNode* findNode(const GroupPath& path, bool partial);
    /// The child of that key, or null; `position` is where it is or would be.
    DSDataNode* findChild(std::int32_t key, std::size_t& position) const;
    /// Puts the node where the path names, under the node one level above the path's end. False, and the node is the
    /// caller's again, where the tree lacks the levels in between.
    bool insertNode(std::unique_ptr<DSDataNode>& node, const GroupPath& path);
    /// Destroys the child.
    void removeChild(DSDataNode& child);
    /// Has the node's owner remove it: the manager for a root, the parent for a child.
    virtual void detach();

    /// Hears its data source go.
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

private:
    DSDataNode* m_parent = nullptr;
    std::vector<std::unique_ptr<DSDataNode>> m_children;
    DSDataSourceBase* m_dataSource;
    std::int32_t m_key;
    std::uint16_t m_level;
};

/// A node of a data source of the whole report. Its manager owns it.
class DSRootDataNode final : public DSDataNode
{
    DECLARE_CLASS(DSRootDataNode, DSDataNode)

public:
    DSRootDataNode(DataSourceManager& manager, DSDataSourceBase* dataSource);
    void detach() override;

private:
    DataSourceManager& m_manager;
};

} // namespace zentyr
