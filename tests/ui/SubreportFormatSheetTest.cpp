// The Format Editor of a subreport object, driven by control id: the Subreport page's options, its sample and the
// Font page kept in step with "On-demand Subreport", the one "Format Object" command that OK makes and its undo, and
// the sheets that change nothing.

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "formats/object/RDFontColour.h"
#include "model/NewObjectOptions.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/fonts/FontManager.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "support/commands/CSCommand.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/format-dialogs/FormatDialogIds.h"
#include "ui/format-dialogs/VSubreportPropertySheet.h"

#include <commctrl.h>

#include <optional>

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::shownPage;

struct SubreportFormatSheet : testing::Test
{
    SubreportFormatSheet()
    {
        EXPECT_EQ(sub.getReportDefinition()->initialise(), Status::ok);
        sub.setReportName(L"Order details");
        object.setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
    }

    /// Runs the sheet through the steps; the command that it gave, or null.
    std::unique_ptr<CSCommand> run()
    {
        driver.startOnNextDialog();
        std::unique_ptr<CSCommand> command;
        EXPECT_EQ(runSubreportFormatSheet(nullptr, object, command), Status::ok);
        return command;
    }
    static void click(HWND sheet, int id, bool checked)
    {
        HWND page = shownPage(sheet);
        CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED);
        DialogDriver::click(page, id);
    }
    bool underlined() const
    {
        return (object.getFontColour()->getCharFormat().effects & CSCharFormat::underlineBit) != 0;
    }

    ScriptedUser user;
    DialogDriver driver;
    test::TestReport report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDSubreportObject& object =
        report.place(std::make_unique<RDSubreportObject>(
                         &report.detail(), getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field),
                         RGB(0, 0, 0), sub.getSubdocumentNumber()),
                     report.detail());
};

TEST_F(SubreportFormatSheet, OnDemandMakesTheCaptionABlueUnderlinedLinkAndOKFormatsTheSubreportAsOneCommand)
{
    bool reimportEnabled = true, captionEnabledBefore = true, captionEnabledAfter = false, fontPageUnderlined = false;
    std::wstring name;
    std::vector<std::wstring> tabs;
    driver.then([&](HWND sheet) {
        HWND tabControl = PropSheet_GetTabControl(sheet);
        for (int at = 0; at < TabCtrl_GetItemCount(tabControl); ++at) {
            wchar_t text[64]{};
            TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 64};
            TabCtrl_GetItem(tabControl, at, &item);
            tabs.emplace_back(text);
        }
        HWND page = shownPage(sheet);
        name = DialogDriver::text(page, subreportNameEdit);
        reimportEnabled = IsWindowEnabled(GetDlgItem(page, subreportReimportCheck));
        captionEnabledBefore = IsWindowEnabled(GetDlgItem(page, subreportCaptionFormula));
        click(sheet, subreportOnDemandCheck, true);
        click(sheet, subreportSuppressBlankCheck, true);
        SetDlgItemTextW(page, subreportNameEdit, L"Lines");
    });
    driver.then([&](HWND sheet) {
        captionEnabledAfter = IsWindowEnabled(GetDlgItem(shownPage(sheet), subreportCaptionFormula));
        PropSheet_SetCurSel(sheet, nullptr, 1);
    });
    driver.then([&](HWND sheet) {
        fontPageUnderlined = IsDlgButtonChecked(shownPage(sheet), fontUnderlineCheck) == BST_CHECKED;
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = run();
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Subreport", L"Font"}));
    EXPECT_EQ(name, L"Order details");
    EXPECT_FALSE(reimportEnabled) << "a subreport that was not imported cannot be read again";
    EXPECT_FALSE(captionEnabledBefore);
    EXPECT_TRUE(captionEnabledAfter);
    EXPECT_TRUE(fontPageUnderlined);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->getName(), L"Format Object");

    ASSERT_EQ(report.document->doCommand(std::move(command)), Status::ok);
    EXPECT_TRUE(object.isOnDemand());
    EXPECT_TRUE(object.isSuppressBlankSubreport());
    EXPECT_EQ(sub.getReportName(), L"Lines");
    EXPECT_EQ(object.getFontColour()->colour, RGB(0, 0, 255));
    EXPECT_TRUE(underlined());

    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_FALSE(object.isOnDemand());
    EXPECT_FALSE(object.isSuppressBlankSubreport());
    EXPECT_EQ(sub.getReportName(), L"Order details");
    EXPECT_EQ(object.getFontColour()->colour, RGB(0, 0, 0));
    EXPECT_FALSE(underlined());
}

