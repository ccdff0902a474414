/*
 * Adds, deletes, renames and edits report parameters as steps that can be undone. The base class
 * does the shared work: remove stores a snapshot, the number and the place, and restore reads them
 * back, so restore needs an earlier remove by the same command. A deletion wraps that in two more
 * layers, the field objects that show the parameter and the subreport link that feeds it, undone
 * in the opposite order. An edit works on options instead, and carries the exclusive flag over to
 * other parameters of the group.
 */
#include "designer/commands/formulas/ParameterCommands.h"

#include "designer/commands/objects/RDClearObjectCommand.h"
#include "designer/links/RDSubreportLinkCommand.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/ViewHint.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/RDPromptingVarLinkObject.h"

namespace zentyr {

// The shared steps

RDPromptingVarFieldDefinition* RDParameterCommand::find() const
{
    return getReport().getFieldManager()->findPromptingVarField(m_name);
}

Status RDParameterCommand::add(const ParameterOptions& options, ViewHint hint)
{
    RDPromptingVarFieldDefinition* field = nullptr;
    // A failure leaves here, before the views are told or the document is marked.
    RETURN_IF_ERROR(getReport().getFieldManager()->addPromptingVarField(m_name, options, field));
    RDReportDocument& document = getReportDocument();
    document.updateViews(hint);
    document.setModified();
    return Status::ok;
}

Status RDParameterCommand::remove(ViewHint hint)
{
    RDPromptingVarFieldDefinition* field = find();
    if (!field)
        return Status::notSupported;
    // The snapshot comes before any change, so running out of memory leaves the parameter in the
    // report.
    if (!saveFieldSnapshot(*field, m_removed))
        return Status::memoryFull;
    m_removedNumber = field->getNumber();
    m_removedPlace = getReport().getFieldManager()->getFieldIndexInKind(*field);
    // Its dependents are told of the removal as it goes.
    getReport().getFieldManager()->removeField(*field);
    RDReportDocument& document = getReportDocument();
    document.updateViews(hint);
    document.setModified();
    return Status::ok;
}

Status RDParameterCommand::restore(ViewHint hint)
{
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(loadFieldSnapshot(m_removed, *getReport().getFieldManager(), field));
    // A parameter that had number 4 and place 1 gets both again, whatever the load gave it. The
    // cast guards these two steps, which exist for parameters alone.
    if (auto* parameter = dynamic_cast<RDPromptingVarFieldDefinition*>(field)) {
        parameter->takeBackNumber(m_removedNumber);
        getReport().getFieldManager()->moveFieldInKind(*parameter, m_removedPlace);
    }
    RDReportDocument& document = getReportDocument();
    document.updateViews(hint);
    document.setModified();
    return Status::ok;
}

// New Parameter

RDNewParameterCommand::RDNewParameterCommand(RDReportDocument& document, std::wstring name, ParameterOptions options)
    : RDParameterCommand(document, ParameterCommandText::newParameter, std::move(name)), m_options(std::move(options))
{}

Status RDNewParameterCommand::prepare()
{
    // This must run before the first execute. Afterwards the lookup would find the parameter that
    // the command itself had made, and undo would give it options instead of taking it away.
    if (const RDPromptingVarFieldDefinition* existing = find())
        m_previous = existing->options();
    return Status::ok;
}

Status RDNewParameterCommand::execute()
{
    return add(m_options, ViewHint::databaseParametersAdded);
}

Status RDNewParameterCommand::undo()
{
    // A parameter of that name that was there before is updated, not made: undo must not take it away.
    if (m_previous)
        return add(*m_previous, ViewHint::databaseParametersAdded);
    return remove(ViewHint::databaseParametersAdded);
}

Status RDNewParameterCommand::redo()
{
    // Without an earlier parameter, undo went through remove, so its snapshot is there to restore
    // from. Running execute instead would make a fresh parameter without the number and place of
    // the first.
    return m_previous ? execute() : restore(ViewHint::databaseParametersAdded);
}

// Delete Parameter

RDDeleteParameterCommand::RDDeleteParameterCommand(RDReportDocument& document, std::wstring name)
    : RDParameterCommand(document, ParameterCommandText::deleteParameter, std::move(name))
{
    // A constructor returns no status, so the result is kept for prepare to hand out.
    if (!find())
        m_status = Status::notSupported;
}

// The header only declares the class that m_linkRemoval points to; the destructor stands here,
// where the full type is known.
RDDeleteParameterCommand::~RDDeleteParameterCommand() = default;

Status RDDeleteParameterCommand::removeLink()
{
    m_linkRemoval.reset();
    RDReportDocument* main = getReportDocument().getParentDocument();
    RDPromptingVarFieldDefinition* parameter = find();
    auto* object =
        main && parameter
            ? dynamic_cast<RDSubreportObject*>(main->getReportDefinition()->findSubreportObject(getReportDocument()))
            : nullptr;
    // No parent document, no subreport object or no link for this parameter all count as success:
    // m_linkRemoval stays null, and undo and redo pass over that layer.
    const RDPromptingVarLinkObject* links = object ? object->getLinks() : nullptr;
    if (!links || !links->findByParameter(*parameter))
        return Status::ok;
    auto removal = std::make_unique<RDRemoveSubreportLinkCommand>(*main, *object, *parameter);
    RETURN_IF_ERROR(removal->prepare());
    RETURN_IF_ERROR(removal->execute());
    // The command is kept only after it has run in full, so a non-null m_linkRemoval means that
    // there is a link removal to undo.
    m_linkRemoval = std::move(removal);
    return Status::ok;
}

Status RDDeleteParameterCommand::execute()
{
    const RDPromptingVarFieldDefinition* parameter = find();
    if (!parameter)
        return Status::notSupported;
    // The showing objects go first, then the link, then the parameter, since removing the
    // parameter first would take its dependents along before their own commands could keep them.
    RETURN_IF_ERROR(m_clears.clearShowing(getReportDocument(), *parameter));
    Status status = removeLink();
    if (succeeded(status))
        status = remove(ViewHint::databaseParameterRemoved);
    // The layers already taken off are put back in reverse. The status of the link's undo is
    // dropped, so the caller gets the failure that stopped the deletion.
    if (failed(status)) {
        if (m_linkRemoval)
            ignoreStatus(m_linkRemoval->undo());
        m_linkRemoval.reset();
        m_clears.takeBack();
    }
    return status;
}

Status RDDeleteParameterCommand::undo()
{
    // The parameter comes back first because the link and the field objects both refer to it.
    RETURN_IF_ERROR(restore(ViewHint::databaseParameterRemoved));
    if (m_linkRemoval)
        RETURN_IF_ERROR(m_linkRemoval->undo());
    return m_clears.undo();
}

Status RDDeleteParameterCommand::redo()
{
    // The kept commands are run again in the order of execute, without a new search for objects or
    // links. The final remove takes a fresh snapshot for the next undo.
    RETURN_IF_ERROR(m_clears.redo());
    if (m_linkRemoval)
        RETURN_IF_ERROR(m_linkRemoval->redo());
    return remove(ViewHint::databaseParameterRemoved);
}

// Rename Parameter

RDFieldDefinition* RDRenameParameterCommand::find(std::wstring_view name) const
{
    return getReport().getFieldManager()->findPromptingVarField(name);
}

void RDRenameParameterCommand::renameField(RDFieldDefinition& field, std::wstring name)
{
    getReport().renameParameter(field, std::move(name));
}

// Edit Parameter

RDEditParameterCommand::RDEditParameterCommand(RDReportDocument& document, std::wstring name, ParameterOptions options,
                                               bool inUse)
    : RDParameterCommand(document, ParameterCommandText::editParameter, std::move(name)),
      m_newOptions(std::move(options)),
      m_inUse(inUse)
{
    // The old options are read at construction, so the command has to be made before anything
    // applies the new ones.
    if (const RDPromptingVarFieldDefinition* field = find())
        m_oldOptions = field->options();
    else
        m_status = Status::notSupported;
}

bool RDEditParameterCommand::changesHowValuesAreGiven() const
{
    const ParameterOptions& a = m_oldOptions;
    const ParameterOptions& b = m_newOptions;
    // Going from a single value to multiple values gives true, for example; a change in an option
    // not compared here gives false.
    return a.valueType != b.valueType || a.allowsMultipleValues != b.allowsMultipleValues || a.kind != b.kind ||
           a.isPlacedInGroup != b.isPlacedInGroup || a.groupNumber != b.groupNumber ||
           a.isGroupExclusive != b.isGroupExclusive;
}

Status RDEditParameterCommand::apply(const ParameterOptions& options)
{
    RDPromptingVarFieldDefinition* field = find();
    if (!field)
        return Status::notSupported;
    return field->setOptions(options);
}

Status RDEditParameterCommand::execute()
{
    RETURN_IF_ERROR(apply(m_newOptions));
    // The boolean parameters of one group are exclusive together or not at all.
    m_followers.clear();
    RDFieldManager& fields = *getReport().getFieldManager();
    for (std::size_t index = 0; index < fields.getNumberOfPromptingVarFields(); ++index) {
        RDPromptingVarFieldDefinition* other = fields.getNthPromptingVarField(index);
        if (!other || other->getStoredName() == m_name || other->getValueType() != ValueType::boolean)
            continue;
        const ParameterOptions& options = other->options();
        if (!options.isPlacedInGroup || options.groupNumber != m_newOptions.groupNumber ||
            options.isGroupExclusive == m_newOptions.isGroupExclusive)
            continue;
        // The old flag is noted before setOptions replaces it. If the edit sets group 2 to
        // exclusive, another boolean parameter placed in group 2 with the flag off is listed with
        // false and switched on; one that already has it on was skipped above and is not touched
        // by undo.
        m_followers.emplace_back(other->getStoredName(), options.isGroupExclusive);
        ParameterOptions changed = options;
        changed.isGroupExclusive = m_newOptions.isGroupExclusive;
        RETURN_IF_ERROR(other->setOptions(std::move(changed)));
    }
    RDReportDocument& document = getReportDocument();
    document.updateViews(ViewHint::parameterField);
    document.setModified();
    if (m_inUse && changesHowValuesAreGiven())
        document.updateViews(ViewHint::parameterPickList);
    return Status::ok;
}

Status RDEditParameterCommand::undo()
{
    RETURN_IF_ERROR(apply(m_oldOptions));
    // The others of the group get back the flag they had, not the one of the group this parameter was in.
    RDFieldManager& fields = *getReport().getFieldManager();
    for (const auto& [name, exclusive] : m_followers) {
        if (RDPromptingVarFieldDefinition* other = fields.findPromptingVarField(name)) {
            // Only the flag is put back, on top of the options the parameter has now, so its other
            // options stay as they are. A follower no longer found by its name is passed over.
            ParameterOptions options = other->options();
            options.isGroupExclusive = exclusive;
            RETURN_IF_ERROR(other->setOptions(std::move(options)));
        }
    }
    RDReportDocument& document = getReportDocument();
    document.updateViews(ViewHint::parameterField);
    document.setModified();
    return Status::ok;
}

} // namespace zentyr
