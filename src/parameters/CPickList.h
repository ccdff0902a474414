// The default values that a parameter offers, kept in order and unique by their texts. A plain value, for whoever edits
// or sorts them: dialogs, commands and the parameter itself.
//
// The settings apply to the entries that are added after them: to reorder a list, add its entries to another.
#pragma once

#include "fields/kinds/ParameterOptions.h"
#include "parameters/CPromptValueData.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class CPickList
{
public:
    CPickList() = default;
    /// With the settings and the default values of a parameter.
    CPickList(const ParameterOptions& parameter, bool ignoreCase);

    std::vector<ParameterDefault> toDefaultValues() const;

    ValueType getValueType() const { return m_valueType; }
    void setValueType(ValueType type) { m_valueType = type; }
    bool getShowDescriptionOnly() const { return m_showsDescriptionOnly; }
    void setShowDescriptionOnly(bool show) { m_showsDescriptionOnly = show; }
    bool getSortOnDescription() const { return m_sortsOnDescription; }
    void setSortOnDescription(bool sort) { m_sortsOnDescription = sort; }
    bool getIgnoreCase() const { return m_ignoresCase; }
    void setIgnoreCase(bool ignore) { m_ignoresCase = ignore; }
    PickListOrder getSortOrder() const { return m_order; }
    /// An unknown code is no order.
    void setSortOrder(PickListOrder order);

    const std::vector<CPromptValueData>& entries() const { return m_entries; }
    /// Case counts. Null when there is none.
    const CPromptValueData* find(std::wstring_view text) const;
    // Each replaces the entry that has the same text.
    void addValue(const void* value, std::wstring description = {});
    void addEntry(CPromptValueData entry);
    bool remove(std::wstring_view text);
    /// The settings go too, but for the order.
    void removeAll();

    // Pick-list files (PickListFile.h). An empty name does nothing. A failure is shown to the user, and gives false.

    const std::wstring& getFileName() const { return m_fileName; }
    /// Adds the file's entries, less those that are no values of the list's type.
    bool loadFromFile(std::wstring fileName);
    bool saveToFile(std::wstring fileName);

private:
    bool goesBefore(const CPromptValueData& entry, const CPromptValueData& listed) const;

    ValueType m_valueType = ValueType::unknown;
    PickListOrder m_order = PickListOrder::none;
    bool m_showsDescriptionOnly = false;
    bool m_sortsOnDescription = false;
    bool m_ignoresCase = false;
    std::wstring m_fileName;
    std::vector<CPromptValueData> m_entries;
};

} // namespace zentyr
