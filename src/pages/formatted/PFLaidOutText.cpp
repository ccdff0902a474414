/*
 * Turns text into paragraphs, lays them out and decides where the laid-out lines break at a page
 * end. A split runs from splitLaidOutText through cutLaidOutText to fitAtPageEnd, and its result
 * goes to the next page as a line position, an offset and a flag. That page reads the offset and
 * the flag back from the object's resume state to choose between going on with a line and going on
 * with only the rest of the box. The remaining functions convert rich text or HTML values, merge
 * them into a list, search paragraphs and prepare values and fonts for output.
 */
#include "pages/formatted/PFLaidOutText.h"

#include "pages/pagefile/EpfPageWriter.h"
#include "model/objects/text/RDParagraphList.h"
#include "pages/text/RDParagraph.h"
#include "formats/object/RDFontColour.h"
#include "formats/field/RDStringFieldFormat.h"
#include "fields/RDFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportObject.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/formatted/PFFormattedReportObjectState.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/text/RDParagraphElement.h"
#include "pages/text/TextFormatter.h"
#include "pages/text/layout/ComplexTextLayout.h"
#include "pages/text/rich/CSRichTextConverter.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

// Glyph indexes are used when there is no report to ask; with one, its complex script support
// decides.
Status layOutParagraphs(RDParagraphList& content, CSDrawContext& context, Twips width, bool singleLine,
                        const RDReportDefinition* report, RefPtr<RDTextLayout>& layout)
{
    // The formatter measures on the context's reference when it has one, and fails without a device to measure on.
    const TextFormatterOptions options{.pageRecordMode = PageRecordMode::standard,
                                       .singleLine = singleLine,
                                       .useGlyphIndexes = !report || report->hasComplexScriptSupport()};
    return layOutText(content, context, width, options, layout);
}

std::vector<std::wstring> lineTexts(const RDTextLayout& layout, LinePosition start, std::size_t count)
{
    std::vector<std::wstring> texts;
    const auto* complex = dynamic_cast<const ComplexTextLayout*>(&layout);
    if (!complex)
        return texts;
    const TextLines& lines = complex->text();
    const std::size_t first = layout.lineNumberOf(start);
    for (std::size_t number = first; number < lines.lines.size() && number < first + count; ++number) {
        std::wstring text;
        for (const ComplexTextRun& run : lines.lines[number].runs.of(lines.runs))
            text += run.isTab ? std::wstring(1, L'\t') : std::wstring(run.text());
        texts.push_back(std::move(text));
    }
    return texts;
}

LinePosition positionAfter(const RDTextLayout& layout, LinePosition start, std::size_t count)
{
    return layout.positionOfLine(layout.lineNumberOf(start) + count);
}

} // namespace zentyr

namespace zentyr {

// Lines without any height count as not fitting, so a caller may test the line count alone.
// Forcing takes the full height of the line at `start` even when it exceeds `room`, but does
// nothing once `start` lies past the last line.
LineFit fitAtPageEnd(const RDTextLayout& layout, LinePosition start, Twips room, bool force)
{
    LineFit fit = layout.fitLines(room, FitMode::pageEnd, start);
    if ((fit.lineCount == 0 || fit.height == 0) && force && layout.lineNumberOf(start) < layout.getLineCount()) {
        fit.lineCount = 1;
        fit.height = layout.getHeightBetween(start, start, LineEdge::bottom);
    } else if (fit.height == 0) {
        fit.lineCount = 0;
    }
    return fit;
}

} // namespace zentyr

