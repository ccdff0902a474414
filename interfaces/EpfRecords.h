// The records of an encapsulated page file: one formatted page of a report, written by the server's page writer and
// read by the export modules (companions/export/pagefile reads the framing).
//
// A page is a flat sequence of records. The writer's own records frame it and describe the page; the tables of the
// document part (texts, fonts and colours, formats, borders) come first, and every later record refers to their
// entries by index, counted from 0 in the order written. An index of `absentIndex` refers to nothing.
//
// Numbers are big-endian. Field codes in the comments: B byte, W word, L long, cW and cS compact 16-bit (unsigned and
// signed; what does not fit is written as 0), cL and cD compact 32-bit, S string.
#pragma once

#include <cstdint>

namespace zentyr {

inline constexpr std::uint16_t absentIndex = 0xFFFF;

/// The version of record 107; every other record has the stream's default.
inline constexpr std::uint16_t epfHyperlinkVersion = 2304;

enum class EpfTag : std::uint16_t {
    endOfPage = 0,
    startOfPage = 1,
    endOfPageHead = 2,
    pageCounts = 3, ///< cW 0; cW picture objects; cW groups of the report
    endOfPageBody = 4,
    startOfSubreport = 5, ///< cW group number; cW picture objects; cW groups
    endOfSubreport = 6,
    startOfDefinitionObjects = 7,
    endOfDefinitionObjects = 8,
    pageGeometry = 9, ///< see EpfGeometryFlag
    endOfObjects = 10,
    startOfNestedPage = 11, ///< cS section number
    endOfNestedPage = 12,
    fontColour = 13,
    objectFormat = 14,
    border = 15,
    startOfFieldFormat = 16,
    endOfFieldFormat = 17,
    commonFormat = 18,
    numberFormat = 19,
    stringFormat = 21,
    dateFormat = 22,
    timeFormat = 23,
    dateTimeFormat = 24,
    booleanFormat = 25,
    fieldDefinitionObject = 26,
    formattedTextDefinitionObject = 27,
    textDefinitionObject = 28,
    endOfText = 29,
    textParagraph = 30, ///< laid-out text: paragraph 30 (end 31), line 32 (end 33), run 35
    textLine = 32,
    textRun = 35,
    gridDefinitionObject = 38,
    graphicDefinitionObject = 39,
    chartDefinitionObject = 40,
    blobDefinitionObject = 41,
    subreportDefinitionObject = 42,
    lineDefinitionObject = 43,
    boxDefinitionObject = 44,
    oleDefinitionObject = 45,
    section = 46,
    endOfSection = 47,
    field = 48,
    fieldWithText = 49,
    endOfObjectText = 50,
    text = 51,
    /// A piece of a formatted grid: object head; S tool tip; S hyperlink; cL x; cL y; cL width; cL height; 107. Its
    /// strips, heading cells, the objects of its value cells and its lines follow, and record 53 closes it.
    gridBegin = 52,
    gridEnd = 53,
    /// cL x; cL y; cL width; cL height; L background (0xFFFFFFFF none); cW grid row; B 1 when the strip's group has no
    /// condition field
    gridRowStrip = 54,
    gridColumnStrip = 55, ///< as 54, with the grid column
    /// cL x; cL y; cL width; cL height; L background; cW first row; cW first column; cW last row; cW last column;
    /// B EpfGridCellFlag bits. The cell's objects follow, and record 57 closes it.
    gridHeadingCell = 56,
    gridHeadingCellEnd = 57,
    /// A field of a grid's cell or heading: as 48, with cW grid row; cW grid column after its lines.
    gridCellField = 58,
    /// A field or text of a grid's cell or heading whose lines follow as records of their own: as 49, with cW grid
    /// row; cW grid column after its two line numbers. Record 60 closes its line records.
    gridCellFieldWithText = 59,
    endOfGridCellText = 60,
    /// A text of a grid's cell or heading: as 51, with cW grid row; cW grid column after its two line numbers.
    gridCellText = 61,
    graphic = 62,          ///< a database picture that holds none: object head; S tool tip; S hyperlink; 107
    chartPicture = 63,     ///< as 64
    blobPicture = 64,      ///< object head; cS picture entry (32767 for none); S tool tip; S hyperlink; 107
    inPlaceSubreport = 66, ///< common part; cS font; cS sub-page; S tool tip; S hyperlink; S tab text
    pageLines = 67,
    pageBoxes = 68,
    olePicture = 69,      ///< as 64, then W 1 when a host gave the object its picture, else 0
    startOfPictures = 70, ///< cW picture group
    endOfPictures = 71,
    bitmap = 72, ///< cW picture index; the packed device-independent bitmap
    startOfGroupPaths = 74,
    endOfGroupPaths = 75,
    groupPath = 76, ///< cW levels n; n x cD group numbers; S group name; S second text
    mapDefinitionObject = 78,
    mapPicture = 79,        ///< as 64
    printer = 81,           ///< S name; S driver; S port; W orientation; W paper size; W length; W width
    documentFlags = 82,     ///< B flags; W scale
    onDemandSubreport = 80, ///< common part; cS font; S caption; S tab text; S tool tip; S hyperlink
    placeHolder = 83,
    gridHeadingDefinitionObject = 84,
    /// An OLAP grid's section heading: common part; S tool tip; S hyperlink; 107. The records of its labels follow, as
    /// those of a grid's cells (their row and label numbers), and record 86 closes it.
    olapSectionHeading = 85,
    olapSectionHeadingEnd = 86,
    gridLineStyle = 87, ///< cS line style; L colour: one entry of the page's table of grid line styles
    gridLine = 88,      ///< cL x1; cL y1; cL x2; cL y2; cS the line's style in the table of records 87
    startOfSections = 89,
    endOfSections = 90,
    sectionName = 91,
    sectionFormat = 92,
    string = 93, ///< S one entry of the string table
    documentInformation = 94,
    onDemandSubreportStart = 96, ///< cS definition object; cL the first caption line's top
    pageHeader = 105,
    metafile = 106, ///< cW picture entry; the enhanced metafile's bytes
    hyperlink = 107,
    documentInformationEx = 404,
    pageHeaderEx = 405,
};

/// The first byte of every formatted object's record (48, 49, 51, ...).
enum class EpfObjectFlag : std::uint8_t {
    continuedFromPrevious = 0x01,
    continuesOnNext = 0x02,
    placeDiffers = 0x04, ///< the place and size follow: cL x, cL y, cL width, cL height
    visible = 0x08,
    hyperlinkStored = 0x10,
    drillDownStored = 0x20,
};

/// The kind byte of record 46.
enum class EpfSectionFlag : std::uint8_t {
    groupHeader = 0x01,
    groupFooter = 0x02,
    reportHeader = 0x04,
    reportFooter = 0x08,
    pageHeader = 0x10,
    pageFooter = 0x20,
    detailOrRepeated = 0x40, ///< a detail section, a repeated group header, or any section of a nested page
    underlay = 0x80,
};

/// The field flags byte of records 48 and 58.
enum class EpfFieldFlag : std::uint8_t {
    firstPlacement = 0x01,
    secondPlacement = 0x02,
    numeric = 0x04, ///< a visible number: the ten text pieces follow
    valueFollows = 0x08,
    noClipping = 0x10,
};

/// The flags byte of record 56.
enum class EpfGridCellFlag : std::uint8_t {
    rowHeading = 0x01,
    columnHeading = 0x02,
    empty = 0x04, ///< no objects, in a grid that does not frame empty headings
    /// The cell's own lines are drawn: its line flags do not leave them to the heading that it continues.
    ownLines = 0x08,
};

/// The flags byte of record 68.
enum class EpfBoxFlag : std::uint8_t { topEdge = 0x01, bottomEdge = 0x02 };

/// The flags byte of record 9.
enum class EpfGeometryFlag : std::uint8_t {
    lastPage = 0x01,
    reportFinished = 0x02,   ///< the number of the last page generated is the total page count
    beforeTotalCount = 0x04, ///< formatted before the total page count was known
    hasPlaceHolders = 0x08,
};

/// Record 9, in the order of its fields. Lengths in twips.
struct EpfPageGeometry
{
    std::int32_t contentWidth = 0;
    std::int32_t printableHeight = 0;
    std::int32_t leftMargin = 0;
    std::int32_t topMargin = 0;
    std::int32_t rightMargin = 0;
    std::int32_t bottomMargin = 0;
    std::uint32_t pageNumber = 0;
    std::uint32_t lastPageSoFar = 0;
    std::uint8_t flags = 0; ///< EpfGeometryFlag bits
    std::uint16_t inPlaceSubreports = 0;
    std::int32_t printableWidth = 0;
    std::int32_t printableHeightAgain = 0;
};

} // namespace zentyr
