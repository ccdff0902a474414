#include "export/engine/ExportKeptRun.h"

#include "export/engine/ExportFormatAnswers.h"
#include "export/engine/ExportValueAnswers.h"

#include <new>

namespace zentyr {

auto ExportKeptRun::runOf(const void* sections) -> Run*
{
    if (m_run && m_run->sections == sections)
        return m_run;
    for (Run& run : m_runs)
        if (run.sections == sections)
            return &run;
    if (m_runs.size() == maxRuns)
        return nullptr;
    std::unique_ptr<Step[]> steps(new (std::nothrow) Step[maxSteps]);
    if (!steps)
        return nullptr;
    // The runs stay where they are: a step's value handed out lives in its run's room, not in the list.
    try {
        if (m_runs.capacity() == 0)
            m_runs.reserve(maxRuns);
        return &m_runs.emplace_back(Run{.sections = sections, .steps = std::move(steps)});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void ExportKeptRun::enter(const void* sections, ExportValueAnswers& values, const ExportFormatAnswers& formats)
{
    m_at = 0;
    m_ready = 0;
    m_learning = false;
    m_run = runOf(sections);
    m_steps = m_run ? m_run->steps.get() : nullptr;
    const DSRecordBuffer* current = values.readsPlansNow();
    if (!m_run || !current || !formats.keepsAnswersNow())
        return;
    // A value that the record does not hold in place (a null, a value beside the record) ends the table there: its
    // question takes the row, which answers it the whole way. The record's own checks are made once for all.
    const bool standing = current->standsForFixedReads();
    std::size_t ready = 0;
    for (const std::size_t count = m_run->count; ready < count; ++ready) {
        Step& step = m_steps[ready];
        if (step.kind == Kind::value && !values.readPlan(step.plan, *current, standing, step.answer, step.aligned))
            break;
    }
    m_ready = ready;
    m_learning = ready == m_run->count;
}

void ExportKeptRun::learnFrom(std::size_t at)
{
    // The module asks otherwise from here on: what it asks now is learnt in place of the rest.
    m_run->count = at;
    m_ready = at;
    m_learning = true;
}

void ExportKeptRun::learn(const Step& step)
{
    if (!m_learning || !m_run || m_at != m_run->count || m_run->count == maxSteps) {
        m_learning = false;
        return;
    }
    m_steps[m_run->count++] = step;
    m_at = m_run->count;
    m_ready = m_at;
}

} // namespace zentyr
