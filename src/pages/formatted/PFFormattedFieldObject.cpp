/*
 * Lays out one field value on a page, cuts it at the page end and writes it out as page records.
 * setValue comes first, because visibility, blankness and the condition formulas read the kept
 * value. format then evaluates the formats and the font, lets the derived kind build its text,
 * sizes the object and ends with the tight border. Position and size are inherited members that
 * these steps read and rewrite in turn, so their order matters. A cut leaves a state for the next
 * page, from which the next format call resumes. Writing looks up by index the formats that
 * prepareForEpf handed to the writer.
 */
#include "pages/formatted/PFFormattedFieldObject.h"

#include "pages/pagefile/EpfPageWriter.h"
#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/field/RDFieldFormatInstance.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDAreaPair.h"
#include "pages/printers/Printer.h"
#include "model/areas/RDSection.h"
#include "model/objects/field/RDFieldObject.h"
#include "pages/formatted/PFFormattedReportObjectState.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/formatted/PFLaidOutText.h"
#include "pages/formatted/PFSpareStorage.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PageMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// Lifts a kept-together object that would be cut at the page end whole onto the next page.
constexpr Twips beyondRoom = 10;

// The length field is widened as soon as raw values are asked for, even if this field turns out to
// have none: a long memo could exceed what a word can count.
RecordType fieldRecord(EpfTag tag, bool withValues)
{
    return {static_cast<std::uint16_t>(tag), EpfPageWriter::recordVersion,
            withValues ? LengthWidth::dword : LengthWidth::word};
}

/// The copy of a field's value that the field object of every record keeps, in memory given back by an earlier one.
class KeptValue final : public DSCachedDataValue, public PFSpareBlockMemory
{
public:
    using DSCachedDataValue::DSCachedDataValue;
};

} // namespace

PFFormattedFieldObject::PFFormattedFieldObject(const RDFieldObject& object, PFFormattedSection* section)
    : PFFormattedReportObject(object, section)
{}

PFFormattedFieldObject::PFFormattedFieldObject(const PFFormattedFieldObject& other) = default;

PFFormattedFieldObject::~PFFormattedFieldObject() = default;

// The downcast holds because the constructor accepts nothing but an RDFieldObject.
const RDFieldObject& PFFormattedFieldObject::getFieldObject() const
{
    return static_cast<const RDFieldObject&>(getReportObject());
}

// A null value, or one whose bytes cannot be read, leaves the object without a value and reports
// no error; the object then counts as invisible unless it shows the total page count.
void PFFormattedFieldObject::setValue(const DSFieldDataValue* value, const RDFieldFormatInstance* fieldFormat)
{
    m_fieldFormat = RefPtr<const RDFieldFormatInstance>(fieldFormat);
    // Dropped before the early returns, so that no value of an earlier record survives them.
    m_value.reset();
    if (!value)
        return;
    const void* bytes = nullptr;
    if (failed(value->getValue(bytes)))
        return;
    // Makes a new holder and never writes into the old one, which a copy of this object may still
    // share.
    m_value = makeRef<KeptValue>(getFieldObject().getFieldDefinition(), bytes);
}

const void* PFFormattedFieldObject::valueBytes() const
{
    const void* bytes = nullptr;
    if (m_value && succeeded(m_value->getValue(bytes)))
        return bytes;
    return nullptr;
}

bool PFFormattedFieldObject::isTotalPageCountField() const
{
    const auto* special = objectCast<RDSpecialVarFieldDefinition>(getFieldObject().getFieldDefinition());
    return special && special->getType() == SpecialVarType::totalPageCount;
}

// The total page count is let through without a value.
bool PFFormattedFieldObject::isVisible() const
{
    return PFFormattedReportObject::isVisible() && (m_value || isTotalPageCountField());
}

