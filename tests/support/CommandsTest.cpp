/*
 * Runs small commands, singly and in groups, through a CommandHistory and checks which steps are
 * called, in what order, and what the history keeps afterwards. Each command adds two characters
 * per step to one shared string and can be told to fail at a given step, so an expected string
 * such as "pAeA" spells out a whole run. The fixture owns the string and the history; the tests
 * build commands with its helpers, hand them over and compare the log, clearing it where earlier
 * steps would blur the result.
 */
#include "support/commands/CSCommandGroup.h"
#include "support/commands/CommandHistory.h"
#include "support/errors/ErrorMessages.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"

namespace zentyr {
namespace {

using Names = std::vector<std::wstring>;

/// Logs each step as its letter (prepare, execute, undo, redo) and the command's name.
class LoggingCommand : public CSCommand
{
public:
    LoggingCommand(std::string& log, char name, char failingStep, bool undoable)
        : CSCommand(nullptr), m_log(log), m_name(name), m_failingStep(failingStep), m_undoable(undoable)
    {}

    std::wstring getName() const override { return std::wstring(1, m_name); }
    bool canUndo() const override { return m_undoable; }
    Status prepare() override { return step('p'); }
    Status execute() override { return step('e'); }
    Status undo() override { return step('u'); }
    Status redo() override { return step('r'); }

private:
    Status step(char letter)
    {
        m_log += {letter, m_name};
        // The step is logged before its result is chosen, so a failing step shows in the log too.
        // A failing step of 0 matches none of the four letters.
        return letter == m_failingStep ? FileError::diskFull : Status::ok;
    }

    std::string& m_log;
    char m_name;
    char m_failingStep;
    bool m_undoable;
};

class Commands : public testing::Test
{
protected:
    std::unique_ptr<CSCommand> command(char name, char failingStep = 0, bool undoable = true)
    {
        return std::make_unique<LoggingCommand>(log, name, failingStep, undoable);
    }

    template <typename Group, typename... Children>
    std::unique_ptr<Group> group(Children... children)
    {
        auto result = std::make_unique<Group>(nullptr);
        (result->add(std::move(children)), ...);
        return result;
    }

    template <typename Group>
    std::string stepsOf()
    {
        EXPECT_OK(history.doCommand(group<Group>(command('A'), command('B'))));
        EXPECT_OK(history.undo());
        EXPECT_OK(history.redo());
        // Empties the log for the next group. The history is not cleared, so each undo has to pick
        // the newest group.
        return std::exchange(log, "");
    }

