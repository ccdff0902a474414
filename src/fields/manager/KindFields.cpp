// RDFieldManager: finding and making summaries, running totals, parameters, SQL expressions, group names and special
// fields.
#include "fields/RDFieldManager.h"

#include "fields/FieldMessages.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

using enum SpecialVarType;

/// A special field's position here is its index in files.
constexpr SpecialVarType specialFieldOrder[] = {
    printDate,      printTime,   modificationDate, modificationTime,     dataDate,
    dataTime,       reportTitle, reportComments,   recordSelection,      groupSelection,
    filename,       fileAuthor,  fileCreationDate, recordNumber,         groupNumber,
    totalPageCount, pageNofM,    pageNumber,       horizontalPageNumber,
};

/// The field at that position among those that match, or null.
template <typename Field, typename Predicate>
Field* nthMatching(const RDFieldManagerInterface& manager, std::size_t position, Predicate matches)
{
    for (Field* field : manager.fields<Field>()) {
        if (matches(field) && position-- == 0)
            return field;
    }
    return nullptr;
}

template <typename Field, typename Predicate>
Field* firstMatching(const RDFieldManagerInterface& manager, Predicate matches)
{
    return nthMatching<Field>(manager, 0, matches);
}

auto passing(ParameterFilter filter)
{
    return [filter](const RDPromptingVarFieldDefinition* parameter) {
        return filter == ParameterFilter::all || parameter->isUsed() ||
               (filter == ParameterFilter::usedOrOfDatabase && parameter->isDatabaseParameter());
    };
}

bool isOutsideCrossTabs(const RDSummaryFieldDefinition* summary)
{
    return !summary->getCrossTab();
}

/// A total takes its type from its field before it joins the report.
template <typename Total>
Status adoptTotal(RDFieldManager& manager, std::unique_ptr<Total> total, Status failure, Total*& field)
{
    if (const Status status = total->refresh(); failed(status))
        return reportError(failure, status);
    field = &manager.adoptField(std::move(total));
    return Status::ok;
}

} // namespace

// Parameters

std::size_t RDFieldManagerInterface::getNumberOfPromptingVarFields(ParameterFilter filter) const
{
    return std::ranges::count_if(fields<RDPromptingVarFieldDefinition>(), passing(filter));
}

RDPromptingVarFieldDefinition* RDFieldManagerInterface::getNthPromptingVarField(std::size_t position,
                                                                                ParameterFilter filter) const
{
    return nthMatching<RDPromptingVarFieldDefinition>(*this, position, passing(filter));
}

RDPromptingVarFieldDefinition* RDFieldManagerInterface::findPromptingVarField(std::wstring_view name) const
{
    return static_cast<RDPromptingVarFieldDefinition*>(findByStoredName(FieldKind::parameter, name));
}

RDPromptingVarFieldDefinition* RDFieldManagerInterface::findPromptingVarFieldById(std::uint16_t number) const
{
    return firstMatching<RDPromptingVarFieldDefinition>(
        *this, [number](const auto* parameter) { return parameter->getNumber() == number; });
}

Status RDFieldManager::addPromptingVarField(std::wstring_view name, const ParameterOptions& options,
                                            RDPromptingVarFieldDefinition*& field)
{
    field = findPromptingVarField(name);
    if (field)
        return field->setOptions(options);
    field = &adoptField(std::make_unique<RDPromptingVarFieldDefinition>(this, std::wstring(name), options));
    return Status::ok;
}

// Summaries and running totals

RDSummaryFieldDefinition* RDFieldManagerInterface::getNthSummaryField(std::size_t position) const
{
    return fieldAt<RDSummaryFieldDefinition>(position);
}

std::vector<RDFieldDefinition*> RDFieldManagerInterface::getSummariesOf(const RDAreaPair& areaPair) const
{
    std::vector<RDFieldDefinition*> summaries;
    for (RDSummaryFieldDefinition* summary : fields<RDSummaryFieldDefinition>()) {
        if (summary->getAreaPair() == &areaPair)
            summaries.push_back(summary);
    }
    return summaries;
}

