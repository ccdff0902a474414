// The Hyperlink page: a website left at its prefix stores no address, a selection whose hyperlinks differ opens on
// the mixed kind and leaves each object's own, "No Hyperlink" takes a hyperlink away, and a chosen file is kept
// relative to the report's folder.

#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDReportPartLink.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/VHyperlinkFormatPage.h"

#include <commctrl.h>

namespace zentyr::ui::test {
namespace {

// Drives the format sheet's Hyperlink page through queued steps and checks both what the page
// showed and what the objects hold afterwards. Steps are queued on the driver first and run only
// while format() has the sheet open, so whatever they capture by reference is filled in by the
// time format() returns. A null command from format() means that nothing would change; otherwise
// the test runs the command itself before looking at the objects. The last test needs no sheet and
// calls the page's path function directly.
struct HyperlinkPage : FormatSheetTest
{
    /// The steps that open the Hyperlink page and note its label and hint.
    void openHyperlinkPage()
    {
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Hyperlink")); });
        // Read in a step after the page is selected, so that shownPage is the Hyperlink page; the
        // texts are those it opened with, before a test's later steps touch it.
        driver.then([&](HWND sheet) {
            label = DialogDriver::text(shownPage(sheet), hyperlinkAddressLabel);
            hint = DialogDriver::text(shownPage(sheet), hyperlinkHint);
        });
    }

