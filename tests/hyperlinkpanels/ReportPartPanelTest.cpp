// The report-part panel of the Hyperlink page, driven by control id through the Format Editor: a part copied from this
// report pasted as a link to the current report and stored by one command that undoes, a server's report told by its
// URI's prefix in any case, an emptied object name taking the whole link away, and the design-view context of a part
// from another report paired with this report's fields (or left as it was when the pairing is cancelled), and a text
// edited as a formula in the workshop.

#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDReportPartLink.h"
#include "support/options/PasteReportPartInfoOptions.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/hyperlinkpanels/HyperlinkPageDriving.h"
#include "tests/ui/location/TreeNodes.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/VHyperlinkFormatPage.h"
#include "ui/hyperlink-panels/HyperlinkPanelIds.h"
#include "ui/hyperlink-panels/VHyperLinkReportPartDlg.h"

#include <commctrl.h>

namespace zentyr::ui::test {
namespace {

using zentyr::test::SqliteFixture;

HWND panelOf(HWND sheet)
{
    return panelOfShownPage(sheet, HyperlinkPanel::reportPart);
}

/// A click on Paste Link's button part.
void pressPaste(HWND panel)
{
    HWND button = GetDlgItem(panel, reportPartPasteButton);
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

/// Select from, object name, data context and title, as the panel shows them.
std::vector<std::wstring> shownTexts(HWND panel)
{
    return {DialogDriver::text(panel, reportPartSelectFromEdit), DialogDriver::text(panel, reportPartObjectNameEdit),
            DialogDriver::text(panel, reportPartDataContextEdit), DialogDriver::text(panel, reportPartTitleEdit)};
}

struct ReportPartPanel : FormatSheetTest
{
    /// Fields of this report for a copied context to be paired with: a text and a number.
    void placeFieldsOfTwoTables()
    {
        zentyr::test::addSqliteTable(report.definition(), data, L"Customer");
        zentyr::test::addSqliteTable(report.definition(), data, L"Orders");
        placeField(L"Customer.Country");
        placeField(L"Orders.Year");
    }
    ~ReportPartPanel() override
    {
        for (std::wstring* text :
             {&copied.reportUri, &copied.objectName, &copied.dataContext, &copied.previewDataContext})
            text->clear();
    }

    /// The steps that open the Hyperlink page on "Another Report Object".
    void openReportObjectKind()
    {
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Hyperlink")); });
        driver.then([](HWND sheet) { setCheck(shownPage(sheet), hyperlinkReportObjectRadio, BST_CHECKED); });
    }

    /// Opens the Format Editor on the text with the steps given to the driver, and does its command.
    void formatTotals()
    {
        std::unique_ptr<CSCommand> command = format({&totals});
        ASSERT_TRUE(command);
        ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    }

    const RDReportPartLink& linkOf(RDReportObject& object) const
    {
        static const RDReportPartLink none;
        return object.getReportPartLink() ? *object.getReportPartLink() : none;
    }

    SqliteFixture data{"CREATE TABLE Customer(Country TEXT); CREATE TABLE Orders(Year INTEGER);"};
    PasteReportPartInfoOptions& copied = getPasteReportPartInfoOptions();
    RDTextObject& totals = placeText(L"Totals");
};

TEST_F(ReportPartPanel, APartCopiedFromThisReportLinksToTheCurrentReportByOneCommandThatUndoes)
{
    copied.objectName = L"Chart1";
    copied.dataContext = L"/";
    const std::vector<std::byte> before = saved();
    openReportObjectKind();
    driver.then([](HWND sheet) {
        HWND panel = panelOf(sheet);
        ASSERT_TRUE(IsWindowVisible(panel));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(shownPage(sheet), hyperlinkAddressEdit)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, reportPartPasteButton)));
        pressPaste(panel);
    });
    driver.then([](HWND sheet) {
        EXPECT_EQ(shownTexts(panelOf(sheet)), (std::vector<std::wstring>{L"", L"Chart1", L"/", L"<Current Report>"}));
        DialogDriver::click(sheet, IDOK);
    });
    runAndUndo(format({&totals}), before);
    EXPECT_EQ(totals.getObjectFormat().hyperlinkType, HyperlinkType::reportObject);
    EXPECT_EQ(linkOf(totals).getObjectName(), L"Chart1");
    EXPECT_EQ(linkOf(totals).getReportUri(), L"");
    EXPECT_EQ(linkOf(totals).getDataContext(), L"/");

