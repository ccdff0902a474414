// Fields in one list for each kind, and the ways to count, find and walk them. The lists own nothing.
//
// RDFieldManager lists all the fields of a report; the record engine derives a second registry that lists those which
// one data source needs. A lookup that finds nothing gives null.
#pragma once

#include "fields/FieldHost.h"
#include "fields/RDFieldDefinition.h"
#include "fields/SpecialVarType.h"
#include "fields/SummaryKey.h"

#include <array>
#include <functional>
#include <ranges>
#include <vector>

namespace zentyr {

class FLFormulaVariable;
class RDCustomFunctionFieldDefinition;
class RDDatabaseFieldDefinition;
class RDGroupNameFieldDefinition;
class RDPromptingVarFieldDefinition;
class RDRunningTotalFieldDefinition;
class RDSpecialVarFieldDefinition;
class RDSQLExpressionFieldDefinition;
class RDSummaryFieldDefinition;

enum class FormulaFilter { all, named, namedOrGroupName };
enum class ParameterFilter { all, used, usedOrOfDatabase };

/// Whether the report keeps its one formula of this kind in a place of its own.
constexpr bool isSpecialFormula(FormulaKind kind)
{
    return (kind >= FormulaKind::recordSelection && kind <= FormulaKind::groupSearch) ||
           kind == FormulaKind::viewTimeSelection;
}

class RDFieldManagerInterface : public CSObject
{
    DECLARE_CLASS(RDFieldManagerInterface, CSObject)

public:
    /// Added to its FormulaKind, the id of a selection or search formula of the report.
    static constexpr std::uint16_t specialFormulaBit = 0x8000;

    /// The special fields that every version has come first in their list.
    static constexpr std::size_t oldSpecialFieldCount = 18;

    RDFieldManagerInterface(const RDFieldManagerInterface&) = delete;
    RDFieldManagerInterface& operator=(const RDFieldManagerInterface&) = delete;

    FieldHost* getHost() const { return m_host; }
    RDReportDefinition* getReportDefinition() const { return m_host ? m_host->asReportDefinition() : nullptr; }
    FieldDatabase* getDatabase() const { return m_host ? m_host->getFieldDatabase() : nullptr; }

    // The lists, each in the order of creation

    /// Good until a field is added or removed; where that can happen, use forEachField.
    const std::vector<RDFieldDefinition*>& fieldsOfKind(FieldKind kind) const;

    /// The same, as pointers to the class of the kind: `for (auto* sum : manager.fields<RDSummaryFieldDefinition>())`.
    template <typename Field>
    auto fields() const
    {
        return std::views::transform(fieldsOfKind(Field::fieldKind),
                                     [](RDFieldDefinition* field) { return static_cast<Field*>(field); });
    }

    /// Null beyond the end of the list.
    template <typename Field>
    Field* fieldAt(std::size_t position) const
    {
        const auto& list = fieldsOfKind(Field::fieldKind);
        return position < list.size() ? static_cast<Field*>(list[position]) : nullptr;
    }

    /// Visits, last first, every formula, custom function or parameter, but only the used fields of any other kind.
    /// `visit` may remove any field, and ends the walk by answering false, which is then the result.
    bool forEachField(FieldKind kind, const std::function<bool(RDFieldDefinition&)>& visit) const;

    std::size_t getNumberOfFormulaFields(FormulaFilter filter = FormulaFilter::all) const;
    /// Without a filter, `id` may also be that of a special formula.
    RDFormulaFieldDefinition* getNthFormulaField(std::size_t id, FormulaFilter filter = FormulaFilter::all) const;
    std::size_t getNumberOfCustomFunctions() const { return fieldsOfKind(FieldKind::customFunction).size(); }
    RDCustomFunctionFieldDefinition* getNthCustomFunction(std::size_t position) const;
    std::size_t getNumberOfPromptingVarFields(ParameterFilter filter = ParameterFilter::all) const;
    RDPromptingVarFieldDefinition* getNthPromptingVarField(std::size_t position,
                                                           ParameterFilter filter = ParameterFilter::all) const;
    std::size_t getNumberOfSummaryFields() const { return fieldsOfKind(FieldKind::summary).size(); }
    RDSummaryFieldDefinition* getNthSummaryField(std::size_t position) const;
    std::vector<RDFieldDefinition*> getSummariesOf(const RDAreaPair& areaPair) const;
    std::size_t getNumberOfUsedGroupSummaries() const;
    std::size_t getNumberOfNonCrossTabSummaries() const;
    RDSummaryFieldDefinition* getNthNonCrossTabSummary(std::size_t position) const;
    /// -1 for a field that is not in the list.
    virtual int getDatabaseFieldIndex(const RDFieldDefinition& field) const;

    // Lookups. Names are given without their prefix, and but for a running total's are compared ignoring case.

    /// Where several formulas have the name, a named formula comes before the others.
    virtual RDFormulaFieldDefinition* findFormulaField(std::wstring_view name) const;
    RDCustomFunctionFieldDefinition* findCustomFunction(std::wstring_view name) const;
    RDPromptingVarFieldDefinition* findPromptingVarField(std::wstring_view name) const;
    RDPromptingVarFieldDefinition* findPromptingVarFieldById(std::uint16_t number) const;
    RDSQLExpressionFieldDefinition* findSQLExpressionField(std::wstring_view name) const;
    RDRunningTotalFieldDefinition* findRunningTotalField(std::wstring_view name) const;
    /// Does not ask the database.
    virtual RDDatabaseFieldDefinition* findDatabaseFieldByName(std::wstring_view qualifiedName) const;
    RDSpecialVarFieldDefinition* findSpecialVarField(SpecialVarType type) const;
    RDSummaryFieldDefinition* findSummaryField(const SummaryKey& key) const;
    RDGroupNameFieldDefinition* findGroupNameField(GroupNameKind kind, std::uint16_t groupIndex) const;

    /// Ignores case for every kind. False for the kinds that the user does not name.
    bool isFieldNameUsed(std::wstring_view name, FieldKind kind) const;

    /// Whether a named formula in use has shared variables. Appends those that `variables`, if given, lacks.
    bool collectUsedSharedVariables(std::vector<FLFormulaVariable*>* variables = nullptr) const;
    /// False when the report uses a special field that older versions lack.
    bool isOnlyOldSpecialVarsUsed() const;

protected:
    explicit RDFieldManagerInterface(FieldHost* host) : m_host(host) {}

    void setHost(FieldHost* host) { m_host = host; }
    std::vector<RDFieldDefinition*>& listOfKind(FieldKind kind) { return m_lists.at(static_cast<std::size_t>(kind)); }
    /// The list as it is now, for a walk during which fields may go.
    std::vector<FieldWatch> watchFields(FieldKind kind) const;
    RDFieldDefinition* findByStoredName(FieldKind kind, std::wstring_view name) const;

private:
    RDFormulaFieldDefinition* findSpecialFormula(FormulaKind kind) const;

    FieldHost* m_host;
    std::array<std::vector<RDFieldDefinition*>, fieldKindCount> m_lists;
};

} // namespace zentyr
