// The data explorer's model over real data: the fixed folders, the drivers, the open connections of an SQLite file and
// the PostgreSQL server's data source with their tables sorted into folders, logging on, and tables added to a report
// that then reads them as SQL does.

#include "database/DBDatabaseDefinition.h"
#include "database/connections/LogonPrompt.h"
#include "database/engine/QEObjectRef.h"
#include "database/query/FieldValueQuery.h"
#include "fields/values/TypedValue.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TestReport.h"
#include "ui/explorer/DataExplorerModel.h"
#include "ui/explorer/DataSourceInstaller.h"
#include "ui/explorer/ExplorerObjects.h"
#include "ui/explorer-sources/DatabaseFileChoice.h"

#include <gmock/gmock.h>

#include <msi.h>

namespace zentyr::ui {
namespace {

using test::PostgresFixture;
using test::SqliteFixture;
using test::TestReport;
using testing::ElementsAre;

// The names come back in child order, so an ElementsAre check on them tests the sorting as well as
// the contents. An item without children gives an empty vector.
std::vector<std::wstring> childNames(const DbItem& item)
{
    std::vector<std::wstring> names;
    for (std::size_t index = 0; index < item.childCount(); ++index)
        names.push_back(item.childAt(index).getName());
    return names;
}

/// A table or a qualifier as an engine would list it.
class ListedObject final : public DbEngineObject
{
public:
    // The kind matters only for tables, views and procedures. A qualifier keeps the default and is
    // told apart by its type.
    ListedObject(std::wstring name, DbEngineObjectType type, QETableKind kind = QETableKind::table)
        : m_name(std::move(name)), m_type(type), m_kind(kind)
    {}

    // The comma expression assigns first and then yields Status::ok, so the out parameter is set
    // before the caller sees success.
    Status getName(std::wstring& name) const override { return name = m_name, Status::ok; }
    Status getDescription(std::wstring& description) const override { return description = m_remark, Status::ok; }
    Status getType(std::int32_t& type) const override { return type = static_cast<std::int32_t>(m_type), Status::ok; }
    Status getDriverName(std::wstring& driver) const override { return driver.clear(), Status::ok; }
    // These objects stand outside any connection, so the sorting into folders must work from name,
    // type and kind alone.
    Status getConnection(ComPtr<IUnknown>&) const override { return Status::notSupported; }
    Status getTableKind(QETableKind& kind) const override { return kind = m_kind, Status::ok; }

    // Public, so that a test can give one object a description. It stays empty otherwise, and
    // getDescription still reports success.
    std::wstring m_remark;

private:
    std::wstring m_name;
    DbEngineObjectType m_type;
    QETableKind m_kind;
};

// The result has the base type, so a test that needs m_remark has to make its ListedObject
// directly.
DbEngineObjectRef table(std::wstring name, QETableKind kind = QETableKind::table)
{
    return std::make_shared<ListedObject>(std::move(name), DbEngineObjectType::table, kind);
}

/// Keeps the database options that a test changes.
struct KeptOptions
{
    // A reference to the shared options, not a copy. It must stay the first member, because the
    // saved values below are initialized from it in declaration order. It also lets a test change
    // the options through a const KeptOptions.
    DatabaseOptions& options = getDatabaseOptions();
    const bool sortTableNames = options.sortTableNames;
    const DisplayFieldBy displayFieldBy = options.displayFieldBy;
    const std::wstring order = options.dataExplorerDatabaseOrder;
    const bool includeViews = options.includeViews;
    const std::wstring tableNameLike = options.tableNameLike;
    const std::int32_t maxTables = options.maxTables;
    // Restoring in the destructor covers a test that an ASSERT ends early, so changed options
    // don't reach the next test.
    ~KeptOptions()
    {
        options.includeViews = includeViews;
        options.tableNameLike = tableNameLike;
        options.maxTables = maxTables;
        options.sortTableNames = sortTableNames;
        options.displayFieldBy = displayFieldBy;
        options.dataExplorerDatabaseOrder = order;
    }
};

struct ModelTest : testing::Test
{
    // The model outlives a single call and is shared by all callers, so each test drops it here
    // and the next one starts with freshly built folders.
    ~ModelTest() override { releaseDataExplorerModel(); }