    // Saved and read again, the link is the same.
    const auto reopened = report.roundTrip();
    bool found = false;
    for (std::size_t index = 0; RDReportObject* object = reopened->detail().getObjectAt(index); ++index)
        if (object->getReportPartLink() && object->getReportPartLink()->getObjectName() == L"Chart1")
            found = object->getObjectFormat().hyperlinkType == HyperlinkType::reportObject;
    EXPECT_TRUE(found);
}

TEST_F(ReportPartPanel, CtrlVOnThePagePastesTheCopiedPart)
{
    copied.objectName = L"Chart1";
    copied.dataContext = L"/";
    openReportObjectKind();
    const auto holdControl = [](bool down) {
        BYTE keys[256]{};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    };
    driver.then([&](HWND sheet) {
        holdControl(true);
        PostMessageW(GetDlgItem(shownPage(sheet), hyperlinkReportObjectRadio), WM_KEYDOWN, 'V', 0);
    });
    std::vector<std::wstring> shown;
    driver.then([&](HWND sheet) {
        holdControl(false);
        shown = shownTexts(panelOf(sheet));
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_FALSE(format({&totals}));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"", L"Chart1", L"/", L"<Current Report>"}));
}

TEST_F(ReportPartPanel, AServersPrefixInCapitalsStillNamesItsKindAndAnEmptiedObjectNameTakesTheLinkAway)
{
    openReportObjectKind();
    driver.then([](HWND sheet) {
        HWND panel = panelOf(sheet);
        DialogDriver::setText(panel, reportPartSelectFromEdit, L"QXCUID:///reports/17");
        DialogDriver::setText(panel, reportPartObjectNameEdit, L"Chart1");
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_NO_FATAL_FAILURE(formatTotals());
    EXPECT_EQ(totals.getObjectFormat().hyperlinkType, HyperlinkType::reportObjectAbsolute);
    EXPECT_EQ(linkOf(totals).getReportUri(), L"QXCUID:///reports/17");

    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Hyperlink")); });
    driver.then([](HWND sheet) {
        HWND panel = panelOf(sheet);
        // A server's report has no title to show.
        EXPECT_EQ(shownTexts(panel), (std::vector<std::wstring>{L"QXCUID:///reports/17", L"Chart1", L"", L""}));
        DialogDriver::setText(panel, reportPartObjectNameEdit, L"");
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_NO_FATAL_FAILURE(formatTotals());
    EXPECT_EQ(totals.getObjectFormat().hyperlinkType, HyperlinkType::none);
    EXPECT_TRUE(linkOf(totals).isEmpty());
}

TEST_F(ReportPartPanel, AnotherReportsDesignViewContextIsPairedWithThisReportsFieldsOrLeftAsItWas)
{
    placeFieldsOfTwoTables();
    copied.reportUri = L"C:\\reports\\sales.rpt";
    copied.objectName = L"Chart1";
    copied.dataContext = L"/+{Sales.Region}+{Sales.Year}";
    DialogDriver cancelled;
    cancelled.then([](HWND mapping) { DialogDriver::click(mapping, IDCANCEL); });
    DialogDriver paired;
    paired.then([](HWND mapping) {
        for (const auto& [from, to] :
             {std::pair{L"Sales.Region", L"Customer.Country"}, std::pair{L"Sales.Year", L"Orders.Year"}}) {
            for (const auto& [tree, text] :
                 {std::pair{mapPartFieldsUnmappedTree, from}, std::pair{mapPartFieldsReportTree, to}}) {
                HWND control = GetDlgItem(mapping, tree);
                TreeView_SelectItem(control, zentyr::test::childNode(control, nullptr, text));
            }
            SendMessageW(mapping, WM_COMMAND, MAKEWPARAM(mapPartFieldsMap, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(mapping, mapPartFieldsMap)));
        }
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(mapping, IDOK)));
        DialogDriver::click(mapping, IDOK);
    });
    openReportObjectKind();
    driver.then([&cancelled, &paired](HWND sheet) {
        cancelled.startOnNextDialog();
        // The button's menu command reaches the panel as the button's notice.
        NMHDR header{.hwndFrom = GetDlgItem(panelOf(sheet), reportPartPasteButton),
                     .idFrom = reportPartPasteButton,
                     .code = dropDownButtonNotification};
        DropDownButtonNotify notice{header, 1, reportPartPasteDesignView};
        SendMessageW(panelOf(sheet), WM_NOTIFY, reportPartPasteButton, reinterpret_cast<LPARAM>(&notice));
        EXPECT_EQ(cancelled.stepsRun(), 1u);
        EXPECT_EQ(shownTexts(panelOf(sheet)), (std::vector<std::wstring>{L"", L"", L"", L""}));

        paired.startOnNextDialog();
        SendMessageW(panelOf(sheet), WM_NOTIFY, reportPartPasteButton, reinterpret_cast<LPARAM>(&notice));
        EXPECT_EQ(paired.stepsRun(), 1u);
        // The file cannot be read here, so it has no title.
        EXPECT_EQ(shownTexts(panelOf(sheet)),
                  (std::vector<std::wstring>{L"C:\\reports\\sales.rpt", L"Chart1",
                                             L"\"/\"+{Customer.Country}+\"/\"+CStr({Orders.Year})", L""}));
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_NO_FATAL_FAILURE(formatTotals());
    EXPECT_EQ(totals.getObjectFormat().hyperlinkType, HyperlinkType::reportObject);
    EXPECT_EQ(linkOf(totals).getDataContext(), L"\"/\"+{Customer.Country}+\"/\"+CStr({Orders.Year})");
    EXPECT_EQ(linkOf(totals).getReportUri(), L"C:\\reports\\sales.rpt");
}

TEST_F(ReportPartPanel, ATextThatIsNoFormulaOpensInTheWorkshopAsALiteralAndOneLiteralComesBackWithoutItsQuotes)
{
    const std::size_t formulasBefore = report.fields().fieldsOfKind(FieldKind::formula).size();
    zentyr::test::WorkshopDriver workshop;
    std::wstring opened;
    openReportObjectKind();
    driver.then([&](HWND sheet) {
        HWND panel = panelOf(sheet);
        DialogDriver::setText(panel, reportPartObjectNameEdit, L"Chart1");
        DialogDriver::setText(panel, reportPartDataContextEdit, L"East region");
        workshop.startOnNextWorkshop();
        workshop.thenWhen([](HWND) { return zentyr::test::WorkshopDriver::editor() != nullptr; },
                          [&](HWND frame) {
                              opened = zentyr::test::WorkshopDriver::editorText();
                              zentyr::test::WorkshopDriver::editor()->editor().setSelection(
                                  0, static_cast<std::int32_t>(opened.size()));
                              zentyr::test::WorkshopDriver::type(L"\"West\"");
                              zentyr::test::WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                          });
        DialogDriver::click(panel, reportPartDataContextFormula);
    });
    driver.thenWhen([](HWND) { return currentWorkshopFrame() == nullptr; },
                    [](HWND sheet) {
                        EXPECT_EQ(DialogDriver::text(panelOf(sheet), reportPartDataContextEdit), L"West");
                        DialogDriver::click(sheet, IDOK);
                    });
    ASSERT_NO_FATAL_FAILURE(formatTotals());
    EXPECT_EQ(opened, L"\"East region\"");
    EXPECT_EQ(linkOf(totals).getDataContext(), L"West");
    // The formula that the workshop edited was the panel's own, and went with it.
    EXPECT_EQ(report.fields().fieldsOfKind(FieldKind::formula).size(), formulasBefore);
    EXPECT_TRUE(user.messages.empty());
}

// A text field of any kind goes into the context formula as it is, and every other value as its text: a field that
// the report does not have is not known to be text.
TEST(ReportPartContextFormula, TextFieldsOfAnyKindGoAsTheyAreAndOtherValuesAsText)
{
    const SqliteFixture data{"CREATE TABLE Orders(Year INTEGER, Region TEXT);"};
    zentyr::test::TestReport report;
    zentyr::test::addSqliteTable(report.definition(), data, L"Orders");
    for (const wchar_t* column : {L"Orders.Year", L"Orders.Region"})
        report.placeField(report.detail(), report.column(column));
    for (RDFormulaFieldDefinition* formula :
         {&report.addFormula(L"Label", L"\"North\""), &report.addFormula(L"Count", L"2")}) {
        ASSERT_OK(formula->compile());
        report.placeField(report.detail(), *formula);
    }
    VHyperLinkReportPartDlg panel;
    panel.initialise(nullptr, &report.fields());
    EXPECT_EQ(panel.contextFormula(L"/+{Orders.Region}+{@Label}+{Orders.Year}+{@Count}+{@Missing}"),
              L"\"/\"+{Orders.Region}+\"/\"+{@Label}+\"/\"+CStr({Orders.Year})+\"/\"+CStr({@Count})+\"/\"+"
              L"CStr({@Missing})");
}

} // namespace
} // namespace zentyr::ui::test
