// One page of a report as page generation lays it out: the formatted sections from top to bottom (and column by
// column in label and multi-column reports), the pieces of lines and boxes that cross section boundaries, the cursors
// that decide where the next section goes, and the record position at which the page ended, so that the next page can
// start there. Viewers and printers draw it; export has it write its page records. All lengths are twips from the
// top-left corner of the printable area.
//
// Levels: 0 is the page header and footer, 1 the report header and footer, 2 + g group g (0-based), the last level the
// details. Each level remembers how far down its last section reached, and a section starts below the levels that
// must stay above it.
//
//     PFFormattedPage page(1, {printableWidth, printableHeight}, &context, layout);
//     bool pageBreak = false;
//     page.addSection(*instance, pageBreak, nullptr);
#pragma once

#include "model/RDReportKindLayout.h"
#include "pages/formatted/PFSpanningPiece.h"
#include "pages/printers/PageMargins.h"
#include "records/window/DSRecordPosition.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zentyr {

class DSReportParameters;
class RDReportParametersEntry;
struct PFDrillDownRequest;

class CSDrawContext;
class EpfPageWriter;
class RDReportDefinition;
struct EpfDocumentPart;
struct EpfPageInfo;
struct EpfPageLayout;
class PFFormattedReportObject;
class PFFormattedSection;
class PFFormattingContext;
class PFPageStartState;
class RDSection;

/// What a page reads of its report: the kind, the label and column layout, and the number of groups.
struct PFPageLayout
{
    ReportKind kind = ReportKind::columnar;
    /// 0 means the printable width.
    Twips columnWidth = 0;
    Twips rowHeight = 0;
    Twips horizontalGap = 0;
    Twips verticalGap = 0;
    bool downFirst = false;
    /// A new row of columns starts the group levels afresh.
    bool resetLevelsOnNewRow = false;
    std::uint16_t groupCount = 0;
};

class PFFormattedPage : public CSObject, public RefCounted
{
    DECLARE_CLASS(PFFormattedPage, CSObject)

public:
    using Sections = std::vector<RefPtr<PFFormattedSection>>;
    using Pieces = std::vector<std::unique_ptr<PFSpanningPiece>>;

    PFFormattedPage(std::uint32_t pageNumber, TwipsSize printableSize, PFFormattingContext* context,
                    const PFPageLayout& layout);
    PFFormattedPage(const PFFormattedPage&) = delete;
    PFFormattedPage& operator=(const PFFormattedPage&) = delete;
    ~PFFormattedPage() override;

    std::uint32_t getPageNumber() const { return m_pageNumber; }
    /// The paper the page is printed on: its full size and margins, which the page records describe.
    void setPaper(TwipsSize pageSize, const PageMargins& margins)
    {
        m_paperSize = pageSize;
        m_margins = margins;
    }
    TwipsSize getPaperSize() const { return m_paperSize; }
    const PageMargins& getMargins() const { return m_margins; }
    TwipsSize getPrintableSize() const { return {m_printableWidth, m_printableHeight}; }
    const PFPageLayout& getLayout() const { return m_layout; }
    PFFormattingContext* getFormattingContext() const { return m_context; }

    // Sections

    const Sections& sections() const { return m_sections; }
    std::size_t getSectionCount() const { return m_sections.size(); }
    /// Whether anything but placeholders of hidden areas is on the page.
    bool holdsShownSections() const;
    /// Whether the page holds anything of the body: a shown section that is neither a page header or footer nor a
    /// group header repeated at the top of a continuation page. What the page brings itself does not take its top.
    bool holdsBodySections() const;
    /// Places the section and appends it. A non-extra section whose format asks for a new page before it, the first of
    /// its kind on the page and holding something other than lines and boxes, is not added: `pageBreak` is set
    /// instead. A header that follows an extra detail instance removes it (and lowers `counter` when given).
    void addSection(PFFormattedSection& section, bool& pageBreak, std::uint32_t* counter);
    void removeLastSection();
    void removeSecondToLastSection();
    int indexOf(const PFFormattedSection& section) const;
    /// Takes a section out without letting go of it.
    RefPtr<PFFormattedSection> detachSection(const PFFormattedSection& section);
    /// Drops the state held in `state`, hands back the first section state from `index` on, and releases every
    /// section from `index` to the end; the page then stands where the section at `index` began.
    void rollBackTo(std::size_t index, RefPtr<PFPageStartState>& state, std::uint32_t* recordNumber);
    /// Every section lets go of its page-start state.
    void finishStates();
    /// Zeroes cursors and marks, drops the repeated sections and stacks the others again from the top.
    void reset();

