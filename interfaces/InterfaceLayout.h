// What the headers shared with the companion modules use to pin the layouts of their packed structures. The same
// sources build the 32-bit and the 64-bit modules, and a structure that holds pointers has a size and offsets of its
// own in each, which the asserts beside the structure give side by side:
//
//     static_assert(sizeof(FieldRecord) == interfaceBytes(24, 32) && offsetof(FieldRecord, valueType) == 16);
#pragma once

#include <cstddef>

namespace zentyr {

/// A size or offset on the interface: `on32` in the 32-bit build, `on64` in the 64-bit one.
constexpr std::size_t interfaceBytes(std::size_t on32, std::size_t on64)
{
    return sizeof(void*) == 4 ? on32 : on64;
}

} // namespace zentyr
