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

    // The frame, border and all, starts 40 twips right of and below the drop point, as high as the designer's
    // default size for a subreport.
    ComPtr<IReportObjects> objects;
    ComPtr<IDispatch> placed;
    ASSERT_EQ(details->get_ReportObjects(objects.put()), S_OK);
    ASSERT_EQ(objects->get_Item(Variant(1), placed.put()), S_OK);
    const auto subreport = queryInterface<IDReportObject>(placed.get());
    ASSERT_TRUE(subreport);
    RECT full{};
    RECT content{};
    ASSERT_EQ(subreport->getFullRect(&full.left, &full.top, &full.right, &full.bottom), S_OK);
    ASSERT_EQ(subreport->getContentRect(&content.left, &content.top, &content.right, &content.bottom), S_OK);
    EXPECT_EQ(full.left, 120 + 40);
    EXPECT_EQ(full.top, 0 + 40);
    LONG width = 0;
    LONG height = 0;
    ASSERT_EQ(designer->getSubreportDefaultSize(&width, &height), S_OK);
    // A frame that would reach past the section's right edge ends at it.
    EXPECT_LE(content.right - content.left, width);
    EXPECT_EQ(content.bottom - content.top, height);
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_TRUE(undoNames(*designer).empty());
}

TEST_F(InsertSubreportHost, AReportOfTheProjectGivenByItsFileNameIsInserted)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"Lines.rpt");
    ASSERT_EQ(host.report().SaveAs(Bstr(path).get(), static_cast<ZTReportFileFormat>(0)), S_OK);
    const auto section = queryInterface<IDSection>(details.get());

    // The one report named is the list's first entry, and OK takes it.
    DialogDriver driver;
    driver.then([](HWND sheet) { DialogDriver::key(sheet, VK_RETURN); });
    driver.startOnNextDialog();
    ASSERT_EQ(section->insertSubreport2(0, 0, 0, Variant(path.c_str())), S_OK);
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Insert Subreport"});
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
