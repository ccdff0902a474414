// The data explorer's items: the tree that they make, their property lists as stored text, and what they take from
// the engine object that they stand for.

#include "support/options/DatabaseOptions.h"
#include "ui/explorer/DbItem.h"

#include <gmock/gmock.h>

#include <vector>

namespace zentyr::ui {
namespace {

std::unique_ptr<DbItem> named(std::wstring name, DbItemKind kind = DbItemKind::folder)
{
    auto item = std::make_unique<DbItem>(kind);
    item->setName(std::move(name));
    return item;
}

std::vector<std::wstring> childNames(const DbItem& item)
{
    std::vector<std::wstring> names;
    for (std::size_t index = 0; index < item.childCount(); ++index)
        names.push_back(item.childAt(index).getName());
    return names;
}

/// A connection as the database layer would give it: an object whose identity two engine objects may share.
class Connection : public IUnknown
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (iid != IID_IUnknown)
            return E_NOINTERFACE;
        *object = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_count; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_count; }

private:
    ULONG m_count = 1;
};

class EngineObject : public DbEngineObject
{
public:
    EngineObject(std::int32_t type, Connection* connection = nullptr) : m_type(type), m_connection(connection) {}

    Status getName(std::wstring& name) const override { return answer(name, L"Sales"); }
    Status getDescription(std::wstring& description) const override { return answer(description, L"the sales"); }
    Status getType(std::int32_t& type) const override
    {
        type = m_type;
        return m_fails ? Status::notSupported : Status::ok;
    }
    Status getDriverName(std::wstring& driver) const override { return answer(driver, L"ztdb_odbc.dll"); }
    Status getConnection(ComPtr<IUnknown>& connection) const override
    {
        connection = m_connection;
        return Status::ok;
    }

    bool m_fails = false;

private:
    Status answer(std::wstring& out, const wchar_t* text) const
    {
        if (m_fails)
            return Status::notSupported;
        out = text;
        return Status::ok;
    }

    std::int32_t m_type;
    Connection* m_connection;
};

TEST(DbItem, answersAsAnItemToTheListsThatHoldBothKinds)
{
    const DbItem item(DbItemKind::table);
    const DbItemBase& entry = item;
    EXPECT_TRUE(entry.isItem());
    EXPECT_FALSE(entry.isPropertyItem());
    EXPECT_TRUE(entry.isReadOnly());
    EXPECT_TRUE(item.isKindOf<DbItemBase>());
    EXPECT_TRUE(item.isExpandable());
    EXPECT_FALSE(item.isExpanded());
}

TEST(DbItem, sortedChildrenGoBeforeTheFirstThatIsNotLessIgnoringCase)
{
    DbItem root;
    root.addChild(named(L"a"), true, false);
    root.addChild(named(L"B"), true, false);
    root.addChild(named(L"c"), true, false);
    root.addChild(named(L"b"), true, false);
    EXPECT_THAT(childNames(root), testing::ElementsAre(L"a", L"b", L"B", L"c"));

    // Unsorted children keep their order; by description, an item without one sorts by its name.
    DbItem other;
    auto described = named(L"z");
    described->setDescription(L"alpha");
    other.addChild(named(L"m"), false, false);
    other.addChild(std::move(described), true, true);
    other.addChild(named(L"b"), true, true);
    EXPECT_THAT(childNames(other), testing::ElementsAre(L"z", L"b", L"m"));
    EXPECT_EQ(other.childAt(0).parent(), &other);
}

TEST(DbItem, anActionEntryIsAddedOnceBelowTheWholeBranch)
{
    DbItem root;
    DbItem& folder = root.addChild(named(L"History"), false, false);
    folder.addChild(named(L"Sales", DbItemKind::connection), false, false)
        .addChild(named(L"Make New Connection", DbItemKind::action), false, false);

    EXPECT_EQ(root.addActionChild(L"Make New Connection"), nullptr);
    EXPECT_EQ(root.childCount(), 1u);

    DbItem* action = root.addActionChild(L"Find Database File");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(&root.childAt(0), action);
    EXPECT_EQ(action->getKind(), DbItemKind::action);
    EXPECT_FALSE(action->isExpandable());
    EXPECT_EQ(action->getImage(), DbItem::actionImage);
    EXPECT_EQ(action->getSelectedImage(), DbItem::actionImage);
}

