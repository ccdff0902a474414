// The report gallery of a new report through the dialog registry, driven by control id: the experts that it lists,
// the code of the one chosen with OK or a double click, and the blank and existing reports, which grey the list until
// the wizard is chosen again.

#include "support/user/DialogRegistry.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/ShownPixels.h"
#include "ui/gallery/GalleryFolder.h"
#include "ui/gallery/GalleryIds.h"

#include <gmock/gmock.h>

#include <commctrl.h>

#include <functional>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using Lines = std::vector<std::wstring>;

// Tests queue steps on the driver first, and run() then opens the gallery, lets the steps work its
// controls and returns the status with the choice. Steps write what they see into locals of the
// test captured by reference, so those values are checked only after run() has returned. The last
// step of each queue has to end the dialog, by OK, Cancel or a double click.
Lines rows(HWND dialog)
{
    HWND list = GetDlgItem(dialog, galleryExpertList);
    Lines texts;
    for (int at = 0; at < ListView_GetItemCount(list); ++at) {
        wchar_t text[128] = {};
        // With a limit of 127 the text is cut after 126 characters and stays terminated.
        ListView_GetItemText(list, at, 0, text, 127);
        texts.push_back(text);
    }
    return texts;
}

void selectRow(HWND dialog, int row)
{
    HWND list = GetDlgItem(dialog, galleryExpertList);
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int selectedRow(HWND dialog)
{
    // The search from -1 takes in the first row, and the result is -1 when no row is selected.
    return ListView_GetNextItem(GetDlgItem(dialog, galleryExpertList), -1, LVNI_SELECTED);
}

void choose(HWND dialog, int radio)
{
    // CheckRadioButton moves the mark without notifying the dialog, so the press has to follow for
    // the dialog to react.
    CheckRadioButton(dialog, galleryBlankRadio, galleryWizardRadio, radio);
    test::press(dialog, radio);
}

// The gallery is installed before each test body and removed after it, while the user and the
// driver still exist.
struct ReportGallery : testing::Test
{
    ReportGallery() { installGalleryFolder(true); }
    ~ReportGallery() override { installGalleryFolder(false); }

    /// The gallery's answer and its choice after the steps given to `driver`.
    std::pair<Status, GalleryChoice> run()
    {
        // A new request for each run keeps the choice of an earlier one out of the answer.
        ReportGalleryRequest request(nullptr);
        driver.startOnNextDialog();
        const Status shown = dialogRegistry().run(DialogId::reportGallery, request);
        return {shown, request.choice};
    }

    ScriptedUser user;
    DialogDriver driver;
};

// No row is selected here, so the hint and the answer come from the state in which the gallery
// opens.
TEST_F(ReportGallery, OkAtOnceChoosesTheStandardExpertOfTheThreeListed)
{
    Lines listed;
    std::wstring hint;
    driver.then([&](HWND dialog) {
        listed = rows(dialog);
        hint = DialogDriver::text(dialog, galleryHint);
        DialogDriver::click(dialog, IDOK);
    });
    EXPECT_EQ(run(), std::make_pair(Status::ok, GalleryChoice::standardExpert));
    EXPECT_THAT(listed, testing::ElementsAre(L"Standard", L"Cross-Tab", L"Mail Label"));
    EXPECT_EQ(hint, L"Guides the creation of a typical report.");
}

TEST_F(ReportGallery, ABlankReportGreysTheListUntilTheWizardIsChosenAgain)
{
    bool greyed = false, again = false;
    // Starts at the value that selectedRow gives for no selection, so a lost selection fails the
    // check for row 1.
    int restored = -1;
    std::wstring hint;
    driver.then([&](HWND dialog) {
        // Row 1 is not the opening choice, so a selection that was kept can be told from one set
        // back to the default.
        selectRow(dialog, 1);
        hint = DialogDriver::text(dialog, galleryHint);
        choose(dialog, galleryBlankRadio);
        greyed = !IsWindowEnabled(GetDlgItem(dialog, galleryExpertList));
        choose(dialog, galleryWizardRadio);
        again = IsWindowEnabled(GetDlgItem(dialog, galleryExpertList));
        restored = selectedRow(dialog);
        DialogDriver::click(dialog, IDOK);
    });
    EXPECT_EQ(run(), std::make_pair(Status::ok, GalleryChoice::crossTabExpert));
    EXPECT_EQ(hint, L"Guides the creation of a report that contains a summarized grid.");
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(again);
    EXPECT_EQ(restored, 1);

    driver.then([](HWND dialog) {
        choose(dialog, galleryBlankRadio);
        DialogDriver::click(dialog, IDOK);
    });
    EXPECT_EQ(run(), std::make_pair(Status::ok, GalleryChoice::blankReport));
    driver.then([](HWND dialog) {
        CheckRadioButton(dialog, galleryBlankRadio, galleryWizardRadio, galleryExistingRadio);
        test::press(dialog, galleryExistingRadio);
        DialogDriver::click(dialog, IDOK);
    });
    EXPECT_EQ(run(), std::make_pair(Status::ok, GalleryChoice::existingReport));
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    // Only the status is compared; what the choice holds after a cancel is left open.
    EXPECT_EQ(run().first, Status::userCancelled);
}

// Each listed expert has its small picture in the list, and the picture beside the list shows the chosen one's.
TEST_F(ReportGallery, EachExpertShowsItsPicture)
{
    std::vector<int> images;
    int imageCount = 0;
    std::vector<std::vector<std::uint32_t>> drawn;
    for (int row = 0; row < 3; ++row) {
        // The row is captured by value because the step runs after the loop has ended. All seven
        // steps, two for each row and the cancel, work on one dialog.
        driver.then([&, row](HWND dialog) {
            HWND list = GetDlgItem(dialog, galleryExpertList);
            // The images are gathered on the first pass only; on every pass they would come to
            // nine entries instead of three.
            if (row == 0) {
                imageCount = ImageList_GetImageCount(ListView_GetImageList(list, LVSIL_SMALL));
                for (int at = 0; at < ListView_GetItemCount(list); ++at) {
                    LVITEMW item{.mask = LVIF_IMAGE, .iItem = at};
                    ListView_GetItem(list, &item);
                    images.push_back(item.iImage);
                }
            }
            selectRow(dialog, row);
            // Paints any pending change at once, so that the next step reads the picture of this
            // row.
            UpdateWindow(GetDlgItem(dialog, galleryPicture));
        });
        driver.then([&](HWND dialog) { drawn.push_back(test::shownPixels(GetDlgItem(dialog, galleryPicture))); });
    }
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    EXPECT_EQ(run().first, Status::userCancelled);
    EXPECT_GE(imageCount, 3);
    EXPECT_THAT(images, testing::ElementsAre(0, 1, 2));
    ASSERT_EQ(drawn.size(), 3u);
    for (std::size_t row = 0; row < drawn.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_GT(test::colourCount(drawn[row]), 2u);
        // Compares each pair once: row 1 with row 0, then row 2 with rows 0 and 1.
        for (std::size_t other = 0; other < row; ++other)
            EXPECT_NE(drawn[row], drawn[other]);
    }
}

TEST_F(ReportGallery, ADoubleClickOnMailLabelEndsWithItsExpert)
{
    driver.then([](HWND dialog) {
        selectRow(dialog, 2);
        NMITEMACTIVATE click{};
        click.hdr = {GetDlgItem(dialog, galleryExpertList), galleryExpertList, NM_DBLCLK};
        click.iItem = 2;
        // SendMessageW returns only after the dialog has handled the notice, so the structure may
        // live on the stack. No OK follows: the notice alone must end the dialog.
        SendMessageW(dialog, WM_NOTIFY, galleryExpertList, reinterpret_cast<LPARAM>(&click));
    });
    EXPECT_EQ(run(), std::make_pair(Status::ok, GalleryChoice::mailLabelExpert));
}

} // namespace
} // namespace zentyr::ui
