/*
 * Makes a cell of the grid into a holder of summary fields, which stand in a field grid inside the
 * cell's margins. The field grid decides the size: operations that add, remove or resize fields
 * change it first and then call recomputeSize, which adds the margins. Moving the cell moves its
 * fields along. Records and archives hold the base cell first and the field grid second, and
 * reading them needs a cell already tied to a definition with an owner.
 */
#include "support/errors/ErrorChain.h"
#include "model/crosstab/RDCrossTabCell.h"

#include "model/crosstab/CrossTabRecords.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

namespace {

/// The version word of the form of older report files.
constexpr std::uint16_t legacyCellVersion = 0x0500;

} // namespace

RDCrossTabCell::RDCrossTabCell(RDGridObjectDefinition* definition, FieldGridArrangement arrangement)
    : RDGridCell(definition), m_fieldGrid(arrangement)
{}

Status RDCrossTabCell::setOrientation(FieldGridArrangement arrangement)
{
    // On failure the cell keeps its former size, as the step that follows is not reached.
    RETURN_IF_ERROR(m_fieldGrid.setArrangement(arrangement));
    recomputeSize();
    return Status::ok;
}

RDFieldDefinition* RDCrossTabCell::getSummaryField(std::size_t index) const
{
    const RDReportObject* object = getFieldObject(index);
    return object ? object->getFieldDefinition() : nullptr;
}

Status RDCrossTabCell::makeFieldObject(RDFieldDefinition& field, const ObjectInGridFmtOptions* format,
                                       std::unique_ptr<RDFieldObjectInCrossTab>& object) const
{
    std::unique_ptr<RDReportObject> made;
    RETURN_IF_ERROR(createSummaryObject(field, made, format));
    // createSummaryObject yields a general report object, while the field grid takes only the
    // cross-tab kind. An object of another kind becomes null in the cast and is reported as not
    // supported.
    object = objectCast<RDFieldObjectInCrossTab>(std::move(made));
    return object ? Status::ok : reportError(Status::notSupported);
}

Status RDCrossTabCell::addFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions* format,
                                      const RDReportObject* model)
{
    // The given field wins over the model's, so a model can lend its look to a different field.
    // Either argument may be null, but a field must come from one of them.
    RDFieldDefinition* shown = field ? field : (model ? model->getFieldDefinition() : nullptr);
    if (!shown)
        return reportError(Status::notSupported);
    std::unique_ptr<RDFieldObjectInCrossTab> object;
    RETURN_IF_ERROR(makeFieldObject(*shown, format, object));
    if (model) {
        // A copy of the model keeps its look and its size.
        RETURN_IF_ERROR(object->takeLookOf(*model));
        // Size and look are set before the object is handed to the field grid, since the pointer
        // must not be used after the move.
        object->setWidth(model->getWidth());
        object->setHeight(model->getHeight());
    }
    RETURN_IF_ERROR(m_fieldGrid.appendField(std::move(object)));
    recomputeSize();
    return Status::ok;
}

Status RDCrossTabCell::insertFieldObject(std::size_t index, RDFieldDefinition& field,
                                         const ObjectInGridFmtOptions* format)
{
    std::unique_ptr<RDFieldObjectInCrossTab> object;
    RETURN_IF_ERROR(makeFieldObject(field, format, object));
    RETURN_IF_ERROR(m_fieldGrid.insertField(index, std::move(object)));
    recomputeSize();
    return Status::ok;
}

void RDCrossTabCell::removeFieldObjectAt(std::size_t index)
{
    // When nothing was removed, the size is left alone.
    if (m_fieldGrid.removeFieldAt(index))
        recomputeSize();
}

void RDCrossTabCell::setX(Twips x)
{
    RDGridCell::setX(x);
    // The fields start inside the margin: a cell at x 1000 with a margin of 80 puts its first
    // column at 1080.
    m_fieldGrid.placeColumns(x + getHorizontalMargin());
}

void RDCrossTabCell::setY(Twips y)
{
    RDGridCell::setY(y);
    m_fieldGrid.placeRows(y + getVerticalMargin());
}

void RDCrossTabCell::recomputeSize()
{
    const TwipsSize grid = m_fieldGrid.getSize();
    // The margin counts on both sides: a field grid 1500 wide with a horizontal margin of 80 makes
    // a cell 1660 wide.
    setSizeOnly({grid.width + 2 * getHorizontalMargin(), grid.height + 2 * getVerticalMargin()});
}

void RDCrossTabCell::setSize(const TwipsRect& rect, bool passOn)
{
    // Without passOn only the cell's own rectangle changes and the fields keep their sizes.
    if (!passOn) {
        RDGridCell::setSize(rect, passOn);
        return;
    }
    // A rectangle 2000 wide with margins of 80 leaves 1840 for the fields. The cell's size is then
    // taken from the field grid again, so the cell follows whatever size the fields really took.
    m_fieldGrid.stretchTo({rect.width() - 2 * getHorizontalMargin(), rect.height() - 2 * getVerticalMargin()});
    recomputeSize();
}

