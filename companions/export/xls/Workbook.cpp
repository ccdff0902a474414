/*
 * Builds a workbook in one pass over its rows and writes it out at the end. After open, each
 * beginRow is followed by its cells, whose records are formed in m_scratch and moved by emit to
 * m_spill; formats, page breaks, merged ranges and pictures are gathered on the side. finish
 * writes the leading records, made from what was gathered, and copies the sheets after them. Until
 * then a sheet's offset counts from the start of the spill. Versions with several sheets go into a
 * compound file, the others are one plain stream.
 */
#include "companions/export/xls/Workbook.h"

#include "companions/export/xls/CompoundFile.h"
#include "companions/export/xls/SheetLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zentyr {
namespace {

constexpr std::wstring_view generalFormat = L"General";
/// The first number format of the workbook's own from 5.0 on; those below are built in.
constexpr std::uint16_t firstOwnFormat = 164;
/// The style records that 5.0 and later begin with: fifteen styles of the list, then the default cell style.
constexpr std::uint16_t listStylesBefore5 = 1;
constexpr std::uint16_t listStylesFrom5 = 15;
/// The most page breaks that a sheet lists.
constexpr std::size_t pageBreakLimit = 1026;
/// The default width of a column, in characters.
constexpr std::uint16_t defaultCharacters = 10;
/// The height of a row that no record sizes, in twips.
constexpr double defaultRowTwips = 255;
/// A cell's 2.1 attributes name its style in six bits, and its format likewise.
constexpr std::size_t sixBitLimit = 63;
constexpr std::size_t byteLimit = 255;
constexpr std::size_t styleLimit = 4000;
constexpr std::uint64_t offsetLimit = std::numeric_limits<std::uint32_t>::max();

/// The index of the first cell style after the fixed ones, and of the default cell style.
std::uint16_t defaultCellStyle(BiffVersion version)
{
    // The result is also the number of list styles that workbookRecords writes first: from 5.0 on
    // these are 0 to 14, and the default cell style is 15.
    switch (version) {
    case BiffVersion::biff2: return 0;
    case BiffVersion::biff3:
    case BiffVersion::biff4: return listStylesBefore5;
    default: return listStylesFrom5;
    }
}

} // namespace

Workbook::Workbook(BiffVersion version, Options options) : m_records(version), m_options(options)
{
    // General takes position 0, so the workbook's own formats start at 1; styleFor and
    // workbookRecords count on this.
    m_formats.emplace_back(generalFormat);
}

bool Workbook::open(const std::wstring& folder, std::wstring& error)
{
    m_pictures.useFolder(folder);
    return m_spill.open(folder, error);
}

bool Workbook::failWith(std::wstring text)
{
    m_error = std::move(text);
    return false;
}

// Makes a style when a format is first seen and gives the same one afterwards. When the version's
// tables are full it gives the default style instead of failing, so the value is kept and shows as
// General.
CellStyle Workbook::styleFor(const std::wstring& numberFormat)
{
    const BiffVersion version = m_records.version();
    const CellStyle general{defaultCellStyle(version), 0};
    if (numberFormat.empty() || numberFormat == generalFormat)
        return general;
    if (const auto known = m_styles.find(numberFormat); known != m_styles.end())
        return known->second;
    const std::size_t formats = m_formats.size();
    // The index that the new style's record will have, after the list styles and the default one.
    // From 5.0 on the first is 0 + 15 + 1 = 16, which is true only while workbookRecords writes
    // them in that order.
    const std::size_t styles = m_styleFormats.size() + defaultCellStyle(version) + 1;
    const bool full = version == BiffVersion::biff2 ? formats >= sixBitLimit || styles >= sixBitLimit
                      : holdsSeveralSheets(version) ? styles >= styleLimit
                                                    : formats >= byteLimit || styles >= byteLimit;
    if (full)
        return general;
    // From 5.0 on the first own format, at position 1, gets 164 + 1 - 1 = 164; before that the
    // position itself is the index.
    const auto formatIndex =
        static_cast<std::uint16_t>(holdsSeveralSheets(version) ? firstOwnFormat + formats - 1 : formats);
    m_formats.push_back(numberFormat);
    m_styleFormats.push_back(formatIndex);
    const CellStyle style{static_cast<std::uint16_t>(styles), static_cast<std::uint8_t>(formatIndex)};
    m_styles.emplace(numberFormat, style);
    return style;
}

