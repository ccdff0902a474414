// The Section Expert driven by control id: its list and buttons, the options of the Common, Color and Layout pages
// with the boxes that each line allows, the one "Format Section" command that OK makes, judged by the saved report and
// its undo, and the sheets that change nothing.

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/ReportSettings.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "support/commands/CSCommand.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/formatstyles/PageDriving.h"
#include "ui/section-expert/SectionExpertIds.h"
#include "ui/section-expert/VFormatSectionSheet.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::chooseEntry;
using test::DialogDriver;
using test::setCheck;
using test::shownPage;
using test::tabTexts;

// The one group gives the list seven lines, and the tests choose them by index: 0 is the report
// header, 1 the page header, 2 the group header, 3 the details and 6 the report footer.
struct SectionExpertTest : testing::Test
{
    SectionExpertTest() { report.addGroup(report.column(L"Orders.Customer")); }

    /// Runs the sheet through the steps, opened on the section; the command that its OK gave, or null.
    std::unique_ptr<CSCommand> run(const RDSection* section = nullptr, Status answer = Status::ok)
    {
        // The driver has to be waiting before the sheet opens, because the next call returns only
        // after a step has closed it. Tests therefore queue their steps first, ending with OK or
        // Cancel.
        driver.startOnNextDialog();
        std::unique_ptr<CSCommand> command;
        // With a null section the sheet opens on its first line. EXPECT is used because ASSERT
        // cannot stand in a function that returns a value, so callers check the command
        // themselves.
        EXPECT_EQ(runSectionExpert(*report.document, nullptr, section, command), answer);
        // A sheet that closes early leaves steps unrun, and the test fails here instead of passing
        // on values that were never read.
        EXPECT_EQ(driver.stepsRun(), steps);
        return command;
    }
    // Steps often capture the test's locals by reference, so run() has to be called while those
    // are still in scope.
    void then(DialogDriver::Step step)
    {
        driver.then(std::move(step));
        ++steps;
    }
    static void chooseLine(HWND sheet, int line)
    {
        HWND list = GetDlgItem(sheet, sectionList);
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
        // LB_SETCURSEL does not notify the parent, so the notification is made by hand. It is
        // posted, and handled after the current step returns; what the new line shows must be read
        // in a later step.
        PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(sectionList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
    // Looks for the box on the page now in front, so a step must have turned to the right page
    // before.
    static void setBox(HWND sheet, int id, bool checked) { setCheck(shownPage(sheet), id, checked); }
    static bool isEnabled(HWND sheet, int id) { return IsWindowEnabled(GetDlgItem(shownPage(sheet), id)) != FALSE; }
    static bool isShown(HWND sheet, int id) { return IsWindowVisible(GetDlgItem(shownPage(sheet), id)) != FALSE; }

    // The area and not its section: for an area of one section, the line's page breaks are stored
    // here.
    RDArea& groupHeader() const { return *report.section(AreaPairKind::group).getArea(); }

    ScriptedUser user;
    DialogDriver driver;
    std::size_t steps = 0;
    test::TestReport report;
};

TEST_F(SectionExpertTest, OKFormatsTheSectionAsOneCommandThatUndoesToTheSameBytes)
{
    std::vector<std::wstring> lines, tabsShown;
    int selected = -1;
    then([&](HWND sheet) {
        lines = DialogDriver::lines(sheet, sectionList);
        selected = static_cast<int>(SendDlgItemMessageW(sheet, sectionList, LB_GETCURSEL, 0, 0));
        tabsShown = tabTexts(sheet);
        setBox(sheet, sectionNewPageAfterCheck, true);
        setBox(sheet, sectionKeepTogetherCheck, true);
    });
    then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    // Starts as the opposite of what is expected, so the check fails if the step never sets it.
    bool pickerEnabledBefore = true;
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        // Read before the box is ticked in this same step, to show that the picker depends on the
        // box.
        pickerEnabledBefore = isEnabled(sheet, sectionBackColourList);
        setBox(sheet, sectionBackColourCheck, true);
        static_cast<void>(page);
    });
    // A colour of the colour dialog, none of the sixteen named ones.
    constexpr COLORREF mixed = RGB(0x12, 0x34, 0x56);
    COLORREF faceShown = 0;
    then([&](HWND sheet) {
        // The face is read one step after the tick and before the pick, so it shows the colour
        // that ticking alone gives.
        faceShown = test::shownSwatchColour(shownPage(sheet), sectionBackColourList);
        test::pickColour(shownPage(sheet), sectionBackColourList, mixed);
    });
    then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });

    const std::vector<std::byte> before = report.records();
    std::unique_ptr<CSCommand> command = run(&report.section(AreaPairKind::group));
    // Stops the test before lines[2] is read from a list that is too short.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[2], L"Group Header #1: {Orders.Customer} - A");
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(tabsShown, (std::vector<std::wstring>{L"Common", L"Color"}));
    EXPECT_FALSE(pickerEnabledBefore);
    EXPECT_EQ(faceShown, RGB(0xC0, 0xC0, 0xC0)) << "the picker's face shows the silver that the box gives";
    EXPECT_TRUE(user.messages.empty());
    ASSERT_TRUE(command);
    EXPECT_EQ(command->getName(), L"Format Section");

    ASSERT_EQ(report.document->doCommand(std::move(command)), Status::ok);
    // The two ticks of one line end up in different places: the page break in the area, keeping
    // together in the section.
    EXPECT_TRUE(groupHeader().getOptions().newPageAfter);
    const RDSectionOptions& section = report.section(AreaPairKind::group).getSectionOptions();
    EXPECT_TRUE(section.keepTogether);
    EXPECT_EQ(section.backColour, mixed);
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(report.records(), before);
}