std::size_t RDFieldManagerInterface::getNumberOfUsedGroupSummaries() const
{
    return std::ranges::count_if(fields<RDSummaryFieldDefinition>(), [](const auto* summary) {
        return summary->isUsed() && summary->getAreaPair() && summary->isGroupSummary();
    });
}

std::size_t RDFieldManagerInterface::getNumberOfNonCrossTabSummaries() const
{
    return std::ranges::count_if(fields<RDSummaryFieldDefinition>(), isOutsideCrossTabs);
}

RDSummaryFieldDefinition* RDFieldManagerInterface::getNthNonCrossTabSummary(std::size_t position) const
{
    return nthMatching<RDSummaryFieldDefinition>(*this, position, isOutsideCrossTabs);
}

RDSummaryFieldDefinition* RDFieldManagerInterface::findSummaryField(const SummaryKey& key) const
{
    return firstMatching<RDSummaryFieldDefinition>(
        *this, [&key](const auto* summary) { return key.matches(summary->getKey()); });
}

Status RDFieldManager::getSummaryField(const SummaryKey& key, RDSummaryFieldDefinition*& field)
{
    field = findSummaryField(key);
    if (field)
        return Status::ok;
    return adoptTotal(*this, std::make_unique<RDSummaryFieldDefinition>(this, key), FieldError::makingSummary, field);
}

Status RDFieldManager::getSummaryFieldLike(const RDSummaryFieldDefinition& summary, RDFieldDefinition* summarizedField,
                                           RDSummaryFieldDefinition*& field)
{
    SummaryKey key = summary.getKey();
    if (summarizedField)
        key.field = summarizedField;
    return getSummaryField(key, field);
}

Status RDFieldManager::getSummaryFieldForPair(const RDSummaryFieldDefinition& summary, RDAreaPair& areaPair,
                                              RDSummaryFieldDefinition*& field)
{
    SummaryKey key = summary.getKey();
    key.areaPair = &areaPair;
    key.crossTab = nullptr;
    key.crossTabPercentage = CrossTabPercentage::none;
    return getSummaryField(key, field);
}

RDRunningTotalFieldDefinition* RDFieldManagerInterface::findRunningTotalField(std::wstring_view name) const
{
    return static_cast<RDRunningTotalFieldDefinition*>(findByStoredName(FieldKind::runningTotal, name));
}

Status RDFieldManager::addRunningTotalField(std::wstring_view name, const SummaryKey& total,
                                            RDRunningTotalCondition* reset, RDRunningTotalCondition* evaluate,
                                            RDRunningTotalFieldDefinition*& field)
{
    field = findRunningTotalField(name);
    if (field)
        return Status::ok;
    auto made = std::make_unique<RDRunningTotalFieldDefinition>(this, std::wstring(name), total, reset, evaluate);
    return adoptTotal(*this, std::move(made), FieldError::makingRunningTotal, field);
}

// SQL expressions and group names

RDSQLExpressionFieldDefinition* RDFieldManagerInterface::findSQLExpressionField(std::wstring_view name) const
{
    return static_cast<RDSQLExpressionFieldDefinition*>(findByStoredName(FieldKind::sqlExpression, name));
}

RDSQLExpressionFieldDefinition& RDFieldManager::addSQLExpressionField(std::wstring_view name)
{
    if (RDSQLExpressionFieldDefinition* existing = findSQLExpressionField(name))
        return *existing;
    return adoptField(std::make_unique<RDSQLExpressionFieldDefinition>(this, std::wstring(name)));
}

