// How a cross-tab looks as a whole: the grid style and what a cross-tab adds to it, the hiding of the row and column
// grand totals, two values that files carry, the four line switches of the grand-total bands and whether summary
// labels are shown. The cross-tab's definition holds the style (RDGridStyle's hold and release).
#pragma once

#include "model/grid/RDGridStyle.h"

#include <array>

namespace zentyr {

/// The line kinds that the four switches of the file turn on, in their order.
inline constexpr std::array<GridLineKind, 4> grandTotalLineKinds = {
    GridLineKind::grandTotalCellVertical, GridLineKind::grandTotalColumnLabelVertical,
    GridLineKind::grandTotalCellHorizontal, GridLineKind::grandTotalRowLabelHorizontal};

/// The values of a cross-tab's style beyond the grid's, in their order in the file.
struct CrossTabStyleValues
{
    bool suppressRowGrandTotals = false;
    bool suppressColumnGrandTotals = false;
    /// The cross-tab option: the width that the layout gives the total labels of indented row groups that have no
    /// label (see RDGridObject::recalcLayout). Carried through every stored form.
    std::int32_t extraValueA = -1;
    std::int32_t extraValueB = -1;
    std::array<bool, 4> grandTotalLines = {}; ///< Each switches on one of grandTotalLineKinds.
    bool showLabels = false;

    bool operator==(const CrossTabStyleValues&) const = default;
};

class RDCrossTabStyle final : public RDGridStyle
{
    DECLARE_CLASS(RDCrossTabStyle, RDGridStyle)

public:
    RDCrossTabStyle() = default;

    CrossTabStyleValues& values() { return m_values; }
    const CrossTabStyleValues& values() const { return m_values; }

    bool getSuppressRowGrandTotals() const override { return m_values.suppressRowGrandTotals; }
    bool getSuppressColumnGrandTotals() const override { return m_values.suppressColumnGrandTotals; }
    void setSuppressRowGrandTotals(bool suppress) override { m_values.suppressRowGrandTotals = suppress; }
    void setSuppressColumnGrandTotals(bool suppress) override { m_values.suppressColumnGrandTotals = suppress; }
    std::int32_t getCrossTabOption() const override { return m_values.extraValueA; }
    void setCrossTabOption(std::int32_t value) override { m_values.extraValueA = value; }
    bool getShowLabels() const { return m_values.showLabels; }
    void setShowLabels(bool show) { m_values.showLabels = show; }
    /// A switch that is on turns its line kind on.
    void setGrandTotalLine(std::size_t index, bool on);
    /// The style of the grid with rows and columns exchanged: the grid's transpose, the hiding of the row and of the
    /// column grand totals exchanged, and each grand-total line switch that of the line across from it.
    void pivot();

    /// The grid's form, then the two suppressions, the two values, the four switches and the labels.
    Status store(CSArchive& archive) const override;
    Status load(CSArchive& archive) override;

private:
    CrossTabStyleValues m_values;
};

} // namespace zentyr
