#include "model/chart/OlapChartViewpoint.h"

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapEngineState.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

Status metaDataFailure()
{
    return reportError(OlapError::readingMetaDataFailed);
}

Status uniqueNameOf(IOlapDimension& dimension, std::wstring& name)
{
    ComPtr<IOlapDescriptor> descriptor;
    Bstr text;
    if (FAILED(dimension.descriptor(descriptor.put())) || !descriptor || FAILED(descriptor->uniqueName(text.put())))
        return metaDataFailure();
    name = text.str();
    return Status::ok;
}

Status itemOf(IOlapDimensions& dimensions, long index, ComPtr<IOlapDimension>& dimension)
{
    if (FAILED(dimensions.item(Variant(index), dimension.put())) || !dimension)
        return metaDataFailure();
    return Status::ok;
}

/// The dimension shows its slice member alone where it is the only one of its axis, and leaves for the slicer,
/// sliced by the member, where others share the axis.
Status fixToSlice(IOlapObject& viewpoint, IOlapDimension& dimension, RDOlapGridQualifyDimCondition& condition,
                  const RDOlapCubeInfo* cube)
{
    long axis = 0;
    if (FAILED(dimension.axisNumber(&axis)))
        return metaDataFailure();
    ComPtr<IOlapDimensions> sharing;
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, static_cast<OlapAxisNumber>(axis), sharing));
    long count = 0;
    if (FAILED(sharing->count(&count)))
        return metaDataFailure();
    if (count > 1) {
        if (FAILED(viewpoint.moveDimension(&dimension, static_cast<long>(OlapAxisNumber::slicer), olapPositionEnd)))
            return metaDataFailure();
        return selectSliceMember(condition, dimension, cube);
    }
    const std::wstring member = condition.getMemberName().value_or(L"");
    if (member.empty())
        return Status::ok;
    ComPtr<IOlapSelection> selection;
    Variant answer;
    if (FAILED(dimension.selection(selection.put())) || FAILED(selection->clear()) ||
        FAILED(selection->add(Variant(member), answer.put())))
        return metaDataFailure();
    return Status::ok;
}

Status setUpDimension(IOlapObject& viewpoint, IOlapDimension& dimension, const OlapChartLayout& layout)
{
    std::wstring name;
    RETURN_IF_ERROR(uniqueNameOf(dimension, name));
    if (layout.group == layout.series && name == layout.group)
        return showOlapLevel(dimension, layout.seriesLevel);
    if (!layout.series.empty() && name == layout.series)
        return layout.seriesLevel > 0 ? showOlapLevel(dimension, layout.seriesLevel) : Status::ok;
    if (name == layout.group)
        return layout.groupLevel > 0 ? showOlapLevel(dimension, layout.groupLevel) : Status::ok;
    const std::size_t found = findSliceByKey(layout.slices, name);
    if (found == std::string::npos || !layout.slices[found])
        return Status::ok;
    return fixToSlice(viewpoint, dimension, *layout.slices[found], layout.cube);
}

/// From the last dimension to the first; a collection that cannot be counted ends the set-up without an error.
Status setUpAxis(IOlapObject& viewpoint, OlapAxisNumber axis, const OlapChartLayout& layout)
{
    ComPtr<IOlapDimensions> dimensions;
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, axis, dimensions));
    long count = 0;
    if (FAILED(dimensions->count(&count)))
        return Status::ok;
    // Moving a dimension to the slicer shortens the axis; its items are taken before any moves.
    std::vector<ComPtr<IOlapDimension>> items;
    for (long index = count; index >= 1; --index) {
        ComPtr<IOlapDimension> dimension;
        if (FAILED(dimensions->item(Variant(index), dimension.put())) || !dimension)
            return Status::ok;
        items.push_back(std::move(dimension));
    }
    for (const ComPtr<IOlapDimension>& dimension : items)
        RETURN_IF_ERROR(setUpDimension(viewpoint, *dimension, layout));
    return Status::ok;
}

constexpr long secondPlace = 2;

