// The layout records of a report of version 4 and earlier, read into plain values by their editions: a section, a
// line of a section, the border of a field object and a font. The reader (RDLegacyReportReader.h) makes sections,
// text objects and field objects of them.
//
//     4098 section  0 lines  2 kind  4 visible  6 new page before  8 new page after  10 keep together
//                   12 each line a section (also suppress if blank)  14 reset page number after
//                   16 print at bottom of page  18 graphic objects                 read up to 20 bytes
//     4099 line     0 text runs  2 field objects  4 height in twips  6 baseline offset   editions: 4 or 8
//     4119 border   0 left  2 right  4 top  6 bottom (0 none, 1 single, 2 double)  8 tight horizontal
//                   12 drop shadow  14 border colour  18 background colour           exactly 22 bytes
//     4106 font     0 face (32 bytes)  32 first attribute  34 second attribute  38 size in points
//                   40 style bits  41 last attribute                            at least 43 bytes
#pragma once

#include "document/FileVersion.h"
#include "support/Status.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zentyr {

class CSTLVFile;

enum class LegacySectionTag : std::uint16_t {
    section = 0x1002,
    line = 0x1003,
    textRun = 0x1004,
    characters = 0x1005,
    objectFormat = 0x1006,
    font = 0x100A,
    tab = 0x1013,
    border = 0x1017,
    colour = 0x102A,
};

enum class LegacySectionKind : std::uint16_t {
    reportHeader = 1000,
    pageHeader = 2000,
    groupHeader = 3000,
    details = 4000,
    groupFooter = 5000,
    grandTotals = 6000,
    pageFooter = 7000,
    summary = 8000,
};

struct LegacySectionRecord
{
    std::uint16_t lineCount = 0;
    LegacySectionKind kind = LegacySectionKind::details;
    std::uint16_t visible = 0;
    std::uint16_t newPageBefore = 0;
    std::uint16_t newPageAfter = 0;
    std::uint16_t keepTogether = 0;
    /// Also the option to suppress the section when it is blank.
    std::uint16_t eachLineASection = 0;
    std::uint16_t resetPageNumberAfter = 0;
    std::uint16_t printAtBottomOfPage = 0;
    std::uint16_t graphicObjectCount = 0;
};

struct LegacyLineRecord
{
    std::uint16_t textRunCount = 0;
    std::uint16_t fieldObjectCount = 0;
    /// 0 or less: the height comes from the fonts.
    std::int16_t height = 0;
    std::int16_t baselineOffset = 0;
};

enum class LegacyLineStyle : std::uint16_t { none = 0, single = 1, doubled = 2 };

struct LegacyBorderRecord
{
    LegacyLineStyle left = LegacyLineStyle::none;
    LegacyLineStyle right = LegacyLineStyle::none;
    LegacyLineStyle top = LegacyLineStyle::none;
    LegacyLineStyle bottom = LegacyLineStyle::none;
    std::uint16_t tightHorizontal = 0;
    std::uint16_t dropShadow = 0;
    std::uint32_t borderColour = 0;
    /// -1: no background.
    std::int32_t backgroundColour = 0;
};

struct LegacyFontRecord
{
    std::wstring face;
    std::uint16_t firstAttribute = 0;
    /// Values above 2 are read as 0.
    std::uint16_t secondAttribute = 0;
    /// In twips: the record's points times 20.
    std::int32_t sizeTwips = 0;
    /// Bits 0, 1 and 2 of the style byte, which the font cache takes as three flags in this order.
    std::array<bool, 3> styleFlags{};
    std::uint16_t lastAttribute = 0;
};

/// "Invalid TLV record." for a kind that no section has.
Status readLegacySectionRecord(CSTLVFile& file, LegacySectionRecord& section);
Status readLegacyLineRecord(CSTLVFile& file, LegacyLineRecord& line);
/// Files older than 2.0 stored "no background" as white.
Status readLegacyBorderRecord(CSTLVFile& file, FileVersion version, LegacyBorderRecord& border);
Status readLegacyFontRecord(CSTLVFile& file, LegacyFontRecord& font);

/// The next record's tag, or none at the end of the records: optional records end quietly there.
Status peekLegacyTag(CSTLVFile& file, std::optional<std::uint16_t>& tag);

} // namespace zentyr
