/*
 * Finds the highlighting items through the grid's chart and its style, then tests candidate values
 * against them and stores a matching colour in the grid. Without a chart or style the item pointer
 * stays null, and items() gives an empty list.
 */
#include "totals/charts/ChartHighlighting.h"

#include "fields/RDFieldDefinition.h"
#include "formats/highlighting/ChartHighlightingItem.h"
#include "grids/DSChartValueGrid.h"
#include "model/RDReportDefinition.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDChartStyle.h"

#include <limits>

namespace zentyr {

ChartHighlighting::ChartHighlighting(const DSGridValueBase& grid)
{
    const RDAnalysisObject* chart = grid.getAnalysisObject();
    const RDChartStyle* style = chart ? chart->getChartStyle() : nullptr;
    if (!style)
        return;
    // Points into the style, which must therefore outlive this object.
    m_items = &style->highlightingItems();
    if (const RDReportDefinition* report = chart->getReportDefinition())
        m_caseSensitive = !report->isCaseInsensitiveCompare();
}

const std::vector<std::unique_ptr<ChartHighlightingItem>>& ChartHighlighting::items() const
{
    static const std::vector<std::unique_ptr<ChartHighlightingItem>> none;
    return m_items ? *m_items : none;
}

bool ChartHighlighting::colourBy(const ChartHighlightingItem& item, DSGridValueBase& grid, std::int32_t index,
                                 bool isColumn, const Candidate& candidate) const
{
    // The heading index is narrowed to 16 bits below: 65535 still fits, while 65536 would become 0
    // and colour the wrong heading.
    if (!candidate.field || index < 0 || index > std::numeric_limits<std::uint16_t>::max())
        return false;
    const COLORREF found =
        item.colourFor(candidate.field, candidate.value, candidate.field->getValueType(), m_caseSensitive);
    if (found == ChartHighlightingItem::noColour)
        return false;
    grid.setColour(static_cast<std::uint16_t>(index), isColumn, found);
    return true;
}

void ChartHighlighting::colour(DSGridValueBase& grid, std::int32_t index, bool isColumn,
                               std::initializer_list<Candidate> candidates) const
{
    // Candidates take precedence over items: a match of the first candidate with the last item
    // beats one of the second candidate with the first item.
    for (const Candidate& candidate : candidates)
        for (const auto& item : items())
            if (colourBy(*item, grid, index, isColumn, candidate))
                return;
}

} // namespace zentyr
