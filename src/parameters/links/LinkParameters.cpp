#include "parameters/links/LinkParameters.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "parameters/links/RDPromptingVarLinkObject.h"

#include <cstdio>

namespace zentyr {
namespace {

constexpr std::wstring_view linkPrefix = L"Pm-";
/// The base name, and the counters from 1 to this.
constexpr int lastCounter = 98;

std::wstring candidateName(const std::wstring& base, int counter)
{
    if (counter == 0)
        return base;
    wchar_t suffix[8] = {};
    std::swprintf(suffix, std::size(suffix), L"??%02d", counter);
    return base + suffix;
}

ParameterOptions optionsFor(const RDFieldDefinition& main, const std::wstring& name)
{
    ParameterOptions options;
    if (const auto* parameter = dynamic_cast<const RDPromptingVarFieldDefinition*>(&main)) {
        options = parameter->options();
        options.defaultValues.clear();
    }
    // Integers are passed as numbers; every other type as it is.
    const ValueType type = main.getValueType();
    options.valueType = isIntegerType(type) || type == ValueType::number ? ValueType::number : type;
    options.prompt = name;
    options.type = ParameterType::report;
    options.madeForLink = 1;
    return options;
}

} // namespace

Status createLinkParameter(RDFieldManager& subreport, RDFieldDefinition& mainField,
                           const RDFieldDefinition* selectField, const RDPromptingVarLinkObject* links,
                           RDPromptingVarFieldDefinition*& parameter)
{
    parameter = nullptr;
    if (!selectField && mainField.isParameterField())
        return Status::ok;

    const std::wstring base = std::wstring(linkPrefix) + mainField.getName();
    for (int counter = 0; counter <= lastCounter; ++counter) {
        const std::wstring name = candidateName(base, counter);
        RDPromptingVarFieldDefinition* existing = subreport.findPromptingVarField(name);
        if (!existing)
            return subreport.addPromptingVarField(name, optionsFor(mainField, name), parameter);
        const RDPromptingVarLinkItem* link = links ? links->findByParameter(*existing) : nullptr;
        if (link && link->getMainField() == &mainField) {
            parameter = existing;
            return Status::ok;
        }
    }
    return Status::notSupported;
}

} // namespace zentyr