bool PFFormattedFieldObject::isBlank() const
{
    if (!isVisible())
        return true;
    const ValueType type = getFieldObject().getDataValueType();
    // Values of other types are never blank once visible, so a number counts as content whatever
    // its text looks like.
    if (type != ValueType::string && type != ValueType::transientMemo && type != ValueType::persistentMemo)
        return false;
    const void* bytes = valueBytes();
    if (!bytes || !zentyr::isBlank(valueAsText(bytes)))
        return false;
    // Blanks in an underlined or struck-out font still draw a line.
    const LogicalFont* font = getFieldObject().getFont();
    return !font || !(font->style().underline || font->style().strikeOut);
}

// Prefers the font evaluated for the record and falls back on the design font before that
// evaluation; without a font the height is 0.
Twips PFFormattedFieldObject::lineHeight() const
{
    const LogicalFont* font = m_fontColour ? m_fontColour->getFont() : getFieldObject().getFont();
    return font ? font->metrics().height + font->metrics().externalLeading : 0;
}

// Works from the current m_x and m_y, so they must be final before the call. With m_x 100, width
// 2000 and insets of 20 left and 30 right, the box runs from 120 to 2070.
PFTextBox PFFormattedFieldObject::textBoxOf(Twips width, Twips height) const
{
    const ObjectMargins& insets = getReportObject().getMargins();
    return {{m_x + insets.left, m_y + insets.top, m_x + width - insets.right, m_y + height - insets.bottom}};
}

const PFFormattedFieldObjectState* PFFormattedFieldObject::stateIn(const PFPageStartState* resume) const
{
    if (!resume)
        return nullptr;
    return objectCast<PFFormattedFieldObjectState>(resume->getObjectState(getReportObject()));
}

// Reads the offset through the base state class, so unlike stateIn it does not depend on the state
// being a field's own kind.
Twips PFFormattedFieldObject::offsetPlacedBefore(const PFPageStartState* resume) const
{
    const PFFormattedReportObjectState* state = resume ? resume->getObjectState(getReportObject()) : nullptr;
    return state ? state->getResumeOffset() : 0;
}

// Gives 0 when the page continues a different section or none, and never a negative height.
Twips PFFormattedFieldObject::printedHeightOf(const PFPageStartState* resume) const
{
    // Asked while the object is formatted, before it is placed in its section instance: its report object tells the
    // section.
    if (!resume || resume->getContinuedSection() != getReportObject().getSection())
        return 0;
    return std::max<Twips>(0, resume->getContinuedHeight());
}

CSDrawContext* PFFormattedFieldObject::reportContext() const
{
    const RDReportDefinition* report = getReportObject().getReportDefinition();
    Printer* printer = report ? report->getPrinter() : nullptr;
    return printer && printer->isValid() ? &printer->getDC() : nullptr;
}

// The printer comes first so that line breaks follow its metrics; the result can still be null
// when the request carries no context either.
CSDrawContext* PFFormattedFieldObject::measuringContext(const PFFormatRequest& request) const
{
    CSDrawContext* context = reportContext();
    return context ? context : static_cast<CSDrawContext*>(request.outputContext);
}

bool PFFormattedFieldObject::writesRawValues(const EpfPageWriter& writer) const
{
    return writer.options().has(EpfOption::valueFormat, EpfValueFormat::fieldValues);
}

Status PFFormattedFieldObject::evaluateFontColour(DSRecordWindow* window,
                                                  RefPtr<const RDFontColourInstance>& fontColour) const
{
    const RDFontColour* design = getFieldObject().getFontColour();
    if (!design) {
        fontColour.reset();
        return Status::ok;
    }
    // The context carries the kept value, so conditions on the current field see this record's
    // value, or null without one.
    const FLFormatContext context = formulaContext(m_value.get());
    if (const Status status = design->evaluateConditions(window, fontColour, context); failed(status))
        return reportError(PageError::formattingField, status);
    return Status::ok;
}

