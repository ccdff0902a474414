/*
 * Appends the records of an Excel workbook, in BIFF versions 2, 3, 4, 5 and 8, to a string of
 * bytes. A record is opened with begin(), filled field by field and closed with end(), which
 * writes its length into the header; cellHead(), cellText() and shortText() write parts of a
 * record that is already open. The version that the object holds picks the record's id, the width
 * of its fields and the form of its text. The caller settles the order of the records, and that
 * order matters, since cells name their styles and styles their number formats by index.
 */
#include "companions/export/xls/BiffRecords.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace zentyr {
namespace {

/// The Western code page of the 8-bit versions, and the Unicode one that 8.0 declares.
constexpr std::uint16_t westernCodePage = 1252;
constexpr std::uint16_t unicodeCodePage = 1200;

/// The flags of a Unicode string of 8.0: one byte a character, or two.
constexpr std::uint8_t compressedText = 0x00;
// The flag holds for a whole string, so a single character of 0x100 or above makes every character
// of it take two bytes.
constexpr std::uint8_t wideText = 0x01;

/// The token of an absolute area reference, and of a function of a variable number of arguments giving a value.
constexpr std::uint8_t areaReferenceToken = 0x25;
constexpr std::uint8_t variableFunctionToken = 0x42;
// Small enough for the one-byte function number of versions 2 and 3 as well as the two-byte one of
// the later versions.
constexpr std::uint16_t sumFunction = 4;
/// A formula's flag that asks the reader to calculate it when it opens the workbook.
constexpr std::uint16_t calculateOnLoad = 0x0002;

/// The 8.0 BOF's build and year, and its file history and lowest version that reads it.
constexpr std::uint16_t buildId = 0x0DBB;
constexpr std::uint16_t buildYear = 0x07CC;
constexpr std::uint32_t lowestVersion = 0x0006;

/// A style record's flags: locked, a style of the list (not a cell's), and no parent.
constexpr std::uint16_t styleOfList = 0xFFF5;
/// A cell's style: locked, its parent the Normal style (0).
constexpr std::uint16_t styleOfCell = 0x0001;
/// Bottom-aligned, with the groups of attributes that a cell's style sets for itself marked as used.
constexpr std::uint8_t bottomAligned = 0x20;
// The upper six bits, one for each group of attributes; the lower two stay clear.
constexpr std::uint8_t attributesUsed = 0xFC;
/// The system's window colours for the pattern, in 5.0 and 8.0.
constexpr std::uint16_t systemPatternColours = 0x20C0;

/// The font: Arial of 10 points, in twips, of normal weight, in the system's colour.
constexpr std::uint16_t fontHeight = 200;
constexpr std::uint16_t normalWeight = 400;
constexpr std::uint16_t systemColour = 0x7FFF;
constexpr std::wstring_view fontName = L"Arial";

/// WINDOW2's flags: headings, zeros, the default grid colour and outline symbols; gridlines; a selected, active tab.
constexpr std::uint16_t windowBase = 0x00B4;
constexpr std::uint16_t windowGridlines = 0x0002;
constexpr std::uint16_t windowFirstSheet = 0x0600;
constexpr std::uint16_t gridColourIndex = 64;

// As many areas as fit in one record of 8.0, whose body holds at most 8224 bytes: 2 for the count
// and 8 for each area make 2 + 1027 * 8 = 8218, and one area more would make 8226.
constexpr std::size_t mergedAreasPerRecord = 1027;

/// The 8-bit form of a text in the Western code page; a character that it has not becomes "?".
std::string westernText(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    // ASCII is the same in the Western code page, so it is copied without a conversion. An empty
    // text takes this way too, as all_of() holds for no characters; WideCharToMultiByte fails on a
    // length of 0.
    if (std::ranges::all_of(text, [](wchar_t c) { return c < 0x80; })) {
        for (const wchar_t c : text)
            bytes.push_back(static_cast<char>(c));
        return bytes;
    }
    const int length =
        WideCharToMultiByte(westernCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, "?", nullptr);
    // The first call only measures. A failed one gives 0, and the text is then empty.
    bytes.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (length > 0)
        WideCharToMultiByte(westernCodePage, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                            bytes.data(), length, "?", nullptr);
    return bytes;
}

} // namespace

