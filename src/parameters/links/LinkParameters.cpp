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

ParameterOptions optionsFor(const RDFieldDefinition& main, const std::wstring& name, LinkParameterMaker maker)
{
    const bool fromDialog = maker == LinkParameterMaker::linksDialog;
    ParameterOptions options;
    if (const auto* parameter = dynamic_cast<const RDPromptingVarFieldDefinition*>(&main); parameter && fromDialog) {
        options = parameter->options();
        options.defaultValues.clear();
    }
    // Integers are passed as numbers, and so is money made through automation; every other type as it is.
    const ValueType type = main.getValueType();
    const bool asNumber = isIntegerType(type) || type == ValueType::number || (!fromDialog && isNumericType(type));
    options.valueType = asNumber ? ValueType::number : type;
    if (fromDialog)
        options.prompt = name;
    options.type = ParameterType::report;
    options.madeForLink = 1;
    return options;
}

} // namespace

Status createLinkParameter(RDFieldManager& subreport, RDFieldDefinition& mainField,
                           const RDFieldDefinition* selectField, const RDPromptingVarLinkObject* links,
                           RDPromptingVarFieldDefinition*& parameter, LinkParameterMaker maker)
{
    parameter = nullptr;
    if (!selectField && mainField.isParameterField())
        return Status::ok;

    const std::wstring base = std::wstring(linkPrefix) + mainField.getName();
    for (int counter = 0; counter <= lastCounter; ++counter) {
        const std::wstring name = candidateName(base, counter);
        RDPromptingVarFieldDefinition* existing = subreport.findPromptingVarField(name);
        if (!existing)
            return subreport.addPromptingVarField(name, optionsFor(mainField, name, maker), parameter);
        const RDPromptingVarLinkItem* link = links ? links->findByParameter(*existing) : nullptr;
        if (link && link->getMainField() == &mainField) {
            parameter = existing;
            return Status::ok;
        }
    }
    return Status::notSupported;
}

} // namespace zentyr
