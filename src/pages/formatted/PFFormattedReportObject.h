// The base of every object laid out in a formatted section: fields, texts, pictures, OLE objects, subreports, charts,
// maps and the parts of grids derive from it. It holds the object's place in its section (twips, relative to the
// section), the report object it shows, the evaluated format and border it is drawn with, and whether a page break cut
// it. It gives the common behaviour: the first placement from the report object, splitting at the bottom of a page,
// the border around the content, hit testing and the parts of the page records that every kind writes.
//
// The section formatter makes one with RDReportObject::createFormattedObject for the current record, hands it the
// evaluated format, asks it to `format` in the room that the page leaves and, when it crosses the bottom of the page,
// to `split`:
//
//     std::unique_ptr<PFFormattedReportObject> formatted;
//     RETURN_IF_ERROR(object.createFormattedObject(formatted, window));
//     formatted->setFormat(pair.getFormat());
//     RETURN_IF_ERROR(formatted->format(request, dropped));
#pragma once

#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zentyr {

class CSDrawContext;
class DSRecordWindow;
class DSReportParameters;
class EpfPageWriter;
class PFFormattedReportObject;
class PFFormattedSection;
class PFPageStartState;
class RDAdornmentTypeInstance;
class RDReportObject;
class RDReportObjectFormatInstance;
class RDReportParametersEntry;
class DSFieldDataValue;
class DSGroupAccessor;
using GroupAccessorPtr = std::unique_ptr<DSGroupAccessor>;
struct FLFormatContext;
class RDFormulaFieldDefinition;

/// What a drill-down at a point asks for and is told: the group's name, the page number and the point, and texts.
struct PFDrillDownRequest
{
    static constexpr std::int32_t noCoordinate = static_cast<std::int32_t>(0x80000000);

    std::wstring name;
    /// The first record of the group drilled into.
    std::uint32_t groupRecord = 0;
    std::uint32_t pageNumber = 0;
    std::uint32_t groupNumber = 0;
    std::int32_t x = noCoordinate;
    std::int32_t y = noCoordinate;
    std::wstring groupPath;
    std::wstring groupValue;

    void reset() { *this = {}; }
};

/// What the section formatter hands to a formatted object's `format`: the room left for it (left and height, twips,
/// from the object's top), the page-start state the page resumes from and the one being made for the next page (either
/// may be null), the record window of the page and the caller's output context.
struct PFFormatRequest
{
    TwipsPoint room{};
    PFPageStartState* resumeState = nullptr;
    PFPageStartState* nextState = nullptr;
    DSRecordWindow* window = nullptr;
    void* outputContext = nullptr;
    std::int32_t passThrough = 1;
    const CSObject* owner = nullptr;
    bool atTop = false;
    /// Given only when it is set, the section is not suppressed when blank and the page is not only counted.
    bool formatOption = false;
    /// The page's printable width, which a grid wider than it is cut by; 0 when unknown.
    Twips printableWidth = 0;
    /// The object may take its design size instead of being laid out: a grid does once it did, or while it is shown
    /// and not continued from the page before.
    bool designSize = false;
    /// For a grid in a section that keeps objects at their design distance from a grid that grows: the grid formatted
    /// before it on the same line, to its left, whose right edge it keeps its distance from. Null otherwise.
    const PFFormattedReportObject* previousGrid = nullptr;
};

/// What `split` is given: the point below which the page ends (section coordinates), the states as in PFFormatRequest.
struct PFSplitRequest
{
    TwipsPoint limit{};
    PFPageStartState* resumeState = nullptr;
    PFPageStartState* nextState = nullptr;
    bool atTop = false;
    void* outputContext = nullptr;
};

/// Where an object of a grid's cell or heading stands in the grid, as its page records name it.
struct PFGridPlace
{
    std::uint16_t row = 0;
    std::uint16_t column = 0;
};

