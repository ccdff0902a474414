// The system's folder browser, driven by control id: it opens on the start folder, whose path the status line shows,
// and OK gives that folder back; Cancel gives none. The browser may move the selection of its own accord while it
// fills its tree: the start folder stays selected until the user selects another.

#include "tests/harness/TempFolder.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/CSFolderBrowser.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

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

/// Sets the folder's time of last access this many seconds from now.
void setLastAccess(const std::wstring& folder, std::int64_t secondsFromNow)
{
    HANDLE handle = CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart += static_cast<std::uint64_t>(secondsFromNow * 10'000'000);
    const FILETIME then{time.LowPart, time.HighPart};
    EXPECT_TRUE(SetFileTime(handle, nullptr, &then, nullptr));
    CloseHandle(handle);
}

constexpr std::int64_t aYear = 365ll * 24 * 3600;

HWND treeOf(HWND dialog)
{
    return FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
}

std::wstring itemText(HWND tree, HTREEITEM item)
{
    wchar_t text[MAX_PATH]{};
    TVITEMW line{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = MAX_PATH};
    if (!item || !TreeView_GetItem(tree, &line))
        return L"(none)";
    return text;
}

/// The lines that the trees of this thread's windows select, in order, while it lives.
class SelectedLines
{
public:
    SelectedLines() { hook() = SetWindowsHookExW(WH_CALLWNDPROC, &onCall, nullptr, GetCurrentThreadId()); }
    ~SelectedLines()
    {
        UnhookWindowsHookEx(hook());
        lines().clear();
    }
    SelectedLines(const SelectedLines&) = delete;
    SelectedLines& operator=(const SelectedLines&) = delete;
    std::vector<std::wstring> taken() { return std::exchange(lines(), {}); }

private:
    static HHOOK& hook()
    {
        static HHOOK installed = nullptr;
        return installed;
    }
    static std::vector<std::wstring>& lines()
    {
        static std::vector<std::wstring> all;
        return all;
    }
    static LRESULT CALLBACK onCall(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->message == WM_NOTIFY) {
            const auto* change = reinterpret_cast<const NMTREEVIEWW*>(call->lParam);
            if (change->hdr.code == TVN_SELCHANGEDW)
                lines().push_back(itemText(change->hdr.hwndFrom, change->itemNew.hItem));
        }
        return CallNextHookEx(hook(), code, wParam, lParam);
    }
};

// The browser finds the start folder by comparing the ids of its tree's items with those of the path, which hold the
// folders' times of last access, and its reading of the path moves on the parent's time when the parent was last read
// long ago. The start folder is still the one line that the tree selects, as when nothing moves the time.
TEST(FolderBrowser, SelectsOnlyTheStartFolderWhateverReadingItsPathDoesToTheTimes)
{
    test::TempFolder folder;
    const std::wstring parent = folder.file(L"Sales");
    const std::wstring start = parent + L"\\Data";
    ASSERT_TRUE(CreateDirectoryW(parent.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(start.c_str(), nullptr));
    const struct
    {
        const char* name;
        std::int64_t lastAccess;
    } cases[] = {
        // A read leaves a time of last access that is ahead of the folder's last change as it is.
        {"reading the parent leaves its time of last access", 3600},
        {"reading the parent moves its time of last access on", -aYear},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        setLastAccess(parent, each.lastAccess);
        SelectedLines selections;
        CSFolderBrowser browser(start, L"Choose the data folder", nullptr);
        bool startShown = false;
        DialogDriver driver;
        driver.then([&](HWND dialog) {
            startShown = shows(dialog, start);
            DialogDriver::click(dialog, IDCANCEL);
        });
        driver.startOnNextDialog();
        EXPECT_FALSE(browser.browse());
        EXPECT_TRUE(startShown);
        EXPECT_EQ(selections.taken(), std::vector<std::wstring>{L"Data"});
    }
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
             setLastAccess(start, -aYear);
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
