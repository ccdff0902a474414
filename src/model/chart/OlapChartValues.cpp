/*
 * Walks an OLAP engine result and turns it into the rows, columns, labels and values of a chart's
 * value grid. The two public fill functions lead to readChartView, which first copies the grid's
 * filters and sorts onto the chart's view, then takes the result, and hands its positions and
 * cells to a ChartFilling. Positions must go in before cells, because a cell is placed by its
 * running number against the rows and columns that exist by then. Engine failures surface as a
 * Status, and what was added up to that point stays in place. Listing the members of a map works
 * apart from this, on the grid's own view.
 */
#include "model/chart/OlapChartValues.h"

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "grids/DSChartValueGrid.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/OlapMemberNames.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapEngineState.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// A by-level column entry that keeps the column of the cell before it.
constexpr std::uint16_t sameColumn = 0xFFFF;

Status metaDataFailure()
{
    return reportError(OlapError::readingMetaDataFailed);
}

Status cellFailure()
{
    return reportError(OlapError::readingCellsFailed);
}

// Appends each source entry to the target by its text. Nothing is cleared first, so entries that
// the target holds already stay, and a failure halfway leaves those added so far. The caller
// passes the error to report, because filters and sorts both come through here. A missing
// collection on either side is a failure, not an empty list.
Status copyEntries(IOlapEntries* source, IOlapEntries* target, Status failure)
{
    if (!source || !target)
        return reportError(failure);
    long count = 0;
    if (FAILED(source->count(&count)))
        return reportError(failure);
    // The engine's collections count from 1, so the last index is the count itself.
    for (long index = 1; index <= count; ++index) {
        ComPtr<IOlapEntry> entry;
        Bstr text;
        ComPtr<IOlapEntry> added;
        if (FAILED(source->item(Variant(index), entry.put())) || !entry || FAILED(entry->text(text.put())) ||
            FAILED(target->add(text.get(), added.put())))
            return reportError(failure);
    }
    return Status::ok;
}

Status axisOf(IOlapObject& viewpoint, OlapAxisNumber number, ComPtr<IOlapAxis>& axis)
{
    ComPtr<IOlapAxes> axes;
    if (FAILED(viewpoint.axes(axes.put())) || FAILED(axes->item(Variant(static_cast<short>(number)), axis.put())) ||
        !axis)
        return metaDataFailure();
    return Status::ok;
}

Status firstDimensionOf(IOlapObject& viewpoint, OlapAxisNumber axis, ComPtr<IOlapDimension>& dimension)
{
    ComPtr<IOlapDimensions> dimensions;
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, axis, dimensions));
    if (FAILED(dimensions->item(Variant(1L), dimension.put())) || !dimension)
        return metaDataFailure();
    return Status::ok;
}

// Looks the unique name up in the dimension's hierarchy.
Status memberOf(IOlapDimension& dimension, const Bstr& uniqueName, ComPtr<IOlapMember>& member)
{
    ComPtr<IOlapHierarchy> hierarchy;
    // The lookup is compared with S_OK rather than tested with FAILED, so a success code such as
    // S_FALSE counts as not found too.
    if (FAILED(dimension.hierarchy(hierarchy.put())) || !hierarchy ||
        hierarchy->member(uniqueName.get(), member.put()) != S_OK || !member)
        return metaDataFailure();
    return Status::ok;
}

/// The member itself when it lies at the level or above it, else its ancestor there.
Status ancestorAtLevel(ComPtr<IOlapMember> member, std::int32_t level, ComPtr<IOlapMember>& ancestor)
{
    // Climbs one parent at a time. Level numbers grow downwards: from a member at level 3 with
    // level 1 wanted, the loop passes level 2 and stops at 1. A member at level 1 with level 2
    // wanted stops at once and is its own answer.
    for (;;) {
        ComPtr<IOlapLevel> itsLevel;
        unsigned short number = 0;
        if (FAILED(member->level(itsLevel.put())) || !itsLevel || FAILED(itsLevel->number(&number)))
            return metaDataFailure();
        if (number <= level)
            break;
        ComPtr<IOlapMember> parent;
        if (FAILED(member->parent(parent.put())))
            return metaDataFailure();
        // A member without a parent is the top of its branch and is taken as the ancestor, even
        // when its level number is still above the one wanted.
        if (!parent)
            break;
        member = std::move(parent);
    }
    ancestor = std::move(member);
    return Status::ok;
}

