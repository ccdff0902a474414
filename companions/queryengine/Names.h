// How the engine compares and finds names: without regard to case or locale, an exact match first.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace zentyr::qe {

// Names of unequal length never match. Two empty names match without the call, because an empty
// view may hold a null pointer, which CompareStringOrdinal rejects.
inline bool sameName(std::wstring_view left, std::wstring_view right)
{
    const auto length = static_cast<int>(left.size());
    return left.size() == right.size() &&
           (left.empty() || CompareStringOrdinal(left.data(), length, right.data(), length, TRUE) == CSTR_EQUAL);
}

inline bool isOneOf(std::wstring_view name, std::initializer_list<std::wstring_view> names)
{
    return std::ranges::any_of(names, [&](std::wstring_view each) { return sameName(name, each); });
}

inline bool mentions(std::wstring_view text, std::wstring_view word)
{
    // An empty word is found even in an empty text; a word longer than the text is never compared.
    for (std::size_t start = 0; start + word.size() <= text.size(); ++start) {
        if (sameName(text.substr(start, word.size()), word))
            return true;
    }
    return false;
}

/// The element whose `nameOf` is `name`, or null.
template <class Range, class NameOf>
auto* findNamed(Range& range, std::wstring_view name, NameOf nameOf)
{
    // With both "Name" and "NAME" in the range, a search for "NAME" gives the exact one even if
    // the other stands first.
    auto found = std::ranges::find_if(range, [&](auto& each) { return name == std::invoke(nameOf, each); });
    if (found == std::ranges::end(range))
        found = std::ranges::find_if(range, [&](auto& each) { return sameName(name, std::invoke(nameOf, each)); });
    return found == std::ranges::end(range) ? nullptr : &*found;
}

inline constexpr std::wstring_view whiteSpace = L" \t\n\v\f\r";

inline std::wstring_view withoutTrailingSpace(std::wstring_view text)
{
    // For blank text the search gives npos, and adding 1 wraps that to 0, so the result is empty.
    return text.substr(0, text.find_last_not_of(whiteSpace) + 1);
}

inline std::wstring_view withoutOuterSpace(std::wstring_view text)
{
    text = withoutTrailingSpace(text);
    // The empty case returns early because the search would give npos, at which substr throws.
    return text.empty() ? text : text.substr(text.find_first_not_of(whiteSpace));
}

} // namespace zentyr::qe
