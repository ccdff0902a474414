/*
 * Lays out, cuts, draws and writes the frame of a subreport on one page of its parent, either as a
 * nested page or as a caption that stands for it. The shared format() evaluates conditions, opens
 * the subreport's data source and sets the rectangle, then hands over to formatContent() of the
 * derived class. When a frame crosses the page limit, split() cuts it and leaves an object state
 * in the next page's start state, from which the following frame's formatContent() resumes.
 * split() works from members that formatContent() set, and the write methods look up indices that
 * prepareForEpf() registers, so the calls must come in that order.
 */
#include "pages/formatted/PFFormattedSubreportObject.h"

#include "document/RDReportDocument.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/formatted/PFLaidOutText.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFGenerationObserver.h"
#include "pages/generator/PFInPlaceSubreportGenerator.h"
#include "pages/generator/PFPageGenerator.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PageMessages.h"
#include "pages/printers/Printer.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/TextFormatter.h"
#include "parameters/DSReportParameters.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"
#include "support/options/FormatOptions.h"

#include <algorithm>

namespace zentyr {
namespace {

// A frame that must move whole to the next page asks for a little more room than the page has left.
constexpr Twips movesWholeMargin = 10;

// The drill-down names of the areas, by the kind of their pair.
const wchar_t* areaLetter(AreaPairKind kind)
{
    switch (kind) {
    case AreaPairKind::page: return L"P_";
    case AreaPairKind::report: return L"R_";
    case AreaPairKind::group: return L"G_";
    case AreaPairKind::detail: return L"D_";
    case AreaPairKind::none: break;
    }
    // The switch has no default label, so kind none and a value outside the enumeration both end
    // here.
    return L"U_";
}

// Puts the subreport error on top of the cause, so a failure inside a nested report can be traced
// to the object that held it.
Status subreportFailed(Status cause)
{
    return reportError(PageError::formattingSubreport, cause);
}

// The records of both kinds of subreport get their header here, so version and length width stay
// the same for all of them.
RecordType subreportRecord(EpfTag tag)
{
    return {static_cast<std::uint16_t>(tag), EpfPageWriter::recordVersion, LengthWidth::word};
}

// Null means that there is no report, no printer or no valid printer, and the caller must then
// choose another context. The pointer is borrowed from the printer.
CSDrawContext* printerContextOf(const RDReportDefinition* report)
{
    Printer* printer = report ? report->getPrinter() : nullptr;
    return printer && printer->isValid() ? &printer->getDC() : nullptr;
}

// An unset margin is stored as a marker value that must not enter the sums of widths and heights.
Twips marginOrZero(Twips value)
{
    return value == unsetTwips ? 0 : value;
}

// Strips the end first: text made up of blanks is then already empty when the front is looked at,
// and the result is empty. L"  Tab 1\r\n" gives L"Tab 1".
std::wstring trimmed(std::wstring text)
{
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    return text.substr(first);
}

// A formula object can exist without code. It then counts as no formula, and the default stands.
bool hasCode(const RDFormulaFieldDefinition* formula)
{
    return formula && formula->getCode();
}

/// The formatting context of the subreport's frames within this parent: the subreport's document keeps it beside its
/// other contexts, keyed by the subreport's data source and the subreport object.
Status findFrameContext(DSDataSourceBase& dataSource, const RDReportObject& owner, PFFormattingContext*& context)
{
    // Cleared first, so that a caller never sees an old pointer beside an error.
    context = nullptr;
    RDReportDocument* document = dataSource.getReportDocument();
    if (!document)
        return reportError(Status::notSupported);
    // An entry under this key that is not a formatting context is passed over, and a new one is
    // made below.
    if (RDViewFormatEntry* entry = document->findViewFormatEntry(&dataSource, &owner))
        if ((context = dynamic_cast<PFFormattingContext*>(entry)))
            return Status::ok;
    auto made = std::make_unique<PFFormattingContext>(document, &dataSource, const_cast<RDReportObject*>(&owner));
    RETURN_IF_ERROR(made->initialise());
    // The document takes ownership here and leaves made empty, which is why the context is looked
    // up again instead of being taken from made. The caller gets a borrowed pointer.
    RETURN_IF_ERROR(document->addViewFormatEntry(std::move(made)));
    context = dynamic_cast<PFFormattingContext*>(document->findViewFormatEntry(&dataSource, &owner));
    return context ? Status::ok : reportError(Status::memoryFull);
}

/// A frame of a subreport without records that holds only placeholders and sections of no height shows nothing.
bool showsAnySection(const PFFormattedPage* page)
{
    // No page counts as showing nothing. Both the suppression of blank subreports and split(),
    // which asks whether anything fitted, rest on this answer.
    if (page)
        for (const auto& section : page->sections())
            if (!section->isExtra() && section->getHeight() > 0)
                return true;
    return false;
}

/// Tells the print job of the report that holds the subreport which subreport it generates, for the time of one
/// frame. A report that has no job is not printed or exported: there is no one to tell.
class GeneratingSubreport
{
public:
    explicit GeneratingSubreport(const RDReportObject& subreport)
    {
        const RDReportDefinition* report = subreport.getReportDefinition();
        const RDReportDocument* document = report ? report->getReportDocument() : nullptr;
        m_observer = document ? document->getGenerationObserver() : nullptr;
        if (!m_observer)
            return;
        // Subreports can nest, so the one announced before is kept and announced again at the end,
        // instead of null.
        m_before = m_observer->getGeneratingSubreport();
        m_observer->setGeneratingSubreport(&subreport);
    }
    // Runs on each way out of the scope, including the early returns on error in generateFrame(),
    // so the observer is not left with a subreport that is no longer being generated.
    ~GeneratingSubreport()
    {
        if (m_observer)
            m_observer->setGeneratingSubreport(m_before);
    }
    // A copy would restore the earlier subreport a second time, possibly in the middle of another
    // frame.
    GeneratingSubreport(const GeneratingSubreport&) = delete;
    GeneratingSubreport& operator=(const GeneratingSubreport&) = delete;

private:
    // Stays null when there is no one to tell, and the destructor then does nothing.
    PFGenerationObserver* m_observer = nullptr;
    const RDReportObject* m_before = nullptr;
};

} // namespace

// PFFormattedSubreportObject

PFFormattedSubreportObject::PFFormattedSubreportObject(const RDReportObject& object)
    : PFFormattedReportObject(object, nullptr)
{}

PFFormattedSubreportObject::~PFFormattedSubreportObject() = default;

// Both the base formats and this object's own flag must agree, so a subreport can be hidden after
// its formats have already let it through.
bool PFFormattedSubreportObject::isVisible() const
{
    return PFFormattedReportObject::isVisible() && m_shown;
}

// Null when the report object has no subreport role. Callers test for it.
RDReportDocument* PFFormattedSubreportObject::getSubreportDocument() const
{
    const auto* role = dynamic_cast<const SubreportRole*>(&getReportObject());
    return role ? role->getSubreportDocument() : nullptr;
}

// The height that earlier pages already used of this object, or 0 on its first page, where no
// state exists for it.
Twips PFFormattedSubreportObject::printedBefore(const PFPageStartState* resume) const
{
    const PFFormattedReportObjectState* state = resume ? resume->getObjectState(getReportObject()) : nullptr;
    return state ? state->getResumeOffset() : 0;
}

Status PFFormattedSubreportObject::format(const PFFormatRequest& request, bool& dropped)
{
    dropped = false;
    setFormattedMark(true);
    // A subreport's formatting is counted once, at its first frame, in the report's figures and the subreport's own.
    m_counted = true;
    // Optional because the scope can be opened only if statistics exist. Declared out here so that
    // it lives until the method ends and covers the whole of formatFrame().
    std::optional<DSTimingScope> timing;
    // Any missing link from window to statistics leaves the timing empty, and the frame is
    // formatted all the same.
    if (DSDataSourceBase* source = request.window ? request.window->getDataSource() : nullptr)
        if (DSDataSourceOwner* manager = source->getManager())
            if (DSTimingStatistics* statistics = manager->getTimingStatistics())
                timing.emplace(*statistics, TimingCategory::formattingSubreports, false, !isContinuedFromPreviousPage(),
                               dynamic_cast<SubreportRole*>(const_cast<RDReportObject*>(&getReportObject())));
    const Status status = formatFrame(request);
    // Whether the frame stays on this page is known only after formatting: formatContent()
    // withdraws the count for one that moves whole to the next page. Testing earlier would count
    // such a frame twice.
    if (timing && !m_counted)
        timing->setCounted(false);
    return status;
}

// The order matters: the formats are evaluated before prepare(), which asks isVisible() to decide
// whether records are read, and the rectangle is set before formatContent(), which starts from m_y
// and m_height.
Status PFFormattedSubreportObject::formatFrame(const PFFormatRequest& request)
{
    m_window = request.window;
    if (const Status status = evaluateFormats(request.window); failed(status))
        return subreportFailed(status);
    if (const Status status = prepare(request.window); failed(status))
        return subreportFailed(status);
    const RDReportObject& object = getReportObject();
    // The conditions are evaluated for the current record. The result is kept for the caption and
    // for the font index written to the page file.
    if (const RDFontColour* fontColour = object.getFontColour()) {
        RefPtr<const RDFontColourInstance> evaluated;
        if (const Status status = fontColour->evaluateConditions(request.window, evaluated); failed(status))
            return subreportFailed(status);
        m_fontColour = evaluated;
    }
    const Twips printed = printedBefore(request.resumeState);
    m_x = object.getPosition().x;
    // A continued frame starts right below its top border instead of at its design position. With
    // a design y of 1440 and a border of 20, the first frame stands at 1440 and the later ones at
    // 20.
    m_y = isContinuedFromPreviousPage() ? topBorderExtent() : object.getPosition().y;
    m_width = object.getWidth();
    // What is left of the design height: 3000 with 1800 already printed leaves 1200. A subreport
    // that has grown can have printed more than its design height, which makes this negative; for
    // a nested page, takeFrame() then raises it to the content.
    m_height = object.getHeight() - printed;
    updateOuterRect();
    // A link placeholder and a hidden subreport keep the rectangle set above but get no tab text
    // and no content.
    if (isLinkPlaceholderFlag())
        return Status::ok;
    if (!isVisible())
        return Status::ok;
    RETURN_IF_ERROR(evaluateTabText(request.window));
    return formatContent(request);
}

// Without a window or a parent data source this succeeds and leaves m_dataSource null. The
// in-place formatContent() tests for that itself.
Status PFFormattedSubreportObject::prepare(DSRecordWindow* window)
{
    m_dataSource = nullptr;
    DSDataSourceBase* parent = window ? window->getDataSource() : nullptr;
    if (!parent)
        return Status::ok;
    // Only a subreport that shows its records here reads them now; a hidden one reads none.
    const RDReportObject& object = getReportObject();
    // An on-demand frame shows just its caption, so its records are not read either. The source is
    // still opened, with read false.
    const bool read = !object.isOnDemand() && isVisible() && !isLinkPlaceholderFlag();
    return parent->openSubreportDataSource(object, *window, m_dataSource, read);
}

Status PFFormattedSubreportObject::evaluateTabText(DSRecordWindow* window)
{
    // Cleared before anything can fail or return, so a text from an earlier formatting does not
    // survive.
    m_tabText.clear();
    RDFormulaFieldDefinition* formula = getReportObject().getConditionFormula(FormatPropertyId::subreportTabText);
    if (!hasCode(formula))
        return Status::ok;
    std::wstring text;
    RETURN_IF_ERROR(formula->evaluateString(window, text));
    m_tabText = trimmed(std::move(text));
    return Status::ok;
}

Status PFFormattedSubreportObject::drawContent(CSDrawContext& context, int, Twips dx, Twips dy, int, int)
{
    if (!isVisible())
        return Status::ok;
    // Passing no update rectangle asks drawPage() for the whole frame. The offsets move the stored
    // position, which is relative to the section, to where it is drawn.
    return drawPage(context, nullptr, {m_x + dx, m_y + dy, m_x + dx + m_width, m_y + dy + m_height});
}

Status PFFormattedSubreportObject::prepareForEpf(EpfPageWriter& writer) const
{
    // What the base registers is registered as for a page of a subreport.
    const bool wholePage = writer.isWholePage();
    writer.setWholePage(false);
    const Status status = PFFormattedReportObject::prepareForEpf(writer);
    // Restored before the status is looked at, so that a failure in the base does not leave the
    // writer with the changed setting.
    writer.setWholePage(wholePage);
    RETURN_IF_ERROR(status);
    writer.addFontColour(getFontColour());
    return Status::ok;
}

Status PFFormattedSubreportObject::drillDown(PFDrillDownRequest& request)
{
    const PFFormattedSection* section = getSection();
    const RDSection* reportSection = section ? section->getReportSection() : nullptr;
    if (!reportSection)
        return reportError(Status::notSupported);
    // The point is the centre of this frame, with the section's own position added to the frame's
    // position in it.
    request.x = section->getX() + m_x + m_width / 2;
    request.y = section->getY() + m_y + m_height / 2;
    // The name uses the design position, not m_x and m_y, because these differ between the first
    // and the continued frames while the name must stay the same.
    const TwipsPoint design = getReportObject().getPosition();
    // Put together from area kind, group number, header or footer, section index and design
    // position. A subreport at 1440, 300 in the first section (index 0) of the header of group 1
    // gets SR_G_1_H_0_1440_300.
    request.name = L"SR_";
    request.name += areaLetter(reportSection->getAreaPairKind());
    request.name += std::to_wstring(reportSection->getGroupNumber()) + L"_";
    request.name += reportSection->isHeader() ? L"H_" : L"F_";
    request.name += std::to_wstring(reportSection->getSectionIndex()) + L"_";
    request.name += std::to_wstring(design.x) + L"_" + std::to_wstring(design.y);
    return Status::ok;
}

// An object that stands in no section succeeds with a null entry, so callers must test the entry
// as well as the status.
Status PFFormattedSubreportObject::makeParametersEntry(const DSReportParameters& parameters,
                                                       std::unique_ptr<RDReportParametersEntry>& entry) const
{
    entry.reset();
    PFFormattedSection* section = getSection();
    if (!section)
        return Status::ok;
    DSRecordWindow* window = nullptr;
    RETURN_IF_ERROR(section->getRecordWindow(window));
    DSDataSourceBase* parent = window ? window->getDataSource() : nullptr;
    if (!parent)
        return reportError(Status::notSupported);
    DSDataSourceBase* subreport = nullptr;
    RETURN_IF_ERROR(parent->openSubreportDataSource(getReportObject(), *window, subreport));
    // The entry is the subreport's: it reads the subreport's records, not those of the report it stands in.
    auto values = std::make_unique<DSReportParameters>(subreport->getReportDocument());
    for (const auto& set : parameters.sets())
        values->replaceSet(*set);
    // Added after the copies of the caller's sets, so that the subreport's own parameters have the
    // last word where one replaces another.
    values->replaceSet(subreport->getParameters());
    entry = std::make_unique<RDReportParametersEntry>(std::move(values));
    entry->setDataSource(subreport);
    return Status::ok;
}

// PFFormattedInPlaceSubReportObjectState

PFFormattedInPlaceSubReportObjectState::PFFormattedInPlaceSubReportObjectState(const RDReportObject* object,
                                                                               std::int32_t reached,
                                                                               PFPageStartState* pageState)
    : PFFormattedReportObjectState(object, reached), m_pageState(pageState)
{}

PFFormattedInPlaceSubReportObjectState::~PFFormattedInPlaceSubReportObjectState() = default;

// A state of another kind is ignored and this one stays as it was. Offset and page state change
// together, since the offset tells how far the page state had come.
void PFFormattedInPlaceSubReportObjectState::takeOver(PFFormattedReportObjectState& other)
{
    // A page formatted again continues the subreport where the newer formatting left it.
    if (auto* newer = objectCast<PFFormattedInPlaceSubReportObjectState>(&other)) {
        setResumeOffset(newer->getResumeOffset());
        m_pageState = newer->m_pageState;
    }
}

// PFFormattedInPlaceSubreportObject

PFFormattedInPlaceSubreportObject::PFFormattedInPlaceSubreportObject(const RDReportObject& object)
    : PFFormattedSubreportObject(object)
{}

PFFormattedInPlaceSubreportObject::~PFFormattedInPlaceSubreportObject() = default;

// Margins are 0 when the subreport has no document or definition, so callers need no test of their
// own.
PageMargins PFFormattedInPlaceSubreportObject::subreportMargins() const
{
    PageMargins margins{0, 0, 0, 0};
    if (const RDReportDocument* document = getSubreportDocument())
        if (const RDReportDefinition* definition = document->getReportDefinition()) {
            const PageMargins& stored = definition->getStoredMargins();
            margins = {marginOrZero(stored.left), marginOrZero(stored.top), marginOrZero(stored.right),
                       marginOrZero(stored.bottom)};
        }
    return margins;
}

Status PFFormattedInPlaceSubreportObject::frameStart(const PFFormatRequest& request,
                                                     RefPtr<PFPageStartState>& state) const
{
    state = nullptr;
    // A state can exist without a page state: split() stores one like that for a hidden frame. The
    // subreport then begins at its first page, just as it does with no state at all.
    if (request.resumeState)
        if (const auto* held = objectCast<PFFormattedInPlaceSubReportObjectState>(
                request.resumeState->getObjectState(getReportObject())))
            state = RefPtr<PFPageStartState>(held->getPageStartState());
    if (state)
        return Status::ok;
    state = RefPtr<PFPageStartState>(PFPageStartState::firstPage(1, nullptr, 0, nullptr, nullptr, 1));
    return state ? Status::ok : reportError(Status::memoryFull);
}

// Gives the height open to the subreport's own sections, from top down to limit. With top 1000,
// limit 12000, a bottom border of 20 and no margins, a growing frame gets 10980. One that cannot
// grow and has a base height of 3000 gets 3000, or 2600 with margins of 200 above and below.
Twips PFFormattedInPlaceSubreportObject::frameRoom(Twips top, Twips limit) const
{
    const bool canGrow = getFormat() && getFormat()->canGrow;
    const PageMargins margins = subreportMargins();
    Twips room = limit - top;
    // A fixed frame that is at least as tall as the room left is bounded by the page like a
    // growing one, and so gives up the bottom border too.
    if (!canGrow && m_baseHeight < room)
        room = m_baseHeight;
    else
        room -= bottomBorderExtent();
    room -= margins.top + margins.bottom;
    // Margins or borders larger than the room would make it negative. The generator is given 0
    // instead.
    return std::max<Twips>(room, 0);
}

// Lays out one page of the subreport into m_page. Both formatContent() and split() come here, and
// it reads m_frameStart and m_frameRequest, so these must be set first. next tells where the
// following frame goes on, and null means that the subreport ends here.
Status PFFormattedInPlaceSubreportObject::generateFrame(Twips room, RefPtr<PFPageStartState>& next)
{
    const RDReportObject& object = getReportObject();
    next = nullptr;
    m_page = nullptr;
    RDReportDocument* document = getSubreportDocument();
    DSDataSourceBase* dataSource = getDataSource();
    if (!document || !dataSource)
        return reportError(Status::notSupported);
    PFFormattingContext* context = nullptr;
    RETURN_IF_ERROR(findFrameContext(*dataSource, object, context));
    // Must stay a named variable: it lasts until the method returns and so covers the call of
    // generate(). An unnamed temporary would be gone at the end of this statement.
    const GeneratingSubreport told(object);
    PFInPlaceSubreportGenerator generator(*dataSource, &object, document->getFormulaInterface(), *context,
                                          m_frameRequest.outputContext, false);
    // This and the next setting must reach the generator before generate() runs.
    generator.setPageTotalsKnown(context->isLastPageKnown());
    generator.setFrameAtTop(m_frameRequest.atTop);
    const PageMargins margins = subreportMargins();
    // Margins wider than the object would give a negative width, which is raised to 0.
    const TwipsSize frame{std::max<Twips>(object.getWidth() - margins.left - margins.right, 0), room};
    RETURN_IF_ERROR(
        generator.generate(m_frameStart.get(), true, frame, m_frameRequest.counting, m_frameRequest.formatOption));
    // Holds a reference of its own, because the generator is destroyed on return while the page is
    // still needed for drawing and writing.
    m_page = RefPtr<PFFormattedPage>(generator.getLastPage());
    // The subreport ends with this frame when it has shown its last page, when the frame cannot grow, or when the
    // frame got nowhere.
    next = RefPtr<PFPageStartState>(generator.getContinuationState());
    const bool canGrow = getFormat() && getFormat()->canGrow;
    // Getting back the very state it started from means that no progress was made. Keeping it
    // would continue the subreport on page after page without end.
    if (next && (next.get() == m_frameStart.get() || next->isLastPage() || !canGrow))
        next = nullptr;
    return Status::ok;
}

// Turns the result of generateFrame() into this object's size and into the state for the next
// page. nextState may be null, in which case just the object itself is updated.
Status PFFormattedInPlaceSubreportObject::takeFrame(RefPtr<PFPageStartState> next, PFPageStartState* nextState)
{
    const RDReportObject& object = getReportObject();
    setContinuesOnNextPage(next != nullptr);
    if (nextState) {
        if (next) {
            // An allocation that fails throws, while the callers expect a status, so the exception
            // is turned into one here.
            try {
                nextState->setObjectState(std::make_unique<PFFormattedInPlaceSubReportObjectState>(
                    &object, m_page ? m_page->getCursor() : 0, next.get()));
            } catch (const std::bad_alloc&) {
                return reportError(Status::memoryFull);
            }
        } else {
            // A page may be formatted more than once. A state left from an earlier pass would make
            // the next page go on with a subreport that has ended.
            nextState->removeObjectState(object);
        }
    }
    // The frame grows to hold what it shows, but keeps its design height for less.
    const PageMargins margins = subreportMargins();
    m_height = m_baseHeight;
    if (m_page) {
        const Twips content = m_page->contentHeight();
        // With a base height of 3000 and margins of 200 above and below, content up to 2600 keeps
        // the 3000 and content of 4000 gives 4400. A frame that goes on takes its content's height
        // even when smaller: 2000 gives 2400.
        if (next || content > m_height - margins.top - margins.bottom)
            m_height = content + margins.top + margins.bottom;
        const Twips contentWidth = m_page->contentWidth();
        // The frame narrows to its content but does not exceed its design width. With a design
        // width of 9000 and margins of 300 on each side, content of 5000 gives 5600. Content
        // without width keeps the design width.
        m_width = contentWidth != 0 ? std::min(object.getWidth(), contentWidth + margins.left + margins.right)
                                    : object.getWidth();
        m_page->buildSpanningPieces();
    }
    // The outer rectangle is derived from the height and width just set, so it comes last.
    updateOuterRect();
    return Status::ok;
}

Status PFFormattedInPlaceSubreportObject::formatContent(const PFFormatRequest& request)
{
    const RDReportObject& object = getReportObject();
    // Cleared so that an early return leaves nothing from a former pass. split() takes a null
    // m_frameStart to mean that there is no frame to cut.
    m_page = nullptr;
    m_frameStart = nullptr;
    // Taken before takeFrame() changes m_height. A later split() needs the base height again, and
    // by then m_height holds the grown one.
    m_baseHeight = m_height;
    if (!request.window)
        return Status::ok;
    if (!getSubreportDocument() || !getDataSource())
        return subreportFailed(Status::notSupported);
    // Kept in a member because split() generates the frame again and its own request is of another
    // type. The field atTop is filled in below, once top is known.
    m_frameRequest = {request.outputContext, isFormattedForCounting(), request.formatOption};

    // The frame's room runs from its top on this page: a first frame in a section that an earlier page began stands
    // higher by what that page printed of the section.
    Twips top = m_y;
    // With m_y at 2500 and 2000 of the section printed earlier, the frame starts at 500. If more
    // was printed than m_y, top is left unchanged rather than made negative.
    if (!isContinuedFromPreviousPage() && request.resumeState) {
        const Twips printed = request.resumeState->getContinuedHeight();
        if (printed <= top)
            top -= printed;
    }
    // A frame at the very top of its parent's page gets no more room on the next one.
    m_frameRequest.atTop = request.atTop && (isContinuedFromPreviousPage() || top <= topBorderExtent());
    // The start is kept in m_frameStart, so that split() can lay out the same stretch of the
    // subreport again with less room.
    if (const Status status = frameStart(request, m_frameStart); failed(status))
        return subreportFailed(status);
    RefPtr<PFPageStartState> next;
    if (const Status status = generateFrame(frameRoom(top, request.room.y), next); failed(status))
        return subreportFailed(status);

    // Can be decided only after the frame is generated, since the sections on its page are part of
    // the question.
    if (object.isSuppressBlankSubreport() && getDataSource()->getRecordCount() == 0 && !showsAnySection(m_page.get()))
        hide();
    if (const Status status = takeFrame(next, request.nextState); failed(status))
        return subreportFailed(status);
    // A subreport that ended here hands its variables to the next page. One that goes on moves
    // whole if it is kept together and not already at the top of the page, where moving gains no
    // room, or if no body section came out. Otherwise the frame stays as it was cut.
    if (!continuesOnNextPage()) {
        if (request.nextState && object.getSection())
            request.nextState->pushCurrentVariables(object.getSection(), *request.window);
    } else if ((getFormat() && getFormat()->keepTogether && !request.atTop) ||
               !(m_page && m_page->firstBodySection())) {
        // Kept together, the frame moves whole to the next page, where its formatting is counted.
        setNoSplit(true);
        // Takes back the count that format() set, since this frame is formatted once more on the
        // next page.
        setUncounted();
        // Makes the frame reach just past the limit, so that it cannot fit. With room down to
        // 12000 and top at 10000 the height is 2010, and the frame ends at 12010.
        m_height = request.room.y - top + movesWholeMargin;
        updateOuterRect();
    }
    return Status::ok;
}

// done stays false when the frame was not cut. Continuation and next state are set on the ways out
// that answer true.
Status PFFormattedInPlaceSubreportObject::split(const PFSplitRequest& request, bool& done)
{
    done = false;
    const RDReportObject& object = getReportObject();
    if (!isVisible()) {
        const Twips before = printedBefore(request.resumeState);
        const Twips borders = topBorderExtent() + bottomBorderExtent();
        // Counts what was printed before plus the borders, stops at the limit and takes the
        // borders off again. With nothing printed before, borders of 40, a height of 3000 and a
        // limit of 2000, the hidden frame keeps 1960.
        m_height = std::min<Twips>(before + borders + m_height, request.limit.y) - borders;
        // The state holds the height used so far but no page state, because a hidden frame has
        // generated no page to go on from.
        if (request.nextState) {
            try {
                request.nextState->setObjectState(
                    std::make_unique<PFFormattedInPlaceSubReportObjectState>(&object, before + m_height, nullptr));
            } catch (const std::bad_alloc&) {
                return reportError(PageError::splittingSubreport, Status::memoryFull);
            }
        }
        setContinuesOnNextPage(true);
        done = true;
        return Status::ok;
    }
    // A link placeholder, or a frame formatted without a window, never got a start. There is
    // nothing to lay out again.
    if (!m_frameStart || !getDataSource())
        return Status::ok;
    // The frame is laid out again down to the limit: the subreport's own page breaks then decide what of the section
    // that crosses the limit stays here (its first part, when it can be cut) and where the next frame goes on.
    RefPtr<PFPageStartState> next;
    // Replaces m_page but leaves m_frameStart alone, so this layout begins at the same place as
    // the first one and differs in its room.
    if (const Status status = generateFrame(frameRoom(m_y, request.limit.y), next); failed(status))
        return reportError(PageError::splittingSubreport, status);
    if (!showsAnySection(m_page.get())) {
        // Nothing fits: a first frame moves whole to the next page; a later one goes on there from where it began.
        if (!isContinuedFromPreviousPage())
            return Status::ok;
        // generateFrame() may have answered null because nothing moved forward. Setting the start
        // again makes takeFrame() store it, where a null would end the subreport and lose the
        // rest.
        next = m_frameStart;
    }
    // formatContent() may have marked the frame as one that moves whole. Now that a part of it
    // stays here, the mark must go.
    setNoSplit(false);
    if (const Status status = takeFrame(next, request.nextState); failed(status))
        return reportError(PageError::splittingSubreport, status);
    // With less room the subreport can still end on this page, and the variables are then handed
    // on as in formatContent().
    if (!next && request.nextState && object.getSection() && getWindow())
        request.nextState->pushCurrentVariables(object.getSection(), *getWindow());
    done = true;
    return Status::ok;
}

Status PFFormattedInPlaceSubreportObject::drawPage(CSDrawContext& context, const TwipsRect* update,
                                                   const TwipsRect& rect)
{
    if (!m_page)
        return Status::ok;
    // The nested page stands at the object's corner, as its page records place it: the subreport's margins only take
    // room from the frame.
    RegionHandle saved = context.getClipRegion();
    // Intersects with the region already set, so a subreport nested in another cannot draw outside
    // the outer frame either.
    context.intersectClipRect(rect);
    const Twips dx = rect.left;
    const Twips dy = rect.top;
    // The status is held back until the old clip region is selected again, so a failed drawing
    // does not leave the context clipped.
    const Status status = update ? m_page->drawRegion(context, *update, dx, dy) : m_page->draw(context, dx, dy, 0);
    context.selectClipRegion(saved.get());
    return status;
}

bool PFFormattedInPlaceSubreportObject::findText(std::wstring_view text, std::int32_t& position, bool forward, int a,
                                                 int b)
{
    // As in every object, a search from before the first character passes the object over.
    if (!m_page || position < 0)
        return false;
    // A search that enters the object begins afresh on its page; one from further on goes on from the page's last
    // match, after it or, going back, before it. The position that it answers is the number of its match, counted up
    // from 0 going forward and down from the end going back, so that it moves in the search's direction.
    std::int32_t from = searchEntry(forward);
    // m_searchSection below 0 means that no match is remembered, so the search starts afresh
    // whatever position was passed.
    if (position == searchEntry(forward) || m_searchSection < 0) {
        m_searchSection = m_searchObject = -1;
        m_searchMatch = -1;
    } else {
        // Going forward, the search steps one past the last match so as not to find it again.
        // Going back, it starts from the match's own position.
        from = forward ? m_searchPosition + 1 : m_searchPosition;
    }
    if (!m_page->findText(text, m_searchSection, m_searchObject, from, forward, a, b)) {
        // Forgetting the place makes the next call start afresh, through the test above.
        m_searchSection = m_searchObject = -1;
        return false;
    }
    m_searchPosition = from;
    ++m_searchMatch;
    // Successive matches answer 0, 1, 2 going forward, and searchFromEnd - 1, searchFromEnd - 2
    // going back.
    position = forward ? m_searchMatch : searchFromEnd - 1 - m_searchMatch;
    return true;
}

Status PFFormattedInPlaceSubreportObject::prepareForEpf(EpfPageWriter& writer) const
{
    RETURN_IF_ERROR(PFFormattedSubreportObject::prepareForEpf(writer));
    // Registered even when there is no page, because writeToEpf() asks for the index in either
    // case. It comes before the nested page prepares itself, so a subreport stands ahead of the
    // ones inside it.
    writer.registerNestedPage(*this);
    return m_page ? m_page->prepareForEpf(writer) : Status::ok;
}

// Writes the frame's own record, which names the nested page by index. The page's content goes out
// separately through writeNestedPage().
Status PFFormattedInPlaceSubreportObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    CSRecordStream& stream = writer.stream();
    const RDFontColourInstance* fontColour = getFontColour();
    const std::uint16_t fontIndex = fontColour ? writer.fontColourIndex(*fontColour) : absentIndex;
    RETURN_IF_ERROR(stream.beginRecord(subreportRecord(EpfTag::inPlaceSubreport)));
    RETURN_IF_ERROR(writeCommonPart(writer, dx, dy));
    // The order of the values is the layout of the record, so a reader depends on it. It differs
    // from the on-demand record, where the tab text comes before the tool tip.
    RETURN_IF_ERROR(stream.write(asCompact(static_cast<std::int16_t>(fontIndex)),
                                 asCompact(static_cast<std::int16_t>(writer.nestedPageIndex(*this))), toolTipText(),
                                 hyperlinkTarget(), getTabText()));
    RETURN_IF_ERROR(writeHyperlinkRecord(writer));
    return stream.endRecord();
}

