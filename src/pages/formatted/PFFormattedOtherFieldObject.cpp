/*
 * Lays out the value of a field as text, breaks that text across pages by whole lines and writes
 * it to the page file. buildText() makes the text through formatInto() and, when it overflows,
 * leaves a state for the next page, from which the next buildText() goes on. split() shortens a
 * text that is already laid out and leaves the same kind of state. The text is held by a shared
 * pointer that clones share, and it comes from and goes back to a spare storage. Methods that read
 * it cope with its absence.
 */
#include "pages/formatted/PFFormattedOtherFieldObject.h"

#include "pages/pagefile/EpfPageWriter.h"
#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/field/RDFieldObject.h"
#include "pages/formatted/PFFormattedReportObjectState.h"
#include "pages/formatted/PFLaidOutText.h"
#include "pages/formatted/PFSpareStorage.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PageMessages.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace zentyr {
namespace {

/// The pieces of a formatted value as record 48 lists them, then two that are always empty.
constexpr std::size_t recordPieceCount = 10;

/// The one piece of a value's text that holds anything, as most values have; nothing where two or more do.
std::optional<std::wstring_view> onlyPiece(const ValueTextPieces& pieces)
{
    // The view returned points into the given pieces, so it must be used before they change.
    std::optional<std::wstring_view> only;
    for (const std::wstring* piece : {&pieces.fixedLeading.text, &pieces.floatingLeading.text, &pieces.valueText,
                                      &pieces.floatingTrailing.text, &pieces.fixedTrailing.text}) {
        if (piece->empty())
            continue;
        // Two filled pieces, such as a currency sign and digits, have to be joined by the caller,
        // and the empty optional tells it so. A value with no filled piece gives an empty view
        // instead, which can be written as it is.
        if (only)
            return std::nullopt;
        only = *piece;
    }
    return only ? only : std::wstring_view();
}

std::wstring withPlainSpaces(std::wstring text)
{
    // One character replaces one character, so positions in the text stay the same.
    std::ranges::replace(text, noBreakSpace, L' ');
    return text;
}

} // namespace

PFFormattedOtherFieldObject::PFFormattedOtherFieldObject(const PFFormattedOtherFieldObject& other) = default;

PFFormattedOtherFieldObject::~PFFormattedOtherFieldObject()
{
    PFSpareStorage::giveBack(std::move(m_text));
}

std::unique_ptr<PFFormattedReportObject> PFFormattedOtherFieldObject::clone() const
{
    return std::make_unique<PFFormattedOtherFieldObject>(*this);
}

bool PFFormattedOtherFieldObject::hasText() const
{
    return m_text && m_text->hasText;
}

Status PFFormattedOtherFieldObject::formatInto(FormattedValueText& text, const DSFieldDataValue* value,
                                               CSDrawContext* context, TwipsSize& size, Twips available)
{
    const RDFieldObject& object = getFieldObject();
    const RDFieldDefinition* field = object.getFieldDefinition();
    // The format worked out for this record comes first, and the options of the report object
    // serve when there is none.
    const RDFieldFormatInstance* fieldFormat = getFieldFormat() ? getFieldFormat() : object.getFieldFormatOptions();
    if (!field || !fieldFormat || !getFormat())
        return reportError(Status::notSupported);
    text.truncateAllowed = true;
    ValueFrame frame{context, size, available};
    const FieldObjectState state{*field, value, object.getObjectFormat(), *getFormat(), *fieldFormat, getFontColour()};
    RETURN_IF_ERROR(text.formatForReportObject(state, frame, PageSymbol::show));
    // Handed back after success alone: on an error the caller's size is as it was.
    size = frame.size;
    return Status::ok;
}