    // Declared before the filler, which is built from it. Tests change the mode, the definition
    // and the callback later and expect the same filler to follow.
    DataExplorerContext context;
    DataExplorerFiller filler{context};
};

TEST(MetadataFolders, oneKindGoesUnderTheConnectionAndSeveralKindsIntoFoldersInTheirOrder)
{
    const KeptOptions kept;
    DbItem plain(DbItemKind::connection);
    // All five are plain tables, so no "Tables" folder appears. Case is ignored: "Customers" goes
    // before "orders", "B" before "Customers", "lines" between them, and the last "b" goes before
    // "B" because "B" is not less than it.
    DataExplorerFiller::fillMetadataFolders(
        {table(L"orders"), table(L"Customers"), table(L"B"), table(L"lines"), table(L"b")}, plain);
    // As each added in its turn before the first that is not less: of equal names the later first.
    EXPECT_THAT(childNames(plain), ElementsAre(L"b", L"B", L"Customers", L"lines", L"orders"));
    EXPECT_EQ(plain.childAt(0).getKind(), DbItemKind::table);
    EXPECT_FALSE(plain.childAt(0).isExpandable());

    DbItem mixed(DbItemKind::connection);
    // The input order is deliberately not the folder order: the qualifier comes first here and its
    // folder last. The null entry and the object of plain type get no item at all, and neither
    // stops the rest from being sorted in.
    DataExplorerFiller::fillMetadataFolders({std::make_shared<ListedObject>(L"sales", DbEngineObjectType::qualifier),
                                             table(L"totals", QETableKind::view), table(L"orders"),
                                             table(L"refresh", QETableKind::storedProcedure), nullptr,
                                             std::make_shared<ListedObject>(L"odd", DbEngineObjectType::object)},
                                            mixed);
    EXPECT_THAT(childNames(mixed), ElementsAre(L"Tables", L"Views", L"Stored Procedures", L"Qualifiers"));
    EXPECT_EQ(mixed.childAt(0).getKind(), DbItemKind::metadataFolder);
    // The folder of qualifiers has the qualifier kind itself, unlike the other folders, which are
    // metadata folders.
    EXPECT_EQ(mixed.childAt(3).getKind(), DbItemKind::qualifier);
    EXPECT_THAT(childNames(mixed.childAt(1)), ElementsAre(L"totals"));
    // The table kind reaches the item: a stored procedure is listed by the engine as a table
    // object, but shows its own image.
    EXPECT_EQ(mixed.childAt(2).childAt(0).getImage(), ExplorerImage::storedProcedure);

    // Without sorting the engine's order stays; by description, a table without one sorts by its name.
    kept.options.sortTableNames = false;
    DbItem unsorted(DbItemKind::connection);
    DataExplorerFiller::fillMetadataFolders({table(L"b"), table(L"a")}, unsorted);
    EXPECT_THAT(childNames(unsorted), ElementsAre(L"b", L"a"));

    kept.options.sortTableNames = true;
    kept.options.displayFieldBy = DisplayFieldBy::description;
    // Kept as a ListedObject and not made by table(), since the description has to be set on it.
    auto described = std::make_shared<ListedObject>(L"z", DbEngineObjectType::table);
    described->m_remark = L"alpha";
    DbItem byDescription(DbItemKind::connection);
    // The sort keys are "m", "alpha" and "b", which gives alpha, b, m. The check below reads
    // names, so the first one shows as "z".
    DataExplorerFiller::fillMetadataFolders({table(L"m"), described, table(L"b")}, byDescription);
    EXPECT_THAT(childNames(byDescription), ElementsAre(L"z", L"b", L"m"));
}

TEST(DriverExclusions, emptyPiecesAreDropped)
{
    // Split at the semicolons this is four pieces, of which the first and third are empty. The two
    // names keep their order.
    EXPECT_THAT(parseDriverExclusions(L";ztdb_odbc.dll;;ztdb_ado.dll"), ElementsAre(L"ztdb_odbc.dll", L"ztdb_ado.dll"));
    EXPECT_THAT(parseDriverExclusions(L"ztdb_ado.dll;"), ElementsAre(L"ztdb_ado.dll"));
    EXPECT_TRUE(parseDriverExclusions(L";").empty());
}

TEST_F(ModelTest, theFixedFoldersAreBuiltOnceAndTheLogOnTreeOpensCurrentConnections)
{
    DbItem& root = buildDataExplorerModel(context);
    EXPECT_THAT(childNames(root), ElementsAre(L"Project Data", L"Current Connections", L"Favorites", L"History",
                                              L"Create New Connection"));
    // The addresses are compared, not the contents: a second call must return the same root, so
    // that references into the tree stay good.
    EXPECT_EQ(&buildDataExplorerModel(context), &root);
    EXPECT_TRUE(root.childAt(1).isExpanded());
    EXPECT_FALSE(root.childAt(2).isExpanded());
    EXPECT_EQ(root.childAt(4).getKind(), DbItemKind::newConnection);

    // A "Current Connections" that was deleted is made again at the front.
    root.removeChildAt(1).reset();
    // The root already exists, so this call only restores the missing folder. It lands at index 0,
    // although it stood at index 1 when the tree was first built.
    DbItem& again = buildDataExplorerModel(context);
    EXPECT_EQ(again.childAt(0).getName(), L"Current Connections");
    EXPECT_EQ(again.childAt(0).getKind(), DbItemKind::folder);
}

TEST_F(ModelTest, createNewConnectionListsTheDriversThePreferredFirst)
{
    const KeptOptions kept;
    // An item outside the model will do, because the filler goes by the item's kind and name. With
    // this kind and the name set below it lists the drivers.
    DbItem folder(DbItemKind::newConnection);
    folder.setName(ExplorerName::createNewConnection);
    // The second argument is 0 for a plain expansion, or a DbItemKind cast to an integer for a
    // particular entry. The third tells whether the user may be prompted.
    ASSERT_TRUE(filler.fillItem(folder, 0, false));
    // The drivers are sorted by name without regard to case, but "More Data Sources" stays at the
    // end and takes no part in the sorting.
    EXPECT_THAT(childNames(folder),
                ElementsAre(L"Database Files", L"ODBC", L"OLAP", L"OLE DB (ADO)", L"SQLite", L"More Data Sources"));
    std::wstring driver;
    EXPECT_TRUE(folder.childAt(1).getProperty(L"Database DLL", driver));
    EXPECT_EQ(driver, L"ztdb_odbc.dll");
    EXPECT_EQ(folder.childAt(1).getKind(), DbItemKind::dataSourceType);

    // The preferred modules match in any case. The empty piece and the unknown module are passed
    // over, so SQLite and ODBC come first, and the rest follow in their usual order.
    kept.options.dataExplorerDatabaseOrder = L"ZTDB_SQLITE.DLL;;ztdb_nothing.dll;ztdb_odbc.dll";
    // Filling the same item again replaces its children: six are expected afterwards, not twelve.
    ASSERT_TRUE(filler.fillItem(folder, 0, false));
    EXPECT_THAT(childNames(folder),
                ElementsAre(L"SQLite", L"ODBC", L"Database Files", L"OLAP", L"OLE DB (ADO)", L"More Data Sources"));
}

/// Sets the list of the drivers that the explorer leaves out; the next model reads it.
void setSetting(const wchar_t* value)
{
    const std::wstring key = L"Software\\Halvorn\\10.0\\Zentyr Reports\\DatabaseOptions";
    // The size is counted in bytes and includes the terminating null, as the registry expects for
    // REG_SZ.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"DataExplorerDLLExcludeList", REG_SZ, value,
                              static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    // The list is read when a model is built, so the present one has to go. References that a test
    // holds into the old tree must not be used after this call.
    releaseDataExplorerModel();
}

TEST_F(ModelTest, driversAreLeftOutAsTheSettingSaysOrElseByTheDefaults)
{
    buildDataExplorerModel(context);
    // The name is matched without regard to case, here against the default list.
    EXPECT_TRUE(isExcludedDriver(L"ZTDB_QUERY.dll"));
    EXPECT_TRUE(isExcludedDriver(L"ztdb_javabeans.dll"));
    EXPECT_FALSE(isExcludedDriver(L"ztdb_sqlite.dll"));

    setSetting(L"");
    buildDataExplorerModel(context);
    EXPECT_FALSE(isExcludedDriver(L"ztdb_query.dll"));
    // The Java beans driver is left out both before and after the setting is written, whereas the
    // query driver returns once a setting takes the place of the defaults.
    EXPECT_TRUE(isExcludedDriver(L"ztdb_JavaBeans.dll"));

    setSetting(L";ZTDB_SQLITE.DLL;;ztdb_ado.dll");
    DbItem& root = buildDataExplorerModel(context);
    // A depth of 1 keeps the search to the direct children of the root.
    DbItem& folder = *root.findByName(DbSearch::down, ExplorerName::createNewConnection, 1);
    ASSERT_TRUE(filler.fillItem(folder, 0, false));
    // SQLite and OLE DB (ADO) are the two that the setting names. The capitals and the empty
    // pieces in it make no difference.
    EXPECT_THAT(childNames(folder), ElementsAre(L"Database Files", L"ODBC", L"OLAP", L"More Data Sources"));
}

/// A driver as the engine's driver list gives it; one without a name fails to give it.
class ListedDriver final : public DbEngineObject
{
public:
    // The first argument is the name shown in the tree, the second the module name, by which
    // drivers are looked up and excluded.
    ListedDriver(std::wstring name, std::wstring driver) : m_name(std::move(name)), m_driver(std::move(driver)) {}

