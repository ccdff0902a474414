// How a field object is measured, drawn in the designer and handed to page formatting.
#include "model/objects/field/RDFieldObject.h"
#include "pages/formatted/PFFormattedBlobFieldObject.h"
#include "pages/formatted/PFFormattedOtherFieldObject.h"
#include "pages/formatted/PFFormattedStringFieldObject.h"
#include "records/window/DSRecordWindow.h"

#include "fields/RDFieldDefinition.h"
#include "fields/values/DSFieldDataValue.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormatInstance.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "formats/valuetext/SampleValueText.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "pages/printers/Printer.h"
#include "support/dates/Dates.h"
#include "support/options/ReportViewOptions.h"

#include <algorithm>

namespace zentyr {
namespace {

// The most characters of a text that a new object makes room for
constexpr std::int32_t sampleLimit = 40;
constexpr std::int32_t sampleLimitInCrossTab = 12;

/// The types that can be broken into lines.
bool isParagraphType(ValueType type)
{
    // Growing, indents, fitting to a font, the multi-line formatter and the test for empty text
    // all rest on this answer, so a type added here changes all of them, and its values must be
    // readable through valueAsText.
    return type == ValueType::string || type == ValueType::persistentMemo;
}

Twips lineHeightOf(const LogicalFont& font)
{
    return font.metrics().ascent + font.metrics().descent + font.metrics().externalLeading;
}

/// Converts between the object's size and the text's, whose width runs along the lines.
TwipsSize turnedFor(const RDReportObjectFormat& format, TwipsSize size)
{
    // The swap undoes itself, so fitSizeToFont calls it once to get the text's size and once more
    // to get back to the object's. Any rotation other than 0 counts as a quarter turn here.
    return format.rotation != 0 ? TwipsSize{size.height, size.width} : size;
}

// Each setting tested here is one that keeps chooseFormatter from taking the single-line
// formatter. A single one that differs from the plain form is enough to make this false.
bool isPlainLine(const RDStringFieldFormatInstance& format)
{
    return format.lineSpacingType == LineSpacingType::multiple && format.lineSpacing == singleLineSpacing &&
           format.characterSpacing == 0 && format.textInterpretation == TextInterpretation::plain &&
           format.readingOrder == ReadingOrder::leftToRight;
}

} // namespace

bool RDFieldObject::canGrowApplies() const
{
    return isParagraphType(getValueType());
}

bool RDFieldObject::hasInterpretedText() const
{
    // A condition formula counts even where the fixed setting is plain, because it can choose
    // another interpretation when the conditions are evaluated.
    const RDStringFieldFormat& format = getFieldFormatOptions()->string();
    return isParagraphType(getValueType()) && (format.textInterpretation != TextInterpretation::plain ||
                                               format.getConditionFormula(FormatPropertyId::textInterpretation));
}

// Measures

std::optional<Twips> RDFieldObject::getBaseline() const
{
    // Without a font the baseline is 0, not an empty optional.
    return getFont() ? getFont()->metrics().ascent : 0;
}

// Measures a sample value on the report's printer with the default format for the value type, not
// with the object's own format. The result is empty when the font, format or printer is missing or
// fails, so a caller needs another size to fall back on.
std::optional<TwipsSize> RDFieldObject::getNaturalSize() const
{
    const LogicalFont* font = m_fontColour->getFont();
    const RDReportDefinition* report = getReportDefinition();
    Printer* printer = report ? report->getPrinter() : nullptr;
    const RDFieldFormat* format = getDefaultFieldFormats().getFormatForValueType(getValueType());
    if (!font || !format || !printer || !printer->isValid())
        return std::nullopt;

    ValueType type = getValueType();
    std::int32_t length = m_field->getLength();
    // Where wchar_t has two bytes, the limit is (40 + 1) * 2 = 82 bytes, or (12 + 1) * 2 = 26 in a
    // cross-tab. A field of 22 bytes keeps its 22, and one of 200 is cut to 82. A memo takes the
    // limit itself, whatever length its field gives.
    if (isTextType(type)) {
        // Lengths are in bytes, and count a terminator.
        const std::int32_t limit = ((isFieldInCrossTab() ? sampleLimitInCrossTab : sampleLimit) + 1) * sizeof(wchar_t);
        length = isMemoType(type) ? limit : std::min(length, limit);
        type = ValueType::string;
    }

    FormattedValueText sample;
    CSDrawContext& context = printer->getDC();
    // Set up before the font is selected, so that the printer's font is deselected on every way
    // out, a failure included.
    const ScopeExit deselect([&] { printer->deselectFont(); });
    if (failed(formatSampleValueText(sample, nullptr, type, length, *format)) || !context.setFont(font))
        return std::nullopt;
    // The width comes from the sample text, but the height is the font's own, so it does not
    // depend on what the sample holds.
    return TwipsSize{context.getTextExtent(sample.buildFullText()).width, font->metrics().height};
}

// Widens a size so that the indents fit into it, and never makes it smaller. With indents of 200
// on the left and 100 on the right, a width of 250 becomes 300, and one of 500 stays.
void RDFieldObject::applyIndentMinimum(TwipsSize& size) const
{
    if (!isParagraphType(getValueType()))
        return;
    const RDStringFieldFormat& format = getFieldFormatOptions()->string();
    // The sum is taken in 64 bits, since three large indents could overflow 32. A negative first
    // line indent counts as 0, or it would take away room that the other lines still need.
    const std::int64_t indents =
        std::int64_t{format.leftIndent} + format.rightIndent + std::max(format.firstLineIndent, 0);
    // Turned text runs along the object's height, so that is the side which must hold the indents.
    Twips& extent = getObjectFormat().rotation != 0 ? size.height : size.width;
    extent = std::max(extent, saturatedLength(indents));
}

TwipsSize RDFieldObject::fitSizeToFont(const LogicalFont& newFont) const
{
    // A font that could not be measured gives nothing to scale by.
    const LogicalFont* oldFont = getFont();
    // These tests also guard the divisions below against zero.
    if (!oldFont || oldFont->metrics().averageCharWidth <= 0 || lineHeightOf(*oldFont) <= 0 || !newFont.isRealized())
        return getSize();
    // The user has sized a text for its content, which says nothing about the font.
    if (!canGrow() && isParagraphType(getValueType()))
        return getSize();

    // Scales the width by the average character widths and keeps the number of whole lines. With
    // character widths of 100 and 120, a width of 1440 becomes 1728. With line heights of 240 and
    // 300, a growing object 700 high has 700 / 240 = 2 lines and becomes 600 high.
    const TwipsSize old = turnedFor(getObjectFormat(), getSize());
    const std::int64_t width =
        std::int64_t{old.width} * newFont.metrics().averageCharWidth / oldFont->metrics().averageCharWidth;
    // An object lower than one line still counts as one, or its height would become 0. One that
    // cannot grow always gets exactly one line.
    const std::int64_t lineCount = canGrow() ? std::max(old.height / lineHeightOf(*oldFont), 1) : 1;
    return turnedFor(getObjectFormat(), {saturatedLength(width), saturatedLength(lineCount * lineHeightOf(newFont))});
}

// The designer

Status RDFieldObject::buildDesignerText(FormattedValueText& text, CSDrawContext* context) const
{
    if (!m_field)
        return Status::notSupported;
    const RDReportObjectFormat& format = getObjectFormat();
    // Sample data takes the place of the field's name when names are switched off, and also for an
    // object that is in no section.
    if (!getReportViewOptions().showFields || !getSection()) {
        return formatSampleWithFontColour(text, context, getValueType(), m_field->getLength(), format,
                                          *getFieldFormatOptions(), *getFontColour());
    }

    // What is drawn is a name and thus text, so alignment by value type has to be settled here
    // from the field. Otherwise the name of a number would not stand on the right, where its
    // values do.
    HorizontalAlignment alignment = format.horizontalAlignment;
    if (alignment == HorizontalAlignment::byValueType)
        alignment = m_field->isNumericType() ? HorizontalAlignment::right : HorizontalAlignment::left;
    const std::wstring name = m_field->isDatabaseField() ? m_field->getDescribedName(false, false) : m_field->getName();
    return formatTextSample(text, context, name, format, *getFieldFormatOptions(), *getFontColour(), alignment);
}

Status RDFieldObject::drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> /*colour*/)
{
    FormattedValueText text;
    // A failure is reported through the report, if there is one, and is returned as well. Nothing
    // is drawn then.
    if (const Status status = buildDesignerText(text, &context); failed(status)) {
        if (const RDReportDefinition* report = getReportDefinition())
            report->reportError(status);
        return status;
    }
    TwipsRect drawn{};
    text.draw(context, getRect().movedBy(offset), drawn);
    return Status::ok;
}

