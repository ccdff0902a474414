#include "support/com/AutomationCall.h"

#include "support/com/ComErrors.h"

#include <atomic>

namespace zentyr {
namespace {

/// A recursive lock that needs neither construction nor destruction, so that it serves from load to unload. Taking it
/// costs no call into the kernel unless another thread has it.
class AutomationMutex
{
public:
    /// True if the thread did not hold it yet.
    bool lock()
    {
        const DWORD thread = GetCurrentThreadId();
        if (m_owner.load(std::memory_order_relaxed) != thread) {
            AcquireSRWLockExclusive(&m_lock);
            m_owner.store(thread, std::memory_order_relaxed);
        }
        return ++m_depth == 1;
    }

    void unlock()
    {
        if (--m_depth == 0) {
            m_owner.store(noThread, std::memory_order_relaxed);
            ReleaseSRWLockExclusive(&m_lock);
        }
    }

private:
    static constexpr DWORD noThread = 0;

    SRWLOCK m_lock = SRWLOCK_INIT;
    std::atomic<DWORD> m_owner = noThread;
    unsigned m_depth = 0;
};

constinit AutomationMutex automationMutex;

} // namespace

AutomationLock::AutomationLock() noexcept : m_isOutermost(automationMutex.lock()) {}

AutomationLock::~AutomationLock()
{
    automationMutex.unlock();
}

HRESULT AutomationResult::toHResult(REFIID interfaceId) const noexcept
{
    if (const auto* status = std::get_if<Status>(&m_outcome))
        return comErrorFromStatus(interfaceId, *status);
    if (const auto* message = std::get_if<StringId>(&m_outcome))
        return comErrorFromStringId(interfaceId, *message);
    return *std::get_if<HRESULT>(&m_outcome);
}

} // namespace zentyr
