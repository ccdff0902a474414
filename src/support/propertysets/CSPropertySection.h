// One section of an OLE property set: its properties in the order they were added, and the dictionary of their names.
// Its set owns it.
#pragma once

#include "support/propertysets/CSProperty.h"

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace zentyr {

class CSPropertySection
{
public:
    using Id = CSProperty::Id;

    static constexpr Id dictionaryId = 0;
    static constexpr Id codePageId = 1;

    explicit CSPropertySection(const GUID& formatId = {}) : m_formatId(formatId) {}

    const GUID& formatId() const { return m_formatId; }
    void setFormatId(const GUID& formatId) { m_formatId = formatId; }

    /// Sets the property, adding it when absent; takes whatever `CSProperty::setValue` takes.
    template <class... Value>
    bool set(Id id, Value&&... value)
    {
        return findOrAdd(id).setValue(std::forward<Value>(value)...);
    }

    /// Empty when there is no such property.
    CSProperty::Bytes getValue(Id id) const;

    const CSProperty* find(Id id) const;
    CSProperty& findOrAdd(Id id);
    CSProperty& add(CSProperty property) { return m_properties.emplace_back(std::move(property)); }
    void remove(Id id);
    void removeAll() { m_properties.clear(); }
    /// Removes the properties that a write would refuse: those read from a damaged stream with a type that has no
    /// stored form, or with no value where their type needs one.
    void removeUnstorable();
    const std::list<CSProperty>& properties() const { return m_properties; }

    const std::wstring& name() const { return m_name; }

    /// Names are kept in lower case; false when the name is taken.
    bool setPropertyName(Id id, std::wstring_view name);
    const std::map<std::wstring, Id>& propertyNames() const { return m_names; }

    /// Adds the property that marks the dictionary's place, when absent.
    bool writeToStream(PropertyWriter& writer);

    /// A property that cannot be read is kept without a value; only a damaged table of properties fails.
    bool readFromStream(PropertyReader& reader);

private:
    void writeDictionary(PropertyWriter& writer) const;
    void readDictionary(PropertyReader& reader);

    GUID m_formatId;
    std::list<CSProperty> m_properties;
    std::map<std::wstring, Id> m_names;
    std::wstring m_name;
};

} // namespace zentyr