// Puts the eight bytes of the IEEE number, its low half first: 1.0 is 0x3FF0000000000000, so 0
// goes out and then 0x3FF00000. The bits are copied with memcpy because reading a double through
// an integer pointer is undefined.
void putDouble(std::string& out, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(out, static_cast<std::uint32_t>(bits));
    putU32(out, static_cast<std::uint32_t>(bits >> 32));
}

// Writes the four bytes of a record's header, the id and a length of 0 that end() replaces. The
// result is an offset into the string and not a pointer, so it stays good when the string grows
// and moves.
std::size_t BiffRecords::begin(std::string& out, BiffRecordId id) const
{
    const std::size_t head = out.size();
    putU16(out, static_cast<std::uint16_t>(id));
    putU16(out, 0);
    return head;
}

// Counts all that follows the four bytes of the header as the record's body and writes that length
// low byte first: with head at 100 and 118 bytes in the string, it is 14. A record must therefore
// be ended before the next begins. The length has 16 bits, so the body must be shorter than 65536
// bytes.
void BiffRecords::end(std::string& out, std::size_t head) const
{
    const auto length = static_cast<std::uint16_t>(out.size() - head - 4);
    out[head + 2] = static_cast<char>(length & 0xFF);
    out[head + 3] = static_cast<char>(length >> 8);
}

// Puts a text with its length before it, cut to fit in the room bytes that the record has left,
// the length and flags included. In 8.0 the room must be at least 3, or the subtraction below
// wraps around.
void BiffRecords::cellText(std::string& out, std::wstring_view text, std::size_t room) const
{
    if (m_version == BiffVersion::biff8) {
        // Characters below 0x100 are stored without their high byte, which is 0: "é" (0xE9) takes
        // one byte, while a "€" (0x20AC) makes the whole text wide.
        const bool narrow = std::ranges::all_of(text, [](wchar_t c) { return c < 0x100; });
        // The length, the flags, then the characters.
        const std::size_t fits = (room - 3) / (narrow ? 1 : 2);
        // With a room of 23 bytes, 20 are left for characters: 20 narrow ones or 10 wide ones.
        std::wstring_view kept = text.substr(0, std::min(fits, text.size()));
        // A pair of surrogates is never cut in two.
        if (!narrow && kept.size() < text.size() && !kept.empty() && kept.back() >= 0xD800 && kept.back() < 0xDC00)
            kept.remove_suffix(1);
        // The length counts characters, not bytes, even when each takes two.
        putU16(out, static_cast<std::uint16_t>(kept.size()));
        putU8(out, narrow ? compressedText : wideText);
        for (const wchar_t c : kept)
            if (narrow)
                putU8(out, static_cast<std::uint8_t>(c));
            else
                putU16(out, static_cast<std::uint16_t>(c));
        return;
    }
    std::string bytes = westernText(text);
    const bool shortLength = m_version == BiffVersion::biff2;
    const std::size_t lengthBytes = shortLength ? 1 : 2;
    // Version 2 has one byte for the length, so 255 is its limit whatever the room; its callers
    // need room for that much.
    const std::size_t limit = shortLength ? 255 : room - lengthBytes;
    // The Western code page has one byte for each character, so a cut at any byte leaves whole
    // characters.
    bytes.resize(std::min(bytes.size(), limit));
    if (shortLength)
        putU8(out, static_cast<std::uint8_t>(bytes.size()));
    else
        putU16(out, static_cast<std::uint16_t>(bytes.size()));
    out += bytes;
}

