// The groups along one axis of a grid, the outermost first: the rows or the columns of a cross-tab, or the conditions
// of the value grid behind a chart or a map. The grid owns it; summaries and group names read it.
#pragma once

#include <cstddef>
#include <string>

namespace zentyr {

class RDFieldDefinition;

class GroupAxis
{
public:
    virtual std::size_t getGroupCount() const = 0;
    // `index` is below the count.
    virtual RDFieldDefinition* getGroupField(std::size_t index) const = 0;
    /// The name of the group that is being formatted.
    virtual std::wstring getGroupValueText(std::size_t index) const = 0;

protected:
    ~GroupAxis() = default;
};

} // namespace zentyr
