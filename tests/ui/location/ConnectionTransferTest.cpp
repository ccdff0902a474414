// A connection's description between a data explorer item, a connection-information object and a connection file:
// the file's bytes, what reading it back gives the item, the keys whose meaning is fixed, a password that is never
// written, and files that are not of the form, which are not read at all.
#include "database/engine/QEPropertyBagRef.h"
#include "support/system/Utf8.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "ui/explorer/DbItem.h"
#include "ui/explorer/HistoryEntry.h"
#include "ui/location/ConnectionTransfer.h"
#include "ui/location/HistoryFileFinder.h"
#include "ui/location/LocationDialogsFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zentyr::ui {
namespace {

// Binary mode keeps line ends as they are on disk, so a comparison with this text also pins the
// "\n" that the writer uses. A file that cannot be opened gives an empty string and no exception,
// so the comparison that follows is what fails.
std::string fileText(const std::wstring& path)
{
    std::ifstream file{std::filesystem::path(path), std::ios::binary};
    return {std::istreambuf_iterator<char>(file), {}};
}

// Replaces whatever the file held, which lets one test write several texts to the same path in
// turn. The stream closes when the function returns, so a reader called next finds all the bytes
// on disk.
void writeText(const std::wstring& path, const std::string& text)
{
    std::ofstream file{std::filesystem::path(path), std::ios::binary | std::ios::trunc};
    file << text;
}

/// The pairs of the item's list, in order.
std::vector<std::pair<std::wstring, std::wstring>> pairsOf(const DbItem& item)
{
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    std::wstring key, value;
    // Position 0 has two meanings: passed in, it starts the walk; returned, it says that there was
    // no further pair. The result is therefore tested before key and value are used, and an item
    // without pairs gives an empty vector.
    for (std::size_t at = item.nextProperty(key, value, 0); at != 0; at = item.nextProperty(key, value, at))
        pairs.emplace_back(key, value);
    return pairs;
}

/// An engine object that belongs to a live connection.
class LiveObject final : public DbEngineObject
{
public:
    // An item built on this object counts as live. The tests use it to show that a live item is
    // written from its connection and that saved pairs are not applied over it.
    explicit LiveObject(QEPropertyBagRef connection) : m_connection(std::move(connection)) {}
    // The comma expression assigns the name first and then yields Status::ok as the returned
    // value; the description and the driver name below are answered in the same way.
    Status getName(std::wstring& name) const override { return name = L"live", Status::ok; }
    Status getDescription(std::wstring& description) const override { return description.clear(), Status::ok; }
    Status getType(std::int32_t& type) const override
    {
        type = static_cast<std::int32_t>(DbEngineObjectType::connection);
        return Status::ok;
    }
    // The driver is the same whatever connection was handed in, so a test that looks at the
    // connection's own driver has to set it on the property bag too.
    Status getDriverName(std::wstring& driver) const override { return driver = QEDriver::sqlite, Status::ok; }
    // The one way from this object to its connection. It hands out the very bag that the test
    // holds, not a copy, so a change made through the item would show in the test's own reference.
    Status getConnection(ComPtr<IUnknown>& connection) const override
    {
        connection = ComPtr<IUnknown>(m_connection.get());
        return Status::ok;
    }

private:
    QEPropertyBagRef m_connection;
};

// GoogleTest builds a new fixture for each test, so each starts with a folder of its own and a
// file written by one test is not seen by the next.
struct ConnectionFiles : testing::Test
{
    test::TempFolder folder;
    // Initialised from the folder, so it has to stay declared after it. Nothing creates the file
    // here: until a test writes it, the path names a file that does not exist.
    const std::wstring path = folder.file(L"sales.xml");
};

TEST_F(ConnectionFiles, ASavedEntryWithoutPropertiesWritesItsDescriptionAlone)
{
    DbItem item(DbItemKind::connection);
    // The name holds the characters that need escaping in the file: & becomes &amp;, a double
    // quote &quot;, and the angle brackets &lt; and &gt;.
    item.setName(L"Sales & \"Co\" <2024>");
    ASSERT_TRUE(writeConnectionFile(item, path));
    // Compared byte for byte, so the two-blank indent, the order of the attributes and the line
    // end after the closing element are part of what is fixed. Any change to the writer's layout
    // shows up here.
    EXPECT_EQ(fileText(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<Connection>\n"
                              "  <Property Name=\"Description\" Type=\"8\">Sales &amp; &quot;Co&quot; &lt;2024&gt;"
                              "</Property>\n"
                              "</Connection>\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path + L".new"))) << "written beside and renamed";
}

TEST_F(ConnectionFiles, ASavedEntryReadsBackWithItsPairsAndItsDescriptionNamesTheItem)
{
    DbItem item(DbItemKind::connection);
    item.setName(L"Sales");
    item.setProperty(ConnectionInfoKey::driver, QEDriver::sqlite);
    // A semicolon and quotes would split or end a value in a connection text; in the file they
    // have to come back as plain characters of the one value.
    item.setProperty(L"Data File", L"C:\\data\\a;b=\"c\".db");
    // A key outside ASCII shows that names, and not just values, pass through UTF-8 unharmed in
    // both directions.
    item.setProperty(L"Übersicht", L"ja");
    ASSERT_TRUE(writeConnectionFile(item, path));

    DbItem read(DbItemKind::connection);
    EXPECT_EQ(readConnectionFile(path, read), ConnectionRead::described);
    EXPECT_EQ(read.getName(), L"Sales");
    EXPECT_EQ(read.getImage(), connectionImage);
    EXPECT_EQ(read.getDriverName(), QEDriver::sqlite);
    // Equal in content and in order. The description became the item's name and added no pair that
    // the saved item lacks, while the driver is found both as a pair and through getDriverName.
    EXPECT_EQ(pairsOf(read), pairsOf(item));
}

// "Description" in any case names the item; "Database DLL" only in its own case names the driver. A file without a
// description still gives its pairs, and reports that it was not read.
TEST_F(ConnectionFiles, TheFixedKeysAreFoundAsTheirCasesSay)
{
    // Both fixed keys are written in the other case. "DESCRIPTION" still gives the name, but
    // "database dll" is an ordinary pair, so the driver's name stays empty while the pair itself
    // can be read.
    writeText(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Connection>\n"
                    "  <Property Name=\"database dll\" Type=\"8\">ztdb_odbc.dll</Property>\n"
                    "  <Property Name=\"DESCRIPTION\" Type=\"8\">Server</Property>\n"
                    "</Connection>\n");
    DbItem read(DbItemKind::connection);
    EXPECT_EQ(readConnectionFile(path, read), ConnectionRead::described);
    EXPECT_EQ(read.getName(), L"Server");
    EXPECT_EQ(read.getDriverName(), L"");
    std::wstring value;
    EXPECT_TRUE(read.getProperty(L"database dll", value));

    writeText(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Connection>\n"
                    "  <Property Name=\"Server\" Type=\"8\">db1</Property>\n"
                    "</Connection>\n");
    // A new item, so that the name and pairs from the first file cannot pass for something that
    // the second one gave.
    DbItem undescribed(DbItemKind::connection);
    // The result failed does not mean that the item is untouched: here the file is well formed and
    // its pair arrives, and the result tells just that no description was found. A damaged file,
    // tested below, leaves the item empty.
    EXPECT_EQ(readConnectionFile(path, undescribed), ConnectionRead::failed);
    EXPECT_TRUE(undescribed.getProperty(L"Server", value));
    EXPECT_EQ(value, L"db1");
}

TEST_F(ConnectionFiles, AFileNotOfTheFormIsNotReadAtAll)
{
    const std::string start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Connection>\n";
    // In turn: no bytes at all, an element that is opened and nothing more, a whole property
    // without the closing element, an unknown entity, a type other than 8, and a property with an
    // empty name.
    const std::string damaged[] = {
        "",
        start,
        start + "  <Property Name=\"Description\" Type=\"8\">Sales</Property>\n",
        start + "  <Property Name=\"Description\" Type=\"8\">Sales &bad; Co</Property>\n</Connection>\n",
        start + "  <Property Name=\"Description\" Type=\"3\">5</Property>\n</Connection>\n",
        start + "  <Property Name=\"\" Type=\"8\">x</Property>\n</Connection>\n",
    };
    for (const std::string& text : damaged) {
        writeText(path, text);
        DbItem read(DbItemKind::connection);
        EXPECT_EQ(readConnectionFile(path, read), ConnectionRead::failed) << text;
        // The third text is the telling one: its property is complete and only the end of the
        // element is lacking, yet the item must get nothing. The reader therefore has to accept
        // the whole text before it sets anything on the item.
        EXPECT_TRUE(read.getName().empty() && read.getPropertyList().empty()) << text;
    }
    DbItem missing(DbItemKind::connection);
    EXPECT_EQ(readConnectionFile(folder.file(L"gone.xml"), missing), ConnectionRead::failed);
}

TEST_F(ConnectionFiles, ALiveConnectionsPasswordIsWrittenWithoutItsValueAndTheDatabaseLayersCopyKeepsIt)
{
    QEPropertyBagRef live;
    ASSERT_OK(QEPropertyBagRef::create(L"Data File=C:\\data\\sales.db;", live));
    ASSERT_OK(live.setDatabaseDll(QEDriver::sqlite));
    // Marked as secret when it is set. The file further down must still name the property, with an
    // empty value, so that the key survives and the value does not.
    ASSERT_OK(live.setStringProperty(L"Password", L"secret", QEPropertyOption::secret));
    DbItem item(std::make_shared<LiveObject>(live));
    item.setName(L"Sales");
    // This pair is in the item's own list and not in the connection, which makes it visible which
    // of the two sources the writer used.
    item.setProperty(L"Kept", L"only in the saved list");
    ASSERT_TRUE(writeConnectionFile(item, path));

    const std::string text = fileText(path);
    EXPECT_NE(text.find("<Property Name=\"Database DLL\" Type=\"8\">ztdb_sqlite.dll</Property>"), std::string::npos)
        << text;
    EXPECT_NE(text.find("<Property Name=\"Data File\" Type=\"8\">C:\\data\\sales.db</Property>"), std::string::npos)
        << text;
    EXPECT_NE(text.find("<Property Name=\"Password\" Type=\"8\"></Property>"), std::string::npos) << text;
    // The word occurs in no key or other value of this connection, so one search over the whole
    // text shows that the password was not written under another name either.
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(text.find("Kept"), std::string::npos) << "a live item writes its connection's properties";

    ComPtr<IQEConnection> copy;
    // This copy goes from object to object without a file. Reading it into an item behaves like
    // reading a file without a description: the result is failed, and the pairs are there all the
    // same.
    ASSERT_TRUE(copyConnectionInfo(*live.get(), copy));
    DbItem copied(DbItemKind::connection);
    EXPECT_EQ(readConnectionInfo(*copy, copied), ConnectionRead::failed) << "the copy has no description";
    std::wstring value;
    EXPECT_TRUE(copied.getProperty(ConnectionInfoKey::driver, value));
    EXPECT_EQ(value, QEDriver::sqlite);
    EXPECT_EQ(copied.getDriverName(), QEDriver::sqlite);
}

// The history's walk of a folder: the files of the pattern, not its folders, and a search that ends with the last.
TEST_F(ConnectionFiles, TheHistorysFinderGivesTheFilesOfThePattern)
{
    // One entry that fits, one with another extension, and one whose name fits but which is a
    // folder. Only the first may be found.
    writeText(folder.file(L"a.xml"), "x");
    writeText(folder.file(L"b.txt"), "x");
    std::filesystem::create_directory(std::filesystem::path(folder.file(L"c.xml")));
    HistoryFileFinder finder(true);
    finder.folder = folder.file(L"");
    finder.pattern = L"*.xml";
    std::vector<std::wstring> names;
    for (std::wstring name; finder.next(name);)
        names.push_back(name);
    EXPECT_EQ(names, std::vector<std::wstring>{L"a.xml"});
    // The call to next that returned false has also ended the search, so a loop that runs to its
    // end needs no close.
    EXPECT_FALSE(finder.isSearching());
    std::wstring name;
    EXPECT_TRUE(finder.next(name)) << "a new pass starts the search again";
    // The pass begun just above stopped after its first file and is still open; close is what ends
    // a search that is left halfway.
    finder.close();
    EXPECT_FALSE(finder.isSearching());
}

// A saved entry connected again gives the object its pairs; one from the repository, even with an empty address, is
// marked as refreshed; an entry with a live connection changes nothing.
TEST(SavedEntry, ItsPairsGoToTheObjectAndARepositoryEntryIsMarkedAsRefreshed)
{
    struct Case
    {
        // True gives the item a repository address. Its value is empty on purpose: the presence of
        // the key decides, not its content.
        bool fromRepository;
        bool marked;
    };
    for (const Case& each : {Case{false, false}, Case{true, true}}) {
        DbItem item(DbItemKind::connection);
        item.setProperty(L"Server", L"db1");
        if (each.fromRepository)
            item.setProperty(ConnectionInfoKey::repositoryUri, L"");
        QEPropertyBagRef info;
        ASSERT_OK(QEPropertyBagRef::create(L"", info));
        // An older value under the same key, so that the test tells a pair that replaces from one
        // that is merely added.
        ASSERT_OK(info.setStringProperty(L"Server", L"old"));
        bool applied = false;
        ASSERT_OK(applySavedProperties(item, *info.get(), applied));
        EXPECT_TRUE(applied);
        EXPECT_EQ(info.getStringProperty(L"Server"), L"db1");
        Variant refreshed;
        // Reading a property that was not set fails, so the success of the call stands for the
        // presence of the mark.
        EXPECT_EQ(succeeded(info.getProperty(ConnectionInfoKey::refreshedFromRepository, refreshed)), each.marked);
        if (each.marked)
            EXPECT_EQ(refreshed.type(), VT_BOOL);
    }

    QEPropertyBagRef live;
    ASSERT_OK(QEPropertyBagRef::create(L"Server=db2;", live));
    DbItem connected(std::make_shared<LiveObject>(live));
    connected.setProperty(L"Server", L"other");
    // Starts as the opposite of what is expected, so the function has to write its answer even
    // when it applies nothing.
    bool applied = true;
    ASSERT_OK(applySavedProperties(connected, *live.get(), applied));
    EXPECT_FALSE(applied);
    EXPECT_NE(live.getStringProperty(L"Server"), L"other");
}

TEST(ExplorerEntryFiles, OnceInstalledTheHistoryAndTheFavouritesAreConnectionFilesReadBackWhole)
{
    test::TempFolder history;
    test::TempFolder favourites;
    // Sends the history and the favourites to the two temporary folders while it lives, so the
    // lists of the user who runs the tests are not touched. It is declared after the folders and
    // so goes before they do.
    const ScopedHistoryFolders folders{{.history = history.path(), .favorites = favourites.path()}};
    installLocationDialogsFolder(true);
    DbItem item(DbItemKind::connection);
    item.setName(L"sales");
    item.setProperty(L"Server", L"db1");
    item.setProperty(L"Database", L"north");
    // The results are kept and checked after the installation is undone. A failing ASSERT leaves
    // the test at once, and one placed here would leave the folder's file format installed for the
    // tests that follow.
    const bool remembered = HistoryEntry::addToHistory(item);
    const bool kept = HistoryEntry::addToFavorites(item);
    // The file is named after the item: "sales" gives sales.xml in the favourites folder.
    const std::string written = fileText(favourites.file(L"sales.xml"));
    DbItem historyFolder(DbItemKind::folder);
    DbItem favouritesFolder(DbItemKind::folder);
    const bool historyRead = readHistory(historyFolder);
    const bool favouritesRead = readFavorites(favouritesFolder);
    installLocationDialogsFolder(false);

    ASSERT_TRUE(remembered);
    ASSERT_TRUE(kept);
    EXPECT_NE(written.find("<Connection"), std::string::npos) << written;
    ASSERT_TRUE(historyRead);
    ASSERT_TRUE(favouritesRead);
    for (const DbItem* folder : {&historyFolder, &favouritesFolder}) {
        // An ASSERT because the lines below take the first child, which has to exist. Exactly one
        // child also shows that the entry was not listed twice.
        ASSERT_EQ(folder->childCount(), 1u);
        EXPECT_EQ(folder->childAt(0).getName(), L"sales");
        std::wstring server, database;
        EXPECT_TRUE(folder->childAt(0).getProperty(L"Server", server));
        EXPECT_TRUE(folder->childAt(0).getProperty(L"Database", database));
        EXPECT_EQ(server, L"db1");
        EXPECT_EQ(database, L"north");
    }
}

} // namespace
} // namespace zentyr::ui
