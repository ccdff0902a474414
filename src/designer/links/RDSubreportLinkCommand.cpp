/*
 * Turns one link of a subreport object into archive snapshots and replays them. prepare records
 * the link before and after, execute hands the live fields to the report definition and lets them
 * go, and undo and redo rebuild the fields from the snapshots before they link again. The formula
 * edits and the deletion of an owned parameter are stepped around the linking, and a step that
 * fails reverses those already run. The removal command reuses all of this and replaces the
 * forward step, which its phase selects.
 */
#include "designer/links/RDSubreportLinkCommand.h"

#include "designer/commands/formulas/ParameterCommands.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/ViewHint.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/RDPromptingVarLinkObject.h"

#include <algorithm>
#include <vector>

namespace zentyr {
namespace {

/// Writes `field` as a sectioned record measured against `report`.
Status keepField(GlobalSnapshot& snapshot, const RDReportDefinition& report, const RDFieldDefinition& field)
{
    // The record has to be read back against the same report: main fields go with the containing
    // report, select fields with the subreport's definition.
    return snapshot.write([&](CSArchive& archive) { return writeSectionedField(archive, report, field); });
}

/// Rebuilds a field of `report` from its sectioned record into `slot`, which takes a use of it; an empty snapshot
/// leaves the slot empty.
Status rebuildField(GlobalSnapshot& snapshot, RDReportDefinition& report, FieldRef<>& slot)
{
    // Emptied first, so that a failed read leaves no field of an earlier run in the slot.
    slot.reset();
    if (snapshot.isEmpty())
        return Status::ok;
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(snapshot.read([&](CSArchive& archive) { return readSectionedField(archive, report, field); }));
    slot.set(field);
    return Status::ok;
}

} // namespace

// m_editsPending is worked out from the members, because the constructor's arguments have been
// moved from by then; m_edits must therefore stay declared before it in the class.
RDSubreportLinkCommand::RDSubreportLinkCommand(RDReportDocument& document, RDPromptingVarFieldDefinition& linkField,
                                               RDFieldDefinition* mainField, RDFieldDefinition* subField,
                                               RDReportDocument& subreport, std::unique_ptr<RDEditFormulaCommand> edit1,
                                               std::unique_ptr<RDEditFormulaCommand> edit2)
    : ReportCommand(document, SubreportLinkCommandText::changeSubreportLink),
      m_subreport(&subreport),
      m_linkField(&linkField),
      m_givenMain(mainField != nullptr),
      m_givenSub(subField != nullptr),
      m_edits{std::move(edit1), std::move(edit2)},
      m_editsPending(m_edits[0] || m_edits[1])
{
    m_mainField.set(mainField);
    m_subField.set(subField);
}

// No fields are handed over, so both given flags are false and the after snapshots stay empty; a
// redo then rebuilds no fields.
RDSubreportLinkCommand::RDSubreportLinkCommand(RDReportDocument& document, RDSubreportObject& object,
                                               RDPromptingVarFieldDefinition& linkField)
    : ReportCommand(document, SubreportLinkCommandText::changeSubreportLink),
      m_subreport(object.getSubreportDocument()),
      m_linkField(&linkField),
      m_givenMain(false),
      m_givenSub(false),
      m_editsPending(false)
{}

RDSubreportLinkCommand::~RDSubreportLinkCommand()
{
    // Edits that the caller did for a link that was never made are not left behind.
    if (m_editsPending)
        undoEdits();
}

bool RDSubreportLinkCommand::hasSubreportDocument() const
{
    const std::vector<RDReportDocument*> documents = getReportDocument().getSubreportDocuments();
    // Only addresses are compared; the subreport itself is not touched, as it may already be gone.
    return m_subreport && std::ranges::find(documents, m_subreport) != documents.end();
}

void RDSubreportLinkCommand::undoEdits()
{
    // Cleared before the early return, so that the edits are undone at most once, whether prepare,
    // execute or the destructor gets here first.
    m_editsPending = false;
    // A subreport whose object has been deleted may have gone with it, and its formulas with it.
    if (!hasSubreportDocument())
        return;
    // Last edit first, the reverse of the order in which the caller did them.
    for (std::size_t index = std::size(m_edits); index-- > 0;)
        if (m_edits[index])
            ignoreStatus(m_edits[index]->undo());
}

SubreportRole* RDSubreportLinkCommand::findObject() const
{
    return m_subreport ? getReport().findSubreportObject(*m_subreport) : nullptr;
}

RDPromptingVarFieldDefinition* RDSubreportLinkCommand::getLinkField() const
{
    return static_cast<RDPromptingVarFieldDefinition*>(m_linkField.get());
}

void RDSubreportLinkCommand::releaseFields()
{
    m_mainField.reset();
    m_subField.reset();
}

Status RDSubreportLinkCommand::keepStates()
{
    SubreportRole* object = findObject();
    const RDPromptingVarFieldDefinition* linkField = getLinkField();
    if (!object || !linkField || (m_givenMain && !m_mainField) || (m_givenSub && !m_subField))
        return Status::notSupported;
    const RDReportDefinition* subreport = m_subreport->getReportDefinition();
    if (!subreport)
        return Status::notSupported;
    // Cleared together, because an empty snapshot has a meaning of its own: an empty main field
    // before means that there was no link, and an empty one after means that the link is to go.
    for (GlobalSnapshot* snapshot : {&m_linkFieldState, &m_mainBefore, &m_mainAfter, &m_subBefore, &m_subAfter})
        snapshot->clear();
    m_placeBefore = -1;
    const RDPromptingVarLinkObject* links = object->getLinks();
    // An item without a main field counts as no link: the place stays -1 and both before snapshots
    // stay empty.
    if (const RDPromptingVarLinkItem* item = links ? links->findByParameter(*linkField) : nullptr;
        item && item->getMainField()) {
        m_placeBefore = static_cast<std::ptrdiff_t>(links->indexOf(*item));
        RETURN_IF_ERROR(keepField(m_mainBefore, getReport(), *item->getMainField()));
        if (item->getSelectField())
            RETURN_IF_ERROR(keepField(m_subBefore, *subreport, *item->getSelectField()));
    }
    RETURN_IF_ERROR(m_linkFieldState.write([&](CSArchive& archive) { return linkField->store(archive); }));
    if (m_mainField)
        RETURN_IF_ERROR(keepField(m_mainAfter, getReport(), *m_mainField));
    if (m_subField)
        RETURN_IF_ERROR(keepField(m_subAfter, *subreport, *m_subField));
    return Status::ok;
}

Status RDSubreportLinkCommand::prepare()
{
    const Status status = keepStates();
    if (failed(status)) {
        releaseFields();
        // The command is dropped: the edits done for it go with it.
        if (m_editsPending)
            undoEdits();
    }
    return status;
}

Status RDSubreportLinkCommand::execute()
{
    SubreportRole* object = findObject();
    RDPromptingVarFieldDefinition* linkField = getLinkField();
    // Stands when the object or the parameter has gone. Otherwise setSubreportLink decides, for
    // which a null main field means no link.
    Status status = Status::notSupported;
    if (object && linkField)
        status = getReport().setSubreportLink(*object, {linkField, m_mainField.get(), m_subField.get(), m_place});
    // Let go whatever the result, so that a done command holds no use of the fields; undo and redo
    // rebuild them from the snapshots.
    releaseFields();
    if (m_editsPending) {
        if (failed(status))
            undoEdits();
        // From here the edits belong to the done command, and the destructor must leave them
        // alone.
        m_editsPending = false;
    }
    return status;
}

Status RDSubreportLinkCommand::restore(GlobalSnapshot& mainSnapshot, GlobalSnapshot& subSnapshot)
{
    RDReportDefinition* subreport = m_subreport ? m_subreport->getReportDefinition() : nullptr;
    if (!subreport || !subreport->getFieldManager())
        return Status::notSupported;
    RDFieldDefinition* rebuilt = nullptr;
    RETURN_IF_ERROR(m_linkFieldState.read(
        [&](CSArchive& archive) { return subreport->getFieldManager()->readFieldDefinition(archive, rebuilt); }));
    // This also turns away a null result, since a dynamic_cast of null gives null.
    if (!dynamic_cast<RDPromptingVarFieldDefinition*>(rebuilt))
        return Status::notSupported;
    // The watch moves to the rebuilt parameter, as the one watched earlier may have been deleted
    // in the meantime.
    m_linkField.reset(rebuilt);
    RETURN_IF_ERROR(rebuildField(mainSnapshot, getReport(), m_mainField));
    return rebuildField(subSnapshot, *subreport, m_subField);
}

std::size_t RDSubreportLinkCommand::stepEdits(Status (RDEditFormulaCommand::*step)(), Status& status)
{
    status = Status::ok;
    // Empty slots are passed over but counted. If the second edit fails the result is 1, so that
    // takeBackEdits reverses only the first; without a failure it is 2.
    for (std::size_t index = 0; index < std::size(m_edits); ++index)
        if (m_edits[index] && failed(status = (*m_edits[index].*step)()))
            return index;
    return std::size(m_edits);
}

void RDSubreportLinkCommand::takeBackEdits(Status (RDEditFormulaCommand::*step)(), std::size_t count)
{
    for (std::size_t index = count; index-- > 0;)
        if (m_edits[index])
            ignoreStatus((*m_edits[index].*step)());
}

Status RDSubreportLinkCommand::relink(GlobalSnapshot& mainSnapshot, GlobalSnapshot& subSnapshot, std::ptrdiff_t place)
{
    m_place = place;
    const Status status = restore(mainSnapshot, subSnapshot);
    // The main field may already be rebuilt when the subreport's field fails, so both are let go.
    if (failed(status)) {
        releaseFields();
        return status;
    }
    // Called by its class name, so that a derived execute is not entered: a removal command, too,
    // sets the link from the rebuilt fields here.
    return RDSubreportLinkCommand::execute();
}

Status RDSubreportLinkCommand::undo()
{
    // A link that was not there before rebuilds no fields, so that doing takes it away.
    RETURN_IF_ERROR(relink(m_mainBefore, m_subBefore, m_placeBefore));
    // From here a step that fails takes back those before it: the report stays as it was done.
    Status status = Status::ok;
    const std::size_t undone = stepEdits(&RDEditFormulaCommand::undo, status);
    // The parameter is deleted last, after the link and the formula edits have been undone. The
    // finished removal is kept, because its undo is how redo gets the parameter back.
    if (succeeded(status) && m_ownsParameter && m_subreport) {
        auto removal = std::make_unique<RDDeleteParameterCommand>(*m_subreport, getLinkField()->getStoredName());
        status = removal->prepare();
        if (succeeded(status))
            status = removal->execute();
        if (succeeded(status))
            m_parameterRemoval = std::move(removal);
    }
    if (failed(status)) {
        takeBackEdits(&RDEditFormulaCommand::redo, undone);
        // Place -1 puts the link last, where the first execute put it. For a removal the after
        // snapshots are empty, so this takes the link away again.
        ignoreStatus(relink(m_mainAfter, m_subAfter, -1));
    }
    return status;
}

Status RDSubreportLinkCommand::redo()
{
    // The parameter comes back before the edits and the link that refer to it. If this fails,
    // nothing else has been touched yet.
    if (m_parameterRemoval)
        RETURN_IF_ERROR(m_parameterRemoval->undo());
    // From here a step that fails takes back those before it: the report stays as the undo left it.
    m_place = -1;
    Status status = restore(m_mainAfter, m_subAfter);
    std::size_t redone = 0;
    if (succeeded(status))
        redone = stepEdits(&RDEditFormulaCommand::redo, status);
    // A virtual call, unlike the one in relink: a removal command lands in its own execute and
    // removes the link again.
    if (succeeded(status))
        status = execute();
    if (failed(status)) {
        releaseFields();
        takeBackEdits(&RDEditFormulaCommand::undo, redone);
        if (m_parameterRemoval)
            ignoreStatus(m_parameterRemoval->redo());
        return status;
    }
    // Dropped only now, as the failure path above needs it to delete the parameter again.
    m_parameterRemoval.reset();
    return Status::ok;
}

// Remove Subreport Link

RDRemoveSubreportLinkCommand::RDRemoveSubreportLinkCommand(RDReportDocument& document, RDSubreportObject& object,
                                                           RDPromptingVarFieldDefinition& linkField)
    : RDSubreportLinkCommand(document, object, linkField)
{}

Status RDRemoveSubreportLinkCommand::prepare()
{
    m_phase = Phase::prepared;
    return RDSubreportLinkCommand::prepare();
}

// Edits the object's list directly instead of going through setSubreportLink, and therefore
// updates the views, the modified flag and the subreport's saved data itself.
Status RDRemoveSubreportLinkCommand::removeLink()
{
    SubreportRole* object = findObject();
    const RDPromptingVarFieldDefinition* linkField = getLinkField();
    RDSubreportPromptingVarLinkObject* links = object ? object->getLinks() : nullptr;
    if (const RDPromptingVarLinkItem* item = links && linkField ? links->findByParameter(*linkField) : nullptr)
        links->removeLink(*item);
    RDReportDocument& document = getReportDocument();
    document.updateViews(ViewHint::subreportLinks);
    document.setModified(true, false);
    if (RDReportDocument* subreport = getSubreportDocument())
        subreport->savedData().discard();
    return Status::ok;
}

Status RDRemoveSubreportLinkCommand::execute()
{
    // The base redo gets here through its virtual call, with the phase redoing. The base undo does
    // not, since relink calls the base execute by name.
    switch (m_phase) {
    case Phase::prepared:
    case Phase::redoing: return removeLink();
    case Phase::undoing: return RDSubreportLinkCommand::execute();
    case Phase::none: break;
    }
    return Status::notSupported;
}

Status RDRemoveSubreportLinkCommand::undo()
{
    m_phase = Phase::undoing;
    return RDSubreportLinkCommand::undo();
}

Status RDRemoveSubreportLinkCommand::redo()
{
    // Set before the base redo runs, because the execute that it calls reads the phase.
    m_phase = Phase::redoing;
    return RDSubreportLinkCommand::redo();
}

} // namespace zentyr
