// A host may pass any number where a member takes one of the type library's enumerations. Such a value is read as its
// bytes: read as the enumeration, a number that none of its names has would be undefined.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zentyr {

template <class Enum>
    requires std::is_enum_v<Enum>
std::int32_t enumArgument(const Enum& value)
{
    static_assert(sizeof(Enum) == sizeof(std::int32_t), "The type library's enumerations are 32 bits wide.");
    std::int32_t number = 0;
    std::memcpy(&number, &value, sizeof number);
    return number;
}

} // namespace zentyr