Status PFFormattedInPlaceSubreportObject::writeNestedPage(EpfPageWriter& writer, std::int16_t index) const
{
    if (m_page)
        return m_page->writeToEpf(writer, nullptr, index);
    // A subreport that made no frame still has its place among the writer's sub-pages.
    PFPageLayout layout;
    PFFormattedPage empty(1, {unsetTwips, unsetTwips}, nullptr, layout);
    return empty.writeToEpf(writer, nullptr, 0);
}

// Besides link placeholders this takes in the first frame of a visible subreport, but neither its
// continued frames nor one formatted for counting.
bool PFFormattedInPlaceSubreportObject::isWrittenAsPlaceholder() const
{
    return isLinkPlaceholderFlag() || (isVisible() && !isContinuedFromPreviousPage() && !isFormattedForCounting());
}

// Asks the nested page as well, so a placeholder deep inside nested subreports is reported by the
// outermost one too.
bool PFFormattedInPlaceSubreportObject::holdsPlaceholders() const
{
    return isWrittenAsPlaceholder() || (m_page && m_page->hasPlaceholderObjects());
}

bool PFFormattedInPlaceSubreportObject::isLinkPlaceholder() const
{
    return isLinkPlaceholderFlag() || (m_page && m_page->hasLinkObjects());
}

