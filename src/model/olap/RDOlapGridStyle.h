// The style of an OLAP grid: the grid base's options, lines and level formats, without the cross-tab's grand totals.
// Its definition holds one count of it.
#pragma once

#include "model/grid/RDGridStyle.h"

namespace zentyr {

class RDOlapGridStyle final : public RDGridStyle
{
    DECLARE_CLASS(RDOlapGridStyle, RDGridStyle)

public:
    RDOlapGridStyle() = default;
};

} // namespace zentyr
