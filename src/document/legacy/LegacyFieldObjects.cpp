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
constexpr std::size_t thousandsSeparatorOffset = 33;
constexpr std::size_t decimalSeparatorOffset = 34;
constexpr std::size_t currencySymbolOffset = 35;
constexpr std::size_t currencySymbolWidth = 5;
constexpr std::size_t firstDateSeparatorOffset = 50;
constexpr std::size_t secondDateSeparatorOffset = 56;
constexpr std::size_t dateSeparatorWidth = 6;
constexpr std::size_t stringLinesOffset = 76;

/// String lines of the object format.
enum class StringLines : std::uint16_t { byDefault = 0, oneLine = 1, canGrow = 2 };

/// A text of the legacy code page that stands for one character, or none for 0.
std::wstring separatorText(std::uint8_t character)
{
    if (character == 0)
        return {};
    const std::uint8_t bytes[] = {character, 0};
    return LegacyBytes(bytes).text(0);
}

std::uint16_t wordOf(const LegacyObjectFormat& format, std::size_t offset)
{
    std::uint16_t value = 0;
    LegacyBytes(format).read(offset, value);
    return value;
}

HorizontalAlignment alignmentOf(const LegacyObjectFormat& format)
{
    const std::uint16_t code = wordOf(format, alignmentOffset);
    // The codes are ours, up to justified.
    if (code > static_cast<std::uint16_t>(HorizontalAlignment::justified))
        return HorizontalAlignment::byValueType;
    return static_cast<HorizontalAlignment>(code);
}

LineStyle lineStyleOf(LegacyLineStyle style)
{
    switch (style) {
    case LegacyLineStyle::single: return LineStyle::singleLine;
    case LegacyLineStyle::doubled: return LineStyle::doubleLine;
    case LegacyLineStyle::none: break;
    }
    return LineStyle::noLine;
}

Twips sideWidth(LegacyLineStyle style)
{
    constexpr Twips single = 40;
    constexpr Twips doubled = 80;
    return style == LegacyLineStyle::single ? single : style == LegacyLineStyle::doubled ? doubled : 0;
}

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
    border.backColour = record->backgroundColour == -1 ? noBackColour : static_cast<COLORREF>(record->backgroundColour);
    return border;
}

/// The object's rectangle in its line: the format's, less the border's sides and shadow, as tall as its font.
TwipsRect rectOf(const LegacyFieldObjectRecords& records)
{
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
    return {left, 0, left + std::max<Twips>(width, 0), metrics.ascent + metrics.descent};
}

/// Whether a string field's value can be wider than the object: the width of "X"s for half its length.
bool valueIsWider(RDReportDefinition& definition, const RDFieldDefinition& field, LogicalFont& font, Twips width)
{
    constexpr std::int32_t longestMeasured = 512;
    const std::int32_t length = std::min<std::int32_t>(field.getLength(), longestMeasured) / 2 - 1;
    if (length <= 0)
        return false;
    const std::wstring sample(static_cast<std::size_t>(length), L'X');
    Twips sampleWidth = length * font.metrics().averageCharWidth;
    Printer* printer = definition.getPrinter();
    if (printer && printer->isValid() && printer->getDC().setFont(&font)) {
        sampleWidth = printer->getDC().getTextExtent(sample).width;
        printer->deselectFont();
    }
    return sampleWidth > width;
}

} // namespace

void convertLegacyFieldFormat(const LegacyObjectFormat& format, const RDFieldDefinition& field,
                              RDFieldFormat& fieldFormat)
{
    const ValueType type = field.getValueType();
    getDefaultFieldFormats().applyToFieldFormat(fieldFormat, type);
    fieldFormat.common().useSystemDefaults = wordOf(format, useDefaultFormatOffset) != 0;
    if (fieldFormat.common().useSystemDefaults)
        return;
    const std::uint8_t thousands = format[thousandsSeparatorOffset];
    const std::uint8_t decimal = format[decimalSeparatorOffset];
    const std::wstring symbol = LegacyBytes(format).text(currencySymbolOffset, currencySymbolWidth);
    for (RDNumericFieldFormat* numeric : {&fieldFormat.number(), &fieldFormat.currency()}) {
        numeric->thousandsSeparators = thousands != 0;
        numeric->thousandSymbol = separatorText(thousands);
        numeric->decimalSymbol = separatorText(decimal);
        numeric->currencySymbol = symbol;
    }
    fieldFormat.date().firstSeparator = LegacyBytes(format).text(firstDateSeparatorOffset, dateSeparatorWidth);
    fieldFormat.date().secondSeparator = LegacyBytes(format).text(secondDateSeparatorOffset, dateSeparatorWidth);
    fieldFormat.markCustomised(type);
}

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
    if (type == ValueType::string)
        objectFormat.canGrow =
            lines == StringLines::canGrow && valueIsWider(definition, field, *records.font, rect.width());
    else if (isMemoType(type))
        objectFormat.canGrow = lines == StringLines::byDefault || lines == StringLines::canGrow;
    const FieldObjectStyle style{records.font, records.colour, &objectFormat, &border, &fieldFormat};
    auto made = std::make_unique<RDFieldObject>(&section, field, style);
    object = &definition.insertObject(std::move(made), section, rect, section.getObjectCount());
    return Status::ok;
}

Status makeLegacyTextField(RDReportDefinition& definition, RDSection& section, const LegacyFieldObjectRecords& records,
                           std::wstring_view name, RDReportObject*& object)
{
    auto made = RDTextObject::createTextObjectWithText(section, flattenLegacyText(name), records.font, records.colour);
    RDTextObject& text = *made;
    object = &definition.insertObject(std::move(made), section, rectOf(records), section.getObjectCount());
    RDReportObjectFormat& format = text.getObjectFormat();
    format.visible = wordOf(records.format, suppressOffset) == 0;
    format.canGrow = static_cast<StringLines>(wordOf(records.format, stringLinesOffset)) == StringLines::canGrow;
    HorizontalAlignment alignment = alignmentOf(records.format);
    if (alignment == HorizontalAlignment::byValueType)
        alignment = HorizontalAlignment::left;
    text.setSuppressIfDuplicated(wordOf(records.format, suppressIfDuplicatedOffset) != 0);
    RETURN_IF_ERROR(text.setHorAlignment(alignment));
    return text.setAdornment(borderOf(records.border));
}

} // namespace zentyr
