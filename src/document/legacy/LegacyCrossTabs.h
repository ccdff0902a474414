// LegacyCrossTabs converts the cross-tab of a report of version 4 and earlier. Such a report keeps its cross-tab
// where a section record would be (record 4141, LegacyDrawingRecords.h): the grid is made in a scratch section of the
// report footer that no area lists, and is moved into a section of its own once all sections are read, as the first
// section of the last group's footer, or of the report footer when there are no groups. While it is being read,
// summaries that name no group are the grid's (RDLegacyReportReader::readFieldReference).
//
// The section converter owns one for a load:
//
//     LegacyCrossTabs crossTabs(reader, definition);
//     RETURN_IF_ERROR(crossTabs.read(file, applyOptions));   // at the place of a section record
//     ...
//     RETURN_IF_ERROR(crossTabs.finish());                  // after the saved records, before the page areas show
#pragma once

#include "document/legacy/LegacySectionRecords.h"
#include "support/Status.h"

#include <functional>
#include <memory>

namespace zentyr {

class CSTLVFile;
class RDCrossTabObject;
class RDLegacyReportReader;
class RDReportDefinition;
class RDSection;

class LegacyCrossTabs
{
public:
    /// Gives a section the options of a section record, the way a section (not its area) takes them.
    using ApplyOptions = std::function<void(RDSection&, const LegacySectionRecord&)>;

    LegacyCrossTabs(RDLegacyReportReader& reader, RDReportDefinition& definition);
    ~LegacyCrossTabs();

    /// Record 4141 and what follows it.
    Status read(CSTLVFile& file, const ApplyOptions& applyOptions);
    /// The grid being converted; null when there is none.
    RDCrossTabObject* crossTab() const;
    /// Moves the grid into its own section and lets the scratch section go; nothing when there is no grid.
    Status finish();

private:
    Status readFieldAxes(CSTLVFile& file, RDCrossTabObject& grid, std::uint16_t columns, std::uint16_t rows);
    /// The first section of the last group's footer, or of the report footer.
    RDSection& addGridSection();
    void takeVisibility(RDSection& section) const;

    RDLegacyReportReader& m_reader;
    RDReportDefinition& m_definition;
    std::unique_ptr<RDSection> m_scratch;
};

} // namespace zentyr
