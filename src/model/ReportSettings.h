// The stored values of a report that can be read and set freely: changing one has no effect but the change itself.
// The definition holds them.
#pragma once

#include "model/RDReportKindLayout.h"

#include <cstdint>
#include <string>

namespace zentyr {

enum class ReportFormatStyle : std::int32_t {
    standard = 0,
    leadingBreak = 1,
    trailingBreak = 2,
    table = 3,
    dropTable = 4,
    executiveLeadingBreak = 5,
    executiveTrailingBreak = 6,
    shading = 7,
    redBlueBorder = 8,
    maroonTealBox = 9,
};

/// Which expert made the report. Files hold other codes too, which nothing tells apart.
enum class DataSourceKind : std::int32_t { standard = 0, olap = 16 };

/// How the XML export names the elements of a report.
struct XmlSettings
{
    /// 0 gives fixed names such as "FormattedSection"; any other scheme derives them from the report's own names.
    std::uint16_t namingScheme = 0;
    std::uint16_t value = 0;
    std::int32_t number = 0;
    std::wstring text;

    bool usesDisplayNames() const { return namingScheme != 0; }
    bool operator==(const XmlSettings&) const = default;
};

struct ReportSettings
{
    ReportKind reportKind = ReportKind::columnar;
    RDReportKindLayout kindLayout;
    ReportFormatStyle reportFormatStyle = ReportFormatStyle::standard;
    DataSourceKind dataSourceKind = DataSourceKind::standard;
    /// From 2 to 9, the number of printer pages that a logical page is wide; any other value counts as 1.
    std::uint16_t pagesAcross = 1;
    /// A change of printer keeps the printable width and height, and adjusts the margins.
    bool marginsFollowPrinter = false;

    bool alwaysSortLocally = false;
    bool displayAlertsOnRefresh = true;
    bool retainImageColourDepth = false;
    bool readOnly = false; ///< Locks the design. It is not stored.
    bool use70TextCompatibility = false;
    std::uint32_t fontSizePercent = 100;
    /// Until the database has been verified.
    bool convertedFromOldFormat = false;
    XmlSettings xml;

    // Kept for the file's sake; nothing acts on them.
    std::uint16_t optionWord2 = 1;
    std::uint16_t optionWord9 = 0;

    bool operator==(const ReportSettings&) const = default;
};

} // namespace zentyr
