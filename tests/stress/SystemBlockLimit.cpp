/*
 * Puts a size check in front of the allocators that the program calls through its import table.
 * limitSystemBlocks stores the limit and the handler, then points each import slot at its check
 * and keeps the function that the slot held. From then on a call goes to its check, which asks
 * allowed and either forwards the request unchanged or calls the handler and returns null. The
 * limit, the handler and the kept functions are shared by all the checks.
 */
#include "tests/stress/SystemBlockLimit.h"

#include "tests/harness/ImportRoutes.h"

#include <windows.h>
#include <oleauto.h>
#include <objbase.h>

#include <cstddef>
#include <cstring>
#include <limits>

namespace zentyr::stress {
namespace {

std::size_t largest = std::numeric_limits<std::size_t>::max();
void (*reportLarger)(std::size_t) = nullptr;

/// False, having called the handler, if a block of `count` items of `size` bytes is too large.
bool allowed(std::size_t count, std::size_t size = 1)
{
    // Dividing the limit in place of multiplying the request keeps the test free of overflow. With
    // a limit of 268435456 bytes and items of 2, 134217728 items pass and one more is refused and
    // reported as 268435458. A product that does not fit is reported as the largest size_t.
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    if (size == 0 || count <= largest / size)
        return true;
    reportLarger(count > most / size ? most : count * size);
    return false;
}

// The system's own functions, as the import table held them before.
decltype(&HeapAlloc) systemHeapAlloc;
decltype(&HeapReAlloc) systemHeapReAlloc;
decltype(&GlobalAlloc) systemGlobalAlloc;
decltype(&GlobalReAlloc) systemGlobalReAlloc;
decltype(&VirtualAlloc) systemVirtualAlloc;
decltype(&CoTaskMemAlloc) systemCoTaskMemAlloc;
decltype(&SysAllocStringLen) systemSysAllocStringLen;
void* (*systemMalloc)(std::size_t);
void* (*systemCalloc)(std::size_t, std::size_t);
void* (*systemRealloc)(void*, std::size_t);
void* (*systemAlignedMalloc)(std::size_t, std::size_t);

LPVOID WINAPI checkedHeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes)
{
    return allowed(bytes) ? systemHeapAlloc(heap, flags, bytes) : nullptr;
}

LPVOID WINAPI checkedHeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes)
{
    return allowed(bytes) ? systemHeapReAlloc(heap, flags, block, bytes) : nullptr;
}

HGLOBAL WINAPI checkedGlobalAlloc(UINT flags, SIZE_T bytes)
{
    return allowed(bytes) ? systemGlobalAlloc(flags, bytes) : nullptr;
}

HGLOBAL WINAPI checkedGlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags)
{
    return allowed(bytes) ? systemGlobalReAlloc(block, bytes, flags) : nullptr;
}

// Only committing takes memory: setting address space aside, as the guard pages do, is free.
LPVOID WINAPI checkedVirtualAlloc(LPVOID address, SIZE_T bytes, DWORD type, DWORD protection)
{
    // The type is tested first, so a call that only reserves never reaches the handler; one that
    // reserves and commits together is checked.
    return !(type & MEM_COMMIT) || allowed(bytes) ? systemVirtualAlloc(address, bytes, type, protection) : nullptr;
}

LPVOID WINAPI checkedCoTaskMemAlloc(SIZE_T bytes)
{
    return allowed(bytes) ? systemCoTaskMemAlloc(bytes) : nullptr;
}

BSTR WINAPI checkedSysAllocStringLen(const OLECHAR* text, UINT length)
{
    return allowed(length, sizeof(OLECHAR)) ? systemSysAllocStringLen(text, length) : nullptr;
}

void* checkedMalloc(std::size_t bytes)
{
    return allowed(bytes) ? systemMalloc(bytes) : nullptr;
}

void* checkedCalloc(std::size_t count, std::size_t size)
{
    return allowed(count, size) ? systemCalloc(count, size) : nullptr;
}

void* checkedRealloc(void* block, std::size_t bytes)
{
    // A refusal leaves the old block untouched and still the caller's, as a failed realloc does.
    return allowed(bytes) ? systemRealloc(block, bytes) : nullptr;
}

void* checkedAlignedMalloc(std::size_t bytes, std::size_t alignment)
{
    return allowed(bytes) ? systemAlignedMalloc(bytes, alignment) : nullptr;
}

struct Route
{
    const char* name;
    void* check;
    void* system; ///< where the system's function is kept
};

// Function is deduced from both arguments, so a check whose signature or calling convention
// differs from the system function's does not compile.
template <typename Function>
Route route(const char* name, Function check, Function& system)
{
    return {name, reinterpret_cast<void*>(check), reinterpret_cast<void*>(&system)};
}

/// Points each of the program's import slots of a routed function at its check.
void routeImports(const Route* routes, std::size_t count)
{
    for (std::size_t each = 0; each < count; ++each) {
        void* system = test::routeImport(GetModuleHandleW(nullptr), routes[each].name, routes[each].check);
        // On null nothing is copied, and the kept pointer stays as it was.
        if (system)
            std::memcpy(routes[each].system, &system, sizeof(void*));
    }
}

} // namespace

void limitSystemBlocks(std::size_t bytes, void (*onLarger)(std::size_t requested))
{
    // Both are set before the first slot changes, because a check may run as soon as its slot
    // points at it, and allowed calls the handler without testing it for null.
    reportLarger = onLarger;
    largest = bytes;
    const Route routes[] = {
        route("HeapAlloc", checkedHeapAlloc, systemHeapAlloc),
        route("HeapReAlloc", checkedHeapReAlloc, systemHeapReAlloc),
        route("GlobalAlloc", checkedGlobalAlloc, systemGlobalAlloc),
        route("GlobalReAlloc", checkedGlobalReAlloc, systemGlobalReAlloc),
        route("VirtualAlloc", checkedVirtualAlloc, systemVirtualAlloc),
        route("CoTaskMemAlloc", checkedCoTaskMemAlloc, systemCoTaskMemAlloc),
        route("SysAllocStringLen", checkedSysAllocStringLen, systemSysAllocStringLen),
        route("malloc", checkedMalloc, systemMalloc),
        route("calloc", checkedCalloc, systemCalloc),
        route("realloc", checkedRealloc, systemRealloc),
        route("_aligned_malloc", checkedAlignedMalloc, systemAlignedMalloc),
    };
    routeImports(routes, std::size(routes));
}

} // namespace zentyr::stress
