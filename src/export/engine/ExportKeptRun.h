// ExportKeptRun hands out, from a table made as the module enters a record's sections, the kept answers of the
// questions that a module asks after the entry, in the order in which it asked them at the entry before: the values
// that the current record keeps in place and the formats without conditions. A module asks the same questions in the
// same order at every record, and each of those answers is the same as the row's own would be, so long as nothing
// that the answers depend on changes; what they check at each question (the job started, the window and its current
// record, no host's Format handler run, no value of the whole road held, the value in place) holds for the whole
// entry and is checked once, as the table is made.
//
// The table is the run of the entry before with this record's values read into it. It holds while the module asks
// exactly the next question of the run: a question that is not the next one, any question answered another way and
// any other call of the callback table stop it for the rest of the entry, and each question then takes its row as
// before. Where the run stopped at a question that was not the next one, or ran to its end, the kept answers that the
// rows then give are learnt into it, for the next entry of the same sections.
//
// The engine owns one; the callback table's rows ask it first (next), tell it what it did not answer (missed), stop
// it (stop), and teach it (learn*).
//
//     if (const void* answer = run.next(ExportKeptRun::Kind::objectFormat, format))
//         *evaluated = static_cast<const ObjectFormatRecord*>(answer);
#pragma once

#include "fields/FieldPlaceHint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zentyr {

class ExportFormatAnswers;
class ExportValueAnswers;

class ExportKeptRun
{
public:
    enum class Kind : std::uint8_t {
        value,
        objectFormat,
        sectionFormat,
    };

    /// The answer of the question of `kind` about `key` where it is the run's next question, or null; the row then
    /// answers, after `missed`.
    [[gnu::always_inline]] const void* next(Kind kind, const void* key)
    {
        if (m_at < m_ready) {
            Step& step = m_steps[m_at];
            if (step.key == key && step.kind == kind) {
                ++m_at;
                *step.cursor = step.cursorAfter;
                return step.answer;
            }
        }
        return nullptr;
    }
    /// A question of a kept kind that the run has not answered: where it was not the run's next question, the run
    /// stops, and the kept answers that follow are learnt in place of the rest.
    void missed()
    {
        if (m_at < m_ready)
            learnFrom(m_at);
    }
    /// For the rest of the entry, every question takes its row.
    void stop()
    {
        m_ready = 0;
        m_learning = false;
    }
    /// Makes the table of the sections that `sections` names, just entered: the run that was learnt at their last
    /// entry, with the values of the current record. The answers' own checks for the entry are made here.
    void enter(const void* sections, ExportValueAnswers& values, const ExportFormatAnswers& formats);

    /// Whether the rows' kept answers are learnt into the run now.
    bool learning() const { return m_learning; }
    /// Learns the kept value that the values' plan `plan` gave for `key`, with the plans' cursor as it now stands.
    void learnValue(const void* key, std::size_t plan, std::size_t* cursor, std::size_t cursorAfter)
    {
        learn(Step{.key = key, .kind = Kind::value, .plan = plan, .cursor = cursor, .cursorAfter = cursorAfter});
    }
    /// Learns the kept format `answer` of `key`, with its answers' cursor as it now stands.
    void learnFormat(Kind kind, const void* key, const void* answer, std::size_t* cursor, std::size_t cursorAfter)
    {
        learn(Step{.key = key, .kind = kind, .answer = answer, .cursor = cursor, .cursorAfter = cursorAfter});
    }

private:
    struct Step
    {
        const void* key = nullptr;
        Kind kind = Kind::value;
        /// Of a value: the values' plan that reads it.
        std::size_t plan = 0;
        /// A format's kept record, or the value of this entry's record.
        const void* answer = nullptr;
        /// Where the row's own road keeps its place in the order, and the place that it keeps after this answer.
        std::size_t* cursor = nullptr;
        std::size_t cursorAfter = 0;
        /// The current record's value of a fixed size, where the record holds it off its type's boundary.
        std::uint64_t aligned = 0;
        /// Of a value: where the records of the layout that it names keep it in their stored blocks, as the plan's
        /// reading found it at an entry where the record stood for its reads; the layout 0 where it was not so found.
        /// While a record stands for its reads in that layout, its value is read from there with the checks of the
        /// value alone.
        FieldPlaceHint place;
    };
    struct Run
    {
        const void* sections = nullptr;
        /// Room for maxSteps made at once, so that an aligned value handed out stays where it is.
        std::unique_ptr<Step[]> steps;
        std::size_t count = 0;
        /// The places of the value steps among the steps, in order: the entry reads these alone.
        std::unique_ptr<std::uint16_t[]> values;
        std::size_t valueCount = 0;
    };
    static constexpr std::size_t maxSteps = 256;
    static constexpr std::size_t maxRuns = 16;

    /// The value of a step whose place stands, from the record's blocks `values` and `formulas`, as the plan's
    /// reading would answer it; false where the plan must read it.
    [[gnu::always_inline]] static inline bool readKeptPlace(Step& step, std::span<const std::uint8_t> values,
                                                            std::span<const std::uint8_t> formulas);
    /// The run of `sections`, made where there is none; null where no more are kept.
    Run* runOf(const void* sections);
    void learnFrom(std::size_t at);
    void learn(const Step& step);

    std::vector<Run> m_runs;
    /// The run of the sections entered, its steps and the place of the next question; the steps before m_ready have
    /// their answers for this entry.
    Run* m_run = nullptr;
    Step* m_steps = nullptr;
    std::size_t m_at = 0;
    std::size_t m_ready = 0;
    bool m_learning = false;
};

} // namespace zentyr
