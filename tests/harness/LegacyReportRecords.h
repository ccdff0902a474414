// The records of a report of version 4 and earlier, written by hand from their layouts, for the tests of its reader
// and for the stress driver's seeds. The layouts are those of src/document/legacy: the header record
// (LegacyReportHeader.h), the page setup (LegacyPrinterRecords.h) and the records that follow them.
//
//     LegacyReport report;                  // version 4.1, no sections, no saved records
//     report.title = "Sales";
//     writeFileBytes(path, report.records().bytes());
#pragma once

#include "support/files/CSMemFile.h"
#include "support/streams/CSImplodeStream.h"
#include "tests/harness/LegacyDatabaseRecords.h"
#include "tests/harness/TaggedRecords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentyr::test {

namespace legacyTag {
inline constexpr std::uint16_t header = 0x1000;
inline constexpr std::uint16_t database = 0x1001;
inline constexpr std::uint16_t formulaText = 0x100E;
inline constexpr std::uint16_t selectionFormula = 0x100F;
inline constexpr std::uint16_t printerNames = 0x1015;
inline constexpr std::uint16_t printerSettings = 0x1016;
inline constexpr std::uint16_t title = 0x1019;
inline constexpr std::uint16_t comments = 0x101A;
inline constexpr std::uint16_t pageMargins = 0x1022;
} // namespace legacyTag

// The field records (src/document/legacy/LegacyFieldRecords.h). A field reference is a header 0x1007 (2 not used, 2
// first column, 2 second column) and one record that names the field:
//     0x1008 "table.field"   0x102C 8 bytes not used, then "table.field"   0x100D formula name
//     0x1014 special field kind (2)   0x1018 a name only   0x1041 a parameter field (below)
namespace legacyField {

inline TaggedRecords reference(std::uint16_t tag, const Bytes& data, std::uint16_t first = 0, std::uint16_t second = 0)
{
    TaggedRecords records;
    return records.add(0x1007, Bytes().word(0).word(first).word(second)).add(tag, data);
}

/// With saved records, the first column is the field's presence bit in a record and the second its value's offset.
inline TaggedRecords databaseField(std::string_view qualifiedName, std::uint16_t first = 0, std::uint16_t second = 0)
{
    return reference(0x1008, Bytes().text(qualifiedName), first, second);
}

inline TaggedRecords formulaField(std::string_view name)
{
    return reference(0x100D, Bytes().text(name));
}

//  0x1010: operation (2), 6 not used, the legacy section number of the group (2, left out for none); then the
//  reference of the summarised field
inline TaggedRecords summaryField(std::uint16_t operation, std::optional<std::uint16_t> section,
                                  const TaggedRecords& summarised)
{
    Bytes bytes;
    bytes.word(operation).zeros(6);
    if (section)
        bytes.word(*section);
    return reference(0x1010, bytes).append(summarised);
}

//  0x1040: group number (2), kind of group (2: 0 a report's group, 1 a cross-tab's column, 2 its row)
inline TaggedRecords groupNameField(std::uint16_t group, std::uint16_t kind = 0)
{
    return reference(0x1040, Bytes().word(group).word(kind));
}

//  0x1041: 2 not used, value type (2), 2 not used, name (256), prompting text (256), default value (the rest)
inline TaggedRecords parameterField(std::uint16_t valueType, std::string_view name, std::string_view prompt,
                                    const Bytes& defaultValue = {})
{
    Bytes bytes;
    bytes.word(0).word(valueType).word(0).fixedText(name, 256).fixedText(prompt, 256).raw(defaultValue.bytes());
    return reference(0x1041, bytes);
}

//  0x100C header: value type (2), value length (2), first, third and second flags (2 each), references that follow
//  (2), kind (2); then 0x100D the name and 0x100E the text, then the references
struct Formula
{
    std::string name;
    std::string text;
    std::uint16_t valueType = 6;
    std::uint16_t valueLength = 8;
    std::uint16_t kind = 0;
    std::vector<TaggedRecords> references = {};
    /// The first flag (reads records), the second (uses summaries) and the third (uses running totals).
    std::uint16_t readsRecords = 1;
    std::uint16_t usesSummaries = 0;
    std::uint16_t usesRunningTotals = 0;

