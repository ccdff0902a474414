// Where a page starts, kept so that any page can be formatted again without starting from page 1: the record at which
// its records begin, how its page numbers run, which section the previous page broke and how much of it was printed,
// the states of the objects that continue, and the formula variables and running values in force.
//
// A state counts its references; the formatting context's list, the generators and the formatted sections hold it.
// The list of a formatting context keeps the states in page order, one for each page formatted (or fewer when the list
// is thinned), and finds the nearest one at or before a page.
//
//     RefPtr<PFPageStartState> first(PFPageStartState::firstPage(1, nullptr, 0, window, nullptr, 1));
//     RefPtr<PFPageStartState> next(PFPageStartState::nextPage(*first, section, 0, window, holder, offset));
#pragma once

#include "formula/variables/FLFormulaVariableValues.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/formatted/PFFormattedReportObjectState.h"
#include "pages/formatted/PFSpareStorage.h"
#include "records/window/DSRecordPosition.h"
#include "records/window/DSRunningTotalContext.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSSortableObject.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class DSRecordWindow;
class FLFormulaVariableValues;
class PFFormattedReportObject;
class PFFormattedReportObjectState;
class PFFormattedSection;
class RDReportObject;
class RDSection;

/// The formula variables in force when a state was made, and a copy of the running values (on page 1, of the
/// formatting context's first-page table). Counted.
class PFVariableSnapshotHolder : public CSObject, public RefCounted, public PFSpareBlockMemory
{
    DECLARE_CLASS(PFVariableSnapshotHolder, CSObject)

public:
    PFVariableSnapshotHolder() = default;
    explicit PFVariableSnapshotHolder(FLFormulaVariableValues* manager) : m_manager(manager) {}

    FLFormulaVariableValues* getManager() const { return m_manager.get(); }
    void setManager(FLFormulaVariableValues* manager) { m_manager = RefPtr<FLFormulaVariableValues>(manager); }
    FLFormulaVariableValues* getValueTable() const { return m_valueTable.get(); }
    void setValueTable(FLFormulaVariableValues* table) { m_valueTable = RefPtr<FLFormulaVariableValues>(table); }
    /// The running totals as they stood, the current record counted.
    DSRunningTotalContext* getRunningTotals() const { return m_runningTotals.get(); }
    void setRunningTotals(DSRunningTotalContext* totals) { m_runningTotals = RefPtr<DSRunningTotalContext>(totals); }
    /// Fills only what this holder lacks.
    void mergeFrom(const PFVariableSnapshotHolder& other);

private:
    RefPtr<FLFormulaVariableValues> m_manager;
    RefPtr<FLFormulaVariableValues> m_valueTable;
    RefPtr<DSRunningTotalContext> m_runningTotals;
};

/// One entry of a state's variable stack: the area or section whose formulas ran, and their variables.
struct PFVariableSnapshot
{
    const CSObject* key = nullptr;
    RefPtr<FLFormulaVariableValues> manager;
};

class PFPageStartState final : public CSSortableObject, public PFSpareBlockMemory
{
    DECLARE_CLASS(PFPageStartState, CSSortableObject)

public:
    /// An object whose remainder continues on this page, such as an in-place subreport.
    struct CarriedObject
    {
        const RDReportObject* object = nullptr;
        std::unique_ptr<PFFormattedReportObject> formatted;
    };

    /// Page 1, or any first state: with the window's position when one is given.
    static PFPageStartState* firstPage(std::uint32_t pageNumber, const RDSection* continued, Twips continuedHeight,
                                       DSRecordWindow* window, PFVariableSnapshotHolder* holder,
                                       std::int32_t printedPageNumber);
    /// The state of the page after `previous`: numbered on from it (1 after a page that resets the number), with a copy
    /// of its variable stack and the window's position.
    static PFPageStartState* nextPage(const PFPageStartState& previous, const RDSection* continued,
                                      Twips continuedHeight, DSRecordWindow* window, PFVariableSnapshotHolder* holder,
                                      Twips horizontalOffset);
    PFPageStartState(const PFPageStartState&) = delete;
    PFPageStartState& operator=(const PFPageStartState&) = delete;
    ~PFPageStartState() override;

    void addRef() const { ++m_referenceCount; }
    /// The last release destroys the state.
    void release() const;

    bool isLessThan(const CSSortableObject& other) const override;
    bool isEqual(const CSObject& other) const override;
    std::uint32_t sortKey() const override { return m_pageNumber; }

    // Numbering

    std::uint32_t getPageNumber() const { return m_pageNumber; }
    std::int32_t getPrintedPageNumber() const { return m_printedPageNumber; }
    void setPrintedPageNumber(std::int32_t number) { m_printedPageNumber = number; }
    /// -1 until the page totals are filled in.
    std::int32_t getGroupPageCount() const { return m_groupPageCount; }
    void setGroupPageCount(std::int32_t count) { m_groupPageCount = count; }
    bool isLastPage() const { return m_lastPage; }
    void setLastPage(bool on) { m_lastPage = on; }
    bool resetsPageNumberAfter() const { return m_resetAfter; }
    void setResetsPageNumberAfter(bool on) { m_resetAfter = on; }

    // Where the page starts

