/*
 * Fills, places, sizes and persists a cell that holds at most one value object. Position flows
 * from the cell to the object, which sits inside the margins, while size flows back from the
 * object to the cell. There are three persistent forms, and the base's part comes first in all of
 * them. Reading records creates the value object, loading a copy dresses an object that is already
 * there, and the older form takes over an object that the archive has read.
 */
#include "model/olap/RDOlapGridCell.h"

#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/objects/field/RDFieldObjectInCrossTab.h"
#include "model/olap/OlapRecords.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

RDOlapGridCell::~RDOlapGridCell() = default;

Status RDOlapGridCell::addFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions* format,
                                      const RDReportObject* model)
{
    // An explicit field wins over the model's; with neither, the call fails before anything has
    // changed.
    RDFieldDefinition* shown = field ? field : (model ? model->getFieldDefinition() : nullptr);
    if (!shown)
        return reportError(Status::notSupported);
    std::unique_ptr<RDReportObject> object;
    RETURN_IF_ERROR(createSummaryObject(*shown, object, format));
    // The model's look and size are taken only by a cross-tab field object; another kind keeps
    // what createSummaryObject gave it.
    if (auto* inGrid = dynamic_cast<RDFieldObjectInCrossTab*>(object.get()); inGrid && model) {
        RETURN_IF_ERROR(inGrid->takeLookOf(*model));
        object->setWidth(model->getWidth());
        object->setHeight(model->getHeight());
    }
    // The member is replaced after the last step that can fail, so an error above leaves the
    // former value object in place. The cell's size must follow, since it is derived from the new
    // object.
    m_valueObject = std::move(object);
    recomputeSize();
    return Status::ok;
}

void RDOlapGridCell::removeFieldObjectAt(std::size_t /*index*/)
{
    // The cell keeps its size until recomputeSize is next called.
    m_valueObject.reset();
}

void RDOlapGridCell::setX(Twips x)
{
    RDGridCell::setX(x);
    if (m_valueObject)
        m_valueObject->setLeft(x + horizontalSpace());
}

void RDOlapGridCell::setY(Twips y)
{
    RDGridCell::setY(y);
    if (m_valueObject)
        m_valueObject->setTop(y + verticalSpace());
}

void RDOlapGridCell::recomputeSize()
{
    // An empty cell shrinks to its margins. With a value of 1000 by 200, a horizontal space of 50
    // and a vertical one of 20, the cell becomes 1100 by 240.
    const Twips width = m_valueObject ? m_valueObject->getWidth() : 0;
    const Twips height = m_valueObject ? m_valueObject->getHeight() : 0;
    setSizeOnly({width + 2 * horizontalSpace(), height + 2 * verticalSpace()});
}

Status RDOlapGridCell::writeRecords(CSRecordStream& stream) const
{
    // The flag goes into the cell's own record because the reader must know, before it goes on,
    // whether the value object's records or the end record comes next.
    RETURN_IF_ERROR(stream.writeRecord(
        OlapRecord::cell, [&] { return RDGridCell::writeRecords(stream); }, asWord(m_valueObject != nullptr)));
    if (m_valueObject)
        RETURN_IF_ERROR(m_valueObject->writeRecords(stream));
    return stream.writeRecord(OlapRecord::cellEnd);
}

Status RDOlapGridCell::readRecords(CSRecordStream& stream)
{
    bool hasValue = false;
    RETURN_IF_ERROR(
        stream.readRecord(OlapRecord::cell, [&] { return RDGridCell::readRecords(stream); }, asWord(hasValue)));
    if (hasValue) {
        // The value object is built for the grid that owns the definition, so the cell must be
        // attached to both before records with a value can be read.
        RDGridObject* grid = getDefinition() ? getDefinition()->getOwner() : nullptr;
        if (!grid)
            return reportError(Status::notSupported);
        std::unique_ptr<RDFieldObjectInCrossTab> value;
        RETURN_IF_ERROR(RDFieldObjectInCrossTab::readFieldObjectInCrossTab(stream, *grid, value));
        m_valueObject = std::move(value);
    }
    return stream.readRecord(OlapRecord::cellEnd);
}

// A cell without a value object stores nothing after the base's copy, and loads none.
Status RDOlapGridCell::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDGridCell::store(archive));
    if (!m_valueObject)
        return Status::ok;
    return archive.write([&] { return m_valueObject->store(archive); }, asLong(m_valueObject->getPosition()),
                         asLong(m_valueObject->getSize()));
}

Status RDOlapGridCell::load(CSArchive& archive)
{
    RETURN_IF_ERROR(RDGridCell::load(archive));
    // No flag in the archive tells whether a value follows: the cell's present state decides. It
    // must therefore have a value object exactly when the stored cell had one, or the reads after
    // this point fall out of step.
    if (!m_valueObject)
        return Status::ok;
    RDGridObject* grid = getDefinition() ? getDefinition()->getOwner() : nullptr;
    RDSection* section = grid ? grid->getSection() : nullptr;
    if (!section)
        return reportError(Status::notSupported);
    // The stored object is read into a temporary that lends its look. The cell's own object stays
    // the same instance, so pointers from getValueObject remain valid.
    std::unique_ptr<RDReportObject> copy;
    RETURN_IF_ERROR(RDReportObject::loadCopy(archive, nullptr, *section, copy));
    auto* inGrid = dynamic_cast<RDFieldObjectInCrossTab*>(m_valueObject.get());
    if (inGrid)
        RETURN_IF_ERROR(inGrid->takeLookOf(*copy));
    TwipsPoint position;
    TwipsSize size;
    RETURN_IF_ERROR(archive.read(asLong(position), asLong(size)));
    m_valueObject->setPosition(position);
    m_valueObject->setWidth(size.width);
    m_valueObject->setHeight(size.height);
    return Status::ok;
}

Status RDOlapGridCell::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDGridCell::serialize(archive));
    std::uint16_t version = 0;
    // Older cells end with the base's part.
    if (failed(archive.read(version)))
        return Status::ok;
    if (version != OlapRecord::legacyVersion)
        return StreamError::badVersion;
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.read(count));
    if (count == 0)
        return Status::ok;
    RDReportObject* value = nullptr;
    RETURN_IF_ERROR(archive.readObject(value));
    if (value) {
        // The cell takes the pointer only once adopt has succeeded; after a failure or a null
        // object it keeps the value it had.
        RETURN_IF_ERROR(archive.adopt(*value));
        m_valueObject.reset(value);
    }
    return Status::ok;
}

} // namespace zentyr