class PFFormattedReportObject : public CSObject
{
    DECLARE_CLASS(PFFormattedReportObject, CSObject)

public:
    PFFormattedReportObject(const RDReportObject& object, PFFormattedSection* section);
    /// Copies every field and takes a further reference on format and border.
    PFFormattedReportObject(const PFFormattedReportObject& other);
    PFFormattedReportObject& operator=(const PFFormattedReportObject&) = delete;
    ~PFFormattedReportObject() override;

    // Placement

    /// Evaluates format and border for `window`, then takes position and size from the report object.
    Status initFromReportObject(DSRecordWindow* window);
    /// Evaluates the format's conditions when no format is held yet, then the border's. A field object gives the
    /// value that it shows, which its formulas and its highlighting compare.
    /// Without a context, the formulas see the object's current value and the grid cell that it is formatted for.
    Status evaluateFormats(DSRecordWindow* window, const FLFormatContext* context = nullptr);
    /// While an object of a grid's cell or label is formatted: the cell, which its formatting formulas read the
    /// grid's group values through. The grid sets it for one format and clears it again.
    void setFormulaGrid(CSObject* grid) { m_formulaGrid = grid; }
    CSObject* getFormulaGrid() const { return m_formulaGrid; }
    /// What the object's formatting formulas are given: `current` as the current field value, and the grid cell.
    FLFormatContext formulaContext(const DSFieldDataValue* current) const;
    /// The value that the object shows, for its formatting formulas; null for a kind that shows none.
    virtual const DSFieldDataValue* formulaCurrentField() const { return nullptr; }
    void setFormat(const RDReportObjectFormatInstance* format);
    void setBorder(const RDAdornmentTypeInstance* border);
    const RDReportObjectFormatInstance* getFormat() const { return m_format.get(); }
    const RDAdornmentTypeInstance* getBorder() const { return m_border.get(); }
    const RDReportObject& getReportObject() const { return *m_object; }

    /// The rectangle grown or shrunk by the border.
    void updateOuterRect();
    bool containsPoint(TwipsPoint point) const { return m_outer.contains(point); }
    Twips topBorderExtent() const;
    Twips bottomBorderExtent() const;
    /// Neither kept together nor marked not to split.
    bool canSplit() const;
    /// Reading order: y, then x, then the index in the section.
    bool isAfter(const PFFormattedReportObject& other) const;
    bool isBefore(const PFFormattedReportObject& other) const { return other.isAfter(*this); }

    Twips getX() const { return m_x; }
    Twips getY() const { return m_y; }
    Twips getWidth() const { return m_width; }
    Twips getHeight() const { return m_height; }
    void setY(Twips y) { m_y = y; }
    void setSize(Twips width, Twips height)
    {
        m_width = width;
        m_height = height;
    }
    void setSection(PFFormattedSection* section) { m_section = section; }

    // Page breaks

    bool isContinuedFromPreviousPage() const { return m_continuedFromPrevious; }
    bool continuesOnNextPage() const { return m_continuesOnNext; }
    void setContinuedFromPreviousPage(bool on) { m_continuedFromPrevious = on; }
    void setContinuesOnNextPage(bool on) { m_continuesOnNext = on; }
    bool isFormattedForCounting() const { return m_formattedForCounting; }
    void setFormattedForCounting(bool on) { m_formattedForCounting = on; }
    Twips getPrintedHeight() const { return m_printedHeight; }
    void setPrintedHeight(Twips height) { m_printedHeight = height; }
    bool isNoSplit() const { return m_noSplit; }
    bool isFormatted() const { return m_formatted; }
    bool isLinkPlaceholderFlag() const { return m_linkPlaceholder; }
    void setLinkPlaceholder(bool on) { m_linkPlaceholder = on; }

    // Drawing and the page records

