// A stopwatch over the performance counter. It runs from its construction.
#pragma once

#include <chrono>
#include <cstdint>

namespace zentyr {

class CSHighResTimer
{
public:
    void restart() { m_start = Clock::now(); }

    std::int64_t elapsedMilliseconds() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start).count();
    }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point m_start = Clock::now();
};

} // namespace zentyr
