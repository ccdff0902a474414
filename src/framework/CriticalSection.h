// A critical section of Windows as a lock that std::scoped_lock and std::unique_lock take.
//
//     mutable CriticalSection m_lock;
//     const std::scoped_lock lock(m_lock);
//
// For a lock that two threads of this process take many times a second. The standard library's mutexes of this
// toolchain wait on an event of their own: each time one is found held, the waiter and then the holder, as it lets
// go, call into the system's server, which costs a wake-up of both. A critical section is taken without such a call
// however often it is found held. Like Windows' own, it may be taken again by the thread that holds it.
#pragma once

#include <windows.h>

namespace zentyr {

class CriticalSection
{
public:
    CriticalSection() { InitializeCriticalSection(&m_section); }
    ~CriticalSection() { DeleteCriticalSection(&m_section); }

    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock() { EnterCriticalSection(&m_section); }
    bool try_lock() { return TryEnterCriticalSection(&m_section) != FALSE; }
    void unlock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

} // namespace zentyr
