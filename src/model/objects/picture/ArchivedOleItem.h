// The OLE item of a report object as the archive form of older report files holds it: an object of the class
// "RDOleItem" whose data are the item's number (32 bits), whether a moniker had been assigned (16 bits) and its draw
// aspect (32 bits), in the widths and order of the item's record in current files. The OLE object itself lies in the
// sub-storage "Embedding <number>" of the file, as it does in current files.
//
// Only loaded: the archive makes one while it reads an OLE object, which adopts it and makes its own item from the
// values (RDOleItem::loadArchived). Storing is Status::notSupported.
#pragma once

#include "support/objects/CSObject.h"
#include "support/pictures/CSOleItem.h"

namespace zentyr {

class ArchivedOleItem final : public CSObject
{
    // The class goes by the name that the files give it.
    ZENTYR_CLASS_RECORD(ArchivedOleItem, "RDOleItem", &CSObject::classRecord, ::zentyr::RuntimeClass::persistentSchema,
                        &::zentyr::createDefaultObject<ArchivedOleItem>)
    static inline const RuntimeClassRegistration classRegistration{classRecord};

public:
    ArchivedOleItem() = default;

    const OleItemIdentity& identity() const { return m_identity; }
    Status serialize(CSArchive& archive) override;

private:
    OleItemIdentity m_identity;
};

} // namespace zentyr
