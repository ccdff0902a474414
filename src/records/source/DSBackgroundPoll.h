// DSBackgroundPoll decides, while a data source reads its records on the host's thread, when the host's message loop
// gets a turn and when progress is reported: by the clock, at most once a poll interval, never by counting records. A
// message handled meanwhile may ask to cancel; the poll then settles what the cancel means for the records read so
// far. Each data source owns one and answers its questions (DSPollOwner).
#pragma once

#include "records/source/DSPassState.h"
#include "records/source/DSPollClock.h"

#include <cstdint>

namespace zentyr {

class RDReportDocument;

/// What the poll asks of the data source whose reading it watches.
class DSPollOwner
{
public:
    virtual bool isComplete() const = 0;
    virtual bool hasRecords(bool includeRegeneration) const = 0;
    virtual bool isTwoPass() const = 0;
    /// The question "Use Data Read So Far"; true for Yes.
    virtual bool confirmUsePartialData() = 0;
    /// Whether the document's record limit is reached by `count` records.
    virtual bool checkProcessingLimits(std::uint32_t count, bool atEnd, bool subreport) = 0;
    virtual std::uint32_t getRecordCount() const = 0;

protected:
    ~DSPollOwner() = default;
};

class DSBackgroundPoll
{
public:
    static constexpr std::uint32_t defaultInterval = 250;
    /// Between progress reports.
    static constexpr std::uint32_t statusInterval = 500;

    explicit DSBackgroundPoll(DSPollOwner& owner) : m_owner(owner) {}

    DSPollState& state() { return m_state; }
    const DSPollState& state() const { return m_state; }

    /// Gives the host's message loop a turn when the interval has passed (always with `force`), then settles a cancel.
    /// True when the work must stop. `document` may be null: then no message is handled.
    bool poll(bool force, const RDReportDocument* document);
    /// Turns a cancel into a stop where the records read so far can serve; gives whether it is still a cancel.
    bool resolveCancel(bool force);

    /// Gives the old interval.
    std::uint32_t setInterval(std::uint32_t milliseconds);
    std::uint32_t getInterval() const { return m_interval; }
    /// A progress report is due: none was made, more than statusInterval passed, or the clock wrapped.
    bool isStatusDue() const;
    void noteStatusReported();
    /// Tests give a clock of their own; it must outlive the poll.
    void setClock(const DSPollClock& clock) { m_clock = &clock; }
    /// How many times the message loop had a turn.
    std::uint32_t getPumpCount() const { return m_pumpCount; }

private:
    void pumpMessages(const RDReportDocument* document);

    DSPollOwner& m_owner;
    DSPollState m_state;
    const DSPollClock* m_clock = &DSPollClock::system();
    std::uint32_t m_interval = defaultInterval;
    std::uint32_t m_lastPumpTick = 0;
    std::uint32_t m_lastStatusTick = 0;
    std::uint32_t m_currentTick = 0;
    std::uint32_t m_pumpCount = 0;
    bool m_pumpedYet = false;
    bool m_reportedYet = false;
};

} // namespace zentyr