/// What the chart reads of one position: the label that the grid would show, and the member behind it.
struct PositionText
{
    std::wstring label;
    // Null when the position is a total or its name was not found in the hierarchy; addPosition
    // then groups the position under its own label.
    ComPtr<IOlapMember> member;
};

// Reads the page's current position and does not move it; addAxisValues does the stepping.
Status readPosition(IOlapPositionPage& page, IOlapDimension& dimension, OlapMemberDisplayKind kind, PositionText& read)
{
    Bstr uniqueName;
    long type = 0;
    if (FAILED(page.selectLevel(1)) || FAILED(page.uniqueName(uniqueName.put())) || FAILED(page.type(&type)))
        return metaDataFailure();
    read.member = nullptr;
    // A failed lookup does not end the read: the position falls through to its caption just as a
    // total does. A failure to get the text of a member that was found is returned, though.
    if (type != static_cast<long>(OlapMemberType::total) && succeeded(memberOf(dimension, uniqueName, read.member)))
        return getMemberText(*read.member, kind, read.label);
    // A total stands for no member of the cube, and is shown by its caption.
    Bstr caption;
    if (FAILED(page.caption(caption.put())))
        return metaDataFailure();
    read.label = caption.str();
    return Status::ok;
}

// Carries the state of one read from the axes to the cells. It keeps references to the definition
// and the value grid, so both must outlive it. The calls go in the order rows, columns, cells; by
// level the rows call is left out, since each column position then makes its own row.
class ChartFilling
{
public:
    ChartFilling(const RDOlapGridObject& grid, const RDOlapValueGridDefinition& definition, DSGridValueBase& values)
        : m_definition(definition), m_values(values), m_preferCaption(grid.olapDefinition().getMemberLabelKind() != 0)
    {}

    Status addAxisValues(IOlapDimension& dimension, IOlapPositions& positions, bool rowAxis, bool byLevel);
    Status readCells(IOlapResult& result, bool byLevel);

private:
    Status addPosition(IOlapPositionPage& page, IOlapDimension& dimension, bool rowAxis, bool byLevel);
    Status storePage(IOlapCellPage& page, std::uint32_t& counter, bool byLevel);

    const RDOlapValueGridDefinition& m_definition;
    DSGridValueBase& m_values;
    bool m_preferCaption;
    // Filled by level alone: entry i is the value grid column for the cell with running number i,
    // whose row is i as well. Positions A and B under group X and C under Y give 0, 0, 1 when Y's
    // column comes after X's.
    std::vector<std::uint16_t> m_columnMap;
};

// Steps through the positions page by page, in the engine's order, and consumes them as it goes.
// The test for an empty axis looks at the first page's count.
Status ChartFilling::addAxisValues(IOlapDimension& dimension, IOlapPositions& positions, bool rowAxis, bool byLevel)
{
    ComPtr<IOlapPositionPage> page;
    long count = 0;
    if (FAILED(positions.nextPage(page.put())) || !page || FAILED(page->count(&count)))
        return metaDataFailure();
    if (count == 0) {
        // The chart has at least one series and one group.
        RETURN_IF_ERROR(rowAxis ? m_values.insertRow(0) : m_values.insertColumn(0));
        return rowAxis ? m_values.setRowLabel(0, L"") : m_values.setColumnLabel(0, L"");
    }
    // Cleared for each axis, so that the entries match the positions of the axis being read and
    // start at cell 0.
    m_columnMap.clear();
    for (;;) {
        VARIANT_BOOL end = VARIANT_FALSE;
        if (FAILED(page->atEnd(&end)))
            return metaDataFailure();
        while (!end) {
            RETURN_IF_ERROR(addPosition(*page, dimension, rowAxis, byLevel));
            if (FAILED(page->next()) || FAILED(page->atEnd(&end)))
                return metaDataFailure();
        }
        VARIANT_BOOL last = VARIANT_TRUE;
        if (FAILED(page->isLastPage(&last)))
            return metaDataFailure();
        if (last)
            return Status::ok;
        // The finished page is let go before the next is fetched, so one page is held at a time.
        page = nullptr;
        if (FAILED(positions.nextPage(page.put())) || !page)
            return metaDataFailure();
    }
}

