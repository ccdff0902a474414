// What a block buffer holds, which also decides the region of the spill store that it goes to.
#pragma once

#include <cstdint>

namespace zentyr {

/// The values are stored in block images.
enum class RegionKind : std::uint16_t {
    none = 0,
    recordIndex = 1,
    databaseRecords = 2,
    /// Shares the region of the database records.
    databaseSpilledFields = 3,
    memoValues = 4,
    formulaRecords = 5,
    /// Shares the region of the formula records.
    formulaSpilledFields = 6,
    formulaMemoValues = 7,
    mergedOrder = 8,
    databaseLongStrings = 9,
    formulaLongStrings = 10,
};

} // namespace zentyr
