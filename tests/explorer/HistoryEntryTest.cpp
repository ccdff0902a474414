// The data explorer's history and favourites as files: their names and places, the order that the profile's list
// keeps, the older text form, and what a write that fails midway leaves behind. The connection files themselves are
// written by a stand-in that keeps an item's name and properties as two lines.

#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TempFolder.h"
#include "ui/explorer/ConnectionFiles.h"
#include "ui/explorer/HistoryEntry.h"

#include <gmock/gmock.h>

#include <fstream>

namespace zentyr::ui {
namespace {

using test::TempFolder;
using testing::ElementsAre;

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

/// The name and the property list as two lines; a save can be made to fail.
class LineFiles final : public ConnectionFiles
{
public:
    LineFiles() { installConnectionFiles(this); }
    ~LineFiles() override { installConnectionFiles(nullptr); }

    Status save(const DbItem& item, const std::wstring& path) override
    {
        std::ofstream file(path.c_str(), std::ios::binary);
        file << narrow(item.getName()) << '\n';
        if (failing)
            return Status::notSupported; // stopped with the file half written
        file << narrow(item.getPropertyList()) << '\n';
        return Status::ok;
    }
    Status load(const std::wstring& path, DbItem& item) override
    {
        std::ifstream file(path.c_str(), std::ios::binary);
        std::string name;
        std::string properties;
        if (!std::getline(file, name) || !std::getline(file, properties))
            return Status::notSupported;
        item.setName(std::wstring(name.begin(), name.end()));
        item.setPropertyList(std::wstring(properties.begin(), properties.end()));
        return Status::ok;
    }

    bool failing = false;
};

std::unique_ptr<DbItem> connection(const std::wstring& name, const std::wstring& properties = L"Server=s;")
{
    auto item = std::make_unique<DbItem>(DbItemKind::connection);
    item->setName(name);
    item->setPropertyList(properties);
    return item;
}

std::vector<std::wstring> names(const DbItem& folder)
{
    std::vector<std::wstring> shown;
    for (std::size_t index = 0; index < folder.childCount(); ++index)
        shown.push_back(folder.childAt(index).getName());
    return shown;
}

std::vector<std::wstring> historyFiles(const TempFolder& folder)
{
    std::vector<std::wstring> files;
    for (const std::wstring& path : readHistoryList())
        files.push_back(path.empty() ? L"" : path.substr(folder.path().size() + 1));
    return files;
}

struct HistoryTest : testing::Test
{
    TempFolder history;
    TempFolder favourites;
    ScopedHistoryFolders folders{{.history = history.path() + L"\\History", .favorites = favourites.path()}};
    LineFiles files;
    ScriptedUser user;
};

TEST_F(HistoryTest, theFiveLatestConnectionsAreKeptMostRecentFirstAndASixthReplacesTheOldest)
{
    for (const wchar_t* name : {L"a", L"b", L"c", L"d", L"e"})
        EXPECT_TRUE(HistoryEntry::addToHistory(*connection(name)));
    EXPECT_THAT(historyFiles(history),
                ElementsAre(L"History\\DataSource4.xml", L"History\\DataSource3.xml", L"History\\DataSource2.xml",
                            L"History\\DataSource1.xml", L"History\\DataSource0.xml"));
    EXPECT_EQ(GetFileAttributesW((history.path() + L"\\History\\DataSource0.xml").c_str()) & FILE_ATTRIBUTE_HIDDEN,
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));

    EXPECT_TRUE(HistoryEntry::addToHistory(*connection(L"f")));
    DbItem folder(DbItemKind::folder);
    ASSERT_TRUE(readHistory(folder));
    EXPECT_THAT(names(folder), ElementsAre(L"f", L"e", L"d", L"c", L"b"));
    EXPECT_EQ(historyFiles(history).front(), L"History\\DataSource0.xml"); // the oldest entry's file

