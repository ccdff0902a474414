// The records through which a record-oriented export-format module learns how a report is built and what it shows:
// the export model that InitExportFormat receives (the report record and the tree below it), the records that the
// server's export engine hands out from its callbacks at the current record, and the two position records of the
// record road.
//
// Every record begins with a 16-bit field holding its size on the interface (its sizeof, which the asserts below fix on
// both word sizes); the fields follow packed, little-endian.
// Most records hold a reserved 32-bit 0 at offset 2. A few (marked "natural") keep the layout that a 32-bit compiler
// gives them without packing: 2 bytes of padding after the size and the reserved 0 at offset 4. Pointers are 4 bytes
// in the 32-bit build, so the offsets in the comments are those of the 32-bit modules; the 64-bit build keeps the
// order with wider pointers. Texts are zero-terminated UTF-16; a null text is no text. Counts are 16-bit and go with a
// null array when they are 0. Lengths and positions are twips.
//
// The server owns every record it hands out, and keeps fields of its own behind the bytes given here: a module reads
// the size's worth and never frees a record. The records that the engine answers from its callbacks stay valid until
// the next call of the same callback or the end of the job. A module hands the records of the model back to the
// callbacks to name what it asks about.
#pragma once

#include <windows.h>

#include "interfaces/InterfaceLayout.h"

#include <cstddef>
#include <cstdint>

