/*
 * Passes a change already made to a field definition on to its dependents, then marks the document
 * modified.
 */
#include "designer/commands/formulas/FieldDefinitionChangedCommand.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

RDFieldDefinitionChangedCommand::RDFieldDefinitionChangedCommand(RDReportDocument& document,
                                                                 RDFieldDefinition& fieldDefinition)
    : ReportCommand(document), m_fieldDefinition(&fieldDefinition)
{}

Status RDFieldDefinitionChangedCommand::execute()
{
    // The field may go between the making of the command and its run, so the watch is tested
    // first.
    if (!m_fieldDefinition)
        return reportError(Status::notSupported);
    m_fieldDefinition->notifyDependents(FieldNotice::definitionChanged);
    getReportDocument().setModified();
    return Status::ok;
}

} // namespace zentyr