TEST(DbItem, searchesByNameGoDownOrUpAsDeepAsTheyAreAllowed)
{
    DbItem root;
    root.setName(L"root");
    DbItem& favourites = root.addChild(named(L"Favorites"), false, false);
    DbItem& sales = favourites.addChild(named(L"Sales", DbItemKind::connection), false, false);
    DbItem& orders = sales.addChild(named(L"Orders", DbItemKind::table), false, false);

    EXPECT_EQ(root.findByName(DbSearch::down, L"Orders", DbItem::anyDepth), &orders);
    EXPECT_EQ(root.findByName(DbSearch::down, L"Orders", 2), nullptr);
    EXPECT_EQ(root.findByName(DbSearch::down, L"Orders", 3), &orders);
    EXPECT_EQ(root.findByName(DbSearch::down, L"orders", DbItem::anyDepth), nullptr);
    EXPECT_TRUE(orders.containsName(DbSearch::up, L"root", DbItem::anyDepth));
    EXPECT_FALSE(orders.containsName(DbSearch::up, L"root", 2));
    EXPECT_EQ(favourites.findChildByName(L"Sales"), 0u);
    EXPECT_FALSE(favourites.findChildByName(L"sales"));

    EXPECT_EQ(orders.getTopName(), L"Sales");
    EXPECT_EQ(root.getTopName(), L"root");
    EXPECT_EQ(orders.getSectionName(), L"Favorites");
    EXPECT_EQ(favourites.getSectionName(), L"Favorites");
    EXPECT_TRUE(sales.isFavorite());
    EXPECT_FALSE(favourites.isFavorite());
    EXPECT_FALSE(orders.isFavorite());
}

TEST(DbItem, childrenTakenOutAreTheCallersAndDeletedOnesLeaveTheirParent)
{
    DbItem root;
    DbItem& first = root.addChild(named(L"first"), false, false);
    root.addChild(named(L"second"), false, false);

    std::unique_ptr<DbItem> taken = root.removeChild(first);
    ASSERT_EQ(taken.get(), &first);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(root.removeChild(*taken), nullptr);
    EXPECT_EQ(root.removeChildAt(1), nullptr);
    EXPECT_EQ(root.getChild(1), nullptr);

    // Deleting an item deletes all below it.
    DbItem& second = root.childAt(0);
    second.addChild(named(L"grandchild"), false, false).addChild(named(L"leaf"), false, false);
    root.deleteChildren();
    EXPECT_EQ(root.childCount(), 0u);
}

TEST(DbItem, propertiesAreStoredAsTextAndReadBackValueForValue)
{
    DbItem item(DbItemKind::connection);
    item.setProperty(L"Server", L"localhost");
    item.setProperty(L"Database Name", L"sales;2024");
    item.setProperty(L"Filter", L"a=\"b\"");
    EXPECT_EQ(item.getPropertyList(), L"Server=localhost;Database Name=\"sales;2024\";Filter=\"a=\"b\"\"");

    std::wstring value;
    EXPECT_TRUE(item.getProperty(L"Database Name", value));
    EXPECT_EQ(value, L"sales;2024");
    EXPECT_TRUE(item.getProperty(L"Filter", value));
    EXPECT_EQ(value, L"a=\"b\"");
    EXPECT_FALSE(item.getProperty(L"server", value));
    EXPECT_EQ(value, L"");

    // A semicolon is added before a pair only where the list lacks one.
    item.setPropertyList(L"A=1;");
    item.setProperty(L"B", L"2");
    EXPECT_EQ(item.getPropertyList(), L"A=1;B=2");
}

TEST(DbItem, listsAreReadPairByPair)
{
    struct Case
    {
        const wchar_t* list;
        const wchar_t* key;
        bool found;
        const wchar_t* value;
    };
    const Case cases[] = {
        // A key that ends an earlier key is not that key.
        {L"DBUser=admin;User=guest;", L"User", true, L"guest"},
        {L"DBUser=admin;", L"User", false, L""},
        // Nor is a key inside a quoted value.
        {L"Note=\"User=x;\";User=y", L"User", true, L"y"},
        // A quote directly followed by a semicolon ends a quoted value, even one that meant to hold it.
        {L"Text=\"a\";b\";Next=1", L"Text", true, L"a"},
        // No terminator: the value runs to the end of the list.
        {L"Path=\"C:\\data;x", L"Path", true, L"C:\\data;x"},
        {L"Path=C:\\data", L"Path", true, L"C:\\data"},
        {L"Empty=;Next=1", L"Empty", true, L""},
        // A piece without an equals sign holds no pair.
        {L"junk;Key=v", L"Key", true, L"v"},
        {L"", L"Key", false, L""},
    };
    for (const Case& each : cases) {
        DbItem item;
        item.setPropertyList(each.list);
        std::wstring value = L"stale";
        EXPECT_EQ(item.getProperty(each.key, value), each.found) << each.list;
        EXPECT_EQ(value, each.value) << each.list;
    }
}

