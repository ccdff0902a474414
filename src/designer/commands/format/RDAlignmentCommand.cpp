/*
 * Builds one child command per object, a format change for a field and a text alignment for a
 * text, and hands them to the group that runs them. The children are gathered in a local list
 * first, so the group is either given all of them or none.
 */
#include "designer/commands/format/RDAlignmentCommand.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectLookCommands.h"
#include "designer/commands/text/TextFormatCommands.h"
#include "document/RDReportDocument.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/text/RDTextObject.h"

namespace zentyr {

RDAlignmentCommand::RDAlignmentCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                       HorizontalAlignment alignment)
    : CSDeferredPrepareGroup(&document, ObjectCommandText::alignment),
      m_objects(std::move(objects)),
      m_alignment(alignment)
{}

Status RDAlignmentCommand::prepare()
{
    auto& document = *static_cast<RDReportDocument*>(getDocument());
    // Takes the list out of the command, so a second prepare adds no second set of children.
    const std::vector<RDReportObject*> objects = std::exchange(m_objects, {});
    std::vector<std::unique_ptr<CSCommand>> children;
    for (RDReportObject* object : objects) {
        if (object->isField()) {
            // Starts from the object's present format, so that the horizontal alignment is the
            // only difference.
            RDReportObjectFormat format(object->getObjectFormat());
            format.horizontalAlignment = m_alignment;
            children.push_back(std::make_unique<RDChangeObjectFormatCommand>(document, *object, format));
        } else if (object->isText()) {
            children.push_back(std::make_unique<RDTextAlignmentCommand>(document, *object, m_alignment));
        } else {
            return Status::notSupported;
        }
    }
    // Reached only when each object was accepted: with a field, a text and then a line, the line
    // returns above and the two children already made are dropped.
    for (auto& child : children)
        add(std::move(child));
    return Status::ok;
}

} // namespace zentyr
