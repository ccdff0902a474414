// The side archives (slip streams) that a report file may keep beside an archive's own stream, by the number that
// names each one's stream. The numbers are stored: a reader asks for the side archive by its number, and the report
// document says which of them a loaded file may hold (older files lack some).
#pragma once

#include <cstdint>

namespace zentyr {

enum class SlipStreamId : std::uint16_t {
    /// The names of named objects.
    objectNames = 257,
    /// The spare words of a group's options, and a word of each field element of a text.
    spareWords = 0x502,
    /// The grid id of a grid object and the position of a grid group.
    gridExtras = 0x50A,
    /// A part of the report state of older files.
    reportStatePart = 0x50B,
    /// The summary positions of a group's options.
    summaryPositions = 0x50C,
    /// The limits, edit mask and type of a parameter in its legacy form.
    parameterLimits = 0x601,
    /// The two identifiers of a report and their two values.
    reportIdentifiers = 0x610,
};

} // namespace zentyr
