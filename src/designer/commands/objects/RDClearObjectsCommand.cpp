#include "designer/commands/objects/RDClearObjectsCommand.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "designer/commands/objects/RDSubreportContentsCommand.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/RDReportObject.h"

#include <algorithm>

namespace zentyr {
namespace {

/// Whether the report holds the object, in a section or inside a grid there. Only addresses are compared, so that an
/// object that has gone is not read.
bool reportHolds(const RDReportDefinition* report, const RDReportObject* wanted)
{
    if (!report)
        return false;
    for (const RDSection* section : report->sectionOrder()) {
        for (const auto& object : section->objects()) {
            if (object.get() == wanted)
                return true;
            bool inside = false;
            if (const auto* grid = object->asGrid())
                grid->forEachContainedObject([&](const RDReportObject& each) { inside = inside || &each == wanted; });
            if (inside)
                return true;
        }
    }
    return false;
}

} // namespace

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

bool clearNormalisesSection(const RDReportObject& object, const RDSection& section)
{
    return !object.connections().empty() && !section.getSectionOptions().freeFormPlacement;
}

RDClearObjectsCommand::RDClearObjectsCommand(RDReportDocument& document, std::vector<RDReportObject*> objects)
    : CSReverseUndoGroup(&document, ObjectCommandText::clearObjects), m_document(document)
{
    // A host may list an object twice: it is cleared once.
    for (RDReportObject* object : objects)
        if (std::find(m_objects.begin(), m_objects.end(), object) == m_objects.end())
            m_objects.push_back(object);
    // Headings, charts and maps go before what they belong to; the first of the list is not looked at.
    for (std::size_t index = 1; index < m_objects.size(); ++index) {
        RDReportObject* object = m_objects[index];
        if (object->isFieldHeading() || object->isAnalysisObject()) {
            m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
            m_objects.insert(m_objects.begin(), object);
        }
    }
}

Status RDClearObjectsCommand::execute()
{
    const std::vector<RDReportObject*> objects = std::exchange(m_objects, {});
    // An object that stood inside a cross-tab cleared before it has gone with the cross-tab. One that is not the
    // report's at all is left to its clear, which refuses it.
    const RDReportDefinition* report = m_document.getReportDefinition();
    std::vector<bool> held;
    for (const RDReportObject* object : objects)
        held.push_back(reportHolds(report, object));
    for (std::size_t index = 0; index < objects.size(); ++index) {
        RDReportObject* object = objects[index];
        if (held[index] && !reportHolds(report, object))
            continue;
        std::unique_ptr<CSCommand> clear = makeClearCommand(m_document, *object, false);
        Status status = clear->prepare();
        if (succeeded(status))
            status = clear->execute();
        if (failed(status)) {
            // The objects already cleared come back, so that a failure leaves the report as it was.
            ignoreStatus(undo());
            return status;
        }
        add(std::move(clear));
    }
    return Status::ok;
}

} // namespace zentyr
