// ExportModuleRegistry is the process-wide list of the installed export modules: the format and the destination
// binders found on the module search path, listed once on first use and kept until the module unloads. The export
// sink looks up in it the modules that an export names. It is built and used on the host's thread.
#pragma once

#include "export/DSExportDestinationLibrary.h"
#include "export/DSExportFormatLibrary.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

/// What an export names, found.
struct FoundExportModules
{
    DSExportFormatLibrary* format = nullptr;
    /// A copy of the module's entry, its bytes past the entry's own size read as 0.
    ExportFormatEntry formatEntry;
    DSExportDestinationLibrary* destination = nullptr; ///< null when none matches
    ExportDestinationEntry destinationEntry;
};

/// What a row of the Export dialog's lists stands for.
struct ExportListItem
{
    std::uint32_t index = 0;
    std::wstring moduleName; ///< the module file's base name, in lower case
};

/// Display names in ascending order of their code units, each with the first module that offers it.
using ExportNameMap = std::map<std::wstring, ExportListItem>;

class ExportModuleRegistry
{
public:
    static ExportModuleRegistry& instance();

    /// Lists the modules unless that was done. No format or no destination module: 30083 in 30081, and the next
    /// call lists again.
    Status ensure();
    /// Forgets the modules, which unloads them, and the dialog's name maps with them.
    void release();
    bool isInitialised() const { return m_initialised; }
    /// Counts the releases: a module object taken before the last one has gone, and with it what it handed out.
    std::uint64_t generation() const { return m_generation; }

    /// A format module matches by isSameFormatModule, and its entry by format index; the destination likewise, but
    /// without the newer names. A missing format is 30112 in 30090; a missing destination is no failure.
    Status findModules(std::wstring_view formatModule, std::uint32_t formatIndex, std::wstring_view destinationModule,
                       std::uint32_t destinationIndex, FoundExportModules& found);

    const std::vector<std::unique_ptr<DSExportFormatLibrary>>& formats() const { return m_formats; }
    const std::vector<std::unique_ptr<DSExportDestinationLibrary>>& destinations() const { return m_destinations; }

    /// The Export dialog's display names of the formats and the destinations, built once for the modules listed. A
    /// name already held keeps its first item, and false is the answer. The items live until `release`.
    bool rememberFormatName(const std::wstring& name, ExportListItem item);
    bool rememberDestinationName(const std::wstring& name, ExportListItem item);
    const ExportNameMap& formatNames() const { return m_formatNames; }
    const ExportNameMap& destinationNames() const { return m_destinationNames; }
    /// Whether the name maps are built; `release` clears it.
    bool areDialogListsBuilt() const { return m_dialogListsBuilt; }
    void setDialogListsBuilt(bool built) { m_dialogListsBuilt = built; }

private:
    bool m_initialised = false;
    bool m_dialogListsBuilt = false;
    std::uint64_t m_generation = 0;
    ExportNameMap m_formatNames;
    ExportNameMap m_destinationNames;
    std::vector<std::unique_ptr<DSExportFormatLibrary>> m_formats;
    std::vector<std::unique_ptr<DSExportDestinationLibrary>> m_destinations;
};

/// The format of this index in one of the binders, or false.
bool findFormatEntry(const std::vector<std::unique_ptr<DSExportFormatLibrary>>& formats, std::wstring_view moduleName,
                     std::uint32_t formatIndex, DSExportFormatLibrary*& binder, ExportFormatEntry& entry);

} // namespace zentyr
