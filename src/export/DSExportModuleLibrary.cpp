#include "export/DSExportModuleLibrary.h"

#include "framework/Handles.h"

namespace zentyr {

bool exportsEntryPoint(const std::wstring& path, const char* name)
{
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    const ModuleHandle module(LoadLibraryW(path.c_str()));
    SetThreadErrorMode(previousMode, nullptr);
    return module && GetProcAddress(module.get(), name);
}

} // namespace zentyr
