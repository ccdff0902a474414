#include "export/DSExportDestinationLibraryA.h"

#include "export/ExportMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/system/ModuleExports.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zentyr {
namespace {

// The 8-bit forms of the module interface: the wide structures with 8-bit texts.
#pragma pack(push, 1)
struct AnsiDestinationEntry
{
    std::uint16_t size = sizeof(AnsiDestinationEntry);
    const char* displayName = nullptr;
    std::uint32_t index = 0;
};

struct AnsiFormatEntry
{
    std::uint16_t size = sizeof(AnsiFormatEntry);
    std::uint32_t value = 0;
    const char* text6 = nullptr;
    const char* text10 = nullptr;
    const char* text14 = nullptr;
    const char* text18 = nullptr;
    const char* applicationText = nullptr;
    const char* filePattern = nullptr;
    const char* extension = nullptr;
};

struct AnsiJobInfo
{
    std::uint16_t size = sizeof(AnsiJobInfo);
    std::uint32_t formatIndex = 0;
    ExportJob formatJob = nullptr;
    std::uint16_t entryCount = 0;
    const AnsiFormatEntry* const* entries = nullptr;
    const char* title = nullptr;
    const char* reportTitle = nullptr;
    const char* comments = nullptr;
    std::uint32_t one = 1;
};

struct AnsiOutput
{
    std::uint16_t size = sizeof(AnsiOutput);
    std::uint32_t values[5] = {};
    std::uint16_t textCount = 0;
    const char* const* texts = nullptr;
    std::uint32_t moreValues[6] = {};
};

struct AnsiDelivery
{
    std::uint16_t size = sizeof(AnsiDelivery);
    std::uint16_t fileCount = 0;
    const char* const* fileNames = nullptr;
    void* context = nullptr;
    DeliveryFileCallback callbacks[3] = {};
    DeliveryFileCallbackEx callbacksEx[2] = {};
};
#pragma pack(pop)

static_assert(sizeof(void*) != 4 || (sizeof(AnsiFormatEntry) == sizeof(DestinationFormatEntry) &&
                                     sizeof(AnsiJobInfo) == sizeof(DestinationJobInfo) &&
                                     sizeof(AnsiOutput) == sizeof(ExportDestinationOutput) &&
                                     sizeof(AnsiDelivery) == sizeof(DeliveryRequest)));

// Names of the 8-bit entry points.
constexpr char initializeName[] = "UXDInitialize";
constexpr char terminateName[] = "UXDTerminate";
constexpr char versionName[] = "UXDGetVersion";
constexpr char listName[] = "UXDGetExportDestinations";
constexpr char initJobName[] = "UXDInitExportDestination";
constexpr char termJobName[] = "UXDTermExportDestination";
constexpr char encodeName[] = "UXDEncodeDestinationOptions";
constexpr char decodeName[] = "UXDDecodeDestinationOptions";
constexpr char freeName[] = "UXDFreeDestinationOptions";
constexpr char deliverName[] = "UXDExportToDestination";
constexpr char errorTextName[] = "UXDGetErrorText";

/// The wide text in the ANSI code page; null stays null.
std::string narrow(const wchar_t* text)
{
    if (!text || !*text)
        return {};
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.resize(static_cast<std::size_t>(length - 1));
    return result;
}

std::wstring widen(const char* text)
{
    if (!text || !*text)
        return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 1)
        return {};
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, result.data(), length);
    result.resize(static_cast<std::size_t>(length - 1));
    return result;
}

/// An element of a packed array, read by its bytes.
template <class Value, class Record>
Value loadField(const Record& record, std::size_t offset)
{
    Value value;
    std::memcpy(&value, reinterpret_cast<const std::byte*>(&record) + offset, sizeof value);
    return value;
}

} // namespace

/// One job of an 8-bit module: its own handle, and the converted copies that live as long as the job.
class DSAnsiDestinationJob
{
public:
    ExportJob moduleJob = nullptr;