// Formatting pages

FieldFormatterKind RDFieldObject::formatterForType() const
{
    const ValueType type = getValueType();
    if (isParagraphType(type))
        return FieldFormatterKind::multiLine;
    // The range test relies on the order of the enumerators: a type placed between int8 and
    // dateTime is taken as single-line without further change.
    const bool isKnown = (type >= ValueType::int8 && type <= ValueType::dateTime) || isBlobOrGraphicType(type);
    return isKnown ? FieldFormatterKind::singleLine : FieldFormatterKind::none;
}

// Only strings get a choice. Other types, and strings without a font to measure by, follow
// formatterForType.
FieldFormatterKind RDFieldObject::chooseFormatter(const RDFieldFormatInstance& format) const
{
    if (getValueType() != ValueType::string || !getFont())
        return formatterForType();

    const Twips lineHeight = getFont()->metrics().height + getFont()->metrics().externalLeading;
    // Up to one and a half lines count as one. With a line height of 240, an object 360 high has
    // room for one line only, and one of 361 goes to the multi-line formatter.
    const bool hasRoomForOneLine = getHeight() <= lineHeight + lineHeight / 2;
    const bool isOneLine =
        hasRoomForOneLine && !isLayoutVariable() && getObjectFormat().rotation == 0 && isPlainLine(format.string());
    return isOneLine ? FieldFormatterKind::singleLine : FieldFormatterKind::multiLine;
}