    TaggedRecords records() const
    {
        TaggedRecords file;
        file.add(0x100C, Bytes()
                             .word(valueType)
                             .word(valueLength)
                             .word(readsRecords)
                             .word(usesRunningTotals)
                             .word(usesSummaries)
                             .word(static_cast<std::uint16_t>(references.size()))
                             .word(kind));
        file.add(0x100D, Bytes().text(name)).add(0x100E, Bytes().text(text));
        for (const TaggedRecords& reference : references)
            file.append(reference);
        return file;
    }
};

//  0x1011: sort direction (2), then a field reference
inline TaggedRecords sortField(std::uint16_t direction, const TaggedRecords& reference)
{
    TaggedRecords records;
    return records.add(0x1011, Bytes().word(direction)).append(reference);
}

} // namespace legacyField

// The layout records (src/document/legacy/LegacySectionRecords.h, LegacyObjectFormat.h, LegacyDrawingRecords.h).
namespace legacyLayout {

enum SectionKind : std::uint16_t {
    reportHeader = 1000,
    pageHeader = 2000,
    groupHeader = 3000,
    details = 4000,
    groupFooter = 5000,
    grandTotals = 6000,
    pageFooter = 7000,
    summary = 8000,
};

//  0x100A: face (32), first attribute (2), second attribute (2), 2 not used, size in points (2), style bits (1), last
//  attribute (2, here the weight)
inline Bytes font(std::string_view face = "Arial", std::uint16_t points = 10, std::uint8_t style = 0,
                  std::uint16_t weight = 400)
{
    return Bytes().fixedText(face, 32).word(0).word(0).word(0).word(points).byte(style).word(weight);
}

//  0x1004: left (2) and 0x100A, an optional 0x102A colour (4), then 0x1005 the characters without their NUL
inline TaggedRecords textRun(std::int16_t left, std::string_view text, const Bytes& runFont = font(),
                             std::optional<std::uint32_t> colour = std::nullopt)
{
    TaggedRecords records;
    records.add(0x1004, Bytes().word(static_cast<std::uint16_t>(left))).add(0x100A, runFont);
    if (colour)
        records.add(0x102A, Bytes().dword(*colour));
    Bytes characters;
    for (const char character : text)
        characters.byte(static_cast<std::uint8_t>(character));
    return records.add(0x1005, characters);
}

//  0x1006, the 80-byte edition: 0 left, 2 width, 4 suppress if duplicated, 6 suppress, 8 alignment, 10 default
//  format, 33 thousands separator, 34 decimal separator, 35 currency symbol, 76 string lines
struct FieldObject
{
    std::int16_t left = 0;
    std::int16_t width = 1440;
    TaggedRecords reference;
    std::uint16_t suppress = 0;
    std::uint16_t alignment = 0;
    std::uint16_t stringLines = 0;
    /// 0x1017: left, right, top, bottom styles (2 each), tight horizontal (2), 2 not used, drop shadow (2), border
    /// colour (4), background colour (4).
    std::optional<Bytes> border;
    Bytes objectFont = font();
    /// The whole record instead, of either edition, for the formats of the value.
    std::optional<Bytes> formatRecord;

    Bytes format() const
    {
        if (formatRecord)
            return *formatRecord;
        Bytes bytes;
        bytes.word(static_cast<std::uint16_t>(left)).word(static_cast<std::uint16_t>(width)).word(0).word(suppress);
        bytes.word(alignment).word(1).zeros(21).byte(',').byte('.').fixedText("$", 5).zeros(36).word(stringLines);
        return bytes.word(0);
    }

