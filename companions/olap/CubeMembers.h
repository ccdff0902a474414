// The members of a cube's dimensions, read from the database level by level as they are asked for and kept for as
// long as the cube is connected. Besides the dimensions of the cube file there is one more, "Measures", whose members
// are the cube's measures; a viewpoint places it like any other.
//
// A member is named by its unique name: the dimension's unique name ("[Customer]") followed by the text of each of its
// keys after an "@" ("[Customer]@North@Alder", "[Paid]@True"), an "@" or "\" inside a key written "\@" or "\\". The
// member that stands for the whole of a dimension has no keys; its unique name is the dimension's. A member is also
// found without the "@" before its first key ("[Customer]North@Alder").
#pragma once

#include "companions/olap/CubeSource.h"
#include "framework/Variant.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zentyr::olap {

struct CubeMember
{
    std::size_t dimension = 0;
    std::vector<Variant> keys; ///< from the top level down; empty for the whole dimension
    std::wstring uniqueName;
    std::wstring name; ///< the text of its last key, or "All" for the whole dimension
    /// Not 0 for a total of an axis (OlapTotalType): the whole dimension, over the members that the type takes.
    long totalType = 0;

    std::size_t depth() const { return keys.size(); }
};

class CubeMembers
{
public:
    explicit CubeMembers(const CubeSource& cube) : m_cube(cube) {}

    std::size_t dimensionCount() const { return m_cube.description().dimensions.size() + 1; }
    std::size_t measuresDimension() const { return dimensionCount() - 1; }
    std::size_t levelCount(std::size_t dimension) const;
    std::wstring dimensionName(std::size_t dimension) const;
    std::wstring dimensionUniqueName(std::size_t dimension) const { return L"[" + dimensionName(dimension) + L"]"; }
    std::wstring levelName(std::size_t dimension, std::size_t level) const;

    /// The member that stands for every member of the dimension.
    CubeMember whole(std::size_t dimension) const;

    /// The children of a member in the order of their keys (the members of the top level for the whole dimension).
    HRESULT children(const CubeMember& parent, const std::vector<CubeMember>*& children);

    /// Reads the children of those of the members whose children are not known yet, with one request to the
    /// database for the members of each level of a dimension, so that expanding many members of a level costs
    /// the database one grouping.
    HRESULT readChildren(const std::vector<const CubeMember*>& parents);

    /// Whether the names hold every member of the level `depth` (from 1) of the dimension, as the members read so far
    /// show: a level whose members have not all been read is not known to be whole.
    bool holdsWholeLevel(std::size_t dimension, std::size_t depth, const std::set<std::wstring>& names) const;

    /// The members of a level (from 1), in order.
    HRESULT levelMembers(std::size_t dimension, std::size_t level, std::vector<CubeMember>& members);

    /// The member of a unique name of any dimension; S_FALSE when the cube has none.
    HRESULT find(std::wstring_view uniqueName, CubeMember& member);

    /// The dimension of that name or unique name, without regard to case.
    std::optional<std::size_t> findDimension(std::wstring_view name) const;

    const CubeSource& cube() const { return m_cube; }

    /// Forgets the members read so far: each is read from the database again when it is next asked for.
    void forget() { m_children.clear(); }

private:
    CubeMember make(std::size_t dimension, std::vector<Variant> keys) const;

    const CubeSource& m_cube;
    std::map<std::wstring, std::vector<CubeMember>> m_children; ///< by the parent's unique name
};

/// The text of a key as a unique name and a member's name show it: a flag's is "True" or "False".
std::wstring keyText(const VARIANT& key);

} // namespace zentyr::olap
