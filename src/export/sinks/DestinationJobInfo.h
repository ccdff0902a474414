// What the export sink tells a destination module before and after an export (interfaces/ExportModule.h): the job
// information, which says which files the format is about to write, and the delivery request, which lists the files
// that it wrote. Both are packed structures of the module interface; the classes here own them and their texts.
#pragma once

#include "interfaces/ExportModule.h"
#include "support/Status.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

#pragma pack(push, 1)

/// One format file of the job information.
struct DestinationFormatEntry
{
    std::uint16_t size = sizeof(DestinationFormatEntry);
    std::uint32_t value = 0;                  ///< 2: the format job entry's value
    const wchar_t* texts[4] = {};             ///< 6, 10, 14, 18: the format job entry's texts
    const wchar_t* applicationText = nullptr; ///< 22
    const wchar_t* filePattern = nullptr;     ///< 26: the title's file name with the entry's extension ("Q1.pdf")
    const wchar_t* extension = nullptr;       ///< 30
};

/// Handed to the destination's InitExportDestination.
struct DestinationJobInfo
{
    std::uint16_t size = sizeof(DestinationJobInfo);
    std::uint32_t formatIndex = 0;                          ///< 2
    ExportJob formatJob = nullptr;                          ///< 6: the format job's handle
    std::uint16_t entryCount = 0;                           ///< 10
    const DestinationFormatEntry* const* entries = nullptr; ///< 12
    const wchar_t* title = nullptr;                         ///< 16: the export's title
    const wchar_t* reportTitle = nullptr;                   ///< 20
    const wchar_t* comments = nullptr;                      ///< 24: null for a subreport
    std::uint32_t one = 1;                                  ///< 28
};

/// A callback of the delivery request: the context and a file index, and for the last two three values more.
using DeliveryFileCallback = std::int32_t(__stdcall*)(void* context, std::uint16_t fileIndex);
using DeliveryFileCallbackEx = std::int32_t(__stdcall*)(void* context, std::uint16_t fileIndex, std::uint32_t a,
                                                        std::uint32_t b, std::uint32_t c);

/// Handed to the destination's ExportToDestination: the files that the format wrote.
struct DeliveryRequest
{
    std::uint16_t size = sizeof(DeliveryRequest);
    std::uint16_t fileCount = 0;                ///< 2
    const wchar_t* const* fileNames = nullptr;  ///< 4: null for a file without a name
    void* context = nullptr;                    ///< 8
    DeliveryFileCallback callbacks[3] = {};     ///< 12, 16, 20
    DeliveryFileCallbackEx callbacksEx[2] = {}; ///< 24, 28
};

#pragma pack(pop)

static_assert(sizeof(void*) != 4 || sizeof(DestinationFormatEntry) == 34);
static_assert(sizeof(void*) != 4 || (sizeof(DestinationJobInfo) == 32 && offsetof(DestinationJobInfo, entries) == 12));
static_assert(sizeof(void*) != 4 || sizeof(DeliveryRequest) == 32);

/// Owns a DestinationJobInfo, its entries and every text.
class DestinationJobInfoBlock
{
public:
    /// From the format's job information (may be null: no files). The title's file name part gives the file
    /// patterns; `reportTitle` and `comments` are the summary's (a subreport gives its name and no comments).
    static Status build(std::uint32_t formatIndex, ExportJob formatJob, const ExportFormatJobInformation* information,
                        std::wstring_view applicationText, std::wstring_view title, std::wstring_view reportTitle,
                        const std::wstring* comments, std::unique_ptr<DestinationJobInfoBlock>& block);

    const DestinationJobInfo& info() const { return m_info; }

private:
    DestinationJobInfo m_info;
    std::vector<std::wstring> m_texts; ///< never resized once pointers into it are handed out
    std::vector<DestinationFormatEntry> m_entries;
    std::vector<const DestinationFormatEntry*> m_entryPointers;
};

/// The file pattern of a title and an extension: "Q1.pdf"; "*" for a title without a file name, ".*" for no
/// extension. Built in bounded buffers: a part that does not fit is cut, never overrun.
std::wstring destinationFilePattern(std::wstring_view title, const wchar_t* extension);

/// Owns a DeliveryRequest and its array of names; the names stay the output files'.
class DeliveryRequestBlock
{
public:
    /// The callbacks are set only when some file has a name and is not in memory.
    DeliveryRequestBlock(const std::vector<const wchar_t*>& names, bool anyFileOnDisk, void* context,
                         DeliveryFileCallback callback, DeliveryFileCallbackEx callbackEx);
    const DeliveryRequest& request() const { return m_request; }

private:
    std::vector<const wchar_t*> m_names;
    DeliveryRequest m_request;
};

} // namespace zentyr
