/*
 * Keeps the geometry of the cell where a row and a column of a grid meet, makes its summary fields
 * and handles its stored forms. The fields are reached through getFieldObjectCount and
 * getFieldObject, on which the search, section and object-list methods rest. The definition leads
 * to the owning grid; without it no summary field can be made. Reading a cell record also enters
 * the cell in the lists of its row and column, so both must exist by then.
 */
#include "model/grid/RDGridCell.h"

#include "model/grid/GridObjectFormats.h"
#include "model/grid/GridRecords.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridRow.h"
#include "fields/RDFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/field/RDFieldObjectInCrossTab.h"
#include "pages/fonts/FontManager.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {

RDGridCell::~RDGridCell() = default;

void RDGridCell::setSize(const TwipsRect& rect, bool /*passOn*/)
{
    // Only the extent is taken; the corner of `rect` does not move the cell.
    m_size = {rect.width(), rect.height()};
}

bool RDGridCell::containsObject(const RDReportObject& object) const
{
    for (std::size_t i = 0; i < getFieldObjectCount(); ++i) {
        if (getFieldObject(i) == &object)
            return true;
    }
    return false;
}

// Only works out the new cell size and changes neither cell nor object. With a cell 1000 wide and
// an object going from 800 to 900, the result is 1100. `size` is left alone when the object is not
// in this cell.
bool RDGridCell::resizeObject(const RDReportObject& object, const TwipsRect& rect, TwipsSize& size)
{
    if (!containsObject(object))
        return false;
    // The cell grows or shrinks by as much as the object does.
    size = {m_size.width + rect.width() - object.getWidth(), m_size.height + rect.height() - object.getHeight()};
    return true;
}

// Sets no limit of its own: the caller's value stays as it was.
void RDGridCell::getObjectSizeLimit(const RDReportObject& /*object*/, std::int32_t& /*limit*/) const {}

Status RDGridCell::draw(CSDrawContext& /*context*/, TwipsPoint /*origin*/, int /*mode*/)
{
    return Status::ok;
}

LogicalFont* RDGridCell::getSummaryFont() const
{
    const RDGridObject* grid = m_definition ? m_definition->getOwner() : nullptr;
    return grid ? grid->getNewObjectFont(NewObjectFontKind::summaryField) : nullptr;
}

Status RDGridCell::createSummaryObject(RDFieldDefinition& summary, std::unique_ptr<RDReportObject>& object,
                                       const ObjectInGridFmtOptions* format) const
{
    // Emptied first, so the caller holds an object only when the call returns ok.
    object.reset();
    RDGridObject* grid = m_definition ? m_definition->getOwner() : nullptr;
    if (!grid)
        return Status::notSupported;
    FieldObjectStyle style;
    style.font = getSummaryFont();
    // As a field dropped in a section: the format of its type, so that a count shows a whole number.
    style.fieldFormat = getDefaultFieldFormats().getFormatForValueType(summary.getValueType());
    if (format) {
        // The style's font is laid over the grid's summary font, which takes both a font manager
        // and that base font. If either is missing the font stays as it is, while the colour below
        // still applies.
        if (FontManager* fonts = grid->getFontManager(); fonts && style.font)
            style.font = fonts->mergeCharFormat(format->getFont(), *style.font);
        style.colour = format->getTextColour();
    }
    auto made = std::make_unique<RDFieldObjectInCrossTab>(grid->getSection(), summary, style, *grid);
    RETURN_IF_ERROR(applyGridFieldFormat(*made, format));
    // Not setSize: a member's setSize asks the grid to lay it out, and the grid does not hold it yet.
    if (const std::optional<TwipsSize> natural = made->getNaturalSize()) {
        made->setWidth(natural->width);
        made->setHeight(natural->height);
    }
    // Handed over last: if the format cannot be applied, the new field is destroyed and `object`
    // stays empty.
    object = std::move(made);
    return Status::ok;
}

TwipsSize RDGridCell::getObjectOffset(const RDReportObject& object) const
{
    // Both positions must be in the same coordinates. An object at x 1500 in a cell at x 1200 has
    // an offset of 300; one left of or above the cell's corner gives a negative value.
    const TwipsPoint at = object.getPosition();
    return {at.x - m_position.x, at.y - m_position.y};
}