namespace zentyr {

bool findInParagraphs(const RDParagraphList* content, std::wstring_view text, std::int32_t& position, bool forward,
                      bool matchCase, bool wholeWord)
{
    if (!content)
        return false;
    // Moves `at` only on a match, so a failed search leaves the place where it began;
    // findInDirection decides from where and how often this runs.
    const auto findFrom = [&](std::size_t& at) {
        const std::optional<std::size_t> found = content->findText(text, at, matchCase, wholeWord);
        if (found)
            at = *found;
        return found.has_value();
    };
    return PFFormattedReportObject::findInDirection(findFrom, position, forward);
}

void registerElementFonts(EpfPageWriter& writer, const RDParagraphList& content)
{
    for (const RDParagraphElement* element : content.elements())
        if (!element->isTagElement())
            writer.addFontColour(&element->getFontColour());
}

RefPtr<RDParagraphList> convertInterpretedText(RDReportDefinition* report, TextInterpretation interpretation,
                                               std::wstring_view text, LogicalFont* baseFont)
{
    if (interpretation == TextInterpretation::plain || !report)
        return nullptr;
    // One hidden control a thread reads every rich text value: making a window for each would cost more than the
    // reading. It goes with its thread.
    thread_local CSRichTextCtrl reader;
    RefPtr<RDParagraphList> paragraphs = makeRef<RDParagraphList>();
    CSRichTextConverter converter(*report, &reader);
    // Starts as a failure so that HTML without a base font, for which neither branch runs, also
    // ends in the null result.
    Status status = Status::notSupported;
    if (interpretation == TextInterpretation::rtf)
        status = converter.interpretRtf(*paragraphs, text);
    else if (baseFont)
        status = converter.interpretHtml(*paragraphs, text, *baseFont);
    if (succeeded(status))
        return paragraphs;
    // The caller goes on with the plain text, so the error must not stay current after a call that
    // reports none. Whatever was converted up to the failure goes with the list.
    clearCurrentError();
    return nullptr;
}

// Merging the converted paragraphs "A" and "B" into a list that ends in "Dear " gives "Dear A" and
// "B". The joined paragraph keeps the format it had in `list`; that of the first converted one is
// dropped.
void mergeConvertedParagraphs(RDParagraphList& list, RDParagraphList& converted)
{
    if (converted.getParagraphCount() == 0)
        return;
    std::unique_ptr<RDParagraph> first = converted.removeParagraphAt(0);
    if (RDParagraph* last = list.getParagraph(list.getParagraphCount() - 1)) {
        // The elements are cloned because `first` still owns them and is destroyed at the end of
        // the function.
        for (const auto& element : first->elements())
            last->appendElement(element->clone());
    } else {
        list.appendParagraph(std::move(first));
    }
    while (converted.getParagraphCount() > 0)
        list.appendParagraph(converted.removeParagraphAt(0));
}

RefPtr<DSCachedDataValue> horizontalPageValue(RDFieldDefinition& field, std::uint32_t page)
{
    const ValueType type = field.getValueType();
    ValueBytes bytes;
    // Numeric types that are not integers hold a double scaled by numberScale, so the page number
    // is multiplied before its bytes are stored. The two 32-bit integer types take it unscaled,
    // and all other types get no value.
    if (isNumericType(type) && !isIntegerType(type)) {
        const double hundredths = static_cast<double>(page) * numberScale;
        bytes.assign(type, &hundredths);
    } else if (type == ValueType::int32 || type == ValueType::uint32) {
        bytes.assign(type, &page);
    } else {
        return {};
    }
    return makeRef<DSCachedDataValue>(&field, std::move(bytes));
}

PFUnprefixedStrings::PFUnprefixedStrings(CSRecordStream& stream)
    : m_stream(stream), m_prefixed(stream.options().prefixedStrings)
{
    m_stream.options().prefixedStrings = false;
}

// Puts back the saved setting instead of a fixed one, so guards nested on one stream unwind
// correctly.
PFUnprefixedStrings::~PFUnprefixedStrings()
{
    m_stream.options().prefixedStrings = m_prefixed;
}

} // namespace zentyr

