/*
 * Gives commands access to the report's definition through their document, and hangs objects back
 * on guidelines in the order they had. Calls about sections and locators are handed straight to
 * the definition, which is fetched anew at each call. Guidelines are handled in two halves: the
 * objects are written down as locators before a change, and the restoring methods later look those
 * locators up again. An object that has gone by then is passed over.
 */
#include "designer/ReportCommand.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/guidelines/RDConnection.h"
#include "model/guidelines/RDGuideline.h"
#include "model/objects/RDReportObject.h"

#include <algorithm>

namespace zentyr {

ReportCommand::ReportCommand(RDReportDocument& document, StringId nameId) : CSCommand(&document, nameId) {}

RDReportDefinition& ReportCommand::getReport() const
{
    // The cast is unchecked and holds because the constructor takes only an RDReportDocument. The
    // definition is dereferenced untested, so the document must have one whenever a command asks.
    return *static_cast<RDReportDocument*>(getDocument())->getReportDefinition();
}

RDReportDocument& ReportCommand::getReportDocument() const
{
    return *static_cast<RDReportDocument*>(getDocument());
}

int ReportCommand::indexOfSection(const RDSection* section) const
{
    return getReport().indexOfSection(section);
}

RDSection* ReportCommand::getSectionAt(std::size_t position) const
{
    return getReport().getSectionAt(position);
}

bool ReportCommand::makeObjectLocator(const RDReportObject& object, RDObjectLocator& locator) const
{
    return getReport().makeObjectLocator(object, locator);
}

RDReportObject* ReportCommand::findObjectByLocator(const RDObjectLocator& locator) const
{
    return getReport().findObjectByLocator(locator);
}

// The outer list has one entry for each guideline, even one without objects, so entry 2 belongs to
// guidelineAt(2).
std::vector<std::vector<RDObjectLocator>> ReportCommand::keepGuidelineAttachments(const RDSection& section) const
{
    std::vector<std::vector<RDObjectLocator>> kept;
    for (std::size_t index = 0; const RDGuideline* guideline = section.guidelineAt(index); ++index) {
        std::vector<RDObjectLocator>& attached = kept.emplace_back();
        for (const auto& connection : guideline->connections()) {
            if (const RDReportObject* object = connection->getObject();
                object && makeObjectLocator(*object, attached.emplace_back()))
                continue;
            attached.pop_back();
        }
    }
    return kept;
}

void ReportCommand::restoreGuidelineAttachments(RDGuideline& guideline,
                                                const std::vector<RDObjectLocator>& attached) const
{
    // Places are filled from 0 upwards. With A and B kept and only B still hanging, A is attached
    // and moved to place 0, then B is moved to place 1.
    for (std::size_t place = 0; place < attached.size(); ++place) {
        RDReportObject* object = findObjectByLocator(attached[place]);
        if (!object || (!object->findConnection(guideline) && !object->attachToGuideline(guideline)))
            continue;
        if (const RDGuidelineConnection* connection = object->findConnection(guideline))
            guideline.moveConnection(*connection, place);
    }
}

void ReportCommand::restoreOnlyGuidelineAttachments(RDGuideline& guideline,
                                                    const std::vector<RDObjectLocator>& attached) const
{
    // Strangers leave first, so that they hold none of the places that the kept objects are then
    // moved to.
    detachObjectsNotAttached(guideline, attached, false);
    restoreGuidelineAttachments(guideline, attached);
}

void ReportCommand::detachObjectsNotAttached(RDGuideline& guideline, const std::vector<RDObjectLocator>& attached,
                                             bool keepEmptyConnections) const
{
    std::vector<const RDReportObject*> kept;
    for (const RDObjectLocator& locator : attached)
        kept.push_back(findObjectByLocator(locator));
    // Counted down, because disconnecting takes an entry out of the list that is being walked: the
    // indexes still to come stay valid.
    for (std::size_t index = guideline.connections().size(); index-- > 0;) {
        const RDConnection& connection = *guideline.connections()[index];
        const RDReportObject* object = connection.getObject();
        if ((object || !keepEmptyConnections) && std::ranges::find(kept, object) == kept.end())
            guideline.disconnect(connection);
    }
}

} // namespace zentyr
