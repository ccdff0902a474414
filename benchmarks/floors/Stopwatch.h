// The time since a stopwatch was made, from the performance counter. The floor programs print what it gives.
#pragma once

#include <windows.h>

namespace zentyr::benchmarks {

class Stopwatch
{
public:
    Stopwatch() { QueryPerformanceCounter(&m_start); }

    double seconds() const
    {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(now.QuadPart - m_start.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

private:
    LARGE_INTEGER m_start;
};

} // namespace zentyr::benchmarks
