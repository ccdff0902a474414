// Reports of version 5, whose Contents stream is an archive, written by hand from their layouts for the tests of
// their reader and for the stress driver's seeds. No such file exists here: these bytes are the judge.
//
// An archive is little-endian with no tags. A string is FF FE FF, its length in characters (one byte below 255) and
// UTF-16. Classes and objects are numbered together from 1 as they first appear; an object is 0000 for null, its
// number once it has been met, FFFF schema (2) name length (2) 8-bit name and its data for the first object of a
// class, and 8000 + the class's number and its data for a later one.
//
// Contents, in this order:
//     schema (2)                  0x500, 0x501 or 0x502
//     version major, minor (2 each)
//     report name (string), document kind (4)
//     a word that nothing uses    only in schema 0x502
//     report definition (object, below)
//     print date, print time (4 each; -1 for not set), set by the user (2)
//     formula interface (object; null here)
//     document header             version 0x500 (2), modification date and time (4 each), next binary-data id (4),
//                                 subdocument count (2), each subdocument's number (4)
//     save options (2)            2: save data with the report, 1: the second option too
//     saved data present (2)
//     saved data                  a count of data sources (2); each, from schema 0x501, the version 0x500 (2) and six
//                                 stream ids (4 each), before it one stream id (4)
//
// The report definition (class RDReportDefinition), version 0x500 (0x501 with cross-tabs), holds:
//     report kind, data-source kind, format style (2 each)
//     label layout                version 0x500 (2), name and description (strings), detail width and height,
//                                 horizontal and vertical gap (4 each), direction (2)
//     printer, font manager, a spare object (objects; null here: the default printer)
//     field manager               object of class RDFieldManager: version 0x500 twice (2 each), its host (the
//                                 definition), six lists of fields: database, formula, special, summary, group
//                                 name and parameter fields (a count (4) and the objects)
//     record selection, group selection, record search, group search (objects; null)
//     page margins                version 0x500 (2), left, right, top, bottom (4 each)
//     record sorts, group sorts   a count (4) and the objects (class RDSortField: version 0x500, the field (object),
//                                 the direction (4: 0 ascending, 1 descending)); a group sort's field is the
//                                 summary field
//     area pairs                  a count (4) and the pairs (below)
//     ruler (object; null), section order (count (4); empty: it follows from the pairs), free objects (count (4))
//     cross-tabs                  from version 0x501: a count (4) and the objects
//
// An area pair: version 0x500, the definition, its key (version 0x500, kind (2), group number (2)), the header area,
// the footer area (objects), version 0x500. A group's (class RDGroupAreaPair, between the report's and the details',
// with sections of class RDGroupHeaderSection and RDGroupFooterSection) ends instead in version 0x500, repeat the
// header and keep together (2 each), and its options: version 0x500, the field it groups on (object), its condition
// and sort direction (2 each: 0, ascending), a spare word (2), the pair (object), the named groups (object; null),
// the name of the others (string), top N (2), discard the others (2), the name of the others of top N (string), the
// group-name field (object; null when the report shows none) and the sort formula (object; null). An area (class
// RDArea): version 0x500, its options (below), its pair, its key (the pair's key, version 0x500, is header (2)), a
// count (4) and its sections, a spare value (4). A section (of its kind's class): version 0x500, its area, its key
// (the area's, version 0x500, index (2)), height (4), ruler (object; null), options, a count (4) and its objects,
// version 0x500. Options: version 0x500 (2); the kind, is header, is of a section, visible, show area, new page before
// and after, keep together, suppress if blank, reset page number after, print at bottom of page, underlay (2 each);
// back colour (4); then the formulas: version 0x500 and ten objects (null here).
//
// A database field (class RDDatabaseFieldDefinition): version 0x500, name (string), value type (2: 6 a number, 11 a
// string), short length (2: bytes, characters for a string), the field manager, heading (string); version 0x500 twice;
// its column: a code (2; 0 here), a count (2) and that many bytes of "alias.column" and a zero.
//
// A summary field (class RDSummaryFieldDefinition): the first part of a database field, version 0x500, the pair that
// it totals (object: here the group's, met first in the field manager and so stored whole there), the cross-tab
// (object; null), the field summed (object), the operation (2: 0 a sum) and a spare word (2).
//
// A group-name field (class RDGroupNameFieldDefinition): the first part of a database field (the value type and
// length of the field grouped on), version 0x500, the group kind (2: 0 a group of the report), the group index (2: 0
// the outermost) and its stored text (string; empty). It is stored whole where it is first met: in the field
// manager's list, or inside a summary field that stores the group's pair whole, in the group header's field object.
//
// A parameter field (class RDPromptingVarFieldDefinition): the first part of a database field (value type 11, a
// string, of length 20), then its version (2: 0x500 to 0x503), its number (2), prompt (string), a word that it
// carries (2; 0), the linked field (object; null), the value type (2, again), from version 0x501 a count of default
// values (2; before, one), each default value (its size (2): the characters and a zero, and the string), and from
// version 0x502 whether only the default values may be chosen (2). The rest lies in the side stream 1537, which files
// before version 5.0.98, as these are, do not have.
//
// A special field (class RDSpecialVarFieldDefinition): the first part of a database field (value type 5, a 32-bit
// count, of length 4), version 0x500 and its kind (2: 6 the record number).
//
// A formula field (class RDFormulaFieldDefinition): version 0x500, name (string), value type (2: 6 a number), short
// length (2: bytes, 8 for a number), the field manager, heading (string); version 0x500, text (string), formula kind
// (2: 0 a formula field), result kind (2: 0), whether it reads records, uses summaries, needs printing records, uses
// the clock and assigns a global variable (2 each); the fields it refers to (a count (4) and objects); version 0x500.
//
// A line, a box, a subreport or a field object (class RDLineObject, RDBoxObject, RDSubreportObject or RDFieldObject)
// in a section: version 0x500, its container (an object of class RDSectionContainerRef: version 0x500, the section,
// the offset (4 and 4)), a count of guideline connections (4; 0 here), a spare value (4), its width and height (4
// each), its margins (four of 4), its format and its border (objects; null: the defaults); then version 0x500, the
// section it ends in (null: its own), the end point (4 and 4), whether it reaches the bottom of that section (2); then
// version 0x500 and a flag of its kind (2): a line's is set when it is horizontal. A subreport has instead version
// 0x500, its subdocument's number (4), its font (object; null: the default) and its links (object; null: none). A
// field object has instead version 0x500, its field (object: a field of the field manager), its font and
// colour (object, below; null: the default) and its field format (object; null: the default).
//
// A picture of a BLOB column (class RDBlobFieldObject) has the report object's part of a field object, then version
// 0x500, its cropping (version 0x500, left, top, right and bottom, then the horizontal and vertical scale in
// thousandths, 4 each), version 0x500, its field (object: a database field of value type 14), the size of its
// picture (4 and 4) and the number of its sample picture's stream (4; 0: none).
//
// An OLE object (class RDOleObject) has the report object's part and the cropping of a picture of a BLOB column,
// then version 0x500 and its item (an object of class RDOleItem: its number (4), whether a moniker had been assigned
// (2) and its draw aspect (4)). The item's object lies in the file's sub-storage "Embedding <number>".
//
// A text object (class RDTextObject) has the report object's part of a field object, then version 0x500, its
// paragraphs (a count (4) and objects of class RDParagraph), a word that nothing uses and suppress if duplicated (2).
// A paragraph: version 0x500, its owner (the text object), its elements (a count (4) and objects), the left, right and
// first-line indents (4 each), its tab stops (a count (4); none here) and its alignment (2: 0 is the default). A text
// run (class RDTextElement): version 0x500, an object that nothing uses (null), its font and colour (below), version
// 0x500 and its text (string). A field run (class RDFieldElement) ends instead in version 0x500, its field (object: a
// field of the field manager) and its field format (object; null: the default). A font and colour (class
// RDFontColour): version 0x500 twice, the face (string), an empty string, the byte 1, the pitch and family (1), a
// reserved value (4: 0), the size in twips, the mask of the items that it gives and the effects (4 each: 0x1 bold,
// 0x2 italic, 0x4 underline, 0x8 strike-out; the mask adds 0x20000000 for the face and 0x80000000 for the size), the
// colour (4); then version 0x500 and its colour formula (object; null).
//
// A chart (class RDChartObject) in the report header: the report object's part of a field object (its container, no
// connections, a spare value, its width and height, no margins, default formats); the picture's: version 0x500 twice,
// no cropping (four of 4) and natural scales (1000 and 1000, 4 each); then version 0x500, its definition (object) and
// its extent (4 and 4). The definition (class RDChartDefinition for a chart of the groups, RDDetailChartDefinition for
// one of the details): version 0x500, its chart id (4), a spare word and the condition word (2 each: 0xFFFF for one
// condition), the old code of its kind and its layout (2 each), the lowest and highest value of its value axis (8
// each, IEEE), the summary that it shows (object: the report's), and its eight titles: title, subtitle, footnote,
// series, group, a spare one, data and another spare one. A chart of the details goes on with version 0x500, a
// spare word, the field that it groups on (object) and the fields that it shows (a count (4) and objects).
//
// A cross-tab (class RDCrossTabObject) in the report header: the report object's part of a field object; version
// 0x500; show grid and show grid lines (2 each), a spare value (4), the height of its column labels and the width of
// its row labels (4 each), the position it was placed at (4 and 4); then its cells, its rows and its columns (a count
// (4) and the objects each). Here two rows (the grand total's and one grouped on a column) and one column (the grand
// total's), so two cells. A cell (class RDCrossTabCell): version 0x500, its horizontal and vertical margin (4 each), a
// word that nothing uses (2), its position and size (4 each), its fields (version 0x500, their margins (4 each), their
// count and the count of their rows (2 each; none here)) and the cross-tab (object). A row or a column (class
// RDCrossTabRow, RDCrossTabColumn): version 0x500, background colour (4; -1 for none), size and position (4 each), its
// cells (a count (4) and the objects: here the cells met first in the cross-tab's list), its label (object; null, or
// a field object in a cross-tab, below, at (0, cell height) and of a cell's size, showing the row's column: version
// 0x500, the field (object), no font and no field format (null each), version 0x500 and the grid that owns it
// (object)), its options as a group of the report stores them (version 0x500, the field it groups on (object; null for
// the grand total's) and on to the sort formula, above), its total label (object; null) and the cross-tab (object). A
// cross-tab's group-name field is one of the report's (above) of kind 2 (a row group of a cross-tab), whose group index
// holds the grid's number in its high byte and the group's place (the grand total's is 0) in its low one.
//
// Side stream "Contents SS 1290l" (an archive of its own), when the file has it: a byte for each cross-tab as it is
// read, its grid number, and after it a byte for each of its rows and then of its columns, its place.
//
// A cross-tab with a summary, in the report footer, of one group of rows and one of columns (ArchiveCrossTab), is
// first met in the field manager, in its summary field: whole there, and with it, through its container, the
// report footer's section, its area and the report's area pair, each of which refers back to what is being written
// (the pair to its footer area, the area to its section, the section to the cross-tab). It has the report object's
// part of a field object (no margins, default formats), then version 0x500, show grid and show grid lines (2 each),
// a reserved value (4), the height of the column headings and the width of the row headings (4 each), its placed
// origin (4 and 4); then a count (4) and its cells, a count (4) and its rows, a count (4) and its columns. The first
// row and the first column are the grand totals'.
//     cell (class RDCrossTabCell)   version 0x500, horizontal and vertical margin (4 each), a word that nothing uses
//                                   (2), x and y, width and height (4 each), its field grid: version 0x500, two
//                                   margins (4 each), the count of its fields and of its rows (2 each), each row a
//                                   count (4) and its field objects; then the cross-tab (object)
//     row, column (class RDCrossTabRow, RDCrossTabColumn)
//                                   version 0x500, back colour (4; -1 none), width and height, x and y (4 each), its
//                                   cells (a count (4) and the cells, met before), its label (object; null for the
//                                   grand total), its options in a group's form (above; no condition field and no
//                                   group-name field for the grand total), its total label (object; null) and the
//                                   cross-tab (object)
//     a field or text object in it  (class RDFieldObjectInCrossTab or RDTextObjectInCrossTab) as in a section, but
//                                   its container of class RDGridObjectContainerRef: version 0x500, the cross-tab
//                                   (object), the offset (4 and 4); then version 0x500 and the cross-tab (object)
// A cell's field object shows the summary; a group's label shows its group-name field: kind 2 for a row, 1 for a
// column, its index the grid's number times 256 plus the group's place (1, after the grand total), first met
// there. The summary field of a cross-tab has no pair and the cross-tab (object). The side stream "Contents SS 1290l"
// (above) holds its
// number and then its rows' and its columns' places; a file has this cross-tab or those above, not both.
//
// An object format (class RDReportObjectFormat, in place of a null one): version 0x500 (2); its own version (2: 0x500,
// or 0x501 with a tool tip); visible, horizontal alignment (0 by value type, 1 left, 2 centred, 3 right, 4 justified),
// vertical alignment (nothing uses it), keep together, split border and can grow (2 each); from version 0x501 the tool
// tip (string); then its formulas: its own version again (2) and six objects (null here), from version 0x501 seven.
//
// A field format (class RDFieldFormat, in place of a null one): version 0x500 three times (2 each); then each kind, in
// the order common, currency, number, boolean, date, time, date-time, string, as version 0x500 twice (2 each), its
// values, and its formulas: version 0x500 and that many objects (null here). The values and the number of formulas:
//     common      suppress if duplicated, use system defaults (2 each); 1 formula
//     currency, number
//                 suppress if zero, negative type, thousands separators, leading zero, decimal places, rounding
//                 type, currency symbol type, one symbol per page, currency position (2 each); thousand symbol,
//                 decimal symbol, currency symbol (strings); allow field clipping (2); 13 formulas
//     boolean     output type (2); 1 formula
//     date        date order, year, month, day, day of the week, Windows default (2 each); first and second
//                 separator, day of the week's separator (strings); 9 formulas
//     time        base, AM/PM place, hour, minute, second (2 each); AM text, PM text, hour-minute and minute-second
//                 separators (strings); 9 formulas
//     date-time   order (2), separator (string); 2 formulas
//     string      word wrap (2), first-line, left and right indent (4 each), most lines (2); 5 formulas
//
// A border (class RDAdornmentType, in place of a null one): version 0x500 (2); the line styles of the left, right,
// top and bottom sides (2 each: 0 none, 1 single, 2 double, 3 dashed, 4 dotted), tight horizontal, tight vertical,
// drop shadow (2 each); border colour, back colour, line width (4 each); fill style (2: 1 solid), gap on (2),
// placement (2: 0 outside); then its formulas: version 0x500 and eleven objects (null here).
//
// Side stream "Contents SS 1552l" (an archive of its own): two identifiers (4, 2, 2 and 8 single bytes each) and two
// values (4 each). The database is the tagged block "Database (TLV)" of version 4 files (LegacyReportRecords.h);
// an empty one is a report with no tables.
#pragma once

