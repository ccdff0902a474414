// Makes the report object that the next record of a report file describes.
#include "model/objects/ObjectRecords.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "model/objects/text/RDTextObject.h"
#include "support/NotBuiltYet.h"

#include <algorithm>

namespace zentyr {
namespace {

using ObjectPointer = std::unique_ptr<RDReportObject>;

template <class Object>
Status readObjectOfClass(CSRecordStream& stream, RDSection& section, ObjectPointer& object)
{
    object = std::make_unique<Object>();
    return object->readObjectRecords(stream, section);
}

struct ObjectClass
{
    std::uint16_t tag;
    std::string_view name;
    Status (*read)(CSRecordStream&, RDSection&, ObjectPointer&) = nullptr;
};

// A report that has a kind without a reader is refused: opening it without the object would lose that on saving.
constexpr ObjectClass objectClasses[] = {
    {ObjectRecord::field.tag, "RDFieldObject", readObjectOfClass<RDFieldObject>},
    {ObjectRecord::subreport.tag, "RDSubreportObject", readObjectOfClass<RDSubreportObject>},
    {ObjectRecord::text.tag, "RDTextObject", RDTextObject::readTextObject},
    {ObjectRecord::line.tag, "RDLineObject", readObjectOfClass<RDLineObject>},
    {ObjectRecord::box.tag, "RDBoxObject", readObjectOfClass<RDBoxObject>},
    {ObjectRecord::ole.tag, "RDOleObject", RDOleObject::readOleObject},
    {ObjectRecord::blobField.tag, "RDBlobFieldObject", RDBlobFieldObject::readBlobFieldObject},
    {ObjectRecord::chartTag, "RDChartObject"},
    {ObjectRecord::mapTag, "RDMapObject"},
    {ObjectRecord::crossTabTag, "RDCrossTabObject"},
    {ObjectRecord::olapGridTags[0], "RDOlapGridObject"},
    {ObjectRecord::olapGridTags[1], "RDOlapGridObject"},
    {ObjectRecord::olapGridTags[2], "RDOlapGridObject"},
};

} // namespace

Status RDReportObject::readReportObject(CSRecordStream& stream, RDSection& section, ObjectPointer& object)
{
    object.reset();
    RecordHeader header;
    RETURN_IF_ERROR(stream.peekRecordHeader(header));
    const auto* objectClass = std::ranges::find(objectClasses, header.tag, &ObjectClass::tag);
    if (objectClass == std::end(objectClasses))
        return Status::notSupported;
    if (!objectClass->read)
        return notBuiltYet(objectClass->name);

    ObjectPointer loaded;
    RETURN_IF_ERROR(objectClass->read(stream, section, loaded));
    loaded->afterLoad();
    object = std::move(loaded);
    return Status::ok;
}

} // namespace zentyr
