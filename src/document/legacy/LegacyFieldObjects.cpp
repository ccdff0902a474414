/*
 * Turns a legacy field record, with its packed object format, optional border, font and colour,
 * into a field object or a text object placed in a section. Values are read from the format by
 * byte offset, brought into the range of the current enumerations and spread over a field format,
 * an object format and a border. The rectangle comes from the format's left edge and width, less
 * the border, and from the font's height. Whether a string field may grow depends on text measured
 * on the report's printer, so making such a field can fail without one.
 */
#include "document/legacy/LegacyFieldObjects.h"

#include "fields/RDFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/printers/Printer.h"
#include "support/drawing/NoBackColour.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/LegacyBytes.h"

#include <algorithm>

namespace zentyr {
namespace {

// Offsets of the object format (LegacyObjectFormat.h).
constexpr std::size_t leftOffset = 0;
constexpr std::size_t widthOffset = 2;
constexpr std::size_t suppressIfDuplicatedOffset = 4;
constexpr std::size_t suppressOffset = 6;
constexpr std::size_t alignmentOffset = 8;
constexpr std::size_t useDefaultFormatOffset = 10;
constexpr std::size_t decimalPlacesOffset = 12;
constexpr std::size_t negativeTypeOffset = 14;
constexpr std::size_t leadingZeroOffset = 16;
constexpr std::size_t suppressIfZeroOffset = 18;
// Several values from here on start at odd offsets, so they are read through LegacyBytes and not
// by laying a struct over the bytes.
constexpr std::size_t roundingStyleOffset = 21;
constexpr std::size_t currencySymbolTypeOffset = 23;
constexpr std::size_t oneSymbolPerPageOffset = 27;
constexpr std::size_t currencyTrailingOffset = 29;
constexpr std::size_t currencyOutsideOffset = 31;
constexpr std::size_t thousandsSeparatorOffset = 33;
constexpr std::size_t decimalSeparatorOffset = 34;
constexpr std::size_t currencySymbolOffset = 35;
constexpr std::size_t currencySymbolWidth = 5;
constexpr std::size_t commonSettingOffset = 40;
constexpr std::size_t dateOrderOffset = 42;
constexpr std::size_t yearTypeOffset = 44;
constexpr std::size_t monthTypeOffset = 46;
constexpr std::size_t dayTypeOffset = 48;
constexpr std::size_t firstDateSeparatorOffset = 50;
constexpr std::size_t secondDateSeparatorOffset = 56;
constexpr std::size_t dateSeparatorWidth = 6;
constexpr std::size_t booleanWordsOffset = 66;
constexpr std::size_t booleanTrueFalseOffset = 68;
constexpr std::size_t booleanYesNoOffset = 70;
constexpr std::size_t booleanInitialsOffset = 72;
constexpr std::size_t stringLinesOffset = 76;
constexpr std::size_t stringMostLinesOffset = 78;
/// Set on the value at 23 by the widening of the older edition: the value holds for currency amounts only.
constexpr std::uint16_t widenedMark = 0x8000;

/// String lines of the object format.
enum class StringLines : std::uint16_t { byDefault = 0, oneLine = 1, canGrow = 2 };

/// A text of the legacy code page that stands for one character, or none for 0.
std::wstring separatorText(std::uint8_t character)
{
    // An empty text here means that the format has no such separator; convertLegacyFieldFormat
    // also switches thousands separators off for it.
    if (character == 0)
        return {};
    const std::uint8_t bytes[] = {character, 0};
    return LegacyBytes(bytes).text(0);
}

// Reads two bytes as an unsigned value. Callers that need a sign, such as rectOf, cast the result
// to a signed 16-bit type.
std::uint16_t wordOf(const LegacyObjectFormat& format, std::size_t offset)
{
    std::uint16_t value = 0;
    LegacyBytes(format).read(offset, value);
    return value;
}

/// The value as an enumerator when it names one up to `last`, and otherwise the fallback.
template <typename Enum>
Enum enumOf(std::uint16_t value, Enum last, Enum fallback)
{
    // Only the upper end is checked, so the enumerators must run from 0 to `last` without gaps,
    // and `last` must be the highest one accepted. A value of 9 with a last enumerator of 3 gives
    // the fallback.
    return value <= static_cast<std::uint16_t>(last) ? static_cast<Enum>(value) : fallback;
}

// Called once for the number format and once for the currency format of the same field. `type` is
// the field's own value type in both calls, not the kind of format being filled.
void convertNumeric(const LegacyObjectFormat& format, ValueType type, RDNumericFieldFormat& numeric)
{
    // A stored count above the maximum is cut down to it, not refused.
    numeric.setDecimalPlaces(std::min<std::uint16_t>(wordOf(format, decimalPlacesOffset), maxDecimalPlaces));
    numeric.negativeType =
        enumOf(wordOf(format, negativeTypeOffset), NegativeType::bracketed, NegativeType::leadingMinus);
    numeric.useLeadingZero = wordOf(format, leadingZeroOffset) != 0;
    numeric.suppressIfZero = wordOf(format, suppressIfZeroOffset) != 0;
    numeric.setRoundingType(static_cast<RoundingType>(convertLegacyNumberStyle(wordOf(format, roundingStyleOffset))));
    // The mark must be taken off before the range check, which would otherwise refuse each marked
    // value. For example, 0x8001 becomes 1 in a currency field and 0 in any other, while an
    // unmarked 1 stays 1 for all types.
    std::uint16_t symbolType = wordOf(format, currencySymbolTypeOffset);
    if ((symbolType & widenedMark) != 0)
        symbolType = type == ValueType::currency ? static_cast<std::uint16_t>(symbolType & ~widenedMark) : 0;
    numeric.currencySymbolType = enumOf(symbolType, CurrencySymbolType::floating, CurrencySymbolType::none);
    numeric.oneSymbolPerPage = wordOf(format, oneSymbolPerPageOffset) != 0;
    // The stored words say trailing and outside, and the setter is given the opposite of each: a 0
    // is passed on as true.
    numeric.setCurrencyPosition(wordOf(format, currencyTrailingOffset) == 0,
                                wordOf(format, currencyOutsideOffset) == 0);
}

void convertDate(const LegacyObjectFormat& format, RDDateFieldFormat& date)
{
    date.windowsDefaultType = WindowsDateType::shortDate;
    date.dateOrder = enumOf(wordOf(format, dateOrderOffset), DateOrder::monthDayYear, DateOrder::yearMonthDay);
    date.yearType = enumOf(wordOf(format, yearTypeOffset), YearType::none, YearType::shortYear);
    date.monthType = enumOf(wordOf(format, monthTypeOffset), MonthType::none, MonthType::leadingZero);
    date.dayType = enumOf(wordOf(format, dayTypeOffset), DayType::none, DayType::leadingZero);
    // Each separator has a fixed field of 6 bytes, at 50 to 55 and 56 to 61, so it can be longer
    // than one character.
    date.firstSeparator = LegacyBytes(format).text(firstDateSeparatorOffset, dateSeparatorWidth);
    date.secondSeparator = LegacyBytes(format).text(secondDateSeparatorOffset, dateSeparatorWidth);
}

/// Digits unless words are asked for; then true and false, or else yes and no, each whole or as its initial.
BooleanOutputType booleanOutputOf(const LegacyObjectFormat& format)
{
    if (wordOf(format, booleanWordsOffset) == 0)
        return BooleanOutputType::oneOrZero;
    // The words at 68, 70 and 72 work the other way round from the one at 66: 0 selects the
    // choice. With 66 set, 68 at 1, 70 at 0 and 72 at 1, the result is the initials of yes and no.
    // If neither pair is selected, true and false are used.
    const bool trueFalse = wordOf(format, booleanTrueFalseOffset) == 0;
    const bool yesNo = !trueFalse && wordOf(format, booleanYesNoOffset) == 0;
    const bool whole = wordOf(format, booleanInitialsOffset) == 0;
    if (trueFalse || !yesNo)
        return whole ? BooleanOutputType::trueOrFalse : BooleanOutputType::tOrF;
    return whole ? BooleanOutputType::yesOrNo : BooleanOutputType::yOrN;
}

/// Wraps unless the object keeps to one line; by default strings keep to one and memos wrap.
WordWrap wordWrapOf(const LegacyObjectFormat& format, ValueType type)
{
    // Any value other than 0 and 1 wraps, whatever the type; the type matters only for 0.
    const std::uint16_t lines = wordOf(format, stringLinesOffset);
    if (lines == 0)
        return isMemoType(type) ? WordWrap::on : WordWrap::off;
    return lines == 1 ? WordWrap::off : WordWrap::on;
}

HorizontalAlignment alignmentOf(const LegacyObjectFormat& format)
{
    // Codes past the last known one fall back to the alignment that suits the value type, so the
    // cast below cannot yield an unnamed alignment above justified.
    const std::uint16_t code = wordOf(format, alignmentOffset);
    // The codes are ours, up to justified.
    if (code > static_cast<std::uint16_t>(HorizontalAlignment::justified))
        return HorizontalAlignment::byValueType;
    return static_cast<HorizontalAlignment>(code);
}

// A style outside the enumeration matches no case and ends as no line; sideWidth gives such a
// style a width of 0, so the two agree.
LineStyle lineStyleOf(LegacyLineStyle style)
{
    switch (style) {
    case LegacyLineStyle::single: return LineStyle::singleLine;
    case LegacyLineStyle::doubled: return LineStyle::doubleLine;
    case LegacyLineStyle::none: break;
    }
    return LineStyle::noLine;
}

// The room in twips that one border side takes from the object's width. rectOf uses it to keep the
// border within the width stored in the record.
Twips sideWidth(LegacyLineStyle style)
{
    constexpr Twips single = 40;
    constexpr Twips doubled = 80;
    return style == LegacyLineStyle::single ? single : style == LegacyLineStyle::doubled ? doubled : 0;
}

// Without a border record the result is the adornment as constructed, so callers need not test for
// one.
RDAdornmentType borderOf(const std::optional<LegacyBorderRecord>& record)
{
    RDAdornmentType border;
    if (!record)
        return border;
    border.leftLineStyle = lineStyleOf(record->left);
    border.rightLineStyle = lineStyleOf(record->right);
    border.topLineStyle = lineStyleOf(record->top);
    border.bottomLineStyle = lineStyleOf(record->bottom);
    border.tightHorizontal = record->tightHorizontal != 0;
    border.dropShadow = record->dropShadow != 0;
    border.borderColour = record->borderColour;
    // The test for -1 has to come before the cast, which would turn it into the colour value
    // 0xFFFFFFFF.
    border.backColour = record->backgroundColour == -1 ? noBackColour : static_cast<COLORREF>(record->backgroundColour);
    return border;
}

/// The object's rectangle in its line: the format's, less the border's sides and shadow, as tall as its font.
TwipsRect rectOf(const LegacyFieldObjectRecords& records)
{
    // Both words hold signed values. As an example, left 100 and width 1000 with a single left
    // side, a double right side and a shadow give left 140 and width 1000 - 120 - 60 = 820, so the
    // right edge is at 960.
    Twips left = static_cast<std::int16_t>(wordOf(records.format, leftOffset));
    Twips width = static_cast<std::int16_t>(wordOf(records.format, widthOffset));
    if (records.border) {
        constexpr Twips shadowWidth = 60;
        left += sideWidth(records.border->left);
        width -= sideWidth(records.border->left) + sideWidth(records.border->right);
        if (records.border->dropShadow != 0)
            width -= shadowWidth;
    }
    const FontMetrics& metrics = records.font->metrics();
    // A border wider than the object would make the width negative; it is held at 0 so that right
    // never lies before left. The top is always 0, as the place is relative to the line.
    return {left, 0, left + std::max<Twips>(width, 0), metrics.ascent + metrics.descent};
}

/// Whether a string field's value can be wider than the object: the width of "X"s for half its length.
Status valueIsWider(RDReportDefinition& definition, const RDFieldDefinition& field, LogicalFont& font, Twips width,
                    bool& wider)
{
    constexpr std::int32_t longestMeasured = 512;
    // One less than half the length, so 30 is measured as 14 characters and anything from 512 up
    // as 255. Lengths of 3 and below leave nothing to measure and count as not wider, without
    // needing a printer.
    const std::int32_t length = std::min<std::int32_t>(field.getLength(), longestMeasured) / 2 - 1;
    wider = false;
    if (length <= 0)
        return Status::ok;
    Twips sampleWidth = 0;
    RETURN_IF_ERROR(
        measureLegacyText(definition, std::wstring(static_cast<std::size_t>(length), L'X'), font, sampleWidth));
    wider = sampleWidth > width;
    return Status::ok;
}

} // namespace

// Widths come from the printer's device context, so a report without a valid printer gives an
// error and leaves `width` as it was. The font is selected only for the measurement and deselected
// again before returning, so a caller must not count on it afterwards.
Status measureLegacyText(RDReportDefinition& definition, std::wstring_view text, LogicalFont& font, Twips& width)
{
    Printer* printer = definition.getPrinter();
    if (!printer || !printer->isValid() || !printer->getDC().setFont(&font))
        return reportError(Status::noSystemResources);
    width = printer->getDC().getTextExtent(text).width;
    printer->deselectFont();
    return Status::ok;
}

void convertLegacyFieldFormat(const LegacyObjectFormat& format, const RDFieldDefinition& field,
                              RDFieldFormat& fieldFormat)
{
    const ValueType type = field.getValueType();
    // The defaults for the type go in first, since the code below sets only what the legacy format
    // knows. A field that uses the system defaults keeps them unchanged and is not marked as
    // customised.
    getDefaultFieldFormats().applyToFieldFormat(fieldFormat, type);
    fieldFormat.common().useSystemDefaults = wordOf(format, useDefaultFormatOffset) != 0;
    if (fieldFormat.common().useSystemDefaults)
        return;
    const std::uint8_t thousands = format[thousandsSeparatorOffset];
    const std::uint8_t decimal = format[decimalSeparatorOffset];
    const std::wstring symbol = LegacyBytes(format).text(currencySymbolOffset, currencySymbolWidth);
    // The legacy format has a single set of numeric settings, so the number and the currency
    // format both receive it.
    for (RDNumericFieldFormat* numeric : {&fieldFormat.number(), &fieldFormat.currency()}) {
        convertNumeric(format, type, *numeric);
        numeric->thousandsSeparators = thousands != 0;
        numeric->thousandSymbol = separatorText(thousands);
        numeric->decimalSymbol = separatorText(decimal);
        numeric->currencySymbol = symbol;
    }
    fieldFormat.common().suppressIfDuplicated = wordOf(format, commonSettingOffset) != 0;
    convertDate(format, fieldFormat.date());
    fieldFormat.boolean().outputType = booleanOutputOf(format);
    fieldFormat.string().wordWrap = wordWrapOf(format, type);
    fieldFormat.string().maxNumberOfLines = wordOf(format, stringMostLinesOffset);
    // Comes last, after all parts are filled, and is not reached for a field with system defaults.
    fieldFormat.markCustomised(type);
}

// The type is tested first because wordWrapOf alone would report wrapping for a number whose line
// setting is 2.
bool legacyFieldWrapsItsText(const LegacyObjectFormat& format, const RDFieldDefinition& field)
{
    const ValueType type = field.getValueType();
    return (type == ValueType::string || isMemoType(type)) && wordWrapOf(format, type) == WordWrap::on;
}

// The field and the font in `records` must be set, as both are dereferenced without a test. The
// formats and the border are complete before the object is built from them, and a failed
// measurement returns before anything is inserted.
Status makeLegacyFieldObject(RDReportDefinition& definition, RDSection& section,
                             const LegacyFieldObjectRecords& records, RDReportObject*& object)
{
    RDFieldDefinition& field = *records.field;
    const RDAdornmentType border = borderOf(records.border);
    RDFieldFormat fieldFormat;
    convertLegacyFieldFormat(records.format, field, fieldFormat);
    RDReportObjectFormat objectFormat;
    objectFormat.visible = wordOf(records.format, suppressOffset) == 0;
    objectFormat.horizontalAlignment = alignmentOf(records.format);
    const auto lines = static_cast<StringLines>(wordOf(records.format, stringLinesOffset));
    const ValueType type = field.getValueType();
    const TwipsRect rect = rectOf(records);
    // A string allowed to grow does so only if its sample text is wider than the object, measured
    // against the width left inside the border. A memo needs no measurement and grows unless it is
    // held to one line.
    if (type == ValueType::string && lines == StringLines::canGrow)
        RETURN_IF_ERROR(valueIsWider(definition, field, *records.font, rect.width(), objectFormat.canGrow));
    else if (isMemoType(type))
        objectFormat.canGrow = lines == StringLines::byDefault || lines == StringLines::canGrow;
    const FieldObjectStyle style{records.font, records.colour, &objectFormat, &border, &fieldFormat};
    auto made = std::make_unique<RDFieldObject>(&section, field, style);
    // The object count as position puts the new object after those already in the section, so
    // objects keep the order of the calls.
    object = &definition.insertObject(std::move(made), section, rect, section.getObjectCount());
    return Status::ok;
}

Status makeLegacyTextField(RDReportDefinition& definition, RDSection& section, const LegacyFieldObjectRecords& records,
                           std::wstring_view name, RDReportObject*& object)
{
    auto made = RDTextObject::createTextObjectWithText(section, flattenLegacyText(name), records.font, records.colour);
    // Taken before the move below, after which `made` no longer holds the object; the definition
    // owns it from then on.
    RDTextObject& text = *made;
    // The remaining settings are made on the inserted object. If one of the last two steps fails,
    // `object` is already set and the text is in the section.
    object = &definition.insertObject(std::move(made), section, rectOf(records), section.getObjectCount());
    RDReportObjectFormat& format = text.getObjectFormat();
    format.visible = wordOf(records.format, suppressOffset) == 0;
    // Unlike a string field, the text may grow on the stored setting alone, without measuring.
    format.canGrow = static_cast<StringLines>(wordOf(records.format, stringLinesOffset)) == StringLines::canGrow;
    HorizontalAlignment alignment = alignmentOf(records.format);
    // A plain text has no value type to take an alignment from, so this choice, which also stands
    // for unknown codes, becomes left.
    if (alignment == HorizontalAlignment::byValueType)
        alignment = HorizontalAlignment::left;
    text.setSuppressIfDuplicated(wordOf(records.format, suppressIfDuplicatedOffset) != 0);
    RETURN_IF_ERROR(text.setHorAlignment(alignment));
    return text.setAdornment(borderOf(records.border));
}

} // namespace zentyr
