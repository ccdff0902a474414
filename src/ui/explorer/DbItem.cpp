/*
 * Keeps a tree of items and, for each item, a text list of key and value pairs. A parent owns its
 * children through unique_ptr and a child points back with a raw pointer; addChild and
 * insertFirstChild set that link and takeChild clears it. setProperty appends to the text, and the
 * readers walk it with findPropertyInList, which takes one pair at a time from readPair and stops
 * at the first match. setObject fills an item from an engine object, looking up its kind by type.
 */
#include "ui/explorer/DbItem.h"

#include "support/options/DatabaseOptions.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <iterator>

namespace zentyr::ui {

namespace {

// The same characters are written out again as literals in readPair (quote and semicolon) and
// quotePropertyValue (all three), so a change here has to be made there too.
constexpr wchar_t pairEnd = L';';
constexpr wchar_t keyEnd = L'=';
constexpr wchar_t quote = L'"';
// Compared with the folder's fixed name, not with its translated caption.
constexpr std::wstring_view favouritesName = L"Favorites";

/// The kind and expandability that each engine object type gives its item.
struct ObjectTypeRow
{
    DbEngineObjectType type;
    DbItemKind kind;
    bool expandable;
};

// The type numbers are not the kind numbers (a folder is type 1 but kind 4, a table type 5 but
// kind 6), so setObject has to look the kind up rather than cast.
constexpr ObjectTypeRow objectTypeRows[] = {
    {DbEngineObjectType::object, DbItemKind::engineObject, true},
    {DbEngineObjectType::folder, DbItemKind::folder, true},
    {DbEngineObjectType::dataSourceType, DbItemKind::dataSourceType, true},
    {DbEngineObjectType::connection, DbItemKind::connection, true},
    {DbEngineObjectType::qualifier, DbItemKind::qualifier, true},
    {DbEngineObjectType::table, DbItemKind::table, false},
};

// Gives a reference into the item, which must stay alive and keep its texts while the key is in
// use.
const std::wstring& sortKeyOf(const DbItem& item, bool byDescription)
{
    return byDescription && !item.getDescription().empty() ? item.getDescription() : item.getName();
}

/// The pair that starts at `start`: where its key ends, and where its value and its terminator end.
struct PairPlace
{
    std::size_t keyEnd = 0;
    std::size_t valueStart = 0;
    // The value's span still includes its quotes; valueOf strips them.
    std::size_t valueEnd = 0;
    // One past the terminator, or the list's size. It is greater than the start for any start
    // inside the list, which lets findPropertyInList's loop finish.
    std::size_t end = 0;
    bool quoted = false;
};

/// False for a piece without "=" before its terminator, which holds no pair; `place.end` then passes over it.
bool readPair(std::wstring_view list, std::size_t start, PairPlace& place)
{
    const std::size_t equals = list.find(keyEnd, start);
    const std::size_t terminator = list.find(pairEnd, start);
    // In "junk;A=1" the terminator at 4 comes before the "=" at 6, so the piece is no pair and
    // reading goes on at 5.
    if (equals == std::wstring_view::npos || (terminator != std::wstring_view::npos && terminator < equals)) {
        place.end = terminator == std::wstring_view::npos ? list.size() : terminator + 1;
        return false;
    }
    place.keyEnd = equals;
    place.valueStart = equals + 1;
    place.quoted = place.valueStart < list.size() && list[place.valueStart] == quote;
    // The search starts after the opening quote, so a value that begins with a semicolon, as in
    // ";x", is not closed by its own opening quote.
    if (place.quoted) {
        // A quoted value ends at the first quote that a semicolon follows, or at the end of the list.
        const std::size_t closing = list.find(L"\";", place.valueStart + 1);
        if (closing == std::wstring_view::npos) {
            place.valueEnd = list.size();
            place.end = list.size();
        } else {
            // In Server=a;Name="x;y";Port=1 the pair at 9 has its value start at 14 and its
            // closing quote at 18: valueEnd becomes 19, just past the quote, and end 20, just past
            // the semicolon.
            place.valueEnd = closing + 1;
            place.end = closing + 2;
        }
        return true;
    }
    // Just the semicolon ends an unquoted value, so A=b=c reads as key A with the value b=c.
    const std::size_t close = list.find(pairEnd, place.valueStart);
    place.valueEnd = close == std::wstring_view::npos ? list.size() : close;
    place.end = close == std::wstring_view::npos ? list.size() : close + 1;
    return true;
}

std::wstring valueOf(std::wstring_view list, const PairPlace& place)
{
    std::wstring_view value = list.substr(place.valueStart, place.valueEnd - place.valueStart);
    if (place.quoted) {
        value.remove_prefix(1);
        // The list may end right after the opening quote, which leaves nothing to look at, or
        // before any closing quote, which leaves nothing to strip.
        if (!value.empty() && value.back() == quote)
            value.remove_suffix(1);
    }
    return std::wstring(value);
}

} // namespace

DbItem::DbItem(DbItemKind kind) : m_kind(kind)
{
    // Has to come before stampOptions, since it sets the stamp to 0.
    reset();
    stampOptions();
}

DbItem::DbItem(DbEngineObjectRef object)
{
    // Has to come before setObject: it makes the item expandable, which would undo the false that
    // a table's type gives.
    reset();
    setObject(std::move(object));
    stampOptions();
}

DbItem::~DbItem()
{
    deleteChildren();
    if (m_parent) {
        // Deleted by whoever took it out of its parent's array without saying so: leave the array consistent.
        auto& siblings = m_parent->m_children;
        const auto slot =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& child) { return child.get() == this; });
        if (slot != siblings.end()) {
            // The array must give up its ownership first, or erasing the slot would delete this
            // item a second time.
            static_cast<void>(slot->release());
            siblings.erase(slot);
        }
    }
}

