// Report Options, driven by control id through the designer's dialog registry: the options it moves to the report
// as one step that undoes to the saved records, the controls that follow one another, a read-only report, the
// report part's link pasted from the one copied last, and a null printed as its default in the PDF.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportPartLink.h"
#include "support/commands/CommandHistory.h"
#include "support/options/PasteReportPartInfoOptions.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/buttons/CSDropDownButton.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/designer-dialogs/DesignerDialogsFolder.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::isEnabled;
using test::press;

constexpr char salesTable[] = R"(
    CREATE TABLE sales(id INTEGER, amount NUMERIC(10,2));
    INSERT INTO sales VALUES (1, 12.5), (2, NULL), (3, 7.25))";

bool checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

/// A click that changes the check box, as the user's does.
void toggle(HWND dialog, int id)
{
    CheckDlgButton(dialog, id, checked(dialog, id) ? BST_UNCHECKED : BST_CHECKED);
    press(dialog, id);
}

/// What the Paste Link button tells its dialog for a click on it (-1) or a command of its menu.
void pasteLink(HWND dialog, int command)
{
    DropDownButtonNotify notice{
        {GetDlgItem(dialog, reportOptionsPasteLink), reportOptionsPasteLink, dropDownButtonNotification},
        command < 0 ? 0 : 1,
        command};
    SendMessageW(dialog, WM_NOTIFY, reportOptionsPasteLink, reinterpret_cast<LPARAM>(&notice));
}

struct ReportOptions : testing::Test
{
    ReportOptions() { installDesignerDialogsFolder(true); }
    ~ReportOptions() override
    {
        copyReportPart({}, {});
        getPasteReportPartInfoOptions().objectName.clear();
        getPasteReportPartInfoOptions().dataContext.clear();
        installDesignerDialogsFolder(false);
    }

    void addSales()
    {
        report->setFieldDatabase(nullptr);
        test::addSqliteTable(report.definition(), data, L"sales");
    }

    Status open(RDReportDocument& document)
    {
        request.emplace(document, nullptr);
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::reportOptions, *request);
    }
    Status open() { return open(*report.document); }

    void copyReportPart(std::wstring uri, std::wstring preview)
    {
        PasteReportPartInfoOptions& paste = getPasteReportPartInfoOptions();
        paste.reportUri = std::move(uri);
        paste.objectName = L"Chart1";
        paste.dataContext = L"/USA";
        paste.previewDataContext = std::move(preview);
    }

    const test::SqliteFixture data{salesTable};
    test::TestReport report;
    ScriptedUser user;
    DialogDriver driver;
    std::optional<ReportOptionsRequest> request;
};