TEST_F(SubreportFormatSheet, UncheckingOnDemandMakesTheCaptionPlainAgain)
{
    object.setOnDemand(true);
    driver.then([&](HWND sheet) { click(sheet, subreportOnDemandCheck, false); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = run();
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->doCommand(std::move(command)), Status::ok);
    EXPECT_FALSE(object.isOnDemand());
    EXPECT_EQ(object.getFontColour()->colour, RGB(0, 0, 0));
    EXPECT_FALSE(underlined());
}

TEST_F(SubreportFormatSheet, OKWithoutChangesOrCancelMakesNoCommand)
{
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_EQ(run(), nullptr);
    driver.then([&](HWND sheet) { click(sheet, subreportOnDemandCheck, true); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(run(), nullptr);
    EXPECT_FALSE(object.isOnDemand());
}

TEST_F(SubreportFormatSheet, AColourDialogThatCannotBeMadeIsToldAndChangesNothing)
{
    std::optional<test::RefusedDialogs> refusal;
    bool stillOpen = false;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    driver.then([&](HWND sheet) {
        refusal.emplace();
        DialogDriver::click(shownPage(sheet), fontColourButton);
    });
    driver.then([&](HWND sheet) {
        stillOpen = IsWindowVisible(sheet) != FALSE;
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_EQ(run(), nullptr);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->refused(), 1);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"The window could not be created.");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(object.getFontColour()->colour, RGB(0, 0, 0));
}

TEST_F(SubreportFormatSheet, AnImportedSubreportCanBeSetNotToBeReadAgain)
{
    sub.sourceRef().setLocation(L"C:\\reports\\lines.rpt");
    sub.sourceRef().setReimportsOnOpening(true);
    bool shownChecked = false, enabled = false;
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        enabled = IsWindowEnabled(GetDlgItem(page, subreportReimportCheck));
        shownChecked = IsDlgButtonChecked(page, subreportReimportCheck) == BST_CHECKED;
        click(sheet, subreportReimportCheck, false);
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = run();
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(shownChecked);
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->doCommand(std::move(command)), Status::ok);
    EXPECT_FALSE(sub.sourceRef().reimportsOnOpening());
}

TEST_F(SubreportFormatSheet, AFormulaButtonWritesTheCaptionInTheWorkshopAndOKMakesItTheObjectsAsOneCommand)
{
    test::WorkshopDriver workshop;
    std::wstring workshopCaption;
    driver.then([&](HWND sheet) {
        workshop.startOnNextWorkshop();
        workshop.thenWhen([](HWND) { return test::WorkshopDriver::editor() != nullptr; },
                          [&](HWND frame) {
                              workshopCaption = test::WorkshopDriver::caption(frame);
                              test::WorkshopDriver::type(L"\"Lines\"");
                              test::WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                          });
        DialogDriver::click(shownPage(sheet), subreportTabCaptionFormula);
    });
    driver.thenWhen([](HWND) { return currentWorkshopFrame() == nullptr; },
                    [](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = run();
    EXPECT_EQ(workshopCaption.substr(0, 40), L"Formula Workshop - Format Formula Editor");
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(object.getPreviewTabCaptionFormula(), nullptr) << "nothing changes before the command runs";
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->doCommand(std::move(command)), Status::ok);
    ASSERT_NE(object.getPreviewTabCaptionFormula(), nullptr);
    EXPECT_EQ(object.getPreviewTabCaptionFormula()->getText(), L"\"Lines\"");
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(object.getPreviewTabCaptionFormula(), nullptr);
}

TEST_F(SubreportFormatSheet, ACaptionWhoseTextOrSyntaxDiffersIsAChange)
{
    RDFormulaFieldDefinition& tab = createFormattingFormula(
        *report->getFieldManager(), L"\"Tab\"", FormulaResultKind::string, FormatPropertyId::subreportTabText, &object);
    object.setPreviewTabCaptionFormula(&tab);
    SubreportPageValues values = SubreportPageValues::of(object);
    EXPECT_FALSE(values.differFrom(object));
    ASSERT_TRUE(values.previewTabCaption.formula);
    EXPECT_NE(values.previewTabCaption.formula.get(), &tab) << "the page edits a copy";

    values.previewTabCaption.syntax = FormulaSyntax::dedudOvovoz;
    EXPECT_TRUE(values.differFrom(object));
    values.previewTabCaption.syntax = tab.getSyntax();
    values.onDemandCaption.text = L"\"More\"";
    EXPECT_TRUE(values.differFrom(object)) << "a missing formula is empty text";
    values.onDemandCaption.text.clear();
    values.nameChanged = true;
    EXPECT_TRUE(values.differFrom(object));
}

} // namespace
} // namespace zentyr::ui