    // Commands kept by the history refer to this string, so it is declared before the history and
    // destroyed after it.
    std::string log;
    CommandHistory history;
};

TEST_F(Commands, GroupsDifferInTheOrderOfTheirSteps)
{
    EXPECT_EQ(stepsOf<CSCommandGroup>(), "pApBeAeBuAuBrArB");
    EXPECT_EQ(stepsOf<CSReverseUndoGroup>(), "pApBeAeBuBuArArB");
    EXPECT_EQ(stepsOf<CSDeferredPrepareGroup>(), "pAeApBeBuBuArArB");
    EXPECT_EQ(history.getUndoName(), L"Command");
}

TEST_F(Commands, AFailedOneStopsItsGroupUndoesWhatItDidAndStaysOutOfTheHistory)
{
    // C may have done part of its work when its execution fails, so it is undone as well, before B
    // and A. The undo and redo that follow find nothing to do, succeed and log nothing.
    EXPECT_EQ(history.doCommand(group<CSDeferredPrepareGroup>(command('A'), command('B'), command('C', 'e'))),
              FileError::diskFull);
    EXPECT_OK(history.undo());
    EXPECT_OK(history.redo());
    EXPECT_EQ(log, "pAeApBeBpCeCuBuA");
}

TEST_F(Commands, AGroupTakesBackWhatItsChildrenDidInTheStepThatFailed)
{
    // A child that fails to prepare in a deferred group has changed nothing, and is not undone.
    EXPECT_EQ(history.doCommand(group<CSDeferredPrepareGroup>(command('A'), command('B', 'p'))), FileError::diskFull);
    EXPECT_EQ(std::exchange(log, ""), "pAeApBuA");

    ASSERT_OK(history.doCommand(group<CSCommandGroup>(command('A'), command('B', 'u'), command('C', 'r'))));
    log.clear();
    // B's undo fails, so A, already undone, is redone. B itself is not, and C is not reached.
    EXPECT_EQ(history.undo(), FileError::diskFull);
    EXPECT_EQ(std::exchange(log, ""), "uAuBrA");

    ASSERT_OK(history.doCommand(group<CSReverseUndoGroup>(command('A', 'u'), command('B'), command('C', 'r'))));
    log.clear();
    EXPECT_EQ(history.undo(), FileError::diskFull);
    EXPECT_EQ(std::exchange(log, ""), "uCuBuArBrC");

    ASSERT_OK(history.doCommand(group<CSReverseUndoGroup>(command('A'), command('B'), command('C', 'r'))));
    ASSERT_OK(history.undo());
    log.clear();
    // Unlike a failed execution, a failed redo is not undone itself: after rC come only uB and uA.
    EXPECT_EQ(history.redo(), FileError::diskFull);
    EXPECT_EQ(log, "rArBrCuBuA");
}

TEST_F(Commands, ANewOneDiscardsWhatCouldBeRedone)
{
    for (char name : {'A', 'B', 'C'})
        ASSERT_OK(history.doCommand(command(name)));
    ASSERT_OK(history.undo());
    ASSERT_OK(history.undo());
    // Both lists start with the command nearest to the present: B would be redone first, and below
    // D would be undone first.
    EXPECT_EQ(history.getRedoNames(), (Names{L"B", L"C"}));

    ASSERT_OK(history.doCommand(command('D')));
    EXPECT_EQ(history.getUndoNames(), (Names{L"D", L"A"}));
    EXPECT_EQ(history.getRedoName(), std::nullopt);
}

TEST_F(Commands, TheHistoryHoldsMoreThanSixteenBitsCanCount)
{
    // A 16-bit count would wrap at 65,536 and show 4,464 commands here. The last one is named Z to
    // prove that the newest is undone.
    constexpr std::size_t count = 70'000;
    for (std::size_t done = 0; done < count; ++done)
        ASSERT_OK(history.doCommand(command(done + 1 < count ? 'A' : 'Z')));
    ASSERT_OK(history.undo());
    EXPECT_EQ(history.getRedoName(), L"Z");
    EXPECT_EQ(history.getUndoNames().size(), count - 1);
}

TEST_F(Commands, AFailedRedoDropsTheTailAndAFailedUndoEverything)
{
    ASSERT_OK(history.doCommand(command('A')));
    ASSERT_OK(history.doCommand(command('B', 'u')));
    ASSERT_OK(history.doCommand(command('C', 'r')));
    ASSERT_OK(history.undo());

    EXPECT_EQ(history.redo(), FileError::diskFull);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.getUndoNames(), (Names{L"B", L"A"}));

    // A could still be undone, but it lies beneath B, whose state is unknown after the failure, so
    // it goes too.
    EXPECT_EQ(history.undo(), FileError::diskFull);
    EXPECT_FALSE(history.canUndo() || history.canRedo());
}

TEST_F(Commands, OneThatCannotBeUndoneIsConfirmedAndEmptiesTheHistory)
{
    ScriptedUser user;
    user.willPress(IDNO);
    user.willPress(IDYES);
    ASSERT_OK(history.doCommandConfirmed(command('A')));
    // B gets the answer No: it is not even prepared, the call still succeeds, and A stays
    // undoable. A itself raised no question.
    ASSERT_OK(history.doCommandConfirmed(command('B', 0, false)));
    EXPECT_TRUE(history.canUndo());

    // One child that cannot be undone makes its whole group so.
    ASSERT_OK(history.doCommandConfirmed(group<CSCommandGroup>(command('C', 0, false))));
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(log, "pAeApCeC");
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].caption, L"Confirm Command");
}

TEST_F(Commands, RunningOutOfMemoryInAnUndoIsAFailureLikeAnyOther)
{
    struct Greedy final : LoggingCommand
    {
        using LoggingCommand::LoggingCommand;
        Status undo() override { throw std::bad_alloc(); }
    };
    ASSERT_OK(history.doCommand(command('A')));
    ASSERT_OK(history.doCommand(std::make_unique<Greedy>(log, 'B', 0, true)));
    // The exception thrown by the command comes back as a status, and A is dropped along with B.
    EXPECT_EQ(history.undo(), Status::memoryFull);
    EXPECT_FALSE(history.canUndo());
}

} // namespace
} // namespace zentyr
