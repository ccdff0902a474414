// DSPageRequest names one view of a report for a page request of the print and export job: the drill-down path of
// the view and, for a view that was drilled into from another page, where that happened. The automation layer builds
// it from a page generator or a view text; the job reads it for the length of one call.
#pragma once

#include "records/GroupPath.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

struct DSPageRequest
{
    /// A drill-down point that was not given.
    static constexpr std::int32_t unsetOffset = INT32_MIN;

    std::vector<std::int32_t> groupPath; ///< GroupPath(groupPath) keeps the first GroupPath::maxLevels
    std::wstring groupName;
    std::uint16_t drillDownLevel = 1;
    std::wstring reportName;
    std::int32_t containingPageNumber = 0; ///< 0 or less: none
    std::vector<std::int32_t> containingGroupPath;
    std::wstring containingGroupName;
    std::int32_t xOffset = 0;
    std::int32_t yOffset = 0;

    /// A view of what stands at a point of another view's page: a subreport, named, with that page and both offsets.
    /// A group drilled into keeps where the drill was, but is a view of the same report.
    bool isDrilledView() const
    {
        return !reportName.empty() && containingPageNumber > 0 && xOffset != unsetOffset && yOffset != unsetOffset;
    }
};

} // namespace zentyr
