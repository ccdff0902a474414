// The host of the registered map control: the hidden window that it keeps the control active in.
#include "charts/map/DSMapXControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zentyr::test {
namespace {

BOOL CALLBACK collectWindow(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> threadWindows()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), collectWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

TEST(MapControlHost, KeepsTheControlInAHiddenWindowAsAChildOfItsSize)
{
    if (!DSMapXControl::isMapControlInstalled())
        GTEST_SKIP() << "the map control is not registered";
    const std::vector<HWND> before = threadWindows();
    std::vector<HWND> made;
    HWND control = nullptr;
    {
        DSMapXControl host;
        ASSERT_EQ(host.create(), Status::ok);
        // Only the host's: the system may make windows of its own for the thread as the control is loaded.
        for (HWND window : threadWindows())
            if (std::find(before.begin(), before.end(), window) == before.end() &&
                _wcsicmp(classOf(window).c_str(), L"BUTTON") == 0)
                made.push_back(window);
        ASSERT_EQ(made.size(), 1u);
        const HWND popup = made.front();
        const auto style = static_cast<DWORD>(GetWindowLongW(popup, GWL_STYLE));
        EXPECT_EQ(style & (WS_POPUP | WS_VISIBLE), static_cast<DWORD>(WS_POPUP));
        EXPECT_EQ(GetParent(popup), nullptr);

        control = GetDlgItem(popup, 100);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(GetWindowLongW(control, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
        RECT client{};
        ASSERT_TRUE(GetClientRect(control, &client));
        EXPECT_EQ(client.right, 600);
        EXPECT_EQ(client.bottom, 600);
    }
    // The host takes both windows with it.
    EXPECT_FALSE(IsWindow(control));
    EXPECT_FALSE(IsWindow(made.front()));
}

} // namespace
} // namespace zentyr::test
