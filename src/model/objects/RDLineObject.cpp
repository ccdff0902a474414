#include "model/objects/RDLineObject.h"

#include "formats/object/RDAdornmentType.h"
#include "model/objects/ObjectClassIds.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"

namespace zentyr {

RDLineObject::RDLineObject(const DrawingLayout& layout)
    : RDDrawingObject(layout), m_isHorizontal(getEndSection() == layout.section && layout.end.y == layout.start.y)
{
    setLineStyle(layout.lineStyle);
    designAdornment().placement = BorderPlacement::outsideMirrored;
    // Now, so that lines are numbered in the order of their making.
    uniqueName().get();
}

void RDLineObject::setHorizontal(bool horizontal)
{
    const LineStyle style = getLineStyle();
    setLineStyle(LineStyle::noLine);
    m_isHorizontal = horizontal ? 1 : 0;
    setLineStyle(style);
}

LineStyle RDLineObject::getLineStyle() const
{
    return isHorizontal() ? getAdornment().topLineStyle : getAdornment().leftLineStyle;
}

void RDLineObject::setLineStyle(LineStyle style)
{
    RDAdornmentType& border = changeableAdornment();
    (isHorizontal() ? border.topLineStyle : border.leftLineStyle) = style;
}

void RDLineObject::normalise()
{
    if (isHorizontal()) {
        setEndPoint({getEndPoint().x, getPosition().y});
        setEndSection(getSection());
        orderHorizontally();
    } else {
        setEndPoint({getPosition().x, getEndPoint().y});
        orderVertically();
    }
}

Status RDLineObject::writeRecords(CSRecordStream& stream) const
{
    return writeClassRecords(stream, ObjectFileRecord::line, m_isHorizontal, ObjectFileRecord::lineEnd);
}

Status RDLineObject::readObjectRecords(CSRecordStream& stream, RDSection& section)
{
    return readClassRecords(stream, section, ObjectFileRecord::line, m_isHorizontal, ObjectFileRecord::lineEnd);
}

Status RDLineObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    return loadDrawingCopy(archive, data, section, m_isHorizontal);
}

const ObjectKindRow& RDLineObject::kind() const
{
    return ObjectKinds::line;
}

} // namespace zentyr