// PFFormattedOnDemandSubreportObject

PFFormattedOnDemandSubreportObject::PFFormattedOnDemandSubreportObject(const RDReportObject& object)
    : PFFormattedSubreportObject(object)
{}

PFFormattedOnDemandSubreportObject::~PFFormattedOnDemandSubreportObject() = default;

std::uint16_t PFFormattedOnDemandSubreportObject::rotation() const
{
    return getFormat() ? getFormat()->rotation : 0;
}

// Starts with one line, so an empty caption gives one empty line and a break at the end adds one.
// L"A\r\nB\n\nC" gives A, B, an empty line and C.
std::vector<std::wstring> PFFormattedOnDemandSubreportObject::captionLines(std::wstring_view caption)
{
    std::vector<std::wstring> lines(1);
    for (std::size_t index = 0; index < caption.size(); ++index) {
        const wchar_t c = caption[index];
        if (c != L'\r' && c != L'\n') {
            lines.back() += c;
            continue;
        }
        // One of each, in either order, is one break; two of a kind are two.
        if (index + 1 < caption.size()) {
            const wchar_t after = caption[index + 1];
            if ((after == L'\r' || after == L'\n') && after != c)
                ++index;
        }
        lines.emplace_back();
    }
    return lines;
}

// The caption is the subreport's report name unless a formula gives another. A formula that yields
// empty text still replaces the name.
Status PFFormattedOnDemandSubreportObject::buildCaption(DSRecordWindow* window)
{
    const RDReportObject& object = getReportObject();
    const RDReportDocument* document = getSubreportDocument();
    m_caption = document ? document->getReportName() : std::wstring();
    if (RDFormulaFieldDefinition* formula = object.getConditionFormula(FormatPropertyId::onDemandSubreport);
        hasCode(formula)) {
        std::wstring text;
        RETURN_IF_ERROR(formula->evaluateString(window, text));
        m_caption = std::move(text);
    }
    if (!object.getFontColour())
        return reportError(Status::notSupported);
    // The caption shows the font and colour as their conditions give them for this record.
    const RDFontColourInstance* evaluated = getFontColour();
    // Without an evaluated instance the object's own font and colour are used.
    const RDFontColour run =
        evaluated ? RDFontColour(evaluated->getFont(), evaluated->colour) : RDFontColour(*object.getFontColour());
    HorizontalAlignment alignment = getFormat() ? getFormat()->horizontalAlignment : HorizontalAlignment::byValueType;
    // A caption has no value type to take its alignment from, so it is centred.
    if (alignment == HorizontalAlignment::byValueType)
        alignment = HorizontalAlignment::centred;
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    RDReportDefinition* report = object.getReportDefinition();
    for (const std::wstring& line : captionLines(m_caption)) {
        auto paragraph = std::make_unique<RDParagraph>(report);
        paragraph->style().alignment = alignment;
        list->appendParagraph(std::move(paragraph));
        // An empty line gets its paragraph but no text, which keeps the blank line in the caption.
        if (!line.empty())
            RETURN_IF_ERROR(list->appendTextWithFontColour(line, run, 0, TrailingBreak::keep));
    }
    m_text.content = list;
    // A layout belongs to the content it was made from. Clearing it makes formatContent() lay out
    // the new text.
    m_text.layout = nullptr;
    return Status::ok;
}

