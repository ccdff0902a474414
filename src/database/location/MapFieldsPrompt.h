// The "Map Fields" dialog: the report's fields that a changed or replaced table no longer has, for the user to match
// with the fields that it has now. Verification asks through the user seam (promptUser).
#pragma once

#include "fields/ValueType.h"
#include "support/user/UserInterface.h"

#include <string>
#include <vector>

namespace zentyr {

class MapFieldsPrompt final : public UserPrompt
{
public:
    struct Field
    {
        std::wstring name;
        ValueType type;
        /// A second name by which two fields match whatever their types; empty when the field has none.
        std::wstring alternateName{};
    };

    /// No database field for a report field.
    static constexpr std::ptrdiff_t unmapped = -1;

    std::string_view subject() const override { return "map fields"; }
    bool hasDialog() const override { return true; }

    std::wstring tableName;
    /// What the table belongs to, shown above its fields; the table's name when empty.
    std::wstring sourceName;
    /// Whether a report field may only take a database field of a like value type, rather than any that converts.
    bool matchType = true;
    /// The report's fields that are not mapped yet.
    std::vector<Field> reportFields;
    /// The fields that the table has now.
    std::vector<Field> databaseFields;
    /// Out: for each report field, the index of its database field or `unmapped`. Filled with `unmapped` first.
    std::vector<std::ptrdiff_t> choices;
};

} // namespace zentyr
