/*
 * Notes what one summary needs when it is made, then answers the questions that a value set asks
 * while it feeds and merges: which field to read, which type results have, whether two summaries
 * can merge or share a list, and which accumulator to create. The source may be set later, and
 * changes the input field and all that was noted about it. When a field is deleted its pointer is
 * dropped, but the noted types stay.
 */
#include "totals/summaries/DSSummaryInfo.h"

#include "fields/kinds/SummaryOperations.h"
#include "totals/summaries/ExtremeSummaries.h"
#include "totals/summaries/ListSummaries.h"
#include "totals/summaries/NumericSummaries.h"

namespace zentyr {
namespace {

ValueType typeOf(const RDFieldDefinition* field)
{
    return field ? field->getValueType() : ValueType::unknown;
}

} // namespace

DSSummaryInfo::DSSummaryInfo(RDSummaryFieldDefinitionBase& summary, const StringComparison& strings)
    : m_operation(summary.getOperation()),
      m_parameter(summary.getOperationParameter()),
      m_isPercentage(summary.isPercentageFlagSet()),
      m_isRunningTotal(summary.isRunningTotalField())
{
    m_summary.set(&summary);
    m_field.set(summary.getSummarizedField());
    m_secondField.set(summary.getSecondSummarizedField());
    // The order of these steps matters: m_order is built from m_fieldType, and noteInputField
    // reads m_field through getInputField.
    m_fieldType = typeOf(m_field.get());
    m_secondType = typeOf(m_secondField.get());
    m_order = {.condition = exactCondition(m_fieldType), .strings = strings};
    noteInputField();
}

RefPtr<DSSummaryInfo> DSSummaryInfo::create(RDSummaryFieldDefinitionBase& summary, const StringComparison& strings)
{
    return makeRef<DSSummaryInfo>(summary, strings);
}

RefPtr<DSSummaryInfo> DSSummaryInfo::clone() const
{
    return m_summary ? create(*m_summary, m_order.strings) : nullptr;
}

bool DSSummaryInfo::isCounting() const
{
    return m_operation == SummaryOperation::count || m_operation == SummaryOperation::distinctCount;
}

ValueType DSSummaryInfo::getResultType() const
{
    if (isCounting())
        return ValueType::int32;
    const SummaryOperationTraits* traits = findSummaryOperation(m_operation);
    // An operation that does not need numbers has a result of the kind that it was fed, so the
    // maximum of a text field is a text.
    return traits && traits->needsNumbers() ? ValueType::number : getKeptType();
}

void DSSummaryInfo::setSourceSummary(RDSummaryFieldDefinitionBase* summary, std::uint16_t level, std::uint16_t index)
{
    m_source.reset(summary);
    // getInputField goes by this flag and not by the pointer. A summary with a source therefore
    // does not fall back on the summarised field, whose values are of another kind, even when the
    // pointer is null.
    m_hasSource = summary != nullptr;
    m_sourceLevel = level;
    m_sourceIndex = index;
    // The input is now another field, perhaps of another type: a count of texts that is fed from a
    // source reads numbers.
    noteInputField();
}

RDSummaryFieldDefinitionBase* DSSummaryInfo::getSourceSummary() const
{
    return static_cast<RDSummaryFieldDefinitionBase*>(m_source.get());
}

void DSSummaryInfo::noteInputField()
{
    const RDFieldDefinition* input = getInputField();
    m_inputType = typeOf(input);
    // A running input already includes the earlier records, so adding up its values would count
    // those again. takeInputs resets the slot before each value instead.
    m_keepsLatestOnly = input && (input->isRunningTotalField() || input->hasRunningState());
}

bool DSSummaryInfo::canMergeFrom(const DSSummaryInfo& other) const
{
    if (m_operation != other.m_operation || getKeptType() != other.getKeptType())
        return false;
    const bool isTrimmed = m_operation == SummaryOperation::nthLargest || m_operation == SummaryOperation::nthSmallest;
    // The fifth largest keeps enough values to feed the third largest, but not the other way
    // round.
    return !isTrimmed || m_parameter <= other.m_parameter;
}

bool DSSummaryInfo::usesSharedList() const
{
    // A running total picks its own records, and the server delivers each summary a value of its own.
    if (m_isRunningTotal || m_sourceKind == SummarySourceKind::server)
        return false;
    using enum SummaryOperation;
    return m_operation == median || m_operation == percentile || m_operation == mode || m_operation == nthMostFrequent;
}

bool DSSummaryInfo::canShareListWith(const DSSummaryInfo& other) const
{
    // The parameters may differ, since a median and a percentile can read the same list. Both must
    // be deferred or neither, or one would put records into the list that the other has not taken.
    return usesSharedList() && other.usesSharedList() && m_field.get() == other.m_field.get() &&
           m_fieldType == other.m_fieldType && m_isDeferred == other.m_isDeferred;
}

std::unique_ptr<DSSummary> DSSummaryInfo::createAccumulator(const DSSummary* listOwner) const
{
    // The cast is unchecked, so a caller may pass only an accumulator that canShareListWith
    // allows, as ensureAccumulator does. Operations without a shared list ignore it.
    const auto* owner = static_cast<const DSSharedListSummary*>(listOwner);
    using enum SummaryOperation;
    switch (m_operation) {
    case average: return std::make_unique<DSAverageSummary>();
    case sampleVariance:
    case populationVariance: return std::make_unique<DSVarianceSummary>();
    case sampleStandardDeviation:
    case populationStandardDeviation: return std::make_unique<DSStdDevSummary>();
    case maximum:
    case minimum:
        if (isNumeric())
            return std::make_unique<DSNumericMaxMinSummary>();
        return std::make_unique<DSNonNumericMaxMinSummary>();
    case distinctCount: return std::make_unique<DSDistinctCountSummary>();
    case correlation: return std::make_unique<DSCorrelationSummary>();
    case covariance: return std::make_unique<DSCovarianceSummary>();
    case weightedAverage: return std::make_unique<DSWeightedAvgSummary>();
    case median: return std::make_unique<DSMedianSummary>(*this, owner);
    case percentile: return std::make_unique<DSPercentileSummary>(*this, owner);
    case nthLargest:
    case nthSmallest: return std::make_unique<DSNthLargestSmallestSummary>(*this);
    case mode: return std::make_unique<DSModeSummary>(*this, owner);
    case nthMostFrequent: return std::make_unique<DSNthMostFrequentSummary>(*this, owner);
    // Sums and counts end here too; DSSummaryValues keeps them in the slot itself and does not ask
    // for an accumulator.
    default: return nullptr;
    }
}

void DSSummaryInfo::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    if (notice != Notice::senderDestroyed)
        return;
    if (&sender == m_summary.get()) {
        m_summary.reset();
    } else if (&sender == m_field.get() || &sender == m_secondField.get()) {
        // The loss of either field drops both, since an operation on two fields cannot go on with
        // one.
        m_field.reset();
        m_secondField.reset();
    }
}

} // namespace zentyr
