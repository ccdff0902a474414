// DSExportModuleLibrary is what the binders of export-format and export-destination modules share: the library
// itself, the value handed to the module's initialise entry point, and loading on first use.
#pragma once

#include "interfaces/ExportModule.h"
#include "support/system/CSLibrary.h"

#include <string>

namespace zentyr {

class DSExportModuleLibrary : public CSLibrary
{
public:
    /// What an operation answers, without calling the module, when the module cannot be loaded.
    static constexpr std::int32_t unavailable = static_cast<std::int32_t>(ExportResult::unavailable);

    DSExportModuleLibrary(std::wstring path, std::uint32_t initialisationArgument)
        : CSLibrary(std::move(path)), m_initialisationArgument(initialisationArgument)
    {}

protected:
    std::uint32_t initialisationArgument() const { return m_initialisationArgument; }
    bool ensureLoaded() { return isLoaded() || succeeded(load()); }

private:
    std::uint32_t m_initialisationArgument;
};

/// Whether the file loads and exports the entry point; the module is freed again, and no message box is shown.
bool exportsEntryPoint(const std::wstring& path, const char* name);

} // namespace zentyr
