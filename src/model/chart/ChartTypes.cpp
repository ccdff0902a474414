/*
 * Keeps the one table that ties chart subtypes to the library's graph types and searches it from
 * the front in both directions, so row order decides wherever several rows match.
 */
#include "model/chart/ChartTypes.h"

#include <algorithm>

namespace zentyr {
namespace {

// Subtypes 110 to 115 have three rows each, with minor 0, 3 and 1. The rows with minor 0 must stay
// first: findChartType(110) then gives (2, 0), while (2, 3) with variant 4 still leads back to
// 110. No two rows share major, minor and variant, so an exact match is unique.
constexpr ChartTypeRow rows[] = {
    {0, 0, 2, 8, 0},     {0, 1, 2, 4, 0},     {0, 2, 2, 12, 0},   {0, 3, 2, 8, 1},    {0, 4, 2, 4, 1},
    {0, 5, 2, 12, 1},    {1, 10, 3, 0, 0},    {1, 11, 3, 4, 0},   {1, 12, 3, 12, 0},  {1, 13, 3, 0, 3},
    {1, 14, 3, 4, 3},    {1, 15, 3, 12, 3},   {2, 20, 1, 4, 0},   {2, 21, 1, 12, 0},  {2, 22, 1, 4, 1},
    {2, 23, 1, 12, 1},   {3, 30, 4, 0, 0},    {3, 31, 4, 0, 1},   {3, 32, 4, 2, 0},   {3, 33, 4, 3, 0},
    {4, 40, 4, 1, 0},    {4, 41, 4, 4, 0},    {4, 42, 4, 5, 0},   {5, 50, 0, 0, 0},   {5, 51, 0, 5, 0},
    {5, 52, 0, 4, 0},    {5, 53, 0, 2, 0},    {6, 60, 0, 15, 0},  {6, 61, 0, 14, 0},  {6, 62, 0, 13, 0},
    {7, 70, 5, 3, 0},    {8, 80, 5, 12, 0},   {8, 81, 5, 13, 0},  {9, 90, 5, 17, 0},  {10, 100, 5, 5, 0},
    {10, 101, 5, 5, 2},  {11, 110, 2, 0, 4},  {11, 111, 3, 0, 4}, {11, 112, 1, 0, 4}, {11, 113, 2, 0, 5},
    {11, 114, 3, 0, 5},  {11, 115, 1, 0, 5},  {11, 110, 2, 3, 4}, {11, 111, 3, 3, 4}, {11, 112, 1, 3, 4},
    {11, 113, 2, 3, 5},  {11, 114, 3, 3, 5},  {11, 115, 1, 3, 5}, {11, 110, 2, 1, 4}, {11, 111, 3, 1, 4},
    {11, 112, 1, 1, 4},  {11, 113, 2, 1, 5},  {11, 114, 3, 1, 5}, {11, 115, 1, 1, 5}, {12, 120, 5, 31, 0},
    {13, 130, 5, 19, 0}, {14, 140, 5, 32, 0},
};

} // namespace

std::span<const ChartTypeRow> chartTypeRows()
{
    return rows;
}

// The pointer leads into the static table and stays valid; it is null for a subtype without a row.
const ChartTypeRow* findChartType(std::int32_t subtype)
{
    const auto found = std::ranges::find(rows, subtype, &ChartTypeRow::subtype);
    return found == std::end(rows) ? nullptr : &*found;
}

const ChartTypeRow* findChartTypeOfGraph(std::int16_t major, std::int16_t minor, std::int16_t variant)
{
    const auto found = std::ranges::find_if(rows, [&](const ChartTypeRow& row) {
        return row.major == major && row.minor == minor && row.variant == variant;
    });
    // For example, (5, 5) with variant 2 gives subtype 101; variant 1 has no row there, so the
    // second search gives 100.
    if (found != std::end(rows))
        return &*found;
    // A variant that no row has reads as the type's first row.
    const auto any =
        std::ranges::find_if(rows, [&](const ChartTypeRow& row) { return row.major == major && row.minor == minor; });
    return any == std::end(rows) ? nullptr : &*any;
}

} // namespace zentyr