    Status getName(std::wstring& name) const override { return name = m_name, Status::ok; }
    Status getDescription(std::wstring& description) const override { return description.clear(), Status::ok; }
    Status getType(std::int32_t& type) const override
    {
        // This type makes a DbItem built from the object a dataSourceType item, which the filler
        // treats as a driver.
        return type = static_cast<std::int32_t>(DbEngineObjectType::dataSourceType), Status::ok;
    }
    Status getDriverName(std::wstring& driver) const override
    {
        // It is the module name that can fail. getName succeeds in either case, so a search by
        // driver has to get past such an entry.
        return m_driver.empty() ? Status::notSupported : (driver = m_driver, Status::ok);
    }
    Status getConnection(ComPtr<IUnknown>&) const override { return Status::notSupported; }
    Status getTableKind(QETableKind&) const override { return Status::notSupported; }
    Status getChildren(std::vector<DbEngineObjectRef>& children) const override
    {
        // The list is copied at each call, so a change that a test makes to connections shows at
        // the next fill.
        return children = connections, Status::ok;
    }

    std::vector<DbEngineObjectRef> connections;

private:
    std::wstring m_name;
    std::wstring m_driver;
};

/// Counts the times that the user is asked for database files, and picks none.
struct UnpickedFiles final : DatabaseFileActions
{
    DBDatabaseDefinition* database() override { return nullptr; }
    void tellNoReport() override {}
    void addFileItem(DbItem&, const std::wstring&, const std::wstring&) override {}
    bool addConnection(DbItem&, const QEPropertyBagRef&) override { return false; }
    bool openDatabaseFile(DbItem&, const std::wstring&) override { return false; }
    void notifyOwner() override {}
    // Returning no files acts as a user who closes the file dialog, so the call is counted and
    // nothing is added.
    std::vector<std::wstring> chooseFiles(const std::wstring&) override { return ++asked, std::vector<std::wstring>(); }