Status PFFormattedOtherFieldObject::buildText(const PFFormatRequest& request, const PFFormattedFieldObjectState* state,
                                              Twips available, PFTextBox& box)
{
    std::shared_ptr<FormattedValueText> text = PFSpareStorage::takeText();
    const Twips placed = offsetPlacedBefore(request.resumeState);
    // On a continued page the text starts at the source offset where the last page stopped, and it
    // knows how many lines and how much height were shown before.
    if (const auto* resumed = objectCast<PFFormattedOtherFieldObjectState>(state)) {
        text->startOffset = resumed->getFirstLine();
        text->linesBefore = resumed->getLinesShown();
        text->usedHeight = resumed->getResumeOffset();
    }
    TwipsSize size{box.width(), box.height()};
    if (const Status status = formatInto(*text, getValue(), measuringContext(request), size, available); failed(status))
        return reportError(PageError::formattingField, status);
    // Exchanged only after the formatting succeeded, so a failure leaves the old text in place.
    // The old text goes back to the storage for the next field.
    PFSpareStorage::giveBack(std::exchange(m_text, text));
    box.rect.bottom = box.rect.top + size.height;

    if (text->overflowed) {
        if (request.nextState && getRotation() == 0) {
            // The next page is told where to go on in the source, how many lines are behind it and
            // how much height. With 3 lines before, 5 lines here of 240 twips each and 720 twips
            // placed, it gets 8 lines and the offset 1920. Rotated text leaves no state and
            // doesn't continue.
            const auto shown = static_cast<std::uint16_t>(text->linesBefore + text->lines.size());
            RETURN_IF_ERROR(addContinuationState(*request.nextState, text->startOffset, shown,
                                                 placed + static_cast<Twips>(text->lines.size()) * lineHeight(), true));
            setContinuesOnNextPage(true);
        }
        return Status::ok;
    }
    // The parts of a broken field together take at least the object's height: of 2000 twips with
    // 720 placed, this part needs 1280.
    const Twips needed = getHeight() - placed;
    box.rect.bottom = std::max(box.rect.bottom, box.rect.top + needed);
    // Here the text has ended but the box has not. With 1000 twips available for a box of 1280,
    // the rest goes on as an offset without lines.
    if (available < box.height() && getRotation() == 0) {
        setContinuesOnNextPage(true);
        if (request.nextState)
            RETURN_IF_ERROR(addOffsetState(*request.nextState, placed + available));
    }
    return Status::ok;
}

Status PFFormattedOtherFieldObject::addContinuationState(PFPageStartState& next, std::uint16_t firstLine,
                                                         std::uint16_t lineCount, Twips offset, bool rebuild)
{
    auto state = std::make_unique<PFFormattedOtherFieldObjectState>(&getReportObject(), offset, firstLine, lineCount);
    // A zero marks a continuation that carries just the empty rest of a box, as addOffsetState()
    // asks for.
    state->setFlag(rebuild ? 1 : 0);
    next.setObjectState(std::move(state));
    return Status::ok;
}

Status PFFormattedOtherFieldObject::addOffsetState(PFPageStartState& next, Twips offset)
{
    return addContinuationState(next, 0, 0, offset, false);
}

