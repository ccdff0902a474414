/*
 * Brings text objects and fields into one common record, merges the records of a selection, and
 * later tells which items an edit changed. valuesOfText and valuesOfField fill the same structure
 * from different sources, and mergeTextValues folds them one by one. Masks carry the meaning
 * throughout: a set bit says that the value is known and shared, a cleared one that there is
 * nothing common to show. The two comparison functions read the same masks to find what differs
 * between the opened and the edited format.
 */
#include "ui/format-dialogs/TextSelectionValues.h"

#include "fields/RDFieldDefinition.h"
#include "formats/field/RDCommonFieldFormat.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/field/RDStringFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/LogicalFont.h"

namespace zentyr::ui {
namespace {

TextSelectionValues valuesOfText(const RDTextObject& text)
{
    TextSelectionValues values;
    values.options = text.getOptions();
    // A text object has a value for every option, so all bits start set and only merging takes
    // them away.
    values.options.mask = RDTextObjectOptions::completeMask;
    const CharacterStyle style = text.getCommonCharFormat();
    values.charFormat = style.format;
    values.colour = style.colour;
    values.spacing = style.spacing;
    // Paragraphs without a common format give none() instead of the values of some of them.
    values.paragraph = text.getCommonParagraphFormat().value_or(RDParagraphFormat::none());
    return values;
}

// Collects what a field has, from its font, its colour and its string format. What it lacks stays
// unset: without a font and colour, for instance, the colour is missing.
TextSelectionValues valuesOfField(const RDReportObject& field)
{
    TextSelectionValues values;
    // A subreport's caption has its font in its font and colour alone.
    const LogicalFont* font = field.getFont();
    if (!font && field.getFontColour())
        font = field.getFontColour()->getFont();
    if (font)
        values.charFormat = font->getCharFormat();
    if (const RDFontColour* fontColour = field.getFontColour())
        values.colour = fontColour->colour;
    values.paragraph = RDParagraphFormat::none();
    if (const RDFieldFormat* format = field.getFieldFormatOptions()) {
        const RDStringFieldFormat& string = format->string();
        values.spacing = string.characterSpacing;
        // Only these three groups come from a string format; alignment is left out of the mask, so
        // a field offers no value for it.
        values.paragraph.mask =
            RDParagraphFormat::indentsBit | RDParagraphFormat::lineSpacingBit | RDParagraphFormat::readingOrderBit;
        values.paragraph.firstLineIndent = string.firstLineIndent;
        values.paragraph.leftIndent = string.leftIndent;
        values.paragraph.rightIndent = string.rightIndent;
        values.paragraph.lineSpacingType = string.lineSpacingType;
        values.paragraph.lineSpacing = string.lineSpacing;
        values.paragraph.readingOrder = string.readingOrder;
        // Of the text options a field knows just these two. Merged with a text object, whose mask
        // is complete, at most these two remain.
        values.options.mask = RDTextObjectOptions::maxNumberOfLinesBit | RDTextObjectOptions::suppressIfDuplicatedBit;
        values.options.maxNumberOfLines = string.maxNumberOfLines;
        values.options.suppressIfDuplicated = format->common().suppressIfDuplicated;
    }
    const RDFieldDefinition* definition = field.getFieldDefinition();
    // A field without a definition is judged as of unknown type.
    const ValueType type = definition ? definition->getValueType() : ValueType::unknown;
    values.paragraphAllowed = type == ValueType::string || isMemoType(type);
    return values;
}

} // namespace

// The order of the objects does not decide which values survive, only agreement does. An empty
// selection gives a default record, with paragraphs allowed.
TextSelectionValues mergeTextValues(std::span<RDReportObject* const> objects)
{
    TextSelectionValues merged;
    bool first = true;
    for (const RDReportObject* object : objects) {
        const auto* text = dynamic_cast<const RDTextObject*>(object);
        // Whatever is not a text object is read as a field, subreports included.
        const TextSelectionValues own = text ? valuesOfText(*text) : valuesOfField(*object);
        // The first record is taken over whole. Merging it into the empty start would drop its
        // colour and spacing at once, as a missing value differs from a present one.
        if (first) {
            merged = own;
            first = false;
            continue;
        }
        merged.options.clearDiffering(own.options);
        merged.options.mask &= own.options.mask;
        merged.charFormat.intersectWith(own.charFormat);
        // Once missing, a colour stays missing: red, blue, blue is reset at the second object, and
        // the third cannot bring blue back.
        if (merged.colour != own.colour)
            merged.colour.reset();
        if (merged.spacing != own.spacing)
            merged.spacing.reset();
        merged.paragraph.keepCommon(own.paragraph);
        // Text objects leave the flag true, so a single field of another type is enough to turn it
        // off.
        merged.paragraphAllowed = merged.paragraphAllowed && own.paragraphAllowed;
    }
    return merged;
}

// An item counts when the edited format holds it and the opened one either had no common value or
// another one. If sizes of 10 and 12 points opened without the size bit, choosing 12 is a change,
// although some objects have it already. An item still unset after editing never counts.
std::uint32_t changedCharItems(const CSCharFormat& opened, const CSCharFormat& edited)
{
    std::uint32_t changed = 0;
    for (const std::uint32_t bit : {CSCharFormat::faceBit, CSCharFormat::sizeBit, CSCharFormat::boldBit,
                                    CSCharFormat::italicBit, CSCharFormat::underlineBit, CSCharFormat::strikeOutBit})
        if ((edited.mask & bit) && (!(opened.mask & bit) || opened.attributeDiffers(bit, edited)))
            changed |= bit;
    // The character set goes with a face that changed, never alone.
    if ((changed & CSCharFormat::faceBit) && (edited.mask & CSCharFormat::charSetBit))
        changed |= CSCharFormat::charSetBit;
    return changed;
}

// Follows the same rule as the character items, but reports whole groups: a difference within the
// indents comes back as the one indents bit.
std::uint32_t changedParagraphGroups(const RDParagraphFormat& opened, const RDParagraphFormat& edited)
{
    std::uint32_t changed = 0;
    for (const std::uint32_t group : {RDParagraphFormat::alignmentBit, RDParagraphFormat::lineSpacingBit,
                                      RDParagraphFormat::indentsBit, RDParagraphFormat::readingOrderBit})
        if ((edited.mask & group) && (!(opened.mask & group) || opened.groupDiffers(group, edited)))
            changed |= group;
    return changed;
}

} // namespace zentyr::ui
