/*
 * Clears a subreport object together with the OLE objects inside its subreport, and brings both
 * back on undo. The base class collects one clear for each such object, made against the
 * subreport's own document; the derived command runs them around the detaching of that document
 * and the clear of the subreport object.
 */
#include "designer/commands/objects/RDSubreportContentsCommand.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/subreport/RDSubreportObject.h"

#include <ranges>

namespace zentyr {

RDSubreportContentsCommand::RDSubreportContentsCommand(RDReportDocument& document, StringId nameId)
    : ReportCommand(document, nameId), m_oleClears(&document)
{}

RDSubreportContentsCommand::~RDSubreportContentsCommand() = default;

void RDSubreportContentsCommand::prepareOleObjectClears()
{
    RDReportDefinition* subreport = m_subreportDocument ? m_subreportDocument->getReportDefinition() : nullptr;
    if (!subreport)
        return;
    // Sections and objects are taken from last to first, so removing one does not shift the places
    // of those before it.
    for (const RDSection* section : subreport->sectionOrder() | std::views::reverse) {
        for (const auto& object : section->objects() | std::views::reverse) {
            if (object->kind().code == ObjectKind::ole)
                m_oleClears.add(std::make_unique<RDClearObjectCommand>(*m_subreportDocument, *object, false));
        }
    }
    ignoreStatus(m_oleClears.prepare()); // A clear that cannot prepare fails when it runs.
}

// RDClearSubreportCommand

RDClearSubreportCommand::RDClearSubreportCommand(RDReportDocument& document, const RDReportObject& subreport,
                                                 bool normaliseSection)
    : RDSubreportContentsCommand(document, ObjectCommandText::clear),
      m_subreportClear(std::make_unique<RDClearObjectCommand>(document, subreport, normaliseSection))
{
    // For an object of another type the document stays null, and then no OLE clears are collected
    // and nothing is detached or reattached.
    if (const auto* object = dynamic_cast<const RDSubreportObject*>(&subreport))
        m_subreportDocument = object->getSubreportDocument();
}

RDClearSubreportCommand::~RDClearSubreportCommand() = default;

Status RDClearSubreportCommand::prepare()
{
    prepareOleObjectClears();
    ignoreStatus(m_subreportClear->prepare()); // The clear reports its trouble when it runs.
    return Status::ok;
}

Status RDClearSubreportCommand::execute()
{
    // The OLE clears work on the subreport's document, so they run before it is detached. A
    // failure in either clear is passed over and the command still gives ok.
    ignoreStatus(m_oleClears.execute());
    if (m_subreportDocument)
        getReportDocument().detachSubdocument(*m_subreportDocument);
    ignoreStatus(m_subreportClear->execute());
    return Status::ok;
}

Status RDClearSubreportCommand::undo()
{
    // The document is attached before the object is made again, so that the link check below has
    // the subreport to look in.
    if (m_subreportDocument)
        ignoreStatus(getReportDocument().reattachSubdocument(*m_subreportDocument));
    ignoreStatus(m_subreportClear->undo());
    // The object made again from its copy finds the parameters of its links in the subreport again.
    if (auto* object = dynamic_cast<RDSubreportObject*>(m_subreportClear->getObject()))
        ignoreStatus(object->checkLinks());
    // The OLE objects come back last, when their document and the subreport object are in place.
    ignoreStatus(m_oleClears.undo());
    return Status::ok;
}

} // namespace zentyr
