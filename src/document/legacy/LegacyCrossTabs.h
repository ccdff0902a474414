// LegacyCrossTabs converts the cross-tab of a report of version 4 and earlier. Such a report keeps its cross-tab
// where a section record would be (record 4141, LegacyDrawingRecords.h): the grid is made in a scratch section of the
// report footer that no area lists, and is moved into a section of its own once all sections are read, as the first
// section of the last group's footer, or of the report footer when there are no groups. While it is being read,
// summaries that name no group are the grid's (RDLegacyReportReader::readFieldReference). The report's charts show
// the grid's first summary once it is in its section (LegacyCharts.h).
//
// The oldest edition of the record holds the grid as the old program drew it: a section record of the details, then
// cells of field objects (a summary in each cell, the groups' values beside them, text objects for the headings),
// then the groups. The converter reads the field objects into the scratch section behind the grid and hands their
// looks to the cells, headings and group fields of the grid that the groups make.
//
// The section converter owns one for a load, and reads the sections and field objects for it:
//
//     LegacyCrossTabs crossTabs(reader, definition, sections);
//     RETURN_IF_ERROR(crossTabs.read(file));                // at the place of a section record
//     ...
//     RETURN_IF_ERROR(crossTabs.finish());                  // after the saved records, before the page areas show
#pragma once

#include "document/legacy/LegacySectionRecords.h"
#include "support/Status.h"

#include <memory>
#include <vector>

namespace zentyr {

class CSTLVFile;
class RDCrossTabObject;
class RDLegacyReportReader;
class RDReportObject;
class RDReportDefinition;
class RDSection;

/// What the section converter reads for a grid.
class LegacyGridSections
{
public:
    /// Gives a section the options of a section record, the way a section (not its area) takes them.
    virtual void applySectionOptions(RDSection& section, const LegacySectionRecord& record) const = 0;
    /// The section record that follows a grid held in cells, with its lines and graphic objects.
    virtual Status readSection(CSTLVFile& file) = 0;
    /// A field object of a cell, into the section; the first of a row starts the line's measures again.
    virtual Status readCellObject(CSTLVFile& file, RDSection& section, bool firstOfRow, RDReportObject*& object) = 0;

protected:
    ~LegacyGridSections() = default;
};

class LegacyCrossTabs
{
public:
    LegacyCrossTabs(RDLegacyReportReader& reader, RDReportDefinition& definition, LegacyGridSections& sections);
    ~LegacyCrossTabs();

    /// Record 4141 and what follows it.
    Status read(CSTLVFile& file);
    /// The grid being converted; null when there is none.
    RDCrossTabObject* crossTab() const;
    /// From record 4141 to the end of the sections: the details sections read meanwhile are the grid's.
    bool converting() const { return m_scratch != nullptr; }
    /// Moves the grid into its own section and lets the scratch section go; nothing when there is no grid.
    Status finish();

private:
    Status readFieldAxes(CSTLVFile& file, RDCrossTabObject& grid, std::uint16_t columns, std::uint16_t rows);
    /// The oldest edition: cells, groups, and the looks of the cells' objects.
    Status convertLegacyCrossTab(CSTLVFile& file, RDCrossTabObject& grid, std::uint16_t columns, std::uint16_t rows);
    Status readCells(CSTLVFile& file);
    Status readGroups(CSTLVFile& file, RDCrossTabObject& grid, std::uint16_t count, bool rows);
    /// The objects read into the scratch section from the cells, behind the grid.
    std::vector<RDReportObject*> cellObjects() const;
    Status takeSummary(RDCrossTabObject& grid) const;
    Status takeCellFormats(RDCrossTabObject& grid) const;
    Status takeHeaderTexts(RDCrossTabObject& grid) const;
    Status takeGroupFields(RDCrossTabObject& grid) const;
    /// The scratch section stands for the first details section, which is hidden.
    void takeDetailsPlace(const RDCrossTabObject& grid);
    /// The first section of the last group's footer, or of the report footer.
    Status addGridSection(RDSection*& section);
    void takeVisibility(RDSection& section) const;
    /// The converted charts show the grid's first summary in place of their groups'.
    void bindCharts(RDCrossTabObject& grid) const;

    RDLegacyReportReader& m_reader;
    RDReportDefinition& m_definition;
    LegacyGridSections& m_sections;
    std::unique_ptr<RDSection> m_scratch;
};

} // namespace zentyr
