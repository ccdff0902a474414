// Set Print Date and Time, driven by control id through the designer's dialog registry: today's date and time or a
// fixed moment, pickers that always agree, the earliest day they offer, and OK's one "Set Report Date" step, which the
// saved file keeps and the undo takes back.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "support/commands/CommandHistory.h"
#include "support/dates/PlatformDates.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/designer-dialogs/DesignerDialogsFolder.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::isEnabled;

DateTime pickerValue(HWND dialog, int id)
{
    // A picker holds a whole moment even if it shows only the date or only the time. Both parts
    // are read, which lets the tests check that the two pickers agree.
    SYSTEMTIME shown{};
    SendDlgItemMessageW(dialog, id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    return fromSystemTime(shown);
}

/// What the user does in a picker: its value changes, and it tells the dialog.
void pick(HWND dialog, int id, const DateTime& value)
{
    const SYSTEMTIME system = toSystemTime(value);
    HWND picker = GetDlgItem(dialog, id);
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&system));
    // Setting the value by message is not a user's change, so the notice that such a change brings
    // is built and sent by hand. It is sent, not posted: the dialog has dealt with it when pick()
    // returns, and the other picker can be read at once.
    NMDATETIMECHANGE change{};
    change.nmhdr = {picker, static_cast<UINT_PTR>(id), DTN_DATETIMECHANGE};
    change.dwFlags = GDT_VALID;
    change.st = system;
    SendMessageW(dialog, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&change));
}

struct PrintDate : testing::Test
{
    PrintDate() { installDesignerDialogsFolder(true); }
    ~PrintDate() override { installDesignerDialogsFolder(false); }

    Status open()
    {
        DesignerDialogRequest request(*report.document, nullptr);
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::printDateAndTime, request);
    }

    test::TestReport report;
    ScriptedUser user;
    DialogDriver driver;
    // A day that exists only in leap years, so a slip in converting days to dates and back would
    // show.
    const DayNumber leapDay = dateToDayNumber(2024, 2, 29);
};

