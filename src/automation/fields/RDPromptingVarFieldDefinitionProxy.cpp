/*
 * Lets a host read and change a prompting parameter: its prompt and options, its pick list of
 * default values, its limits, and its current values for the next run. Setters pass through
 * change, which checks the field, runs the change and, on success, updates the views and marks the
 * report; put_GroupNumber and ClearCurrentValueAndRange do without it. Default and current values
 * are both converted by valueFromVariant before the field is altered. Defaults live in the field,
 * current values in the report's parameters entry, which findCurrentValues finds or makes.
 */
#include "automation/fields/RDPromptingVarFieldDefinitionProxy.h"

#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "fields/ValueType.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "model/parameters/RDReportParametersRegistry.h"
#include "parameters/DSDataSourceParameters.h"
#include "parameters/DSReportParameters.h"
#include "document/RDReportDocument.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"

#include <cstring>
#include <cwchar>

namespace zentyr {
namespace {

/// The day that an automation date holding only a time is read as (see getDateTimeFromVariant).
constexpr DayNumber timeWithoutDate = 0;

// VARIANT_TRUE is -1, with all bits set, not the 1 that a plain conversion of true would give; a
// host that negates bit by bit depends on that.
VARIANT_BOOL toBool(bool flag)
{
    return flag ? VARIANT_TRUE : VARIANT_FALSE;
}

const IID& errorsOf()
{
    return __uuidof(IParameterFieldDefinition);
}

/// The types that a parameter's value can take.
bool isParameterValueType(ValueType type)
{
    switch (type) {
    case ValueType::number:
    case ValueType::currency:
    case ValueType::boolean:
    case ValueType::date:
    case ValueType::time:
    case ValueType::string:
    case ValueType::dateTime: return true;
    default: return false;
    }
}

// Follows one level of VT_VARIANT | VT_BYREF, the form in which some hosts pass their variables. A
// reference to a plain type, such as VT_I4 | VT_BYREF, comes back as it is, and the callers read
// it through its pointer. The result refers to the argument or to what it points at, so it must
// not outlive them.
const VARIANT& dereferenced(const VARIANT& value)
{
    if ((V_VT(&value) & VT_BYREF) && V_VT(&value) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(&value))
        return *V_VARIANTREF(&value);
    return value;
}

/// A value for a parameter of `type`, as its pick list keeps it, or the error that refuses it. The range limit of the
/// parameter applies when it is on.
HRESULT valueFromVariant(const VARIANT& argument, ValueType type, const ParameterLimits& limits, ValueBytes& value)
{
    const VARIANT& source = dereferenced(argument);
    // With the reference bit taken off, the switch needs one case for each type; byReference then
    // picks the pointer or the plain member of the union. Reading the wrong one would take an
    // address for a number.
    const VARTYPE vt = V_VT(&source) & ~VT_BYREF;
    const bool byReference = (V_VT(&source) & VT_BYREF) != 0;
    value.setNull();
    switch (vt) {
    // An empty argument, or VT_ERROR, with which COM marks an omitted one, gives a null value with
    // success, whatever the parameter's type and without a look at the limits.
    case VT_EMPTY:
    case VT_ERROR: return S_OK;
    case VT_I2:
    case VT_I4:
    case VT_R8: {
        if (type != ValueType::number && type != ValueType::currency)
            return DISP_E_TYPEMISMATCH;
        double units = 0;
        if (vt == VT_I2)
            units = byReference ? *V_I2REF(&source) : V_I2(&source);
        else if (vt == VT_I4)
            units = byReference ? *V_I4REF(&source) : V_I4(&source);
        else
            units = byReference ? *V_R8REF(&source) : V_R8(&source);
        // Limits are held in plain units while stored values are multiplied by numberScale, so the
        // comparison has to come before the scaling. Both bounds are allowed: with limits of 1 to
        // 10, 10 passes and 10.5 is refused.
        if (limits.isEnabled && (units < limits.minimum || units > limits.maximum))
            return comErrorFromStringId(errorsOf(), AutomationText::notInRangeLimit);
        value.set(units * numberScale);
        return S_OK;
    }
    case VT_BSTR: {
        if (type != ValueType::string)
            return DISP_E_TYPEMISMATCH;
        const BSTR text = byReference ? *V_BSTRREF(&source) : V_BSTR(&source);
        // For a text the same minimum and maximum bound its length: with limits of 2 to 5, "abc"
        // passes and "a" does not. A null BSTR counts as length 0 and is passed on as an empty
        // text.
        const double length = text ? SysStringLen(text) : 0;
        if (limits.isEnabled && (length < limits.minimum || length > limits.maximum))
            return comErrorFromStringId(errorsOf(), AutomationText::notInRangeLimit);
        value.setText(text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view());
        return S_OK;
    }
    case VT_BOOL: {
        if (type != ValueType::boolean)
            return DISP_E_TYPEMISMATCH;
        const std::int16_t flag = byReference ? *V_BOOLREF(&source) : V_BOOL(&source);
        // The flag goes in as its raw 16 bits, -1 for VARIANT_TRUE, and isSameValue reads it back
        // in that width.
        value.set(flag);
        return S_OK;
    }
    case VT_DATE: {
        const DateTime split = getDateTimeFromVariant(source);
        if (split.day == invalidDay)
            return DISP_E_TYPEMISMATCH;
        // An automation date counts days, with the time as the fraction. So 45000.5 has a day and
        // a time and needs a dateTime parameter; 45000.0 suits a date or a dateTime, the latter
        // through the first branch; 0.5, noon without a day, suits a time alone.
        const bool hasDay = split.day != timeWithoutDate;
        const bool hasSeconds = split.second != 0;
        if ((hasDay && hasSeconds) || (hasDay && type != ValueType::date)) {
            if (type != ValueType::dateTime)
                return DISP_E_TYPEMISMATCH;
            if (limits.isEnabled && (split < limits.minimumDateTime || limits.maximumDateTime < split))
                return comErrorFromStringId(errorsOf(), AutomationText::notInRangeLimit);
            value.set(split);
        } else if (hasDay) {
            if (limits.isEnabled && (split.day < limits.minimumDate || split.day > limits.maximumDate))
                return comErrorFromStringId(errorsOf(), AutomationText::notInRangeLimit);
            value.set(split.day);
        } else {
            if (type != ValueType::time)
                return DISP_E_TYPEMISMATCH;
            if (limits.isEnabled && (split.second < limits.minimumTime || split.second > limits.maximumTime))
                return comErrorFromStringId(errorsOf(), AutomationText::notInRangeLimit);
            value.set(split.second);
        }
        return S_OK;
    }
    // Other types are not converted: a VT_R4, VT_CY or VT_DECIMAL is refused even for a number
    // parameter.
    default: return DISP_E_TYPEMISMATCH;
    }
}

/// The type that a value-type argument names, or the parameter's own.
HRESULT targetTypeOf(const VARIANT& valueType, ValueType own, ValueType& type)
{
    // The parameter's own type stands when the argument passes as left out. Any other argument
    // that is not an integer is refused, and so is an integer that names a type no parameter can
    // take.
    type = own;
    if (isIntegerVariant(valueType))
        type = fromAutomationValueType(*variantToInt(valueType));
    else if (!isIntegerVariant(valueType, Argument::optional))
        return DISP_E_TYPEMISMATCH;
    return isParameterValueType(type) ? S_OK : DISP_E_TYPEMISMATCH;
}

/// The limits that a value of the given type is judged by: the parameter's own hold for its own type alone.
ParameterLimits limitsFor(const RDPromptingVarFieldDefinition& field, ValueType type)
{
    // A copy, so switching it off here leaves the field's own limits on. A number parameter
    // limited to 1 to 10 can thus be given a text of 20 characters when the same call makes it a
    // string.
    ParameterLimits limits = field.options().limits;
    if (type != field.getValueType())
        limits.isEnabled = false;
    return limits;
}

/// Equal as the parameter's type compares: numbers as doubles, texts with their letter case.
bool isSameValue(ValueType type, const void* a, const void* b)
{
    // Two nulls are the same value; a null and a value are not.
    if (!a || !b)
        return a == b;
    switch (type) {
    case ValueType::number:
    case ValueType::currency: return *static_cast<const double*>(a) == *static_cast<const double*>(b);
    case ValueType::boolean: return *static_cast<const std::int16_t*>(a) == *static_cast<const std::int16_t*>(b);
    case ValueType::date:
    case ValueType::time: return *static_cast<const std::int32_t*>(a) == *static_cast<const std::int32_t*>(b);
    case ValueType::dateTime: return *static_cast<const DateTime*>(a) == *static_cast<const DateTime*>(b);
    case ValueType::string: return std::wcscmp(static_cast<const wchar_t*>(a), static_cast<const wchar_t*>(b)) == 0;
    default: break;
    }
    return false;
}

// The status of the read is dropped, so callers judge by the pointer alone: null stands for no
// value.
const void* bytesOf(const DSCachedDataValue* value)
{
    const void* bytes = nullptr;
    if (value)
        ignoreStatus(value->getValue(bytes));
    return bytes;
}

/// A start before its end, as the type orders them.
bool isAfter(ValueType type, const void* start, const void* end)
{
    // A missing end sets no order, so such a range is not refused.
    if (!start || !end)
        return false;
    switch (type) {
    case ValueType::number:
    case ValueType::currency: return *static_cast<const double*>(start) > *static_cast<const double*>(end);
    case ValueType::date:
    case ValueType::time: return *static_cast<const std::int32_t*>(start) > *static_cast<const std::int32_t*>(end);
    case ValueType::dateTime: return *static_cast<const DateTime*>(end) < *static_cast<const DateTime*>(start);
    case ValueType::string:
        return std::wcscmp(static_cast<const wchar_t*>(start), static_cast<const wchar_t*>(end)) > 0;
    // Booleans have no order here, so a range of them is not refused either.
    default: break;
    }
    return false;
}

} // namespace

// The frame of a setter. A failing body returns at once, with the views not told and the report
// not marked, whereas a body that succeeds without altering anything still marks it. checkBusy is
// off where the caller has already asked, as in setLimit and put_EditMask, and for the prompt,
// which can be changed while the document is busy.
template <class Body>
HRESULT RDPromptingVarFieldDefinitionProxy::change(ViewHint hint, bool checkBusy, Body&& body) const noexcept
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        if (checkBusy)
            RETURN_IF_FAILED(checkAcceptsChanges(getDocument()));
        const HRESULT outcome = resultOf(body, *target()).toHResult(errorsOf());
        if (FAILED(outcome))
            return outcome;
        if (auto* document = dynamic_cast<RDReportDocument*>(getDocument())) {
            document->updateViews(hint);
            document->setModified();
        }
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_ParameterFieldName(BSTR* name)
{
    return read(name, &RDPromptingVarFieldDefinition::getStoredName);
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_Prompt(BSTR* prompt)
{
    return read(prompt, &RDPromptingVarFieldDefinition::getPrompt);
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_Prompt(BSTR prompt)
{
    return change(ViewHint::parameterField, false, [&](RDPromptingVarFieldDefinition& field) -> AutomationResult {
        // Parameters of these two types come from the database and not from the report;
        // put_EnableRangeLimit refuses them in the same way.
        if (field.getParameterType() == ParameterType::storedProcedure ||
            field.getParameterType() == ParameterType::command)
            return comErrorFromStringId(errorsOf(), AutomationText::notReportParameter);
        field.setPrompt(prompt ? std::wstring(prompt, SysStringLen(prompt)) : std::wstring());
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_IsDefaultValueSet(VARIANT_BOOL* isSet)
{
    return read(isSet, [](const RDPromptingVarFieldDefinition& field) {
        // The first entry of the pick list decides; later ones are not looked at.
        return toBool(field.getNthDefaultValue(0) != nullptr);
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_ReportName(BSTR* name)
{
    // A parameter of the main report has no report name.
    return call(name, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        const auto* document = dynamic_cast<const RDReportDocument*>(getDocument());
        const bool isSubreport = document && &document->getMainDocument() != document;
        return copyStringToBstr(name, isSubreport ? std::wstring_view(document->getReportName()) : std::wstring_view());
    });
}

// The default value has no place of its own: it is the first entry of the pick list, the one that
// SetDefaultValue writes.
HRESULT RDPromptingVarFieldDefinitionProxy::get_DefaultValue(VARIANT* value)
{
    return read(value, [](const RDPromptingVarFieldDefinition& field) {
        return storedValueToVariant(field.getValueType(), field.getNthDefaultValue(0), automationValueForm);
    });
}

// Current values: those of the report parameters that the next run of the report uses.

template <class Out, class Reader>
HRESULT RDPromptingVarFieldDefinitionProxy::readCurrentValues(Out* result, Reader&& reader) const noexcept
{
    // The reader runs only after findCurrentValues has succeeded, so the document and the target
    // exist and readers use target() untested. values may still be null, which each reader has to
    // allow for.
    return call(result, [&]() -> HRESULT {
        DSPromptingVarValue* values = nullptr;
        RETURN_IF_FAILED(findCurrentValues(values));
        return reader(values);
    });
}

// Even a read can have an effect here, since the report's parameters entry may be made or its sets
// brought up to date. Success does not promise a result: values stays null when the parameter has
// no current values, and callers must test it. setCurrentFromVariant passes makeUnused to get a
// place to write to.
HRESULT RDPromptingVarFieldDefinitionProxy::findCurrentValues(DSPromptingVarValue*& values, bool makeUnused) const
{
    values = nullptr;
    auto* document = dynamic_cast<RDReportDocument*>(getDocument());
    if (!document || !target())
        return E_POINTER;
    // The report parameters that the next run of the parameter's report takes, made as a run makes them when there
    // are none yet, never asking the user. A subreport that a host opened as a report runs with its own.
    RDReportDocument& main = *document;
    RDReportParametersEntry* entry = main.getReportParametersRegistry().findEntry(main);
    if (entry) {
        // Its sets follow the parameters that the report asks for now.
        RETURN_IF_FAILED(AutomationResult(entry->promptForValues(false, false)).toHResult(errorsOf()));
    } else {
        std::unique_ptr<RDReportParametersEntry> made;
        RETURN_IF_FAILED(AutomationResult(RDReportParametersEntry::createReportParametersEntry(main, made, false))
                             .toHResult(errorsOf()));
        // The entry is handed over here and made is empty afterwards, so the pointer is taken from
        // the reference that comes back.
        entry = &main.addReportParametersEntry(std::move(made));
    }
    if (!entry->getParameters())
        return S_OK;
    // Either may be missing: the parameter then has no current values.
    DSDataSourceParameters* set = entry->getParameters()->findSet(document);
    if (!set)
        return S_OK;
    values = set->findPromptingVarValue(target()->getNumber());
    // A parameter in use that has no values stays at null; only an unused one gets a place made
    // for it.
    if (!values && makeUnused && target()->getUseCount() == 0) {
        values = &set->valuesOf(*target());
        values->setHeldForUse(true);
    }
    return S_OK;
}

// For the discrete kind the first discrete value decides, otherwise the start of the first range.
// A null there counts as not set, even though an entry exists.
bool RDPromptingVarFieldDefinitionProxy::hasFirstCurrentValue(const DSPromptingVarValue* values,
                                                              DiscreteOrRangeKind kind)
{
    if (!values)
        return false;
    if (kind == DiscreteOrRangeKind::discrete)
        return values->getDiscreteValue(0) != nullptr;
    return values->getNumberOfRanges() > 0 && bytesOf(values->getRange(0).start) != nullptr;
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_NeedsCurrentValue(VARIANT_BOOL* needs)
{
    return readCurrentValues(needs, [&](DSPromptingVarValue* values) -> HRESULT {
        const RDPromptingVarFieldDefinition& field = *target();
        // The parameter's own report asks for it: a subreport run by itself has no main report to fill its linked
        // parameters, so they need values as well.
        *needs = toBool(field.isUsed() && !hasFirstCurrentValue(values, field.getDiscreteOrRangeKind()));
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_IsCurrentValueSet(VARIANT_BOOL* isSet)
{
    return readCurrentValues(isSet, [&](DSPromptingVarValue* values) -> HRESULT {
        *isSet = toBool(hasFirstCurrentValue(values, target()->getDiscreteOrRangeKind()));
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_CurrentValue(VARIANT* value)
{
    return readCurrentValues(value, [&](DSPromptingVarValue* values) -> HRESULT {
        // The first discrete value stands for the current one. No set, or a null value in it, is a
        // success without a value, not an error.
        const void* bytes = values ? values->getDiscreteValue(0) : nullptr;
        return bytes ? returnValue(storedValueToVariant(target()->getValueType(), bytes, automationValueForm), value)
                     : S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_NumberOfCurrentValues(short* count)
{
    return readCurrentValues(count, [&](DSPromptingVarValue* values) -> HRESULT {
        *count = values ? static_cast<short>(values->getNumberOfDiscreteValues()) : 0;
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_NumberOfCurrentRanges(short* count)
{
    return readCurrentValues(count, [&](DSPromptingVarValue* values) -> HRESULT {
        *count = values ? static_cast<short>(values->getNumberOfRanges()) : 0;
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::GetNthCurrentValue(short index, VARIANT* value)
{
    return readCurrentValues(value, [&](DSPromptingVarValue* values) -> HRESULT {
        const std::size_t count = values ? values->getNumberOfDiscreteValues() : 0;
        // The host counts from 1: with 3 values, 1 to 3 are valid and reach the places 0 to 2.
        // Without a set the count is 0, so each index is refused before values is dereferenced.
        if (index < 1 || static_cast<std::size_t>(index) > count)
            return DISP_E_BADINDEX;
        const void* bytes = values->getDiscreteValue(static_cast<std::size_t>(index) - 1);
        return bytes ? returnValue(storedValueToVariant(target()->getValueType(), bytes, automationValueForm), value)
                     : S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::GetNthCurrentRange(short index, VARIANT* start, VARIANT* end,
                                                               ZTRangeInfo* rangeInfo)
{
    return call([&]() -> HRESULT {
        // readCurrentValues serves a single result, so this member tests its three pointers itself
        // and empties both VARIANTs before the lookup can fail.
        if (!start || !end || !rangeInfo)
            return E_POINTER;
        *start = VARIANT{};
        *end = VARIANT{};
        DSPromptingVarValue* values = nullptr;
        RETURN_IF_FAILED(findCurrentValues(values));
        const std::size_t count = values ? values->getNumberOfRanges() : 0;
        if (index < 1 || static_cast<std::size_t>(index) > count)
            return DISP_E_BADINDEX;
        const ParameterRange range = values->getRange(static_cast<std::size_t>(index) - 1);
        *rangeInfo = static_cast<ZTRangeInfo>(range.flags);
        const ValueType type = target()->getValueType();
        // An end without bytes leaves its VARIANT empty.
        if (const void* bytes = bytesOf(range.start))
            RETURN_IF_FAILED(returnValue(storedValueToVariant(type, bytes, automationValueForm), start));
        if (const void* bytes = bytesOf(range.end))
            RETURN_IF_FAILED(returnValue(storedValueToVariant(type, bytes, automationValueForm), end));
        return S_OK;
    });
}

// Sets or adds a current value, or a range when end is given; bounds counts for a range alone.
// index is a place from 0 among the entries of that sort, and an index equal to their count adds.
// With two values held, AddCurrentValue passes 2, and the new value is compared with both before
// it is added. SetCurrentValue passes 0 and compares with none, so setting the same value again
// succeeds.
HRESULT RDPromptingVarFieldDefinitionProxy::setCurrentFromVariant(const VARIANT& value, const VARIANT& valueType,
                                                                  std::size_t index, const VARIANT* end,
                                                                  std::uint8_t bounds) const noexcept
{
    return change(ViewHint::parameterField, true, [&](RDPromptingVarFieldDefinition& field) -> AutomationResult {
        ValueType type = ValueType::unknown;
        // The type, the value and the end are judged before the set is looked up or the field
        // changed, so a refusal here leaves both alone.
        RETURN_IF_FAILED(targetTypeOf(valueType, field.getValueType(), type));
        const ParameterLimits limits = limitsFor(field, type);
        ValueBytes bytes;
        ValueBytes endBytes;
        RETURN_IF_FAILED(valueFromVariant(value, type, limits, bytes));
        if (end) {
            RETURN_IF_FAILED(valueFromVariant(*end, type, limits, endBytes));
            if (isAfter(type, bytes.get(), endBytes.get()))
                return comErrorFromStringId(errorsOf(), AutomationText::minimumAboveMaximum);
        }
        // A change of type lets the set go of the parameter: it is found first, and taken back after. A parameter
        // that no formula uses yet keeps its value for the run that will use it, not in its pick list.
        DSPromptingVarValue* values = nullptr;
        RETURN_IF_FAILED(findCurrentValues(values, true));
        if (type != field.getValueType())
            RETURN_IF_FAILED(AutomationResult(field.setValueType(type)).toHResult(errorsOf()));

        // Without a set for the next run the value goes to the pick list.
        if (!values) {
            if (index >= field.getNumberOfDefaultValues())
                field.addDefaultValue(bytes.get());
            else
                field.setNthDefaultValue(index, bytes.get());
            return S_OK;
        }
        // The set follows the parameter's type and kind; values that no longer suit them are dropped.
        values->setPromptingVarField(&field);
        const bool isRange = end != nullptr;
        // Counted only now, since setPromptingVarField may have dropped values. A set that holds
        // ranges counts as having no discrete values, just as in AddCurrentValue, so a first
        // discrete value arrives with index 0 and is added.
        const std::size_t count =
            isRange ? values->getNumberOfRanges() : (values->isRange() ? 0 : values->getNumberOfDiscreteValues());
        const bool isNull = bytes.isNull() && (field.getParameterType() == ParameterType::storedProcedure ||
                                               field.getParameterType() == ParameterType::command);
        // Compares with the entries before index, which for an added value are all of them; the
        // smaller of the two numbers keeps the loop inside the list.
        for (std::size_t each = 0; each < std::min(index, count); ++each) {
            const bool same = isRange ? [&] {
                const ParameterRange range = values->getRange(each);
                // Ranges are the same only when their bounds agree as well: 1 to 5 with both ends
                // included and 1 to 5 without them can stand side by side.
                return range.flags == bounds && isSameValue(type, bytesOf(range.start), bytes.get()) &&
                       isSameValue(type, bytesOf(range.end), endBytes.get());
            }()
                                      : isSameValue(type, values->getDiscreteValue(each), bytes.get());
            if (same)
                return comErrorFromStringId(errorsOf(), AutomationText::parameterValueExists);
        }
        if (index != count) {
            values->setDiscreteValue(isNull ? nullptr : bytes.get());
        } else if (isRange) {
            RETURN_IF_FAILED(
                AutomationResult(values->addRange(bytes.get(), endBytes.get(), bounds)).toHResult(errorsOf()));
        } else if (isNull) {
            values->setDiscreteValue(nullptr);
        } else {
            values->addDiscreteValue(bytes.get());
        }
        // Undone by clearCurrentValues. It comes after the value is in, so an early return above
        // leaves the mark as it was.
        values->setValuesSet(true);
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::SetCurrentValue(VARIANT value, VARIANT valueType)
{
    return setCurrentFromVariant(value, valueType, 0);
}

HRESULT RDPromptingVarFieldDefinitionProxy::AddCurrentValue(VARIANT value)
{
    return call([&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        // Asked before findCurrentValues, which can make or refresh the report's parameters;
        // change asks again inside setCurrentFromVariant.
        RETURN_IF_FAILED(checkAcceptsChanges(getDocument()));
        if (target()->getDiscreteOrRangeKind() == DiscreteOrRangeKind::range)
            return comErrorFromStringId(errorsOf(), AutomationText::parameterNotRange);
        DSPromptingVarValue* values = nullptr;
        RETURN_IF_FAILED(findCurrentValues(values));
        // The place after the last discrete value, reckoned as setCurrentFromVariant reckons its
        // count. If the two rules differed, the value would be set instead of added.
        const std::size_t count = values && !values->isRange() ? values->getNumberOfDiscreteValues() : 0;
        return setCurrentFromVariant(value, Variant::missing(), count);
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::AddCurrentRange(VARIANT start, VARIANT end, ZTRangeInfo given)
{
    const std::int32_t bounds = enumArgument(given);
    return call([&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        RETURN_IF_FAILED(checkAcceptsChanges(getDocument()));
        if (target()->getDiscreteOrRangeKind() == DiscreteOrRangeKind::discrete)
            return comErrorFromStringId(errorsOf(), AutomationText::parameterNotDiscrete);
        // Both ends need the same VARIANT type: VT_I4 with VT_R8 is refused, although either would
        // suit a number parameter. This holds for an open end too, even though its own value is
        // then not stored.
        if (dereferenced(start).vt != dereferenced(end).vt)
            return DISP_E_TYPEMISMATCH;
        const bool noLower = bounds & ztRangeNoLowerBound;
        const bool noUpper = bounds & ztRangeNoUpperBound;
        // Refuses a number outside 0 to 15, an end that is both open and included, and a range
        // that is open at both ends.
        if (bounds < 0 || bounds > 15 || (noLower && (bounds & ztRangeIncludeLowerBound)) ||
            (noUpper && (bounds & ztRangeIncludeUpperBound)) || (noLower && noUpper))
            return E_INVALIDARG;
        DSPromptingVarValue* values = nullptr;
        RETURN_IF_FAILED(findCurrentValues(values));
        const std::size_t count = values ? values->getNumberOfRanges() : 0;
        // An open end stores the other end twice.
        const VARIANT& first = noLower ? end : start;
        // With no lower bound and an end of 10, both ends hold 10 and only bounds tells that the
        // start is open. The order test in setCurrentFromVariant passes, as 10 is not after 10.
        const VARIANT& last = noUpper ? start : end;
        return setCurrentFromVariant(first, Variant::missing(), count, &last, static_cast<std::uint8_t>(bounds));
    });
}

// Leaves the busy check to its callers. Without a set there is nothing to clear, which is a
// success.
HRESULT RDPromptingVarFieldDefinitionProxy::clearCurrentValues() const
{
    DSPromptingVarValue* values = nullptr;
    RETURN_IF_FAILED(findCurrentValues(values));
    if (values) {
        values->clearValues();
        values->setValuesSet(false);
    }
    return S_OK;
}

// Does not pass through change, so clearing neither tells the views nor marks the report.
HRESULT RDPromptingVarFieldDefinitionProxy::ClearCurrentValueAndRange()
{
    return call([&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        RETURN_IF_FAILED(checkAcceptsChanges(getDocument()));
        return clearCurrentValues();
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_DiscreteOrRangeKind(ZTDiscreteOrRangeKind given)
{
    const std::int32_t kind = enumArgument(given);
    return change(ViewHint::parameterField, true, [&](RDPromptingVarFieldDefinition& field) -> AutomationResult {
        if (kind < ztDiscreteValue || kind > ztDiscreteAndRangeValue)
            return E_INVALIDARG;
        const auto wanted = static_cast<DiscreteOrRangeKind>(kind);
        // The same kind again must return here, before the current values are cleared; change
        // still marks the report for it.
        if (field.getDiscreteOrRangeKind() == wanted)
            return S_OK;
        // The current values of the other kind would not fit.
        RETURN_IF_FAILED(clearCurrentValues());
        // The set lets go of the parameter when its options change, and takes it back with the new kind.
        DSPromptingVarValue* values = nullptr;
        RETURN_IF_FAILED(findCurrentValues(values));
        field.setDiscreteOrRangeKind(wanted);
        if (values)
            values->setPromptingVarField(&field);
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::setDefaultFromVariant(const VARIANT& value, const VARIANT& valueType,
                                                                  std::size_t index) const noexcept
{
    return change(ViewHint::parameterField, true, [&](RDPromptingVarFieldDefinition& field) -> AutomationResult {
        ValueType type = ValueType::unknown;
        RETURN_IF_FAILED(targetTypeOf(valueType, field.getValueType(), type));
        // The value is judged before the type changes, since a change of type drops the pick list: a refused value
        // leaves the parameter as it was.
        const ParameterLimits limits = limitsFor(field, type);
        ValueBytes bytes;
        RETURN_IF_FAILED(valueFromVariant(value, type, limits, bytes));
        if (type != field.getValueType())
            RETURN_IF_FAILED(AutomationResult(field.setValueType(type)).toHResult(errorsOf()));
        // Counted after the change of type, which empties the list: index 0 of a list that had
        // three entries then adds the value instead of replacing one.
        if (index >= field.getNumberOfDefaultValues()) {
            field.addDefaultValue(bytes.get());
            return S_OK;
        }
        field.setNthDefaultValue(index, bytes.get());
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::SetDefaultValue(VARIANT value, VARIANT valueType)
{
    // Index 0 replaces the first entry, or starts an empty list; the other entries stay unless
    // valueType changes the type.
    return setDefaultFromVariant(value, valueType, 0);
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_EnableRangeLimit(VARIANT_BOOL* enable)
{
    return read(enable,
                [](const RDPromptingVarFieldDefinition& field) { return toBool(field.options().limits.isEnabled); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_EnableRangeLimit(VARIANT_BOOL enable)
{
    return change(ViewHint::parameterField, true, [&](RDPromptingVarFieldDefinition& field) -> AutomationResult {
        if (field.getParameterType() == ParameterType::storedProcedure ||
            field.getParameterType() == ParameterType::command)
            return comErrorFromStringId(errorsOf(), AutomationText::notReportParameter);
        // All the limits are read, altered in one flag and written back, so the minimum and
        // maximum survive being switched off.
        ParameterLimits limits = field.options().limits;
        limits.isEnabled = enable != VARIANT_FALSE;
        field.setLimits(limits);
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::readLimit(bool minimum, VARIANT* value) const noexcept
{
    return read(value, [&](const RDPromptingVarFieldDefinition& field) {
        const ParameterLimits& limits = field.options().limits;
        // Answers whether or not the limits are enabled; the field's type picks the pair to read.
        // Numbers go out in plain units, as setLimit takes them, and for a string they are
        // lengths.
        switch (field.getValueType()) {
        case ValueType::number:
        case ValueType::currency:
        case ValueType::string: return Variant(minimum ? limits.minimum : limits.maximum);
        case ValueType::date: return variantFromDate(minimum ? limits.minimumDate : limits.maximumDate);
        case ValueType::time: return variantFromTime(minimum ? limits.minimumTime : limits.maximumTime);
        case ValueType::dateTime: {
            const DateTime& limit = minimum ? limits.minimumDateTime : limits.maximumDateTime;
            return variantFromDateTime(limit.day, limit.second);
        }
        // A boolean has no limits; both ends answer false.
        case ValueType::boolean: return Variant(false);
        default: return Variant();
        }
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_MinimumValue(VARIANT* value)
{
    return readLimit(true, value);
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_MaximumValue(VARIANT* value)
{
    return readLimit(false, value);
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_MinimumValue(VARIANT value)
{
    return setLimit(value, true);
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_MaximumValue(VARIANT value)
{
    return setLimit(value, false);
}

// Serves both ends, with minimum telling which. An end may equal the other but not pass it, so the
// order of a host's calls matters: to move limits of 0 to 10 up to 20 to 30, MaximumValue has to
// be set first, since a MinimumValue of 20 is above the 10 still held and is refused.
HRESULT RDPromptingVarFieldDefinitionProxy::setLimit(const VARIANT& argument, bool minimum) const noexcept
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        RETURN_IF_FAILED(checkAcceptsChanges(getDocument()));
        // Setting a limit turns the limits on, except for a parameter that the database supplies.
        static_cast<void>(const_cast<RDPromptingVarFieldDefinitionProxy*>(this)->put_EnableRangeLimit(VARIANT_TRUE));
        return change(ViewHint::parameterField, false, [&](RDPromptingVarFieldDefinition& field) -> AutomationResult {
            const VARIANT& source = dereferenced(argument);
            const VARTYPE vt = V_VT(&source) & ~VT_BYREF;
            const bool byReference = (V_VT(&source) & VT_BYREF) != 0;
            const ValueType type = field.getValueType();
            // Read after put_EnableRangeLimit has run: a copy taken earlier would carry the old
            // flag, and setLimits would switch the limits off again.
            ParameterLimits limits = field.options().limits;
            if (vt == VT_I2 || vt == VT_I4 || vt == VT_R8) {
                if (type != ValueType::number && type != ValueType::currency && type != ValueType::string)
                    return DISP_E_TYPEMISMATCH;
                const double number = vt == VT_I2   ? (byReference ? *V_I2REF(&source) : V_I2(&source))
                                      : vt == VT_I4 ? (byReference ? *V_I4REF(&source) : V_I4(&source))
                                                    : (byReference ? *V_R8REF(&source) : V_R8(&source));
                // For a string the number bounds the length of the text, and it has to lie from 0
                // to 255.
                if (type == ValueType::string && (number < 0 || number > 255))
                    return E_INVALIDARG;
                if (minimum ? number > limits.maximum : number < limits.minimum)
                    return comErrorFromStringId(errorsOf(), AutomationText::minimumAboveMaximum);
                (minimum ? limits.minimum : limits.maximum) = number;
                field.setLimits(limits);
                // The pick list keeps only what the limits let in, numbers in units and texts by their length.
                for (std::size_t index = field.getNumberOfDefaultValues(); index-- > 0;) {
                    // The loop runs from the last entry down, so that removing one does not shift
                    // those still to be looked at.
                    const void* bytes = field.getNthDefaultValue(index);
                    // A null entry has nothing to measure and stays in the list.
                    if (!bytes)
                        continue;
                    double measure = 0;
                    if (type == ValueType::string)
                        measure = static_cast<double>(std::wcslen(static_cast<const wchar_t*>(bytes)));
                    else {
                        // Stored numbers are scaled: 1250 in the list is measured as 12.5, the
                        // unit that the limits are in. memcpy takes the double out of the untyped
                        // buffer without relying on its alignment.
                        std::memcpy(&measure, bytes, sizeof measure);
                        measure *= 0.01;
                    }
                    if (measure < limits.minimum || measure > limits.maximum)
                        field.removeNthDefaultValue(index);
                }
                return S_OK;
            }
            // Only dates are left. An empty argument is refused too, unlike in valueFromVariant,
            // so it cannot be used to clear a limit.
            if (vt != VT_DATE)
                return DISP_E_TYPEMISMATCH;
            const DateTime split = getDateTimeFromVariant(source);
            if (split.day == invalidDay)
                return comErrorFromStringId(errorsOf(), AutomationText::invalidDate);
            // Sorted as in valueFromVariant: without a day the value suits a time parameter alone,
            // a day at midnight suits a date or a dateTime, and a day with a time suits a dateTime
            // alone.
            const bool timeOnly = split.day == timeWithoutDate;
            if (timeOnly) {
                if (type != ValueType::time)
                    return DISP_E_TYPEMISMATCH;
                if (minimum ? split.second > limits.maximumTime : split.second < limits.minimumTime)
                    return comErrorFromStringId(errorsOf(), AutomationText::minimumAboveMaximum);
                (minimum ? limits.minimumTime : limits.maximumTime) = split.second;
            } else if (split.second == 0 && type == ValueType::date) {
                if (minimum ? split.day > limits.maximumDate : split.day < limits.minimumDate)
                    return comErrorFromStringId(errorsOf(), AutomationText::minimumAboveMaximum);
                (minimum ? limits.minimumDate : limits.maximumDate) = split.day;
            } else {
                if (type != ValueType::dateTime)
                    return DISP_E_TYPEMISMATCH;
                if (minimum ? limits.maximumDateTime < split : split < limits.minimumDateTime)
                    return comErrorFromStringId(errorsOf(), AutomationText::minimumAboveMaximum);
                (minimum ? limits.minimumDateTime : limits.maximumDateTime) = split;
            }
            field.setLimits(limits);
            return S_OK;
        });
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_EditMask(BSTR* mask)
{
    return read(mask, [](const RDPromptingVarFieldDefinition& field) { return field.options().editMask; });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_EditMask(BSTR mask)
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        RETURN_IF_FAILED(checkAcceptsChanges(getDocument()));
        std::wstring text = mask ? std::wstring(mask, SysStringLen(mask)) : std::wstring();
        // The same mask again returns before change is reached, so the report is not marked as
        // modified for it.
        if (text == target()->options().editMask)
            return S_OK;
        return change(ViewHint::parameterField, false, [&](RDPromptingVarFieldDefinition& field) {
            // The field keeps no mask on a parameter that is not a string; the call succeeds all the same.
            field.setEditMask(std::move(text));
        });
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_ParameterType(ZTParameterFieldType* type)
{
    return read(type, [](const RDPromptingVarFieldDefinition& field) {
        // The two enumerations have to agree number for number, as do those of the kind and the
        // sort order further down.
        return static_cast<ZTParameterFieldType>(field.getParameterType());
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_DisallowEditing(VARIANT_BOOL* disallow)
{
    return read(disallow,
                [](const RDPromptingVarFieldDefinition& field) { return toBool(field.options().disallowsEditing); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_DisallowEditing(VARIANT_BOOL disallow)
{
    // Here and in the other switches, any value but VARIANT_FALSE turns the option on, 1 as well
    // as -1.
    return change(ViewHint::parameterField, true,
                  [&](RDPromptingVarFieldDefinition& field) { field.setDisallowEditing(disallow != VARIANT_FALSE); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_NumberOfDefaultValues(short* count)
{
    return read(count, [](const RDPromptingVarFieldDefinition& field) {
        return static_cast<short>(field.getNumberOfDefaultValues());
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::GetNthDefaultValue(short index, VARIANT* value)
{
    // value is written only when the entry has bytes: a null entry succeeds and leaves the host's
    // VARIANT as it was.
    if (!value)
        return E_POINTER;
    return withTarget([&](const RDPromptingVarFieldDefinition& field) -> AutomationResult {
        if (index < 1 || static_cast<std::size_t>(index) > field.getNumberOfDefaultValues())
            return DISP_E_BADINDEX;
        const void* bytes = field.getNthDefaultValue(static_cast<std::size_t>(index) - 1);
        if (bytes)
            RETURN_IF_FAILED(
                returnValue(storedValueToVariant(field.getValueType(), bytes, automationValueForm), value));
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::SetNthDefaultValue(short index, VARIANT value)
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        RETURN_IF_FAILED(checkAcceptsChanges(getDocument()));
        // One past the end is allowed and adds: with 3 entries, index 4 becomes place 3, which
        // setDefaultFromVariant appends, while 5 is refused.
        if (index < 1 || static_cast<std::size_t>(index) > target()->getNumberOfDefaultValues() + 1)
            return DISP_E_BADINDEX;
        return setDefaultFromVariant(value, Variant(), static_cast<std::size_t>(index) - 1);
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::AddDefaultValue(VARIANT value)
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        // The count is the place just past the last entry, which setDefaultFromVariant takes as
        // adding. The busy check is made there too, through change.
        return setDefaultFromVariant(value, Variant(), target()->getNumberOfDefaultValues());
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::DeleteNthDefaultValue(short index)
{
    return change(ViewHint::parameterField, true, [&](RDPromptingVarFieldDefinition& field) -> AutomationResult {
        // The test for less than 1 is needed beside the other: 0 would pass the comparison with
        // the count, and 0 - 1 would wrap round to a huge place.
        if (index < 1 || static_cast<std::size_t>(index) > field.getNumberOfDefaultValues())
            return DISP_E_BADINDEX;
        field.removeNthDefaultValue(static_cast<std::size_t>(index) - 1);
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_EnableNullValue(VARIANT_BOOL* enable)
{
    return read(enable, [](const RDPromptingVarFieldDefinition& field) { return toBool(field.allowsNull()); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_EnableNullValue(VARIANT_BOOL enable)
{
    return change(ViewHint::parameterField, true,
                  [&](RDPromptingVarFieldDefinition& field) { field.setNullAllowed(enable != VARIANT_FALSE); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_EnableMultipleValues(VARIANT_BOOL* enable)
{
    return read(enable,
                [](const RDPromptingVarFieldDefinition& field) { return toBool(field.allowsMultipleValues()); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_EnableMultipleValues(VARIANT_BOOL enable)
{
    return change(ViewHint::parameterField, true, [&](RDPromptingVarFieldDefinition& field) {
        field.setEnableMultipleValues(enable != VARIANT_FALSE);
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_DiscreteOrRangeKind(ZTDiscreteOrRangeKind* kind)
{
    return read(kind, [](const RDPromptingVarFieldDefinition& field) {
        return static_cast<ZTDiscreteOrRangeKind>(field.getDiscreteOrRangeKind());
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_PlaceInGroup(VARIANT_BOOL* place)
{
    return read(place,
                [](const RDPromptingVarFieldDefinition& field) { return toBool(field.options().isPlacedInGroup); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_PlaceInGroup(VARIANT_BOOL place)
{
    return change(ViewHint::parameterField, true,
                  [&](RDPromptingVarFieldDefinition& field) { field.setPlaceInGroup(place != VARIANT_FALSE); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_GroupNumber(short* number)
{
    return read(number, [](const RDPromptingVarFieldDefinition& field) {
        return static_cast<short>(field.options().groupNumber);
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_GroupNumber(short number)
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        RETURN_IF_FAILED(checkAcceptsChanges(getDocument()));
        // The field takes an unsigned 16-bit number, so without this test -1 would arrive as
        // 65535.
        if (number < 0)
            return E_INVALIDARG;
        // The views are not told and the report is not marked.
        target()->setGroupNumber(static_cast<std::uint16_t>(number));
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_EnableExclusiveGroup(VARIANT_BOOL* enable)
{
    return read(enable,
                [](const RDPromptingVarFieldDefinition& field) { return toBool(field.options().isGroupExclusive); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_EnableExclusiveGroup(VARIANT_BOOL enable)
{
    return change(ViewHint::parameterField, true,
                  [&](RDPromptingVarFieldDefinition& field) { field.setExclusiveGroup(enable != VARIANT_FALSE); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_NthValueDescription(short index, BSTR* description)
{
    // Cleared before the field is looked up, so that a bad index or a field that has gone leaves
    // no stale string with the host.
    RETURN_IF_FAILED(clearResult(description));
    return withTarget([&](const RDPromptingVarFieldDefinition& field) -> AutomationResult {
        std::wstring text;
        // The upper end is left to getNthDescription, whose false answer means that there is no
        // such entry.
        if (index < 1 || !field.getNthDescription(static_cast<std::size_t>(index) - 1, text))
            return DISP_E_BADINDEX;
        return returnValue(text, description);
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_NthValueDescription(short index, BSTR description)
{
    // This setter and those for the display and sort order of the list send the views
    // parameterPickList, where the setters above send parameterField.
    return change(ViewHint::parameterPickList, true, [&](RDPromptingVarFieldDefinition& field) -> AutomationResult {
        if (index < 1 || static_cast<std::size_t>(index) > field.getNumberOfDefaultValues())
            return DISP_E_BADINDEX;
        // A null description is stored as an empty text; the entry itself stays.
        field.setNthDescription(static_cast<std::size_t>(index) - 1,
                                description ? std::wstring(description, SysStringLen(description)) : std::wstring());
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_EnableShowDescriptionOnly(VARIANT_BOOL* enable)
{
    return read(enable, [](const RDPromptingVarFieldDefinition& field) {
        return toBool(field.options().showsDescriptionOnly);
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_EnableShowDescriptionOnly(VARIANT_BOOL enable)
{
    return change(ViewHint::parameterPickList, true,
                  [&](RDPromptingVarFieldDefinition& field) { field.setShowDescriptionOnly(enable != VARIANT_FALSE); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_PicklistSortMethod(ZTParameterPicklistSortMethod* method)
{
    return read(method, [](const RDPromptingVarFieldDefinition& field) {
        return static_cast<ZTParameterPicklistSortMethod>(field.options().sortOrder);
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_PicklistSortMethod(ZTParameterPicklistSortMethod method)
{
    return change(ViewHint::parameterPickList, true, [&](RDPromptingVarFieldDefinition& field) -> AutomationResult {
        // A host can pass any integer for an enumeration, so the number is tested before the cast;
        // 0 and 4 are both valid.
        if (method < 0 || method > 4)
            return E_INVALIDARG;
        // One call sets both the order and whether it goes by description, so this setter and
        // put_EnableSortBasedOnDesc each pass the other's present value along to leave it
        // unchanged.
        field.setPickListSortMethod(static_cast<PickListOrder>(method), field.options().sortsOnDescription, true);
        return S_OK;
    });
}

HRESULT RDPromptingVarFieldDefinitionProxy::get_EnableSortBasedOnDesc(VARIANT_BOOL* enable)
{
    return read(enable,
                [](const RDPromptingVarFieldDefinition& field) { return toBool(field.options().sortsOnDescription); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::put_EnableSortBasedOnDesc(VARIANT_BOOL enable)
{
    return change(ViewHint::parameterPickList, true, [&](RDPromptingVarFieldDefinition& field) {
        // The order is kept; only whether it goes by description changes.
        field.setPickListSortMethod(field.options().sortOrder, enable != VARIANT_FALSE, true);
    });
}

} // namespace zentyr
