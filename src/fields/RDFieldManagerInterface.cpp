/*
 * Answers counts, lookups and walks over the field lists, which it reads through fieldsOfKind. The
 * typed views cast each entry to the class of its kind without a check, so a list must hold
 * objects of that class only. Special formulas have two sources: the host is asked first, and the
 * formula list is searched when it has none. Nothing here changes a list; forEachField alone is
 * made for a list that changes under it, and walks a snapshot of watches instead of the list.
 */
#include "fields/RDFieldManagerInterface.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "support/collections/Collections.h"

namespace zentyr {
namespace {

// A named formula passes all three filters. The two narrow ones differ only for group name
// formulas, which pass `namedOrGroupName` but not `named`.
bool passes(FormulaFilter filter, const RDFormulaFieldDefinition& formula)
{
    return filter == FormulaFilter::all || formula.getKind() == FormulaKind::named ||
           (filter == FormulaFilter::namedOrGroupName && formula.getKind() == FormulaKind::groupName);
}

/// The user makes fields of these kinds for their own sake, so they count even when nothing uses them.
bool isVisitedWhenUnused(FieldKind kind)
{
    return kind == FieldKind::formula || kind == FieldKind::customFunction || kind == FieldKind::parameter;
}

} // namespace

const std::vector<RDFieldDefinition*>& RDFieldManagerInterface::fieldsOfKind(FieldKind kind) const
{
    // Shared and static, so that the reference handed out for an unknown kind stays valid after
    // the return.
    static const std::vector<RDFieldDefinition*> none;
    return isKnownKind(kind) ? m_lists[static_cast<std::size_t>(kind)] : none;
}

std::vector<FieldWatch> RDFieldManagerInterface::watchFields(FieldKind kind) const
{
    const std::vector<RDFieldDefinition*>& list = fieldsOfKind(kind);
    return std::vector<FieldWatch>(list.begin(), list.end());
}

bool RDFieldManagerInterface::forEachField(FieldKind kind, const std::function<bool(RDFieldDefinition&)>& visit) const
{
    // Taken before the first visit, so a field that `visit` adds is not reached in this walk.
    const std::vector<FieldWatch> watches = watchFields(kind);
    for (const FieldWatch& field : std::views::reverse(watches)) {
        // The watch is tested first because an earlier visit may have destroyed the field. Use is
        // asked just before the visit too, so a field that lost its last use during the walk is
        // passed over.
        if (field && (field->isUsed() || isVisitedWhenUnused(kind)) && !visit(*field.get()))
            return false;
    }
    return true;
}

// Formulas and custom functions

std::size_t RDFieldManagerInterface::getNumberOfFormulaFields(FormulaFilter filter) const
{
    return std::ranges::count_if(fields<RDFormulaFieldDefinition>(),
                                 [filter](const auto* formula) { return passes(filter, *formula); });
}

RDFormulaFieldDefinition* RDFieldManagerInterface::getNthFormulaField(std::size_t id, FormulaFilter filter) const
{
    if (filter == FormulaFilter::all) {
        // Ids from 0x8000 up to noFieldIndex carry a FormulaKind: 0x8002 asks for the kind with
        // value 2. The cast may give a kind that is not special, which findSpecialFormula turns
        // into null.
        if (id >= specialFormulaBit)
            return id < noFieldIndex ? findSpecialFormula(static_cast<FormulaKind>(id - specialFormulaBit)) : nullptr;
        // The generated formulas stand last, and a file names none of them.
        RDFormulaFieldDefinition* formula = fieldAt<RDFormulaFieldDefinition>(id);
        // getNumberOfFormulaFields() without a filter counts the generated formulas as well, so a
        // loop up to that count must expect null at its end.
        return formula && !formula->isGenerated() ? formula : nullptr;
    }
    for (RDFormulaFieldDefinition* formula : fields<RDFormulaFieldDefinition>()) {
        // Only formulas that pass count down `id`. With `named`, id 1 and the kinds named, order,
        // named, the first lowers id to 0, the second is skipped and the third is returned.
        if (passes(filter, *formula) && id-- == 0)
            return formula;
    }
    return nullptr;
}

RDFormulaFieldDefinition* RDFieldManagerInterface::findSpecialFormula(FormulaKind kind) const
{
    if (!isSpecialFormula(kind))
        return nullptr;
    // Asked first because a report keeps these formulas outside the list; a host that gives null
    // leads on to the search of the list.
    if (RDFormulaFieldDefinition* formula = m_host ? m_host->getSpecialFormula(kind) : nullptr)
        return formula;

    // A report that is being read has yet to take up its formulas.
    for (RDFormulaFieldDefinition* formula : fields<RDFormulaFieldDefinition>()) {
        if (formula->getKind() == kind)
            return formula;
    }
    return nullptr;
}

RDFormulaFieldDefinition* RDFieldManagerInterface::findFormulaField(std::wstring_view name) const
{
    RDFormulaFieldDefinition* ofOtherKind = nullptr;
    for (RDFormulaFieldDefinition* formula : fields<RDFormulaFieldDefinition>()) {
        if (!equalsNoCase(formula->getStoredName(), name))
            continue;
        if (formula->getKind() == FormulaKind::named)
            return formula;
        // Keeps the first match of another kind, while the search goes on for a named formula that
        // would take precedence.
        if (!ofOtherKind)
            ofOtherKind = formula;
    }
    return ofOtherKind;
}

RDCustomFunctionFieldDefinition* RDFieldManagerInterface::getNthCustomFunction(std::size_t position) const
{
    return fieldAt<RDCustomFunctionFieldDefinition>(position);
}

RDCustomFunctionFieldDefinition* RDFieldManagerInterface::findCustomFunction(std::wstring_view name) const
{
    return static_cast<RDCustomFunctionFieldDefinition*>(findByStoredName(FieldKind::customFunction, name));
}

bool RDFieldManagerInterface::collectUsedSharedVariables(std::vector<FLFormulaVariable*>* variables) const
{
    bool isFound = false;
    for (const RDFormulaFieldDefinition* formula : fields<RDFormulaFieldDefinition>()) {
        // A formula out of use holds no variables, so this test leaves out unused formulas as
        // well.
        if (formula->getKind() != FormulaKind::named || !formula->usesSharedVariables())
            continue;
        if (!variables)
            return true;
        formula->collectSharedVariables(*variables);
        // Set even when `variables` already held all that this formula uses: the result tells of
        // use, not of additions.
        isFound = true;
    }
    return isFound;
}

// Database fields

int RDFieldManagerInterface::getDatabaseFieldIndex(const RDFieldDefinition& field) const
{
    return indexOfObject(fieldsOfKind(FieldKind::database), &field);
}

RDDatabaseFieldDefinition* RDFieldManagerInterface::findDatabaseFieldByName(std::wstring_view qualifiedName) const
{
    for (RDDatabaseFieldDefinition* field : fields<RDDatabaseFieldDefinition>()) {
        if (equalsNoCase(field->getName(), qualifiedName))
            return field;
    }
    return nullptr;
}

// Any kind

RDFieldDefinition* RDFieldManagerInterface::findByStoredName(FieldKind kind, std::wstring_view name) const
{
    // Without this test an empty name would match the first parameter that has no name.
    if (kind == FieldKind::parameter && name.empty())
        return nullptr;
    for (RDFieldDefinition* field : fieldsOfKind(kind)) {
        const std::wstring& storedName = field->getStoredName();
        if (kind == FieldKind::runningTotal ? storedName == name : equalsNoCase(storedName, name))
            return field;
    }
    return nullptr;
}

bool RDFieldManagerInterface::isFieldNameUsed(std::wstring_view name, FieldKind kind) const
{
    // Whether the user names a kind is judged by its prefix; custom functions are let through
    // whatever theirs is.
    if (namePrefix(kind).empty() && kind != FieldKind::customFunction)
        return false;
    return std::ranges::any_of(fieldsOfKind(kind),
                               [name](const auto* field) { return equalsNoCase(field->getStoredName(), name); });
}

bool RDFieldManagerInterface::isOnlyOldSpecialVarsUsed() const
{
    // Relies on the order of the list: a newer special field placed among the first 18 would go
    // unnoticed. A list of 18 or fewer leaves nothing to test, and the answer is true.
    return std::ranges::none_of(fieldsOfKind(FieldKind::specialVar) | std::views::drop(oldSpecialFieldCount),
                                &RDFieldDefinition::isUsed);
}

} // namespace zentyr
