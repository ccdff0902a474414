/*
 * Finds report objects by the text they show, or by their names, and selects them through a change
 * sent to the report's views. The searches walk one ring of objects, section by section and by
 * position within a section, with step as the only way from one object to the next. A candidate
 * has to pass both a text test and a visibility test. The dialog's searches take case and
 * whole-word settings from a shared state and report failure in a message box, while the searches
 * with an options mask answer through return values alone.
 */
#include "designer/search/RDTextSearch.h"

#include "designer/search/SearchMessages.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "model/objects/text/RDTextObject.h"
#include "support/options/CSOptionStore.h"
#include "support/options/ReportViewOptions.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The section's objects in the order of visiting: by top, then left, then place in the section's list.
std::vector<RDReportObject*> visitingOrder(const RDSection& section)
{
    // The pointers are borrowed: the section keeps ownership, so the result is good only while its
    // objects stay in place.
    std::vector<RDReportObject*> objects;
    objects.reserve(section.getObjectCount());
    for (const std::unique_ptr<RDReportObject>& object : section.objects())
        objects.push_back(object.get());
    // The list's order breaks the ties, which a stable sort keeps.
    std::stable_sort(objects.begin(), objects.end(), [](const RDReportObject* a, const RDReportObject* b) {
        const TwipsPoint first = a->getPosition();
        const TwipsPoint second = b->getPosition();
        // Tops are compared exactly, so one twip is enough to order two objects. Objects at (x
        // 500, y 100), (x 200, y 100) and (x 900, y 0) are visited as 900, 200, 500.
        return first.y != second.y ? first.y < second.y : first.x < second.x;
    });
    return objects;
}

// The text by which an object is found: its name when the view shows object names, else what it
// stands for on the page. An object of another kind, or a field object without a definition, gives
// an empty text, which only an empty search text matches.
std::wstring offeredText(const RDReportObject& object)
{
    if (getReportViewOptions().showObjectNames)
        return object.getName();
    if (object.isField()) {
        const RDFieldDefinition* field = object.getFieldDefinition();
        if (!field)
            return {};
        return field->isDatabaseField() ? field->getDisplayName() : field->getName();
    }
    if (const auto* subreport = dynamic_cast<const RDSubreportObject*>(&object))
        return subreport->getSubreportName();
    if (const auto* text = dynamic_cast<const RDTextObject*>(&object))
        return text->getText(false);
    return {};
}

bool isWordCharacter(wchar_t character)
{
    return IsCharAlphaNumericW(character) != FALSE;
}

