// The colours that a chart's highlighting items give its categories and series while its value grid is filled: the
// first item that a value meets colours the heading, and the grid keeps the colour (DSGridValueBase::setColour) for
// the chart to draw. Maps and charts without items colour nothing.
//
//     const ChartHighlighting highlighting(grid);
//     if (highlighting.enabled())
//         highlighting.colour(grid, category, true, {{regionField, bytes}});
#pragma once

#include "fields/ValueType.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zentyr {

class ChartHighlightingItem;
class DSGridValueBase;
class RDFieldDefinition;

class ChartHighlighting
{
public:
    /// One value that the items are asked about: the field's own, of the field's type.
    struct Candidate
    {
        const RDFieldDefinition* field = nullptr;
        const void* value = nullptr;
    };

    /// The items of the grid's chart, compared as its report compares texts.
    explicit ChartHighlighting(const DSGridValueBase& grid);

    bool enabled() const { return m_items && !m_items->empty(); }
    const std::vector<std::unique_ptr<ChartHighlightingItem>>& items() const;

    /// Records the item's colour for the heading when the candidate meets it; says whether it did.
    bool colourBy(const ChartHighlightingItem& item, DSGridValueBase& grid, std::int32_t index, bool isColumn,
                  const Candidate& candidate) const;

    /// Records for the heading the colour of the first item that the first candidate meets; when it meets none, the
    /// next candidate is asked. Nothing is recorded when no item matches.
    void colour(DSGridValueBase& grid, std::int32_t index, bool isColumn,
                std::initializer_list<Candidate> candidates) const;

private:
    const std::vector<std::unique_ptr<ChartHighlightingItem>>* m_items = nullptr;
    bool m_caseSensitive = true;
};

} // namespace zentyr
