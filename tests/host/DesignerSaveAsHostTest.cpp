// The designer's Save As as a host calls it: the save dialog opens under the caption and filter of the working
// environment, the name typed there is written as a report file that opens again, and Escape writes nothing and is
// answered as an error, "User cancelled.".

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

constexpr int fileTypesCombo = 1136;

/// What the save dialog showed as it opened.
struct SaveDialogSeen
{
    std::wstring caption;
    std::vector<std::wstring> fileTypes;

    void note(HWND frame)
    {
        wchar_t text[64]{};
        GetWindowTextW(frame, text, 64);
        caption = text;
        fileTypes = DialogDriver::entries(frame, fileTypesCombo);
    }
};

class DesignerSaveAs : public DesignerTest
{
protected:
    TempFolder folder;
};

TEST_F(DesignerSaveAs, TheNameTypedInTheDialogIsWrittenWithItsExtensionAndOpensAgain)
{
    ASSERT_EQ(host.report().put_ReportTitle(Bstr(L"East sales").get()), S_OK);
    SaveDialogSeen seen;
    DialogDriver driver;
    driver.then([&](HWND frame) {
        seen.note(frame);
        typeIntoFileDialog(frame, folder.file(L"East"));
    });
    driver.startOnNextDialog();
    ASSERT_EQ(designer->SaveAs(), S_OK) << takeHostError();
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_EQ(seen.caption, L"Save As");
    EXPECT_EQ(seen.fileTypes, std::vector<std::wstring>{L"Zentyr Reports"});

    ComPtr<IReport> opened;
    ASSERT_EQ(host.application().OpenReport(Bstr(folder.file(L"East.rpt")).get(), Variant::missing(), opened.put()),
              S_OK)
        << takeHostError();
    Bstr title;
    ASSERT_EQ(opened->get_ReportTitle(title.put()), S_OK);
    EXPECT_EQ(title.view(), L"East sales");
}

// Under the second working environment the dialog is that of a conversion; Escape there writes nothing.
TEST_F(DesignerSaveAs, TheSecondEnvironmentConvertsAndEscapeWritesNothingAndAnswersUserCancelled)
{
    const WorkingEnvironment second(*designer, ztVS7);
    SaveDialogSeen seen;
    DialogDriver driver;
    driver.then([&](HWND frame) {
        seen.note(frame);
        SetDlgItemTextW(frame, 1152, folder.file(L"East.rpt").c_str());
        DialogDriver::keyIn(frame, VK_ESCAPE);
    });
    driver.then([](HWND frame) {
        if (IsWindow(frame))
            DialogDriver::click(frame, IDCANCEL);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(designer->SaveAs(), static_cast<HRESULT>(0x80043B05));
    EXPECT_EQ(takeHostError(), L"User cancelled.");
    EXPECT_GE(driver.stepsRun(), 1u);
    EXPECT_EQ(seen.caption, L"Convert To");
    EXPECT_EQ(seen.fileTypes, std::vector<std::wstring>{L"Zentyr Reports (version 7.0)"});
    EXPECT_THAT(folder.contents(), testing::IsEmpty());
}

} // namespace
} // namespace zentyr::test