    TaggedRecords records() const
    {
        TaggedRecords file;
        file.add(0x1006, format());
        if (border)
            file.add(0x1017, *border);
        return file.add(0x100A, objectFont).append(reference);
    }
};

/// An object format of the 80-byte edition, laid out by hand:
///   0 left, 2 width, 4 suppress if duplicated, 6 suppress, 8 alignment, 10 default format (all 0 but the width)
///   12 decimal places 3, 14 negative type 3 (bracketed), 16 leading zero 0, 18 suppress if zero 1, 20 style byte 0
///   21 style code 10 (to a thousandth), 23 currency symbol type 2 (floating), 25 not used
///   27 one symbol per page 1, 29 symbol trailing 1, 31 symbol outside 1
///   33 ' ', 34 ',', 35 "EUR" (5), 40 common setting 1 (suppress if duplicated)
///   42 date order 1 (day, month, year), 44 year 1 (long), 46 month 3 (long name), 48 day 0, 50 ".", 56 "/"
///   64 not used, 66 words 1, 68 true and false 1 (not), 70 yes and no 0, 72 initials 1, 74 0, 76 string lines 1, 78
///   most lines 4
inline Bytes customisedObjectFormat(std::uint16_t symbolType = 2)
{
    Bytes bytes;
    bytes.word(0).word(1440).word(0).word(0).word(0).word(0);
    bytes.word(3).word(3).word(0).word(1).byte(0).word(10).word(symbolType).word(0).word(1).word(1).word(1);
    bytes.byte(' ').byte(',').fixedText("EUR", 5);
    bytes.word(1).word(1).word(1).word(3).word(0).fixedText(".", 6).fixedText("/", 8);
    return bytes.word(0).word(1).word(1).word(0).word(1).word(0).word(1).word(4);
}

inline Bytes border(std::uint16_t top, std::uint16_t bottom, std::uint16_t shadow = 0)
{
    return Bytes().word(0).word(0).word(top).word(bottom).word(0).word(0).word(shadow).dword(0).dword(0xFFFFFFFF);
}

//  0x1003: text runs (2), field objects (2), height (2), baseline offset (2); then the runs and the objects
inline TaggedRecords line(const std::vector<TaggedRecords>& runs, const std::vector<FieldObject>& objects = {},
                          std::int16_t height = 0, std::int16_t baseline = 0)
{
    TaggedRecords records;
    records.add(0x1003, Bytes()
                            .word(static_cast<std::uint16_t>(runs.size()))
                            .word(static_cast<std::uint16_t>(objects.size()))
                            .word(static_cast<std::uint16_t>(height))
                            .word(static_cast<std::uint16_t>(baseline)));
    for (const TaggedRecords& run : runs)
        records.append(run);
    for (const FieldObject& object : objects)
        records.append(object.records());
    return records;
}

//  0x1002: lines (2), kind (2), visible, new page before, new page after, keep together, each line a section, reset
//  page number after, print at bottom of page (2 each), graphic objects (2); then the lines
struct Section
{
    std::uint16_t kind = details;
    std::vector<TaggedRecords> lines;
    std::uint16_t visible = 1;
    std::uint16_t newPageBefore = 0;
    std::uint16_t newPageAfter = 0;
    std::uint16_t keepTogether = 0;
    std::uint16_t eachLineASection = 0;
    /// Each a placement and the records of its object (graphicObject below), counted at offset 18.
    std::vector<TaggedRecords> graphicObjects;
    /// Written in place of the section record and its lines (crossTab below).
    std::optional<TaggedRecords> replacement;