namespace zentyr {

/// The kind of an area as the model names it (AreaPairRecord::bandKind, BandRecord::bandKind).
enum class ExportBandKind : std::uint16_t {
    reportHeader = 0,
    pageHeader = 1,
    groupHeader = 2,
    details = 3,
    groupFooter = 4,
    firstReportFooter = 5, ///< modules below interface version 0x0500: the first report footer of the export
    pageFooter = 6,
    reportFooter = 7,
};

/// AreaRecord::areaPairKind.
enum class ExportAreaPairKind : std::uint16_t { page = 0, report = 1, group = 2, details = 3, other = 4 };

/// ObjectRecord::objectKind, and what ObjectRecord::kindRecord then points to.
enum class ExportObjectKind : std::uint16_t {
    field = 0,        ///< FieldObjectRecord
    blobField = 1,    ///< PlaceholderRecord
    text = 2,         ///< TextRecord
    line = 3,         ///< LineBoxRecord
    box = 4,          ///< LineBoxRecord
    ole = 5,          ///< PlaceholderRecord
    subreport = 6,    ///< SubreportRecord
    grid = 7,         ///< the grid object record
    chart = 8,        ///< PlaceholderRecord
    map = 9,          ///< PlaceholderRecord
    gridHeading = 10, ///< the heading record of a grid's section
};

/// FieldRecord::fieldKind, and what FieldRecord::kindRecord then points to.
enum class ExportFieldKind : std::uint16_t {
    database = 0,  ///< none; also every kind without a code of its own
    formula = 1,   ///< FormulaInfoRecord
    summary = 2,   ///< SummaryInfoRecord
    text = 3,      ///< TextInfoRecord: text of a text object, no field
    special = 4,   ///< SpecialFieldInfoRecord
    groupName = 5, ///< GroupNameInfoRecord
    parameter = 6, ///< PlaceholderRecord
};

/// FieldRecord::valueType: the value types as modules know them.
enum class ExportValueType : std::uint16_t {
    int8 = 0,
    uint8 = 1,
    int16 = 2,
    uint16 = 3,
    int32 = 4,
    uint32 = 5,
    number = 6,
    currency = 7,
    boolean = 8,
    date = 9,
    string = 10,
    memo = 11,
    time = 12,
    dateTime = 13,
};

/// PictureRecord::pictureKind.
enum class ExportPictureKind : std::uint16_t { ole = 0, chart = 1, blobField = 2, map = 3 };

#pragma pack(push, 1)

struct FieldRecord;
struct FontRecord;
struct SectionFormatRecord;
struct XmlTagRecord;
struct GridObjectRecord; ///< of cross-tab and OLAP grid objects
struct GridTableRecord;  ///< the cell table of a grid at the current record

// The format records of fonts and values

/// One distinct font and colour. Equal ones are shared by every object that shows them.
struct FontRecord
{
    std::uint16_t size = sizeof(FontRecord);
    std::uint32_t reserved = 0;
    LOGFONTW logFont{};         ///< proof quality, default character set
    HFONT font = nullptr;       ///< 0 when filled; a font a module stores here is deleted when the server refills
    COLORREF colour = 0xFFFFFF; ///< of the text; 0xFFFFFF when no font and colour apply
    const wchar_t* colourFormula = nullptr;
    std::uint32_t fontSize = 200; ///< twips
};

/// How a field object shows a number or an amount. Texts are the record's own.
struct NumberFormatRecord
{
    std::uint16_t size = sizeof(NumberFormatRecord);
    std::uint32_t reserved = 0;
    std::uint16_t alignment = 0; ///< 0 to 3; justified is sent as 0
    std::uint32_t suppressIfZero = 0;
    std::uint16_t negativeType = 0;
    std::uint32_t thousandsSeparators = 0;
    std::uint32_t useLeadingZero = 0;
    std::uint16_t decimalPlaces = 0;
    std::uint16_t rounding = 0; ///< see ExportRounding
    std::uint16_t currencySymbolType = 0;
    std::uint32_t reserved28 = 0;
    std::uint32_t useOneSymbolPerPage = 0;
    std::uint32_t currencyLeads = 0;      ///< the symbol stands before the number
    std::uint32_t currencyInsideSign = 0; ///< the symbol stands inside the negative sign
    wchar_t thousandSymbol = 0;           ///< first character; 0 when empty
    wchar_t decimalSymbol = 0;
    const wchar_t* currencySymbol = nullptr;
    std::uint8_t reserved52[8] = {};
};

struct BooleanFormatRecord
{
    std::uint16_t size = sizeof(BooleanFormatRecord);
    std::uint8_t reserved[6] = {};
    std::uint16_t alignment = 0;
    std::uint16_t outputType = 0;
};

/// Of dates, times and date-times.
struct DateFormatRecord
{
    std::uint16_t size = sizeof(DateFormatRecord);
    std::uint32_t reserved = 0;
    std::uint16_t alignment = 0;
    std::uint16_t dateOrder = 0;
    std::uint16_t dayType = 0;
    std::uint16_t monthType = 0;
    std::uint16_t yearType = 0;
    const wchar_t* firstSeparator = nullptr;
    const wchar_t* secondSeparator = nullptr;
};

/// Of strings and memos, and of every text object.
struct StringFormatRecord
{
    std::uint16_t size = sizeof(StringFormatRecord);
    std::uint8_t reserved[6] = {};
    std::uint16_t alignment = 0; ///< a text object's alignment is sent unchanged
    std::uint16_t reserved10 = 0;
    std::uint32_t canGrow = 0;
    std::uint16_t reserved16 = 0;
    std::uint16_t reserved18 = 0;
};

// The field-format bundle: one sub-record a value family. Each setting is followed by the text of its condition
// formula (null without one, and always null in the records the engine fills at the current record).

struct CommonFormatSubRecord
{
    std::uint16_t size = sizeof(CommonFormatSubRecord);
    std::uint32_t reserved = 0;
    std::uint32_t suppressIfDuplicated = 0;
    const wchar_t* suppressIfDuplicatedFormula = nullptr;
    std::uint32_t useSystemDefaults = 0;
};

struct NumberFormatSubRecord
{
    std::uint16_t size = sizeof(NumberFormatSubRecord);
    std::uint32_t reserved = 0;
    std::int32_t suppressIfZero = 0;
    const wchar_t* suppressIfZeroFormula = nullptr;
    std::uint16_t negativeType = 1;
    const wchar_t* negativeTypeFormula = nullptr;
    std::uint32_t thousandsSeparators = 0;
    const wchar_t* thousandsSeparatorsFormula = nullptr;
    std::uint32_t useLeadingZero = 0;
    const wchar_t* useLeadingZeroFormula = nullptr;
    std::uint16_t decimalPlaces = 0;
    const wchar_t* decimalPlacesFormula = nullptr;
    std::uint16_t rounding = 0; ///< see ExportRounding
    const wchar_t* roundingFormula = nullptr;
    std::uint16_t currencySymbolType = 0;
    const wchar_t* currencySymbolTypeFormula = nullptr;
    std::uint32_t useOneSymbolPerPage = 0;
    const wchar_t* useOneSymbolPerPageFormula = nullptr;
    std::uint16_t currencyPosition = 0; ///< 0 to 3
    const wchar_t* currencyPositionFormula = nullptr;
    const wchar_t* thousandSymbol = nullptr;
    const wchar_t* thousandSymbolFormula = nullptr;
    const wchar_t* decimalSymbol = nullptr;
    const wchar_t* decimalSymbolFormula = nullptr;
    const wchar_t* currencySymbol = nullptr;
    const wchar_t* currencySymbolFormula = nullptr;
    std::int32_t allowFieldClipping = 0;
    const wchar_t* allowFieldClippingFormula = nullptr;
    std::uint32_t displayReverseSign = 0;
    const wchar_t* displayReverseSignFormula = nullptr;
    const wchar_t* zeroValueString = nullptr; ///< null when it is the default one-character text
};

struct BooleanFormatSubRecord
{
    std::uint16_t size = sizeof(BooleanFormatSubRecord);
    std::uint32_t reserved = 0;
    std::uint16_t outputType = 0;
    const wchar_t* outputTypeFormula = nullptr;
};

/// A 16-bit setting and the text of its condition formula.
struct FormattedSetting
{
    std::uint16_t value = 0;
    const wchar_t* formula = nullptr;
};

/// A text setting and the text of its condition formula.
struct FormattedText
{
    const wchar_t* text = nullptr;
    const wchar_t* formula = nullptr;
};

struct DateFormatSubRecord
{
    std::uint16_t size = sizeof(DateFormatSubRecord);
    std::uint32_t reserved = 0;
    FormattedSetting windowsDefaultType, dateOrder, yearType, monthType, dayType, leadingDayType;
    FormattedText firstSeparator, secondSeparator, leadingDaySeparator, prefixSeparator, suffixSeparator;
};

struct TimeFormatSubRecord
{
    std::uint16_t size = sizeof(TimeFormatSubRecord);
    std::uint32_t reserved = 0;
    FormattedSetting timeBase, amPmType, hourType, minuteType, secondType;
    FormattedText amString, pmString, hourMinuteSeparator, minuteSecondSeparator;
};

struct DateTimeFormatSubRecord
{
    std::uint16_t size = sizeof(DateTimeFormatSubRecord);
    std::uint32_t reserved = 0;
    FormattedSetting order;
    FormattedText separator;
};

struct StringFormatSubRecord
{
    std::uint16_t size = sizeof(StringFormatSubRecord);
    std::uint32_t reserved = 0;
    std::uint32_t wordWrap = 0;
    const wchar_t* wordWrapFormula = nullptr;
    FormattedSetting firstLineIndent, leftIndent, rightIndent, maxNumberOfLines;
    FormattedSetting textFormat; ///< 0 standard, 1 rich text, 2 HTML
};

/// Only the common sub-record and the one of the field's value family are there, unless the engine fills it.
struct FieldFormatRecord
{
    std::uint16_t size = sizeof(FieldFormatRecord);
    std::uint32_t reserved = 0;
    CommonFormatSubRecord* common = nullptr;
    NumberFormatSubRecord* number = nullptr;     ///< value types 0 to 7
    BooleanFormatSubRecord* boolean = nullptr;   ///< 8
    DateFormatSubRecord* date = nullptr;         ///< 9
    TimeFormatSubRecord* time = nullptr;         ///< 10
    DateTimeFormatSubRecord* dateTime = nullptr; ///< 15
    StringFormatSubRecord* string = nullptr;     ///< 11 to 13
};

/// The rounding codes of the format records: a format's rounding 1 to 5 is sent as 17 down to 13, 6 to 17 as 1 to 12.
inline constexpr std::uint16_t exportRoundingCode(std::uint16_t roundingType)
{
    if (roundingType >= 1 && roundingType <= 5)
        return static_cast<std::uint16_t>(18 - roundingType);
    if (roundingType >= 6 && roundingType <= 17)
        return static_cast<std::uint16_t>(roundingType - 5);
    return 0;
}

// The report and its layout

struct PlaceholderRecord ///< natural
{
    std::uint16_t size = sizeof(PlaceholderRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
};

/// The condition formulas, one a value in the order of the values.
struct SectionFormatRecord
{
    std::uint16_t size = sizeof(SectionFormatRecord);
    std::uint32_t reserved = 0;
    std::int32_t visible = 0; ///< 1 shown, 0 suppressed
    std::int32_t newPageBefore = 0;
    std::int32_t newPageAfter = 0;
    std::int32_t keepTogether = 0;
    std::int32_t suppressIfBlank = 0;
    std::int32_t resetPageNumberAfter = 0;
    std::int32_t printAtBottomOfPage = 0;
    std::int32_t shownWithoutDrillDown = 0;
    std::int32_t underlayFollowingSections = 0;
    COLORREF backgroundColour = 0; ///< 0xFFFFFFFF: none
    const wchar_t* formulas[10] = {};
};

/// ObjectFormatRecord::alignment and the alignments of the value-format records.
enum class ExportAlignment : std::uint16_t {
    byValueType = 0, ///< numbers to the right, all else to the left
    left = 1,
    centred = 2,
    right = 3,
    justified = 4,
};

struct ObjectFormatRecord
{
    std::uint16_t size = sizeof(ObjectFormatRecord);
    std::uint32_t reserved = 0;
    std::int32_t visible = 1;
    const wchar_t* visibleFormula = nullptr;
    std::uint16_t alignment = 0;
    const wchar_t* alignmentFormula = nullptr;
    std::uint16_t six = 6;
    const wchar_t* sixFormula = nullptr;
    std::int32_t keepTogether = 1;
    const wchar_t* keepTogetherFormula = nullptr;
    std::int32_t notClosedAtPageBreak = 0;
    const wchar_t* notClosedAtPageBreakFormula = nullptr;
    std::int32_t canGrow = 0;
    const wchar_t* canGrowFormula = nullptr;
    const wchar_t* toolTip = nullptr;
    const wchar_t* toolTipFormula = nullptr;
    const wchar_t* hyperlink = nullptr;
    const wchar_t* hyperlinkFormula = nullptr;
    std::uint16_t rotation = 0;
    const wchar_t* rotationFormula = nullptr;
    const wchar_t* lastText = nullptr;
    const wchar_t* lastFormula = nullptr;
};

/// Line styles: 0 none, 1 single, 2 double, 3 dashed, 4 dotted.
struct BorderRecord
{
    std::uint16_t size = sizeof(BorderRecord);
    std::uint32_t reserved = 0;
    std::uint16_t top = 0;
    std::uint16_t left = 0;
    std::uint16_t right = 0;
    std::uint16_t bottom = 0;
    std::int32_t tightHorizontal = 0;
    std::uint32_t zero = 0;
    std::int32_t dropShadow = 0;
    COLORREF borderColour = 0;
    COLORREF backgroundColour = 0; ///< 0xFFFFFFFF: none
    const wchar_t* topFormula = nullptr;
    const wchar_t* leftFormula = nullptr;
    const wchar_t* rightFormula = nullptr;
    const wchar_t* bottomFormula = nullptr;
    const wchar_t* tightHorizontalFormula = nullptr;
    const wchar_t* nullFormula = nullptr;
    const wchar_t* dropShadowFormula = nullptr;
    const wchar_t* borderColourFormula = nullptr;
    const wchar_t* backgroundColourFormula = nullptr;
};

struct ObjectRecord
{
    std::uint16_t size = sizeof(ObjectRecord);
    std::uint32_t reserved = 0;
    std::uint16_t top16 = 0; ///< the low 16 bits of `top`
    std::uint16_t left16 = 0;
    std::uint16_t width16 = 0;
    std::uint16_t height16 = 0;
    ObjectFormatRecord* objectFormat = nullptr;
    BorderRecord* border = nullptr;
    std::uint16_t objectKind = 0; ///< ExportObjectKind; 0 and no kind record for an object of none of the kinds
    void* kindRecord = nullptr;
    XmlTagRecord* xmlTag = nullptr;
    const wchar_t* name = nullptr;
    std::uint32_t top = 0;
    std::uint32_t left = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct SectionRecord
{
    std::uint16_t size = sizeof(SectionRecord);
    std::uint32_t reserved = 0;
    std::uint16_t height = 0;
    SectionFormatRecord* sectionFormat = nullptr;
    std::uint16_t objectCount = 0;
    ObjectRecord** objects = nullptr; ///< in the section's object order
    XmlTagRecord* xmlTag = nullptr;
};

/// Sort directions of groups and sorts: 0 ascending, 1 descending, 2 original order, 3 specified order.
struct GroupRecord
{
    std::uint16_t size = sizeof(GroupRecord);
    std::uint32_t reserved = 0;
    std::uint16_t groupNumber = 0; ///< 1 for the outermost group
    FieldRecord* conditionField = nullptr;
    std::uint16_t condition = 0;
    std::uint16_t sortDirection = 0;
    std::int32_t repeatHeader = 0;
    std::int32_t keepTogether = 0;
};

struct DetailRecord
{
    std::uint16_t size = sizeof(DetailRecord);
    std::uint32_t reserved = 0;
    std::uint16_t one = 1;
    std::uint32_t labelReport = 0;
    std::uint16_t zeros[7] = {};
    std::uint32_t zero26 = 0;
    std::uint32_t zero30 = 0;
    GridObjectRecord* grid = nullptr; ///< the one grid a module below version 0x0500 sees
};

struct AreaRecord
{
    std::uint16_t size = sizeof(AreaRecord);
    std::uint32_t reserved = 0;
    std::uint16_t areaPairKind = 0; ///< ExportAreaPairKind
    XmlTagRecord* xmlTag = nullptr;
};

/// One area that has sections: header or footer of an area pair, or the details.
struct AreaPairRecord
{
    std::uint16_t size = sizeof(AreaPairRecord);
    std::uint32_t reserved = 0;
    std::uint16_t bandKind = 0;    ///< ExportBandKind
    void* groupOrDetail = nullptr; ///< GroupRecord for group headers and footers, DetailRecord for the details
    SectionFormatRecord* areaFormat = nullptr;
    std::uint16_t sectionCount = 0;
    SectionRecord** sections = nullptr; ///< top to bottom
    AreaRecord* area = nullptr;
    XmlTagRecord* xmlTag = nullptr;
};

struct ReportLayoutRecord
{
    std::uint16_t size = sizeof(ReportLayoutRecord);
    std::uint32_t reserved = 0;
    const wchar_t* texts[2] = {};
    std::uint16_t numbers[5] = {};
};

struct SortRecord
{
    std::uint16_t size = sizeof(SortRecord);
    std::uint32_t reserved = 0;
    FieldRecord* field = nullptr;
    std::uint16_t direction = 0;
};

struct XmlAttributeRecord
{
    std::uint16_t size = sizeof(XmlAttributeRecord);
    std::uint32_t reserved = 0;
    ObjectRecord* object = nullptr; ///< the object the attribute takes its value from
    const wchar_t* texts[3] = {};
    std::uint16_t fromObject = 0;
    std::uint16_t kind = 0; ///< 0 to 5
};

struct XmlTagRecord
{
    std::uint16_t size = sizeof(XmlTagRecord);
    std::uint32_t reserved = 0;
    std::int32_t value = 0;
    const wchar_t* name = nullptr;
    std::uint32_t attributeCount = 0;
    XmlAttributeRecord** attributes = nullptr;
};

struct PointRecord ///< natural
{
    std::uint16_t size = sizeof(PointRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
    std::uint16_t sectionIndex = 0; ///< in the report's section order
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t padding14 = 0;
};

/// The extent of a line or box is the width and height of its ObjectRecord.
struct LineBoxRecord ///< natural
{
    std::uint16_t size = sizeof(LineBoxRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
    PointRecord* start = nullptr;
    PointRecord* end = nullptr; ///< the end section, with the same position
    PlaceholderRecord* placeholder = nullptr;
};

struct ReportRecord;

/// An on-demand subreport has no report record but a font.
struct SubreportRecord
{
    std::uint16_t size = sizeof(SubreportRecord);
    std::uint32_t reserved = 0;
    ReportRecord* report = nullptr;
    std::uint16_t onDemand = 0;
    std::uint16_t reserved12 = 0;
    FontRecord* font = nullptr;
};

struct BandRecord;

/// The root of the export model.
struct ReportRecord
{
    std::uint16_t size = sizeof(ReportRecord);
    std::uint32_t reserved = 0;
    const wchar_t* fileTitle = nullptr; ///< empty for a subreport
    const wchar_t* title = nullptr;     ///< of the summary information; a subreport's name
    const wchar_t* comments = nullptr;
    std::uint16_t reportFormat = 0;
    const wchar_t* printerDriver = nullptr;
    const wchar_t* printerDevice = nullptr;
    const wchar_t* printerPort = nullptr;
    DEVMODEW* devMode = nullptr;
    std::uint16_t topMargin = 0;
    std::uint16_t leftMargin = 0;
    std::uint16_t bottomMargin = 0;
    std::uint16_t rightMargin = 0;
    std::uint16_t bandCount = 0; ///< of `bands`, or of `areaPairs` from version 0x0500 on; + 2 for a subreport
    std::uint16_t groupLevels = 0;
    BandRecord** bands = nullptr; ///< below version 0x0500
    FieldRecord* recordSelection = nullptr;
    FieldRecord* groupSelection = nullptr;
    std::uint16_t recordSortCount = 0;
    FieldRecord** recordSortFields = nullptr;
    std::uint16_t groupSortCount = 0;
    FieldRecord** groupSortFields = nullptr;
    std::uint16_t areaPairCount = 0;
    AreaPairRecord** areaPairs = nullptr; ///< from version 0x0500 on
    ReportLayoutRecord* layout = nullptr; ///< from version 0x0500 on
    std::uint32_t fileVersion = 0;        ///< major in the high 16 bits
    SortRecord** recordSorts = nullptr;
    SortRecord** groupSorts = nullptr;
    std::uint32_t one94 = 1;
    std::int32_t options[2] = {};
    XmlTagRecord* xmlTag = nullptr;
    std::uint32_t one110 = 1;
    std::uint16_t option114 = 0;
    const wchar_t* optionText = nullptr;
    std::uint32_t pathLength = 1024;
    const wchar_t* temporaryFolder = nullptr;
};

// Fields and text

struct FieldRecord
{
    std::uint16_t size = sizeof(FieldRecord);
    std::uint32_t reserved = 0;
    const wchar_t* name = nullptr; ///< as formulas name the field; the text of a text pseudo-field
    std::uint16_t fieldKind = 0;   ///< ExportFieldKind
    void* kindRecord = nullptr;
    std::uint16_t valueType = 0; ///< ExportValueType
    std::uint16_t length16 = 0;  ///< clamped to 65535
    std::uint32_t length = 0;
};

struct FormulaInfoRecord
{
    std::uint16_t size = sizeof(FormulaInfoRecord);
    std::uint32_t reserved = 0;
    const wchar_t* text = nullptr;
    std::uint16_t constant = 0; ///< the same value for the whole run
    std::uint16_t reserved12 = 0;
};

struct SummaryInfoRecord
{
    std::uint16_t size = sizeof(SummaryInfoRecord);
    std::uint32_t reserved = 0;
    std::uint16_t operation = 0;
    FieldRecord* summarized = nullptr;
};

/// SpecialFieldInfoRecord::type: the special fields as modules know them.
enum class ExportSpecialField : std::uint16_t {
    pageNumber = 0,
    recordNumber = 1,
    groupNumber = 2,
    printDate = 3,
    printTime = 4,
    dataDate = 5,
    dataTime = 6,
    totalPageCount = 7,
    modificationDate = 8,
    modificationTime = 9,
    reportTitle = 10,
    reportComments = 11,
    recordSelectionFormula = 12,
    groupSelectionFormula = 13,
    filePathAndName = 14,
    fileAuthor = 15,
    fileCreationDate = 16,
    pageNofM = 17,
    horizontalPageNumber = 18,
};

struct SpecialFieldInfoRecord ///< natural
{
    std::uint16_t size = sizeof(SpecialFieldInfoRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
    std::uint16_t type = 0;
    std::uint16_t padding10 = 0;
};

struct GroupNameInfoRecord ///< natural
{
    std::uint16_t size = sizeof(GroupNameInfoRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
    std::uint16_t groupKind = 0; ///< 0 of the report, 1 a column group, 2 a row group of a cross-tab; 0xFFFF none
    std::uint16_t padding10 = 0;
};

struct TextInfoRecord
{
    std::uint16_t size = sizeof(TextInfoRecord);
    std::uint32_t reserved = 0;
    const wchar_t* text = nullptr;
};

/// The kind record of a field object; a field element of a text has the same layout.
struct FieldObjectRecord
{
    std::uint16_t size = sizeof(FieldObjectRecord);
    std::uint32_t reserved = 0;
    FontRecord* font = nullptr;
    FieldFormatRecord* fieldFormat = nullptr;
    FieldRecord* field = nullptr;
};
using FieldElementRecord = FieldObjectRecord;

/// A field or text object placed in a line of a band.
struct LineItemRecord
{
    std::uint16_t size = sizeof(LineItemRecord);
    std::uint32_t reserved = 0;
    std::uint16_t left16 = 0;
    std::uint16_t width = 0;
    FontRecord* font = nullptr;
    std::int32_t suppressIfDuplicated = 0;
    std::int32_t hidden = 0;
    std::int32_t useSystemDefaults = 0;
    void* valueFormat = nullptr; ///< NumberFormatRecord, BooleanFormatRecord, DateFormatRecord or StringFormatRecord
    FieldRecord* field = nullptr;
    BorderRecord* border = nullptr;
    std::uint32_t left = 0;
};

struct TabStopRecord ///< natural
{
    std::uint16_t size = sizeof(TabStopRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
    std::uint16_t position = 0;
    std::uint16_t alignment = 0;
};

struct TextRunRecord
{
    std::uint16_t size = sizeof(TextRunRecord);
    std::uint32_t reserved = 0;
    FontRecord* font = nullptr;
    const wchar_t* text = nullptr; ///< a paragraph that is not the last ends with a line feed
};

struct TextElementRecord
{
    std::uint16_t size = sizeof(TextElementRecord);
    std::uint32_t reserved = 0;
    std::uint16_t isField = 0;
    void* element = nullptr; ///< FieldElementRecord or TextRunRecord
};

struct ParagraphRecord
{
    std::uint16_t size = sizeof(ParagraphRecord);
    std::uint32_t reserved = 0;
    std::uint16_t alignment = 0;
    std::uint16_t firstLineIndent = 0;
    std::uint16_t leftIndent = 0;
    std::uint16_t rightIndent = 0;
    std::uint16_t elementCount = 0;
    TextElementRecord** elements = nullptr;
    std::uint16_t tabStopCount = 0;
    TabStopRecord** tabStops = nullptr;
};

/// The kind record of a text object, and the formatted text that the engine hands out.
struct TextRecord
{
    std::uint16_t size = sizeof(TextRecord);
    std::uint32_t reserved = 0;
    std::uint16_t paragraphCount = 0;
    ParagraphRecord** paragraphs = nullptr;
    std::int32_t suppressIfDuplicated = 0;
    std::int32_t option = 0;
};

/// A value formatted as the report shows it. The pieces are the parts of the text that the layout places apart.
struct ValueTextRecord
{
    std::uint16_t size = sizeof(ValueTextRecord);
    const wchar_t* fixedLeading = nullptr;
    const wchar_t* fixedLeadingMeasure = nullptr;
    std::int32_t option10 = 1;
    const wchar_t* empty14 = nullptr;
    const wchar_t* floatingLeading = nullptr;
    const wchar_t* floatingLeadingMeasure = nullptr;
    const wchar_t* text = nullptr; ///< the whole formatted text, at most 32767 characters
    std::uint16_t alignment = 0;   ///< 0 to 3
    const wchar_t* floatingTrailing = nullptr;
    const wchar_t* floatingTrailingMeasure = nullptr;
    const wchar_t* empty40 = nullptr;
    const wchar_t* fixedTrailing = nullptr;
    const wchar_t* fixedTrailingMeasure = nullptr;
    std::int32_t option52 = 1;
};

// The bands of modules below interface version 0x0500

struct LineRecord
{
    std::uint16_t size = sizeof(LineRecord);
    std::uint32_t reserved = 0;
    std::uint16_t height = 0;
    std::uint16_t height2 = 0;
    std::uint16_t zero10 = 0;
    std::uint32_t zero12 = 0;
    std::uint16_t itemCount = 0;
    LineItemRecord** items = nullptr;
    std::uint8_t zeros[12] = {};
};

struct PictureRecord ///< natural
{
    std::uint16_t size = sizeof(PictureRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
    std::uint16_t top = 0; ///< from the top of the band
    std::uint16_t left = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t pictureKind = 0; ///< ExportPictureKind
    std::uint16_t padding18 = 0;
    PlaceholderRecord* placeholder = nullptr;
};

/// An area of the report cut into lines of one height each, with its pictures.
struct BandRecord
{
    std::uint16_t size = sizeof(BandRecord);
    std::uint32_t reserved = 0;
    std::uint16_t bandKind = 0;    ///< ExportBandKind
    void* groupOrDetail = nullptr; ///< as AreaPairRecord's
    std::int16_t height = 0;       ///< of its exported sections; 0 when the band is not exported
    SectionFormatRecord* sectionFormat = nullptr;
    std::uint16_t lineCount = 0;
    LineRecord** lines = nullptr; ///< top to bottom
    std::uint16_t pictureCount = 0;
    PictureRecord** pictures = nullptr;
};

// Where the record road stands

/// What the engine fills in for GetPosition. The module owns it and sets its size.
struct ExportPositionRecord
{
    std::uint16_t size = sizeof(ExportPositionRecord);
    std::uint32_t recordNumber = 0;
    std::int16_t previousChangeLevel = 0; ///< -1 on the page road
    std::int16_t nextChangeLevel = 0;
    std::uint32_t lastRecord = 0;
};

/// What ProcessRecordEx receives with each record.
struct ExportRecordPosition
{
    std::uint16_t size = sizeof(ExportRecordPosition);
    std::uint32_t recordNumber = 0;
    std::uint16_t levelsBeginning = 0; ///< group levels that begin at this record
    std::uint16_t levelsEnding = 0;    ///< group levels that end after it
    std::uint32_t lastRecord = 0;
};

/// What GetGroupPath fills in: the module gives its size, which must hold `count` group numbers.
struct ExportGroupPathRecord
{
    std::uint16_t size = sizeof(ExportGroupPathRecord);
    std::uint16_t count = 0;
    std::uint32_t groupNumbers[1] = {}; ///< as many as `size` leaves room for; 0 for a level without a value
};

#pragma pack(pop)

static_assert(sizeof(FontRecord) == interfaceBytes(114, 122) && offsetof(FontRecord, font) == 98 &&
              offsetof(FontRecord, fontSize) == interfaceBytes(110, 118));
static_assert(sizeof(NumberFormatRecord) == interfaceBytes(60, 64) &&
              offsetof(NumberFormatRecord, useOneSymbolPerPage) == 32 &&
              offsetof(NumberFormatRecord, currencySymbol) == 48);
static_assert(sizeof(BooleanFormatRecord) == 12);
static_assert(sizeof(DateFormatRecord) == interfaceBytes(24, 32));
static_assert(sizeof(StringFormatRecord) == 20 && offsetof(StringFormatRecord, canGrow) == 12);
static_assert(sizeof(CommonFormatSubRecord) == interfaceBytes(18, 22));
static_assert(sizeof(NumberFormatSubRecord) == interfaceBytes(112, 184) &&
              offsetof(NumberFormatSubRecord, currencyPosition) == interfaceBytes(62, 94) &&
              offsetof(NumberFormatSubRecord, zeroValueString) == interfaceBytes(108, 176));
static_assert(sizeof(BooleanFormatSubRecord) == interfaceBytes(12, 16));
static_assert(sizeof(FormattedSetting) == interfaceBytes(6, 10));
static_assert(sizeof(FormattedText) == interfaceBytes(8, 16));
static_assert(sizeof(DateFormatSubRecord) == interfaceBytes(82, 146) &&
              offsetof(DateFormatSubRecord, firstSeparator) == interfaceBytes(42, 66));
static_assert(sizeof(TimeFormatSubRecord) == interfaceBytes(68, 120) &&
              offsetof(TimeFormatSubRecord, amString) == interfaceBytes(36, 56));
static_assert(sizeof(DateTimeFormatSubRecord) == interfaceBytes(20, 32));
static_assert(sizeof(StringFormatSubRecord) == interfaceBytes(44, 68) &&
              offsetof(StringFormatSubRecord, textFormat) == interfaceBytes(38, 58));
static_assert(sizeof(FieldFormatRecord) == interfaceBytes(34, 62));
static_assert(sizeof(PlaceholderRecord) == 8);
static_assert(sizeof(SectionFormatRecord) == interfaceBytes(86, 126) &&
              offsetof(SectionFormatRecord, backgroundColour) == 42);
static_assert(sizeof(ObjectFormatRecord) == interfaceBytes(80, 132) &&
              offsetof(ObjectFormatRecord, canGrow) == interfaceBytes(42, 62) &&
              offsetof(ObjectFormatRecord, rotation) == interfaceBytes(66, 106) &&
              offsetof(ObjectFormatRecord, lastFormula) == interfaceBytes(76, 124));
static_assert(sizeof(BorderRecord) == interfaceBytes(70, 106) && offsetof(BorderRecord, backgroundColour) == 30);
static_assert(sizeof(ObjectRecord) == interfaceBytes(52, 72) &&
              offsetof(ObjectRecord, objectKind) == interfaceBytes(22, 30) &&
              offsetof(ObjectRecord, kindRecord) == interfaceBytes(24, 32) &&
              offsetof(ObjectRecord, top) == interfaceBytes(36, 56));
static_assert(sizeof(SectionRecord) == interfaceBytes(22, 34) &&
              offsetof(SectionRecord, objects) == interfaceBytes(14, 18));
static_assert(sizeof(GroupRecord) == interfaceBytes(24, 28));
static_assert(sizeof(DetailRecord) == interfaceBytes(38, 42) && offsetof(DetailRecord, grid) == 34);
static_assert(sizeof(AreaRecord) == interfaceBytes(12, 16));
static_assert(sizeof(AreaPairRecord) == interfaceBytes(30, 50) &&
              offsetof(AreaPairRecord, sections) == interfaceBytes(18, 26));
static_assert(sizeof(ReportLayoutRecord) == interfaceBytes(24, 32));
static_assert(sizeof(SortRecord) == interfaceBytes(12, 16));
static_assert(sizeof(XmlAttributeRecord) == interfaceBytes(26, 42));
static_assert(sizeof(XmlTagRecord) == interfaceBytes(22, 30));
static_assert(sizeof(PointRecord) == 16);
static_assert(sizeof(LineBoxRecord) == interfaceBytes(20, 32));
static_assert(sizeof(SubreportRecord) == interfaceBytes(18, 26) &&
              offsetof(SubreportRecord, font) == interfaceBytes(14, 18));
static_assert(sizeof(ReportRecord) == interfaceBytes(128, 204) &&
              offsetof(ReportRecord, devMode) == interfaceBytes(32, 56) &&
              offsetof(ReportRecord, bands) == interfaceBytes(48, 76) &&
              offsetof(ReportRecord, areaPairCount) == interfaceBytes(72, 120) &&
              offsetof(ReportRecord, fileVersion) == interfaceBytes(82, 138) &&
              offsetof(ReportRecord, option114) == interfaceBytes(114, 182) &&
              offsetof(ReportRecord, temporaryFolder) == interfaceBytes(124, 196));
static_assert(sizeof(FieldRecord) == interfaceBytes(24, 32) &&
              offsetof(FieldRecord, valueType) == interfaceBytes(16, 24));
static_assert(sizeof(FormulaInfoRecord) == interfaceBytes(14, 18));
static_assert(sizeof(SummaryInfoRecord) == interfaceBytes(12, 16));
static_assert(sizeof(SpecialFieldInfoRecord) == 12);
static_assert(sizeof(GroupNameInfoRecord) == 12);
static_assert(sizeof(TextInfoRecord) == interfaceBytes(10, 14));
static_assert(sizeof(FieldObjectRecord) == interfaceBytes(18, 30));
static_assert(sizeof(LineItemRecord) == interfaceBytes(42, 58) &&
              offsetof(LineItemRecord, valueFormat) == interfaceBytes(26, 30) &&
              offsetof(LineItemRecord, left) == interfaceBytes(38, 54));
static_assert(sizeof(TabStopRecord) == 12);
static_assert(sizeof(TextRunRecord) == interfaceBytes(14, 22));
static_assert(sizeof(TextElementRecord) == interfaceBytes(12, 16));
static_assert(sizeof(ParagraphRecord) == interfaceBytes(26, 34) &&
              offsetof(ParagraphRecord, tabStops) == interfaceBytes(22, 26));
static_assert(sizeof(TextRecord) == interfaceBytes(20, 24));
static_assert(sizeof(ValueTextRecord) == interfaceBytes(56, 100) &&
              offsetof(ValueTextRecord, text) == interfaceBytes(26, 46) &&
              offsetof(ValueTextRecord, alignment) == interfaceBytes(30, 54));
static_assert(sizeof(LineRecord) == interfaceBytes(34, 38));
static_assert(sizeof(PictureRecord) == interfaceBytes(24, 28));
static_assert(sizeof(BandRecord) == interfaceBytes(30, 46) && offsetof(BandRecord, pictures) == interfaceBytes(26, 38));
static_assert(sizeof(ExportPositionRecord) == 14);
static_assert(sizeof(ExportRecordPosition) == 14);
static_assert(sizeof(ExportGroupPathRecord) == 8);

} // namespace zentyr
