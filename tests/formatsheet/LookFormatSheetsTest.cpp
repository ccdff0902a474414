// The pictures of the Format Editor's sheets and pages, the box sheet, the Set CSS Class dialog, the two font dialogs
// and the Fields page of the Options sheet, for scripts/look-dialogs; skipped in an ordinary run.

#include "formats/object/RDAdornmentType.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "support/options/PasteReportPartInfoOptions.h"
#include "tests/ui/LookPictures.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/VHyperlinkFormatPage.h"
#include "ui/hyperlink-panels/HyperlinkPanelIds.h"
#include "ui/hyperlink-panels/VHyperLinkReportPartDlg.h"
#include "ui/hyperlink-panels/VHyperLinkReportPartDrillDown.h"
#include "ui/font-dialogs/CSFontDialog.h"
#include "ui/font-dialogs/FontDialogIds.h"
#include "ui/font-dialogs/VFontColorDialog.h"
#include "ui/option-pages/VOptionsSheet.h"

#include <commctrl.h>

namespace zentyr::ui::test {
namespace {

// Opens the format sheets and some related dialogs one at a time so that a picture of each can be
// taken, with little to check beyond how the dialog closed. A test first queues the steps that
// bring a page into the wanted state, then queues lookAt with the picture's name, and calls
// startOnNextDialog before it runs the dialog. The order matters, because the dialog is modal and
// the driver has to be ready before it opens. lookAt serves one opening, so a test with several
// pictures repeats the whole sequence.
struct LookFormatSheets : FormatSheetTest
{
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running at all, so no dialog opens when no
        // folder is given for the pictures.
        if (zentyr::test::lookFolder().empty())
            GTEST_SKIP() << "Only for scripts/look-dialogs.";
    }

    /// A picture of each page of the sheet that the objects open.
    void lookAtPages(const std::vector<RDReportObject*>& objects, const std::wstring& name, int pages)
    {
        // The sheet is opened afresh for each page. Pages count from 0 but pictures from 1, so
        // five pages of format-field give format-field-1 to format-field-5.
        for (int page = 0; page < pages; ++page) {
            zentyr::test::lookAt(driver, name + L"-" + std::to_wstring(page + 1),
                                 [page](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, page); });
            driver.startOnNextDialog();
            DesignerDialogRequest request(*report.document, nullptr);
            request.objects = objects;
            // Cancel closes each: a sheet answers that nothing changed, the box sheet that it was cancelled.
            const Status status = dialogRegistry().run(DialogId::formatObjects, request);
            EXPECT_TRUE(status == Status::ok || status == Status::userCancelled) << name;
        }
    }
};

// The number after each name is how many pages are visited, and nothing compares it with the
// sheet. If a sheet gains a page, the number here has to grow too, or the last page gets no
// picture.
TEST_F(LookFormatSheets, FormatEditor)
{
    RDFieldObject& amount = placeField(L"Orders.Amount");
    RDFieldObject& customer = placeField(L"Orders.Customer");
    RDTextObject& text = placeText(L"Orders by region");
    text.getAdornment().bottomLineStyle = LineStyle::singleLine;
    lookAtPages({&customer}, L"format-field", 5);
    // Two fields are given one page less than a single field.
    lookAtPages({&amount, &customer}, L"format-fields", 4);
    lookAtPages({&text}, L"format-text", 5);
    lookAtPages({&report.placeLine(report.detail())}, L"format-line", 1);
    lookAtPages({&placeBox()}, L"format-box", 2);
    // The column has to be in the database before report.column looks it up by name for the
    // picture object.
    report.database.columns.push_back({L"Orders", L"Photo", ValueType::blob, 0});
    // The object is one inch square, 1440 twips each way.
    RDBlobFieldObject& picture =
        report.place(std::make_unique<RDBlobFieldObject>(&report.detail(), &report.column(L"Orders.Photo")),
                     report.detail(), {0, 0, 1440, 1440});
    lookAtPages({&picture}, L"format-picture", 4);
    lookAtPages({&placeSubreport(RGB(0, 0, 255)), &placeSubreport(RGB(0, 128, 0)), &customer}, L"format-subreports", 4);
}

