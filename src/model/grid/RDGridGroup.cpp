/*
 * Holds what the rows and columns of a grid have in common: a list of cells that it does not own,
 * an optional condition, and a heading made of a label and a total label that it does own. Margins
 * and insets are read from the cells, and the heading's outer sizes, rectangles and fitted objects
 * are worked out from them, so a change to the cells changes the heading too. Stored forms come in
 * three shapes: records read in two steps, group record first and objects after; an archive form;
 * and an older archive form that is only loaded.
 */
#include "model/grid/RDGridGroup.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/object/RDReportObjectFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "model/grid/GridObjectFormats.h"
#include "model/grid/GridPainter.h"
#include "model/grid/GridRecords.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridStyle.h"
#include "model/objects/field/RDFieldObjectInCrossTab.h"
#include "model/objects/text/RDTextObjectInCrossTab.h"
#include "model/grid/GridMessages.h"
#include "support/collections/ArchivedLists.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

#include <utility>

namespace zentyr {
namespace {

/// The width that a new total label has.
constexpr Twips defaultTotalLabelWidth = twipsPerInch;

/// A stored colour keeps its 24 bits of colour, unless it is none.
COLORREF maskedColour(COLORREF colour)
{
    // The value for no colour passes through unmasked, because fillArea compares against it
    // exactly.
    return colour == noGroupColour ? colour : (colour & 0x00FFFFFF);
}

} // namespace

RDGridGroup::~RDGridGroup()
{
    // Fixes the order of destruction whatever the order of declaration: the heading objects go
    // before the condition that bindLabel ties the label to. The cells are left alone, since the
    // definition owns them.
    m_label.reset();
    m_totalLabel.reset();
    m_condition.reset();
}

void RDGridGroup::takeOver(RDGridGroup& source)
{
    // A source without a condition leaves this group's own in place. The labels below have no such
    // test, so a source without a label clears the one held here.
    if (source.m_condition)
        m_condition = std::move(source.m_condition);
    // Leaves the source with an empty list, so that no cell is listed by both groups. The
    // definition and the cells' own links to their row and column are not changed here.
    m_cells = std::exchange(source.m_cells, {});
    m_origin = source.m_origin;
    m_size = source.m_size;
    m_headingSize = source.m_headingSize;
    m_label = std::move(source.m_label);
    m_totalLabel = std::move(source.m_totalLabel);
    m_showsTotal = source.m_showsTotal;
    m_alias = std::move(source.m_alias);
    m_backgroundColour = source.m_backgroundColour;
    m_position = source.m_position;
    m_drawingPosition = source.m_drawingPosition;
    m_hasStoredLabel = source.m_hasStoredLabel;
    m_hasStoredTotalLabel = source.m_hasStoredTotalLabel;
}

RDGridObject* RDGridGroup::getGridObject() const
{
    // Null for a group without a definition as well as for a definition without an owner, so
    // callers test the result before they use it.
    return m_definition ? m_definition->getOwner() : nullptr;
}

RDGridCell* RDGridGroup::getCellFor(const RDGridGroup* /*other*/) const
{
    // Gives null for every group; the search through the cells is in findCellCrossing.
    return nullptr;
}

RDGridCell* RDGridGroup::findCellCrossing(const RDGridGroup* other) const
{
    if (!other)
        return nullptr;
    // Each cell is asked for its link on the other axis: a row compares the cells' columns, a
    // column their rows. The match is by address, and the first one wins.
    const auto found = std::ranges::find_if(m_cells, [&](const RDGridCell* cell) {
        return isRow() ? cell->getColumn() == other : cell->getRow() == other;
    });
    return found == m_cells.end() ? nullptr : *found;
}

// Adds up the cells in one direction and takes the other measure from the first cell where it is
// not 0. Three cells 1000 wide with lines of 20 between them give 3000 + 2 * 20 = 3040.
void RDGridGroup::measureCells(bool alongWidth, GridLineKind between)
{
    Twips along = 0;
    Twips across = 0;
    for (RDGridCell* cell : m_cells) {
        // The size is read only after the cell has laid out its objects again; before that it
        // would be the old one.
        cell->recomputeSize();
        const TwipsSize cellSize = cell->getSize();
        if (across == 0)
            across = alongWidth ? cellSize.height : cellSize.width;
        along += alongWidth ? cellSize.width : cellSize.height;
    }
    const RDGridObject* grid = getGridObject();
    // An empty list leaves the sum at 0 and stops here, which matters because size() - 1 would
    // wrap around for it.
    if (along > 0 && grid)
        along += static_cast<Twips>(m_cells.size() - 1) * grid->getLineWidth(between);
    setSize(alongWidth ? TwipsSize{along, across} : TwipsSize{across, along});
}

void RDGridGroup::swapCells(std::size_t a, std::size_t b)
{
    // Only the order in the list changes; both indexes must be below the number of cells, as
    // nothing checks them.
    std::swap(m_cells[a], m_cells[b]);
}

bool RDGridGroup::isSuppressed() const
{
    // The condition's own setting decides first, at whatever position the group stands. The grid's
    // options count only for position 0.
    if (m_condition && m_condition->getSuppressSubtotal())
        return true;
    const RDGridObject* grid = getGridObject();
    if (!grid || m_position != 0)
        return false;
    // The options pair up crosswise: the grand totals of the rows stand in a column, so a column
    // asks for the row option and a row for the column option.
    return (isColumn() && grid->getSuppressRowGrandTotals()) || (isRow() && grid->getSuppressColumnGrandTotals());
}

bool RDGridGroup::isSpecifiedOrder() const
{
    return m_condition && m_condition->isSpecifiedOrder();
}

Status RDGridGroup::renameAlias(const std::wstring& newAlias)
{
    // Copied before m_alias is overwritten, because the grid needs the old name afterwards. The
    // two calls take their arguments in opposite order: new name first for the field manager, old
    // name first for the grid.
    const std::wstring oldAlias = m_alias;
    RDGridObject* grid = getGridObject();
    if (RDFieldManager* fields = grid ? grid->getFieldManager() : nullptr)
        fields->renameQuotedName(newAlias, oldAlias);
    m_alias = newAlias;
    if (grid)
        grid->renameGroupAlias(oldAlias, newAlias);
    return Status::ok;
}

void RDGridGroup::setBackgroundColour(COLORREF colour)
{
    m_backgroundColour = maskedColour(colour);
}

void RDGridGroup::setPosition(std::uint8_t position)
{
    m_position = position;
    // The condition receives the group itself, so the new position has to be stored before it is
    // told.
    if (m_condition)
        m_condition->onGroupChanged(*this);
}

// Margins and insets come from the first cell of the band, or of the next group with cells.

const RDGridCell* RDGridGroup::marginCell() const
{
    // Starts with this group, so a band with cells uses its own first cell; following groups are
    // tried only while the list is empty.
    for (const RDGridGroup* group = this; group; group = group->getNextGroup()) {
        if (!group->m_cells.empty())
            return group->m_cells.front();
    }
    return nullptr;
}

Twips RDGridGroup::getHorizontalMargin() const
{
    const RDGridCell* cell = marginCell();
    // With no cell in this or any later group the margins are those of a new cell, 100, while the
    // insets fall to 0.
    return cell ? cell->getHorizontalMargin() : defaultGridCellMargin;
}

Twips RDGridGroup::getVerticalMargin() const
{
    const RDGridCell* cell = marginCell();
    return cell ? cell->getVerticalMargin() : defaultGridCellMargin;
}

Twips RDGridGroup::getHorizontalInset() const
{
    const RDGridCell* cell = marginCell();
    return cell ? cell->getHorizontalInset() : 0;
}

Twips RDGridGroup::getVerticalInset() const
{
    const RDGridCell* cell = marginCell();
    return cell ? cell->getVerticalInset() : 0;
}

Twips RDGridGroup::getOuterWidth() const
{
    // m_headingSize is the inner size and the allowance is added at each call. When the allowance
    // changes, the outer size follows without m_headingSize being touched; the setters below take
    // off the same allowance.
    return m_headingSize.width + horizontalAllowance();
}

Twips RDGridGroup::getOuterHeight() const
{
    return m_headingSize.height + verticalAllowance();
}

void RDGridGroup::setOuterWidth(Twips width)
{
    m_headingSize.width = width - horizontalAllowance();
}

void RDGridGroup::setOuterHeight(Twips height)
{
    m_headingSize.height = height - verticalAllowance();
}

Twips RDGridGroup::getLabelOuterWidth() const
{
    // A missing label takes no room at all, not even the allowance, so the heading's stacking
    // closes up over it.
    return m_label ? m_label->getWidth() + horizontalAllowance() : 0;
}

Twips RDGridGroup::getLabelOuterHeight() const
{
    return m_label ? m_label->getHeight() + verticalAllowance() : 0;
}

Twips RDGridGroup::getTotalOuterWidth() const
{
    return m_totalLabel ? m_totalLabel->getWidth() + horizontalAllowance() : 0;
}

Twips RDGridGroup::getTotalOuterHeight() const
{
    return m_totalLabel ? m_totalLabel->getHeight() + verticalAllowance() : 0;
}

// Works from the band's own size, not from the heading size. A band 300 high with an allowance of
// 400 gives labels of height 0; one 500 high gives 100.
void RDGridGroup::fitObjectsToHeight()
{
    // Borders that need more room than the band has leave the labels empty, not of a negative size.
    const Twips height = m_size.height - verticalAllowance();
    if (m_label)
        m_label->setHeight(std::max(height, 0));
    if (m_totalLabel)
        m_totalLabel->setHeight(std::max(height, 0));
}

void RDGridGroup::fitObjectsToWidth()
{
    const Twips width = m_size.width - horizontalAllowance();
    if (m_label)
        m_label->setWidth(std::max(width, 0));
    if (m_totalLabel)
        m_totalLabel->setWidth(std::max(width, 0));
}

void RDGridGroup::setTotalWidth(Twips width)
{
    // Changes the label alone; m_headingSize keeps its value, and getTotalRect takes the larger of
    // the two.
    if (m_totalLabel)
        m_totalLabel->setWidth(std::max(width - horizontalAllowance(), 0));
}

void RDGridGroup::setTotalHeight(Twips height)
{
    if (m_totalLabel)
        m_totalLabel->setHeight(std::max(height - verticalAllowance(), 0));
}

TwipsRect RDGridGroup::getTotalRect() const
{
    // A total label that the layout left without width or height (a level without totals) has no area to draw or
    // to hit, however large the heading around it.
    if (!m_totalLabel || m_totalLabel->getWidth() == 0 || m_totalLabel->getHeight() == 0)
        return {};
    const TwipsSize size{std::max(m_totalLabel->getWidth(), m_headingSize.width),
                         std::max(m_totalLabel->getHeight(), m_headingSize.height)};
    const TwipsPoint at = m_totalLabel->getPosition();
    const Twips h = getHorizontalInset() + getHorizontalMargin();
    const Twips v = getVerticalInset() + getVerticalMargin();
    // The area reaches the inset and margin beyond the object on each side. A label at (500, 200)
    // of 1000 by 240 in a heading of 1440 by 240, with h and v both 100, gives left 400, top 100,
    // right 2040 and bottom 540.
    return {at.x - h, at.y - v, at.x + size.width + h, at.y + size.height + v};
}

TwipsRect RDGridGroup::getLabelRect() const
{
    if (!m_label)
        return {};
    // Unlike the total's area, this one follows the object's own size and ignores m_headingSize.
    const TwipsRect rect = m_label->getRect();
    const Twips h = getHorizontalInset() + getHorizontalMargin();
    const Twips v = getVerticalInset() + getVerticalMargin();
    return {rect.left - h, rect.top - v, rect.right + h, rect.bottom + v};
}

// The label goes back to the size its content asks for and keeps its present one if it has no
// natural size. The total label gets a fixed width and one line of height, or keeps its height
// when the grid has no heading font.
void RDGridGroup::resizeToDefaults()
{
    if (m_label) {
        if (const std::optional<TwipsSize> natural = m_label->getNaturalSize())
            m_label->setSize(*natural);
    }
    if (m_totalLabel) {
        m_totalLabel->setWidth(defaultTotalLabelWidth);
        if (const Twips height = totalLabelHeight(); height > 0)
            m_totalLabel->setHeight(height);
    }
}

void RDGridGroup::resizeAcrossNewAxis()
{
    const std::optional<TwipsSize> natural = m_label ? m_label->getNaturalSize() : std::nullopt;
    // A row takes only the label's natural width and leaves its total label as it is. A column
    // takes heights instead, for both objects.
    if (isRow()) {
        if (natural)
            m_label->setWidth(natural->width);
        return;
    }
    if (natural)
        m_label->setHeight(natural->height);
    if (const Twips height = totalLabelHeight(); m_totalLabel && height > 0)
        m_totalLabel->setHeight(height);
}

Twips RDGridGroup::totalLabelHeight() const
{
    // That of the font of new field headings, whatever the label's own font; 0 without one.
    const RDGridObject* grid = getGridObject();
    const LogicalFont* font = grid ? grid->getNewObjectFont(NewObjectFontKind::fieldHeading) : nullptr;
    return font ? font->metrics().lineHeight() : 0;
}

void RDGridGroup::setCellsVerticalInset(Twips inset)
{
    // The group reads its own inset from its first cell, so this also changes the outer heights
    // and rectangles of the heading. A group without cells goes on using the inset of a later
    // group.
    for (RDGridCell* cell : m_cells)
        cell->setVerticalInset(inset);
}

void RDGridGroup::setCellsHorizontalInset(Twips inset)
{
    for (RDGridCell* cell : m_cells)
        cell->setHorizontalInset(inset);
}

RDGridCell* RDGridGroup::getTallestCell() const
{
    // Null means that there is nothing to even out: no cells, a single cell, or all of one height.
    // Heights of 300, 500 and 500 give the second cell, the first of the tallest; 300 and 300 give
    // null.
    if (m_cells.empty())
        return nullptr;
    const auto tallest = std::ranges::max_element(
        m_cells, [](const RDGridCell* a, const RDGridCell* b) { return a->getSize().height < b->getSize().height; });
    const bool allEqual = std::ranges::all_of(
        m_cells, [&](const RDGridCell* cell) { return cell->getSize().height == (*tallest)->getSize().height; });
    return allEqual ? nullptr : *tallest;
}

RDGridCell* RDGridGroup::getWidestCell() const
{
    // The same rule by width: null for an empty list or equal widths, otherwise the first of the
    // widest cells.
    if (m_cells.empty())
        return nullptr;
    const auto widest = std::ranges::max_element(
        m_cells, [](const RDGridCell* a, const RDGridCell* b) { return a->getSize().width < b->getSize().width; });
    const bool allEqual = std::ranges::all_of(
        m_cells, [&](const RDGridCell* cell) { return cell->getSize().width == (*widest)->getSize().width; });
    return allEqual ? nullptr : *widest;
}

bool RDGridGroup::resizeObject(const RDReportObject& object, const TwipsRect& rect)
{
    for (RDGridCell* cell : m_cells) {
        TwipsSize size;
        // A cell that does not hold the object, or refuses the rectangle, is passed over and
        // nothing has been changed yet.
        if (!cell->resizeObject(object, rect, size))
            continue;
        // One cell's new size goes to the whole band, so that its cells stay equal; each keeps its
        // own position. The cell that took the object is among them and gets its size here too.
        for (RDGridCell* each : m_cells)
            each->setSize(TwipsRect::at(each->getPosition(), size), true);
        return true;
    }
    return false;
}

void RDGridGroup::setCellsRect(const TwipsRect& rect)
{
    for (RDGridCell* cell : m_cells)
        cell->setSize(rect, true);
}

// The heading's objects

Status RDGridGroup::setTotalLabelFormat(const ObjectInGridFmtOptions* format)
{
    RDGridObject* grid = getGridObject();
    RDSection* section = grid ? grid->getSection() : nullptr;
    // The label is made in the grid's section: a group of a grid that lies in none keeps what it has.
    if (!grid || !section)
        return reportError(Status::notSupported);
    // The old label goes before the new one is made, so an error further down leaves the group
    // with no total label. The test above comes first for that reason.
    m_totalLabel.reset();
    CellTextFormat textFormat;
    RDAdornmentType border;
    // Without a format the text object is created with a null text format and so has its default
    // look; textFormat is then not used.
    if (format) {
        const LogicalFont* base = grid->getNewObjectFont(NewObjectFontKind::text);
        textFormat = makeGridTextFormat(*format, base ? base->getCharFormat() : CSCharFormat{},
                                        HorizontalAlignment::left, border);
    }
    std::unique_ptr<RDTextObjectInCrossTab> label;
    RETURN_IF_ERROR(RDTextObjectInCrossTab::createTextObjectInCrossTab(
        label, *section, formatMessageText(GridText::total), *grid, format ? &textFormat : nullptr));
    RDReportObjectFormat objectFormat = label->getObjectFormat();
    // Stops the label from growing with its text, so it keeps the size set below.
    objectFormat.canGrow = false;
    RETURN_IF_ERROR(label->setObjectFormat(objectFormat));
    label->setWidth(defaultTotalLabelWidth);
    if (const Twips height = totalLabelHeight(); height > 0)
        label->setHeight(height);
    // The heading starts out as large as the new label. The text is laid out only afterwards, when
    // width and height are final.
    m_headingSize = label->getSize();
    label->refreshTextLayout();
    m_totalLabel = std::move(label);
    return Status::ok;
}

Status RDGridGroup::setLabelFormat(const ObjectInGridFmtOptions* format)
{
    RDFieldDefinition* field = m_condition ? m_condition->getConditionField() : nullptr;
    RDGridObject* grid = getGridObject();
    // A group without a condition field, such as one with no condition at all, has nothing to show
    // in a label: that counts as success and leaves any present label alone.
    if (!field || !grid)
        return Status::ok;
    m_label.reset();
    FieldObjectStyle style;
    style.font = grid->getNewObjectFont(NewObjectFontKind::field);
    // The format follows the type of the field's values, so a date and a number start with
    // different defaults.
    style.fieldFormat = getDefaultFieldFormats().getFormatForValueType(field->getValueType());
    if (format) {
        // The given font is merged over the default one, which supplies what the format leaves
        // open. Without a font manager or a default font that step is skipped, but the colour is
        // still taken.
        if (FontManager* fonts = grid->getFontManager(); fonts && style.font)
            style.font = fonts->mergeCharFormat(format->getFont(), *style.font);
        style.colour = format->getTextColour();
    }
    auto label = std::make_unique<RDFieldObjectInCrossTab>(grid->getSection(), *field, style, *grid);
    RETURN_IF_ERROR(applyGridFieldFormat(*label, format));
    // Not setSize: a member's setSize asks the grid to lay it out, and the grid does not hold it yet.
    if (const std::optional<TwipsSize> natural = label->getNaturalSize()) {
        label->setWidth(natural->width);
        label->setHeight(natural->height);
    }
    // Reached only when the format was applied without error. The condition is not told of the new
    // label here; bindLabel does that.
    m_label = std::move(label);
    return Status::ok;
}

void RDGridGroup::bindLabel()
{
    if (m_label && m_condition)
        m_condition->takeLabel(*m_label);
}

Status RDGridGroup::setSection(RDSection* section)
{
    // Stops at the first failure, in which case the total label has not been told of the section.
    if (m_label)
        RETURN_IF_ERROR(m_label->setContainerSection(section));
    if (m_totalLabel)
        RETURN_IF_ERROR(m_totalLabel->setContainerSection(section));
    return Status::ok;
}

void RDGridGroup::updateTotalLabel()
{
    if (m_totalLabel)
        m_totalLabel->refreshTextLayout();
}

void refreshEmbeddedFields(RDReportObject& object)
{
    // Only text objects can have fields embedded in their text; for any other kind this does
    // nothing.
    if (auto* text = dynamic_cast<RDTextObject*>(&object))
        text->relayoutFields();
}

void RDGridGroup::updateObjectFields()
{
    if (m_label)
        refreshEmbeddedFields(*m_label);
    if (m_totalLabel)
        refreshEmbeddedFields(*m_totalLabel);
}

bool RDGridGroup::ownsObject(const RDReportObject& object) const
{
    // Compares addresses, so an equal copy of a label does not count as the group's own.
    return &object == m_totalLabel.get() || &object == m_label.get();
}

bool RDGridGroup::getObjectRef(const RDReportObject& object, std::uint16_t& selector) const
{
    // The selector is written only on success; on false it keeps the caller's value.
    // getObjectByRef turns it back into the object.
    if (&object == m_totalLabel.get())
        selector = static_cast<std::uint16_t>(GroupObjectSelector::totalLabel);
    else if (&object == m_label.get())
        selector = static_cast<std::uint16_t>(GroupObjectSelector::label);
    else
        return false;
    return true;
}

RDReportObject* RDGridGroup::getObjectByRef(std::uint16_t selector) const
{
    switch (static_cast<GroupObjectSelector>(selector)) {
    case GroupObjectSelector::totalLabel: return m_totalLabel.get();
    case GroupObjectSelector::label: return m_label.get();
    }
    // Reached for a number that names neither object. A known selector can give null as well, when
    // the group lacks that label.
    return nullptr;
}

void RDGridGroup::collectConditionField(FieldCollector& collector, bool flag) const
{
    if (m_condition)
        m_condition->collectFields(collector, flag);
}

// Designer drawing

void RDGridGroup::fillArea(CSDrawContext& context, const TwipsRect& area, bool noFill) const
{
    // Also covers the empty rectangle that getLabelRect gives for a group without a label.
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // A suppressed group is hatched in every mode, and never shows its colour.
    if (isSuppressed())
        fillHatched(context, area, gridHintColour());
    else if (!noFill && m_backgroundColour != noGroupColour)
        fillSolid(context, area, m_backgroundColour);
}

void RDGridGroup::drawHeadingObjects(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const TwipsSize offset{origin.x, origin.y};
    const bool dimmed = mode != normalDrawing;
    if (m_totalLabel && canShowTotal()) {
        // Laid out again just before drawing, so that the text fits the label's present size. A
        // failure in drawing it does not keep the label below from being drawn.
        m_totalLabel->refreshTextLayout();
        ignoreStatus(m_totalLabel->drawInDesigner(context, offset, dimmed));
    }
    if (m_label)
        ignoreStatus(m_label->drawInDesigner(context, offset, dimmed));
}

// Stored forms

Status RDGridGroup::writeRecords(CSRecordStream& stream) const
{
    return writeGroupRecord(stream);
}

Status RDGridGroup::writeGroupRecord(CSRecordStream& stream) const
{
    // Only flags for the two labels go into this record, not the objects. readGroupRecord must
    // take the values in this same order.
    return stream.writeRecord(GridRecord::group, asDWord(m_backgroundColour), asCompactLong(m_size),
                              asCompactLong(m_origin), m_headingSize.width, m_headingSize.height, asWord(m_showsTotal),
                              m_position, asWord(m_label != nullptr), asWord(m_totalLabel != nullptr), m_alias);
}

Status RDGridGroup::readRecords(CSRecordStream& stream)
{
    return readGroupRecord(stream);
}

Status RDGridGroup::readGroupRecord(CSRecordStream& stream)
{
    // Read into locals, so a failed read leaves colour, sizes, position and alias as they were.
    // The two flags for stored labels go straight into members, because readObjects needs them
    // later.
    COLORREF colour = noGroupColour;
    TwipsSize size;
    TwipsPoint origin;
    TwipsSize heading;
    bool showsTotal = true;
    std::uint8_t position = 0;
    std::wstring alias;
    // The alias is optional at the end of the record; if it is absent it stays empty and
    // readObjects fills it in.
    RETURN_IF_ERROR(stream.readRecord(GridRecord::group, asDWord(colour), asCompactLong(size), asCompactLong(origin),
                                      heading.width, heading.height, asWord(showsTotal), position,
                                      asWord(m_hasStoredLabel), asWord(m_hasStoredTotalLabel), ifMore(alias)));
    m_backgroundColour = maskedColour(colour);
    m_size = size;
    m_origin = origin;
    m_headingSize = heading;
    m_showsTotal = showsTotal;
    // Set directly and not through setPosition, so the condition is not notified during reading.
    m_position = position;
    m_alias = std::move(alias);
    return Status::ok;
}

Status RDGridGroup::readObjects(CSRecordStream& stream)
{
    // Must run after readGroupRecord, whose flags tell which objects follow. The order in the
    // stream is condition, label, total label.
    if (m_condition)
        RETURN_IF_ERROR(m_condition->readRecords(stream));
    RDGridObject* grid = getGridObject();
    if (!grid)
        return Status::notSupported;
    if (m_hasStoredLabel) {
        std::unique_ptr<RDFieldObjectInCrossTab> label;
        RETURN_IF_ERROR(RDFieldObjectInCrossTab::readFieldObjectInCrossTab(stream, *grid, label));
        m_label = std::move(label);
    }
    if (m_hasStoredTotalLabel) {
        std::unique_ptr<RDTextObjectInCrossTab> total;
        RETURN_IF_ERROR(RDTextObjectInCrossTab::readTextObjectInCrossTab(stream, *grid, total));
        m_totalLabel = std::move(total);
    }
    // Comes after the condition has been read, as the name is taken from its field. An alias from
    // the record is kept.
    if (m_alias.empty() && m_condition && m_condition->getConditionField())
        m_alias = m_condition->getConditionField()->getName();
    return Status::ok;
}

Status RDGridGroup::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.write(asLong(m_backgroundColour), asLong(m_size), asLong(m_origin)));
    // No flag records whether a condition was written, so the group that loads this must have a
    // condition exactly when the storing group had one.
    if (m_condition)
        RETURN_IF_ERROR(m_condition->store(archive));
    for (const RDReportObject* object : {m_label.get(), m_totalLabel.get()}) {
        // Each object is preceded by a flag, which lets load skip a missing one. Position and size
        // come after the object itself.
        RETURN_IF_ERROR(archive.write(asShort(object != nullptr)));
        if (object)
            RETURN_IF_ERROR(archive.write([&] { return object->store(archive); }, asLong(object->getPosition()),
                                          asLong(object->getSize())));
    }
    return archive.write(m_headingSize.width, m_headingSize.height, asShort(m_showsTotal), m_alias);
}

