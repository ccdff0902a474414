// The pictures of the colour picker, its face and its open popup, for scripts/look-dialogs; skipped in an ordinary run.

#include "tests/ui/LookPictures.h"
#include "ui/controls/colour/CColourPicker.h"
#include "ui/window/MessageLoop.h"
#include "ui/window/WindowClass.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

/// A window with a picker on it, near the screen's top left.
class LookHost : public Window
{
public:
    LookHost()
    {
        registerPlainWindowClass(L"ZentyrLookPickerHost", 0, IDC_ARROW, GetSysColorBrush(COLOR_3DFACE));
        EXPECT_EQ(createBound(0, L"ZentyrLookPickerHost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 300, 120},
                              nullptr, 0),
                  Status::ok);
        EXPECT_EQ(
            picker.create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{10, 10, 160, 200}, handle(), 100),
            Status::ok);
        SendMessageW(picker.handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    }

    /// Lets the display show what is on it: the loop runs for some ticks of a timer.
    void show()
    {
        constexpr UINT_PTR timer = 7;
        constexpr int ticksToShow = 10;
        m_ticks = 0;
        SetTimer(handle(), timer, 30, nullptr);
        runModalLoop(handle(), [&] { return m_ticks < ticksToShow; });
        KillTimer(handle(), timer);
    }

    CColourPicker picker;

protected:
    bool handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override
    {
        if (message != WM_TIMER)
            return false;
        ++m_ticks;
        result = 0;
        return true;
    }

private:
    int m_ticks = 0;
};

TEST(LookColourPicker, FaceAndPopup)
{
    if (test::lookFolder().empty())
        GTEST_SKIP() << "Only for scripts/look-dialogs.";
    LookHost host;
    host.picker.setColour(RGB(0, 128, 128));
    host.show();
    test::capture(host.handle(), L"colour-picker");
    SendMessageW(host.picker.handle(), WM_KEYDOWN, VK_F4, 1);
    ASSERT_TRUE(host.picker.popup());
    SendMessageW(host.picker.popup()->handle(), WM_KEYDOWN, VK_RIGHT, 1);
    host.show();
    test::capture(host.picker.popup()->handle(), L"colour-picker-popup");
    SendMessageW(host.picker.popup()->handle(), WM_KEYDOWN, VK_ESCAPE, 1);
}

} // namespace
} // namespace zentyr::ui
