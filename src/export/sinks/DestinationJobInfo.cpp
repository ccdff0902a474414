/*
 * Builds the packed records that a destination module is given around an export, together with the
 * storage that their raw pointers lead to. The job information block copies the texts into one
 * vector of strings, points its entries at those copies and is handed over only once complete. The
 * delivery request block copies just the array of name pointers, so the names themselves must
 * outlive it. The pointers in either record hold only as long as its block.
 */
#include "export/sinks/DestinationJobInfo.h"

#include "support/errors/ErrorChain.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>

namespace zentyr {
namespace {

// The pattern's base name and extension each fit in a buffer of this many characters, the terminator included.
constexpr std::size_t patternPartCapacity = 260;

// Takes what follows the last slash, backslash or colon, then drops the last extension:
// "C:\out\Q1.v2.rpt" gives "Q1.v2". A dot in first place is kept, so ".rpt" stays whole; a title
// that ends in a separator gives an empty name.
std::wstring_view fileNamePart(std::wstring_view title)
{
    if (const auto slash = title.find_last_of(L"\\/:"); slash != std::wstring_view::npos)
        title.remove_prefix(slash + 1);
    if (const auto dot = title.rfind(L'.'); dot != std::wstring_view::npos && dot != 0)
        title = title.substr(0, dot);
    return title;
}

// The texts of a format job entry, and the two kinds of callback of a delivery request.
constexpr std::size_t jobEntryTextCount = 4;
constexpr std::size_t fileCallbackCount = 3;
constexpr std::size_t fileCallbackExCount = 2;
// These stop the build when an array of the interface changes its size, because the loops below
// step through it by these counts.
static_assert(sizeof(ExportFormatJobEntry::texts) == jobEntryTextCount * sizeof(const wchar_t*));
static_assert(sizeof(DeliveryRequest::callbacks) == fileCallbackCount * sizeof(DeliveryFileCallback));
static_assert(sizeof(DeliveryRequest::callbacksEx) == fileCallbackExCount * sizeof(DeliveryFileCallbackEx));

// The records are packed, so an element of one of their arrays may lie at any address: it is read and written by its
// bytes, at its offset, never through a pointer of its type.
template <class Value, class Record>
Value loadField(const Record& record, std::size_t offset)
{
    Value value;
    std::memcpy(&value, reinterpret_cast<const std::byte*>(&record) + offset, sizeof value);
    return value;
}

template <class Record, class Value>
void storeField(Record& record, std::size_t offset, const Value& value)
{
    std::memcpy(reinterpret_cast<std::byte*>(&record) + offset, &value, sizeof value);
}

// Cuts a text to 259 characters, which leaves the last of the 260 places to the terminator.
std::wstring bounded(std::wstring text)
{
    if (text.size() > patternPartCapacity - 1)
        text.resize(patternPartCapacity - 1);
    return text;
}

} // namespace

// Each part is cut on its own, the extension together with its dot, so the result has at most 518
// characters. A null extension gives ".*", but an empty one gives a lone dot.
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
    // Cleared first, so that a failure leaves the caller with null and not with an earlier block.
    block.reset();
    try {
        auto made = std::make_unique<DestinationJobInfoBlock>();
        const std::size_t count = information && information->entries ? information->count : 0;
        // Every text of an entry, then the three of the job: reserved first, so that no pointer moves.
        made->m_texts.reserve(count * 7 + 3);
        // An entry keeps at most seven texts: the four of its array, the extension, the
        // application text and the file pattern. Two entries thus reserve 17 places. Growth would
        // move the strings, and a short one may hold its characters inside itself, so pointers to
        // it would break.
        const auto keep = [&made](std::wstring text) -> const wchar_t* {
            made->m_texts.push_back(std::move(text));
            return made->m_texts.back().c_str();
        };
        const auto keepOptional = [&keep](const wchar_t* text) -> const wchar_t* {
            return text ? keep(text) : nullptr;
        };

        // Sized in full before the loop and left alone afterwards, because m_entryPointers takes
        // the addresses of these elements.
        made->m_entries.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const ExportFormatJobEntry* source = information->entries[i];
            DestinationFormatEntry& entry = made->m_entries[i];
            // A null source entry still gets the application text and a pattern, which then ends
            // in ".*".
            const wchar_t* extension = source ? source->extension : nullptr;
            if (source) {
                entry.value = source->value;
                for (std::size_t t = 0; t < jobEntryTextCount; ++t) {
                    // The index is the same on both sides, but the array has its own offset in
                    // each record.
                    const std::size_t from = offsetof(ExportFormatJobEntry, texts) + t * sizeof(const wchar_t*);
                    const std::size_t to = offsetof(DestinationFormatEntry, texts) + t * sizeof(const wchar_t*);
                    storeField(entry, to, keepOptional(loadField<const wchar_t*>(*source, from)));
                }
                entry.extension = keepOptional(extension);
            }
            entry.applicationText = keep(std::wstring(applicationText));
            entry.filePattern = keep(destinationFilePattern(title, extension));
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
        // Only the pointer moves, the block stays where it is, so the addresses inside its
        // information remain good.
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
    // Points into this block's own array, so the caller's vector may go.
    m_request.fileNames = m_names.empty() ? nullptr : m_names.data();
    m_request.context = context;
    // The request is packed: its rows are set one by one, never through references.
    if (anyFileOnDisk) {
        // Every row gets the same callback; if one takes 8 bytes, row 2 lies 16 bytes into the
        // array.
        for (std::size_t i = 0; i < fileCallbackCount; ++i)
            storeField(m_request, offsetof(DeliveryRequest, callbacks) + i * sizeof callback, callback);
        for (std::size_t i = 0; i < fileCallbackExCount; ++i)
            storeField(m_request, offsetof(DeliveryRequest, callbacksEx) + i * sizeof callbackEx, callbackEx);
    }
}

} // namespace zentyr
