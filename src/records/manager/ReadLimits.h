// The limits that stop a run from reading on: a number of records and a time. The record engine owns one for each
// run and tests it as it reads.
#pragma once

#include <cstdint>

namespace zentyr {

struct ReadLimits
{
    std::uint32_t recordsRead = 0;
    std::uint32_t firstPassValue = 0;
    std::uint32_t recordLimit = 0; ///< 0: none.
    std::uint32_t secondPassRecords = 0;
    std::uint32_t secondPassValue = 0;
    std::uint32_t startTick = 0;
    std::uint32_t elapsed = 0;   ///< Milliseconds.
    std::uint32_t timeLimit = 0; ///< Milliseconds; 0: none.
    bool limitHit = false;       ///< Set by the engine when a limit stopped the reading.

    /// Only more than a limit counts: reaching it is not enough.
    bool limitReached() const
    {
        if (timeLimit != 0 && elapsed > timeLimit)
            return true;
        return recordLimit != 0 && recordsRead > recordLimit;
    }
    /// The milliseconds since startTick, wrapping as the tick count does.
    void updateElapsed();
    void setFirstPass(std::uint32_t records, std::uint32_t value)
    {
        recordsRead = records;
        firstPassValue = value;
    }
    void setSecondPass(std::uint32_t records, std::uint32_t value)
    {
        secondPassRecords = records;
        secondPassValue = value;
    }
};

} // namespace zentyr
