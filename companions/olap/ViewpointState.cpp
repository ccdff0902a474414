#include "companions/olap/ViewpointState.h"

#include "companions/olap/CubeQuery.h"
#include "companions/olap/EngineError.h"

#include <algorithm>
#include <set>

namespace zentyr::olap {
namespace {

constexpr long columnsAxis = static_cast<long>(OlapAxisNumber::columns);
constexpr long rowsAxis = static_cast<long>(OlapAxisNumber::rows);
constexpr long slicerAxis = static_cast<long>(OlapAxisNumber::slicer);

/// The most cells of a reading that a viewpoint keeps for the layouts after it.
constexpr std::size_t knownCellsKept = 1'000'000;

/// The value of a cell as the engine hands it out: an integer that fits in 32 bits, else a double.
Variant cellValue(const Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return Variant::null();
    Variant number(value);
    if (FAILED(number.changeType(VT_R8)))
        return Variant::null();
    const double real = number.dblVal;
    if (value.type() != VT_R8 && real == static_cast<double>(static_cast<long>(real)))
        return Variant(static_cast<long>(real));
    return number;
}

/// Whether the measure of a group of facts follows from the measures of the finer groups that it is made of.
bool rollsUpFromFinerRows(const MeasureDescription& measure)
{
    return measure.aggregation == Aggregation::sum || measure.aggregation == Aggregation::count ||
           measure.aggregation == Aggregation::minimum || measure.aggregation == Aggregation::maximum;
}

/// Takes the measure of one more finer group into a coarser group's; a null one (no fact counted) changes nothing.
HRESULT rollUp(const MeasureDescription& measure, Variant& total, const Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return S_OK;
    if (total.isNull() || total.isEmpty()) {
        total = value;
        return S_OK;
    }
    constexpr LCID numbers = 0x0409;
    if (measure.aggregation == Aggregation::minimum || measure.aggregation == Aggregation::maximum) {
        const HRESULT order = VarCmp(const_cast<Variant*>(&value), &total, numbers, 0);
        if (order == (measure.aggregation == Aggregation::minimum ? VARCMP_LT : VARCMP_GT))
            total = value;
        return S_OK;
    }
    Variant sum;
    if (FAILED(VarAdd(&total, const_cast<Variant*>(&value), sum.put())))
        return failWith(E_FAIL, L"The cells of the measure " + measure.name + L" cannot be added up.");
    total = std::move(sum);
    return S_OK;
}

std::wstring keyPath(const std::vector<Variant>& keys)
{
    std::wstring path;
    for (const Variant& key : keys)
        path += keyText(key) + L'\x1F';
    return path;
}

} // namespace

ViewpointState::ViewpointState(CubeMembers& members) : m_members(&members)
{
    const std::size_t count = members.dimensionCount();
    m_selections.resize(count);
    for (std::size_t dimension = 0; dimension < count; ++dimension)
        m_current.push_back(members.whole(dimension));
    // The first dimension of the cube stands on the rows, the second on the columns, the rest and the measures on
    // the slicer, which the first measure slices.
    for (std::size_t dimension = 0; dimension < count; ++dimension) {
        const bool isMeasures = dimension == members.measuresDimension();
        const long axis = isMeasures || dimension > 1 ? slicerAxis : dimension == 0 ? rowsAxis : columnsAxis;
        m_axes[static_cast<std::size_t>(axis - 1)].push_back(dimension);
    }
    const std::vector<CubeMember>* measures = nullptr;
    if (SUCCEEDED(members.children(members.whole(members.measuresDimension()), measures)) && !measures->empty())
        m_current.back() = measures->front();
}

long ViewpointState::axisOf(std::size_t dimension) const
{
    for (std::size_t axis = 0; axis < m_axes.size(); ++axis)
        if (std::ranges::find(m_axes[axis], dimension) != m_axes[axis].end())
            return static_cast<long>(axis + 1);
    return 0;
}

HRESULT ViewpointState::moveDimension(std::size_t dimension, long axis, long position)
{
    if (axis < columnsAxis || axis > slicerAxis)
        return failWith(E_INVALIDARG, L"A viewpoint has the axes 1, 2 and 3.");
    std::vector<std::size_t>& from = m_axes[static_cast<std::size_t>(axisOf(dimension) - 1)];
    from.erase(std::ranges::find(from, dimension));
    std::vector<std::size_t>& to = m_axes[static_cast<std::size_t>(axis - 1)];
    const std::size_t at = position == olapPositionEnd || position < 1 || static_cast<std::size_t>(position) > to.size()
                               ? to.size()
                               : static_cast<std::size_t>(position - 1);
    to.insert(to.begin() + static_cast<std::ptrdiff_t>(at), dimension);
    changed();
    return S_OK;
}

void ViewpointState::exchangeDimensions(std::size_t first, std::size_t second)
{
    for (std::vector<std::size_t>& axis : m_axes)
        for (std::size_t& dimension : axis)
            dimension = dimension == first ? second : dimension == second ? first : dimension;
    changed();
}

void ViewpointState::setCurrentMember(const CubeMember& member)
{
    m_current[member.dimension] = member;
    changed();
}

void ViewpointState::setSuppressEmpty(long axis, bool suppress)
{
    if (axis == columnsAxis || axis == rowsAxis)
        m_suppressEmpty[static_cast<std::size_t>(axis - 1)] = suppress;
    changed();
}

void ViewpointState::changed()
{
    m_positions = {};
    m_cells.clear();
}

long ViewpointState::levelsShownBelow(const CubeMember& member, long depth) const
{
    if (depth != 0)
        return depth;
    const auto expanded = m_selections[member.dimension].expanded.find(member.uniqueName);
    return expanded != m_selections[member.dimension].expanded.end() ? expanded->second : 0;
}

HRESULT ViewpointState::readShownChildren(const std::vector<CubeMember>& members)
{
    // A level at a time, as appendShown walks them: the children of each member shown and expanded, with how many
    // levels each shows below it.
    std::vector<std::pair<const CubeMember*, long>> level;
    for (const CubeMember& member : members)
        level.emplace_back(&member, 0L);
    while (!level.empty()) {
        std::vector<const CubeMember*> parents;
        std::vector<long> below;
        for (const auto& [member, depth] : level)
            if (const long shown = levelsShownBelow(*member, depth); shown != 0) {
                parents.push_back(member);
                below.push_back(shown);
            }
        if (HRESULT result = m_members->readChildren(parents); FAILED(result))
            return result;
        std::vector<std::pair<const CubeMember*, long>> next;
        for (std::size_t index = 0; index < parents.size(); ++index) {
            const std::vector<CubeMember>* children = nullptr;
            if (HRESULT result = m_members->children(*parents[index], children); FAILED(result))
                return result;
            for (const CubeMember& child : *children)
                next.emplace_back(&child, below[index] > 0 ? below[index] - 1 : -1);
        }
        level = std::move(next);
    }
    return S_OK;
}

HRESULT ViewpointState::appendShown(const CubeMember& member, long depth, std::vector<CubeMember>& list)
{
    list.push_back(member);
    const long below = levelsShownBelow(member, depth);
    if (below == 0)
        return S_OK;
    const std::vector<CubeMember>* children = nullptr;
    if (HRESULT result = m_members->children(member, children); FAILED(result))
        return result;
    for (const CubeMember& child : *children)
        if (HRESULT result = appendShown(child, below > 0 ? below - 1 : -1, list); FAILED(result))
            return result;
    return S_OK;
}

HRESULT ViewpointState::memberList(std::size_t dimension, const SelectionState& selection,
                                   std::vector<CubeMember>& members)
{
    members.clear();
    std::vector<CubeMember> base;
    if (selection.isDefault) {
        const std::vector<CubeMember>* top = nullptr;
        if (HRESULT result = m_members->children(m_members->whole(dimension), top); FAILED(result))
            return result;
        base = *top;
    } else if (selection.level > 0) {
        if (HRESULT result = m_members->levelMembers(dimension, selection.level, base); FAILED(result))
            return result;
    } else {
        for (const std::wstring& name : selection.members) {
            CubeMember member;
            if (HRESULT result = m_members->find(name, member); FAILED(result))
                return result;
            else if (result == S_OK && member.dimension == dimension)
                base.push_back(std::move(member));
        }
    }
    if (HRESULT result = readShownChildren(base); FAILED(result))
        return result;
    for (const CubeMember& member : base)
        if (HRESULT result = appendShown(member, 0, members); FAILED(result))
            return result;
    return S_OK;
}

HRESULT ViewpointState::axisPositions(long axis, std::vector<Position>& positions)
{
    // The axis's first dimension is its innermost: its member changes with every position, and the last dimension's
    // members head the longest spans. A position holds its members in the order of the axis's dimensions.
    positions.assign(1, Position{});
    const std::vector<std::size_t>& onAxis = m_axes[static_cast<std::size_t>(axis - 1)];
    for (auto dimension = onAxis.rbegin(); dimension != onAxis.rend(); ++dimension) {
        std::vector<CubeMember> list;
        if (HRESULT result = memberList(*dimension, m_selections[*dimension], list); FAILED(result))
            return result;
        std::vector<Position> product;
        for (const Position& outer : positions)
            for (const CubeMember& member : list) {
                Position& position = product.emplace_back();
                position.reserve(outer.size() + 1);
                position.push_back(member);
                position.insert(position.end(), outer.begin(), outer.end());
            }
        positions = std::move(product);
    }
    // Each total is one more position, of the whole of every dimension of the axis.
    const std::vector<std::size_t>& dimensions = m_axes[static_cast<std::size_t>(axis - 1)];
    if (axis != slicerAxis && !dimensions.empty())
        for (const AxisTotal& total : m_totals[static_cast<std::size_t>(axis - 1)]) {
            Position& position = positions.emplace_back();
            for (const std::size_t dimension : dimensions) {
                CubeMember& whole = position.emplace_back(m_members->whole(dimension));
                whole.totalType = total.type;
                whole.name = total.caption;
            }
        }
    return S_OK;
}

HRESULT ViewpointState::positions(long axis, const std::vector<Position>*& positions)
{
    if (!m_positions[0] || !m_positions[1]) {
        std::array<std::vector<Position>, 2> made;
        for (long each = columnsAxis; each <= rowsAxis; ++each)
            if (HRESULT result = axisPositions(each, made[static_cast<std::size_t>(each - 1)]); FAILED(result))
                return result;
        if (m_suppressEmpty[0] || m_suppressEmpty[1])
            if (HRESULT result = suppressEmptyPositions(made); FAILED(result))
                return result;
        m_positions[0] = std::move(made[0]);
        m_positions[1] = std::move(made[1]);
    }
    positions = &*m_positions[static_cast<std::size_t>(axis - 1)];
    return S_OK;
}

HRESULT ViewpointState::suppressEmptyPositions(std::array<std::vector<Position>, 2>& positions)
{
    // Both axes are judged by the cells of all positions of the other, so that the order of the axes does not matter.
    std::vector<Position>& columns = positions[0];
    std::vector<Position>& rows = positions[1];
    std::vector<std::pair<const Position*, const Position*>> all;
    for (const Position& row : rows)
        for (const Position& column : columns)
            all.emplace_back(&row, &column);
    std::vector<Variant> values;
    if (HRESULT result = cellBlock(all, values); FAILED(result))
        return result;
    // This is the layout's reading: its cells, which those of the positions kept are among, are not read again.
    m_knownCells.clear();
    if (all.size() <= knownCellsKept)
        for (std::size_t cell = 0; cell < all.size(); ++cell)
            if (std::wstring identity = cellIdentity(*all[cell].first, *all[cell].second); !identity.empty())
                m_knownCells[std::move(identity)] = values[cell];
    std::vector<bool> rowHasValue(rows.size());
    std::vector<bool> columnHasValue(columns.size());
    for (std::size_t cell = 0; cell < values.size(); ++cell)
        if (!values[cell].isNull()) {
            rowHasValue[cell / columns.size()] = true;
            columnHasValue[cell % columns.size()] = true;
        }
    const auto keep = [](std::vector<Position>& list, const std::vector<bool>& hasValue) {
        std::vector<Position> kept;
        for (std::size_t index = 0; index < list.size(); ++index)
            if (hasValue[index])
                kept.push_back(std::move(list[index]));
        list = std::move(kept);
    };
    if (m_suppressEmpty[1])
        keep(rows, rowHasValue);
    if (m_suppressEmpty[0])
        keep(columns, columnHasValue);
    return S_OK;
}

HRESULT ViewpointState::addTotalConditions(const CubeMember& total, CubeRequest& request)
{
    const bool displayed = total.totalType == static_cast<long>(OlapTotalType::displayed);
    const bool excluded = total.totalType == static_cast<long>(OlapTotalType::excluded);
    const SelectionState& selection = m_selections[total.dimension];
    if ((!displayed && !excluded) || total.dimension == m_members->measuresDimension())
        return S_OK;
    // A default selection shows the whole dimension: its displayed total is the total of all, and nothing is left
    // out of it.
    if (selection.isDefault) {
        if (excluded)
            request.exclusions.push_back({total.dimension, {}});
        return S_OK;
    }
    std::vector<CubeMember> shown;
    SelectionState top = selection;
    top.expanded.clear();
    if (HRESULT result = memberList(total.dimension, top, shown); FAILED(result))
        return result;
    if (shown.empty() && displayed)
        request.exclusions.push_back({total.dimension, {}});
    for (CubeMember& member : shown)
        (displayed ? request.slices : request.exclusions).push_back({total.dimension, std::move(member.keys)});
    return S_OK;
}

HRESULT ViewpointState::cells(long first, long last, std::vector<Variant>& values)
{
    values.clear();
    const std::vector<Position>* rows = nullptr;
    const std::vector<Position>* columns = nullptr;
    if (HRESULT result = positions(rowsAxis, rows); FAILED(result))
        return result;
    if (HRESULT result = positions(columnsAxis, columns); FAILED(result))
        return result;
    const std::size_t total = rows->size() * columns->size();
    first = std::max(first, 1L);
    last = std::min(last, static_cast<long>(total));
    if (m_cells.size() != total)
        m_cells.assign(total, std::nullopt);
    // A layout whose cells were all read before shows them as they were read. One that needs a cell that none showed,
    // or a total, reads all of its cells again, in one reading, whichever page asked: the facts may have changed since,
    // and a member's figure read then must not stand over its children read now. The cells kept are those of that
    // reading alone, so that a later layout that finds all of its cells among them shows one reading too.
    if (!m_cells.empty() && !m_cells.front()) {
        std::vector<std::wstring> identities;
        identities.reserve(total);
        bool known = true;
        for (std::size_t index = 0; index < total; ++index) {
            std::wstring& identity = identities.emplace_back(
                cellIdentity((*rows)[index / columns->size()], (*columns)[index % columns->size()]));
            known = known && !identity.empty() && m_knownCells.contains(identity);
        }
        if (known) {
            for (std::size_t index = 0; index < total; ++index)
                m_cells[index] = m_knownCells.at(identities[index]);
        } else {
            std::vector<std::pair<const Position*, const Position*>> wanted;
            wanted.reserve(total);
            for (std::size_t index = 0; index < total; ++index)
                wanted.emplace_back(&(*rows)[index / columns->size()], &(*columns)[index % columns->size()]);
            std::vector<Variant> read;
            if (HRESULT result = cellBlock(wanted, read); FAILED(result))
                return result;
            m_knownCells.clear();
            for (std::size_t index = 0; index < total; ++index) {
                if (!identities[index].empty() && total <= knownCellsKept)
                    m_knownCells[identities[index]] = read[index];
                m_cells[index] = std::move(read[index]);
            }
        }
    }
    for (long cell = first; cell <= last; ++cell)
        values.push_back(*m_cells[static_cast<std::size_t>(cell - 1)]);
    return S_OK;
}

std::wstring ViewpointState::cellIdentity(const Position& row, const Position& column) const
{
    // A member of each dimension: those of the positions, and the slicer's for the dimensions of the slicer. A total's
    // value follows the selections too, and is not kept.
    std::vector<const CubeMember*> byDimension(m_members->dimensionCount(), nullptr);
    for (const Position* position : {&row, &column})
        for (const CubeMember& member : *position) {
            if (member.totalType != 0)
                return {};
            byDimension[member.dimension] = &member;
        }
    std::wstring identity;
    for (std::size_t dimension = 0; dimension < byDimension.size(); ++dimension)
        identity += (byDimension[dimension] ? *byDimension[dimension] : m_current[dimension]).uniqueName + L'\x1F';
    return identity;
}

HRESULT ViewpointState::cellBlock(const std::vector<std::pair<const Position*, const Position*>>& cells,
                                  std::vector<Variant>& values)
{
    const std::size_t measuresDimension = m_members->measuresDimension();
    values.assign(cells.size(), Variant::null());

    // Cells whose members stand at the same levels come from one request: its groups are those levels, and its
    // members those of the cells and of the slicer.
    std::map<std::vector<std::size_t>, std::vector<std::size_t>> bySignature;
    const auto membersOf = [](const std::pair<const Position*, const Position*>& cell) {
        std::vector<const CubeMember*> all;
        for (const CubeMember& member : *cell.first)
            all.push_back(&member);
        for (const CubeMember& member : *cell.second)
            all.push_back(&member);
        return all;
    };
    for (std::size_t index = 0; index < cells.size(); ++index) {
        // The depth of each dimension, then the total type of each.
        std::vector<std::size_t> signature(2 * m_members->dimensionCount(), 0);
        for (const CubeMember* member : membersOf(cells[index]))
            if (member->dimension != measuresDimension) {
                signature[member->dimension] = member->depth();
                signature[m_members->dimensionCount() + member->dimension] =
                    static_cast<std::size_t>(member->totalType);
            }
        bySignature[signature].push_back(index);
    }

    // Only the measures that the cells show are aggregated, each once.
    const auto measureOf = [&](std::size_t index) -> const CubeMember& {
        // A total of the measures' axis shows the slicer's measure.
        for (const CubeMember* member : membersOf(cells[index]))
            if (member->dimension == measuresDimension && !member->keys.empty())
                return *member;
        return m_current[measuresDimension];
    };
    const std::vector<MeasureDescription>& measures = m_members->cube().description().measures;
    const auto rollsUp = [&](std::size_t index) {
        const CubeMember& measure = measureOf(index);
        return measure.keys.empty() || rollsUpFromFinerRows(measures[static_cast<std::size_t>(measure.keys[0].lVal)]);
    };

    // A block of cells is read with one request. Each signature makes one, but cells of several levels without
    // totals whose measures add up from finer rows come from one request at the finest of their levels, each cell
    // made of the rows below its members. A cell joins it when each of its members is at the finest level of its
    // dimension or the ancestor of a member there that the cells show, so that the rows read are those of members
    // that the axes show.
    struct Block
    {
        std::vector<std::size_t> depths; ///< the levels that the request groups, a dimension at a time
        std::vector<std::size_t> indexes;
        std::vector<const std::vector<std::size_t>*> signatures; ///< of a block made of finer rows, by cell
    };
    std::vector<Block> blocks;
    // The cells that may come from finer rows, by their signature.
    std::vector<std::pair<const std::vector<std::size_t>*, std::vector<std::size_t>>> candidates;
    for (const auto& entry : bySignature) {
        const bool totals = std::any_of(entry.first.begin() + static_cast<std::ptrdiff_t>(m_members->dimensionCount()),
                                        entry.first.end(), [](std::size_t type) { return type != 0; });
        if (!totals && std::ranges::all_of(entry.second, rollsUp))
            candidates.emplace_back(&entry.first, entry.second);
        else
            blocks.push_back({entry.first, entry.second, {}});
    }
    // The signatures left out of one such block may make another at their own finest levels.
    while (!candidates.empty()) {
        std::vector<std::size_t> finest(measuresDimension, 0);
        for (const auto& [signature, indexes] : candidates)
            for (std::size_t dimension = 0; dimension < measuresDimension; ++dimension)
                finest[dimension] = std::max(finest[dimension], (*signature)[dimension]);
        // The key paths of every ancestor of the members of the finest levels.
        std::vector<std::set<std::wstring>> covered(measuresDimension);
        for (const auto& [signature, indexes] : candidates)
            for (const std::size_t index : indexes)
                for (const CubeMember* member : membersOf(cells[index]))
                    if (member->dimension != measuresDimension && member->depth() == finest[member->dimension])
                        for (std::size_t depth = 1; depth < member->depth(); ++depth)
                            covered[member->dimension].insert(keyPath(
                                {member->keys.begin(), member->keys.begin() + static_cast<std::ptrdiff_t>(depth)}));
        Block finer{finest, {}, {}};
        const auto joins = [&](std::size_t index) {
            return std::ranges::all_of(membersOf(cells[index]), [&](const CubeMember* member) {
                return member->dimension == measuresDimension || member->depth() == finest[member->dimension] ||
                       (member->depth() > 0 && covered[member->dimension].contains(keyPath(member->keys)));
            });
        };
        std::vector<std::pair<const std::vector<std::size_t>*, std::vector<std::size_t>>> left;
        for (const auto& [signature, indexes] : candidates) {
            std::vector<std::size_t> others;
            for (const std::size_t index : indexes) {
                if (!joins(index)) {
                    others.push_back(index);
                    continue;
                }
                finer.indexes.push_back(index);
                finer.signatures.push_back(signature);
            }
            if (!others.empty())
                left.emplace_back(signature, std::move(others));
        }
        if (finer.indexes.empty()) {
            for (const auto& [signature, indexes] : left)
                blocks.push_back({*signature, indexes, {}});
            break;
        }
        blocks.push_back(std::move(finer));
        candidates = std::move(left);
    }

    for (const Block& block : blocks) {
        const std::vector<std::size_t>& indexes = block.indexes;
        CubeRequest request;
        std::set<std::wstring> restricted;
        for (std::size_t dimension = 0; dimension < measuresDimension; ++dimension)
            if (block.depths[dimension] > 0)
                request.groups.push_back({dimension, block.depths[dimension]});
        for (const std::size_t dimension : axis(slicerAxis))
            if (dimension != measuresDimension && m_current[dimension].depth() > 0)
                request.slices.push_back({dimension, m_current[dimension].keys});
        // The cells' members of each dimension, by level; a dimension of which the cells show every member of a level
        // holds every fact, and needs no condition.
        std::map<std::pair<std::size_t, std::size_t>, std::set<std::wstring>> shown;
        for (const std::size_t index : indexes)
            for (const CubeMember* member : membersOf(cells[index]))
                if (member->dimension != measuresDimension && member->depth() > 0)
                    shown[{member->dimension, member->depth()}].insert(member->uniqueName);
        std::set<std::size_t> wholeDimensions;
        for (const auto& [level, names] : shown)
            if (m_members->holdsWholeLevel(level.first, level.second, names))
                wholeDimensions.insert(level.first);
        for (const std::size_t index : indexes)
            for (const CubeMember* member : membersOf(cells[index]))
                if (member->dimension != measuresDimension && member->depth() > 0 &&
                    !wholeDimensions.contains(member->dimension) && restricted.insert(member->uniqueName).second)
                    request.slices.push_back({member->dimension, member->keys});
        if (!indexes.empty())
            for (const CubeMember* member : membersOf(cells[indexes.front()]))
                if (member->totalType != 0)
                    if (HRESULT result = addTotalConditions(*member, request); FAILED(result))
                        return result;

        std::map<long, std::size_t> measureColumns;
        request.measures.emplace();
        for (const std::size_t index : indexes)
            if (const CubeMember& measure = measureOf(index); !measure.keys.empty())
                if (measureColumns.emplace(measure.keys[0].lVal, request.measures->size()).second)
                    request.measures->push_back(static_cast<std::size_t>(measure.keys[0].lVal));

        std::vector<CubeRow> rows;
        if (HRESULT result = runCubeRequest(m_members->cube(), request, rows); FAILED(result))
            return result;

        // The values of each cell's keys, by the levels of its signature and its keys in the order of the dimensions.
        const auto cellKey = [&](const std::vector<std::size_t>& depths, const std::vector<Variant>& keys) {
            std::wstring key;
            for (std::size_t dimension = 0; dimension < measuresDimension; ++dimension)
                key += std::to_wstring(depths[dimension]) + L'\x1E';
            return key + keyPath(keys);
        };
        std::map<std::wstring, std::vector<Variant>> byKeys;
        if (block.signatures.empty()) {
            for (CubeRow& row : rows)
                byKeys[cellKey(block.depths, row.keys)] = std::move(row.values);
        } else {
            const std::set<const std::vector<std::size_t>*> signatures(block.signatures.begin(),
                                                                       block.signatures.end());
            for (const CubeRow& row : rows)
                for (const std::vector<std::size_t>* signature : signatures) {
                    // The keys of the row's ancestors at the signature's levels.
                    std::vector<Variant> keys;
                    std::size_t at = 0;
                    for (std::size_t dimension = 0; dimension < measuresDimension; ++dimension) {
                        keys.insert(keys.end(), row.keys.begin() + static_cast<std::ptrdiff_t>(at),
                                    row.keys.begin() + static_cast<std::ptrdiff_t>(at + (*signature)[dimension]));
                        at += block.depths[dimension];
                    }
                    std::vector<Variant>& values = byKeys[cellKey(*signature, keys)];
                    if (values.empty()) {
                        values = row.values;
                        continue;
                    }
                    for (const auto& [measure, column] : measureColumns)
                        if (HRESULT result =
                                rollUp(measures[static_cast<std::size_t>(measure)], values[column], row.values[column]);
                            FAILED(result))
                            return result;
                }
        }

        for (std::size_t each = 0; each < indexes.size(); ++each) {
            const std::size_t index = indexes[each];
            const std::vector<std::size_t>& depths = block.signatures.empty() ? block.depths : *block.signatures[each];
            // The keys in the order of the request's groups: by dimension, as the signature lists them.
            std::vector<const CubeMember*> byDimension(m_members->dimensionCount(), nullptr);
            for (const CubeMember* member : membersOf(cells[index]))
                byDimension[member->dimension] = member;
            std::vector<Variant> keys;
            for (std::size_t dimension = 0; dimension < measuresDimension; ++dimension)
                if (depths[dimension] > 0)
                    keys.insert(keys.end(), byDimension[dimension]->keys.begin(), byDimension[dimension]->keys.end());
            const CubeMember& measure = measureOf(index);
            const auto found = byKeys.find(
                cellKey(std::vector<std::size_t>(depths.begin(), depths.begin() + measuresDimension), keys));
            if (found != byKeys.end() && !measure.keys.empty())
                values[index] = cellValue(found->second[measureColumns.at(measure.keys[0].lVal)]);
        }
    }
    return S_OK;
}

} // namespace zentyr::olap
