// The docking toolbar on the system's toolbar control: its buttons and separators as the control holds them, and the
// rows that a layout for a length leaves in the control.

#include "ui/docking/CSECToolBar.h"

#include <gmock/gmock.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

// Each test starts with a toolbar of five buttons and one separator on a hidden parent window, and
// asks the system's control what it holds. The button count includes the separator, which stands
// at index 2, so indexes and images differ from there on. Layouts are checked in the control
// itself, through the wrap state of its buttons, which the layouts here leave there because they
// are asked to commit. Widths are worked out from the first button's measured size, so the tests
// do not depend on the system's metrics.
class ToolbarTest : public ::testing::Test
{
protected:
    ToolbarTest()
    {
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(toolbar.create(parent, 1500, WS_CHILD | WS_VISIBLE | barSizeDynamic | barGripper), Status::ok);
        // A zero makes a separator; the other numbers are command ids. The count passed on
        // includes it: five buttons and one separator make 6.
        const UINT ids[] = {101, 102, 0, 103, 104, 105};
        EXPECT_TRUE(toolbar.setButtons(ids, 6));
    }
    // Destroying the parent takes the toolbar's window with it, before the toolbar object itself
    // is destroyed as a member.
    ~ToolbarTest() override { DestroyWindow(parent); }

    // The indexes of the items that end a row. The control keeps the break as a state bit on the
    // last item of a row, so a single row gives an empty list.
    std::vector<int> wrappedAt() const
    {
        std::vector<int> at;
        const auto count = static_cast<int>(SendMessageW(toolbar.handle(), TB_BUTTONCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            TBBUTTON button{};
            SendMessageW(toolbar.handle(), TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
            if (button.fsState & TBSTATE_WRAP)
                at.push_back(index);
        }
        return at;
    }

    HWND parent = nullptr;
    CSECToolBar toolbar;
};

TEST_F(ToolbarTest, buttonsTakeImagesInTurnAndSeparatorsAreSixPixelsOnTheFlatControl)
{
    EXPECT_EQ(SendMessageW(toolbar.handle(), TB_BUTTONCOUNT, 0, 0), 6);
    TBBUTTON button{};
    SendMessageW(toolbar.handle(), TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&button));
    EXPECT_TRUE(button.fsStyle & BTNS_SEP);
    // For a separator the control reads iBitmap as a width in pixels and not as an image.
    EXPECT_EQ(button.iBitmap, 6);
    SendMessageW(toolbar.handle(), TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(button.idCommand, 103);
    // Id 103 stands at index 3 but is the third button, so it takes image 2; the separator uses up
    // no image.
    EXPECT_EQ(button.iBitmap, 2) << "images count buttons only";
    EXPECT_FALSE(GetWindowLongPtrW(toolbar.handle(), GWL_STYLE) & barGripper) << "the gripper is the bar's";
    EXPECT_EQ(toolbar.barStyle() & barGripper, DWORD{barGripper});

    toolbar.setDropDownButton(104);
    // The control asks for the structure's size and for the fields wanted before it fills them.
    // Without a flag for an index, 104 is taken as a command id.
    TBBUTTONINFOW info{sizeof info, TBIF_STYLE};
    SendMessageW(toolbar.handle(), TB_GETBUTTONINFOW, 104, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(info.fsStyle & BTNS_DROPDOWN);
}

TEST_F(ToolbarTest, aLayoutForAWidthBreaksTheRowAtTheSeparator)
{
    RECT first{};
    SendMessageW(toolbar.handle(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    const int buttonWidth = first.right - first.left;
    ASSERT_GT(buttonWidth, 0);

    // With no length to keep to, the items stay in one row, as wide as five buttons and the
    // separator's 6 pixels.
    const SIZE wide = toolbar.calcLayout(layoutHorizontalDock | layoutCommit, -1);
    EXPECT_TRUE(wrappedAt().empty());
    EXPECT_EQ(wide.cx, buttonWidth * 5 + 6);

    // The first two buttons, the separator and a third button need three widths and 6 pixels, but
    // only 2 pixels are spare. The row breaks at the separator, at index 2, and the longer second
    // row of three buttons gives the width. With buttons of 23 pixels, 75 does not fit into 71 and
    // the result is 69.
    const SIZE narrow = toolbar.calcLayout(layoutCommit, buttonWidth * 3 + 2);
    EXPECT_THAT(wrappedAt(), ::testing::ElementsAre(2));
    EXPECT_EQ(narrow.cx, buttonWidth * 3);
}

} // namespace
} // namespace zentyr::ui
