// The cell list of the argument tables and its in-place text editor, driven by keys and judged by what the list's
// parent is told.
#include "ui/window/Window.h"
#include "ui/workshop-tree/cells/VCellComboBox.h"
#include "ui/workshop-tree/cells/VCellEdit.h"
#include "ui/workshop-tree/cells/VCellListCtrl.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

/// The list's parent: it keeps what the list and its editor ask and report.
class ListParent final : public Window
{
public:
    struct Notice
    {
        UINT code;
        int row;
        int column;
        std::wstring text;
        LPARAM parameter;
    };
    std::vector<Notice> notices;

protected:
    bool handleMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) override
    {
        if (message != WM_NOTIFY)
            return false;
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.code == LVN_BEGINLABELEDITW || header.code == LVN_ENDLABELEDITW) {
            const auto& info = *reinterpret_cast<const NMLVDISPINFOW*>(lParam);
            notices.push_back({header.code, info.item.iItem, info.item.iSubItem,
                               std::wstring(info.item.pszText, static_cast<std::size_t>(info.item.cchTextMax)),
                               info.item.lParam});
        } else if (header.code == LVN_ITEMACTIVATE) {
            const auto& info = *reinterpret_cast<const NMLISTVIEW*>(lParam);
            notices.push_back({header.code, info.iItem, info.iSubItem, {}, 0});
        }
        result = 0;
        return true;
    }
};

constexpr int listId = 401;

struct CellList : testing::Test
{
    CellList()
    {
        const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                            nullptr, nullptr);
        EXPECT_EQ(parent.subclass(window), Status::ok);
        const HWND control =
            CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, 0, 0, 380,
                            280, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(listId)), nullptr, nullptr);
        EXPECT_EQ(list.subclass(control), Status::ok);
        const std::wstring headers[] = {L"A", L"B", L"C", L"D", L"E"};
        list.setColumns(headers);
        const bool editable[] = {true, false, true, false, true};
        list.setEditableFlags(editable);
        const std::wstring row[] = {L"a0", L"b0", L"c0", L"d0", L"e0"};
        EXPECT_EQ(list.addRow(0, row), 0);
        EXPECT_EQ(list.addRow(1, row), 1);
    }
    ~CellList() override
    {
        list.destroyWindow();
        parent.destroyWindow();
    }
    void press(WPARAM key) { SendMessageW(list.handle(), WM_KEYDOWN, key, 0); }

    ListParent parent;
    VCellListCtrl list{5};
};

TEST_F(CellList, TheArrowsMoveTheCurrentCellOverTheEditableColumnsOnly)
{
    press(VK_LEFT);
    EXPECT_EQ(list.currentColumn(), 0);
    EXPECT_TRUE(parent.notices.empty()) << "no column left of the first";
    press(VK_RIGHT);
    EXPECT_EQ(list.currentColumn(), 2);
    press(VK_RIGHT);
    EXPECT_EQ(list.currentColumn(), 4);
    press(VK_RIGHT);
    EXPECT_EQ(list.currentColumn(), 4);
    press(VK_DOWN);
    EXPECT_EQ(list.currentRow(), 1);
    press(VK_DOWN);
    EXPECT_EQ(list.currentRow(), 1) << "no row below the last";
    ASSERT_EQ(parent.notices.size(), 3U);
    EXPECT_EQ(parent.notices.back().code, static_cast<UINT>(LVN_ITEMACTIVATE));
    EXPECT_EQ(parent.notices.back().row, 1);
}

TEST_F(CellList, F2OrATypedCharacterAsksTheParentToEditTheCurrentCell)
{
    press(VK_RIGHT);
    press(VK_F2);
    SendMessageW(list.handle(), WM_CHAR, L'x', 0);
    SendMessageW(list.handle(), WM_CHAR, 0x07, 0);
    ASSERT_EQ(parent.notices.size(), 4U);
    const auto& f2 = parent.notices[1];
    EXPECT_EQ(std::tuple(f2.code, f2.row, f2.column, f2.text, f2.parameter),
              std::tuple(static_cast<UINT>(LVN_BEGINLABELEDITW), 0, 2, std::wstring(L"c0"), LPARAM{0}));
    EXPECT_EQ(std::pair(parent.notices[2].text, parent.notices[2].parameter), std::pair(std::wstring(L"x"), LPARAM{1}));
    EXPECT_EQ(parent.notices[3].text, L"") << "a control character";
}

TEST_F(CellList, CellsOutsideTheTableAreRefused)
{
    const std::wstring tooFew[] = {L"a", L"b"};
    EXPECT_EQ(list.addRow(2, tooFew), -1);
    EXPECT_FALSE(list.setCellText(5, 0, L"x"));
    EXPECT_FALSE(list.setCellText(0, 5, L"x"));
    EXPECT_EQ(list.getCellText(9, 9), L"");
    EXPECT_TRUE(list.setCellText(1, 3, L"new"));
    EXPECT_EQ(list.getCellText(1, 3), L"new");
    list.deleteAllRows();
    EXPECT_EQ(list.rowCount(), 0);
}