    /// The border, then the content; nothing when the object is not visible.
    Status draw(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag);
    /// Inside the kind's own record: flags, the writer's numbers of format, border and object, and the geometry when it
    /// differs from the design.
    Status writeCommonPart(EpfPageWriter& writer, Twips dx, Twips dy) const;
    Status writeHyperlinkRecord(EpfPageWriter& writer) const;
    Status writePlaceholderRecord(EpfPageWriter& writer) const;
    std::wstring toolTipText() const;
    std::wstring hyperlinkTarget() const;
    Status evaluateLinkFormula(const RDFormulaFieldDefinition& formula, std::wstring& text) const;

    // What the kinds give

    virtual bool isVisible() const;
    bool isHidden() const { return !isVisible(); }
    virtual Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) = 0;
    PFFormattedSection* getSection() const { return m_section; }
    TwipsPoint getSectionOrigin() const;
    virtual TwipsRect getOuterRect() const { return m_outer; }
    /// Formats the object for the current record. `dropped` asks the section formatter to delete it. The base marks
    /// the object formatted; an object continued from the previous page then starts below its top border.
    virtual Status format(const PFFormatRequest& request, bool& dropped);
    /// Cuts the object at `request.limit`: the part that fits stays, and the next page's start state learns how much
    /// of the object is printed.
    virtual Status split(const PFSplitRequest& request, bool& done);
    virtual Status afterFormat() { return Status::ok; }
    /// After the object was given another size (a grid's heading cell that reaches over more rows or columns, or is
    /// wider): a text is laid out again at that size, and the lines that fit are counted again. Others stay as they
    /// are.
    virtual Status layOutAgainAtSize() { return Status::ok; }
    virtual bool canDrillDown() const { return false; }
    /// The group that a drill-down at `point` of the page opens, the object's section lying at `sectionOrigin`, and
    /// the text of its value: by default the group of the object's section when the object can drill down. Nothing
    /// (a null group and an empty text) where the point tells no group.
    virtual Status groupTreeValue(TwipsPoint point, TwipsPoint sectionOrigin, GroupAccessorPtr& group,
                                  std::wstring& text);
    /// Looks for `text` in the object from `position`: going forward the first match that begins there or later,
    /// going back the last that begins before it, so that stepping either way meets each match once. A match leaves
    /// `position` where it begins; a negative position finds nothing, so that the search passes the object over.
    virtual bool findText(std::wstring_view text, std::int32_t& position, bool forward, int a, int b);
    /// Where a search that enters an object begins in it: at its first character going forward, past its last going
    /// back.
    static constexpr std::int32_t searchFromEnd = INT32_MAX;
    static constexpr std::int32_t searchEntry(bool forward) { return forward ? 0 : searchFromEnd; }
    /// findText for a text that `findFrom` (the first match from a character on) searches forward only: going back,
    /// the last match before `position` among those that stepping forward from the first character meets.
    template <class FindFrom>
    static bool findInDirection(FindFrom&& findFrom, std::int32_t& position, bool forward);
    TwipsPoint getOrigin() const { return {m_x, m_y}; }
    TwipsRect getRect() const { return {m_x, m_y, m_x + m_width, m_y + m_height}; }
    void setOrigin(TwipsPoint origin)
    {
        m_x = origin.x;
        m_y = origin.y;
    }
    /// Text, field and subreport objects finish their formatting with the output context once placed.
    virtual bool completesAfterPlacing() const { return false; }
    virtual Status completeFormatting(void* /*outputContext*/) { return Status::ok; }
    /// Whether the object itself, rather than its state, goes on to the next page when a page break cuts it.
    virtual bool isCarriedToNextPage() const { return false; }
    /// A container (a box of objects laid out relative to each other) and its sub-objects.
    virtual bool isContainer() const { return false; }
    /// Whether the object could tell, without being formatted, that it shows nothing.
    virtual bool isBlank() const { return false; }
    virtual bool knowsBlankWithoutFormatting() const { return false; }
    /// Asks the page to end after this object.
    virtual bool asksForPageBreakAfter() const { return false; }
    virtual Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const = 0;
    /// The records of the object as one of a grid's cells or headings, at the grid's row and column `place`; a kind
    /// whose records have no form for a grid writes its own.
    virtual Status writeToEpfInGrid(EpfPageWriter& writer, PFGridPlace place, Twips dx, Twips dy) const
    {
        (void)place;
        return writeToEpf(writer, dx, dy);
    }
    virtual Status prepareForEpf(EpfPageWriter& writer) const;
    virtual Status makeParametersEntry(const DSReportParameters& parameters,
                                       std::unique_ptr<RDReportParametersEntry>& entry) const;
    virtual Status drillDown(PFDrillDownRequest& request);
    virtual bool isHyperlinkInfoStoredInEpf() const;
    virtual bool isDrillDownStoredInEpf() const;
    virtual bool isWrittenAsPlaceholder() const { return m_linkPlaceholder; }
    /// Whether a link placeholder takes part in the section formatter's fit test.
    virtual bool placeholderTakesPartInFit() const { return true; }
    virtual bool holdsPlaceholders() const { return isWrittenAsPlaceholder(); }
    virtual bool isLinkPlaceholder() const { return m_linkPlaceholder; }
    virtual bool hasLinkTarget() const;
    DSRecordWindow* getEvaluationWindow() const;
    bool containsText(std::wstring_view text, std::int32_t& position, int a, int b)
    {
        return findText(text, position, true, a, b);
    }
    virtual std::unique_ptr<PFFormattedReportObject> clone() const { return nullptr; }
    virtual void setHorizontalPage(std::uint32_t /*page*/, std::uint32_t /*count*/, bool /*flag*/) {}
    bool isRepeatedOnHorizontalPages() const;
    bool isRepeatedCopy() const { return m_repeatedCopy; }
    void setRepeatedCopy(bool on) { m_repeatedCopy = on; }