    PFFormattedSection* firstBodySection() const;
    void setFirstBodyValue(std::uint16_t value) { m_firstBodyValue = m_firstBody ? value : 0; }

    // Cursors and room

    Twips getCursor() const { return m_cursor; }
    Twips getColumnX() const { return m_columnX; }
    Twips getBodyBottom() const { return m_bodyBottom; }
    void setBodyBottom(Twips bottom) { m_bodyBottom = bottom; }
    Twips getBandTop() const { return m_bandTop; }
    Twips getDeepestY() const { return m_deepestY; }
    /// Width and height left for `section` at its level. `underlay` is the section format's underlay value.
    TwipsSize availableSpace(const RDSection& section, bool underlay) const;
    void moveCursor(Twips delta);
    /// Label and multi-column reports only.
    void setCursor(Twips y);
    Twips cursorForLevel(int level);
    void advanceColumn();
    void advanceRow();
    bool canStartNewColumn() const;
    /// Stands the sections from the last back to `section` on the body bottom.
    void stackFromBottom(const PFFormattedSection& section);
    Twips heightFrom(const PFFormattedSection& section) const;
    Twips contentWidth(Twips limit = 0);
    Twips contentHeight();
    void markLevel(const RDSection& section);
    void raiseDeepestLevel(const RDSection& section);
    void setColumnLevelMark(bool on) { m_columnLevelMark = on; }

    // Queries on the last section, for the placements

    bool lastIsUnderlaidBody() const;
    bool lastIsSameAs(const PFFormattedSection& section) const;
    bool lastIsInstanceOf(const RDSection& section) const;

    // Flags

    bool isFull() const { return m_full; }
    void setFull(bool on) { m_full = on; }
    bool isLastPage() const { return m_lastPage; }
    void setLastPage(bool on) { m_lastPage = on; }
    bool isProvisional() const { return m_provisional; }
    void setProvisional(bool on) { m_provisional = on; }
    bool isClosed() const { return m_closed; }
    /// Closed for further output; also full.
    void close()
    {
        m_closed = true;
        m_full = true;
    }
    bool isPageMode() const { return m_pageMode; }
    void setPageMode(bool on) { m_pageMode = on; }
    bool isBroken() const { return m_broken; }
    void setBroken(bool on) { m_broken = on; }
    /// A break was asked for before the next printable section.
    bool hasPendingBreak() const { return m_pendingBreak; }
    void setPendingBreak(bool on) { m_pendingBreak = on; }
    bool finishesAtContent() const { return m_finishAtContent; }
    void setFinishAtContent(bool on) { m_finishAtContent = on; }
    std::uint32_t getLastRecordNumber() const { return m_lastRecordNumber; }
    const DSRecordPosition& getRecordPosition() const { return m_position; }
    void setRecordPosition(const DSRecordPosition& position) { m_position = position; }
    bool formatOptionDependent() const;

    // Horizontal pages

    std::uint32_t horizontalPageCount();
    std::size_t stretchForHorizontalPages();
    void replicateForHorizontalPages();
    void tellHorizontalPages(bool flag);

    // Lines and boxes

    /// Once a page: cuts the lines and boxes that touch the page into pieces, then copies the repeating ones onto the
    /// further horizontal pages.
    void buildSpanningPieces();
    const Pieces& linePieces() const { return m_linePieces; }
    const Pieces& boxPieces() const { return m_boxPieces; }
    /// Keeps the pieces of each kind in the report's section order, then in object order within a section.
    void insertPiece(std::unique_ptr<PFSpanningPiece> piece);

    // Drawing, finding and the page records