bool RDCrossTabCell::setFieldObjectRect(const RDReportObject& object, const TwipsRect& rect, std::size_t& row,
                                        std::size_t& column)
{
    // False means that the field grid did not fit the object; the cell's size is not recomputed
    // then.
    if (!m_fieldGrid.fitFieldToRect(object, rect, row, column))
        return false;
    recomputeSize();
    return true;
}

bool RDCrossTabCell::resizeObject(const RDReportObject& object, const TwipsRect& rect, TwipsSize& size)
{
    // The place of the object is of no use to this caller. The size is written only on success,
    // after the cell has been recomputed.
    std::size_t row = 0;
    std::size_t column = 0;
    if (!setFieldObjectRect(object, rect, row, column))
        return false;
    size = getSize();
    return true;
}

Twips RDCrossTabCell::getTallestOther(const RDReportObject* object, std::size_t row) const
{
    Twips tallest = 0;
    m_fieldGrid.getMaxLineHeight(object, tallest, row);
    return tallest;
}

Status RDCrossTabCell::draw(CSDrawContext& context, TwipsPoint origin, int mode)
{
    // The base cell is drawn first so that the fields come out on top of it.
    RETURN_IF_ERROR(RDGridCell::draw(context, origin, mode));
    return m_fieldGrid.draw(context, {origin.x, origin.y}, RDFieldGrid::noSelection);
}

Status RDCrossTabCell::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(CrossTabRecord::cell));
    RETURN_IF_ERROR(RDGridCell::writeRecords(stream));
    // The cell's record closes before the field grid's records, which stand between it and the
    // closing record; readRecords depends on that order.
    RETURN_IF_ERROR(stream.endRecord());
    RETURN_IF_ERROR(m_fieldGrid.writeRecords(stream));
    return stream.writeRecord(CrossTabRecord::cellEnd);
}

Status RDCrossTabCell::readRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.openRecord(CrossTabRecord::cell));
    RETURN_IF_ERROR(RDGridCell::readRecords(stream));
    RETURN_IF_ERROR(stream.closeRecord());
    // The field grid needs the grid object to read its fields. The check comes after the cell's
    // own record, so on failure the stream has already moved past it.
    RDGridObject* grid = getDefinition() ? getDefinition()->getOwner() : nullptr;
    if (!grid)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(m_fieldGrid.readRecords(stream, *grid));
    return stream.readRecord(CrossTabRecord::cellEnd);
}

Status RDCrossTabCell::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDGridCell::store(archive));
    return m_fieldGrid.store(archive);
}

Status RDCrossTabCell::load(CSArchive& archive)
{
    RETURN_IF_ERROR(RDGridCell::load(archive));
    // Here the field grid needs the section rather than the grid object, so the owner must also
    // have been placed in one.
    RDGridObject* grid = getDefinition() ? getDefinition()->getOwner() : nullptr;
    RDSection* section = grid ? grid->getSection() : nullptr;
    if (!section)
        return reportError(Status::notSupported);
    return m_fieldGrid.loadFormats(archive, *section);
}

Status RDCrossTabCell::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(legacyCellVersion));
    Twips horizontal = 0;
    Twips vertical = 0;
    TwipsPoint position;
    TwipsSize size;
    // The order is fixed by the older form: both margins, a word that is read and dropped, then
    // position and size.
    RETURN_IF_ERROR(archive.read(horizontal, vertical, unused<std::uint16_t>(), asLong(position), asLong(size)));
    setHorizontalMargin(horizontal);
    setVerticalMargin(vertical);
    // The base's setters are called on purpose by name: this class's own would also place the
    // fields, which have not been read yet.
    RDGridCell::setX(position.x);
    RDGridCell::setY(position.y);
    // The stored size is taken as it stands, with no recomputation from the field grid.
    setSizeOnly(size);
    RETURN_IF_ERROR(m_fieldGrid.serialize(archive));
    RDGridObject* grid = nullptr;
    // The grid comes last in this form, so the cell gets its definition only after its fields. A
    // null grid leaves it with none.
    RETURN_IF_ERROR(archive.readObject(grid));
    setDefinition(grid ? grid->getDefinition() : nullptr);
    return Status::ok;
}

std::vector<RDReportObject*> RDCrossTabCell::getFirstColumnObjects() const
{
    std::vector<RDReportObject*> objects;
    for (std::size_t row = 0; row < m_fieldGrid.getRowCount(); ++row) {
        // Empty places are skipped, so an object's position in the list can be lower than its row;
        // getFirstRowObjects does the same with columns.
        if (RDReportObject* object = m_fieldGrid.getField(row, 0))
            objects.push_back(object);
    }
    return objects;
}

std::vector<RDReportObject*> RDCrossTabCell::getFirstRowObjects() const
{
    std::vector<RDReportObject*> objects;
    for (std::size_t column = 0; column < m_fieldGrid.getColumnCount(); ++column) {
        if (RDReportObject* object = m_fieldGrid.getField(0, column))
            objects.push_back(object);
    }
    return objects;
}

} // namespace zentyr
