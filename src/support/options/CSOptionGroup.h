// The base of the groups of settings that outlive a run. A group is a set of public fields that the rest of the system
// reads and sets directly, and a table that binds them to registry values. The option store owns the groups.
//
// To add a group: derive, give it a `sectionName`, call `bind` in the constructor, and fetch it with
// `getOptionGroup<Group>()` (CSOptionStore.h).
#pragma once

#include "support/options/OptionSection.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

struct OptionBinding
{
    std::wstring valueName;
    OptionField field;
};

class CSOptionGroup
{
public:
    CSOptionGroup(const CSOptionGroup&) = delete;
    CSOptionGroup& operator=(const CSOptionGroup&) = delete;
    virtual ~CSOptionGroup() = default;

    /// The group's name in the store, and its own registry section.
    const std::wstring& name() const { return m_name; }

    virtual void load();
    virtual void save();

    /// Called before the last `save`, to drop what must not reach the next run.
    virtual void prepareForShutDown() {}

protected:
    explicit CSOptionGroup(std::wstring_view name) : m_name(name) {}

    void bind(std::initializer_list<OptionBinding> bindings) { bind(m_name, bindings); }
    void bind(const std::wstring& section, std::initializer_list<OptionBinding> bindings);

private:
    std::wstring m_name;
    std::map<std::wstring, std::vector<OptionBinding>> m_bindingsBySection;
};

} // namespace zentyr
