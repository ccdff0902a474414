// A command group whose child fails part-way takes back what its earlier children did, so that the report saves as it
// did before the step that failed.
#include "designer/commands/objects/RDChangeAdornmentCommand.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "support/commands/CSCommandGroup.h"
#include "support/errors/ErrorMessages.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

enum class FailingStep { none, execute, undo, redo };

/// Changes nothing, and fails at the step it is given.
class FailingCommand final : public CSCommand
{
public:
    explicit FailingCommand(FailingStep failing) : CSCommand(nullptr), m_failing(failing) {}

    bool canUndo() const override { return true; }
    Status execute() override { return at(FailingStep::execute); }
    Status undo() override { return at(FailingStep::undo); }
    Status redo() override { return at(FailingStep::redo); }

private:
    Status at(FailingStep step) const { return step == m_failing ? FileError::diskFull : Status::ok; }

    FailingStep m_failing;
};

class GroupFailure : public CommandFixture
{
protected:
    /// A border change of one object, a move of another to another section, then the failing child, in a group of
    /// the given kind.
    template <typename Group>
    std::unique_ptr<Group> makeGroup(RDReportObject& framed, RDReportObject& moved, FailingStep failing)
    {
        auto group = std::make_unique<Group>(&document);
        BorderValues values = framed.getAdornment().getValues();
        values.dropShadow = true;
        group->add(std::make_unique<RDChangeAdornmentCommand>(document, framed, values));
        group->add(std::make_unique<RDMoveObjectCommand>(document, moved,
                                                         MoveRequest{.section = &reportFooter, .to = {2000, 40}}));
        group->add(std::make_unique<FailingCommand>(failing));
        return group;
    }

    template <typename Group>
    void checkEveryStep()
    {
        for (const FailingStep failing : {FailingStep::execute, FailingStep::undo, FailingStep::redo}) {
            SCOPED_TRACE(static_cast<int>(failing));
            // Inside their sections, as the designer leaves objects.
            RDTextObject& framed = placeText(pageHeader, L"Title", {400, 0, 1840, 200});
            RDTextObject& moved = placeText(detail, L"Total", {400, 0, 1840, 200});
            const std::vector<std::byte> before = saved();
            const Status done = document.doCommand(makeGroup<Group>(framed, moved, failing));
            if (failing == FailingStep::execute) {
                EXPECT_EQ(done, FileError::diskFull);
                EXPECT_TRUE(saved() == before) << difference(saved(), before);
                continue;
            }
            ASSERT_OK(done);
            const std::vector<std::byte> after = saved();
            ASSERT_NE(after, before);
            if (failing == FailingStep::undo) {
                EXPECT_EQ(history().undo(), FileError::diskFull);
                EXPECT_TRUE(saved() == after) << "a failed undo " << difference(saved(), after);
                continue;
            }
            ASSERT_OK(history().undo());
            ASSERT_TRUE(saved() == before);
            EXPECT_EQ(history().redo(), FileError::diskFull);
            EXPECT_TRUE(saved() == before) << "a failed redo " << difference(saved(), before);
        }
    }
};

TEST_F(GroupFailure, AGroupThatFailsPartWayLeavesTheReportAsItWasAtEveryStep)
{
    checkEveryStep<CSCommandGroup>();
}

TEST_F(GroupFailure, AReverseUndoGroupThatFailsPartWayLeavesTheReportAsItWas)
{
    checkEveryStep<CSReverseUndoGroup>();
}

TEST_F(GroupFailure, ADeferredPrepareGroupThatFailsPartWayLeavesTheReportAsItWas)
{
    checkEveryStep<CSDeferredPrepareGroup>();
}

} // namespace
} // namespace zentyr::test
