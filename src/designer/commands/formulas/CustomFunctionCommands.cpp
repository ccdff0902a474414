/*
 * Edits, describes, disconnects, deletes, renames and adds a report's custom functions, with an
 * undo for each. The commands keep names, texts and info values rather than fields and look the
 * function up on each run; where one that must exist is not found, the run reports notSupported
 * and changes nothing. Text edits and renames go through the report's own calls. The other
 * commands work on the field or the field manager directly and end in a shared step that marks the
 * document modified and, for functions that come or go, tells the views.
 */
#include "designer/commands/formulas/CustomFunctionCommands.h"

#include "document/RDReportDocument.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formula/FormulaKind.h"
#include "model/RDReportDefinition.h"

namespace zentyr {

// RDCustomFunctionCommand

RDCustomFunctionFieldDefinition* RDCustomFunctionCommand::find(std::wstring_view name) const
{
    // Null when the report has no function of that name, which the callers test before they go on.
    return getReport().getFieldManager()->findCustomFunction(name);
}

// Without a hint the document is only marked as modified and no view is told. With one, the views
// hear of the change before the mark is set.
void RDCustomFunctionCommand::finish(std::optional<ViewHint> hint)
{
    RDReportDocument& document = getReportDocument();
    if (hint)
        document.updateViews(*hint);
    document.setModified();
}

// RDEditCustomFunctionCommand

RDEditCustomFunctionCommand::RDEditCustomFunctionCommand(RDReportDocument& document,
                                                         const RDCustomFunctionFieldDefinition& function,
                                                         std::wstring newText, FormulaSyntax newSyntax)
    : RDCustomFunctionCommand(document, CustomFunctionCommandText::editCustomFunction),
      m_functionName(function.getName()),
      m_oldText(function.getText()),
      m_newText(std::move(newText)),
      m_oldSyntax(function.getSyntax()),
      m_newSyntax(newSyntax),
      m_wasModified(function.getInfo().isModified)
{}

Status RDEditCustomFunctionCommand::execute()
{
    RDCustomFunctionFieldDefinition* function = find(m_functionName);
    if (!function)
        return reportError(Status::notSupported);
    // The report recompiles the function, marks it changed and tells the views.
    getReport().setCustomFunctionText(*function, m_newText, m_newSyntax);
    return Status::ok;
}

Status RDEditCustomFunctionCommand::undo()
{
    RDCustomFunctionFieldDefinition* function = find(m_functionName);
    if (!function)
        return reportError(Status::notSupported);
    getReport().setCustomFunctionText(*function, m_oldText, m_oldSyntax);
    // The edit counted as a change since the repository last had the function; its undo does not.
    RDCustomFunctionInfo info = function->getInfo();
    // Must follow setCustomFunctionText, which marks the function as changed on the way back too.
    // m_wasModified dates from before the edit, so a function that already counted as modified
    // still does.
    info.isModified = m_wasModified;
    function->setInfo(std::move(info));
    return Status::ok;
}

// RDEditCustomFunctionPropertiesCommand

RDEditCustomFunctionPropertiesCommand::RDEditCustomFunctionPropertiesCommand(
    RDReportDocument& document, const RDCustomFunctionFieldDefinition& function, RDCustomFunctionInfo newInfo)
    : RDCustomFunctionCommand(document, CustomFunctionCommandText::editCustomFunctionProperties),
      m_functionName(function.getName()),
      m_oldInfo(function.getInfo()),
      m_newInfo(std::move(newInfo))
{}

Status RDEditCustomFunctionPropertiesCommand::execute()
{
    RDCustomFunctionFieldDefinition* function = find(m_functionName);
    if (!function)
        return reportError(Status::notSupported);
    // Equal values end the command here, so the document is not marked as modified for nothing.
    if (m_oldInfo == m_newInfo)
        return Status::ok;
    // Whether it shows in the experts is the report's own affair, not a change of the function.
    RDCustomFunctionInfo others = m_newInfo;
    // "others" is the new info with these two members set back to their old values, so comparing
    // it with the old info shows whether anything else differs. If only isExposedInExperts goes
    // from false to true, the two are equal and isModified stays as the caller gave it; a change
    // to any other member sets it.
    others.isExposedInExperts = m_oldInfo.isExposedInExperts;
    others.isModified = m_oldInfo.isModified;
    RDCustomFunctionInfo info = m_newInfo;
    if (others != m_oldInfo)
        info.isModified = true;
    function->setInfo(std::move(info));
    finish();
    return Status::ok;
}

Status RDEditCustomFunctionPropertiesCommand::undo()
{
    RDCustomFunctionFieldDefinition* function = find(m_functionName);
    if (!function)
        return reportError(Status::notSupported);
    // The same test as in execute: where the do changed nothing, the undo leaves the function and
    // the document alone as well.
    if (m_oldInfo == m_newInfo)
        return Status::ok;
    // Puts back the whole earlier info, including isModified as it was before the change.
    function->setInfo(m_oldInfo);
    finish();
    return Status::ok;
}

// RDDisconnectCustomFunctionCommand

RDDisconnectCustomFunctionCommand::RDDisconnectCustomFunctionCommand(RDReportDocument& document,
                                                                     const RDCustomFunctionFieldDefinition& function)
    : RDCustomFunctionCommand(document, CustomFunctionCommandText::disconnectCustomFunctions),
      m_functionName(function.getName())
{}

Status RDDisconnectCustomFunctionCommand::execute()
{
    RDCustomFunctionFieldDefinition* function = find(m_functionName);
    if (!function)
        return reportError(Status::notSupported);
    // A function without a tie is left as it is and nothing is saved, so m_repositoryId stays
    // empty and undo has nothing to restore.
    if (!function->getInfo().isLinkedToRepository())
        return Status::ok;
    RDCustomFunctionInfo info = function->getInfo();
    // Each exchange saves the present value for undo and clears it in the copy in one step. The
    // function itself changes only when the copy is set.
    m_repositoryId = std::exchange(info.repositoryId, std::wstring());
    m_repositoryVersion = std::exchange(info.repositoryVersion, 0);
    function->setInfo(std::move(info));
    finish();
    return Status::ok;
}

Status RDDisconnectCustomFunctionCommand::undo()
{
    RDCustomFunctionFieldDefinition* function = find(m_functionName);
    if (!function)
        return reportError(Status::notSupported);
    // The tie is the repository's id: one that the do found cut stays cut.
    if (m_repositoryId.empty())
        return Status::ok;
    // Starts from the info as it is now and puts back only the id and the version, so the other
    // members keep their present values.
    RDCustomFunctionInfo info = function->getInfo();
    info.repositoryId = m_repositoryId;
    info.repositoryVersion = m_repositoryVersion;
    function->setInfo(std::move(info));
    finish();
    return Status::ok;
}

// RDDeleteCustomFunctionCommand

RDDeleteCustomFunctionCommand::RDDeleteCustomFunctionCommand(RDReportDocument& document, std::wstring functionName,
                                                             std::wstring text, FormulaSyntax syntax,
                                                             RDCustomFunctionInfo info)
    : RDCustomFunctionCommand(document, CustomFunctionCommandText::deleteCustomFunction),
      m_functionName(std::move(functionName)),
      m_text(std::move(text)),
      m_syntax(syntax),
      m_info(std::move(info))
{}

Status RDDeleteCustomFunctionCommand::execute()
{
    RDCustomFunctionFieldDefinition* function = find(m_functionName);
    if (!function)
        return reportError(Status::notSupported);
    RDFieldManager& fields = *getReport().getFieldManager();
    // The position has to be read before the removal, as it is the one thing about the function
    // that undo needs and the constructor was not given.
    m_indexInKind = fields.getFieldIndexInKind(*function);
    // Its dependents are told of the removal as it goes.
    fields.removeField(*function);
    finish(ViewHint::customFunctionRemoved);
    return Status::ok;
}

Status RDDeleteCustomFunctionCommand::undo()
{
    RDFieldManager& fields = *getReport().getFieldManager();
    // Undo makes a new field, so pointers to the removed one do not lead to it. Its place, text
    // and info all come from the values that the command kept, and the text must be in before it
    // is compiled.
    RDCustomFunctionFieldDefinition& function = fields.addCustomFunction(m_functionName);
    // Back in its place, where the saved references to custom functions count it.
    fields.moveFieldInKind(function, m_indexInKind);
    function.setText(m_text, m_syntax);
    function.setInfo(m_info);
    // A text that does not compile is kept, as the editor keeps it.
    ignoreStatus(function.compile());
    // The undo sends the same hint as the removal, so the hint alone does not tell a view which of
    // the two took place.
    finish(ViewHint::customFunctionRemoved);
    return Status::ok;
}

// Copies all that undo needs out of the function while it still exists. The command gets values
// only and can outlive the field.
std::unique_ptr<RDDeleteCustomFunctionCommand>
makeDeleteCustomFunctionCommand(RDReportDocument& document, const RDCustomFunctionFieldDefinition& function)
{
    return std::make_unique<RDDeleteCustomFunctionCommand>(document, function.getStoredName(), function.getText(),
                                                           function.getSyntax(), function.getInfo());
}

// RDRenameCustomFunctionCommand

RDRenameCustomFunctionCommand::RDRenameCustomFunctionCommand(RDReportDocument& document, std::wstring oldName,
                                                             std::wstring newName)
    : RDCustomFunctionCommand(document, CustomFunctionCommandText::renameCustomFunction),
      m_oldName(std::move(oldName)),
      m_newName(std::move(newName))
{}

Status RDRenameCustomFunctionCommand::execute()
{
    RDCustomFunctionFieldDefinition* function = find(m_oldName);
    if (!function)
        return reportError(Status::notSupported);
    // Saved before the rename on every run, because the steps below clear the repository tie and
    // set the mark that undo has to give back.
    m_savedInfo = function->getInfo();
    getReport().renameCustomFunction(*function, m_newName);
    // Under another name it is another function to the repository.
    RDCustomFunctionInfo info = function->getInfo();
    // The info is read again after the rename, and only these three members of it change. With the
    // id cleared, the function no longer counts as the one in the repository.
    info.isModified = true;
    info.repositoryId.clear();
    info.repositoryVersion = 0;
    function->setInfo(std::move(info));
    return Status::ok;
}

Status RDRenameCustomFunctionCommand::undo()
{
    // By now the function is known under its new name, so the lookup must use that one.
    RDCustomFunctionFieldDefinition* function = find(m_newName);
    if (!function)
        return reportError(Status::notSupported);
    getReport().renameCustomFunction(*function, m_oldName);
    // Comes after the rename back, so that the saved info is what remains; it restores the
    // repository id, the version and the mark together.
    function->setInfo(m_savedInfo);
    return Status::ok;
}

// RDNewCustomFunctionCommand

RDNewCustomFunctionCommand::RDNewCustomFunctionCommand(RDReportDocument& document, std::wstring functionName,
                                                       std::wstring text, FormulaSyntax syntax)
    : RDCustomFunctionCommand(document, CustomFunctionCommandText::newCustomFunction),
      m_functionName(std::move(functionName)),
      m_text(std::move(text)),
      m_syntax(syntax)
{}

Status RDNewCustomFunctionCommand::execute()
{
    // Builds the function from the captured values on every run, so a redo does not need the field
    // that undo removed.
    RDCustomFunctionFieldDefinition& function = getReport().getFieldManager()->addCustomFunction(m_functionName);
    function.setText(m_text, m_syntax);
    RDCustomFunctionInfo info = function.getInfo();
    // A new function counts as modified from the start; the rest of its info stays as the field
    // manager made it.
    info.isModified = true;
    function.setInfo(std::move(info));
    // A compile error does not fail the command: the function is added with its text as given.
    ignoreStatus(function.compile());
    finish(ViewHint::customFunctionAdded);
    return Status::ok;
}

Status RDNewCustomFunctionCommand::undo()
{
    RDCustomFunctionFieldDefinition* function = find(m_functionName);
    if (!function)
        return reportError(Status::notSupported);
    // Nothing is saved before the removal, since execute can make the function again from what the
    // constructor received.
    getReport().getFieldManager()->removeField(*function);
    // The same hint as for the addition, so a view has to ask the report whether the function is
    // there.
    finish(ViewHint::customFunctionAdded);
    return Status::ok;
}

} // namespace zentyr
