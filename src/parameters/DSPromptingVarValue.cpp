/*
 * Holds the answer to one parameter as a flat list of cached copies, with a flag for each range,
 * and moves it to and from files. Setters copy the given bytes first, then make room, then append.
 * Loading has two steps: a reader fills a Stored without needing the fields, then takeStored finds
 * the parameter by number, checks the type and adopts the values. When the fields come later, the
 * Stored waits in m_deferred for resolveDeferred. Values are made for the current parameter, so it
 * has to be set before they are.
 */
#include "parameters/DSPromptingVarValue.h"

#include "fields/RDFieldManager.h"
#include "parameters/ParameterMessages.h"
#include "parameters/StoredParameterValues.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <utility>

namespace zentyr {
namespace {

constexpr RecordType valuesRecord{.tag = 49, .version = longValuesVersion, .stopTag = parameterStopTag};
// Records up to this version hold one bare value after the type, with no range mark and no counts.
constexpr std::uint16_t singleValueVersion = 0x0700;
constexpr std::uint16_t legacyVersionWithLists = 0x0501;

// An absent object gives null just as a null value does, so callers need one test for both.
const void* bytesOf(const DSCachedDataValue* value)
{
    const void* bytes = nullptr;
    if (value)
        ignoreStatus(value->getValue(bytes)); // A cached value cannot fail.
    return bytes;
}

} // namespace

DSPromptingVarValue::DSPromptingVarValue(RDPromptingVarFieldDefinition* parameter)
{
    setPromptingVarField(parameter);
}

// The parameter is set first because the copy of the value is made for it.
DSPromptingVarValue::DSPromptingVarValue(RDPromptingVarFieldDefinition* parameter, const void* value)
    : DSPromptingVarValue(parameter)
{
    setDiscreteValue(value);
}

// m_parameter is not copied but starts from its own initializer, so the copy has a hold of its own
// on the parameter.
DSPromptingVarValue::DSPromptingVarValue(const DSPromptingVarValue& other) : CSObjectWithDependencies(other)
{
    copyFrom(other);
}

void DSPromptingVarValue::copyFrom(const DSPromptingVarValue& other)
{
    // Copying onto itself would clear the very values that are about to be read.
    if (this == &other)
        return;

    // Set directly, since setPromptingVarField could drop or remake values that are replaced here
    // anyway. It must precede makeValue, which uses the new parameter.
    m_parameter.set(other.getPromptingVarField());
    m_values.clear();
    for (const auto& value : other.m_values)
        m_values.push_back(makeValue(bytesOf(value.get())));
    m_rangeFlags = other.m_rangeFlags;
    m_isRange = other.m_isRange;
    m_areValuesSet = other.m_areValuesSet;
    m_isHeldForUse = other.m_isHeldForUse;
    // A copy made before the fields are known can still be resolved later.
    m_deferred = other.m_deferred;
}

void DSPromptingVarValue::setPromptingVarField(RDPromptingVarFieldDefinition* parameter)
{
    const bool isRange = parameter && parameter->allowsRangeValues();
    // Values survive a move between two discrete number parameters, but not one to a string
    // parameter or to one that takes ranges. The kind is compared with m_isRange because the same
    // parameter may come back with other options. Its type would only be compared with itself, so
    // onDependencyChanged handles a changed type.
    const bool suitsValues =
        parameter && m_parameter && parameter->getValueType() == m_parameter->getValueType() && isRange == m_isRange;
    if (!suitsValues)
        clearValues();

    m_parameter.set(parameter);
    m_isRange = isRange;
    // A value points to its field, and must not outlive the set's hold of it.
    for (auto& value : m_values) {
        if (value->getField() != parameter)
            value = makeValue(bytesOf(value.get()));
    }
}

void DSPromptingVarValue::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    // Setting a null parameter fails the suitability test, so the values go along with the hold.
    const bool endsValues = notice == Notice::senderDestroyed || notice == Notice::valueTypeChanged ||
                            notice == FieldNotice::parameterOptionsChanged;
    if (endsValues && &sender == m_parameter.get())
        setPromptingVarField(nullptr);
}

bool DSPromptingVarValue::isNullValue() const
{
    // The answered mark tells a chosen null from a question that nobody has answered yet; both
    // have an empty list.
    return m_parameter && m_parameter->allowsNull() && m_values.empty() && m_areValuesSet;
}

bool DSPromptingVarValue::isEqualTo(const DSPromptingVarValue& other) const
{
    // The type is compared first, so valueEquals runs on values of one type. The parameters
    // themselves are not compared, and two sets of different parameters can be equal.
    const auto areEqual = [](const auto& a, const auto& b) {
        return a->getValueType() == b->getValueType() && a->valueEquals(*b);
    };
    return m_isRange == other.m_isRange && m_areValuesSet == other.m_areValuesSet &&
           m_rangeFlags == other.m_rangeFlags && std::ranges::equal(m_values, other.m_values, areEqual);
}