#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "support/Status.h"
#include "tests/harness/LegacyDatabaseRecords.h"
#include "tests/harness/TaggedRecords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::test {

/// Values as an archive stores them, with its numbering of classes and objects.
class ArchiveBytes
{
public:
    ArchiveBytes& word(std::uint16_t value)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(value));
        m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    ArchiveBytes& dword(std::uint32_t value) { return word(static_cast<std::uint16_t>(value)).word(value >> 16); }
    ArchiveBytes& words(std::initializer_list<std::uint16_t> values)
    {
        for (const std::uint16_t value : values)
            word(value);
        return *this;
    }
    /// FF FE FF, the length, UTF-16.
    ArchiveBytes& text(std::wstring_view value)
    {
        m_bytes.insert(m_bytes.end(), {0xFF, 0xFE, 0xFF, static_cast<std::uint8_t>(value.size())});
        for (const wchar_t character : value)
            word(static_cast<std::uint16_t>(character));
        return *this;
    }
    ArchiveBytes& number(double value)
    {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        return dword(static_cast<std::uint32_t>(bits)).dword(static_cast<std::uint32_t>(bits >> 32));
    }
    ArchiveBytes& null() { return word(0); }
    ArchiveBytes& byte(std::uint8_t value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    ArchiveBytes& reference(std::uint32_t number) { return word(static_cast<std::uint16_t>(number)); }

    /// Begins a new object of a class, whose data follows; gives the object's number. The schema is stored with the
    /// class's first object.
    std::uint32_t newObject(std::string_view className, std::uint16_t schema = 0)
    {
        if (const auto known = m_classes.find(std::string(className)); known != m_classes.end()) {
            word(static_cast<std::uint16_t>(0x8000 | known->second));
        } else {
            word(0xFFFF).word(schema).word(static_cast<std::uint16_t>(className.size()));
            m_bytes.insert(m_bytes.end(), className.begin(), className.end());
            m_classes.emplace(className, ++m_count);
        }
        return ++m_count;
    }

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::map<std::string, std::uint32_t, std::less<>> m_classes;
    std::uint32_t m_count = 0;
};

/// The stored values of a border.
struct ArchiveBorder
{
    std::uint16_t left = 0;
    std::uint16_t right = 0;
    std::uint16_t top = 0;
    std::uint16_t bottom = 0;
    bool dropShadow = false;
    std::uint32_t borderColour = 0;
    std::uint32_t backColour = 0xFFFFFFFF;
    std::int32_t lineWidth = 20;
};

/// The stored values of an object format.
struct ArchiveObjectFormat
{
    bool visible = true;
    std::uint16_t alignment = 0;
    bool keepTogether = true;
    bool splitBorder = false;
    bool canGrow = false;
    /// With one, the format is of version 0x501.
    std::optional<std::wstring> toolTip;
};

