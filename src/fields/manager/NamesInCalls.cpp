// RDFieldManager: renaming what formulas name outside braces, which takes the parser to find.
#include "fields/RDFieldManager.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "formula/text/FLFormulaRenamer.h"
#include "model/alerts/RDReportAlert.h"

namespace zentyr {
namespace {

// withCurrentField narrows a walk to formulas whose getCurrentField() is not null;
// renameQuotedName is the caller that asks for it.
enum class Formulas { all, withCurrentField };

// The kind must be formula or customFunction, because each field is cast to
// RDFormulaFieldDefinitionBase without a check.
void addFormulas(FLFormulaRenamer& renamer, const RDFieldManager& manager, FieldKind kind,
                 Formulas which = Formulas::all)
{
    manager.forEachField(kind, [&](RDFieldDefinition& field) {
        auto& formula = static_cast<RDFormulaFieldDefinitionBase&>(field);
        if (which == Formulas::all || formula.getCurrentField())
            renamer.addFormula(formula);
        return true;
    });
}

} // namespace

void RDFieldManager::renameCustomFunction(std::wstring_view newName, RDCustomFunctionFieldDefinition& function)
{
    FLFormulaInterface* host = getFormulaInterface();
    // Call this before the function takes its new name: once getStoredName() equals newName, the
    // method returns and no formula is touched.
    if (!host || function.getStoredName() == newName)
        return;

    FLCustomFunctionRenamer renamer(*host, function, std::wstring(newName));
    addFormulas(renamer, *this, FieldKind::customFunction);
    // Formulas and custom functions can both call the function, so both kinds go into one renamer
    // before renameAll() runs.
    addFormulas(renamer, *this, FieldKind::formula);
    renamer.renameAll();
}

void RDFieldManager::renameAlertReferences(std::wstring_view newName, RDReportAlert& alert)
{
    FLFormulaInterface* host = getFormulaInterface();
    if (!host || alert.getName() == newName)
        return;

    // The renamer gets the old name from the alert itself, so the alert must still bear it here.
    FLAlertRenamer renamer(*host, alert, alert.getName(), std::wstring(newName));
    addFormulas(renamer, *this, FieldKind::formula);
    renamer.renameAll();
}

void RDFieldManager::renameQuotedName(std::wstring_view newName, std::wstring_view oldName)
{
    FLFormulaInterface* host = getFormulaInterface();
    if (!host || oldName == newName)
        return;

    FLGridValueRenamer renamer(*host, std::wstring(oldName), std::wstring(newName));
    // Grid values matter just to formulas with a current field; the others stay out of the
    // renamer.
    addFormulas(renamer, *this, FieldKind::formula, Formulas::withCurrentField);
    renamer.renameAll();
}

} // namespace zentyr
