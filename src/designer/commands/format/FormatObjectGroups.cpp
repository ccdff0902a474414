/*
 * Builds the nested command groups that carry the changes of a format sheet to one report object
 * or to a selection. The commands for one object add their children in the constructor and merge
 * the partial changes, the deltas, over the object's current settings there; only the font child
 * of RDFormatObjectWithFontCommand waits for prepare(). The selection commands keep the deltas and
 * the object pointers until prepare(), which builds the children in a local list and gives it to
 * takeChildren(). That call releases the shared deltas, so it has to come after the last child is
 * built. The objects must stay alive from construction to prepare(), which reads their settings.
 */
#include "designer/commands/format/FormatObjectGroups.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectLookCommands.h"
#include "designer/commands/objects/ObjectPropertyCommands.h"
#include "designer/commands/objects/RDChangeAdornmentCommand.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "formats/GeneratedFormulaText.h"
#include "formats/field/RDCommonFieldFormat.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/field/RDStringFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportPartLink.h"
#include "model/objects/field/RDFieldObject.h"
#include "pages/fonts/FontManager.h"

namespace zentyr {
namespace {

// A null link stays null, so a command given no link hands null on to its children.
std::unique_ptr<RDReportPartLink> copyOf(const RDReportPartLink* link)
{
    return link ? std::make_unique<RDReportPartLink>(*link, nullptr) : nullptr;
}

// The result holds complete settings: what the delta marks as changed comes from the delta, the
// rest from `current`. Neither argument is altered, so the object keeps its format until a command
// runs.
template <class Format>
Format changedCopy(const Format& current, const Format& delta)
{
    Format copy(current);
    copy.copyChangedFrom(delta);
    return copy;
}

/// Merges the character format into the font, when the report has fonts, and sets the colour unless none is given.
Status changeFont(RDFontColour& fontColour, FontManager* fonts, const CSCharFormat& charFormat, std::uint32_t colour)
{
    // Without a font manager, without a font to merge into, or with a mask of 0, the font is left
    // alone and the colour below can still change.
    if (fonts && fontColour.getFont() && charFormat.mask != 0) {
        LogicalFont* merged = fonts->mergeCharFormat(charFormat, *fontColour.getFont());
        // Leaves before the colour is set, so a failed merge changes neither the font nor the
        // colour of the caller's copy.
        if (!merged)
            return Status::memoryFull;
        fontColour.setFont(merged);
    }
    // The test is against noColourGiven and not against 0, so a colour value of 0 is stored like
    // any other.
    if (colour != noColourGiven)
        fontColour.colour = colour;
    return Status::ok;
}

/// The field whose value a hyperlink of the field's value gives: a group's name is its condition field's value, a
/// summary's the summarised field's.
const RDFieldDefinition* linkedFieldOf(const RDFieldDefinition* field)
{
    // One step only: the field found is returned as it is, even if it is a summary or a group name
    // itself. A null field fails both casts and comes back as null.
    if (const auto* groupName = dynamic_cast<const RDGroupNameFieldDefinition*>(field))
        return groupName->getGroupConditionField();
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field))
        return summary->getSummarizedField();
    return field;
}

// Touches the given bit alone. With a mask of 0x6, clearing 0x4 leaves 0x2, and setting 0x8 gives
// 0xE.
void setOption(RDFormatOptionsBase& options, OptionBits bit, bool set)
{
    options.setOptionMask(set ? options.getOptionMask() | bit : options.getOptionMask() & ~bit);
}

// The options of a field's string format and common format that the text sheet reaches.
constexpr OptionBits stringIndents = 0x2;
constexpr OptionBits stringLineSpacing = 0x4;
constexpr OptionBits stringCharacterSpacing = 0x8;
constexpr OptionBits stringMaxNumberOfLines = 0x10;
constexpr OptionBits stringReadingOrder = 0x40;
constexpr OptionBits commonSuppressIfDuplicated = 0x2;

} // namespace

