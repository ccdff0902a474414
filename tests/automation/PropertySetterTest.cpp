// The setter protocol takes its steps in the order that each row asks for, and stops where it must.

#include "automation/AutomationMessages.h"
#include "automation/proxies/EditableProxy.h"
#include "support/com/ComErrors.h"
#include "support/commands/CSCommand.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr {
namespace {

/// Stays in the history, so that an automation change shows by emptying it.
class UndoableCommand final : public CSCommand
{
public:
    explicit UndoableCommand(CSDoc* document) : CSCommand(document) {}
    bool canUndo() const override { return true; }
    Status execute() override { return Status::ok; }
};

// Turns one run of the setter protocol into a line of text that a test can compare. The callbacks
// write their own names, while the changes that runSetter makes to the document itself are noticed
// by looking at the document each time a step is noted.
class PropertySetter : public testing::Test
{
protected:
    // Both changes under test need a starting point from which they can be seen: a history that
    // can be undone, and no modified mark. The mark is cleared last, so that nothing the command
    // did to it is counted.
    void SetUp() override
    {
        ASSERT_OK(report.document->doCommand(std::make_unique<UndoableCommand>(report.document.get())));
        report.document->setModified(false);
    }

    /// The steps, and where the history entry and the modified mark came among them.
    std::string run(const SetterRule& rule, EditState state, bool allowed = true, bool unchanged = false,
                    HRESULT* result = nullptr)
    {
        // Only the text starts anew. The flags historyEmptied and modified carry over from one run
        // to the next, so a caller that expects those words again must reset the flags and the
        // document.
        log.clear();
        SetterContext context{.target = this, .state = state, .document = report.document.get()};
        context.allowsEdit = [&](DISPID) {
            note("gate");
            return allowed;
        };
        // Each callback notes its name before it gives its answer, so a step that stops the
        // protocol is still in the log.
        const SetterSteps steps{
            .validate = [&]() -> AutomationResult { return note("validate"), S_OK; },
            .isUnchanged = [&] { return note("unchanged"), unchanged; },
            .apply = [&]() -> AutomationResult { return note("apply"), S_OK; },
            .announce = [&] { note("announce"); },
        };
        const HRESULT answer = runSetter(rule, context, steps).toHResult(IID_NULL);
        // Looks at the document once more after the last callback. Without it, a mark set after
        // announce, as in the row of positionRule, would be missed.
        note("");
        if (result)
            *result = answer;
        return log;
    }

    // A change of the document is written ahead of the step that discovers it, so "history apply"
    // means that the history was emptied after the step before and before apply. When both changes
    // fall between two steps, history is written first whatever their real order was.
    void note(const char* step)
    {
        if (!historyEmptied && !report.document->history().canUndo()) {
            historyEmptied = true;
            log += "history ";
        }
        if (!modified && report.document->isModified()) {
            modified = true;
            log += "modified ";
        }
        if (*step)
            log += std::string(step) + " ";
    }

