// The choice of a repository for custom functions: the names sorted as the user reads them, the first that begins
// with the initial choice, and what OK gives; then the Add to Repository command over the repository file of the
// companion, whose one repository it takes without asking.

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formula/text/RDCustomFunctionRepository.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/system/Profile.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/SortableString.h"
#include "ui/formula-expert/VAddToRepositoryDialog.h"
#include "ui/workshop/VCustomFunctionCommands.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using ui::SortableString;
using ui::VAddToRepositoryDialog;

// The names go in unsorted. Ärger has to land between alpha2 and beta, where a plain comparison of
// character codes would put it after beta, since Ä has a higher code than the ASCII letters. Alpha
// and ALPHA compare equal, so the one inserted later stands behind the earlier one.
TEST(SortableString, SortsByTheLocaleIgnoringCaseAndKeepsEqualTextsInTheirOrder)
{
    std::vector<SortableString> sorted;
    for (const wchar_t* name : {L"beta", L"Alpha", L"alpha2", L"ALPHA", L"Ärger"})
        ui::insertSorted(sorted, SortableString(name));
    std::vector<std::wstring> texts;
    for (const SortableString& entry : sorted)
        texts.push_back(entry.text());
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Alpha", L"ALPHA", L"alpha2", L"Ärger", L"beta"}));
    EXPECT_TRUE(SortableString(L"alpha").isEqual(SortableString(L"ALPHA")));
    EXPECT_FALSE(SortableString(L"alpha").isEqual(SortableString(L"alpha2")));
}

// The sorted list is Alpha 0, alpha2 1, beta 2, delta 3. A key without an equal entry gives null,
// and the index then says where inserting it would keep the order: charlie gives 3, between beta
// and delta, and zeta gives 4, one past the end. An index may therefore be used to read an entry
// only when the pointer is set.
TEST(SortableString, FindingBisectsToAnEqualEntryOrToWhereTheKeyWouldGo)
{
    std::vector<SortableString> sorted;
    for (const wchar_t* name : {L"beta", L"Alpha", L"alpha2", L"delta"})
        ui::insertSorted(sorted, SortableString(name));
    const struct
    {
        const wchar_t* key;
        const wchar_t* found;
        std::size_t index;
    } cases[] = {
        {L"ALPHA2", L"alpha2", 1}, {L"delta", L"delta", 3},  {L"alpha", L"Alpha", 0},
        {L"aaa", nullptr, 0},      {L"charlie", nullptr, 3}, {L"zeta", nullptr, 4},
    };
    for (const auto& each : cases) {
        // 99 is none of the expected answers, so a search that leaves the index untouched fails
        // the check below.
        std::size_t index = 99;
        const SortableString* found = ui::findSorted(sorted, SortableString(each.key), index);
        EXPECT_EQ(found ? found->text() : std::wstring(L"none"), each.found ? each.found : L"none") << each.key;
        EXPECT_EQ(index, each.index) << each.key;
    }
    std::size_t index = 99;
    EXPECT_EQ(ui::findSorted({}, SortableString(L"any"), index), nullptr);
    EXPECT_EQ(index, 0u);
}

// The choice is matched as a beginning and without regard to case: Al stops at Alpha, 0, ahead of
// alpha2, and B finds beta at 2. An empty choice opens on the first name.
TEST(AddToRepositoryDialog, ListsTheNamesSortedAndOpensOnTheFirstThatBeginsWithTheChoice)
{
    const std::vector<std::wstring> names{L"beta", L"Alpha", L"alpha2"};
    const struct
    {
        const wchar_t* initial;
        LRESULT selected;
        const wchar_t* chosen;
    } cases[] = {{L"Al", 0, L"Alpha"}, {L"alpha2", 1, L"alpha2"}, {L"", 0, L"Alpha"}, {L"B", 2, L"beta"}};
    for (const auto& each : cases) {
        DialogDriver driver;
        driver.then([&](HWND dialog) {
            EXPECT_EQ(DialogDriver::entries(dialog, addToRepositoryCombo),
                      (std::vector<std::wstring>{L"Alpha", L"alpha2", L"beta"}));
            EXPECT_EQ(SendDlgItemMessageW(dialog, addToRepositoryCombo, CB_GETCURSEL, 0, 0), each.selected)
                << each.initial;
            DialogDriver::click(dialog, IDOK);
        });
        // doModal does not return until the dialog has ended, so the driver must be started before
        // it.
        driver.startOnNextDialog();
        VAddToRepositoryDialog choose(nullptr, each.initial, names);
        ASSERT_EQ(choose.doModal(), IDOK);
        EXPECT_EQ(choose.repository(), each.chosen);
    }
}

TEST(AddToRepositoryDialog, AddingToTheRepositoryFileTakesItsOneRepositoryWithoutAsking)
{
    TempFolder folder;
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, folder.file(L"shared.repository")));
    {
        // This block ends the report, the folders and both repositories before the session is
        // released, and the temporary folder, declared outside the block, outlives them all.
        TestReport report;
        RDCustomFunctionFieldDefinition& triple = report.fields().addCustomFunction(L"Triple");
        report->setCustomFunctionText(triple, L"Function (NumberVar n) n * 3", FormulaSyntax::zentyrScript);
        // The tree needs a real parent window. It is created without WS_VISIBLE, so nothing
        // appears on the screen.
        HWND parent = CreateWindowExW(0, L"STATIC", L"Workshop", WS_OVERLAPPEDWINDOW, 0, 0, 300, 400, nullptr, nullptr,
                                      nullptr, nullptr);
        ui::CSTreeCtrl tree;
        ASSERT_OK(tree.create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, {0, 0, 280, 380}, parent, 301, true));
        RDCustomFunctionRepository repository(report->getDatabaseDefinition());
        ui::VCustomFunctionFolders folders(report.fields(), repository, tree);
        folders.refresh();
        // addToRepository takes no argument, so the function to add has to be selected beforehand,
        // in folders that refresh has filled.
        ASSERT_TRUE(folders.selectFunction(L"Triple"));
        ScriptedUser user;
        ui::VCustomFunctionCommands commands(parent, *report.document, folders, tree);
        commands.addToRepository();
        EXPECT_TRUE(user.messages.empty());

        std::vector<RepositoryFunctionEntry> stored;
        // A second repository object, made without the report's database definition, lists what
        // was stored, so the check does not rest on the object that the command worked with.
        RDCustomFunctionRepository reader;
        ASSERT_OK(reader.listRepositoryFunctions(reader.getDefaultRepositoryKey(), stored));
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].name, L"Triple");
        // The tree goes first, through its own object; destroying the parent would destroy the
        // child window along with it.
        tree.destroyWindow();
        DestroyWindow(parent);
    }
    releaseRepositorySession();
}

} // namespace
} // namespace zentyr::test
