// What every entry point of an export module does around its work: no exception leaves the module, and running out of
// memory becomes a failure whose text the job (or, before there is one, the module) gives.
#pragma once

#include <cstdint>
#include <new>
#include <string>

namespace zentyr {

/// The failure that an entry point answers for a lack of memory.
inline constexpr std::int32_t guardedFailure = 1;

/// Runs `work`, whose result converts to the entry point's; the text goes to `job`, or to `setupError` without one.
template <class Job, class Work>
std::int32_t guardedCall(Job* job, std::wstring& setupError, Work work)
{
    try {
        return static_cast<std::int32_t>(work());
    } catch (const std::bad_alloc&) {
        // Setting the text may run out of memory too; the old text then stays.
        try {
            if (job)
                job->setErrorText(L"Memory full.");
            else
                setupError = L"Memory full.";
        } catch (const std::bad_alloc&) {
        }
        return guardedFailure;
    }
}

} // namespace zentyr
