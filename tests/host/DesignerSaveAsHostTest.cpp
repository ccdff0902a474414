// The designer's Save As as a host calls it: the save dialog opens under the caption and filter of the working
// environment, the name typed there is written as a report file that opens again and is not written over unless the
// user says so, and Escape writes nothing and is answered as an error, "User cancelled.".

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

constexpr int fileTypesCombo = 1136;
constexpr HRESULT userCancelled = static_cast<HRESULT>(0x80043B05);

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
    /// The title of the report that the file holds, as the Application opens it.
    std::wstring titleOfFile(const std::wstring& path) const
    {
        ComPtr<IReport> opened;
        EXPECT_EQ(host.application().OpenReport(Bstr(path).get(), Variant::missing(), opened.put()), S_OK)
            << takeHostError();
        Bstr title;
        if (opened)
            EXPECT_EQ(opened->get_ReportTitle(title.put()), S_OK);
        return std::wstring(title.view());
    }

    TempFolder folder;
};

TEST_F(DesignerSaveAs, TheNameTypedInTheDialogIsWrittenWithItsExtensionOpensAgainAndIsNotWrittenOverUnasked)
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

    const std::wstring written = folder.file(L"East.rpt");
    EXPECT_EQ(titleOfFile(written), L"East sales");

    // A save to that file again asks first: No there leaves the file as it was.
    ASSERT_EQ(host.report().put_ReportTitle(Bstr(L"West sales").get()), S_OK);
    std::wstring question;
    DialogDriver again;
    again.then([&](HWND frame) { typeIntoFileDialog(frame, written); });
    again.thenWhen([](HWND frame) { return messageBoxOf(frame) != nullptr; },
                   [&](HWND frame) {
                       HWND box = messageBoxOf(frame);
                       ASSERT_NE(box, nullptr) << "the dialog asks before it writes over the file";
                       question = DialogDriver::text(box, 0xFFFF);
                       DialogDriver::click(box, IDNO);
                   });
    again.then([](HWND frame) { DialogDriver::click(frame, IDCANCEL); });
    again.startOnNextDialog();
    EXPECT_EQ(designer->SaveAs(), userCancelled);
    EXPECT_NE(question.find(L"replace"), std::wstring::npos) << testing::PrintToString(question);
    EXPECT_EQ(titleOfFile(written), L"East sales");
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
    EXPECT_EQ(designer->SaveAs(), userCancelled);
    EXPECT_EQ(takeHostError(), L"User cancelled.");
    EXPECT_GE(driver.stepsRun(), 1u);
    EXPECT_EQ(seen.caption, L"Convert To");
    EXPECT_EQ(seen.fileTypes, std::vector<std::wstring>{L"Zentyr Reports (version 7.0)"});
    EXPECT_THAT(folder.contents(), testing::IsEmpty());
}

} // namespace
} // namespace zentyr::test