// Leaves m_scratch empty even on failure. startSheet needs it empty, as it takes the spill's size
// for the place of its first record.
bool Workbook::emit()
{
    const bool written = m_spill.append(m_scratch);
    m_scratch.clear();
    return written || failWith(m_spill.error());
}

bool Workbook::startSheet()
{
    Sheet sheet;
    sheet.offset = m_spill.size();
    // In versions of one sheet, workbookRecords writes the sheet's opening record instead.
    if (holdsSeveralSheets(m_records.version()))
        m_records.bof(m_scratch, SubstreamKind::worksheet);
    // The scratch already holds the opening record, if there is one, so its size is added. The
    // empty dimensions written next keep the place until endSheet knows the used range.
    sheet.dimensionsAt = sheet.offset + m_scratch.size();
    m_records.dimensions(m_scratch, 0, 0);
    m_records.printGridlines(m_scratch, m_options.gridlines);
    m_records.defaultColumnWidth(m_scratch, defaultCharacters);
    for (std::size_t column = 0; column < m_columnWidths.size() && column < columnLimit; ++column)
        m_records.columnWidth(m_scratch, static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(column),
                              m_columnWidths[column]);
    m_sheets.push_back(sheet);
    // Cleared here and not in endSheet, which still needs the old sheet's values for its closing
    // records.
    m_rowsInSheet = 0;
    m_rowEnd = 0;
    m_columnEnd = 0;
    m_pageBreaks.clear();
    m_merged.clear();
    return emit();
}

bool Workbook::endSheet()
{
    m_records.pageBreaks(m_scratch, m_pageBreaks, columnLimit - 1);
    m_records.mergedCells(m_scratch, m_merged);
    m_pictures.sheetRecords(m_scratch);
    // The last argument is true for the first sheet alone, as each sheet is ended before the next
    // joins the list.
    m_records.window2(m_scratch, m_options.gridlines, m_sheets.size() == 1);
    m_records.eof(m_scratch);
    if (!emit())
        return false;
    std::string dimensions;
    m_records.dimensions(dimensions, m_rowEnd, m_columnEnd);
    // The new record must be exactly as long as the one that startSheet left, or it would run into
    // its neighbour.
    return m_spill.overwrite(m_sheets.back().dimensionsAt, dimensions) || failWith(m_spill.error());
}

bool Workbook::beginRow()
{
    const BiffVersion version = m_records.version();
    const std::uint32_t limit = sheetRowLimit(version);
    // The first row opens the first sheet, and startSheet writes m_columnWidths there: widths
    // changed later reach only later sheets.
    if (m_sheets.empty()) {
        if (!startSheet())
            return false;
    } else if (m_rowsInSheet >= limit) {
        if (!holdsSeveralSheets(version))
            return failWith(L"The report gives more rows than the " + std::to_wstring(limit) +
                            L" that a worksheet of this version holds, and the version has one worksheet a file: "
                            L"choose a version from 5.0 on, which continues on a new sheet.");
        // At this point the row numbered limit - 1 is used, so the new row becomes row 0 of a
        // further sheet.
        if (!endSheet() || !startSheet())
            return false;
    }
    m_row = m_rowsInSheet++;
    ++m_rowsBegun;
    // A break before a sheet's first row is dropped, as no row stands above it, and so is one past
    // the list's limit. The request is spent either way.
    if (m_breakPending && m_row > 0 && m_pageBreaks.size() < pageBreakLimit)
        m_pageBreaks.push_back(static_cast<std::uint16_t>(m_row));
    m_breakPending = false;
    return true;
}