    TaggedRecords records() const
    {
        if (replacement)
            return *replacement;
        TaggedRecords file;
        file.add(0x1002, Bytes()
                             .word(static_cast<std::uint16_t>(lines.size()))
                             .word(kind)
                             .word(visible)
                             .word(newPageBefore)
                             .word(newPageAfter)
                             .word(keepTogether)
                             .word(eachLineASection)
                             .word(0)
                             .word(0)
                             .word(static_cast<std::uint16_t>(graphicObjects.size())));
        for (const TaggedRecords& records : lines)
            file.append(records);
        for (const TaggedRecords& records : graphicObjects)
            file.append(records);
        return file;
    }
};

//  0x1012: 4 not used, condition (2), sort direction (2), specified groups (2), 2 not used, two group-sorting
//  settings (2 each); then the reference of the field, the group header and the group footer
inline TaggedRecords group(const TaggedRecords& field, std::uint16_t direction = 0,
                           const Section& header = {.kind = groupHeader}, const Section& footer = {.kind = groupFooter})
{
    TaggedRecords records;
    records.add(0x1012, Bytes().zeros(4).word(0).word(direction).word(0).word(0).word(0).word(0));
    return records.append(field).append(header.records()).append(footer.records());
}

//  A point: legacy section number (2), line (2), x (2), offset below the line's top (2, 32767 for its bottom)
struct Point
{
    std::uint16_t section = 0;
    std::uint16_t line = 0;
    std::int16_t x = 0;
    std::int16_t offset = 0;
};

inline Bytes& point(Bytes& bytes, const Point& at)
{
    return bytes.word(at.section)
        .word(at.line)
        .word(static_cast<std::uint16_t>(at.x))
        .word(static_cast<std::uint16_t>(at.offset));
}

//  0x1028: suppress (2), 2 not used, style (2), width (2), colour (4), start and end points; then a record dropped
inline TaggedRecords lineObject(const Point& start, const Point& end, std::int16_t width = 20, std::uint16_t style = 1)
{
    Bytes bytes;
    bytes.word(0).word(0).word(style).word(static_cast<std::uint16_t>(width)).dword(0);
    point(point(bytes, start), end);
    TaggedRecords records;
    return records.add(0x1028, bytes).add(0x1018, Bytes().text("dropped"));
}

//  0x1029: suppress (2), shadow (2), style (2), width (2), colour (4), 24 not used, filled (2), fill colour (4), the
//  box's setting (2), top-left and bottom-right points; then a record dropped. The older edition (no setting) lacks
//  the setting: its points lie at 42 and 50, 58 bytes in all.
inline TaggedRecords box(const Point& topLeft, const Point& bottomRight, std::int16_t width = 20,
                         std::optional<std::uint32_t> fill = std::nullopt, std::optional<std::uint16_t> setting = 0)
{
    Bytes bytes;
    bytes.word(0).word(0).word(1).word(static_cast<std::uint16_t>(width)).dword(0).zeros(24);
    bytes.word(fill ? 1 : 0).dword(fill.value_or(0));
    if (setting)
        bytes.word(*setting);
    point(point(bytes, topLeft), bottomRight);
    TaggedRecords records;
    return records.add(0x1029, bytes).add(0x1018, Bytes().text("dropped"));
}

//  0x101B: 2 not used, suppress (2), 2 not used, reference width and height (2 each), 4 not used, cropping left, top,
//  right, bottom (2 each), placement left, top, right, bottom (2 each)
struct Placement
{
    std::uint16_t suppress = 0;
    std::int16_t referenceWidth = 0;
    std::int16_t referenceHeight = 0;
    std::array<std::int16_t, 4> cropping{};
    std::array<std::int16_t, 4> rect{};

    Bytes record() const
    {
        Bytes bytes;
        bytes.word(0).word(suppress).word(0);
        bytes.word(static_cast<std::uint16_t>(referenceWidth)).word(static_cast<std::uint16_t>(referenceHeight));
        bytes.zeros(4);
        for (const std::int16_t value : cropping)
            bytes.word(static_cast<std::uint16_t>(value));
        for (const std::int16_t value : rect)
            bytes.word(static_cast<std::uint16_t>(value));
        return bytes;
    }
};

/// A device-independent bitmap of 24 bits a pixel at 72 dots per inch: the 40-byte header (size, width, height, 1
/// plane, bit count, no compression, image size, resolutions in pixels a metre, no colour table), then the rows,
/// bottom up, each padded to 4 bytes; the pixel at (x, y) is blue x, green y, red x + y.
inline Bytes bitmap(std::int32_t width, std::int32_t height)
{
    constexpr std::uint32_t headerSize = 40;
    constexpr std::uint32_t pixelsPerMetre = 2835;
    const std::uint32_t rowSize = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    Bytes bytes;
    bytes.dword(headerSize).dword(static_cast<std::uint32_t>(width)).dword(static_cast<std::uint32_t>(height));
    bytes.word(1).word(24).dword(0).dword(rowSize * static_cast<std::uint32_t>(height));
    bytes.dword(pixelsPerMetre).dword(pixelsPerMetre).dword(0).dword(0);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x)
            bytes.byte(static_cast<std::uint8_t>(x))
                .byte(static_cast<std::uint8_t>(y))
                .byte(static_cast<std::uint8_t>(x + y));
        bytes.zeros(rowSize - static_cast<std::uint32_t>(width) * 3);
    }
    return bytes;
}

/// The data in records of the tag, 32,767 bytes each but the last.
inline TaggedRecords chunks(std::uint16_t tag, const Bytes& data)
{
    constexpr std::size_t chunkSize = 32767;
    TaggedRecords records;
    const auto& bytes = data.bytes();
    for (std::size_t start = 0; start < bytes.size(); start += chunkSize)
        records.add(tag, Bytes().raw(std::span(bytes).subspan(start, std::min(chunkSize, bytes.size() - start))));
    return records;
}

inline std::uint16_t chunkCount(const Bytes& data)
{
    constexpr std::size_t chunkSize = 32767;
    return static_cast<std::uint16_t>((data.bytes().size() + chunkSize - 1) / chunkSize);
}

