// The designer's search for text among a report's objects: the order in which objects are visited, the text that each
// offers, the rule by which it matches, and the selection of what was found. The Find dialog steps with `findNext` or
// marks with `findAll`; automation steps with `findNextWithOptions` and marks with `markAll`.
//
// One search is made for each call, over a document whose definition outlives it. The dialog keeps its search, and so
// `currentObject`, from step to step. Messages are shown only while a dialog window is set.
//
//     RDTextSearch search(document, nullptr);
//     const FindResults results = search.findNextWithOptions(nullptr, nullptr, true, L"Total", FindOption::wholeWord);
//     if (results & FindResult::found) ... // the views have been told to select it
#pragma once

#include "support/changes/CSChangeData.h"
#include "support/objects/CSObject.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;

/// The options of the automation calls. Other bits are ignored.
namespace FindOption {
inline constexpr std::uint32_t matchCase = 0x1;
inline constexpr std::uint32_t wholeWord = 0x2;
inline constexpr std::uint32_t upwards = 0x4;
} // namespace FindOption

using FindResults = std::uint32_t;

/// The bits of what `findNextWithOptions` gives.
namespace FindResult {
inline constexpr FindResults found = 0x1;
/// The last step crossed the end (or the beginning, upwards) and no further crossing was allowed.
inline constexpr FindResults endReached = 0x2;
/// The search came back to the start object or the current object.
inline constexpr FindResults complete = 0x4;
} // namespace FindResult

/// The options that the Find dialog shows, for the whole process; the option store keeps it.
class RDTextSearchState final : public CSObject
{
public:
    static constexpr std::uint16_t defaultMaxHistory = 16;

    /// The one of the process, made on first use.
    static RDTextSearchState& shared();

    /// The oldest goes when there are more than `maxHistory`. A text already there is added again.
    void addToHistory(std::wstring_view text);

    std::uint16_t maxHistory = defaultMaxHistory;
    bool matchCase = false;
    bool wholeWord = false;
    bool searchDown = true;
    std::vector<std::wstring> history; ///< Oldest first.
};

/// What the views are told to select (hint objectsFound). The objects are not owned.
class RDFoundObjectsChange final : public CSChangeData
{
public:
    RDFoundObjectsChange(std::vector<RDReportObject*> objects, RDReportDocument& document)
        : CSChangeData(false), objects(std::move(objects)), document(document)
    {}

    const std::vector<RDReportObject*> objects;
    RDReportDocument& document;
};

class RDTextSearch
{
public:
    RDTextSearch(RDReportDocument& document, RDReportObject* currentObject);

    /// The Find dialog's owner while it is open; messages are shown only then.
    void setDialog(HWND dialog) { m_dialog = dialog; }
    RDReportObject* getCurrentObject() const { return m_currentObject; }

    // The dialog's step and marking, with the options of the shared state.
    void findNext(std::wstring_view text, bool forward);
    void findAll(std::wstring_view text);

    /// One step of automation, with the options' bits.
    FindResults findNextWithOptions(RDReportObject* startObject, RDReportObject* currentObject, bool skipEndOfDoc,
                                    std::wstring_view text, std::uint32_t options);
    /// 1 when some object was found and selected, else 0; `marked`, when given, receives how many were.
    std::int32_t markAll(std::wstring_view text, std::uint32_t options, std::size_t* marked = nullptr);

    bool matches(std::wstring_view text, const RDReportObject& object) const;
    static bool matchesWithOptions(std::wstring_view text, const RDReportObject& object, bool matchCase,
                                   bool wholeWord);
    /// Unless hidden sections are shown, an object of a suppressed or hidden section or area is not.
    static bool isSearchable(const RDReportObject& object);

    // The order of visiting: by section, then by top, left and place in the section's list.
    RDReportObject* firstObject() const;
    RDReportObject* lastObject() const;
    RDReportObject* nextObject(const RDReportObject* object, bool& passedEnd) const;
    RDReportObject* previousObject(const RDReportObject* object, bool& passedBeginning) const;

private:
    RDReportObject* step(const RDReportObject* object, bool forward, bool& crossed) const;
    bool isFound(std::wstring_view text, const RDReportObject& object, bool matchCase, bool wholeWord) const;
    /// Collects every match from the first object on; false when the report has no object.
    bool collectAll(std::wstring_view text, bool matchCase, bool wholeWord, std::vector<RDReportObject*>& found) const;
    void select(std::vector<RDReportObject*> objects) const;
    void showNotFound(std::wstring_view text) const;

    RDReportDefinition& m_report;
    RDReportDocument& m_document;
    RDReportObject* m_currentObject;
    HWND m_dialog = nullptr;
};

} // namespace zentyr