bool Workbook::picture(std::uint16_t column, std::uint16_t row, double inset, double width, double height,
                       std::span<const std::byte> dib)
{
    // A picture that cannot be placed here is passed over without failing the job.
    if (!keepsPictures() || m_sheets.empty())
        return true;
    // Each corner: the cell that its distance from the left edge of `column` reaches, and how far into it, by the
    // columns' widths; down, by the rows' default height.
    const auto columnTwips = [this](std::uint16_t at) {
        const double characters = at < m_columnWidths.size() ? m_columnWidths[at] / 256.0 : double(defaultCharacters);
        // At least one twip, so that a column of no width does not lead to a division by zero in
        // reach.
        return std::max(1.0, characters * SheetLayout::twipsPerCharacter);
    };
    // Walks to the right, taking off each column's width until the rest falls inside one, and
    // gives that rest in 1/1024 of the column. With columns of 1140 twips, a distance of 1800 from
    // column 2 leaves 660 in column 3, an offset of 592.
    const auto reach = [&](double across, std::uint16_t& reached, std::uint16_t& offset) {
        reached = column;
        while (across >= columnTwips(reached) && reached + 1u < columnLimit)
            across -= columnTwips(reached++);
        offset = static_cast<std::uint16_t>(std::min(1023.0, across / columnTwips(reached) * 1024));
    };
    PictureAnchor anchor;
    anchor.firstRow = row;
    reach(std::max(inset, 0.0), anchor.firstColumn, anchor.firstColumnOffset);
    reach(std::max(inset, 0.0) + std::max(width, 1.0), anchor.lastColumn, anchor.lastColumnOffset);
    const double down = std::max(height, 1.0);
    // Counted in rows and parts of a row, and cut at the sheet's last row. A height of 600 from
    // row 10 is about 2.35 rows: the corner lies in row 12, at 90/256 of its height.
    const double rows = std::min(down / defaultRowTwips, double(sheetRowLimit(m_records.version()) - 1 - row));
    anchor.lastRow = static_cast<std::uint16_t>(row + static_cast<std::uint32_t>(rows));
    anchor.lastRowOffset = static_cast<std::uint16_t>(std::min(255.0, (rows - std::floor(rows)) * 256));
    switch (m_pictures.add(anchor, dib)) {
    case PictureRefusal::none: return true;
    case PictureRefusal::sheetFull: return failWith(L"The sheet holds more pictures than a worksheet can number.");
    case PictureRefusal::storeFull:
        return failWith(L"The report shows more different pictures than the " +
                        std::to_wstring(WorkbookPictures::storeLimit) + L" that a workbook can hold.");
    case PictureRefusal::storeFailed: return failWith(m_pictures.error());
    }
    return true;
}

// The break goes before the next row begun. Several calls between two rows make one break, and a
// call after the last row makes none.
void Workbook::pageBreak()
{
    m_breakPending = true;
}

// Both ends are one past the last used cell: a cell in row 4 and column 2 raises them to 5 and 3.
// A cell written without this call could lie outside the dimensions that endSheet records.
void Workbook::note(std::uint16_t column)
{
    m_rowEnd = std::max(m_rowEnd, m_row + 1);
    m_columnEnd = std::max<std::uint16_t>(m_columnEnd, column + 1);
}

bool Workbook::number(std::uint16_t column, CellStyle style, double value)
{
    note(column);
    m_records.number(m_scratch, row(), column, style.style, style.numberFormat, value);
    return emit();
}

// Texts and booleans take the default style, so the formats of styleFor reach only numbers and
// sums.
bool Workbook::label(std::uint16_t column, std::wstring_view text)
{
    note(column);
    m_records.label(m_scratch, row(), column, defaultCellStyle(m_records.version()), text);
    return emit();
}

bool Workbook::boolean(std::uint16_t column, bool value)
{
    note(column);
    m_records.boolean(m_scratch, row(), column, defaultCellStyle(m_records.version()), value);
    return emit();
}

bool Workbook::sum(std::uint16_t column, CellStyle style, double result, std::uint16_t summed,
                   std::span<const RowRun> runs)
{
    note(column);
    m_records.sum(m_scratch, row(), column, style.style, style.numberFormat, result, summed, runs);
    return emit();
}

// A range of one column, or a version other than biff8, is passed over without an error. Ranges
// wait in m_merged until endSheet writes them.
void Workbook::merge(std::uint16_t first, std::uint16_t last)
{
    if (last > first && m_records.version() == BiffVersion::biff8)
        m_merged.push_back({row(), first, last});
}

