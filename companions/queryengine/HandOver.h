// HandOverLock and HandOverSignal pass blocks of rows between the thread that fetches them ahead and the cursor's
// reader (OdbcCursor.h). A thread that finds nothing for it sleeps on the system's own lock and condition, which wait
// on an address and need no call into another process, and a change wakes only a thread that sleeps. Where a wait or a
// wake on an event costs a round trip to the system's server, as the standard library's condition variable does here, a
// hand-over at each block costs more than the overlap gains.
#pragma once

#include <windows.h>

#include <mutex>

namespace zentyr::qe {

/// An exclusive lock for std::scoped_lock and std::unique_lock.
class HandOverLock
{
public:
    HandOverLock() = default;
    HandOverLock(const HandOverLock&) = delete;
    HandOverLock& operator=(const HandOverLock&) = delete;

    void lock() { AcquireSRWLockExclusive(&m_lock); }
    void unlock() { ReleaseSRWLockExclusive(&m_lock); }
    bool try_lock() { return TryAcquireSRWLockExclusive(&m_lock) != 0; }

private:
    friend class HandOverSignal;
    SRWLOCK m_lock = SRWLOCK_INIT;
};

/// What a thread waits for under a HandOverLock and another thread changes.
class HandOverSignal
{
public:
    HandOverSignal() = default;
    HandOverSignal(const HandOverSignal&) = delete;
    HandOverSignal& operator=(const HandOverSignal&) = delete;

    /// Under the lock, after a change that a waiter may be waiting for.
    void notify()
    {
        if (m_sleepers > 0)
            WakeAllConditionVariable(&m_sleep);
    }

    /// With the lock held, until `ready` holds, which is asked under the lock.
    template <class Ready>
    void wait(std::unique_lock<HandOverLock>& held, Ready ready)
    {
        while (!ready()) {
            ++m_sleepers;
            SleepConditionVariableSRW(&m_sleep, &held.mutex()->m_lock, INFINITE, 0);
            --m_sleepers;
        }
    }

private:
    /// Under the lock: the threads asleep on the condition.
    int m_sleepers = 0;
    CONDITION_VARIABLE m_sleep = CONDITION_VARIABLE_INIT;
};

} // namespace zentyr::qe