    test::TestReport report;
    std::string log;
    bool historyEmptied = false;
    bool modified = false;
};

// The sinks are asked before anything else, even before the permission is tested, and the history
// is emptied before the value changes.
constexpr SetterRule positionRule{102, EditPermission::designOrFormatting, EditGate::atEntry,
                                  HistoryEntry::beforeChange};
// The sinks are asked only once the permission is settled. While formatting, the change is applied
// but leaves neither a history entry nor a mark, and is not announced.
constexpr SetterRule sectionOptionRule{114, EditPermission::designOrFormatting, EditGate::afterChecks,
                                       HistoryEntry::afterChange, WhileFormatting::unrecorded};
// While formatting, this one still empties the history after the change, but sets no mark and
// announces nothing.
constexpr SetterRule objectFormatRule{115, EditPermission::designOrFormatting, EditGate::atEntry,
                                      HistoryEntry::afterChange, WhileFormatting::historyOnly};
// Allowed in design only and never asks the sinks. The modified mark is set before the
// announcement, where the other rows set it after.
constexpr SetterRule topNRule{0x175,
                              EditPermission::design,
                              EditGate::none,
                              HistoryEntry::afterChange,
                              WhileFormatting::recorded,
                              ModifiedMark::beforeViews};

TEST_F(PropertySetter, TakesTheStepsInTheOrderOfItsRow)
{
    const struct
    {
        const SetterRule& rule;
        EditState state;
        std::string steps;
    } cases[] = {
        {positionRule, EditState::design, "gate validate unchanged history apply announce modified "},
        {positionRule, EditState::formatting, "gate validate unchanged history apply announce modified "},
        {sectionOptionRule, EditState::design, "gate validate unchanged apply history announce modified "},
        {sectionOptionRule, EditState::formatting, "gate validate unchanged apply "},
        {objectFormatRule, EditState::formatting, "gate validate unchanged apply history "},
        {topNRule, EditState::design, "validate unchanged apply history modified announce "},
    };
    for (const auto& each : cases) {
        // The row before has emptied the history and marked the document, so both the document and
        // the flags go back to their start. Otherwise only the first row would show "history" and
        // "modified".
        SetUp();
        historyEmptied = modified = false;
        HRESULT result = E_FAIL;
        EXPECT_EQ(run(each.rule, each.state, true, false, &result), each.steps) << each.rule.member;
        EXPECT_EQ(result, S_OK);
    }
}

TEST_F(PropertySetter, StopsAtTheFirstStepThatSaysSo)
{
    HRESULT result = S_OK;
    // A gate at entry is asked even though the locked state then refuses the edit, so the log
    // holds "gate" and the result is still a failure.
    EXPECT_EQ(run(positionRule, EditState::locked, true, false, &result), "gate ");
    EXPECT_EQ(result, E_ACCESSDENIED);
    // After the checks, the sinks are not asked about an edit that is not allowed anyway.
    EXPECT_EQ(run(sectionOptionRule, EditState::locked, true, false, &result), "");
    EXPECT_EQ(result, E_ACCESSDENIED);
    EXPECT_EQ(run(topNRule, EditState::formatting, true, false, &result), "");
    EXPECT_EQ(result, E_ACCESSDENIED);

    // A refusal by a sink, and a value that is there already, change nothing and are no failure.
    EXPECT_EQ(run(positionRule, EditState::design, false, false, &result), "gate ");
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(run(sectionOptionRule, EditState::design, true, true, &result), "gate validate unchanged ");
    EXPECT_EQ(result, S_OK);
    // The flags were not reset between the runs, so these two checks cover all five runs above.
    EXPECT_FALSE(historyEmptied);
    EXPECT_FALSE(modified);
}

TEST_F(PropertySetter, AnswersForAMissingTargetAndAFailedValidation)
{
    // There is no target here, and the answer is E_POINTER although apply itself would succeed.
    SetterContext context{.document = report.document.get()};
    SetterSteps steps{.apply = [] { return AutomationResult(S_OK); }};
    EXPECT_EQ(runSetter(positionRule, context, steps).toHResult(IID_NULL), E_POINTER);

    context.target = this;
    steps.validate = [] { return AutomationResult(AutomationText::invalidLineStyle); };
    EXPECT_EQ(runSetter(positionRule, context, steps).toHResult(IID_NULL), automationErrorCode(30478));
    // This rule empties the history before the change, but validation comes earlier still, so a
    // refused value costs the user no undo step.
    EXPECT_TRUE(report.document->history().canUndo());
    EXPECT_FALSE(report.document->isModified());

    steps.validate = {};
    steps.apply = [] { return AutomationResult(Status::notImplemented); };
    EXPECT_EQ(runSetter(positionRule, context, steps).toHResult(IID_NULL), E_NOTIMPL);
    // A failing apply must not mark the document. The history is no guide here, as this rule
    // empties it before apply runs.
    EXPECT_FALSE(report.document->isModified());
}

} // namespace
} // namespace zentyr
