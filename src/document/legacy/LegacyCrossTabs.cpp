/*
 * Builds the grid of a legacy report in two phases joined by m_scratch. First read makes a scratch
 * section with the grid at its front, then takes either plain field axes or drawn cells, whose
 * field and text objects queue behind the grid and lend it their looks. Later finish moves the
 * grid into a new footer section, carries over the page options and visibility, points the
 * converted charts at it and drops the scratch section. The helpers for drawn cells match objects
 * to grid parts purely by order, so reading order must be kept.
 */
#include "document/legacy/LegacyCrossTabs.h"

#include "document/legacy/LegacyDrawingRecords.h"
#include "document/legacy/LegacyFieldRecords.h"
#include "document/legacy/RDLegacyReportReader.h"
#include "fields/SummaryKey.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/groups/RDGroupOptions.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDTextObject.h"
#include "support/streams/CSTLVFile.h"
#include "support/streams/LegacyBytes.h"
#include "formats/object/RDAdornmentType.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridGroup.h"
#include "support/drawing/NoBackColour.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"

#include <algorithm>
#include <array>

namespace zentyr {
namespace {

/// The cell margins of a converted grid, in place of those of a new one.
constexpr Twips legacyCellHorizontalMargin = 60;
constexpr Twips legacyCellVerticalMargin = 7;

/// Record 4144: rows (2), columns (2). Record 4145: 4 not used, group condition (2), sort direction (2), 6 not used.
constexpr std::uint16_t cellGridSizeLength = 4;
constexpr std::uint16_t groupRecordLength = 14;
// The four unused bytes come first, so the condition starts at 4 and the direction at 4 + 2 = 6.
constexpr std::size_t groupConditionOffset = 4;
constexpr std::size_t groupDirectionOffset = 6;

// Null means either no field object or a field object that shows something other than a summary. A
// caller that wants the second case has to test for the field object itself, as takeGroupFields
// does.
RDSummaryFieldDefinition* summaryShown(const RDReportObject& object)
{
    const auto* field = dynamic_cast<const RDFieldObject*>(&object);
    return field ? dynamic_cast<RDSummaryFieldDefinition*>(field->getFieldDefinition()) : nullptr;
}

/// What a field object of the old grid hands to the grid's own: object format, field format, border, font and
/// colour, and its rectangle.
Status copyFieldLook(const RDFieldObject& from, RDReportObject* to)
{
    // A target that is null or of another kind is passed over without an error, so a grid part
    // without a field object just keeps its own look.
    auto* into = dynamic_cast<RDFieldObject*>(to);
    if (!into)
        return Status::ok;
    RETURN_IF_ERROR(into->takeLookOf(from));
    into->setRect(from.getRect());
    return Status::ok;
}

/// A heading's text object takes the object format, alignment, border, rectangle, text and character format.
Status copyTextLook(const RDTextObject& from, RDReportObject* to)
{
    auto* into = dynamic_cast<RDTextObject*>(to);
    if (!into)
        return Status::ok;
    RETURN_IF_ERROR(into->setObjectFormat(from.getObjectFormat()));
    RETURN_IF_ERROR(into->setAdornment(from.getAdornment()));
    // The text makes its paragraphs anew, so the character format and the alignment follow it.
    RETURN_IF_ERROR(into->setText(from.getText(false)));
    RETURN_IF_ERROR(into->setCharFormat(from.getCommonCharFormat()));
    if (const std::optional<HorizontalAlignment> alignment = from.getHorAlignment())
        RETURN_IF_ERROR(into->setHorAlignment(*alignment));
    into->setRect(from.getRect());
    return Status::ok;
}

// Group pairs count from 0, so with three groups this is the footer of pair 2; with none it is the
// report footer.
RDArea& footerOfGrid(const RDReportDefinition& definition)
{
    const std::uint16_t groups = definition.getGroupCount();
    RDAreaPair* pair = definition.getReportAreaPair();
    if (groups > 0)
        pair = definition.getGroupAreaPair(groups - 1u);
    return *pair->getFooterArea();
}

} // namespace

LegacyCrossTabs::LegacyCrossTabs(RDLegacyReportReader& reader, RDReportDefinition& definition,
                                 LegacyGridSections& sections)
    : m_reader(reader), m_definition(definition), m_sections(sections)
{}

LegacyCrossTabs::~LegacyCrossTabs() = default;

// Relies on the grid being the first object of the scratch section. Null before read has added the
// grid and again after finish, which lets the scratch section go.
RDCrossTabObject* LegacyCrossTabs::crossTab() const
{
    if (!m_scratch || m_scratch->objects().empty())
        return nullptr;
    const auto& first = m_scratch->objects().front();
    CrossTabRole* role = first ? first->crossTabRole() : nullptr;
    return role ? &role->asCrossTabObject() : nullptr;
}

Status LegacyCrossTabs::read(CSTLVFile& file)
{
    LegacyCrossTabRecord record;
    RETURN_IF_ERROR(readLegacyCrossTabRecord(file, record));
    // One load converts one grid: a second record is refused, since replacing the scratch section
    // would destroy the grid that it owns.
    if (m_scratch)
        return reportError(FileError::invalidTlvRecord);
    // Made before anything else is read, so that converting() already holds while readSection
    // below reads the section that belongs to the grid.
    m_scratch = RDSection::create(*m_definition.getReportAreaPair()->getFooterArea(), 0);
    if (!m_scratch)
        return reportError(Status::memoryFull);
    if (record.hasSectionOptions) {
        const auto& options = record.sectionOptions;
        m_sections.applySectionOptions(*m_scratch, {.visible = options[0],
                                                    .newPageBefore = options[1],
                                                    .newPageAfter = options[2],
                                                    .keepTogether = options[3],
                                                    .eachLineASection = options[4],
                                                    .resetPageNumberAfter = options[5],
                                                    .printAtBottomOfPage = options[6]});
    } else {
        RETURN_IF_ERROR(m_sections.readSection(file));
    }

    auto made = std::make_unique<RDCrossTabObject>(*m_scratch);
    RDAdornmentType border = made->getAdornment();
    // The grid starts with no frame, shadow or background of its own.
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = LineStyle::noLine;
    border.dropShadow = false;
    border.backColour = noBackColour;
    border.borderColour = RGB(0, 0, 0);
    RETURN_IF_ERROR(made->setAdornment(border));
    // The left edge is used just for the edition held in cells; a grid with section options starts
    // at 0.
    made->setPosition({record.hasSectionOptions ? 0 : record.left, 0});
    // The reference is taken before the pointer is moved from. The grid has to be added before any
    // cell object, because crossTab looks at the front object and cellObjects skips index 0.
    RDCrossTabObject& grid = *made; // the section owns it from here
    m_scratch->addObject(std::move(made));
    if (!record.hasSectionOptions)
        return convertLegacyCrossTab(file, grid, record.columnCount, record.rowCount);
    return readFieldAxes(file, grid, record.columnCount, record.rowCount);
}

// The records are read in file order: cells, column groups, row groups. The steps that hand over
// looks come after the groups because they size their walks by the grid's group counts, and
// takeDetailsPlace comes last because it uses the grid's bottom edge.
Status LegacyCrossTabs::convertLegacyCrossTab(CSTLVFile& file, RDCrossTabObject& grid, std::uint16_t columns,
                                              std::uint16_t rows)
{
    RETURN_IF_ERROR(readCells(file));
    RETURN_IF_ERROR(readGroups(file, grid, columns, false));
    RETURN_IF_ERROR(readGroups(file, grid, rows, true));
    RETURN_IF_ERROR(takeSummary(grid));
    RETURN_IF_ERROR(takeCellFormats(grid));
    RETURN_IF_ERROR(takeHeaderTexts(grid));
    RETURN_IF_ERROR(takeGroupFields(grid));
    takeDetailsPlace(grid);
    return Status::ok;
}

// Each cell is a header record followed by a record whose tag tells whether an object follows. A
// size of 2 rows and 3 columns therefore means six headers, empty cells included. Objects stay in
// the scratch section in reading order, which the later steps depend on.
Status LegacyCrossTabs::readCells(CSTLVFile& file)
{
    std::array<std::uint8_t, cellGridSizeLength> size{};
    RETURN_IF_ERROR(file.readExpectedRecord(tagOf(LegacyDrawingTag::cellGridSize), size.data(), cellGridSizeLength));
    std::uint16_t rows = 0;
    std::uint16_t columns = 0;
    LegacyBytes(size).read(0, rows);
    LegacyBytes(size).read(2, columns);
    std::vector<std::uint8_t> data;
    for (std::uint16_t row = 0; row < rows; ++row) {
        // Stays true across empty cells, so the line's measures restart at the first cell that
        // really holds an object, not at the first column.
        bool firstOfRow = true;
        for (std::uint16_t column = 0; column < columns; ++column) {
            RETURN_IF_ERROR(file.readRecordOfTag(tagOf(LegacyDrawingTag::cellHeader), data));
            std::uint16_t tag = 0;
            std::uint16_t length = 0;
            RETURN_IF_ERROR(file.readRecord(tag, length, data));
            if (tag == tagOf(LegacyDrawingTag::emptyCell))
                continue;
            if (tag < tagOf(LegacyDrawingTag::firstCellWithObject) ||
                tag > tagOf(LegacyDrawingTag::cellWithDroppedObject))
                return reportError(FileError::invalidTlvRecord);
            RDReportObject* object = nullptr;
            RETURN_IF_ERROR(m_sections.readCellObject(file, *m_scratch, firstOfRow, object));
            firstOfRow = false;
            // It counts in the row's measures, and goes.
            if (tag == tagOf(LegacyDrawingTag::cellWithDroppedObject)) {
                // Removal hands over ownership, and the object is destroyed at the end of this
                // block. Left in the section, it would shift the matching of every later object to
                // its grid part.
                const std::unique_ptr<RDReportObject> dropped = m_scratch->removeObject(*object);
            }
        }
    }
    return Status::ok;
}

// Adds up to count groups to one axis. A group without a field reference, or whose field is not
// found, is skipped, so the grid can end with fewer groups than the record announced; the later
// steps ask the grid for its counts for that reason.
Status LegacyCrossTabs::readGroups(CSTLVFile& file, RDCrossTabObject& grid, std::uint16_t count, bool rows)
{
    for (std::uint16_t index = 0; index < count; ++index) {
        std::array<std::uint8_t, groupRecordLength> bytes{};
        RETURN_IF_ERROR(
            file.readExpectedRecord(tagOf(LegacyDrawingTag::crossTabGroup), bytes.data(), groupRecordLength));
        std::uint16_t condition = 0;
        std::uint16_t direction = 0;
        LegacyBytes(bytes).read(groupConditionOffset, condition);
        LegacyBytes(bytes).read(groupDirectionOffset, direction);
        std::optional<std::uint16_t> next;
        RETURN_IF_ERROR(peekLegacyTag(file, next));
        // An empty next also compares unequal, so a missing tag counts as a group without a
        // reference. Peeking leaves the record in place for the next read.
        if (next != tagOf(LegacyFieldTag::referenceHeader))
            continue;
        RDFieldDefinition* field = nullptr;
        std::wstring name;
        RETURN_IF_ERROR(m_reader.readFieldReference(file, field, name));
        if (!field)
            continue;
        // Checked before the cast below, so that no number beyond the last direction reaches the
        // options. The direction of a skipped group is not checked.
        if (direction > static_cast<std::uint16_t>(SortDirection::specified))
            return reportError(FileError::invalidTlvRecord);
        RDGroupOptions options(field, condition);
        options.setSortDirection(static_cast<SortDirection>(direction));
        RETURN_IF_ERROR(rows ? grid.addRowGroup(options) : grid.addColumnGroup(options));
    }
    return Status::ok;
}

// Starts at 1 to leave out the grid at index 0. The pointers are borrowed from the scratch
// section, in the order the cells were read.
std::vector<RDReportObject*> LegacyCrossTabs::cellObjects() const
{
    std::vector<RDReportObject*> objects;
    for (std::size_t index = 1; index < m_scratch->getObjectCount(); ++index)
        objects.push_back(m_scratch->getObjectAt(index));
    return objects;
}

// The first summary found decides both the field and the operation for the whole grid; summaries
// in later cells contribute their looks alone.
Status LegacyCrossTabs::takeSummary(RDCrossTabObject& grid) const
{
    // A grid whose cells show no summary keeps none.
    for (const RDReportObject* object : cellObjects())
        if (const RDSummaryFieldDefinition* summary = summaryShown(*object)) {
            const SummaryKey key = summary->getKey();
            return grid.addSummarizedField({.field = key.field, .operation = key.operation});
        }
    return Status::ok;
}

// Walks the summaries in reading order while counting columns down within rows, both from the
// highest index. With two row groups and one column group the pairs are (2,1), (2,0), (1,1),
// (1,0), (0,1), (0,0), and any further summary is ignored.
Status LegacyCrossTabs::takeCellFormats(RDCrossTabObject& grid) const
{
    // The old grid listed its cells from the grand totals' corner backwards.
    const std::size_t columns = grid.getColumnGroupCount();
    std::size_t row = grid.getRowGroupCount();
    std::size_t column = columns;
    for (const RDReportObject* object : cellObjects()) {
        if (!summaryShown(*object))
            continue;
        // The cast holds because summaryShown gave a result, which it does for field objects
        // alone. A cell that is not found or holds no field still uses up its summary, so the
        // following ones stay in step.
        if (RDGridCell* cell = grid.findCellFor(row, column); cell && cell->getFieldObjectCount() > 0)
            RETURN_IF_ERROR(copyFieldLook(static_cast<const RDFieldObject&>(*object), cell->getFieldObject(0)));
        if (column > 0) {
            --column;
        } else if (row > 0) {
            --row;
            column = columns;
        } else {
            break;
        }
    }
    return Status::ok;
}

// Total labels are taken from indices 0 to count - 1, whereas takeGroupFields uses 1 to count.
// With two column groups and three row groups the texts go to columns 0 and 1, then rows 2, 1 and
// 0.
Status LegacyCrossTabs::takeHeaderTexts(RDCrossTabObject& grid) const
{
    // The columns' from the first, then the rows' from the last.
    std::vector<RDGridGroup*> headings;
    for (std::size_t column = 0; column < grid.getColumnGroupCount(); ++column)
        headings.push_back(grid.getColumn(column));
    // The test compares before it decrements, so the body sees count - 1 down to 0 and an axis
    // without groups is skipped without the unsigned index wrapping in the body.
    for (std::size_t row = grid.getRowGroupCount(); row-- > 0;)
        headings.push_back(grid.getRow(row));
    std::size_t next = 0;
    for (const RDReportObject* object : cellObjects()) {
        const auto* text = dynamic_cast<const RDTextObject*>(object);
        if (!text)
            continue;
        // Surplus texts are dropped. With fewer texts than headings, the remaining headings keep
        // their own look.
        if (next == headings.size())
            break;
        RETURN_IF_ERROR(copyTextLook(*text, headings[next++]->getTotalLabel()));
    }
    return Status::ok;
}

// Field objects that show no summary are the group values. They are matched to the column groups
// first and then the row groups, both from the outer index 1 upwards; surplus ones are dropped.
Status LegacyCrossTabs::takeGroupFields(RDCrossTabObject& grid) const
{
    std::vector<RDGridGroup*> groups;
    for (std::size_t column = 1; column <= grid.getColumnGroupCount(); ++column)
        groups.push_back(grid.getColumn(column));
    for (std::size_t row = 1; row <= grid.getRowGroupCount(); ++row)
        groups.push_back(grid.getRow(row));
    std::size_t next = 0;
    for (const RDReportObject* object : cellObjects()) {
        const auto* field = dynamic_cast<const RDFieldObject*>(object);
        if (!field || summaryShown(*object))
            continue;
        if (next == groups.size())
            break;
        RETURN_IF_ERROR(copyFieldLook(*field, groups[next++]->getLabel()));
    }
    return Status::ok;
}

void LegacyCrossTabs::takeDetailsPlace(const RDCrossTabObject& grid)
{
    m_scratch->setHeight(grid.getRect().bottom);
    RDSection* details = m_definition.getDetailArea()->getArea(true)->getSection(0);
    if (!details)
        return;
    // A reference to the section's own options, so the copy into the scratch section has to be
    // done before the details section is hidden; otherwise the grid would take over the hidden
    // state.
    const RDSectionOptionsInstance& shown = details->getSectionOptions();
    RDSectionOptionsInstance options = m_scratch->getSectionOptions();
    options.visible = shown.visible;
    options.newPageBefore = shown.newPageBefore;
    options.newPageAfter = shown.newPageAfter;
    options.keepTogether = shown.keepTogether;
    options.suppressIfBlank = shown.suppressIfBlank;
    options.resetPageNumberAfter = shown.resetPageNumberAfter;
    options.printAtBottomOfPage = shown.printAtBottomOfPage;
    m_scratch->setSectionOptions(options);
    RDSectionOptionsInstance hidden = details->getSectionOptions();
    hidden.visible = false;
    details->setSectionOptions(hidden);
}

// Order in the file: the summarised field, the column fields, the row fields. Unlike in
// readGroups, a reference that yields no field fails the load. The summarised field is read first
// but added last, when both axes stand, and its operation is always a sum.
Status LegacyCrossTabs::readFieldAxes(CSTLVFile& file, RDCrossTabObject& grid, std::uint16_t columns,
                                      std::uint16_t rows)
{
    const auto readField = [&](RDFieldDefinition*& field) -> Status {
        std::wstring name;
        RETURN_IF_ERROR(m_reader.readFieldReference(file, field, name));
        return field ? Status::ok : reportError(FileError::invalidTlvRecord);
    };
    RDFieldDefinition* summarised = nullptr;
    RETURN_IF_ERROR(readField(summarised));
    for (std::uint16_t column = 0; column < columns; ++column) {
        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(readField(field));
        RETURN_IF_ERROR(grid.addColumn(*field));
    }
    for (std::uint16_t row = 0; row < rows; ++row) {
        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(readField(field));
        RETURN_IF_ERROR(grid.addRow(*field));
    }
    return grid.addSummarizedField({.field = summarised, .operation = SummaryOperation::sum});
}

// Running out of memory is turned into a status here, whether it shows as an exception or as a
// null section. The definition owns the inserted section; the caller gets a borrowed pointer.
Status LegacyCrossTabs::addGridSection(RDSection*& section)
{
    RDArea& area = footerOfGrid(m_definition);
    std::unique_ptr<RDSection> made;
    try {
        made = RDSection::create(area, 0);
    } catch (const std::bad_alloc&) {
    }
    if (!made)
        return reportError(Status::memoryFull);
    section = &m_definition.insertSection(std::move(made));
    return Status::ok;
}

// Carries the scratch section's visibility over without changing what else shows in the footer.
// The grid must already be in its section, because it counts among the objects here.
void LegacyCrossTabs::takeVisibility(RDSection& section) const
{
    RDArea& area = *section.getArea();
    const bool scratchVisible = m_scratch->getSectionOptions().visible;
    std::size_t objects = 0;
    for (const auto& each : area.sections())
        objects += each->getObjectCount();
    RDSectionOptions& areaOptions = area.getOptions();
    // With a single section, or with the grid as the sole object of the area, nothing else can be
    // affected, so the area's own flag takes the visibility.
    if (area.getSectionCount() == 1 || objects == 1) {
        areaOptions.showArea = scratchVisible;
        return;
    }
    const auto setVisible = [](RDSection& each, bool visible) {
        RDSectionOptionsInstance options = each.getSectionOptions();
        options.visible = visible;
        each.setSectionOptions(options);
    };
    if (areaOptions.showArea) {
        if (!scratchVisible)
            setVisible(section, false);
    } else if (scratchVisible) {
        // The area was hidden as a whole. Showing it for the grid would bring up its other
        // sections too, so those are hidden one by one first.
        for (const auto& each : area.sections())
            setVisible(*each, each.get() == &section);
        areaOptions.showArea = true;
    }
}

// Only charts that still draw their values from groups are rebound; others keep their value grid.
// The new definition keeps a pointer to the grid, so the grid has to live as long as the charts
// use it.
void LegacyCrossTabs::bindCharts(RDCrossTabObject& grid) const
{
    // A report with a cross-tab charted the cross-tab's values, in as many dimensions as the chart's record gave.
    constexpr std::uint16_t firstSummary = 0;
    for (RDChartObject* chart : m_reader.convertedCharts()) {
        RDChartDefinition* definition = chart->getChartDefinition();
        const auto* groups = definition
                                 ? dynamic_cast<const RDGroupValueGridDefinition*>(definition->getValueGridDefinition())
                                 : nullptr;
        if (!groups)
            continue;
        // Conditions may be still pending or already set, so the larger count decides: two pending
        // and none set gives two dimensions. Both this and the layout are read before the call
        // below replaces the definition they come from.
        const bool twoDimensions =
            std::max<std::size_t>(groups->getPendingConditionCount(), groups->getConditionCount()) > 1;
        definition->setValueGridDefinition(std::make_unique<RDCrossTabValueGridDefinition>(
            &m_definition, &grid, firstSummary, groups->getLayout(), twoDimensions));
    }
}

// Has to run after all sections and charts are read. The grid pointer stays valid throughout,
// since only its ownership moves from the scratch section to the new one.
Status LegacyCrossTabs::finish()
{
    RDCrossTabObject* grid = crossTab();
    if (!grid)
        return Status::ok;
    RDSection* added = nullptr;
    RETURN_IF_ERROR(addGridSection(added));
    RDSection& section = *added;
    std::unique_ptr<RDReportObject> moved = m_scratch->removeObject(*grid);
    // Taken before the move, which leaves the pointer empty.
    const TwipsRect rect = moved->getRect();
    m_definition.insertObject(std::move(moved), section, rect, 0);

    // This refers to options inside the scratch section, which is why that section is released at
    // the very end.
    const RDSectionOptionsInstance& scratch = m_scratch->getSectionOptions();
    RDSectionOptionsInstance options = section.getSectionOptions();
    options.newPageBefore = scratch.newPageBefore;
    options.keepTogether = scratch.keepTogether;
    options.suppressIfBlank = scratch.suppressIfBlank;
    options.resetPageNumberAfter = scratch.resetPageNumberAfter;
    // These two options are passed on for a group footer but not for the report footer. Visibility
    // is left to takeVisibility, which may set it on the area instead.
    if (section.getAreaPairKind() != AreaPairKind::report) {
        options.printAtBottomOfPage = scratch.printAtBottomOfPage;
        options.newPageAfter = scratch.newPageAfter;
    }
    section.setSectionOptions(options);
    takeVisibility(section);
    bindCharts(*grid);

    for (RDGridCell* cell : grid->getDefinition()->cells()) {
        cell->setHorizontalMargin(legacyCellHorizontalMargin);
        cell->setVerticalMargin(legacyCellVerticalMargin);
    }
    // The old grid drew its lines as the borders of its cells' objects, which the cells have taken: the grid's own
    // lines would double them.
    grid->setShowGridLines(false);
    grid->setShowGrid(false);
    // The layout has to be worked out after the margins and lines are changed and before the
    // bottom is measured, or the section would get the height of the old layout.
    grid->recalcLayout();
    Twips bottom = 0;
    for (const auto& object : section.objects())
        bottom = std::max(bottom, object->getRect().bottom);
    m_definition.setSectionHeight(section, bottom, true);
    m_scratch.reset();
    return Status::ok;
}

} // namespace zentyr
