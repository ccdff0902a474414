// What the stored instances of charts and maps have alike: the value grid that the instance draws from and, when the
// user changed this instance apart from the others, a style of its own (an RDChartStyle or an RDMapStyle), which the
// instance owns. Each kind adds its own view of the grid and its stored forms (DSChartInstance.h, DSMapInstance.h).
// Over an OLAP grid, both draw through their value-grid definition's viewpoint, sliced by their key, as every
// instance's engine operations have it (DSObjectInstance.h, OlapAnalysisInstance.h).
//
//     instance.setValueGrid(grid);           // lets go of what was drawn from the grid before
//     if (const auto* own = instance.getOwnStyle()) ...
#pragma once

#include "grids/DSChartValueGrid.h"
#include "grids/DSObjectInstance.h"

#include <memory>

namespace zentyr {

template <class Style>
class DSStoredAnalysisInstance : public DSObjectInstance
{
public:
    using DSObjectInstance::DSObjectInstance;

    void applyStyleChange(const AnalysisStyleChange& change) override
    {
        if (m_ownStyle)
            change.applyTo(*m_ownStyle);
    }
    bool hasValueGrid() const override { return m_valueGrid != nullptr; }
    const DSGridKey* getGridKey() const override { return m_valueGrid ? m_valueGrid->getKey() : nullptr; }
    void drawFrom(const RefPtr<DSGridValueBase>& grid) override { setValueGrid(grid); }
    bool hasOwnState() const override { return m_ownStyle != nullptr; }
    const RefPtr<DSGridValueBase>& getValueGrid() const { return m_valueGrid; }
    /// Another grid (or none) makes the pictures drawn from the one before go; the same grid keeps them.
    void setValueGrid(RefPtr<DSGridValueBase> grid)
    {
        if (grid && grid.get() == m_valueGrid.get())
            return;
        releaseDrawing();
        m_valueGrid = std::move(grid);
    }

    /// Null when the instance draws with its object's style.
    Style* getOwnStyle() const { return m_ownStyle.get(); }
    void setOwnStyle(std::unique_ptr<Style> style) { m_ownStyle = std::move(style); }

private:
    RefPtr<DSGridValueBase> m_valueGrid;
    std::unique_ptr<Style> m_ownStyle;
};

} // namespace zentyr