// Makes the hyperlink text of `format` a condition formula that yields the field's value. It reads
// the hyperlink type from `format`, so a changed type must be merged in before the call.
void buildHyperlinkFormula(RDReportObjectFormat& format, const RDReportObject& field)
{
    const HyperlinkType type = format.hyperlinkType;
    // For the other hyperlink types the text is not taken from a field, and a condition formula
    // already there stays as it is.
    if (type != HyperlinkType::websiteFieldValue && type != HyperlinkType::emailFieldValue)
        return;
    const RDFieldDefinition* linked = linkedFieldOf(field.getFieldDefinition());
    // Without a linked field the text is empty. The mail prefix is then left out too, as
    // `"mailto:" & ` with nothing after it would be an incomplete expression. With a formula form
    // F, the mail type gives `"mailto:" & F`.
    std::wstring text = linked ? linked->getFormulaForm() : std::wstring();
    if (type == HyperlinkType::emailFieldValue && !text.empty())
        text.insert(0, L"\"mailto:\" & ");

    constexpr FormatPropertyId property = FormatPropertyId::hyperlinkText;
    // A formula that is already set is kept and only gets the new text; when the text is the same,
    // it is not set again.
    if (RDFormulaFieldDefinition* formula = format.getConditionFormula(property)) {
        if (formula->getText() != text)
            formula->setText(std::move(text), FormulaSyntax::zentyrScript);
        return;
    }
    // A new formula is created through the field manager; without one the format keeps its
    // hyperlink type and gets no formula.
    RDFieldManager* fields = field.getFieldManager();
    if (!fields)
        return;
    // The formula is created for the field that the object shows, not for the linked one. For a
    // summary the two differ: the text names the summarised field, while the summary itself is
    // passed here.
    RDFieldDefinition* shown = field.getFieldDefinition();
    format.setConditionFormula(
        &createFormattingFormula(*fields, std::move(text), FormulaResultKind::string, property, shown, shown),
        property);
}

// RDFormatObjectCommand

RDFormatObjectCommand::RDFormatObjectCommand(RDReportDocument& document, const RDReportObject& object,
                                             const RDReportObjectFormat& formatDelta,
                                             const RDAdornmentType& borderDelta, const RDReportPartLink* link)
    : CSDeferredPrepareGroup(&document, ObjectCommandText::formatObject)
{
    // The design border, with what the sheet changed over it.
    add(std::make_unique<RDChangeAdornmentCommand>(document, object, borderDelta));
    // The delta is merged now, over the format the object has at construction, so the child holds
    // a complete format. A later change to the object's format would not be seen by it.
    add(std::make_unique<RDChangeObjectFormatCommand>(
        document, object, changedCopy(object.getObjectFormat(), formatDelta), StringId::none, link));
}

// Takes a format that is already complete and merges nothing. RDFormatFieldObjectCommand needs
// this, because it merges the delta itself and then adds the hyperlink formula. The border is
// still a delta, as in the other constructor.
RDFormatObjectCommand::RDFormatObjectCommand(RDReportDocument& document, const RDReportObject& object,
                                             WholeObjectFormat newFormat, const RDAdornmentType& borderDelta,
                                             const RDReportPartLink* link)
    : CSDeferredPrepareGroup(&document, ObjectCommandText::formatObject)
{
    add(std::make_unique<RDChangeAdornmentCommand>(document, object, borderDelta));
    add(std::make_unique<RDChangeObjectFormatCommand>(document, object, newFormat.format, StringId::none, link));
}

// Both constructors add two children, the border and the object format. A lower count means that
// one is absent, and the command is refused, not run by halves.
Status RDFormatObjectCommand::prepare()
{
    return children().size() < 2 ? Status::memoryFull : Status::ok;
}

// RDFormatSelectionGroup

RDFormatSelectionGroup::RDFormatSelectionGroup(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                               const RDReportObjectFormat& formatDelta,
                                               const RDAdornmentType& borderDelta)
    : CSDeferredPrepareGroup(&document, ObjectCommandText::formatObject),
      m_objects(std::move(objects)),
      m_formatDelta(std::make_unique<RDReportObjectFormat>(formatDelta)),
      m_borderDelta(std::make_unique<RDAdornmentType>(borderDelta))
{}

// Defaulted here, where the format and border types are complete, as unique_ptr needs to delete
// them. The same holds for the destructors of the derived commands below.
RDFormatSelectionGroup::~RDFormatSelectionGroup() = default;