Status RDGridGroup::load(CSArchive& archive)
{
    COLORREF colour = noGroupColour;
    RETURN_IF_ERROR(archive.read(asLong(colour), asLong(m_size), asLong(m_origin)));
    m_backgroundColour = maskedColour(colour);
    if (m_condition)
        RETURN_IF_ERROR(m_condition->load(archive));
    // The same order as in store: label, total label, then heading size, total flag and alias.
    // Values go into the members as they are read, so a failure leaves the earlier ones changed.
    RETURN_IF_ERROR(loadLabel(archive));
    RETURN_IF_ERROR(loadTotalLabel(archive));
    return archive.read(m_headingSize.width, m_headingSize.height, asShort(m_showsTotal), m_alias);
}

Status RDGridGroup::loadHeadingObject(CSArchive& archive, std::unique_ptr<RDReportObject>& copy, TwipsPoint& position,
                                      TwipsSize& size)
{
    bool stored = false;
    RETURN_IF_ERROR(archive.read(asShort(stored)));
    // Success with an empty copy means that no object was stored; position and size then have no
    // values in the stream.
    if (!stored)
        return Status::ok;
    RDGridObject* grid = getGridObject();
    if (!grid || !grid->getSection())
        return Status::notSupported;
    RETURN_IF_ERROR(RDReportObject::loadCopy(archive, nullptr, *grid->getSection(), copy));
    return archive.read(asLong(position), asLong(size));
}