// Each kind of control in turn: check boxes straight and inverted, both lists, the report part's texts. The step
// undoes to the records from before and redoes.
TEST_F(ReportOptions, OkGivesTheOptionsToTheReportAsOneStepThatUndoesToTheSavedRecords)
{
    RDReportOptions& options = report->options();
    options.convertDateTimeType = DateTimeConversion::toDate;
    const RDReportOptions was = options;
    const std::vector<std::byte> before = report.records();
    std::vector<std::wstring> dateTimes, zooms;
    bool dateTimeShown = false;
    driver.then([&](HWND dialog) {
        dateTimes = DialogDriver::entries(dialog, reportOptionsDateTime);
        zooms = DialogDriver::entries(dialog, reportOptionsPreviewZoom);
        dateTimeShown = IsWindowVisible(GetDlgItem(dialog, reportOptionsDateTime)) != FALSE;
        for (const int id : {reportOptionsConvertOtherNulls, reportOptionsCaseInsensitive, reportOptionsSortLocally,
                             reportOptionsVerifyOnRefresh, reportOptionsKeepGroupTogether,
                             reportOptionsImageColourDepth, reportOptionsShowAllHeaders})
            toggle(dialog, id);
        SendDlgItemMessageW(dialog, reportOptionsDateTime, CB_SETCURSEL, 0, 0);
        SendDlgItemMessageW(dialog, reportOptionsPreviewZoom, CB_SETCURSEL, 0, 0);
        DialogDriver::setText(dialog, reportOptionsObjectName, L"Chart1");
        DialogDriver::setText(dialog, reportOptionsDataContext, L"/Europe");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    ASSERT_EQ(driver.stepsRun(), 1u);
    EXPECT_EQ(dateTimes, (std::vector<std::wstring>{L"To String", L"To Date", L"To Date-Time"}));
    EXPECT_EQ(zooms, (std::vector<std::wstring>{L"Full Size", L"Fit Width", L"Fit Page"}));
    EXPECT_TRUE(dateTimeShown);
    EXPECT_NE(options.convertOtherNullsToDefault, was.convertOtherNullsToDefault);
    EXPECT_TRUE(options.caseSensitiveSQLData) << "the box says the server ignores case";
    EXPECT_FALSE(report->isCaseInsensitiveCompare());
    EXPECT_TRUE(report->settings().alwaysSortLocally);
    EXPECT_NE(options.verifyOnFirstRefresh, was.verifyOnFirstRefresh);
    EXPECT_TRUE(options.respectKeepGroupTogetherOnFirstPage);
    EXPECT_TRUE(report->settings().retainImageColourDepth);
    EXPECT_TRUE(report->getShowAllHeadersOnDrillDown());
    EXPECT_EQ(options.convertDateTimeType, DateTimeConversion::toString);
    EXPECT_EQ(options.previewPagesStartWith, PreviewZoom::fullSize);
    ASSERT_TRUE(report->getInitialReportPart());
    EXPECT_EQ(report->getInitialReportPart()->getObjectName(), L"Chart1");
    EXPECT_EQ(report->getInitialReportPart()->getDataContext(), L"/Europe");
    EXPECT_TRUE(request->dateTimeChanged);
    EXPECT_TRUE(request->recordsChanged);
    EXPECT_EQ(report.document->history().getUndoNames().size(), 1u);

    const std::vector<std::byte> after = report.records();
    EXPECT_NE(after, before);
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(report.records(), before);
    EXPECT_EQ(options, was);
    EXPECT_FALSE(report->getInitialReportPart());
    ASSERT_EQ(report.document->history().redo(), Status::ok);
    EXPECT_EQ(report.records(), after);
}

// Nothing changed, or the texts of a report part left empty, make no step and no report part.
TEST_F(ReportOptions, OkWithoutAChangeMakesNoStepAndEmptyTextsNoReportPart)
{
    driver.then([](HWND dialog) {
        DialogDriver::setText(dialog, reportOptionsObjectName, L"");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_FALSE(report.document->history().canUndo());
    EXPECT_FALSE(report->getInitialReportPart());
    EXPECT_FALSE(request->dateTimeChanged);
    EXPECT_FALSE(request->recordsChanged);
}

// Keeping the date-times as they are hides their list; grouping on the server and converting nulls exclude each
// other, and grouping needs the indexes.
TEST_F(ReportOptions, GroupingOnTheServerTurnsTheConversionOfNullsOffAndNeedsTheIndexes)
{
    addSales();
    report->options().convertDateTimeType = DateTimeConversion::keep;
    report->options().convertNullFieldToDefault = true;
    bool dateTimeShown = true, labelShown = true, groupingEnabled = false, nullsAfterGrouping = true,
         nullsEnabledAfterGrouping = true, groupingAfterIndexesOff = true, groupingEnabledAfterIndexesOff = true;
    driver.then([&](HWND dialog) {
        dateTimeShown = IsWindowVisible(GetDlgItem(dialog, reportOptionsDateTime)) != FALSE;
        labelShown = IsWindowVisible(GetDlgItem(dialog, reportOptionsDateTimeLabel)) != FALSE;
        groupingEnabled = isEnabled(dialog, reportOptionsGroupOnServer);
        toggle(dialog, reportOptionsGroupOnServer);
        nullsAfterGrouping = checked(dialog, reportOptionsConvertDatabaseNulls);
        nullsEnabledAfterGrouping = isEnabled(dialog, reportOptionsConvertDatabaseNulls);
        toggle(dialog, reportOptionsUseIndexes);
        groupingAfterIndexesOff = checked(dialog, reportOptionsGroupOnServer);
        groupingEnabledAfterIndexesOff = isEnabled(dialog, reportOptionsGroupOnServer);
        toggle(dialog, reportOptionsUseIndexes);
        toggle(dialog, reportOptionsGroupOnServer);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_FALSE(dateTimeShown);
    EXPECT_FALSE(labelShown);
    ASSERT_TRUE(groupingEnabled) << "the tests' database groups on its server";
    EXPECT_FALSE(nullsAfterGrouping);
    EXPECT_FALSE(nullsEnabledAfterGrouping);
    EXPECT_FALSE(groupingAfterIndexesOff);
    EXPECT_FALSE(groupingEnabledAfterIndexesOff);
    EXPECT_TRUE(report->getPerformGroupingOnServer());
    EXPECT_FALSE(report->options().convertNullFieldToDefault);
    EXPECT_EQ(report->options().convertDateTimeType, DateTimeConversion::keep) << "the hidden list keeps its value";
}

// A read-only report shows what it must not change disabled.
TEST_F(ReportOptions, AReadOnlyReportDisablesWhatItMustNotChange)
{
    copyReportPart(report.document->getPathName(), L"/USA");
    constexpr std::array readOnlyIds{reportOptionsGroupOnServer,  reportOptionsConvertDatabaseNulls,
                                     reportOptionsSelectDistinct, reportOptionsDateTime,
                                     reportOptionsObjectName,     reportOptionsDataContext,
                                     reportOptionsPasteLink};
    std::vector<int> enabledWhenReadOnly;
    bool pasteEnabled = false;
    driver.then([&](HWND dialog) {
        pasteEnabled = isEnabled(dialog, reportOptionsPasteLink);
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_TRUE(pasteEnabled) << "a link copied from this report";

    report->settings().readOnly = true;
    DialogDriver readOnly;
    readOnly.then([&](HWND dialog) {
        for (const int id : readOnlyIds)
            if (isEnabled(dialog, id))
                enabledWhenReadOnly.push_back(id);
        DialogDriver::click(dialog, IDCANCEL);
    });
    readOnly.startOnNextDialog();
    ReportOptionsRequest second(*report.document, nullptr);
    ASSERT_EQ(openDesignerDialog(DialogId::reportOptions, second), Status::ok);
    EXPECT_EQ(readOnly.stepsRun(), 1u);
    EXPECT_TRUE(enabledWhenReadOnly.empty()) << enabledWhenReadOnly.front();
}

// The part copied last fills the texts: its preview's context for the button and "Preview Report Part", the same for
// every instance of its last level for "Context Report Part". A part of another report cannot be pasted.
TEST_F(ReportOptions, APastedLinkFillsTheTextsAndOneOfAnotherReportIsRefused)
{
    copyReportPart(report.document->getPathName(), L"Country[USA]");
    std::vector<std::wstring> contexts;
    std::wstring name;
    driver.then([&](HWND dialog) {
        for (const int command : {-1, reportOptionsContextPart, reportOptionsPreviewPart}) {
            pasteLink(dialog, command);
            contexts.push_back(DialogDriver::text(dialog, reportOptionsDataContext));
        }
        name = DialogDriver::text(dialog, reportOptionsObjectName);
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_EQ(contexts, (std::vector<std::wstring>{L"Country[USA]", L"Country[*]", L"Country[USA]"}));
    EXPECT_EQ(name, L"Chart1");

    copyReportPart(L"C:\\Reports\\Other.rpt", L"Country[USA]");
    bool pasteEnabled = true;
    std::wstring afterRefused;
    driver.then([&](HWND dialog) {
        pasteEnabled = isEnabled(dialog, reportOptionsPasteLink);
        pasteLink(dialog, -1);
        afterRefused = DialogDriver::text(dialog, reportOptionsObjectName);
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_FALSE(pasteEnabled);
    EXPECT_TRUE(afterRefused.empty());
}

// The Paste Link button keeps the size that the template gives it: its caption, centred right of the picture, ends
// left of the arrow at the button's right edge. A button of the same size, font and text, laid out by the same class,
// shows where the dialog's own puts them.
TEST_F(ReportOptions, ThePasteLinkButtonShowsItsCaptionClearOfTheArrow)
{
    constexpr int copyId = 999;
    CSDropDownButton copy(reportOptionsPasteMenu, L"DROPDOWNARROW");
    RECT caption{}, arrow{};
    driver.then([&](HWND dialog) {
        HWND shown = GetDlgItem(dialog, reportOptionsPasteLink);
        RECT client{};
        GetClientRect(shown, &client);
        HWND button = CreateWindowExW(0, L"BUTTON", DialogDriver::text(dialog, reportOptionsPasteLink).c_str(),
                                      WS_CHILD | BS_OWNERDRAW, 0, 0, client.right, client.bottom, dialog,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(copyId)), nullptr, nullptr);
        SendMessageW(button, WM_SETFONT, static_cast<WPARAM>(SendMessageW(shown, WM_GETFONT, 0, 0)), FALSE);
        if (copy.attach(copyId, dialog)) {
            caption = copy.textRect();
            arrow = copy.arrowRect();
        }
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_GT(caption.right, caption.left);
    EXPECT_LT(caption.right, arrow.left);
}

// The null amount, which prints as nothing by itself, prints as the default 0 once the conversion is checked.
TEST_F(ReportOptions, ConvertingDatabaseNullsPrintsTheDefaultInThePdf)
{
    addSales();
    report->options().convertNullFieldToDefault = false;
    report.placeField(report.detail(), report.column(L"sales.amount"), {0, 0, 1440, 220});
    driver.then([](HWND dialog) {
        toggle(dialog, reportOptionsConvertDatabaseNulls);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_TRUE(request->recordsChanged);
    EXPECT_EQ(test::printedWords(*report.document),
              data.rows("SELECT printf('%.2f', coalesce(amount, 0)) FROM sales ORDER BY id"));
}

} // namespace
} // namespace zentyr::ui
