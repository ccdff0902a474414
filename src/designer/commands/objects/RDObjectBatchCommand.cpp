#include "designer/commands/objects/RDObjectBatchCommand.h"

#include "designer/commands/objects/RDObjectCommand.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"

#include <algorithm>

namespace zentyr {

Status RDObjectBatchCommand::execute()
{
    // Every child was made before any of them ran, so a move before it that took an object out from before its own in
    // the section leaves its locator naming another place: each finds the object that the host named again.
    m_named.clear();
    for (const auto& child : children()) {
        const auto* objectCommand = dynamic_cast<const RDObjectCommand*>(child.get());
        m_named.push_back(objectCommand ? objectCommand->getObject() : nullptr);
    }
    const Status status = CSDeferredPrepareGroup::execute();
    m_named.clear();
    return status;
}

Status RDObjectBatchCommand::prepareChild(CSCommand& child, std::size_t index)
{
    auto* objectCommand = dynamic_cast<RDObjectCommand*>(&child);
    const RDReportObject* named = index < m_named.size() ? m_named[index] : nullptr;
    // Only while the object still lies in a section of the report: the children before it only move and resize.
    const auto* document = dynamic_cast<const RDReportDocument*>(getDocument());
    if (objectCommand && named && document && document->getReportDefinition()) {
        const auto& order = document->getReportDefinition()->sectionOrder();
        const bool placed = std::ranges::any_of(order, [&](const RDSection* section) {
            return std::ranges::any_of(section->objects(), [&](const auto& each) { return each.get() == named; });
        });
        if (placed)
            objectCommand->relocate(*named);
    }
    return child.prepare();
}

} // namespace zentyr
