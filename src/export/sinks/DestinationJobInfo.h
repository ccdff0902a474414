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