//  0x101C: total size (4), 4 not used, chunk count (2); then 0x101D the name and the chunks 0x101E
inline TaggedRecords picture(const Placement& placement, const Bytes& dib, std::string_view name = "picture.bmp")
{
    TaggedRecords records;
    records.add(0x101B, placement.record());
    records.add(0x101C, Bytes().dword(static_cast<std::uint32_t>(dib.bytes().size())).dword(0).word(chunkCount(dib)));
    records.add(0x101D, Bytes().text(name));
    return records.append(chunks(0x101E, dib));
}

//  0x1038: cached size (4, 0 for none), 4 not used, chunk count (2), first and second column (2 each); then the field
//  record (0x1008 "table.field", or 0x102C with 8 bytes before the name) and the chunks 0x1021
inline TaggedRecords blobPicture(const Placement& placement, std::string_view qualifiedName, const Bytes& cached = {},
                                 bool prefixed = false, std::uint16_t first = 0, std::uint16_t second = 0)
{
    TaggedRecords records;
    records.add(0x101B, placement.record());
    const auto size = static_cast<std::uint32_t>(cached.bytes().size());
    records.add(0x1038, Bytes().dword(size).dword(0).word(chunkCount(cached)).word(first).word(second));
    if (prefixed)
        records.add(0x102C, Bytes().zeros(8).text(qualifiedName));
    else
        records.add(0x1008, Bytes().text(qualifiedName));
    return records.append(chunks(0x1021, cached));
}

//  0x1020: the name of the object's sub-storage; then 0x102B: a 16-bit and a 32-bit value, not used
inline TaggedRecords oleObject(const Placement& placement, std::string_view storageName)
{
    TaggedRecords records;
    records.add(0x101B, placement.record());
    return records.add(0x1020, Bytes().text(storageName)).add(0x102B, Bytes().word(0).dword(0));
}

//  0x103A: size of the graph file unpacked (4), 2 not used, 65535 for one group dimension (2), chart type (2), data
//  kind (2), first and second limit of the data axis (8-byte reals), 28 bytes in all, of which a shorter edition
//  keeps the first; then the reference of the summary that it shows, the graph file imploded in records 0x103C of at
//  most `packedPiece` bytes, and 0x103B: eight NUL-ended texts (title, subtitle, footnote, series, group, group,
//  data, series titles)
struct Chart
{
    Placement placement;
    std::uint16_t chartType = 1;
    bool oneGroupDimension = true;
    std::uint16_t dataKind = 0;
    double firstLimit = 0;
    double secondLimit = 0;
    std::uint16_t recordLength = 28;
    TaggedRecords summary;
    /// The chart library's graph file, as it saves a graph to memory.
    std::vector<std::byte> graph;
    std::size_t packedPiece = 32767;
    /// The expanded size that the record gives for the graph file; the graph's own by default.
    std::optional<std::uint32_t> recordedGraphSize;
    std::vector<std::string> titles = std::vector<std::string>(8);
    bool hasTitles = true;

    static Bytes& real(Bytes& bytes, double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bytes.dword(static_cast<std::uint32_t>(bits)).dword(static_cast<std::uint32_t>(bits >> 32));
    }

    TaggedRecords records() const
    {
        Bytes record;
        record.dword(recordedGraphSize.value_or(static_cast<std::uint32_t>(graph.size())))
            .word(0)
            .word(oneGroupDimension ? 65535 : 1);
        record.word(chartType).word(dataKind);
        real(real(record, firstLimit), secondLimit).resize(recordLength);
        TaggedRecords file;
        file.add(0x101B, placement.record()).add(0x103A, record).append(summary);
        CSMemFile source(graph);
        CSMemFile packed;
        if (!CSImplodeStream(&source, &packed).implode())
            throw std::runtime_error("the implode module is missing");
        const auto data = packed.bytes();
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        for (std::size_t start = 0; start < bytes.size(); start += packedPiece)
            file.add(0x103C, Bytes().raw(bytes.subspan(start, std::min(packedPiece, bytes.size() - start))));
        if (!hasTitles)
            return file;
        Bytes texts;
        for (const std::string& title : titles)
            texts.text(title);
        return file.add(0x103B, texts);
    }
};