void DbItem::reset()
{
    m_expanded = false;
    m_image = 0;
    m_selectedImage = 0;
    m_expandable = true;
    m_mark = false;
    m_dataEnvironmentFlag = false;
    m_optionsStamp = 0;
}

DbItem* DbItem::getChild(std::size_t index) const
{
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

// The child may not be null. The sorted place is right only while the children are already in
// order by the same key; among equal keys the new child comes first, so "Beta" goes before an
// existing "beta".
DbItem& DbItem::addChild(std::unique_ptr<DbItem> child, bool sorted, bool byDescription)
{
    child->m_parent = this;
    auto place = m_children.end();
    if (sorted) {
        const std::wstring& key = sortKeyOf(*child, byDescription);
        place = std::find_if(m_children.begin(), m_children.end(), [&](const auto& each) {
            return compareStringsNoCase(sortKeyOf(*each, byDescription), key) >= 0;
        });
    }
    return **m_children.insert(place, std::move(child));
}

DbItem& DbItem::insertFirstChild(std::unique_ptr<DbItem> child)
{
    child->m_parent = this;
    return **m_children.insert(m_children.begin(), std::move(child));
}

DbItem* DbItem::addActionChild(std::wstring_view name)
{
    if (containsName(DbSearch::down, name, anyDepth))
        return nullptr;
    auto action = std::make_unique<DbItem>(DbItemKind::action);
    action->setName(std::wstring(name));
    action->setExpandable(false);
    // Set directly because setImage would make the selected picture 16775, which is another item's
    // bitmap; an action looks the same selected or not.
    action->m_image = actionImage;
    action->m_selectedImage = actionImage;
    return &insertFirstChild(std::move(action));
}

// The index must be in range, which the callers see to. Clearing the parent link keeps the child's
// destructor from searching this array for itself.
std::unique_ptr<DbItem> DbItem::takeChild(std::size_t index)
{
    std::unique_ptr<DbItem> child = std::move(m_children[index]);
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->m_parent = nullptr;
    return child;
}

std::unique_ptr<DbItem> DbItem::removeChild(const DbItem& child)
{
    const auto slot =
        std::find_if(m_children.begin(), m_children.end(), [&](const auto& each) { return each.get() == &child; });
    if (slot == m_children.end())
        return nullptr;
    return takeChild(static_cast<std::size_t>(slot - m_children.begin()));
}

std::unique_ptr<DbItem> DbItem::removeChildAt(std::size_t index)
{
    return index < m_children.size() ? takeChild(index) : nullptr;
}

// Each child is detached before it is deleted, and its destructor then does the same for its own
// children. Taking the last one first means that no remaining child has to move.
void DbItem::deleteChildren()
{
    while (!m_children.empty())
        takeChild(m_children.size() - 1).reset();
}

std::optional<std::size_t> DbItem::findChildByName(std::wstring_view name) const
{
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        if (m_children[index]->m_name == name)
            return index;
    }
    return std::nullopt;
}