/// The stored values of a field format that a field object or a field run has of its own; each kind holds the
/// defaults of a new field but for the number kind's values here.
struct ArchiveFieldFormat
{
    bool useSystemDefaults = false;
    std::uint16_t negativeType = 1;
    bool thousandsSeparators = true;
    std::uint16_t decimalPlaces = 2;
    std::uint16_t roundingType = 9;
};

/// A font and colour of a text run or a field object.
struct ArchiveFont
{
    std::wstring face = L"Arial";
    std::uint32_t size = 200;
    std::uint32_t effects = 0;
    std::uint32_t colour = 0;
};

/// A run of a text object's paragraph, in its font: a text, or the value of one of the report's columns.
struct ArchiveRun
{
    std::wstring text;
    ArchiveFont font;
    /// Of a field run: the index of its column in the report's columns; its text is then not written.
    std::optional<std::size_t> column;
    /// Of a field run; null when it has none: the default.
    std::optional<ArchiveFieldFormat> fieldFormat;
};

/// A line, a box, a subreport, a field, a text object or a picture of a BLOB column of the details; a subreport's, a
/// field's, a text's and a picture's ends are its corners.
struct ArchiveDrawing
{
    enum Kind { line, box, subreport, field, text, blobPicture, ole };
    Kind kind = line;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t endX = 0;
    std::int32_t endY = 0;
    /// Of a subreport: the number of its subdocument.
    std::uint32_t subdocument = 0;
    /// Of a field object: the index of its formula in the report's formulas, or of its column in the report's columns,
    /// or of its special field in the report's special fields.
    std::size_t formula = 0;
    std::optional<std::size_t> column;
    std::optional<std::size_t> special;
    /// Of a field object: a null reference where its field goes, as a damaged file may have it.
    bool withoutField = false;
    /// A field object of the report's summary, of its grand total, or of its group's group-name field.
    bool isSummary = false;
    bool isGrandTotal = false;
    bool isGroupName = false;
    /// Null when it has none: the default format and border.
    std::optional<ArchiveObjectFormat> format;
    std::optional<ArchiveBorder> border;
    /// Of a field object; null when it has none: the default font and field format.
    std::optional<ArchiveFont> font;
    std::optional<ArchiveFieldFormat> fieldFormat;
    /// Of a text object: its paragraphs, each its runs, and each paragraph's alignment.
    std::vector<std::vector<ArchiveRun>> paragraphs;
    std::uint16_t alignment = 0;
    /// Of a picture of a BLOB column (`column`): its cropping (left, top, right, bottom), its scales (in thousandths)
    /// and the size of its picture.
    std::array<std::int32_t, 4> cropping = {};
    std::array<std::int32_t, 2> scales = {1000, 1000};
    std::array<std::int32_t, 2> naturalSize = {1440, 1440};
    /// Of an OLE object: its item's number, moniker flag and draw aspect.
    std::uint32_t itemNumber = 1;
    std::uint16_t monikerAssigned = 0;
    std::uint32_t aspect = 1;
};

/// A chart in the report header, of the groups or of the details.
struct ArchiveChart
{
    bool ofDetails = false;
    /// 0 and 1 are side-by-side bars, 40 a pie.
    std::uint16_t oldKind = 0;
    std::wstring title = L"Sales";
    /// Of a chart of the details: the index of the column that it groups on, and of those whose values it shows.
    std::optional<std::size_t> conditionColumn;
    std::vector<std::size_t> shownColumns;
    std::int32_t width = 5760;
    std::int32_t height = 2880;
};

/// A cross-tab in the report footer: its rows grouped on one column of the report, its columns on another, and in
/// every cell the summary of a third.
struct ArchiveCrossTab
{
    std::size_t rowColumn = 0;
    std::size_t columnColumn = 1;
    std::size_t summedColumn = 2;
    /// 0 a sum, 6 a count.
    std::uint16_t operation = 0;
    /// The grid's number, which its group-name fields carry.
    std::uint8_t gridId = 1;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t cellWidth = 1400;
    std::int32_t cellHeight = 250;
    std::int32_t rowHeadingWidth = 1500;
    std::int32_t columnHeadingHeight = 250;
    /// The text of the grand totals' labels.
    std::wstring totalText = L"Total";
};

/// A report of version 5 with a report pair and a detail pair, and the lines and boxes of `drawings` in its details.
struct ArchiveReport
{
    static constexpr std::uint16_t version = 0x500;
    /// The report definition's version once it can hold cross-tabs.
    static constexpr std::uint16_t versionWithCrossTabs = 0x501;

    std::uint16_t schema = 0x501;
    std::uint16_t major = 5;
    std::uint16_t minor = 0;
    std::wstring name = L"Old";
    std::int32_t kind = 0;
    std::int32_t printDate = -1;
    std::int32_t printTime = -1;
    std::int32_t modificationDate = 2451545;
    std::int32_t modificationTime = 3600;
    std::uint32_t nextBinaryDataId = 20;
    std::uint16_t headerVersion = version;
    /// The schema that the definition's class is stored with.
    std::uint16_t definitionSchema = 0;
    std::uint16_t saveOptions = 0;
    /// With a list, saved data is present: the stream ids of each data source (six each from schema 0x501).
    std::vector<std::vector<std::uint32_t>> savedData;
    /// The version that each data source of the list carries from schema 0x501.
    std::uint16_t savedDataVersion = version;
    bool hasSavedData = false;
    std::int32_t detailHeight = 250;
    std::vector<ArchiveDrawing> drawings;
    /// The reports of the subdocuments, numbered from 1, each in its storage "Subdocument n".
    std::vector<ArchiveReport> subreports;
    /// The names and texts of formula fields, each giving a number.
    std::vector<std::pair<std::wstring, std::wstring>> formulas;
    /// The database fields.
    struct Column
    {
        std::wstring qualifiedName;
        std::uint16_t valueType = 6;
        std::uint16_t shortLength = 8;
    };
    std::vector<Column> columns;
    /// The field that the report is grouped on: the index of a column.
    std::optional<std::size_t> groupColumn;
    /// The record sorts: a column and its direction (0 ascending, 1 descending).
    std::vector<std::pair<std::size_t, std::uint32_t>> sorts;
    /// The direction of a group sort on the summary of `summedColumn`, when the groups are sorted by their totals.
    std::optional<std::uint32_t> groupSortDirection;
    /// The special fields: each one's name and kind.
    std::vector<std::pair<std::wstring, std::uint16_t>> specials;
    /// With a group, a column whose sum for each group its footer shows at the left.
    std::optional<std::size_t> summedColumn;
    /// With `summedColumn`, the report footer shows that column's sum over every record at the left; not with
    /// `summedCrossTab`, which writes the report's pair itself.
    bool hasGrandTotal = false;
    /// With a group, its group-name field shows at the left of its header.
    bool showsGroupName = false;
    /// The parameter fields, of strings, none shown.
    struct Parameter
    {
        std::wstring name;
        std::uint16_t version = 0x502;
        std::uint16_t number = 1;
        std::wstring prompt;
        /// Before version 0x501 exactly one.
        std::vector<std::wstring> defaults;
        /// From version 0x502.
        bool disallowsEditing = false;
    };
    std::vector<Parameter> parameters;
    /// A chart in the report header; one of the groups shows the summary of `summedColumn`.
    std::optional<ArchiveChart> chart;
    /// Cross-tabs in the report header, each of its rows grouped on a column (the index of a column) and its columns
    /// on none but the grand total.
    std::vector<std::size_t> crossTabRowColumns;
    /// The grid numbers that the side stream "Contents SS 1290l" gives the cross-tabs; empty: the file has no such
    /// stream.
    std::vector<std::uint8_t> crossTabIds;
    /// Group-name fields of cross-tabs' row groups: the grid number and the group's place that each one names.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> crossTabRowNames;
    /// With cross-tabs in the report header, the grouped row of the last one has a label, a field object showing the
    /// row's column, whose owner (its last object) is the cross-tab at this index; its container names the last one.
    std::optional<std::size_t> crossTabLabelOwner;
    /// A cross-tab with a summary in the report footer; not with `crossTabRowColumns`.
    std::optional<ArchiveCrossTab> summedCrossTab;
    /// The section of the stream "Database (TLV)" (LegacyDatabaseRecords.h).
    legacyDatabase::Section database;
    /// Further streams and their bytes, such as those of the saved data's data sources.
    std::map<std::wstring, std::vector<std::uint8_t>> streams;

    bool hasGroupName() const { return showsGroupName && groupColumn; }

