/*
 * Turns the report's model into a plan of columns and rows. The constructor runs one of two plans:
 * planReportForm merges the left edges of objects into a grid and then places each section's
 * objects against it, while planTable lists fields as columns and builds no grid. The grid must be
 * whole before the first object is placed, because columnAt searches it and a cell's span is
 * measured along it. Both plans leave out cells or columns past the sheet's limit and raise the
 * flag that overflows() reports. The plans keep pointers into the report's records, so the report
 * must outlive them.
 */
#include "companions/export/xls/SheetLayout.h"

#include "companions/export/common/RecordFormatJob.h"
#include "companions/export/xls/Workbook.h"

#include <algorithm>

namespace zentyr {
namespace {

/// Edges closer than this are one: objects that a user lined up by eye stand in one column.
constexpr std::int32_t edgeTolerance = 30;
/// The narrowest and widest column, in characters.
constexpr double narrowestColumn = 1.0;
constexpr double widestColumn = 255.0;

bool isPageArea(const AreaPairRecord& area)
{
    const auto kind = static_cast<ExportBandKind>(area.bandKind);
    return kind == ExportBandKind::pageHeader || kind == ExportBandKind::pageFooter;
}

// Signed, because edges are subtracted from it and the difference may fall below zero.
std::int32_t leftOf(const ObjectRecord& object)
{
    return static_cast<std::int32_t>(object.left);
}

std::int32_t rightOf(const ObjectRecord& object)
{
    return static_cast<std::int32_t>(object.left + object.width);
}

/// The objects of a section that give cells, from left to right.
std::vector<const ObjectRecord*> cellObjects(const SectionRecord& section)
{
    std::vector<const ObjectRecord*> objects;
    // A section that never shows gives no edges, cells or columns, whatever its objects are.
    if (RecordFormatJob::isAlwaysSuppressed(section.sectionFormat))
        return objects;
    for (std::uint16_t index = 0; section.objects && index < section.objectCount; ++index)
        if (const ObjectRecord* object = section.objects[index]; object && givesCell(*object))
            objects.push_back(object);
    // Stable, so objects with the same left edge keep the report's order. This order decides the
    // order of the columns in the tables.
    std::ranges::stable_sort(objects, {}, [](const ObjectRecord* object) { return object->left; });
    return objects;
}

/// Whether an area of the report is the one that the options name.
bool isNamedArea(const AreaPairRecord& area, const ExcelSettings& settings)
{
    const auto kind = static_cast<ExportBandKind>(area.bandKind);
    // Called only once the band kind has matched a group's, since groupOrDetail is read as a
    // GroupRecord here. A missing record counts as group 0.
    const auto groupNumber = [&area] {
        const auto* group = static_cast<const GroupRecord*>(area.groupOrDetail);
        return group ? group->groupNumber : 0;
    };
    switch (settings.areaKind) {
    case ExcelAreaKind::reportHeader: return kind == ExportBandKind::reportHeader;
    case ExcelAreaKind::pageHeader: return kind == ExportBandKind::pageHeader;
    case ExcelAreaKind::groupHeader:
        return kind == ExportBandKind::groupHeader && groupNumber() == settings.areaGroupNumber;
    case ExcelAreaKind::details: return kind == ExportBandKind::details;
    case ExcelAreaKind::groupFooter:
        return kind == ExportBandKind::groupFooter && groupNumber() == settings.areaGroupNumber;
    case ExcelAreaKind::pageFooter: return kind == ExportBandKind::pageFooter;
    // Two band kinds count as the report's footer, so naming it takes the edges of both.
    case ExcelAreaKind::reportFooter:
        return kind == ExportBandKind::reportFooter || kind == ExportBandKind::firstReportFooter;
    }
    // A kind outside the list names no area; planReportForm then falls back to the details.
    return false;
}

// Missing entries are left out here, so callers use each pointer unchecked. The order is the
// report's own.
std::vector<const AreaPairRecord*> areasOf(const ReportRecord& report)
{
    std::vector<const AreaPairRecord*> areas;
    for (std::uint16_t index = 0; report.areaPairs && index < report.areaPairCount; ++index)
        if (report.areaPairs[index])
            areas.push_back(report.areaPairs[index]);
    return areas;
}

} // namespace

bool givesCell(const ObjectRecord& object)
{
    const auto kind = static_cast<ExportObjectKind>(object.objectKind);
    return (kind == ExportObjectKind::field || kind == ExportObjectKind::text) && object.kindRecord &&
           !RecordFormatJob::isAlwaysSuppressed(object);
}

bool givesPicture(const ObjectRecord& object)
{
    switch (static_cast<ExportObjectKind>(object.objectKind)) {
    case ExportObjectKind::blobField:
    case ExportObjectKind::ole:
    case ExportObjectKind::chart:
    case ExportObjectKind::map: return !RecordFormatJob::isAlwaysSuppressed(object);
    default: return false;
    }
}

// Only one plan runs, and it fills only its own members: m_edges, m_rightEdges and m_areas, or
// m_tableColumns and m_tableWidths. columnWidths tells the two apart by whether there are table
// columns.
SheetLayout::SheetLayout(const ReportRecord& report, const ExcelSettings& settings, SheetForm form)
{
    if (form == SheetForm::report && !settings.tabular)
        planReportForm(report, settings);
    else
        planTable(report, form);
}

// Needs m_edges sorted. With edges 0, 1000 and 2400, a left of 980 searches for 1010 and gives
// column 1, while 960 searches for 990 and gives column 0.
std::uint16_t SheetLayout::columnAt(std::int32_t left) const
{
    // The last edge at or before the object's left edge; the first column for an object left of every edge.
    const auto after = std::upper_bound(m_edges.begin(), m_edges.end(), left + edgeTolerance);
    return static_cast<std::uint16_t>(after == m_edges.begin() ? 0 : after - m_edges.begin() - 1);
}

// The inset never falls below zero: an object at 980 that the tolerance puts at the edge 1000 gets
// 0, one at 1300 gets 300. A picture does not mark its column as taken, so it may share it with a
// cell.
PlannedCell SheetLayout::pictureCell(const ObjectRecord& object) const
{
    const std::uint16_t column = columnAt(leftOf(object));
    return {&object, column, column, std::max(0, leftOf(object) - m_edges[column])};
}

// Goes over the areas first to gather and merge edges, then to place objects. An area always
// suppressed gives no edges but still gets a plan, so area() finds it.
void SheetLayout::planReportForm(const ReportRecord& report, const ExcelSettings& settings)
{
    const std::vector<const AreaPairRecord*> areas = areasOf(report);
    // The edges: of every area with column alignment, else of the named area; the details, then every area, when
    // that gives none.
    const auto gather = [&](auto&& takes) {
        std::vector<std::int32_t> edges;
        for (const AreaPairRecord* area : areas)
            if (takes(*area) && !RecordFormatJob::isAlwaysSuppressed(area->areaFormat))
                for (std::uint16_t index = 0; area->sections && index < area->sectionCount; ++index)
                    if (area->sections[index])
                        for (const ObjectRecord* object : cellObjects(*area->sections[index]))
                            edges.push_back(leftOf(*object));
        return edges;
    };
    // Chopping concerns edges alone: a page header left out here is still planned, against the
    // edges of the others. A named area is gathered without this test.
    const auto chopped = [&settings](const AreaPairRecord& area) {
        return !(settings.chopPageHeader && isPageArea(area));
    };
    std::vector<std::int32_t> edges =
        settings.columnAlignment ? gather(chopped)
                                 : gather([&](const AreaPairRecord& area) { return isNamedArea(area, settings); });
    if (edges.empty())
        edges = gather([](const AreaPairRecord& area) {
            return area.bandKind == static_cast<std::uint16_t>(ExportBandKind::details);
        });
    if (edges.empty())
        edges = gather(chopped);
    std::ranges::sort(edges);
    // Each edge is compared with the last one kept, not with its neighbour, so a chain of close
    // edges does not shrink to one. Sorted edges 0, 20, 45 and 1000 give 0, 45 and 1000: 20 lies
    // within 30 of 0, 45 does not.
    for (const std::int32_t edge : edges)
        if (m_edges.empty() || edge - m_edges.back() > edgeTolerance)
            m_edges.push_back(edge);
    // pictureCell reads the grid at the column that columnAt gives, so even a report without cells
    // needs one edge.
    if (m_edges.empty())
        m_edges.push_back(0);
    m_rightEdges.assign(m_edges.size(), 0);

    for (const AreaPairRecord* area : areas) {
        // The reference holds only until the next emplace_back on m_areas, so it must not be kept
        // past this pass of the loop.
        PlannedArea& planned = m_areas.emplace_back();
        planned.area = area;
        for (std::uint16_t index = 0; area->sections && index < area->sectionCount; ++index) {
            const SectionRecord* section = area->sections[index];
            if (!section)
                continue;
            // A section always suppressed still gets an entry, without lines or pictures. A
            // missing one gets none, so an index here need not match the report's; the section
            // pointer tells which it is.
            PlannedSection& plannedSection = planned.sections.emplace_back();
            plannedSection.section = section;
            for (std::uint16_t object = 0; section->objects && object < section->objectCount; ++object)
                if (const ObjectRecord* picture = section->objects[object];
                    picture && givesPicture(*picture) && !RecordFormatJob::isAlwaysSuppressed(section->sectionFormat))
                    plannedSection.pictures.push_back(pictureCell(*picture));
            std::vector<const ObjectRecord*> objects = cellObjects(*section);
            // Rows of the section: objects whose tops stand below the bottom of a row's first object start a new one.
            if (settings.relativeObjectPosition)
                std::ranges::stable_sort(objects, {}, [](const ObjectRecord* object) { return object->top; });
            std::vector<std::vector<const ObjectRecord*>> lines;
            std::uint32_t lineBottom = 0;
            for (const ObjectRecord* object : objects) {
                // With relative positions, an object of top 0 and height 200 opens a row that
                // takes tops up to 199, and a top of 200 opens the next. Later objects of a row do
                // not move its bottom. Without relative positions everything stays in the first
                // row.
                if (lines.empty() || (settings.relativeObjectPosition && object->top >= lineBottom)) {
                    lines.emplace_back();
                    // A height of at least 1 keeps equal tops together: after an object of height
                    // 0, the next of the same top would otherwise open a row of its own.
                    lineBottom = object->top + std::max<std::uint32_t>(object->height, 1);
                }
                lines.back().push_back(object);
            }
            for (std::vector<const ObjectRecord*>& line : lines) {
                // The sort by top may have lost the order from left to right, which decides who
                // keeps a contested column.
                std::ranges::stable_sort(line, {}, [](const ObjectRecord* object) { return object->left; });
                PlannedLine& plannedLine = plannedSection.lines.emplace_back();
                std::vector<bool> taken;
                for (const ObjectRecord* object : line) {
                    std::uint16_t column = columnAt(leftOf(*object));
                    // A clash moves the object to the right, past the grid's last edge if need be.
                    while (column < taken.size() && taken[column])
                        ++column;
                    // The object is left out of the plan, but the rest of the section is still
                    // placed.
                    if (column >= Workbook::columnLimit) {
                        m_overflows = true;
                        continue;
                    }
                    if (taken.size() <= column)
                        taken.resize(column + 1u, false);
                    taken[column] = true;
                    std::uint16_t last = column;
                    // The span grows while the next edge lies more than the tolerance inside the
                    // object. With edges 0, 1000 and 2000, an object from 0 to 1500 ends in column
                    // 1, and one from 0 to 1020 stays in column 0.
                    while (last + 1u < m_edges.size() && m_edges[last + 1u] + edgeTolerance < rightOf(*object))
                        ++last;
                    // A column reached by moving past the grid has no entry here.
                    if (column < m_rightEdges.size())
                        m_rightEdges[column] = std::max(m_rightEdges[column], rightOf(*object));
                    plannedLine.cells.push_back({object, column, last});
                }
            }
        }
    }
}

// Fills two parallel lists: m_tableWidths holds the width of the column at the same index in
// m_tableColumns.
void SheetLayout::planTable(const ReportRecord& report, SheetForm form)
{
    std::vector<const AreaPairRecord*> headers;
    std::vector<const AreaPairRecord*> details;
    for (const AreaPairRecord* area : areasOf(report)) {
        if (RecordFormatJob::isAlwaysSuppressed(area->areaFormat))
            continue;
        if (area->bandKind == static_cast<std::uint16_t>(ExportBandKind::groupHeader) && form != SheetForm::dataOnly)
            headers.push_back(area);
        else if (area->bandKind == static_cast<std::uint16_t>(ExportBandKind::details))
            details.push_back(area);
    }
    // Lower group numbers come first; an area without a group record counts as 0.
    std::ranges::stable_sort(headers, {}, [](const AreaPairRecord* area) {
        const auto* group = static_cast<const GroupRecord*>(area->groupOrDetail);
        return group ? group->groupNumber : 0;
    });
    for (const auto* list : {&headers, &details})
        for (const AreaPairRecord* area : *list)
            for (std::uint16_t index = 0; area->sections && index < area->sectionCount; ++index)
                if (area->sections[index])
                    for (const ObjectRecord* object : cellObjects(*area->sections[index])) {
                        // The tabular form is of values: the texts of the groups' headers are no columns.
                        if (object->objectKind != static_cast<std::uint16_t>(ExportObjectKind::field))
                            continue;
                        if (m_tableColumns.size() >= Workbook::columnLimit) {
                            m_overflows = true;
                            continue;
                        }
                        m_tableColumns.push_back({object, area});
                        m_tableWidths.push_back(static_cast<std::int32_t>(object->width));
                    }
}

// Matches by address, so it must be given the report's own record and not a copy. The table forms
// plan no areas and get null.
const PlannedArea* SheetLayout::area(const AreaPairRecord& area) const
{
    for (const PlannedArea& planned : m_areas)
        if (planned.area == &area)
            return &planned;
    return nullptr;
}

// A table form without any column has no edges either, and gives an empty list.
std::vector<std::uint16_t> SheetLayout::columnWidths(const ExcelSettings& settings) const
{
    std::vector<double> twips;
    if (!m_tableColumns.empty()) {
        for (const std::int32_t width : m_tableWidths)
            twips.push_back(width);
    } else {
        // A column reaches to the next edge; the last has none, and reaches to the furthest right
        // edge of the objects that start in it.
        for (std::size_t column = 0; column < m_edges.size(); ++column)
            twips.push_back(column + 1 < m_edges.size() ? m_edges[column + 1] - m_edges[column]
                                                        : m_rightEdges[column] - m_edges[column]);
    }
    std::vector<std::uint16_t> widths;
    for (const double each : twips) {
        // 1140 twips are 10 characters, stored as 2560. The clamp also catches a distance of zero
        // or less, as in a last column where no object starts, and keeps the product within 16
        // bits: 255 times 256 is 65280.
        const double characters =
            std::clamp((settings.constantColumnWidth ? settings.columnWidthTwips : each) / twipsPerCharacter,
                       narrowestColumn, widestColumn);
        widths.push_back(static_cast<std::uint16_t>(characters * 256));
    }
    return widths;
}

} // namespace zentyr
