// The property list of a data explorer item in the two-column list: one row a pair in the list's order, line breaks
// shown as two blanks, and the columns' widths: half the control each, or the widest value's for the second.
#include "tests/harness/StatusChecks.h"
#include "ui/explorer/DbItem.h"
#include "ui/location/VPropertyListCtrl.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

namespace zentyr::ui {
namespace {

// An even number, so half the control is exactly 150 pixels and the column widths can be compared
// without rounding.
constexpr int listWidth = 300;

class PropertyList : public testing::Test
{
protected:
    PropertyList()
    {
        // The list view class has to be registered before a window of it can be created; without
        // this, CreateWindowExW could fail and every test here with it.
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&classes);
        // A popup without a border or caption, so its client width equals the window's 300 pixels,
        // on which the expected column widths rest. LVS_REPORT is needed for columns, and the
        // window is not shown.
        window = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | LVS_REPORT, 0, 0, listWidth, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        EXPECT_NE(window, nullptr);
        EXPECT_OK(list.subclass(window));
    }
    ~PropertyList() override
    {
        // Taken off while the window still exists; after DestroyWindow there would be no window
        // left to give its procedure back to.
        list.unsubclass();
        DestroyWindow(window);
    }

    std::vector<std::pair<std::wstring, std::wstring>> rows() const
    {
        std::vector<std::pair<std::wstring, std::wstring>> all;
        const auto count = static_cast<int>(SendMessageW(window, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row)
            all.emplace_back(cell(row, 0), cell(row, 1));
        return all;
    }
    std::wstring cell(int row, int column) const
    {
        // Holds 255 characters and the end mark; a longer text would come back cut. The texts that
        // the tests read through it are well below that.
        wchar_t buffer[256]{};
        LVITEMW item{.iSubItem = column, .pszText = buffer, .cchTextMax = 256};
        SendMessageW(window, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    int columnWidth(int column) const
    {
        return static_cast<int>(SendMessageW(window, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    }
    std::wstring columnTitle(int column) const
    {
        wchar_t buffer[64]{};
        LVCOLUMNW description{.mask = LVCF_TEXT, .pszText = buffer, .cchTextMax = 64};
        SendMessageW(window, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&description));
        return buffer;
    }

    HWND window = nullptr;
    // Works on the window above, which the fixture creates and destroys itself. A test fills this
    // object and then asks the window what it shows.
    VPropertyListCtrl list;
};

TEST_F(PropertyList, ItShowsEachPairInOrderWithLineBreaksAsTwoBlanksAndReplacesWhatItShowedBefore)
{
    // Filled first so that a row could be left behind: the expected list below has no "Old", which
    // shows that a fill starts from an empty list.
    DbItem before(DbItemKind::connection);
    before.setProperty(L"Old", L"gone");
    list.fillFromItem(&before);

    DbItem item(DbItemKind::connection);
    item.setProperty(L"Server", L"localhost");
    // Carriage return and line feed are two characters and show as two blanks, so the text keeps
    // its length on a single row.
    item.setProperty(L"Notes", L"first\r\nsecond");
    // The semicolon separates pairs in a connection text; as part of a value it must not split the
    // row.
    item.setProperty(L"Database Name", L"sales;2024");
    list.fillFromItem(&item);

    EXPECT_EQ(rows(), (std::vector<std::pair<std::wstring, std::wstring>>{
                          {L"Server", L"localhost"}, {L"Notes", L"first  second"}, {L"Database Name", L"sales;2024"}}));
    EXPECT_EQ(columnTitle(0), L"Name");
    EXPECT_EQ(columnTitle(1), L"Value");
    EXPECT_EQ(SendMessageW(ListView_GetHeader(window), HDM_GETITEMCOUNT, 0, 0), 2) << "the old columns went";

    // A null item is accepted and changes nothing, so the three rows stay. Emptying the list takes
    // an item without pairs, as the next test uses.
    list.fillFromItem(nullptr);
    EXPECT_EQ(rows().size(), 3U) << "without an item the list stays as it was";
}

TEST_F(PropertyList, ItsColumnsAreHalfTheControlEachUnlessAValueIsWider)
{
    DbItem empty(DbItemKind::table);
    list.fillFromItem(&empty);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(columnWidth(0), listWidth / 2);
    EXPECT_EQ(columnWidth(1), listWidth / 2);

    DbItem wide(DbItemKind::table);
    wide.setProperty(L"Short", L"a");
    // Two hundred wide letters need far more than the 150 pixels of half the control, whatever
    // usual font the list has.
    wide.setProperty(L"Long", std::wstring(200, L'W'));
    list.fillFromItem(&wide);
    // The name column keeps its half even then, so both columns together are wider than the
    // control.
    EXPECT_EQ(columnWidth(0), listWidth / 2);
    EXPECT_GT(columnWidth(1), listWidth / 2) << "the widest value's width";
}

} // namespace
} // namespace zentyr::ui
