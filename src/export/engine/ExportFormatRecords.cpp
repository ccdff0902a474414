/*
 * Builds, shares and frees the font and value-format records that an export hands to its module.
 * Every font request but the empty one ends in shareFontRecord, which builds a full candidate
 * first and then looks in the context's font list for an equal one, so the reference count decides
 * when a font record goes. The value-format builders share nothing: each call allocates a record,
 * fills it from the object's format and passes it to the caller. A builder that fails leaves the
 * caller's pointer null.
 */
#include "export/engine/ExportFormatRecords.h"

#include "export/engine/ExportContext.h"
#include "export/engine/ExportFormulaTexts.h"
#include "export/engine/ExportRecordHeap.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/field/RDBooleanFieldFormat.h"
#include "formats/field/RDDateFieldFormat.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/field/RDNumericFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/NewObjectOptions.h"
#include "model/objects/RDReportObject.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/text/RDParagraphElement.h"

namespace zentyr {
namespace {

using exportHeap::copyText;
using exportHeap::freeText;

constexpr COLORREF noFontColour = 0xFFFFFF;
// The size that a record reports when there is no font to take one from.
constexpr std::uint32_t noFontSize = 200;

// Compares by content, except that null equals only null: a record without a colour formula never
// matches one whose formula text is empty.
bool sameText(const wchar_t* a, const wchar_t* b)
{
    if (!a || !b)
        return a == b;
    return std::wstring_view(a) == std::wstring_view(b);
}

// The font list's hold on a record. The node owns one reference and gives it back on destruction,
// so a record still held elsewhere outlives the list.
class FontNode final : public ExportRecordNode
{
public:
    explicit FontNode(FontRecordData* record) : ExportRecordNode(record) {}
    ~FontNode() override { releaseFontRecord(static_cast<FontRecordData*>(record())); }

    bool matches(const void* other) const override
    {
        const auto& mine = *static_cast<const FontRecordData*>(record());
        const auto& theirs = *static_cast<const FontRecordData*>(other);
        // The source compared depends on the record looked for. With an object set, the element is
        // ignored, so two elements of one text object with the same font, colour and formula share
        // one record, which keeps the first element. Without an object, the element decides, so a
        // record built for object A and element E also answers a request for E alone.
        const bool sameSource = theirs.object ? mine.object == theirs.object : mine.element == theirs.element;
        // Fonts are compared by address, not by description: two equal LogicalFont objects at
        // different addresses give two records.
        return sameSource && mine.logicalFont == theirs.logicalFont && mine.colour == theirs.colour &&
               sameText(mine.colourFormula, theirs.colourFormula);
    }
};

void fillLogFont(FontRecordData& record, const LogicalFont* font)
{
    // Reset first, so that a null font leaves a zeroed LOGFONTW and size 200 instead of the values
    // of an earlier fill.
    record.logFont = {};
    record.fontSize = noFontSize;
    if (!font)
        return;
    // The record is packed: the font is described aside and copied in.
    LOGFONTW logFont{};
    font->getLogFont(logFont, false);
    // Quality and character set are fixed for every export font, so they are set after getLogFont,
    // which would otherwise overwrite them.
    logFont.lfQuality = PROOF_QUALITY;
    logFont.lfCharSet = DEFAULT_CHARSET;
    record.logFont = logFont;
    record.fontSize = static_cast<std::uint32_t>(font->style().size);
}

// Frees the record whatever its count says. It is for a record that nobody else holds: a candidate
// that never reached the list, or one whose last reference has gone.
void freeFontRecord(FontRecordData* record)
{
    if (record->font)
        DeleteObject(record->font);
    freeText(record->colourFormula);
    exportHeap::destroy(record);
}

/// Builds a record for `font` and `colour`, then shares it through the context's list.
ExportBuildResult shareFontRecord(FontRecordData*& result, const RDReportObject* object,
                                  const RDParagraphElement* element, const LogicalFont* font, COLORREF colour,
                                  const RDFontColour* fontColour, ExportContext& context)
{
    FontRecordData* record = exportHeap::make<FontRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    record->object = object;
    record->element = element;
    record->logicalFont = font;
    record->colour = colour;
    fillLogFont(*record, font);
    bool copied = true;
    // The default font comes without an RDFontColour, so its record carries no formula text.
    if (fontColour)
        record->colourFormula = copyConditionFormulaText(fontColour->conditions(), FormatPropertyId::fontColor, copied);
    // Without this check a failed copy would look like a font that has no colour formula, as both
    // leave the text null.
    if (!copied) {
        freeFontRecord(record);
        return ExportBuildResult::memoryFull;
    }
    // The lookup needs a filled record to compare with, which is why the candidate is built before
    // it is known to be needed. On a match the candidate goes, with its formula copy, and the
    // caller gets the listed record with one reference more.
    if (auto* existing = static_cast<FontRecordData*>(context.fonts.find(record))) {
        freeFontRecord(record);
        ++existing->references;
        result = existing;
        return ExportBuildResult::ok;
    }
    // Failing to allocate the node is not an error: the caller still gets its record, but it stays
    // out of the list, so a later equal request builds another.
    auto node = std::unique_ptr<FontNode>(new (std::nothrow) FontNode(record));
    if (node) {
        // This reference is the node's, apart from the caller's. Without it, the caller's release
        // would free a record that the list still points to.
        ++record->references;
        context.fonts.push(std::move(node));
    }
    result = record;
    return ExportBuildResult::ok;
}

// Without a font manager the font stays null, and the record then has a zeroed LOGFONTW and size
// 200. The build still succeeds.
ExportBuildResult defaultFontRecord(FontRecordData*& record, const RDReportObject& object,
                                    const RDParagraphElement* owner, ExportContext& context)
{
    FontManager* fonts = object.getFontManager();
    const LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::text) : nullptr;
    return shareFontRecord(record, &object, owner, font, noFontColour, nullptr, context);
}

// Codes 0 to 3 pass unchanged and anything else becomes 0: 3 stays 3, while 4 and -1 both give 0.
std::uint16_t alignmentCode(HorizontalAlignment alignment)
{
    const auto code = static_cast<std::int32_t>(alignment);
    return code >= 0 && code <= 3 ? static_cast<std::uint16_t>(code) : 0;
}

std::uint16_t objectAlignment(const RDReportObject& object)
{
    return alignmentCode(object.getObjectFormat().horizontalAlignment);
}

} // namespace