// Giving values. Each is copied before the old ones go, since it may be one of them.

RefPtr<DSCachedDataValue> DSPromptingVarValue::makeValue(const void* bytes) const
{
    return makeRef<DSCachedDataValue>(m_parameter.get(), bytes);
}

// Also takes back the answered mark, so callers that store an answer set it again afterwards. The
// parameter and the range kind stay.
void DSPromptingVarValue::clearValues()
{
    m_values.clear();
    m_rangeFlags.clear();
    m_areValuesSet = false;
}

void DSPromptingVarValue::makeRoomForValue()
{
    if (m_parameter && !m_parameter->allowsMultipleValues())
        clearValues();
    // Has to follow clearValues, which resets it.
    m_areValuesSet = true;
}

// With old values 1 and 2, giving 5 leaves just 5, or the range 5 to 5 in a set of ranges. Null
// leaves an empty list that is marked as answered.
void DSPromptingVarValue::setDiscreteValue(const void* value)
{
    const RefPtr<DSCachedDataValue> copy = makeValue(value);
    clearValues();
    addDiscreteValue(bytesOf(copy.get()));
}

void DSPromptingVarValue::addDiscreteValue(const void* value)
{
    const RefPtr<DSCachedDataValue> copy = makeValue(value);
    makeRoomForValue();
    // A null adds no entry, but makeRoomForValue has already marked the set as answered. Where
    // several values are allowed, the earlier ones stay.
    if (!bytesOf(copy.get()))
        return;

    m_values.push_back(copy);
    // Both ends share one object. Two entries and one flag go in together, which keeps the list in
    // step with m_rangeFlags.
    if (m_isRange) {
        m_values.push_back(copy);
        m_rangeFlags.push_back(RangeFlag::includesBothBounds);
    }
}

Status DSPromptingVarValue::addRange(const void* start, const void* end, std::uint8_t flags)
{
    // Refused before anything changes, so the old values survive.
    if (!m_isRange)
        return reportError(Status::notSupported);

    const RefPtr<DSCachedDataValue> first = makeValue(start);
    // Compares addresses, not contents: one copy serves both ends when the caller passes the same
    // pointer. A null bound is stored as a null value, so the pair stays whole.
    const RefPtr<DSCachedDataValue> last = start == end ? first : makeValue(end);
    makeRoomForValue();
    m_values.insert(m_values.end(), {first, last});
    m_rangeFlags.push_back(flags);
    return Status::ok;
}

// Reading values

DSCachedDataValue* DSPromptingVarValue::getDiscreteValueObject(std::size_t index) const
{
    return index < getNumberOfDiscreteValues() ? m_values[index].get() : nullptr;
}

const void* DSPromptingVarValue::getDiscreteValue(std::size_t index) const
{
    return bytesOf(getDiscreteValueObject(index));
}

ParameterRange DSPromptingVarValue::getRange(std::size_t index) const
{
    if (index >= getNumberOfRanges())
        return {};
    // Range 1 is made of entries 2 and 3 and flag 1.
    return {m_values[2 * index].get(), m_values[2 * index + 1].get(), m_rangeFlags[index]};
}

// Stored forms

Status DSPromptingVarValue::writeRecords(CSRecordStream& stream) const
{
    // The record names the parameter by number and type, so a set without one cannot be written.
    if (!m_parameter)
        return reportError(Status::notSupported);

    const ValueType type = m_parameter->getValueType();
    const auto value = [&](const auto& each) { return writeTypedValueToStream(type, bytesOf(each.get()), stream); };
    return stream.writeRecord(valuesRecord, asDWord(m_parameter->getNumber()), asCompact(type), asWord(m_isRange),
                              listOf<std::uint16_t>(m_values, value), listOf<std::uint16_t>(m_rangeFlags),
                              unused<std::uint16_t>(), asWord(m_areValuesSet));
}

Status DSPromptingVarValue::readStored(CSRecordStream& stream, Stored& stored)
{
    // The lambda looks at stored.valueType when it is called, so the type must be read before the
    // first value.
    const auto value = [&](ValueBytes& each) {
        return readTypedValueFromStream(stored.valueType, each, stream, valueSizeWidthOf(stream));
    };

    stored = {};
    RETURN_IF_ERROR(stream.openRecord(valuesRecord));
    RETURN_IF_ERROR(stream.read(stored.parameterNumber, asCompact(stored.valueType)));
    stored.isSingleValue = stream.currentRecord().version <= singleValueVersion;
    if (stored.isSingleValue) {
        RETURN_IF_ERROR(value(stored.values.emplace_back()));
    } else {
        RETURN_IF_ERROR(stream.read(asWord(stored.isRange), listOf<std::uint16_t>(stored.values, value),
                                    listOf<std::uint16_t>(stored.rangeFlags)));
    }
    return stream.closeRecord();
}

