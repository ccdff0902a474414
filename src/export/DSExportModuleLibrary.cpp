#include "export/DSExportModuleLibrary.h"

#include "export/ExportMessages.h"
#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

Status DSExportModuleLibrary::terminateUnlessSupported(bool supported)
{
    if (supported)
        return Status::ok;
    m_terminate();
    return reportError(ExportError::unsupportedVersion, name());
}

bool exportsEntryPoint(const std::wstring& path, const char* name)
{
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    const ModuleHandle module(LoadLibraryW(path.c_str()));
    SetThreadErrorMode(previousMode, nullptr);
    return module && GetProcAddress(module.get(), name);
}

} // namespace zentyr