// The cast holds because the constructor accepts only an RDReportDocument and passes that one to
// the base group.
RDReportDocument& RDFormatSelectionGroup::getReportDocument() const
{
    return *static_cast<RDReportDocument*>(getDocument());
}

// Called last in the prepare() of the derived commands, once the whole list exists. Until then the
// children are in a local vector, so a prepare() that gives up half way adds nothing to the group.
// After the call m_formatDelta and m_borderDelta are null and must not be dereferenced.
void RDFormatSelectionGroup::takeChildren(std::vector<std::unique_ptr<CSCommand>> children)
{
    // The children own their copies of the deltas from now on.
    for (auto& child : children)
        add(std::move(child));
    m_formatDelta.reset();
    m_borderDelta.reset();
}

// RDFormatObjectsCommand

RDFormatObjectsCommand::RDFormatObjectsCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                               const RDReportObjectFormat& formatDelta,
                                               const RDAdornmentType& borderDelta, const RDReportPartLink* link)
    : RDFormatSelectionGroup(document, std::move(objects), formatDelta, borderDelta), m_link(copyOf(link))
{}

RDFormatObjectsCommand::~RDFormatObjectsCommand() = default;

// Gives each object of the selection its own RDFormatObjectCommand, which merges the shared delta
// over that object's format. Objects with different formats thus keep their differences wherever
// the delta marks no change. An empty selection gives an empty group and Status::ok.
Status RDFormatObjectsCommand::prepare()
{
    if (!hasDeltas())
        return Status::notSupported;
    std::vector<std::unique_ptr<CSCommand>> children;
    for (const RDReportObject* object : m_objects)
        children.push_back(std::make_unique<RDFormatObjectCommand>(getReportDocument(), *object, *m_formatDelta,
                                                                   *m_borderDelta, m_link.get()));
    takeChildren(std::move(children));
    return Status::ok;
}

// RDFormatFieldObjectCommand

RDFormatFieldObjectCommand::RDFormatFieldObjectCommand(RDReportDocument& document, const RDReportObject& field,
                                                       const RDReportObjectFormat& formatDelta,
                                                       const RDAdornmentType& borderDelta,
                                                       const RDFieldFormat& fieldFormatDelta,
                                                       const RDFontColour& fontDelta, const RDReportPartLink* link)
    : CSDeferredPrepareGroup(&document, ObjectCommandText::formatObject)
{
    // An object without field format options gets no child for them; the same goes for the font
    // and colour below. The object format child is added in any case.
    if (const RDFieldFormat* current = field.getFieldFormatOptions())
        add(std::make_unique<RDChangeFieldFormatCommand>(document, field, changedCopy(*current, fieldFormatDelta)));
    // The font and the colour of `fontDelta` are not masked. A null font keeps the current one,
    // but the colour is taken whatever its value, so the caller must pass the final colour. The
    // selection commands in this file do so by starting from a copy of the object's own font and
    // colour.
    if (const RDFontColour* current = field.getFontColour()) {
        RDFontColour fontColour(*current);
        copyChangedFormulas(fontColour, fontDelta);
        if (fontDelta.getFont())
            fontColour.setFont(fontDelta.getFont());
        fontColour.colour = fontDelta.colour;
        add(std::make_unique<RDChangeFontFormatCommand>(document, field, fontColour));
    }
    // The order matters: the hyperlink type can come from the object or from the delta, so the
    // formula is built on the merged format. WholeObjectFormat then keeps the nested command from
    // merging a second time.
    RDReportObjectFormat format = changedCopy(field.getObjectFormat(), formatDelta);
    buildHyperlinkFormula(format, field);
    add(std::make_unique<RDFormatObjectCommand>(document, field, WholeObjectFormat{format}, borderDelta, link));
}

// The value class of a selection

FieldValueClass valueClassOf(const RDReportObject& object)
{
    // notAField is kept for objects that are no RDFieldObject. A field without a definition, or
    // with a value type that none of the tests below knows, is unsupported.
    const auto* field = dynamic_cast<const RDFieldObject*>(&object);
    if (!field)
        return FieldValueClass::notAField;
    const RDFieldDefinition* definition = field->getFieldDefinition();
    if (!definition)
        return FieldValueClass::unsupported;
    const ValueType type = definition->getValueType();
    if (isNumericType(type))
        return FieldValueClass::number;
    if (isTextType(type))
        return FieldValueClass::string;
    switch (type) {
    case ValueType::boolean: return FieldValueClass::boolean;
    case ValueType::date: return FieldValueClass::date;
    case ValueType::time: return FieldValueClass::time;
    case ValueType::dateTime: return FieldValueClass::dateTime;
    default: return FieldValueClass::unsupported;
    }
}

