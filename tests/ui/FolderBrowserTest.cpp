// The system's folder browser, driven by control id: it opens on the start folder, whose path the status line shows,
// and OK gives that folder back; Cancel gives none.

#include "tests/harness/TempFolder.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/CSFolderBrowser.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace zentyr::ui
