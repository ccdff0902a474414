// The items that say how a value is stored when its C++ type does not: arguments of `write` and `read` (ValueStream.h).
// Each works in both directions, and refers to its variable, so it lives no longer than the call that it is made for.
#pragma once

#include "support/Status.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zentyr {

/// A number whose type fixes its stored width. Not bool, an enum or a 64-bit size_t: those name theirs with `asWord`.
template <class T>
concept FixedWidthNumber = (std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 4) || std::same_as<T, double>;

/// The record stream's one or two bytes for 0 to 32767. Any other 16-bit value is stored as 0.
enum class Compact16 : std::uint16_t {};

/// The record stream's two or four bytes for 0 to 0x7FFFFFFF. Any other 32-bit value is stored as 0.
enum class Compact32 : std::uint32_t {};

/// A number, flag or enum (or each member of a point, size or rectangle) stored as the type `Wire`.
template <class Wire, class T>
struct StoredAs
{
    T value;
    std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t highest = std::numeric_limits<std::int64_t>::max();

    /// Reading a value outside these bounds is StreamError::invalidData: `asWord(m_kind).within(Kind::a, Kind::z)`.
    template <class First, class Last>
    StoredAs within(First first, Last last) const
    {
        return {value, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last)};
    }
};

// Writing keeps the low bits. Reading extends the sign of `asShort` and `asLong`, and makes any bool true but 0.
// clang-format off
template <class T> StoredAs<std::uint8_t, T> asByte(T&& value) { return {std::forward<T>(value)}; }
template <class T> StoredAs<std::uint16_t, T> asWord(T&& value) { return {std::forward<T>(value)}; }
template <class T> StoredAs<std::int16_t, T> asShort(T&& value) { return {std::forward<T>(value)}; }
template <class T> StoredAs<std::uint32_t, T> asDWord(T&& value) { return {std::forward<T>(value)}; }
template <class T> StoredAs<std::int32_t, T> asLong(T&& value) { return {std::forward<T>(value)}; }
template <class T> StoredAs<Compact16, T> asCompact(T&& value) { return {std::forward<T>(value)}; }
template <class T> StoredAs<Compact32, T> asCompactLong(T&& value) { return {std::forward<T>(value)}; }
// clang-format on

template <class Wire>
struct UnusedItem
{
    Wire value;
};

/// A place in the format that nothing uses: written with the value given, read and dropped. `unused<std::uint16_t>()`.
template <class Wire>
UnusedItem<Wire> unused(std::type_identity_t<Wire> value = {})
{
    return {std::move(value)};
}

template <class... Items>
struct TrailingItems
{
    std::tuple<Items&&...> items;
};

/// Items that later versions appended to a record. All are written; each is read only if the record has bytes left,
/// and otherwise keeps its value.
template <class... Items>
TrailingItems<Items...> ifMore(Items&&... items)
{
    return {std::forward_as_tuple(std::forward<Items>(items)...)};
}

template <class Count, class Container, class Element>
struct ListItem
{
    Container& container;
    Element element;
};

/// A count of the type `Count`, then the elements of a container, which reading replaces. `element` is given each one,
/// and either transfers it and returns the Status, or returns the item that stands for it.
///
///     listOf<std::uint16_t>(m_tabs, [&](auto& tab) { return stream.write(tab.position, asByte(tab.kind)); })
template <class Count, class Container, class Element>
ListItem<Count, Container, Element> listOf(Container& container, Element element)
{
    return {container, std::move(element)};
}

/// A list whose elements are items as they stand: `listOf<Compact16>(m_names)`.
template <class Count, class Container>
auto listOf(Container& container)
{
    return listOf<Count>(container, [](auto& element) -> auto& { return element; });
}

} // namespace zentyr
