#include "fields/kinds/RDSummaryFieldDefinitionBase.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/KindMessages.h"
#include "fields/kinds/SummaryOperations.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/StringTable.h"

#include <optional>

namespace zentyr {
namespace {

constexpr RecordType baseRecord{.tag = 126, .version = fieldRecordVersion};

/// More totals than this behind one total come only from a damaged file, in which they may form a ring.
constexpr std::size_t maxUnderlyingTotals = 64;

bool hasTooManyUnderlyingTotals(const RDSummaryFieldDefinitionBase& total)
{
    std::vector totals{&total};
    for (std::size_t i = 0; i < totals.size() && i < maxUnderlyingTotals; ++i) {
        for (const auto* field : {totals[i]->getSummarizedField(), totals[i]->getSecondSummarizedField()}) {
            if (const auto* underlying = objectCast<RDSummaryFieldDefinitionBase>(field))
                totals.push_back(underlying);
        }
    }
    return totals.size() > maxUnderlyingTotals;
}

/// None where the total has the type and the length of its field.
std::optional<ValueType> resultTypeOf(const RDSummaryFieldDefinitionBase& total, ValueType fieldType)
{
    const SummaryOperationTraits* operation = findSummaryOperation(total.getOperation());
    if (!operation)
        return std::nullopt;
    if (operation->result == SummaryResult::number || (total.isPercentageFlagSet() && operation->hasPercentageForm))
        return ValueType::number;
    // The counts of older reports are unsigned, and so are those in their saved data.
    if (operation->result == SummaryResult::count)
        return total.getValueType() == ValueType::uint32 ? ValueType::uint32 : ValueType::int32;
    if (operation->result == SummaryResult::fieldValue && !isNumericType(fieldType))
        return std::nullopt;
    return fieldType == ValueType::currency ? ValueType::currency : ValueType::number;
}

} // namespace

RDSummaryFieldDefinitionBase::RDSummaryFieldDefinitionBase(FieldKind kind, RDFieldManager* owner, std::wstring name,
                                                           const SummaryKey& key)
    : RDFieldDefinition(kind, owner, std::move(name)),
      m_operation(key.operation),
      m_parameter(key.parameter),
      m_percentageLevel(key.percentageLevel),
      m_crossTabPercentage(key.crossTabPercentage),
      m_hierarchicalType(key.hierarchicalType),
      m_isPercentage(key.isPercentage)
{
    m_field.set(key.field);
    m_secondField.set(key.secondField);
}

SummaryKey RDSummaryFieldDefinitionBase::getKey() const
{
    return {.field = m_field.get(),
            .operation = m_operation,
            .secondField = m_secondField.get(),
            .parameter = m_parameter,
            .hierarchicalType = m_hierarchicalType,
            .crossTabPercentage = m_crossTabPercentage,
            .isPercentage = m_isPercentage,
            .percentageLevel = m_percentageLevel};
}

bool RDSummaryFieldDefinitionBase::isSameSummary(const RDSummaryFieldDefinitionBase& other) const
{
    return RDSummaryFieldDefinitionBase::getKey() == other.RDSummaryFieldDefinitionBase::getKey();
}

// The value type

void RDSummaryFieldDefinitionBase::setOperation(SummaryOperation operation, bool recompute)
{
    m_operation = operation;
    forgetCachedName();
    if (recompute)
        refreshAndNotify();
}

void RDSummaryFieldDefinitionBase::setPercentage(bool isPercentage, std::int16_t level, bool recompute)
{
    m_isPercentage = isPercentage;
    m_percentageLevel = isPercentage ? level : std::int16_t{0};
    forgetCachedName();
    if (recompute)
        refreshAndNotify();
}

Status RDSummaryFieldDefinitionBase::refresh()
{
    if (!m_field)
        assignValueType(ValueType::string, maxStringBytes);
    else if (const std::optional<ValueType> type = resultTypeOf(*this, m_field->getValueType()))
        assignValueType(*type, static_cast<std::int32_t>(fixedValueSize(*type)));
    else
        assignValueType(m_field->getValueType(), m_field->getLength());
    return Status::ok;
}

void RDSummaryFieldDefinitionBase::refreshAndNotify()
{
    const ValueType oldType = getValueType();
    const std::int32_t oldLength = getLength();
    ignoreStatus(refresh()); // A total's cannot fail.
    if (getValueType() != oldType)
        notifyDependents(Notice::valueTypeChanged, static_cast<NoticeData>(oldType));
    else if (getLength() != oldLength)
        notifyDependents(FieldNotice::lengthChanged, oldLength);
}

// The fields

void RDSummaryFieldDefinitionBase::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    if (&sender != m_field.get() && &sender != m_secondField.get())
        return;

    if (notice == Notice::senderDestroyed) {
        m_field.reset();
        m_secondField.reset();
        announceEnd();
    } else if (notice == Notice::valueTypeChanged || notice == FieldNotice::lengthChanged) {
        followChangeOf(static_cast<RDFieldDefinition&>(sender));
    }
}

void RDSummaryFieldDefinitionBase::followChangeOf(const RDFieldDefinition& field)
{
    const SummaryOperationTraits* operation = findSummaryOperation(m_operation);
    if (field.isMemoType() || (operation && operation->needsNumbers() && !field.isNumericType())) {
        m_operation = SummaryOperation::count;
        m_parameter = 0;
        m_secondField.reset();
        forgetCachedName();
    }
    refreshAndNotify();
}

void RDSummaryFieldDefinitionBase::announceEnd()
{
    const FieldHold self(this);
    if (!isBeingRemoved())
        notifyDependents(Notice::senderDestroyed);
}

