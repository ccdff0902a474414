// Lists and maps are the standard ones: a vector of unique_ptr where it owns its objects, of plain pointers where it
// does not. These are the few list operations that the engine needs beyond theirs. An index of -1 means "not there".
#pragma once

#include "support/objects/CSObject.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zentyr {

constexpr int notInList = -1;

template <typename List, typename Predicate>
int indexWhere(const List& list, Predicate matches)
{
    const auto found = std::ranges::find_if(list, matches);
    return found == std::ranges::end(list) ? notInList : static_cast<int>(found - std::ranges::begin(list));
}

/// The index of the first element equal to the value.
template <typename List, typename Value>
int findIndex(const List& list, const Value& value)
{
    return indexWhere(list, [&value](const auto& element) { return element == value; });
}

/// Exactly, or ignoring case by the user's locale.
inline int findIndex(std::span<const std::wstring> list, std::wstring_view text, Case letterCase)
{
    return indexWhere(list, [&](std::wstring_view element) {
        return letterCase == Case::match ? element == text : equalsNoCase(element, text);
    });
}

/// The index of this very object in a list of pointers, owning or not.
template <typename List, typename Object>
int indexOfObject(const List& list, const Object* object)
{
    return indexWhere(list, [object](const auto& element) { return std::to_address(element) == object; });
}

/// The first object of a list of pointers that isEqual to the given one, or null.
template <typename List>
auto* findEqual(const List& list, const CSObject& object)
{
    const int index = indexWhere(list, [&object](const auto& element) { return element && element->isEqual(object); });
    return index == notInList ? nullptr : std::to_address(list[index]);
}

/// Inserts before the index; one that names no element appends.
template <typename Element, typename Value>
Element& insertAt(std::vector<Element>& list, std::ptrdiff_t index, Value&& value)
{
    const bool namesElement = index >= 0 && index < std::ssize(list);
    return *list.emplace(namesElement ? list.begin() + index : list.end(), std::forward<Value>(value));
}

/// Takes the object's first entry out of a list of pointers; null when it has none. An owned object is out of the list
/// before it is destroyed, so its destructor may look at the list.
template <typename Pointer, typename Object>
Pointer takeObject(std::vector<Pointer>& list, const Object* object)
{
    const int index = indexOfObject(list, object);
    if (index == notInList)
        return nullptr;
    Pointer taken = std::move(list[index]);
    list.erase(list.begin() + index);
    return taken;
}

/// Destroys the objects from `first` on, the last one first, since later objects may refer to earlier ones.
template <typename Object>
void deleteAll(std::vector<std::unique_ptr<Object>>& list, std::size_t first = 0)
{
    while (list.size() > first) {
        const std::unique_ptr<Object> last = std::move(list.back());
        list.pop_back();
    }
}

} // namespace zentyr