    std::wstring label, hint;
    // Both objects are placed while the fixture is being constructed, after the base class and
    // before SetUp or the test body, so saved() in a test already includes them.
    RDTextObject& first = placeText(L"Orders");
    RDTextObject& second = placeText(L"Totals");
};

TEST_F(HyperlinkPage, AWebsiteLeftAtItsPrefixStoresNoAddressAndATypedOneIsKept)
{
    const std::vector<std::byte> before = saved();
    std::wstring prefix;
    openHyperlinkPage();
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        setCheck(page, hyperlinkWebsiteRadio, BST_CHECKED);
    });
    // The address is read one step after the radio is chosen, so it is the text that the page
    // itself put in the edit.
    driver.then([&](HWND sheet) {
        prefix = DialogDriver::text(shownPage(sheet), hyperlinkAddressEdit);
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = format({&first});
    EXPECT_EQ(prefix, L"http://");
    // The checks after this expect the website kind on the object, so the command's change must
    // still be in place when runAndUndo returns.
    runAndUndo(std::move(command), before);
    EXPECT_EQ(first.getObjectFormat().hyperlinkType, HyperlinkType::website);
    EXPECT_EQ(first.getObjectFormat().hyperlinkText, L"");

    // The object is a website by now, so no radio is chosen this time: the label noted on opening
    // shows that the page came up on that kind by itself.
    openHyperlinkPage();
    driver.then([](HWND sheet) {
        DialogDriver::setText(shownPage(sheet), hyperlinkAddressEdit, L"http://example.com/orders");
        DialogDriver::click(sheet, IDOK);
    });
    command = format({&first});
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    EXPECT_EQ(label, L"Webs&ite Address:");
    EXPECT_EQ(first.getObjectFormat().hyperlinkText, L"http://example.com/orders");
}

TEST_F(HyperlinkPage, DifferentHyperlinksOpenMixedAndAreLeftEachItsOwn)
{
    first.getObjectFormat().setHyperlinkType(HyperlinkType::email);
    first.getObjectFormat().hyperlinkText = L"mailto:ana@example.com";
    openHyperlinkPage();
    driver.then([](HWND sheet) {
        setCheck(shownPage(sheet), commonSuppressCheck, BST_CHECKED);
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = format({&first, &second});
    EXPECT_EQ(hint, L"Selected objects are associated with different hyperlinks.");
    EXPECT_EQ(command, nullptr) << "nothing was chosen";

    // Choosing a kind on a mixed page does apply to the selection: the email kind and its address
    // both go from the first object.
    openHyperlinkPage();
    driver.then([](HWND sheet) { setCheck(shownPage(sheet), hyperlinkNoneRadio, BST_CHECKED); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    command = format({&first, &second});
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    EXPECT_EQ(first.getObjectFormat().hyperlinkType, HyperlinkType::none);
    EXPECT_EQ(first.getObjectFormat().hyperlinkText, L"");
}

TEST_F(HyperlinkPage, ASelectionWhoseReportPartLinksDifferOpensMixedAndKeepsEachLink)
{
    // The two objects share a kind and differ only in the linked object's name, Chart1 against
    // Chart2. The kind is set first and asserted, because the link is dereferenced on the next
    // line.
    for (const auto& [object, name] : {std::pair{&first, L"Chart1"}, std::pair{&second, L"Chart2"}}) {
        ASSERT_EQ(object->setHyperlinkType(HyperlinkType::reportObject), Status::ok);
        object->getReportPartLink()->setText(RDReportPartLink::Item::objectName, name);
    }
    openHyperlinkPage();
    driver.then([](HWND sheet) {
        EXPECT_EQ(IsDlgButtonChecked(shownPage(sheet), hyperlinkReportObjectRadio), BST_UNCHECKED);
        setCheck(shownPage(sheet), commonSuppressCheck, BST_CHECKED);
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_EQ(format({&first, &second}), nullptr) << "nothing was chosen";
    EXPECT_EQ(hint, L"Selected objects are associated with different hyperlinks.");
    EXPECT_EQ(first.getReportPartLink()->getObjectName(), L"Chart1");
    EXPECT_EQ(second.getReportPartLink()->getObjectName(), L"Chart2");

    // The same link in both is the selection's.
    second.getReportPartLink()->setText(RDReportPartLink::Item::objectName, L"Chart1");
    // With Chart1 in both links the selection agrees, so the radio that was unchecked above is now
    // checked.
    openHyperlinkPage();
    bool shown = false;
    driver.then([&](HWND sheet) {
        shown = IsDlgButtonChecked(shownPage(sheet), hyperlinkReportObjectRadio) == BST_CHECKED;
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(format({&first, &second}), nullptr);
    EXPECT_TRUE(shown);
}

// One read-only object among two is enough to disable the radios for the whole selection.
TEST_F(HyperlinkPage, ASelectionThatIsPartlyReadOnlyOffersNoKindToChoose)
{
    first.getObjectFormat().readOnly = true;
    std::vector<int> enabled;
    openHyperlinkPage();
    driver.then([&](HWND sheet) {
        for (const int radio : {hyperlinkWebsiteRadio, hyperlinkEmailRadio, hyperlinkFileRadio, hyperlinkNoneRadio})
            if (IsWindowEnabled(GetDlgItem(shownPage(sheet), radio)))
                enabled.push_back(radio);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(format({&first, &second}), nullptr);
    // An empty list would also come out if the step never ran; the second half rules that out,
    // since it records 1 or 0 for the website radio and expects exactly one 1.
    EXPECT_EQ(enabled, std::vector<int>{});

    // Both editable, they are offered.
    first.getObjectFormat().readOnly = false;
    enabled.clear();
    openHyperlinkPage();
    driver.then([&](HWND sheet) {
        enabled.push_back(IsWindowEnabled(GetDlgItem(shownPage(sheet), hyperlinkWebsiteRadio)) ? 1 : 0);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(format({&first, &second}), nullptr);
    EXPECT_EQ(enabled, std::vector<int>{1});
}

TEST_F(HyperlinkPage, EachAddressKindShowsAnIconOfItsOwnAndTheOtherKindsNone)
{
    std::vector<HICON> icons;
    std::vector<bool> visible;
    openHyperlinkPage();
    for (const int radio : {hyperlinkWebsiteRadio, hyperlinkEmailRadio, hyperlinkFileRadio, hyperlinkNoneRadio}) {
        // The radio is captured by value because the step runs inside format(), long after this
        // loop has ended.
        driver.then([radio](HWND sheet) { setCheck(shownPage(sheet), radio, BST_CHECKED); });
        driver.then([&](HWND sheet) {
            HWND icon = GetDlgItem(shownPage(sheet), hyperlinkIcon);
            icons.push_back(reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0)));
            visible.push_back(IsWindowVisible(icon) != FALSE);
        });
    }
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(format({&first}), nullptr);
    // One entry for each radio in the loop's order: website, email, file, none. The size is
    // asserted before the entries are indexed.
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_TRUE(icons[0] && icons[1] && icons[2]);
    EXPECT_TRUE(icons[0] != icons[1] && icons[1] != icons[2] && icons[0] != icons[2]);
    // For "No Hyperlink" only the visibility counts; the handle that the hidden control still
    // returns is not checked.
    EXPECT_EQ(visible, (std::vector<bool>{true, true, true, false}));
}

TEST(HyperlinkPaths, AChosenFileIsKeptRelativeToTheReportsFolder)
{
    const std::wstring report = L"C:\\reports\\sales\\orders.rpt";
    struct Case
    {
        const wchar_t* file;
        const wchar_t* kept;
    };
    // The report's folder is C:\reports\sales. A file under web shares only C:\reports, so one
    // step up gives ..\web\a.htm; one under C:\other shares only the root, so it takes two. No
    // relative path leads to another drive, so D:\a.htm stays whole.
    for (const Case& each :
         {Case{L"C:\\reports\\sales\\pages\\a.htm", L"pages\\a.htm"}, Case{L"C:\\reports\\sales\\a.htm", L"a.htm"},
          Case{L"C:\\reports\\web\\a.htm", L"..\\web\\a.htm"}, Case{L"C:\\other\\a.htm", L"..\\..\\other\\a.htm"},
          Case{L"D:\\a.htm", L"D:\\a.htm"}})
        EXPECT_EQ(VHyperlinkFormatPage::relativeToReport(each.file, report), each.kept) << each.file;
}

} // namespace
} // namespace zentyr::ui::test
