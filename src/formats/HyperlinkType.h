// What an object's hyperlink leads to.
#pragma once

#include <cstdint>

namespace zentyr {

/// The values are stored in report files; those up to reportObject are also the type library's.
enum class HyperlinkType : std::int32_t {
    website = 0,
    email = 1,
    file = 2,
    reportFile = 3,
    websiteFieldValue = 4,
    emailFieldValue = 5,
    none = 6,
    drillDown = 7,
    reportObject = 8,
    mixed = 9, ///< The objects that are being edited together disagree.
    reportObjectDisabled = 10,
    reportObjectAbsolute = 11,
    reportObjectRelative = 12,
};

constexpr bool isReportPartHyperlink(HyperlinkType type)
{
    return type >= HyperlinkType::drillDown && type <= HyperlinkType::reportObjectRelative &&
           type != HyperlinkType::mixed;
}

} // namespace zentyr
