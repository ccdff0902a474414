// The repository's publication dialog, driven by control id: the tree of the repository's folders and of the objects
// of the published kind, OK open only with a place and a name, a folder or an object to replace as the answer.
#include "framework/Bstr.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/system/Profile.h"
#include "support/user/DesktopUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/ui/DialogDriver.h"
#include "interfaces/RepositoryCommands.h"
#include "ui/repository-dialogs/RepositoryDialogIds.h"
#include "ui/repository-dialogs/VRepositoryPublicationDialog.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// Builds a small repository in a temporary folder, shows the publication dialog over it and checks
// both the tree and the prompt that comes back. SetUp makes the folder Sales with a subfolder
// North and two objects, Orders of the kind that is published and Tax of otherKind, which must not
// appear. show fills part of the prompt, queues the single step and blocks until that step closes
// the dialog. The tree helpers read the live control, so they are called from inside the step.
constexpr wchar_t otherKind[] = L"ZentyrEnterprise.MetaData.MetaDataCustomFunction";

/// The tree's texts, depth first, each indented by two blanks a level.
void collectTexts(HWND tree, HTREEITEM item, int depth, std::vector<std::wstring>& texts)
{
    // Walks the siblings and recurses into the children, so a folder's contents follow its own
    // text. At depth 2, North is stored with four blanks in front.
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t text[128] = {};
        // The limit is one less than the zeroed buffer, so the text stays terminated even when it
        // is cut.
        TVITEMW data{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = 127};
        TreeView_GetItem(tree, &data);
        texts.push_back(std::wstring(static_cast<std::size_t>(depth) * 2, L' ') + text);
        // Expanded before its children are asked for, so that children which a tree adds on
        // expansion are collected too.
        TreeView_Expand(tree, item, TVE_EXPAND);
        collectTexts(tree, TreeView_GetChild(tree, item), depth + 1, texts);
    }
}

// Depth-first search that returns the first node with exactly this text, or null. It expands
// nothing, so it finds only nodes already in the tree.
HTREEITEM findNode(HTREEITEM item, HWND tree, std::wstring_view text)
{
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t own[128] = {};
        TVITEMW data{.mask = TVIF_TEXT, .hItem = item, .pszText = own, .cchTextMax = 127};
        TreeView_GetItem(tree, &data);
        if (text == own)
            return item;
        if (HTREEITEM found = findNode(TreeView_GetChild(tree, item), tree, text))
            return found;
    }
    return nullptr;
}

void select(HWND dialog, std::wstring_view text)
{
    HWND tree = GetDlgItem(dialog, repositoryPlaceTree);
    HTREEITEM node = findNode(TreeView_GetRoot(tree), tree, text);
    // A failed ASSERT leaves only this helper, and the calling step goes on to its next line.
    ASSERT_TRUE(node) << std::wstring(text);
    TreeView_SelectItem(tree, node);
}

bool okEnabled(HWND dialog)
{
    return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
}

struct RepositoryPublicationDialog : testing::Test
{
    void SetUp() override
    {
        // Done first: TearDown runs even after a failed ASSERT here, and it puts this pointer
        // back.
        scripted = installUserInterface(&desktop);
        // Written before the session is asked for, so that the repository opens from the temporary
        // folder.
        ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, folder.file(L"dialog.repository")));
        ASSERT_EQ(getRepositorySession(session.put()), S_OK);
        Bstr top;
        ASSERT_EQ(session->GetTopFolderId(top.put()), S_OK);
        sales = addFolder(top.str(), L"Sales");
        addFolder(sales, L"North");
        orders = addObject(sales, repositoryCommandKind, L"Orders");
        addObject(sales, otherKind, L"Tax");
    }
    void TearDown() override
    {
        // The test's own reference goes before the shared session is released. The user interface
        // is restored last, while the desktop member still exists.
        session = nullptr;
        releaseRepositorySession();
        EXPECT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, L""));
        installUserInterface(scripted);
    }

    std::wstring addFolder(const std::wstring& parent, const wchar_t* label)
    {
        Bstr id;
        EXPECT_EQ(session->CreateFolder(Bstr(parent).get(), Bstr(label).get(), id.put()), S_OK);
        return id.str();
    }

    std::wstring addObject(const std::wstring& parent, const wchar_t* kind, const wchar_t* name)
    {
        ComPtr<IRepositoryObject> object;
        EXPECT_EQ(session->CreateObject(object.put()), S_OK);
        EXPECT_EQ(object->put_Content(Bstr(L"text \"SELECT 1\"").get()), S_OK);
        Bstr id;
        EXPECT_EQ(session->AddObject(Bstr(parent).get(), Bstr(kind).get(), Bstr(name).get(), object.get(), id.put()),
                  S_OK);
        return id.str();
    }

    /// Shows the dialog for a prompt that starts with the author and the description, runs the steps, and gives
    /// its answer.
    Status show(RepositoryPublicationPrompt& prompt, DialogDriver::Step step)
    {
        prompt.author = L"Ann";
        prompt.description = L"Line one\r\nline two";
        DialogDriver driver;
        // The step has to end with OK or Cancel, because the call below returns only when the
        // dialog closes.
        driver.then(std::move(step));
        driver.startOnNextDialog();
        return runRepositoryPublicationDialog(prompt);
    }

    test::TempFolder folder;
    DesktopUser desktop;
    UserInterface* scripted = nullptr;
    ComPtr<IRepositorySession> session;
    std::wstring sales, orders;
};

