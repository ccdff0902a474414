// What a test process holds in memory, for tests whose behaviour is that memory does not grow with the work.
#pragma once

#include <windows.h>
#include <psapi.h>

#include <cstdint>

namespace zentyr::test {

/// The committed private memory, counted region by region where the system does not count it (Wine 8 gives 0).
inline SIZE_T privateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    if (memory.PrivateUsage)
        return memory.PrivateUsage;
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (std::uintptr_t at = 0;
         VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) == sizeof region;
         at = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
    }
    return total;
}

} // namespace zentyr::test
