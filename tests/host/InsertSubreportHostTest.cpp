// A designing host inserts a subreport through a section's designer interface: the Insert Subreport dialog opens,
// the user picks a saved report, and OK places it as one "Insert Subreport" command that undoes whole.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// The ids of the dialog's Subreport tab that the user touches.
constexpr int fromFileRadio = 17121;
constexpr int fromWizardRadio = 17122;
constexpr int fileNameEdit = 17124;

class InsertSubreportHost : public DesignerTest
{};

TEST_F(InsertSubreportHost, ASavedReportChosenInTheDialogIsInsertedAsOneCommand)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"Lines.rpt");
    ASSERT_EQ(host.report().SaveAs(Bstr(path).get(), static_cast<ZTReportFileFormat>(0)), S_OK);
    const auto section = queryInterface<IDSection>(details.get());

    DialogDriver driver;
    driver.then([](HWND sheet) {
        HWND page = shownPage(sheet);
        CheckDlgButton(page, fromWizardRadio, BST_UNCHECKED);
        CheckDlgButton(page, fromFileRadio, BST_CHECKED);
        DialogDriver::click(page, fromFileRadio);
    });
    driver.then([&](HWND sheet) { SetDlgItemTextW(shownPage(sheet), fileNameEdit, path.c_str()); });
    driver.then([](HWND sheet) { DialogDriver::key(sheet, VK_RETURN); });
    driver.startOnNextDialog();
    ASSERT_EQ(section->insertSubreport(0, 120, 0, Variant(), nullptr), S_OK);
    EXPECT_EQ(driver.stepsRun(), 3u);
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Insert Subreport"});
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_TRUE(undoNames(*designer).empty());
}

TEST_F(InsertSubreportHost, EscapeInsertsNothing)
{
    const auto section = queryInterface<IDSection>(details.get());
    DialogDriver driver;
    driver.then([](HWND sheet) { DialogDriver::key(sheet, VK_ESCAPE); });
    driver.startOnNextDialog();
    ASSERT_EQ(section->insertSubreport2(0, 0, 0, Variant()), S_OK);
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_TRUE(undoNames(*designer).empty());
}

} // namespace
} // namespace zentyr::test
