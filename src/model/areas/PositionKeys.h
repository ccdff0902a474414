// Where an area pair, an area or a section stands in its report. Each of them holds its key and keeps it current;
// commands keep a copy, by which they find the same place after it was deleted and made again.
#pragma once

#include "model/AreaPairKind.h"
#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CSArchive;
class CSRecordStream;

struct RDAreaPairKey
{
    AreaPairKind kind = AreaPairKind::none;
    std::uint16_t groupNumber = 0; ///< From 0 for the outermost group; 0 too for a pair of any other kind.

    Status writeRecords(CSRecordStream& stream) const;
    Status readRecords(CSRecordStream& stream);
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);

    bool operator==(const RDAreaPairKey&) const = default;
};

struct RDAreaKey : RDAreaPairKey
{
    bool isHeader = true; ///< The details count as a header.

    Status writeRecords(CSRecordStream& stream) const;
    Status readRecords(CSRecordStream& stream);
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);

    bool operator==(const RDAreaKey&) const = default;
};

struct RDSectionKey : RDAreaKey
{
    std::uint16_t sectionIndex = 0;

    Status writeRecords(CSRecordStream& stream) const;
    Status readRecords(CSRecordStream& stream);
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);

    bool operator==(const RDSectionKey&) const = default;
};

} // namespace zentyr
