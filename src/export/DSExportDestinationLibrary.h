// DSExportDestinationLibrary stands for one wide export-destination module (interfaces/ExportModule.h), which
// delivers the files that a format wrote. It loads on first use and binds by name, as the format binder does; the list
// of installed modules owns it.
#pragma once

#include "export/DSExportModuleLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class DSExportDestinationLibrary final : public DSExportModuleLibrary
{
public:
    DSExportDestinationLibrary(std::wstring path, std::uint32_t initialisationArgument);
    ~DSExportDestinationLibrary() override;

    /// A binder when the file exports UXDInitializeW, else null. Modules with only the older 8-bit entry points are
    /// not used.
    static std::unique_ptr<DSExportDestinationLibrary> create(const std::wstring& path,
                                                              std::uint32_t initialisationArgument);

    std::int32_t initJob(HWND parent, std::uint32_t destinationIndex, const ExportOptionBlock* options,
                         const void* jobInformation, ExportJob* job, const ExportDestinationOutput** output);
    std::int32_t deliver(ExportJob job, const void* request);

protected:
    Status onLoaded() override;

private:
    UXDInitializeW m_initialize = nullptr;
    UXDInitExportDestinationW m_initExportDestination = nullptr;
    UXDExportToDestinationW m_exportToDestination = nullptr;
};

/// The binders of the destination modules ("u2d*.dll") on the module search path, each base name once.
std::vector<std::unique_ptr<DSExportDestinationLibrary>>
enumerateDestinationModules(const std::wstring& pattern, std::uint32_t initialisationArgument);

} // namespace zentyr
