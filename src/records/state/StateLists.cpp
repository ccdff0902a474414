// The lists of a report state's stored form.
#include "records/state/StateLists.h"

#include <utility>

namespace zentyr {

// Frames a state's lists with a count record before the items and an end record after them, while
// the caller handles the items between. Writers call writeCount, then their items, then writeEnd;
// readers mirror that, but skip readEnd when readCount finds no list.
Status writeCount(CSRecordStream& stream, const ListTags& tags, std::size_t count)
{
    if (!std::in_range<std::uint16_t>(count))
        return StreamError::invalidData;
    return stream.writeRecord({.tag = tags.count, .version = stateRecordVersion, .width = LengthWidth::byte},
                              static_cast<std::uint16_t>(count));
}

Status writeEnd(CSRecordStream& stream, const ListTags& tags)
{
    return stream.writeRecord({.tag = tags.end, .version = stateRecordVersion, .width = LengthWidth::none});
}

Status writeEmptyList(CSRecordStream& stream, const ListTags& tags)
{
    RETURN_IF_ERROR(writeCount(stream, tags, 0));
    return writeEnd(stream, tags);
}

Status readCount(CSRecordStream& stream, const ListTags& tags, std::uint16_t& count, std::uint16_t stopTag,
                 bool& present)
{
    // Zero also stands for an absent list, so a caller's loop over the items takes no turns even
    // where it does not test present.
    count = 0;
    const Status status = stream.openRecord(tags.count, stateRecordVersion, stopTag);
    present = status != StreamError::recordNotFound;
    if (!present)
        return Status::ok;
    RETURN_IF_ERROR(status);
    RETURN_IF_ERROR(stream.read(count));
    return stream.closeRecord();
}

Status readEnd(CSRecordStream& stream, const ListTags& tags)
{
    RETURN_IF_ERROR(stream.openRecord(tags.end, stateRecordVersion, stateEndTag));
    return stream.closeRecord();
}

} // namespace zentyr
