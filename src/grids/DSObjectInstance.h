// What a chart, map, cross-tab or OLAP grid keeps for one of its printed instances: the instance's key and, for a grid,
// the run-time grid that the grid managers attach to it. The object instance manager owns the instances.
//
// A cross-tab's instance (DSGridInstance) only points at its grid, and is never stored with the report.
//
//     DSObjectInstance* instance = nullptr;
//     RETURN_IF_ERROR(manager.findInstance(key, instance));
//     static_cast<DSGridInstance&>(*instance).setValueGrid(grid);
#pragma once

#include "grids/DSValueGrid.h"
#include "grids/DSObjectInstanceKey.h"

namespace zentyr {

class DSObjectInstance
{
public:
    explicit DSObjectInstance(DSObjectInstanceKey key) : m_key(std::move(key)) {}
    DSObjectInstance(const DSObjectInstance&) = delete;
    DSObjectInstance& operator=(const DSObjectInstance&) = delete;
    virtual ~DSObjectInstance() = default;

    const DSObjectInstanceKey& getKey() const { return m_key; }
    DSObjectInstanceKey& key() { return m_key; }
    /// Only stored instances are written with the report; reading an instance makes it stored.
    bool isStored() const { return m_isStored; }

    virtual bool hasValueGrid() const = 0;
    /// Whether the user changed this instance apart from the others.
    virtual bool hasOwnState() const = 0;

protected:
    void setStored(bool isStored) { m_isStored = isStored; }

private:
    DSObjectInstanceKey m_key;
    bool m_isStored = false;
};

class DSGridInstance final : public DSObjectInstance
{
public:
    using DSObjectInstance::DSObjectInstance;

    bool hasValueGrid() const override { return m_valueGrid != nullptr; }
    bool hasOwnState() const override { return m_gridState != 0; }
    const RefPtr<DSValueGrid>& getValueGrid() const { return m_valueGrid; }
    void setValueGrid(RefPtr<DSValueGrid> grid) { m_valueGrid = std::move(grid); }

private:
    RefPtr<DSValueGrid> m_valueGrid;
    /// Not null once the instance has state of its own.
    std::uint32_t m_gridState = 0;
};

} // namespace zentyr