    int asked = 0;
};

TEST_F(ModelTest, aDriverOfDatabaseFilesListsItsConnectionsAndAsksForAFileOnlyWithoutThem)
{
    UnpickedFiles files;
    // A second filler on the same context, this one with file actions, so that the requests for a
    // file can be counted.
    DataExplorerFiller picking(context, &files);
    // The item made below shares this object, so connections can still be changed through driver
    // after the item exists.
    auto driver = std::make_shared<ListedDriver>(L"dBASE Files", L"ztdb_p2bxbse.dll");
    driver->connections = {std::make_shared<ListedObject>(L"orders", DbEngineObjectType::connection)};
    DbItem item(driver);
    ASSERT_EQ(item.getKind(), DbItemKind::dataSourceType);

    // Prompts are allowed here, so the zero count below shows that one listed connection is enough
    // to keep the file dialog away.
    EXPECT_TRUE(picking.fillItem(item, 0, true));
    // The entry that asks for a file stands before the driver's own connections.
    EXPECT_THAT(childNames(item), ElementsAre(L"Find Database File", L"orders"));
    EXPECT_EQ(files.asked, 0);
    // Opened again, the driver's connections are listed anew and not doubled.
    EXPECT_TRUE(picking.fillItem(item, 0, true));
    EXPECT_THAT(childNames(item), ElementsAre(L"Find Database File", L"orders"));
    EXPECT_EQ(files.asked, 0);
    // The action entry asks at once.
    picking.fillItem(item, static_cast<std::int32_t>(DbItemKind::action), true);
    EXPECT_EQ(files.asked, 1);

    // Without connections an expansion asks, unless prompts are not allowed.
    driver->connections.clear();
    // With nothing to list and no prompt allowed, the fill fails and the count stays at 1.
    EXPECT_FALSE(picking.fillItem(item, 0, false));
    EXPECT_EQ(files.asked, 1);
    // Now the dialog is asked for and the count goes to 2, but the fill still fails because no
    // file was chosen.
    EXPECT_FALSE(picking.fillItem(item, 0, true));
    EXPECT_EQ(files.asked, 2);
}

TEST_F(ModelTest, childrenAreFoundByNameOrDriverIgnoringCase)
{
    DbItem& root = buildDataExplorerModel(context);
    EXPECT_EQ(findChildByName(&root, L"current connections"), &root.childAt(1));
    // The whole name must match, the beginning is not enough.
    EXPECT_EQ(findChildByName(&root, L"Current"), nullptr);
    // A null parent gives null, so the result of one lookup can be handed to the next without a
    // check between them.
    EXPECT_EQ(findChildByName(nullptr, L"History"), nullptr);

    DbItem* folder = findChildByName(&root, L"CREATE NEW CONNECTION");
    ASSERT_TRUE(folder);
    ASSERT_TRUE(filler.fillItem(*folder, 0, false));
    // This search goes by the module name. "ODBC" is only what the item shows.
    const DbItem* odbc = findChildByDriver(folder, L"ZTDB_ODBC.DLL");
    ASSERT_TRUE(odbc);
    EXPECT_EQ(odbc->getName(), L"ODBC");
    EXPECT_EQ(findChildByDriver(folder, L"ztdb_nothing.dll"), nullptr);
    EXPECT_EQ(findChildByDriver(nullptr, L"ztdb_odbc.dll"), nullptr);
}

TEST_F(ModelTest, setDatasourceLocationAddsTheOlapDriverAndTheOtherModesRemoveItWhenItIsLeftOut)
{
    // Each entry tests one step of the search: the first fails to give its module name, the second
    // gives another one, and the third matches only when case is ignored.
    const std::vector<DbEngineObjectRef> drivers{std::make_shared<ListedDriver>(L"Unnamed", L""),
                                                 std::make_shared<ListedDriver>(L"Other", L"ztdb_other.dll"),
                                                 std::make_shared<ListedDriver>(L"OLAP", L"ZTDB_OLAP.DLL")};
    // The mode is set before the build and the fill, since both may depend on it. The returned
    // reference lasts until the model is released, which setSetting does.
    const auto filledFolder = [&](ExplorerMode mode) -> DbItem& {
        context.mode = mode;
        DbItem& folder = *findChildByName(&buildDataExplorerModel(context), ExplorerName::createNewConnection);
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and so
        // can't be used in a function that returns one.
        EXPECT_TRUE(filler.fillItem(folder, 0, false));
        return folder;
    };

    // Only the ADO driver is left out here, which is why "OLE DB (ADO)" is absent from the lists
    // below while OLAP is allowed.
    setSetting(L"ztdb_ado.dll");
    context.mode = ExplorerMode::chooseTable;
    DbItem& root = buildDataExplorerModel(context);
    filler.updateOlapDriverNode(root, &drivers); // not filled yet: nothing is added
    EXPECT_THAT(childNames(*findChildByName(&root, ExplorerName::createNewConnection)), ElementsAre());

    DbItem& folder = filledFolder(ExplorerMode::chooseTable);
    // Filling it added the engine's own driver: without it, the listed one is taken.
    if (DbItem* own = findChildByDriver(&folder, L"ztdb_olap.dll"))
        folder.removeChild(*own).reset();
    filler.updateOlapDriverNode(root, &drivers);
    // The second call finds the item already there and must not add another.
    filler.updateOlapDriverNode(root, &drivers);
    // The added driver goes to its sorted place between "ODBC" and "SQLite" and not to the end.
    EXPECT_THAT(childNames(folder), ElementsAre(L"Database Files", L"ODBC", L"OLAP", L"SQLite", L"More Data Sources"));
    const DbItem& olap = folder.childAt(2);
    EXPECT_EQ(olap.getKind(), DbItemKind::dataSourceType);
    EXPECT_EQ(olap.getImage(), ExplorerImage::folder);
    std::wstring module;
    EXPECT_TRUE(olap.getProperty(ExplorerName::databaseDll, module));
    // The module name is stored as the driver gave it. Ignoring case applies to the comparison,
    // not to the value.
    EXPECT_EQ(module, L"ZTDB_OLAP.DLL");
    // Not left out, the other modes keep it.
    context.mode = ExplorerMode::logOn;
    filler.updateOlapDriverNode(root, &drivers);
    EXPECT_TRUE(findChildByDriver(&folder, L"ztdb_olap.dll"));

    // Left out under capitals: the item goes in the other modes, and Set Datasource Location adds none.
    setSetting(L"ZTDB_OLAP.DLL");
    for (const ExplorerMode mode : {ExplorerMode::addToReport, ExplorerMode::logOn}) {
        DbItem& shown = filledFolder(mode);
        // Filling leaves the excluded driver out, so the item is put in by hand to give the update
        // something to remove.
        shown.addChild(std::make_unique<DbItem>(drivers[2]), true, false);
        filler.updateOlapDriverNode(*dataExplorerModel(), &drivers);
        EXPECT_EQ(findChildByDriver(&shown, L"ztdb_olap.dll"), nullptr) << static_cast<int>(mode);
    }
    // In this mode the update is the one that could add the item, so the exclusion has to be
    // respected there too, even though the driver is in the list.
    DbItem& located = filledFolder(ExplorerMode::chooseTable);
    filler.updateOlapDriverNode(*dataExplorerModel(), &drivers);
    EXPECT_EQ(findChildByDriver(&located, L"ztdb_olap.dll"), nullptr);
    setSetting(L"ztdb_ado.dll");
}

TEST_F(ModelTest, theEnginesOlapDriverIsListedInEveryModeWithTheOtherDrivers)
{
    setSetting(L"ztdb_ado.dll");
    for (const ExplorerMode mode : {ExplorerMode::addToReport, ExplorerMode::chooseTable, ExplorerMode::logOn}) {
        context.mode = mode;
        DbItem& folder = *findChildByName(&buildDataExplorerModel(context), ExplorerName::createNewConnection);
        ASSERT_TRUE(filler.fillItem(folder, 0, false));
        // Without a list of drivers the update works with the engine's own. The fill has already
        // listed OLAP, and the single "OLAP" below shows that it isn't doubled.
        filler.updateOlapDriverNode(*dataExplorerModel());
        EXPECT_THAT(childNames(folder),
                    ElementsAre(L"Database Files", L"ODBC", L"OLAP", L"SQLite", L"More Data Sources"))
            << static_cast<int>(mode);
        std::wstring module;
        EXPECT_TRUE(folder.childAt(2).getProperty(ExplorerName::databaseDll, module));
        // Small letters show that this is the engine's own driver and not a listed object like the
        // one in capitals in the previous test.
        EXPECT_EQ(module, L"ztdb_olap.dll");
        EXPECT_EQ(folder.childAt(2).getImage(), ExplorerImage::folder);
    }
}

TEST_F(ModelTest, theRepositoryRefusesItsNodesEachTimeAndAddsNothing)
{
    for (const DbItemKind kind : {DbItemKind::repositoryRoot, DbItemKind::repositoryFolder}) {
        DbItem node(kind);
        // The second round shows that a refusal isn't remembered as a finished fill: the node can
        // be opened again and refuses again.
        for (int time = 0; time < 2; ++time) {
            // Cleared before each fill, so that the error found afterwards must come from this
            // call and not from the round before.
            clearCurrentError();
            EXPECT_FALSE(filler.fillItem(node, 0, true));
            EXPECT_FALSE(node.hasChildren());
            EXPECT_NE(getCurrentErrorCode(), Status::ok);
        }
    }
    // The current error outlasts the test, so it is cleared again for whatever runs next.
    clearCurrentError();
}

/// An installer that advertises a few data sources, installs on request and counts what it was asked.
class AdvertisingInstaller final : public DataSourceInstaller
{
public:
    struct Entry
    {
        std::wstring qualifier;
        std::wstring name;
        UINT existing; ///< the answer for the installed component
    };

