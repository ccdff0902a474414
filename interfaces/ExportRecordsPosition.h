// Where the record road stands: the records through which a module learns the current record's number and the
// groups that begin and end at it. The conventions of every export record (sizes, packing, texts, who owns what) are
// those of interfaces/ExportRecords.h, which includes this header with the other families.
#pragma once

#include "interfaces/InterfaceLayout.h"

#include <cstddef>
#include <cstdint>

namespace zentyr {

#pragma pack(push, 1)

/// What the engine fills in for GetPosition. The module owns it and sets its size.
struct ExportPositionRecord
{
    std::uint16_t size = sizeof(ExportPositionRecord);
    std::uint32_t recordNumber = 0;
    std::int16_t previousChangeLevel = 0; ///< -1 on the page road
    std::int16_t nextChangeLevel = 0;
    std::uint32_t lastRecord = 0;
};

/// What ProcessRecordEx receives with each record.
struct ExportRecordPosition
{
    std::uint16_t size = sizeof(ExportRecordPosition);
    std::uint32_t recordNumber = 0;
    std::uint16_t levelsBeginning = 0; ///< group levels that begin at this record
    std::uint16_t levelsEnding = 0;    ///< group levels that end after it
    std::uint32_t lastRecord = 0;
};

/// What GetGroupPath fills in: the module gives its size, which must hold `count` group numbers.
struct ExportGroupPathRecord
{
    std::uint16_t size = sizeof(ExportGroupPathRecord);
    std::uint16_t count = 0;
    std::uint32_t groupNumbers[1] = {}; ///< as many as `size` leaves room for; 0 for a level without a value
};

#pragma pack(pop)

static_assert(sizeof(ExportPositionRecord) == 14);
static_assert(sizeof(ExportRecordPosition) == 14);
static_assert(sizeof(ExportGroupPathRecord) == 8);

} // namespace zentyr