TEST(DbItem, nextPropertyWalksThePairsAndStopsAtTheEnd)
{
    DbItem item;
    std::wstring key;
    std::wstring value;
    EXPECT_EQ(item.nextProperty(key, value, 0), 0u);

    item.setPropertyList(L"Server=localhost;Database Name=\"a;b\";User=sa");
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    for (std::size_t position = 0; (position = item.nextProperty(key, value, position)) != 0;)
        pairs.emplace_back(key, value);
    EXPECT_THAT(pairs, testing::ElementsAre(testing::Pair(L"Server", L"localhost"),
                                            testing::Pair(L"Database Name", L"a;b"), testing::Pair(L"User", L"sa")));
}

TEST(DbItem, propertiesAreFoundUpTheTreeOwnPairsFirst)
{
    DbItem root;
    root.setPropertyList(L"Server=far;Port=5432");
    DbItem& connection = root.addChild(named(L"Sales", DbItemKind::connection), false, false);
    connection.setPropertyList(L"Server=near;");
    DbItem& table = connection.addChild(named(L"Orders", DbItemKind::table), false, false);
    table.setPropertyList(L"Table=Orders");

    std::wstring value;
    EXPECT_FALSE(table.findPropertyUp(false, L"Server", value));
    EXPECT_TRUE(table.findPropertyUp(true, L"Server", value));
    EXPECT_EQ(value, L"near");
    EXPECT_TRUE(table.findPropertyUp(true, L"Port", value));
    EXPECT_EQ(value, L"5432");

    EXPECT_EQ(table.getFullPropertyList(true), L"Table=Orders;Server=near;Server=far;Port=5432");
    EXPECT_EQ(table.getFullPropertyList(false), L"Server=near;Server=far;Port=5432");
}

TEST(DbItem, theEngineObjectGivesKindExpandabilityNamesAndDriver)
{
    struct Case
    {
        std::int32_t type;
        DbItemKind kind;
        bool expandable;
    };
    const Case cases[] = {
        {0, DbItemKind::engineObject, true}, {1, DbItemKind::folder, true},    {2, DbItemKind::dataSourceType, true},
        {3, DbItemKind::connection, true},   {4, DbItemKind::qualifier, true}, {5, DbItemKind::table, false},
        {9, DbItemKind::root, true},
    };
    for (const Case& each : cases) {
        const DbItem item(std::make_shared<EngineObject>(each.type));
        EXPECT_EQ(item.getKind(), each.kind) << each.type;
        EXPECT_EQ(item.isExpandable(), each.expandable) << each.type;
        EXPECT_EQ(item.getName(), L"Sales");
        EXPECT_EQ(item.getDescription(), L"the sales");
        EXPECT_EQ(item.getDriverName(), L"ztdb_odbc.dll");
    }

    // A named item keeps its name; reads that fail leave every field as it was.
    DbItem item(DbItemKind::connection);
    item.setName(L"Mine");
    item.setDriverName(L"ztdb_sqlite.dll");
    auto failing = std::make_shared<EngineObject>(5);
    failing->m_fails = true;
    item.setObject(failing);
    EXPECT_EQ(item.getName(), L"Mine");
    EXPECT_EQ(item.getKind(), DbItemKind::connection);
    EXPECT_TRUE(item.isExpandable());
    EXPECT_EQ(item.getDriverName(), L"ztdb_sqlite.dll");
    EXPECT_EQ(item.getObject(), failing);
    item.setObject(nullptr);
    EXPECT_EQ(item.getObject(), nullptr);
}

TEST(DbItem, itemsShareAConnectionWhenTheirObjectsGiveOneIdentity)
{
    Connection sales;
    Connection stock;
    const DbItem orders(std::make_shared<EngineObject>(5, &sales));
    const DbItem lines(std::make_shared<EngineObject>(5, &sales));
    const DbItem items(std::make_shared<EngineObject>(5, &stock));
    const DbItem loose(std::make_shared<EngineObject>(5));
    const DbItem bare(DbItemKind::table);
    EXPECT_TRUE(orders.hasSameConnection(lines));
    EXPECT_FALSE(orders.hasSameConnection(items));
    EXPECT_FALSE(orders.hasSameConnection(loose));
    EXPECT_FALSE(loose.hasSameConnection(loose));
    EXPECT_FALSE(bare.hasSameConnection(orders));
}

TEST(DbItem, anItemIsStampedWithTheOptionsChangeCounter)
{
    DatabaseOptions& options = getDatabaseOptions();
    const std::int32_t before = options.changeCount;
    options.changeCount = before + 7;
    DbItem item(DbItemKind::connection);
    EXPECT_EQ(item.getOptionsStamp(), before + 7);
    options.changeCount = before + 8;
    EXPECT_EQ(item.getOptionsStamp(), before + 7);
    item.stampOptions();
    EXPECT_EQ(item.getOptionsStamp(), before + 8);
    options.changeCount = before;
}

} // namespace
} // namespace zentyr::ui
