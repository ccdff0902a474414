#include "companions/export/xls/ExcelFormats.h"

#include <algorithm>

namespace zentyr {

std::optional<ExcelFormatRow> excelFormatRow(std::uint32_t index)
{
    const auto row = std::ranges::find(excelFormatRows, index, &ExcelFormatRow::index);
    if (row == std::end(excelFormatRows))
        return std::nullopt;
    return *row;
}

std::uint32_t sheetRowLimit(BiffVersion version)
{
    // A row number is 16 bits in every version; the sheets before 8.0 end at row 16,384.
    constexpr std::uint32_t olderSheetRows = 16'384;
    constexpr std::uint32_t sheetRows = 65'536;
    return version == BiffVersion::biff8 ? sheetRows : olderSheetRows;
}

bool holdsSeveralSheets(BiffVersion version)
{
    return version == BiffVersion::biff5 || version == BiffVersion::biff8;
}

} // namespace zentyr
