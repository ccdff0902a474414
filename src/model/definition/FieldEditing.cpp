// RDReportDefinition: new texts and new names for formulas and fields.
#include "model/RDReportDefinition.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/changes/FieldChanges.h"
#include "model/objects/RDReportObject.h"

namespace zentyr {

// Changes the texts and names of formulas and fields and carries the results through the report.
// Each edit first records the old value in a change object on the stack, then applies the new one,
// and finally announces the change to the views. The renames of formulas, parameters, running
// totals and SQL expressions share renameField, which also rewrites the references and recompiles.
// The methods at the end bring groups, grids and embedded fields into line with a new name.
void RDReportDefinition::setFormulaText(RDFormulaFieldDefinition& formula, std::wstring text, FormulaSyntax syntax)
{
    RDFormulaTextChange change(formula, formula.getText());
    formula.setText(std::move(text), syntax);
    // A text that does not compile is kept and announced all the same, so an unfinished formula
    // can be stored.
    ignoreStatus(formula.compile());

    // A main report applies these two to the records that it has; a subreport's were selected for each instance.
    const FormulaKind kind = formula.getKind();
    change.madeDataStale =
        isSubreport() && (kind == FormulaKind::groupSelection || kind == FormulaKind::viewTimeSelection);
    // The flag is set before the announcement so that whoever receives the change sees it. A group
    // selection edited in a subreport discards the saved data; the same edit in a main report
    // keeps it.
    if (change.madeDataStale)
        markDataStale();
    announceChange(ViewHint::formulaText, &change);
}

void RDReportDefinition::setCustomFunctionText(RDCustomFunctionFieldDefinition& function, std::wstring text,
                                               FormulaSyntax syntax)
{
    // Setting what is already there must not mark the function or the document as modified.
    if (text == function.getText() && syntax == function.getSyntax())
        return;
    RDCustomFunctionTextChange change(function, function.getText(), function.getSyntax());
    function.setText(std::move(text), syntax);
    ignoreStatus(function.compile());
    RDCustomFunctionInfo info = function.getInfo();
    info.isModified = true;
    function.setInfo(std::move(info));
    announceChange(ViewHint::customFunctionText, &change);
}

Status RDReportDefinition::setSqlExpressionText(RDSQLExpressionFieldDefinition& expression, std::wstring text)
{
    RDSQLExpressionTextChange change(expression, expression.getExpressionText());
    // Unlike a formula's, a failure here is returned, and then nothing is announced and the
    // document is not marked modified.
    RETURN_IF_ERROR(expression.setExpressionText(std::move(text)));
    announceChange(ViewHint::sqlExpressionText, &change);
    return Status::ok;
}

void RDReportDefinition::renameFormula(RDFieldDefinition& formula, std::wstring name)
{
    // The old name has to be captured here, because renameField overwrites it before it announces
    // the change.
    RDFormulaNameChange change(formula, formula.getStoredName());
    renameField(formula, std::move(name), ViewHint::formulaName, change);
}

void RDReportDefinition::renameParameter(RDFieldDefinition& parameter, std::wstring name)
{
    RDParameterNameChange change(parameter, parameter.getStoredName());
    renameField(parameter, std::move(name), ViewHint::parameterName, change);
}

void RDReportDefinition::renameRunningTotal(RDFieldDefinition& total, std::wstring name)
{
    // The formulas that name it let go of it while their texts are rewritten.
    const FieldUse use(&total);
    RDRunningTotalNameChange change(total, total.getStoredName());
    renameField(total, std::move(name), ViewHint::runningTotalName, change);
}

void RDReportDefinition::renameSqlExpression(RDFieldDefinition& expression, std::wstring name)
{
    RDSQLExpressionNameChange change(expression, expression.getStoredName());
    renameField(expression, std::move(name), ViewHint::sqlExpressionName, change);
}

void RDReportDefinition::renameField(RDFieldDefinition& field, std::wstring name, ViewHint hint, CSChangeData& change)
{
    // The field goes first, so that the rewritten texts compile.
    const std::wstring oldName = field.getStoredName();
    // The name is copied, not moved, since the references still need it on the next line; oldName
    // is likewise a copy, taken before the field loses it.
    field.setName(name);
    m_fieldManager->renameFieldReferences(oldName, name, field.getFieldKind());
    recompileAfterRenaming();
    announceChange(hint, &change);
}

void RDReportDefinition::renameCustomFunction(RDCustomFunctionFieldDefinition& function, std::wstring name)
{
    RDCustomFunctionNameChange change(function, function.getStoredName());
    // The order is the reverse of renameField: the manager works while the function still has its
    // old stored name. The name can be moved into the function only after that.
    m_fieldManager->renameCustomFunction(name, function);
    function.setName(std::move(name));
    recompileAfterRenaming();
    announceChange(ViewHint::customFunctionName, &change);
}

void RDReportDefinition::recompileAfterRenaming()
{
    // While the structure is changing the formulas are left uncompiled here, though the new name
    // is still announced.
    if (!m_isStructureChanging)
        ignoreStatus(compileAllFormulas()); // Only a formula that was faulty before can fail.
}

void RDReportDefinition::renameInGroups(std::wstring_view oldName, std::wstring_view newName, FieldKind kind)
{
    for (RDGroupAreaPair* group : getGroupAreaPairs())
        group->getGroupOptions().renameFieldInSpecifiedGroups(oldName, newName, kind);
    for (CrossTabRole* crossTab : gridObjects().crossTabs())
        crossTab->renameField(oldName, newName, kind);
    // OLAP grids take part only when a parameter is renamed; for other kinds of field the groups
    // and cross-tabs are the whole work.
    if (kind == FieldKind::parameter) {
        for (OlapGridRole* grid : gridObjects().olapGrids())
            grid->renameField(oldName, newName, kind);
    }
}

void RDReportDefinition::refreshEmbeddedFields()
{
    for (RDReportObject* object : collectAllObjects()) {
        // Only objects with an embedded field are laid out again; the others are left as they are.
        if (object->hasEmbeddedField())
            object->refreshTextLayout();
    }
}

void RDReportDefinition::onFieldRenamed(std::wstring_view oldName, std::wstring_view newName, FieldKind kind)
{
    renameInGroups(oldName, newName, kind);
    refreshEmbeddedFields();
}

void RDReportDefinition::onColumnRenamed(const ColumnRename& rename)
{
    for (RDGroupAreaPair* group : getGroupAreaPairs())
        group->getGroupOptions().remapFieldInSpecifiedGroups(rename);
    refreshEmbeddedFields();
}

} // namespace zentyr