Status PFFormattedFieldObject::format(const PFFormatRequest& request, bool& dropped)
{
    dropped = false;
    setFormattedMark(true);
    // A position set at run time is kept. Otherwise the design position is loaded again, because
    // continuation and the tight border overwrite m_x and m_y.
    if (!getReportObject().hasRuntimePosition()) {
        m_x = getReportObject().getPosition().x;
        m_y = getReportObject().getPosition().y;
    }
    m_width = getReportObject().getWidth();
    const FLFormatContext context = formulaContext(m_value.get());
    // Must precede the isVisible test below, which depends on the evaluated format.
    if (const Status status = evaluateFormats(request.window, &context); failed(status))
        return reportError(PageError::formattingField, status);
    RETURN_IF_ERROR(evaluateFontColour(request.window, m_fontColour));

    const PFFormattedFieldObjectState* state = stateIn(request.resumeState);
    if (!isVisible() || isLinkPlaceholderFlag()) {
        // An object that shows no text still takes up its height, less what earlier pages have
        // placed.
        m_height = getReportObject().getHeight() - (state ? state->getResumeOffset() : 0);
    } else {
        RETURN_IF_ERROR(formatVisible(request));
    }
    // On a continuation page the object starts below its top border, not at its design position;
    // this also covers the invisible branch, which does not set it.
    if (isContinuedFromPreviousPage())
        m_y = topBorderExtent();
    updateOuterRect();
    return afterFormat();
}

Status PFFormattedFieldObject::formatVisible(const PFFormatRequest& request)
{
    const PFFormattedFieldObjectState* state = stateIn(request.resumeState);
    const Twips placed = offsetPlacedBefore(request.resumeState);
    // The object's place is in its section, the room in the part of the section that this page prints.
    const Twips shift = isContinuedFromPreviousPage() ? 0 : printedHeightOf(request.resumeState);
    if (isContinuedFromPreviousPage())
        m_y = topBorderExtent();
    // With the object at 3000 and 2000 of its section already printed, top is 1000 on this page. A
    // part that would lie above the page counts as starting at 0.
    const Twips top = std::max<Twips>(0, m_y - shift);
    updateOuterRect();
    // With room for 5000, top 1000, a top inset of 20 and a bottom border of 10, the text has
    // 3970.
    const Twips available = request.room.y - top - getReportObject().getMargins().top - bottomBorderExtent();
    PFTextBox box = textBoxOf(getReportObject().getWidth(), getReportObject().getHeight());
    const bool canGrow = getFormat() && getFormat()->canGrow;

    // A set flag asks for the text to be built again from the state; a clear one means that only
    // the box continues.
    if (!state || state->getFlag() != 0) {
        m_rotation = getFormat() ? getFormat()->rotation : 0;
        // Set before the text is built, as the growth test below compares the box with the design
        // height.
        m_height = getReportObject().getHeight();
        RETURN_IF_ERROR(buildText(request, state, available, box));
        const ObjectMargins& insets = getReportObject().getMargins();
        const Twips boxHeight = box.height() + insets.top + insets.bottom;
        // The design height stays only for an object that cannot grow, lies wholly on this page
        // and whose box is not shorter. At height 500, a box of 300 shrinks the object to 300.
        if (continuesOnNextPage() || canGrow || (!canGrow && (isContinuedFromPreviousPage() || boxHeight < m_height)))
            setSize(box.width() + insets.left + insets.right, boxHeight);
        if (continuesOnNextPage()) {
            bool fits = false;
            // The limit adds the shift back, since m_y counts from the section's start while the
            // room counts from this page's part of it.
            RETURN_IF_ERROR(split({.limit = {request.room.x, request.room.y + shift},
                                   .resumeState = request.resumeState,
                                   .nextState = request.nextState,
                                   .atTop = request.atTop,
                                   .outputContext = request.outputContext},
                                  fits));
        }
        keepTogetherIfContinuing(request);
        return Status::ok;
    }

    // Continued by offset only: the text was shown whole before, and only the box goes on.
    const Twips remaining = box.height() - state->getResumeOffset();
    // With a box of 3000 and 1200 placed, 1800 remain. If 1000 are available, this page takes 1000
    // and the state records 2200, leaving 800 for the next. Without a next state, or when rotated,
    // the whole remainder is taken here.
    if (remaining > available && request.nextState && m_rotation == 0) {
        m_height = available;
        RETURN_IF_ERROR(addOffsetState(*request.nextState, placed + available));
        setContinuesOnNextPage(true);
        keepTogetherIfContinuing(request);
    } else {
        m_height = remaining;
    }
    return Status::ok;
}

