// The caller's scratch memory as the home of one direction's state. The state is made there and never destroyed, so
// it may only hold trivially destructible members.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace zentyr::implode {

/// The work area may come unaligned from an older caller: room for the worst case is kept.
template <class State>
constexpr bool fitsInWorkArea(std::size_t workSize)
{
    return sizeof(State) + alignof(State) - 1 <= workSize;
}

template <class State, class... Arguments>
State* makeInWorkArea(char* work, std::size_t workSize, Arguments&&... arguments)
{
    static_assert(std::is_trivially_destructible_v<State>);
    void* place = work;
    std::size_t room = workSize;
    if (!work || !std::align(alignof(State), sizeof(State), place, room))
        return nullptr;
    return new (place) State(std::forward<Arguments>(arguments)...);
}

} // namespace zentyr::implode
