// The records of the report and its layout for modules of interface version 0x0500 and later: the report record at
// the root of the export model, one area-pair record for each area that has sections, and the sections with their
// formats, groups and sorts. The conventions of every export record (sizes, packing, texts, who owns what) are those of
// interfaces/ExportRecords.h, which includes this header with the other families.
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

#pragma pack(push, 1)

struct BandRecord;
struct FieldRecord;
struct GridObjectRecord;
struct ObjectRecord;
struct XmlTagRecord;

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

#pragma pack(pop)

static_assert(sizeof(SectionFormatRecord) == interfaceBytes(86, 126) &&
              offsetof(SectionFormatRecord, backgroundColour) == 42);
static_assert(sizeof(SectionRecord) == interfaceBytes(22, 34) &&
              offsetof(SectionRecord, objects) == interfaceBytes(14, 18));
static_assert(sizeof(GroupRecord) == interfaceBytes(24, 28));
static_assert(sizeof(DetailRecord) == interfaceBytes(38, 42) && offsetof(DetailRecord, grid) == 34);
static_assert(sizeof(AreaRecord) == interfaceBytes(12, 16));
static_assert(sizeof(AreaPairRecord) == interfaceBytes(30, 50) &&
              offsetof(AreaPairRecord, sections) == interfaceBytes(18, 26));
static_assert(sizeof(ReportLayoutRecord) == interfaceBytes(24, 32));
static_assert(sizeof(SortRecord) == interfaceBytes(12, 16));
static_assert(sizeof(ReportRecord) == interfaceBytes(128, 204) &&
              offsetof(ReportRecord, devMode) == interfaceBytes(32, 56) &&
              offsetof(ReportRecord, bands) == interfaceBytes(48, 76) &&
              offsetof(ReportRecord, areaPairCount) == interfaceBytes(72, 120) &&
              offsetof(ReportRecord, fileVersion) == interfaceBytes(82, 138) &&
              offsetof(ReportRecord, option114) == interfaceBytes(114, 182) &&
              offsetof(ReportRecord, temporaryFolder) == interfaceBytes(124, 196));

} // namespace zentyr
