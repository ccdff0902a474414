/*
 * Keeps a parameter's options, number and default values, and tells dependents when a change makes
 * entered values useless. Changes that need notices are made on a copy of the options and go
 * through replaceOptions, which compares old with new; the plain setters and the default value
 * methods write directly and send nothing. Numbers come from a counter that all reports in the
 * process share, and takeNumber checks them against the owner's parameters. The base class holds
 * the value type too, and assignOptions keeps the two in step.
 */
#include "fields/kinds/RDPromptingVarFieldDefinition.h"

#include "fields/FieldDatabase.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/KindMessages.h"
#include "model/RDReportDefinition.h"
#include "parameters/CPickList.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <atomic>

namespace zentyr {
namespace {

/// Shared by all reports, so that a subreport's parameters seldom have the numbers of its parent's.
std::atomic<std::uint16_t> nextNumber = 0;

/// The counter goes round in a server that runs for long, so the report may have the next number already.
std::uint16_t takeNumber(const RDFieldManager* owner)
{
    // The counter is 16 bits wide, so 65535 is followed by 0.
    std::uint16_t number = nextNumber++;
    // With n parameters at most n numbers are taken, so n steps onward always suffice and the last
    // candidate needs no test. If two parameters hold 5 and 6 and the counter is at 5, both are
    // passed over and 7 is returned.
    for (std::size_t left = owner ? owner->getNumberOfPromptingVarFields() : 0; left > 0; --left) {
        if (!owner->findPromptingVarFieldById(number))
            break;
        number = nextNumber++;
    }
    return number;
}

/// 0 for a type that no parameter can have.
std::int32_t parameterLength(ValueType type)
{
    return type == ValueType::string ? maxStringBytes : static_cast<std::int32_t>(fixedValueSize(type));
}

bool isPasswordMask(std::wstring_view mask)
{
    return mask == L"*" || equalsNoCase(mask, invariantPasswordMask);
}

void allowOnlyOneValue(ParameterOptions& options)
{
    options.allowsMultipleValues = false;
    options.kind = DiscreteOrRangeKind::discrete;
}

/// The options whose change makes the values that were entered useless.
auto optionsThatValuesRestOn(const ParameterOptions& options)
{
    // The tuple holds references, so the options must outlive it. The value type is left out
    // because replaceOptions announces it separately.
    return std::tie(options.allowsMultipleValues, options.kind, options.isPlacedInGroup, options.groupNumber,
                    options.isGroupExclusive, options.editMask, options.linkedFieldName, options.sortOrder,
                    options.sortsOnDescription);
}

ParameterOptions optionsOf(const DatabaseParameter& source)
{
    // Options not named here keep their defaults; the parameter's name is passed on separately.
    return {.valueType = source.valueType,
            .prompt = source.prompt,
            .type = ParameterType::storedProcedure,
            .allowsNull = source.allowsNull,
            .allowsMultipleValues = source.allowsMultipleValues};
}

} // namespace

RDPromptingVarFieldDefinition::RDPromptingVarFieldDefinition(RDFieldManager* owner, std::wstring name,
                                                             ParameterOptions options)
    : RDFieldDefinition(fieldKind, owner, name), m_number(takeNumber(owner)), m_creationName(std::move(name))
{
    // A constructor cannot return a status, so an unusable type turns into a string here, where
    // setOptions would refuse it. The default values go too, since they were made for the other
    // type.
    if (parameterLength(options.valueType) == 0) {
        options.valueType = ValueType::string;
        options.defaultValues.clear();
    }
    assignOptions(std::move(options));
}

RDPromptingVarFieldDefinition::RDPromptingVarFieldDefinition(RDFieldManager* owner, const DatabaseParameter& source)
    : RDPromptingVarFieldDefinition(owner, source.name, optionsOf(source))
{
    // Runs after the delegated constructor, so the prompting is applied to a parameter that
    // already has its final type.
    applyDatabasePrompting(*this, source.prompting);
}

void RDPromptingVarFieldDefinition::assignNumber(std::uint16_t number)
{
    m_number = number;
    std::uint16_t next = nextNumber;
    // Raises the counter past the number but never pulls it back from a higher value: for 7, a
    // counter at 3 becomes 8 and one at 10 stays. A failed exchange reloads next, so a raise by
    // another thread is respected. For 65535 the cast gives 0, and takeNumber then skips the
    // numbers in use.
    while (next <= number && !nextNumber.compare_exchange_weak(next, static_cast<std::uint16_t>(number + 1))) {
    }
}

void RDPromptingVarFieldDefinition::restartNumbers()
{
    nextNumber = 0;
}

void RDPromptingVarFieldDefinition::takeBackNumber(std::uint16_t number)
{
    const RDFieldManager* owner = getOwner();
    const RDPromptingVarFieldDefinition* holder = owner ? owner->findPromptingVarFieldById(number) : nullptr;
    // Without a manager there is no other holder to find, so the number is taken.
    if (!holder || holder == this)
        assignNumber(number);
}

bool RDPromptingVarFieldDefinition::isPassword() const
{
    return isPasswordMask(m_options.editMask);
}

// The options as a whole

void RDPromptingVarFieldDefinition::assignOptions(ParameterOptions options)
{
    m_options = std::move(options);
    // Applied here and not in setOptions, so that it holds for the single setters and copyFrom as
    // well. Enabling several values on a boolean parameter therefore has no effect.
    if (m_options.valueType == ValueType::boolean)
        allowOnlyOneValue(m_options);
    if (m_options.valueType != getValueType())
        assignValueType(m_options.valueType, parameterLength(m_options.valueType));
}

void RDPromptingVarFieldDefinition::replaceOptions(ParameterOptions options)
{
    // A full copy, because assignOptions overwrites the options that the comparison below needs.
    const ParameterOptions old = m_options;
    assignOptions(std::move(options));

    // A dependent may remove this field while it handles the first notice. The watch then turns
    // false and the second notice is not sent.
    const FieldWatch self(this);
    // Worked out before any notice goes out, as members may not be read once the field could be
    // gone.
    const bool isChanged = optionsThatValuesRestOn(m_options) != optionsThatValuesRestOn(old);
    notifyOfTypeAndLength(old.valueType, getLength());
    if (self && isChanged)
        notifyDependents(FieldNotice::parameterOptionsChanged);
}

Status RDPromptingVarFieldDefinition::setOptions(ParameterOptions options)
{
    if (parameterLength(options.valueType) == 0)
        return reportError(FieldError::badParameterType);

    // Must precede the password test: a number parameter given the mask "*" loses the mask and may
    // still take several values.
    if (options.valueType != ValueType::string)
        options.editMask.clear();
    if (isPasswordMask(options.editMask))
        allowOnlyOneValue(options);
    replaceOptions(std::move(options));
    return Status::ok;
}

void RDPromptingVarFieldDefinition::copyFrom(const RDPromptingVarFieldDefinition& other)
{
    ParameterOptions options = other.m_options;
    // The copy starts from the other parameter's options, and these steps put back what must
    // survive: a prompt or link that the other lacks, and this parameter's own type.
    if (options.prompt.empty())
        options.prompt = m_options.prompt;
    if (options.linkedFieldName.empty())
        options.linkedFieldName = m_options.linkedFieldName;
    if (options.valueType != getValueType()) {
        options.valueType = getValueType();
        // The other's default values are stored as bytes of its type and would be misread under
        // this one.
        options.defaultValues.clear();
    }

    // Set before replaceOptions, so that whoever receives its notices already sees the new number
    // and creation name.
    m_number = other.m_number;
    m_creationName = other.m_creationName;
    m_vendorType = other.m_vendorType;
    m_commandOption = other.m_commandOption;
    m_olapUseCount = other.m_olapUseCount;
    replaceOptions(std::move(options));
}

// Single options

template <typename Option>
void RDPromptingVarFieldDefinition::change(Option ParameterOptions::* option, Option value)
{
    // Editing a copy lets replaceOptions see the difference; setting an option to the value it has
    // sends no parameterOptionsChanged.
    ParameterOptions options = m_options;
    options.*option = std::move(value);
    replaceOptions(std::move(options));
}

// This setter and those down to setLinkedFieldName rely on their option being listed in
// optionsThatValuesRestOn. An option missing there would change without the notice that drops the
// entered values.
void RDPromptingVarFieldDefinition::setEnableMultipleValues(bool enable)
{
    change(&ParameterOptions::allowsMultipleValues, enable);
}

void RDPromptingVarFieldDefinition::setDiscreteOrRangeKind(DiscreteOrRangeKind kind)
{
    change(&ParameterOptions::kind, kind);
}

void RDPromptingVarFieldDefinition::setPlaceInGroup(bool place)
{
    change(&ParameterOptions::isPlacedInGroup, place);
}

void RDPromptingVarFieldDefinition::setGroupNumber(std::uint16_t groupNumber)
{
    change(&ParameterOptions::groupNumber, groupNumber);
}

void RDPromptingVarFieldDefinition::setExclusiveGroup(bool exclusive)
{
    change(&ParameterOptions::isGroupExclusive, exclusive);
}

void RDPromptingVarFieldDefinition::setLinkedFieldName(std::wstring name)
{
    change(&ParameterOptions::linkedFieldName, std::move(name));
}

bool RDPromptingVarFieldDefinition::setEditMask(std::wstring mask)
{
    // An empty mask is accepted for every type, since it only clears.
    if (!mask.empty() && getValueType() != ValueType::string)
        return false;

    ParameterOptions options = m_options;
    // Clearing the mask later does not bring the limits or the description setting back.
    if (!mask.empty()) {
        options.limits.isEnabled = false;
        options.limits.minimum = options.limits.maximum = 0;
        options.showsDescriptionOnly = false;
    }
    options.editMask = std::move(mask);
    // Goes through setOptions and not replaceOptions, because the rule that a password takes one
    // discrete value is applied there.
    return succeeded(setOptions(std::move(options)));
}

Status RDPromptingVarFieldDefinition::setValueType(ValueType type)
{
    // Setting the present type again keeps the default values and the linked field.
    if (type == getValueType())
        return Status::ok;

    ParameterOptions options = m_options;
    options.valueType = type;
    options.defaultValues.clear();
    options.linkedFieldName.clear();
    // A parameter that stops being a boolean leaves its group: it gets group number 0 and the
    // exclusive flag set.
    if (getValueType() == ValueType::boolean) {
        options.isPlacedInGroup = false;
        options.groupNumber = 0;
        options.isGroupExclusive = true;
    }
    // Only the copy has changed so far, so a type that is refused leaves the parameter as it was.
    return setOptions(std::move(options));
}

// Default values

void RDPromptingVarFieldDefinition::setPickListSortMethod(PickListOrder order, bool sortOnDescription, bool resort)
{
    // With both settings unchanged nothing is sorted either, even when resort is true.
    if (order == m_options.sortOrder && sortOnDescription == m_options.sortsOnDescription)
        return;

    ParameterOptions options = m_options;
    options.sortOrder = order;
    options.sortsOnDescription = sortOnDescription;
    // Sorted in the copy, so that the new order and the sorted list are in place together before
    // dependents are told.
    if (resort)
        sortDefaultValues(options, getReportDefinition());
    replaceOptions(std::move(options));
}

void RDPromptingVarFieldDefinition::sortDefaultValues(ParameterOptions& options, const RDReportDefinition* report)
{
    // The pick list does the sorting. Without a report the comparison is case sensitive.
    options.defaultValues = CPickList(options, report && report->isCaseInsensitiveCompare()).toDefaultValues();
}

const void* RDPromptingVarFieldDefinition::getNthDefaultValue(std::size_t index) const
{
    // The pointer leads into the entry itself, so it should not be kept across a change to the
    // list.
    return index < getNumberOfDefaultValues() ? m_options.defaultValues[index].value.get() : nullptr;
}

bool RDPromptingVarFieldDefinition::getNthDescription(std::size_t index, std::wstring& description) const
{
    const bool exists = index < getNumberOfDefaultValues();
    // The caller's text is emptied for an index beyond the last, so no old description is left in
    // it.
    description = exists ? m_options.defaultValues[index].description : std::wstring();
    return exists;
}

void RDPromptingVarFieldDefinition::addDefaultValue(const void* value, std::wstring description, bool skipDuplicates)
{
    const ValueOrder order{.condition = exactCondition(getValueType()), .strings = getStringComparison()};
    const auto isSame = [&](const ParameterDefault& entry) {
        return compareTypedValues(entry.value.get(), value, getValueType(), order) == 0;
    };
    // Entries count as duplicates by value alone. A skipped one also loses its description, and
    // the entry already there keeps its own.
    if (!skipDuplicates || std::ranges::none_of(m_options.defaultValues, isSame))
        m_options.defaultValues.push_back({ValueBytes(getValueType(), value), std::move(description)});
}

bool RDPromptingVarFieldDefinition::setNthDefaultValue(std::size_t index, const void* value)
{
    // Comes before the index test, since removeNthDefaultValue makes the same test itself.
    if (!value)
        return removeNthDefaultValue(index);
    if (index >= getNumberOfDefaultValues())
        return false;
    m_options.defaultValues[index].value = ValueBytes(getValueType(), value);
    return true;
}

bool RDPromptingVarFieldDefinition::setNthDescription(std::size_t index, std::wstring description)
{
    if (index >= getNumberOfDefaultValues())
        return false;
    m_options.defaultValues[index].description = std::move(description);
    return true;
}

bool RDPromptingVarFieldDefinition::removeNthDefaultValue(std::size_t index)
{
    if (index >= getNumberOfDefaultValues())
        return false;
    // Later entries move down by one: after removing index 0, the former index 1 is index 0. Loops
    // that remove by index should run from the end.
    m_options.defaultValues.erase(m_options.defaultValues.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// OLAP grids

void RDPromptingVarFieldDefinition::incrementOlapUse()
{
    // An OLAP use counts in both totals, so two other uses and one from a grid make three uses,
    // one of them OLAP.
    ++m_olapUseCount;
    incrementUseCount();
}

void RDPromptingVarFieldDefinition::decrementOlapUse()
{
    // An unmatched call must not take away a use that something else holds. With no OLAP uses
    // left, the general count stays as it is.
    if (m_olapUseCount == 0)
        return;
    --m_olapUseCount;
    decrementUseCount();
}

} // namespace zentyr
