#include "export/engine/ExportKeptRun.h"

#include "export/engine/ExportFormatAnswers.h"
#include "export/engine/ExportValueAnswers.h"
#include "records/buffers/DSRecordValues.h"
#include "support/buffers/RecordBytes.h"

#include <cstdint>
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
    std::unique_ptr<std::uint16_t[]> values(new (std::nothrow) std::uint16_t[maxSteps]);
    if (!steps || !values)
        return nullptr;
    // The runs stay where they are: a step's value handed out lives in its run's room, not in the list.
    try {
        if (m_runs.capacity() == 0)
            m_runs.reserve(maxRuns);
        return &m_runs.emplace_back(Run{.sections = sections, .steps = std::move(steps), .values = std::move(values)});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool ExportKeptRun::readKeptPlace(Step& step, std::span<const std::uint8_t> values,
                                  std::span<const std::uint8_t> formulas)
{
    // As the record's own in-place reads check a value of its layout's place: within its block and present; a text
    // on its boundary and not the mark of one kept beside the record; a value of a fixed size whole within the block,
    // copied onto its type's boundary where it lies off it.
    const FieldPlaceHint& place = step.place;
    const std::span<const std::uint8_t> block = place.inFormulaBlock ? formulas : values;
    if (place.offset >= block.size() || !isPresent(block, place.presenceBit))
        return false;
    const std::uint8_t* at = block.data() + place.offset;
    const bool offBoundary = (reinterpret_cast<std::uintptr_t>(at) & place.alignmentMask) != 0;
    if (place.storedText) {
        const std::size_t textBytes = textBytesIn(block, place.offset);
        if (offBoundary || textBytes == 0 || (place.textMayLieBeside && textBytes == sizeof(wchar_t)))
            return false;
        step.answer = at;
        return true;
    }
    if (place.fixedSize > block.size() - place.offset)
        return false;
    if (offBoundary) {
        copyRecordBytes(&step.aligned, at, place.fixedSize);
        step.answer = &step.aligned;
    } else {
        step.answer = at;
    }
    return true;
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
    // Where the record stands for its reads, a value whose place was found in its layout is read from there.
    const std::uint32_t layout = standing ? current->standingLayout() : 0;
    const std::span<const std::uint8_t> valueBlock = current->getStoredBlock(StoredBlock::values);
    const std::span<const std::uint8_t> formulaBlock = current->getStoredBlock(StoredBlock::formulas);
    std::size_t ready = m_run->count;
    const std::uint16_t* valueSteps = m_run->values.get();
    for (std::size_t each = 0, count = m_run->valueCount; each < count; ++each) {
        Step& step = m_steps[valueSteps[each]];
        if (layout != 0 && step.place.layout == layout && readKeptPlace(step, valueBlock, formulaBlock))
            continue;
        if (!values.readPlan(step.plan, *current, standing, step.answer, step.aligned)) {
            ready = valueSteps[each];
            break;
        }
        // The plan's place now holds the value's place in the layout that stands, if the value lies in place.
        const FieldPlaceHint& place = values.planPlace(step.plan);
        const bool inPlace = place.fixedSize != 0 || place.storedText;
        step.place = layout != 0 && place.layout == layout && inPlace ? place : FieldPlaceHint{};
    }
    m_ready = ready;
    m_learning = ready == m_run->count;
}

void ExportKeptRun::learnFrom(std::size_t at)
{
    // The module asks otherwise from here on: what it asks now is learnt in place of the rest.
    m_run->count = at;
    while (m_run->valueCount > 0 && m_run->values[m_run->valueCount - 1] >= at)
        --m_run->valueCount;
    m_ready = at;
    m_learning = true;
}

void ExportKeptRun::learn(const Step& step)
{
    if (!m_learning || !m_run || m_at != m_run->count || m_run->count == maxSteps) {
        m_learning = false;
        return;
    }
    if (step.kind == Kind::value)
        m_run->values[m_run->valueCount++] = static_cast<std::uint16_t>(m_run->count);
    m_steps[m_run->count++] = step;
    m_at = m_run->count;
    m_ready = m_at;
}

} // namespace zentyr
