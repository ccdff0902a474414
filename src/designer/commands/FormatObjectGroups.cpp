/*
 * Builds the grouped commands behind formatting one object or a whole selection. The groups for a
 * single object add their children in the constructor, from copies of the object's present formats
 * with the changes laid over them. The groups for a selection hold the changes until prepare,
 * which makes a child for each object it accepts and hands them over through takeChildren. For
 * fields, prepare first works out what kind of value the selection shows, since that decides which
 * parts of the field format may change.
 */
#include "designer/commands/FormatObjectGroups.h"

#include "designer/commands/ObjectCommandMessages.h"
#include "designer/commands/ObjectLookCommands.h"
#include "designer/commands/ObjectPropertyCommands.h"
#include "designer/commands/RDChangeAdornmentCommand.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportPartLink.h"
#include "model/objects/field/RDFieldObject.h"
#include "pages/fonts/FontManager.h"

namespace zentyr {
namespace {

// The group keeps a link of its own, because prepare reads it after the constructor's caller has
// moved on. No link stays null.
std::unique_ptr<RDReportPartLink> copyOf(const RDReportPartLink* link)
{
    return link ? std::make_unique<RDReportPartLink>(*link, nullptr) : nullptr;
}

// The delta is laid over a copy, so the object's own format is untouched until a command runs. The
// current values are read at the moment of the call: a later change to the object does not reach
// the copy.
template <class Format>
Format changedCopy(const Format& current, const Format& delta)
{
    Format copy(current);
    copy.copyChangedFrom(delta);
    return copy;
}

} // namespace

// RDFormatObjectCommand

RDFormatObjectCommand::RDFormatObjectCommand(RDReportDocument& document, const RDReportObject& object,
                                             const RDReportObjectFormat& formatDelta,
                                             const RDAdornmentType& borderDelta, const RDReportPartLink* link)
    : CSDeferredPrepareGroup(&document, ObjectCommandText::formatObject)
{
    // The design border, with what the sheet changed over it.
    add(std::make_unique<RDChangeAdornmentCommand>(document, object, borderDelta));
    // Unlike the border, which goes to its command as a bare delta, the format is merged here and
    // passed on whole.
    add(std::make_unique<RDChangeObjectFormatCommand>(
        document, object, changedCopy(object.getObjectFormat(), formatDelta), StringId::none, link));
}

// The constructor cannot return a status, so a missing child is reported here. The constructor
// adds exactly two; a third would need the limit raised with it.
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

// Defined here, where the format types are complete, as the unique pointers need that to delete
// them.
RDFormatSelectionGroup::~RDFormatSelectionGroup() = default;

// The cast relies on the constructor, which takes only an RDReportDocument.
RDReportDocument& RDFormatSelectionGroup::getReportDocument() const
{
    return *static_cast<RDReportDocument*>(getDocument());
}

// Call this last in prepare: the deltas are dropped at the end, so a child built afterwards would
// have nothing to read.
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

Status RDFormatObjectsCommand::prepare()
{
    if (!hasDeltas())
        return Status::notSupported;
    std::vector<std::unique_ptr<CSCommand>> children;
    // The objects are held by pointer and read here for the first time, so they must live from
    // construction until prepare has run. An empty selection gives a group without children and
    // still succeeds.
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
                                                       const RDFontColour& fontColour, const RDReportPartLink* link)
    : CSDeferredPrepareGroup(&document, ObjectCommandText::formatObject)
{
    // An object without field format options gets no command for them; its font, border and object
    // format are still changed.
    if (const RDFieldFormat* current = field.getFieldFormatOptions())
        add(std::make_unique<RDChangeFieldFormatCommand>(document, field, changedCopy(*current, fieldFormatDelta)));
    add(std::make_unique<RDChangeFontFormatCommand>(document, field, fontColour));
    add(std::make_unique<RDFormatObjectCommand>(document, field, formatDelta, borderDelta, link));
}

// The value class of a selection

FieldValueClass valueClassOf(const RDReportObject& object)
{
    // An object that is no field and a field that has lost its definition give different answers,
    // though RDFormatFieldObjectsCommand refuses both.
    const auto* field = dynamic_cast<const RDFieldObject*>(&object);
    if (!field)
        return FieldValueClass::notAField;
    const RDFieldDefinition* definition = field->getFieldDefinition();
    if (!definition)
        return FieldValueClass::unsupported;
    const ValueType type = definition->getValueType();
    // Numeric and text types are whole families, so they are tested before the switch, which lists
    // single types only.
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

// The walk ends at the first object that settles the answer. Two numbers give number; a number
// followed by a date gives mixed at the second object, without looking further.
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
    // Only an empty selection reaches this without a candidate, and it counts as unsupported.
    return candidate.value_or(FieldValueClass::unsupported);
}

// Turns a value class into a mask with one bit for each kind of format that may change. A class
// that cannot be formatted gives 0, which lets nothing through.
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
    // Common and string are the two kinds found in all the rows above, so they suit whatever
    // mixture was met. A date with a date-and-time field also shares the date kind, but is still
    // given just these two.
    case FieldValueClass::mixed: return bits({common, string});
    default: return 0;
    }
}