    std::vector<std::uint8_t> contents() const
    {
        ArchiveBytes archive;
        archive.word(schema).word(major).word(minor).text(name).dword(static_cast<std::uint32_t>(kind));
        if (schema == 0x502)
            archive.word(0);
        writeDefinition(archive);
        archive.dword(static_cast<std::uint32_t>(printDate)).dword(static_cast<std::uint32_t>(printTime)).word(0);
        archive.null(); // the formula interface
        archive.word(headerVersion).dword(static_cast<std::uint32_t>(modificationDate));
        archive.dword(static_cast<std::uint32_t>(modificationTime)).dword(nextBinaryDataId);
        archive.word(static_cast<std::uint16_t>(subreports.size()));
        for (std::uint32_t number = 1; number <= subreports.size(); ++number)
            archive.dword(number);
        archive.word(saveOptions).word(hasSavedData ? 1 : 0);
        if (hasSavedData) {
            archive.word(static_cast<std::uint16_t>(savedData.size()));
            for (const std::vector<std::uint32_t>& ids : savedData) {
                if (schema >= 0x501)
                    archive.word(savedDataVersion);
                for (const std::uint32_t id : ids)
                    archive.dword(id);
            }
        }
        return archive.bytes();
    }

    /// The compound file: Contents, an empty database block, `streams`, and the other streams, each empty.
    Status write(const std::wstring& path, const std::vector<std::wstring>& otherStreams = {}) const
    {
        ComPtr<IStorage> storage;
        RETURN_IF_ERROR(createCompoundFile(path, storage));
        RETURN_IF_ERROR(writeInto(*storage, otherStreams));
        return SUCCEEDED(storage->Commit(STGC_DEFAULT)) ? Status::ok : Status::noSystemResources;
    }

    Status writeInto(IStorage& storage, const std::vector<std::wstring>& otherStreams = {}) const
    {
        for (std::size_t index = 0; index < subreports.size(); ++index) {
            const std::wstring name = L"Subdocument " + std::to_wstring(index + 1);
            ComPtr<IStorage> subdocument;
            constexpr DWORD mode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
            if (FAILED(storage.CreateStorage(name.c_str(), mode, 0, 0, subdocument.put())))
                return Status::noSystemResources;
            RETURN_IF_ERROR(subreports[index].writeInto(*subdocument));
        }
        RETURN_IF_ERROR(writeStream(storage, L"Contents", contents()));
        RETURN_IF_ERROR(writeStream(storage, L"Database (TLV)", database.records().bytes()));
        if (summedCrossTab) {
            // The grid's number, then its rows' places and its columns'.
            const std::vector<std::uint8_t> extras = {summedCrossTab->gridId, 0, 1, 0, 1};
            RETURN_IF_ERROR(writeStream(storage, L"Contents SS 1290l", extras));
        }
        for (const std::wstring& stream : otherStreams)
            RETURN_IF_ERROR(writeStream(storage, stream, {}));
        for (const auto& [stream, bytes] : streams)
            RETURN_IF_ERROR(writeStream(storage, stream, bytes));
        if (!crossTabIds.empty()) {
            // Each cross-tab's number, then the places of its two rows and of its column.
            ArchiveBytes side;
            for (const std::uint8_t id : crossTabIds)
                side.byte(id).byte(0).byte(1).byte(0);
            RETURN_IF_ERROR(writeStream(storage, L"Contents SS 1290l", side.bytes()));
        }
        return Status::ok;
    }

    static Status writeStream(IStorage& storage, const std::wstring& name, const std::vector<std::uint8_t>& bytes)
    {
        CSOleStreamFile file;
        RETURN_IF_ERROR(file.createStream(storage, name));
        if (!bytes.empty())
            RETURN_IF_ERROR(file.write(bytes.data(), bytes.size()));
        return file.close();
    }

private:
    /// The numbers of the fields in the archive, which field objects refer to.
    struct FieldNumbers
    {
        std::vector<std::uint32_t> formulas;
        std::vector<std::uint32_t> columns;
        std::vector<std::uint32_t> specials;
        std::uint32_t summary = 0;
        std::uint32_t grandTotal = 0;
        /// The group's group-name field, once it is written: it is written whole where it is first met.
        std::uint32_t groupName = 0;
        std::uint32_t manager = 0;
        /// The cross-tab's summary, its group-name fields, the cross-tab and the report's pair, written whole in the
        /// field manager.
        std::uint32_t crossTabSummary = 0;
        std::uint32_t rowName = 0;
        std::uint32_t columnName = 0;
        std::uint32_t crossTab = 0;
        std::uint32_t reportPair = 0;
        /// The cross-tabs of the report header, as they are written.
        std::vector<std::uint32_t> headerCrossTabs;
    };

    /// The group's group-name field (a report group's, kind 0, of the group at index 0), whole or as a reference.
    void writeGroupNameField(ArchiveBytes& archive, FieldNumbers& numbers) const
    {
        if (numbers.groupName != 0) {
            archive.reference(numbers.groupName);
            return;
        }
        const Column& grouped = columns.at(*groupColumn);
        numbers.groupName = writeFieldStart(archive, "RDGroupNameFieldDefinition", L"Group #1 Name", grouped.valueType,
                                            grouped.shortLength, numbers.manager);
        archive.words({version, 0, 0}).text(L"");
    }

    std::uint32_t writeGroupPair(ArchiveBytes& archive, std::uint32_t report, FieldNumbers& numbers) const
    {
        const auto sections = std::pair{"RDGroupHeaderSection", "RDGroupFooterSection"};
        return writePair(archive, report, "RDGroupAreaPair", 3, sections, numbers, numbers.columns.at(*groupColumn));
    }

    /// The first part of every field: its class and number, name, value type, length, field manager and heading.
    static std::uint32_t writeFieldStart(ArchiveBytes& archive, const char* className, std::wstring_view name,
                                         std::uint16_t valueType, std::uint16_t length, std::uint32_t fields)
    {
        const std::uint32_t number = archive.newObject(className);
        archive.word(version).text(name).words({valueType, length}).reference(fields).text(L"");
        return number;
    }

    static void writeParameter(ArchiveBytes& archive, const Parameter& parameter, std::uint32_t fields)
    {
        constexpr std::uint16_t stringType = 11;
        constexpr std::uint16_t stringLength = 20;
        writeFieldStart(archive, "RDPromptingVarFieldDefinition", parameter.name, stringType, stringLength, fields);
        archive.word(parameter.version).word(parameter.number).text(parameter.prompt).word(0).null().word(stringType);
        if (parameter.version >= 0x501)
            archive.word(static_cast<std::uint16_t>(parameter.defaults.size()));
        for (const std::wstring& value : parameter.defaults)
            archive.word(static_cast<std::uint16_t>(value.size() + 1)).text(value);
        if (parameter.version >= 0x502)
            archive.word(parameter.disallowsEditing ? 1 : 0);
    }

