// A subreport object of the definition as it is laid out on one page of its parent. Two kinds:
//
// - an in-place subreport lays its own sections out on a page of its own (a PFFormattedPage of the subreport's data
//   source) that the object draws and writes inside its rectangle, one frame on each of the parent's pages that it
//   crosses; where a frame ends, the next page's start state keeps the subreport's own page-start state;
// - an on-demand subreport shows only its caption, which a viewer can click to open the subreport in a view of its
//   own; the object carries the drill-down name that tells the subreport instances apart.
//
// RDReportObject::createFormattedObject of a subreport object calls createFormattedSubreportObject, which chooses the
// kind by the object's on-demand setting:
//
//     std::unique_ptr<PFFormattedReportObject> formatted = createFormattedSubreportObject(subreport);
//     if (!formatted)
//         return reportError(Status::memoryFull);
#pragma once

#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/formatted/PFFormattedReportObjectState.h"
#include "pages/pagefile/EpfNestedPage.h"

#include <memory>
#include <string>

namespace zentyr {

class DSDataSourceBase;
class PFFormattedPage;
class RDFontColourInstance;
class RDParagraphList;
class RDReportDocument;
class RDTextLayout;
struct PageMargins;

/// What both kinds share: the font and colour of the caption, the drill-down tab text, and the drill-down request.
class PFFormattedSubreportObject : public PFFormattedReportObject
{
    DECLARE_CLASS(PFFormattedSubreportObject, PFFormattedReportObject)

public:
    explicit PFFormattedSubreportObject(const RDReportObject& object);
    ~PFFormattedSubreportObject() override;

    /// The format says so and an empty subreport that hides when blank has not cleared the show flag.
    bool isVisible() const override;
    Status format(const PFFormatRequest& request, bool& dropped) override;
    Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) override;
    Status drillDown(PFDrillDownRequest& request) override;
    Status makeParametersEntry(const DSReportParameters& parameters,
                               std::unique_ptr<RDReportParametersEntry>& entry) const override;
    bool placeholderTakesPartInFit() const override { return false; }
    /// The base's registration, with the writer's page flag cleared, and the caption's font and colour.
    Status prepareForEpf(EpfPageWriter& writer) const override;

    /// The in-place object's page, the on-demand object's caption, inside `rect` (page coordinates).
    virtual Status drawPage(CSDrawContext& context, const TwipsRect* update, const TwipsRect& rect) = 0;

    const std::wstring& getTabText() const { return m_tabText; }
    const RDFontColourInstance* getFontColour() const { return m_fontColour.get(); }
    /// The subreport's document; null while it is not loaded.
    RDReportDocument* getSubreportDocument() const;

protected:
    /// The kind's own formatting for one frame, after the formats have been evaluated.
    virtual Status formatContent(const PFFormatRequest& request) = 0;
    /// The drill-down tab text for the current record, trimmed; empty without a formula that has code.
    Status evaluateTabText(DSRecordWindow* window);
    Twips printedBefore(const PFPageStartState* resume) const;
    void hide() { m_shown = false; }
    /// The subreport's data source for the parent's record, as the object's preparation found it; none for an
    /// on-demand subreport that has not read its records. The parent's data source holds it as its child.
    DSDataSourceBase* getDataSource() const { return m_dataSource; }
    /// Moving whole to the next page, the frame is not counted as a run of the subreport's formatting.
    void setUncounted() { m_counted = false; }
    /// The parent's record window of the last format; only while the section that holds the object is formatted.
    DSRecordWindow* getWindow() const { return m_window; }

private:
    /// Steps of `format` after the timing has begun.
    Status formatFrame(const PFFormatRequest& request);
    /// Finds the subreport's data source for the parent's record: read when the subreport is shown in place, only
    /// found when it is shown on demand, whose records are read when it is opened.
    Status prepare(DSRecordWindow* window);

    bool m_shown = true;
    bool m_counted = true;
    DSDataSourceBase* m_dataSource = nullptr;
    DSRecordWindow* m_window = nullptr;
    RefPtr<const RDFontColourInstance> m_fontColour;
    std::wstring m_tabText;
};

/// Where the next frame of an in-place subreport continues: the subreport's own page-start state.
class PFFormattedInPlaceSubReportObjectState final : public PFFormattedReportObjectState
{
    DECLARE_CLASS(PFFormattedInPlaceSubReportObjectState, PFFormattedReportObjectState)

public:
    PFFormattedInPlaceSubReportObjectState(const RDReportObject* object, std::int32_t reached,
                                           PFPageStartState* pageState);
    ~PFFormattedInPlaceSubReportObjectState() override;

