// The chart library's graph types (major, minor) for the system's chart kinds and subtypes. Mapping forward takes
// the first row of the subtype; reading a graph back takes the first row of its type, the variant telling apart the
// subtypes that share one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zentyr {

struct ChartTypeRow
{
    std::int32_t kind;
    std::int32_t subtype;
    std::int16_t major;
    std::int16_t minor;
    std::int16_t variant;
};

std::span<const ChartTypeRow> chartTypeRows();
const ChartTypeRow* findChartType(std::int32_t subtype);
const ChartTypeRow* findChartTypeOfGraph(std::int16_t major, std::int16_t minor, std::int16_t variant);

} // namespace zentyr