    void writeDefinition(ArchiveBytes& archive) const
    {
        constexpr std::uint16_t numberType = 6;
        constexpr std::uint16_t numberLength = 8;
        FieldNumbers numbers;
        const std::uint32_t report = archive.newObject("RDReportDefinition", definitionSchema);
        archive.word(summedCrossTab ? versionWithCrossTabs : version).words({0, 0, 0});
        archive.word(version).text(L"").text(L"").dword(0).dword(0).dword(0).dword(0).word(0);
        archive.null().null().null(); // printer, fonts, a spare object

        const std::uint32_t fields = archive.newObject("RDFieldManager");
        numbers.manager = fields;
        archive.word(version).word(version).reference(report);
        archive.dword(static_cast<std::uint32_t>(columns.size()));
        for (const Column& column : columns) {
            const std::wstring_view name =
                std::wstring_view(column.qualifiedName).substr(column.qualifiedName.find('.') + 1);
            numbers.columns.push_back(writeFieldStart(archive, "RDDatabaseFieldDefinition", name, column.valueType,
                                                      column.shortLength, fields));
            archive.word(version).word(version).word(0).word(
                static_cast<std::uint16_t>(column.qualifiedName.size() + 1));
            for (const wchar_t character : column.qualifiedName)
                archive.byte(static_cast<std::uint8_t>(character));
            archive.byte(0);
        }
        archive.dword(static_cast<std::uint32_t>(formulas.size()));
        for (const auto& [formulaName, text] : formulas) {
            numbers.formulas.push_back(
                writeFieldStart(archive, "RDFormulaFieldDefinition", formulaName, numberType, numberLength, fields));
            archive.word(version).text(text).words({0, 0, 0, 0, 0, 0, 0}).dword(0).word(version);
        }
        archive.dword(static_cast<std::uint32_t>(specials.size()));
        for (const auto& [specialName, kind] : specials) {
            constexpr std::uint16_t countType = 5;
            constexpr std::uint16_t countLength = 4;
            numbers.specials.push_back(
                writeFieldStart(archive, "RDSpecialVarFieldDefinition", specialName, countType, countLength, fields));
            archive.word(version).word(kind);
        }
        const bool grandTotal = summedColumn && hasGrandTotal;
        archive.dword((summedColumn ? 1 : 0) + (grandTotal ? 1 : 0) + (summedCrossTab ? 1 : 0)); // summary fields
        std::uint32_t groupPair = 0;
        if (summedColumn) {
            numbers.summary =
                writeFieldStart(archive, "RDSummaryFieldDefinition", L"", numberType, numberLength, fields);
            archive.word(version);
            groupPair = writeGroupPair(archive, report, numbers);
            archive.null().reference(numbers.columns.at(*summedColumn)).words({0, 0});
        }
        if (grandTotal) {
            // The sum of the report's pair, which is written whole here.
            numbers.grandTotal =
                writeFieldStart(archive, "RDSummaryFieldDefinition", L"", numberType, numberLength, fields);
            archive.word(version);
            numbers.reportPair = writePair(archive, report, "RDReportAreaPair", 2,
                                           {"RDReportHeaderSection", "RDReportFooterSection"}, numbers);
            archive.null().reference(numbers.columns.at(*summedColumn)).words({0, 0});
        }
        if (summedCrossTab)
            writeCrossTabSummary(archive, report, numbers);
        archive.dword(
            static_cast<std::uint32_t>((hasGroupName() ? 1 : 0) + crossTabRowNames.size() + (summedCrossTab ? 2 : 0)));
        if (hasGroupName())
            writeGroupNameField(archive, numbers);
        for (const auto& [gridId, place] : crossTabRowNames) {
            constexpr std::uint16_t rowGroupName = 2;
            const Column& grouped = columns.at(crossTabRowColumns.at(0));
            const std::wstring name = L"Row Name " + std::to_wstring(gridId) + L"." + std::to_wstring(place);
            writeFieldStart(archive, "RDGroupNameFieldDefinition", name, grouped.valueType, grouped.shortLength,
                            fields);
            archive.words({version, rowGroupName, static_cast<std::uint16_t>(gridId << 8 | place)}).text(L"");
        }
        if (summedCrossTab)
            archive.reference(numbers.rowName).reference(numbers.columnName);
        archive.dword(static_cast<std::uint32_t>(parameters.size()));
        for (const Parameter& parameter : parameters)
            writeParameter(archive, parameter, fields);
        archive.null().null().null().null();

        archive.word(version).dword(720).dword(720).dword(720).dword(720);
        archive.dword(static_cast<std::uint32_t>(sorts.size()));
        for (const auto& [column, direction] : sorts) {
            archive.newObject("RDSortField");
            archive.word(version).reference(numbers.columns.at(column)).dword(direction);
        }
        archive.dword(groupSortDirection && numbers.summary != 0 ? 1 : 0);
        if (groupSortDirection && numbers.summary != 0) {
            archive.newObject("RDSortField");
            archive.word(version).reference(numbers.summary).dword(*groupSortDirection);
        }

        archive.dword(groupColumn ? 3 : 2);
        const auto sections = std::pair{"RDReportHeaderSection", "RDReportFooterSection"};
        if (numbers.reportPair != 0)
            archive.reference(numbers.reportPair);
        else
            writePair(archive, report, "RDReportAreaPair", 2, sections, numbers);
        if (groupPair != 0)
            archive.reference(groupPair);
        else if (groupColumn)
            writeGroupPair(archive, report, numbers);
        writePair(archive, report, "RDDetailArea", 4, {"RDDetailSection", nullptr}, numbers);
        archive.null().dword(0).dword(0);
        if (summedCrossTab)
            archive.dword(1).reference(numbers.crossTab);
    }

    std::uint32_t writePair(ArchiveBytes& archive, std::uint32_t report, const char* pairClass, std::uint16_t pairKind,
                            std::pair<const char*, const char*> sectionClasses, FieldNumbers& numbers,
                            std::uint32_t groupField = 0) const
    {
        const std::uint32_t pair = archive.newObject(pairClass);
        archive.word(version).reference(report).words({version, pairKind, 0});
        writeArea(archive, pair, pairKind, true, sectionClasses.first, numbers);
        writeArea(archive, pair, pairKind, false, sectionClasses.second, numbers);
        archive.word(version);
        if (groupField != 0) {
            archive.words({0, 0}).word(version).reference(groupField).words({0, 0, 0}).reference(pair).null();
            archive.text(L"").word(0).word(0).text(L"");
            if (hasGroupName())
                writeGroupNameField(archive, numbers);
            else
                archive.null();
            archive.null(); // the sort formula
        }
        return pair;
    }

    void writeArea(ArchiveBytes& archive, std::uint32_t pair, std::uint16_t pairKind, bool isHeader,
                   const char* sectionClass, FieldNumbers& numbers) const
    {
        const std::uint32_t area = archive.newObject("RDArea");
        archive.word(version);
        writeOptions(archive, pairKind, isHeader, false);
        archive.reference(pair).words({version, pairKind, 0, version, isHeader});
        archive.dword(sectionClass ? 1 : 0);
        if (sectionClass) {
            const std::uint32_t section = archive.newObject(sectionClass);
            archive.word(version).reference(area).words({version, pairKind, 0, version, isHeader, version, 0});
            const bool hasChart = chart && pairKind == 2 && isHeader;
            archive.dword(static_cast<std::uint32_t>(hasChart ? std::max(detailHeight, chart->height) : detailHeight));
            archive.null();
            writeOptions(archive, pairKind, isHeader, true);
            const bool isDetail = pairKind == 4;
            std::vector<ArchiveDrawing> objects = isDetail ? drawings : std::vector<ArchiveDrawing>{};
            if (pairKind == 3 && !isHeader && numbers.summary != 0)
                objects.push_back({.kind = ArchiveDrawing::field, .endX = 1800, .endY = 220, .isSummary = true});
            if (pairKind == 2 && !isHeader && numbers.grandTotal != 0)
                objects.push_back({.kind = ArchiveDrawing::field, .endX = 1800, .endY = 220, .isGrandTotal = true});
            if (pairKind == 3 && isHeader && hasGroupName())
                objects.push_back({.kind = ArchiveDrawing::field, .endX = 1800, .endY = 220, .isGroupName = true});
            const std::size_t crossTabCount = pairKind == 2 && isHeader ? crossTabRowColumns.size() : 0;
            archive.dword(static_cast<std::uint32_t>(objects.size() + (hasChart ? 1 : 0) + crossTabCount));
            for (const ArchiveDrawing& drawing : objects)
                writeDrawing(archive, section, drawing, numbers);
            if (hasChart)
                writeChart(archive, section, numbers);
            for (std::size_t index = 0; index < crossTabCount; ++index)
                writeCrossTab(archive, section, numbers.columns.at(crossTabRowColumns[index]),
                              index + 1 == crossTabCount, numbers);
            archive.word(version);
        }
        archive.dword(0);
    }

    void writeDrawing(ArchiveBytes& archive, std::uint32_t section, const ArchiveDrawing& drawing,
                      FieldNumbers& numbers) const
    {
        constexpr const char* classes[] = {"RDLineObject", "RDBoxObject",       "RDSubreportObject", "RDFieldObject",
                                           "RDTextObject", "RDBlobFieldObject", "RDOleObject"};
        const std::uint32_t object = archive.newObject(classes[drawing.kind]);
        archive.word(version);
        archive.newObject("RDSectionContainerRef");
        archive.word(version).reference(section).dword(static_cast<std::uint32_t>(drawing.x));
        archive.dword(static_cast<std::uint32_t>(drawing.y));
        // The connections and a spare value; the size, which a line's or a box's ends give; the margins; the formats.
        const bool hasCorners = drawing.kind != ArchiveDrawing::line && drawing.kind != ArchiveDrawing::box;
        archive.dword(0).dword(0);
        archive.dword(hasCorners ? static_cast<std::uint32_t>(drawing.endX - drawing.x) : 0);
        archive.dword(hasCorners ? static_cast<std::uint32_t>(drawing.endY - drawing.y) : 0);
        archive.dword(0).dword(0).dword(0).dword(0);
        if (drawing.format)
            writeObjectFormat(archive, *drawing.format);
        else
            archive.null();
        if (drawing.border)
            writeBorder(archive, *drawing.border);
        else
            archive.null();
        if (drawing.kind == ArchiveDrawing::subreport) {
            archive.word(version).dword(drawing.subdocument).null().null(); // its font and links
            return;
        }
        if (drawing.kind == ArchiveDrawing::field) {
            archive.word(version);
            if (drawing.withoutField)
                archive.null();
            else if (drawing.isGroupName)
                writeGroupNameField(archive, numbers);
            else
                archive.reference(fieldNumber(drawing, numbers));
            if (drawing.font)
                writeFont(archive, *drawing.font);
            else
                archive.null();
            if (drawing.fieldFormat)
                writeFieldFormat(archive, *drawing.fieldFormat);
            else
                archive.null();
            return;
        }
        if (drawing.kind == ArchiveDrawing::blobPicture || drawing.kind == ArchiveDrawing::ole) {
            archive.words({version, version});
            for (const std::int32_t value : drawing.cropping)
                archive.dword(static_cast<std::uint32_t>(value));
            archive.dword(static_cast<std::uint32_t>(drawing.scales[0]));
            archive.dword(static_cast<std::uint32_t>(drawing.scales[1]));
            if (drawing.kind == ArchiveDrawing::ole) {
                archive.word(version);
                archive.newObject("RDOleItem");
                archive.dword(drawing.itemNumber).word(drawing.monikerAssigned).dword(drawing.aspect);
                return;
            }
            archive.word(version).reference(numbers.columns.at(drawing.column.value()));
            archive.dword(static_cast<std::uint32_t>(drawing.naturalSize[0]));
            archive.dword(static_cast<std::uint32_t>(drawing.naturalSize[1]));
            archive.dword(0); // no sample picture
            return;
        }
        if (drawing.kind == ArchiveDrawing::text) {
            writeParagraphs(archive, object, drawing.paragraphs, drawing.alignment, numbers);
            return;
        }
        archive.word(version).null().dword(static_cast<std::uint32_t>(drawing.endX));
        // A line's flag says that it is horizontal; a box's is only carried along.
        const bool flag = drawing.kind == ArchiveDrawing::line && drawing.y == drawing.endY;
        archive.dword(static_cast<std::uint32_t>(drawing.endY)).word(0).word(version).word(flag ? 1 : 0);
    }

