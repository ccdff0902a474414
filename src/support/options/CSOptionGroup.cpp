#include "support/options/CSOptionGroup.h"

namespace zentyr {

void CSOptionGroup::load()
{
    for (const auto& [sectionName, bindings] : m_bindingsBySection) {
        const OptionSection section(sectionName);
        for (const OptionBinding& binding : bindings)
            section.read(binding.valueName, binding.field);
    }
}

void CSOptionGroup::save()
{
    for (const auto& [sectionName, bindings] : m_bindingsBySection) {
        const OptionSection section(sectionName);
        for (const OptionBinding& binding : bindings)
            section.write(binding.valueName, binding.field);
    }
}

void CSOptionGroup::bind(const std::wstring& section, std::initializer_list<OptionBinding> bindings)
{
    std::vector<OptionBinding>& table = m_bindingsBySection[section];
    table.insert(table.end(), bindings);
}

} // namespace zentyr