Status PFFormattedOnDemandSubreportObject::formatContent(const PFFormatRequest& request)
{
    const RDReportObject& object = getReportObject();
    const auto* state = request.resumeState
                            ? objectCast<PFFormattedTextObjectState>(request.resumeState->getObjectState(object))
                            : nullptr;
    // The next frame shares the text and layout of the one before. m_start is a position in that
    // very layout, so a layout made afresh could put it on another line.
    if (state) {
        m_start = state->getResumePosition();
        m_text = state->getSharedText();
        // Flag 0 means that the caption ended on an earlier page and just the rest of the frame's
        // height goes on here, without lines.
        if (state->getFlag() == 0) {
            m_height = object.getHeight() - state->getResumeOffset();
            m_hasLines = false;
            return Status::ok;
        }
    }
    if (!m_text.content) {
        if (const Status status = buildCaption(request.window); failed(status))
            return status;
    }
    // The printer's context comes first, and the output context serves where there is no usable
    // printer. Neither is needed when a layout was carried over, so a missing context fails only
    // inside the next block.
    CSDrawContext* context = printerContextOf(object.getReportDefinition());
    if (!context)
        context = static_cast<CSDrawContext*>(request.outputContext);
    if (!m_text.layout) {
        if (!context)
            return reportError(Status::notSupported);
        const ObjectMargins& insets = object.getMargins();
        // Rotated text runs along the height of the frame, so its lines are as long as the frame
        // is high.
        const Twips width = rotation() != 0 ? m_height : m_width - insets.left - insets.right;
        RefPtr<RDTextLayout> layout;
        RETURN_IF_ERROR(
            layOutParagraphs(*m_text.content, *context, width, false, object.getReportDefinition(), layout));
        m_text.layout = layout;
    }
    const ObjectMargins& insets = object.getMargins();
    Twips available = object.getHeight() - insets.top - insets.bottom;
    // The lines that earlier frames showed have used up their share of the height.
    if (isContinuedFromPreviousPage())
        available -= m_text.layout->getHeightBetween({}, m_start, LineEdge::top);
    const bool canGrow = getFormat() && getFormat()->canGrow;
    const LineFit fit = m_text.layout->fitLines(available, canGrow ? FitMode::growing : FitMode::fixedHeight, m_start);
    m_lineCount = static_cast<std::uint32_t>(fit.lineCount);
    const bool canShrink = canGrow && getFormatOptions().textualObjectsCanShrink;
    // Growing needs just canGrow, while shrinking also needs the option for textual objects. With
    // insets of 50 above and below and 500 available, lines of 800 give a height of 900. Lines of
    // 300 give 400 if shrinking is allowed and leave the height alone if not.
    if ((canGrow && fit.height > available) || (fit.height < available && canShrink))
        m_height = insets.top + insets.bottom + fit.height;
    if (rotation() == 0) {
        const Twips continued = request.resumeState ? request.resumeState->getContinuedHeight() : 0;
        const Twips top = continued <= m_y ? m_y - continued : m_y;
        // Added in 64 bits so that a very large height cannot overflow the sum. Rotated captions
        // skip this test and are not marked as continued here.
        if (std::int64_t{top} + m_height + bottomBorderExtent() > request.room.y)
            setContinuesOnNextPage(true);
    }
    return Status::ok;
}

