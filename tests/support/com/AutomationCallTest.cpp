/*
 * Checks how the outcome of an automation call reaches a COM host, and how a foreign result comes
 * back as a status. Bodies run through automationCall, which turns what they return or throw into
 * an HRESULT and leaves a description in the error info; the tests then take that info and compare
 * both. Because errors reported earlier can become the cause of later ones, several tests fix
 * which errors belong to a call and which do not. The last tests cover the undo history after an
 * automation change and the question asked before a deletion.
 */
#include "framework/ErrorInfo.h"
#include "support/com/AutomationCall.h"
#include "support/com/AutomationChange.h"
#include "support/com/ComErrors.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"

#include <thread>

namespace zentyr {
namespace {

HRESULT callWith(const std::function<AutomationResult()>& body)
{
    // Error info left by an earlier call would otherwise pass for the result of this one.
    clearErrorInfo();
    return automationCall(IID_IStream, body);
}

TEST(AutomationCall, AHostIsToldTheDeepestCauseThatHasAMessage)
{
    const HRESULT result = callWith([] {
        const Status silent = reportError(FileError::unspecified);
        return reportError(FileError::generic, reportError(FileError::fileNotFound, silent, L"C:\\a.rpt"));
    });
    // The low word 0x3AC3 is 15043, which is 512 above 14531, the number expected for fileNotFound
    // further down. The outer generic error and the silent innermost one are both passed over.
    EXPECT_EQ(result, HRESULT(0x80043AC3));
    const ErrorInfo error = takeErrorInfo().value();
    EXPECT_EQ(error.description, L"File not found.\nDetails: C:\\a.rpt");
    EXPECT_EQ(error.source, L"Zentyr Reports Designer Component");
    EXPECT_EQ(error.interfaceId, IID_IStream);

    EXPECT_EQ(callWith([] { return reportError(ArchiveError::badClass, ArchiveError::badIndex); }),
              automationErrorCode(14663));
    // Where no error of the chain has a message, the host is still told that much, and the deepest code.
    EXPECT_EQ(takeErrorInfo().value().description, L"The request could not be completed (error 14662).");
}

TEST(AutomationCall, AFailureOfAFixedResultIsDescribedByItsCause)
{
    clearErrorInfo();
    const Status cause = reportError(FileError::generic, reportError(FileError::diskFull));
    EXPECT_EQ(comErrorWithResult(IID_IStream, E_FAIL, cause), E_FAIL);
    const ErrorInfo error = takeErrorInfo().value();
    EXPECT_EQ(error.description, L"Disk full.");
    EXPECT_EQ(error.interfaceId, IID_IStream);

    // Running out of memory while the rows are read is a failure of the rows, as any other.
    EXPECT_EQ(comErrorWithResult(IID_IStream, E_FAIL, reportError(Status::memoryFull)), E_FAIL);
    EXPECT_EQ(takeErrorInfo().value().description, L"Memory full.");
    // The fixed result gives way here: E_FAIL goes in and E_NOTIMPL comes out, while a full memory
    // above leaves E_FAIL in place.
    EXPECT_EQ(comErrorWithResult(IID_IStream, E_FAIL, Status::notImplemented), E_NOTIMPL);
}

TEST(AutomationCall, AnEarlierCallsErrorIsNotTheCauseOfALaterOne)
{
    callWith([] { return reportError(FileError::fileNotFound); });
    EXPECT_EQ(callWith([] { return FileError::diskFull; }), automationErrorCode(14542));

    // A handler that calls back must not cost the call in progress its cause.
    const HRESULT outer = callWith([] {
        // Although this status is ignored, it was reported within the outer call, so it counts as
        // the cause of the diskFull returned below: the result is 14531, not 14542. The inner call
        // in between must not wipe it out.
        ignoreStatus(reportError(FileError::fileNotFound));
        callWith([] { return S_OK; });
        return FileError::diskFull;
    });
    EXPECT_EQ(outer, automationErrorCode(14531));
}

TEST(AutomationCall, EveryKindOfOutcomeHasItsResult)
{
    // The body that throws spells out its return type: without a return statement the lambda would
    // return void and could not become an AutomationResult.
    const struct
    {
        std::function<AutomationResult()> body;
        HRESULT result;
        bool hasErrorInfo;
    } cases[] = {
        {[] { return Status::ok; }, S_OK, false},
        {[] { return E_ACCESSDENIED; }, E_ACCESSDENIED, false},
        {[] { return Status::memoryFull; }, E_OUTOFMEMORY, false},
        {[] { return Status::notImplemented; }, E_NOTIMPL, false},
        {[]() -> Status { throw std::bad_alloc(); }, E_OUTOFMEMORY, false},
        {[] { return CommonText::userCancelled; }, HRESULT(0x80043B05), true},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(callWith(each.body), each.result);
        EXPECT_EQ(takeErrorInfo().has_value(), each.hasErrorInfo) << each.result;
    }
}

TEST(AutomationCall, CallsOfDifferentThreadsDoNotOverlap)
{
    constexpr int callsEach = 500;
    int total = 0;
    const auto count = [&] {
        for (int i = 0; i < callsEach; ++i) {
            automationCall(IID_NULL, [&] {
                // The total is a plain int without a lock of its own. It is read, an inner call
                // yields to the other thread, and only then is it written back, so a second thread
                // let in meanwhile would lose counts and the sum would fall short of 1000. The
                // inner call also shows that a thread may enter again without blocking itself, and
                // that leaving the inner call does not open the outer one.
                const int seen = total;
                automationCall(IID_NULL, [] { std::this_thread::yield(); });
                total = seen + 1;
            });
        }
    };
    std::thread other(count);
    count();
    other.join();
    EXPECT_EQ(total, 2 * callsEach);
}

TEST(ForeignErrors, ResultsBecomeStatusesWithTheServersDescription)
{
    // The whole value decides, not just the low word: 0x8004702A and 0x8002702A differ only in
    // their facility, yet give 31937 and 31946.
    const std::pair<std::uint32_t, int> cases[] = {{0x8004700D, 0},     {0x80004005, 31937}, {0x8004702A, 31937},
                                                   {0x8002702A, 31946}, {0x8004704B, 31944}, {0x8000FFFF, 14596}};
    for (const auto& [result, status] : cases)
        EXPECT_EQ(statusFromHResult(HRESULT(result)), Status(status));

    // The source follows the description in brackets, and an empty source leaves the brackets out.
    for (const auto& [source, details] : {std::pair{L"y", L"x (y)"}, {L"", L"x"}}) {
        setErrorInfo({IID_NULL, L"x", source});
        EXPECT_EQ(statusFromHResult(E_ABORT), ForeignError::aborted);
        EXPECT_EQ(getCurrentError()->insertText(), details);
        EXPECT_FALSE(getCurrentError()->cause());
    }
}

TEST(AutomationChange, EmptiesTheHistory)
{
    struct Edit : CSCommand
    {
        Edit() : CSCommand(nullptr) {}
        // With a command that can be undone in it, the history can only answer no below if it was
        // emptied.
        bool canUndo() const override { return true; }
        Status execute() override { return Status::ok; }
    };
    CommandHistory history;
    ASSERT_OK(history.doCommand(std::make_unique<Edit>()));
    EXPECT_EQ(recordAutomationChange(history, nullptr, IID_NULL), S_OK);
    EXPECT_FALSE(history.canUndo());
}

TEST(AutomationChange, OnlyYesAllowsADeletion)
{
    ScriptedUser user;
    user.willPress(IDYES);
    EXPECT_FALSE(confirmDeleteByName(L"Total"));
    EXPECT_TRUE(confirmDeleteByName(L"Total"));
    EXPECT_EQ(user.messages.at(0).text, L"Are you sure you want to delete 'Total'?");
}

} // namespace
} // namespace zentyr