    /// Keeps a text and gives its 8-bit form; null for a null text. Texts are never moved once handed out.
    const char* keep(const wchar_t* text)
    {
        if (!text)
            return nullptr;
        m_narrow.push_back(std::make_unique<std::string>(narrow(text)));
        return m_narrow.back()->c_str();
    }
    const wchar_t* keepWide(const char* text)
    {
        if (!text)
            return nullptr;
        m_wide.push_back(std::make_unique<std::wstring>(widen(text)));
        return m_wide.back()->c_str();
    }

    const AnsiJobInfo& copyInformation(const DestinationJobInfo& wide)
    {
        const std::size_t count = wide.entries ? wide.entryCount : 0;
        m_entries.assign(count, AnsiFormatEntry{});
        m_entryPointers.clear();
        const DestinationFormatEntry* const* entries = wide.entries;
        for (std::size_t i = 0; i < count; ++i) {
            const DestinationFormatEntry* entry = entries[i];
            AnsiFormatEntry& copy = m_entries[i];
            if (entry) {
                const std::size_t texts = offsetof(DestinationFormatEntry, texts);
                constexpr std::size_t width = sizeof(const wchar_t*);
                copy.value = entry->value;
                copy.text6 = keep(loadField<const wchar_t*>(*entry, texts));
                copy.text10 = keep(loadField<const wchar_t*>(*entry, texts + width));
                copy.text14 = keep(loadField<const wchar_t*>(*entry, texts + 2 * width));
                copy.text18 = keep(loadField<const wchar_t*>(*entry, texts + 3 * width));
                copy.applicationText = keep(entry->applicationText);
                copy.filePattern = keep(entry->filePattern);
                copy.extension = keep(entry->extension);
            }
            m_entryPointers.push_back(&copy);
        }
        m_information.formatIndex = wide.formatIndex;
        m_information.formatJob = wide.formatJob;
        m_information.entryCount = static_cast<std::uint16_t>(count);
        m_information.entries = m_entryPointers.empty() ? nullptr : m_entryPointers.data();
        m_information.title = keep(wide.title);
        m_information.reportTitle = keep(wide.reportTitle);
        m_information.comments = keep(wide.comments);
        return m_information;
    }

    const ExportDestinationOutput* copyOutput(const AnsiOutput* ansi)
    {
        if (!ansi)
            return nullptr;
        m_output = {};
        std::memcpy(m_output.values, ansi->values, sizeof m_output.values);
        std::memcpy(m_output.moreValues, ansi->moreValues, sizeof m_output.moreValues);
        m_outputTexts.clear();
        const char* const* texts = ansi->texts;
        const std::uint16_t count = texts ? ansi->textCount : 0;
        for (std::uint16_t i = 0; i < count; ++i)
            m_outputTexts.push_back(keepWide(texts[i]));
        m_output.textCount = count;
        m_output.texts = m_outputTexts.empty() ? nullptr : m_outputTexts.data();
        return &m_output;
    }

    const AnsiDelivery& copyRequest(const DeliveryRequest& wide)
    {
        m_request = {};
        m_names.clear();
        const wchar_t* const* names = wide.fileNames;
        const std::uint16_t count = names ? wide.fileCount : 0;
        for (std::uint16_t i = 0; i < count; ++i)
            m_names.push_back(keep(names[i]));
        m_request.fileCount = count;
        m_request.fileNames = m_names.empty() ? nullptr : m_names.data();
        m_request.context = wide.context;
        std::memcpy(reinterpret_cast<std::byte*>(&m_request) + offsetof(AnsiDelivery, callbacks),
                    reinterpret_cast<const std::byte*>(&wide) + offsetof(DeliveryRequest, callbacks),
                    sizeof(DeliveryRequest) - offsetof(DeliveryRequest, callbacks));
        return m_request;
    }

private:
    std::vector<std::unique_ptr<std::string>> m_narrow;
    std::vector<std::unique_ptr<std::wstring>> m_wide;
    std::vector<AnsiFormatEntry> m_entries;
    std::vector<const AnsiFormatEntry*> m_entryPointers;
    AnsiJobInfo m_information;
    ExportDestinationOutput m_output;
    std::vector<const wchar_t*> m_outputTexts;
    AnsiDelivery m_request;
    std::vector<const char*> m_names;
};

