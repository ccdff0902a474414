// The lists of a report state's stored form: a count record, the items, and an end record, each list with a pair of
// tags of its own. The state and its collaborators write and read their lists through these.
#pragma once

#include "records/state/DSStateItem.h"
#include "support/streams/CSRecordStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

/// The record that closes the whole stored state; a list that is absent ends where it begins.
inline constexpr std::uint16_t stateEndTag = 10;

/// A list: its count record, its items, its end record.
struct ListTags
{
    std::uint16_t count;
    std::uint16_t end;
};

Status writeCount(CSRecordStream& stream, const ListTags& tags, std::size_t count);
Status writeEnd(CSRecordStream& stream, const ListTags& tags);
Status writeEmptyList(CSRecordStream& stream, const ListTags& tags);

template <typename Items>
Status writeList(CSRecordStream& stream, const ListTags& tags, const Items& items)
{
    RETURN_IF_ERROR(writeCount(stream, tags, items.size()));
    for (const auto& item : items)
        RETURN_IF_ERROR(item->writeRecords(stream));
    return writeEnd(stream, tags);
}

/// Opens an optional list; `present` is false when the stream goes on with the tag that follows it.
Status readCount(CSRecordStream& stream, const ListTags& tags, std::uint16_t& count, std::uint16_t stopTag,
                 bool& present);
Status readEnd(CSRecordStream& stream, const ListTags& tags);

/// Reads a list of slot items, keeping those whose field still exists.
template <typename Make>
Status readSlotList(CSRecordStream& stream, const ListTags& tags, std::uint16_t stopTag,
                    const StateReadContext& context, std::vector<std::unique_ptr<DSFieldSlotItem>>& list,
                    const Make& make)
{
    list.clear();
    std::uint16_t count = 0;
    bool present = false;
    RETURN_IF_ERROR(readCount(stream, tags, count, stopTag, present));
    if (!present)
        return Status::ok;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<DSFieldSlotItem> item = make();
        RETURN_IF_ERROR(item->readRecords(stream, context));
        if (item->getField())
            list.push_back(std::move(item));
    }
    return readEnd(stream, tags);
}

} // namespace zentyr