/// An axis of two dimensions gives its second to the other axis, whose first goes to the slicer: each axis keeps one.
Status moveSecondAcross(IOlapObject& viewpoint, IOlapDimensions& from, OlapAxisNumber to, IOlapDimensions& other)
{
    ComPtr<IOlapDimension> moved;
    ComPtr<IOlapDimension> parked;
    RETURN_IF_ERROR(itemOf(from, secondPlace, moved));
    RETURN_IF_ERROR(itemOf(other, 1, parked));
    if (FAILED(viewpoint.moveDimension(moved.get(), static_cast<long>(to), secondPlace)) ||
        FAILED(viewpoint.moveDimension(parked.get(), static_cast<long>(OlapAxisNumber::slicer), olapPositionEnd)))
        return metaDataFailure();
    return Status::ok;
}

/// The group dimension goes first on the rows: where it stands first on the columns, the two axes' first
/// dimensions change places. A chart whose groups and series are levels of one dimension reads that dimension from
/// the columns alone, so there it goes first on the columns.
Status arrangeAxes(IOlapObject& viewpoint, std::wstring_view group, bool oneDimension)
{
    ComPtr<IOlapDimensions> rows;
    ComPtr<IOlapDimensions> columns;
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, OlapAxisNumber::rows, rows));
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, OlapAxisNumber::columns, columns));
    long rowCount = 0;
    long columnCount = 0;
    if (FAILED(rows->count(&rowCount)) || FAILED(columns->count(&columnCount)))
        return Status::ok;
    if (rowCount == secondPlace)
        RETURN_IF_ERROR(moveSecondAcross(viewpoint, *rows, OlapAxisNumber::columns, *columns));
    if (columnCount == secondPlace)
        RETURN_IF_ERROR(moveSecondAcross(viewpoint, *columns, OlapAxisNumber::rows, *rows));
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, OlapAxisNumber::rows, rows));
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, OlapAxisNumber::columns, columns));
    ComPtr<IOlapDimension> firstRow;
    ComPtr<IOlapDimension> firstColumn;
    RETURN_IF_ERROR(itemOf(*rows, 1, firstRow));
    RETURN_IF_ERROR(itemOf(*columns, 1, firstColumn));
    std::wstring name;
    RETURN_IF_ERROR(uniqueNameOf(oneDimension ? *firstColumn : *firstRow, name));
    if (name != group && FAILED(viewpoint.exchangeDimensions(firstRow.get(), firstColumn.get())))
        return metaDataFailure();
    return Status::ok;
}

} // namespace

Status showOlapLevel(IOlapDimension& dimension, std::int32_t level)
{
    ComPtr<IOlapHierarchy> hierarchy;
    ComPtr<IOlapLevels> levels;
    ComPtr<IOlapLevel> found;
    ComPtr<IOlapMember> first;
    ComPtr<IOlapSelection> selection;
    if (FAILED(dimension.hierarchy(hierarchy.put())) || FAILED(hierarchy->levels(levels.put())) ||
        FAILED(levels->item(Variant(static_cast<long>(level)), found.put())) || !found ||
        FAILED(found->member(1, first.put())) || !first || FAILED(dimension.selection(selection.put())) ||
        FAILED(selection->clear()) || FAILED(selection->selectLevel(Variant(static_cast<IDispatch*>(first.get())))))
        return metaDataFailure();
    return Status::ok;
}

Status openOlapChartViewpoint(const RDOlapGridObject& grid, ComPtr<IOlapObject>& opened)
{
    opened = nullptr;
    IOlapObject* gridView = grid.olapDefinition().viewpoint();
    if (!gridView || !isEngineChainOpen(*gridView))
        return Status::ok;
    // The chart reads the cube that the grid's chain was opened on, not the grid's arrangement.
    ComPtr<IOlapObject> top;
    RETURN_IF_ERROR(getRootEngineObject(gridView, top));
    Variant source;
    if (FAILED(top->parent(source.put())) || source.type() != VT_DISPATCH || !source.pdispVal)
        return Status::ok;
    ComPtr<IOlapObject> fresh;
    RETURN_IF_ERROR(createEngineObject(fresh));
    RETURN_IF_ERROR(createOlapViewpoint(source.pdispVal, *fresh));
    opened = fresh;
    return Status::ok;
}

Status layOutOlapChartViewpoint(IOlapObject& viewpoint, const OlapChartLayout& layout)
{
    RETURN_IF_ERROR(setUpAxis(viewpoint, OlapAxisNumber::rows, layout));
    RETURN_IF_ERROR(setUpAxis(viewpoint, OlapAxisNumber::columns, layout));
    return arrangeAxes(viewpoint, layout.group, layout.group == layout.series);
}

} // namespace zentyr
