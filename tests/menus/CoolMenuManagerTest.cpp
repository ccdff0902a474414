// The owner-drawn menus of a frame: images given to commands (the first one given stays), the shortcut texts that the
// accelerators make in each mode, a menu made owner-drawn as it opens and given back its texts as it closes, and its
// items measured and answering their mnemonics.

#include "ui/hyperlink-panels/HyperlinkPanelIds.h"
#include "ui/window/CCoolMenuManager.h"

#include <gmock/gmock.h>

#include <array>

namespace zentyr::ui {
namespace {

constexpr unsigned copyCommand = 200;
constexpr unsigned pasteCommand = 201;
constexpr unsigned printCommand = 202;
/// A bitmap of the module with two images of 16 x 16.
constexpr unsigned twoImages = mapPartFieldsPicture;

struct CoolMenus : testing::Test
{
    CoolMenus()
    {
        frame.reset(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr));
        menus.install(frame.get());
        AppendMenuW(menu.get(), MF_STRING, copyCommand, L"&Copy");
        AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu.get(), MF_STRING, pasteCommand, L"&Paste");
        AppendMenuW(menu.get(), MF_STRING | MF_GRAYED, printCommand, L"P&rint");
    }

    MENUITEMINFOW itemAt(int position, wchar_t* text = nullptr) const
    {
        MENUITEMINFOW item{.cbSize = sizeof(MENUITEMINFOW),
                           .fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING,
                           .dwTypeData = text,
                           .cch = text ? 64u : 0u};
        GetMenuItemInfoW(menu.get(), static_cast<UINT>(position), TRUE, &item);
        return item;
    }

