// The spreadsheet option block decoded whole into named settings, and encoded back. The block comes from the server
// (the report's export options) or from the module's own dialog; a field that holds no value that the block allows
// (an area kind that is no area, a column width that is no width) takes its default, so that a damaged block never
// steers the writer off its rails.
//
//     ExcelSettings settings = decodeExcelSettings(block);   // null or a block of another size: the defaults
//     ExportExcelOptions encoded = encodeExcelSettings(settings);
#pragma once

#include "interfaces/ExportModule.h"
#include "interfaces/ExportOptionBlocks.h"

#include <cstdint>

namespace zentyr {

/// The areas that the block may name, as the server numbers them; the area's layout gives the columns.
enum class ExcelAreaKind : std::uint16_t {
    reportHeader = 1,
    pageHeader = 2,
    groupHeader = 3,
    details = 4,
    groupFooter = 5,
    pageFooter = 7,
    reportFooter = 8,
};

/// Where the page header and page footer are written.
enum class PageAreaPairUse : std::uint16_t {
    none = 0,
    /// The header above the first row and the footer below the last.
    oncePerReport = 1,
    /// The header at the top of every page and the footer at its end; pages end at the report's page breaks.
    forEachPage = 2,
};

struct ExcelSettings
{
    /// Tabular sheets begin with a row of column headings.
    bool columnHeadings = true;
    bool constantColumnWidth = true;
    double columnWidthTwips = 720.0;
    /// The report form laid out as a table, one row a record.
    bool tabular = false;
    ExcelAreaKind areaKind = ExcelAreaKind::details;
    /// The group of a group header or footer area, 1 for the outermost.
    std::uint16_t areaGroupNumber = 1;
    /// Group and report totals of sums are SUM formulas over the rows that they total.
    bool worksheetFunctions = false;
    /// A page break of the report becomes one of the sheet.
    bool pageBreaks = true;
    /// Dates and times are texts as the report shows them, not date cells.
    bool datesAsText = false;
    bool allPages = true;
    std::uint16_t firstPage = 0;
    std::uint16_t lastPage = 0;
    /// The page header and footer take no columns of their own: their objects go into the columns of the others.
    bool chopPageHeader = true;
    bool imagesInDataOnly = false;
    /// The data-only form keeps the report's number and date formats.
    bool formatsInDataOnly = false;
    /// Every area shares one grid of columns, made of the left edges of the objects of all areas.
    bool columnAlignment = false;
    /// Objects that stand one below the other in a section go into rows one below the other.
    bool relativeObjectPosition = true;
    bool gridlines = false;
    PageAreaPairUse pageAreaPair = PageAreaPairUse::oncePerReport;

    /// Whether `page`, counted from 1, is one that the settings export.
    bool exportsPage(std::uint32_t page) const;
};

/// The settings of a block; null, or a block whose size is not the spreadsheet block's, gives the defaults.
ExcelSettings decodeExcelSettings(const ExportOptionBlock* block);
ExportExcelOptions encodeExcelSettings(const ExcelSettings& settings);

} // namespace zentyr