// Fits a growing caption's frame sideways to the text as laid out, rotation included. The extent
// covers the text alone, so the insets are put back on both sides. Height and y stay as
// formatContent() set them.
Status PFFormattedOnDemandSubreportObject::afterFormat()
{
    if (!isVisible() || !m_text.layout || !(getFormat() && getFormat()->canGrow))
        return Status::ok;
    const ObjectMargins& insets = getReportObject().getMargins();
    const TwipsRect extent = m_text.layout->getExtent(getRect(), {.rotation = rotation()});
    m_x = extent.left - insets.left;
    m_width = extent.right - extent.left + insets.left + insets.right;
    updateOuterRect();
    return Status::ok;
}

Status PFFormattedOnDemandSubreportObject::split(const PFSplitRequest& request, bool& done)
{
    done = false;
    if (!isVisible())
        return Status::ok;
    const RDReportObject& object = getReportObject();
    const PFFormattedTextObjectState* state =
        request.resumeState ? objectCast<PFFormattedTextObjectState>(request.resumeState->getObjectState(object))
                            : nullptr;
    // The next frame goes on from a line, or (flag 0) only by the height of a caption that has ended.
    const auto carryOn = [&](LinePosition next, Twips height, std::uint16_t flag) -> Status {
        // Without a next state the frame is still cut to the height given, but nothing is stored
        // for a following one.
        if (request.nextState) {
            try {
                // The offset adds up over all frames: 700 printed before and 500 here make 1200.
                // The text goes along, so the next frame reuses this layout.
                auto made = std::make_unique<PFFormattedTextObjectState>(
                    &object, next, printedBefore(request.resumeState) + height, m_text);
                made->setFlag(flag);
                request.nextState->setObjectState(std::move(made));
            } catch (const std::bad_alloc&) {
                return reportError(PageError::splittingText, Status::memoryFull);
            }
        }
        setContinuesOnNextPage(true);
        m_height = height;
        done = true;
        return Status::ok;
    };
    // This frame has no lines left, so just its height is divided: the part down to the limit
    // stays and the rest goes on.
    if (state && state->getFlag() == 0) {
        // A rotated caption is not continued. It is reported as done and left at its size.
        if (rotation() != 0) {
            done = true;
            return Status::ok;
        }
        return carryOn(LinePosition{}, request.limit.y - m_y - bottomBorderExtent(), 0);
    }
    // A frame that begins below the limit has no part on this page, and without a layout there are
    // no lines to cut.
    if (m_y > request.limit.y || !m_text.layout)
        return Status::ok;
    const Twips room = request.limit.y - m_y - bottomBorderExtent();
    const PFTextCut cut = cutLaidOutText(*this, m_text.layout.get(), m_start, request);
    if (cut.kind == PFTextCut::Kind::none) {
        done = false;
        return Status::ok;
    }
    // The cut falls by height and not at a line, so the next frame gets flag 0 and continues
    // without text.
    if (cut.kind == PFTextCut::Kind::byOffset) {
        if (rotation() != 0) {
            done = true;
            return Status::ok;
        }
        return carryOn(LinePosition{}, room, 0);
    }
    // Drawing and writing go by this count, so the lines that move to the next page are not shown
    // twice.
    m_lineCount = static_cast<std::uint32_t>(cut.lineCount);
    return carryOn(cut.next, cut.height, 1);
}

