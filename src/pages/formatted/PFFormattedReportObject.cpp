/*
 * Gives formatted report objects their shared behaviour: taking format, border and place from the
 * report object, cutting at a page bottom, drawing the border round the content, and writing the
 * common parts of the page records. Evaluation fills the format and border, which later decide
 * visibility, splitting, links and the outer rectangle. That rectangle is cached, so it has to be
 * brought up to date after a move, a resize or a new border, before border extents or hit tests
 * are read. The two page-break flags link splitting with drawing and writing, since a cut edge may
 * lose its border and both flags go into the record.
 */
#include "pages/formatted/PFFormattedReportObject.h"

#include "formula/runtime/FLEvaluator.h"

#include "pages/pagefile/EpfPageWriter.h"
#include "document/CSDoc.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportPartLink.h"

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDReportObject.h"
#include "pages/formatted/PFFormattedReportObjectState.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PFPageStartState.h"
#include "parameters/DSReportParameters.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "pages/generator/PageMessages.h"
#include "support/tracing/CSTraceScope.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// An index that the writer lacks is -1 as a compact short, which the stream writes as 0.
std::int16_t asIndex(std::uint16_t index)
{
    return static_cast<std::int16_t>(index);
}

} // namespace

// Both pointers are kept raw and are not deleted here, so the report object and the section must
// outlive this object. The section may be null, and the methods that use it check for that.
PFFormattedReportObject::PFFormattedReportObject(const RDReportObject& object, PFFormattedSection* section)
    : m_object(&object), m_section(section)
{}

PFFormattedReportObject::PFFormattedReportObject(const PFFormattedReportObject& other) = default;

PFFormattedReportObject::~PFFormattedReportObject() = default;

Status PFFormattedReportObject::initFromReportObject(DSRecordWindow* window)
{
    // The border has to be known before updateOuterRect runs below, because the outer rectangle is
    // worked out from it.
    if (const Status status = evaluateFormats(window); failed(status))
        return reportError(PageError::placingObject, status);
    const TwipsPoint position = m_object->getPosition();
    m_x = position.x;
    m_y = position.y;
    m_width = m_object->getWidth();
    m_height = m_object->getHeight();
    updateOuterRect();
    return Status::ok;
}

FLFormatContext PFFormattedReportObject::formulaContext(const DSFieldDataValue* current) const
{
    FLFormatContext context;
    context.currentField = current;
    context.grid = m_formulaGrid;
    return context;
}

// The format is evaluated once and then kept, while the border is evaluated on each call. If the
// border fails, a format obtained just before stays held and the old border remains.
Status PFFormattedReportObject::evaluateFormats(DSRecordWindow* window, const FLFormatContext* context)
{
    // This stands in its own variable because the reference below may bind to it and is used for
    // both evaluations.
    const FLFormatContext own = formulaContext(formulaCurrentField());
    const FLFormatContext& given = context ? *context : own;
    // A format handed in through setFormat takes precedence and is not evaluated again, even for
    // another record window. Setting a null format makes the next call evaluate it afresh.
    if (!m_format) {
        RefPtr<const RDReportObjectFormatInstance> format;
        if (const Status status = m_object->getObjectFormat().evaluateConditions(window, format, given); failed(status))
            return reportError(PageError::evaluatingObjectFormat, status);
        m_format = format;
    }
    RefPtr<const RDAdornmentTypeInstance> border;
    if (const Status status = m_object->getAdornment().evaluateConditions(window, border, given); failed(status))
        return reportError(PageError::evaluatingObjectFormat, status);
    // The cached outer rectangle depends on the border as well as on the box, so a changed border
    // has to invalidate it even when the object has not moved.
    if (border != m_border)
        m_outerKnown = false;
    m_border = border;
    return Status::ok;
}

void PFFormattedReportObject::setFormat(const RDReportObjectFormatInstance* format)
{
    m_format = RefPtr<const RDReportObjectFormatInstance>(format);
}

void PFFormattedReportObject::setBorder(const RDAdornmentTypeInstance* border)
{
    m_border = RefPtr<const RDAdornmentTypeInstance>(border);
    m_outerKnown = false;
}

// setY, setOrigin and setSize leave m_outer alone, so call this after them. Otherwise
// containsPoint and the border extents work with the old rectangle.
void PFFormattedReportObject::updateOuterRect()
{
    // Formatting and placing an object ask again after each step, mostly for the box that they asked for before.
    const TwipsRect rect = getRect();
    if (m_outerKnown && rect == m_outerOf)
        return;
    // Without a border the outer rectangle is the object's own box, which makes both border
    // extents 0.
    m_outer = m_border ? m_border->getOuterRect(rect) : rect;
    m_outerOf = rect;
    m_outerKnown = true;
}

