// SheetLayout decides, once at the start of a job, where each object of the report goes in the sheet: its column, the
// columns that it spans, and the row of its section that it stands in. It reads only the report's model, never a
// record's values.
//
// The columns are a grid of left edges. With column alignment, every area's objects give edges (the page header and
// footer's too, unless the options chop them), so that an object stands in the column of its own left edge; without
// it, the area that the options name (the details unless another is named, a group's area by its group number) gives
// the edges, and an object of another area goes into the column whose edge is nearest on its left. Two objects of one
// row never share a cell: the later takes the next free column. With relative positions kept, the objects of a section
// that stand one below the other go into rows one below the other; else a section is one row.
//
// A section's pictures, charts and maps stand at the column of their left edges, from the section's first row. The
// tabular and data-only forms have one column a field instead: those of the group headers, outermost first (not
// in the data-only form), then those of the details, each from left to right.
#pragma once

#include "companions/export/xls/ExcelFormats.h"
#include "companions/export/xls/ExcelSettings.h"
#include "interfaces/ExportRecords.h"

#include <cstdint>
#include <vector>

namespace zentyr {

struct PlannedCell
{
    const ObjectRecord* object = nullptr;
    std::uint16_t column = 0;
    /// The last column that the object's width reaches; its own column when it reaches no other.
    std::uint16_t lastColumn = 0;
    /// A picture's distance from its column's left edge, in twips.
    std::int32_t inset = 0;
};

struct PlannedLine
{
    std::vector<PlannedCell> cells;
};

struct PlannedSection
{
    const SectionRecord* section = nullptr;
    std::vector<PlannedLine> lines;
    /// The section's pictures, charts and maps, each at the column of its left edge.
    std::vector<PlannedCell> pictures;
};

struct PlannedArea
{
    const AreaPairRecord* area = nullptr;
    std::vector<PlannedSection> sections;
};

class SheetLayout
{
public:
    SheetLayout(const ReportRecord& report, const ExcelSettings& settings, SheetForm form);

    /// The plan of an area of the report form; null for an area that the report does not hold.
    const PlannedArea* area(const AreaPairRecord& area) const;
    /// The columns of the tabular and data-only forms, in order; `area` says which area each comes from.
    struct TableColumn
    {
        const ObjectRecord* object = nullptr;
        const AreaPairRecord* area = nullptr;
    };
    const std::vector<TableColumn>& tableColumns() const { return m_tableColumns; }

    /// The width of each column, in 1/256 of a character.
    std::vector<std::uint16_t> columnWidths(const ExcelSettings& settings) const;
    /// Whether the report needs more columns than a sheet holds.
    bool overflows() const { return m_overflows; }

    /// Twips in a character of the sheet's default font, for the widths of columns.
    static constexpr double twipsPerCharacter = 114.0;

private:
    void planReportForm(const ReportRecord& report, const ExcelSettings& settings);
    void planTable(const ReportRecord& report, SheetForm form);
    std::uint16_t columnAt(std::int32_t left) const;
    PlannedCell pictureCell(const ObjectRecord& object) const;

    std::vector<std::int32_t> m_edges;
    /// The rightmost edge of the objects that start in each column, for the width of the last.
    std::vector<std::int32_t> m_rightEdges;
    std::vector<PlannedArea> m_areas;
    std::vector<TableColumn> m_tableColumns;
    std::vector<std::int32_t> m_tableWidths;
    bool m_overflows = false;
};

/// Whether an object gives a cell: a field or a text that the report does not always suppress.
bool givesCell(const ObjectRecord& object);
/// Whether an object gives a picture: a picture field, an OLE object, a chart or a map not always suppressed.
bool givesPicture(const ObjectRecord& object);

} // namespace zentyr
