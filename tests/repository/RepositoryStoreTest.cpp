// The repository over its file: folders, children, objects and their versions, the id display, and what it refuses.
// The file's rows are read back through SQLite itself, apart from the module.

#include "support/com/ComErrors.h"
#include "support/errors/CSErrorInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/system/Utf8.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/UnixShell.h"
#include "tests/repository/RepositoryFixture.h"

#include <sqlite3.h>

#include <vector>

#include <oleauto.h>

namespace zentyr::test {
namespace {

// Drives a repository session through its COM interface and checks the results in three ways:
// through the same session, through a second session on the same file, and in the rows that SQLite
// reads from it. The helpers turn a folder into comparable values, rowsOf from the database and
// childrenOf from the session. The later tests cover refusals: each must return its own result
// code, leave outputs and stored objects as they were, and leave a description in the thread's
// error information. That information is replaced by later calls, so it has to be read straight
// after the call it belongs to.
constexpr wchar_t functionKind[] = L"ZentyrEnterprise.MetaData.MetaDataCustomFunction";
constexpr wchar_t commandKind[] = L"ZentyrEnterprise.MetaData.MetaDataCommand";

/// The rows of the file as SQLite gives them: kind, name, content and version of each object in a folder.
std::vector<std::vector<std::string>> rowsOf(const std::wstring& path, const std::wstring& folder)
{
    sqlite3* database = nullptr;
    // Opened read-only, so the check can neither change the file nor create a missing one.
    EXPECT_EQ(sqlite3_open_v2(toUtf8(path).c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database,
                                 "SELECT kind, name, content, version FROM objects WHERE parent = ?"
                                 " ORDER BY seq",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    const std::string parent = toUtf8(folder);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bound text.
    sqlite3_bind_text(statement, 1, parent.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string>& row = rows.emplace_back();
        // The four columns are those of the SELECT, in its order. SQLite's text pointer is valid
        // only until the next step, so each value is copied into a string here; the version
        // arrives as text too, such as "1".
        for (int column = 0; column < 4; ++column)
            row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinished statement.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

std::vector<ItemText> childrenOf(IRepositorySession& session, std::wstring_view folder,
                                 IRepositoryCriteria* criteria = nullptr)
{
    ComPtr<IRepositoryItems> items;
    EXPECT_EQ(session.ListChildren(bstr(folder).get(), criteria, items.put()), S_OK);
    // Starts at -1, so that a count which was not written is not mistaken for an empty folder's 0.
    LONG count = -1;
    EXPECT_EQ(items->get_Count(&count), S_OK);
    std::vector<ItemText> found;
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IRepositoryItem> item;
        EXPECT_EQ(items->get_Item(index, item.put()), S_OK);
        found.push_back(describe(*item));
    }
    // Item indexes start at 0, so the count itself is the first index past the end. Each listing
    // checks that it is refused, which for an empty folder means index 0.
    ComPtr<IRepositoryItem> beyond;
    EXPECT_EQ(items->get_Item(count, beyond.put()), E_INVALIDARG);
    return found;
}

// Shows a path when the session knows the object, and falls back to the id when there is no
// session or the object is gone.
std::wstring displayOf(std::wstring_view id, IRepositorySession* session)
{
    ComPtr<IRepositoryIdDisplay> display;
    EXPECT_EQ(repository::makeIdDisplay(display), S_OK);
    EXPECT_EQ(display->put_ObjectId(bstr(id).get()), S_OK);
    Bstr text;
    EXPECT_EQ(display->GetDisplayText(session, text.put()), S_OK);
    return text.str();
}

class RepositoryStoreTest : public testing::Test
{
protected:
    // The order of these members matters: the folder must exist before the file's path is made
    // from it. Destruction runs the other way, so the session is closed before the folder is
    // removed.
    TempFolder m_folder;
    RepositoryFile m_file{m_folder.file(L"shared.repository")};
};

TEST_F(RepositoryStoreTest, ANewFileHasATopFolderThatEveryLaterSessionFinds)
{
    const std::wstring top = m_file.topFolder();
    // 32 hex digits, 4 hyphens and 2 braces make 38.
    EXPECT_EQ(top.size(), 38u) << "a GUID's text";
    EXPECT_TRUE(childrenOf(m_file.session(), top).empty());
    Bstr again;
    // A second session must find the folder stored by the first and not make one of its own, or
    // the ids would differ.
    ASSERT_EQ(m_file.open()->GetTopFolderId(again.put()), S_OK);
    EXPECT_EQ(again.str(), top);
    EXPECT_EQ(displayOf(top, &m_file.session()), L"/Repository");
}

TEST_F(RepositoryStoreTest, ObjectsAreAddedReadUpdatedRenamedAndDeletedWithTheirVersions)
{
    const std::wstring top = m_file.topFolder();
    const std::wstring id = m_file.add(top, functionKind, L"Within", L"first");
    EXPECT_EQ(rowsOf(m_file.path(), top),
              (std::vector<std::vector<std::string>>{{toUtf8(functionKind), "Within", "first", "1"}}));

    ComPtr<IRepositoryItem> item;
    LONG version = 0;
    ASSERT_EQ(m_file.session().ReadObject(bstr(id).get(), item.put(), &version), S_OK);
    EXPECT_EQ(describe(*item), (ItemText{L"Within", id, functionKind, L"first"}));
    EXPECT_EQ(version, 1);

    EXPECT_EQ(m_file.update(id, L"second"), 2);
    // One character of two UTF-8 bytes and one of three. The row check below expects them as c3 a9
    // and e4 b8 ad, so the file holds UTF-8 while the interface gives UTF-16.
    EXPECT_EQ(m_file.update(id, L"third \x00e9\x4e2d"), 3);
    ASSERT_EQ(m_file.session().RenameObject(bstr(id).get(), bstr(L"Between").get()), S_OK);
    // Read through a new session, so the result comes from the file. The name has changed but the
    // version is still 3: renaming does not count as an update.
    ASSERT_EQ(m_file.open()->ReadObject(bstr(id).get(), item.put(), &version), S_OK);
    EXPECT_EQ(describe(*item), (ItemText{L"Between", id, functionKind, L"third \x00e9\x4e2d"}));
    EXPECT_EQ(version, 3);
    EXPECT_EQ(rowsOf(m_file.path(), top), (std::vector<std::vector<std::string>>{
                                              {toUtf8(functionKind), "Between", "third \xc3\xa9\xe4\xb8\xad", "3"}}));

    ASSERT_EQ(m_file.session().DeleteObject(bstr(id).get()), S_OK);
    EXPECT_TRUE(rowsOf(m_file.path(), top).empty());
    // item and version still hold the results of the read above, so the null and the 0 that follow
    // show that a refused read resets its outputs.
    EXPECT_EQ(m_file.session().ReadObject(bstr(id).get(), item.put(), &version), RepositoryResult::noSuchObject);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(version, 0);
}

TEST_F(RepositoryStoreTest, FoldersListTheirChildrenInTheOrderAddedAndByKind)
{
    const std::wstring top = m_file.topFolder();
    const std::wstring functions = m_file.addFolder(top, L"Default folder for custom functions");
    const std::wstring one = m_file.add(functions, functionKind, L"One", L"1");
    // The command is placed between the two functions, so that the full listing shows the order of
    // adding and not a grouping by kind, and the filtered one has something to leave out.
    const std::wstring command = m_file.add(functions, commandKind, L"Orders", L"SELECT 1");
    const std::wstring two = m_file.add(functions, functionKind, L"Two", L"2");

    const std::vector<ItemText> atTop = childrenOf(m_file.session(), top);
    ASSERT_EQ(atTop.size(), 1u);
    // The label serves a folder as both its name and its content.
    EXPECT_EQ(atTop[0], (ItemText{L"Default folder for custom functions", functions, repositoryFolderKind,
                                  L"Default folder for custom functions"}));
    EXPECT_EQ(childrenOf(m_file.session(), functions),
              (std::vector<ItemText>{{L"One", one, functionKind, L"1"},
                                     {L"Orders", command, commandKind, L"SELECT 1"},
                                     {L"Two", two, functionKind, L"2"}}));

    ComPtr<IRepositoryCriteria> criteria;
    ASSERT_EQ(m_file.session().CreateCriteria(criteria.put()), S_OK);
    // The criterion narrows the same listing and keeps its order: One, then Two, without the
    // command between them.
    ASSERT_EQ(criteria->SetText(bstr(repositoryKindCriterion).get(), bstr(functionKind).get()), S_OK);
    EXPECT_EQ(childrenOf(m_file.session(), functions, criteria.get()),
              (std::vector<ItemText>{{L"One", one, functionKind, L"1"}, {L"Two", two, functionKind, L"2"}}));
    // A criterion name that the repository does not know is refused when it is set, not silently
    // ignored in a later listing.
    EXPECT_EQ(criteria->SetText(bstr(L"QZ_NAME").get(), bstr(L"One").get()), E_INVALIDARG);

    // A folder's object gives its label; another object's is no folder.
    ComPtr<IRepositoryItems> items;
    ASSERT_EQ(m_file.session().ListChildren(bstr(top).get(), nullptr, items.put()), S_OK);
    ComPtr<IRepositoryItem> item;
    ASSERT_EQ(items->get_Item(0, item.put()), S_OK);
    ComPtr<IUnknown> object;
    ASSERT_EQ(item->get_Object(object.put()), S_OK);
    const auto folder = queryInterface<IRepositoryFolder>(object.get());
    ASSERT_TRUE(folder);
    Bstr label;
    ASSERT_EQ(folder->get_Label(label.put()), S_OK);
    EXPECT_EQ(label.str(), L"Default folder for custom functions");
    LONG version = 0;
    ASSERT_EQ(m_file.session().ReadObject(bstr(one).get(), item.put(), &version), S_OK);
    ASSERT_EQ(item->get_Object(object.put()), S_OK);
    EXPECT_FALSE(queryInterface<IRepositoryFolder>(object.get()));

    EXPECT_EQ(displayOf(two, &m_file.session()), L"/Repository/Default folder for custom functions/Two");
    // Without a session there is no path to build, so the id comes back unchanged.
    EXPECT_EQ(displayOf(two, nullptr), two);

    // A folder goes with what it holds.
    ASSERT_EQ(m_file.session().DeleteObject(bstr(functions).get()), S_OK);
    EXPECT_TRUE(childrenOf(m_file.session(), top).empty());
    // The object was not deleted by its own id, yet it is gone with its folder. The display still
    // answers for it, with the bare id.
    EXPECT_EQ(m_file.session().ReadObject(bstr(two).get(), item.put(), &version), RepositoryResult::noSuchObject);
    EXPECT_EQ(displayOf(two, &m_file.session()), two);
}

TEST_F(RepositoryStoreTest, RefusalsChangeNothingAndSayWhyInTheirErrorInformation)
{
    const std::wstring top = m_file.topFolder();
    const std::wstring one = m_file.add(top, functionKind, L"One", L"1");
    const std::wstring missing = L"{00000000-0000-0000-0000-000000000000}";
    Bstr id;
    LONG version = 0;
    struct Refusal
    {
        const char* what;
        HRESULT result;
        HRESULT expected;
        Status status;
    };
    // The calls run while this array is being filled, in the order written, because a braced list
    // is evaluated from left to right. The loop afterwards only compares the collected results, so
    // a failure in one case does not keep the others from being tried.
    const Refusal refusals[] = {
        {"adding to a folder that is not there",
         m_file.session().AddObject(bstr(missing).get(), bstr(functionKind).get(), bstr(L"Two").get(),
                                    m_file.content(L"2").get(), id.put()),
         RepositoryResult::noSuchObject, ForeignError::repositoryItem},
        {"adding to what is no folder",
         m_file.session().AddObject(bstr(one).get(), bstr(functionKind).get(), bstr(L"Two").get(),
                                    m_file.content(L"2").get(), id.put()),
         RepositoryResult::notAFolder, ForeignError::repositoryItem},
        {"a folder in what is no folder", m_file.session().CreateFolder(bstr(one).get(), bstr(L"F").get(), id.put()),
         RepositoryResult::notAFolder, ForeignError::repositoryItem},
        {"listing what is no folder",
         [&] {
             ComPtr<IRepositoryItems> items;
             return m_file.session().ListChildren(bstr(one).get(), nullptr, items.put());
         }(),
         RepositoryResult::notAFolder, ForeignError::repositoryItem},
        {"updating what is not there",
         m_file.session().UpdateObject(bstr(missing).get(), m_file.content(L"x").get(), &version),
         RepositoryResult::noSuchObject, ForeignError::repositoryItem},
        {"renaming what is not there", m_file.session().RenameObject(bstr(missing).get(), bstr(L"x").get()),
         RepositoryResult::noSuchObject, ForeignError::repositoryItem},
        {"renaming the top folder", m_file.session().RenameObject(bstr(top).get(), bstr(L"x").get()),
         RepositoryResult::topFolder, ForeignError::repositoryItem},
        {"deleting the top folder", m_file.session().DeleteObject(bstr(top).get()), RepositoryResult::topFolder,
         ForeignError::repositoryItem},
        {"adding a folder as an object",
         m_file.session().AddObject(bstr(top).get(), bstr(repositoryFolderKind).get(), bstr(L"F").get(),
                                    m_file.content(L"F").get(), id.put()),
         E_INVALIDARG, ForeignError::failed},
        {"adding no object",
         m_file.session().AddObject(bstr(top).get(), bstr(functionKind).get(), bstr(L"F").get(), nullptr, id.put()),
         E_POINTER, ForeignError::failed},
    };
    for (const Refusal& refusal : refusals) {
        EXPECT_EQ(refusal.result, refusal.expected) << refusal.what;
        EXPECT_EQ(mapHResultToStatus(refusal.result), refusal.status) << refusal.what;
    }
    // All the calls above shared these two outputs, so one that filled its output despite refusing
    // would show here.
    EXPECT_EQ(id.get(), nullptr);
    EXPECT_EQ(version, 0);

    std::vector<ItemText> left = childrenOf(m_file.session(), top);
    EXPECT_EQ(left, (std::vector<ItemText>{{L"One", one, functionKind, L"1"}}));

    // The description reaches the status as its insert.
    ASSERT_EQ(m_file.session().RenameObject(bstr(missing).get(), bstr(L"x").get()), RepositoryResult::noSuchObject);
    EXPECT_EQ(statusFromHResult(RepositoryResult::noSuchObject), ForeignError::repositoryItem);
    const CSErrorRef error = getCurrentError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ForeignError::repositoryItem);
    const std::wstring& message = error->insertText();
    // The insert is the description followed by the error's source in parentheses.
    EXPECT_EQ(message, L"No object has the id '" + missing + L"'. (Zentyr Repository)") << toUtf8(message);
}

TEST_F(RepositoryStoreTest, AFileThatIsNoRepositoryIsRefused)
{
    const std::wstring path = m_folder.file(L"not-a-repository.txt");
    // The same kind of content as in the session tests, here given straight to the module's
    // openSession.
    writeFileBytes(path, std::vector<std::uint8_t>(4096, 'x'));
    ComPtr<IRepositorySession> session;
    EXPECT_EQ(repository::openSession(path, session), RepositoryResult::storeFailed);
    EXPECT_EQ(session, nullptr);
    EXPECT_EQ(repository::openSession(L"", session), RepositoryResult::storeFailed);
    // The parent folders do not exist, and opening does not create them.
    EXPECT_EQ(repository::openSession(m_folder.file(L"no\\such\\folder.repository"), session),
              RepositoryResult::storeFailed);
}

/// The description of the calling thread's error information, which it takes.
std::wstring takeErrorDescription()
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK)
        return {};
    Bstr description;
    EXPECT_EQ(info->GetDescription(description.put()), S_OK);
    return description.str();
}

TEST(RepositoryFileRemoved, AChangeToAFileRemovedFromOutsideIsRefusedAndNeverLandsInAnother)
{
    // Removed as another program of this machine removes it, past the sharing rules of the session's open file.
    const UnixScratch scratch(L"zentyr-repository-test");
    const RepositoryFile file(scratch.drivePath(L"shared.repository"));
    const std::wstring top = file.topFolder();
    const std::wstring kept = file.add(top, functionKind, L"Kept", L"1");
    // Unix lets a file be removed while it is open, and the open handle stays usable. A session
    // that simply wrote on would succeed into a file that no path leads to, so the change must be
    // refused by noticing that the path is gone.
    ASSERT_TRUE(runShell(L"rm " + scratch.hostPath(L"shared.repository"), scratch.hostPath(L"removed")));

    // The call is made while the arguments are evaluated, so its description is taken directly
    // after it, before another call can replace it. Only the start and end of the text are
    // compared, since the path between them depends on the scratch folder.
    const auto refused = [&](const char* what, HRESULT result) {
        EXPECT_EQ(result, RepositoryResult::storeFailed) << what;
        const std::wstring description = takeErrorDescription();
        EXPECT_TRUE(description.starts_with(L"The repository file '") &&
                    description.ends_with(L"shared.repository' cannot be found."))
            << what << ": " << toUtf8(description);
    };
    Bstr id;
    refused("publishing to the removed file",
            file.session().AddObject(bstr(top).get(), bstr(functionKind).get(), bstr(L"Lost").get(),
                                     file.content(L"2").get(), id.put()));
    EXPECT_EQ(id.get(), nullptr);
    // Opening a missing path normally creates a repository, so a session that reopened its file to
    // retry would bring an empty one into being.
    EXPECT_EQ(GetFileAttributesW(file.path().c_str()), INVALID_FILE_ATTRIBUTES) << "nothing made the file again";

    // A new file at the same path is another repository: the old session's changes do not reach it either.
    const ComPtr<IRepositorySession> other = file.open();
    Bstr otherTop;
    ASSERT_EQ(other->GetTopFolderId(otherTop.put()), S_OK);
    LONG version = 0;
    refused("updating in the removed file",
            file.session().UpdateObject(bstr(kept).get(), file.content(L"3").get(), &version));
    EXPECT_EQ(version, 0);
    refused("a folder in the removed file",
            file.session().CreateFolder(bstr(top).get(), bstr(L"Lost").get(), id.put()));
    // The new repository's top folder must hold neither the updated object nor the folder that the
    // old session tried to create.
    EXPECT_TRUE(childrenOf(*other, otherTop.str()).empty());
}

} // namespace
} // namespace zentyr::test
