// The streams of one data source of an older report file, which kept each data source in streams of its own, and its
// place among them. Read from the file's archive and kept until the data sources are first used.
#pragma once

#include "support/Status.h"

#include <array>
#include <cstdint>

namespace zentyr {

class CSArchive;
class RDReportDocument;

class DSDataSourceStreamSet
{
public:
    /// The data source, its totaller, saved records, formula values, index and memo values. 0: no stream.
    enum Stream { dataSource, totaller, savedRecords, formulaRecords, index, memoValues, streamCount };
    static constexpr std::uint16_t storedVersion = 1280;

    explicit DSDataSourceStreamSet(std::uint16_t position) : m_position(position) {}

    std::uint32_t getNumber(Stream stream) const { return m_numbers[stream]; }
    /// The number put into the data source stream's name.
    std::uint16_t getPosition() const { return m_position; }

    Status serialize(CSArchive& archive);
    /// Destroys every stream of the set.
    void removeStreams(RDReportDocument& document) const;

private:
    std::array<std::uint32_t, streamCount> m_numbers{};
    std::uint16_t m_position;
};

} // namespace zentyr