TEST_F(RepositoryPublicationDialog, OffersTheFoldersAndTheObjectsOfItsKindAndAnswersWithAFolder)
{
    RepositoryPublicationPrompt prompt(session, repositoryCommandKind);
    std::vector<std::wstring> texts;
    bool openWithoutName = true;
    const Status answer = show(prompt, [&](HWND dialog) {
        HWND tree = GetDlgItem(dialog, repositoryPlaceTree);
        collectTexts(tree, TreeView_GetRoot(tree), 0, texts);
        EXPECT_EQ(DialogDriver::text(dialog, repositoryAuthorEdit), L"Ann");
        EXPECT_EQ(DialogDriver::text(dialog, repositoryDescriptionEdit), L"Line one\r\nline two");
        // Taken before a name is typed; the variable started as true so that a step which never
        // ran would fail.
        openWithoutName = okEnabled(dialog);
        DialogDriver::setText(dialog, repositoryNameEdit, L"By region");
        select(dialog, L"North");
        EXPECT_TRUE(okEnabled(dialog));
        // Chosen after North, so the answer must follow the latest selection: folderId is that of
        // Sales.
        select(dialog, L"Sales");
        DialogDriver::setText(dialog, repositoryAuthorEdit, L"Bo");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(answer);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Repository", L"  Sales", L"    North", L"    Orders"}));
    EXPECT_FALSE(openWithoutName);
    EXPECT_EQ(prompt.folderId, sales);
    EXPECT_EQ(prompt.replacedId, L"");
    EXPECT_EQ(prompt.name, L"By region");
    EXPECT_EQ(prompt.author, L"Bo");
    EXPECT_EQ(prompt.description, L"Line one\r\nline two");
}

TEST_F(RepositoryPublicationDialog, PickingAnObjectReplacesItUnderItsNameAndCancelChangesNothing)
{
    RepositoryPublicationPrompt prompt(session, repositoryCommandKind);
    std::wstring shownName;
    ASSERT_OK(show(prompt, [&](HWND dialog) {
        // Selecting an object fills the name and makes its parent folder the answer's folder, with
        // the object's id as replacedId.
        select(dialog, L"Orders");
        shownName = DialogDriver::text(dialog, repositoryNameEdit);
        DialogDriver::click(dialog, IDOK);
    }));
    EXPECT_EQ(shownName, L"Orders");
    EXPECT_EQ(prompt.replacedId, orders);
    EXPECT_EQ(prompt.folderId, sales);
    EXPECT_EQ(prompt.name, L"Orders");

    RepositoryPublicationPrompt cancelled(session, repositoryCommandKind);
    EXPECT_EQ(show(cancelled,
                   [](HWND dialog) {
                       DialogDriver::setText(dialog, repositoryNameEdit, L"Else");
                       DialogDriver::click(dialog, IDCANCEL);
                   }),
              Status::userCancelled);
    // Else was typed into the dialog but never reaches the prompt.
    EXPECT_EQ(cancelled.name, L"");
    EXPECT_EQ(cancelled.folderId, L"");
}

} // namespace
} // namespace zentyr::ui
