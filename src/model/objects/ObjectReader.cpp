// Makes the report object that the next record of a report file describes, by the kind whose row names the record.
#include "model/objects/RDReportObject.h"
#include "model/objects/ObjectKinds.h"
#include "support/NotBuiltYet.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

// A report that has a kind without a reader is refused: opening it without the object would lose that on saving.
Status RDReportObject::readReportObject(CSRecordStream& stream, RDSection& section,
                                        std::unique_ptr<RDReportObject>& object)
{
    object.reset();
    RecordHeader header;
    RETURN_IF_ERROR(stream.peekRecordHeader(header));
    const ObjectKindRow* kind = findKindByReportFileTag(header.tag);
    if (!kind)
        return Status::notSupported;
    if (!kind->read)
        return notBuiltYet(kind->className);

    std::unique_ptr<RDReportObject> loaded;
    RETURN_IF_ERROR(kind->read(stream, section, loaded));
    loaded->afterLoad();
    object = std::move(loaded);
    return Status::ok;
}

} // namespace zentyr
