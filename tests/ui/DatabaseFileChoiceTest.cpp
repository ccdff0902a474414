// Find Database File: the filter that the node's driver chooses, the text of a filter built from file types, and what
// becomes of each file chosen: a file node in the query sections, a query file of the report, which needs an open
// report and stops the files after it when it fails, or a database file of the driver.
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "database/connections/LogonSettings.h"
#include "support/strings/Strings.h"
#include "ui/explorer-sources/DatabaseFileChoice.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

// Stands in for the string table: 26024 becomes #26024, so a filter shows which texts it took and
// in what order, whatever their wording.
std::wstring numbered(unsigned id)
{
    return L"#" + std::to_wstring(id);
}

// Records what the file choice asks for and answers from its fields: the files chosen, whether a
// database file opens, and the open report, which is null unless a test sets one.
struct Actions final : DatabaseFileActions
{
    DBDatabaseDefinition* database() override { return report; }
    void tellNoReport() override { ++noReportTold; }
    // Adds a real child as well as recording the name, so a test can check the tree itself.
    void addFileItem(DbItem& node, const std::wstring& path, const std::wstring& name) override
    {
        fileNodes.push_back(name);
        auto item = std::make_unique<DbItem>(DbItemKind::fileDataSource);
        item->setName(name);
        item->setProperty(L"Directory", path);
        node.addChild(std::move(item), false, false);
    }
    bool addConnection(DbItem&, const QEPropertyBagRef&) override { return true; }
    bool openDatabaseFile(DbItem&, const std::wstring& path) override
    {
        // Recorded before the answer is given, so a file that fails to open is listed too.
        opened.push_back(path);
        return opens;
    }
    void notifyOwner() override { ++notified; }
    std::vector<std::wstring> chooseFiles(const std::wstring& filter) override
    {
        filters.push_back(filter);
        return files;
    }

    DBDatabaseDefinition* report = nullptr;
    std::vector<std::wstring> files;
    bool opens = true;
    std::vector<std::wstring> filters, fileNodes, opened;
    int noReportTold = 0, notified = 0;
};

/// A node of a section below the explorer's root.
struct Sections
{
    DbItem root{DbItemKind::root};
    // Builds a folder with the section's name and an action node inside it, and returns the inner
    // node. The section is therefore known by the node's parent, while the driver is set on the
    // node.
    DbItem& section(const wchar_t* name, const wchar_t* driver = L"")
    {
        auto folder = std::make_unique<DbItem>(DbItemKind::folder);
        folder->setName(name);
        DbItem& made = root.addChild(std::move(folder), false, false);
        auto node = std::make_unique<DbItem>(DbItemKind::action);
        node->setName(L"Find Database File");
        node->setDriverName(driver);
        return made.addChild(std::move(node), false, false);
    }
};

TEST(DatabaseFileFilters, ADriverOfItsOwnFilesWhateverTheCaseAndTheFileTypesForAnyOther)
{
    // The driver's name is given in capitals to show that case does not matter.
    EXPECT_EQ(driverFileFilter(L"ZTDB_QUERY.DLL", numbered), L"#26024|#26025|#26028|#26029||");
    EXPECT_EQ(driverFileFilter(L"ztdb_p2bact3.dll", tableString),
              L"ACT Files (*.dbf)|*.dbf|" + tableString(26028) + L"|" + tableString(26029) + L"||");
    // No value means that the driver has no filter of its own, which leaves the filter to the file
    // types.
    EXPECT_EQ(driverFileFilter(L"ztdb_odbc.dll", numbered), std::nullopt);

    const FileFilterPair pairs[] = {{L"User Default ", L"*.mdb;*.xls"}, {L"All Files", L"*.*"}};
    std::wstring text;
    buildFileFilter(pairs, text);
    // Each pair becomes its name and its pattern, each followed by a bar. One more bar and a line
    // break close the text, and the space after User Default is kept.
    EXPECT_EQ(text, L"User Default |*.mdb;*.xls|All Files|*.*||\n");
}

TEST(DatabaseFileChoice, InAQuerySectionEachFileBecomesAFileNode)
{
    Sections tree;
    DbItem& node = tree.section(dictionaryQuerySection, L"ztdb_dictionary.dll");
    Actions actions;
    actions.files = {L"C:\\a\\One.dc5", L"C:\\a\\Two.qry", L"C:\\a\\Three.civ"};
    // All three files become nodes whatever their extension, even the .qry file, which in other
    // sections goes to the report. The result is 0 because no connection was opened.
    EXPECT_EQ(findDatabaseFile(node, {}, actions), 0);
    EXPECT_EQ(actions.fileNodes, (std::vector<std::wstring>{L"One.dc5", L"Two.qry", L"Three.civ"}));
    EXPECT_EQ(node.childCount(), 3U);
    EXPECT_TRUE(actions.opened.empty());
    ASSERT_EQ(actions.filters.size(), 1U);
    EXPECT_EQ(actions.filters[0].substr(0, tableString(26026).size()), tableString(26026));
}