// Reduces a selection to one class and stops at the first object that settles the answer. Two
// numbers give number; a number and then a date give mixed; an object that is no field or is
// unsupported is reported at once. With no objects there is no candidate, and the answer is
// unsupported.
FieldValueClass valueClassOf(const std::vector<RDReportObject*>& objects)
{
    std::optional<FieldValueClass> candidate;
    for (const RDReportObject* object : objects) {
        const FieldValueClass each = valueClassOf(*object);
        if (each == FieldValueClass::notAField || each == FieldValueClass::unsupported)
            return each;
        if (!candidate)
            candidate = each;
        else if (each != *candidate)
            return FieldValueClass::mixed;
    }
    return candidate.value_or(FieldValueClass::unsupported);
}

// Gives the mask of the field format kinds that apply to a value class. Common and string are in
// the set of every supported class, which is why they are what remains for mixed. The classes that
// prepare() refuses give 0.
OptionBits fieldFormatKindsOf(FieldValueClass valueClass)
{
    using enum FieldFormatKind;
    const auto bits = [](std::initializer_list<FieldFormatKind> kinds) {
        OptionBits mask = 0;
        for (const FieldFormatKind kind : kinds)
            mask |= RDFieldFormat::kindBit(kind);
        return mask;
    };
    switch (valueClass) {
    case FieldValueClass::number: return bits({common, number, currency, string});
    case FieldValueClass::string: return bits({common, string});
    case FieldValueClass::date: return bits({common, string, date});
    case FieldValueClass::time: return bits({common, string, time});
    case FieldValueClass::dateTime: return bits({common, string, time, date, dateTime});
    case FieldValueClass::boolean: return bits({common, boolean, string});
    case FieldValueClass::mixed: return bits({common, string});
    default: return 0;
    }
}

// RDFormatFieldObjectsCommand

RDFormatFieldObjectsCommand::RDFormatFieldObjectsCommand(
    RDReportDocument& document, std::vector<RDReportObject*> objects, const RDReportObjectFormat& formatDelta,
    const RDAdornmentType& borderDelta, const RDFieldFormat& fieldFormatDelta, const RDFontColour& fontDelta,
    const CSCharFormat& charFormat, std::uint32_t colour, const RDReportPartLink* link)
    : RDFormatSelectionGroup(document, std::move(objects), formatDelta, borderDelta),
      m_fieldFormatDelta(std::make_unique<RDFieldFormat>(fieldFormatDelta)),
      m_fontDelta(std::make_unique<RDFontColour>(fontDelta)),
      m_charFormat(charFormat),
      m_colour(colour),
      m_link(copyOf(link))
{}

RDFormatFieldObjectsCommand::~RDFormatFieldObjectsCommand() = default;

// Works out which kinds of field format the selection has in common, then builds one field command
// per object. The checks come first, because the class decides the option mask that all the
// children merge by.
Status RDFormatFieldObjectsCommand::prepare()
{
    if (!hasDeltas() || !m_fieldFormatDelta || !m_fontDelta)
        return Status::memoryFull;
    const FieldValueClass valueClass = valueClassOf(m_objects);
    if (valueClass == FieldValueClass::unsupported || valueClass == FieldValueClass::notAField)
        return Status::notSupported;
    // Only the kinds that every field of the selection shows may change.
    m_fieldFormatKinds = fieldFormatKindsOf(valueClass);
    // Replaces the whole mask of the delta and has to come before the loop, since each child
    // merges the delta in its constructor. For a number and a date the class is mixed, so only
    // common and string are marked, and neither the number nor the date format is.
    m_fieldFormatDelta->setOptionMask(m_fieldFormatKinds);

    RDReportDocument& document = getReportDocument();
    // May be null; changeFont() then leaves the fonts alone and still sets the colour.
    FontManager* fonts = document.getReportDefinition()->getFontManager();
    std::vector<std::unique_ptr<CSCommand>> children;
    for (const RDReportObject* object : m_objects) {
        // One object without font and colour options refuses the whole selection.
        const RDFontColour* current = object->getFontColour();
        if (!current)
            return Status::notSupported;
        // Starts from the object's own font and colour, so what the sheet leaves open can differ
        // from field to field. m_fontDelta gives condition formulas only; the font change comes
        // from m_charFormat and the colour from m_colour.
        RDFontColour fontColour(*current);
        copyChangedFormulas(fontColour, *m_fontDelta);
        RETURN_IF_ERROR(changeFont(fontColour, fonts, m_charFormat, m_colour));
        children.push_back(std::make_unique<RDFormatFieldObjectCommand>(
            document, *object, *m_formatDelta, *m_borderDelta, *m_fieldFormatDelta, fontColour, m_link.get()));
    }
    // The loop dereferences both deltas for each child, so they are released only here.
    m_fieldFormatDelta.reset();
    m_fontDelta.reset();
    takeChildren(std::move(children));
    return Status::ok;
}

