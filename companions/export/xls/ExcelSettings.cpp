/*
 * Translates between the packed option block and the named settings, and decides which pages a
 * page range covers. Decoding begins with the defaults and overwrites them field by field,
 * checking the column width, the area kind and the page area use on the way. Encoding writes the
 * fields back without checks. A new setting therefore needs a line in both directions, or it is
 * lost on the way through a block.
 */
#include "companions/export/xls/ExcelSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zentyr {
namespace {

/// The widest column that a sheet holds, 255 characters, in twips.
constexpr double widestColumnTwips = 255.0 * 1440.0 / 12.0;

// Compares with the listed kinds rather than with a range, because the numbers have a gap: 6 lies
// between 1 and 8 but names no area. The cast is valid for any value, since the enumeration has a
// fixed underlying type.
bool isAreaKind(std::uint16_t value)
{
    constexpr ExcelAreaKind kinds[] = {
        ExcelAreaKind::reportHeader, ExcelAreaKind::pageHeader, ExcelAreaKind::groupHeader, ExcelAreaKind::details,
        ExcelAreaKind::groupFooter,  ExcelAreaKind::pageFooter, ExcelAreaKind::reportFooter};
    return std::ranges::find(kinds, static_cast<ExcelAreaKind>(value)) != std::end(kinds);
}

} // namespace

bool ExcelSettings::exportsPage(std::uint32_t page) const
{
    if (allPages)
        return true;
    // A first page of 0 counts as 1, and a last page of 0 goes to the end.
    const std::uint32_t first = std::max<std::uint32_t>(firstPage, 1);
    // With first 0 and last 3, pages 1 to 3 pass; with first 5 and last 0, page 5 and all after
    // it. A last page below the first, other than 0, lets no page through.
    return page >= first && (lastPage == 0 || page <= lastPage);
}

// The size must match exactly before anything else is read, since the whole structure is copied
// from the block. A width that is not finite or not above 0 keeps the default of 720, and one of
// 40000 is cut to 30600.
ExcelSettings decodeExcelSettings(const ExportOptionBlock* block)
{
    ExcelSettings settings;
    if (!block || block->size != sizeof(ExportExcelOptions))
        return settings;
    ExportExcelOptions options;
    std::memcpy(&options, block, sizeof options);
    // Any value but 0 counts as set, so a flag stored as 5 is true here and is encoded again as 1.
    settings.columnHeadings = options.tabHasColumnHeadings != 0;
    settings.constantColumnWidth = options.useConstantColumnWidth != 0;
    // The block is packed: its width is read into a value of its own before any reference is taken.
    if (const double width = options.constantColumnWidth; std::isfinite(width) && width > 0)
        settings.columnWidthTwips = std::min(width, widestColumnTwips);
    settings.tabular = options.useTabularFormat != 0;
    // An unknown area number leaves the default, the details area.
    if (isAreaKind(options.areaType))
        settings.areaKind = static_cast<ExcelAreaKind>(options.areaType);
    settings.areaGroupNumber = options.areaGroupNumber;
    settings.worksheetFunctions = options.useWorksheetFunctions != 0;
    settings.pageBreaks = options.pageBreaks != 0;
    settings.datesAsText = options.convertDateToString != 0;
    settings.allPages = options.exportAllPages != 0;
    settings.firstPage = static_cast<std::uint16_t>(options.firstPageNumber);
    settings.lastPage = static_cast<std::uint16_t>(options.lastPageNumber);
    settings.chopPageHeader = options.chopPageHeader != 0;
    settings.imagesInDataOnly = options.exportImagesInDataOnly != 0;
    settings.formatsInDataOnly = options.useFormatInDataOnly != 0;
    settings.columnAlignment = options.maintainColumnAlignment != 0;
    settings.relativeObjectPosition = options.maintainRelativeObjectPosition != 0;
    settings.gridlines = options.showGridlines != 0;
    // The uses are numbered without a gap from 0 to 2, so one comparison is enough; 3 keeps the
    // default, once per report.
    if (options.exportPageAreaPair <= static_cast<std::uint16_t>(PageAreaPairUse::forEachPage))
        settings.pageAreaPair = static_cast<PageAreaPairUse>(options.exportPageAreaPair);
    return settings;
}

// Takes the settings as they are; the limits on width, area and use are applied when a block is
// decoded.
ExportExcelOptions encodeExcelSettings(const ExcelSettings& settings)
{
    const auto flag = [](bool on) { return on ? std::uint32_t{1} : std::uint32_t{0}; };
    ExportExcelOptions options;
    options.tabHasColumnHeadings = flag(settings.columnHeadings);
    options.useConstantColumnWidth = flag(settings.constantColumnWidth);
    options.constantColumnWidth = settings.columnWidthTwips;
    options.useTabularFormat = flag(settings.tabular);
    options.areaType = static_cast<std::uint16_t>(settings.areaKind);
    options.areaGroupNumber = settings.areaGroupNumber;
    options.useWorksheetFunctions = flag(settings.worksheetFunctions);
    options.pageBreaks = flag(settings.pageBreaks);
    options.convertDateToString = flag(settings.datesAsText);
    options.exportAllPages = flag(settings.allPages);
    options.firstPageNumber = settings.firstPage;
    options.lastPageNumber = settings.lastPage;
    options.chopPageHeader = flag(settings.chopPageHeader);
    options.exportImagesInDataOnly = flag(settings.imagesInDataOnly);
    options.useFormatInDataOnly = flag(settings.formatsInDataOnly);
    options.maintainColumnAlignment = flag(settings.columnAlignment);
    options.maintainRelativeObjectPosition = flag(settings.relativeObjectPosition);
    options.showGridlines = flag(settings.gridlines);
    options.exportPageAreaPair = static_cast<std::uint16_t>(settings.pageAreaPair);
    return options;
}

} // namespace zentyr
