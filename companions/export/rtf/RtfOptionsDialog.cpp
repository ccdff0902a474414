#include "companions/export/rtf/RtfOptionsDialog.h"

#include "companions/export/common/OptionDialog.h"
#include "companions/export/rtf/RtfOptionsIds.h"

namespace zentyr {
namespace {

using Block = ExportPageRangeOptions;

// Page numbers reach the module in 16 bits.
constexpr std::uint32_t lastPageNumber = 65535;

constexpr OptionRow pageRangeRows[] = {
    {allPagesRadio, OptionControl::radioWhenClear, offsetof(Block, hasRange)},
    {pageRangeRadio, OptionControl::radioWhenSet, offsetof(Block, hasRange)},
    {firstPageEdit, OptionControl::wholeNumber, offsetof(Block, firstPage), 1, lastPageNumber, pageRangeRadio},
    {lastPageEdit, OptionControl::wholeNumber, offsetof(Block, lastPage), 1, lastPageNumber, pageRangeRadio},
};

// A range ends at or after its first page.
int checkRange(std::span<const std::byte> block)
{
    const bool hasRange = optionField(block, offsetof(Block, hasRange)) != 0;
    return hasRange && optionField(block, offsetof(Block, lastPage)) < optionField(block, offsetof(Block, firstPage))
               ? lastPageEdit
               : 0;
}

} // namespace

ExportResult promptPageRange(HWND parent, const std::wstring& title, std::vector<std::byte>& block, std::wstring& error)
{
    Block defaults;
    defaults.firstPage = defaults.lastPage = 1;
    block.resize(sizeof defaults);
    std::memcpy(block.data(), &defaults, sizeof defaults);
    return runOptionDialog(parent, pageRangeDialog, title, pageRangeRows, &checkRange, block, error);
}

} // namespace zentyr
