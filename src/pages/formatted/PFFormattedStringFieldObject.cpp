/*
 * Turns a field's display string or value into paragraphs, lays them out as lines and tracks which
 * of those lines belong to this page. The normal path runs from buildText through buildParagraphs,
 * layOut and measureAndGrow to fitLines; a resumed object takes its text and start position from
 * the saved state and goes straight to measuring. The text, the start position and the line count
 * are the shared state: drawing and line output show that many lines from that start. Hence
 * fitting must come before any output, because the line count is zero until then. Missing text is
 * treated as an empty field, not as an error.
 */
#include "pages/formatted/PFFormattedStringFieldObject.h"

#include "pages/pagefile/EpfPageWriter.h"
#include "fields/RDFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/objects/field/RDFieldObject.h"
#include "pages/formatted/PFLaidOutText.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/TextFormatter.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"
#include "support/options/FormatOptions.h"

namespace zentyr {

PFFormattedStringFieldObject::PFFormattedStringFieldObject(const PFFormattedStringFieldObject& other) = default;

PFFormattedStringFieldObject::~PFFormattedStringFieldObject() = default;

std::unique_ptr<PFFormattedReportObject> PFFormattedStringFieldObject::clone() const
{
    // The copy carries the start position and line count with the text, so it shows the same lines
    // without being fitted again.
    return std::make_unique<PFFormattedStringFieldObject>(*this);
}

// Building and laying out

Status PFFormattedStringFieldObject::buildParagraphs()
{
    // Cleared before the early returns, so an invisible field or one without a value ends with no
    // content, which the callers read as nothing to show.
    m_text = {};
    if (!isVisible())
        return Status::ok;
    std::wstring text;
    // A display string replaces the value altogether: the value is not even fetched, so a null
    // value can still show text.
    if (getFieldObject().getObjectFormat().hasDisplayString() && getFormat()) {
        text = getFormat()->displayString;
    } else {
        const void* bytes = valueBytes();
        if (!bytes)
            return Status::ok;
        text = valueAsText(bytes);
    }
    const RDFieldObject& object = getFieldObject();
    RDReportDefinition* report = object.getReportDefinition();
    // The instance held by this object wins over the field object's own options. Both may be null,
    // and then no text interpretation is tried.
    const RDFieldFormatInstance* fieldFormat = getFieldFormat() ? getFieldFormat() : object.getFieldFormatOptions();
    const RDStringFieldFormatInstance* format = fieldFormat ? &fieldFormat->string() : nullptr;

    const RDFontColourInstance* evaluated = getFontColour();
    // Without an evaluated font and colour, the text takes the field object's font in black.
    const RDFontColour run(evaluated ? evaluated->getFont() : object.getFont(),
                           evaluated ? evaluated->colour : RGB(0, 0, 0));
    RefPtr<RDParagraphList> list;
    if (format)
        list = convertInterpretedText(report, format->textInterpretation, text, run.getFont());
    // Reached when there is no string format or the conversion gave no list; the text then becomes
    // paragraphs as it stands.
    if (!list)
        RETURN_IF_ERROR(paragraphsOfValueText(
            report, text, format, getFormat() ? getFormat()->horizontalAlignment : HorizontalAlignment::left, run,
            list));
    m_text.content = list;
    // Must be set before layOut, which reads the rotation to choose the line width.
    setRotation(getFormat() ? getFormat()->rotation : 0);
    return Status::ok;
}

Status PFFormattedStringFieldObject::layOut(CSDrawContext& context, bool singleLine)
{
    if (!m_text.content)
        return Status::notSupported;
    // Rotated lines run along the object's height. An object 3000 wide and 1000 high breaks its
    // lines at 1000 when rotated, at 3000 otherwise.
    const Twips width = getRotation() != 0 ? m_height : m_width;
    RefPtr<RDTextLayout> layout;
    RETURN_IF_ERROR(
        layOutParagraphs(*m_text.content, context, width, singleLine, getReportObject().getReportDefinition(), layout));
    // Assigned only after success, so a failed layout leaves the previous one in place.
    m_text.layout = layout;
    return Status::ok;
}

Status PFFormattedStringFieldObject::layOutAgainAtSize()
{
    CSDrawContext* context = reportContext();
    if (!m_text.content || !m_text.layout || !context || !isVisible())
        return Status::ok;
    RETURN_IF_ERROR(layOut(*context, false));
    const ObjectMargins& insets = getReportObject().getMargins();
    // The space across the lines, less the margins. Unrotated, a height of 1000 with 50 at top and
    // bottom leaves 900 to fill.
    const Twips toFill =
        getRotation() != 0 ? m_width - insets.left - insets.right : m_height - insets.top - insets.bottom;
    LineFit fit;
    // The size is already decided here, so only the number of lines changes, never the height.
    RETURN_IF_ERROR(fitLines(*context, toFill, FitMode::fixedHeight, fit));
    m_lineCount = static_cast<std::uint32_t>(fit.lineCount);
    return Status::ok;
}

Status PFFormattedStringFieldObject::fitLines(CSDrawContext& context, Twips height, FitMode mode, LineFit& fit)
{
    const RDFieldFormatInstance* format = getFieldFormat();
    const std::uint16_t maxLines = format ? format->string().maxNumberOfLines : 0;
    fit = m_text.layout->fitLines(height, mode, m_start, maxLines);
    // The second layout replaces the one just measured, so its lines must be fitted anew; the
    // first result does not describe them. The caller must make sure that a layout exists.
    if (fit.wantsSingleLine) {
        RETURN_IF_ERROR(layOut(context, true));
        fit = m_text.layout->fitLines(height, mode, m_start, maxLines);
    }
    return Status::ok;
}

Status PFFormattedStringFieldObject::measureAndGrow(CSDrawContext& context, PFTextBox& box, Twips& height)
{
    const bool canGrow = getFormat() && getFormat()->canGrow;
    // Shrinking needs the report-wide option as well as permission to grow.
    const bool canShrink = canGrow && getFormatOptions().textualObjectsCanShrink;
    Twips toFill = getRotation() != 0 ? box.width() : box.height();
    // Lines before the start position were placed on earlier pages and take no room here. With
    // 2000 to fill and 1200 before the start, 800 remains, and the object's height drops by the
    // same 1200.
    if (isContinuedFromPreviousPage() && m_start != LinePosition{}) {
        const Twips before = m_text.layout->getHeightBetween({}, m_start, LineEdge::top);
        toFill -= before;
        height -= before;
    }
    LineFit fit;
    RETURN_IF_ERROR(fitLines(context, toFill, canGrow ? FitMode::growing : FitMode::fixedHeight, fit));
    m_lineCount = static_cast<std::uint32_t>(fit.lineCount);
    if ((fit.height > toFill && canGrow) || (fit.height < toFill && canShrink)) {
        const ObjectMargins& insets = getReportObject().getMargins();
        height = insets.top + insets.bottom + fit.height;
        box.rect.bottom = box.rect.top + fit.height;
    }
    return Status::ok;
}

Status PFFormattedStringFieldObject::buildText(const PFFormatRequest& request, const PFFormattedFieldObjectState* state,
                                               Twips available, PFTextBox& box)
{
    CSDrawContext* context = measuringContext(request);
    if (const auto* resumed = objectCast<PFFormattedStringFieldObjectState>(state)) {
        m_start = resumed->getResumePosition();
        m_text = resumed->getSharedText();
    } else {
        // Existing paragraphs are kept, but the layout is made afresh in this branch.
        if (!m_text.content)
            RETURN_IF_ERROR(buildParagraphs());
        if (!m_text.content)
            return Status::ok;
        if (!context)
            return Status::notSupported;
        RETURN_IF_ERROR(layOut(*context, false));
    }
    // Text that cannot be measured is an error; having no text is not.
    if (!m_text.layout || !context)
        return m_text.content ? Status::notSupported : Status::ok;
    Twips height = m_height;
    RETURN_IF_ERROR(measureAndGrow(*context, box, height));
    m_height = height;
    // Only marks the object; a height equal to the available space still fits. Rotated text is
    // never marked.
    if (height > available && getRotation() == 0)
        setContinuesOnNextPage(true);
    return Status::ok;
}

// Page breaks

Status PFFormattedStringFieldObject::addContinuationState(PFPageStartState& next, std::uint16_t, std::uint16_t,
                                                          Twips offset, bool)
{
    // The state starts at the first line of the shared text whatever this object placed, unlike
    // addOffsetState, which passes on the current start.
    next.setObjectState(
        std::make_unique<PFFormattedStringFieldObjectState>(&getReportObject(), LinePosition{}, offset, m_text));
    return Status::ok;
}

Status PFFormattedStringFieldObject::addOffsetState(PFPageStartState& next, Twips offset)
{
    auto state = std::make_unique<PFFormattedStringFieldObjectState>(&getReportObject(), m_start, offset, m_text);
    state->setFlag(0);
    next.setObjectState(std::move(state));
    return Status::ok;
}

Status PFFormattedStringFieldObject::split(const PFSplitRequest& request, bool& fits)
{
    // A rotated one keeps no state: the next page shows nothing more of it.
    const bool keepsState = getRotation() == 0;
    // Whether the object fits is told through `fits`; the status is ok either way.
    fits = splitSharedText<PFFormattedStringFieldObjectState>(*this, m_text, m_start, request, keepsState, m_height,
                                                              m_lineCount);
    return Status::ok;
}

// Text

std::wstring PFFormattedStringFieldObject::getText() const
{
    // Gives the whole text, including lines that other pages show, whereas writeLines keeps to
    // this page's lines.
    return m_text.content ? m_text.content->getText(false) : std::wstring();
}

TwipsRect PFFormattedStringFieldObject::measureText(CSDrawContext*, const TwipsRect& box, bool tight) const
{
    if (!m_text.layout)
        return box;
    return m_text.layout->getExtent(box, {.fitWidth = tight, .fitHeight = tight, .rotation = getRotation()});
}

Status PFFormattedStringFieldObject::drawText(CSDrawContext& context, const TwipsRect& box) const
{
    if (!m_text.layout)
        return Status::ok;
    return createLineWalker(*m_text.layout, m_start, m_lineCount)->draw(context, box, getRotation());
}

std::uint32_t PFFormattedStringFieldObject::getLineCount(bool& single) const
{
    single = false;
    return m_text.layout ? m_lineCount : 0;
}

Status PFFormattedStringFieldObject::writeTextPieces(CSRecordStream& stream) const
{
    // The pieces stay empty because the text goes out through writeLines or writeLineRecords.
    return stream.writeEmptyStrings(10);
}

// A field split over pages writes the lines of this page only, one string a line, as many as its line count says.
Status PFFormattedStringFieldObject::writeLines(CSRecordStream& stream) const
{
    if (!m_text.layout)
        return Status::ok;
    for (const std::wstring& line : lineTexts(*m_text.layout, m_start, m_lineCount))
        RETURN_IF_ERROR(stream.write(line));
    return Status::ok;
}

std::uint8_t PFFormattedStringFieldObject::getFieldFlags(const EpfPageWriter& writer) const
{
    return writesRawValues(writer) && getValue() ? static_cast<std::uint8_t>(EpfFieldFlag::valueFollows) : 0;
}

bool PFFormattedStringFieldObject::isWrittenToEpf(const EpfPageWriter&) const
{
    return isVisible() && m_text.content;
}

bool PFFormattedStringFieldObject::writesLineRecords(const EpfPageWriter& writer) const
{
    if (!writer.options().has(EpfOption::valueFormat, EpfValueFormat::complexFormatting) || !m_text.layout)
        return false;
    const RDFieldFormatInstance* format = getFieldFormat();
    const bool interpreted = format && format->string().textInterpretation != TextInterpretation::plain;
    const RDFontColour* simple = m_text.layout->isSimpleText();
    const RDFontColourInstance* own = getFontColour();
    // Line records can be skipped only for uninterpreted text in a single font and colour equal to
    // the field's own. Red text in a field whose own colour is black needs them, and so does a
    // field with no evaluated font colour.
    const bool ownLook = simple && own && simple->getFont() == own->getFont() && simple->colour == own->colour;
    return !(ownLook && !interpreted);
}

Twips PFFormattedStringFieldObject::lineRecordsStartY() const
{
    // Measured in the shared layout, so for a continued field this is the offset of its first line
    // here, not zero.
    return m_text.layout ? m_text.layout->getLineY(m_start) : 0;
}

Status PFFormattedStringFieldObject::writeLineRecords(EpfPageWriter& writer) const
{
    if (!m_text.layout)
        return Status::ok;
    return createLineWalker(*m_text.layout, m_start, m_lineCount)->writePageRecords(writer.stream());
}

Status PFFormattedStringFieldObject::prepareForEpf(EpfPageWriter& writer) const
{
    RETURN_IF_ERROR(PFFormattedFieldObject::prepareForEpf(writer));
    // Tests the same option as writesLineRecords but not the look of the text, so fonts are
    // registered even for simple text that ends up without line records.
    if (!writer.options().has(EpfOption::valueFormat, EpfValueFormat::complexFormatting) || !m_text.content)
        return Status::ok;
    registerElementFonts(writer, *m_text.content);
    return Status::ok;
}

bool PFFormattedStringFieldObject::findText(std::wstring_view text, std::int32_t& position, bool forward, int a, int b)
{
    // Searches all paragraphs, not just the lines placed on this page.
    return findInParagraphs(m_text.content.get(), text, position, forward, a != 0, b != 0);
}

} // namespace zentyr
