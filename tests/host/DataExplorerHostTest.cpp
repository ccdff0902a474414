// The Data Explorer as a designing host opens it, through the loaded server: the designer's log-on and log-off members
// show it in its log-on mode, with the open connections and the ways to a new one, and either button that closes it
// leaves the report as it was.

#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::test {
namespace {

// The Data Explorer's controls, as its template names them.
constexpr int explorerTree = 18067;
constexpr int logOnButton = 17174;
constexpr int logOffButton = 17589;
constexpr int closeButton = 17644;

std::vector<std::wstring> topItems(HWND tree)
{
    std::vector<std::wstring> texts;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t text[128]{};
        TVITEMW data{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = 128};
        TreeView_GetItem(tree, &data);
        texts.emplace_back(text);
    }
    return texts;
}

class DataExplorer : public DesignerTest
{};

TEST_F(DataExplorer, TheLogOnMembersShowItInItsLogOnModeAndLeaveTheReportAsItWas)
{
    std::vector<std::wstring> items;
    std::wstring logOn;
    std::wstring logOff;
    DialogDriver closing;
    closing.then([&](HWND dialog) {
        items = topItems(GetDlgItem(dialog, explorerTree));
        logOn = DialogDriver::text(dialog, logOnButton);
        logOff = DialogDriver::text(dialog, logOffButton);
        DialogDriver::click(dialog, closeButton);
    });
    closing.startOnNextDialog();
    ASSERT_EQ(designer->LogOnServer(), S_OK) << takeHostError();
    EXPECT_EQ(closing.stepsRun(), 1u);
    EXPECT_EQ(logOn, L"Log O&n");
    EXPECT_EQ(logOff, L"Lo&g Off");
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Project Data", L"Current Connections", L"Favorites", L"History",
                                                L"Create New Connection"}));

    DialogDriver cancelling;
    cancelling.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    cancelling.startOnNextDialog();
    EXPECT_EQ(designer->LogOffServer(), S_OK) << takeHostError();
    EXPECT_EQ(cancelling.stepsRun(), 1u);
    EXPECT_TRUE(undoNames(*designer).empty());
}

} // namespace
} // namespace zentyr::test