// Puts a text of at most 255 characters with a one-byte length, for names and the format codes of
// the older versions. In 8.0 it is always wide, whatever its characters: "Arial" takes 2 + 5 * 2 =
// 12 bytes there and 1 + 5 = 6 in the others.
void BiffRecords::shortText(std::string& out, std::wstring_view text) const
{
    text = text.substr(0, std::min<std::size_t>(text.size(), 255));
    if (m_version != BiffVersion::biff8) {
        const std::string bytes = westernText(text);
        putU8(out, static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), 255)));
        out.append(bytes, 0, std::min<std::size_t>(bytes.size(), 255));
        return;
    }
    putU8(out, static_cast<std::uint8_t>(text.size()));
    putU8(out, wideText);
    for (const wchar_t c : text)
        putU16(out, static_cast<std::uint16_t>(c));
}

// Puts what each cell record starts with: 7 bytes in version 2 and 6 in the others. The number
// format is used in version 2 alone; later versions find it through the style.
void BiffRecords::cellHead(std::string& out, std::uint16_t row, std::uint16_t column, std::uint16_t style,
                           std::uint8_t numberFormat) const
{
    putU16(out, row);
    putU16(out, column);
    if (m_version == BiffVersion::biff2) {
        // The style's index, the format's index with font 0, and general alignment without borders.
        constexpr std::uint8_t sixBits = 0x3F;
        // Only six bits are kept, since the upper two of these bytes have other uses; an index of
        // 64 or more would come out as a different one, 65 as 1.
        putU8(out, static_cast<std::uint8_t>(style & sixBits));
        putU8(out, static_cast<std::uint8_t>(numberFormat & sixBits));
        putU8(out, 0);
        return;
    }
    putU16(out, style);
}

void BiffRecords::number(std::string& out, std::uint16_t row, std::uint16_t column, std::uint16_t style,
                         std::uint8_t numberFormat, double value) const
{
    const std::size_t head = begin(out, m_version == BiffVersion::biff2 ? BiffRecordId::number2 : BiffRecordId::number);
    cellHead(out, row, column, style, numberFormat);
    putDouble(out, value);
    end(out, head);
}

void BiffRecords::label(std::string& out, std::uint16_t row, std::uint16_t column, std::uint16_t style,
                        std::wstring_view text) const
{
    const std::size_t head = begin(out, m_version == BiffVersion::biff2 ? BiffRecordId::label2 : BiffRecordId::label);
    cellHead(out, row, column, style, 0);
    // What is already in the body is taken from the room: 6 bytes after cellHead(), or 7 in
    // version 2.
    cellText(out, text, recordRoom() - (out.size() - head - 4));
    end(out, head);
}

void BiffRecords::boolean(std::string& out, std::uint16_t row, std::uint16_t column, std::uint16_t style,
                          bool value) const
{
    const std::size_t head =
        begin(out, m_version == BiffVersion::biff2 ? BiffRecordId::boolErr2 : BiffRecordId::boolErr);
    cellHead(out, row, column, style, 0);
    putU8(out, value ? 1 : 0);
    putU8(out, 0); // a value, not an error
    end(out, head);
}