    /// The cross-tab's summary field, and with it the cross-tab, whole.
    void writeCrossTabSummary(ArchiveBytes& archive, std::uint32_t report, FieldNumbers& numbers) const
    {
        constexpr std::uint16_t numberType = 6;
        constexpr std::uint16_t numberLength = 8;
        numbers.crossTabSummary =
            writeFieldStart(archive, "RDSummaryFieldDefinition", L"", numberType, numberLength, numbers.manager);
        archive.word(version).null();
        writeSummedCrossTab(archive, report, numbers);
        archive.reference(numbers.columns.at(summedCrossTab->summedColumn)).words({summedCrossTab->operation, 0});
    }

    /// The cross-tab, and through its container the report's footer section, area and pair.
    void writeSummedCrossTab(ArchiveBytes& archive, std::uint32_t report, FieldNumbers& numbers) const
    {
        const ArchiveCrossTab& grid = *summedCrossTab;
        constexpr std::uint16_t reportKind = 2;
        numbers.crossTab = archive.newObject("RDCrossTabObject");
        archive.word(version);
        archive.newObject("RDSectionContainerRef");
        archive.word(version);
        const std::uint32_t section = archive.newObject("RDReportFooterSection");
        archive.word(version);
        const std::uint32_t area = archive.newObject("RDArea");
        archive.word(version);
        writeOptions(archive, reportKind, false, false);
        numbers.reportPair = archive.newObject("RDReportAreaPair");
        archive.word(version).reference(report).words({version, reportKind, 0});
        writeArea(archive, numbers.reportPair, reportKind, true, "RDReportHeaderSection", numbers);
        archive.reference(area).word(version);
        // The area, then the section, go on.
        archive.words({version, reportKind, 0, version, 0}).dword(1).reference(section).dword(0);
        archive.words({version, reportKind, 0, version, 0, version, 0});
        archive.dword(static_cast<std::uint32_t>(std::max(detailHeight, grid.y + gridHeight()))).null();
        writeOptions(archive, reportKind, false, true);
        archive.dword(1).reference(numbers.crossTab).word(version);
        // The container's offset, the rest of the object's part.
        archive.dword(static_cast<std::uint32_t>(grid.x)).dword(static_cast<std::uint32_t>(grid.y));
        archive.dword(0).dword(0).dword(static_cast<std::uint32_t>(grid.rowHeadingWidth + 2 * grid.cellWidth));
        archive.dword(static_cast<std::uint32_t>(gridHeight())).dword(0).dword(0).dword(0).dword(0).null().null();

        archive.word(version).words({1, 1}).dword(0);
        archive.dword(static_cast<std::uint32_t>(grid.columnHeadingHeight));
        archive.dword(static_cast<std::uint32_t>(grid.rowHeadingWidth)).dword(0).dword(0);
        // The cells row by row, the grand totals' first; they stand right of and below the group's.
        std::array<std::uint32_t, 4> cells = {};
        archive.dword(4);
        for (std::size_t row = 0; row < 2; ++row)
            for (std::size_t column = 0; column < 2; ++column)
                cells[row * 2 + column] = writeCrossTabCell(archive, cellX(column), cellY(row), numbers);
        archive.dword(2);
        for (std::size_t row = 0; row < 2; ++row)
            writeCrossTabGroup(archive, false, row == 1, {cells[row * 2], cells[row * 2 + 1]}, numbers);
        archive.dword(2);
        for (std::size_t column = 0; column < 2; ++column)
            writeCrossTabGroup(archive, true, column == 1, {cells[column], cells[2 + column]}, numbers);
    }

    std::int32_t gridHeight() const { return summedCrossTab->columnHeadingHeight + 2 * summedCrossTab->cellHeight; }
    std::int32_t cellX(std::size_t column) const
    {
        return summedCrossTab->rowHeadingWidth + (column == 0 ? summedCrossTab->cellWidth : 0);
    }
    std::int32_t cellY(std::size_t row) const
    {
        return summedCrossTab->columnHeadingHeight + (row == 0 ? summedCrossTab->cellHeight : 0);
    }

    std::uint32_t writeCrossTabCell(ArchiveBytes& archive, std::int32_t x, std::int32_t y, FieldNumbers& numbers) const
    {
        const ArchiveCrossTab& grid = *summedCrossTab;
        const std::uint32_t cell = archive.newObject("RDCrossTabCell");
        archive.word(version).dword(0).dword(0).word(0).dword(static_cast<std::uint32_t>(x));
        archive.dword(static_cast<std::uint32_t>(y)).dword(static_cast<std::uint32_t>(grid.cellWidth));
        archive.dword(static_cast<std::uint32_t>(grid.cellHeight));
        archive.word(version).dword(0).dword(0).words({1, 1}).dword(1);
        writeCrossTabMemberStart(archive, "RDFieldObjectInCrossTab", x, y, grid.cellWidth, grid.cellHeight, numbers);
        archive.word(version).reference(numbers.crossTabSummary).null().null();
        archive.word(version).reference(numbers.crossTab);
        archive.reference(numbers.crossTab);
        return cell;
    }

    /// A row or a column; the second of each is the group's, the first the grand total's.
    void writeCrossTabGroup(ArchiveBytes& archive, bool isColumn, bool isGroup, std::array<std::uint32_t, 2> cells,
                            FieldNumbers& numbers) const
    {
        const ArchiveCrossTab& grid = *summedCrossTab;
        const std::int32_t width = isColumn ? grid.cellWidth : grid.rowHeadingWidth;
        const std::int32_t height = isColumn ? grid.columnHeadingHeight : grid.cellHeight;
        const std::int32_t x = isColumn ? cellX(isGroup ? 1 : 0) : 0;
        const std::int32_t y = isColumn ? 0 : cellY(isGroup ? 1 : 0);
        archive.newObject(isColumn ? "RDCrossTabColumn" : "RDCrossTabRow");
        archive.word(version).dword(0xFFFFFFFF).dword(static_cast<std::uint32_t>(width));
        archive.dword(static_cast<std::uint32_t>(height)).dword(static_cast<std::uint32_t>(x));
        archive.dword(static_cast<std::uint32_t>(y)).dword(2).reference(cells[0]).reference(cells[1]);
        const std::size_t grouped = isColumn ? grid.columnColumn : grid.rowColumn;
        std::uint32_t& name = isColumn ? numbers.columnName : numbers.rowName;
        if (isGroup) {
            writeCrossTabMemberStart(archive, "RDFieldObjectInCrossTab", x, y, width, height, numbers);
            archive.word(version);
            const Column& column = columns.at(grouped);
            name = writeFieldStart(archive, "RDGroupNameFieldDefinition", isColumn ? L"Column #1" : L"Row #1",
                                   column.valueType, column.shortLength, numbers.manager);
            archive.words({version, isColumn ? std::uint16_t{1} : std::uint16_t{2},
                           static_cast<std::uint16_t>(grid.gridId << 8 | 1)});
            archive.text(L"").null().null().word(version).reference(numbers.crossTab);
        } else {
            archive.null();
        }
        archive.word(version);
        if (isGroup)
            archive.reference(numbers.columns.at(grouped));
        else
            archive.null();
        archive.words({0, 0, 0}).null().null().text(L"").word(0).word(0).text(L"");
        if (isGroup)
            archive.reference(name);
        else
            archive.null();
        archive.null();
        if (isGroup) {
            archive.null();
        } else {
            const std::uint32_t label =
                writeCrossTabMemberStart(archive, "RDTextObjectInCrossTab", x, y, width, height, numbers);
            writeParagraphs(archive, label, {{ArchiveRun{.text = grid.totalText}}}, 0, numbers);
            archive.word(version).reference(numbers.crossTab);
        }
        archive.reference(numbers.crossTab);
    }

