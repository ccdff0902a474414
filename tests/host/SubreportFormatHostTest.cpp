// A designing host formats a subreport object: formatObject opens its Format Editor, whose OK performs one "Format
// Object" command and tells the property browsers what changed; formatSubreport opens the Subreport Links dialog,
// whose OK performs its "Change Subreport Links" group. Each undoes to the bytes saved before it.

#include "framework/Bstr.h"
#include "tests/automation/OrdersTable.h"
#include "tests/harness/EditSink.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// The controls that the user touches: "On-demand Subreport" of the Format Editor's Subreport page, and the field
/// tree and Add button of the Subreport Links dialog.
constexpr int onDemandCheck = 17257;
constexpr int linksAvailableFields = 17135;
constexpr int linksAddField = 17127;

/// The user checks "On-demand Subreport" on the sheet's page.
void checkOnDemand(HWND sheet)
{
    HWND page = shownPage(sheet);
    CheckDlgButton(page, onDemandCheck, BST_CHECKED);
    DialogDriver::click(page, onDemandCheck);
}

class SubreportFormatHost : public SavingDesignerTest
{
protected:
    void SetUp() override
    {
        SavingDesignerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(details->AddSubreportObject(Bstr(L"Lines").get(), 120, 0, subreport.put()), S_OK) << takeHostError();
        object = queryInterface<IDReportObject>(subreport.get());
        ASSERT_TRUE(object);
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(queryInterface<IConnectionPointContainer>(subreport.get())
                      ->FindConnectionPoint(IID_IPropertyNotifySink, point.put()),
                  S_OK);
        ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);
        connection = point;
    }

    void TearDown() override
    {
        if (connection)
            connection->Unadvise(cookie);
        connection = nullptr;
        object = nullptr;
        subreport = nullptr;
        SavingDesignerTest::TearDown();
    }

    ComPtr<ISubreportObject> subreport;
    ComPtr<IDReportObject> object;
    ComPtr<EditSink> sink = makeComObject<EditSink>();
    ComPtr<IConnectionPoint> connection;
    DWORD cookie = 0;
};

TEST_F(SubreportFormatHost, OKInTheFormatEditorPerformsOneFormatObjectThatUndoesAndTellsThePosition)
{
    const SavedStreams before = host.save();
    DialogDriver driver;
    driver.then(checkOnDemand);
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    driver.startOnNextDialog();
    ASSERT_EQ(object->formatObject(0), S_OK);
    EXPECT_EQ(driver.stepsRun(), 2u);
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Format Object"});
    VARIANT_BOOL onDemand = 0;
    ASSERT_EQ(subreport->get_EnableOnDemand(&onDemand), S_OK);
    EXPECT_NE(onDemand, 0);
    // Neither border nor object format changed: only the position is told.
    EXPECT_EQ(sink->changed, (std::vector<DISPID>{102, 103, 104, 105}));
    const SavedStreams after = host.save();

    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), after);
}

TEST_F(SubreportFormatHost, ACancelledFormatEditorChangesNothingAndTellsNothing)
{
    const SavedStreams before = host.save();
    DialogDriver driver;
    driver.then(checkOnDemand);
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    driver.startOnNextDialog();
    ASSERT_EQ(object->formatObject(0), S_OK);
    EXPECT_EQ(driver.stepsRun(), 2u);
    EXPECT_TRUE(undoNames(*designer).empty());
    EXPECT_TRUE(sink->changed.empty());
    EXPECT_EQ(host.save(), before);
}

/// The first field of the first table under "Database Fields:", its branches opened on the way.
HTREEITEM firstDatabaseField(HWND tree)
{
    const auto next = [&](HTREEITEM item, WPARAM which) {
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, which, reinterpret_cast<LPARAM>(item)));
    };
    for (HTREEITEM root = next(nullptr, TVGN_ROOT); root; root = next(root, TVGN_NEXT)) {
        wchar_t text[64]{};
        TVITEMW data{.mask = TVIF_TEXT, .hItem = root, .pszText = text, .cchTextMax = 64};
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
        if (std::wstring_view(text) != L"Database Fields:")
            continue;
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
        HTREEITEM table = next(root, TVGN_CHILD);
        if (!table)
            return nullptr;
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(table));
        return next(table, TVGN_CHILD);
    }
    return nullptr;
}

TEST_F(SubreportFormatHost, OKInTheLinksDialogPerformsItsGroupWhichUndoesWhole)
{
    ASSERT_EQ(addOrdersTable(host.report()), S_OK) << takeHostError();
    const SavedStreams before = host.save();
    bool picked = false;
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        HWND tree = GetDlgItem(dialog, linksAvailableFields);
        HTREEITEM field = firstDatabaseField(tree);
        picked = field != nullptr;
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(field));
    });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, linksAddField); });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    driver.startOnNextDialog();
    ASSERT_EQ(object->formatSubreport(0), S_OK) << takeHostError();
    EXPECT_EQ(driver.stepsRun(), 3u);
    EXPECT_TRUE(picked);
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Change Subreport Links"});
    const SavedStreams after = host.save();
    EXPECT_NE(after, before);

    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), after);
}

TEST_F(SubreportFormatHost, EscapeInTheLinksDialogPerformsNothing)
{
    DialogDriver driver;
    driver.then([](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); });
    driver.startOnNextDialog();
    ASSERT_EQ(object->formatSubreport(0), S_OK);
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_TRUE(undoNames(*designer).empty());
}

} // namespace
} // namespace zentyr::test