TEST_F(SectionExpertTest, TheLineOfAnAreaOfOneSectionKeepsWhatItDoesNotShow)
{
    // What the line takes from the section hides the area's own value, and the other way round; an edit of the line
    // leaves both as they were.
    RDSection& header = report.section(AreaPairKind::group);
    // For this line, visible and keepTogether are taken from the section, so these values of the
    // area are the hidden ones.
    RDSectionOptions area(groupHeader().getOptions());
    area.visible = false;
    area.keepTogether = true;
    groupHeader().getOptions() = area;
    // The reverse case: the line takes resetPageNumberAfter from the area, so the section's true
    // is not shown.
    RDSectionOptions own(header.getSectionOptions());
    own.resetPageNumberAfter = true;
    header.setSectionOptions(own);

    then([](HWND sheet) { setBox(sheet, sectionNewPageAfterCheck, true); });
    then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = run(&header);
    ASSERT_TRUE(command);
    // Taken after the sheet has closed but before the command is done, so the undo is measured
    // against the prepared options.
    const std::vector<std::byte> before = report.records();
    ASSERT_EQ(report.document->doCommand(std::move(command)), Status::ok);

    const RDSectionOptions& areaAfter = groupHeader().getOptions();
    EXPECT_TRUE(areaAfter.newPageAfter);
    EXPECT_FALSE(areaAfter.visible);
    EXPECT_TRUE(areaAfter.keepTogether);
    EXPECT_TRUE(header.getSectionOptions().resetPageNumberAfter);
    // The ticked break was written to the area alone; a copy in the section would show here.
    EXPECT_FALSE(header.getSectionOptions().newPageAfter);
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(report.records(), before);
}

TEST_F(SectionExpertTest, EachLineOffersWhatItsOptionsAllow)
{
    struct Seen
    {
        bool newPageBefore, newPageAfter, suppressBlank, underlay, multiColumnShown;
    };
    std::vector<Seen> seen;
    const auto look = [&](HWND sheet) {
        seen.push_back({isEnabled(sheet, sectionNewPageBeforeCheck), isEnabled(sheet, sectionNewPageAfterCheck),
                        isEnabled(sheet, sectionSuppressBlankCheck), isEnabled(sheet, sectionUnderlayCheck),
                        isShown(sheet, sectionMultiColumnCheck)});
    };
    then(look); // the report header, the first line
    then([](HWND sheet) { chooseLine(sheet, 6); });
    then(look); // the report footer
    then([](HWND sheet) { chooseLine(sheet, 1); });
    then(look); // the page header
    std::vector<std::wstring> tabsBefore, tabsChecked, tabsCleared;
    then([&](HWND sheet) { chooseLine(sheet, 3); });
    then([&](HWND sheet) {
        look(sheet); // the details
        tabsBefore = tabTexts(sheet);
        setBox(sheet, sectionMultiColumnCheck, true);
    });
    // Ticking the box adds the Layout tab and clearing it takes the tab away, so each result is
    // read in the step after the click.
    then([&](HWND sheet) {
        tabsChecked = tabTexts(sheet);
        setBox(sheet, sectionMultiColumnCheck, false);
    });
    then([&](HWND sheet) {
        tabsCleared = tabTexts(sheet);
        DialogDriver::click(sheet, IDCANCEL);
    });

    const std::vector<std::byte> before = report.records();
    // A cancelled sheet gives no command, and the unchanged bytes below show that the ticks made
    // in it never reached the report.
    EXPECT_FALSE(run(nullptr, Status::userCancelled));
    EXPECT_EQ(report.records(), before);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].newPageBefore) << "the report header";
    EXPECT_TRUE(seen[0].newPageAfter);
    EXPECT_TRUE(seen[1].newPageBefore) << "the report footer";
    EXPECT_FALSE(seen[1].newPageAfter);
    // Joined with "or" under EXPECT_FALSE, so both breaks must be disabled; the next check uses
    // "and" to require both boxes enabled.
    EXPECT_FALSE(seen[2].newPageBefore || seen[2].newPageAfter) << "the page header";
    EXPECT_TRUE(seen[2].suppressBlank && seen[2].underlay);
    EXPECT_FALSE(seen[0].multiColumnShown);
    EXPECT_TRUE(seen[3].multiColumnShown);
    EXPECT_EQ(tabsBefore, (std::vector<std::wstring>{L"Common", L"Color"}));
    EXPECT_EQ(tabsChecked, (std::vector<std::wstring>{L"Common", L"Color", L"Layout"}));
    EXPECT_EQ(tabsCleared, tabsBefore);
}