bool RDFieldObject::isBlankValue(const void* value, const RDFieldFormatInstance& format) const
{
    constexpr std::int32_t noDateOrTime = -1;
    const ValueType type = getValueType();
    if (!value)
        return true;
    // Numbers are decided here for good: a zero is blank only if the format suppresses zeros.
    if (isNumericType(type))
        return format.numeric(type).suppressIfZero && valueToNumber(type, value) == 0;
    if (isParagraphType(type))
        return valueAsText(value).empty();
    // A date with time is blank only when both halves are -1. If just one is, the value is still
    // shown.
    if (type == ValueType::dateTime)
        return valueAs<std::array<std::int32_t, 2>>(value) == std::array{noDateOrTime, noDateOrTime};
    return isDateOrTimeType(type) && valueAs<std::int32_t>(value) == noDateOrTime;
}

Status RDFieldObject::repeatsPreviousRecord(RDFieldDefinition& field, const DSFieldDataValue* value,
                                            const RDFieldFormatInstance& format, DSRecordWindow& window,
                                            bool& repeated) const
{
    // As the record exports tell it: in a details section, from the second record on, and not while the window's
    // word says that the context suppresses already. Two missing values repeat each other.
    repeated = false;
    const RDSection* section = getSection();
    if (!format.common().suppressIfDuplicated || !section || section->getAreaPairKind() != AreaPairKind::detail ||
        window.getWindowWord() != 0 || window.isFirstRecord())
        return Status::ok;
    FieldValueRef previous;
    RETURN_IF_ERROR(window.getPreviousValue(field, previous));
    repeated = (!previous && !value) || (previous && value && previous->valueEquals(*value));
    return Status::ok;
}

Status RDFieldObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window)
{
    // Cleared first, so that the caller holds no object after a failure.
    formatted.reset();
    RDFieldDefinition* field = getFieldDefinition();
    if (!field)
        return Status::notSupported;
    FieldValueRef value;
    RETURN_IF_ERROR(window.getCurrentValue(*field, value));
    FLFormatContext context;
    // The conditions are evaluated with the current record's value at hand, so it has to be
    // fetched before them. The context only points to it.
    context.currentField = value.get();
    RefPtr<const RDFieldFormatInstance> format;
    RETURN_IF_ERROR(getFieldFormatOptions()->evaluateConditions(&window, getValueType(), format, context));

    std::unique_ptr<PFFormattedFieldObject> object;
    switch (chooseFormatter(*format)) {
    case FieldFormatterKind::multiLine: object = std::make_unique<PFFormattedStringFieldObject>(*this, nullptr); break;
    case FieldFormatterKind::singleLine:
        // A field of pictures shows its record's picture, as a database picture object does.
        if (isBlobOrGraphicType(getValueType())) {
            // The value is handed over here, and pictures return before the tests for repeated and
            // blank values.
            formatted = PFFormattedBlobFieldObject::createFormattedBlobObject(*this, nullptr, std::move(value));
            return Status::ok;
        }
        object = std::make_unique<PFFormattedOtherFieldObject>(*this, nullptr);
        break;
    default: return Status::notSupported;
    }
    // A value that repeats the record before, where the format hides repeats, is shown as none.
    bool repeated = false;
    RETURN_IF_ERROR(repeatsPreviousRecord(*field, value.get(), *format, window, repeated));
    // A value that the format suppresses is shown as none.
    const void* bytes = nullptr;
    // The order matters: bytes is filled by getValue, and isBlankValue may look at it only after
    // that has succeeded. A value that cannot be read is shown as none, and the call still
    // succeeds.
    const bool shown = !repeated && value && succeeded(value->getValue(bytes)) && !isBlankValue(bytes, *format);
    object->setValue(shown ? value.get() : nullptr, format.get());
    formatted = std::move(object);
    return Status::ok;
}

} // namespace zentyr