// Cuts the field at the limit. An ok status with `fits` false means that nothing was changed and
// the whole field has to move to the next page. With `fits` true the height has been cut to what
// stays here, and lines that go on have been taken out of the text.
Status PFFormattedOtherFieldObject::split(const PFSplitRequest& request, bool& fits)
{
    fits = false;
    const Twips placed = offsetPlacedBefore(request.resumeState);
    const Twips limit = request.limit.y;
    // A continued part starts under its top border at the head of the page, whatever position the
    // object had on the page before.
    const Twips top = isContinuedFromPreviousPage() ? topBorderExtent() : m_y;
    if (!isVisible()) {
        const Twips bottom = std::min(limit, topBorderExtent() + m_height + bottomBorderExtent() - placed);
        m_height = bottom - topBorderExtent() - bottomBorderExtent();
        if (request.nextState)
            RETURN_IF_ERROR(addContinuationState(*request.nextState, 0, 0, placed + bottom, true));
        fits = true;
        return Status::ok;
    }
    const Twips lineTop = top + getReportObject().getMargins().top;
    // At least 1, because the line count below is found by dividing by it.
    const Twips advance = std::max<Twips>(lineHeight(), 1);
    if (lineTop > limit)
        return Status::ok;
    // Where the text ends above the cut, only the empty rest of the box goes on.
    const std::size_t lines = m_text && !m_text->lines.empty() ? m_text->lines.size() : 1;
    // Text held in pieces has no lines and counts as one. The sum is taken in 64 bits so that a
    // long text can't overflow it. Three lines of 240 from 1000 end at 1720, so a limit of 2000
    // cuts only the box.
    if (std::int64_t{lineTop} + static_cast<std::int64_t>(lines) * advance < limit) {
        if (getRotation() == 0 && request.nextState) {
            RETURN_IF_ERROR(addContinuationState(*request.nextState, 0, 0, placed + (limit - top), false));
            setContinuesOnNextPage(true);
        }
        fits = true;
        m_height = limit - top - bottomBorderExtent();
        return Status::ok;
    }
    // Whole lines that fit over the bottom border: from 1000 to a limit of 2000 with a border of
    // 20, 980 / 240 gives 4. The lower bound of 0 keeps a negative height from becoming a huge
    // unsigned count.
    std::size_t count = static_cast<std::size_t>(std::max<Twips>(0, limit - lineTop - bottomBorderExtent()) / advance);
    // With no room for a line the field moves on, unless it already stands at the top of a page.
    // There one line is placed regardless, since otherwise every following page would refuse it in
    // the same way.
    if (count == 0) {
        if (!request.atTop)
            return Status::ok;
        count = 1;
    }
    if (m_text && count < m_text->lines.size()) {
        // Read before the lines are removed, because line `count` is the first to go and its
        // source offset is where the next page starts.
        const std::uint16_t nextLine = m_text->lines[count].sourceOffset;
        const auto shown = static_cast<std::uint16_t>(m_text->linesBefore + count);
        m_text->removeLinesFrom(count);
        if (getRotation() == 0 && request.nextState) {
            RETURN_IF_ERROR(addContinuationState(*request.nextState, nextLine, shown,
                                                 static_cast<Twips>(count) * advance + placed, true));
            setContinuesOnNextPage(true);
        }
    }
    fits = true;
    // The height is only ever cut here; a box that ends above the limit keeps its own.
    if (limit - top < m_height)
        m_height = limit - top;
    return Status::ok;
}

std::wstring PFFormattedOtherFieldObject::getText() const
{
    return m_text ? withPlainSpaces(m_text->buildFullText()) : std::wstring();
}

TwipsRect PFFormattedOtherFieldObject::measureText(CSDrawContext* context, const TwipsRect& box, bool tight) const
{
    // Without a context of the caller's the report's is used. With neither, the box comes back
    // unmeasured.
    CSDrawContext* measuring = context ? context : reportContext();
    if (!m_text || !measuring)
        return box;
    return m_text->tightBounds(box, tight, tight, *measuring, getRotation());
}

Status PFFormattedOtherFieldObject::drawText(CSDrawContext& context, const TwipsRect& box) const
{
    if (!m_text)
        return Status::ok;
    TwipsRect drawn{};
    m_text->draw(context, box, drawn);
    return Status::ok;
}

std::uint32_t PFFormattedOtherFieldObject::getLineCount(bool& single) const
{
    // `single` means that the text is held in pieces and not in lines. A text with exactly one
    // entry in its line list therefore returns 1 with `single` false.
    single = !m_text || m_text->lines.empty();
    return single ? 1 : static_cast<std::uint32_t>(m_text->lines.size());
}

Status PFFormattedOtherFieldObject::writeTextPieces(CSRecordStream& stream) const
{
    if (!m_text)
        return stream.writeEmptyStrings(recordPieceCount);
    const FormattedValueText& text = *m_text;
    // Most of the pieces are empty: each run of them goes to the stream at once.
    std::size_t empty = 0;
    // The order is that of the record, floating before fixed, and not the reading order used in
    // onlyPiece(). Ten strings come out in each case: if only the third is filled, 2 empty ones
    // are written, then the string, then 5 + 2 empty ones.
    for (const std::wstring* piece :
         {&text.floatingLeading.text, &text.floatingLeading.measure, &text.floatingTrailing.text,
          &text.floatingTrailing.measure, &text.fixedLeading.text, &text.fixedLeading.measure, &text.fixedTrailing.text,
          &text.fixedTrailing.measure}) {
        if (piece->empty()) {
            ++empty;
            continue;
        }
        RETURN_IF_ERROR(stream.writeEmptyStrings(std::exchange(empty, 0)));
        RETURN_IF_ERROR(stream.writeString(*piece));
    }
    return stream.writeEmptyStrings(empty + 2);
}

