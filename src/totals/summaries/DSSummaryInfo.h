// The description of one summary for one run: its operation, its fields, and where its values come from.
//
// The lists of the levels share it by reference count. It holds its fields, and notes their types when it is made, so
// that adding a record asks the report's definition nothing.
#pragma once

#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "support/objects/RefPtr.h"
#include "totals/summaries/SummaryRecord.h"

#include <memory>

namespace zentyr {

class DSSummary;

enum class SummarySourceKind : std::int32_t {
    records,    ///< the records of its level
    server,     ///< its own value, which the server delivers with each record
    none,       ///< not fed at its level
    deeperLevel ///< merged from the source summary
};

class DSSummaryInfo final : public CSObject, public RefCounted
{
public:
    DSSummaryInfo(RDSummaryFieldDefinitionBase& summary, const StringComparison& strings);

    static RefPtr<DSSummaryInfo> create(RDSummaryFieldDefinitionBase& summary, const StringComparison& strings);
    /// A new description of the same summary, without this one's source and flags. Null once the summary is deleted.
    RefPtr<DSSummaryInfo> clone() const;

    // Each is null once the field has been deleted.

    RDSummaryFieldDefinitionBase* getSummaryField() const { return m_summary.get(); }
    RDFieldDefinition* getSummarizedField() const { return m_field.get(); }
    RDFieldDefinition* getSecondField() const { return m_secondField.get(); }

    SummaryOperation getOperation() const { return m_operation; }
    std::uint16_t getParameter() const { return m_parameter; }
    bool isNumeric() const { return isNumericType(m_fieldType); }
    /// A count or a distinct count.
    bool isCounting() const;
    ValueType getSecondType() const { return m_secondType; }
    /// The type in which values are kept: `number` for every numeric field.
    ValueType getKeptType() const { return isNumeric() ? ValueType::number : m_fieldType; }
    /// The type of the result before it is made a percentage.
    ValueType getResultType() const;
    /// Ascending, and telling all different values apart.
    const ValueOrder& getOrder() const { return m_order; }

    // The source

    void setSourceSummary(RDSummaryFieldDefinitionBase* summary, std::uint16_t level, std::uint16_t index);
    RDSummaryFieldDefinitionBase* getSourceSummary() const;
    bool isFedFromSource() const { return m_hasSource; }
    std::uint16_t getSourceLevel() const { return m_sourceLevel; }
    std::uint16_t getSourceIndex() const { return m_sourceIndex; }
    SummarySourceKind getSourceKind() const { return m_sourceKind; }
    void setSourceKind(SummarySourceKind kind) { m_sourceKind = kind; }

    /// Whether the other's running state holds all that this summary needs. An Nth largest keeps only its first N
    /// values, so it cannot feed one with a greater N: that one must be fed from the records.
    bool canMergeFrom(const DSSummaryInfo& other) const;
    /// Whether one list of counted values can serve both summaries.
    bool canShareListWith(const DSSummaryInfo& other) const;

    /// The field to ask a record for: the source summary if there is one, otherwise the summarised field.
    RDFieldDefinition* getInputField() const { return m_hasSource ? m_source.get() : m_field.get(); }
    /// Where the records keep the input field and the second field, as the records last told it.
    FieldPlaceHint& inputFieldHint() const { return m_inputHint; }
    FieldPlaceHint& secondFieldHint() const { return m_secondHint; }
    /// A value of that field in hundredths.
    double inputToNumber(const void* bytes) const
    {
        return m_inputType == ValueType::number ? valueAs<double>(bytes) : valueToNumber(m_inputType, bytes);
    }
    /// That field is itself running, so that only the latest record counts.
    bool keepsLatestOnly() const { return m_keepsLatestOnly; }

    /// A deferred summary takes a record only when it is forced to.
    bool isDeferred() const { return m_isDeferred; }
    void setDeferred(bool deferred) { m_isDeferred = deferred; }

    // Percentages

    bool isPercentage() const { return m_isPercentage; }
    /// The copy of a percentage summary that computes the denominator, at the base level.
    bool isPercentageBaseCopy() const { return m_isPercentageBaseCopy; }
    void setPercentageBaseCopy(bool isCopy) { m_isPercentageBaseCopy = isCopy; }
    bool needsPercentageBase() const { return m_isPercentage && !m_isPercentageBaseCopy; }

    /// An empty accumulator. Null for a sum and a count, which need none, and for a code that is no operation.
    /// `listOwner` is the accumulator of a summary for which canShareListWith holds.
    std::unique_ptr<DSSummary> createAccumulator(const DSSummary* listOwner = nullptr) const;

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

private:
    void noteInputField();
    bool usesSharedList() const;

    FieldRef<RDSummaryFieldDefinitionBase> m_summary{this, FieldCount::hold};
    FieldRef<> m_field{this, FieldCount::hold};
    FieldRef<> m_secondField{this, FieldCount::hold};
    FieldWatch m_source;
    mutable FieldPlaceHint m_inputHint;
    mutable FieldPlaceHint m_secondHint;
    ValueOrder m_order;
    SummaryOperation m_operation;
    ValueType m_fieldType = ValueType::unknown;
    ValueType m_secondType = ValueType::unknown;
    ValueType m_inputType = ValueType::unknown;
    SummarySourceKind m_sourceKind = SummarySourceKind::records;
    std::uint16_t m_parameter;
    std::uint16_t m_sourceLevel = 0;
    std::uint16_t m_sourceIndex = 0;
    bool m_isPercentage;
    bool m_isRunningTotal;
    bool m_hasSource = false;
    bool m_keepsLatestOnly = false;
    bool m_isDeferred = false;
    bool m_isPercentageBaseCopy = false;
};

} // namespace zentyr
