// The records of the binary workbook, as each version lays them out: a record is a 16-bit id, a 16-bit length and
// that many bytes, little-endian. BiffRecords appends whole records to a byte string, choosing the id and layout of
// the version it was made for; it knows nothing of sheets or styles, which Workbook keeps.
//
// The layouts follow the file format's public documentation. Where versions differ:
// - 2.1 cells carry three bytes of attributes (their style, number format and font) where later ones carry a 16-bit
//   style index; its labels have an 8-bit length.
// - 2.1 to 7.0 texts are 8-bit, in the Western code page (1252); 8.0 texts are Unicode strings, one byte a character
//   when every character fits in one, else UTF-16.
// - A formula's area reference holds rows of 14 bits and columns of 8 before 8.0, rows and columns of 16 from it; a
//   function of a variable number of arguments names itself in 8 bits before 4.0 and in 16 from it.
#pragma once

#include "companions/export/xls/ExcelFormats.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zentyr {

/// The ids of the records that the writer uses; where a version has its own id it is named for the version.
enum class BiffRecordId : std::uint16_t {
    dimensions2 = 0x0000,
    blank2 = 0x0001,
    number2 = 0x0003,
    label2 = 0x0004,
    boolErr2 = 0x0005,
    formula = 0x0006, ///< 2.1 and 5.0 on
    eof = 0x000A,
    bof2 = 0x0009,
    horizontalPageBreaks = 0x001B,
    format = 0x001E, ///< 2.1 to 3.0
    colWidth2 = 0x0024,
    printGridlines = 0x002B,
    font = 0x0031, ///< 2.1, and 5.0 on
    window1 = 0x003D,
    window2Of2 = 0x003E,
    codePage = 0x0042,
    xf2 = 0x0043,
    defColWidth = 0x0055,
    colInfo = 0x007D,
    boundSheet = 0x0085,
    style = 0x0293,
    xf = 0x00E0, ///< 5.0 on
    mergedCells = 0x00E5,
    dimensions = 0x0200,
    number = 0x0203,
    label = 0x0204,
    boolErr = 0x0205,
    formula3 = 0x0206,
    bof3 = 0x0209,
    font3 = 0x0231,
    window2 = 0x023E,
    xf3 = 0x0243,
    formula4 = 0x0406,
    bof4 = 0x0409,
    format4 = 0x041E, ///< 4.0 on
    xf4 = 0x0443,
    bof = 0x0809,
};

/// A run of rows of one column, inclusive, that a SUM formula adds up.
struct RowRun
{
    std::uint16_t first = 0;
    std::uint16_t last = 0;
};

/// What a BOF record opens.
enum class SubstreamKind : std::uint16_t { workbookGlobals = 0x0005, worksheet = 0x0010 };

class BiffRecords
{
public:
    explicit BiffRecords(BiffVersion version) : m_version(version) {}

    BiffVersion version() const { return m_version; }
    /// The most data bytes that one record holds.
    std::size_t recordRoom() const { return m_version == BiffVersion::biff8 ? 8224 : 2080; }

    // The cells. `style` is the index of the cell's style record; in 2.1 `numberFormat` is its format's index too.
    void number(std::string& out, std::uint16_t row, std::uint16_t column, std::uint16_t style,
                std::uint8_t numberFormat, double value) const;
    void label(std::string& out, std::uint16_t row, std::uint16_t column, std::uint16_t style,
               std::wstring_view text) const;
    void boolean(std::string& out, std::uint16_t row, std::uint16_t column, std::uint16_t style, bool value) const;
    /// SUM over the runs of rows of `summed`, with `result` as the value shown until the sheet calculates.
    void sum(std::string& out, std::uint16_t row, std::uint16_t column, std::uint16_t style, std::uint8_t numberFormat,
             double result, std::uint16_t summed, std::span<const RowRun> runs) const;

    // The records around the cells.
    void bof(std::string& out, SubstreamKind kind) const;
    void eof(std::string& out) const;
    void codePage(std::string& out) const;
    void window1(std::string& out) const;
    void font(std::string& out) const;
    /// A number format; `index` is its own from 4.0 on, and its place among the format records before.
    void format(std::string& out, std::uint16_t index, std::wstring_view code) const;
    /// A style record: a cell's when `cellStyle`, else a style of the workbook's list that the cells' styles name.
    void xf(std::string& out, std::uint16_t numberFormat, bool cellStyle) const;
    /// The record that names the built-in Normal style, from 3.0 on.
    void normalStyle(std::string& out) const;
    void boundSheet(std::string& out, std::uint32_t offset, std::wstring_view name) const;
    /// The rows and columns that a sheet uses, its last ones excluded; a sheet without cells gives 0 and 0.
    void dimensions(std::string& out, std::uint32_t rowEnd, std::uint16_t columnEnd) const;
    /// The size of the dimensions record, which is written again in place once the sheet ends.
    std::size_t dimensionsSize() const;
    void defaultColumnWidth(std::string& out, std::uint16_t characters) const;
    /// The width of columns `first` to `last` in 1/256 of a character.
    void columnWidth(std::string& out, std::uint16_t first, std::uint16_t last, std::uint16_t width) const;
    /// A page break above each row.
    void pageBreaks(std::string& out, std::span<const std::uint16_t> rows, std::uint16_t lastColumn) const;
    /// Cells merged across columns `firstColumn` to `lastColumn` of one row each; 8.0 only.
    struct MergedArea
    {
        std::uint16_t row, firstColumn, lastColumn;
    };
    void mergedCells(std::string& out, std::span<const MergedArea> areas) const;
    void window2(std::string& out, bool gridlines, bool firstSheet) const;
    void printGridlines(std::string& out, bool gridlines) const;

private:
    /// Appends a record's head; its length is filled in by `end`.
    std::size_t begin(std::string& out, BiffRecordId id) const;
    void end(std::string& out, std::size_t head) const;
    /// Appends a text as the version's cell text (with its 16-bit length, or 8-bit in 2.1), cut to what `room`
    /// bytes hold.
    void cellText(std::string& out, std::wstring_view text, std::size_t room) const;
    /// Appends a text with an 8-bit length, as names and format codes are stored.
    void shortText(std::string& out, std::wstring_view text) const;
    void cellHead(std::string& out, std::uint16_t row, std::uint16_t column, std::uint16_t style,
                  std::uint8_t numberFormat) const;

    BiffVersion m_version;
};

// Little-endian appenders, shared by the records and the compound file.
inline void putU8(std::string& out, std::uint8_t value)
{
    out.push_back(static_cast<char>(value));
}
inline void putU16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}
inline void putU32(std::string& out, std::uint32_t value)
{
    putU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    putU16(out, static_cast<std::uint16_t>(value >> 16));
}
void putDouble(std::string& out, double value);

} // namespace zentyr
