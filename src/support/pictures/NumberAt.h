// Reading the fields of picture data, which may end anywhere and lie at any address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace zentyr {

/// A number, or a structure of them. Zero where the bytes end too soon.
template <class Number>
Number numberAt(std::span<const std::byte> bytes, std::uint64_t offset)
{
    Number number{};
    if (bytes.size() >= offset + sizeof number)
        std::memcpy(&number, bytes.data() + offset, sizeof number);
    return number;
}

} // namespace zentyr
