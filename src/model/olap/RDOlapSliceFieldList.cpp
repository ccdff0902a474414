/*
 * Writes the heading's settings, then its dimensions as a counted list of 16-bit positions among
 * the slice conditions, and turns those positions back into fields. Both directions therefore need
 * the same conditions in the same order.
 */
#include "model/olap/RDOlapSliceFieldList.h"

#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

Status RDOlapSliceFieldList::store(CSArchive& archive, const SliceConditions& conditions) const
{
    RETURN_IF_ERROR(archive.write(static_cast<std::int16_t>(mode), firstValue, secondValue, flag));
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(fields.size()));
    for (const FieldUse& field : fields) {
        const std::size_t index = findSliceByField(conditions, field.get());
        if (index == std::wstring_view::npos)
            return Status::notSupported;
        RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(index)));
    }
    return Status::ok;
}

Status RDOlapSliceFieldList::load(CSArchive& archive, const SliceConditions& conditions)
{
    // The archive holds the mode in 16 bits, though the member has 32.
    std::int16_t storedMode = 0;
    std::size_t count = 0;
    RETURN_IF_ERROR(archive.read(storedMode, firstValue, secondValue, flag));
    mode = storedMode;
    RETURN_IF_ERROR(archive.readCount<std::uint16_t>(count, sizeof(std::uint16_t)));
    fields.clear();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t index = 0;
        RETURN_IF_ERROR(archive.read(index));
        // With three conditions only 0 to 2 pass, and an empty slot is refused too. Fields read
        // before a bad index stay in the list.
        if (index >= conditions.size() || !conditions[index])
            return reportError(StreamError::invalidData);
        fields.emplace_back(conditions[index]->getDimensionField());
    }
    return Status::ok;
}

} // namespace zentyr
