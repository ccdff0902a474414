// LegacyCharts converts a chart of a report of version 4 and earlier, which follows its placement among the graphic
// objects of a section record (LegacyGraphicObjects.h):
//
//     4154 chart      the size of the graph file unpacked, one group dimension or two, the chart type, the kind of
//                     data and two limits of the data axis (LegacyDrawingRecords.h)
//     a field reference   the summary that the chart shows; one that fails to read leaves the chart without it
//     4156 ...        the chart library's graph file, imploded, in records of that tag
//     4155            eight NUL-ended 8-bit texts: title, subtitle, footnote, series title, group title, group title,
//                     data title, series title (where two name one title, the later one is kept)
//
// A chart becomes a chart object of the report's groups at its place: its conditions are taken from the groups once
// the whole report is read (RDLegacyReportReader), and a chart of a report with a cross-tab takes the cross-tab's
// values instead (LegacyCrossTabs::finish). A graph file that does not load leaves the chart with the template of
// its kind, which is what a damaged graph of a later file gets too.
#pragma once

#include "support/Status.h"

#include <memory>

namespace zentyr {

class CSTLVFile;
class RDLegacyReportReader;
class RDReportDefinition;
class RDReportObject;
class RDSection;

/// The chart whose record comes next, made in the section and entered in the reader's list of converted charts.
/// Without the chart library Status::notSupported; a chart type that no kind has, or titles that do not follow,
/// "Invalid TLV record.".
Status convertLegacyChart(CSTLVFile& file, RDLegacyReportReader& reader, RDReportDefinition& definition,
                          RDSection& section, std::unique_ptr<RDReportObject>& object);

} // namespace zentyr
