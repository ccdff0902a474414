// The one destination of u2dapp.dll: the export's file, placed where the application block of the options names it
// (interfaces/ExportOptionBlocks.h) as the disk destination places a file, then opened with the program that the
// system associates with its type, as a double click in the shell would open it. Without a name the file goes to
// the temporary folder under the name that the export's title gives (Q1.pdf). The program is started and left to
// run; a type that no program opens fails the delivery with the system's reason, the file being written all the same.
#pragma once

#include "companions/export/common/DestinationModule.h"

#include <memory>
#include <string>

namespace zentyr {

class ApplicationDestinationJob final : public DestinationJob
{
public:
    explicit ApplicationDestinationJob(std::unique_ptr<DestinationJob> placement, std::wstring target);

    const ExportDestinationOutput& output() const override { return m_placement->output(); }
    ExportOptionBlock* encodeOptions() const override;
    ExportResult deliver(const DeliveryRequest& request) override;

private:
    std::unique_ptr<DestinationJob> m_placement;
    std::wstring m_target;
};

std::unique_ptr<DestinationJob> createApplicationJob(HWND parent, std::uint32_t index, const ExportOptionBlock* options,
                                                     const DestinationJobInfo* information, std::wstring& error,
                                                     bool& cancelled);

} // namespace zentyr