// RDFormatDrawingObjectsCommand

RDFormatDrawingObjectsCommand::RDFormatDrawingObjectsCommand(RDReportDocument& document,
                                                             std::vector<RDReportObject*> objects,
                                                             const RDReportObjectFormat& formatDelta,
                                                             const RDAdornmentType& borderDelta,
                                                             DrawingOption extendToBottom, DrawingOption closeBorder)
    : RDFormatSelectionGroup(document, std::move(objects), formatDelta, borderDelta),
      m_extendToBottom(extendToBottom),
      m_closeBorder(closeBorder)
{}

RDFormatDrawingObjectsCommand::~RDFormatDrawingObjectsCommand() = default;

// Objects that are neither line nor box are passed over without an error, so the group can have
// fewer children than the selection has objects, or none.
Status RDFormatDrawingObjectsCommand::prepare()
{
    if (!hasDeltas())
        return Status::notSupported;
    std::vector<std::unique_ptr<CSCommand>> children;
    for (const RDReportObject* object : m_objects) {
        if (object->isLine() || object->isBox())
            children.push_back(std::make_unique<RDFormatDrawingObjectCommand>(
                getReportDocument(), *object, *m_formatDelta, *m_borderDelta, m_extendToBottom, m_closeBorder));
    }
    takeChildren(std::move(children));
    return Status::ok;
}

// RDFormatTextObjectsCommand

RDFormatTextObjectsCommand::RDFormatTextObjectsCommand(
    RDReportDocument& document, std::vector<RDReportObject*> objects, const RDReportObjectFormat& formatDelta,
    const RDTextObjectOptions& textOptions, const RDAdornmentType& borderDelta, const RDParagraphFormat& paragraph,
    const CSCharFormat& charFormat, std::uint32_t colour, std::optional<Twips> spacing, const RDReportPartLink* link)
    : RDFormatSelectionGroup(document, std::move(objects), formatDelta, borderDelta),
      m_charFormat(charFormat),
      m_colour(colour),
      m_spacing(spacing),
      m_paragraph(paragraph),
      m_textOptions(textOptions),
      m_link(copyOf(link))
{}

RDFormatTextObjectsCommand::~RDFormatTextObjectsCommand() = default;

// Handles a selection that mixes text objects and fields. A text object takes the sheet's change
// as it is, in one command; for a field makeFieldChild() translates it into field format options.
// An object of any other kind refuses the whole selection.
Status RDFormatTextObjectsCommand::prepare()
{
    if (!hasDeltas())
        return Status::notSupported;
    std::vector<std::unique_ptr<CSCommand>> children;
    for (const RDReportObject* object : m_objects) {
        if (object->isText()) {
            children.push_back(std::make_unique<RDTextFormatCommand>(
                getReportDocument(), *object,
                TextFormatChange{*m_formatDelta, m_textOptions, *m_borderDelta, m_charFormat, m_colour, m_spacing,
                                 m_paragraph, m_link.get()}));
        } else if (object->isField()) {
            std::unique_ptr<CSCommand> child = makeFieldChild(*object);
            if (!child)
                return Status::memoryFull;
            children.push_back(std::move(child));
        } else {
            return Status::memoryFull;
        }
    }
    takeChildren(std::move(children));
    m_link.reset();
    return Status::ok;
}

