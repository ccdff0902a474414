// The records of report objects: the object record of each object of a section, with its object format, border and
// XML tag, and the kind records of the objects that are not fields or text. The conventions of every export record
// (sizes, packing, texts, who owns what) are those of interfaces/ExportRecords.h, which includes this header with the
// other families.
#pragma once

#include <windows.h>

#include "interfaces/InterfaceLayout.h"

#include <cstddef>
#include <cstdint>

namespace zentyr {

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

#pragma pack(push, 1)

struct FontRecord;
struct ObjectRecord;
struct ReportRecord;
struct GridObjectRecord; ///< of cross-tab and OLAP grid objects
struct GridTableRecord;  ///< the cell table of a grid at the current record

struct PlaceholderRecord ///< natural
{
    std::uint16_t size = sizeof(PlaceholderRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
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

#pragma pack(pop)

static_assert(sizeof(PlaceholderRecord) == 8);
static_assert(sizeof(ObjectFormatRecord) == interfaceBytes(80, 132) &&
              offsetof(ObjectFormatRecord, canGrow) == interfaceBytes(42, 62) &&
              offsetof(ObjectFormatRecord, rotation) == interfaceBytes(66, 106) &&
              offsetof(ObjectFormatRecord, lastFormula) == interfaceBytes(76, 124));
static_assert(sizeof(BorderRecord) == interfaceBytes(70, 106) && offsetof(BorderRecord, backgroundColour) == 30);
static_assert(sizeof(XmlAttributeRecord) == interfaceBytes(26, 42));
static_assert(sizeof(XmlTagRecord) == interfaceBytes(22, 30));
static_assert(sizeof(ObjectRecord) == interfaceBytes(52, 72) &&
              offsetof(ObjectRecord, objectKind) == interfaceBytes(22, 30) &&
              offsetof(ObjectRecord, kindRecord) == interfaceBytes(24, 32) &&
              offsetof(ObjectRecord, top) == interfaceBytes(36, 56));
static_assert(sizeof(PointRecord) == 16);
static_assert(sizeof(LineBoxRecord) == interfaceBytes(20, 32));
static_assert(sizeof(SubreportRecord) == interfaceBytes(18, 26) &&
              offsetof(SubreportRecord, font) == interfaceBytes(14, 18));

} // namespace zentyr