//  0x102D, the 18-byte edition: column and row field counts (2 each), the section options in the order of the
//  section record's (visible, new page before, new page after, keep together, suppress if blank, reset page number
//  after, print at bottom of page: 2 each); then the summarised field's reference, the column fields' and the row
//  fields'
inline TaggedRecords crossTab(const TaggedRecords& summarised, const std::vector<TaggedRecords>& columns,
                              const std::vector<TaggedRecords>& rows, std::array<std::uint16_t, 7> options = {1})
{
    Bytes bytes;
    bytes.word(static_cast<std::uint16_t>(columns.size())).word(static_cast<std::uint16_t>(rows.size()));
    for (const std::uint16_t option : options)
        bytes.word(option);
    TaggedRecords records;
    records.add(0x102D, bytes).append(summarised);
    for (const std::vector<TaggedRecords>* list : {&columns, &rows})
        for (const TaggedRecords& field : *list)
            records.append(field);
    return records;
}

//  0x102D, the 6-byte edition: column and row group counts (2 each), the grid's left edge (2); then a details section
//  record with its lines; 0x1030: the cells' rows and columns (2 each); for each cell row by row 0x1032 (2 bytes, not
//  used) and 0x1033 for an empty cell, or 0x1034 to 0x1037 (no data) and a field object (0x1037's is not kept); then
//  each column group and each row group: 0x1031 (4 not used, group condition (2), sort direction (2), 6 not used)
//  and the reference of its field
struct CellCrossTab
{
    struct Cell
    {
        std::optional<FieldObject> object;
        std::uint16_t tag = 0x1034;
    };
    struct Group
    {
        TaggedRecords field;
        std::uint16_t condition = 0;
        std::uint16_t direction = 0;
    };

    std::int16_t left = 0;
    Section details;
    std::vector<std::vector<Cell>> cells;
    std::vector<Group> columns;
    std::vector<Group> rows;

    TaggedRecords records() const
    {
        TaggedRecords file;
        file.add(0x102D, Bytes()
                             .word(static_cast<std::uint16_t>(columns.size()))
                             .word(static_cast<std::uint16_t>(rows.size()))
                             .word(static_cast<std::uint16_t>(left)));
        file.append(details.records());
        const std::size_t width = cells.empty() ? 0 : cells.front().size();
        file.add(0x1030,
                 Bytes().word(static_cast<std::uint16_t>(cells.size())).word(static_cast<std::uint16_t>(width)));
        for (const std::vector<Cell>& row : cells)
            for (const Cell& cell : row) {
                file.add(0x1032, Bytes().word(0));
                if (!cell.object) {
                    file.add(0x1033, Bytes());
                    continue;
                }
                file.add(cell.tag, Bytes()).append(cell.object->records());
            }
        for (const std::vector<Group>* groups : {&columns, &rows})
            for (const Group& group : *groups)
                file.add(0x1031, Bytes().zeros(4).word(group.condition).word(group.direction).zeros(6))
                    .append(group.field);
        return file;
    }
};

} // namespace legacyLayout

// The saved records (src/records/saved/DSLegacySavedRecords.h): the record stream, the memo stream and the sort index,
// each packed by the implode module in records of its tag (0x102E, 0x102F, 0x1039) of at most 32768 unpacked bytes.
// The header's saved-data parameters A, B and C are the record stream's header length, record size and record count,
// its offset 32 says whether the memo stream follows, and offset 59 gives the sort index's number of entries.
//
// The record stream:
//
//     0                         the header's own bytes, parameter A of them
//     A                         the presence bitmap of the fields constant for the run: bit i of byte i / 8 set when
//                               the i-th has a value, ceil(n / 8) bytes for n of them
//     A + ceil(n / 8)           their values, one after the other, each of its stored length (a boolean 2 bytes, a
//                               number 8, a text its 8-bit length with the NUL), absent ones too
//     then                      parameter C records of parameter B bytes each
//
// Every field of the report that is in use and constant for the run is there, in the order of the report's field
// list: database fields, then formulas, then the other kinds. A report's field list begins with five formulas of its
// own, all booleans, which are constant while their texts are empty as this writer leaves them: the record and group
// selections, the selection of the viewer, the record and group searches.
struct LegacySavedRecords
{
    /// A constant's value in its stored length, which it takes also when it is not there.
    struct Constant
    {
        Bytes value;
        bool present = true;
    };
    /// The five formulas that every report has, each true.
    static std::vector<Constant> reportFormulas() { return std::vector<Constant>(5, {Bytes().word(1)}); }

