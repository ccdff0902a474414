/*
 * Checks the commands that change settings of the report as a whole: sorting, margins, print date
 * and time, report kind and layout, and the two that leave nothing to undo, the report expert and
 * the history barrier. Most tests set a starting state directly on the report or document, perform
 * a command over it, and then use the history to see that the starting state returns.
 * performAndCheck leaves its command done, so a following undo() goes back to the state before it.
 * Hints in report.hints add up across do, undo and redo until a test clears them.
 */
#include "designer/commands/report/ReportOptionCommands.h"
#include "designer/commands/groups/SummaryInsertCommands.h"
#include "fields/RDFieldManager.h"
#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "tests/designer/commands/CommandFixture.h"
#include "tests/harness/ScriptedUser.h"

#include <algorithm>

namespace zentyr::test {
namespace {

// Sort lists are compared through describe(), by formula form and direction, so the tests do not
// depend on which RDSortField objects the report holds after an undo.
class ReportOptionCommands : public CommandFixture
{
protected:
    /// The fields and directions of a list, in order.
    static std::vector<std::pair<std::wstring, SortDirection>> describe(const RDReportDefinition::SortFields& list)
    {
        std::vector<std::pair<std::wstring, SortDirection>> entries;
        for (const auto& sortField : list)
            entries.emplace_back(sortField->getField()->getFormulaForm(), sortField->getDirection());
        return entries;
    }

