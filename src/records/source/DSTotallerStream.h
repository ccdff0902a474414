// Where a data source's saved totals lie: a compressed block of a "TotallerStream" stream of the report file, in the
// spilled totaller's form. Several data sources of a document share one such stream, each owning the block that it
// appended. Files of an older generation kept the totals of a data source as a stream of its own, packed whole by the
// outside compression module and read from its start.
//
// A value of the data source's: the data source's store writes and reads it with the data source, and the data
// source loads the totals from it and gives the stream up when its totals become stale.
#pragma once

#include <cstdint>

namespace zentyr {

struct DSTotallerStream
{
    static constexpr const wchar_t* baseName = L"TotallerStream";
    /// The spilled totaller's form, written by this version.
    static constexpr std::uint16_t currentVersion = 0x900;
    /// The mark of the oldest form, which is kept as the current one is.
    static constexpr std::uint16_t earlierVersion = 0x501;

    /// 0: there are no saved totals.
    std::uint32_t number = 0;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint16_t version = currentVersion;
    /// The older layout: the stream holds only these totals, from its start, packed by the outside compression module
    /// rather than compressed and enciphered.
    bool inOwnStream = false;

    bool exists() const { return number != 0; }
    bool isKnownVersion() const { return version == currentVersion || version == earlierVersion; }
};

} // namespace zentyr