void RDSummaryFieldDefinitionBase::collectReferencedFields(FieldCollector& collector) const
{
    if (isRunningTotalField() || collector.options().intoSummaries) {
        collector.add(m_field.get());
        collector.add(m_secondField.get());
    }
}

bool RDSummaryFieldDefinitionBase::dependsOnSinglyUsedDatabaseField() const
{
    return m_field && m_field->dependsOnSinglyUsedDatabaseField();
}

bool RDSummaryFieldDefinitionBase::usesStringExtremeSummary() const
{
    const SummaryOperationTraits* operation = findSummaryOperation(m_operation);
    return m_field && m_field->getValueType() == ValueType::string && operation &&
           operation->result == SummaryResult::fieldValue;
}

bool RDSummaryFieldDefinitionBase::isTemplateField() const
{
    return m_field && m_field->isTemplateField();
}

// Texts

std::wstring RDSummaryFieldDefinitionBase::getOpenCall() const
{
    const SummaryOperationTraits* operation = findSummaryOperation(m_operation);
    const std::wstring fieldForm = m_field ? m_field->getFormulaForm() : std::wstring();
    if (!operation || fieldForm.empty())
        return {};

    std::wstring call = std::wstring(operation->functionName) + L" (";
    if (operation->argument == SummaryArgument::parameter)
        call += std::to_wstring(m_parameter) + L", ";
    call += fieldForm;
    if (operation->argument == SummaryArgument::secondField)
        call += L", " + (m_secondField ? m_secondField->getFormulaForm() : std::wstring());
    return call;
}

std::wstring RDSummaryFieldDefinitionBase::describe(const std::wstring& fieldName,
                                                    const std::wstring& secondFieldName) const
{
    const SummaryOperationTraits* operation = findSummaryOperation(m_operation);
    if (!operation || fieldName.empty())
        return {};

    const std::wstring text = operation->argument == SummaryArgument::parameter
                                  ? formatMessageText(operation->nameTemplate, m_parameter, fieldName)
                                  : formatMessageText(operation->nameTemplate, fieldName, secondFieldName);
    return isPercentage() ? formatMessageText(SummaryText::percentage, text) : text;
}

// Stored forms

Status RDSummaryFieldDefinitionBase::writeRecords(CSRecordStream& stream) const
{
    if (!getOwner())
        return reportError(Status::notSupported);

    RETURN_IF_ERROR(stream.beginRecord(baseRecord));
    RETURN_IF_ERROR(RDFieldDefinition::writeRecords(stream));
    RETURN_IF_ERROR(stream.write(asCompact(m_operation), unused<Compact16>(), m_parameter));
    RETURN_IF_ERROR(getOwner()->writeFieldDefinition(m_field.get(), stream));
    RETURN_IF_ERROR(getOwner()->writeFieldDefinition(m_secondField.get(), stream));

    // A running total has the flag in its own record.
    const bool isPercentage = m_isPercentage && !isRunningTotalField();
    RETURN_IF_ERROR(stream.write(asWord(isPercentage)));
    if (isPercentage)
        RETURN_IF_ERROR(stream.write(m_percentageLevel));
    RETURN_IF_ERROR(stream.write(asCompact(m_hierarchicalType), asCompact(m_crossTabPercentage)));
    if (m_crossTabPercentage != CrossTabPercentage::none)
        RETURN_IF_ERROR(stream.write(m_percentageLevel));
    return stream.endRecord();
}

Status RDSummaryFieldDefinitionBase::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    const auto operation = asCompact(m_operation).within(SummaryOperation::sum, SummaryOperation::nthMostFrequent);
    RETURN_IF_ERROR(stream.openRecord(baseRecord));
    RETURN_IF_ERROR(RDFieldDefinition::readRecords(stream, pending));
    RETURN_IF_ERROR(stream.read(operation, unused<Compact16>(), m_parameter));
    for (std::size_t i = 0; i < storedFieldCount; ++i)
        RETURN_IF_ERROR(RDFieldManager::readPendingFieldRef(pending, stream, *this));

    RETURN_IF_ERROR(stream.read(ifMore(asWord(m_isPercentage))));
    if (m_isPercentage)
        RETURN_IF_ERROR(stream.read(m_percentageLevel));
    RETURN_IF_ERROR(stream.read(ifMore(asCompact(m_hierarchicalType), asCompact(m_crossTabPercentage))));
    if (m_crossTabPercentage != CrossTabPercentage::none)
        RETURN_IF_ERROR(stream.read(m_percentageLevel));
    return stream.closeRecord();
}

Status RDSummaryFieldDefinitionBase::resolvePendingReferences(std::span<RDFieldDefinition* const> fields)
{
    if (fields.size() < storedFieldCount)
        return StreamError::badVersion;

    m_field.set(fields[0]);
    m_secondField.set(fields[1]);
    if (!hasTooManyUnderlyingTotals(*this))
        return Status::ok;

    const FieldHold self(this);
    m_field.reset();
    m_secondField.reset();
    return reportError(StreamError::invalidData);
}

Status RDSummaryFieldDefinitionBase::store(CSArchive& archive) const
{
    if (!m_field)
        return reportError(Status::notSupported);

    RETURN_IF_ERROR(RDFieldDefinition::store(archive));
    RETURN_IF_ERROR(archive.write(asShort(m_operation)));
    RETURN_IF_ERROR(m_field->store(archive));
    RETURN_IF_ERROR(writeOptionalField(archive, m_secondField.get()));
    return archive.write(m_parameter, asShort(m_hierarchicalType), asWord(m_isPercentage));
}

} // namespace zentyr