// Expresses the text sheet's change in the terms of a field: indents, reading order, spacing and
// line limit go to the string format, duplicate suppression to the common format, alignment to the
// object format. Null means that the field lacks format or font options, or that the font could
// not be merged; prepare() then gives up.
std::unique_ptr<CSCommand> RDFormatTextObjectsCommand::makeFieldChild(const RDReportObject& field)
{
    const RDFieldFormat* currentFormat = field.getFieldFormatOptions();
    const RDFontColour* currentFont = field.getFontColour();
    if (!currentFormat || !currentFont)
        return nullptr;
    // The field format and the font start from the field's current settings, but `format` starts
    // from the delta, because RDFormatFieldObjectCommand merges it over the object's format later.
    RDFieldFormat fieldFormat(*currentFormat);
    RDFontColour fontColour(*currentFont);
    RDReportObjectFormat format(*m_formatDelta);

    // The paragraph of a field is its string format: the marks say exactly what the sheet changed.
    RDStringFieldFormat& string = fieldFormat.string();
    const std::uint32_t changed = m_paragraph.mask;
    if ((changed & RDParagraphFormat::indentsBit) != 0) {
        string.firstLineIndent = m_paragraph.firstLineIndent;
        string.leftIndent = m_paragraph.leftIndent;
        string.rightIndent = m_paragraph.rightIndent;
    }
    // The mask was copied with the current format, so a bit is cleared as well as set; otherwise
    // an old mark would pass for a change. If the mask was 0x44 and the sheet changed the indents
    // alone, the calls in this method turn it into 0x2.
    setOption(string, stringIndents, (changed & RDParagraphFormat::indentsBit) != 0);
    if ((changed & RDParagraphFormat::readingOrderBit) != 0)
        string.readingOrder = m_paragraph.readingOrder;
    setOption(string, stringReadingOrder, (changed & RDParagraphFormat::readingOrderBit) != 0);
    if ((changed & RDParagraphFormat::lineSpacingBit) != 0) {
        string.lineSpacingType = m_paragraph.lineSpacingType;
        string.lineSpacing = m_paragraph.lineSpacing;
    }
    setOption(string, stringLineSpacing, (changed & RDParagraphFormat::lineSpacingBit) != 0);
    // A spacing of 0 is a real value here. Only an empty optional means that the sheet left the
    // spacing alone.
    if (m_spacing)
        string.characterSpacing = *m_spacing;
    setOption(string, stringCharacterSpacing, m_spacing.has_value());
    if ((changed & RDParagraphFormat::alignmentBit) != 0)
        format.horizontalAlignment = m_paragraph.alignment;
    // The paragraph alone decides whether the alignment counts as changed: a mark that came with
    // m_formatDelta is cleared when the paragraph has none.
    setOption(format, ObjectOption::horizontalAlignment, (changed & RDParagraphFormat::alignmentBit) != 0);
    const bool maxLines = (m_textOptions.mask & RDTextObjectOptions::maxNumberOfLinesBit) != 0;
    if (maxLines)
        string.maxNumberOfLines = m_textOptions.maxNumberOfLines;
    setOption(string, stringMaxNumberOfLines, maxLines);
    // The mask bit tells that the option was changed, the value whether it is now on or off.
    // Switching it off therefore sets the mark too.
    const bool suppress = (m_textOptions.mask & RDTextObjectOptions::suppressIfDuplicatedBit) != 0;
    if (suppress)
        fieldFormat.common().suppressIfDuplicated = m_textOptions.suppressIfDuplicated;
    setOption(fieldFormat.common(), commonSuppressIfDuplicated, suppress);

    // Works on the local copy, so a failure leaves the field as it was.
    if (failed(changeFont(fontColour, getReportDocument().getReportDefinition()->getFontManager(), m_charFormat,
                          m_colour)))
        return nullptr;
    return std::make_unique<RDFormatFieldObjectCommand>(getReportDocument(), field, format, *m_borderDelta, fieldFormat,
                                                        fontColour, m_link.get());
}

// RDFormatPictureObjectCommand

