/*
 * Writes or reads a list of fields through an archive with one element callback, which stores the
 * held field's object, or reads an object and takes a use of it.
 */
#include "fields/kinds/RDUsedFieldArray.h"

#include "fields/RDFieldDefinition.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

Status serializeUsedFields(CSArchive& archive, RDUsedFieldArray& fields)
{
    return archive.transfer(listOf<std::int32_t>(fields, [&archive](FieldUse& use) {
        if (archive.isStoring())
            return archive.writeObject(use.get());

        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(archive.readObject(field));
        use.reset(field);
        return Status::ok;
    }));
}

} // namespace zentyr