Status RDGridCell::setSection(RDSection* section)
{
    // Stops at the first failure, so fields before the failing one already have the new section.
    for (std::size_t i = 0; i < getFieldObjectCount(); ++i)
        RETURN_IF_ERROR(getFieldObject(i)->setContainerSection(section));
    return Status::ok;
}

Status RDGridCell::writeRecords(CSRecordStream& stream) const
{
    // Row and column are stored as matrix indexes, which readRecords resolves again; a cell
    // without a definition writes 0 for both.
    const std::size_t row = m_definition ? m_definition->getMatrixRowIndex(m_row) : 0;
    const std::size_t column = m_definition ? m_definition->getMatrixColumnIndex(m_column) : 0;
    return stream.writeRecord(GridRecord::cell, m_horizontalMargin, m_verticalMargin, asCompactLong(m_position),
                              asCompactLong(m_size), asWord(row), asWord(column));
}

Status RDGridCell::readRecords(CSRecordStream& stream)
{
    std::uint16_t row = 0;
    std::uint16_t column = 0;
    RETURN_IF_ERROR(stream.readRecord(GridRecord::cell, m_horizontalMargin, m_verticalMargin, asCompactLong(m_position),
                                      asCompactLong(m_size), row, column));
    // The indexes mean nothing without a definition, so the cell keeps its geometry and is linked
    // to no row or column.
    if (!m_definition)
        return Status::ok;
    RDGridRow* matrixRow = m_definition->getMatrixRow(row);
    RDGridColumn* matrixColumn = m_definition->getMatrixColumn(column);
    // A cell whose positions name no group that shows a total cannot lie in the grid.
    if (!matrixRow || !matrixColumn)
        return detail::reportInvalidData();
    // Set only after both lookups have succeeded, so an invalid record leaves the links and the
    // lists unchanged.
    m_row = matrixRow;
    m_column = matrixColumn;
    // The place is capped at the end of the list, because inserting beyond it is undefined: index
    // 3 in a list of two cells becomes 2. Cells that arrive in ascending order land at their own
    // index.
    const auto insert = [this](std::vector<RDGridCell*>& cells, std::size_t at) {
        cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(std::min(at, cells.size())), this);
    };
    // The indexes cross over: a row's list is ordered by column, and a column's list by row.
    insert(matrixRow->cells(), column);
    insert(matrixColumn->cells(), row);
    return Status::ok;
}

// Holds geometry only. No row or column is named, so load does not link the cell to either.
Status RDGridCell::store(CSArchive& archive) const
{
    return archive.write(m_horizontalMargin, m_verticalMargin, asLong(m_position), asLong(m_size));
}

Status RDGridCell::load(CSArchive& archive)
{
    return archive.read(m_horizontalMargin, m_verticalMargin, asLong(m_position), asLong(m_size));
}

Status RDGridCell::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(GridRecord::legacyVersion));
    // The unused word must still be read, or the position and size would be taken from the wrong
    // place.
    RETURN_IF_ERROR(archive.read(m_horizontalMargin, m_verticalMargin, unused<std::uint16_t>(), asLong(m_position),
                                 asLong(m_size)));
    RDGridObject* grid = nullptr;
    RETURN_IF_ERROR(archive.readObject(grid));
    // This form names the owning grid and not a definition, so the definition is fetched through
    // it; a null grid leaves the cell without one.
    m_definition = grid ? grid->getDefinition() : nullptr;
    return Status::ok;
}

// Together with getFirstRowObjects this treats the fields as lying one below the other: every
// field belongs to the first column, but only field 0 to the first row.
std::vector<RDReportObject*> RDGridCell::getFirstColumnObjects() const
{
    std::vector<RDReportObject*> objects;
    for (std::size_t i = 0; i < getFieldObjectCount(); ++i)
        objects.push_back(getFieldObject(i));
    return objects;
}

std::vector<RDReportObject*> RDGridCell::getFirstRowObjects() const
{
    if (getFieldObjectCount() == 0)
        return {};
    return {getFieldObject(0)};
}

} // namespace zentyr