    Status draw(CSDrawContext& context, Twips dx, Twips dy, int mode);
    Status drawRegion(CSDrawContext& context, const TwipsRect& clip, Twips dx, Twips dy);
    PFFormattedReportObject* hitTest(TwipsPoint point) const;
    /// Runs the drill-down of the object under the point; the request learns the page and the point. "There is no
    /// object at that point" (with its cause) when there is none or it cannot drill down.
    Status drillDownAt(TwipsPoint point, PFDrillDownRequest& request);
    /// The report-parameters entry that the object under the point makes of `parameters`.
    Status parametersEntryAt(TwipsPoint point, const DSReportParameters& parameters,
                             std::unique_ptr<RDReportParametersEntry>& entry) const;
    /// Walks the sections from `start` towards `bound` (exclusive; forwards or backwards) for the group and detail
    /// sections formatted for the record sequence `target`: the first of them (not a placeholder, with
    /// `shownOnly`) is `found`, at `index` (counted among shown sections with `shownOnly`); `exact` tells that one
    /// was met. The walk stops at the first of them that holds its group's anchor object, and then answers true.
    bool findGroupSection(std::uint32_t target, int start, int bound, bool forward, bool shownOnly, int& index,
                          PFFormattedSection*& found, bool& exact) const;
    /// Unless `section` is a page section: takes off the sections after the last header instance of its group,
    /// when only placeholders of its level or below follow that header; false, changing nothing, otherwise.
    bool truncateToGroup(const RDSection& section);
    /// Looks for `text` in the search's direction from object `startObject` of section `startSection` (-1: from the
    /// first, going backward from the last), and within the start object from character `position`; where it is
    /// found, the three say where the match begins.
    bool findText(std::wstring_view text, int& startSection, int& startObject, std::int32_t& position, bool forward,
                  int a, int b);
    bool findText(std::wstring_view text, int& startSection, int& startObject, bool forward, int a, int b)
    {
        std::int32_t position = 0;
        return findText(text, startSection, startObject, position, forward, a, b);
    }
    bool hasPlaceholderObjects() const;
    bool hasLinkObjects() const;
    /// Writes the page's records, with its lines and boxes, sections and objects, through `writer`, which the caller
    /// made for this page with the job's options merged. A whole page (the writer's usual case) is framed by the
    /// writer's own records and `description` (records 94/404 and 105/405; none without it); a page of an in-place
    /// subreport that the writer is writing is records 11 and 12 round its body. Builds the spanning pieces first.
    Status writeToEpf(EpfPageWriter& writer, const EpfPageInfo* description = nullptr, std::int16_t subPageIndex = 0);
    /// Every section and piece registers what its records refer to. writeToEpf does this itself.
    Status prepareForEpf(EpfPageWriter& writer) const;
    /// Stores page 1 as the report file's thumbnail, or removes the thumbnail when the report does not keep one.
    Status storeThumbnail();

private:
    /// True for a closed page, else whether an object of the page answers `test` true.
    bool hasObjectThat(bool (PFFormattedReportObject::*test)() const) const;
    int levelOf(const RDSection& section) const;
    int levelCount() const { return static_cast<int>(m_levelBottoms.size()); }
    void rebuildLevels(bool keep);
    void raiseLevels(int level, Twips y);
    Twips lowestStart(int level) const;
    bool isSingleColumn(const PFFormattedSection& section) const;
    void placeByLevel(PFFormattedSection& section);
    void advanceByLevel(PFFormattedSection& section);
    void placeAsHeaderOrFooter(PFFormattedSection& section);
    void advanceAsHeaderOrFooter(PFFormattedSection& section);
    void stepToNextColumn();
    void runOutOfRoom();
    void raiseToBandTop();
    Status writeFullPage(EpfPageWriter& writer, const EpfPageInfo* description);
    Status writeBody(EpfPageWriter& writer) const;
    const RDReportDefinition* reportDefinition() const;
    EpfDocumentPart documentPart() const;
    EpfPageLayout epfLayout(const EpfPageWriter& writer) const;
    bool pieceOrderLess(const PFSpanningPiece& a, const PFSpanningPiece& b) const;

    std::uint32_t m_pageNumber;
    Sections m_sections;
    bool m_full = false;
    Twips m_cursor = 0;
    Twips m_columnX = 0;
    Twips m_bodyBottom;
    Twips m_deepestY = 0;
    Twips m_bandTop = 0;
    Twips m_printableWidth;
    Twips m_printableHeight;
    bool m_lastPage = false;
    PFFormattingContext* m_context;
    PFPageLayout m_layout;
    std::vector<Twips> m_levelBottoms;
    std::vector<Twips> m_levelColumns;
    int m_currentLevel = 0;
    int m_deepestLevel = 0;
    bool m_columnLevelMark = false;
    Twips m_contentWidth = 0;
    Twips m_contentHeight = 0;
    PFFormattedSection* m_firstBody = nullptr;
    Twips m_firstBodyY = 0;
    std::uint16_t m_firstBodyValue = 0;
    bool m_piecesBuilt = false;
    Pieces m_linePieces;
    Pieces m_boxPieces;
    TwipsSize m_paperSize{};
    PageMargins m_margins{};
    std::uint32_t m_levelBitmap = 0;
    std::uint32_t m_lastRecordNumber = 0;
    DSRecordPosition m_position;
    bool m_provisional = false;
    bool m_closed = false;
    bool m_pageMode = false;
    bool m_broken = false;
    bool m_pendingBreak = false;
    bool m_finishAtContent = false;
};

} // namespace zentyr