TEST(DatabaseFileChoice, AQueryFileNeedsAnOpenReportAndStopsTheFilesAfterIt)
{
    Sections tree;
    DbItem& node = tree.section(L"Database Files");
    const FileFilterPair types[] = {{L"All Files", L"*.*"}};
    Actions actions;
    // The first file is opened, the second is known as a query file despite its capitals and finds
    // no report, and the third is never reached. The result is 0 although the first file opened.
    actions.files = {L"C:\\a\\sales.xls", L"C:\\a\\OLD.QRY", L"C:\\a\\later.xls"};
    EXPECT_EQ(findDatabaseFile(node, types, actions), 0);
    EXPECT_EQ(actions.noReportTold, 1);
    EXPECT_EQ(actions.opened, std::vector<std::wstring>{L"C:\\a\\sales.xls"}) << "nothing after the query file";
    EXPECT_EQ(actions.filters, std::vector<std::wstring>{L"All Files|*.*||\n"});
}

TEST(DatabaseFileChoice, AQueryFileThatFailsToOpenIsShownAndStopsTheFilesAfterIt)
{
    ScriptedUser user;
    test::TestReport report;
    test::TempFolder folder;
    Sections tree;
    DbItem& node = tree.section(L"Database Files");
    Actions actions;
    actions.report = report->getDatabaseDefinition();
    // Neither file is created, so opening the query file fails. Had the loop gone on, later.xls
    // would appear among the opened paths.
    actions.files = {folder.file(L"missing.qry"), folder.file(L"later.xls")};
    EXPECT_EQ(findDatabaseFile(node, {}, actions), 0);
    EXPECT_FALSE(user.messages.empty()) << "the failure is shown";
    EXPECT_TRUE(actions.opened.empty());
    EXPECT_EQ(actions.notified, 0);
}

TEST(DatabaseFileChoice, GivesTheResultOfTheLastFileOpenedAsAConnectionAndNothingWhenCancelled)
{
    Sections tree;
    DbItem& node = tree.section(L"Create New Connection", L"ztdb_p2bxbse.dll");
    Actions actions;
    actions.files = {L"C:\\a\\one.dbf", L"C:\\a\\two.dbf"};
    // One result stands for both files: it is 1 while they open and 0 below, once opening fails.
    EXPECT_EQ(findDatabaseFile(node, {}, actions), 1);
    EXPECT_EQ(actions.opened.size(), 2U);
    actions.opens = false;
    EXPECT_EQ(findDatabaseFile(node, {}, actions), 0);
    // An empty list is what a cancelled dialog gives, so nothing is opened even though opening
    // would succeed again.
    actions.files.clear();
    actions.opens = true;
    EXPECT_EQ(findDatabaseFile(node, {}, actions), 0) << "cancelled";
}

TEST(DatabaseFileChoice, TheFileDialogGivesEveryFileChosenAndTheirFolderBecomesTheDataDirectory)
{
    ScriptedUser user;
    test::TempFolder folder;
    for (const wchar_t* name : {L"one.xls", L"two.xls"})
        test::writeFileBytes(folder.file(name), std::vector<std::uint8_t>{'x'});
    // The names typed below have no folder, so the dialog has to start in the temporary one to
    // find them.
    setLastBrowseFolder(folder.file(L""));
    test::DialogDriver driver;
    // Several names in the file name box are each put in quotes and separated by a space.
    driver.then([](HWND frame) { test::typeIntoFileDialog(frame, L"\"one.xls\" \"two.xls\""); });
    driver.startOnNextDialog();
    const std::vector<std::wstring> chosen = chooseDatabaseFiles(L"Excel|*.xls||");
    ASSERT_EQ(chosen.size(), 2U);
    // Compared without case, as Windows paths may come back in another spelling of the same
    // folder.
    EXPECT_TRUE(equalsNoCase(chosen[0], folder.file(L"one.xls")));
    EXPECT_TRUE(equalsNoCase(chosen[1], folder.file(L"two.xls")));
    EXPECT_TRUE(equalsNoCase(getLastBrowseFolder(), folder.file(L"")));

    test::DialogDriver cancel;
    cancel.then([](HWND frame) { test::DialogDriver::click(frame, IDCANCEL); });
    cancel.startOnNextDialog();
    EXPECT_TRUE(chooseDatabaseFiles(L"Excel|*.xls||").empty());
    EXPECT_TRUE(equalsNoCase(getLastBrowseFolder(), folder.file(L""))) << "a cancel leaves it";
}

} // namespace
} // namespace zentyr::ui
