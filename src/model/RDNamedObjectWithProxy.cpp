/*
 * Checks a new name against the document's dispatch members before storing it, and saves and
 * restores the name together with its number.
 */
#include "model/RDNamedObjectWithProxy.h"

#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamDocument.h"

namespace zentyr {

bool RDNamedObjectWithProxy::setName(std::wstring_view name)
{
    ObjectDocument* document = getDocument();
    // A hit on this object's own number returns true without storing anything; without a document
    // the lookup is skipped.
    if (const std::optional<DISPID> member = document ? document->findMemberId(name) : std::nullopt)
        return *member == getNameNumber();
    return uniqueName().setName(name);
}

Status RDNamedObjectWithProxy::writeNameItems(CSRecordStream& stream) const
{
    return stream.write(getName(), getNameNumber());
}

Status RDNamedObjectWithProxy::readNameItems(CSRecordStream& stream)
{
    std::wstring name;
    std::int32_t number = noNameNumber;
    // Reads in the order that writeNameItems writes; a failure returns before restoreName, so the
    // object's present name stays.
    RETURN_IF_ERROR(stream.read(name, number));
    restoreName(name, number, stream.documentAs<ObjectDocument>());
    return Status::ok;
}

} // namespace zentyr