    // Follows the enumeration of Windows Installer: the caller counts up from 0 until it gets
    // ERROR_NO_MORE_ITEMS, and the strings are set only on success.
    UINT enumerate(DWORD index, std::wstring& qualifier, std::wstring& name) override
    {
        if (index >= entries.size())
            return ERROR_NO_MORE_ITEMS;
        qualifier = entries[index].qualifier;
        name = entries[index].name;
        return ERROR_SUCCESS;
    }
    UINT provide(const std::wstring& qualifier, DWORD mode) override
    {
        // INSTALLMODE_EXISTING only asks whether the component is there. Any other mode counts as
        // a request to install: it is recorded and succeeds, even for a qualifier that is not
        // among the entries.
        if (mode != static_cast<DWORD>(INSTALLMODE_EXISTING)) {
            installed.push_back(qualifier);
            return ERROR_SUCCESS;
        }
        // An exact comparison, case included. An unknown qualifier gets ERROR_UNKNOWN_COMPONENT.
        const auto entry = std::ranges::find(entries, qualifier, &Entry::qualifier);
        return entry == entries.end() ? ERROR_UNKNOWN_COMPONENT : entry->existing;
    }

    std::vector<Entry> entries;
    // Holds the qualifiers in the order of the requests, and holds one twice if it is requested
    // twice.
    std::vector<std::wstring> installed;
};

TEST_F(ModelTest, moreDataSourcesListsWhatIsAdvertisedAndOpeningOneInstallsItsDriver)
{
    AdvertisingInstaller installer;
    // ERROR_FILE_NOT_FOUND stands for advertised but not installed, and only such entries are
    // offered. SQLite is already installed, the query driver is excluded, and the broken entry
    // gives another error, so two of the five remain.
    installer.entries = {{L"ztdb_odbc.dll", L"Open Database Connectivity", ERROR_FILE_NOT_FOUND},
                         {L"ztdb_sqlite.dll", L"SQLite files", ERROR_SUCCESS},
                         {L"ZTDB_ADO.DLL", L"ActiveX Data Objects", ERROR_FILE_NOT_FOUND},
                         {L"ztdb_query.dll", L"Queries", ERROR_FILE_NOT_FOUND},
                         {L"ztdb_broken.dll", L"Broken", ERROR_BAD_CONFIGURATION}};
    // Declared after the installer, so it is destroyed first and the installer outlives its use.
    const ScopedDataSourceInstaller using_(installer);
    buildDataExplorerModel(context); // the default exclusions: the query driver is left out
    DbItem folder(DbItemKind::newConnection);
    // The kind is the same as for "Create New Connection". The name is what makes the filler list
    // the advertised sources here.
    folder.setName(ExplorerName::moreDataSources);
    ASSERT_TRUE(filler.fillItem(folder, 0, true));
    // Sorted by the advertised name, although ODBC comes before ADO in the entries.
    EXPECT_THAT(childNames(folder), ElementsAre(L"ActiveX Data Objects", L"Open Database Connectivity"));
    EXPECT_EQ(folder.childAt(1).getKind(), DbItemKind::installableSource);
    EXPECT_EQ(folder.childAt(1).getInstallQualifier(), L"ztdb_odbc.dll");

    // Installed, the data source is its driver: it lists the ODBC manager's data sources.
    DbItem& odbc = folder.childAt(1);
    // The item is changed in place from an installable source to a driver, so the reference stays
    // good. The result isn't checked, since the data sources found depend on the machine.
    filler.fillItem(odbc, 0, false);
    EXPECT_EQ(odbc.getKind(), DbItemKind::dataSourceType);
    EXPECT_TRUE(odbc.getObject());
    // A driver listed under another case of its module name is not the one installed.
    DbItem& ado = folder.childAt(0);
    // The installer accepts the request, but the driver is then looked for by the exact name
    // "ZTDB_ADO.DLL" and not found, so the fill fails and the item remains installable.
    EXPECT_FALSE(filler.fillItem(ado, 0, false));
    EXPECT_EQ(ado.getKind(), DbItemKind::installableSource);
    // Both requests reached the installer, the failed one too, with each qualifier passed on as it
    // was advertised.
    EXPECT_THAT(installer.installed, ElementsAre(L"ztdb_odbc.dll", L"ZTDB_ADO.DLL"));
}

/// An SQLite file with two tables and a view.
struct SqliteModelTest : ModelTest
{
    // The data member is already built when this body runs, so its path can go into the
    // properties. The connection is described here but not opened, which is left to each test.
    SqliteModelTest()
    {
        std::wstring text;
        appendConnectionItem(text, QEPropertyName::dataFile, data.path());
        EXPECT_EQ(QEPropertyBagRef::create(text, connection), Status::ok);
    }

    // The connection must be open before this is called, as only open ones are listed. It is found
    // by the path of its file, because other connections may be listed too. The result is a
    // reference, so a missing one throws.
    DbItem& openedConnection(DbItem& root)
    {
        DbItem& current = *root.findByName(DbSearch::down, ExplorerName::currentConnections, DbItem::anyDepth);
        EXPECT_TRUE(filler.fillItem(current, 0, true));
        for (std::size_t index = 0; index < current.childCount(); ++index) {
            if (current.childAt(index).getName() == data.path())
                return current.childAt(index);
        }
        throw std::runtime_error("The open connection is not listed");
    }

