/*
 * The poll that runs between records is tested with a clock and an owner that the tests control.
 * poll() decides by the clock whether the host gets a turn at its messages, settles a cancel by
 * asking the owner what was read, and returns whether the run is still cancelled. Its state, with
 * the cancelled and stopReading flags, is open to the tests and to a window whose messages change
 * it in the middle of a pump.
 */
#include "document/RDReportDocument.h"
#include "records/source/DSBackgroundPoll.h"
#include "tests/harness/TestReport.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace zentyr {
namespace {

// A clock that stands still until a test moves it, so intervals can be met to the millisecond;
// set() can also turn it back.
class StepClock final : public DSPollClock
{
public:
    std::uint32_t now() const override { return m_now; }
    void advance(std::uint32_t milliseconds) { m_now += milliseconds; }
    void set(std::uint32_t now) { m_now = now; }

private:
    std::uint32_t m_now = 1000;
};

/// A data source as the poll sees it.
class Owner final : public DSPollOwner
{
public:
    bool isComplete() const override { return complete; }
    bool hasRecords(bool) const override { return records; }
    bool isTwoPass() const override { return twoPasses; }
    bool confirmUsePartialData() override
    {
        // Questions are counted because a repeated prompt for one cancel is a failure in itself.
        ++questions;
        return answerYes;
    }
    bool checkProcessingLimits(std::uint32_t, bool, bool) override { return limitReached; }
    std::uint32_t getRecordCount() const override { return 0; }

    bool complete = false;
    bool records = false;
    bool twoPasses = false;
    bool answerYes = false;
    bool limitReached = false;
    int questions = 0;
};

struct Poll : testing::Test
{
    Poll() { poll.setClock(clock); }

    StepClock clock;
    Owner owner;
    DSBackgroundPoll poll{owner};
};

TEST_F(Poll, GivesTheHostATurnByTheClockNotByTheCount)
{
    for (int record = 0; record < 1000; ++record)
        poll.poll(false, nullptr);
    // The one pump is that of the first poll. The clock never moved afterwards, so the other 999
    // polls gave no turn.
    EXPECT_EQ(poll.getPumpCount(), 1u) << "a thousand fast records within one interval";

    clock.advance(DSBackgroundPoll::defaultInterval);
    poll.poll(false, nullptr);
    EXPECT_EQ(poll.getPumpCount(), 1u) << "exactly the interval is not yet past it";
    clock.advance(1);
    poll.poll(false, nullptr);
    EXPECT_EQ(poll.getPumpCount(), 2u);

    poll.poll(true, nullptr);
    EXPECT_EQ(poll.getPumpCount(), 3u) << "forced";

    clock.set(5); // the tick count wrapped
    // The clock now reads less than at the last turn. The poll must take that as time passed, or
    // the host would wait until the count caught up again.
    poll.poll(false, nullptr);
    EXPECT_EQ(poll.getPumpCount(), 4u);
}

TEST_F(Poll, ReportsProgressAtMostTwiceASecond)
{
    // Before anything was reported a report is due at once; afterwards only when more than
    // statusInterval has passed.
    EXPECT_TRUE(poll.isStatusDue());
    poll.noteStatusReported();
    clock.advance(DSBackgroundPoll::statusInterval);
    EXPECT_FALSE(poll.isStatusDue());
    clock.advance(1);
    EXPECT_TRUE(poll.isStatusDue());
}

// A cancel ends in one of two ways: reading stops and what was read is used, so the poll returns
// false, or the run stays cancelled. Only an incomplete two-pass report asks the user, and the
// answer decides.
TEST_F(Poll, SettlesACancelByWhatWasRead)
{
    struct Case
    {
        const char* name;
        bool twoPasses, cancelAborts, answerYes, complete;
        bool stillCancelled, stops;
        int questions;
    };
    const Case cases[] = {
        {"one pass keeps what was read", false, false, false, false, false, true, 0},
        {"one pass that aborts", false, true, false, false, true, false, 0},
        {"two passes, Yes", true, false, true, false, false, true, 1},
        {"two passes, No", true, false, false, false, true, false, 1},
        {"complete already", true, false, true, true, true, false, 0},
    };
    for (const Case& each : cases) {
        Owner owner;
        owner.twoPasses = each.twoPasses;
        owner.answerYes = each.answerYes;
        owner.complete = each.complete;
        DSBackgroundPoll poll(owner);
        poll.state().cancelAborts = each.cancelAborts;
        poll.state().cancelled = true;
        EXPECT_EQ(poll.poll(false, nullptr), each.stillCancelled) << each.name;
        EXPECT_EQ(poll.state().stopReading, each.stops) << each.name;
        // The question is asked once for each cancel at most.
        poll.poll(true, nullptr);
        // Counted after a second, forced poll, so that a prompt repeated there would show.
        EXPECT_EQ(owner.questions, each.questions) << each.name;
    }
}

TEST_F(Poll, AReachedLimitStopsATwoPassReportEvenWhenTheUserSaysNo)
{
    owner.twoPasses = true;
    owner.limitReached = true;
    // The owner's answer is No, so the poll stays cancelled, yet stopReading is set because of the
    // limit.
    EXPECT_TRUE(poll.poll(false, nullptr));
    EXPECT_TRUE(poll.state().stopReading);
    EXPECT_EQ(owner.questions, 1);
}

/// A window whose messages cancel the poll that pumps them, and count how many were handled.
struct CancellingWindow
{
    static LRESULT CALLBACK handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_APP)
            return DefWindowProcW(window, message, wParam, lParam);
        // Only WM_APP reaches this line. Messages sent while the window is being created come
        // before the pointer is stored and go to DefWindowProcW.
        auto* self = reinterpret_cast<CancellingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        ++self->handled;
        self->poll->state().cancelled = true;
        return 0;
    }

    explicit CancellingWindow(DSBackgroundPoll& target) : poll(&target)
    {
        const WNDCLASSW type{.lpfnWndProc = handle, .lpszClassName = L"CancellingWindow"};
        RegisterClassW(&type);
        // A message-only window is never shown but still has its messages delivered by the
        // thread's queue.
        window = CreateWindowExW(0, L"CancellingWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CancellingWindow()
    {
        DestroyWindow(window);
        MSG message;
        // Whatever is still queued is removed, so that a message a test left behind does not reach
        // the next test's pump.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    DSBackgroundPoll* poll;
    HWND window = nullptr;
    int handled = 0;
};

TEST_F(Poll, AMessageThatCancelsEndsThePump)
{
    test::TestReport report;
    owner.twoPasses = true;
    owner.answerYes = false;
    CancellingWindow host(poll);
    PostMessageW(host.window, WM_APP, 0, 0);
    PostMessageW(host.window, WM_APP, 0, 0);

    EXPECT_TRUE(poll.poll(false, report.document.get()));
    // The first message sets cancelled, and the pump looks at that after each message instead of
    // emptying the queue.
    EXPECT_EQ(host.handled, 1) << "the second message waits for the host's own loop";
    EXPECT_EQ(owner.questions, 1);
    // The nesting count has to return to 0 even when the pump ends early.
    EXPECT_EQ(poll.state().pumpNesting, 0);
}

} // namespace
} // namespace zentyr