void PFFormattedFieldObject::keepTogetherIfContinuing(const PFFormatRequest& request)
{
    // Making the object taller than the room marks it as not fitting: a room of 4000 gives 4010.
    // At the top of a page the cut stands, as moving on would gain no space.
    if (!request.atTop && getFormat() && getFormat()->keepTogether && continuesOnNextPage())
        m_height = request.room.y + beyondRoom;
}

Status PFFormattedFieldObject::afterFormat()
{
    const RDAdornmentTypeInstance* border = getBorder();
    if (!isVisible() || !hasText() || !border || !border->tightHorizontal)
        return Status::ok;
    // Justified lines spread over the full width, so there is nothing to narrow.
    if (getFormat() && getFormat()->horizontalAlignment == HorizontalAlignment::justified)
        return Status::ok;
    const PFTextBox box = textBoxOf(m_width, m_height);
    // Measured in the box as laid out, so alignment is already in the result.
    const TwipsRect measured = measureText(nullptr, box.rect, true);
    const ObjectMargins& insets = getReportObject().getMargins();
    // The insets are put back around the text, so textBoxOf yields the measured area again. With
    // insets of 20 and text from 400 to 900, m_x becomes 380 and the width 540.
    m_x = measured.left - insets.left;
    m_y = measured.top - insets.top;
    const Twips width = measured.right - measured.left + insets.left + insets.right;
    // Width can only shrink here, whereas the height follows the text either way.
    m_width = std::min(m_width, width);
    m_height = measured.bottom - measured.top + insets.top + insets.bottom;
    updateOuterRect();
    return Status::ok;
}

Status PFFormattedFieldObject::drawContent(CSDrawContext& context, int, Twips dx, Twips dy, int, int)
{
    if (!isVisible() || !hasText())
        return Status::ok;
    const ObjectMargins& insets = getReportObject().getMargins();
    // Must take off the same insets as textBoxOf, or the text would be drawn in another box than
    // it was laid out in.
    const TwipsRect box{m_x + dx + insets.left, m_y + dy + insets.top, m_x + dx + m_width - insets.right,
                        m_y + dy + m_height - insets.bottom};
    return drawText(context, box);
}

bool PFFormattedFieldObject::canDrillDown() const
{
    const PFFormattedSection* section = getSection();
    const RDAreaPair* pair = section ? section->getAreaPair() : nullptr;
    const RDFieldDefinition* field = getFieldObject().getFieldDefinition();
    return pair && pair->allowsDrillDown() && field && (field->isDatabaseField() || field->isFormulaField());
}

// Has to run before the records are written, because they refer to the font and the field format
// by their index in the writer.
Status PFFormattedFieldObject::prepareForEpf(EpfPageWriter& writer) const
{
    RETURN_IF_ERROR(PFFormattedReportObject::prepareForEpf(writer));
    writer.addFontColour(m_fontColour.get());
    writer.addFieldFormat(m_fieldFormat.get());
    return Status::ok;
}

Status PFFormattedFieldObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    return writeObjectRecords(writer, dx, dy, nullptr);
}

Status PFFormattedFieldObject::writeToEpfInGrid(EpfPageWriter& writer, PFGridPlace place, Twips dx, Twips dy) const
{
    return writeObjectRecords(writer, dx, dy, &place);
}