RDGroupNameFieldDefinition* RDFieldManagerInterface::findGroupNameField(GroupNameKind kind,
                                                                        std::uint16_t groupIndex) const
{
    const auto matches = [=](const RDGroupNameFieldDefinition* name) {
        return name->getGroupKind() == kind && name->getGroupIndex() == groupIndex;
    };
    // The group's own field comes before one that a deleted group left under the same index.
    if (RDGroupNameFieldDefinition* own = firstMatching<RDGroupNameFieldDefinition>(
            *this, [&](const auto* name) { return matches(name) && name->isNamingItsGroup(); }))
        return own;
    return firstMatching<RDGroupNameFieldDefinition>(*this, matches);
}

RDGroupNameFieldDefinition& RDFieldManager::getGroupNameField(GroupNameKind kind, std::uint16_t groupIndex)
{
    if (RDGroupNameFieldDefinition* existing = findGroupNameField(kind, groupIndex))
        return *existing;
    return adoptField(std::make_unique<RDGroupNameFieldDefinition>(this, kind, groupIndex));
}

// Special fields

RDSpecialVarFieldDefinition* RDFieldManagerInterface::findSpecialVarField(SpecialVarType type) const
{
    return firstMatching<RDSpecialVarFieldDefinition>(*this,
                                                      [type](const auto* field) { return field->getType() == type; });
}

Status RDFieldManager::getSpecialVarField(SpecialVarType type, RDSpecialVarFieldDefinition*& field)
{
    field = findSpecialVarField(type);
    if (field)
        return Status::ok;
    if (std::ranges::count(specialFieldOrder, type) == 0)
        return reportError(FieldError::makingSpecialField, Status::notSupported);
    field = &adoptField(std::make_unique<RDSpecialVarFieldDefinition>(this, type));
    return Status::ok;
}

Status RDFieldManager::createSpecialVarFields()
{
    RDSpecialVarFieldDefinition* field = nullptr;
    for (const SpecialVarType type : specialFieldOrder)
        RETURN_IF_ERROR(getSpecialVarField(type, field));
    return Status::ok;
}

/// Only their types are taken from the file, for the order: the rest is this version's.
Status RDFieldManager::readSpecialFields(CSRecordStream& stream, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        RDSpecialVarFieldDefinition stored;
        PendingFieldRefs none;
        RDSpecialVarFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(stored.readRecords(stream, none));
        RETURN_IF_ERROR(getSpecialVarField(stored.getType(), field));
    }
    return createSpecialVarFields();
}

// Passes over the lists

Status RDFieldManager::resolveAfterLoading()
{
    for (const FieldWatch& field : watchFields(FieldKind::summary)) {
        if (auto* summary = objectCast<RDSummaryFieldDefinition>(field.get()))
            RETURN_IF_ERROR(summary->resolvePlacement());
    }
    for (const FieldWatch& field : watchFields(FieldKind::runningTotal)) {
        if (auto* total = objectCast<RDRunningTotalFieldDefinition>(field.get()))
            total->finishLoading();
    }
    return Status::ok;
}

void RDFieldManager::purgeUnusedFields()
{
    const auto forEachUnwanted = [this]<typename Field>(auto (*purge)(RDFieldManager&, Field&)->void) {
        const std::vector<FieldWatch> watches = watchFields(Field::fieldKind);
        for (const FieldWatch& field : std::views::reverse(watches)) {
            if (field && !field->isUsedOrHeld())
                purge(*this, static_cast<Field&>(*field.get()));
        }
    };

    forEachUnwanted(+[](RDFieldManager& manager, RDSummaryFieldDefinition& summary) {
        const SummaryKey key = summary.getKey();
        if (!key.field || (!key.areaPair && !key.crossTab))
            manager.removeField(summary);
    });
    forEachUnwanted(
        +[](RDFieldManager&, RDSQLExpressionFieldDefinition& expression) { expression.releaseReferencedFields(); });
    forEachUnwanted(+[](RDFieldManager& manager, RDFormulaFieldDefinition& formula) {
        if (formula.getKind() == FormulaKind::formatting && !manager.isInStructureChange())
            manager.removeField(formula);
    });
}

} // namespace zentyr
