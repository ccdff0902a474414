// The stored forms of a chart style: record 289 in report files, and the archive form of copies and snapshots.
// Both go item by item over the style's ChartLook, in an order that older files fix; the graph travels in a chart
// stream of the document (record) or as a compressed copy inside the archive.
#pragma once

#include "support/Status.h"

namespace zentyr {

class CSArchive;
class CSRecordStream;
class RDChartStyle;

class ChartStyleRecord
{
public:
    static Status write(CSRecordStream& stream, const RDChartStyle& style);
    /// With record 289 of the style open.
    static Status read(CSRecordStream& stream, RDChartStyle& style);
    static Status store(CSArchive& archive, const RDChartStyle& style);
    static Status load(CSArchive& archive, RDChartStyle& style);
};

} // namespace zentyr