// The parameter and its type are checked before the set is touched, so a failure here leaves the
// old values in place.
Status DSPromptingVarValue::takeStored(Stored stored, const RDFieldManager& fields)
{
    RDPromptingVarFieldDefinition* parameter =
        fields.findPromptingVarFieldById(static_cast<std::uint16_t>(stored.parameterNumber));
    if (!parameter)
        return StreamError::badVersion;
    if (parameter->getValueType() != stored.valueType)
        return reportError(StreamError::invalidData);

    // The range kind now follows the parameter, not the file. Values that suit the parameter
    // survive this call, hence the separate clearing.
    setPromptingVarField(parameter);
    clearValues();
    m_areValuesSet = true;
    if (stored.isSingleValue) {
        setDiscreteValue(stored.values.front().get());
        return Status::ok;
    }

    for (ValueBytes& value : stored.values) {
        // A null bound must keep its place, or later bounds would slide into the wrong pair. In a
        // discrete set a null adds nothing, as in addDiscreteValue.
        if (m_isRange || !value.isNull())
            m_values.push_back(makeRef<DSCachedDataValue>(parameter, std::move(value)));
    }
    // Whatever the file says, there are whole ranges with a flag each.
    if (m_isRange)
        m_values.resize(2 * getNumberOfRanges());
    m_rangeFlags = std::move(stored.rangeFlags);
    // Five stored bounds make 5 / 2 = 2 ranges. If the file has one flag, the second range
    // includes both bounds; surplus flags are cut, and a discrete set ends with none.
    m_rangeFlags.resize(getNumberOfRanges(), RangeFlag::includesBothBounds);
    return Status::ok;
}

Status DSPromptingVarValue::readRecords(CSRecordStream& stream)
{
    Stored stored;
    RETURN_IF_ERROR(readStored(stream, stored));
    // These two stand when the stream has no field manager, in which case the values are dropped.
    // Otherwise takeStored sets both anew.
    m_isRange = stored.isRange;
    m_areValuesSet = !stored.isSingleValue;
    const RDFieldManager* fields = fieldManagerOf(stream);
    return fields ? takeStored(std::move(stored), *fields) : Status::ok;
}

Status DSPromptingVarValue::readDeferred(CSRecordStream& stream)
{
    RETURN_IF_ERROR(readStored(stream, m_deferred));
    // Lets isRange answer before the fields are there.
    m_isRange = m_deferred.isRange;
    return Status::ok;
}

Status DSPromptingVarValue::resolveDeferred(const RDFieldManager& fields)
{
    // The waiting values are used up even if this fails, so they cannot be resolved twice.
    RETURN_IF_ERROR(takeStored(std::exchange(m_deferred, {}), fields));
    // takeStored marks any set as answered; here an empty list counts as no answer.
    m_areValuesSet = !m_values.empty();
    return Status::ok;
}

Status DSPromptingVarValue::serialize(CSArchive& archive)
{
    Stored stored;
    std::uint16_t version = 0;
    RETURN_IF_ERROR(readLegacyVersionUpTo(archive, legacyVersionWithLists, version));
    stored.isSingleValue = version < legacyVersionWithLists;

    const Status status = loadLegacy(archive, std::move(stored));
    return failed(status) ? reportError(ParameterError::loadingValues, status) : status;
}

Status DSPromptingVarValue::loadLegacy(CSArchive& archive, Stored stored)
{
    const auto value = [&](ValueBytes& each) { return readTypedValueFromArchive(stored.valueType, each, archive); };
    RETURN_IF_ERROR(archive.read(asWord(stored.parameterNumber), asShort(stored.valueType)));
    if (stored.isSingleValue) {
        RETURN_IF_ERROR(value(stored.values.emplace_back()));
    } else {
        // The mark goes straight into the member, as it has to last when the list is empty and
        // takeStored is not reached.
        RETURN_IF_ERROR(archive.read(asWord(m_isRange), listOf<std::uint16_t>(stored.values, value),
                                     listOf<std::uint16_t>(stored.rangeFlags)));
    }

    m_areValuesSet = true;
    // An empty list is an answer without values, and the parameter is not looked up for it.
    if (stored.values.empty())
        return Status::ok;
    const RDFieldManager* fields = fieldManagerOf(archive);
    return fields ? takeStored(std::move(stored), *fields) : StreamError::badVersion;
}

} // namespace zentyr