// Writes a formula that sums the runs of rows of the column summed, with its result beside it for
// a reader that does not calculate. The number of runs is stored in one byte. Version 2 also has
// one byte for the size of the tokens: 7 for each run and 3 for the function, so 36 runs make 255
// and are the most it can hold.
void BiffRecords::sum(std::string& out, std::uint16_t row, std::uint16_t column, std::uint16_t style,
                      std::uint8_t numberFormat, double result, std::uint16_t summed,
                      std::span<const RowRun> runs) const
{
    // The tokens are gathered apart because their size is written before them. They are in postfix
    // order, the references first and then the function that takes them: in 8.0 two runs give 2 *
    // 9 + 4 = 22 bytes.
    std::string tokens;
    for (const RowRun& run : runs) {
        putU8(tokens, areaReferenceToken);
        // Rows and columns are put without the flag bits that would make them relative, so the
        // reference stays absolute. Before 8.0 those flags are the top two bits of the row, so a
        // row must be below 16384.
        putU16(tokens, run.first);
        putU16(tokens, run.last);
        if (m_version == BiffVersion::biff8) {
            putU16(tokens, summed);
            putU16(tokens, summed);
        } else {
            putU8(tokens, static_cast<std::uint8_t>(summed));
            putU8(tokens, static_cast<std::uint8_t>(summed));
        }
    }
    putU8(tokens, variableFunctionToken);
    putU8(tokens, static_cast<std::uint8_t>(runs.size()));
    if (m_version == BiffVersion::biff2 || m_version == BiffVersion::biff3)
        putU8(tokens, static_cast<std::uint8_t>(sumFunction));
    else
        putU16(tokens, sumFunction);

    // Versions 2, 5 and 8 share one id for a formula; 3 and 4 have their own.
    const BiffRecordId id = m_version == BiffVersion::biff3   ? BiffRecordId::formula3
                            : m_version == BiffVersion::biff4 ? BiffRecordId::formula4
                                                              : BiffRecordId::formula;
    const std::size_t head = begin(out, id);
    cellHead(out, row, column, style, numberFormat);
    putDouble(out, result);
    if (m_version == BiffVersion::biff2) {
        putU8(out, static_cast<std::uint8_t>(calculateOnLoad));
        putU8(out, static_cast<std::uint8_t>(tokens.size()));
    } else {
        putU16(out, calculateOnLoad);
        if (m_version == BiffVersion::biff5 || m_version == BiffVersion::biff8)
            putU32(out, 0); // no chain of shared formulas
        putU16(out, static_cast<std::uint16_t>(tokens.size()));
    }
    out += tokens;
    end(out, head);
}

// Opens a substream, which eof() closes. The id tells the reader the version in 2, 3 and 4; 5 and
// 8 share an id and differ in the number that follows it. The body has 4, 6, 8 or 16 bytes, from
// the oldest form to the newest.
void BiffRecords::bof(std::string& out, SubstreamKind kind) const
{
    switch (m_version) {
    case BiffVersion::biff2: {
        const std::size_t head = begin(out, BiffRecordId::bof2);
        putU16(out, 0x0002);
        putU16(out, static_cast<std::uint16_t>(kind));
        end(out, head);
        return;
    }
    case BiffVersion::biff3:
    case BiffVersion::biff4: {
        const std::size_t head = begin(out, m_version == BiffVersion::biff3 ? BiffRecordId::bof3 : BiffRecordId::bof4);
        putU16(out, 0);
        putU16(out, static_cast<std::uint16_t>(kind));
        putU16(out, 0);
        end(out, head);
        return;
    }
    case BiffVersion::biff5:
    case BiffVersion::biff8: {
        const std::size_t head = begin(out, BiffRecordId::bof);
        putU16(out, m_version == BiffVersion::biff5 ? 0x0500 : 0x0600);
        putU16(out, static_cast<std::uint16_t>(kind));
        putU16(out, buildId);
        putU16(out, buildYear);
        if (m_version == BiffVersion::biff8) {
            putU32(out, 0);
            putU32(out, lowestVersion);
        }
        end(out, head);
        return;
    }
    }
}

void BiffRecords::eof(std::string& out) const
{
    // A record without a body, so its length stays 0.
    end(out, begin(out, BiffRecordId::eof));
}

void BiffRecords::codePage(std::string& out) const
{
    const std::size_t head = begin(out, BiffRecordId::codePage);
    // This must agree with the texts: westernText() gives the bytes of every version but 8.0,
    // whose texts are Unicode.
    putU16(out, m_version == BiffVersion::biff8 ? unicodeCodePage : westernCodePage);
    end(out, head);
}