DbItem* DbItem::findByName(DbSearch direction, std::wstring_view name, int depth)
{
    if (m_name == name)
        return this;
    if (depth == 0)
        return nullptr;
    // Depth 1 covers this item and its direct neighbours, which are then called with 0 and test
    // just themselves; anyDepth is passed on unchanged and so never reaches 0.
    const int nextDepth = depth == anyDepth ? anyDepth : depth - 1;
    if (direction == DbSearch::up)
        return m_parent ? m_parent->findByName(direction, name, nextDepth) : nullptr;
    for (const auto& child : m_children) {
        if (DbItem* found = child->findByName(direction, name, nextDepth))
            return found;
    }
    return nullptr;
}

const std::wstring& DbItem::getTopName() const
{
    return m_parent ? m_parent->m_name : m_name;
}

// Climbs until the parent is the root: for root, Favorites, sales, Orders, the call on Orders
// gives "Favorites".
const std::wstring& DbItem::getSectionName() const
{
    const DbItem* item = this;
    while (item->m_parent && item->m_parent->m_parent)
        item = item->m_parent;
    return item->m_name;
}

bool DbItem::isFavorite() const
{
    return m_parent && m_parent->m_name == favouritesName;
}

// False also when a connection is missing or cannot be read, so false does not prove that the
// connections differ. COM promises equal pointers for one object just when IUnknown is asked for,
// hence the second query on each side.
bool DbItem::hasSameConnection(const DbItem& other) const
{
    if (!m_object || !other.m_object)
        return false;
    ComPtr<IUnknown> mine;
    ComPtr<IUnknown> theirs;
    if (failed(m_object->getConnection(mine)) || failed(other.m_object->getConnection(theirs)) || !mine || !theirs)
        return false;
    // Two interfaces of one object are the same connection: compare the objects' identities.
    ComPtr<IUnknown> mineIdentity;
    ComPtr<IUnknown> theirIdentity;
    if (FAILED(mine->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(mineIdentity.put()))) ||
        FAILED(theirs->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(theirIdentity.put()))))
        return false;
    return mineIdentity.get() == theirIdentity.get();
}

// A description has to be set after the name, or it is lost.
void DbItem::setName(std::wstring name)
{
    m_name = std::move(name);
    m_description.clear();
}

void DbItem::setImage(std::int32_t image)
{
    m_image = image;
    m_selectedImage = image + 1;
}

// Adds the missing separator first and writes none at the end: A=1 followed by key B with value
// x=y gives A=1;B="x=y". The key is written as it is, so it may not hold "=" or ";".
void DbItem::setProperty(std::wstring_view key, std::wstring_view value)
{
    if (!m_propertyList.empty() && m_propertyList.back() != pairEnd)
        m_propertyList += pairEnd;
    m_propertyList += key;
    m_propertyList += keyEnd;
    m_propertyList += quotePropertyValue(value);
}