Status PFFormattedOtherFieldObject::writeLines(CSRecordStream& stream) const
{
    if (!m_text)
        return stream.writeString(std::wstring_view());
    // A text without lines is written as one string, joined only when more than one piece is
    // filled. A text with lines gives one string for each, which agrees with getLineCount().
    if (m_text->lines.empty()) {
        // Written from where it stands, without a string of its own made for every field.
        if (const std::optional<std::wstring_view> only = onlyPiece(*m_text))
            return stream.writeString(*only);
        return stream.write(m_text->buildFullText());
    }
    for (const FormattedTextRun& line : m_text->lines)
        RETURN_IF_ERROR(stream.write(line.text));
    return Status::ok;
}

std::uint8_t PFFormattedOtherFieldObject::getFieldFlags(const EpfPageWriter& writer) const
{
    const auto bit = [](EpfFieldFlag flag) { return static_cast<std::uint8_t>(flag); };
    std::uint8_t flags = 0;
    if (m_text && m_text->fixedLeadingInsideSign)
        flags |= bit(EpfFieldFlag::firstPlacement);
    if (m_text && m_text->fixedTrailingInsideSign)
        flags |= bit(EpfFieldFlag::secondPlacement);
    const ValueType type = getFieldObject().getDataValueType();
    // A hidden field is not marked as numeric, and so doesn't get the clipping flag below either.
    const bool numeric = isNumericType(type) && isVisible();
    if (numeric)
        flags |= bit(EpfFieldFlag::numeric);
    if (writesRawValues(writer) && getValue())
        flags |= bit(EpfFieldFlag::valueFollows);
    const RDFieldFormatInstance* format = getFieldFormat();
    if (numeric && format && !format->numeric(type).allowFieldClipping)
        flags |= bit(EpfFieldFlag::noClipping);
    return flags;
}

bool PFFormattedOtherFieldObject::isWrittenToEpf(const EpfPageWriter& writer) const
{
    return isVisible() || writer.options().has(EpfOption::valueFormat, EpfValueFormat::hiddenFields);
}

bool PFFormattedOtherFieldObject::findText(std::wstring_view text, std::int32_t& position, bool forward, int a, int b)
{
    if (!m_text)
        return false;
    // Any nonzero value of the two numbers turns on matching case and whole words.
    const auto findFrom = [&](std::size_t& at) {
        return m_text->findText(text, at, a ? Case::match : Case::ignore, b ? WholeWord::yes : WholeWord::no);
    };
    return findInDirection(findFrom, position, forward);
}

// The first sheet keeps the number that the record gave, however many sheets there are: field formats hold no option
// that would hide the number of a report one sheet wide.
void PFFormattedOtherFieldObject::setHorizontalPage(std::uint32_t page, std::uint32_t, bool)
{
    const auto* special = objectCast<RDSpecialVarFieldDefinition>(getFieldObject().getFieldDefinition());
    if (!special || special->getType() != SpecialVarType::horizontalPageNumber || page == 1)
        return;
    const RefPtr<DSCachedDataValue> value = horizontalPageValue(*getFieldObject().getFieldDefinition(), page);
    if (!value)
        return;
    // A new text is made instead of changing the old one, because clones share it and the number
    // would change in them too. If formatting fails, the old text stays. The size is a local one,
    // so the object's box is not altered.
    auto text = std::make_shared<FormattedValueText>();
    TwipsSize size{m_width, m_height};
    if (succeeded(formatInto(*text, value.get(), reportContext(), size, m_height)))
        m_text = text;
}

} // namespace zentyr
