/*
 * Formats, draws and writes to the page file a text object that may hold fields or take its text,
 * font, colour or alignment at run time. format() evaluates the conditional formats, builds the
 * paragraphs for the current record, lays them out and fits as many lines as the height allows.
 * The result is a shared text (paragraphs plus layout) with a start position and a line count, and
 * drawing and page records both work from these. When the text runs over the page, split() hands
 * the shared text to a state object, from which format() on the next page goes on without
 * evaluating the fields again. Horizontal page numbers are filled in last, between tags that were
 * put around them while the paragraphs were built.
 */
#include "pages/formatted/PFFormattedTextObject.h"

#include "pages/pagefile/EpfPageWriter.h"
#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "formats/valuetext/FormattedValueText.h"
#include "model/RDReportDefinition.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/formatted/PFLaidOutText.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PageMessages.h"
#include "pages/printers/Printer.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDTagElement.h"
#include "pages/text/RDTextElement.h"
#include "pages/text/TextFormatter.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"
#include "support/options/FormatOptions.h"

namespace zentyr {
namespace {

bool anyOverride(const RDTextObject::Overrides& overrides)
{
    return overrides.text || overrides.font || overrides.colour || overrides.alignment;
}

/// The element's look, with the run-time font and colour in place of its own.
RDFontColour withOverrides(const RDFontColour& design, const RDTextObject::Overrides& overrides)
{
    RDFontColour look(design);
    if (overrides.font)
        look.setFont(overrides.font.get());
    if (overrides.colour)
        look.colour = *overrides.colour;
    return look;
}

// Such a field has one value for each sheet of a wide page, so buildParagraphs tags its run and
// setHorizontalPage later puts the sheet's own number there.
bool isHorizontalPageNumber(const RDFieldElement& field)
{
    const auto* special = objectCast<RDSpecialVarFieldDefinition>(field.getField());
    return special && special->getType() == SpecialVarType::horizontalPageNumber;
}

bool hasTags(const RDParagraphList& list)
{
    // The answer is kept in m_pageNumberTags when the paragraphs are built, which spares
    // setHorizontalPage a copy of a text without page numbers.
    return std::ranges::any_of(list.elements(),
                               [](const RDParagraphElement* element) { return element->isTagElement(); });
}

/// The number of a horizontal page as `field` shows it, in its own field format.
std::wstring pageNumberText(const RDFieldElement* field, std::uint32_t page)
{
    // Falls back to plain decimal digits when the field has no definition, when no value can be
    // made for the page, or when formatting fails, so the caller gets a number in every case.
    RDFieldDefinition* definition = field ? field->getField() : nullptr;
    const RefPtr<DSCachedDataValue> value = definition ? horizontalPageValue(*definition, page) : nullptr;
    if (!value)
        return std::to_wstring(page);
    FLFormatContext context;
    context.currentField = value.get();
    RefPtr<const RDFieldFormatInstance> format;
    FormattedValueText formatted;
    // No record window is passed: the sheets are numbered after formatting, when no record is at
    // hand.
    Status status = field->getFieldFormat().evaluateConditions(nullptr, definition->getValueType(), format, context);
    if (succeeded(status))
        status = formatted.formatWithFieldFormat(definition->getValueType(), *value, *format);
    return succeeded(status) ? formatted.buildFullText() : std::to_wstring(page);
}

CSDrawContext* printerContext(const RDReportDefinition* report)
{
    // Null without a report, without a printer or with an invalid printer. format() then measures
    // with the output context, while layOutAgainAtSize() keeps the layout it has.
    Printer* printer = report ? report->getPrinter() : nullptr;
    return printer && printer->isValid() ? &printer->getDC() : nullptr;
}

RecordType textRecord(EpfTag tag, LengthWidth width = LengthWidth::word)
{
    return {static_cast<std::uint16_t>(tag), EpfPageWriter::recordVersion, width};
}

} // namespace

PFFormattedTextObject::PFFormattedTextObject(const RDTextObject& object, PFFormattedSection* section)
    : PFFormattedReportObject(object, section)
{}

PFFormattedTextObject::PFFormattedTextObject(const PFFormattedTextObject& other) = default;

PFFormattedTextObject::~PFFormattedTextObject() = default;

const RDTextObject& PFFormattedTextObject::getTextObject() const
{
    // The cast holds because the constructor takes nothing but an RDTextObject.
    return static_cast<const RDTextObject&>(getReportObject());
}

std::unique_ptr<PFFormattedReportObject> PFFormattedTextObject::clone() const
{
    // The clone shares the paragraph list and the layout with this object by reference. Code that
    // changes the text must therefore build a new list, as setHorizontalPage does, and not edit
    // the one it finds.
    return std::make_unique<PFFormattedTextObject>(*this);
}

// Building the paragraphs

Status PFFormattedTextObject::splitRunTimeText(const RDParagraphList& source, const RDTextObject::Overrides& overrides,
                                               std::wstring_view text, RefPtr<RDParagraphList>& built)
{
    built.reset();
    // The run-time text replaces the whole content, so one paragraph and one element of the source
    // serve as the model for every line: the first paragraph gives the format, the first element
    // the font and colour. Without any element the colour is the override or else black.
    const RDParagraph* model = source.getParagraph(0);
    const RDParagraphElement* first = source.getFirstElement();
    RDFontColour look = first ? withOverrides(first->getFontColour(), overrides)
                              : RDFontColour(overrides.font.get(), overrides.colour.value_or(RGB(0, 0, 0)));
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    while (true) {
        // Without a further break the search gives npos, which min() turns into the rest of the
        // text. "A\r\nB" gives the paragraphs "A" and "B"; "A\n" gives "A" and an empty one; an
        // empty text still gives one empty paragraph.
        const std::size_t end = std::min(text.find_first_of(L"\r\n"), text.size());
        auto paragraph = std::make_unique<RDParagraph>(model ? model->getReportDefinition() : nullptr);
        if (model)
            paragraph->copyFormatFrom(*model);
        if (overrides.alignment)
            paragraph->style().alignment = *overrides.alignment;
        paragraph->appendElement(std::make_unique<RDTextElement>(std::wstring(text.substr(0, end)), look));
        list->appendParagraph(std::move(paragraph));
        if (end == text.size())
            break;
        // A carriage return and a line feed, in either order, are one break; either alone is one too, and the
        // character after it belongs to the next line.
        text.remove_prefix(end + lineBreakLength(text.substr(end)));
    }
    built = list;
    return Status::ok;
}

Status PFFormattedTextObject::evaluateEmbeddedField(RDParagraphList& list, const RDFieldElement& field,
                                                    RDParagraph*& current, DSRecordWindow& window,
                                                    const RDTextObject::Overrides& overrides, bool& empty)
{
    // Appends the field's formatted value to the end of the list. A field without a definition or
    // without a value adds an empty text, which leaves `empty` as it was. `current` is both read
    // and set: the value may bring paragraphs of its own, and the caller must go on in the last
    // one.
    RDFieldDefinition* definition = field.getField();
    FieldValueRef value;
    if (definition)
        if (const Status status = window.getCurrentValue(*definition, value); failed(status))
            return reportError(PageError::embeddedField, status);
    RDFontColour look = withOverrides(field.getFontColour(), overrides);
    std::wstring text;
    if (value && definition) {
        FLFormatContext context;
        context.currentField = value.get();
        RefPtr<const RDFontColourInstance> evaluated;
        RefPtr<const RDFieldFormatInstance> format;
        Status status = look.evaluateConditions(&window, evaluated, context);
        if (succeeded(status))
            status = field.getFieldFormat().evaluateConditions(&window, definition->getValueType(), format, context);
        FormattedValueText formatted;
        if (succeeded(status))
            status = formatted.formatWithFieldFormat(definition->getValueType(), *value, *format);
        if (failed(status))
            return reportError(PageError::embeddedField, status);
        text = formatted.buildFullText();
        // The evaluated conditions replace the look as a whole, including the overrides merged in
        // above, so the run-time font and colour have to be set once more to win over a
        // conditional format.
        look = RDFontColour(evaluated->getFont(), evaluated->colour);
        if (overrides.font)
            look.setFont(overrides.font.get());
        if (overrides.colour)
            look.colour = *overrides.colour;
    }
    if (!text.empty())
        empty = false;
    RDReportDefinition* report = current ? current->getReportDefinition() : nullptr;
    // A list comes back when the field's text interpretation turns the text into paragraphs with
    // formats of their own; these are merged in, and the plain append below is skipped.
    if (RefPtr<RDParagraphList> converted =
            convertInterpretedText(report, field.getFieldFormat().string().textInterpretation, text, look.getFont())) {
        mergeConvertedParagraphs(list, *converted);
        current = list.getParagraph(list.getParagraphCount() - 1);
        empty = true;
        return Status::ok;
    }
    RETURN_IF_ERROR(list.appendTextWithFontColour(text, look, field.getCharacterSpacing(), TrailingBreak::keep));
    // The appended text can contain line breaks and so add paragraphs; the pointer is read again
    // so that what follows the field lands after its last line.
    current = list.getParagraph(list.getParagraphCount() - 1);
    return Status::ok;
}

Status PFFormattedTextObject::buildParagraphs(const RDReportDefinition* report, DSRecordWindow& window, CSDrawContext*,
                                              RDParagraphList& source, bool suppressBlankLines,
                                              const RDTextObject::Overrides& overrides, RefPtr<RDParagraphList>& built)
{
    // There are three ways to a result. A run-time text wins over everything, and the source's
    // fields are then not evaluated. A source with neither fields nor overrides is used as it is.
    // Anything else is copied paragraph by paragraph with the field values filled in.
    if (overrides.text)
        return splitRunTimeText(source, overrides, *overrides.text, built);
    if (!source.hasFieldElement() && !overrides.font && !overrides.colour && !overrides.alignment) {
        // This is the report object's own list, not a copy, so the caller must treat the result as
        // read-only.
        built = RefPtr<RDParagraphList>(&source);
        return Status::ok;
    }
    built.reset();
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    const auto paragraphs = source.paragraphs();
    for (std::size_t index = 0; index < paragraphs.size(); ++index) {
        const RDParagraph& model = *paragraphs[index];
        auto fresh = std::make_unique<RDParagraph>(const_cast<RDReportDefinition*>(report));
        fresh->copyFormatFrom(model);
        if (overrides.alignment)
            fresh->style().alignment = *overrides.alignment;
        RDParagraph* current = &list->appendParagraph(std::move(fresh));
        bool empty = true;
        bool hasField = false;
        for (const auto& element : model.elements()) {
            if (const auto* field = dynamic_cast<const RDFieldElement*>(element.get())) {
                hasField = true;
                const bool pageNumber = isHorizontalPageNumber(*field);
                // The tags mark where the number stands for setHorizontalPage. The last paragraph
                // is looked up afresh for each tag, because evaluating the field may have added
                // paragraphs.
                if (pageNumber)
                    list->getParagraph(list->getParagraphCount() - 1)
                        ->appendElement(std::make_unique<RDTagElement>(TagKind::start, field));
                RETURN_IF_ERROR(evaluateEmbeddedField(*list, *field, current, window, overrides, empty));
                if (pageNumber)
                    list->getParagraph(list->getParagraphCount() - 1)
                        ->appendElement(std::make_unique<RDTagElement>(TagKind::end, field));
            } else if (element->isTextElement()) {
                // The element is cloned because the source belongs to the definition and serves
                // other records too; the overrides go into the clone.
                std::unique_ptr<RDParagraphElement> copy = element->clone();
                if (!copy->getText().empty())
                    empty = false;
                if (overrides.font || overrides.colour)
                    copy->setFontColour(withOverrides(copy->getFontColour(), overrides));
                current->appendElement(std::move(copy));
            }
        }
        // Blank lines are dropped when they come from a field; a blank paragraph of plain text
        // stays. The last source paragraph is kept if the list would otherwise be left empty. With
        // three paragraphs of one empty field each, the first two are removed and the third stays.
        const bool onlyOne = index + 1 == paragraphs.size() && list->getParagraphCount() == 1;
        if (empty && hasField && suppressBlankLines && !onlyOne)
            list->removeParagraph(*current);
    }
    built = list;
    return Status::ok;
}

Status PFFormattedTextObject::layoutParagraphs(CSDrawContext& context, RDParagraphList& content, Twips width,
                                               Twips height, std::uint16_t rotation, bool again)
{
    RefPtr<RDTextLayout> layout;
    // Rotated text runs along the object's height, so the height is then the length that lines are
    // broken at. The layout is replaced only on success.
    RETURN_IF_ERROR(layOutParagraphs(content, context, rotation != 0 ? height : width, again,
                                     getReportObject().getReportDefinition(), layout));
    m_text.layout = layout;
    return Status::ok;
}

Status PFFormattedTextObject::layOutAgainAtSize()
{
    // Fits the existing paragraphs to the present m_width and m_height, where format() starts from
    // the design size. The height stays fixed here and only the line count changes. Without a
    // valid printer the lines keep their breaks and are merely counted again.
    if (!m_text.content || !m_text.layout || !m_drawable || !isVisible())
        return Status::ok;
    const RDTextObject& object = getTextObject();
    const std::uint16_t rotation = getFormat() ? getFormat()->rotation : 0;
    if (CSDrawContext* context = printerContext(object.getReportDefinition()))
        RETURN_IF_ERROR(layoutParagraphs(*context, *m_text.content, m_width, m_height, rotation, false));
    const ObjectMargins& insets = object.getMargins();
    const Twips toFill = rotation != 0 ? m_width - insets.left - insets.right : m_height - insets.top - insets.bottom;
    m_lineCount = static_cast<std::uint32_t>(
        m_text.layout->fitLines(toFill, FitMode::fixedHeight, m_start, object.getMaxNumberOfLines()).lineCount);
    return Status::ok;
}

// Formatting

Twips PFFormattedTextObject::heightPrintedBefore(const PFPageStartState* resume) const
{
    const PFFormattedReportObjectState* state = resume ? resume->getObjectState(getReportObject()) : nullptr;
    return state ? state->getResumeOffset() : 0;
}

Status PFFormattedTextObject::format(const PFFormatRequest& request, bool& dropped)
{
    // The order matters: the formats decide visibility, rotation and growing; the resume state
    // must be taken before the text is built, or a continued text would start over; and the height
    // is known only after the lines are fitted.
    dropped = false;
    setFormattedMark(true);
    if (const Status status = evaluateFormats(request.window); failed(status))
        return reportError(PageError::formattingText, status);
    const RDTextObject& object = getTextObject();
    const Twips printed = heightPrintedBefore(request.resumeState);
    // A position set at run time is left alone. Otherwise a continued object moves to the top of
    // its section, just below its border, whatever its design position.
    if (!object.hasRuntimePosition()) {
        m_x = object.getPosition().x;
        m_y = isContinuedFromPreviousPage() ? topBorderExtent() : object.getPosition().y;
    }
    m_width = object.getWidth();
    // What earlier pages printed is taken off the design height: 1000 with 300 printed leaves 700.
    // Growing or shrinking below may replace this value.
    m_height = object.getHeight() - printed;

    const auto* state = request.resumeState
                            ? objectCast<PFFormattedTextObjectState>(request.resumeState->getObjectState(object))
                            : nullptr;
    if (state) {
        m_start = state->getResumePosition();
        m_text = state->getSharedText();
    }
    if (!isVisible())
        return Status::ok;
    // With this flag at 0 the object draws nothing on this page, and neither layout nor fitting is
    // done.
    if (state && state->getFlag() == 0) {
        m_drawable = false;
        return Status::ok;
    }

    const std::uint16_t rotation = getFormat() ? getFormat()->rotation : 0;
    // The printer's context comes first, so that line breaks follow the printer; the output
    // context serves when there is no usable printer.
    CSDrawContext* context = printerContext(object.getReportDefinition());
    if (!context)
        context = static_cast<CSDrawContext*>(request.outputContext);
    // A continued text arrives with its content, so its fields keep the values of the record it
    // began with.
    if (!m_text.content) {
        const RDTextObject::Overrides overrides = formattingOverrides();
        m_text.withLineRecords = anyOverride(overrides);
        RDParagraphList* source = object.getContent();
        // With no content or no record window there is nothing to lay out; drawContent then finds
        // no layout and draws nothing.
        if (!source || !request.window)
            return Status::ok;
        RefPtr<RDParagraphList> built;
        RETURN_IF_ERROR(buildParagraphs(object.getReportDefinition(), *request.window, context, *source,
                                        object.getOptions().suppressEmbeddedFieldBlankLines, overrides, built));
        m_text.content = built;
        // A layout describes the paragraphs it was made from and cannot outlive a change of
        // content.
        m_text.layout.reset();
        m_pageNumberTags = built && hasTags(*built);
    }
    if (!m_text.layout) {
        if (!context)
            return Status::notSupported;
        RETURN_IF_ERROR(layoutParagraphs(*context, *m_text.content, m_width, m_height, rotation, false));
    }

    // Shrinking needs both the object's can-grow format and the global option; can-grow alone lets
    // the object become taller but not shorter.
    const bool canGrow = getFormat() && getFormat()->canGrow;
    const bool canShrink = canGrow && getFormatOptions().textualObjectsCanShrink;
    const ObjectMargins& insets = object.getMargins();
    Twips toFill = rotation != 0 ? object.getWidth() - insets.left - insets.right
                                 : object.getHeight() - insets.top - insets.bottom;
    // The room is counted from the design height, so the lines of earlier pages are taken off.
    // With a room of 600 and 400 of text before m_start, 200 are left for this page before the
    // object has to grow.
    if (isContinuedFromPreviousPage())
        toFill -= m_text.layout->getHeightBetween({}, m_start, LineEdge::top);
    const FitMode mode = canGrow ? FitMode::growing : FitMode::fixedHeight;
    LineFit fit = m_text.layout->fitLines(toFill, mode, m_start, object.getMaxNumberOfLines());
    // The fit can ask for another layout, which is made once with the `again` flag; the line count
    // and height must then come from a second fit, as the first one belongs to the old lines.
    if (fit.wantsSingleLine && context) {
        RETURN_IF_ERROR(layoutParagraphs(*context, *m_text.content, m_width, m_height, rotation, true));
        fit = m_text.layout->fitLines(toFill, mode, m_start, object.getMaxNumberOfLines());
    }
    m_lineCount = static_cast<std::uint32_t>(fit.lineCount);
    // With insets of 20 above and below and a design height of 240, the room is 200. Lines of 260
    // make a growing object 300 high; lines of 120 make it 160 where shrinking is allowed and
    // leave it at 240 elsewhere.
    if ((fit.height > toFill && canGrow) || (fit.height < toFill && canShrink))
        m_height = insets.top + insets.bottom + fit.height;

    // Not yet placed in its section instance: the report object tells the section that the page goes on with.
    const Twips continued =
        request.resumeState && request.resumeState->getContinuedSection() == getReportObject().getSection()
            ? request.resumeState->getContinuedHeight()
            : 0;
    // Turns the position into one on this page: m_y 500 with 300 already printed gives 200. An
    // object that lies above the printed part, such as m_y 100, keeps its own position.
    const Twips top = continued <= m_y ? m_y - continued : m_y;
    updateOuterRect();
    // The sum is made in 64 bits so that large twips values cannot overflow. A border of 10, a
    // height of 300 and a top of 200 need 510: a room of 500 continues the object, a room of 510
    // does not. Rotated text is not continued.
    if (rotation == 0 && std::int64_t{bottomBorderExtent()} + m_height + top > request.room.y)
        setContinuesOnNextPage(true);
    return Status::ok;
}

Status PFFormattedTextObject::split(const PFSplitRequest& request, bool& fits)
{
    // A rotated one keeps no state: the next page shows nothing more of it.
    const bool keepsState = !(getFormat() && getFormat()->rotation != 0);
    // The state type named here must be the one that format() casts to when it resumes; with
    // another type the next page would not find the shared text and its start position.
    fits =
        splitSharedText<PFFormattedTextObjectState>(*this, m_text, m_start, request, keepsState, m_height, m_lineCount);
    return Status::ok;
}

// Drawing, finding, page records

Status PFFormattedTextObject::drawContent(CSDrawContext& context, int, Twips dx, Twips dy, int, int)
{
    // Nothing is drawn for an object that format() left undrawable or without a layout, and that
    // is no error.
    if (!m_drawable || !m_text.layout)
        return Status::ok;
    const ObjectMargins& insets = getTextObject().getMargins();
    const TwipsRect box{m_x + dx + insets.left, m_y + dy + insets.top, m_x + dx + m_width - insets.right,
                        m_y + dy + m_height - insets.bottom};
    const std::uint16_t rotation = getFormat() ? getFormat()->rotation : 0;
    // The walker starts at m_start and covers m_lineCount lines, which limits a continued text to
    // this page's part.
    return createLineWalker(*m_text.layout, m_start, m_lineCount)->draw(context, box, rotation);
}

bool PFFormattedTextObject::findText(std::wstring_view text, std::int32_t& position, bool forward, int a, int b)
{
    // The search is given the paragraphs without m_start or m_lineCount, so it is not bound to the
    // lines shown on this page.
    return findInParagraphs(m_text.content.get(), text, position, forward, a != 0, b != 0);
}

Status PFFormattedTextObject::prepareForEpf(EpfPageWriter& writer) const
{
    RETURN_IF_ERROR(PFFormattedReportObject::prepareForEpf(writer));
    // The fonts of the single runs can differ from the object's own, which the base has
    // registered, so they are added before the records are written.
    if (m_text.content)
        registerElementFonts(writer, *m_text.content);
    return Status::ok;
}

bool PFFormattedTextObject::writesLines() const
{
    // A text with fields or run-time overrides can differ from the definition, so its lines must
    // be written out. Any other text is written as a range of line numbers alone.
    const RDParagraphList* source = getTextObject().getContent();
    return (source && source->hasFieldElement()) || m_text.withLineRecords;
}

Status PFFormattedTextObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    return writeObjectRecords(writer, dx, dy, nullptr);
}

