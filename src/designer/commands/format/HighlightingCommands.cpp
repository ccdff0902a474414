/*
 * Replaces the whole list of highlighting items of a field object and, in a separate family of
 * commands, changes the font of each object in a list. The highlighting command holds two lists,
 * the one it was given and clones made in prepare, so prepare has to run before undo has anything
 * to put back; both directions then pass through the same apply. The font commands share one
 * execute, which hands each object to the subclass's applyTo and tells the views once at the end.
 */
#include "designer/commands/format/HighlightingCommands.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "formats/highlighting/HighlightingItem.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/objects/field/RDFieldObject.h"

namespace zentyr {

// RDHighlightingCommand

RDHighlightingCommand::RDHighlightingCommand(RDReportDocument& document, const RDReportObject& fieldObject,
                                             std::vector<std::unique_ptr<HighlightingItem>> newItems)
    : RDObjectCommand(document, ObjectCommandText::highlighting, fieldObject), m_newItems(std::move(newItems))
{}

// Defaulted here because the header only declares HighlightingItem, while destroying the two item
// lists needs the complete type.
RDHighlightingCommand::~RDHighlightingCommand() = default;

Status RDHighlightingCommand::prepare()
{
    const auto* field = dynamic_cast<const RDFieldObject*>(getObject());
    if (!field)
        return Status::notSupported;
    // Emptied first, so that preparing twice leaves one set of clones and not two.
    m_oldItems.clear();
    for (const auto& item : field->getHighlightingItems())
        m_oldItems.push_back(item->clone());
    return Status::ok;
}

Status RDHighlightingCommand::apply(const std::vector<std::unique_ptr<HighlightingItem>>& items)
{
    auto* field = dynamic_cast<RDFieldObject*>(getObject());
    // The section is needed for the change notice below, so a field without one is refused before
    // its items are touched.
    if (!field || !field->getSection())
        return Status::notSupported;
    // The status is held until the views have been told, so the caller gets the setter's result
    // and the notice goes out either way.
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

// The list is moved out of the command before the loop, so the raw object pointers are not kept
// beyond this run. A second execute would therefore find no objects.
Status RDObjectListFontCommand::execute()
{
    // An object whose font cannot be made keeps the one it has; lines, boxes and the other kinds keep their looks.
    for (RDReportObject* object : std::exchange(m_objects, {}))
        static_cast<void>(applyTo(*object));
    // One hint serves the whole list, however many objects were changed.
    RDReportDefinition& report = getReport();
    report.updateViews(ViewHint::objectFonts);
    report.setModified();
    return Status::ok;
}

RDObjectListFontNameCommand::RDObjectListFontNameCommand(RDReportDocument& document,
                                                         std::vector<RDReportObject*> objects, std::wstring fontName)
    : RDObjectListFontCommand(document, std::move(objects)), m_fontName(std::move(fontName))
{}

bool RDObjectListFontNameCommand::applyTo(RDReportObject& object)
{
    return setFontFaceOfObject(getReportDocument(), object, m_fontName);
}

RDObjectListFontSizeCommand::RDObjectListFontSizeCommand(RDReportDocument& document,
                                                         std::vector<RDReportObject*> objects, std::int16_t points)
    : RDObjectListFontCommand(document, std::move(objects)), m_points(points)
{}

bool RDObjectListFontSizeCommand::applyTo(RDReportObject& object)
{
    return setFontSizeOfObject(getReportDocument(), object, static_cast<double>(m_points));
}

RDObjectListFontStyleCommand::RDObjectListFontStyleCommand(RDReportDocument& document,
                                                           std::vector<RDReportObject*> objects, FontStyleChange style,
                                                           bool turnOn)
    : RDObjectListFontCommand(document, std::move(objects)), m_style(style), m_turnOn(turnOn)
{}

bool RDObjectListFontStyleCommand::applyTo(RDReportObject& object)
{
    return setFontStyleOfObject(getReportDocument(), object, m_style, m_turnOn);
}

} // namespace zentyr
