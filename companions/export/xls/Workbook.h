// Workbook writes the rows of a report into a binary workbook of one version as they come, keeping nothing of them in
// memory: each sheet's records go to a SpillFile, and `finish` writes the whole into the output: the workbook's own
// records (its font, its number formats, the cells' styles and, from 5.0 on, the list of its sheets with their
// offsets), then the sheets, in the compound file that 5.0 and later put around them.
//
// Rows are numbered by the workbook: `beginRow` moves to the next one, on a new sheet once a sheet holds as many rows
// as its version allows (2.1 to 4.0 hold one sheet, and refuse the row past it). A sheet keeps, while it is open, only
// what its closing records list: its page breaks and its merged areas, both of its own rows, so bounded by them, and
// the anchors of its pictures (WorkbookPictures.h), whose data goes once each to a temporary file of its own until
// the workbook ends.
//
//     Workbook book(BiffVersion::biff8, {.gridlines = false});
//     book.open(L"", error);
//     book.setColumnWidths({2560, 2560});
//     const CellStyle money = book.styleFor(L"#,##0.00");
//     book.beginRow() && book.label(0, L"Total") && book.number(1, money, 12.5);
//     book.finish([&](std::string_view bytes) { return write(bytes); });
#pragma once

#include "companions/export/xls/BiffRecords.h"
#include "companions/export/xls/SpillFile.h"
#include "companions/export/xls/WorkbookPictures.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zentyr {

/// The style of a cell: its style record, and in 2.1 also its number format, which a cell names there itself.
struct CellStyle
{
    std::uint16_t style = 0;
    std::uint8_t numberFormat = 0;
};

class Workbook
{
public:
    struct Options
    {
        bool gridlines = false;
    };
    Workbook(BiffVersion version, Options options);

    /// Makes the temporary file of the sheets in `folder` (the system's when empty).
    bool open(const std::wstring& folder, std::wstring& error);

    /// The style of cells shown with `numberFormat`, a number format of the workbook's language; "General" for none.
    /// A version's list of formats is small in the oldest versions: past it, cells take "General".
    CellStyle styleFor(const std::wstring& numberFormat);
    /// The widths of the columns of every sheet to come, in 1/256 of a character.
    void setColumnWidths(std::vector<std::uint16_t> widths) { m_columnWidths = std::move(widths); }

    /// Moves to the next row; false (with the error) when the version holds no more rows or the disk refuses.
    bool beginRow();
    /// The row and sheet that cells go to now, from 0.
    std::uint16_t row() const { return static_cast<std::uint16_t>(m_row); }
    std::uint32_t sheet() const { return static_cast<std::uint32_t>(m_sheets.size()) - 1; }
    /// Whether the row that `beginRow` gave is the first of its sheet.
    bool atSheetStart() const { return m_rowsInSheet == 1; }

    bool number(std::uint16_t column, CellStyle style, double value);
    bool label(std::uint16_t column, std::wstring_view text);
    bool boolean(std::uint16_t column, bool value);
    /// SUM over the runs of rows of column `summed`.
    bool sum(std::uint16_t column, CellStyle style, double result, std::uint16_t summed, std::span<const RowRun> runs);
    /// The current row's cells from `first` to `last` are one; the versions before 8.0 let the text run over instead.
    void merge(std::uint16_t first, std::uint16_t last);
    /// The page breaks before the next row.
    void pageBreak();
    /// A picture (a packed device-independent bitmap) of `width` by `height` twips whose top left corner is `inset`
    /// twips right of that of the cell at `column` of the current sheet's row `row`. Only 8.0 keeps pictures: the
    /// others pass them over. False, with the error, when the sheet holds no more pictures.
    bool picture(std::uint16_t column, std::uint16_t row, double inset, double width, double height,
                 std::span<const std::byte> dib);
    /// Whether the version keeps pictures.
    bool keepsPictures() const { return m_records.version() == BiffVersion::biff8; }
    /// The rows that `beginRow` has begun, over every sheet.
    std::uint64_t rowsBegun() const { return m_rowsBegun; }

    /// Closes the last sheet and writes the workbook through `write`.
    bool finish(const std::function<bool(std::string_view)>& write);

    const std::wstring& error() const { return m_error; }
    /// The most columns that a row holds.
    static constexpr std::uint16_t columnLimit = 256;

private:
    struct Sheet
    {
        std::uint64_t offset = 0;
        std::uint64_t dimensionsAt = 0;
    };
    bool startSheet();
    bool endSheet();
    bool emit();
    bool failWith(std::wstring text);
    /// The workbook's own records ahead of its pictures' group.
    std::string workbookRecords(const std::vector<std::uint32_t>& sheetOffsets) const;
    void note(std::uint16_t column);

    BiffRecords m_records;
    Options m_options;
    SpillFile m_spill;
    std::string m_scratch;
    std::vector<std::uint16_t> m_columnWidths;
    /// The number formats in the order of their records, and the style of each format's cells.
    std::vector<std::wstring> m_formats;
    std::map<std::wstring, CellStyle> m_styles;
    std::vector<std::uint16_t> m_styleFormats;
    std::vector<Sheet> m_sheets;
    std::uint32_t m_row = 0;
    std::uint32_t m_rowsInSheet = 0;
    std::uint32_t m_rowEnd = 0;
    std::uint16_t m_columnEnd = 0;
    bool m_breakPending = false;
    std::vector<std::uint16_t> m_pageBreaks;
    std::vector<BiffRecords::MergedArea> m_merged;
    WorkbookPictures m_pictures;
    std::uint64_t m_rowsBegun = 0;
    std::wstring m_error;
};

} // namespace zentyr