// The object's kind picks the source of the font. The result carries a reference that the caller
// gives back through releaseFontRecord, whether the record is new or shared.
ExportBuildResult buildObjectFontRecord(FontRecordData*& record, const RDReportObject& object,
                                        const RDParagraphElement* element, ExportContext& context)
{
    record = nullptr;
    if (object.isField()) {
        const RDFontColour* fontColour = object.getFontColour();
        if (!fontColour)
            return ExportBuildResult::badArgument;
        // The element is dropped even if the caller passed one, since a field's font is its own.
        return shareFontRecord(record, &object, nullptr, fontColour->getFont(), fontColour->colour, fontColour,
                               context);
    }
    if (object.isText()) {
        if (!element)
            return defaultFontRecord(record, object, nullptr, context);
        const RDFontColour& fontColour = element->getFontColour();
        return shareFontRecord(record, &object, element, fontColour.getFont(), fontColour.colour, &fontColour, context);
    }
    // An object that is neither field nor text is treated like a field if it has a font colour;
    // badArgument remains for those that have none.
    if (const RDFontColour* fontColour = object.getFontColour())
        return shareFontRecord(record, &object, nullptr, fontColour->getFont(), fontColour->colour, fontColour,
                               context);
    return ExportBuildResult::badArgument;
}

ExportBuildResult buildElementFontRecord(FontRecordData*& record, const RDParagraphElement* element,
                                         ExportContext& context)
{
    record = nullptr;
    if (!element)
        return ExportBuildResult::badArgument;
    const RDFontColour& fontColour = element->getFontColour();
    // With no object in the record, the lookup compares elements, so requests for different
    // elements never share a record built here.
    return shareFontRecord(record, nullptr, element, fontColour.getFont(), fontColour.colour, &fontColour, context);
}

// Null is ignored. FontNode's destructor comes through here too, so a listed record is freed only
// after both the list and its other holders have let go.
void releaseFontRecord(FontRecord* record)
{
    if (!record)
        return;
    auto* data = static_cast<FontRecordData*>(record);
    if (--data->references == 0)
        freeFontRecord(data);
}

// This record bypasses the shared list, which lets refillFontRecord change it in place.
ExportBuildResult makeEmptyFontRecord(FontRecordData*& record)
{
    record = exportHeap::make<FontRecordData>();
    return record ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
}

// Meant for a record outside the shared list: changing the colour and font of a listed one would
// change what FontNode::matches compares, and what its other holders see.
void refillFontRecord(FontRecordData& record, const RDFontColourInstance& evaluated)
{
    if (record.font)
        DeleteObject(record.font);
    // Cleared so that neither the next refill nor freeFontRecord deletes the same handle twice.
    record.font = nullptr;
    record.colour = evaluated.colour;
    record.logicalFont = evaluated.getFont();
    fillLogFont(record, evaluated.getFont());
}

