// DSExportDestinationLibrary stands for one wide export-destination module (interfaces/ExportModule.h), which
// delivers the files that a format wrote. It loads on first use and binds by name, as the format binder does; the list
// of installed modules owns it.
#pragma once

#include "export/DSExportModuleLibrary.h"

#include <memory>
#include <string>
#include <span>
#include <vector>

namespace zentyr {

class DSExportDestinationLibrary : public DSExportModuleLibrary
{
public:
    DSExportDestinationLibrary(std::wstring path, std::uint32_t initialisationArgument);
    ~DSExportDestinationLibrary() override;

    /// A binder when the file exports UXDInitializeW; an ANSI binder (DSExportDestinationLibraryA) when it exports only
    /// the 8-bit entry points with a converter of each direction; else null. The binder is not loaded.
    static std::unique_ptr<DSExportDestinationLibrary> create(const std::wstring& path,
                                                              std::uint32_t initialisationArgument);

    // What the server calls, in the wide form whatever the module speaks.

    virtual bool isWide() const { return true; }
    virtual const ExportModuleList* getList() { return DSExportModuleLibrary::getList(); }
    virtual std::int32_t initJob(HWND parent, std::uint32_t destinationIndex, const ExportOptionBlock* options,
                                 const void* jobInformation, ExportJob* job, const ExportDestinationOutput** output);
    virtual std::int32_t termJob(ExportJob job, bool dropped) { return DSExportModuleLibrary::termJob(job, dropped); }
    virtual std::int32_t encodeOptions(ExportJob job, ExportOptionBlock** block, std::uint16_t* length)
    {
        return DSExportModuleLibrary::encodeOptions(job, block, length);
    }
    virtual std::int32_t decodeOptions(ExportJob job, ExportOptionBlock** block)
    {
        return DSExportModuleLibrary::decodeOptions(job, block);
    }
    virtual std::int32_t deliver(ExportJob job, const void* request);
    virtual const wchar_t* getErrorText(ExportJob job) { return DSExportModuleLibrary::getErrorText(job); }
    /// A wide block in the module's own form; null with success when the module speaks the wide form.
    virtual bool wideToModuleOptions(const ExportOptionBlock& block, ExportOptionBlock*& converted)
    {
        converted = nullptr;
        return block.size != 0;
    }

protected:
    Status onLoaded() override;
    /// The end of binding either form: a module that lacks an entry point that it must have (a false in `required`)
    /// is refused, as is one whose `initialize` says that it cannot run here; one that started is kept only at an
    /// interface version that is supported.
    Status startBoundModule(std::span<const bool> required, UXDInitializeW initialize);

private:
    UXDInitializeW m_initialize = nullptr;
    UXDInitExportDestinationW m_initExportDestination = nullptr;
    UXDExportToDestinationW m_exportToDestination = nullptr;
};

/// The binders of the destination modules ("u2d*.dll") on the module search path, each base name once.
std::vector<std::unique_ptr<DSExportDestinationLibrary>>
enumerateDestinationModules(const std::wstring& pattern, std::uint32_t initialisationArgument);

} // namespace zentyr
