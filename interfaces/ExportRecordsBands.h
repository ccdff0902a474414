// The band layout of modules below interface version 0x0500, which know no area pairs, sections or objects: each
// band is cut into lines of one height each holding line items, with its pictures beside them. The conventions of every
// export record (sizes, packing, texts, who owns what) are those of interfaces/ExportRecords.h, which includes this
// header with the other families.
#pragma once

#include "interfaces/InterfaceLayout.h"

#include <cstddef>
#include <cstdint>

namespace zentyr {

/// PictureRecord::pictureKind.
enum class ExportPictureKind : std::uint16_t { ole = 0, chart = 1, blobField = 2, map = 3 };

#pragma pack(push, 1)

struct BorderRecord;
struct FieldRecord;
struct FontRecord;
struct PlaceholderRecord;
struct SectionFormatRecord;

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

#pragma pack(pop)

static_assert(sizeof(LineItemRecord) == interfaceBytes(42, 58) &&
              offsetof(LineItemRecord, valueFormat) == interfaceBytes(26, 30) &&
              offsetof(LineItemRecord, left) == interfaceBytes(38, 54));
static_assert(sizeof(LineRecord) == interfaceBytes(34, 38));
static_assert(sizeof(PictureRecord) == interfaceBytes(24, 28));
static_assert(sizeof(BandRecord) == interfaceBytes(30, 46) && offsetof(BandRecord, pictures) == interfaceBytes(26, 38));

} // namespace zentyr
