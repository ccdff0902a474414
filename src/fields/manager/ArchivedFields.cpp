// RDFieldManager: reading what each kind's `store` writes, for the clipboard and for undoing.
#include "fields/RDFieldManager.h"

#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "fields/kinds/RDOlapGridSummaryFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "framework/Handles.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

/// A total holds its fields whole, and those may be totals.
constexpr unsigned maxFieldNesting = 32;

Status loadDatabaseField(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field)
{
    std::wstring table;
    std::wstring name;
    RDDatabaseFieldDefinition* column = nullptr;
    RETURN_IF_ERROR(archive.read(table, name));
    RETURN_IF_ERROR(manager.getDatabaseField(name, table, column));
    field = column;
    return Status::ok;
}

/// What summaries and running totals have in common.
Status loadTotal(CSArchive& archive, RDFieldManager& manager, const RDSection* section, SummaryKey& key)
{
    bool hasSecondField = false;
    RETURN_IF_ERROR(archive.read(asShort(key.operation)));
    RETURN_IF_ERROR(manager.readFieldDefinition(archive, key.field, section));
    RETURN_IF_ERROR(archive.read(asWord(hasSecondField)));
    if (hasSecondField)
        RETURN_IF_ERROR(manager.readFieldDefinition(archive, key.secondField));
    return archive.read(key.parameter, asShort(key.hierarchicalType), asWord(key.isPercentage));
}

Status loadSummary(CSArchive& archive, RDFieldManager& manager, const RDSection* section, RDFieldDefinition*& field)
{
    const SummaryScope scope =
        section && manager.getHost() ? manager.getHost()->getSummaryScopeOf(*section) : SummaryScope{};
    SummaryKey key{.areaPair = scope.areaPair};
    RETURN_IF_ERROR(loadTotal(archive, manager, section, key));
    if (key.isPercentage) {
        // A percentage is of a group further out than the one that the summary arrives in.
        RETURN_IF_ERROR(archive.read(key.percentageLevel));
        const int level = std::min<int>(key.percentageLevel, scope.groupNumber - 1);
        key.percentageLevel = static_cast<std::int16_t>(std::max(level, 0));
    }
    RETURN_IF_ERROR(archive.read(unused<std::uint16_t>())); // whether it was a grand total

    RDSummaryFieldDefinition* summary = nullptr;
    RETURN_IF_ERROR(manager.getSummaryField(key, summary));
    field = summary;
    return Status::ok;
}

Status loadRunningTotal(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field)
{
    SummaryKey key;
    std::wstring name;
    RefPtr<RDRunningTotalCondition> reset;
    RefPtr<RDRunningTotalCondition> evaluate;
    RETURN_IF_ERROR(loadTotal(archive, manager, nullptr, key));
    RETURN_IF_ERROR(archive.read(name));
    RETURN_IF_ERROR(RDRunningTotalCondition::load(archive, manager, reset));
    RETURN_IF_ERROR(RDRunningTotalCondition::load(archive, manager, evaluate));
    key.hierarchicalType = HierarchicalSummaryType::none;

    RDRunningTotalFieldDefinition* total = nullptr;
    RETURN_IF_ERROR(manager.addRunningTotalField(name, key, reset.get(), evaluate.get(), total));
    field = total;
    return Status::ok;
}

Status loadSpecialField(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field)
{
    SpecialVarType type{};
    RDSpecialVarFieldDefinition* special = nullptr;
    RETURN_IF_ERROR(archive.read(asShort(type)));
    RETURN_IF_ERROR(manager.getSpecialVarField(type, special));
    field = special;
    return Status::ok;
}

Status loadGroupName(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field)
{
    GroupNameKind kind{};
    std::uint16_t index = 0;
    RETURN_IF_ERROR(archive.read(asShort(kind), index));

    // The report that it arrives in may have fewer groups. A cross-tab's index is no position among those.
    if (kind != GroupNameKind::columnGroup && kind != GroupNameKind::rowGroup && manager.getHost()) {
        std::uint16_t lastIndex = 0;
        for (const SummaryScope& scope : manager.getHost()->getSummaryScopes()) {
            if (scope.groupNumber > 0 && scope.groupNumber != SummaryScope{}.groupNumber)
                lastIndex = std::max<std::uint16_t>(lastIndex, scope.groupNumber - 1);
        }
        index = std::min(index, lastIndex);
    }
    field = &manager.getGroupNameField(kind, index);
    return Status::ok;
}

Status loadSQLExpression(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field)
{
    std::wstring name;
    std::wstring text;
    RETURN_IF_ERROR(archive.read(name, text));
    RETURN_IF_ERROR(RDSQLExpressionFieldDefinition::checkText(text));

    RDSQLExpressionFieldDefinition* expression = manager.findSQLExpressionField(name);
    if (!expression) {
        expression = &manager.addSQLExpressionField(name);
        RETURN_IF_ERROR(expression->setExpressionText(std::move(text)));
    }
    field = expression;
    return Status::ok;
}

} // namespace

Status RDFieldManager::readFieldDefinition(CSArchive& archive, RDFieldDefinition*& field, const RDSection* section)
{
    FieldKind kind{};
    field = nullptr;
    RETURN_IF_ERROR(archive.read(asShort(kind)));
    if (m_archiveDepth >= maxFieldNesting)
        return reportError(StreamError::invalidData);
    ++m_archiveDepth;
    const ScopeExit leave([this] { --m_archiveDepth; });

    switch (kind) {
    case FieldKind::database: return loadDatabaseField(archive, *this, field);
    case FieldKind::formula: return RDFormulaFieldDefinition::load(archive, *this, field);
    case FieldKind::summary: return loadSummary(archive, *this, section, field);
    case FieldKind::specialVar: return loadSpecialField(archive, *this, field);
    case FieldKind::groupName: return loadGroupName(archive, *this, field);
    case FieldKind::parameter: return RDPromptingVarFieldDefinition::load(archive, *this, field);
    case FieldKind::runningTotal: return loadRunningTotal(archive, *this, field);
    case FieldKind::sqlExpression: return loadSQLExpression(archive, *this, field);
    case FieldKind::olapDimension: return RDOlapDimensionFieldDefinition::load(archive, *this, field);
    case FieldKind::olapGeneration: return RDOlapGenerationFieldDefinition::load(archive, *this, field);
    case FieldKind::olapGridSummary: field = &getOlapGridSummaryField(); return Status::ok;
    case FieldKind::customFunction: return Status::notSupported;
    default: return Status::notImplemented;
    }
}

} // namespace zentyr