// RDFormatFieldObjectsCommand

RDFormatFieldObjectsCommand::RDFormatFieldObjectsCommand(
    RDReportDocument& document, std::vector<RDReportObject*> objects, const RDReportObjectFormat& formatDelta,
    const RDAdornmentType& borderDelta, const RDFieldFormat& fieldFormatDelta, const CSCharFormat& charFormat,
    std::uint32_t colour, const RDReportPartLink* link)
    : RDFormatSelectionGroup(document, std::move(objects), formatDelta, borderDelta),
      m_fieldFormatDelta(std::make_unique<RDFieldFormat>(fieldFormatDelta)),
      m_charFormat(charFormat),
      m_colour(colour),
      m_link(copyOf(link))
{}

RDFormatFieldObjectsCommand::~RDFormatFieldObjectsCommand() = default;

Status RDFormatFieldObjectsCommand::prepare()
{
    if (!hasDeltas() || !m_fieldFormatDelta)
        return Status::memoryFull;
    // The class must be known before the loop, because one mask serves all the children. An empty
    // selection is refused here as unsupported.
    const FieldValueClass valueClass = valueClassOf(m_objects);
    if (valueClass == FieldValueClass::unsupported || valueClass == FieldValueClass::notAField)
        return Status::notSupported;
    // Only the kinds that every field of the selection shows may change.
    m_fieldFormatKinds = fieldFormatKindsOf(valueClass);
    // The mask is set on the delta itself, before the children merge it into their copies. For a
    // selection of strings, a changed number format in the delta is thereby left out.
    m_fieldFormatDelta->setOptionMask(m_fieldFormatKinds);

    RDReportDocument& document = getReportDocument();
    FontManager* fonts = document.getReportDefinition()->getFontManager();
    // Children are gathered in a local list, so that a failure at a later object drops those
    // already built and the group itself gets none.
    std::vector<std::unique_ptr<CSCommand>> children;
    for (const RDReportObject* object : m_objects) {
        const RDFontColour* current = object->getFontColour();
        if (!current)
            return Status::notSupported;
        // Each object starts from its own font and colour, and the changes go over this copy.
        RDFontColour fontColour(*current);
        // With an empty mask no character property was changed, and the font stays as it is.
        // Otherwise the merge starts from this object's font, so fields in different fonts each
        // get their own result.
        if (fonts && fontColour.getFont() && m_charFormat.mask != 0) {
            LogicalFont* merged = fonts->mergeCharFormat(m_charFormat, *fontColour.getFont());
            if (!merged)
                return Status::memoryFull;
            fontColour.setFont(merged);
        }
        // The marker value means that no colour was chosen, so fields of different colours keep
        // them.
        if (m_colour != noColourGiven)
            fontColour.colour = m_colour;
        children.push_back(std::make_unique<RDFormatFieldObjectCommand>(
            document, *object, *m_formatDelta, *m_borderDelta, *m_fieldFormatDelta, fontColour, m_link.get()));
    }
    // The children merged this delta while they were being constructed, so it can go now. A second
    // prepare would stop at the test at the top.
    m_fieldFormatDelta.reset();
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

Status RDFormatDrawingObjectsCommand::prepare()
{
    if (!hasDeltas())
        return Status::notSupported;
    std::vector<std::unique_ptr<CSCommand>> children;
    for (const RDReportObject* object : m_objects) {
        // Only lines and boxes get a child; other objects of the selection are passed over without
        // an error. If there are none of either, the group is empty and prepare still succeeds.
        if (object->isLine() || object->isBox())
            children.push_back(std::make_unique<RDFormatDrawingObjectCommand>(
                getReportDocument(), *object, *m_formatDelta, *m_borderDelta, m_extendToBottom, m_closeBorder));
    }
    takeChildren(std::move(children));
    return Status::ok;
}

} // namespace zentyr