    // The amounts add up to 119.75. The view gives the connection a second kind of object, which
    // is what brings the "Tables" and "Views" folders.
    SqliteFixture data{R"(
        CREATE TABLE orders(id INTEGER, amount NUMERIC);
        INSERT INTO orders VALUES (1, 12.5), (2, 7.25), (3, 100);
        CREATE TABLE customers(id INTEGER, name TEXT);
        INSERT INTO customers VALUES (1, 'Ann'), (2, 'Bob');
        CREATE VIEW big AS SELECT * FROM orders WHERE amount > 10)"};
    QEPropertyBagRef connection;
};

TEST_F(SqliteModelTest, anOpenConnectionShowsItsTablesInFoldersAndCopiesItsProperties)
{
    ASSERT_EQ(connection.openConnection(), Status::ok);
    DbItem& sales = openedConnection(buildDataExplorerModel(context));
    EXPECT_EQ(sales.getKind(), DbItemKind::connection);
    EXPECT_EQ(sales.getDriverName(), L"ztdb_sqlite.dll");
    EXPECT_TRUE(DataExplorerFiller::isConnectionOpen(sales));
    std::wstring value;
    EXPECT_TRUE(sales.getProperty(L"Database DLL", value));
    EXPECT_EQ(value, L"ztdb_sqlite.dll");

    ASSERT_TRUE(filler.fillItem(sales, 0, true));
    std::vector<std::wstring> folders = childNames(sales);
    // "Add Command" is an entry of the connection and not a folder, so it is taken out before the
    // folders are compared.
    std::erase(folders, std::wstring(ExplorerName::addCommand));
    EXPECT_THAT(folders, ElementsAre(L"Tables", L"Views"));
    const DbItem& tables = *sales.findByName(DbSearch::down, L"Tables", 1);
    EXPECT_THAT(childNames(tables), ElementsAre(L"customers", L"orders"));
    EXPECT_THAT(childNames(*sales.findByName(DbSearch::down, L"Views", 1)), ElementsAre(L"big"));
    // A table two levels below the connection still leads back to it. Adding the table to a report
    // relies on that.
    EXPECT_TRUE(tables.childAt(1).hasSameConnection(sales));
}

/// A database or an owner inside a connection, as an engine would list it, holding one table.
class QualifierObject final : public DbEngineObject
{
public:
    // The reference is kept as a member, so the connection stays alive as long as this object
    // does.
    explicit QualifierObject(const QEPropertyBagRef& connection) : m_connection(connection) {}

