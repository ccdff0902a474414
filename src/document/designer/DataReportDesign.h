// DataReportDesign is what the designer file of a data report says: its class id, its margins, the command it reads
// ("DataMember"), the binding to its companion file, and its sections with their controls. DataReportDesign::parse
// fills it from an open DesignerFileReader; the import of a data report turns it into a report.
//
// Indexes in this file count from 0: "SectionCode2" and "BeginProperty Section2" are the third section's, "ItemType1"
// and "BeginProperty Item1" a section's second control's. A block whose index lies outside its array (or comes before
// its count) is read and dropped.
#pragma once

#include "document/designer/DesignRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

/// The kinds of designer control ("ItemType") that the import converts; the others are passed over.
enum class DataReportControlKind : std::int32_t {
    label = 3,
    textBox = 4,
    line = 5,
    shape = 6,
    image = 7,
    function = 13,
};

struct DataReportControl
{
    std::int32_t kind = 0;
    GUID classId{};
    std::int32_t version = 0;
    std::wstring name;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t backColour = -1;
    std::int32_t backStyle = 0;
    std::int32_t borderColour = 0;
    std::int32_t borderStyle = 0;
    std::int32_t foreColour = 0;
    bool canGrow = false;
    bool visible = true;
    std::wstring dataMember;
    std::wstring dataField;
    DesignFont font;
    DesignDataFormat dataFormat;
    std::int32_t alignment = 0;
    bool rightToLeft = false;
    std::wstring caption;
    std::int32_t functionType = 0;
    DesignFileBinding picture;
    std::int32_t pictureAlignment = 8;
    std::int32_t sizeMode = 0;
    std::int32_t shape = 0;
    std::int32_t slant = 0;

    void parse(DesignerFileReader& reader);
};

struct DataReportSection
{
    std::int32_t sectionCode = 0;
    GUID classId{};
    std::int32_t version = 0;
    std::wstring name;
    std::int32_t height = 0;
    std::int32_t controlCount = 0;
    /// Empty when the count made no array.
    std::vector<DataReportControl> controls;

    void parse(DesignerFileReader& reader);
};

struct DataReportDesign
{
    GUID classId{};
    std::wstring name;
    DesignFileBinding binding;
    std::wstring caption;
    std::int32_t clientHeight = 8700;
    std::int32_t clientLeft = 1560;
    std::int32_t clientTop = 1170;
    std::int32_t clientWidth = 6765;
    std::int16_t startUpPosition = 0;
    std::int32_t extentX = 0;
    std::int32_t extentY = 0;
    std::int32_t version = 0;
    std::int32_t designerVersion = 0;
    std::int32_t reportWidth = 7500;
    DesignFont font;
    std::int32_t gridX = 10;
    std::int32_t gridY = 10;
    std::int32_t topMargin = 0;
    std::int32_t leftMargin = 0;
    std::int32_t bottomMargin = 0;
    std::int32_t rightMargin = 0;
    std::wstring dataMember;
    std::int32_t sectionCount = 0;
    /// Empty when the count made no array.
    std::vector<DataReportSection> sections;
    DesignModuleAttributes attributes;

    /// Fills the record from the reader (open, before its first line), to the line "End" or the end of the file.
    void parse(DesignerFileReader& reader);
};

/// The class id that the Begin line of a data report's designer file carries.
inline constexpr GUID dataReportDesignerClassId = {
    0x78E93846, 0x85FD, 0x11D0, {0x84, 0x87, 0x00, 0xA0, 0xC9, 0x0D, 0xC8, 0xA9}};

} // namespace zentyr
