/*
 * Asks for the pages to export and packs the answer into an option block. A PageRange starts as
 * every page; pageRangeRows ties its members to the dialog's controls, checkRange judges the two
 * numbers together, and askPageRange copies the result into an ExportPageRangeOptions only when
 * the dialog was accepted.
 */
#include "companions/export/rtf/RtfOptionsDialog.h"

#include "companions/export/common/BoundOptionsDialog.h"
#include "companions/export/rtf/RtfOptionsIds.h"

namespace zentyr {
namespace {

struct PageRange
{
    bool hasRange = false;
    std::uint16_t firstPage = 1;
    std::uint16_t lastPage = 1;
};

// Page numbers reach the module in 16 bits.
constexpr long lastPageNumber = 65535;

// Both radio rows bind the same flag with opposite values, so exactly one of them matches it at a
// time.
constexpr DialogBinding<PageRange> pageRangeRows[] = {
    {.control = allPagesRadio, .radio = &PageRange::hasRange, .radioValue = false},
    {.control = pageRangeRadio, .radio = &PageRange::hasRange, .radioValue = true},
    {.control = firstPageEdit,
     .number = &PageRange::firstPage,
     .name = L"The first page",
     .lowest = 1,
     .highest = lastPageNumber,
     .enabledBy = pageRangeRadio},
    {.control = lastPageEdit,
     .number = &PageRange::lastPage,
     .name = L"The last page",
     .lowest = 1,
     .highest = lastPageNumber,
     .enabledBy = pageRangeRadio},
};

// A range ends at or after its first page.
int checkRange(const PageRange& range)
{
    // Pages 5 to 3 give lastPageEdit; 3 to 3 gives 0, and so does every page, whatever the numbers
    // hold.
    return range.hasRange && range.lastPage < range.firstPage ? lastPageEdit : 0;
}

} // namespace

OptionsAnswer askPageRange(HWND parent, const wchar_t* title, OwnedOptionBlock& chosen, std::wstring& error)
{
    PageRange range;
    const OptionsAnswer answer =
        runBoundOptionsDialog(parent, pageRangeDialog, title, pageRangeRows, &checkRange, range, error);
    if (answer == OptionsAnswer::chosen) {
        // Any other answer leaves the caller's block as it was.
        ExportPageRangeOptions block;
        block.hasRange = range.hasRange ? 1 : 0;
        block.firstPage = range.firstPage;
        block.lastPage = range.lastPage;
        chosen = ownedOptionBlock(block);
    }
    return answer;
}

} // namespace zentyr