    Status getName(std::wstring& name) const override { return name = L"main", Status::ok; }
    Status getDescription(std::wstring& description) const override { return description.clear(), Status::ok; }
    Status getType(std::int32_t& type) const override
    {
        return type = static_cast<std::int32_t>(DbEngineObjectType::qualifier), Status::ok;
    }
    Status getDriverName(std::wstring& driver) const override { return driver.clear(), Status::ok; }
    Status getConnection(ComPtr<IUnknown>& connection) const override
    {
        // The qualifier hands out the same open connection that offers "Add Command", so the
        // missing entry in the test below must come from the item's kind and not from a connection
        // that can't run commands.
        connection = ComPtr<IUnknown>(m_connection.get());
        return Status::ok;
    }
    Status getChildren(std::vector<DbEngineObjectRef>& children) const override
    {
        children = {table(L"orders")};
        return Status::ok;
    }

private:
    QEPropertyBagRef m_connection;
};

// "Add Command" belongs to the connection that can run commands, not to each database or owner inside it.
TEST_F(SqliteModelTest, onlyTheConnectionOffersAddCommandAndNotAQualifierInsideIt)
{
    ASSERT_EQ(connection.openConnection(), Status::ok);
    DbItem& sales = openedConnection(buildDataExplorerModel(context));
    ASSERT_TRUE(filler.fillItem(sales, 0, true));
    EXPECT_EQ(sales.childAt(0).getKind(), DbItemKind::addCommand);
    DbItem qualifier(std::make_shared<QualifierObject>(connection));
    ASSERT_EQ(qualifier.getKind(), DbItemKind::qualifier);
    EXPECT_TRUE(filler.fillItem(qualifier, 0, true));
    // The one table stands directly under the qualifier: the rule of no folders for a single kind
    // holds here as well.
    EXPECT_THAT(childNames(qualifier), ElementsAre(L"orders"));
}

TEST_F(SqliteModelTest, aConnectionListsWhatTheDatabaseOptionsAskFor)
{
    const KeptOptions kept;
    ASSERT_EQ(connection.openConnection(), Status::ok);
    DbItem& sales = openedConnection(buildDataExplorerModel(context));
    // Each call fills the same item again, so the options must be read at every fill and not just
    // when the connection is opened.
    const auto listed = [&] {
        EXPECT_TRUE(filler.fillItem(sales, 0, true));
        std::vector<std::wstring> names = childNames(sales);
        std::erase(names, std::wstring(ExplorerName::addCommand));
        return names;
    };
    kept.options.includeViews = false;
    EXPECT_THAT(listed(), ElementsAre(L"customers", L"orders")); // one kind: no folders
    kept.options.includeViews = true;
    // The pattern works as in SQL LIKE, without regard to case: the underscore stands for one
    // character, so "B_G" fits "big". That leaves one view and so no folder.
    kept.options.tableNameLike = L"B_G";
    EXPECT_THAT(listed(), ElementsAre(L"big"));
    kept.options.tableNameLike = L"%O%";
    // "%O%" fits both "orders" and "customers" but not "big", so the limit is what brings the two
    // down to one. Which of them remains is left open.
    kept.options.maxTables = 1;
    EXPECT_EQ(listed().size(), 1u);
}

TEST_F(SqliteModelTest, tablesAddedFromTheTreeAreReadByTheReportAsSqlReadsThem)
{
    ScriptedUser user;
    TestReport report;
    report->setFieldDatabase(nullptr);
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    // The filler adds tables to this definition. The pointer is taken away at the end of the test
    // to show the refusal.
    context.definition = &database;
    int changes = 0;
    context.tablesChanged = [&] { ++changes; };

    ASSERT_EQ(connection.openConnection(), Status::ok);
    DbItem& sales = openedConnection(buildDataExplorerModel(context));
    ASSERT_TRUE(filler.fillItem(sales, 0, true));
    DbItem& tables = *sales.findByName(DbSearch::down, L"Tables", 1);
    // Index 1 is "orders", because the folder is sorted and "customers" comes first.
    EXPECT_EQ(filler.addTableToReport(tables.childAt(1), true), Status::ok);
    // This goes over both tables, but "orders" is already in the report. Only "customers" is
    // added, so the callback has run once for each call.
    filler.addAllTables(tables);
    ASSERT_EQ(database.getTableCount(), 2u);
    EXPECT_TRUE(database.findTableByAlias(L"orders"));
    EXPECT_TRUE(database.findTableByAlias(L"customers"));
    EXPECT_EQ(changes, 2); // the second "orders" was left alone
    EXPECT_TRUE(user.messages.empty());

    FieldValueQuery query(database);
    const RDFieldDefinition& amount = report.column(L"orders.amount");
    ASSERT_EQ(query.addField(amount), Status::ok);
    ASSERT_EQ(query.open(), Status::ok);
    double total = 0;
    // The loop also ends when a read fails. The total is then too small, so the comparison below
    // reports it.
    for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
        total += valueToNumber(amount.getValueType(), query.getValue(0));
    // The report holds numbers multiplied by numberScale, so the total is divided by it before the
    // comparison. Both sides come to 12.5 + 7.25 + 100 = 119.75.
    EXPECT_EQ(total / numberScale, data.number("SELECT sum(amount) FROM orders"));

    // Without a report nothing can be added.
    context.definition = nullptr;
    EXPECT_EQ(filler.addTableToReport(tables.childAt(0), true), Status::notSupported);
}

TEST_F(SqliteModelTest, aSavedEntryConnectsAgainFromItsPropertiesAlone)
{
    // What the history keeps of a connection: its properties, without the engine's object.
    DbItem live(ExplorerRoot::get().objectFor(connection));
    // Copies the connection's properties into the item. It has to come before getPropertyList,
    // which is all that the saved entry receives besides the name.
    readConnectionAttributes(live);
    DbItem saved(DbItemKind::connection);
    saved.setName(live.getName());
    saved.setPropertyList(live.getPropertyList());
    ASSERT_FALSE(saved.getObject());

    // The fill makes the connection from the property list, opens it and attaches the engine's
    // object to the item before it lists the tables.
    ASSERT_TRUE(filler.fillItem(saved, 0, true));
    EXPECT_TRUE(saved.getObject());
    EXPECT_TRUE(DataExplorerFiller::isConnectionOpen(saved));
    EXPECT_TRUE(saved.findByName(DbSearch::down, L"Tables", 1));
}

TEST_F(SqliteModelTest, aPropertyValueThatHoldsASeparatorStaysOneValue)
{
    // A file name that holds what a property list separates by, as a user may type it in a logon.
    const std::wstring odd = data.path() + L";Data File=C:\\elsewhere.db";
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, odd);
    QEPropertyBagRef oddConnection;
    ASSERT_EQ(QEPropertyBagRef::create(text, oddConnection), Status::ok);
    DbItem live(ExplorerRoot::get().objectFor(oddConnection));
    readConnectionAttributes(live);
    std::wstring value;
    // The property list is printed on a failure, since it shows how the value was written.
    ASSERT_TRUE(live.getProperty(L"Data File", value)) << toUtf8(live.getPropertyList());
    EXPECT_EQ(value, odd);

    // Made again from the list, the connection names that file and no other.
    DbItem saved(DbItemKind::connection);
    saved.setPropertyList(live.getPropertyList());
    const QEPropertyBagRef again = DataExplorerFiller::openSavedEntry(saved);
    ASSERT_TRUE(again);
    // For a connection to a file the server name is the file, so this compares the whole odd name
    // after the way through the list and back.
    EXPECT_EQ(again.getServerName(), odd);
}

TEST_F(SqliteModelTest, aConnectionWhoseFileHasGoneOffersTheLogonAndStaysEmptyWhenCancelled)
{
    ScriptedUser user;
    std::wstring text;
    // No file has this name, so opening the connection fails even though its properties are well
    // formed.
    appendConnectionItem(text, QEPropertyName::dataFile, data.path() + L".gone");
    QEPropertyBagRef missing;
    ASSERT_EQ(QEPropertyBagRef::create(text, missing), Status::ok);
    DbItem item(ExplorerRoot::get().objectFor(missing));
    // Prompts are allowed, so the failed opening leads to the logon sheet. No answer was prepared
    // for it, which counts as a cancel.
    EXPECT_FALSE(filler.fillItem(item, 0, true));
    EXPECT_FALSE(item.hasChildren());
    // The logon sheet offers to name the file again; a cancel is no failure to show.
    EXPECT_EQ(user.prompts, std::vector<std::string>{"logon properties"});
    EXPECT_TRUE(user.messages.empty());
    // The fill itself leaves the item empty. The placeholder is a separate step for the caller, so
    // hasChildren can still tell a failed fill before it.
    DataExplorerFiller::addNoItemsPlaceholder(item);
    ASSERT_EQ(item.childCount(), 1u);
    EXPECT_EQ(item.childAt(0).getKind(), DbItemKind::placeholder);
    EXPECT_EQ(item.childAt(0).getName(), L"...no items found...");
}

/// The ODBC data source of the tests' PostgreSQL server, which holds no logon.
struct PostgresModelTest : ModelTest
{
    // Builds the model or takes the existing one, then fills the folder again, so references to
    // driver items from an earlier call should not be kept.
    DbItem& odbcDriver()
    {
        DbItem& root = buildDataExplorerModel(context);
        DbItem& folder = *root.findByName(DbSearch::down, ExplorerName::createNewConnection, 1);
        EXPECT_TRUE(filler.fillItem(folder, 0, false));
        return *folder.findByName(DbSearch::down, L"ODBC", 1);
    }

