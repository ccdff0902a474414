#include "export/ExportModuleRegistry.h"

#include "export/ExportMessages.h"
#include "support/errors/ErrorChain.h"

#include <cstring>

namespace zentyr {
namespace {

constexpr wchar_t olderFormatPattern[] = L"u2f*.dll";
constexpr wchar_t destinationPattern[] = L"u2d*.dll";

// A module's entries are read through their own size, which may be shorter or longer than the server's: at most
// `limit` bytes are copied, and the rest reads as 0.
template <class Entry, std::size_t limit = sizeof(Entry)>
Entry copyEntry(const void* bytes)
{
    Entry entry;
    std::memset(&entry, 0, sizeof entry);
    std::uint16_t size = 0;
    std::memcpy(&size, bytes, sizeof size);
    std::memcpy(&entry, bytes, std::min<std::size_t>(size, limit));
    return entry;
}

template <class Entry, class Binder, class Copy>
bool findEntry(Binder& binder, std::uint32_t index, Entry& found, Copy copy)
{
    const ExportModuleList* list = binder.getList();
    if (!list || !list->entries)
        return false;
    for (std::uint16_t i = 0; i < list->count; ++i) {
        if (!list->entries[i])
            continue;
        const Entry entry = copy(list->entries[i]);
        if (entry.index == index) {
            found = entry;
            return true;
        }
    }
    return false;
}

} // namespace

ExportModuleRegistry& ExportModuleRegistry::instance()
{
    static ExportModuleRegistry registry;
    return registry;
}

Status ExportModuleRegistry::ensure()
{
    if (m_initialised)
        return Status::ok;
    try {
        m_destinations = enumerateDestinationModules(destinationPattern, exportServerVersion);
        m_formats = enumerateFormatModules(olderFormatPattern, exportServerVersion);
    } catch (const std::bad_alloc&) {
        release();
        return reportError(ExportError::registryFailed, reportError(Status::memoryFull));
    }
    if (m_formats.empty() || m_destinations.empty()) {
        release();
        return reportError(ExportError::registryFailed, reportError(ExportError::noExportModules));
    }
    m_initialised = true;
    return Status::ok;
}

void ExportModuleRegistry::release()
{
    m_formatNames.clear();
    m_destinationNames.clear();
    m_dialogListsBuilt = false;
    m_formats.clear();
    m_destinations.clear();
    m_initialised = false;
    ++m_generation;
}

bool ExportModuleRegistry::rememberFormatName(const std::wstring& name, ExportListItem item)
{
    return m_formatNames.try_emplace(name, std::move(item)).second;
}

bool ExportModuleRegistry::rememberDestinationName(const std::wstring& name, ExportListItem item)
{
    return m_destinationNames.try_emplace(name, std::move(item)).second;
}

bool findFormatEntry(const std::vector<std::unique_ptr<DSExportFormatLibrary>>& formats, std::wstring_view moduleName,
                     std::uint32_t formatIndex, DSExportFormatLibrary*& binder, ExportFormatEntry& entry)
{
    for (const auto& format : formats)
        if (isSameFormatModule(moduleName, format->getLibraryBaseName()) &&
            findEntry(*format, formatIndex, entry, copyEntry<ExportFormatEntry, formatEntryReadSize>)) {
            binder = format.get();
            return true;
        }
    return false;
}

Status ExportModuleRegistry::findModules(std::wstring_view formatModule, std::uint32_t formatIndex,
                                         std::wstring_view destinationModule, std::uint32_t destinationIndex,
                                         FoundExportModules& found)
{
    found = {};
    if (failed(ensure()))
        return reportError(ExportError::lookupFailed, reportError(ExportError::noRegistry));
    if (!findFormatEntry(m_formats, formatModule, formatIndex, found.format, found.formatEntry))
        return reportError(ExportError::lookupFailed, reportError(ExportError::formatNotFound, formatModule));
    for (const auto& destination : m_destinations)
        if (isSameFormatModule(destinationModule, destination->getLibraryBaseName()) &&
            findEntry(*destination, destinationIndex, found.destinationEntry, copyEntry<ExportDestinationEntry>)) {
            found.destination = destination.get();
            break;
        }
    return Status::ok;
}

} // namespace zentyr
