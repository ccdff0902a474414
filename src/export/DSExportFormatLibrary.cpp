#include "export/DSExportFormatLibrary.h"

#include "export/ExportMessages.h"
#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileFinder.h"
#include "support/system/Profile.h"
#include "support/system/ModuleExports.h"

#include <algorithm>
#include <cwctype>
#include <set>

namespace zentyr {
namespace {

constexpr FormatInterfaceVersion supportedVersions[] = {
    FormatInterfaceVersion::v0100, FormatInterfaceVersion::v0452, FormatInterfaceVersion::v0500,
    FormatInterfaceVersion::v0800, FormatInterfaceVersion::v0801, FormatInterfaceVersion::v0806,
};

constexpr std::wstring_view newerPrefix = L"ztxf_";
constexpr std::wstring_view olderPrefix = L"u2f";
// A module of that name compresses files for others and writes no format.
constexpr std::wstring_view notAFormat = L"u2fcompress";

std::wstring lowerCase(std::wstring_view text)
{
    std::wstring lower(text);
    std::ranges::transform(lower, lower.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return lower;
}

std::wstring baseNameOf(std::wstring_view path)
{
    std::wstring_view name = path.substr(path.find_last_of(L"\\/:") + 1);
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring_view::npos)
        name = name.substr(0, dot);
    return lowerCase(name);
}

} // namespace

DSExportFormatLibrary::DSExportFormatLibrary(std::wstring path, std::uint32_t initialisationArgument)
    : DSExportModuleLibrary(std::move(path), initialisationArgument)
{}

DSExportFormatLibrary::~DSExportFormatLibrary()
{
    ignoreStatus(unload()); // the module is terminated and freed, whatever it answers
}

std::unique_ptr<DSExportFormatLibrary> DSExportFormatLibrary::create(const std::wstring& path,
                                                                     std::uint32_t initialisationArgument)
{
    if (!moduleFileExports(path, formatEntryPoint::initialize))
        return nullptr;
    return std::make_unique<DSExportFormatLibrary>(path, initialisationArgument);
}

Status DSExportFormatLibrary::onLoaded()
{
    namespace entry = formatEntryPoint;
    // Every required one is looked up, so that none is left unbound behind the first that is missing.
    const bool required[] = {
        bindEntryPoint(entry::initialize, m_initialize),
        bindEntryPoint(entry::terminate, m_terminate),
        bindEntryPoint(entry::getVersion, m_getVersion),
        bindEntryPoint(entry::getExportFormats, m_getList),
        bindEntryPoint(entry::initExportFormat, m_initExportFormat),
        bindEntryPoint(entry::termExportFormat, m_termJob),
        bindEntryPoint(entry::encodeFormatOptions, m_encodeOptions),
        bindEntryPoint(entry::decodeFormatOptions, m_decodeOptions),
        bindEntryPoint(entry::freeFormatOptions, m_freeOptions),
        bindEntryPoint(entry::startJob, m_startJob),
        bindEntryPoint(entry::endJob, m_endJob),
        bindEntryPoint(entry::processRecord, m_processRecord),
        bindEntryPoint(entry::getPageN, m_getPageN),
        bindEntryPoint(entry::getErrorText, m_getErrorText),
    };
    const bool complete = std::ranges::all_of(required, [](bool found) { return found; });
    // The optional ones.
    m_hasProcessRecordEx = bindEntryPoint(entry::processRecordEx, m_processRecordEx);
    m_hasProcessMemPage = bindEntryPoint(entry::processMemPage, m_processMemPage);
    m_hasCallerFreesEncodedOptions = bindEntryPoint(entry::callerFreesEncodedOptions, m_callerFreesEncodedOptions);
    static_cast<void>(bindEntryPoint(entry::pageNeeded, m_pageNeeded));
    static_cast<void>(bindEntryPoint(entry::getNPageRanges, m_getNPageRanges));
    static_cast<void>(bindEntryPoint(entry::getNthPageRange, m_getNthPageRange));
    static_cast<void>(bindEntryPoint(entry::processPage, m_processPage));
    if (!complete)
        return reportError(ExportError::missingEntryPoint, name());

    const std::int32_t ready = m_initialize(initialisationArgument());
    if (ready == unavailable)
        return LibraryError::refused;
    if (ready != 0)
        return reportError(ExportError::formatInitializeFailed, name());

    const auto version = static_cast<FormatInterfaceVersion>(m_getVersion());
    return terminateUnlessSupported(std::ranges::find(supportedVersions, version) != std::end(supportedVersions));
}

std::int32_t DSExportFormatLibrary::terminate()
{
    return callLoaded(m_terminate, unavailable);
}

std::int32_t DSExportFormatLibrary::initJob(HWND parent, const void* reportRecord, std::uint32_t formatIndex,
                                            const ExportOptionBlock* options, ExportJob* job,
                                            const void** jobInformation)
{
    return callLoaded(m_initExportFormat, unavailable, parent, reportRecord, formatIndex, options, job, jobInformation);
}

std::int32_t DSExportFormatLibrary::startJob(ExportJob job, const ExportEngineCallbacks* callbacks)
{
    return callLoaded(m_startJob, unavailable, job, callbacks);
}

std::int32_t DSExportFormatLibrary::endJob(ExportJob job)
{
    return callLoaded(m_endJob, unavailable, job);
}

std::int32_t DSExportFormatLibrary::processRecord(ExportJob job, std::uint32_t levelsEnding, std::int16_t lastRecord)
{
    return callLoaded(m_processRecord, unavailable, job, levelsEnding, lastRecord);
}

std::int32_t DSExportFormatLibrary::processRecordEx(ExportJob job, const ExportRecordPosition* position)
{
    return callLoaded(m_processRecordEx, unavailable, job, position);
}

std::int32_t DSExportFormatLibrary::callerFreesEncodedOptions()
{
    return callLoaded(m_callerFreesEncodedOptions, 0);
}

std::uint16_t DSExportFormatLibrary::getPageN(ExportJob job)
{
    return callLoaded(m_getPageN, 0, job);
}

std::int32_t DSExportFormatLibrary::pageNeeded(ExportJob job, std::uint32_t page, std::int32_t& needed)
{
    needed = 1;
    return callLoaded(m_pageNeeded, unavailable, job, page, &needed);
}

std::int32_t DSExportFormatLibrary::processPage(ExportJob job, std::uint32_t page, bool lastPage,
                                                const wchar_t* pageFile)
{
    return callLoaded(m_processPage, unavailable, job, page, lastPage ? 1 : 0, pageFile);
}

std::int32_t DSExportFormatLibrary::processMemPage(ExportJob job, std::uint32_t page, bool lastPage, HGLOBAL records,
                                                   std::uint32_t size)
{
    return callLoaded(m_processMemPage, unavailable, job, page, lastPage ? 1 : 0, records, size);
}

std::uint16_t DSExportFormatLibrary::getNPageRanges(ExportJob job)
{
    return callLoaded(m_getNPageRanges, 0, job);
}

std::int32_t DSExportFormatLibrary::getNthPageRange(ExportJob job, std::uint16_t range, std::uint32_t& first,
                                                    std::uint32_t& last)
{
    first = 1;
    last = 1;
    return callLoaded(m_getNthPageRange, unavailable, job, range, &first, &last);
}

FileSearchPath exportModuleSearchPath()
{
    return {.folders = moduleFolder(),
            .registryKey = installationKey,
            .registryValue = commonFilesValue,
            .addWindowsFolders = true};
}

std::vector<std::unique_ptr<DSExportFormatLibrary>> enumerateFormatModules(const std::wstring& olderPattern,
                                                                           std::uint32_t initialisationArgument)
{
    std::vector<std::wstring> taken;
    std::set<std::wstring> names;
    const auto walk = [&](const std::wstring& pattern, auto accept) {
        CSFileFinder finder;
        finder.init(pattern, exportModuleSearchPath());
        for (std::wstring path; succeeded(finder.findNext(path));) {
            const std::wstring name = baseNameOf(path);
            if (accept(name) && names.insert(name).second)
                taken.push_back(path);
        }
    };
    walk(L"ztxf_*.dll", [](const std::wstring&) { return true; });
    // An older module that a newer one replaces is left out.
    walk(olderPattern, [&](const std::wstring& name) {
        return name != notAFormat && (name.size() < 3 || !names.contains(std::wstring(newerPrefix) + name.substr(3)));
    });

    std::vector<std::unique_ptr<DSExportFormatLibrary>> binders;
    for (const std::wstring& path : taken)
        if (auto binder = DSExportFormatLibrary::create(path, initialisationArgument))
            binders.push_back(std::move(binder));
    return binders;
}

bool isSameFormatModule(std::wstring_view moduleName, std::wstring_view fileName)
{
    std::wstring wanted = baseNameOf(moduleName);
    if (wanted.size() > 1 && wanted[1] == L'x')
        wanted[1] = L'2';
    const std::wstring file = baseNameOf(fileName);
    if (file == wanted)
        return true;
    return wanted.starts_with(olderPrefix) && file == std::wstring(newerPrefix) + wanted.substr(olderPrefix.size());
}

} // namespace zentyr
