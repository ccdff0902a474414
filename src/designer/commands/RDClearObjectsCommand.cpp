/*
 * Picks the clear command that suits an object's kind and runs such commands over a selection as
 * one undoable group. The constructor settles the order, and execute prepares, runs and adds one
 * child at a time, so that each is prepared against the report as the earlier ones left it.
 */
#include "designer/commands/RDClearObjectsCommand.h"

#include "designer/commands/ObjectCommandMessages.h"
#include "designer/commands/RDClearObjectCommand.h"
#include "designer/commands/RDSubreportContentsCommand.h"
#include "document/RDReportDocument.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/RDReportObject.h"

namespace zentyr {

std::unique_ptr<CSCommand> makeClearCommand(RDReportDocument& document, const RDReportObject& object,
                                            bool normaliseSection)
{
    if (object.isText() || object.isFieldHeading())
        return std::make_unique<RDClearTextObjectCommand>(document, object, normaliseSection);
    if (object.isGrid())
        return std::make_unique<RDClearGridObjectCommand>(document, object, normaliseSection);
    if (object.isSubreport())
        return std::make_unique<RDClearSubreportCommand>(document, object, normaliseSection);
    return std::make_unique<RDClearObjectCommand>(document, object, normaliseSection);
}

// True only for an object that has connections and lies in a section without free-form placement.
bool clearNormalisesSection(const RDReportObject& object, const RDSection& section)
{
    return !object.connections().empty() && !section.getSectionOptions().freeFormPlacement;
}

RDClearObjectsCommand::RDClearObjectsCommand(RDReportDocument& document, std::vector<RDReportObject*> objects)
    : CSReverseUndoGroup(&document, ObjectCommandText::clearObjects),
      m_document(document),
      m_objects(std::move(objects))
{
    // Headings, charts and maps go before what they belong to; the first of the list is not looked at.
    for (std::size_t index = 1; index < m_objects.size(); ++index) {
        RDReportObject* object = m_objects[index];
        if (object->isFieldHeading() || object->isAnalysisObject()) {
            // Moving an item to the front shifts only those before it, so the loop skips nothing.
            // Items moved later end up further forward: [a, H1, b, H2] becomes [H1, a, b, H2],
            // then [H2, H1, a, b].
            m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
            m_objects.insert(m_objects.begin(), object);
        }
    }
}

Status RDClearObjectsCommand::execute()
{
    // The member list is emptied first, so the command keeps no pointers to objects that are about
    // to be cleared; getObjects returns nothing from here on.
    const std::vector<RDReportObject*> objects = std::exchange(m_objects, {});
    for (RDReportObject* object : objects) {
        std::unique_ptr<CSCommand> clear = makeClearCommand(m_document, *object, false);
        Status status = clear->prepare();
        if (succeeded(status))
            status = clear->execute();
        if (failed(status)) {
            // The objects already cleared come back, so that a failure leaves the report as it was.
            ignoreStatus(undo());
            return status;
        }
        // Only a command that ran joins the group, so the rollback above does not include the one
        // that failed.
        add(std::move(clear));
    }
    return Status::ok;
}

} // namespace zentyr