void BiffRecords::window1(std::string& out) const
{
    // Where the window stands and how large it is, in twips; scroll bars and tabs shown; the first sheet active.
    const std::size_t head = begin(out, BiffRecordId::window1);
    // The fields are known by their place alone, so their order is fixed. Each value is spelled as
    // 16 bits to give the list one type. A twip is 1/1440 of an inch, so the width of 14940 is
    // 10.375 inches.
    for (const std::uint16_t value :
         {std::uint16_t{360}, std::uint16_t{270}, std::uint16_t{14940}, std::uint16_t{9150}, std::uint16_t{0x0038},
          std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{600}})
        putU16(out, value);
    end(out, head);
}

void BiffRecords::font(std::string& out) const
{
    const std::size_t head =
        begin(out, m_version == BiffVersion::biff3 || m_version == BiffVersion::biff4 ? BiffRecordId::font3
                                                                                      : BiffRecordId::font);
    // A point has 20 twips, so the 10 points are written as 200.
    putU16(out, fontHeight);
    putU16(out, 0); // neither bold, italic nor struck out
    if (m_version != BiffVersion::biff2)
        putU16(out, systemColour);
    if (m_version == BiffVersion::biff5 || m_version == BiffVersion::biff8) {
        putU16(out, normalWeight);
        putU16(out, 0); // no escapement
        putU8(out, 0);  // not underlined
        putU8(out, 0);  // no family
        putU8(out, 0);  // the Western character set
        putU8(out, 0);
    }
    shortText(out, fontName);
    end(out, head);
}

// Writes one number format. Only 5.0 and 8.0 store its index; in the older versions a format's
// index is its place among the format records, so they must be written in the order of their
// indexes.
void BiffRecords::format(std::string& out, std::uint16_t index, std::wstring_view code) const
{
    const bool older = m_version == BiffVersion::biff2 || m_version == BiffVersion::biff3;
    const std::size_t head = begin(out, older ? BiffRecordId::format : BiffRecordId::format4);
    if (!older)
        putU16(out, m_version == BiffVersion::biff4 ? 0 : index);
    // 8.0 has a two-byte length here, which cellText() gives; the index has already taken 2 bytes
    // of the record's room.
    if (m_version == BiffVersion::biff8)
        cellText(out, code, recordRoom() - 2);
    else
        shortText(out, code);
    end(out, head);
}

// Writes one style, for a cell or for the list of styles. It is known afterwards by its place
// among these records, counted from 0, so the order of the calls gives the indexes that the cell
// records use.
void BiffRecords::xf(std::string& out, std::uint16_t numberFormat, bool cellStyle) const
{
    const std::uint16_t kind = cellStyle ? styleOfCell : styleOfList;
    const std::uint8_t used = cellStyle ? attributesUsed : 0;
    switch (m_version) {
    case BiffVersion::biff2: {
        const std::size_t head = begin(out, BiffRecordId::xf2);
        putU8(out, 0);
        putU8(out, 0);
        // The format shares its byte with two flag bits, so its index must be below 64.
        putU8(out, static_cast<std::uint8_t>(numberFormat & 0x3F));
        putU8(out, 0);
        end(out, head);
        return;
    }
    case BiffVersion::biff3: {
        const std::size_t head = begin(out, BiffRecordId::xf3);
        putU8(out, 0);
        putU8(out, static_cast<std::uint8_t>(numberFormat));
        // Version 3 has the two halves of this value in different fields: of 0xFFF5 the 5 goes
        // here and 0xFFF0 below, with the alignment.
        putU8(out, static_cast<std::uint8_t>(kind & 0x0F));
        putU8(out, used);
        // General alignment, and the parent in the upper twelve bits.
        putU16(out, static_cast<std::uint16_t>(kind & 0xFFF0));
        putU16(out, 0);
        putU32(out, 0);
        end(out, head);
        return;
    }
    case BiffVersion::biff4: {
        const std::size_t head = begin(out, BiffRecordId::xf4);
        putU8(out, 0);
        putU8(out, static_cast<std::uint8_t>(numberFormat));
        putU16(out, kind);
        putU8(out, bottomAligned);
        putU8(out, used);
        putU16(out, 0);
        putU32(out, 0);
        end(out, head);
        return;
    }
    case BiffVersion::biff5:
    case BiffVersion::biff8: {
        const std::size_t head = begin(out, BiffRecordId::xf);
        putU16(out, 0);
        putU16(out, numberFormat);
        putU16(out, kind);
        putU8(out, bottomAligned);
        if (m_version == BiffVersion::biff5) {
            putU8(out, used);
            putU32(out, systemPatternColours);
            putU32(out, 0);
        } else {
            putU8(out, 0); // not rotated
            putU8(out, 0); // no indent
            putU8(out, used);
            putU32(out, 0);
            putU32(out, 0);
            putU16(out, systemPatternColours);
        }
        end(out, head);
        return;
    }
    }
}

