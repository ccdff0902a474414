// The Format Editor of a picture: Common, Picture and Border pages; crops that leave too little of the picture are
// refused with their message; a new scale reaches the picture's cropping and scaling as one "Format Object".

#include "model/objects/picture/RDBlobFieldObject.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "ui/format-pages/FormatPageIds.h"

#include <commctrl.h>

namespace zentyr::ui::test {
namespace {

// Adds a picture to the common sheet fixture on request, so a test decides when the report gets
// its blob column.
struct PictureSheet : FormatSheetTest
{
    RDBlobFieldObject& placePicture()
    {
        // The column has to be in the database before report.column() looks it up by name. Each
        // call adds another Photo entry, so a test calls placePicture() once.
        report.database.columns.push_back({L"Orders", L"Photo", ValueType::blob, 0});
        RDFieldDefinition& photo = report.column(L"Orders.Photo");
        // The rectangle is in twips, 1440 to the inch, so the picture is one inch square. The
        // report takes the object over and the caller gets a reference.
        return report.place(std::make_unique<RDBlobFieldObject>(&report.detail(), &photo), report.detail(),
                            {0, 0, 1440, 1440});
    }
};

TEST_F(PictureSheet, CropsThatLeaveTooLittleAreRefusedAndANewScaleReachesThePicture)
{
    RDBlobFieldObject& picture = placePicture();
    const std::vector<std::byte> before = saved();
    std::vector<std::wstring> tabs;
    bool stayed = false;
    driver.then([&](HWND sheet) {
        tabs = tabNames(sheet);
        // The page is looked up by its tab's name, because its index depends on which pages the
        // object's sheet has.
        PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Picture"));
    });
    driver.then([](HWND sheet) {
        HWND page = shownPage(sheet);
        // With measurements in inches, 0.5 from the left and 0.5 from the right take up the full
        // 1440 twips of width, so nothing of the picture would be left and OK is refused.
        SetDlgItemTextW(page, pictureLeftEdit, L"0.5");
        SetDlgItemTextW(page, pictureRightEdit, L"0.5");
        DialogDriver::click(sheet, IDOK);
    });
    driver.then([&](HWND sheet) {
        stayed = IsWindowVisible(sheet) != FALSE;
        HWND page = shownPage(sheet);
        // The crops go back to 0 first, or the second OK would be refused for the same reason as
        // the first. Only the width's scale is changed, which leaves the height's to be checked as
        // untouched.
        SetDlgItemTextW(page, pictureLeftEdit, L"0");
        SetDlgItemTextW(page, pictureRightEdit, L"0");
        SetDlgItemTextW(page, pictureScaleWidthEdit, L"50");
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = format({&picture});
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Common", L"Picture", L"Border", L"Hyperlink"}));
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages[0].text, L"Cropping values on left and right sides are too great.");
    // Leaves the command applied when it returns, which the checks of the new scale below depend
    // on.
    runAndUndo(std::move(command), before);
    // The edit takes percent while the model holds tenths of a percent: 50 becomes 500, and the
    // untouched height stays at 1000, which is 100 percent.
    EXPECT_EQ(picture.getCropping().scaleX, 500);
    EXPECT_EQ(picture.getCropping().scaleY, 1000);
}

TEST_F(PictureSheet, AnEmptiedScaleOrSizeTakesBackTheCurrentOne)
{
    RDBlobFieldObject& picture = placePicture();
    const std::vector<std::byte> before = saved();
    std::wstring scaleBefore, scaleAfter, sizeBefore, sizeAfter;
    // Setting the text moves no focus, so the EN_KILLFOCUS that makes the page restore an empty
    // edit is posted by hand. It is handled after the step returns, which is why the restored text
    // is read in the following step.
    const auto emptyAndLeave = [](HWND page, int id) {
        SetDlgItemTextW(page, id, L"");
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    };
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Picture")); });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        // Sets a scale other than the initial 100 percent, so that the text restored later can be
        // told apart: it must be the current scale, not the one the sheet opened with.
        SetDlgItemTextW(page, pictureScaleWidthEdit, L"50");
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(pictureScaleWidthEdit, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, pictureScaleWidthEdit)));
    });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        // The text is noted as the page shows it after the focus left, and later compared with
        // itself, so the test does not depend on how the page writes 50.
        scaleBefore = DialogDriver::text(page, pictureScaleWidthEdit);
        sizeBefore = DialogDriver::text(page, pictureWidthEdit);
        emptyAndLeave(page, pictureScaleWidthEdit);
    });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        scaleAfter = DialogDriver::text(page, pictureScaleWidthEdit);
        emptyAndLeave(page, pictureWidthEdit);
    });
    driver.then([&](HWND sheet) {
        sizeAfter = DialogDriver::text(shownPage(sheet), pictureWidthEdit);
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = format({&picture});
    EXPECT_TRUE(user.messages.empty());
    // Without this check two empty texts would compare equal, and an edit that was never filled
    // would pass.
    EXPECT_FALSE(scaleBefore.empty());
    EXPECT_EQ(scaleAfter, scaleBefore);
    EXPECT_FALSE(sizeBefore.empty());
    EXPECT_EQ(sizeAfter, sizeBefore);
    runAndUndo(std::move(command), before);
    // Emptying both edits must not have reset anything: the 50 percent typed at the start is still
    // what OK writes.
    EXPECT_EQ(picture.getCropping().scaleX, 500);
}

TEST_F(PictureSheet, AnEmptiedEditLeftTakesItsDefault)
{
    RDBlobFieldObject& picture = placePicture();
    // Half width is set on the object before the sheet opens, so the text that the scale edit must
    // get back is not that of an unscaled picture.
    ASSERT_EQ(picture.setCropAndScaling({.scaleX = 500, .scaleY = 1000}), Status::ok);
    // Each edit with the text that it shows, which an emptied one gets back when the focus leaves it.
    std::vector<std::pair<int, std::wstring>> shown{
        {pictureLeftEdit, L""}, {pictureScaleWidthEdit, L""}, {pictureWidthEdit, L""}, {pictureHeightEdit, L""}};
    std::vector<std::wstring> after;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Picture")); });
    // One step for each edit: it notes the text, then blanks it. The index is captured by value,
    // because the loop has ended by the time the steps run, while shown is captured by reference
    // and keeps its size throughout.
    for (std::size_t at = 0; at < shown.size(); ++at)
        driver.then([&, at](HWND sheet) {
            HWND page = shownPage(sheet);
            shown[at].second = DialogDriver::text(page, shown[at].first);
            // Two blanks, not an empty string, so text of spaces alone must count as emptied too.
            type(page, shown[at].first, L"  ", EN_KILLFOCUS);
        });
    // All edits are read back only after the last was left, so restoring one must not have
    // disturbed another.
    driver.then([&](HWND sheet) {
        for (const auto& [id, text] : shown)
            after.push_back(DialogDriver::text(shownPage(sheet), id));
        DialogDriver::click(sheet, IDCANCEL);
    });
    format({&picture});
    EXPECT_TRUE(user.messages.empty()) << (user.messages.empty() ? L"" : user.messages[0].text);
    for (std::size_t at = 0; at < shown.size(); ++at)
        EXPECT_EQ(after[at], shown[at].second) << "edit " << shown[at].first;
}

} // namespace
} // namespace zentyr::ui::test
