// One request to a cube: the measures of its facts grouped by the levels chosen, among the facts of the members
// chosen. The database runs it as one statement (GROUP BY the level columns, the members as WHERE with bound
// values), so that the work grows with the database server and not with this process.
//
//     CubeRequest request;
//     request.groups = {{0, 1}, {1, 2}};          // the first level of dimension 0, two levels of dimension 1
//     request.slices = {{2, {Variant(L"North")}}}; // the member "North" of the top level of dimension 2
//     std::vector<CubeRow> rows;
//     HRESULT result = runCubeRequest(cube, request, rows);
#pragma once

#include "companions/olap/CubeSource.h"
#include "framework/Variant.h"

#include <optional>
#include <vector>

namespace zentyr::olap {

/// The levels of one dimension to group by: its first `depth` levels from the top.
struct LevelGrouping
{
    std::size_t dimension = 0;
    std::size_t depth = 0;
};

/// A member of one dimension: its keys from the top level down, one a level.
struct MemberFilter
{
    std::size_t dimension = 0;
    std::vector<Variant> keys;
};

struct CubeRequest
{
    std::vector<LevelGrouping> groups;
    /// Members of different dimensions must all hold; several members of one dimension are alternatives.
    std::vector<MemberFilter> slices;
    /// Members whose facts are left out; a member without keys leaves out every fact.
    std::vector<MemberFilter> exclusions;
    /// The measures to aggregate, by index, in the order of a row's values; every measure of the cube when not
    /// given. A list of members asks for none: the database then only groups.
    std::optional<std::vector<std::size_t>> measures;
};

/// A row of the answer: the keys of the grouped levels in the order of the request, then one value a measure asked for
/// (null where no fact counts).
struct CubeRow
{
    std::vector<Variant> keys;
    std::vector<Variant> values;
};

/// The rows in the order of their keys. A failure sets the error information.
HRESULT runCubeRequest(const CubeSource& cube, const CubeRequest& request, std::vector<CubeRow>& rows);

/// How many requests the module has sent to databases so far: what a piece of work costs the database, in statements.
std::size_t cubeRequestsSent();

} // namespace zentyr::olap
