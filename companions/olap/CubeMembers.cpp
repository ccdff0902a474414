/*
 * Builds the members of a cube's dimensions from grouped database requests and keeps every
 * parent's children in one cache, keyed by the parent's unique name. children, levelMembers and
 * find all get their data through readChildren, the only method that fills the cache;
 * holdsWholeLevel looks through the same cache to tell whether a request can do without a filter.
 * make composes each unique name from escaped key texts, and find takes such a name apart and
 * walks down from the whole dimension, one level a key. The measures are an extra last dimension,
 * answered from the cube's description without a request.
 */
#include "companions/olap/Names.h"
#include "companions/olap/CubeMembers.h"

#include "companions/olap/CubeQuery.h"
#include "companions/olap/EngineError.h"

#include <algorithm>
#include <cwctype>
#include <set>

namespace zentyr::olap {
namespace {

constexpr wchar_t measuresName[] = L"Measures";
constexpr wchar_t keySeparator = L'@';
constexpr wchar_t keyEscape = L'\\';
/// The most members whose children one request reads.
constexpr std::size_t parentsARequest = 256;

// Marks a separator inside a key so that splitKeys does not cut there: the key "A@B" becomes
// "A\@B". Unescaped, it would read back as two keys.
std::wstring escapedKey(std::wstring_view text)
{
    std::wstring escaped;
    for (const wchar_t character : text) {
        if (character == keySeparator || character == keyEscape)
            escaped += keyEscape;
        escaped += character;
    }
    return escaped;
}

/// The key texts of a unique name after its dimension's part, or nothing when it is malformed. The "@" before the first
/// key may be left out, as a member path that does not begin with its separator gives it.
std::optional<std::vector<std::wstring>> splitKeys(std::wstring_view path)
{
    std::vector<std::wstring> keys;
    if (!path.empty() && path.front() != keySeparator)
        keys.emplace_back();
    // An escape takes the next character as it stands, so "@A\@B@C" gives the keys "A@B" and "C".
    // An escape at the very end has nothing to protect and stays in the key. A path of just "@"
    // gives one empty key, an empty path none.
    for (std::size_t at = 0; at < path.size(); ++at) {
        if (path[at] == keySeparator)
            keys.emplace_back();
        else if (keys.empty())
            return std::nullopt;
        else if (path[at] == keyEscape && at + 1 < path.size())
            keys.back() += path[++at];
        else
            keys.back() += path[at];
    }
    return keys;
}

} // namespace

std::wstring keyText(const VARIANT& key)
{
    // The member of a null key thus has an empty name and a unique name that ends with the
    // separator, as in "[Customer]@".
    if (key.vt == VT_NULL || key.vt == VT_EMPTY)
        return L"";
    // A flag reads as the report shows one, not as its number.
    if (key.vt == VT_BOOL)
        return key.boolVal ? L"True" : L"False";
    Variant text(key);
    // The locale is a constant because the text goes into the unique names that find compares: by
    // the user's locale, the same fraction could be written with another decimal sign.
    if (text.type() != VT_BSTR && FAILED(VariantChangeTypeEx(&text, &text, 0x0409, 0, VT_BSTR)))
        return L"";
    return std::wstring(bstrView(text.bstrVal));
}

// The index of the measures dimension is one past the end of the description's list, so it has to
// be caught before that list is indexed.
std::size_t CubeMembers::levelCount(std::size_t dimension) const
{
    return dimension == measuresDimension() ? 1 : m_cube.description().dimensions[dimension].levels.size();
}

std::wstring CubeMembers::dimensionName(std::size_t dimension) const
{
    return dimension == measuresDimension() ? measuresName : m_cube.description().dimensions[dimension].name;
}

std::wstring CubeMembers::levelName(std::size_t dimension, std::size_t level) const
{
    return dimension == measuresDimension() ? std::wstring(measuresName)
                                            : m_cube.description().dimensions[dimension].levels[level - 1].name;
}

CubeMember CubeMembers::make(std::size_t dimension, std::vector<Variant> keys) const
{
    CubeMember member{dimension, std::move(keys), dimensionUniqueName(dimension), L"All"};
    // From here on the keys are read from the member, since the parameter has been moved from.
    for (const Variant& key : member.keys)
        member.uniqueName += keySeparator + escapedKey(keyText(key));
    // A measure's single key is its index in the description, put there as a long by readChildren,
    // hence lVal.
    if (dimension == measuresDimension() && !member.keys.empty())
        member.name = m_cube.description().measures[static_cast<std::size_t>(member.keys[0].lVal)].name;
    else if (!member.keys.empty())
        member.name = keyText(member.keys.back());
    // Replaces the unique name that the loop made from the index: "[Measures]@Revenue" instead of
    // "[Measures]@0".
    if (dimension == measuresDimension() && !member.keys.empty())
        member.uniqueName = dimensionUniqueName(dimension) + keySeparator + escapedKey(member.name);
    return member;
}

CubeMember CubeMembers::whole(std::size_t dimension) const
{
    return make(dimension, {});
}

// Hands out a pointer into the cache instead of a copy. Entries of a std::map stay in place while
// others are added, so the pointer holds until forget() clears the cache.
HRESULT CubeMembers::children(const CubeMember& parent, const std::vector<CubeMember>*& children)
{
    auto found = m_children.find(parent.uniqueName);
    if (found == m_children.end()) {
        if (HRESULT result = readChildren({&parent}); FAILED(result))
            return result;
        found = m_children.find(parent.uniqueName);
    }
    children = &found->second;
    return S_OK;
}

HRESULT CubeMembers::readChildren(const std::vector<const CubeMember*>& parents)
{
    // The parents still to read, by dimension and level.
    std::map<std::pair<std::size_t, std::size_t>, std::vector<const CubeMember*>> unread;
    std::set<std::wstring> seen;
    for (const CubeMember* parent : parents) {
        // A parent given twice must be taken once: the loop that stores the answers moves each
        // list out of `made`, and a second move for the same name would overwrite the stored
        // children with an empty list.
        if (m_children.contains(parent->uniqueName) || !seen.insert(parent->uniqueName).second)
            continue;
        if (parent->dimension == measuresDimension()) {
            std::vector<CubeMember>& made = m_children[parent->uniqueName];
            if (parent->keys.empty())
                for (std::size_t index = 0; index < m_cube.description().measures.size(); ++index)
                    made.push_back(make(parent->dimension, {Variant(static_cast<long>(index))}));
        } else if (parent->depth() < levelCount(parent->dimension)) {
            unread[{parent->dimension, parent->depth()}].push_back(parent);
        } else {
            // A member of the lowest level gets an empty entry, which marks it as read; children
            // relies on finding an entry for its parent after a successful call.
            m_children[parent->uniqueName];
        }
    }
    for (const auto& [level, members] : unread) {
        const auto [dimension, depth] = level;
        // The members' keys as alternatives, a bounded number of them a request, so that the statement stays within
        // what a database binds; every member of a level needs none. The members of a level list only their keys,
        // without measures.
        std::set<std::wstring> names;
        for (const CubeMember* parent : members)
            names.insert(parent->uniqueName);
        // The names are those of the unread parents only. If one of 300 members of a level was
        // expanded before, the other 299 are not the whole level and go out as two filtered
        // requests, of 256 and 43 members.
        const bool wholeLevel = depth == 0 || holdsWholeLevel(dimension, depth, names);
        const std::size_t step = wholeLevel ? members.size() : parentsARequest;
        for (std::size_t first = 0; first < members.size(); first += step) {
            const std::size_t end = std::min(members.size(), first + step);
            CubeRequest request;
            request.groups.push_back({dimension, depth + 1});
            // An empty list, not an absent one: without this call the request would aggregate
            // every measure.
            request.measures.emplace();
            if (!wholeLevel)
                for (std::size_t each = first; each < end; ++each)
                    request.slices.push_back({dimension, members[each]->keys});
            std::vector<CubeRow> rows;
            if (HRESULT result = runCubeRequest(m_cube, request, rows); FAILED(result))
                return result;
            std::map<std::wstring, std::vector<CubeMember>> made;
            for (CubeRow& row : rows) {
                // The row holds the parent's keys and then the child's. With depth 1, the row
                // (North, Alder) is filed under "[Customer]@North" as the child
                // "[Customer]@North@Alder". The parent's name has to be made before the next
                // statement moves the keys away.
                const std::wstring parent =
                    make(dimension, {row.keys.begin(), row.keys.begin() + static_cast<std::ptrdiff_t>(depth)})
                        .uniqueName;
                made[parent].push_back(make(dimension, std::move(row.keys)));
            }
            // A parent for which no row came back gets an empty list here, so it is not asked for
            // again.
            for (std::size_t each = first; each < end; ++each)
                m_children[members[each]->uniqueName] = std::move(made[members[each]->uniqueName]);
        }
    }
    return S_OK;
}

// Walks down the cache from the whole dimension, collecting the names of one level after the
// other, and sends no request. One parent on the way whose children are unread is enough for
// false.
bool CubeMembers::holdsWholeLevel(std::size_t dimension, std::size_t depth, const std::set<std::wstring>& names) const
{
    std::vector<std::wstring> level{dimensionUniqueName(dimension)};
    for (std::size_t at = 0; at < depth; ++at) {
        std::vector<std::wstring> below;
        for (const std::wstring& parent : level) {
            const auto found = m_children.find(parent);
            if (found == m_children.end())
                return false;
            for (const CubeMember& child : found->second)
                below.push_back(child.uniqueName);
        }
        level = std::move(below);
    }
    return std::ranges::all_of(level, [&](const std::wstring& name) { return names.contains(name); });
}

HRESULT CubeMembers::levelMembers(std::size_t dimension, std::size_t level, std::vector<CubeMember>& members)
{
    members.clear();
    if (level < 1 || level > levelCount(dimension))
        return failWith(DISP_E_BADINDEX, L"The dimension " + dimensionName(dimension) + L" has no such level.");
    // Each round turns the members of one level into the parents of the next. In a dimension not
    // read before, level 2 below 300 top members costs two requests: one for the top level and, as
    // the 300 are all of it, one unfiltered request for their children.
    std::vector<CubeMember> parents{whole(dimension)};
    for (std::size_t depth = 1; depth <= level; ++depth) {
        members.clear();
        std::vector<const CubeMember*> unread;
        for (const CubeMember& parent : parents)
            unread.push_back(&parent);
        // Reading all parents together first leaves the loop below to answer from the cache; on
        // its own, children would send a request for each parent.
        if (HRESULT result = readChildren(unread); FAILED(result))
            return result;
        for (const CubeMember& parent : parents) {
            const std::vector<CubeMember>* found = nullptr;
            if (HRESULT result = children(parent, found); FAILED(result))
                return result;
            members.insert(members.end(), found->begin(), found->end());
        }
        parents = members;
    }
    return S_OK;
}

std::optional<std::size_t> CubeMembers::findDimension(std::wstring_view name) const
{
    for (std::size_t dimension = 0; dimension < dimensionCount(); ++dimension)
        if (sameName(name, dimensionName(dimension)) || sameName(name, dimensionUniqueName(dimension)))
            return dimension;
    return std::nullopt;
}

// S_FALSE is a success code, so a caller must compare with S_OK to know that there is a member.
// When a key further down has no match, `member` already holds the last ancestor found.
HRESULT CubeMembers::find(std::wstring_view uniqueName, CubeMember& member)
{
    const std::size_t end = uniqueName.starts_with(L'[') ? uniqueName.find(L']') : std::wstring_view::npos;
    const std::optional<std::size_t> dimension =
        end == std::wstring_view::npos ? std::nullopt : findDimension(uniqueName.substr(0, end + 1));
    // For "[Customer]@North@Alder" the bracket is at 9, so the dimension is looked up by the first
    // 10 characters and "@North@Alder" is split into two keys.
    const std::optional<std::vector<std::wstring>> keys =
        dimension ? splitKeys(uniqueName.substr(end + 1)) : std::nullopt;
    if (!keys || keys->size() > levelCount(*dimension))
        return S_FALSE;
    member = whole(*dimension);
    for (const std::wstring& key : *keys) {
        const std::vector<CubeMember>* found = nullptr;
        if (HRESULT result = children(member, found); FAILED(result))
            return result;
        // Measures are matched by name, since their key is only an index. Key texts must match
        // exactly, case included, unlike the dimension's name.
        const auto child = std::ranges::find_if(*found, [&](const CubeMember& each) {
            return (each.dimension == measuresDimension() ? each.name : keyText(each.keys.back())) == key;
        });
        if (child == found->end())
            return S_FALSE;
        member = *child;
    }
    return S_OK;
}

} // namespace zentyr::olap
