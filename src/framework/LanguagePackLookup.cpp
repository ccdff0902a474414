// cairo's printing surface, which the chart engine and the map control make for every chart or map drawn into a
// printer's or a metafile's context, first asks whether the language pack module is loaded, to start the system's
// language pack when it is not. A process loads that module when it starts, if at all, so the first answer holds for
// the process's life; Wine has no such module and answers each question by searching every folder of the module
// search path, which cost each chart of a report in a thousand group headers more than the chart's own drawing. A
// module's look-ups are linked through here where it asks for it (the linker's --wrap of GetModuleHandleW,
// `zentyr_keep_cairo_lookups` in cmake/Targets.cmake), and that one answer is kept; every other look-up goes through
// as it is.
#include <windows.h>

#include <atomic>

namespace {

/// The system's look-up. Not through the import of GetModuleHandleW, which the wrap has made this file's own.
HMODULE loadedModule(LPCWSTR name)
{
    HMODULE module = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, name, &module) ? module : nullptr;
}

std::atomic<bool> asked{false};
std::atomic<HMODULE> languagePack{nullptr};

} // namespace

extern "C" HMODULE WINAPI __wrap_GetModuleHandleW(LPCWSTR name)
{
    if (!name || lstrcmpiW(name, L"LPK.DLL") != 0)
        return loadedModule(name);
    HMODULE known = nullptr;
    if (asked.load(std::memory_order_acquire)) {
        known = languagePack.load(std::memory_order_relaxed);
    } else {
        known = loadedModule(name);
        languagePack.store(known, std::memory_order_relaxed);
        asked.store(true, std::memory_order_release);
    }
    if (!known)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return known;
}
