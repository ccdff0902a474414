/*
 * Stores, loads and copies an object's name and links it to a document's name registry. Files go
 * through serialize and restoreName, which bring back the number as well; copies go through
 * writeName and readName, which carry only the name.
 */
#include "support/com/CSNamedObjectWithProxy.h"

#include "support/streams/CSArchive.h"
#include "support/streams/StreamDocument.h"

namespace zentyr {
namespace {

NameRegistry* registryOf(ObjectDocument* document)
{
    return document ? &document->getNameRegistry() : nullptr;
}

} // namespace

NameRegistry* CSNamedObjectWithProxy::Name::getRegistry() const
{
    // Looked up on each call: getDocument is pure virtual in the base, so it has no answer while
    // the bearer is still being constructed.
    return registryOf(m_bearer.getDocument());
}

CSNamedObjectWithProxy* CSNamedObjectWithProxy::bearerOf(CSUniqueName* name)
{
    const auto* ours = dynamic_cast<Name*>(name);
    return ours ? &ours->bearer() : nullptr;
}

Status CSNamedObjectWithProxy::serialize(CSArchive& archive)
{
    CSArchive* names = archive.getSlipArchive(SlipStreamId::objectNames);
    if (archive.isStoring())
        return names ? names->write(getName(), m_nameNumber) : Status::memoryFull;
    if (!names)
        return Status::ok;

    // Read into locals first, so a failed read leaves the present name and number untouched.
    std::wstring name;
    std::int32_t number = noNameNumber;
    RETURN_IF_ERROR(names->read(name, number));
    restoreName(name, number, archive.documentAs<ObjectDocument>());
    return Status::ok;
}

Status CSNamedObjectWithProxy::writeName(CSArchive& archive) const
{
    return archive.writeString(getName());
}

Status CSNamedObjectWithProxy::readName(CSArchive& archive)
{
    std::wstring name;
    RETURN_IF_ERROR(archive.readString(name));
    // A refusal is no failure: the copy of an object that is still there gets a generated name instead.
    m_name.setName(name);
    return Status::ok;
}

void CSNamedObjectWithProxy::restoreName(std::wstring_view name, std::int32_t number, ObjectDocument* loadingDocument)
{
    m_name.clear();
    m_name.assignName(name);
    m_nameNumber = number;
    // An empty name is not registered.
    if (!name.empty())
        m_name.registerName(registryOf(loadingDocument));
}

} // namespace zentyr