    /// The report object's part of an object of the cross-tab: in it at (x, y), no margins, default formats.
    std::uint32_t writeCrossTabMemberStart(ArchiveBytes& archive, const char* className, std::int32_t x, std::int32_t y,
                                           std::int32_t width, std::int32_t height, const FieldNumbers& numbers) const
    {
        const std::uint32_t object = archive.newObject(className);
        archive.word(version);
        archive.newObject("RDGridObjectContainerRef");
        archive.word(version).reference(numbers.crossTab).dword(static_cast<std::uint32_t>(x));
        archive.dword(static_cast<std::uint32_t>(y)).dword(0).dword(0).dword(static_cast<std::uint32_t>(width));
        archive.dword(static_cast<std::uint32_t>(height)).dword(0).dword(0).dword(0).dword(0).null().null();
        return object;
    }

    static void writeObjectFormat(ArchiveBytes& archive, const ArchiveObjectFormat& format)
    {
        archive.newObject("RDReportObjectFormat");
        const std::uint16_t own = format.toolTip ? 0x501 : version;
        archive.word(version).word(own).word(format.visible ? 1 : 0).word(format.alignment).word(0);
        archive.word(format.keepTogether ? 1 : 0).word(format.splitBorder ? 1 : 0).word(format.canGrow ? 1 : 0);
        if (format.toolTip)
            archive.text(*format.toolTip);
        archive.word(own);
        for (int formula = 0; formula < (format.toolTip ? 7 : 6); ++formula)
            archive.null();
    }

    static void writeFieldFormat(ArchiveBytes& archive, const ArchiveFieldFormat& format)
    {
        archive.newObject("RDFieldFormat");
        archive.words({version, version, version});
        const auto kind = [&](auto values, int formulas) {
            archive.words({version, version});
            values();
            archive.word(version);
            for (int formula = 0; formula < formulas; ++formula)
                archive.null();
        };
        kind([&] { archive.words({0, format.useSystemDefaults ? std::uint16_t{1} : std::uint16_t{0}}); }, 1);
        const auto numeric = [&](const ArchiveFieldFormat& values) {
            return [&archive, values] {
                archive.words({0, values.negativeType, values.thousandsSeparators ? std::uint16_t{1} : std::uint16_t{0},
                               1, values.decimalPlaces, values.roundingType, 0, 0, 0});
                archive.text(L",").text(L".").text(L"$").word(1);
            };
        };
        kind(numeric(ArchiveFieldFormat{}), 13); // currency
        kind(numeric(format), 13);
        kind([&] { archive.word(0); }, 1);                                                                // boolean
        kind([&] { archive.words({0, 0, 1, 1, 2, 1}).text(L"-").text(L"-").text(L""); }, 9);              // date
        kind([&] { archive.words({0, 1, 0, 0, 0}).text(L" AM").text(L" PM").text(L":").text(L":"); }, 9); // time
        kind([&] { archive.word(0).text(L"  "); }, 2);                                                    // date-time
        kind([&] { archive.word(1).dword(0).dword(0).dword(0).word(0); }, 5);                             // string
    }

    /// A text object's part after the report object's.
    static void writeParagraphs(ArchiveBytes& archive, std::uint32_t object,
                                const std::vector<std::vector<ArchiveRun>>& paragraphs, std::uint16_t alignment,
                                const FieldNumbers& numbers)
    {
        archive.word(version).dword(static_cast<std::uint32_t>(paragraphs.size()));
        for (const std::vector<ArchiveRun>& runs : paragraphs) {
            archive.newObject("RDParagraph");
            archive.word(version).reference(object).dword(static_cast<std::uint32_t>(runs.size()));
            for (const ArchiveRun& run : runs)
                writeRun(archive, run, numbers);
            archive.dword(0).dword(0).dword(0).dword(0).word(alignment);
        }
        archive.word(0).word(0);
    }

    static void writeRun(ArchiveBytes& archive, const ArchiveRun& run, const FieldNumbers& numbers)
    {
        archive.newObject(run.column ? "RDFieldElement" : "RDTextElement");
        archive.word(version).null();
        writeFont(archive, run.font);
        if (run.column) {
            archive.word(version).reference(numbers.columns.at(*run.column));
            if (run.fieldFormat)
                writeFieldFormat(archive, *run.fieldFormat);
            else
                archive.null();
        } else
            archive.word(version).text(run.text);
    }

    static void writeFont(ArchiveBytes& archive, const ArchiveFont& font)
    {
        constexpr std::uint32_t faceAndSize = 0xA0000000;
        constexpr std::uint32_t boldAndEffects = 0xF;
        archive.newObject("RDFontColour");
        archive.words({version, version}).text(font.face).text(L"").byte(1).byte(0).dword(0).dword(font.size);
        archive.dword(faceAndSize | boldAndEffects).dword(font.effects).dword(font.colour).word(version).null();
    }

    void writeChart(ArchiveBytes& archive, std::uint32_t section, FieldNumbers& numbers) const
    {
        archive.newObject("RDChartObject");
        archive.word(version);
        archive.newObject("RDSectionContainerRef");
        archive.word(version).reference(section).dword(0).dword(0);
        archive.dword(0).dword(0).dword(static_cast<std::uint32_t>(chart->width));
        archive.dword(static_cast<std::uint32_t>(chart->height)).dword(0).dword(0).dword(0).dword(0).null().null();
        archive.words({version, version}).dword(0).dword(0).dword(0).dword(0).dword(1000).dword(1000);
        archive.word(version);
        archive.newObject(chart->ofDetails ? "RDDetailChartDefinition" : "RDChartDefinition");
        archive.word(version).dword(7).words({0, 0xFFFF, chart->oldKind, 0}).number(0.0).number(0.0);
        if (chart->ofDetails || numbers.summary == 0)
            archive.null();
        else
            archive.reference(numbers.summary);
        archive.text(chart->title);
        for (int title = 1; title < 8; ++title)
            archive.text(L"");
        if (chart->ofDetails) {
            archive.word(version).word(0);
            if (chart->conditionColumn)
                archive.reference(numbers.columns.at(*chart->conditionColumn));
            else
                archive.null();
            archive.dword(static_cast<std::uint32_t>(chart->shownColumns.size()));
            for (const std::size_t column : chart->shownColumns)
                archive.reference(numbers.columns.at(column));
        }
        archive.dword(static_cast<std::uint32_t>(chart->width)).dword(static_cast<std::uint32_t>(chart->height));
    }

    void writeCrossTab(ArchiveBytes& archive, std::uint32_t section, std::uint32_t rowField, bool isLast,
                       FieldNumbers& numbers) const
    {
        constexpr std::uint32_t cellWidth = 1000;
        constexpr std::uint32_t cellHeight = 300;
        const std::uint32_t crossTab = archive.newObject("RDCrossTabObject");
        numbers.headerCrossTabs.push_back(crossTab);
        archive.word(version);
        archive.newObject("RDSectionContainerRef");
        archive.word(version).reference(section).dword(0).dword(0);
        archive.dword(0).dword(0).dword(2 * cellWidth).dword(2 * cellHeight).dword(0).dword(0).dword(0).dword(0);
        archive.null().null();
        archive.word(version).words({1, 1}).dword(0).dword(0).dword(0).dword(0).dword(0);
        // The cells of the grand total's row and of the grouped row, in the grand total's column.
        archive.dword(2);
        std::array<std::uint32_t, 2> cells = {};
        for (std::uint32_t& cell : cells) {
            cell = archive.newObject("RDCrossTabCell");
            archive.word(version).dword(100).dword(100).word(0).dword(0).dword(0).dword(cellWidth).dword(cellHeight);
            archive.word(version).dword(100).dword(100).words({0, 0}).reference(crossTab);
        }
        const auto group = [&](const char* className, std::vector<std::uint32_t> groupCells, std::uint32_t field) {
            archive.newObject(className);
            archive.word(version).dword(0xFFFFFFFF).dword(cellWidth).dword(cellHeight).dword(0).dword(0);
            archive.dword(static_cast<std::uint32_t>(groupCells.size()));
            for (const std::uint32_t cell : groupCells)
                archive.reference(cell);
            if (field != 0 && isLast && crossTabLabelOwner) {
                // The label: a field object in the cross-tab at the row's place, then the grid that owns it.
                archive.newObject("RDFieldObjectInCrossTab");
                archive.word(version);
                archive.newObject("RDGridObjectContainerRef");
                archive.word(version).reference(crossTab).dword(0).dword(cellHeight).dword(0).dword(0);
                archive.dword(cellWidth).dword(cellHeight).dword(0).dword(0).dword(0).dword(0).null().null();
                archive.word(version).reference(field).null().null();
                archive.word(version).reference(numbers.headerCrossTabs.at(*crossTabLabelOwner));
            } else {
                archive.null();
            }
            archive.word(version);
            if (field != 0)
                archive.reference(field);
            else
                archive.null();
            archive.words({0, 0, 0}).null().null().text(L"").word(0).word(0).text(L"").null().null();
            archive.null().reference(crossTab); // the total label, the grid
        };
        archive.dword(2);
        group("RDCrossTabRow", {cells[0]}, 0);
        group("RDCrossTabRow", {cells[1]}, rowField);
        archive.dword(1);
        group("RDCrossTabColumn", {cells[0], cells[1]}, 0);
    }

