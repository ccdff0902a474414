// Window hooks, quoted values, the tab control's measures and the calendar list.

#include "tests/ui/DialogTemplates.h"
#include "ui/controls/CSTabCtrl.h"
#include "ui/controls/CalendarList.h"
#include "ui/controls/QuotedValues.h"
#include "ui/dialogs/Dialog.h"
#include "ui/window/CSubclassWnd.h"

#include <commctrl.h>

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

std::vector<std::string> seen;

class NamedHook : public CSubclassWnd
{
public:
    explicit NamedHook(std::string name) : m_name(std::move(name)) {}
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP || message == WM_NCDESTROY)
            seen.push_back(m_name + (message == WM_NCDESTROY ? " destroyed" : ""));
        return CSubclassWnd::windowProc(message, wParam, lParam);
    }

private:
    std::string m_name;
};

HWND plainWindow()
{
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST(WindowHooks, TheNewestSeesAMessageFirstAndRemovalKeepsTheChain)
{
    seen.clear();
    HWND window = plainWindow();
    const auto original = GetWindowLongPtrW(window, GWLP_WNDPROC);
    NamedHook a("A"), b("B"), c("C");
    a.hookWindow(window);
    b.hookWindow(window);
    c.hookWindow(window);
    SendMessageW(window, WM_APP, 0, 0);
    EXPECT_THAT(seen, testing::ElementsAre("C", "B", "A"));

    seen.clear();
    b.hookWindow(nullptr); // from the middle
    SendMessageW(window, WM_APP, 0, 0);
    EXPECT_THAT(seen, testing::ElementsAre("C", "A"));

    seen.clear();
    a.hookWindow(nullptr);
    c.hookWindow(nullptr);
    SendMessageW(window, WM_APP, 0, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), original);
    DestroyWindow(window);
}

TEST(WindowHooks, DestroyingTheWindowTakesEveryHookOff)
{
    seen.clear();
    HWND window = plainWindow();
    NamedHook a("A"), b("B");
    a.hookWindow(window);
    b.hookWindow(window);
    DestroyWindow(window);
    EXPECT_EQ(a.hookedWindow(), nullptr);
    EXPECT_EQ(b.hookedWindow(), nullptr);
    EXPECT_TRUE(seen.empty()) << "the hooks are off before the window's own procedure sees its last message";
}

TEST(QuotedValues, QuotesAndReadsNameValuePairs)
{
    const QuotedValues apostrophe(L'\'');
    EXPECT_EQ(apostrophe.quoteText(L"ab'c"), L"'ab''c'");
    EXPECT_EQ(apostrophe.countQuoteChars(L"'x''y'"), 4u);

    const std::wstring text = L"User='x''y';Pwd='z'";
    std::wstring name, value;
    std::size_t next = 0;
    ASSERT_TRUE(apostrophe.parseNameQuotedValue(text, name, value, next));
    EXPECT_EQ(name, L"User");
    EXPECT_EQ(value, L"'x''y'");
    EXPECT_EQ(text[next], L'P');
    ASSERT_TRUE(apostrophe.parseNameQuotedValue(std::wstring_view(text).substr(next), name, value, next));
    EXPECT_EQ(name, L"Pwd");
    EXPECT_EQ(value, L"'z'");

    for (const wchar_t* bad : {L"User=plain", L"User='open", L"NoEquals"}) {
        EXPECT_FALSE(apostrophe.parseNameQuotedValue(bad, name, value, next)) << bad;
        EXPECT_TRUE(name.empty() && value.empty());
    }
    std::size_t end = 0;
    EXPECT_FALSE(apostrophe.findClosingQuote(L"x'y'", end));
    ASSERT_TRUE(QuotedValues().findClosingQuote(L"\"a\"\"b\"c", end));
    EXPECT_EQ(end, 6u);
}

TEST(CalendarList, LeavesOutTypesThatAreNoCalendar)
{
    const auto kept = keepUsableCalendars({{1, L"Gregorian"}, {0, L"none"}, {2, L"US"}, {14, L"later"}});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, 1u);
    EXPECT_EQ(kept[1].name, L"US");
    // The en-US locale of the tests offers the Gregorian calendar first.
    ASSERT_GE(getCalendarCount(), 1);
    EXPECT_EQ(getCalendarId(0), 1u);
    EXPECT_TRUE(isCalendarSupported(1));
    EXPECT_FALSE(isCalendarSupported(14));
    std::wstring name;
    EXPECT_FALSE(getCalendarName(getCalendarCount(), name));
    EXPECT_TRUE(isJapanOrTaiwanCalendar(3));
    EXPECT_TRUE(isJapanOrTaiwanCalendar(4));
    EXPECT_FALSE(isJapanOrTaiwanCalendar(1));
}

TEST(TabControl, MeasuresTheAreaBelowItsTabs)
{
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
    test::DialogTemplate form(L"Tabs", 200, 120);
    Dialog dialog(form.get(), nullptr);
    ASSERT_EQ(dialog.create(nullptr), Status::ok);
    HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 300, 150, dialog.handle(),
                                nullptr, nullptr, nullptr);
    CSTabCtrl control;
    ASSERT_EQ(control.subclass(tabs), Status::ok);
    EXPECT_EQ(control.getTabHeight(), 21);

    TCITEMW item{TCIF_TEXT};
    item.pszText = const_cast<wchar_t*>(L"Rows");
    SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    RECT first{};
    SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    const int height = (first.bottom - first.top) + 3;
    EXPECT_EQ(control.getTabHeight(), height);
    RECT window{};
    GetWindowRect(tabs, &window);
    const RECT area = control.getDisplayRect();
    EXPECT_EQ(area.left, window.left + 2);
    EXPECT_EQ(area.top, window.top + height + 1);
    EXPECT_EQ(area.right, window.right - 4);
    EXPECT_EQ(area.bottom, window.bottom - 4);
    dialog.destroyWindow();
}

} // namespace
} // namespace zentyr::ui