Status PFFormattedTextObject::writeToEpfInGrid(EpfPageWriter& writer, PFGridPlace place, Twips dx, Twips dy) const
{
    return writeObjectRecords(writer, dx, dy, &place);
}

Status PFFormattedTextObject::writeObjectRecords(EpfPageWriter& writer, Twips dx, Twips dy,
                                                 const PFGridPlace* place) const
{
    if (!isVisible())
        return Status::ok;
    // Without a layout there are no lines to walk, so even a text that would write its lines falls
    // back to the single record.
    const bool lines = writesLines() && m_text.layout;
    const std::size_t before = m_text.layout ? m_text.layout->lineNumberOf(m_start) : 0;
    // On the page a text with its lines as records numbers them from 1; in a grid every text counts the lines before.
    const auto first = static_cast<std::uint16_t>(lines && !place ? 1 : before + 1);
    // The range includes both ends. With 12 lines on earlier pages and 5 here, a text without line
    // records gives 13 to 17, one with line records gives 1 to 5 on the page and 13 to 17 in a
    // grid. A count of 0 gives a last line one below the first.
    const auto last = static_cast<std::uint16_t>(first + m_lineCount - 1);
    // The start height is written from the first preceding line on a page but from the second in a
    // grid: with one line before m_start, the page record holds that height and the grid record
    // holds 0.
    const std::size_t linesBeforeStart = place ? 1 : 0;
    const Twips startY = before > linesBeforeStart && m_text.layout ? m_text.layout->getLineY(m_start) : 0;
    const EpfTag tag = lines ? (place ? EpfTag::gridCellFieldWithText : EpfTag::fieldWithText)
                             : (place ? EpfTag::gridCellText : EpfTag::text);
    CSRecordStream& stream = writer.stream();
    {
        // The guard lives for this block alone, so it is gone before the line records are written.
        const PFUnprefixedStrings unprefixed(stream);
        RETURN_IF_ERROR(stream.beginRecord(textRecord(tag)));
        RETURN_IF_ERROR(writeCommonPart(writer, dx, dy));
        RETURN_IF_ERROR(stream.write(asCompact(first), asCompact(last)));
        // Row and column stand between the line range and the strings, and only in grid records;
        // the order of the writes is the layout of the record.
        if (place)
            RETURN_IF_ERROR(stream.write(asCompact(place->row), asCompact(place->column)));
        RETURN_IF_ERROR(stream.write(toolTipText(), hyperlinkTarget(), asCompactLong(startY), std::uint8_t{0}));
        RETURN_IF_ERROR(writeHyperlinkRecord(writer));
        RETURN_IF_ERROR(stream.endRecord());
    }
    // A record without lines is complete by itself. One with lines is followed by the line records
    // and a closing record, whose tag must match the page or grid form of the opening one.
    if (!lines)
        return Status::ok;
    RETURN_IF_ERROR(writeLineRecords(writer));
    return stream.writeRecord(
        textRecord(place ? EpfTag::endOfGridCellText : EpfTag::endOfObjectText, LengthWidth::none));
}