bool PFFormattedReportObject::closesAtPageBreak() const
{
    return m_format && m_format->splitBorder;
}

// How far the border reaches above the object: with m_y 500 and an outer top of 480 it is 20. A
// continued object whose border closes at the break has no top edge on this page, so it takes no
// room.
Twips PFFormattedReportObject::topBorderExtent() const
{
    if (m_continuedFromPrevious && closesAtPageBreak())
        return 0;
    return m_y - m_outer.top;
}

// The counterpart at the lower edge: an outer bottom of 1020 for an object that ends at 1000 gives
// 20. It is 0 when the object goes on to the next page and its border closes at the break.
Twips PFFormattedReportObject::bottomBorderExtent() const
{
    if (m_continuesOnNext && closesAtPageBreak())
        return 0;
    return m_outer.bottom - (m_y + m_height);
}

bool PFFormattedReportObject::canSplit() const
{
    return !(m_format && m_format->keepTogether) && !m_noSplit;
}

// Objects at the same place with no common section compare false in both directions, so they count
// as equal in order. The index is looked up only for a tie in both coordinates.
bool PFFormattedReportObject::isAfter(const PFFormattedReportObject& other) const
{
    if (m_y != other.m_y)
        return m_y > other.m_y;
    if (m_x != other.m_x)
        return m_x > other.m_x;
    if (m_section && m_section == other.m_section)
        return m_section->indexOf(*this) > m_section->indexOf(other);
    return false;
}

// An object without a format counts as visible, so drawing before any evaluation still shows it.
bool PFFormattedReportObject::isVisible() const
{
    return !m_format || m_format->visible;
}

TwipsPoint PFFormattedReportObject::getSectionOrigin() const
{
    return m_section ? TwipsPoint{m_section->getX(), m_section->getY()} : TwipsPoint{0, 0};
}

Status PFFormattedReportObject::format(const PFFormatRequest& /*request*/, bool& dropped)
{
    dropped = false;
    m_formatted = true;
    // A continued object starts at the top of its section again, moved down just far enough for
    // its border. With m_y 500 and an outer top of 480, m_y becomes 20 and the border's edge lies
    // at 0. This reads the outer rectangle of the old place, so it must still match m_y here.
    if (m_continuedFromPrevious)
        m_y = topBorderExtent();
    return Status::ok;
}

Status PFFormattedReportObject::split(const PFSplitRequest& request, bool& done)
{
    done = true;
    // The height that stays on this page: a limit at 1000 and an object at 700 leave 300.
    const Twips fits = request.limit.y - m_y;
    Twips printedBefore = 0;
    // An object cut more than once adds up its printed parts. If 400 twips were printed on earlier
    // pages and 300 fit here, the next page's state is told 700.
    if (request.resumeState)
        if (const PFFormattedReportObjectState* state = request.resumeState->getObjectState(*m_object))
            printedBefore = state->getResumeOffset();
    // Without a state for the next page the height is still cut, but nothing is recorded and the
    // object is not marked as continuing.
    if (request.nextState) {
        request.nextState->setObjectState(
            std::make_unique<PFFormattedReportObjectState>(m_object, printedBefore + fits));
        m_continuesOnNext = true;
    }
    m_height = fits;
    return Status::ok;
}

bool PFFormattedReportObject::findText(std::wstring_view, std::int32_t&, bool, int, int)
{
    return false;
}

Status PFFormattedReportObject::draw(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag)
{
    if (!isVisible())
        return Status::ok;
    // The border is drawn from a copy because the evaluated instance is const and may be shared.
    // The open edges belong to this piece of the object alone.
    if (m_border) {
        // Where a page break cuts an object whose border closes there, the cut edge is left open.
        RDAdornmentTypeInstance border(*m_border);
        if (closesAtPageBreak()) {
            if (m_continuedFromPrevious)
                border.topLineStyle = LineStyle::openEdge;
            if (m_continuesOnNext)
                border.bottomLineStyle = LineStyle::openEdge;
        }
        border.draw({m_x + dx, m_y + dy, m_x + dx + m_width, m_y + dy + m_height}, context);
    }
    return drawContent(context, mode, dx, dy, flag, 0);
}

// Registers border and format with the writer, whose numbers for them writeCommonPart asks for
// later, so this comes first.
Status PFFormattedReportObject::prepareForEpf(EpfPageWriter& writer) const
{
    // The writer puts the format's style text into its strings itself when the options ask for format texts.
    writer.addBorder(m_border.get());
    writer.addObjectFormat(m_format.get());
    return Status::ok;
}

