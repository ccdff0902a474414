#include "export/sinks/DestinationJobInfo.h"

#include "support/errors/ErrorChain.h"

#include <iterator>
#include <new>

namespace zentyr {
namespace {

// The pattern's base name and extension each fit in a buffer of this many characters, the terminator included.
constexpr std::size_t patternPartCapacity = 260;

std::wstring_view fileNamePart(std::wstring_view title)
{
    if (const auto slash = title.find_last_of(L"\\/:"); slash != std::wstring_view::npos)
        title.remove_prefix(slash + 1);
    if (const auto dot = title.rfind(L'.'); dot != std::wstring_view::npos && dot != 0)
        title = title.substr(0, dot);
    return title;
}

std::wstring bounded(std::wstring text)
{
    if (text.size() > patternPartCapacity - 1)
        text.resize(patternPartCapacity - 1);
    return text;
}

} // namespace

std::wstring destinationFilePattern(std::wstring_view title, const wchar_t* extension)
{
    const std::wstring_view name = fileNamePart(title);
    std::wstring base = bounded(name.empty() ? std::wstring(L"*") : std::wstring(name));
    std::wstring suffix = bounded(extension ? L"." + std::wstring(extension) : std::wstring(L".*"));
    return base + suffix;
}

Status DestinationJobInfoBlock::build(std::uint32_t formatIndex, ExportJob formatJob,
                                      const ExportFormatJobInformation* information, std::wstring_view applicationText,
                                      std::wstring_view title, std::wstring_view reportTitle,
                                      const std::wstring* comments, std::unique_ptr<DestinationJobInfoBlock>& block)
{
    block.reset();
    try {
        auto made = std::make_unique<DestinationJobInfoBlock>();
        const std::size_t count = information && information->entries ? information->count : 0;
        // Every text of an entry, then the three of the job: reserved first, so that no pointer moves.
        made->m_texts.reserve(count * 7 + 3);
        const auto keep = [&made](std::wstring text) -> const wchar_t* {
            made->m_texts.push_back(std::move(text));
            return made->m_texts.back().c_str();
        };
        const auto keepOptional = [&keep](const wchar_t* text) -> const wchar_t* {
            return text ? keep(text) : nullptr;
        };

        made->m_entries.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const ExportFormatJobEntry* source = information->entries[i];
            DestinationFormatEntry& entry = made->m_entries[i];
            if (source) {
                entry.value = source->value;
                for (std::size_t t = 0; t < 4; ++t)
                    entry.texts[t] = keepOptional(source->texts[t]);
                entry.extension = keepOptional(source->extension);
            }
            entry.applicationText = keep(std::wstring(applicationText));
            entry.filePattern = keep(destinationFilePattern(title, source ? source->extension : nullptr));
        }
        for (const DestinationFormatEntry& entry : made->m_entries)
            made->m_entryPointers.push_back(&entry);

        DestinationJobInfo& info = made->m_info;
        info.formatIndex = formatIndex;
        info.formatJob = formatJob;
        info.entryCount = static_cast<std::uint16_t>(count);
        info.entries = made->m_entryPointers.empty() ? nullptr : made->m_entryPointers.data();
        info.title = keep(std::wstring(title));
        info.reportTitle = keep(std::wstring(reportTitle));
        info.comments = comments ? keep(*comments) : nullptr;
        block = std::move(made);
    } catch (const std::bad_alloc&) {
        return reportError(Status::memoryFull);
    }
    return Status::ok;
}

DeliveryRequestBlock::DeliveryRequestBlock(const std::vector<const wchar_t*>& names, bool anyFileOnDisk, void* context,
                                           DeliveryFileCallback callback, DeliveryFileCallbackEx callbackEx)
    : m_names(names)
{
    m_request.fileCount = static_cast<std::uint16_t>(m_names.size());
    m_request.fileNames = m_names.empty() ? nullptr : m_names.data();
    m_request.context = context;
    // The request is packed: its rows are set one by one, never through references.
    if (anyFileOnDisk) {
        for (std::size_t i = 0; i < std::size(m_request.callbacks); ++i)
            m_request.callbacks[i] = callback;
        for (std::size_t i = 0; i < std::size(m_request.callbacksEx); ++i)
            m_request.callbacksEx[i] = callbackEx;
    }
}

} // namespace zentyr
