// The formats of the spreadsheet module, one row each: the index by which the server names it, the name that the
// Export dialog shows, the binary workbook version that it writes, and the form of its sheets. Code asks the row;
// nothing elsewhere tests an index.
#pragma once

#include <cstdint>
#include <optional>

namespace zentyr {

/// The binary versions of the workbook. Versions 2.1 to 4.0 are a bare record stream of one worksheet; 5.0 and 7.0
/// share one record layout (the "Book" stream of a compound file), and 8.0 and 97 share the other ("Workbook").
enum class BiffVersion : std::uint8_t { biff2, biff3, biff4, biff5, biff8 };

/// How a sheet lays out the report.
enum class SheetForm : std::uint8_t {
    /// The report's areas in their order, each section a row or more, each object in its column.
    report,
    /// One row a record: the fields of the groups in force, then those of the details, under column headings.
    tabular,
    /// The details alone, one row a record under column headings, formatted only when the options ask.
    dataOnly,
};

struct ExcelFormatRow
{
    std::uint32_t index;
    const wchar_t* displayName;
    BiffVersion version;
    SheetForm form;
    /// Whether the server hands the format the spreadsheet option block; the others take its defaults.
    bool takesOptions;
};

inline constexpr ExcelFormatRow excelFormatRows[] = {
    {0, L"Excel 2.1 (XLS)", BiffVersion::biff2, SheetForm::report, false},
    {1, L"Excel 3.0 (XLS)", BiffVersion::biff3, SheetForm::report, false},
    {2, L"Excel 4.0 (XLS)", BiffVersion::biff4, SheetForm::report, false},
    {3, L"Excel 5.0 (XLS)", BiffVersion::biff5, SheetForm::report, true},
    {4, L"Excel 5.0 (XLS) Extended", BiffVersion::biff5, SheetForm::tabular, true},
    {5, L"Excel 7.0 (XLS)", BiffVersion::biff5, SheetForm::report, true},
    {6, L"Excel 7.0 (XLS) Extended", BiffVersion::biff5, SheetForm::tabular, true},
    {7, L"Excel 8.0 (XLS)", BiffVersion::biff8, SheetForm::report, true},
    {8, L"Excel 8.0 (XLS) Extended", BiffVersion::biff8, SheetForm::tabular, true},
    {9, L"Excel 97-2000 (XLS)", BiffVersion::biff8, SheetForm::report, true},
    {10, L"Excel 97-2000 Data-only (XLS)", BiffVersion::biff8, SheetForm::dataOnly, true},
};

/// The row of a format index; nothing for an index that the module does not write.
std::optional<ExcelFormatRow> excelFormatRow(std::uint32_t index);

/// The rows that one worksheet of the version holds; past them the records continue on a new sheet.
std::uint32_t sheetRowLimit(BiffVersion version);

/// Whether the version keeps several worksheets in one file.
bool holdsSeveralSheets(BiffVersion version);

} // namespace zentyr