// The Hyperlink page on "Another Report Object", with a part of this report pasted into its panel.
TEST_F(LookFormatSheets, ReportPartHyperlink)
{
    // This is a reference to shared options, not a copy, and it stands in for a report part copied
    // earlier. It must be filled before the panel's paste button is pressed, and the test empties
    // it at the end so that later tests do not find Chart1 there.
    PasteReportPartInfoOptions& copied = getPasteReportPartInfoOptions();
    copied.objectName = L"Chart1";
    copied.dataContext = L"/";
    RDTextObject& text = placeText(L"Orders by region");
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Hyperlink")); });
    driver.then([](HWND sheet) { setCheck(shownPage(sheet), hyperlinkReportObjectRadio, BST_CHECKED); });
    driver.then([](HWND sheet) {
        // The handle is turned back into its page object to reach the panel, which is available
        // only through it. Without a page or a panel the step does nothing, and the picture is
        // still taken, just without the pasted part.
        auto* page = dynamic_cast<VHyperlinkFormatPage*>(Window::fromHandle(shownPage(sheet)));
        if (!page || !page->reportPartPanel())
            return;
        HWND paste = GetDlgItem(page->reportPartPanel()->handle(), reportPartPasteButton);
        // A left click made of its two mouse messages, at a point just inside the button.
        // SendMessageW returns only when each has been handled, so the release cannot overtake the
        // press.
        SendMessageW(paste, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(paste, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    });
    zentyr::test::lookAt(driver, L"format-hyperlink-report-part");
    driver.startOnNextDialog();
    DesignerDialogRequest request(*report.document, nullptr);
    request.objects = {&text};
    EXPECT_EQ(dialogRegistry().run(DialogId::formatObjects, request), Status::ok);
    copied.objectName.clear();
    copied.dataContext.clear();
}

// The Hyperlink page on "Report Part Drilldown" for a group's field, with every field of the details chosen.
TEST_F(LookFormatSheets, DrillDownHyperlink)
{
    // The group comes first, because the field below is placed in the section that belongs to it.
    report.addGroup(report.column(L"Orders.Customer"));
    RDFieldObject& customer =
        report.placeField(report.section(AreaPairKind::group, true, 0), report.column(L"Orders.Customer"));
    placeField(L"Orders.Amount");
    report.placeField(report.detail(), report.column(L"Orders.Date"), {1800, 0, 3000, 220});
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Hyperlink")); });
    driver.then([](HWND sheet) { setCheck(shownPage(sheet), hyperlinkDrillDownRadio, BST_CHECKED); });
    driver.then([](HWND sheet) {
        auto* page = dynamic_cast<VHyperlinkFormatPage*>(Window::fromHandle(shownPage(sheet)));
        // The button belongs to the panel's window and not to the page, so the click goes to the
        // panel's handle.
        if (page && page->drillDownPanel())
            DialogDriver::click(page->drillDownPanel()->handle(), drillDownAddAllButton);
    });
    zentyr::test::lookAt(driver, L"format-hyperlink-drill-down");
    driver.startOnNextDialog();
    DesignerDialogRequest request(*report.document, nullptr);
    request.objects = {&customer};
    EXPECT_EQ(dialogRegistry().run(DialogId::formatObjects, request), Status::ok);
}

// The Hyperlink page on "A Website on the Internet", with its icon beside the address.
TEST_F(LookFormatSheets, WebsiteHyperlink)
{
    RDTextObject& text = placeText(L"Orders by region");
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Hyperlink")); });
    driver.then([](HWND sheet) { setCheck(shownPage(sheet), hyperlinkWebsiteRadio, BST_CHECKED); });
    // Queued after the step that chooses the radio, so the picture shows the page as that choice
    // leaves it.
    zentyr::test::lookAt(driver, L"format-hyperlink-website");
    driver.startOnNextDialog();
    DesignerDialogRequest request(*report.document, nullptr);
    request.objects = {&text};
    EXPECT_EQ(dialogRegistry().run(DialogId::formatObjects, request), Status::ok);
}

// This dialog is opened through openDesignerDialog, with a request that names no objects.
TEST_F(LookFormatSheets, SetCssClass)
{
    zentyr::test::lookAt(driver, L"set-css-class");
    driver.startOnNextDialog();
    DesignerDialogRequest request(*report.document, nullptr);
    EXPECT_EQ(openDesignerDialog(DialogId::cssClass, request), Status::ok);
}

TEST_F(LookFormatSheets, FontDialogs)
{
    LOGFONTW font{};
    font.lfHeight = 240;
    font.lfWeight = FW_BOLD;
    font.lfUnderline = TRUE;
    // copy writes the five letters without a terminating null; the name still ends properly
    // because font{} has zeroed the whole structure.
    std::wstring(L"Arial").copy(font.lfFaceName, 5);
    // The three dialogs share this screen DC, so it is released only after the last has closed.
    HDC display = GetDC(nullptr);
    zentyr::test::lookAt(driver, L"font-dialog");
    driver.startOnNextDialog();
    CSFontDialog plain(nullptr, font, display);
    EXPECT_EQ(plain.doModal(), IDCANCEL);
    zentyr::test::lookAt(driver, L"font-colour-dialog");
    driver.startOnNextDialog();
    VFontColorDialog coloured(nullptr, font, RGB(0, 0, 128), display);
    EXPECT_EQ(coloured.doModal(), IDCANCEL);
    // The face list open, with the glyphs of its faces.
    zentyr::test::lookAt(driver, L"font-dialog-faces", [](HWND dialog) {
        SendDlgItemMessageW(dialog, fontDialogFaceCombo, CB_SHOWDROPDOWN, TRUE, 0);
    });
    driver.startOnNextDialog();
    CSFontDialog faces(nullptr, font, display);
    EXPECT_EQ(faces.doModal(), IDCANCEL);
    ReleaseDC(nullptr, display);
}

TEST_F(LookFormatSheets, FieldsOptionsPage)
{
    // Pages count from 0, so this is the sixth page of the Options sheet; it has to follow if the
    // pages are reordered. As a constexpr it can be used in the lambda below without being
    // captured.
    constexpr int fieldsPage = 5;
    zentyr::test::lookAt(driver, L"fields-options",
                         [](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, fieldsPage); });
    driver.startOnNextDialog();
    VOptionsSheet sheet(nullptr);
    EXPECT_EQ(sheet.run(), IDCANCEL);
}

} // namespace
} // namespace zentyr::ui::test
