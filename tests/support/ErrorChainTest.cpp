/*
 * Checks how errors are chained per thread, worded, shown and carried across exceptions, and how
 * message templates are filled. Reporting puts a new error at the head of the calling thread's
 * chain, and the tests read that chain back newest first. The chain outlives a single test, so
 * tests that depend on an empty one clear it first or report an error without a cause, which
 * starts a new chain. Generation numbers let code notice a changed chain without walking it.
 */
#include "support/errors/ErrorChain.h"

#include "framework/ErrorInfo.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorExceptions.h"
#include "support/strings/StringTable.h"
#include "tests/harness/ErrorRaisingThread.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"

#include <functional>
#include <thread>

namespace zentyr {
namespace {

using Codes = std::vector<Status>;

Codes currentCodes()
{
    // Walks from the newest error to the oldest cause; an empty chain gives an empty list.
    Codes codes;
    for (CSErrorRef error = getCurrentError(); error; error = error->cause())
        codes.push_back(error->code());
    return codes;
}

TEST(ErrorChain, GrowsOnItsCauseAndStartsAfreshWithoutOne)
{
    // The inner call runs first, so its diskFull is already at the head when the outer call names
    // it as the cause.
    EXPECT_EQ(reportError(FileError::generic, reportError(FileError::diskFull)), FileError::generic);
    EXPECT_EQ(currentCodes(), (Codes{FileError::generic, FileError::diskFull}));

    // badSeek is not the code at the head, so it is added as an error of its own between the new
    // one and the existing chain, which is kept.
    ignoreStatus(reportError(Status::notSupported, FileError::badSeek));
    EXPECT_EQ(currentCodes(),
              (Codes{Status::notSupported, FileError::badSeek, FileError::generic, FileError::diskFull}));
    EXPECT_TRUE(getCurrentError()->sharesCode(CSErrorInfo(FileError::generic)));
    EXPECT_FALSE(getCurrentError()->sharesCode(CSErrorInfo(FileError::badPath)));

    ignoreStatus(reportError(FileError::badPath));
    EXPECT_EQ(currentCodes(), Codes{FileError::badPath});
    // Reporting success clears the chain even though a cause is given.
    EXPECT_OK(reportError(Status::ok, FileError::badPath));
    EXPECT_EQ(currentCodes(), Codes{});
}

TEST(ErrorChain, BelongsToItsThreadAndEndsWithIt)
{
    ignoreStatus(reportError(FileError::badPath));
    // A weak pointer watches the other thread's error without keeping it alive, so it can show
    // that the chain was released when the thread ended.
    std::weak_ptr<const CSErrorInfo> theirs;
    std::thread([&] {
        EXPECT_EQ(getCurrentError(), nullptr);
        theirs = setCurrentErrorCode(FileError::diskFull);
    }).join();
    EXPECT_TRUE(theirs.expired());
    EXPECT_EQ(currentCodes(), Codes{FileError::badPath});
}

TEST(ErrorChain, ItsGenerationMovesWhenTheChainIsReplacedOrClearedAlone)
{
    clearCurrentError();
    std::uint64_t seen = currentErrorGeneration();
    // Each step, and whether it replaces the chain.
    const std::vector<std::pair<std::function<void()>, bool>> steps = {
        {[] { clearCurrentError(); }, false},
        {[] { ignoreStatus(reportError(FileError::badPath)); }, true},
        {[] { ignoreStatus(getCurrentErrorCode()); }, false},
        {[] { ignoreStatus(setCurrentError(getCurrentError())); }, false},
        {[] { setCurrentErrorCode(FileError::badPath); }, false},
        {[] { setCurrentErrorCode(FileError::diskFull); }, true},
        {[] { ignoreStatus(setCurrentError(std::make_shared<const CSErrorInfo>(FileError::diskFull))); }, true},
        {[] { ignoreStatus(setCurrentError(nullptr)); }, true},
        {[] { ignoreStatus(setCurrentError(nullptr)); }, false},
    };
    // Each step is compared with the one before it. Setting the same object or the same code again
    // leaves the number alone, but a new object moves it even when it holds an equal code.
    // Clearing counts only if there was something to clear.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].first();
        const std::uint64_t now = currentErrorGeneration();
        EXPECT_EQ(now != seen, steps[i].second) << "step " << i;
        seen = now;
    }
    // The other thread copies its number out before join() returns, so reading it afterwards is no
    // race.
    std::uint64_t theirs = 0;
    std::thread([&] {
        ignoreStatus(reportError(FileError::generic));
        theirs = currentErrorGeneration();
    }).join();
    EXPECT_NE(theirs, 0u);
    EXPECT_EQ(currentErrorGeneration(), seen);
}

TEST(ErrorChain, TheLatestGenerationTellsWhetherThisThreadsChainChangedWhileOthersRaiseTheirs)
{
    // The latest number is shared by all threads, so if it has not moved, nothing has changed
    // anywhere. If it has, this thread's own number decides: it exceeds the remembered one only if
    // its chain changed after that moment. Testing for inequality instead would fail, as this
    // thread's number may simply be older than the latest.
    const auto changedSince = [](std::uint64_t before) {
        return latestErrorGeneration() != before && currentErrorGeneration() > before;
    };
    ignoreStatus(reportError(FileError::badPath));
    std::uint64_t before = latestErrorGeneration();
    EXPECT_FALSE(changedSince(before));
    std::thread([] { ignoreStatus(reportError(FileError::generic)); }).join();
    EXPECT_NE(latestErrorGeneration(), before);
    EXPECT_FALSE(changedSince(before));
    before = latestErrorGeneration();
    // The chain still holds badPath from above, so clearing it is a real change.
    clearCurrentError();
    EXPECT_TRUE(changedSince(before));

    // Another thread replaces its chain all the while: only this thread's own changes count.
    test::ErrorRaisingThread other;
    for (int i = 0; i < 10'000; ++i) {
        before = latestErrorGeneration();
        const bool changes = i % 3 == 0;
        // Reporting steps are 0, 3, 6, 9 and so on, so i % 2 makes the two codes alternate.
        // Without a cause, each report replaces the chain.
        if (changes)
            ignoreStatus(reportError(i % 2 ? FileError::badPath : FileError::generic));
        else
            ignoreStatus(getCurrentErrorCode());
        ASSERT_EQ(changedSince(before), changes) << "step " << i;
    }
    other.stop();
    clearCurrentError();
}

TEST(ErrorChain, AVeryLongOneIsReleasedWithoutRecursion)
{
    // Each turn adds two links, because the cause badSeek never matches the generic at the head.
    // Some 200,000 shared pointers, each releasing the next from its destructor, would overflow
    // the stack.
    for (int i = 0; i < 100'000; ++i)
        ignoreStatus(reportError(FileError::generic, FileError::badSeek));
    clearCurrentError();
    EXPECT_EQ(getCurrentError(), nullptr);
}

TEST(ErrorChain, TextIsThatOfTheDeepestErrorWithOne)
{
    // The chain becomes generic, fileNotFound, callFailed. The last has no text of its own, so
    // fileNotFound is the deepest one that can be worded.
    const Status inner = reportError(FileError::fileNotFound, reportOleError(STG_E_FILENOTFOUND), L"a.rpt");
    ignoreStatus(reportError(FileError::generic, inner));

    std::wstring text;
    EXPECT_EQ(getErrorText(getCurrentError(), text), FileError::fileNotFound);
    EXPECT_EQ(text, L"File not found.\nDetails: a.rpt");

    const CSErrorRef ole = getCurrentError()->cause()->cause();
    EXPECT_EQ(ole->insertText(), L"OLE Error 0x80030002");
    EXPECT_EQ(getErrorText(ole, text), OleError::callFailed);
    // text still held the previous message, so this also shows that it is emptied when there is
    // nothing to say.
    EXPECT_EQ(text, L"");

    EXPECT_EQ(CSErrorInfo(FileError::diskFull, {}, L"Disk").getMessage(), L"Disk full.");
    EXPECT_EQ(notBuiltYet("maps"), Status::notImplemented);
    EXPECT_EQ(getCurrentError()->getMessage(), L"Not implemented.\nDetails: maps");
}

TEST(ErrorChain, TakesTheDescriptionOfAComError)
{
    ASSERT_EQ(setErrorInfo({{}, L"No such table", L""}), S_OK);
    ignoreStatus(reportComError(FileError::generic, Status::ok, L"Orders"));
    EXPECT_EQ(getCurrentError()->insertText(), L"Orders :No such table");
    // The first report used up the COM description, so the second finds none and "No such table"
    // is not attached to an unrelated error.
    ignoreStatus(reportComError(FileError::generic));
    EXPECT_EQ(getCurrentError()->insertText(), L"");
}

TEST(ErrorChain, IsShownNewestFirstAndThenCleared)
{
    ScriptedUser user;
    ignoreStatus(reportError(ArchiveError::badClass, reportError(Status::memoryFull)));
    EXPECT_OK(showError(reportError(FileError::diskFull, ArchiveError::badClass)));

    // Three errors are chained but two messages appear: badClass, in the middle, is passed over.
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, L"Disk full.");
    EXPECT_EQ(user.messages[0].caption, L"");
    EXPECT_EQ(user.messages[1].text, L"Memory full.");
    EXPECT_EQ(user.messages[1].caption, L"Zentyr Reports: Error");
    EXPECT_EQ(getCurrentError(), nullptr);
}

TEST(ErrorChain, CrossesAThrowAndNoExceptionBecomesSuccess)
{
    const auto afterThrowing = [](auto thrower) {
        return catchErrors([&] {
            thrower();
            return Status::ok;
        });
    };
    clearCurrentError();
    // With no current error there is nothing to carry across, and the result is ok.
    EXPECT_OK(afterThrowing(throwCurrentError));
    EXPECT_EQ(afterThrowing([] { throw 1; }), Status::notSupported);
    EXPECT_EQ(afterThrowing([] { throwErrorCode(FileError::diskFull); }), FileError::diskFull);
    // The chain survives the exceptions: diskFull was put on top of the notSupported that came
    // from throwing 1.
    EXPECT_EQ(currentCodes(), (Codes{FileError::diskFull, Status::notSupported}));

    ignoreStatus(reportError(FileError::generic, Status::memoryFull));
    // generic is the newest error, yet the memoryFull beneath it is what comes back.
    EXPECT_EQ(afterThrowing(throwCurrentError), Status::memoryFull);
}

TEST(MessageTemplate, FillsNumberedInsertsAndRefusesMalformedOnes)
{
    const MessageInsert inserts[] = {L"%2s", 0x1FFFF, -70000, L'x'};
    // Inserts are picked by number, not by order. %d takes the low 16 bits as signed, so 0x1FFFF
    // gives -1, while %l keeps -70000 whole. Inserted text is not expanded again, so "%2s" stays
    // as it is.
    EXPECT_EQ(fillTemplate(L"%4c %3l %2d %1s 100%% %%1s", inserts), L"x -70000 -1 %2s 100% %1s");
    EXPECT_EQ(fillTemplate(L"[%1s]", {}), L"[]");
    // Numbers must start at 1, without gaps or repeats, and be followed by a known type letter.
    // "%2s" fails because insert 1 is not used, and the last case has a number too large for an
    // int.
    for (const wchar_t* malformed : {L"%2s", L"%1s%1s", L"%1x", L"%0s", L"%11s", L"%s", L"%", L"%1", L"%99999999999s"})
        EXPECT_EQ(fillTemplate(malformed, inserts), std::nullopt) << malformed;
}

TEST(MessageTemplate, ASentenceInsertedBeforeTheTemplatesFullStopEndsWithOne)
{
    constexpr std::wstring_view sqlTemplate = L"Error in compiling SQL Expression :\n%1s.";
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"SQL Expressions can not be used in this report.",
         L"Error in compiling SQL Expression :\nSQL Expressions can not be used in this report."},
        {L"near 'FROM'", L"Error in compiling SQL Expression :\nnear 'FROM'."},
        {L"", L"Error in compiling SQL Expression :\n."},
    };
    // A stop is dropped only when the insert brings its own. An empty insert has none, so the
    // template's stays.
    for (const auto& [insert, expected] : cases) {
        const MessageInsert inserts[] = {insert};
        EXPECT_EQ(fillTemplate(sqlTemplate, inserts), expected) << insert;
    }
}

TEST(MessageTemplate, CutsWhatDoesNotFit)
{
    const std::wstring longText(600, L'a');
    const MessageInsert inserts[] = {longText};
    // The result is cut to 511 characters: one for "<", 507 of the insert and three dots. The
    // closing ">" is lost.
    EXPECT_EQ(fillTemplate(L"<%1s>", inserts), L'<' + std::wstring(507, L'a') + L"...");

    const std::wstring nearlyFull(508, L'b');
    // With 508 characters taken, the dots would fill the last three places with no inserted text
    // before them, so nothing is added.
    EXPECT_EQ(fillTemplate(nearlyFull + L"%1s", inserts), nearlyFull);
}

} // namespace
} // namespace zentyr
