// CompoundFile lays out the structured-storage container that the workbooks of 5.0 and later live in, around one
// stream: a 512-byte header, the stream's sectors, the sector allocation table (and, past 109 of its sectors, the
// sectors that list them), then one directory sector with the root and the stream. The stream is never shorter than
// the 4,096 bytes below which a container keeps streams in its small-sector stream, so that it needs none: a shorter
// one is padded with zeros after its end, which readers of the workbook never reach.
//
// The stream's bytes are not held here: the writer gives `head()`, then the stream (padded by `padding()`), then
// `tail()`; only the layout's figures are kept, so that a stream of any size costs the same memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

class CompoundFile
{
public:
    /// A container of one stream named `streamName`, of `streamSize` bytes.
    CompoundFile(std::wstring_view streamName, std::uint64_t streamSize);

    /// The header, which comes first.
    std::string head() const;
    /// The zeros that follow the stream to fill its last sector.
    std::uint64_t padding() const { return std::uint64_t{m_streamSectors} * sectorSize - m_dataSize; }
    /// The allocation table, the sectors that list its sectors, and the directory, which come after the stream.
    std::string tail() const;

    static constexpr std::uint32_t sectorSize = 512;

private:
    std::wstring m_name;
    std::uint64_t m_dataSize;
    /// What the directory declares: the data, or the least size of a stream of whole sectors.
    std::uint64_t m_streamSize;
    std::uint32_t m_streamSectors = 0;
    std::uint32_t m_tableSectors = 0;
    std::uint32_t m_listSectors = 0;
};

} // namespace zentyr
