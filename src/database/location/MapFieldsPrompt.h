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
    };

    /// No database field for a report field.
    static constexpr std::ptrdiff_t unmapped = -1;

    std::string_view subject() const override { return "map fields"; }

    std::wstring tableName;
    /// The report's fields that are not mapped yet.
    std::vector<Field> reportFields;
    /// The fields that the table has now.
    std::vector<Field> databaseFields;
    /// Out: for each report field, the index of its database field or `unmapped`. Filled with `unmapped` first.
    std::vector<std::ptrdiff_t> choices;
};

} // namespace zentyr