    // A connection of a name in the history takes its entry's file and moves to the front.
    EXPECT_TRUE(HistoryEntry::addToHistory(*connection(L"c", L"Server=t;")));
    DbItem again(DbItemKind::folder);
    ASSERT_TRUE(readHistory(again));
    EXPECT_THAT(names(again), ElementsAre(L"c", L"f", L"e", L"d", L"b"));
    EXPECT_EQ(again.childAt(0).getPropertyList(), L"Server=t;");
    EXPECT_EQ(historyFiles(history).front(), L"History\\DataSource2.xml");
    EXPECT_EQ(again.childAt(0).getKind(), DbItemKind::connection);
}

TEST_F(HistoryTest, aTableOrAnOlapSourceIsNotWrittenAndAnUnreadableEntryLeavesTheList)
{
    EXPECT_TRUE(HistoryEntry::addToHistory(*connection(L"orders", L"Table Type=Table;")));
    EXPECT_FALSE(HistoryEntry::addToHistory(*connection(L"cube", L"Database DLL Name=ztdb_olap.dll;")));
    EXPECT_THAT(readHistoryList(), ElementsAre(L"", L"", L"", L"", L""));

    EXPECT_TRUE(HistoryEntry::addToHistory(*connection(L"a")));
    EXPECT_TRUE(HistoryEntry::addToHistory(*connection(L"b")));
    ASSERT_TRUE(DeleteFileW(readHistoryList()[1].c_str()));
    DbItem folder(DbItemKind::folder);
    ASSERT_TRUE(readHistory(folder));
    EXPECT_THAT(names(folder), ElementsAre(L"b"));
    EXPECT_THAT(historyFiles(history), ElementsAre(L"History\\DataSource1.xml", L"", L"", L"", L""));
}

TEST_F(HistoryTest, aWriteThatStopsMidwayLeavesTheEntryAsItWas)
{
    ASSERT_TRUE(HistoryEntry::addToHistory(*connection(L"a", L"Server=first;")));
    const std::vector<std::wstring> before = readHistoryList();
    files.failing = true;
    EXPECT_FALSE(HistoryEntry::addToHistory(*connection(L"a", L"Server=second;")));
    files.failing = false;
    EXPECT_EQ(readHistoryList(), before);
    DbItem folder(DbItemKind::folder);
    ASSERT_TRUE(readHistory(folder));
    ASSERT_THAT(names(folder), ElementsAre(L"a"));
    EXPECT_EQ(folder.childAt(0).getPropertyList(), L"Server=first;");
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(HistoryTest, favouritesAreNamedAfterTheirItemsAndAreNotWrittenTwice)
{
    EXPECT_TRUE(HistoryEntry::addToFavorites(*connection(L"a/b:c")));
    EXPECT_TRUE(GetFileAttributesW(favourites.file(L"a_b_c.xml").c_str()) != INVALID_FILE_ATTRIBUTES);

    EXPECT_FALSE(HistoryEntry::addToFavorites(*connection(L"a/b:c")));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, L"File Warning");
    EXPECT_EQ(user.messages[0].text, L"You already have a favorite with the same name. If this really is different "
                                     L"then you should rename the existing favorite and try again.");

    EXPECT_FALSE(HistoryEntry::addToFavorites(*connection(L"cube", L"Database DLL Name=ztdb_OLAP.dll;")));
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[1].text, L"OLAP data sources cannot be saved as Favorites.");

    auto gone = connection(L"a/b:c");
    EXPECT_TRUE(HistoryEntry(gone.get()).deleteFile());
    EXPECT_FALSE(HistoryEntry(gone.get()).deleteFile());
}

TEST_F(HistoryTest, theFavouritesFolderListsBothFormsSortedAndRefusesForeignTextFiles)
{
    const auto writeText = [&](const wchar_t* name, const std::string& text) {
        std::ofstream(favourites.file(name).c_str(), std::ios::binary) << text;
    };
    writeText(L"x.sds", "[TolvaneSoftwareDataSource]\r\n1\r\nx\r\nold sales\r\nServer=old;\r\n0\r\nextra\r\n0\r\n");
    writeText(L"q.sds",
              "[TolvaneSoftwareDataSource]\r\n1\r\nq\r\n\r\nDatasource Type=Metadata / Query;Directory=C:\\q\r\n");
    writeText(L"z.sds", "[SomethingElse]\r\n1\r\nz\r\n\r\nServer=z;\r\n");
    writeText(L"e.sds", "[TolvaneSoftwareDataSource]\r\n1\r\ne\r\n\r\n\r\n");
    ASSERT_TRUE(HistoryEntry::addToFavorites(*connection(L"y")));
    // A favourite of the older form's name is refused; one made before it came is listed with it.
    EXPECT_FALSE(HistoryEntry::addToFavorites(*connection(L"x")));
    ASSERT_EQ(files.save(*connection(L"x"), favourites.file(L"x.xml")), Status::ok);
    // What a stopped write leaves beside its place is not an entry.
    writeText(L"w.xml.new", "w\n");

    DbItem folder(DbItemKind::folder);
    folder.setName(L"Favorites");
    ASSERT_TRUE(readFavorites(folder));
    EXPECT_THAT(names(folder), ElementsAre(L"q", L"x", L"x", L"y"));
    const DbItem& older = folder.childAt(2); // the older form is read first, and sorts after an equal name
    EXPECT_EQ(older.getDescription(), L"old sales");
    EXPECT_EQ(older.getExtraText(), L"extra");
    EXPECT_EQ(older.getPropertyList(), L"Server=old;");
    EXPECT_EQ(folder.childAt(0).getKind(), DbItemKind::fileDataSource);
    EXPECT_FALSE(folder.childAt(0).isExpandable());
    EXPECT_TRUE(folder.childAt(3).isFavorite());
}

} // namespace
} // namespace zentyr::ui