// The field definition is needed as well as the format, because the field's value type selects
// which numeric format applies. The record is filled aside and handed over only when complete.
ExportBuildResult buildNumberFormatRecord(NumberFormatRecord*& record, const RDReportObject& object)
{
    record = nullptr;
    const RDFieldFormat* format = object.getFieldFormatOptions();
    const RDFieldDefinition* field = object.getFieldDefinition();
    if (!format || !field)
        return ExportBuildResult::badArgument;
    NumberFormatRecord* made = exportHeap::make<NumberFormatRecord>();
    if (!made)
        return ExportBuildResult::memoryFull;
    const RDNumericFieldFormatInstance& number = format->numeric(field->getValueType());
    made->alignment = objectAlignment(object);
    made->suppressIfZero = number.suppressIfZero ? 1 : 0;
    made->negativeType = low16(static_cast<std::int32_t>(number.negativeType));
    made->thousandsSeparators = number.thousandsSeparators ? 1 : 0;
    made->useLeadingZero = number.useLeadingZero ? 1 : 0;
    made->decimalPlaces = number.decimalPlaces;
    made->rounding = exportRoundingCode(low16(static_cast<std::int32_t>(number.roundingType)));
    made->currencySymbolType = low16(static_cast<std::int32_t>(number.currencySymbolType));
    made->useOneSymbolPerPage = number.oneSymbolPerPage ? 1 : 0;
    const auto position = number.currencyPosition;
    // Two flags carry the four currency positions: leadingInside gives leads 1 and inside 1,
    // leadingOutside 1 and 0, trailingInside 0 and 1, and the remaining position 0 and 0.
    made->currencyLeads =
        position == CurrencyPosition::leadingInside || position == CurrencyPosition::leadingOutside ? 1 : 0;
    made->currencyInsideSign =
        position == CurrencyPosition::leadingInside || position == CurrencyPosition::trailingInside ? 1 : 0;
    // The record has room for one character per symbol, so only the first is kept; an empty symbol
    // becomes 0.
    made->thousandSymbol = number.thousandSymbol.empty() ? 0 : number.thousandSymbol[0];
    made->decimalSymbol = number.decimalSymbol.empty() ? 0 : number.decimalSymbol[0];
    made->currencySymbol = copyText(number.currencySymbol);
    // The currency symbol is the only text that the record owns, so after a failed copy there is
    // nothing but the record itself to free.
    if (!made->currencySymbol) {
        exportHeap::destroy(made);
        return ExportBuildResult::memoryFull;
    }
    record = made;
    return ExportBuildResult::ok;
}

// Needs no field definition, and the record owns no texts, so it can be filled directly in the
// caller's pointer.
ExportBuildResult buildBooleanFormatRecord(BooleanFormatRecord*& record, const RDReportObject& object)
{
    record = nullptr;
    const RDFieldFormat* format = object.getFieldFormatOptions();
    if (!format)
        return ExportBuildResult::badArgument;
    record = exportHeap::make<BooleanFormatRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    record->alignment = objectAlignment(object);
    record->outputType = low16(static_cast<std::int32_t>(format->boolean().outputType));
    return ExportBuildResult::ok;
}

ExportBuildResult buildDateFormatRecord(DateFormatRecord*& record, const RDReportObject& object)
{
    record = nullptr;
    const RDFieldFormat* format = object.getFieldFormatOptions();
    if (!format)
        return ExportBuildResult::badArgument;
    DateFormatRecord* made = exportHeap::make<DateFormatRecord>();
    if (!made)
        return ExportBuildResult::memoryFull;
    const RDDateFieldFormatInstance& date = format->date();
    made->alignment = objectAlignment(object);
    made->dateOrder = low16(static_cast<std::int32_t>(date.dateOrder));
    made->dayType = low16(static_cast<std::int32_t>(date.dayType));
    made->monthType = low16(static_cast<std::int32_t>(date.monthType));
    made->yearType = low16(static_cast<std::int32_t>(date.yearType));
    made->firstSeparator = copyText(date.firstSeparator);
    made->secondSeparator = copyText(date.secondSeparator);
    // One copy may have succeeded where the other failed, so the record goes through the function
    // that frees both separators.
    if (!made->firstSeparator || !made->secondSeparator) {
        freeDateFormatRecord(made);
        return ExportBuildResult::memoryFull;
    }
    record = made;
    return ExportBuildResult::ok;
}

// Reads only the object format, which each object has, so running out of memory is the only
// failure.
ExportBuildResult buildStringFormatRecord(StringFormatRecord*& record, const RDReportObject& object)
{
    record = exportHeap::make<StringFormatRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    const RDReportObjectFormat& format = object.getObjectFormat();
    // A text object's alignment is passed on as it is, while for other objects a code outside 0 to
    // 3 becomes 0.
    record->alignment = object.isText() ? low16(static_cast<std::int32_t>(format.horizontalAlignment))
                                        : alignmentCode(format.horizontalAlignment);
    record->canGrow = format.canGrow ? 1 : 0;
    return ExportBuildResult::ok;
}

// Pairs with buildNumberFormatRecord: a text added to the record must be freed in this lambda too.
void freeNumberFormatRecord(NumberFormatRecord* record)
{
    exportHeap::destroyWith(record, [](NumberFormatRecord& owned) { freeText(owned.currencySymbol); });
}

// Also the clean-up of a half-built record, in which either separator may still be null.
void freeDateFormatRecord(DateFormatRecord* record)
{
    exportHeap::destroyWith(record, [](DateFormatRecord& owned) {
        freeText(owned.firstSeparator);
        freeText(owned.secondSeparator);
    });
}

} // namespace zentyr
