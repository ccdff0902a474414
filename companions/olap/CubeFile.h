// The cube file: the description of one or more relational cubes, in the text format of docs/olap-cube-file.md. Its
// reader trusts nothing: every line is checked, every count has a limit, and a damaged file gives a message that
// names the line and what is wrong with it.
//
//     std::wstring message;
//     std::optional<CubeFile> file = readCubeFile(text, message);
//     const CubeDescription* cube = file ? file->find(L"Sales") : nullptr;
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::olap {

enum class Aggregation { sum, count, average, minimum, maximum, distinctCount };

struct MeasureDescription
{
    std::wstring name;
    Aggregation aggregation = Aggregation::sum;
    std::wstring column; ///< of the fact table
};

struct LevelDescription
{
    std::wstring name;
    std::wstring column; ///< of the dimension's table
};

/// A dimension's levels are columns of the fact table, or of a table that a key of it links to.
struct DimensionDescription
{
    std::wstring name;
    std::wstring table;                   ///< empty: the fact table
    std::wstring key;                     ///< the linked table's column that the fact column matches
    std::wstring factColumn;              ///< the fact table's column that leads to the linked table
    std::vector<LevelDescription> levels; ///< from the top down
};

struct CubeDescription
{
    std::wstring name;
    std::wstring factTable;
    std::vector<MeasureDescription> measures;
    std::vector<DimensionDescription> dimensions;
};

struct CubeFile
{
    std::vector<CubeDescription> cubes;

    /// The cube of that name, without regard to case; the first cube for an empty name.
    const CubeDescription* find(std::wstring_view name) const;
};

/// Limits that keep a damaged or hostile file from costing more than a real one.
inline constexpr std::size_t maximumCubeFileLength = 1 << 20;
inline constexpr std::size_t maximumNameLength = 128;
inline constexpr std::size_t maximumCubes = 64;
inline constexpr std::size_t maximumMeasures = 64;
inline constexpr std::size_t maximumDimensions = 64;
inline constexpr std::size_t maximumLevels = 16;

/// The file's text, or nothing with `message` saying what is wrong.
std::optional<CubeFile> readCubeFile(std::wstring_view text, std::wstring& message);

/// Reads the file (UTF-8) at a path.
std::optional<CubeFile> loadCubeFile(const std::wstring& path, std::wstring& message);

} // namespace zentyr::olap
