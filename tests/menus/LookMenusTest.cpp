// A picture of an owner-drawn menu, for a person to look at: scripts/look-dialogs runs this with ZENTYR_LOOK_FOLDER
// set, once at each resolution. The menu shows the formula workshop's toolbar images beside their commands, a checked
// item, a disabled item with an image and one without, a separator, and the shortcut texts of an accelerator table.
// Without the variable it is skipped.

#include "tests/ui/LookPictures.h"
#include "ui/window/CCoolMenuManager.h"
#include "ui/workshop/WorkshopIds.h"

#include <gtest/gtest.h>

#include <array>

namespace zentyr::ui {
namespace {

/// Three commands that the workshop's bitmap of 16 x 15 images pictures, in its order, and two without images.
constexpr std::array<unsigned, 3> pictured{300, 301, 302};
constexpr unsigned checkedCommand = 303;
constexpr unsigned disabledCommand = 304;
constexpr int workshopImageWidth = 16;
constexpr int workshopImageHeight = 15;
/// The posted rounds of the menu's loop after it is first idle, for the display to show the menu before its picture.
constexpr int roundsToShow = 10;
constexpr UINT roundMessage = WM_APP + 1;

/// The frame under the manager: when the open menu's loop is first idle, it posts itself rounds through that loop,
/// takes the picture of the menu's window and closes the menu.
LRESULT CALLBACK frameProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    static HWND menuWindow = nullptr;
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !menuWindow) {
        menuWindow = reinterpret_cast<HWND>(lParam);
        PostMessageW(frame, roundMessage, 1, 0);
        return 0;
    }
    if (message == roundMessage) {
        if (wParam < roundsToShow) {
            PostMessageW(frame, roundMessage, wParam + 1, 0);
        } else {
            test::capture(menuWindow, L"owner-drawn-menu");
            menuWindow = nullptr;
            EndMenu();
        }
        return 0;
    }
    return DefWindowProcW(frame, message, wParam, lParam);
}

TEST(LookMenus, AnOwnerDrawnMenuWithImagesChecksDisabledItemsAndShortcuts)
{
    if (test::lookFolder().empty())
        GTEST_SKIP() << "ZENTYR_LOOK_FOLDER is not set";
    const WNDCLASSW kind{
        .lpfnWndProc = frameProcedure, .hInstance = GetModuleHandleW(nullptr), .lpszClassName = L"LookMenusFrame"};
    ASSERT_TRUE(RegisterClassW(&kind));
    const WindowHandle frame(CreateWindowExW(0, kind.lpszClassName, L"Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                             300, 200, nullptr, nullptr, kind.hInstance, nullptr));
    ASSERT_TRUE(frame);
    std::array<ACCEL, 3> entries{ACCEL{FVIRTKEY | FCONTROL, 'R', pictured[1]},
                                 ACCEL{FVIRTKEY | FCONTROL | FSHIFT, 'R', pictured[2]},
                                 ACCEL{FVIRTKEY, VK_F4, checkedCommand}};
    const HACCEL table = CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
    CCoolMenuManager menus;
    menus.install(frame.get(), [table] { return table; });
    ASSERT_TRUE(menus.addImages(workshopMenuPicture, workshopImageWidth, workshopImageHeight, pictured));
    const MenuHandle menu(CreatePopupMenu());
    AppendMenuW(menu.get(), MF_STRING, pictured[0], L"Show &Properties");
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), MF_STRING, pictured[1], L"Add to &Repository");
    AppendMenuW(menu.get(), MF_STRING | MF_GRAYED, pictured[2], L"Add to Re&port");
    AppendMenuW(menu.get(), MF_STRING | MF_CHECKED, checkedCommand, L"&Checked Item");
    AppendMenuW(menu.get(), MF_STRING | MF_GRAYED, disabledCommand, L"&Disabled Item");
    SetForegroundWindow(frame.get());
    TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN, 60, 60, 0, frame.get(), nullptr);
    DestroyAcceleratorTable(table);
    EXPECT_TRUE(menus.convertedMenus().empty()) << "the menu got its texts back as it closed";
}

} // namespace
} // namespace zentyr::ui
