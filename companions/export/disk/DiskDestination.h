// The one destination of u2ddisk.dll: a file on disk, named by the disk block of the export's options
// (interfaces/ExportOptionBlocks.h).
//
// The job asks the server to write the format's first file under the target's name; the server writes it beside the
// target and renames it over the target once the export has succeeded. A format's further files (the pictures of a
// page format, say) come from the temporary folder and are placed here beside the first, each under the name that its
// format gives it, else after the first file's stem with its own extension (orders.xml, orders.xsd), else by the file
// pattern of the job information (FormatFileName.h); a file that the format announces while it writes (a page of
// separated HTML) carries its name already. Each is placed in the same safe way: copied beside their target, then
// renamed over it. A file that cannot be placed leaves its target as it was, and the delivery fails with a text that
// names it.
#pragma once

#include "companions/export/common/DestinationModule.h"

#include <string>
#include <vector>

namespace zentyr {

class DiskDestinationJob final : public DestinationJob
{
public:
    /// `target` is a full path; `patterns` are the names of the format's files after the first.
    DiskDestinationJob(std::wstring target, std::vector<std::wstring> patterns);

    const ExportDestinationOutput& output() const override { return m_output; }
    ExportOptionBlock* encodeOptions() const override;
    ExportResult deliver(const DeliveryRequest& request) override;

    const std::wstring& target() const { return m_target; }

private:
    /// Copies `from` beside `to` and renames the copy over it.
    ExportResult place(const std::wstring& from, const std::wstring& to);

    std::wstring m_target;
    std::vector<std::wstring> m_patterns;
    const wchar_t* m_texts[1];
    ExportDestinationOutput m_output;
};

/// Makes the job of the disk destination from its options; null, with a text, without a usable file name. Without
/// options the user names the file in the system's Save As dialog over `parent`; declining it sets `cancelled`.
std::unique_ptr<DestinationJob> createDiskJob(HWND parent, std::uint32_t index, const ExportOptionBlock* options,
                                              const DestinationJobInfo* information, std::wstring& error,
                                              bool& cancelled);

/// A disk block in one allocation: the block, then its file name.
ExportOptionBlock* makeDiskBlock(const std::wstring& fileName);
ExportOptionBlock* diskBlockToWide(const ExportOptionBlock& block);
ExportOptionBlock* diskBlockToAnsi(const ExportOptionBlock& block);

} // namespace zentyr
