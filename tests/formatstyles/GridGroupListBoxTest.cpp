// The cross-tab's list of groups: its records, the aliases it refuses, and each entry painted on its colour, judged by
// the pixels drawn.

#include "tests/harness/ScriptedUser.h"
#include "ui/grid-format/VGridGroupListBox.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

// Offers two ways to test the list: a real list box window, subclassed by the list object, for
// records and aliases, and paint(), which calls the static drawing method on a bitmap and needs no
// window.
struct GridGroupListBoxTest : testing::Test
{
    GridGroupListBoxTest()
    {
        // A popup needs no parent, and without WS_VISIBLE it never appears on the screen.
        window = CreateWindowExW(0, WC_LISTBOXW, L"", WS_POPUP | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(list.subclass(window), Status::ok);
    }
    // The window goes in the destructor's body, while the list object that subclasses it still
    // exists; members are destroyed only afterwards.
    ~GridGroupListBoxTest() override { DestroyWindow(window); }

    /// The pixels of one entry of 60 by 16 pixels as the list paints it.
    struct Painted
    {
        COLORREF corner;
        COLORREF inside;
    };
    static Painted paint(VGridGroupListItem& item, UINT state = 0)
    {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        // Made from the screen's context, because a new memory context holds a monochrome bitmap
        // and one made from it would lose the colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 60, 16);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        const RECT all{0, 0, 60, 16};
        // A grey ground differs from the black and red that the test looks for, so a pixel left
        // unpainted is not mistaken for one of them.
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        // The entry travels as a pointer in itemData and must live until drawItem() returns.
        DRAWITEMSTRUCT draw{.CtlType = ODT_LISTBOX,
                            .itemID = 0,
                            .itemAction = ODA_DRAWENTIRE,
                            .itemState = state,
                            .hDC = memory,
                            .rcItem = all,
                            .itemData = reinterpret_cast<ULONG_PTR>(&item)};
        VGridGroupListBox::drawItem(draw);
        // The corner shows the frame if there is one. The pixel at 58, 8 lies just inside the
        // right edge, column 59, and clear of the short text at the left.
        const Painted painted{GetPixel(memory, 0, 0), GetPixel(memory, 58, 8)};
        // GDI does not delete a bitmap that is still selected into a context, so the old one goes
        // back first.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        return painted;
    }

    ScriptedUser user;
    HWND window = nullptr;
    VGridGroupListBox list;
};

TEST_F(GridGroupListBoxTest, KeepsEachEntrysColourAndAlias)
{
    // An empty list answers with no colour and an empty alias; a missing index is not an error.
    EXPECT_EQ(list.getItemColour(0), noGroupColour);
    EXPECT_EQ(list.getItemAlias(0), L"");
    ASSERT_EQ(list.addItem({L"Orders.Region", RGB(255, 255, 0), L"Region"}), 0);
    ASSERT_EQ(list.addItem({L"Grand Total", noGroupColour, L"Total"}), 1);
    list.setItemColour(1, RGB(0, 0, 255));
    list.setItemAlias(0, L"Area");
    list.setItemColour(5, 0); // no such entry
    EXPECT_EQ(list.getItemColour(0), RGB(255, 255, 0));
    EXPECT_EQ(list.getItemColour(1), RGB(0, 0, 255));
    EXPECT_EQ(list.getItemAlias(0), L"Area");

    // An alias is in use only as it is written.
    EXPECT_FALSE(list.isAliasInUse(L"area"));
    EXPECT_TRUE(user.messages.empty());
    // A hit does more than return true: it also tells the user, in a message owned by the list's
    // window. The miss above showed none.
    EXPECT_TRUE(list.isAliasInUse(L"Total"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"The alias \"Total\" is in use in the grid.  Please enter a unique alias.");
    EXPECT_EQ(user.messages[0].owner, window);

    list.deleteAllItems();
    EXPECT_EQ(SendMessageW(window, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(list.getItemColour(0), noGroupColour);
}

TEST_F(GridGroupListBoxTest, PaintsEachEntryOnItsColour)
{
    VGridGroupListItem none{L"A", noGroupColour, L""};
    VGridGroupListItem black{L"A", RGB(0, 0, 0), L""};
    VGridGroupListItem red{L"A", RGB(255, 0, 0), L""};
    const Painted plain = paint(none);
    EXPECT_EQ(plain.corner, GetSysColor(COLOR_WINDOW)) << "no frame";
    EXPECT_EQ(plain.inside, GetSysColor(COLOR_WINDOW));
    // Black has the value 0 and must still count as a colour, distinct from having none.
    const Painted dark = paint(black);
    EXPECT_EQ(dark.corner, RGB(0, 0, 0));
    EXPECT_EQ(dark.inside, RGB(0, 0, 0));
    const Painted coloured = paint(red);
    EXPECT_EQ(coloured.corner, RGB(0, 0, 0)) << "a black frame";
    EXPECT_EQ(coloured.inside, RGB(255, 0, 0));
}

} // namespace
} // namespace zentyr::ui