    /// None for an object that only continues by its height (an invisible one).
    PFPageStartState* getPageStartState() const { return m_pageState.get(); }
    void takeOver(PFFormattedReportObjectState& other) override;

private:
    RefPtr<PFPageStartState> m_pageState;
};

class PFFormattedInPlaceSubreportObject final : public PFFormattedSubreportObject, public EpfNestedPage
{
    DECLARE_CLASS(PFFormattedInPlaceSubreportObject, PFFormattedSubreportObject)

public:
    explicit PFFormattedInPlaceSubreportObject(const RDReportObject& object);
    ~PFFormattedInPlaceSubreportObject() override;

    PFFormattedPage* getPage() const { return m_page.get(); }

    Status split(const PFSplitRequest& request, bool& done) override;
    Status drawPage(CSDrawContext& context, const TwipsRect* update, const TwipsRect& rect) override;
    bool findText(std::wstring_view text, std::int32_t& position, bool forward, int a, int b) override;
    Status prepareForEpf(EpfPageWriter& writer) const override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;
    /// The subreport's document.
    const RDReportDocument* nestedPageDocument() const override { return getSubreportDocument(); }
    /// The object's page; an empty page where the subreport made no frame.
    Status writeNestedPage(EpfPageWriter& writer, std::int16_t index) const override;
    bool isWrittenAsPlaceholder() const override;
    bool holdsPlaceholders() const override;
    bool isLinkPlaceholder() const override;

protected:
    Status formatContent(const PFFormatRequest& request) override;

private:
    /// How the frame is generated: the same for formatting and for splitting it again at a lower limit.
    struct FrameRequest
    {
        void* outputContext = nullptr;
        bool counting = false;
        bool formatOption = false;
        /// The section that holds the frame starts at the top of the parent's page.
        bool atTop = false;
    };

    /// The page-start state from which this frame formats.
    Status frameStart(const PFFormatRequest& request, RefPtr<PFPageStartState>& state) const;
    /// The object's page margins: the subreport's own.
    PageMargins subreportMargins() const;
    /// The height that the subreport's sections have from `top` (section coordinates) down to `limit`.
    Twips frameRoom(Twips top, Twips limit) const;
    /// Lays the subreport out from the frame's start state in `room`; the object takes the page. `next` is where the
    /// next frame goes on, or none when the subreport ends in this one.
    Status generateFrame(Twips room, RefPtr<PFPageStartState>& next);
    /// Whether the frame goes on, with where to, and the height and width that its page gives it.
    Status takeFrame(RefPtr<PFPageStartState> next, PFPageStartState* nextState);

    RefPtr<PFFormattedPage> m_page;
    RefPtr<PFPageStartState> m_frameStart;
    FrameRequest m_frameRequest;
    /// The frame's height before its page gave it one: the design height less what earlier frames printed.
    Twips m_baseHeight = 0;
    /// Where the search of the page stands between calls of findText: the last match, and its number from 0.
    int m_searchSection = -1;
    int m_searchObject = -1;
    std::int32_t m_searchPosition = 0;
    std::int32_t m_searchMatch = 0;
};

class PFFormattedOnDemandSubreportObject final : public PFFormattedSubreportObject
{
    DECLARE_CLASS(PFFormattedOnDemandSubreportObject, PFFormattedSubreportObject)

public:
    explicit PFFormattedOnDemandSubreportObject(const RDReportObject& object);
    ~PFFormattedOnDemandSubreportObject() override;

    const std::wstring& getCaption() const { return m_caption; }

    Status split(const PFSplitRequest& request, bool& done) override;
    Status afterFormat() override;
    Status drawPage(CSDrawContext& context, const TwipsRect* update, const TwipsRect& rect) override;
    Status prepareForEpf(EpfPageWriter& writer) const override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;
    bool canDrillDown() const override { return true; }

    /// The caption cut into lines: a CR, an LF or one of each in either order ends a line.
    static std::vector<std::wstring> captionLines(std::wstring_view caption);

protected:
    Status formatContent(const PFFormatRequest& request) override;

private:
    Status buildCaption(DSRecordWindow* window);
    std::uint16_t rotation() const;

    std::wstring m_caption;
    PFSharedText m_text;
    bool m_hasLines = true;
    LinePosition m_start;
    std::uint32_t m_lineCount = 0;
};

/// An in-place object, or an on-demand one when the subreport is shown on demand; none when memory runs out.
std::unique_ptr<PFFormattedReportObject> createFormattedSubreportObject(const RDReportObject& subreport);

} // namespace zentyr