Status PFFormattedTextObject::writeLineRecords(EpfPageWriter& writer) const
{
    // Uses the same start and count as drawContent, so the lines written are those drawn. The
    // layout must exist, which the caller has checked.
    return createLineWalker(*m_text.layout, m_start, m_lineCount)->writePageRecords(writer.stream());
}

// Horizontal page numbers

// The first sheet keeps the number that the record gave, however many sheets there are: field formats hold no option
// that would hide the number of a report one sheet wide.
void PFFormattedTextObject::setHorizontalPage(std::uint32_t page, std::uint32_t, bool)
{
    if (!m_text.content || !m_pageNumberTags || page == 1)
        return;
    // A new list is built because the present one may be shared with clones of this object for
    // other sheets.
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    bool replaced = false;
    for (const auto& paragraph : m_text.content->paragraphs()) {
        auto copy = std::make_unique<RDParagraph>(paragraph->getReportDefinition());
        copy->copyFormatFrom(*paragraph);
        bool inside = false;
        bool first = true;
        const RDFieldElement* field = nullptr;
        for (const auto& element : paragraph->elements()) {
            if (const auto* tag = dynamic_cast<const RDTagElement*>(element.get())) {
                // Between a start and an end tag the first element takes the new number and the
                // others are dropped: a number held in the runs "1" and "2" becomes a single "3"
                // on sheet 3. The tags themselves are not copied, so a second call on the same
                // object finds nothing to replace; each sheet needs an object that still has its
                // tags.
                inside = tag->getKind() == TagKind::start;
                field = tag->getFieldElement();
                first = true;
                continue;
            }
            if (!inside) {
                copy->appendElement(element->clone());
                continue;
            }
            if (!first)
                continue;
            first = false;
            std::unique_ptr<RDParagraphElement> number = element->clone();
            // The clone keeps the run's font and colour; only its text changes.
            if (auto* run = dynamic_cast<RDTextElement*>(number.get()))
                run->setText(pageNumberText(field, page));
            copy->appendElement(std::move(number));
            replaced = true;
        }
        list->appendParagraph(std::move(copy));
    }
    if (!replaced)
        return;
    CSDrawContext* context = printerContext(getReportObject().getReportDefinition());
    m_text.content = list;
    // The old layout still shows the old number and has to go. If there is no printer or the new
    // layout fails, the object stays without one and drawContent draws nothing.
    m_text.layout.reset();
    if (context)
        ignoreStatus(
            layoutParagraphs(*context, *list, m_width, m_height, getFormat() ? getFormat()->rotation : 0, false));
}

} // namespace zentyr
