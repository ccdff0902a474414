// The band layout of the export model for format modules of interface versions below 0x0500, which know no area
// pairs, sections or objects: each area that has sections becomes a band, whose exported sections are cut into text
// lines of one height each holding the field and text objects, with the blob, OLE, chart and map objects listed as
// pictures. Such a module names a band to the engine's beginSections, which enters the band's sections.
//
// The layout also chooses the one cross-tab or OLAP grid that such a module may see.
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportModelRecords.h"

#include <vector>

namespace zentyr {

class ExportSectionFilter;
class RDAreaPair;
class RDReportDefinition;
struct ExportContext;

/// Sets the context's first grid object: the first grid in the group footers, then the report footers, page
/// footers, page headers, report headers and group headers; never one in the details.
void chooseGridObject(const RDReportDefinition& report, ExportContext& context);

/// The band of the header area (`header`) or the footer area of `pair`. `groupCount` is the report's.
ExportBuildResult buildBandRecord(BandRecordData*& band, const RDReportDefinition& report,
                                  const ExportSectionFilter* filter, const RDAreaPair& pair, bool header,
                                  ExportContext& context);
/// The page header (0) or page footer (1) band that a subreport adds: no sections, lines or pictures.
ExportBuildResult buildSubreportBandRecord(BandRecordData*& band, int which);
void freeBandRecord(BandRecord* band);

/// The bands of a whole report, in the order of its area pairs.
ExportBuildResult buildBandRecords(std::vector<BandRecordData*>& bands, const RDReportDefinition& report,
                                   const ExportSectionFilter* filter, bool subreport, ExportContext& context);

/// The merged section format of a band: empty when `empty` is set or `sections` is empty.
ExportBuildResult buildBandSectionFormatRecord(SectionFormatRecordData*& record,
                                               const std::vector<RDSection*>& sections, bool empty,
                                               ExportContext& context);

// The layout of one section, exposed for its rules: field and text objects given by their left, top (with the
// band's offset) and height; every other object by -1 in all three.

struct BandLayoutObject
{
    bool lineObject = false; ///< a field or text object, which goes into lines
    std::int32_t left = -1;
    std::int32_t top = -1;
    std::int32_t height = -1;
    bool picture = false; ///< a blob, OLE, chart or map object
};

struct BandSectionLines
{
    std::int32_t lineHeight = 0;
    std::int32_t lineCount = 0;
};

/// The line height and count of a section of `height` twips holding `objects`.
BandSectionLines bandSectionLines(std::int32_t height, const std::vector<BandLayoutObject>& objects);
/// Each field or text object's anchor: the top of the first leader (by top) whose extent overlaps its own; -1 when
/// none does. Other objects get -1.
std::vector<std::int32_t> assignLineAnchors(const std::vector<BandLayoutObject>& objects);
/// The objects (indexes, in object order) that go into the line ending at `bottom`, marking them `placed`.
std::vector<std::size_t> chooseLineObjects(const std::vector<BandLayoutObject>& objects,
                                           const std::vector<std::int32_t>& anchors, std::vector<bool>& placed,
                                           std::int32_t bottom, std::int32_t lineHeight);

} // namespace zentyr