bool PFFormattedReportObject::differsFromDesign() const
{
    const TwipsPoint position = m_object->getPosition();
    return m_x != position.x || m_y != position.y || m_width != m_object->getWidth() ||
           m_height != m_object->getHeight() || m_object->hasRuntimeSize();
}

Status PFFormattedReportObject::writeCommonPart(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    // An object written with offsets (one inside a grid piece) stands elsewhere than its own place says, so the
    // reader cannot take its design place for it: its place is written.
    const bool moved = differsFromDesign() || dx != 0 || dy != 0;
    std::uint8_t flags = 0;
    const auto flag = [&](bool on, EpfObjectFlag bit) {
        if (on)
            flags |= static_cast<std::uint8_t>(bit);
    };
    flag(m_continuedFromPrevious, EpfObjectFlag::continuedFromPrevious);
    flag(m_continuesOnNext, EpfObjectFlag::continuesOnNext);
    flag(moved, EpfObjectFlag::placeDiffers);
    flag(isVisible(), EpfObjectFlag::visible);
    flag(isHyperlinkInfoStoredInEpf(), EpfObjectFlag::hyperlinkStored);
    flag(isDrillDownStoredInEpf(), EpfObjectFlag::drillDownStored);

    CSRecordStream& stream = writer.stream();
    RETURN_IF_ERROR(stream.write(flags));
    RETURN_IF_ERROR(stream.writeCompactShort(asIndex(m_format ? writer.objectFormatIndex(*m_format) : absentIndex)));
    RETURN_IF_ERROR(stream.writeCompactShort(asIndex(m_border ? writer.borderIndex(*m_border) : absentIndex)));
    RETURN_IF_ERROR(stream.writeCompactShort(asIndex(writer.definitionObjectIndex(*m_object))));
    if (!moved)
        return Status::ok;
    // What lies above the page is cut off.
    const std::int64_t top = std::int64_t{m_y} + dy;
    const Twips writtenTop = top > 0 ? saturatedLength(top) : 0;
    // The height loses what was cut off above: an m_y of -300 with dy 100 gives a top of -200, so
    // a height of 500 is written as 300 at top 0. An object wholly above the page gets height 0.
    // The sums are 64-bit so that large offsets cannot overflow.
    const Twips writtenHeight =
        top > 0 ? m_height : static_cast<Twips>(std::max<std::int64_t>(0, std::int64_t{m_height} + top));
    RETURN_IF_ERROR(stream.writeCompactLongPair(saturatedLength(std::int64_t{m_x} + dx), writtenTop));
    return stream.writeCompactLongPair(m_width, writtenHeight);
}

Status PFFormattedReportObject::writeHyperlinkRecord(EpfPageWriter& writer) const
{
    const RDReportPartLink* link = m_object->getReportPartLink();
    if (!link || link->isEmpty())
        return Status::ok;
    // The link's fixed texts are the fallback. A formula replaces its text only when there is a
    // record window to evaluate it in.
    std::wstring texts[3] = {link->getReportUri(), link->getObjectName(), link->getDataContext()};
    // The order must match that of texts above, since one index serves both arrays and the record
    // is written in that order.
    const RDReportPartLink::Item items[3] = {RDReportPartLink::Item::reportUri, RDReportPartLink::Item::objectName,
                                             RDReportPartLink::Item::dataContext};
    if (getEvaluationWindow())
        for (std::size_t index = 0; index < 3; ++index)
            if (const RDFormulaFieldDefinition* formula = link->getFormula(items[index]))
                RETURN_IF_ERROR(evaluateLinkFormula(*formula, texts[index]));
    // Address, the object's name (the link's text) and the data context.
    constexpr RecordType hyperlinkRecord{static_cast<std::uint16_t>(EpfTag::hyperlink), epfHyperlinkVersion,
                                         LengthWidth::word};
    return writer.stream().writeRecord(hyperlinkRecord, texts[0], texts[1], texts[2]);
}

Status PFFormattedReportObject::writePlaceholderRecord(EpfPageWriter& writer) const
{
    constexpr RecordType placeholderRecord{static_cast<std::uint16_t>(EpfTag::placeHolder),
                                           EpfPageWriter::recordVersion, LengthWidth::word};
    return writer.stream().writeRecord(placeholderRecord, asCompactLong(m_x), asCompactLong(m_y),
                                       asCompactLong(m_width), asCompactLong(m_height), m_object->getToolTipText());
}

Status PFFormattedReportObject::makeParametersEntry(const DSReportParameters& parameters,
                                                    std::unique_ptr<RDReportParametersEntry>& entry) const
{
    entry.reset();
    // The entry gets its own copy, so later changes to the caller's parameters object do not
    // replace it.
    auto copy = std::make_unique<DSReportParameters>(parameters);
    entry = std::make_unique<RDReportParametersEntry>(std::move(copy));
    return Status::ok;
}