// The sequence of writes is the record's layout, so reordering or skipping one shifts everything
// after it for a reader.
Status PFFormattedFieldObject::writeObjectRecords(EpfPageWriter& writer, Twips dx, Twips dy,
                                                  const PFGridPlace* place) const
{
    const bool visible = isVisible();
    if (!isWrittenToEpf(writer))
        return Status::ok;
    const bool raw = writesRawValues(writer);
    const void* value = raw ? valueBytes() : nullptr;
    const bool lineRecords = writesLineRecords(writer);
    CSRecordStream& stream = writer.stream();

    {
        // The enclosing block ends this object's life before the line records are written further
        // down.
        const PFUnprefixedStrings unprefixed(stream);
        const EpfTag tag = lineRecords ? (place ? EpfTag::gridCellFieldWithText : EpfTag::fieldWithText)
                                       : (place ? EpfTag::gridCellField : EpfTag::field);
        RETURN_IF_ERROR(stream.beginRecord(fieldRecord(tag, raw)));
        RETURN_IF_ERROR(writeCommonPart(writer, dx, dy));
        if (lineRecords) {
            bool single = false;
            RETURN_IF_ERROR(stream.writeCompactWord(1));
            RETURN_IF_ERROR(stream.writeCompactWord(static_cast<std::uint16_t>(getLineCount(single))));
        } else {
            bool single = false;
            // An invisible field announces 0 lines and writes none, so count and content agree.
            const std::uint16_t lines = visible ? static_cast<std::uint16_t>(getLineCount(single)) : 0;
            const std::uint8_t flags = getFieldFlags(writer);
            RETURN_IF_ERROR(stream.writeCompactShort(static_cast<std::int16_t>(
                m_fieldFormat ? writer.fieldFormatIndex(*m_fieldFormat) : PageTables::absent)));
            RETURN_IF_ERROR(stream.writeCompactShort(
                static_cast<std::int16_t>(m_fontColour ? writer.fontColourIndex(*m_fontColour) : PageTables::absent)));
            RETURN_IF_ERROR(stream.write(lines, flags));
            // The flags byte goes out first, as its numeric bit tells whether text pieces follow.
            if (flags & static_cast<std::uint8_t>(EpfFieldFlag::numeric))
                RETURN_IF_ERROR(writeTextPieces(stream));
            if (visible)
                RETURN_IF_ERROR(writeLines(stream));
        }
        // In a grid, the place follows the field's lines (its line numbers, when its lines are records).
        if (place) {
            RETURN_IF_ERROR(stream.writeCompactWord(place->row));
            RETURN_IF_ERROR(stream.writeCompactWord(place->column));
        }
        // Most fields have neither a tool tip nor a link: their two empty strings go at once.
        if (const std::wstring toolTip = toolTipText(), link = hyperlinkTarget(); toolTip.empty() && link.empty())
            RETURN_IF_ERROR(stream.writeEmptyStrings(2));
        else
            RETURN_IF_ERROR(stream.write(toolTip, link));
        if (lineRecords) {
            RETURN_IF_ERROR(stream.writeCompactLong(lineRecordsStartY()));
            // Tells whether a typed value follows; it is 0 when raw values are off or the field
            // has no value.
            RETURN_IF_ERROR(stream.write(static_cast<std::uint8_t>(value ? 1 : 0)));
        }
        if (value)
            RETURN_IF_ERROR(writer.writeTypedValue(getFieldObject().getDataValueType(), value));
        RETURN_IF_ERROR(writeHyperlinkRecord(writer));
        RETURN_IF_ERROR(stream.endRecord());
    }
    if (!lineRecords)
        return Status::ok;
    RETURN_IF_ERROR(writeLineRecords(writer));
    // Closes the run of line records with a record that has no content, its tag matching the form,
    // grid cell or plain, that opened it.
    return stream.writeRecord({static_cast<std::uint16_t>(place ? EpfTag::endOfGridCellText : EpfTag::endOfObjectText),
                               EpfPageWriter::recordVersion, LengthWidth::dword});
}

} // namespace zentyr