// Adds one position to the value grid: a row or a column of its own in the plain case, or by level
// a row plus, when its group is new, a column.
Status ChartFilling::addPosition(IOlapPositionPage& page, IOlapDimension& dimension, bool rowAxis, bool byLevel)
{
    const OlapMemberDisplayKind kind = getMemberDisplayKind(dimension, m_preferCaption);
    PositionText read;
    RETURN_IF_ERROR(readPosition(page, dimension, kind, read));
    std::int32_t index = 0;
    if (!byLevel) {
        if (rowAxis) {
            // The answer of the search is ignored and only its index is used: a label that occurs
            // twice still gets two rows. Merging them would leave fewer rows than positions, and
            // the cells, which are placed by counting, would no longer line up.
            m_values.findRow(read.label, index, true);
            RETURN_IF_ERROR(m_values.insertRow(index));
            return m_values.setRowLabel(index, read.label);
        }
        // A map puts a column whose label an earlier one has before that one.
        m_values.findColumn(read.label, index, false);
        RETURN_IF_ERROR(m_values.insertColumn(index));
        return m_values.setColumnLabel(index, read.label);
    }
    // The group of a position is its ancestor at the group level, found by its text among the groups so far.
    std::wstring group = read.label;
    // Without a member there is no ancestor to climb to, so the position's own label serves as its
    // group.
    if (read.member) {
        ComPtr<IOlapMember> ancestor;
        RETURN_IF_ERROR(ancestorAtLevel(read.member, m_definition.getChartLevels()[0], ancestor));
        // When captions are not preferred, groups are told apart by unique name, so two ancestors
        // that share a caption keep separate columns. When they are preferred, ancestors that show
        // the same text share one.
        RETURN_IF_ERROR(getMemberText(*ancestor, m_preferCaption ? kind : OlapMemberDisplayKind::uniqueName, group));
    }
    std::int32_t column = 0;
    // Unlike rows, group columns are shared: a column is inserted only when the search finds none
    // with this text.
    if (!m_values.findColumn(group, column, true)) {
        RETURN_IF_ERROR(m_values.insertColumn(column));
        RETURN_IF_ERROR(m_values.setColumnLabel(column, group));
    }
    m_values.findRow(read.label, index, true);
    RETURN_IF_ERROR(m_values.insertRow(index));
    RETURN_IF_ERROR(m_values.setRowLabel(index, read.label));
    m_columnMap.push_back(static_cast<std::uint16_t>(column));
    return Status::ok;
}

// Reads the cells page by page. The running number is handed to storePage by reference and never
// restarts: if the first page holds 100 cells, the second begins at 100.
Status ChartFilling::readCells(IOlapResult& result, bool byLevel)
{
    long count = 0;
    if (FAILED(result.cellCount(&count)))
        return cellFailure();
    // An empty result must leave here, because a missing page counts as a failure below. The
    // labels already added stay, with no values.
    if (count == 0)
        return Status::ok;
    // Counted wide: a grid of more cells than a word counts would put the later ones over the first.
    std::uint32_t counter = 0;
    for (;;) {
        ComPtr<IOlapCellPage> page;
        if (FAILED(result.nextCellPage(page.put())) || !page)
            return cellFailure();
        RETURN_IF_ERROR(storePage(*page, counter, byLevel));
        VARIANT_BOOL last = VARIANT_TRUE;
        if (FAILED(page->isLastPage(&last)))
            return cellFailure();
        if (last)
            return Status::ok;
    }
}

// Places each cell by its running number alone, so the value grid must hold the columns or rows of
// this read and no others.
Status ChartFilling::storePage(IOlapCellPage& page, std::uint32_t& counter, bool byLevel)
{
    // Taken after the axes are in, as it is the number of cells that make up one run.
    const std::int32_t divisor = m_values.isMapGrid() ? m_values.getRowCount() : m_values.getColumnCount();
    VARIANT_BOOL end = VARIANT_FALSE;
    if (FAILED(page.atEnd(&end)))
        return Status::ok;
    std::int32_t column = 0;
    while (!end) {
        Variant value;
        if (FAILED(page.value(value.put())))
            return cellFailure();
        std::int32_t row = 0;
        // A chart of one dimension has a row for each column position; the cells of any further row position of the
        // view have none, and are not stored in rows of their own.
        bool stored = true;
        if (byLevel) {
            row = static_cast<std::int32_t>(counter);
            // With 4 column positions and 8 cells, cells 0 to 3 are stored and cells 4 to 7 are
            // passed over.
            stored = counter < m_columnMap.size();
            if (stored && m_columnMap[counter] != sameColumn)
                column = m_columnMap[counter];
        } else if (divisor > 0) {
            // In a chart with 3 columns, cell 7 goes to row 2, column 1. The test above keeps a
            // grid without columns from dividing by zero.
            row = static_cast<std::int32_t>(counter / static_cast<std::uint32_t>(divisor));
            column = static_cast<std::int32_t>(counter % static_cast<std::uint32_t>(divisor));
        }
        // A value that the grid cannot take leaves its cell empty, as a missing cell does.
        if (stored)
            ignoreStatus(m_values.setValueFromVariant(row, column, 0, value));
        // Counts cells that were not stored too, or those after them would move to the wrong
        // place.
        ++counter;
        if (FAILED(page.next()) || FAILED(page.atEnd(&end)))
            return cellFailure();
    }
    return Status::ok;
}

