// The current values of one parameter: discrete values, or ranges. A DSDataSourceParameters owns it.
//
// It holds its parameter, and lets go of both it and the values when the parameter is deleted, gets another type or
// changes the options that the values rest on.
#pragma once

#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"

#include <vector>

namespace zentyr {

/// Bits; those of automation's range information. Files store them.
namespace RangeFlag {
constexpr std::uint8_t includesUpperBound = 1;
constexpr std::uint8_t includesLowerBound = 2;
constexpr std::uint8_t noUpperBound = 4;
constexpr std::uint8_t noLowerBound = 8;
constexpr std::uint8_t includesBothBounds = includesLowerBound | includesUpperBound;
} // namespace RangeFlag

/// Good until the values change. A bound that was not given is a null value.
struct ParameterRange
{
    DSCachedDataValue* start = nullptr;
    DSCachedDataValue* end = nullptr;
    std::uint8_t flags = 0;
};

class DSPromptingVarValue final : public CSObjectWithDependencies
{
    DECLARE_CLASS(DSPromptingVarValue, CSObjectWithDependencies)

public:
    explicit DSPromptingVarValue(RDPromptingVarFieldDefinition* parameter = nullptr);
    DSPromptingVarValue(RDPromptingVarFieldDefinition* parameter, const void* value);
    DSPromptingVarValue(const DSPromptingVarValue& other);
    DSPromptingVarValue& operator=(const DSPromptingVarValue&) = delete;

    void copyFrom(const DSPromptingVarValue& other);

    RDPromptingVarFieldDefinition* getPromptingVarField() const { return m_parameter.get(); }
    /// The values stay only if they suit the new parameter.
    void setPromptingVarField(RDPromptingVarFieldDefinition* parameter);

    bool isRange() const { return m_isRange; }
    /// Whether an answer has been given, which may be "no value".
    bool areValuesSet() const { return m_areValuesSet; }
    void setValuesSet(bool set) { m_areValuesSet = set; }
    /// Whether a host gave the values to a parameter that the report did not use yet. Unlike a stale set, such a set
    /// is kept, while its values stay set, for the run that uses the parameter.
    bool isHeldForUse() const { return m_isHeldForUse; }
    void setHeldForUse(bool held) { m_isHeldForUse = held; }
    bool isNullValue() const;
    /// Whether the set can stand for its parameter: the parameter is asked for, the set is of its discrete or range
    /// kind, and with `requireValue` it holds a value (or, where null is allowed, an answer).
    bool isComplete(bool requireValue) const;
    bool isEqualTo(const DSPromptingVarValue& other) const;

    // Values are of the parameter's type, and are copied. Unless the parameter takes several, one replaces the other.

    void clearValues();
    /// Null gives the null value.
    void setDiscreteValue(const void* value);
    /// In a set of ranges, the range from the value to itself.
    void addDiscreteValue(const void* value);
    /// Status::notSupported unless this is a set of ranges.
    Status addRange(const void* start, const void* end, std::uint8_t flags);

    // Beyond the last, and in a set of the other kind, these give nulls.

    std::size_t getNumberOfDiscreteValues() const { return m_isRange ? 0 : m_values.size(); }
    DSCachedDataValue* getDiscreteValueObject(std::size_t index) const;
    const void* getDiscreteValue(std::size_t index) const;
    std::size_t getNumberOfRanges() const { return m_isRange ? m_values.size() / 2 : 0; }
    ParameterRange getRange(std::size_t index) const;

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // Stored forms. The parameter is found by its number in the stream's document.

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// For values that are read before the fields are: they wait for resolveDeferred.
    Status readDeferred(CSRecordStream& stream);
    Status resolveDeferred(const RDFieldManager& fields);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

private:
    /// The values as a file has them.
    struct Stored
    {
        std::uint32_t parameterNumber = 0;
        ValueType valueType = ValueType::unknown;
        bool isSingleValue = false; ///< the oldest form
        bool isRange = false;
        std::vector<ValueBytes> values;
        std::vector<std::uint8_t> rangeFlags;
    };

    RefPtr<DSCachedDataValue> makeValue(const void* bytes) const;
    void makeRoomForValue();
    static Status readStored(CSRecordStream& stream, Stored& stored);
    Status loadLegacy(CSArchive& archive, Stored stored);
    Status takeStored(Stored stored, const RDFieldManager& fields);

    FieldRef<RDPromptingVarFieldDefinition> m_parameter{this, FieldCount::hold};
    std::vector<RefPtr<DSCachedDataValue>> m_values; ///< of ranges: start, end, start, end
    std::vector<std::uint8_t> m_rangeFlags;          ///< one for each range
    bool m_isRange = false;
    bool m_areValuesSet = false;
    bool m_isHeldForUse = false;
    Stored m_deferred;
};

} // namespace zentyr
