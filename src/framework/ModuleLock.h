// ModuleLock keeps the module loaded: COM may unload it only while none exists and no client has locked the server.
#pragma once

#include <atomic>

namespace zentyr {

class ModuleLock
{
public:
    ModuleLock() { acquire(); }
    ModuleLock(const ModuleLock&) { acquire(); }
    ModuleLock& operator=(const ModuleLock&) = default;
    ~ModuleLock() { release(); }

    /// For a lock with no owner on our side: IClassFactory::LockServer.
    static void acquire() { ++counter(); }
    static void release() { --counter(); }

    static long count() { return counter(); }

private:
    static std::atomic<long>& counter()
    {
        static constinit std::atomic<long> locks = 0;
        return locks;
    }
};

} // namespace zentyr
