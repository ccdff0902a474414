// What an OLAP grid shows now, taken together: the viewpoint opened on its cube, the engine's dimensions of its rows
// and of its columns in the grid's order, and its look (its layout and style). Charts over the grid and the report
// wizard fill one from the grid and read it; it holds the engine's objects with a reference each.
//
//     RDOlapGridState state;
//     RETURN_IF_ERROR(state.fillFromGrid(grid));       // logs on to the grid's cube
//     ComPtr<IOlapDimensions> rows;
//     state.getAxisTwoDimensions(rows);
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "model/olap/RDOlapGridFormatData.h"

#include <vector>

namespace zentyr {

class RDOlapGridObject;

class RDOlapGridState
{
public:
    /// Empties both lists first; the first failure is answered.
    Status fillFromGrid(RDOlapGridObject& grid);

    void setViewpoint(IOlapObject* viewpoint) { m_viewpoint = viewpoint; }
    void setSecondInterface(IUnknown* object) { m_second = object; }
    /// Leaves `viewpoint` as it is when there is none.
    void getViewpoint(ComPtr<IOlapObject>& viewpoint) const;
    /// The viewpoint's dimensions of the rows (axis 2) and of the columns (axis 1); left as they are when the engine
    /// cannot give them.
    void getAxisTwoDimensions(ComPtr<IOlapDimensions>& dimensions) const;
    void getAxisOneDimensions(ComPtr<IOlapDimensions>& dimensions) const;

    /// The engine's dimension of each dimension run of the rows, and of the columns.
    const std::vector<ComPtr<IOlapDimension>>& rowDimensions() const { return m_rowDimensions; }
    const std::vector<ComPtr<IOlapDimension>>& columnDimensions() const { return m_columnDimensions; }
    void clearDimensions();
    /// The grid's layout and style as they were when filled.
    const RDOlapGridFormatData& look() const { return m_look; }

private:
    void axisDimensions(OlapAxisNumber axis, ComPtr<IOlapDimensions>& dimensions) const;

    ComPtr<IOlapObject> m_viewpoint;
    ComPtr<IUnknown> m_second;
    std::vector<ComPtr<IOlapDimension>> m_rowDimensions;
    std::vector<ComPtr<IOlapDimension>> m_columnDimensions;
    RDOlapGridFormatData m_look;
};

} // namespace zentyr