RDFormatPictureObjectCommand::RDFormatPictureObjectCommand(RDReportDocument& document, const RDReportObject& picture,
                                                           const RDReportObjectFormat& formatDelta,
                                                           const RDAdornmentType& borderDelta,
                                                           const PictureFormat& pictureFormat,
                                                           const RDReportPartLink* link)
    : CSDeferredPrepareGroup(&document, ObjectCommandText::formatObject)
{
    // The nested command brings the border and the object format as one child; the picture format
    // is the second and follows it.
    add(std::make_unique<RDFormatObjectCommand>(document, picture, formatDelta, borderDelta, link));
    add(std::make_unique<RDPictureFormatCommand>(document, picture, pictureFormat));
}

// Counts the nested object command as one child; that command checks its own pair in its own
// prepare().
Status RDFormatPictureObjectCommand::prepare()
{
    return children().size() < 2 ? Status::memoryFull : Status::ok;
}

// RDFormatObjectWithFontCommand

RDFormatObjectWithFontCommand::RDFormatObjectWithFontCommand(RDReportDocument& document, const RDReportObject& object,
                                                             const RDReportObjectFormat& formatDelta,
                                                             const RDAdornmentType& borderDelta,
                                                             const CSCharFormat& charFormat, std::uint32_t colour,
                                                             const RDFontColour& fontDelta)
    : RDFormatObjectCommand(document, object, formatDelta, borderDelta, nullptr),
      m_fontCopy(std::make_unique<RDFontColour>(fontDelta)),
      m_charFormat(charFormat),
      m_colour(colour),
      m_object(&object)
{}

RDFormatObjectWithFontCommand::~RDFormatObjectWithFontCommand() = default;

// Adds the font change as a third child, after the border and object format that the base
// constructor put in. m_fontCopy also shows whether this has been done: it is released on success,
// so a second call is refused and cannot add another font child.
Status RDFormatObjectWithFontCommand::prepare()
{
    if (!m_fontCopy || children().size() < 2)
        return Status::memoryFull;
    auto& document = *static_cast<RDReportDocument*>(getDocument());
    std::unique_ptr<CSCommand> font;
    // A text object takes the character format and the colour only. The other branch also passes
    // the font options, from which the condition formulas are taken.
    if (m_object->isText())
        font = std::make_unique<RDTextFontCommand>(document, *m_object, m_charFormat, m_colour);
    else
        font = makeChangeFontCommand(document, *m_object, m_charFormat, m_colour, m_fontCopy.get());
    // makeChangeFontCommand() gives null for an object that is neither field nor subreport, or
    // when no font results. The command is then refused although its first two children are in
    // place.
    if (!font)
        return Status::memoryFull;
    add(std::move(font));
    m_fontCopy.reset();
    return Status::ok;
}

// RDFormatObjectsWithFontCommand

RDFormatObjectsWithFontCommand::RDFormatObjectsWithFontCommand(RDReportDocument& document,
                                                               std::vector<RDReportObject*> objects,
                                                               const RDReportObjectFormat& formatDelta,
                                                               const RDAdornmentType& borderDelta,
                                                               const CSCharFormat& charFormat, std::uint32_t colour,
                                                               const RDFontColour& fontDelta)
    : RDFormatSelectionGroup(document, std::move(objects), formatDelta, borderDelta),
      m_charFormat(charFormat),
      m_colour(colour),
      m_fontDelta(std::make_unique<RDFontColour>(fontDelta))
{}

RDFormatObjectsWithFontCommand::~RDFormatObjectsWithFontCommand() = default;

// Builds one command with a font change per object. The kinds are not checked here: an object that
// can take no font change is found out by the prepare() of its own child.
Status RDFormatObjectsWithFontCommand::prepare()
{
    if (!hasDeltas() || !m_fontDelta)
        return Status::notSupported;
    std::vector<std::unique_ptr<CSCommand>> children;
    for (const RDReportObject* object : m_objects)
        children.push_back(std::make_unique<RDFormatObjectWithFontCommand>(
            getReportDocument(), *object, *m_formatDelta, *m_borderDelta, m_charFormat, m_colour, *m_fontDelta));
    // m_fontDelta belongs to this class and not to the base, so takeChildren() does not release it
    // and the line after it does.
    takeChildren(std::move(children));
    m_fontDelta.reset();
    return Status::ok;
}

} // namespace zentyr