    void open() const { SendMessageW(frame.get(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu.get()), 0); }
    void close() const { SendMessageW(frame.get(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0); }

    WindowHandle frame;
    MenuHandle menu{CreatePopupMenu()};
    CCoolMenuManager menus;
};

TEST_F(CoolMenus, ACommandKeepsTheImageItWasFirstGivenAndSeparatorsTakeNone)
{
    const std::array first{copyCommand, 0u, pasteCommand};
    const std::array second{pasteCommand, printCommand};
    ASSERT_TRUE(menus.addImages(twoImages, 16, 16, first));
    ASSERT_TRUE(menus.addImages(twoImages, 16, 16, second));
    EXPECT_EQ(menus.getImageIndex(copyCommand), 0);
    EXPECT_EQ(menus.getImageIndex(pasteCommand), 1);
    EXPECT_EQ(menus.getImageIndex(printCommand), 3);
    EXPECT_EQ(menus.getImageIndex(0), -1);
    EXPECT_FALSE(menus.addImages(1, L"NOSUCHBITMAP", 16, 16, first));
    // Built again for the system's colours, the images are the same.
    SendMessageW(frame.get(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(menus.getImageIndex(printCommand), 3);
}

TEST_F(CoolMenus, TheAcceleratorsOfACommandFollowItsTextNewestFirstAndTheModeSaysWhetherAnOldShortcutStays)
{
    std::array<ACCEL, 2> entries{ACCEL{FVIRTKEY | FCONTROL, 'C', copyCommand},
                                 ACCEL{FVIRTKEY | FCONTROL, VK_INSERT, copyCommand}};
    const HACCEL table = CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
    menus.buildShortcuts(table);
    struct Case
    {
        ShortcutMode mode;
        std::wstring text;
        std::wstring shown;
        bool added;
    };
    const Case cases[] = {
        {ShortcutMode::replace, L"&Copy", L"&Copy\tCtrl+Insert, Ctrl+C", true},
        {ShortcutMode::replace, L"&Copy\tCtrl+X", L"&Copy\tCtrl+Insert, Ctrl+C", true},
        {ShortcutMode::keepExisting, L"&Copy\tCtrl+X", L"&Copy\tCtrl+X", false},
        {ShortcutMode::keepExisting, L"&Copy", L"&Copy\tCtrl+Insert, Ctrl+C", true},
        {ShortcutMode::none, L"&Copy", L"&Copy", false},
    };
    for (const Case& each : cases) {
        menus.setShortcutMode(each.mode);
        std::wstring text = each.text;
        EXPECT_EQ(menus.addShortcutText(text, copyCommand), each.added);
        EXPECT_EQ(text, each.shown);
    }
    std::wstring paste = L"&Paste";
    EXPECT_FALSE(menus.addShortcutText(paste, pasteCommand)); // it has no accelerator
    DestroyAcceleratorTable(table);
}

TEST_F(CoolMenus, AnOpenedMenuIsOwnerDrawnAnswersItsMnemonicsAndGetsItsTextsBackWhenItCloses)
{
    open();
    ASSERT_THAT(menus.convertedMenus(), testing::ElementsAre(menu.get()));
    for (int position = 0; position < 4; ++position) {
        const MENUITEMINFOW item = itemAt(position);
        EXPECT_TRUE(item.fType & MFT_OWNERDRAW) << position;
        EXPECT_NE(item.dwItemData, 0u) << position;
    }
    MEASUREITEMSTRUCT measure{.CtlType = ODT_MENU, .itemID = copyCommand, .itemData = itemAt(0).dwItemData};
    EXPECT_EQ(SendMessageW(frame.get(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)), TRUE);
    EXPECT_GE(measure.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENU)));
    MEASUREITEMSTRUCT separator{.CtlType = ODT_MENU, .itemData = itemAt(1).dwItemData};
    SendMessageW(frame.get(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&separator));
    EXPECT_EQ(separator.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENU) / 2));

    const auto menuChar = [&](wchar_t key) {
        return SendMessageW(frame.get(), WM_MENUCHAR, MAKEWPARAM(key, MF_POPUP), reinterpret_cast<LPARAM>(menu.get()));
    };
    EXPECT_EQ(menuChar(L'c'), MAKELRESULT(0, 2)); // one item: run it
    EXPECT_EQ(menuChar(L'x'), 0);
    // "P&rint" answers r; give a second item p: the first of the two after none highlighted is selected.
    AppendMenuW(menu.get(), MF_STRING, 203, L"&Preview");
    open();
    EXPECT_EQ(menuChar(L'P'), MAKELRESULT(2, 3));
    MENUITEMINFOW highlight{.cbSize = sizeof(MENUITEMINFOW), .fMask = MIIM_STATE, .fState = MFS_HILITE};
    SetMenuItemInfoW(menu.get(), 2, TRUE, &highlight);
    EXPECT_EQ(menuChar(L'p'), MAKELRESULT(4, 3));

    close();
    EXPECT_THAT(menus.convertedMenus(), testing::IsEmpty());
    const wchar_t* texts[] = {L"&Copy", L"", L"&Paste", L"P&rint", L"&Preview"};
    for (int position = 0; position < 5; ++position) {
        wchar_t text[64]{};
        const MENUITEMINFOW item = itemAt(position, text);
        EXPECT_FALSE(item.fType & MFT_OWNERDRAW) << position;
        EXPECT_EQ(item.dwItemData, 0u) << position;
        EXPECT_STREQ(text, texts[position]);
    }
}

// Without images a menu that opens keeps its plain items, and each still shows its command's shortcuts after its
// text; opened again, the shortcut is not written twice.
TEST_F(CoolMenus, WithoutImagesAnOpenedMenuStaysPlainAndItsItemsShowTheirShortcuts)
{
    std::array<ACCEL, 1> entries{ACCEL{FVIRTKEY | FCONTROL, 'C', copyCommand}};
    const HACCEL table = CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
    menus.buildShortcuts(table);
    menus.setShowImages(false);
    for (int opening = 0; opening < 2; ++opening) {
        open();
        close();
        const wchar_t* texts[] = {L"&Copy\tCtrl+C", L"", L"&Paste", L"P&rint"};
        for (int position = 0; position < 4; ++position) {
            wchar_t text[64]{};
            const MENUITEMINFOW item = itemAt(position, text);
            EXPECT_FALSE(item.fType & MFT_OWNERDRAW) << position;
            EXPECT_EQ(item.dwItemData, 0u) << position;
            EXPECT_STREQ(text, texts[position]) << "opening " << opening;
        }
    }
    EXPECT_THAT(menus.convertedMenus(), testing::IsEmpty());
    DestroyAcceleratorTable(table);
}

} // namespace
} // namespace zentyr::ui
