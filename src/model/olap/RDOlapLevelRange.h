// The lowest and highest level of a dimension that an OLAP grid shows, shared by the groups of that dimension. It
// counts its holders and goes with the last (hold it through OlapHeld). The grid stores each range once and refers
// to it by index.
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CSRecordStream;

class RDOlapLevelRange final
{
public:
    static constexpr std::int32_t unset = -1;

    RDOlapLevelRange() = default;
    RDOlapLevelRange(std::int32_t lowest, std::int32_t highest) : m_lowestLevel(lowest), m_highestLevel(highest) {}
    RDOlapLevelRange(const RDOlapLevelRange&) = delete;
    RDOlapLevelRange& operator=(const RDOlapLevelRange&) = delete;

    std::uint32_t holderCount() const { return m_holderCount; }
    void addHolder() { ++m_holderCount; }
    /// The last release deletes the range.
    void release()
    {
        if (m_holderCount > 0 && --m_holderCount == 0)
            delete this;
    }

    std::int32_t lowestLevel() const { return m_lowestLevel; }
    std::int32_t highestLevel() const { return m_highestLevel; }
    void setLevels(std::int32_t lowest, std::int32_t highest)
    {
        m_lowestLevel = lowest;
        m_highestLevel = highest;
    }

    /// Record 355 (the two levels) and the empty record 356.
    Status writeRecords(CSRecordStream& stream) const;
    Status readRecords(CSRecordStream& stream);

private:
    std::uint32_t m_holderCount = 0;
    std::int32_t m_lowestLevel = unset;
    std::int32_t m_highestLevel = unset;
};

} // namespace zentyr
