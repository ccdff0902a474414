/*
 * Builds, merges and looks up the states from which a page can be formatted again. A new state is
 * numbered on from its predecessor and shares its variable entries, then collects object states,
 * carried objects and variables while pages are formatted. The list keeps states sorted by page
 * number with one state for each page, and its binary search relies on that order. States are
 * reference counted, and the list's lookups hand out plain pointers that take no reference.
 * Dropping states from the list also resets the search hint, which is an index into it.
 */
#include "pages/generator/PFPageStartState.h"

#include "pages/formatted/PFFormattedSection.h"
#include "records/window/DSRecordWindow.h"

#include <algorithm>

namespace zentyr {

// Each part is filled separately, so the result can combine the variables of one holder with the
// running totals of another. The values are shared by reference, not copied.
void PFVariableSnapshotHolder::mergeFrom(const PFVariableSnapshotHolder& other)
{
    if (!m_manager)
        m_manager = other.m_manager;
    if (!m_valueTable)
        m_valueTable = other.m_valueTable;
    if (!m_runningTotals)
        m_runningTotals = other.m_runningTotals;
}

// The state is returned with a reference count of 0, so the caller must put it in a RefPtr at
// once. Without a window the record position keeps its default.
PFPageStartState* PFPageStartState::firstPage(std::uint32_t pageNumber, const RDSection* continued,
                                              Twips continuedHeight, DSRecordWindow* window,
                                              PFVariableSnapshotHolder* holder, std::int32_t printedPageNumber)
{
    auto* state = new PFPageStartState;
    state->m_pageNumber = pageNumber;
    state->m_printedPageNumber = printedPageNumber;
    state->m_continued = continued;
    state->m_continuedHeight = continuedHeight;
    state->m_holder = RefPtr<PFVariableSnapshotHolder>(holder);
    if (window)
        window->getPosition(state->m_position);
    return state;
}

PFPageStartState* PFPageStartState::nextPage(const PFPageStartState& previous, const RDSection* continued,
                                             Twips continuedHeight, DSRecordWindow* window,
                                             PFVariableSnapshotHolder* holder, Twips horizontalOffset)
{
    auto* state = new PFPageStartState;
    state->m_pageNumber = previous.m_pageNumber + 1;
    // If the previous page is printed as 3, this one becomes 4, or 1 when the previous page resets
    // the number. The internal page number keeps counting either way.
    state->m_printedPageNumber = previous.m_resetAfter ? 1 : previous.m_printedPageNumber + 1;
    state->m_groupPageCount = previous.m_groupPageCount == -1 ? state->m_printedPageNumber : previous.m_groupPageCount;
    state->m_continued = continued;
    state->m_continuedHeight = continuedHeight;
    state->m_holder = RefPtr<PFVariableSnapshotHolder>(holder);
    state->m_horizontalOffset = horizontalOffset;
    // Copying the stack copies references, so both pages share the variable sets, but later pushes
    // on one state leave the other's stack alone.
    state->m_variables = previous.m_variables;
    // The previous position serves as the fallback; a window, when given, overwrites it just
    // below.
    state->m_position = previous.m_position;
    if (window)
        window->getPosition(state->m_position);
    return state;
}

PFPageStartState::~PFPageStartState() = default;

void PFPageStartState::release() const
{
    if (--m_referenceCount == 0)
        delete this;
}

bool PFPageStartState::isLessThan(const CSSortableObject& other) const
{
    // The cast is unchecked, so only page start states may be compared here; isEqual accepts other
    // classes and answers false.
    return m_pageNumber < static_cast<const PFPageStartState&>(other).m_pageNumber;
}

bool PFPageStartState::isEqual(const CSObject& other) const
{
    // Two states of the same page are equal even when their contents differ.
    const auto* state = dynamic_cast<const PFPageStartState*>(&other);
    return state && state->m_pageNumber == m_pageNumber;
}

void PFPageStartState::setContinuedSection(const RDSection* section)
{
    // Only forgetting the section forgets how far its objects got: the states that splitting left stay with it.
    m_continued = section;
    if (!section)
        m_objectStates.clear();
}

PFFormattedReportObjectState* PFPageStartState::getObjectState(const RDReportObject& object) const
{
    for (const auto& state : m_objectStates)
        if (state->getReportObject() == &object)
            return state.get();
    return nullptr;
}

// Keeps at most one state for each report object, matched by address. Replacing a state destroys
// the old one, so a pointer obtained earlier from getObjectState is then no longer valid.
void PFPageStartState::setObjectState(std::unique_ptr<PFFormattedReportObjectState> state)
{
    for (auto& existing : m_objectStates)
        if (existing->getReportObject() == state->getReportObject()) {
            existing = std::move(state);
            return;
        }
    m_objectStates.push_back(std::move(state));
}

void PFPageStartState::removeObjectState(const RDReportObject& object)
{
    std::erase_if(m_objectStates, [&](const auto& state) { return state->getReportObject() == &object; });
}

PFPageStartState::CarriedObject* PFPageStartState::findCarriedObject(const RDReportObject& object)
{
    for (auto& carried : m_carried)
        if (carried.object == &object)
            return &carried;
    return nullptr;
}

Status PFPageStartState::moveCarriedObjects(PFFormattedSection& section)
{
    if (!m_continued)
        return Status::notSupported;
    // Objects whose formatted object itself goes on here (an in-place subreport with its pages) leave the section
    // that cut them. A field or a text stays: the next page makes its own from the object's state.
    std::vector<const PFFormattedReportObject*> moving;
    // The objects are collected first because erasing from the section while walking it would
    // invalidate the loop.
    for (const auto& object : section.objects())
        if (object->isCarriedToNextPage() && object->continuesOnNextPage() && getObjectState(object->getReportObject()))
            moving.push_back(object.get());
    for (const PFFormattedReportObject* object : moving) {
        // The index is looked up anew for each object, since every erase shifts the objects behind
        // it.
        const int index = section.indexOf(*object);
        auto& objects = const_cast<PFFormattedSection::Objects&>(section.objects());
        // Ownership moves out of the slot before the slot is erased; otherwise the erase would
        // destroy the object.
        CarriedObject carried{&object->getReportObject(), std::move(objects[static_cast<std::size_t>(index)])};
        objects.erase(objects.begin() + index);
        if (CarriedObject* existing = findCarriedObject(*carried.object))
            *existing = std::move(carried);
        else
            m_carried.push_back(std::move(carried));
    }
    return Status::ok;
}

// Only the top entry is compared. With A, B on the stack, pushing A gives A, B, A, while pushing B
// with no manager just removes B.
void PFPageStartState::pushVariables(const CSObject* key, FLFormulaVariableValues* manager)
{
    if (!m_variables.empty() && m_variables.back().key == key)
        m_variables.pop_back();
    if (manager)
        m_variables.push_back({key, RefPtr<FLFormulaVariableValues>(manager)});
}

void PFPageStartState::pushCurrentVariables(const CSObject* key, DSRecordWindow& window)
{
    pushVariables(key, window.getVariableManager());
}

FLFormulaVariableValues* PFPageStartState::findVariables(const CSObject* key) const
{
    // Searches from the top, so the latest entry wins when a key occurs more than once.
    for (auto entry = m_variables.rbegin(); entry != m_variables.rend(); ++entry)
        if (entry->key == key)
            return entry->manager.get();
    return nullptr;
}

void PFPageStartState::copyVariablesFrom(const PFPageStartState& other)
{
    m_variables = other.m_variables;
}

void PFPageStartState::setVariableHolder(PFVariableSnapshotHolder* holder)
{
    m_holder = RefPtr<PFVariableSnapshotHolder>(holder);
}

void PFPageStartState::mergeVariableHolder(PFVariableSnapshotHolder* holder)
{
    if (!holder)
        return;
    // A first holder is shared, not copied, so a later merge into it shows in every state that
    // holds it.
    if (!m_holder)
        m_holder = RefPtr<PFVariableSnapshotHolder>(holder);
    else
        m_holder->mergeFrom(*holder);
}

FLFormulaVariableValues* PFPageStartState::getVariableManager() const
{
    return m_holder ? m_holder->getManager() : nullptr;
}

FLFormulaVariableValues* PFPageStartState::getParentValueTable() const
{
    return m_holder ? m_holder->getValueTable() : nullptr;
}

Status PFPageStartState::saveWindowVariables(DSRecordWindow& window)
{
    if (!m_holder)
        m_holder = makeRef<PFVariableSnapshotHolder>();
    m_holder->setManager(window.getVariableManager());
    return Status::ok;
}

// Numbering and record position stay as they are. An object state is updated only if this state
// already has one for that object; those found only in `other` are ignored.
void PFPageStartState::takeOver(PFPageStartState& other)
{
    m_holder = other.m_holder;
    m_variables = other.m_variables;
    for (auto& state : m_objectStates)
        if (PFFormattedReportObjectState* newer = other.getObjectState(*state->getReportObject()))
            state->takeOver(*newer);
}

// Page number, printed number and record position are kept, so the state still stands for the same
// page.
void PFPageStartState::clear()
{
    m_continued = nullptr;
    m_continuedHeight = 0;
    m_carriedHeight = 0;
    m_detailCopy = 1;
    m_objectStates.clear();
    m_variables.clear();
    m_carried.clear();
}

// The list

namespace {
constexpr std::uint32_t thinningPeriod = 48;
constexpr std::size_t keptAtEachEnd = 6;
constexpr std::uint32_t spreadSteps = 96;
} // namespace

// Gives the index of the first state at or after the page, or the size when there is none. For
// pages 1, 4, 9: page 4 gives 1, page 5 gives 2, page 10 gives 3.
std::size_t PFPageStartStateList::lowerBound(std::uint32_t pageNumber) const
{
    const auto found =
        std::lower_bound(m_states.begin(), m_states.end(), pageNumber,
                         [](const auto& state, std::uint32_t page) { return state->getPageNumber() < page; });
    return static_cast<std::size_t>(found - m_states.begin());
}

// With pages 1, 4, 9 listed, page 5 finds 4 and page 20 finds 9. A page before the first listed
// one gives null, as does an empty list.
PFPageStartState* PFPageStartStateList::find(std::uint32_t pageNumber)
{
    if (m_states.empty())
        return nullptr;
    if (pageNumber >= m_states.back()->getPageNumber())
        return m_states.back().get();
    // Pages asked for in sequence are found next to the last hit without a search. The page number
    // is checked too, so an outdated hint only costs the binary search.
    if (!m_thinning) {
        const std::size_t next = m_hint + 1;
        if (next < m_states.size() && m_states[next]->getPageNumber() == pageNumber) {
            m_hint = next;
            return m_states[next].get();
        }
    }
    const std::size_t index = lowerBound(pageNumber);
    if (index < m_states.size() && m_states[index]->getPageNumber() == pageNumber) {
        m_hint = index;
        return m_states[index].get();
    }
    // The nearest state before the page: without thinning there is none missing, so this only happens with it.
    m_hint = index == 0 ? 0 : index - 1;
    return index == 0 ? nullptr : m_states[index - 1].get();
}

void PFPageStartStateList::add(PFPageStartState& state)
{
    // Holds the state for the whole call: when it is merged instead of listed, a state nobody else
    // holds is destroyed on return.
    RefPtr<PFPageStartState> holding(&state);
    if (m_thinning) {
        // Every 50th call thins, merges included. It must happen before the index is computed,
        // because thinning moves the positions.
        if (m_additions > thinningPeriod) {
            thin();
            m_additions = 0;
        } else {
            ++m_additions;
        }
    }
    const std::size_t index = lowerBound(state.getPageNumber());
    if (index < m_states.size() && m_states[index]->getPageNumber() == state.getPageNumber()) {
        if (m_states[index].get() != &state)
            m_states[index]->takeOver(state);
        return;
    }
    // The previous state may have been told to reset the number after this one was numbered, so
    // the printed number is put right here.
    if (!m_thinning && !m_states.empty()) {
        const PFPageStartState& previous = *m_states.back();
        if (previous.getPageNumber() + 1 == state.getPageNumber() && previous.resetsPageNumberAfter())
            state.setPrintedPageNumber(1);
    }
    m_states.insert(m_states.begin() + static_cast<std::ptrdiff_t>(index), std::move(holding));
}

// Keeps six states at each end and, between them, states at least `step` pages apart. For pages 1
// to 961 the step is 10: 1 to 6, then 11, 21 and so on to 951, then 956 to 961. A span under 192
// pages gives step 1 and drops nothing.
void PFPageStartStateList::thin()
{
    // This also keeps the subtraction from the size below from wrapping around.
    if (m_states.size() <= 2 * keptAtEachEnd)
        return;
    const std::uint32_t first = m_states.front()->getPageNumber();
    const std::uint32_t step = std::max<std::uint32_t>(1, (m_states.back()->getPageNumber() - first) / spreadSteps);
    std::vector<RefPtr<PFPageStartState>> kept;
    std::uint32_t reference = first;
    for (std::size_t index = 0; index < m_states.size(); ++index) {
        const bool atEnd = index < keptAtEachEnd || index >= m_states.size() - keptAtEachEnd;
        const std::uint32_t page = m_states[index]->getPageNumber();
        if (atEnd) {
            kept.push_back(std::move(m_states[index]));
        } else if (page >= reference + step) {
            reference = page;
            kept.push_back(std::move(m_states[index]));
        }
    }
    m_states = std::move(kept);
    m_hint = 0;
}

void PFPageStartStateList::discardFrom(std::uint32_t pageNumber)
{
    m_states.erase(m_states.begin() + static_cast<std::ptrdiff_t>(lowerBound(pageNumber)), m_states.end());
    m_totalsFilled = false;
    if (!m_states.empty()) {
        // The page after this one will be determined anew, so it numbers on unless the reset is
        // set again.
        m_states.back()->setResetsPageNumberAfter(false);
        if (m_states.size() == 1)
            m_states.back()->setLastPage(false);
    }
    m_hint = 0;
}

void PFPageStartStateList::remove(const PFPageStartState& state)
{
    // Matches the very object, not its page number. If the list held the last reference, `state`
    // is destroyed here and must not be used afterwards.
    std::erase_if(m_states, [&](const auto& each) { return each.get() == &state; });
    m_hint = 0;
}

} // namespace zentyr
