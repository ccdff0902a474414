/*
 * Decides which condition types a map's formula properties accept: a run of border types, or a
 * list of object format types.
 */
#include "automation/chart/RDMapObjectProxy.h"

#include <algorithm>
#include <iterator>

namespace zentyr {
namespace {

constexpr std::int32_t firstBorderConditionType = 40;
constexpr std::int32_t lastBorderConditionType = 47;
// 66 is left out, so it is refused.
constexpr std::int32_t objectFormatConditionTypes[] = {60, 61, 62, 63, 64, 65, 67, 68};

} // namespace

bool RDMapObjectProxy::acceptsConditionType(std::int32_t type) const
{
    if (type >= firstBorderConditionType && type <= lastBorderConditionType)
        return true;
    return std::ranges::find(objectFormatConditionTypes, type) != std::end(objectFormatConditionTypes);
}

} // namespace zentyr