bool isAnsiDestinationModule(const std::wstring& path)
{
    return moduleFileExports(path, initializeName) &&
           (moduleFileExports(path, destinationEntryPoint::wideToAnsiOptions) ||
            moduleFileExports(path, destinationEntryPoint::wideToAnsiOptionsEx)) &&
           (moduleFileExports(path, destinationEntryPoint::ansiToWideOptions) ||
            moduleFileExports(path, destinationEntryPoint::ansiToWideOptionsEx));
}

DSExportDestinationLibraryA::DSExportDestinationLibraryA(std::wstring path, std::uint32_t initialisationArgument)
    : DSExportDestinationLibrary(std::move(path), initialisationArgument)
{}

DSExportDestinationLibraryA::~DSExportDestinationLibraryA()
{
    releaseConverted();
    while (!m_jobs.empty())
        (void)termJob(m_jobs.back().get(), true);
    ignoreStatus(unload());
}

Status DSExportDestinationLibraryA::onLoaded()
{
    void* converter = nullptr;
    bindEntryPoint(destinationEntryPoint::wideToAnsiOptions, m_wideToAnsi);
    bindEntryPoint(destinationEntryPoint::wideToAnsiOptionsEx, m_wideToAnsiEx);
    const bool required[] = {
        bindEntryPoint(initializeName, m_initialize),
        bindEntryPoint(terminateName, m_terminate),
        bindEntryPoint(versionName, m_getVersion),
        bindEntryPoint(listName, m_getList),
        bindEntryPoint(initJobName, m_initExportDestination),
        bindEntryPoint(termJobName, m_termJob),
        bindEntryPoint(encodeName, m_encodeOptions),
        bindEntryPoint(decodeName, m_decodeOptions),
        bindEntryPoint(freeName, m_freeOptions),
        bindEntryPoint(deliverName, m_exportToDestination),
        bindEntryPoint(errorTextName, m_errorText),
        bindEntryPoint(destinationEntryPoint::ansiToWideOptions, converter) ||
            bindEntryPoint(destinationEntryPoint::ansiToWideOptionsEx, converter),
        m_wideToAnsi || m_wideToAnsiEx,
    };
    return startBoundModule(required, m_initialize);
}

const ExportModuleList* DSExportDestinationLibraryA::getList()
{
    const ExportModuleList* list = DSExportModuleLibrary::getList();
    m_names.clear();
    m_entries.clear();
    m_entryPointers.clear();
    m_list = {};
    if (!list)
        return nullptr;
    const void* const* entries = list->entries;
    const std::uint16_t count = entries ? list->count : 0;
    m_names.reserve(count);
    m_entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        if (!entries[i])
            continue;
        AnsiDestinationEntry ansi;
        std::memcpy(&ansi, entries[i], sizeof ansi);
        m_names.push_back(widen(ansi.displayName));
        ExportDestinationEntry wide;
        wide.displayName = m_names.back().c_str();
        wide.index = ansi.index;
        m_entries.push_back(wide);
    }
    for (const ExportDestinationEntry& entry : m_entries)
        m_entryPointers.push_back(&entry);
    m_list.count = static_cast<std::uint16_t>(m_entries.size());
    m_list.entries = m_entryPointers.empty() ? nullptr : m_entryPointers.data();
    return &m_list;
}

DSAnsiDestinationJob* DSExportDestinationLibraryA::adaptorOf(ExportJob job) const
{
    if (!job)
        return m_jobs.empty() ? nullptr : m_jobs.back().get();
    const auto found = std::ranges::find_if(m_jobs, [&](const auto& each) { return each.get() == job; });
    return found == m_jobs.end() ? nullptr : found->get();
}

