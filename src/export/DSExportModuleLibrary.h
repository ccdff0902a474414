// DSExportModuleLibrary is what the binders of export-format and export-destination modules share: the library
// itself, the value handed to the module's initialise entry point, loading on first use, the entry points both kinds
// export and the calls to them, and the check of the version a module reports.
#pragma once

#include "interfaces/ExportModule.h"
#include "support/system/CSLibrary.h"

#include <string>
#include <utility>

namespace zentyr {

class DSExportModuleLibrary : public CSLibrary
{
public:
    /// What an operation answers, without calling the module, when the module cannot be loaded.
    static constexpr std::int32_t unavailable = static_cast<std::int32_t>(ExportResult::unavailable);

    DSExportModuleLibrary(std::wstring path, std::uint32_t initialisationArgument)
        : CSLibrary(std::move(path)), m_initialisationArgument(initialisationArgument)
    {}

    std::uint16_t getVersion() { return callLoaded(m_getVersion, 0); }
    const ExportModuleList* getList() { return callLoaded(m_getList, nullptr); }
    std::int32_t termJob(ExportJob job, bool dropped)
    {
        return callLoaded(m_termJob, unavailable, job, dropped ? 1 : 0);
    }
    std::int32_t encodeOptions(ExportJob job, ExportOptionBlock** block, std::uint16_t* length)
    {
        return callLoaded(m_encodeOptions, unavailable, job, block, length);
    }
    std::int32_t decodeOptions(ExportJob job, ExportOptionBlock** block)
    {
        return callLoaded(m_decodeOptions, unavailable, job, block);
    }
    std::int32_t freeOptions(std::uint32_t moduleIndex, ExportOptionBlock* block)
    {
        return callLoaded(m_freeOptions, unavailable, moduleIndex, block);
    }
    /// Null when the module has no text.
    const wchar_t* getErrorText(ExportJob job) { return callLoaded(m_getErrorText, nullptr, job); }

protected:
    Status onUnloading() override
    {
        if (m_terminate)
            m_terminate();
        return Status::ok;
    }

    std::uint32_t initialisationArgument() const { return m_initialisationArgument; }
    /// Once the module has started: terminates it and reports it as of a version not supported, unless `supported`.
    Status terminateUnlessSupported(bool supported);
    bool ensureLoaded() { return isLoaded() || succeeded(load()); }

    /// Loads the module and calls the entry point; answers `fallback` without calling it when the module cannot be
    /// loaded or does not export it. The entry is read only once the module is loaded, since loading binds it.
    template <class Function, class Fallback, class... Arguments>
    auto callLoaded(Function* const& entry, Fallback fallback, Arguments&&... arguments)
        -> decltype(true ? entry(std::forward<Arguments>(arguments)...) : fallback)
    {
        if (!ensureLoaded() || !entry)
            return fallback;
        return entry(std::forward<Arguments>(arguments)...);
    }

    // The entry points that both kinds of module export, with the same signatures; the derived binder binds them.
    UXFTerminateW m_terminate = nullptr;
    UXFGetVersionW m_getVersion = nullptr;
    UXFGetExportFormatsW m_getList = nullptr;
    UXFTermExportFormatW m_termJob = nullptr;
    UXFEncodeFormatOptionsW m_encodeOptions = nullptr;
    UXFDecodeFormatOptionsW m_decodeOptions = nullptr;
    UXFFreeFormatOptionsW m_freeOptions = nullptr;
    UXFGetErrorTextW m_getErrorText = nullptr;

private:
    std::uint32_t m_initialisationArgument;
};

} // namespace zentyr
