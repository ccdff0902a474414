#include "companions/export/dif/NumberDateOptionsDialog.h"

#include "companions/export/common/OptionDialog.h"
#include "companions/export/dif/NumberDateOptionsIds.h"
#include "interfaces/ExportOptionBlocks.h"

namespace zentyr {
namespace {

using Block = ExportNumberDateOptions;

constexpr OptionRow numberDateRows[] = {
    {reportNumberFormatCheck, OptionControl::check, offsetof(Block, useReportNumberFormat)},
    {reportDateFormatCheck, OptionControl::check, offsetof(Block, useReportDateFormat)},
};

} // namespace

ExportResult promptNumberDate(HWND parent, const std::wstring& title, std::vector<std::byte>& block,
                              std::wstring& error)
{
    const Block defaults;
    block.resize(sizeof defaults);
    std::memcpy(block.data(), &defaults, sizeof defaults);
    return runOptionDialog(parent, numberDateDialog, title, numberDateRows, nullptr, block, error);
}

} // namespace zentyr