std::int32_t DSExportDestinationLibraryA::initJob(HWND parent, std::uint32_t destinationIndex,
                                                  const ExportOptionBlock* options, const void* jobInformation,
                                                  ExportJob* job, const ExportDestinationOutput** output)
{
    if (!ensureLoaded() || !m_initExportDestination)
        return unavailable;
    if (!job || !output)
        return static_cast<std::int32_t>(ExportResult::unavailable);
    *job = nullptr;
    *output = nullptr;
    auto adaptor = std::make_unique<DSAnsiDestinationJob>();
    const AnsiJobInfo* information =
        jobInformation ? &adaptor->copyInformation(*static_cast<const DestinationJobInfo*>(jobInformation)) : nullptr;
    const void* ansiOutput = nullptr;
    const std::int32_t result =
        m_initExportDestination(parent, destinationIndex, options, information, &adaptor->moduleJob, &ansiOutput);
    if (result != 0)
        return result;
    *output = adaptor->copyOutput(static_cast<const AnsiOutput*>(ansiOutput));
    *job = adaptor.get();
    m_jobs.push_back(std::move(adaptor));
    return result;
}

std::int32_t DSExportDestinationLibraryA::termJob(ExportJob job, bool dropped)
{
    DSAnsiDestinationJob* adaptor = adaptorOf(job);
    if (!adaptor)
        return unavailable;
    const std::int32_t result = DSExportModuleLibrary::termJob(adaptor->moduleJob, dropped);
    std::erase_if(m_jobs, [&](const auto& each) { return each.get() == adaptor; });
    return result;
}

std::int32_t DSExportDestinationLibraryA::encodeOptions(ExportJob job, ExportOptionBlock** block, std::uint16_t* length)
{
    DSAnsiDestinationJob* adaptor = adaptorOf(job);
    if (!adaptor)
        return unavailable;
    if (block)
        *block = nullptr;
    return DSExportModuleLibrary::encodeOptions(adaptor->moduleJob, block, length);
}

std::int32_t DSExportDestinationLibraryA::decodeOptions(ExportJob job, ExportOptionBlock** block)
{
    DSAnsiDestinationJob* adaptor = adaptorOf(job);
    return adaptor ? DSExportModuleLibrary::decodeOptions(adaptor->moduleJob, block) : unavailable;
}

std::int32_t DSExportDestinationLibraryA::deliver(ExportJob job, const void* request)
{
    DSAnsiDestinationJob* adaptor = adaptorOf(job);
    if (!adaptor || !request)
        return unavailable;
    const AnsiDelivery& ansi = adaptor->copyRequest(*static_cast<const DeliveryRequest*>(request));
    return callLoaded(m_exportToDestination, unavailable, adaptor->moduleJob, &ansi);
}

const wchar_t* DSExportDestinationLibraryA::getErrorText(ExportJob job)
{
    DSAnsiDestinationJob* adaptor = job ? adaptorOf(job) : nullptr;
    const char* text =
        callLoaded(m_errorText, static_cast<const char*>(nullptr), adaptor ? adaptor->moduleJob : nullptr);
    if (!text)
        return nullptr;
    m_lastError = widen(text);
    return m_lastError.c_str();
}

void DSExportDestinationLibraryA::releaseConverted()
{
    if (m_converted)
        (void)freeOptions(0, m_converted);
    m_converted = nullptr;
}

bool DSExportDestinationLibraryA::wideToModuleOptions(const ExportOptionBlock& block, ExportOptionBlock*& converted)
{
    converted = nullptr;
    releaseConverted();
    if (!ensureLoaded())
        return false;
    std::uint32_t scratch = 0;
    const std::int32_t result =
        m_wideToAnsi ? m_wideToAnsi(&block, &m_converted, &scratch) : m_wideToAnsiEx(0, &block, &m_converted, &scratch);
    if (result != 0)
        m_converted = nullptr;
    converted = m_converted;
    return result == 0 && converted;
}

} // namespace zentyr