std::wstring DbItem::quotePropertyValue(std::wstring_view value)
{
    if (value.find_first_of(L";=\"") == std::wstring_view::npos)
        return std::wstring(value);
    std::wstring quoted;
    quoted.reserve(value.size() + 2);
    quoted += quote;
    quoted += value;
    quoted += quote;
    return quoted;
}

// Keys must match exactly, including case. The end position counts from the start of the given
// view, not of the item's whole list; without a match it is the view's size and the value is
// empty.
bool DbItem::findPropertyInList(std::wstring& key, std::wstring& value, std::wstring_view list, std::size_t& end)
{
    for (std::size_t start = 0; start < list.size();) {
        PairPlace place;
        const bool isPair = readPair(list, start, place);
        if (isPair) {
            const std::wstring_view pairKey = list.substr(start, place.keyEnd - start);
            if (key.empty() || pairKey == key) {
                if (key.empty())
                    key = pairKey;
                value = valueOf(list, place);
                end = place.end;
                return true;
            }
        }
        start = place.end;
    }
    value.clear();
    end = list.size();
    return false;
}

bool DbItem::getProperty(std::wstring_view key, std::wstring& value) const
{
    if (key.empty()) {
        // An empty key would read the first pair.
        value.clear();
        return false;
    }
    std::wstring wanted(key);
    std::size_t end = 0;
    return findPropertyInList(wanted, value, m_propertyList, end);
}

// The nearest item that has the key wins.
bool DbItem::findPropertyUp(bool up, std::wstring_view key, std::wstring& value) const
{
    for (const DbItem* item = this; item; item = up ? item->m_parent : nullptr) {
        if (item->getProperty(key, value))
            return true;
    }
    return false;
}

// Start at 0 and pass each result back in; 0 means that nothing was read. With A=1;B=2 the results
// are 4, 7 and then 0. The key is cleared because an empty one makes findPropertyInList take
// whichever pair comes first.
std::size_t DbItem::nextProperty(std::wstring& key, std::wstring& value, std::size_t position) const
{
    key.clear();
    value.clear();
    // The size is tested first because subtracting 1 from an empty list's size would wrap round to
    // a huge number.
    if (m_propertyList.size() < 2 || position >= m_propertyList.size() - 1)
        return 0;
    std::size_t end = 0;
    if (!findPropertyInList(key, value, std::wstring_view(m_propertyList).substr(position), end))
        return 0;
    return position + end;
}

// Nearer lists come first, and since readers take the first match, a key set on this item hides
// the same key of an ancestor, as findPropertyUp does.
std::wstring DbItem::getFullPropertyList(bool includeOwn) const
{
    std::wstring full = includeOwn ? m_propertyList : std::wstring();
    for (const DbItem* item = m_parent; item; item = item->m_parent) {
        if (item->m_propertyList.empty())
            continue;
        if (!full.empty() && full.back() != pairEnd)
            full += pairEnd;
        full += item->m_propertyList;
    }
    return full;
}

// A null object just drops the reference; the texts, kind and driver taken from an earlier one
// stay.
void DbItem::setObject(DbEngineObjectRef object)
{
    m_object = std::move(object);
    if (!m_object)
        return;
    if (m_name.empty()) {
        std::wstring text;
        if (succeeded(m_object->getName(text)))
            m_name = std::move(text);
        if (succeeded(m_object->getDescription(text)))
            m_description = std::move(text);
    }
    std::int32_t type = 0;
    if (succeeded(m_object->getType(type))) {
        const auto row =
            std::find_if(std::begin(objectTypeRows), std::end(objectTypeRows),
                         [&](const ObjectTypeRow& each) { return static_cast<std::int32_t>(each.type) == type; });
        if (row != std::end(objectTypeRows)) {
            m_kind = row->kind;
            m_expandable = row->expandable;
        }
    }
    std::wstring driver;
    if (succeeded(m_object->getDriverName(driver)) && !driver.empty())
        m_driverName = std::move(driver);
}

void DbItem::stampOptions()
{
    m_optionsStamp = getDatabaseOptions().changeCount;
}

} // namespace zentyr::ui