    static std::uint32_t fieldNumber(const ArchiveDrawing& drawing, const FieldNumbers& numbers)
    {
        if (drawing.isSummary)
            return numbers.summary;
        if (drawing.isGrandTotal)
            return numbers.grandTotal;
        if (drawing.special)
            return numbers.specials.at(*drawing.special);
        return drawing.column ? numbers.columns.at(*drawing.column) : numbers.formulas.at(drawing.formula);
    }

    static void writeBorder(ArchiveBytes& archive, const ArchiveBorder& border)
    {
        archive.newObject("RDAdornmentType");
        archive.word(version).words({border.left, border.right, border.top, border.bottom, 0, 0, border.dropShadow});
        archive.dword(border.borderColour).dword(border.backColour).dword(static_cast<std::uint32_t>(border.lineWidth));
        archive.words({1, 1, 0}); // solid, with a gap, outside
        archive.word(version);
        for (int formula = 0; formula < 11; ++formula)
            archive.null();
    }

    static void writeOptions(ArchiveBytes& archive, std::uint16_t pairKind, bool isHeader, bool isSection)
    {
        archive.word(version).words({pairKind, isHeader, isSection, 1, 1, 0, 0, 0, 0, 0, 0, 0}).dword(0xFFFFFF);
        archive.word(version);
        for (int formula = 0; formula < 10; ++formula)
            archive.null();
    }
};

/// A report of version 5.1 with an object of every kind that the reader converts: formulas, lines, a box, field
/// objects with formats, a font and a border, a text object with a field in it, a picture of a blob column, a
/// subreport, a chart, a cross-tab with a summary, a group with its name and total, a record sort, a parameter and
/// saved data.
/// The stream of a reading data source of version 6 saved data, whole, which holds no saved records: the word 0 (its
/// data is stored) and its kind (2: 1 reading); its base (version 1280, an empty parameter set (object), no
/// children); its version (1281); its report state's part 1 (0x500, the state's version 2); the per-record database
/// field, memo and recurring formula counts (2 each) and a word; part 2 (the print-time formula count, 2); two words
/// and the special field count; the special, database record and recurring formula lengths and a further one (2
/// each); the records read (4), a word, the date and time of the data (4 each); the state's parts 3 to 6, each list a
/// count (4) and its items: one database slot of the report's column `column` (kind 3; 0x500, the field (a null word,
/// its kind 0 and its index), the plan number -1; 0x500, the slot's index 0 and its byte offset 1) and otherwise none;
/// no valid saved records, formulas or totals (four shorts); then the constant formula count, a word, the constant
/// formula length (2 each), the constant records' stream (4) and a word. Its side streams are
/// `archivedReadingSideStreams`. Without a column no list has an item; with `whole` false the stream ends before the
/// lists.
inline std::vector<std::uint8_t> archivedReadingDataSource(std::optional<std::uint16_t> column, bool whole = true)
{
    ArchiveBytes bytes;
    bytes.word(0).word(1).word(1280);
    bytes.newObject("DSDataSourceParameters");
    bytes.words({0x500, 1, 1, 0}); // version; the archive's own document; no drill-down; no value sets
    bytes.word(0).word(1281);      // no children; the data source's version
    bytes.words({0x500, 2, 1, 0, 0, 0, 0, 0, 0, 0, 40, 16, 0, 0}).dword(5).word(0).dword(2451545).dword(43200);
    if (!whole)
        return bytes.bytes();
    if (column)
        bytes.dword(1).words({3, 0x500, 0, 0, *column, 0xFFFF, 0x500, 0, 1}); // the database slot
    else
        bytes.dword(0);
    for (int list = 0; list < 9; ++list)
        bytes.dword(0);
    bytes.words({0, 0, 0, 0, 0, 0, 0}).dword(0).word(0);
    return bytes.bytes();
}

/// The side streams of the data source in stream `name` (such as "DataSource0 7l"): 0x50B holds the report state's
/// stored text, 0x502 its table names (a count, then each) and the constant database fields' count and length.
inline std::map<std::wstring, std::vector<std::uint8_t>> archivedReadingSideStreams(const std::wstring& name,
                                                                                    const std::wstring& table)
{
    return {{name + L" SS 1291l", ArchiveBytes().text(L"kept").bytes()},
            {name + L" SS 1282l", ArchiveBytes().word(1).text(table).word(0).word(0).bytes()}};
}

inline ArchiveReport everyKindOfArchiveReport()
{
    ArchiveReport report;
    report.schema = 0x502;
    report.minor = 1;
    report.name = L"Sales";
    report.formulas = {{L"Tax", L"10 * 2"}, {L"Total", L"{@Tax} + 1"}};
    report.drawings = {
        {.kind = ArchiveDrawing::line, .x = 100, .y = 50, .endX = 2000, .endY = 50},
        {.kind = ArchiveDrawing::box, .x = 200, .y = 20, .endX = 900, .endY = 200},
        {.kind = ArchiveDrawing::field,
         .x = 0,
         .y = 0,
         .endX = 1800,
         .endY = 220,
         .column = 0,
         .format = ArchiveObjectFormat{.alignment = 3, .canGrow = true, .toolTip = L"Region"},
         .border = ArchiveBorder{.left = 1, .bottom = 2}},
        {.kind = ArchiveDrawing::field,
         .x = 2000,
         .y = 0,
         .endX = 3800,
         .endY = 220,
         .formula = 1,
         .font = ArchiveFont{.face = L"Courier New", .size = 240, .effects = 0x3, .colour = 0xFF},
         .fieldFormat = ArchiveFieldFormat{.decimalPlaces = 3, .roundingType = 8}},
        {.kind = ArchiveDrawing::text,
         .x = 4000,
         .y = 0,
         .endX = 8000,
         .endY = 220,
         .paragraphs = {{{.text = L"Order from "}, {.font = {.effects = 0x1}, .column = 0}}, {{.text = L"End"}}}},
        {.kind = ArchiveDrawing::blobPicture,
         .x = 8100,
         .y = 0,
         .endX = 9540,
         .endY = 220,
         .column = 2,
         .cropping = {10, 0, 0, 20},
         .scales = {500, 1000},
         .naturalSize = {2880, 720}},
        {.kind = ArchiveDrawing::ole, .x = 9600, .y = 0, .endX = 10600, .endY = 220, .itemNumber = 7},
        {.kind = ArchiveDrawing::subreport, .x = 0, .y = 230, .endX = 3000, .endY = 240, .subdocument = 1}};
    report.detailHeight = 480;
    ArchiveReport inner;
    inner.name = L"Notes";
    inner.formulas = {{L"Inside", L"3"}};
    inner.drawings = {{.kind = ArchiveDrawing::text, .endX = 2000, .endY = 220, .paragraphs = {{{.text = L"Inner"}}}},
                      {.kind = ArchiveDrawing::field, .endX = 1000, .endY = 220, .formula = 0}};
    report.subreports = {inner};
    report.chart = ArchiveChart{.title = L"Totals"};
    report.summedCrossTab = ArchiveCrossTab{.rowColumn = 3, .columnColumn = 0, .summedColumn = 1, .gridId = 5};
    report.showsGroupName = true;
    report.parameters = {{.name = L"Region", .prompt = L"Which?", .defaults = {L"East", L"West"}}};
    report.database.tables.push_back({.module = "pdsodbc.dll",
                                      .location = "Orders",
                                      .alias = "Orders",
                                      .logon = legacyDatabase::Logon{"ODBC - Sales", "Sales"}});
    report.database.tables.back().fields.push_back({"Region", 11, 20});
    report.database.tables.back().fields.push_back({"Amount", 6, 8});
    report.database.tables.back().fields.push_back({"Photo", 14, 8});
    report.database.tables.back().fields.push_back({"Product", 11, 20});
    report.columns = {{.qualifiedName = L"Orders.Region", .valueType = 11, .shortLength = 20},
                      {.qualifiedName = L"Orders.Amount", .valueType = 6, .shortLength = 8},
                      {.qualifiedName = L"Orders.Photo", .valueType = 14, .shortLength = 8},
                      {.qualifiedName = L"Orders.Product", .valueType = 11, .shortLength = 20}};
    report.groupColumn = 0;
    report.summedColumn = 1;
    report.sorts = {{1, 1}};
    report.saveOptions = 2;
    report.hasSavedData = true;
    report.savedData = {{7, 8, 0, 0, 0, 0}};
    // The data source of the saved data, whose slot holds the amount.
    report.streams = archivedReadingSideStreams(L"DataSource0 7l", L"Orders");
    report.streams[L"DataSource0 7l"] = archivedReadingDataSource(1);
    report.streams[L"TotallerStream 8l"] = {};
    return report;
}

} // namespace zentyr::test