protected:
    bool closesAtPageBreak() const;
    /// Place or size differ from the design, or the report object has a run-time size.
    bool differsFromDesign() const;
    void setNoSplit(bool on) { m_noSplit = on; }
    void setFormattedMark(bool on) { m_formatted = on; }

    Twips m_x = 0;
    Twips m_y = 0;
    Twips m_width = 0;
    Twips m_height = 0;
    TwipsRect m_outer{};

private:
    const RDReportObject* m_object;
    RefPtr<const RDReportObjectFormatInstance> m_format;
    CSObject* m_formulaGrid = nullptr; // not owned; set for one format
    RefPtr<const RDAdornmentTypeInstance> m_border;
    /// The box that m_outer was worked out for with m_border; a new border forgets it.
    TwipsRect m_outerOf{};
    bool m_outerKnown = false;
    PFFormattedSection* m_section;
    bool m_continuedFromPrevious = false;
    bool m_continuesOnNext = false;
    bool m_formattedForCounting = false;
    Twips m_printedHeight = 0;
    bool m_noSplit = false;
    bool m_formatted = false;
    bool m_linkPlaceholder = false;
    bool m_repeatedCopy = false;
};

template <class FindFrom>
bool PFFormattedReportObject::findInDirection(FindFrom&& findFrom, std::int32_t& position, bool forward)
{
    if (position < 0)
        return false;
    if (forward) {
        auto at = static_cast<std::size_t>(position);
        if (!findFrom(at))
            return false;
        position = static_cast<std::int32_t>(at);
        return true;
    }
    // Each match is looked for from one past the start of the one before, as going forward, so that overlapping
    // matches and whole words count alike both ways.
    const auto before = static_cast<std::size_t>(position);
    std::optional<std::size_t> last;
    for (std::size_t from = 0;;) {
        std::size_t at = from;
        if (!findFrom(at) || at >= before)
            break;
        last = at;
        from = at + 1;
    }
    if (!last)
        return false;
    position = static_cast<std::int32_t>(*last);
    return true;
}

} // namespace zentyr