TEST(CellListWidths, TheWidestColumnsGiveUpWhatTheyHaveAboveTheAverage)
{
    EXPECT_EQ(VCellListCtrl::fitColumnWidths({200, 50, 50}, 240, true), (std::vector{140, 50, 50}));
    EXPECT_EQ(VCellListCtrl::fitColumnWidths({200, 50, 50}, 240, false), (std::vector{200, 50, 50}));
    EXPECT_EQ(VCellListCtrl::fitColumnWidths({100, 100}, 240, true), (std::vector{100, 100}));
    EXPECT_EQ(VCellListCtrl::fitColumnWidths({200, 200, 10}, 240, true), (std::vector{80, 150, 10}));
}

TEST_F(CellList, TheEditorReportsItsTextOrTheOldOneWhenCancelled)
{
    VCellEdit editor;
    const HWND edit =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, list.handle(), nullptr, nullptr, nullptr);
    ASSERT_EQ(editor.subclass(edit), Status::ok);
    for (const auto& [key, expected] : {std::pair(VK_ESCAPE, L"c0"), std::pair(VK_RETURN, L"typed")}) {
        editor.beginEdit(L"c0", L"c0", 0, 2);
        SetWindowTextW(edit, L"typed");
        SendMessageW(edit, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
        // The focus went back to the list; the test needs no focus of its own, so it says so itself.
        parent.notices.clear();
        SendMessageW(edit, WM_KILLFOCUS, reinterpret_cast<WPARAM>(list.handle()), 0);
        ASSERT_EQ(parent.notices.size(), 1U);
        const auto& end = parent.notices.back();
        EXPECT_EQ(end.code, static_cast<UINT>(LVN_ENDLABELEDITW));
        EXPECT_EQ(std::tuple(end.row, end.column, end.text), std::tuple(0, 2, std::wstring(expected)));
    }
    editor.destroyWindow();
}

struct CellCombo : CellList
{
    CellCombo()
    {
        const HWND box =
            CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 0, 80, 120, list.handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(comboId)), nullptr, nullptr);
        EXPECT_EQ(combo.subclass(box), Status::ok);
        EXPECT_EQ(combo.addEntry(L"Number", 7, -1), 0);
        EXPECT_EQ(combo.addEntry(L"String", 9, -1), 1);
    }
    ~CellCombo() override { combo.destroyWindow(); }
    /// What the combo box tells the list, which hands it back to the box.
    void tell(WORD code) const
    {
        SendMessageW(list.handle(), WM_COMMAND, MAKEWPARAM(comboId, code), reinterpret_cast<LPARAM>(combo.handle()));
    }
    /// Ends the edit as losing the focus does, and gives what the list's parent was told.
    std::pair<std::wstring, LPARAM> reported()
    {
        parent.notices.clear();
        tell(CBN_KILLFOCUS);
        EXPECT_EQ(parent.notices.size(), 1U);
        return parent.notices.empty() ? std::pair(std::wstring(), LPARAM{0})
                                      : std::pair(parent.notices[0].text, parent.notices[0].parameter);
    }

    static constexpr int comboId = 402;
    VCellComboBox combo;
};

TEST_F(CellCombo, ReportsTheChosenEntryTheTypedTextOrTheOldText)
{
    EXPECT_EQ(combo.getEntryValue(1), 9U);
    EXPECT_EQ(combo.getEntryValue(5), 0U);

    combo.beginEdit(L"Number", 0, 2, false, 0);
    EXPECT_EQ(reported(), std::pair(std::wstring(L"Number"), VCellComboBox::unchanged)) << "nothing changed";

    combo.beginEdit(L"Number", 0, 2, false, 0);
    SendMessageW(combo.handle(), CB_SETCURSEL, 1, 0);
    tell(CBN_SELENDOK);
    EXPECT_EQ(reported(), std::pair(std::wstring(L"String"), LPARAM{1}));

    // Escape wins over a chosen entry.
    combo.beginEdit(L"Number", 0, 2, false, 0);
    SendMessageW(combo.handle(), CB_SETCURSEL, 1, 0);
    tell(CBN_SELENDOK);
    SendMessageW(combo.handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(reported(), std::pair(std::wstring(L"Number"), VCellComboBox::unchanged));

    combo.beginEdit(L"Number", 0, 2, true, VCellComboBox::noEntry);
    SetWindowTextW(combo.handle(), L"Money");
    tell(CBN_EDITCHANGE);
    EXPECT_EQ(reported(), std::pair(std::wstring(L"Money"), VCellComboBox::typedText));

    combo.setFreeText(false);
    combo.beginEdit(L"Number", 0, 2, true, VCellComboBox::noEntry);
    SetWindowTextW(combo.handle(), L"Money");
    tell(CBN_EDITCHANGE);
    EXPECT_EQ(reported(), std::pair(std::wstring(L"Number"), VCellComboBox::refused));
}

} // namespace
} // namespace zentyr::ui
