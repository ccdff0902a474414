// A property sheet of two pages: it opens on the page of its start template id, a page with a bad field keeps the
// focus when the user turns to another, Enter applies the pages and Escape cancels, through the layer's loop; a page
// whose template cannot be found fails the sheet.

#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/dialogs/DataExchange.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::DialogTemplate;

constexpr unsigned layoutTemplateId = 5001, fontsTemplateId = 5002;
constexpr int columnsId = 601, boldId = 602;

DialogTemplate pageTemplate(const wchar_t* caption, bool withColumns)
{
    DialogTemplate form(caption, 160, 60, WS_CHILD);
    if (withColumns)
        form.label(0, L"&Columns:", 7, 9, 40).edit(columnsId, 50, 7, 40);
    else
        form.check(boldId, L"&Bold", 7, 7, 60);
    return form;
}

class LayoutPage : public CSPropertyPage
{
public:
    using CSPropertyPage::CSPropertyPage;
    int columns = 2;
    int applied = 0;

protected:
    Status doDataExchange(DataExchange& exchange) override
    {
        RETURN_IF_ERROR(exchangeInt(exchange, columnsId, columns));
        return validateRange(exchange, columns, 1, 10);
    }
    void onApply() override { ++applied; }
};

class FontsPage : public CSPropertyPage
{
public:
    FontsPage(const DLGTEMPLATE* form, DialogDriver& driver) : CSPropertyPage(form, fontsTemplateId), m_driver(driver)
    {}
    int bold = BST_UNCHECKED;

protected:
    BOOL onInitDialog() override
    {
        CSPropertyPage::onInitDialog();
        m_driver.start(GetParent(handle()));
        return TRUE;
    }
    Status doDataExchange(DataExchange& exchange) override { return exchangeCheck(exchange, boldId, bold); }

private:
    DialogDriver& m_driver;
};

/// The window of the test's thread that last took the keyboard focus. The desktop's own focus is no record of that:
/// the display is shared, and while another program's window is in front the sheet is inactive and GetFocus gives
/// null, though the sheet puts its focus back where it was on its return. Only a focus that a window took counts, not
/// one asked for: an activation that a request makes first can move the focus in between.
class FocusRecord
{
public:
    FocusRecord() : m_hook(SetWindowsHookExW(WH_CALLWNDPROC, &FocusRecord::onHook, nullptr, GetCurrentThreadId()))
    {
        last() = GetFocus();
    }
    ~FocusRecord() { UnhookWindowsHookEx(m_hook); }
    FocusRecord(const FocusRecord&) = delete;
    FocusRecord& operator=(const FocusRecord&) = delete;

    bool isKept() const { return m_hook != nullptr; }
    HWND focused() const { return last(); }

private:
    static HWND& last()
    {
        static HWND window = nullptr;
        return window;
    }
    static LRESULT CALLBACK onHook(int code, WPARAM sender, LPARAM call)
    {
        if (const auto* message = reinterpret_cast<const CWPSTRUCT*>(call);
            code == HC_ACTION && message->message == WM_SETFOCUS)
            last() = message->hwnd;
        return CallNextHookEx(nullptr, code, sender, call);
    }

    HHOOK m_hook;
};

struct SheetRun : testing::Test
{
    SheetRun()
    {
        sheet.addPage(layout);
        sheet.addPage(fonts);
        sheet.m_startPageTemplateId = fontsTemplateId;
    }
    ScriptedUser user;
    DialogDriver driver;
    DialogTemplate layoutForm = pageTemplate(L"Layout", true);
    DialogTemplate fontsForm = pageTemplate(L"Fonts", false);
    LayoutPage layout{layoutForm.get(), layoutTemplateId};
    FontsPage fonts{fontsForm.get(), driver};
    CSPropertySheet sheet{L"Options", nullptr};
};