    // Looks for the server's data source among those that the ODBC manager lists. It returns null
    // when there is none, which each caller has to check before use.
    DbItem* dataSource(DbItem& driver)
    {
        EXPECT_TRUE(filler.fillItem(driver, 0, false));
        for (std::size_t index = 0; index < driver.childCount(); ++index) {
            if (driver.childAt(index).getName() == PostgresFixture::dataSource())
                return &driver.childAt(index);
        }
        return nullptr;
    }

    // Prepares the answer to one logon sheet and must be called before the step that prompts. The
    // password is captured by value, because the answer runs after this function has returned.
    void answerLogon(std::wstring password)
    {
        user.willAnswer<LogonPrompt>([this, password](LogonPrompt& sheet) {
            sheet.setValue(QEPropertyName::databaseName, server.database());
            sheet.setValue(QEPropertyName::userId, PostgresFixture::user());
            sheet.setValue(QEPropertyName::password, password);
            // Status::ok stands for confirming the sheet, and the values set above are then used
            // for the logon.
            return Status::ok;
        });
    }

    ScriptedUser user;
    PostgresFixture server{"CREATE TABLE orders(id INTEGER, amount NUMERIC(10,2)); "
                           "CREATE TABLE lines(id INTEGER, qty INTEGER); CREATE VIEW big AS SELECT * FROM orders"};
};

TEST_F(PostgresModelTest, theServersDataSourceIsListedUnderOdbcAndLogsOnWhenOpened)
{
    REQUIRE_POSTGRES();
    DbItem* source = dataSource(odbcDriver());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->getKind(), DbItemKind::connection);
    // Listing a data source doesn't connect to it. The connection is opened only when the item is
    // filled.
    EXPECT_FALSE(DataExplorerFiller::isConnectionOpen(*source));
    EXPECT_FALSE(source->getDescription().empty()); // the ODBC manager's name of its driver

    answerLogon(PostgresFixture::password());
    // The data source holds no logon, so the fill has to ask. It does so once, as the list of
    // prompts below shows.
    ASSERT_TRUE(filler.fillItem(*source, 0, true));
    EXPECT_EQ(user.prompts, std::vector<std::string>{"logon properties"});
    EXPECT_TRUE(DataExplorerFiller::isConnectionOpen(*source));
    const DbItem* tables = source->findByName(DbSearch::down, L"Tables", 1);
    ASSERT_TRUE(tables);
    // A superset is enough, because the database may hold more tables than the fixture makes. The
    // names carry their schema here, unlike those from SQLite.
    EXPECT_THAT(childNames(*tables),
                testing::IsSupersetOf({std::wstring(L"public.lines"), std::wstring(L"public.orders")}));

    // The password is not among the properties that the item keeps.
    EXPECT_THAT(source->getPropertyList(), testing::Not(testing::HasSubstr(PostgresFixture::password())));

    // Logged off, the connection no longer counts as open.
    filler.logOffConnection(*source);
    EXPECT_FALSE(DataExplorerFiller::isConnectionOpen(*source));
}

TEST_F(PostgresModelTest, aWrongPasswordIsShownAndTheItemStaysUsable)
{
    REQUIRE_POSTGRES();
    DbItem* source = dataSource(odbcDriver());
    ASSERT_TRUE(source);
    answerLogon(L"not the password");
    // A refused logon differs from a cancelled one: both leave the item empty, but this one shows
    // the user a message.
    EXPECT_FALSE(filler.fillItem(*source, 0, true));
    EXPECT_FALSE(source->hasChildren());
    EXPECT_FALSE(user.messages.empty());

    // Asked again, the right logon opens it.
    user.messages.clear();
    // A new answer is needed, since the first one was used up by the refused logon. The same item
    // is filled again, without listing the data sources anew.
    answerLogon(PostgresFixture::password());
    EXPECT_TRUE(filler.fillItem(*source, 0, true));
    EXPECT_TRUE(source->findByName(DbSearch::down, L"Tables", 1));
}

TEST_F(PostgresModelTest, makeNewConnectionAsksForTheLogonAndAddsTheConnectionOnce)
{
    REQUIRE_POSTGRES();
    // Set before odbcDriver builds the model.
    context.mode = ExplorerMode::addToReport;
    DbItem& driver = odbcDriver();
    ASSERT_TRUE(filler.fillItem(driver, 0, false));
    ASSERT_TRUE(driver.findChildByName(ExplorerName::makeNewConnection));
    // Counted after the fill, so it includes the "Make New Connection" entry and the data sources
    // already listed.
    const std::size_t before = driver.childCount();
    for (int time = 0; time < 2; ++time) {
        // The sheet is opened from the driver and not from a data source, so the server name has
        // to be given as well.
        user.willAnswer<LogonPrompt>([this](LogonPrompt& sheet) {
            sheet.setValue(QEPropertyName::serverName, PostgresFixture::dataSource());
            sheet.setValue(QEPropertyName::databaseName, server.database());
            sheet.setValue(QEPropertyName::userId, PostgresFixture::user());
            sheet.setValue(QEPropertyName::password, PostgresFixture::password());
            return Status::ok;
        });
        // The action kind starts the new connection directly, as choosing the entry in the tree
        // does, instead of listing the driver's children again.
        filler.fillItem(driver, static_cast<std::int32_t>(DbItemKind::action), true);
    }
    EXPECT_EQ(user.prompts, (std::vector<std::string>{"logon properties", "logon properties"}));
    // The second logon reaches the connection that the first made: it is shown once, filled and open.
    ASSERT_EQ(driver.childCount(), before + 1);
    // The new connection is added at the end, after the data sources that were already listed.
    DbItem& made = driver.childAt(driver.childCount() - 1);
    EXPECT_TRUE(DataExplorerFiller::isConnectionOpen(made));
    EXPECT_TRUE(made.isExpanded());
    EXPECT_TRUE(made.findByName(DbSearch::down, L"Tables", 1));
    EXPECT_TRUE(user.messages.empty());

    // A cancelled logon adds nothing and shows nothing.
    EXPECT_FALSE(filler.makeNewConnection(driver));
    EXPECT_EQ(driver.childCount(), before + 1);
    EXPECT_TRUE(user.messages.empty());
}

} // namespace
} // namespace zentyr::ui