namespace zentyr {

PFTextCut cutLaidOutText(const PFFormattedReportObject& object, const RDTextLayout* layout, LinePosition start,
                         const PFSplitRequest& request)
{
    const PFFormattedReportObjectState* state =
        request.resumeState ? request.resumeState->getObjectState(object.getReportObject()) : nullptr;
    const Twips placed = state ? state->getResumeOffset() : 0;
    // Text objects and string fields keep their rebuild flag in states of their own kinds.
    const auto* textState = objectCast<PFFormattedTextObjectState>(state);
    const auto* fieldState = objectCast<PFFormattedFieldObjectState>(state);
    // A flag of 0 says that the earlier page had already shown all the lines. Without a state both
    // casts give null and the object counts as not resumed by offset.
    const bool resumedByOffset = (textState && textState->getFlag() == 0) || (fieldState && fieldState->getFlag() == 0);
    const bool continued = object.isContinuedFromPreviousPage();
    const Twips top = continued ? object.topBorderExtent() : object.getY();
    const Twips limit = request.limit.y;
    const Twips bottomBorder = object.bottomBorderExtent();

    PFTextCut cut;
    // With a limit of 1000, a top of 400 and a bottom border of 20, the page shows 580 of the box;
    // if 300 were placed before, the new offset is 880. The start line stays as it is, since no
    // line is left to go on with.
    const auto byOffset = [&] {
        cut.kind = PFTextCut::Kind::byOffset;
        cut.height = limit - top - bottomBorder;
        cut.offset = cut.height + placed;
        cut.next = start;
        return cut;
    };
    // Comes before the layout is looked at: the lines are already shown, and measuring them again
    // from `start` could cut at a line a second time.
    if (continued && resumedByOffset)
        return byOffset();
    if (top >= limit || !layout)
        return cut;
    // Summed in 64 bits so that a very tall layout cannot overflow the sum and seem to fit.
    if (std::int64_t{top} + layout->getHeightBetween(start) + bottomBorder <= limit)
        return byOffset();
    // The lines lie within the object's insets, and the part of it on this page holds them whole.
    const ObjectMargins& insets = object.getReportObject().getMargins();
    const Twips around = insets.top + insets.bottom;
    const LineFit fit = fitAtPageEnd(*layout, start, limit - top - bottomBorder - around, request.atTop && top == 0);
    if (fit.lineCount == 0)
        return cut;
    cut.kind = PFTextCut::Kind::atLine;
    cut.height = fit.height + around;
    cut.lineCount = fit.lineCount;
    cut.next = positionAfter(*layout, start, fit.lineCount);
    // Counts the lines' height without the insets, unlike the height above.
    cut.offset = fit.height + placed;
    return cut;
}

PFTextSplit splitLaidOutText(PFFormattedReportObject& object, const RDTextLayout* layout, LinePosition start,
                             const PFSplitRequest& request, bool keepsState, const PFTextStateMaker& makeState)
{
    // Does nothing for an object that keeps no state or a request without a next state; the object
    // is then not marked as continuing either.
    const auto goOn = [&](LinePosition next, Twips offset, std::uint16_t flag) {
        if (!keepsState || !request.nextState)
            return;
        makeState(next, offset, flag);
        object.setContinuesOnNextPage(true);
    };
    if (!object.isVisible()) {
        const PFFormattedReportObjectState* state =
            request.resumeState ? request.resumeState->getObjectState(object.getReportObject()) : nullptr;
        const Twips placed = state ? state->getResumeOffset() : 0;
        const Twips borders = object.topBorderExtent() + object.bottomBorderExtent();
        // For a height of 900, borders of 40 and a limit of 600, the first page ends at 600 with a
        // height of 560 and an offset of 600. The next takes the remaining 340, which leaves a
        // height of 300.
        const Twips bottom = std::min(request.limit.y, object.getHeight() + borders - placed);
        goOn({}, placed + bottom, 1);
        return {.fits = true, .height = bottom - borders, .lineCount = std::nullopt};
    }
    const PFTextCut cut = cutLaidOutText(object, layout, start, request);
    // Returns before goOn, so an object that moves on whole leaves no state behind.
    if (cut.kind == PFTextCut::Kind::none)
        return {};
    const bool atLine = cut.kind == PFTextCut::Kind::atLine;
    goOn(cut.next, cut.offset, atLine ? 1 : 0);
    return {.fits = true,
            .height = cut.height,
            .lineCount = atLine ? std::optional(static_cast<std::uint32_t>(cut.lineCount)) : std::nullopt};
}

Status paragraphsOfValueText(RDReportDefinition* report, std::wstring_view text,
                             const RDStringFieldFormatInstance* format, HorizontalAlignment alignment,
                             const RDFontColour& run, RefPtr<RDParagraphList>& paragraphs)
{
    auto paragraph = std::make_unique<RDParagraph>(report);
    ParagraphStyle& style = paragraph->style();
    if (format) {
        style.readingOrder = format->readingOrder;
        style.lineSpacingType = format->lineSpacingType;
        style.lineSpacing = format->lineSpacing;
        style.firstLineIndent = format->firstLineIndent;
        style.leftIndent = format->leftIndent;
        style.rightIndent = format->rightIndent;
    }
    style.alignment = alignment == HorizontalAlignment::byValueType ? HorizontalAlignment::left : alignment;
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    // The styled paragraph goes in before the text, so that the text is appended to a list that
    // already has its format.
    list->appendParagraph(std::move(paragraph));
    RETURN_IF_ERROR(
        list->appendTextWithFontColour(text, run, format ? format->characterSpacing : 0, TrailingBreak::keep));
    // Assigned only after the text was added, so a failure leaves the caller's pointer untouched.
    paragraphs = list;
    return Status::ok;
}

} // namespace zentyr
