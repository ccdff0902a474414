/*
 * Formats one value into pieces or lines and reads them back as text. Every way of formatting
 * leads to formatValue, which drops the old text, takes over the style, fetches the bytes and
 * hands them to formatBytes, where the type decides between number, boolean, date or time, and
 * string. The settings are shared along that path: the alignment decides which floating pieces
 * join the value, and the font and `canGrow` decide how tall the frame becomes. When there are
 * lines, the reading methods use them in place of the pieces.
 */
#include "formats/valuetext/FormattedValueText.h"

#include "fields/RDFieldDefinition.h"
#include "fields/values/DSFieldDataValue.h"
#include "formats/object/RDFontColour.h"
#include "formats/valuetext/DateValueText.h"
#include "formats/valuetext/ValueTextMessages.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"
#include "support/options/SavedDataOptions.h"

namespace zentyr {
namespace {

/// Of one line, as getText gives it.
constexpr std::size_t longestLine = 32767;

/// A transient memo is gone by the time that pages are made.
bool isPrintableString(ValueType type)
{
    return type == ValueType::string || type == ValueType::persistentMemo;
}

} // namespace

// RDFontColourInstance is only declared in the header; here its definition is at hand for the
// RefPtr to release it.
FormattedValueText::FormattedValueText() = default;
FormattedValueText::~FormattedValueText() = default;

FormattedValueText::FormattedValueText(const FormattedValueText& source)
    : ValueTextPieces(), ValueTextSettings(source), m_fontColour(source.m_fontColour)
{
    // These two belong to the pieces, which start afresh, so they are copied by hand. A new member
    // of ValueTextSettings is copied by itself, but one added elsewhere has to be added here.
    fixedLeadingInsideSign = source.fixedLeadingInsideSign;
    fixedTrailingInsideSign = source.fixedTrailingInsideSign;
}

void FormattedValueText::clearPieces()
{
    // Both must go: a line left over from an earlier value would hide the new `valueText` from the
    // reading methods.
    clearTexts();
    lines.clear();
}

void FormattedValueText::reset()
{
    clearPieces();
    fixedLeadingInsideSign = true;
    fixedTrailingInsideSign = true;
    // Assigning a whole new ValueTextSettings returns every setting that is not named here to its
    // default. The two named ones are read before they are overwritten.
    static_cast<ValueTextSettings&>(*this) = {.linesBefore = linesBefore, .rotation = rotation};
    m_fontColour.reset();
}

void FormattedValueText::removeLinesFrom(std::size_t index)
{
    // The smaller of the two, since resizing to an index past the end would add empty lines.
    lines.resize(std::min(index, lines.size()));
}

void FormattedValueText::setFontColour(const RDFontColourInstance* fontColour)
{
    m_fontColour.reset(fontColour);
}

// Reading the text

std::wstring FormattedValueText::buildFullText() const
{
    if (lines.empty())
        return joinTexts();

    std::wstring text;
    for (const FormattedTextRun& line : lines)
        text += line.text;
    return text;
}

const std::wstring& FormattedValueText::getText()
{
    // Overwrites `valueText`, so the method is not const. An empty first line leaves it alone, and
    // later lines are not looked at.
    if (!lines.empty() && !lines.front().text.empty())
        valueText = left(lines.front().text, longestLine);
    return valueText;
}

bool FormattedValueText::findText(std::wstring_view pattern, std::size_t& position, Case letterCase,
                                  WholeWord wholeWord) const
{
    std::wstring text = buildFullText();
    // One character replaces one, so a position found here also holds in the text as it was.
    std::ranges::replace(text, noBreakSpace, L' ');
    // The position is checked first so that the unsigned subtraction cannot wrap. In a text of 5,
    // from position 3, a pattern of 3 characters exceeds the 2 that are left.
    if (position > text.size() || pattern.size() > text.size() - position)
        return false;

    // Qualified because the member of the same name would hide the free function. The result
    // counts from `position`, which is moved only on a match.
    const std::size_t found = zentyr::findText(mid(text, position), pattern, letterCase, wholeWord);
    if (found == std::wstring::npos)
        return false;
    position += found;
    return true;
}

// Formatting

Status FormattedValueText::formatValue(ValueType fieldType, const DSFieldDataValue& value,
                                       const RDFieldFormatInstance& format, const ValueStyle& style, ValueFrame& frame)
{
    clearPieces();
    showCurrencySymbol = style.symbol == PageSymbol::show;
    setFontColour(style.fontColour);
    canGrow = style.canGrow;
    alignment = style.alignment;
    // Settled before formatting, because mergeFloatingPieces compares with left and right only.
    if (alignment == HorizontalAlignment::byValueType)
        alignment = isNumericType(fieldType) ? HorizontalAlignment::right : HorizontalAlignment::left;

    // A group's name comes as the text that the group's field format made of its value; it keeps that type's
    // alignment.
    const bool isGroupName = value.getField() && value.getField()->isGroupNameField();
    const ValueType type = isGroupName ? value.getValueType() : fieldType;

    if (fixedValueSize(type) == 0 && !isPrintableString(type))
        return reportError(ValueTextError::cannotFormat);

    const void* bytes = nullptr;
    Status status = value.getValue(bytes);
    // A null value skips this, leaves the text empty and still succeeds.
    if (succeeded(status) && bytes)
        status = formatBytes(type, bytes, format, frame);
    if (failed(status))
        return reportError(ValueTextError::cannotFormat, status);

    // Null values grow the frame too. For strings the frame is left to formatString.
    if (!isPrintableString(type))
        growToFontHeight(frame.size);
    return Status::ok;
}

Status FormattedValueText::formatWithFieldFormat(ValueType type, const DSFieldDataValue& value,
                                                 const RDFieldFormatInstance& format)
{
    // This frame has no context and no size, so neither the font nor the growth comes into play.
    ValueFrame frame;
    return formatValue(type, value, format, {}, frame);
}

Status FormattedValueText::formatFieldValue(CSDrawContext* drawContext, const DSFieldDataValue& fieldSource,
                                            const DSFieldDataValue& value, const RDFieldFormatInstance& format,
                                            PageSymbol symbol)
{
    ValueFrame frame{drawContext};
    return formatValue(fieldSource.getValueType(), value, format, {.symbol = symbol}, frame);
}

Status FormattedValueText::formatBytes(ValueType type, const void* bytes, const RDFieldFormatInstance& format,
                                       ValueFrame& frame)
{
    if (isNumericType(type)) {
        const RDNumericFieldFormatInstance& numeric = format.numeric(type);
        allowClipping = numeric.allowFieldClipping;
        formatNumericValue(*this, type, bytes, numeric,
                           showCurrencySymbol ? PageSymbol::show : PageSymbol::alreadyShown);
        // Has to follow the formatting, which fills the floating pieces.
        mergeFloatingPieces();
        return Status::ok;
    }
    if (type == ValueType::boolean) {
        // An output type outside the table gives no word, and that is the error reported here.
        valueText = booleanWord(valueAsBoolean(bytes), format.boolean().outputType);
        return valueText.empty() ? reportError(ValueTextError::noBooleanWord) : Status::ok;
    }

    RETURN_IF_ERROR(isDateOrTimeType(type) ? formatDateOrTime(type, bytes, format, frame.drawContext)
                                           : formatString(valueAsText(bytes), format.string(), frame));
    // Numbers and booleans have returned by now, so only dates, times and strings can be cut, and
    // only if both the owner and the saved data option allow it.
    return truncateAllowed && getSavedDataOptions().truncateClippedFieldStrings ? truncateToFit(frame) : Status::ok;
}

Status FormattedValueText::formatDateOrTime(ValueType type, const void* bytes, const RDFieldFormatInstance& format,
                                            CSDrawContext* drawContext)
{
    // Needs both a font and a context; a font that cannot be set ends the work before any text is
    // written.
    if (m_fontColour && drawContext && !drawContext->setFont(m_fontColour->getFont()))
        return reportError(Status::noSystemResources);

    switch (type) {
    case ValueType::date: return formatDate(valueText, valueAs<DayNumber>(bytes), format.date());
    case ValueType::time: formatTime(valueText, valueAs<SecondOfDay>(bytes), format.time()); return Status::ok;
    default: return formatDateTime(valueText, valueAs<DateTime>(bytes), format);
    }
}

/// On the side that the value is not aligned to, nothing needs room kept for it.
void FormattedValueText::mergeFloatingPieces()
{
    // A left-aligned 5 with a floating ")" becomes the value "5)", and a right-aligned one with
    // "$" becomes "$5". The piece is cleared so that it does not appear twice. Other alignments
    // keep both pieces apart.
    if (alignment == HorizontalAlignment::left && !floatingTrailing.text.empty()) {
        valueText += floatingTrailing.text;
        floatingTrailing.clear();
    } else if (alignment == HorizontalAlignment::right && !floatingLeading.text.empty()) {
        valueText.insert(0, floatingLeading.text);
        floatingLeading.clear();
    }
}

void FormattedValueText::growToFontHeight(TwipsSize& size) const
{
    const LogicalFont* font = m_fontColour ? m_fontColour->getFont() : nullptr;
    // An empty size means that only the text is wanted and stays empty. The height can grow but
    // never shrink.
    if (font && canGrow && size != TwipsSize{})
        size.height = std::max(size.height, font->metrics().height);
}

} // namespace zentyr
