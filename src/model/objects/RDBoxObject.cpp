/*
 * Keeps a box's look in its adornment and leaves naming, ordering of edges and storage to the
 * drawing base class, to which it gives the box's record types and flag.
 */
#include "model/objects/RDBoxObject.h"

#include "formats/object/RDAdornmentType.h"
#include "model/objects/ObjectClassIds.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"

namespace zentyr {

// An absent backColour is stored as noBackColour, while the fill style is solid in either case.
RDBoxObject::RDBoxObject(const DrawingLayout& layout, bool dropShadow, std::optional<COLORREF> backColour,
                         std::uint16_t boxFlag)
    : RDDrawingObject(layout), m_boxFlag(boxFlag)
{
    setLineStyle(layout.lineStyle);
    RDAdornmentType& border = designAdornment();
    border.placement = BorderPlacement::inside;
    border.dropShadow = dropShadow;
    border.backColour = backColour.value_or(noBackColour);
    border.fillStyle = FillStyle::solid;
    // Now, so that boxes are numbered in the order of their making.
    uniqueName().get();
}

LineStyle RDBoxObject::getLineStyle() const
{
    // One side can answer for the box because setLineStyle gives all four the same style.
    return getAdornment().leftLineStyle;
}

void RDBoxObject::setLineStyle(LineStyle style)
{
    RDAdornmentType& border = changeableAdornment();
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = style;
}

void RDBoxObject::normalise()
{
    orderHorizontally();
    orderVertically();
}

Status RDBoxObject::writeRecords(CSRecordStream& stream) const
{
    // Must name the same record types and flag as readObjectRecords, or a stored box could not be
    // read back.
    return writeClassRecords(stream, ObjectFileRecord::box, m_boxFlag, ObjectFileRecord::boxEnd);
}

Status RDBoxObject::readObjectRecords(CSRecordStream& stream, RDSection& section)
{
    return readClassRecords(stream, section, ObjectFileRecord::box, m_boxFlag, ObjectFileRecord::boxEnd);
}

Status RDBoxObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    return loadDrawingCopy(archive, data, section, m_boxFlag);
}

const ObjectKindRow& RDBoxObject::kind() const
{
    // The row is a constant of static storage, so the reference outlives the object.
    return ObjectKinds::box;
}

} // namespace zentyr
