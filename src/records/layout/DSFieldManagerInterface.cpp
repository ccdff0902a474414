/*
 * Keeps a subset of another field manager's fields, filed by kind, for the records of one slice of
 * a report. addField checks that a field is used and new, picks its list and can go on to the
 * fields it is computed from; removeField undoes this. A set of registered fields stands beside
 * the lists, because some registered fields belong in no list. Once the fields are in, the lists
 * are completed with special fields and parameters, thinned of charted summaries and put in the
 * source's order. Extra summaries live apart, outlast clear and are numbered after the listed
 * summaries.
 */
#include "records/layout/DSFieldManagerInterface.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportObject.h"

#include <algorithm>
#include <unordered_map>

namespace zentyr {

namespace {

/// The formulas that take part in records: plain ones, orders, formatting, running-total conditions, group names.
bool isRecordFormula(FormulaKind kind, bool removing)
{
    // Adding passes false for `removing`, so an alert's condition or message gets no entry itself,
    // and addField goes on only to the fields that it names.
    switch (kind) {
    case FormulaKind::named:
    case FormulaKind::order:
    case FormulaKind::formatting:
    case FormulaKind::runningTotalCondition:
    case FormulaKind::groupName: return true;
    case FormulaKind::alertCondition:
    case FormulaKind::alertMessage: return removing;
    default: return false;
    }
}

bool isValueGridSummary(const RDFieldDefinition& field)
{
    // The cast relies on the caller having checked isSummaryField first, as both callers do.
    return static_cast<const RDSummaryFieldDefinition&>(field).getPlacement() == SummaryPlacement::valueGrid;
}

/// The fields that the field is computed from, at any depth.
template <typename Visit>
void forEachReferencedField(RDFieldDefinition& field, const Visit& visit)
{
    FieldCollector collector;
    collector.add(&field);
    for (RDFieldDefinition* referenced : collector.fields()) {
        // The starting field is skipped, so a visitor that adds or removes fields does not meet
        // the one it came from.
        if (referenced != &field)
            visit(*referenced);
    }
}

} // namespace

DSFieldManagerInterface::DSFieldManagerInterface(RDFieldManager& source)
    : RDFieldManagerInterface(source.getHost()), m_source(source)
{}

DSFieldManagerInterface::~DSFieldManagerInterface()
{
    // Gives the uses back while the set and the lists are still intact, rather than during the
    // destruction of the members.
    releaseExtraSummaries();
}

int DSFieldManagerInterface::getDatabaseFieldIndex(const RDFieldDefinition& field) const
{
    // The index is the source's own; it does not tell where the field stands in this registry's
    // list.
    return m_source.getDatabaseFieldIndex(field);
}

RDFieldDefinition* DSFieldManagerInterface::getNthSourceDatabaseField(std::size_t position) const
{
    const auto& list = m_source.fieldsOfKind(FieldKind::database);
    return position < list.size() ? list[position] : nullptr;
}

RDFieldDefinition* DSFieldManagerInterface::getNthSourceMemoOrBlobField(std::size_t position) const
{
    for (RDFieldDefinition* field : m_source.fieldsOfKind(FieldKind::database)) {
        // The countdown comes last in the condition, so only matching fields use it up. With
        // position 1, the first match compares 1 with 0 and leaves 0, and the second match is
        // returned.
        if ((field->isMemoType() || field->isBlobType()) && field->isUsedOrHeld() && position-- == 0)
            return field;
    }
    return nullptr;
}

// `registers` and the result answer two questions. A special field gives true with
// FieldKind::none: it is registered but gets no list entry here. A value grid summary gives false
// with FieldKind::none and is left out altogether.
FieldKind DSFieldManagerInterface::listFor(const RDFieldDefinition& field, bool& registers)
{
    registers = true;
    if (field.isFormulaField()) {
        registers = isRecordFormula(static_cast<const RDFormulaFieldDefinition&>(field).getKind(), false);
        return registers ? FieldKind::formula : FieldKind::none;
    }
    if (field.isSummaryField()) {
        registers = !isValueGridSummary(field);
        return registers ? FieldKind::summary : FieldKind::none;
    }
    switch (field.getFieldKind()) {
    case FieldKind::database:
    case FieldKind::groupName:
    case FieldKind::runningTotal:
    case FieldKind::customFunction:
    case FieldKind::sqlExpression: return field.getFieldKind();
    // Special fields and parameters come in whole with copySpecialAndParameterFields.
    default: return FieldKind::none;
    }
}

void DSFieldManagerInterface::file(RDFieldDefinition& field, FieldKind list)
{
    m_registered.insert(&field);
    if (list != FieldKind::none)
        listOfKind(list).push_back(&field);
}

void DSFieldManagerInterface::unfile(RDFieldDefinition& field, FieldKind list)
{
    // The set and the list must change together. Either step does nothing when the field is not
    // there.
    m_registered.erase(&field);
    if (list != FieldKind::none)
        std::erase(listOfKind(list), &field);
}

void DSFieldManagerInterface::addField(RDFieldDefinition* field, bool recurse, bool detail)
{
    // A field that is already registered ends the call here, even with `recurse`, so what it names
    // is not walked a second time.
    if (!field || !field->isUsed() || m_registered.contains(field))
        return;
    bool registers = false;
    const FieldKind list = listFor(*field, registers);
    // A selection formula takes no place in the records, but what it names does.
    if (registers)
        file(*field, list);
    else if (!field->isFormulaField())
        return;
    if (recurse)
        forEachReferencedField(*field, [&](RDFieldDefinition& referenced) { addField(&referenced, false, detail); });
}

void DSFieldManagerInterface::removeField(RDFieldDefinition* field, bool recurse, bool detail)
{
    if (!field || !field->isUsed() || !m_registered.contains(field))
        return;
    // The field's own kind is used instead of listFor, which gives no list for special fields and
    // parameters although copySpecialAndParameterFields lists them.
    FieldKind list = field->getFieldKind();
    if (field->isFormulaField()) {
        if (!isRecordFormula(static_cast<RDFormulaFieldDefinition&>(*field).getKind(), true))
            return;
    } else if (field->isSummaryField()) {
        if (isValueGridSummary(*field))
            return;
    } else if (field->isOlapDimensionField() || field->isOlapGenerationField() || field->isOlapGridSummaryField()) {
        list = FieldKind::none;
    }
    unfile(*field, list);
    // No count is kept of how many fields name a reference, so with `recurse` a reference goes
    // even if another registered field names it too.
    if (recurse)
        forEachReferencedField(*field, [&](RDFieldDefinition& referenced) { removeField(&referenced, false, detail); });
}

bool DSFieldManagerInterface::hasDatabaseField(const RDFieldDefinition& field) const
{
    const auto& list = fieldsOfKind(FieldKind::database);
    return std::ranges::find(list, &field) != list.end();
}

bool DSFieldManagerInterface::hasSQLExpressionField(const RDFieldDefinition& field) const
{
    const auto& list = fieldsOfKind(FieldKind::sqlExpression);
    return std::ranges::find(list, &field) != list.end();
}

void DSFieldManagerInterface::copySpecialAndParameterFields()
{
    // These entries are appended without a look at what is listed and without registering them, so
    // isRegistered does not know a field from this step alone. The lists should be empty
    // beforehand, as they are after clear.
    for (RDFieldDefinition* special : m_source.fieldsOfKind(FieldKind::specialVar))
        listOfKind(FieldKind::specialVar).push_back(special);
    for (std::size_t i = 0; i < m_source.getNumberOfPromptingVarFields(); ++i)
        listOfKind(FieldKind::parameter).push_back(m_source.getNthPromptingVarField(i));
}

void DSFieldManagerInterface::reorderLikeSource()
{
    for (std::size_t kind = 0; kind < fieldKindCount; ++kind) {
        auto& list = listOfKind(static_cast<FieldKind>(kind));
        if (list.empty())
            continue;
        // The membership is saved first, then the list is rebuilt by walking the source. A list of
        // C, A against a source of A, B, C becomes A, C. The set of registered fields is not
        // touched.
        const std::unordered_set<RDFieldDefinition*> present(list.begin(), list.end());
        list.clear();
        for (RDFieldDefinition* field : m_source.fieldsOfKind(static_cast<FieldKind>(kind))) {
            if (present.contains(field))
                list.push_back(field);
        }
    }
}

void DSFieldManagerInterface::removeFieldsOfGridsAndCharts()
{
    const RDReportDefinition* report = getReportDefinition();
    if (!report || report->gridObjects().hasCrossTabs())
        return;
    // The fields that only what charts show needs; the charts compute from the groups' totals.
    std::vector<RDFieldDefinition*> collected;
    for (RDReportObject* chart : report->gridObjects().charts()) {
        if (auto* analysis = dynamic_cast<AnalysisRole*>(chart)) {
            for (RDFieldDefinition* field : analysis->getChartedSummaries())
                collected.push_back(field);
        }
    }
    // Without `recurse` only the charted summaries go, and the fields they are computed from stay.
    // A summary that two charts show is met twice, and the second call finds it unregistered and
    // returns.
    for (RDFieldDefinition* field : collected)
        removeField(field, false, false);
}

void DSFieldManagerInterface::clear()
{
    m_registered.clear();
    // The extra summaries are not among these lists and stay until releaseExtraSummaries or the
    // destructor.
    for (std::size_t kind = 0; kind < fieldKindCount; ++kind)
        listOfKind(static_cast<FieldKind>(kind)).clear();
}

void DSFieldManagerInterface::addExtraSummary(RDSummaryFieldDefinition& summary)
{
    m_extraSummaries.emplace_back(&summary);
}

void DSFieldManagerInterface::releaseExtraSummaries()
{
    // A summary may go with its last use, so the list is emptied first.
    const std::vector<FieldUse> uses = std::exchange(m_extraSummaries, {});
}

std::vector<RDSummaryFieldDefinition*> DSFieldManagerInterface::extraSummaries() const
{
    std::vector<RDSummaryFieldDefinition*> summaries;
    for (const FieldUse& use : m_extraSummaries) {
        if (use)
            summaries.push_back(static_cast<RDSummaryFieldDefinition*>(use.get()));
    }
    return summaries;
}

std::size_t DSFieldManagerInterface::getNumberOfSummaryFieldsEx(bool ownOnly) const
{
    // A use that has become empty still counts here, so callers must expect null at a position
    // below this count.
    return getNumberOfSummaryFields() + (ownOnly ? 0 : m_extraSummaries.size());
}

RDSummaryFieldDefinition* DSFieldManagerInterface::getNthSummaryFieldEx(std::size_t position, bool ownOnly) const
{
    const std::size_t own = getNumberOfSummaryFields();
    if (position < own)
        return getNthSummaryField(position);
    // The subtraction cannot wrap, since positions below `own` have returned. With 3 own and 2
    // extra summaries, position 4 reads extra 1 and position 5 gives null.
    if (ownOnly || position - own >= m_extraSummaries.size())
        return nullptr;
    return static_cast<RDSummaryFieldDefinition*>(m_extraSummaries[position - own].get());
}

} // namespace zentyr
