// The archived form of lists: a signed 32-bit count, then each element. A load that fails keeps the elements before the
// one that failed.
#pragma once

#include "support/objects/CSObject.h"
#include "support/streams/CSArchive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

inline Status serializeStrings(CSArchive& archive, std::vector<std::wstring>& strings)
{
    return archive.transfer(listOf<std::int32_t>(strings));
}

/// For a list of unique_ptr, which adopts the objects that it loads, or of plain pointers, which only refers to them.
template <typename Pointer>
Status serializeObjects(CSArchive& archive, std::vector<Pointer>& objects)
{
    return archive.transfer(listOf<std::int32_t>(objects, [&archive](Pointer& object) {
        return archive.isStoring() ? archive.writeObject(std::to_address(object)) : archive.readObject(object);
    }));
}

} // namespace zentyr