// finish calls this twice, first for the size and then with the true offsets, so the length must
// depend on how many offsets there are and not on their values. The order of the styles written
// here is what makes the indexes from styleFor true.
std::string Workbook::workbookRecords(const std::vector<std::uint32_t>& sheetOffsets) const
{
    const BiffVersion version = m_records.version();
    const bool severalSheets = holdsSeveralSheets(version);
    std::string out;
    m_records.bof(out, severalSheets ? SubstreamKind::workbookGlobals : SubstreamKind::worksheet);
    m_records.codePage(out);
    if (severalSheets)
        m_records.window1(out);
    // Font 4 is never read from 5.0 on, so four come before any other; every style here uses the first.
    for (int font = 0; font < (severalSheets ? 4 : 1); ++font)
        m_records.font(out);
    // General is built in from 5.0 on and is skipped; earlier versions list it first, at index 0.
    for (std::size_t index = severalSheets ? 1 : 0; index < m_formats.size(); ++index)
        m_records.format(out, static_cast<std::uint16_t>(severalSheets ? firstOwnFormat + index - 1 : index),
                         m_formats[index]);
    const std::uint16_t defaultStyle = defaultCellStyle(version);
    for (std::uint16_t style = 0; style < defaultStyle; ++style)
        m_records.xf(out, 0, false);
    m_records.xf(out, 0, true);
    for (const std::uint16_t format : m_styleFormats)
        m_records.xf(out, format, true);
    m_records.normalStyle(out);
    for (std::size_t sheet = 0; sheet < sheetOffsets.size(); ++sheet)
        m_records.boundSheet(out, sheetOffsets[sheet], L"Sheet" + std::to_wstring(sheet + 1));
    return out;
}

bool Workbook::finish(const std::function<bool(std::string_view)>& write)
{
    // A report without rows still gets one empty sheet.
    if (m_sheets.empty() && !startSheet())
        return false;
    if (!endSheet())
        return false;
    const bool severalSheets = holdsSeveralSheets(m_records.version());
    // The workbook's own records end with its pictures' group, read back from their file as it is written, and the
    // end of the workbook's records that the sheets follow.
    std::string closing;
    // In versions of one sheet, the end record from endSheet closes the whole stream.
    if (severalSheets)
        m_records.eof(closing);
    const std::uint64_t pictures = m_pictures.groupRecordsSize();
    std::vector<std::uint32_t> offsets;
    if (severalSheets) {
        // The list of sheets holds their offsets, which follow the list: its size is known before them.
        offsets.assign(m_sheets.size(), 0);
        // Measured with zeros for the offsets. If 2000 bytes come before the sheets, a sheet at
        // 50000 in the spill gets the offset 52000.
        const std::uint64_t before = workbookRecords(offsets).size() + pictures + closing.size();
        // This also covers the narrowing to 32 bits below, as each sheet starts within the spill.
        if (before + m_spill.size() > offsetLimit)
            return failWith(L"The workbook would pass the 4 GB that its offsets reach.");
        for (std::size_t sheet = 0; sheet < m_sheets.size(); ++sheet)
            offsets[sheet] = static_cast<std::uint32_t>(before + m_sheets[sheet].offset);
    }
    const std::string leading = workbookRecords(offsets);
    const auto writeLeading = [&] {
        if (!write(leading))
            return failWith(L"The workbook cannot be written.");
        if (!m_pictures.groupRecords(write))
            return failWith(m_pictures.error().empty() ? L"The workbook cannot be written." : m_pictures.error());
        return closing.empty() || write(closing) || failWith(L"The workbook cannot be written.");
    };
    const auto copySheets = [&] {
        // readBack sets no message when `write` refuses, so an empty one means that the output
        // failed and the general text is given.
        return m_spill.readBack(write) ||
               failWith(m_spill.error().empty() ? L"The workbook cannot be written." : m_spill.error());
    };
    // These versions have no container: the records are the whole file.
    if (!severalSheets)
        return writeLeading() && copySheets();
    // The container is given the stream's length before any of it is written, so the pieces below
    // must add up to it. For the pictures this means that groupRecordsSize must match what
    // groupRecords writes.
    const CompoundFile container(m_records.version() == BiffVersion::biff8 ? L"Workbook" : L"Book",
                                 leading.size() + pictures + closing.size() + m_spill.size());
    if (!write(container.head()))
        return failWith(L"The workbook cannot be written.");
    if (!writeLeading() || !copySheets())
        return false;
    // The padding comes between the last sheet and the container's tail, and is not part of the
    // length given above.
    const std::string zeros(static_cast<std::size_t>(container.padding()), '\0');
    if (!write(zeros) || !write(container.tail()))
        return failWith(L"The workbook cannot be written.");
    return true;
}

} // namespace zentyr
