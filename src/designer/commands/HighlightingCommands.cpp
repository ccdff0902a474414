/*
 * Replaces the highlighting of one field object, and changes the font name, size or style of a
 * list of objects. The highlighting command clones the old items in prepare, and apply puts a
 * given set of items on the field. Each font command describes its one change as a CSCharFormat,
 * which applyCharFormat merges into the object's present font, so objects with different fonts
 * keep their other attributes.
 */
#include "designer/commands/HighlightingCommands.h"

#include "designer/commands/ObjectCommandMessages.h"
#include "formats/highlighting/HighlightingItem.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "formats/object/RDFontColour.h"

namespace zentyr {

// RDHighlightingCommand

RDHighlightingCommand::RDHighlightingCommand(RDReportDocument& document, const RDReportObject& fieldObject,
                                             std::vector<std::unique_ptr<HighlightingItem>> newItems)
    : RDObjectCommand(document, ObjectCommandText::highlighting, fieldObject), m_newItems(std::move(newItems))
{}

RDHighlightingCommand::~RDHighlightingCommand() = default;

// The old items are cloned because the field's own are replaced later. Clearing the list first
// keeps a repeated prepare from storing them twice.
Status RDHighlightingCommand::prepare()
{
    const auto* field = dynamic_cast<const RDFieldObject*>(getObject());
    if (!field)
        return Status::notSupported;
    m_oldItems.clear();
    for (const auto& item : field->getHighlightingItems())
        m_oldItems.push_back(item->clone());
    return Status::ok;
}

// The field is looked up on each call. One outside a section is refused, since the change notice
// needs the section as well as the field.
Status RDHighlightingCommand::apply(const std::vector<std::unique_ptr<HighlightingItem>>& items)
{
    auto* field = dynamic_cast<RDFieldObject*>(getObject());
    if (!field || !field->getSection())
        return Status::notSupported;
    const Status status = field->setHighlightingItems(items);
    RDReportDefinition& report = getReport();
    report.setModified();
    RDObjectRectChange change(*field, *field->getSection(), field->getOuterRect(), true, true);
    report.updateViews(ViewHint::objectRect, &change);
    return status;
}

// The font list commands

RDObjectListFontCommand::RDObjectListFontCommand(RDReportDocument& document, std::vector<RDReportObject*> objects)
    : ReportCommand(document), m_objects(std::move(objects))
{}

Status RDObjectListFontCommand::execute()
{
    // The list is moved out of the member, so the command keeps no object pointers after its run,
    // and a second execute would change no object.
    for (RDReportObject* object : std::exchange(m_objects, {})) {
        // Lines, boxes and the other kinds keep their looks.
        if (object->isField() || object->isText())
            ignoreStatus(applyTo(*object)); // A font that cannot be made leaves that object as it is.
    }
    RDReportDefinition& report = getReport();
    report.updateViews(ViewHint::objectFonts);
    report.setModified();
    return Status::ok;
}

namespace {

// Merges the masked attributes into the object's own font. An object without a font manager or a
// font gives memoryFull, the same as a failed merge.
Status applyCharFormat(RDReportObject& object, const CSCharFormat& format)
{
    FontManager* fonts = object.getFontManager();
    const LogicalFont* base = object.getFont();
    LogicalFont* font = fonts && base ? fonts->mergeCharFormat(format, *base) : nullptr;
    if (!font)
        return Status::memoryFull;
    // Text objects take the font directly; the others hold it together with their colour.
    if (auto* text = dynamic_cast<RDTextObject*>(&object))
        return text->setFont(*font);
    const RDFontColour* options = object.getFontColour();
    if (!options)
        return Status::notSupported;
    // Copying the present options and replacing just the font keeps the object's colour.
    RDFontColour copy(*options);
    copy.setFont(font);
    return object.setFontColour(copy);
}

} // namespace

RDObjectListFontNameCommand::RDObjectListFontNameCommand(RDReportDocument& document,
                                                         std::vector<RDReportObject*> objects, std::wstring fontName)
    : RDObjectListFontCommand(document, std::move(objects)), m_fontName(std::move(fontName))
{}

Status RDObjectListFontNameCommand::applyTo(RDReportObject& object)
{
    return applyCharFormat(object, {.mask = CSCharFormat::faceBit, .faceName = m_fontName});
}

RDObjectListFontSizeCommand::RDObjectListFontSizeCommand(RDReportDocument& document,
                                                         std::vector<RDReportObject*> objects, std::int16_t points)
    : RDObjectListFontCommand(document, std::move(objects)), m_points(points)
{}

Status RDObjectListFontSizeCommand::applyTo(RDReportObject& object)
{
    // The size is given in twips: 12 points become 240.
    return applyCharFormat(object, {.mask = CSCharFormat::sizeBit, .size = m_points * twipsPerPoint});
}

RDObjectListFontStyleCommand::RDObjectListFontStyleCommand(RDReportDocument& document,
                                                           std::vector<RDReportObject*> objects, FontStyleChange style,
                                                           bool turnOn)
    : RDObjectListFontCommand(document, std::move(objects)), m_style(style), m_turnOn(turnOn)
{}

// The mask names the attribute to change and the value says how. Turning italic off therefore sets
// italicBit in the mask with effects 0; with an empty mask the italic would stay. Bold goes
// through the weight instead of the effects.
Status RDObjectListFontStyleCommand::applyTo(RDReportObject& object)
{
    CSCharFormat format;
    switch (m_style) {
    case FontStyleChange::bold:
        format.mask = CSCharFormat::boldBit;
        format.weight = m_turnOn ? FW_BOLD : FW_NORMAL;
        break;
    case FontStyleChange::italic:
        format.mask = CSCharFormat::italicBit;
        format.effects = m_turnOn ? CSCharFormat::italicBit : 0;
        break;
    case FontStyleChange::underline:
        format.mask = CSCharFormat::underlineBit;
        format.effects = m_turnOn ? CSCharFormat::underlineBit : 0;
        break;
    // The base's execute ignores this status, so an unknown style leaves the objects as they are.
    default: return Status::notSupported;
    }
    return applyCharFormat(object, format);
}

} // namespace zentyr