    std::uint16_t headerLength = 0;
    std::uint16_t recordSize = 0;
    std::uint32_t recordCount = 0;
    /// The header's own bytes, then the records; the constants go between them.
    Bytes records;
    /// In the order of the report's field list.
    std::vector<Constant> constants = reportFormulas();
    /// Empty for none.
    Bytes memos;
    /// The physical record of each record in report order; empty for no index.
    std::vector<std::uint32_t> order;

    static void addPacked(TaggedRecords& file, std::uint16_t tag, const std::vector<std::uint8_t>& bytes)
    {
        constexpr std::size_t piece = 32768;
        for (std::size_t start = 0; start < bytes.size() || start == 0; start += piece) {
            const std::size_t length = std::min(piece, bytes.size() - start);
            CSMemFile source(std::as_bytes(std::span(bytes).subspan(start, length)));
            CSMemFile packed;
            if (!CSImplodeStream(&source, &packed).implode())
                throw std::runtime_error("the implode module is missing");
            const auto data = packed.bytes();
            file.add(tag, Bytes().raw(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size())));
            if (bytes.empty())
                break;
        }
    }

    /// The record stream as it is packed: the header's own bytes, the constants, then the records.
    Bytes recordStream() const
    {
        const std::span<const std::uint8_t> all(records.bytes());
        const std::size_t own = std::min<std::size_t>(headerLength, all.size());
        std::vector<std::uint8_t> bitmap((constants.size() + 7) / 8);
        Bytes values;
        for (std::size_t each = 0; each < constants.size(); ++each) {
            if (constants[each].present)
                bitmap[each / 8] = static_cast<std::uint8_t>(bitmap[each / 8] | 1u << (each % 8));
            values.raw(constants[each].value.bytes());
        }
        Bytes stream;
        return stream.raw(all.first(own)).raw(bitmap).raw(values.bytes()).raw(all.subspan(own));
    }

    TaggedRecords packedRecords() const
    {
        TaggedRecords file;
        addPacked(file, 0x102E, recordStream().bytes());
        if (!memos.bytes().empty())
            addPacked(file, 0x102F, memos.bytes());
        if (!order.empty()) {
            Bytes index;
            for (const std::uint32_t physical : order)
                index.word(static_cast<std::uint16_t>(physical / 1000))
                    .word(static_cast<std::uint16_t>(physical % 1000));
            addPacked(file, 0x1039, index.bytes());
        }
        return file;
    }
};

struct LegacyReport
{
    std::uint16_t major = 4;
    std::uint16_t minor = 1;
    std::uint8_t letter = 0;
    /// The edition of the header: 16, 18, 22, 26, 55, 59, 63 or 65 bytes (or more).
    std::size_t headerLength = 65;
    std::uint16_t sectionCount = 0;
    std::uint16_t groupCount = 0;
    std::string title;
    std::string comments;
    std::string recordSelection;
    std::string groupSelection;
    bool hasPrinterNames = false;
    bool hasPrinterSettings = false;
    bool hasMargins = true;
    /// The database section (LegacyDatabaseRecords.h).
    legacyDatabase::Section database;
    /// 0x100B: formula count (2), parameter count (2); then the formulas and the parameter references.
    std::vector<legacyField::Formula> formulas;
    std::vector<TaggedRecords> parameterFields;
    /// When set, the counts record as it stands, in place of one that counts the two lists.
    std::optional<Bytes> formulaCounts;
    /// Written after the listed formulas, as they stand.
    TaggedRecords formulaRecords;
    /// Each a sort record and its reference (legacyField::sortField), counted at header offsets 14 and 16.
    std::vector<TaggedRecords> recordSorts;
    std::vector<TaggedRecords> groupSorts;
    /// The top-level section records, counted by `sectionCount`, and a group record with its two sections for each
    /// group (legacyLayout::group), counted by `groupCount`.
    std::vector<legacyLayout::Section> sections;
    std::vector<TaggedRecords> groups;
    /// Counted at header offsets 18 and 20.
    std::vector<TaggedRecords> lines;
    std::vector<TaggedRecords> boxes;
    /// Written last, as they stand; the two trailing lists are counted at header offsets 55 and 57.
    TaggedRecords trailing;
    /// Sets the three saved-data markers (the saved records themselves are the caller's to add).
    bool hasSavedData = false;
    /// Written after the boxes, with the header's saved-data values; sets the markers.
    std::optional<LegacySavedRecords> saved;
    std::uint16_t firstTrailingCount = 0;
    std::uint16_t secondTrailingCount = 0;