void BiffRecords::normalStyle(std::string& out) const
{
    if (m_version == BiffVersion::biff2)
        return;
    // The built-in Normal style, style 0 of the list.
    const std::size_t head = begin(out, BiffRecordId::style);
    putU16(out, 0x8000);
    putU8(out, 0);
    putU8(out, 0xFF);
    end(out, head);
}

// Names a sheet and the place in the file where its substream starts. The offset takes four bytes
// whatever its value, so the record's size can be found before the offset is known.
void BiffRecords::boundSheet(std::string& out, std::uint32_t offset, std::wstring_view name) const
{
    const std::size_t head = begin(out, BiffRecordId::boundSheet);
    putU32(out, offset);
    putU8(out, 0); // visible
    putU8(out, 0); // a worksheet
    shortText(out, name);
    end(out, head);
}

// The size of the record that dimensions() writes, its four-byte header included. It does not
// depend on the cells, so the record's place can be kept before their extent is known. The two
// methods must change together.
std::size_t BiffRecords::dimensionsSize() const
{
    switch (m_version) {
    case BiffVersion::biff2: return 4 + 8;
    case BiffVersion::biff8: return 4 + 14;
    default: return 4 + 10;
    }
}

void BiffRecords::dimensions(std::string& out, std::uint32_t rowEnd, std::uint16_t columnEnd) const
{
    const std::size_t head =
        begin(out, m_version == BiffVersion::biff2 ? BiffRecordId::dimensions2 : BiffRecordId::dimensions);
    if (m_version == BiffVersion::biff8) {
        putU32(out, 0);
        putU32(out, rowEnd);
    } else {
        putU16(out, 0);
        putU16(out, static_cast<std::uint16_t>(rowEnd));
    }
    putU16(out, 0);
    putU16(out, columnEnd);
    if (m_version != BiffVersion::biff2)
        putU16(out, 0);
    end(out, head);
}

void BiffRecords::defaultColumnWidth(std::string& out, std::uint16_t characters) const
{
    const std::size_t head = begin(out, BiffRecordId::defColWidth);
    putU16(out, characters);
    end(out, head);
}

// Sets the width of the columns first to last, both included, in 256ths of a character: 10
// characters are 2560. defaultColumnWidth() takes whole characters instead.
void BiffRecords::columnWidth(std::string& out, std::uint16_t first, std::uint16_t last, std::uint16_t width) const
{
    if (m_version == BiffVersion::biff2) {
        const std::size_t head = begin(out, BiffRecordId::colWidth2);
        putU8(out, static_cast<std::uint8_t>(first));
        putU8(out, static_cast<std::uint8_t>(last));
        putU16(out, width);
        end(out, head);
        return;
    }
    const std::size_t head = begin(out, BiffRecordId::colInfo);
    putU16(out, first);
    putU16(out, last);
    putU16(out, width);
    // The columns' style: the default cell style of the version.
    putU16(out, holdsSeveralSheets(m_version) ? 15 : m_version == BiffVersion::biff2 ? 0 : 1);
    putU16(out, 0);
    putU16(out, 0);
    end(out, head);
}

