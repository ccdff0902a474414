// What a viewpoint shows: which dimensions stand on its columns, rows and slicer, which members each dimension's
// selection shows, the member that slices the cube for each dimension of the slicer, and the axes' options. It works
// out the positions of both axes and computes the cells of a block of them, each group of cells at the same levels
// with one request to the database, or cells at several levels together from the rows of the finest (see cellBlock).
// Positions and cells are kept until the state changes; the cells of the last layout that read the facts, for the
// layouts after it that show no other cell.
#pragma once

#include "companions/olap/CubeMembers.h"
#include "companions/olap/CubeQuery.h"
#include "interfaces/olap/OlapEngine.h"

#include <array>
#include <map>
#include <memory>
#include <optional>

namespace zentyr::olap {

/// The members that a dimension's selection shows: the members of the top level (or of one level), or members
/// chosen one by one; each followed by its children while it is expanded.
struct SelectionState
{
    bool isDefault = true;
    std::size_t level = 0;                 ///< when not 0 and not default: every member of this level
    std::vector<std::wstring> members;     ///< chosen members, by unique name
    std::map<std::wstring, long> expanded; ///< by unique name: the levels shown below it, -1 for all
};

/// A total that an axis shows after its members.
struct AxisTotal
{
    std::wstring caption;
    long type = static_cast<long>(OlapTotalType::all);
    long kind = static_cast<long>(OlapTotalKind::shownCells);
};

/// One position of an axis: a member a dimension of the axis, outermost first.
using Position = std::vector<CubeMember>;

class ViewpointState
{
public:
    explicit ViewpointState(CubeMembers& members);

    CubeMembers& members() const { return *m_members; }
    /// Moves a copied state onto the members of its new viewpoint.
    void rebind(CubeMembers& members)
    {
        m_members = &members;
        forgetCells();
    }
    /// Forgets every cell read, in this layout and in others: each is read from the database again.
    void forgetCells()
    {
        m_knownCells.clear();
        changed();
    }

    /// Axis 1 columns, 2 rows, 3 slicer; its dimensions from the outermost in.
    const std::vector<std::size_t>& axis(long number) const { return m_axes[static_cast<std::size_t>(number - 1)]; }
    long axisOf(std::size_t dimension) const;
    HRESULT moveDimension(std::size_t dimension, long axis, long position);
    void exchangeDimensions(std::size_t first, std::size_t second);

    SelectionState& selection(std::size_t dimension) { return m_selections[dimension]; }
    /// The members that a selection shows, in order.
    HRESULT memberList(std::size_t dimension, const SelectionState& selection, std::vector<CubeMember>& members);

    const CubeMember& currentMember(std::size_t dimension) const { return m_current[dimension]; }
    void setCurrentMember(const CubeMember& member);

    /// The totals of axis 1 or 2.
    std::vector<AxisTotal>& totals(long axis) { return m_totals[static_cast<std::size_t>(axis - 1)]; }

    bool suppressEmpty(long axis) const { return m_suppressEmpty[static_cast<std::size_t>(axis - 1)]; }
    void setSuppressEmpty(long axis, bool suppress);

    /// Drops the positions and cells worked out so far; every change of the state calls it.
    void changed();

    /// The positions of axis 1 or 2. An axis without dimensions has one position of no members; an axis that
    /// suppresses empty members leaves out the positions whose cells are all empty.
    HRESULT positions(long axis, const std::vector<Position>*& positions);

    /// The cells from `first` to `last` (from 1, in rows of the column positions). A layout that shows only cells read
    /// by the last layout that read the facts, each with the same members and slice, takes the values read then; one
    /// that shows a cell not read then, or a total, which is never kept, reads all its cells from the database again
    /// when its first page is asked for, and its reading is the one kept.
    HRESULT cells(long first, long last, std::vector<Variant>& values);

private:
    /// The levels that a member shows below it: `depth` when its parent's expansion reaches below it, else its own.
    long levelsShownBelow(const CubeMember& member, long depth) const;
    /// Reads the children of every member that the members and their expanded descendants show, a level at a time.
    HRESULT readShownChildren(const std::vector<CubeMember>& members);
    HRESULT appendShown(const CubeMember& member, long depth, std::vector<CubeMember>& list);
    HRESULT axisPositions(long axis, std::vector<Position>& positions);
    /// Drops the positions of a suppressing axis whose cells are all empty.
    HRESULT suppressEmptyPositions(std::array<std::vector<Position>, 2>& positions);
    /// The conditions that a total member puts on the facts: the members its type takes, or leaves out.
    HRESULT addTotalConditions(const CubeMember& total, CubeRequest& request);
    HRESULT cellBlock(const std::vector<std::pair<const Position*, const Position*>>& cells,
                      std::vector<Variant>& values);
    /// What a cell's value follows from: a member of each dimension and the cell's measure; empty for a total's cell.
    std::wstring cellIdentity(const Position& row, const Position& column) const;

    CubeMembers* m_members;
    std::array<std::vector<std::size_t>, 3> m_axes;
    std::vector<SelectionState> m_selections;
    std::vector<CubeMember> m_current;
    std::array<bool, 2> m_suppressEmpty{};
    std::array<std::vector<AxisTotal>, 2> m_totals;
    std::array<std::optional<std::vector<Position>>, 2> m_positions;
    std::vector<std::optional<Variant>> m_cells; ///< the cells of this layout, in rows of the column positions
    /// The cells of the last layout that read the facts, by their identity: one reading, never cells of two.
    std::map<std::wstring, Variant> m_knownCells;
};

} // namespace zentyr::olap