TEST_F(PrintDate, AReportOnTodaysDateOpensOnItWithThePickersDisabledAndOkChangesNothing)
{
    // Read before the dialog opens. If midnight passes in between, the picker shows the next day,
    // which is why the check below allows today + 1.
    const DayNumber today = getTodayDayNumber();
    bool todayChosen = false, dateEnabled = true, timeEnabled = true;
    DateTime shown;
    driver.then([&](HWND dialog) {
        todayChosen = IsDlgButtonChecked(dialog, printDateToday) == BST_CHECKED;
        dateEnabled = isEnabled(dialog, printDateDatePicker);
        timeEnabled = isEnabled(dialog, printDateTimePicker);
        shown = pickerValue(dialog, printDateDatePicker);
        // The notice goes straight to the dialog, so it arrives although the picker is disabled.
        // OK must still go by the choice of today and make no step.
        pick(dialog, printDateDatePicker, {dateToDayNumber(2001, 5, 6), 0});
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    ASSERT_EQ(driver.stepsRun(), 1u);
    EXPECT_TRUE(todayChosen);
    EXPECT_FALSE(dateEnabled);
    EXPECT_FALSE(timeEnabled);
    EXPECT_GE(shown.day, today);
    EXPECT_LE(shown.day, today + 1) << "at most midnight passed";
    EXPECT_FALSE(report.document->history().canUndo()) << "whatever the pickers show, today stays today";
    EXPECT_FALSE(report.document->isPrintDateTimeSetByUser());
}

// The date picker's day keeps the time picker's time and the other way round; the moment goes into the saved file,
// and the undo takes the report back to today's date.
TEST_F(PrintDate, AnOtherMomentIsFixedAsOneStepThatTheFileKeepsAndTheUndoTakesBack)
{
    bool enabledOnOther = false;
    DateTime timeAfterDate, dateAfterTime;
    // The click that enables the pickers is a step of its own; the next one finds them enabled.
    driver.then([&](HWND dialog) { SendDlgItemMessageW(dialog, printDateOther, BM_CLICK, 0, 0); });
    driver.then([&](HWND dialog) {
        enabledOnOther = isEnabled(dialog, printDateDatePicker) && isEnabled(dialog, printDateTimePicker);
        // Times are seconds since midnight: 13:05:07 is 46800 + 300 + 7 = 47107. The day given
        // here is replaced by the next pick.
        pick(dialog, printDateTimePicker, {dateToDayNumber(2000, 1, 1), 13 * 3600 + 5 * 60 + 7});
        pick(dialog, printDateDatePicker, {leapDay, 13 * 3600 + 5 * 60 + 7});
        // The time picker was not touched by the last pick, yet it must now hold the leap day
        // along with its own 13:05:07. The reading of the date picker below checks the other
        // direction, with 8 * 3600 = 28800 for eight o'clock.
        timeAfterDate = pickerValue(dialog, printDateTimePicker);
        pick(dialog, printDateTimePicker, {leapDay, 8 * 3600});
        dateAfterTime = pickerValue(dialog, printDateDatePicker);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    ASSERT_EQ(driver.stepsRun(), 2u);
    EXPECT_TRUE(enabledOnOther);
    EXPECT_EQ(timeAfterDate, (DateTime{leapDay, 13 * 3600 + 5 * 60 + 7}));
    EXPECT_EQ(dateAfterTime, (DateTime{leapDay, 8 * 3600}));
    EXPECT_EQ(report.document->getPrintDate(), leapDay);
    EXPECT_EQ(report.document->getPrintTime(), 8 * 3600);
    EXPECT_TRUE(report.document->isPrintDateTimeSetByUser());
    // The date and the time are two values of the document, but one OK must make a single step of
    // them.
    EXPECT_EQ(report.document->history().getUndoNames(), std::vector<std::wstring>{L"Set Report Date"});

    test::TempFolder folder;
    const std::wstring file = folder.file(L"fixed.rpt");
    ASSERT_OK(report.document->saveDocument(file, SaveKind::copy));
    // Reading the copy into a new document shows that the day, the time and the mark of a user's
    // choice are all in the file.
    RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(file));
    EXPECT_EQ(reopened->getPrintDate(), leapDay);
    EXPECT_EQ(reopened->getPrintTime(), 8 * 3600);
    EXPECT_TRUE(reopened->isPrintDateTimeSetByUser());

    ASSERT_OK(report.document->history().undo());
    // With no fixed moment, the document gives -1 for both the date and the time.
    EXPECT_EQ(report.document->getPrintDate(), -1);
    EXPECT_EQ(report.document->getPrintTime(), -1);
    EXPECT_FALSE(report.document->isPrintDateTimeSetByUser());
}

TEST_F(PrintDate, AFixedMomentShowsAsItIsAndGoingBackToTodayIsAChange)
{
    // Set on the document directly and not by a command, so the history stays empty and the
    // dialog's step is the only one found later. The time of 3600 seconds is one o'clock in the
    // morning.
    report.document->setPrintDate(leapDay, true);
    report.document->setPrintTime(3600, true);
    bool otherChosen = false;
    DateTime shown;
    SYSTEMTIME range[2]{};
    DWORD limits = 0;
    driver.then([&](HWND dialog) {
        otherChosen = IsDlgButtonChecked(dialog, printDateOther) == BST_CHECKED;
        shown = pickerValue(dialog, printDateTimePicker);
        limits = static_cast<DWORD>(
            SendDlgItemMessageW(dialog, printDateDatePicker, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)));
        // Clicked after the values have been read, since choosing today may change what the
        // pickers show.
        SendDlgItemMessageW(dialog, printDateToday, BM_CLICK, 0, 0);
    });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_TRUE(otherChosen);
    EXPECT_EQ(shown, (DateTime{leapDay, 3600}));
    // The result tells which ends of the range are set. Unless both are, the entries checked below
    // mean nothing, so the test stops here.
    ASSERT_EQ(limits, DWORD{GDTR_MIN | GDTR_MAX});
    EXPECT_EQ(fromSystemTime(range[0]), (DateTime{dateToDayNumber(1753, 1, 1), 0})) << "nothing before 1753";
    // Only the day of the upper end is compared; its time of day is left open.
    EXPECT_EQ(fromSystemTime(range[1]).day, dateToDayNumber(9999, 12, 31));
    EXPECT_FALSE(report.document->isPrintDateTimeSetByUser());
    EXPECT_EQ(report.document->history().getUndoNames(), std::vector<std::wstring>{L"Set Report Date"});
    ASSERT_OK(report.document->history().undo());
    // The undo must bring back the moment that the test fixed, with its mark as the user's choice,
    // and not just any date.
    EXPECT_EQ(report.document->getPrintDate(), leapDay);
    EXPECT_TRUE(report.document->isPrintDateTimeSetByUser());
}

} // namespace
} // namespace zentyr::ui
