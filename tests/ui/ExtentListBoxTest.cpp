// The extent list box keeps the list's horizontal extent at the width of its widest text, measured here on the list's
// own font, through the list box's own messages.

#include "framework/Handles.h"
#include "ui/controls/lists/CSExtentListBox.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

struct ExtentList : testing::Test
{
    void SetUp() override
    {
        window = CreateWindowExW(0, L"ListBox", L"", WS_POPUP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY, 0, 0, 60, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        ASSERT_EQ(list.subclass(window), Status::ok);
    }
    void TearDown() override { list.destroyWindow(); }

    /// The text's extent in the list's font plus an average character, as the list should measure it.
    int expectedWidth(const wchar_t* text) const
    {
        const WindowDc dc(window);
        const DcSelection font(dc.get(), GetStockObject(DEFAULT_GUI_FONT));
        SIZE size{};
        GetTextExtentPoint32W(dc.get(), text, lstrlenW(text), &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.get(), &metrics);
        return size.cx + metrics.tmAveCharWidth;
    }
    int extent() const { return static_cast<int>(SendMessageW(window, LB_GETHORIZONTALEXTENT, 0, 0)); }
    void add(const wchar_t* text) { SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }

    HWND window = nullptr;
    CSExtentListBox list;
};

constexpr const wchar_t* shortText = L"Amount";
constexpr const wchar_t* longText = L"Customers.Customer name and the whole of the address";

TEST_F(ExtentList, GrowsWithAWiderTextAndShrinksBackWhenItGoes)
{
    add(shortText);
    EXPECT_EQ(extent(), expectedWidth(shortText));
    SendMessageW(window, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(longText));
    EXPECT_EQ(extent(), expectedWidth(longText));
    add(L"Date"); // narrower: nothing changes
    EXPECT_EQ(extent(), expectedWidth(longText));
    SendMessageW(window, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(extent(), expectedWidth(shortText));
    EXPECT_EQ(list.widestExtent(), static_cast<std::uint32_t>(expectedWidth(shortText)));
    EXPECT_EQ(SendMessageW(window, LB_GETCOUNT, 0, 0), 2);
}

TEST_F(ExtentList, KeepsTheWidthOfASingleDeletedTextAndResetsToNothing)
{
    add(longText);
    add(shortText);
    SendMessageW(window, LB_DELETESTRING, 0, 0);
    // The extent never grew from above 0, so a deletion does not measure again. (The system's list empties itself
    // by a reset when its last item goes, so the rule is seen with one item left.)
    EXPECT_EQ(extent(), expectedWidth(longText));
    add(shortText);
    add(longText);
    SendMessageW(window, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(extent(), 0);
    EXPECT_EQ(list.widestExtent(), 0u);
    // After a reset nothing has grown: deleting the first text keeps its width again.
    add(shortText);
    add(L"A");
    SendMessageW(window, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(extent(), expectedWidth(shortText));
}

TEST_F(ExtentList, DeletingTheLastOfSeveralWidestGivesTheWidthOfTheRest)
{
    add(shortText);
    add(longText);
    add(longText);
    SendMessageW(window, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(extent(), expectedWidth(longText)); // its twin is still there
    SendMessageW(window, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(extent(), expectedWidth(shortText));
    EXPECT_EQ(SendMessageW(window, LB_DELETESTRING, 9, 0), LB_ERR); // no such item: nothing changes
    EXPECT_EQ(extent(), expectedWidth(shortText));
    SendMessageW(window, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(extent(), 0);
}

} // namespace
} // namespace zentyr::ui