    long countHints(ViewHint hint) const { return std::ranges::count(report.hints, hint); }
};

TEST_F(ReportOptionCommands, EachIsNamedAsTheUndoListShowsIt)
{
    // An array cannot have zero elements in C++, so it holds one null pointer that the empty span
    // below never reaches.
    const RDSortField* none[] = {nullptr};
    const struct
    {
        std::unique_ptr<CSCommand> command;
        const wchar_t* name;
    } rows[] = {
        {std::make_unique<RDSetPageMarginsCommand>(document, PageMargins{}, false), L"Set Page Margins"},
        {std::make_unique<RDSetReportDateCommand>(document, -1, -1, false), L"Set Report Date"},
        {std::make_unique<RDSortRecordsCommand>(document, std::span(none, 0), SortListKind::records), L"Sort Records"},
        {std::make_unique<RDSetReportKindCommand>(document, ReportKind::mailingLabel), L"Command"},
        {std::make_unique<RDSetReportSettingsCommand>(document, RDReportKindLayout{}), L"Command"},
    };
    // The commands are built but not performed here: their names and canUndo() must be right
    // before any execute. Report kind and report settings share the plain name "Command".
    for (const auto& row : rows) {
        EXPECT_EQ(row.command->getName(), row.name);
        EXPECT_TRUE(row.command->canUndo());
    }
}

TEST_F(ReportOptionCommands, SortFieldsOfEitherListAreReplacedAndComeBackInTheirOrder)
{
    for (const SortListKind kind : {SortListKind::records, SortListKind::groups}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The return type is written out because a lambda would otherwise return the list by
        // value. The list is fetched anew at each call, for the kind of this pass.
        const auto list = [&]() -> const RDReportDefinition::SortFields& {
            return kind == SortListKind::records ? report->recordSortFields() : report->groupSortFields();
        };
        // Sets the list directly on the report, outside the history, so it can prepare and clean
        // up around the commands without adding undo steps.
        const auto replace = [&](std::span<const RDSortField* const> fields) {
            kind == SortListKind::records ? report->replaceRecordSortFields(fields)
                                          : report->replaceGroupSortFields(fields);
        };
        RDSortField customer(&report.column(L"Orders.Customer"), SortDirection::descending);
        RDSortField amount(&report.column(L"Orders.Amount"));
        const RDSortField* start[] = {&customer, &amount};
        replace(start);
        const auto before = describe(list());
        ASSERT_EQ(before.size(), 2u);

        // An empty list removes them all; undo brings both back, in their order and directions.
        report.hints.clear();
        performAndCheck(std::make_unique<RDSortRecordsCommand>(document, std::span(start, 0), kind));
        // One hint each for the do, the undo and the redo that performAndCheck goes through.
        EXPECT_EQ(countHints(ViewHint::sorting), 3);
        ASSERT_TRUE(history().undo() == Status::ok);
        EXPECT_EQ(describe(list()), before);

        // A new list in another order, by the same fields.
        RDSortField date(&report.column(L"Orders.Date"), SortDirection::descending);
        // Against the starting list of Customer and Amount, this one drops Customer, moves Amount
        // from second to first and adds Date. The undo thus has to restore a removed entry, an
        // order and a direction together.
        const RDSortField* next[] = {&amount, &date};
        performAndCheck(std::make_unique<RDSortRecordsCommand>(document, next, kind));
        const std::vector<std::pair<std::wstring, SortDirection>> expected{
            {amount.getField()->getFormulaForm(), SortDirection::ascending},
            {date.getField()->getFormulaForm(), SortDirection::descending}};
        EXPECT_EQ(describe(list()), expected);
        ASSERT_TRUE(history().undo() == Status::ok);
        EXPECT_EQ(describe(list()), before);
        // The second pass needs an empty list and an empty history, or the commands of the record
        // sorting would still lie beneath those of the group sorting.
        replace({});
        history().clear();
    }
}

// A column that only the sorting used is saved no more once the sorting goes, as when the list is emptied directly: the
// command that can still be undone does not keep it in the report.
TEST_F(ReportOptionCommands, AColumnLeftOutOfTheSortingIsNotSavedWhileTheCommandIsDone)
{
    // A precondition of the whole test: if something else used the column, it would be saved with
    // or without the sorting, and the final comparison could not succeed.
    ASSERT_FALSE(report.column(L"Orders.Date").isUsedOrHeld());
    const std::vector<std::byte> unsorted = saved();
    {
        // This sort field ends with the block, so the local object can have no part in whether the
        // column still counts as used when the command runs.
        const RDSortField date(&report.column(L"Orders.Date"));
        const RDSortField* start[] = {&date};
        report->replaceRecordSortFields(start);
    }
    // Shows that the sorting does change the saved bytes; without this the equality at the end
    // would prove nothing.
    ASSERT_FALSE(saved() == unsorted);
    const std::vector<std::byte> after = performAndCheck(
        std::make_unique<RDSortRecordsCommand>(document, std::span<const RDSortField* const>{}, SortListKind::records));
    EXPECT_TRUE(after == unsorted) << difference(after, unsorted);
}

// The group's header has lost its only section: its summary, by which the groups are sorted, is still told by the
// group's footer, and the sorting stays on it, through a replacement of the list and its undo.
TEST_F(ReportOptionCommands, TheGroupSortingStaysOnTheSummaryOfAGroupWhoseHeaderHasNoSection)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    // Has to come before the summary is inserted: with no section in the header, the summary can
    // be found through the footer alone.
    report->deleteSection(*group.getArea(true)->getSection(0), true);
    ASSERT_EQ(group.getArea(true)->getSectionCount(), 0u);
    const SummaryInsertion summary{.groupNumber = 1, .summarizedField = &report.column(L"Orders.Amount")};
    ASSERT_OK(document.doCommand(std::make_unique<RDInsertSummaryCommand>(document, summary)));
    const std::vector<RDFieldDefinition*> summaries = report.fields().getSummariesOf(group);
    ASSERT_EQ(summaries.size(), 1u);
    // Asks for the group's summary again at each call instead of comparing with the pointer found
    // earlier, so it holds for whichever definition the report has after an undo. The size is
    // tested first, since front() of an empty list is undefined.
    const auto sortsByTheSummary = [&] {
        const RDReportDefinition::SortFields& sorts = report->groupSortFields();
        return sorts.size() == 1 && sorts.front()->getField() == report.fields().getSummariesOf(group).front();
    };
    {
        const RDSortField bySummary(summaries.front(), SortDirection::descending);
        const RDSortField* list[] = {&bySummary};
        performAndCheck(std::make_unique<RDSortRecordsCommand>(document, list, SortListKind::groups));
    }
    EXPECT_TRUE(sortsByTheSummary());
    const RDSortField byDate(&report.column(L"Orders.Date"));
    const RDSortField* list[] = {&byDate};
    // Replaces the summary by the date, so that for the time the command is done no sort field of
    // the groups names the summary. The undo must find the summary again and not make a second
    // one, hence the count of 1 below.
    performAndCheck(std::make_unique<RDSortRecordsCommand>(document, list, SortListKind::groups));
    ASSERT_OK(history().undo());
    EXPECT_TRUE(sortsByTheSummary());
    EXPECT_EQ(report.fields().getSummariesOf(group).size(), 1u);
}

TEST_F(ReportOptionCommands, MarginsLeftToThePrinterStaySoAfterUndo)
{
    report->setPageMargins(PageMargins{});
    report->setMarginsFollowPrinter(true);
    report.hints.clear();
    // Four different values, so that two sides exchanged by the command would show. The command
    // also turns off marginsFollowPrinter, a separate setting that the undo must restore along
    // with the margins.
    const PageMargins wanted{.left = 720, .right = 360, .top = 1440, .bottom = 180};
    performAndCheck(std::make_unique<RDSetPageMarginsCommand>(document, wanted, false));
    EXPECT_EQ(report->getStoredMargins(), wanted);
    EXPECT_FALSE(report->settings().marginsFollowPrinter);
    ASSERT_TRUE(history().undo() == Status::ok);
    EXPECT_EQ(report->getStoredMargins(), PageMargins{});
    EXPECT_TRUE(report->settings().marginsFollowPrinter);
    // Three from performAndCheck and one from the undo above.
    EXPECT_EQ(countHints(ViewHint::margins), 4);
}

TEST_F(ReportOptionCommands, PrintDateAndTimeAreSetAndPutBackTellingTheViewsEachTime)
{
    // Set by the user: a date that is not goes with the report's saved data when the views are told.
    document.setPrintDate(700000, true);
    document.setPrintTime(3600, true);
    // Cleared before the command and again before its undo, so that isModified() speaks for that
    // one step. The hints are not cleared between steps and therefore run 1, 2, 3.
    document.setModified(false);
    report.hints.clear();
    ASSERT_TRUE(document.doCommand(std::make_unique<RDSetReportDateCommand>(document, 738000, 45000, true)) ==
                Status::ok);
    EXPECT_EQ(document.getPrintDate(), 738000);
    EXPECT_EQ(document.getPrintTime(), 45000);
    EXPECT_TRUE(document.isPrintDateTimeSetByUser());
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(countHints(ViewHint::sections), 1);

    document.setModified(false);
    ASSERT_TRUE(history().undo() == Status::ok);
    EXPECT_EQ(document.getPrintDate(), 700000);
    EXPECT_EQ(document.getPrintTime(), 3600);
    EXPECT_TRUE(document.isPrintDateTimeSetByUser());
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(countHints(ViewHint::sections), 2);

    ASSERT_TRUE(history().redo() == Status::ok);
    EXPECT_EQ(document.getPrintDate(), 738000);
    EXPECT_EQ(countHints(ViewHint::sections), 3);
}

TEST_F(ReportOptionCommands, ReportKindAndLayoutRecordUndoByteForByte)
{
    RDReportKindLayout layout;
    layout.labelName = L"Address";
    layout.labelDescription = L"2 across";
    layout.detailWidth = 3600;
    layout.detailHeight = 1440;
    layout.horizontalGap = 180;
    layout.verticalGap = 90;
    layout.direction = PrintingDirection::acrossThenDown;
    layout.formatsGroupsInColumns = true;
    const RDReportKindLayout old = report->settings().kindLayout;
    performAndCheck(std::make_unique<RDSetReportSettingsCommand>(document, layout));
    EXPECT_EQ(report->settings().kindLayout, layout);
    ASSERT_TRUE(history().undo() == Status::ok);
    EXPECT_EQ(report->settings().kindLayout, old);

    // The layout has been undone by now, so the kind is changed from the report's starting state,
    // columnar.
    performAndCheck(std::make_unique<RDSetReportKindCommand>(document, ReportKind::multiColumn));
    EXPECT_EQ(report->settings().reportKind, ReportKind::multiColumn);
    ASSERT_TRUE(history().undo() == Status::ok);
    EXPECT_EQ(report->settings().reportKind, ReportKind::columnar);
}

TEST_F(ReportOptionCommands, ReportExpertRefusesReportsNotMadeOverACube)
{
    // The history discards a command that ends in "User cancelled.", and keeps what it held.
    ASSERT_TRUE(document.doCommand(std::make_unique<RDSetReportKindCommand>(document, ReportKind::mailingLabel)) ==
                Status::ok);
    const std::vector<std::byte> before = saved();
    EXPECT_EQ(document.doCommand(std::make_unique<RDReportExpertCommand>(document, 0, nullptr)), Status::userCancelled);
    EXPECT_TRUE(saved() == before);
    EXPECT_TRUE(history().canUndo());
    // Built directly and never performed. The two questions are not opposites: the expert answers
    // no to both, while the history barrier answers yes to cannotBeUndone().
    RDReportExpertCommand command(document, 0, nullptr);
    EXPECT_FALSE(command.canUndo());
    EXPECT_FALSE(command.cannotBeUndone());
}

TEST_F(ReportOptionCommands, ReportExpertOfAReportMadeOverACubeAsksAndAnswersAsACancelledExpert)
{
    ASSERT_TRUE(document.doCommand(std::make_unique<RDSetReportKindCommand>(document, ReportKind::mailingLabel)) ==
                Status::ok);
    // Set directly on the report, before the bytes are taken, so this change is part of the state
    // that both runs must leave alone.
    report->settings().dataSourceKind = DataSourceKind::olap;
    const std::vector<std::byte> before = saved();
    // Yes and No end alike, in userCancelled with nothing changed. Each pass has its own
    // ScriptedUser, so exactly one message is expected in each.
    for (const int answer : {IDYES, IDNO}) {
        ScriptedUser user;
        user.willPress(answer);
        EXPECT_EQ(document.doCommand(std::make_unique<RDReportExpertCommand>(document, 0, nullptr)),
                  Status::userCancelled)
            << answer;
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].caption, L"Confirm Command");
        EXPECT_TRUE(user.messages[0].text.starts_with(L"Warning: On completion, the report expert will replace"));
        // The MB_ constants are signed longs; the cast keeps the comparison between unsigned
        // values.
        EXPECT_EQ(user.messages[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
        EXPECT_TRUE(saved() == before);
        // The one name left is that of the report kind command performed first: neither run of the
        // expert has entered the history.
        EXPECT_EQ(history().getUndoNames(), std::vector<std::wstring>{L"Command"});
    }
}

TEST_F(ReportOptionCommands, HistoryBarrierCannotBeUndone)
{
    RDHistoryBarrierCommand barrier(document, 0);
    EXPECT_FALSE(barrier.canUndo());
    EXPECT_TRUE(barrier.cannotBeUndone());
    const std::vector<std::byte> before = saved();
    // Executed directly, without the history, since the point is that the barrier itself succeeds
    // and changes nothing in the saved report.
    EXPECT_TRUE(barrier.execute() == Status::ok);
    EXPECT_TRUE(saved() == before);
}

} // namespace
} // namespace zentyr::test
