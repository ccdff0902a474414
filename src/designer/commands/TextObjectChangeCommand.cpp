/*
 * Runs a supplied change on a text object and undoes it from a snapshot of the object's whole
 * state. Prepare must run before execute, as it takes the snapshot that undo reads.
 */
#include "designer/commands/TextObjectChangeCommand.h"

#include "designer/commands/ObjectStateRecords.h"
#include "model/RDReportDefinition.h"
#include "model/objects/text/RDTextObject.h"
#include "support/changes/CSOwnedChangeData.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

// The change is kept for as long as the command lives, so whatever it captures by reference must
// live as long.
TextObjectChangeCommand::TextObjectChangeCommand(RDReportDocument& document, StringId nameId,
                                                 const RDReportObject& text, Change change)
    : RDObjectCommand(document, nameId, text), m_change(std::move(change))
{}

Status TextObjectChangeCommand::prepare()
{
    const auto* text = dynamic_cast<const RDTextObject*>(getObject());
    if (!text)
        return Status::notSupported;
    // Any failure to write the state is reported as memoryFull, and the change should then not be
    // run, since there would be nothing to undo it from.
    const bool saved = saveSnapshot([&](CSArchive& archive) { return writeTextObjectState(archive, *text); }, m_before);
    return saved ? Status::ok : Status::memoryFull;
}

Status TextObjectChangeCommand::execute()
{
    auto* text = dynamic_cast<RDTextObject*>(getObject());
    if (!text)
        return Status::notSupported;
    return getReport().setObjectProperty(*text, [&] { return m_change(*text); });
}

Status TextObjectChangeCommand::undo()
{
    auto* text = dynamic_cast<RDTextObject*>(getObject());
    if (!text)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    // The state is read back inside setObjectProperty, the same route that execute takes for the
    // change. The read must mirror what writeTextObjectState wrote.
    return report.setObjectProperty(*text, [&] {
        CSMemFile file(m_before);
        CSArchive archive(file, ArchiveMode::load);
        return readTextObjectState(archive, *report.getFieldManager(), *text);
    });
}

} // namespace zentyr