TEST_F(SheetRun, OpensOnItsStartPageAndKeepsABadPageActive)
{
    EXPECT_EQ(sheet.startPage(), 1u);
    const FocusRecord focus;
    ASSERT_TRUE(focus.isKept());
    int opened = -1, afterBadTurn = -1, focused = 0;
    driver.then([&](HWND window) {
        opened = sheet.activePageIndex();
        SendDlgItemMessageW(fonts.handle(), boldId, BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(window, PSM_SETCURSEL, 0, 0);
    });
    driver.then([&](HWND window) {
        SetDlgItemTextW(layout.handle(), columnsId, L"0");
        SendMessageW(window, PSM_SETCURSEL, 1, 0);
    });
    driver.then([&](HWND) {
        afterBadTurn = sheet.activePageIndex();
        focused = GetDlgCtrlID(focus.focused());
        SetDlgItemTextW(layout.handle(), columnsId, L"4");
        SetFocus(GetDlgItem(layout.handle(), columnsId));
    });
    driver.then([](HWND window) { DialogDriver::key(window, VK_RETURN); });
    EXPECT_EQ(sheet.doModal(), IDOK);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(afterBadTurn, 0);
    EXPECT_EQ(focused, columnsId);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Please enter a number between 1 and 10.");
    EXPECT_EQ(layout.columns, 4);
    EXPECT_EQ(layout.applied, 1);
    EXPECT_EQ(fonts.bold, BST_CHECKED);
}

TEST_F(SheetRun, EscapeCancelsWithoutApplying)
{
    driver.then([&](HWND window) {
        SendDlgItemMessageW(fonts.handle(), boldId, BM_SETCHECK, BST_CHECKED, 0);
        DialogDriver::key(window, VK_ESCAPE);
    });
    EXPECT_EQ(sheet.doModal(), IDCANCEL);
    EXPECT_EQ(layout.applied, 0);
    EXPECT_EQ(fonts.bold, BST_UNCHECKED);
}

TEST_F(SheetRun, APageAddedWhileOpenCanBeTurnedTo)
{
    DialogTemplate extraForm = pageTemplate(L"Extra", true);
    LayoutPage extra{extraForm.get(), 5003};
    int pages = 0, active = -1;
    driver.then([&](HWND window) {
        sheet.addPage(extra);
        pages = TabCtrl_GetItemCount(reinterpret_cast<HWND>(SendMessageW(window, PSM_GETTABCONTROL, 0, 0)));
        SendMessageW(window, PSM_SETCURSEL, 2, 0);
    });
    driver.then([&](HWND window) {
        active = sheet.activePageIndex();
        DialogDriver::key(window, VK_ESCAPE);
    });
    EXPECT_EQ(sheet.doModal(), IDCANCEL);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(sheet.pageCount(), 3u);
    EXPECT_EQ(active, 2);
}

// The sheet is as large as its largest page, which the system measures before it shows the first.
TEST(PropertySheet, APageLargerThanTheFirstFitsInTheSheet)
{
    DialogTemplate small = pageTemplate(L"Small", true);
    DialogTemplate large(L"Large", 260, 150, WS_CHILD);
    large.label(0, L"&Columns:", 150, 129, 40).edit(columnsId, 203, 129, 50);
    LayoutPage first{small.get(), 5011}, second{large.get(), 5012};
    CSPropertySheet sheet{L"Pages", nullptr};
    sheet.addPage(first);
    sheet.addPage(second);
    RECT client{}, page{}, field{};
    DialogDriver driver;
    driver.startOnNextDialog();
    driver.then([](HWND window) { SendMessageW(window, PSM_SETCURSEL, 1, 0); });
    driver.then([&](HWND window) {
        GetClientRect(window, &client);
        GetWindowRect(second.handle(), &page);
        GetWindowRect(GetDlgItem(second.handle(), columnsId), &field);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&page), 2);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&field), 2);
        DialogDriver::key(window, VK_ESCAPE);
    });
    EXPECT_EQ(sheet.doModal(), IDCANCEL);
    RECT inPage{}, inClient{};
    EXPECT_TRUE(IntersectRect(&inPage, &field, &page) && EqualRect(&inPage, &field));
    EXPECT_TRUE(IntersectRect(&inClient, &page, &client) && EqualRect(&inClient, &page));
}

TEST_F(SheetRun, APageWithoutATemplateFailsTheSheetBeforeItOpens)
{
    LayoutPage missing{4998u};
    sheet.addPage(missing);
    EXPECT_TRUE(layout.hasTemplate());
    EXPECT_FALSE(missing.hasTemplate());
    EXPECT_EQ(sheet.doModal(), -1);
    EXPECT_EQ(layout.handle(), nullptr);
    EXPECT_EQ(fonts.handle(), nullptr);
    EXPECT_EQ(sheet.handle(), nullptr);
}

TEST_F(SheetRun, AStartTemplateOfNoPageEndsPastTheLastPage)
{
    sheet.m_startPageTemplateId = 4999;
    EXPECT_EQ(sheet.startPage(), 2u);
    sheet.m_startPageTemplateId = 0;
    EXPECT_EQ(sheet.startPage(), 0u);
}

} // namespace
} // namespace zentyr::ui