TEST_F(SectionExpertTest, InsertAndMoveMakeSectionsThatTheCommandMakesAndUndoes)
{
    std::vector<std::wstring> lines;
    bool deleteEnabled = true, moveUpEnabled = false;
    then([](HWND sheet) { DialogDriver::click(sheet, sectionInsertButton); });
    // After the insert the new section's line is the selected one, so the box and the button below
    // act on it.
    then([&](HWND sheet) {
        lines = DialogDriver::lines(sheet, sectionList);
        moveUpEnabled = IsWindowEnabled(GetDlgItem(sheet, sectionMoveUpButton)) != FALSE;
        // Suppressing the new section marks it, so that it can be told from the old one after the
        // move.
        setBox(sheet, sectionSuppressCheck, true);
        DialogDriver::click(sheet, sectionMoveUpButton);
    });
    then([&](HWND sheet) {
        chooseLine(sheet, 2); // the area's line
    });
    then([&](HWND sheet) {
        // Read a step after the line was chosen, when the buttons have been updated for it.
        deleteEnabled = IsWindowEnabled(GetDlgItem(sheet, sectionDeleteButton)) != FALSE;
        DialogDriver::click(sheet, IDOK);
    });

    const std::vector<std::byte> before = report.records();
    std::unique_ptr<CSCommand> command = run(&report.section(AreaPairKind::group));
    // The group header's single line becomes three, one for the area and one for each section: 7 -
    // 1 + 3 = 9.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[3], L"    Group Header #1a: {Orders.Customer} - A");
    EXPECT_EQ(lines[4], L"    Group Header #1b: {Orders.Customer} - A");
    EXPECT_TRUE(moveUpEnabled);
    EXPECT_FALSE(deleteEnabled) << "an area's line";
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->doCommand(std::move(command)), Status::ok);
    ASSERT_EQ(groupHeader().getSectionCount(), 2u);
    // Suppress is stored as visible being false, so the marked section at index 0 proves both the
    // insert and the move.
    EXPECT_FALSE(groupHeader().getSection(0)->getSectionOptions().visible) << "the new section, moved up";
    EXPECT_TRUE(groupHeader().getSection(1)->getSectionOptions().visible);
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(report.records(), before);
}

TEST_F(SectionExpertTest, ALabelReportWithoutADetailSizeCannotBeClosedWithOK)
{
    // Set before the sheet opens, since the report's kind decides what the details' Layout page
    // offers.
    report->settings().reportKind = ReportKind::mailingLabel;
    // Both sizes start above zero, so OK is enabled until the test itself clears the height.
    report->settings().kindLayout = {.detailWidth = 2880, .detailHeight = 1440};
    bool okBefore = false, okAfter = true, formatGroupsShown = true;
    std::wstring unit;
    then([](HWND sheet) { chooseLine(sheet, 3); });
    // Index 2 is the Layout page, which a label report has without the multi-column box being
    // ticked.
    then([&](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 2); });
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        okBefore = IsWindowEnabled(GetDlgItem(sheet, IDOK)) != FALSE;
        formatGroupsShown = isShown(sheet, sectionFormatGroupsCheck);
        unit = DialogDriver::text(page, sectionHeightUnit);
        // Setting the text makes the edit control tell its page of the change, and the effect on
        // OK is read in the next step.
        SetDlgItemTextW(page, sectionHeightEdit, L"0");
    });
    then([&](HWND sheet) {
        okAfter = IsWindowEnabled(GetDlgItem(sheet, IDOK)) != FALSE;
        // With OK disabled the sheet has to be left by Cancel, hence the userCancelled answer
        // expected below.
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_FALSE(run(&report.detail(), Status::userCancelled));
    EXPECT_TRUE(okBefore);
    EXPECT_FALSE(formatGroupsShown);
    EXPECT_EQ(unit, L"in");
    EXPECT_FALSE(okAfter);
}

} // namespace
} // namespace zentyr::ui