Status RDGridGroup::loadLabel(CSArchive& archive)
{
    std::unique_ptr<RDReportObject> copy;
    TwipsPoint position;
    TwipsSize size;
    RETURN_IF_ERROR(loadHeadingObject(archive, copy, position, size));
    // A stored label is read through to its end even if the group has none to give its look to, so
    // that the total label is read from the right place.
    if (!copy || !m_label)
        return Status::ok;
    // The group's own label keeps its binding to the condition, and takes the look of the stored one.
    auto* label = dynamic_cast<RDFieldObject*>(m_label.get());
    if (!label)
        return reportError(ArchiveError::badClass);
    RETURN_IF_ERROR(label->takeLookOf(*copy));
    m_label->setMargins(copy->getMargins());
    m_label->setPosition(position);
    // Width and height are set one by one, as in setLabelFormat, because setSize would ask the
    // grid for a layout.
    m_label->setWidth(size.width);
    m_label->setHeight(size.height);
    return Status::ok;
}

Status RDGridGroup::loadTotalLabel(CSArchive& archive)
{
    std::unique_ptr<RDReportObject> copy;
    TwipsPoint position;
    TwipsSize size;
    RETURN_IF_ERROR(loadHeadingObject(archive, copy, position, size));
    // Without a stored total label the group keeps the one it has.
    if (!copy)
        return Status::ok;
    std::unique_ptr<RDTextObjectInCrossTab> total = objectCast<RDTextObjectInCrossTab>(std::move(copy));
    if (!total)
        return reportError(ArchiveError::badClass);
    // The stored label takes the place of the group's own, in the grid that holds the group.
    total->joinGrid(*getGridObject());
    total->setPosition(position);
    total->setWidth(size.width);
    total->setHeight(size.height);
    m_totalLabel = std::move(total);
    return Status::ok;
}