// Writes all the breaks in one record, unlike mergedCells(), so they must fit in it; without
// breaks there is no record. A break takes 2 bytes, or 6 in 8.0, which also gives its first and
// last column.
void BiffRecords::pageBreaks(std::string& out, std::span<const std::uint16_t> rows, std::uint16_t lastColumn) const
{
    if (rows.empty())
        return;
    const std::size_t head = begin(out, BiffRecordId::horizontalPageBreaks);
    putU16(out, static_cast<std::uint16_t>(rows.size()));
    for (const std::uint16_t row : rows) {
        putU16(out, row);
        if (m_version == BiffVersion::biff8) {
            putU16(out, 0);
            putU16(out, lastColumn);
        }
    }
    end(out, head);
}

void BiffRecords::mergedCells(std::string& out, std::span<const MergedArea> areas) const
{
    // The versions before 8.0 have no record for merged cells.
    if (m_version != BiffVersion::biff8)
        return;
    // Long lists are spread over several records: 2500 areas give 1027, 1027 and 446. An empty
    // list gives none.
    for (std::size_t first = 0; first < areas.size(); first += mergedAreasPerRecord) {
        const std::span<const MergedArea> piece =
            areas.subspan(first, std::min(mergedAreasPerRecord, areas.size() - first));
        const std::size_t head = begin(out, BiffRecordId::mergedCells);
        putU16(out, static_cast<std::uint16_t>(piece.size()));
        for (const MergedArea& area : piece) {
            // The row stands twice, as the first and the last of the area, because an area here
            // spans columns of a single row.
            putU16(out, area.row);
            putU16(out, area.row);
            putU16(out, area.firstColumn);
            putU16(out, area.lastColumn);
        }
        end(out, head);
    }
}

void BiffRecords::window2(std::string& out, bool gridlines, bool firstSheet) const
{
    if (m_version == BiffVersion::biff2) {
        const std::size_t head = begin(out, BiffRecordId::window2Of2);
        putU8(out, 0); // values, not formulas
        putU8(out, gridlines ? 1 : 0);
        putU8(out, 1); // headings
        putU8(out, 0); // nothing frozen
        putU8(out, 1); // zeros shown
        putU16(out, 0);
        putU16(out, 0);
        putU8(out, 1); // the grid's own colour
        putU32(out, 0);
        end(out, head);
        return;
    }
    // With gridlines on the first sheet the flags add up to 0x00B4 + 0x0002 + 0x0600 = 0x06B6.
    // Only one sheet should have the last of these, or the workbook opens with several sheets
    // selected as a group.
    const std::size_t head = begin(out, BiffRecordId::window2);
    std::uint16_t flags = windowBase;
    if (gridlines)
        flags |= windowGridlines;
    if (firstSheet)
        flags |= windowFirstSheet;
    putU16(out, flags);
    putU16(out, 0);
    putU16(out, 0);
    if (m_version == BiffVersion::biff8) {
        // 8.0 names the grid's colour by an index; the versions before it have a four-byte colour
        // in its place.
        putU16(out, gridColourIndex);
        putU16(out, 0);
        putU16(out, 0);
        putU16(out, 0);
        putU32(out, 0);
    } else {
        putU32(out, 0);
    }
    end(out, head);
}

// Settles whether the gridlines are printed; window2() settles only whether the screen shows them.
void BiffRecords::printGridlines(std::string& out, bool gridlines) const
{
    const std::size_t head = begin(out, BiffRecordId::printGridlines);
    putU16(out, gridlines ? 1 : 0);
    end(out, head);
}

} // namespace zentyr
