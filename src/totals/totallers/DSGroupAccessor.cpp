/*
 * Builds the paths that name groups and searches a group's children by text. The path helpers
 * leave their argument alone and return a new path made from a changed copy of its entries. Both
 * searches share one loop, which asks the accessor for child after child and differs only in the
 * text it compares.
 */
#include "totals/totallers/DSGroupAccessor.h"

#include <array>

namespace zentyr {

namespace {

GroupPath pathOf(std::span<const std::int32_t> entries)
{
    return GroupPath(entries);
}

} // namespace

GroupPath extendPath(const GroupPath& path, std::uint32_t index)
{
    // The array below has no room for an entry beyond the deepest level.
    if (path.size() >= GroupPath::maxLevels)
        return path;
    std::array<std::int32_t, GroupPath::maxLevels> entries{};
    std::ranges::copy(path.numbers(), entries.begin());
    // Extending {2, 0} with 3 gives {2, 0, 3}.
    entries[path.size()] = static_cast<std::int32_t>(index);
    return pathOf(std::span(entries).first(path.size() + 1));
}

GroupPath withLastEntry(const GroupPath& path, std::uint32_t index)
{
    if (path.empty())
        return path;
    std::array<std::int32_t, GroupPath::maxLevels> entries{};
    std::ranges::copy(path.numbers(), entries.begin());
    entries[path.size() - 1] = static_cast<std::int32_t>(index);
    return pathOf(std::span(entries).first(path.size()));
}

GroupPath parentPath(const GroupPath& path)
{
    // An empty path has no entry to drop, and its size less 1 would wrap around.
    return path.empty() ? path : pathOf(path.numbers().first(path.size() - 1));
}

namespace {

/// The first child of which `text(child, its text)` gives a text equal to `wanted`.
template <class TextOf>
Status findChild(DSGroupAccessor& accessor, std::wstring_view wanted, GroupAccessorPtr& child, bool trim, TextOf text)
{
    // Cleared first, so that the caller sees null both when nothing matches and when a call fails.
    child.reset();
    const std::uint32_t count = accessor.getChildCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        GroupAccessorPtr candidate;
        // Each candidate is a new accessor, so the cost grows with the position of the match.
        RETURN_IF_ERROR(accessor.getChild(i, candidate));
        if (!candidate)
            continue;
        std::wstring found;
        RETURN_IF_ERROR(text(*candidate, found));
        // For a text of blanks alone the search gives npos, and npos + 1 is 0, so the whole text
        // goes. The wanted text is not trimmed.
        if (trim)
            found.erase(found.find_last_not_of(L' ') + 1);
        if (found == wanted) {
            child = std::move(candidate);
            return Status::ok;
        }
    }
    return Status::ok;
}

} // namespace

Status findChildByValue(DSGroupAccessor& accessor, std::wstring_view text, GroupAccessorPtr& child)
{
    return findChild(accessor, text, child, true, [](DSGroupAccessor& candidate, std::wstring& found) {
        // Required by the call; only the text is compared.
        ValueBytes bytes;
        return candidate.getGroupValue(found, bytes);
    });
}

Status findChildByName(DSGroupAccessor& accessor, std::wstring_view text, GroupAccessorPtr& child, bool trim)
{
    return findChild(accessor, text, child, trim,
                     [](DSGroupAccessor& candidate, std::wstring& found) { return candidate.getName(found); });
}

} // namespace zentyr