Status RDGridGroup::serialize(CSArchive& archive)
{
    return loadLegacy(archive, nullptr);
}

Status RDGridGroup::serializeLegacyWithOptions(CSArchive& archive, CSObject& options)
{
    return loadLegacy(archive, &options);
}

Status RDGridGroup::loadLegacy(CSArchive& archive, CSObject* options)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(GridRecord::legacyVersion));
    COLORREF colour = noGroupColour;
    RETURN_IF_ERROR(archive.read(asLong(colour), asLong(m_size), asLong(m_origin)));
    m_backgroundColour = maskedColour(colour);
    RETURN_IF_ERROR(serializeObjects(archive, m_cells));
    const auto readOwned = [&archive](std::unique_ptr<RDReportObject>& owned) {
        RDReportObject* object = nullptr;
        RETURN_IF_ERROR(archive.readObject(object));
        // The object is adopted before the pointer takes it over; if that fails, the group keeps
        // its earlier object. A null in the archive clears the label.
        if (object)
            RETURN_IF_ERROR(archive.adopt(*object));
        owned.reset(object);
        return Status::ok;
    };
    RETURN_IF_ERROR(readOwned(m_label));
    // The cross-tab's groups stored their options where the condition stands.
    if (options)
        RETURN_IF_ERROR(options->serialize(archive));
    else if (m_condition)
        RETURN_IF_ERROR(m_condition->serialize(archive));
    RETURN_IF_ERROR(readOwned(m_totalLabel));
    if (options) {
        // That form has no heading size of its own: the total label's stands for it.
        if (m_totalLabel)
            m_headingSize = m_totalLabel->getSize();
    } else {
        RETURN_IF_ERROR(archive.read(m_headingSize.width, m_headingSize.height, asShort(m_showsTotal)));
    }
    // The grid is read as an object reference and links the group back to its definition; a null
    // grid leaves the group without one.
    RDGridObject* grid = nullptr;
    RETURN_IF_ERROR(archive.readObject(grid));
    m_definition = grid ? grid->getDefinition() : nullptr;
    // The position is not in the main stream of this form. Without the side stream m_position
    // keeps its value.
    if (CSArchive* side = archive.getSlipArchive(SlipStreamId::gridExtras))
        RETURN_IF_ERROR(side->read(m_position));
    // Only the form with options gets its alias here, from the condition's field, and only if it
    // has none yet.
    if (options && m_alias.empty() && m_condition && m_condition->getConditionField())
        m_alias = m_condition->getConditionField()->getName();
    return Status::ok;
}

} // namespace zentyr