Status PFFormattedOnDemandSubreportObject::drawPage(CSDrawContext& context, const TwipsRect*, const TwipsRect& rect)
{
    // A frame that continues by height alone has a layout from the earlier page but must not draw
    // its lines again.
    if (!m_hasLines || !m_text.layout)
        return Status::ok;
    const ObjectMargins& insets = getReportObject().getMargins();
    const TwipsRect box{rect.left + insets.left, rect.top + insets.top, rect.right - insets.right,
                        rect.bottom - insets.bottom};
    return createLineWalker(*m_text.layout, m_start, m_lineCount)->draw(context, box, rotation());
}

Status PFFormattedOnDemandSubreportObject::prepareForEpf(EpfPageWriter& writer) const
{
    RETURN_IF_ERROR(PFFormattedSubreportObject::prepareForEpf(writer));
    if (m_text.content)
        registerElementFonts(writer, *m_text.content);
    return Status::ok;
}

// Writes a start record, then the lines, then the object's own record. A frame that continues by
// height alone writes the first and the last without lines between them.
Status PFFormattedOnDemandSubreportObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    CSRecordStream& stream = writer.stream();
    // A named variable that lives to the end of the method, so it is in force for everything
    // written below.
    const PFUnprefixedStrings unprefixed(stream);
    // The position of this frame's first line in the whole caption, or 0 without a layout.
    const Twips firstLineY = m_text.layout ? m_text.layout->getLineY(m_start) : 0;
    RETURN_IF_ERROR(
        stream.writeRecord(subreportRecord(EpfTag::onDemandSubreportStart),
                           asCompact(static_cast<std::int16_t>(writer.definitionObjectIndex(getReportObject()))),
                           asCompactLong(firstLineY)));
    if (m_hasLines && m_text.layout) {
        auto walker = createLineWalker(*m_text.layout, m_start, m_lineCount);
        if (!walker)
            return reportError(Status::memoryFull);
        RETURN_IF_ERROR(walker->writePageRecords(stream));
    }
    const RDFontColourInstance* fontColour = getFontColour();
    const std::uint16_t fontIndex = fontColour ? writer.fontColourIndex(*fontColour) : absentIndex;
    RETURN_IF_ERROR(stream.beginRecord(subreportRecord(EpfTag::onDemandSubreport)));
    RETURN_IF_ERROR(writeCommonPart(writer, dx, dy));
    RETURN_IF_ERROR(stream.write(asCompact(static_cast<std::int16_t>(fontIndex)), m_caption, getTabText(),
                                 toolTipText(), hyperlinkTarget()));
    RETURN_IF_ERROR(writeHyperlinkRecord(writer));
    return stream.endRecord();
}

// Answers null when memory runs out, instead of throwing, so callers must test the result.
std::unique_ptr<PFFormattedReportObject> createFormattedSubreportObject(const RDReportObject& subreport)
{
    try {
        if (subreport.isOnDemand())
            return std::make_unique<PFFormattedOnDemandSubreportObject>(subreport);
        return std::make_unique<PFFormattedInPlaceSubreportObject>(subreport);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace zentyr