    //  offset 0 (5 bytes, not read), 5 major, 7 minor, 9 letter, 10 sections, 12 groups, 14 record sorts,
    //  16 group sorts, 18 lines, 20 boxes, 22 (4), 26/28/30 saved-data markers A, B, C, 32 second stream, 34 (4),
    //  38 saved-data flag, 39 date, 43 time, 47/49/51 parameters A, B, C, 55/57 trailing lists, 59 third stream, 63 (2)
    Bytes header() const
    {
        Bytes bytes;
        bytes.zeros(5).word(major).word(minor).byte(letter).word(sectionCount).word(groupCount);
        bytes.word(static_cast<std::uint16_t>(recordSorts.size()))
            .word(static_cast<std::uint16_t>(groupSorts.size()))
            .word(static_cast<std::uint16_t>(lines.size()))
            .word(static_cast<std::uint16_t>(boxes.size()))
            .dword(0)
            .word(1)
            .word(hasSavedData || saved ? 1 : 0)
            .word(hasSavedData || saved ? 1 : 0)
            .word(saved && !saved->memos.bytes().empty() ? 1 : 0)
            .zeros(4)
            .byte(0);
        bytes.dword(0).dword(0);
        bytes.word(saved ? saved->headerLength : 0).word(saved ? saved->recordSize : 0);
        bytes.dword(saved ? saved->recordCount : 0).word(firstTrailingCount).word(secondTrailingCount);
        bytes.dword(saved ? static_cast<std::uint32_t>(saved->order.size()) : 0).word(0);
        return bytes.resize(headerLength);
    }

    // A DEVNAMES: driver, device and port offsets and the default flag, then the three texts.
    static Bytes printerNamesRecord()
    {
        Bytes bytes;
        bytes.word(8).word(17).word(27).word(0).text("winspool").text("Test Page").text("FILE:");
        return bytes;
    }

    // A DEVMODEA of 156 bytes: the device name at 0, the field mask at 40, orientation at 44, paper size at 46,
    // copies at 54, the form name at 70. The mask names orientation, copies and the form, not the paper size.
    static Bytes printerSettingsRecord()
    {
        Bytes bytes;
        bytes.fixedText("Test Page", 32).word(0x401).word(0x600).word(156).word(0);
        bytes.dword(0x1 | 0x100 | 0x10000).word(2).word(9).zeros(6).word(3);
        bytes.resize(70).fixedText("Legal", 32);
        return bytes.resize(156);
    }

    // Four signed 16-bit margins in twips: left, right, top, bottom.
    static Bytes marginsRecord() { return Bytes().word(720).word(360).word(1440).word(0xFFFF - 99); }

    TaggedRecords records() const
    {
        TaggedRecords file;
        file.add(legacyTag::header, header());
        if (!title.empty())
            file.add(legacyTag::title, Bytes().text(title));
        if (!comments.empty())
            file.add(legacyTag::comments, Bytes().text(comments));
        file.add(legacyTag::selectionFormula, Bytes().text(recordSelection));
        file.add(legacyTag::formulaText, Bytes().text(groupSelection));
        file.nest(legacyTag::database, database.records());
        if (hasPrinterNames)
            file.add(legacyTag::printerNames, printerNamesRecord());
        if (hasPrinterSettings)
            file.add(legacyTag::printerSettings, printerSettingsRecord());
        if (hasMargins)
            file.add(legacyTag::pageMargins, marginsRecord());
        file.add(0x100B, formulaCounts.value_or(Bytes()
                                                    .word(static_cast<std::uint16_t>(formulas.size()))
                                                    .word(static_cast<std::uint16_t>(parameterFields.size()))));
        for (const legacyField::Formula& formula : formulas)
            file.append(formula.records());
        file.append(formulaRecords);
        for (const std::vector<TaggedRecords>* list : {&parameterFields, &recordSorts, &groupSorts})
            for (const TaggedRecords& records : *list)
                file.append(records);
        for (const legacyLayout::Section& section : sections)
            file.append(section.records());
        for (const std::vector<TaggedRecords>* list : {&groups, &lines, &boxes})
            for (const TaggedRecords& records : *list)
                file.append(records);
        if (saved)
            file.append(saved->packedRecords());
        return file.append(trailing);
    }
};

} // namespace zentyr::test