    const DSRecordPosition& getRecordPosition() const { return m_position; }
    void setRecordPosition(const DSRecordPosition& position) { m_position = position; }
    std::uint32_t getRecordsFormatted() const { return m_recordsFormatted; }
    void setRecordsFormatted(std::uint32_t records) { m_recordsFormatted = records; }
    const RDSection* getContinuedSection() const { return m_continued; }
    /// Forgetting the continued section (or changing it) drops the object states.
    void setContinuedSection(const RDSection* section);
    Twips getContinuedHeight() const { return m_continuedHeight; }
    void setContinuedHeight(Twips height) { m_continuedHeight = height; }
    Twips getCarriedHeight() const { return m_carriedHeight; }
    void setCarriedHeight(Twips height) { m_carriedHeight = height; }
    std::uint16_t getDetailCopy() const { return m_detailCopy; }
    void setDetailCopy(std::uint16_t copy) { m_detailCopy = copy; }
    Twips getHorizontalOffset() const { return m_horizontalOffset; }
    void setHorizontalOffset(Twips offset) { m_horizontalOffset = offset; }
    /// The lowest bottom, in the section, that the objects going on to this page reached on the page before; 0 while
    /// no object has set it. A grid that goes on lowers a value that is set to its own bottom.
    Twips getLowestContinuedBottom() const { return m_lowestContinuedBottom; }
    void setLowestContinuedBottom(Twips bottom) { m_lowestContinuedBottom = bottom; }

    // Objects that continue

    PFFormattedReportObjectState* getObjectState(const RDReportObject& object) const;
    /// Replaces the state of the same report object.
    void setObjectState(std::unique_ptr<PFFormattedReportObjectState> state);
    void removeObjectState(const RDReportObject& object);
    const std::vector<std::unique_ptr<PFFormattedReportObjectState>>& objectStates() const { return m_objectStates; }
    CarriedObject* findCarriedObject(const RDReportObject& object);
    /// Takes over the objects of `section` that continue on this page. "Not supported." without a continued section.
    Status moveCarriedObjects(PFFormattedSection& section);

    // Variables

    /// Pops an entry of the same key on top, then pushes (key, manager) when a manager is given.
    void pushVariables(const CSObject* key, FLFormulaVariableValues* manager);
    void pushCurrentVariables(const CSObject* key, DSRecordWindow& window);
    FLFormulaVariableValues* findVariables(const CSObject* key) const;
    void copyVariablesFrom(const PFPageStartState& other);
    const std::vector<PFVariableSnapshot>& variableStack() const { return m_variables; }
    PFVariableSnapshotHolder* getVariableHolder() const { return m_holder.get(); }
    void setVariableHolder(PFVariableSnapshotHolder* holder);
    void mergeVariableHolder(PFVariableSnapshotHolder* holder);
    FLFormulaVariableValues* getVariableManager() const;
    FLFormulaVariableValues* getParentValueTable() const;
    /// Makes the holder when missing and takes the window's variables into it.
    Status saveWindowVariables(DSRecordWindow& window);
    /// Takes the holder, the variable stack and the subreport states of `other` (merging a state of the same page).
    void takeOver(PFPageStartState& other);

    /// Back to a first state of its page: no continuation, objects, variables or carried objects.
    void clear();

private:
    PFPageStartState() = default;

    mutable std::uint16_t m_referenceCount = 0;
    std::uint32_t m_pageNumber = 1;
    std::int32_t m_printedPageNumber = 1;
    std::int32_t m_groupPageCount = -1;
    DSRecordPosition m_position;
    std::uint32_t m_recordsFormatted = 0;
    const RDSection* m_continued = nullptr;
    Twips m_continuedHeight = 0;
    Twips m_carriedHeight = 0;
    std::uint16_t m_detailCopy = 1;
    std::vector<std::unique_ptr<PFFormattedReportObjectState>> m_objectStates;
    std::vector<PFVariableSnapshot> m_variables;
    std::vector<CarriedObject> m_carried;
    bool m_lastPage = false;
    bool m_resetAfter = false;
    RefPtr<PFVariableSnapshotHolder> m_holder;
    Twips m_horizontalOffset = 0;
    Twips m_lowestContinuedBottom = 0;
};

/// The states of a formatting context in page order.
class PFPageStartStateList
{
public:
    /// With thinning the list keeps about a hundred states spread over the pages, not one for each page.
    explicit PFPageStartStateList(bool thinning) : m_thinning(thinning) {}

    bool empty() const { return m_states.empty(); }
    std::size_t size() const { return m_states.size(); }
    PFPageStartState* at(std::size_t index) const { return m_states[index].get(); }
    PFPageStartState* last() const { return m_states.empty() ? nullptr : m_states.back().get(); }
    /// The state of the page, or the nearest one before it; the last state for a page beyond it.
    PFPageStartState* find(std::uint32_t pageNumber);
    /// A state of a page already listed is merged into the listed one and not added.
    void add(PFPageStartState& state);
    /// Lets go of every state of that page and later ones.
    void discardFrom(std::uint32_t pageNumber);
    void remove(const PFPageStartState& state);
    bool areTotalsFilled() const { return m_totalsFilled; }
    void setTotalsFilled(bool on) { m_totalsFilled = on; }
    bool isThinning() const { return m_thinning; }

private:
    void thin();
    std::size_t lowerBound(std::uint32_t pageNumber) const;

    std::vector<RefPtr<PFPageStartState>> m_states;
    bool m_totalsFilled = false;
    std::size_t m_hint = 0;
    std::uint32_t m_additions = 0;
    bool m_thinning;
};

} // namespace zentyr