// Plain substring search, or with wholeWord an occurrence with no letter or digit directly before
// or after it. The needle itself may hold spaces or punctuation, as only the characters beside it
// are tested.
bool containsText(std::wstring_view haystack, std::wstring_view needle, bool wholeWord)
{
    if (needle.size() > haystack.size())
        return false;
    if (!wholeWord)
        return haystack.find(needle) != std::wstring_view::npos;
    // Overlapping occurrences count: each search starts one past the previous occurrence.
    for (std::size_t at = haystack.find(needle); at != std::wstring_view::npos; at = haystack.find(needle, at + 1)) {
        const std::size_t end = at + needle.size();
        const bool startsWord = at == 0 || !isWordCharacter(haystack[at - 1]);
        const bool endsWord = end == haystack.size() || !isWordCharacter(haystack[end]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// The offered text is taken by value because it is lowered in place when case does not matter;
// both sides must be lowered for the comparison to hold.
bool textMatches(std::wstring_view text, std::wstring offered, bool matchCase, bool wholeWord)
{
    if (matchCase)
        return containsText(offered, text, wholeWord);
    makeLower(offered);
    return containsText(offered, toLower(text), wholeWord);
}

} // namespace

// The state

RDTextSearchState& RDTextSearchState::shared()
{
    // The option group map holds the state, so every search object sees the same options and
    // history.
    return getOptionGroupMap().getSharedSearchState<RDTextSearchState>();
}

void RDTextSearchState::addToHistory(std::wstring_view text)
{
    // The newest text is last and a repeated text gets another entry. As each call adds one entry,
    // dropping the one at the front is enough to keep the limit.
    history.emplace_back(text);
    if (history.size() > maxHistory)
        history.erase(history.begin());
}

// The search

RDTextSearch::RDTextSearch(RDReportDocument& document, RDReportObject* currentObject)
    : m_report(*document.getReportDefinition()), m_document(document), m_currentObject(currentObject)
{}

// Tests the text only, with the shared options; an object in a hidden section can match here and
// still be passed over by the searches, which go through isFound.
bool RDTextSearch::matches(std::wstring_view text, const RDReportObject& object) const
{
    const RDTextSearchState& state = RDTextSearchState::shared();
    return matchesWithOptions(text, object, state.matchCase, state.wholeWord);
}

// Takes its options as arguments so that the shared state and an options mask can both feed it.
// With object names shown, a grid is tested by its own name like any other object.
bool RDTextSearch::matchesWithOptions(std::wstring_view text, const RDReportObject& object, bool matchCase,
                                      bool wholeWord)
{
    // A grid offers nothing itself: the fields in its cells speak for it.
    if (const RDGridObject* grid = getReportViewOptions().showObjectNames ? nullptr : object.asGrid()) {
        const RDGridObjectDefinition* definition = grid->getDefinition();
        if (!definition)
            return false;
        for (const RDGridCell* cell : definition->cells()) {
            for (std::size_t index = 0; index < cell->getFieldObjectCount(); ++index) {
                const RDReportObject* inCell = cell->getFieldObject(index);
                // Cell entries that are null or not fields are skipped. The call goes one level
                // down and ends there unless the entry is a grid itself.
                if (inCell && inCell->isField() && matchesWithOptions(text, *inCell, matchCase, wholeWord))
                    return true;
            }
        }
        return false;
    }
    return textMatches(text, offeredText(object), matchCase, wholeWord);
}

// Whether the object can be seen in the edit window. Hiding either the section or its area is
// enough to exclude it, and so is having no section or area, unless hidden sections are being
// shown.
bool RDTextSearch::isSearchable(const RDReportObject& object)
{
    if (getReportViewOptions().showHiddenSectionInEditWindow)
        return true;
    const RDSection* section = object.getSection();
    const RDArea* area = section ? section->getArea() : nullptr;
    if (!area)
        return false;
    const RDSectionOptions& sectionOptions = section->getSectionOptions();
    const RDSectionOptions& areaOptions = area->getOptions();
    return sectionOptions.visible && areaOptions.showArea && areaOptions.visible;
}

bool RDTextSearch::isFound(std::wstring_view text, const RDReportObject& object, bool matchCase, bool wholeWord) const
{
    return matchesWithOptions(text, object, matchCase, wholeWord) && isSearchable(object);
}

// The order of visiting

RDReportObject* RDTextSearch::firstObject() const
{
    // Empty sections are passed over, since front() needs at least one object. Hidden sections are
    // not, so the object returned may be one that isFound refuses.
    for (const RDSection* section : m_report.sectionOrder()) {
        if (section->getObjectCount() > 0)
            return visitingOrder(*section).front();
    }
    return nullptr;
}

RDReportObject* RDTextSearch::lastObject() const
{
    const auto& sections = m_report.sectionOrder();
    for (auto section = sections.rbegin(); section != sections.rend(); ++section) {
        if ((*section)->getObjectCount() > 0)
            return visitingOrder(**section).back();
    }
    return nullptr;
}

// The neighbour of an object in the ring, or null when the object is null or no longer in a
// section of the report. `crossed` is set anew on each call and tells whether this one step went
// round the end of the report, or round its beginning when going backwards.
RDReportObject* RDTextSearch::step(const RDReportObject* object, bool forward, bool& crossed) const
{
    crossed = false;
    const RDSection* section = object ? object->getSection() : nullptr;
    const int sectionIndex = m_report.indexOfSection(section);
    // An object without a section has to leave here, because the section is dereferenced next.
    if (sectionIndex < 0)
        return nullptr;
    const std::vector<RDReportObject*> order = visitingOrder(*section);
    const auto place = std::find(order.begin(), order.end(), object);
    if (place == order.end())
        return nullptr;
    if (forward && place + 1 != order.end())
        return *(place + 1);
    if (!forward && place != order.begin())
        return *(place - 1);

    // On to the next section that has objects, round the end if need be; the object's own section ends the round.
    const auto& sections = m_report.sectionOrder();
    const int count = static_cast<int>(sections.size());
    int index = sectionIndex;
    // With sections S0 (empty), S1 (A) and S2 (B), going forward from B wraps to S0, sets
    // `crossed`, and goes on to A. The last section visited is the object's own, so a report with
    // a single object steps to that object itself.
    for (int visited = 0; visited < count; ++visited) {
        index += forward ? 1 : -1;
        if (index >= count || index < 0) {
            index = forward ? 0 : count - 1;
            crossed = true;
        }
        const RDSection* next = sections[static_cast<std::size_t>(index)];
        if (next->getObjectCount() > 0) {
            const std::vector<RDReportObject*> nextOrder = visitingOrder(*next);
            return forward ? nextOrder.front() : nextOrder.back();
        }
    }
    return nullptr;
}

RDReportObject* RDTextSearch::nextObject(const RDReportObject* object, bool& passedEnd) const
{
    return step(object, true, passedEnd);
}

RDReportObject* RDTextSearch::previousObject(const RDReportObject* object, bool& passedBeginning) const
{
    return step(object, false, passedBeginning);
}

// Steps

void RDTextSearch::findNext(std::wstring_view text, bool forward)
{
    const RDTextSearchState& state = RDTextSearchState::shared();
    RDReportObject* candidate = nullptr;
    bool crossed = false;
    if (!m_currentObject) {
        candidate = forward ? firstObject() : lastObject();
        if (!candidate) {
            showNotFound(text);
            return;
        }
        bool ignored = false;
        // Without a current object, the one just behind the starting point takes its place, which
        // makes it the last to be tested and so the end of the round.
        m_currentObject = step(candidate, !forward, ignored);
    } else {
        candidate = step(m_currentObject, forward, crossed);
    }

    // The whole report once, the current object last.
    bool found = candidate && isFound(text, *candidate, state.matchCase, state.wholeWord);
    // With A, B, C and B current, the order is C, A, B: the current object is tested before the
    // loop stops at it, so a sole match is found again. A null candidate, from a current object
    // that has left the report, ends the search as not found.
    while (!found && candidate && candidate != m_currentObject) {
        bool stepCrossed = false;
        candidate = step(candidate, forward, stepCrossed);
        crossed = stepCrossed;
        found = candidate && isFound(text, *candidate, state.matchCase, state.wholeWord);
    }
    if (crossed && m_dialog)
        (void)showMessageBox(m_dialog, formatMessageText(SearchText::passedEnd), {}, MB_ICONINFORMATION);
    if (!found) {
        showNotFound(text);
        return;
    }
    // The next search goes on from the object found here.
    m_currentObject = candidate;
    select({candidate});
}

// Appends every match in visiting order, beginning with the first object. False means a report
// without objects; true may still leave `found` empty, so callers check both.
bool RDTextSearch::collectAll(std::wstring_view text, bool matchCase, bool wholeWord,
                              std::vector<RDReportObject*>& found) const
{
    RDReportObject* const first = firstObject();
    if (!first)
        return false;
    RDReportObject* object = first;
    // The first object is tested before the comparison with it, which then marks the end of the
    // ring.
    do {
        if (isFound(text, *object, matchCase, wholeWord))
            found.push_back(object);
        bool crossed = false;
        object = step(object, true, crossed);
    } while (object && object != first);
    return true;
}

void RDTextSearch::findAll(std::wstring_view text)
{
    const RDTextSearchState& state = RDTextSearchState::shared();
    std::vector<RDReportObject*> found;
    if (!collectAll(text, state.matchCase, state.wholeWord, found) || found.empty()) {
        showNotFound(text);
        return;
    }
    select(std::move(found));
}

// Returns 1 when something was selected and 0 otherwise, with the number of matches in `marked` if
// the caller wants it.
std::int32_t RDTextSearch::markAll(std::wstring_view text, std::uint32_t options, std::size_t* marked)
{
    std::vector<RDReportObject*> found;
    const bool matchCase = (options & FindOption::matchCase) != 0;
    const bool wholeWord = (options & FindOption::wholeWord) != 0;
    if (marked)
        *marked = 0;
    if (!collectAll(text, matchCase, wholeWord, found) || found.empty())
        return 0;
    // The count is taken before the vector is moved away.
    if (marked)
        *marked = found.size();
    select(std::move(found));
    return 1;
}

// One search step for a caller that keeps its own position: neither m_currentObject nor the shared
// options are used. The result combines flags, so a match on the last object of the round gives
// both found and complete.
FindResults RDTextSearch::findNextWithOptions(RDReportObject* startObject, RDReportObject* currentObject,
                                              bool skipEndOfDoc, std::wstring_view text, std::uint32_t options)
{
    const bool matchCase = (options & FindOption::matchCase) != 0;
    const bool wholeWord = (options & FindOption::wholeWord) != 0;
    const bool forward = (options & FindOption::upwards) == 0;

    RDReportObject* candidate = nullptr;
    bool crossed = false;
    if (!currentObject) {
        candidate = forward ? firstObject() : lastObject();
        if (!candidate)
            return 0;
        bool ignored = false;
        currentObject = step(candidate, !forward, ignored);
        // A report of one object: the step before it is the object itself.
        if (currentObject == candidate)
            currentObject = nullptr;
    } else {
        candidate = step(currentObject, forward, crossed);
    }
    if (!startObject)
        startObject = currentObject;

    // The round ends at either object, whichever comes first. Null is excluded, so unset limits
    // never match a candidate that ran out.
    const auto isEndOfRound = [&](const RDReportObject* object) {
        return object && (object == startObject || object == currentObject);
    };
    bool complete = isEndOfRound(candidate);
    bool found = candidate && isFound(text, *candidate, matchCase, wholeWord);
    while (!found && candidate && !complete) {
        // The candidate past the end has already been tested when the search stops here, so a
        // match there is still reported, along with endReached if no crossing was allowed.
        if (crossed) {
            if (!skipEndOfDoc)
                break;
            skipEndOfDoc = false; // one crossing is allowed
        }
        candidate = step(candidate, forward, crossed);
        complete = isEndOfRound(candidate);
        found = candidate && isFound(text, *candidate, matchCase, wholeWord);
    }

    FindResults results = 0;
    if (complete)
        results |= FindResult::complete;
    // An allowed crossing that lands directly on a match leaves skipEndOfDoc set and is therefore
    // not reported.
    if (crossed && !skipEndOfDoc)
        results |= FindResult::endReached;
    if (found) {
        results |= FindResult::found;
        select({candidate});
    }
    return results;
}

void RDTextSearch::select(std::vector<RDReportObject*> objects) const
{
    // The change lives only for this call, so views have to take what they need from it during the
    // update.
    RDFoundObjectsChange change(std::move(objects), m_document);
    m_report.updateViews(ViewHint::objectsFound, &change);
}

void RDTextSearch::showNotFound(std::wstring_view text) const
{
    // Without a dialog the failed search stays silent.
    if (m_dialog)
        (void)showMessageBox(m_dialog, formatMessageText(SearchText::notFound, text), {}, MB_ICONEXCLAMATION);
}

} // namespace zentyr