Status PFFormattedReportObject::drillDown(PFDrillDownRequest& request)
{
    request.reset();
    return Status::ok;
}

// The report has no switch that resolves links between report parts, so only links to report objects are stored.
bool PFFormattedReportObject::isHyperlinkInfoStoredInEpf() const
{
    return m_format && !m_format->hyperlinkText.empty() && m_format->hyperlinkType == HyperlinkType::reportObject;
}

bool PFFormattedReportObject::isDrillDownStoredInEpf() const
{
    // A link has a single type, so this answer and the base answer of isHyperlinkInfoStoredInEpf
    // are never both true for one format.
    const bool stored =
        m_format && !m_format->hyperlinkText.empty() && m_format->hyperlinkType == HyperlinkType::drillDown;
    CSTraceScope trace;
    trace.start(L"ReportPartDrillDownStoredInEpf diagnostics");
    trace.logText(L"ReportPartDrillDownStoredInEpf", stored ? L"1" : L"0");
    return stored;
}

bool PFFormattedReportObject::hasLinkTarget() const
{
    return m_format && !m_format->hyperlinkText.empty();
}

Status PFFormattedReportObject::groupTreeValue(TwipsPoint /*point*/, TwipsPoint /*sectionOrigin*/,
                                               GroupAccessorPtr& group, std::wstring& text)
{
    // Both results are cleared first, so an early return leaves a null group and an empty text,
    // which means that the point tells no group.
    group.reset();
    text.clear();
    if (!canDrillDown() || !m_section)
        return Status::ok;
    RETURN_IF_ERROR(m_section->groupNode(group));
    if (!group)
        return Status::ok;
    ValueBytes value;
    return group->getGroupValue(text, value);
}

// Null when the object has no section or the section cannot give a window. Callers take that as
// nothing to evaluate against, not as an error.
DSRecordWindow* PFFormattedReportObject::getEvaluationWindow() const
{
    DSRecordWindow* window = nullptr;
    if (m_section && succeeded(m_section->getRecordWindow(window)))
        return window;
    return nullptr;
}

std::wstring PFFormattedReportObject::toolTipText() const
{
    if (!m_format)
        return {};
    // The evaluated tip goes before the fixed one. A text equal to the report object's own tip is
    // returned as empty, so a non-empty result is one that differs from the design.
    std::wstring text = m_format->toolTipResult.empty() ? m_format->toolTipText : m_format->toolTipResult;
    return text == m_object->getToolTipText() ? std::wstring() : text;
}

std::wstring PFFormattedReportObject::hyperlinkTarget() const
{
    if (!m_format)
        return {};
    const std::wstring& text = m_format->hyperlinkText;
    if (m_format->hyperlinkType != HyperlinkType::file || !text.starts_with(L'.'))
        return text;
    // A relative path is relative to the report file's drive and folder.
    const RDReportDefinition* report = m_object->getReportDefinition();
    const auto* document = report ? dynamic_cast<const CSDoc*>(report->getDocument()) : nullptr;
    const std::wstring_view path = document ? std::wstring_view(document->getPathName()) : std::wstring_view();
    // The colon counts as a separator too, so a path with only a drive keeps that drive. For
    // C:\Reports\Sales.rpt the folder ends at index 10, and .\detail.rpt becomes
    // C:\Reports\.\detail.rpt; the dots are not resolved. Without any separator the text is
    // returned unchanged.
    const std::size_t folderEnd = path.find_last_of(L"\\/:");
    if (folderEnd == std::wstring_view::npos)
        return text;
    return std::wstring(path.substr(0, folderEnd + 1)) + text;
}

// The caller's text changes only on success. With no window it keeps its value and the status is
// ok, and a failing formula leaves it untouched as well.
Status PFFormattedReportObject::evaluateLinkFormula(const RDFormulaFieldDefinition& formula, std::wstring& text) const
{
    DSRecordWindow* window = getEvaluationWindow();
    if (!window)
        return Status::ok;
    // The formula's result buffer is scratch space: evaluating leaves the definition as it was.
    std::wstring result;
    RETURN_IF_ERROR(const_cast<RDFormulaFieldDefinition&>(formula).evaluateString(window, result));
    text = std::move(result);
    return Status::ok;
}

bool PFFormattedReportObject::isRepeatedOnHorizontalPages() const
{
    // An object that holds no format is not repeated.
    return m_format && m_format->repeatOnHorizontalPages;
}

} // namespace zentyr