Status positionsOf(IOlapResult& result, OlapAxisNumber axis, ComPtr<IOlapPositions>& positions)
{
    ComPtr<IOlapResultAxes> axes;
    if (FAILED(result.axes(axes.put())) || !axes ||
        FAILED(axes->item(Variant(static_cast<long>(axis)), positions.put())) || !positions)
        return metaDataFailure();
    return Status::ok;
}

Status readChartView(RDOlapGridObject& grid, IOlapObject& chartView, const RDOlapValueGridDefinition& definition,
                     DSGridValueBase& values)
{
    IOlapObject* gridView = grid.olapDefinition().viewpoint();
    if (!gridView)
        return reportError(OlapError::cannotOpenCube);
    // Must come before the result is asked for, so that the positions and cells reflect the grid's
    // filters and sorts.
    RETURN_IF_ERROR(copyOlapViewpointState(chartView, *gridView, definition.getAxisFilterOption()));
    ComPtr<IOlapDimension> rowDimension;
    ComPtr<IOlapDimension> columnDimension;
    RETURN_IF_ERROR(firstDimensionOf(chartView, OlapAxisNumber::rows, rowDimension));
    RETURN_IF_ERROR(firstDimensionOf(chartView, OlapAxisNumber::columns, columnDimension));
    ComPtr<IOlapResult> result;
    if (FAILED(chartView.result(result.put())) || !result)
        return reportComError(OlapError::cannotOpenCube);
    ComPtr<IOlapPositions> rows;
    ComPtr<IOlapPositions> columns;
    RETURN_IF_ERROR(positionsOf(*result, OlapAxisNumber::rows, rows));
    RETURN_IF_ERROR(positionsOf(*result, OlapAxisNumber::columns, columns));
    const auto& names = definition.getChartDimensions();
    // One dimension for both groups and series is read by level, unless the axis filter option is
    // on; then the two axes are read in the ordinary way, even with equal names.
    const bool byLevel = !definition.getAxisFilterOption() && names[0] == names[1];
    ChartFilling filling(grid, definition, values);
    // The rows are skipped by level because addPosition makes both rows and columns from the
    // column positions.
    if (!byLevel)
        RETURN_IF_ERROR(filling.addAxisValues(*rowDimension, *rows, true, false));
    RETURN_IF_ERROR(filling.addAxisValues(*columnDimension, *columns, false, byLevel));
    return filling.readCells(*result, byLevel);
}

} // namespace

// Copies in the order filters, axis filters, sorts, and stops at the first failure, which leaves
// the earlier parts in the target.
Status copyOlapViewpointState(IOlapObject& target, IOlapObject& source, bool axisFilters)
{
    ComPtr<IOlapEntries> targetFilters;
    ComPtr<IOlapEntries> sourceFilters;
    if (FAILED(target.filters(targetFilters.put())) || FAILED(source.filters(sourceFilters.put())))
        return reportError(OlapError::filteringFailed);
    RETURN_IF_ERROR(copyEntries(sourceFilters.get(), targetFilters.get(), OlapError::filteringFailed));
    if (axisFilters) {
        for (const OlapAxisNumber number : {OlapAxisNumber::rows, OlapAxisNumber::columns}) {
            ComPtr<IOlapAxis> targetAxis;
            ComPtr<IOlapAxis> sourceAxis;
            RETURN_IF_ERROR(axisOf(target, number, targetAxis));
            RETURN_IF_ERROR(axisOf(source, number, sourceAxis));
            ComPtr<IOlapEntries> to;
            ComPtr<IOlapEntries> from;
            if (FAILED(targetAxis->filters(to.put())) || FAILED(sourceAxis->filters(from.put())))
                return metaDataFailure();
            RETURN_IF_ERROR(copyEntries(from.get(), to.get(), OlapError::filteringFailed));
        }
    }
    ComPtr<IOlapEntries> targetSorts;
    ComPtr<IOlapEntries> sourceSorts;
    if (FAILED(target.sorts(targetSorts.put())) || FAILED(source.sorts(sourceSorts.put())))
        return reportError(OlapError::sortingFailed);
    return copyEntries(sourceSorts.get(), targetSorts.get(), OlapError::sortingFailed);
}

