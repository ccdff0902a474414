// The Set CSS Class dialog as the designer opens it: its seventeen scopes, OK giving the class to the sections or the
// objects of the chosen scope alone, and Cancel changing nothing.

#include "designer/interfaces/DesignerDialogRequest.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/areas/RDSectionOptions.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "ui/format-dialogs/FormatDialogIds.h"
#include "ui/format-dialogs/FormatDialogsFolder.h"

namespace zentyr::ui::test {
namespace {

// Each test queues its steps with driver.then and then calls open, which returns once the dialog
// has closed. The field is placed while the fixture is built, so every test starts with one object
// in the report.
struct CssClassDialog : FormatSheetTest
{
    void open()
    {
        // Has to come before the dialog is opened, because the opening call does not return until
        // the queued steps have closed it.
        driver.startOnNextDialog();
        DesignerDialogRequest request(*report.document, nullptr);
        EXPECT_EQ(openDesignerDialog(DialogId::cssClass, request), Status::ok);
    }

    RDFieldObject& amount = placeField(L"Orders.Amount");
};

TEST_F(CssClassDialog, OKGivesTheClassToTheScopesSectionsOrObjectsOnly)
{
    std::vector<std::wstring> scopes;
    // Placing the field may have marked the document as modified; clearing the mark lets the later
    // check speak for the dialog alone.
    report.document->setModified(false);
    driver.then([&](HWND dialog) {
        scopes = DialogDriver::entries(dialog, cssClassScopeList);
        choose(dialog, cssClassScopeList, 4);
        DialogDriver::setText(dialog, cssClassNameEdit, L"rows");
        DialogDriver::click(dialog, IDOK);
    });
    open();
    ASSERT_EQ(scopes.size(), 17u);
    EXPECT_EQ(scopes[0], L"All Sections");
    EXPECT_EQ(scopes[16], L"All ReportObjects in ReportFooter Sections");
    EXPECT_EQ(report.detail().getSectionOptions().cssClass, L"rows");
    EXPECT_EQ(amount.getObjectFormat().cssClass, L"") << "a section scope leaves the objects";
    EXPECT_TRUE(report.document->isModified());

    // The opposite case: entry 9 reaches the field, and the section must still have the "rows" it
    // got from entry 4.
    driver.then([](HWND dialog) {
        choose(dialog, cssClassScopeList, 9);
        DialogDriver::setText(dialog, cssClassNameEdit, L"every");
        DialogDriver::click(dialog, IDOK);
    });
    open();
    EXPECT_EQ(amount.getObjectFormat().cssClass, L"every");
    EXPECT_EQ(report.detail().getSectionOptions().cssClass, L"rows");
}

TEST_F(CssClassDialog, CancelChangesNothing)
{
    // Comparing the whole saved report catches a change anywhere in it, beyond the one class name
    // typed before Cancel.
    const std::vector<std::byte> before = saved();
    report.document->setModified(false);
    driver.then([](HWND dialog) {
        DialogDriver::setText(dialog, cssClassNameEdit, L"all");
        DialogDriver::click(dialog, IDCANCEL);
    });
    open();
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(report.document->isModified());
}

} // namespace
} // namespace zentyr::ui::test
