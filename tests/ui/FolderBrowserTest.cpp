// The system's folder browser, driven by control id: it opens on the start folder, whose path the status line shows,
// and OK gives that folder back; Cancel gives none. The browser may move the selection of its own accord while it
// fills its tree: the start folder stays selected until the user selects another.

#include "tests/harness/TempFolder.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/CSFolderBrowser.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

/// The texts of a window's static children, in the order of their making.
std::vector<std::wstring> staticTexts(HWND window)
{
    std::vector<std::wstring> texts;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16]{};
        GetClassNameW(child, name, 16);
        if (std::wstring_view(name) == L"Static") {
            wchar_t text[MAX_PATH]{};
            GetWindowTextW(child, text, MAX_PATH);
            texts.emplace_back(text);
        }
    }
    return texts;
}

bool samePath(const std::wstring& one, const std::wstring& other)
{
    return CompareStringOrdinal(one.c_str(), -1, other.c_str(), -1, TRUE) == CSTR_EQUAL;
}

bool shows(HWND dialog, const std::wstring& path)
{
    const std::vector<std::wstring> texts = staticTexts(dialog);
    return std::ranges::any_of(texts, [&](const std::wstring& text) { return samePath(text, path); });
}

void setLastAccessAYearBack(const std::wstring& folder)
{
    HANDLE handle = CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= 365ull * 24 * 3600 * 10'000'000;
    const FILETIME yearBack{time.LowPart, time.HighPart};
    EXPECT_TRUE(SetFileTime(handle, nullptr, &yearBack, nullptr));
    CloseHandle(handle);
}

HWND treeOf(HWND dialog)
{
    return FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
}

TEST(FolderBrowser, OpensOnTheStartFolderWhichOkGivesBackAndCancelGivesNone)
{
    test::TempFolder folder;
    const std::wstring start = folder.file(L"Data");
    ASSERT_TRUE(CreateDirectoryW(start.c_str(), nullptr));
    std::vector<std::wstring> shown;
    {
        CSFolderBrowser browser(start, L"Choose the data folder", nullptr);
        DialogDriver driver;
        driver.then([&](HWND dialog) {
            shown = staticTexts(dialog);
            DialogDriver::click(dialog, IDOK);
        });
        driver.startOnNextDialog();
        ASSERT_TRUE(browser.browse());
        EXPECT_EQ(driver.stepsRun(), 1u);
        EXPECT_EQ(CompareStringOrdinal(browser.path().c_str(), -1, start.c_str(), -1, TRUE), CSTR_EQUAL)
            << testing::PrintToString(browser.path());
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), L"Choose the data folder"), shown.end()) << "the title";
    EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                           [&](const std::wstring& text) {
                               return CompareStringOrdinal(text.c_str(), -1, start.c_str(), -1, TRUE) == CSTR_EQUAL;
                           }),
              shown.end())
        << "the status line shows the start folder's path";

    CSFolderBrowser cancelled(start, L"", nullptr);
    DialogDriver driver;
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    driver.startOnNextDialog();
    EXPECT_FALSE(cancelled.browse());
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_TRUE(cancelled.path().empty());
}

// A selection that the tree makes by itself (as when a refresh takes the selected item away) goes back to the start
// folder; one that the user makes with the keyboard is the user's choice, which OK gives back.
TEST(FolderBrowser, KeepsTheStartFolderThroughTheTreesOwnSelectionsButNotThroughTheUsers)
{
    test::TempFolder folder;
    const std::wstring start = folder.file(L"Data");
    ASSERT_TRUE(CreateDirectoryW(start.c_str(), nullptr));
    struct Case
    {
        const char* name;
        std::function<void(HWND tree)> move;
        std::wstring chosen;
    };
    const auto selectTheParent = [](HWND tree) {
        TreeView_SelectItem(tree, TreeView_GetParent(tree, TreeView_GetSelection(tree)));
    };
    const Case cases[] = {
        {"the tree selects the parent", selectTheParent, start},
        // The browser finds a folder by path no more once the folder's times differ from those it read while filling
        // its tree, as a first look into the folder moves its time of last access on.
        {"the tree selects the parent after the start folder's times have changed",
         [&](HWND tree) {
             setLastAccessAYearBack(start);
             selectTheParent(tree);
         },
         start},
        {"the user goes up a line", [](HWND tree) { DialogDriver::keyIn(tree, VK_UP); }, folder.path()},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CSFolderBrowser browser(start, L"Choose the data folder", nullptr);
        bool startShown = false, treeFound = false;
        DialogDriver driver;
        driver.thenWhen([&](HWND dialog) { return shows(dialog, start); },
                        [&](HWND dialog) {
                            startShown = shows(dialog, start);
                            HWND tree = treeOf(dialog);
                            treeFound = tree != nullptr;
                            if (tree)
                                each.move(tree);
                        });
        driver.thenWhen([&](HWND dialog) { return shows(dialog, each.chosen); },
                        [&](HWND dialog) {
                            EXPECT_TRUE(shows(dialog, each.chosen)) << "the status line shows the selection";
                            DialogDriver::click(dialog, IDOK);
                        });
        driver.startOnNextDialog();
        ASSERT_TRUE(browser.browse());
        EXPECT_TRUE(startShown);
        EXPECT_TRUE(treeFound);
        EXPECT_EQ(driver.stepsRun(), 2u);
        EXPECT_TRUE(samePath(browser.path(), each.chosen)) << testing::PrintToString(browser.path());
    }
}

} // namespace
} // namespace zentyr::ui