Status fillOlapChartGrid(RDOlapGridObject& grid, IOlapObject& chartView, const RDOlapValueGridDefinition& definition,
                         DSGridValueBase& values)
{
    RETURN_IF_ERROR(openOlapGridViewpoint(grid));
    // Stays null when the grid has no cube info, and the scope below is then opened on null.
    ComPtr<IOleUndoManager> manager;
    if (const RDOlapCubeInfo* cube = grid.getCubeInfo())
        cube->getUndoManager(manager);
    // What the engine records while the chart reads belongs to no command of the user's.
    EngineReadScope scope(manager.get());
    RETURN_IF_ERROR(scope.open());
    // The status is held rather than returned at once, so that the scope is closed after a failed
    // read as well.
    const Status status = readChartView(grid, chartView, definition, values);
    // A failed read outweighs a failed close, so the caller learns the first cause. When the read
    // went well and only the close fails, the answer is notSupported.
    if (failed(scope.close()))
        return failed(status) ? status : Status::notSupported;
    return status;
}

Status fillOlapChartValues(RDAnalysisObject& object, DSGridValueBase& values)
{
    // A definition of another kind, or one without a grid, is no error: the values are left
    // untouched and the answer is ok. The same holds below when the definition gives no view.
    auto* definition = dynamic_cast<RDOlapValueGridDefinition*>(object.getValueGridDefinition());
    RDOlapGridObject* grid = definition ? definition->getGridObject() : nullptr;
    if (!grid)
        return Status::ok;
    RETURN_IF_ERROR(openOlapGridViewpoint(*grid));
    ComPtr<IOlapObject> view;
    RETURN_IF_ERROR(definition->getViewpoint(view));
    return view ? fillOlapChartGrid(*grid, *view, *definition, values) : Status::ok;
}

Status listOlapMapMembers(RDOlapGridObject& grid, std::wstring_view dimensionKey, std::int32_t ancestorLevel,
                          std::wstring_view ancestorText, std::int32_t memberLevel, std::vector<std::wstring>& texts)
{
    RETURN_IF_ERROR(openOlapGridViewpoint(grid));
    IOlapObject* gridView = grid.olapDefinition().viewpoint();
    if (!gridView)
        return reportError(OlapError::cannotOpenCube);
    ComPtr<IOlapDimension> dimension;
    RETURN_IF_ERROR(findDimension(*gridView, dimensionKey, dimension));
    const OlapMemberDisplayKind kind =
        getMemberDisplayKind(*dimension, grid.olapDefinition().getMemberLabelKind() != 0);
    ComPtr<IOlapHierarchy> hierarchy;
    ComPtr<IOlapLevels> levels;
    ComPtr<IOlapLevel> level;
    if (FAILED(dimension->hierarchy(hierarchy.put())) || FAILED(hierarchy->levels(levels.put())) ||
        FAILED(levels->item(Variant(static_cast<short>(memberLevel)), level.put())) || !level)
        return metaDataFailure();
    // Members are fetched by position from 1 until the engine answers that the index is out of
    // range; no count is asked for.
    for (long position = 1;; ++position) {
        ComPtr<IOlapMember> member;
        const HRESULT found = level->member(position, member.put());
        // Tested before the general failure check, because DISP_E_BADINDEX is itself a failure
        // code and here marks the normal end.
        if (found == DISP_E_BADINDEX)
            return Status::ok;
        if (FAILED(found) || !member)
            return metaDataFailure();
        ComPtr<IOlapMember> ancestor;
        // When the member lies at the ancestor level or above it, it is its own ancestor, and its
        // own text is compared.
        RETURN_IF_ERROR(ancestorAtLevel(member, ancestorLevel, ancestor));
        std::wstring text;
        RETURN_IF_ERROR(getMemberText(*ancestor, kind, text));
        if (text != ancestorText)
            continue;
        // The buffer held the ancestor's text until here and now takes the member's own, which is
        // what the caller gets. Texts added before a later failure remain in the list.
        RETURN_IF_ERROR(getMemberText(*member, kind, text));
        texts.push_back(std::move(text));
    }
}

} // namespace zentyr
