#include "export/DSExportDestinationLibrary.h"

#include "export/DSExportDestinationLibraryA.h"

#include "export/DSExportFormatLibrary.h"
#include "export/ExportMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileFinder.h"
#include "support/system/ModuleExports.h"

#include <algorithm>
#include <set>

namespace zentyr {
namespace {

constexpr DestinationInterfaceVersion supportedVersions[] = {DestinationInterfaceVersion::v0100,
                                                             DestinationInterfaceVersion::v0500};
constexpr std::int32_t alsoUnavailable = static_cast<std::int32_t>(ExportResult::unavailableDestination);

} // namespace

DSExportDestinationLibrary::DSExportDestinationLibrary(std::wstring path, std::uint32_t initialisationArgument)
    : DSExportModuleLibrary(std::move(path), initialisationArgument)
{}

DSExportDestinationLibrary::~DSExportDestinationLibrary()
{
    ignoreStatus(unload()); // the module is terminated and freed, whatever it answers
}

std::unique_ptr<DSExportDestinationLibrary> DSExportDestinationLibrary::create(const std::wstring& path,
                                                                               std::uint32_t initialisationArgument)
{
    if (moduleFileExports(path, destinationEntryPoint::initialize))
        return std::make_unique<DSExportDestinationLibrary>(path, initialisationArgument);
    if (isAnsiDestinationModule(path))
        return std::make_unique<DSExportDestinationLibraryA>(path, initialisationArgument);
    return nullptr;
}

Status DSExportDestinationLibrary::onLoaded()
{
    namespace entry = destinationEntryPoint;
    void* converter = nullptr;
    const bool required[] = {
        bindEntryPoint(entry::initialize, m_initialize),
        bindEntryPoint(entry::terminate, m_terminate),
        bindEntryPoint(entry::getVersion, m_getVersion),
        bindEntryPoint(entry::getExportDestinations, m_getList),
        bindEntryPoint(entry::initExportDestination, m_initExportDestination),
        bindEntryPoint(entry::termExportDestination, m_termJob),
        bindEntryPoint(entry::encodeDestinationOptions, m_encodeOptions),
        bindEntryPoint(entry::decodeDestinationOptions, m_decodeOptions),
        bindEntryPoint(entry::freeDestinationOptions, m_freeOptions),
        bindEntryPoint(entry::exportToDestination, m_exportToDestination),
        bindEntryPoint(entry::getErrorText, m_getErrorText),
        bindEntryPoint(entry::ansiToWideOptions, converter) || bindEntryPoint(entry::ansiToWideOptionsEx, converter),
        bindEntryPoint(entry::wideToAnsiOptions, converter) || bindEntryPoint(entry::wideToAnsiOptionsEx, converter),
    };
    return startBoundModule(required, m_initialize);
}

Status DSExportDestinationLibrary::startBoundModule(std::span<const bool> required, UXDInitializeW initialize)
{
    // A destination that lacks one is refused as one that cannot run here.
    if (!std::ranges::all_of(required, [](bool found) { return found; }))
        return reportError(LibraryError::refused, name());

    const std::int32_t ready = initialize(initialisationArgument());
    if (ready == unavailable || ready == alsoUnavailable)
        return reportError(LibraryError::refused, name());
    if (ready != 0)
        return reportError(ExportError::destinationInitializeFailed, name());
    const auto version = static_cast<DestinationInterfaceVersion>(m_getVersion());
    return terminateUnlessSupported(std::ranges::find(supportedVersions, version) != std::end(supportedVersions));
}

std::int32_t DSExportDestinationLibrary::initJob(HWND parent, std::uint32_t destinationIndex,
                                                 const ExportOptionBlock* options, const void* jobInformation,
                                                 ExportJob* job, const ExportDestinationOutput** output)
{
    return callLoaded(m_initExportDestination, unavailable, parent, destinationIndex, options, jobInformation, job,
                      output);
}

std::int32_t DSExportDestinationLibrary::deliver(ExportJob job, const void* request)
{
    return callLoaded(m_exportToDestination, unavailable, job, request);
}

std::vector<std::unique_ptr<DSExportDestinationLibrary>>
enumerateDestinationModules(const std::wstring& pattern, std::uint32_t initialisationArgument)
{
    std::vector<std::unique_ptr<DSExportDestinationLibrary>> binders;
    std::set<std::wstring> names;
    CSFileFinder finder;
    finder.init(pattern, exportModuleSearchPath());
    for (std::wstring path; succeeded(finder.findNext(path));) {
        DSExportDestinationLibrary probe(path, initialisationArgument);
        if (!names.insert(probe.getLibraryBaseName()).second)
            continue;
        if (auto binder = DSExportDestinationLibrary::create(path, initialisationArgument))
            binders.push_back(std::move(binder));
    }
    return binders;
}

} // namespace zentyr
