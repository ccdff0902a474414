#include "totals/charts/CrossTabChartValues.h"

#include "fields/RDFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"
#include "grids/DSCrossTabGrid.h"
#include "grids/ValueGridFiller.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/groups/RDGroupOptions.h"
#include "support/errors/ErrorChain.h"
#include "totals/totallers/TotallerDataSource.h"
#include "totals/totallers/TotallerMessages.h"

#include <algorithm>
#include <vector>

namespace zentyr {

namespace {

/// The layouts of a chart of a cross-tab.
enum class CrossTabChartLayout : std::int32_t {
    rowsAsCategories = 0,
    columnsAsCategories = 1,
    rowsByColumns = 2,
    columnsByRows = 3,
    none = 4,
};

/// What the fills share: the grid, the cross-tab whose groups name its headings, the summary copied and the target.
class CrossTabChartFill
{
public:
    CrossTabChartFill(const DSCrossTabGrid& grid, const RDCrossTabObject& crossTab, RDFieldDefinition& summary,
                      bool multiGroup, TotallerDataSource* names, DSGridValueBase& target)
        : m_grid(grid),
          m_crossTab(crossTab),
          m_summary(summary),
          m_multiGroup(multiGroup),
          m_names(names),
          m_target(target),
          m_rowCount(grid.getRowCount()),
          m_columnCount(grid.getColumnCount()),
          m_totalRow(grid.getShape().rowTotalsFirst || m_rowCount == 0 ? 0 : m_rowCount - 1),
          m_totalColumn(grid.getShape().columnTotalsFirst || m_columnCount == 0 ? 0 : m_columnCount - 1)
    {}

    /// Layouts 0 and 1: the outermost groups of one side as categories.
    Status fillSide(bool rowSide)
    {
        return m_multiGroup ? fillNestedGroupSeries(rowSide) : fillSingleDimension(rowSide);
    }
    Status fillRowsByColumns() { return fillCrossed(true); }
    Status fillColumnsByRows() { return fillCrossed(false); }

private:
    std::uint32_t countOf(bool rowSide) const { return rowSide ? m_rowCount : m_columnCount; }
    bool totalsFirst(bool rowSide) const
    {
        return rowSide ? m_grid.getShape().rowTotalsFirst : m_grid.getShape().columnTotalsFirst;
    }
    const DSGridHeading& headingOf(bool rowSide, std::uint32_t index) const
    {
        return rowSide ? static_cast<const DSGridHeading&>(m_grid.getRow(index, true))
                       : static_cast<const DSGridHeading&>(m_grid.getColumn(index, true));
    }
    /// The cell of row i (at the grand-total column) or of column i (at the grand-total row).
    const DSGridCell& cellOf(bool rowSide, std::uint32_t index) const
    {
        return rowSide ? m_grid.getCell(index, m_totalColumn, true) : m_grid.getCell(m_totalRow, index, true);
    }
    /// The group options of the cross-tab's group at the heading's level; none for a grand total.
    const RDGroupOptions* optionsOf(bool rowSide, const DSGridHeading& heading) const
    {
        const std::uint16_t level = heading.getLevel();
        if (level == 0)
            return nullptr;
        if (rowSide) {
            const RDCrossTabRow* row =
                level <= m_crossTab.getRowGroupCount() ? m_crossTab.getRowGroup(level - 1u) : nullptr;
            return row ? &row->getGroupOptions() : nullptr;
        }
        const RDCrossTabColumn* column =
            level <= m_crossTab.getColumnGroupCount() ? m_crossTab.getColumnGroup(level - 1u) : nullptr;
        return column ? &column->getGroupOptions() : nullptr;
    }

    /// The heading's name as the group names it: the others name for the group of other records.
    Status nameOf(bool rowSide, const DSGridHeading& heading, std::wstring& text) const
    {
        text.clear();
        const RDGroupOptions* options = optionsOf(rowSide, heading);
        if (!options)
            return Status::ok;
        if (heading.isOthers()) {
            text = options->getTopNOthersName();
            return Status::ok;
        }
        if (!m_names || heading.getValue(0).isNull())
            return Status::ok;
        return m_names->formatGroupNameText(*options, heading.getValue(0).get(), heading.getValue(1).get(), text);
    }

    /// The heading's value, as the key of a category or series; null for a group without one.
    RefPtr<DSFieldDataValue> keyOf(bool rowSide, const DSGridHeading& heading) const
    {
        const RDGroupOptions* options = optionsOf(rowSide, heading);
        RDFieldDefinition* field = options ? options->getConditionField() : nullptr;
        // A group in specified order holds the number that names it, no value of the field: a named group and the
        // one group of the others are found by their names. Where the records of no named group keep their own
        // groups, such a group's value is the heading's second.
        const bool specified =
            options && options->getSortDirection() == SortDirection::specified && options->getSpecifiedGroups();
        if (specified && !options->keepsOthersInOwnGroups())
            return nullptr;
        const ValueBytes& value = specified ? heading.getValue(1) : heading.getValue(0);
        if (!field || heading.isOthers() || value.isNull())
            return nullptr;
        return makeRef<DSCachedDataValue>(field, value.get());
    }

    Status addCategory(bool rowSide, const DSGridHeading& heading, std::int32_t& index)
    {
        std::wstring text;
        RETURN_IF_ERROR(nameOf(rowSide, heading, text));
        return ValueGridFiller(m_target).appendCategory(keyOf(rowSide, heading), text, index);
    }

    Status findOrAddSeries(bool rowSide, const DSGridHeading& heading, std::int32_t& index)
    {
        std::wstring text;
        RETURN_IF_ERROR(nameOf(rowSide, heading, text));
        bool added = false;
        return ValueGridFiller(m_target).findOrAddSeries(keyOf(rowSide, heading), text, index, added);
    }

    Status writeCell(const DSGridCell& cell, std::int32_t series, std::int32_t category)
    {
        const void* bytes = nullptr;
        RETURN_IF_ERROR(cell.getValue(m_summary, bytes));
        if (!bytes && !ValueGridFiller(m_target).wantsEmptyCells())
            return Status::ok;
        return ValueGridFiller(m_target).setValue(series, category, 0, bytes, m_summary.getValueType());
    }

    Status fillSingleDimension(bool rowSide)
    {
        for (std::uint32_t i = 0; i < countOf(rowSide); ++i) {
            const DSGridHeading& heading = headingOf(rowSide, i);
            if (heading.getLevel() != 1)
                continue;
            std::int32_t category = 0;
            RETURN_IF_ERROR(addCategory(rowSide, heading, category));
            RETURN_IF_ERROR(ValueGridFiller(m_target).ensureSeries(0));
            RETURN_IF_ERROR(writeCell(cellOf(rowSide, i), 0, category));
        }
        return Status::ok;
    }

    /// The outermost groups as categories, the distinct names of the second groups, in ordinal order, as series.
    Status fillNestedGroupSeries(bool rowSide)
    {
        std::vector<std::uint32_t> outer;
        std::vector<std::wstring> names;
        for (std::uint32_t i = 0; i < countOf(rowSide); ++i) {
            const DSGridHeading& heading = headingOf(rowSide, i);
            if (heading.getLevel() == 1) {
                outer.push_back(i);
            } else if (heading.getLevel() == 2) {
                std::wstring text;
                RETURN_IF_ERROR(nameOf(rowSide, heading, text));
                if (std::ranges::find(names, text) == names.end())
                    names.push_back(std::move(text));
            }
        }
        // Ordinal order over 16-bit code units: a text that begins another comes first.
        std::ranges::stable_sort(names);

        ValueGridFiller filler(m_target);
        for (std::size_t j = 0; j < outer.size(); ++j) {
            std::int32_t category = 0;
            RETURN_IF_ERROR(addCategory(rowSide, headingOf(rowSide, outer[j]), category));
            for (std::size_t s = 0; s < names.size(); ++s) {
                std::int32_t found = 0;
                if (!filler.findSeriesByHeading(names[s], found))
                    RETURN_IF_ERROR(filler.ensureSeries(static_cast<std::int32_t>(s), &names[s]));
                if (filler.wantsEmptyCells())
                    RETURN_IF_ERROR(
                        filler.setValue(static_cast<std::int32_t>(s), category, 0, nullptr, m_summary.getValueType()));
            }
            // The members of the group: after its heading when totals come first, else before it.
            std::uint32_t from = 0;
            std::uint32_t to = 0;
            if (totalsFirst(rowSide)) {
                from = outer[j] + 1;
                to = j + 1 < outer.size() ? outer[j + 1] : countOf(rowSide);
            } else {
                from = j == 0 ? 0 : outer[j - 1] + 1;
                to = outer[j];
            }
            for (std::uint32_t member = from; member < to; ++member) {
                const DSGridHeading& heading = headingOf(rowSide, member);
                if (heading.getLevel() != 2)
                    continue;
                std::wstring text;
                RETURN_IF_ERROR(nameOf(rowSide, heading, text));
                const auto series = std::ranges::find(names, text) - names.begin();
                RETURN_IF_ERROR(writeCell(cellOf(rowSide, member), static_cast<std::int32_t>(series), category));
            }
        }
        return Status::ok;
    }

    /// Layouts 2 and 3: the outermost groups of one side as categories, crossed with the grand total of the other
    /// (or, with nesting, with its outermost groups) as series.
    Status fillCrossed(bool rowsAsCategories)
    {
        const std::uint32_t outerCount = rowsAsCategories ? m_rowCount : m_columnCount;
        const std::uint32_t innerCount = rowsAsCategories ? m_columnCount : m_rowCount;
        const std::uint16_t seriesLevel = m_multiGroup ? 1 : 0;
        for (std::uint32_t o = 0; o < outerCount; ++o) {
            const DSGridHeading& category = headingOf(rowsAsCategories, o);
            if (category.getLevel() != 1)
                continue;
            std::int32_t categoryIndex = -1;
            for (std::uint32_t i = 0; i < innerCount; ++i) {
                const DSGridHeading& series = headingOf(!rowsAsCategories, i);
                if (series.getLevel() != seriesLevel)
                    continue;
                if (categoryIndex < 0)
                    RETURN_IF_ERROR(addCategory(rowsAsCategories, category, categoryIndex));
                std::int32_t seriesIndex = 0;
                // Columns by rows leave a single series unnamed.
                if (rowsAsCategories || m_multiGroup)
                    RETURN_IF_ERROR(findOrAddSeries(!rowsAsCategories, series, seriesIndex));
                else
                    RETURN_IF_ERROR(ValueGridFiller(m_target).ensureSeries(0));
                const DSGridCell& cell = rowsAsCategories ? m_grid.getCell(o, i, true) : m_grid.getCell(i, o, true);
                RETURN_IF_ERROR(writeCell(cell, seriesIndex, categoryIndex));
            }
        }
        return Status::ok;
    }

    const DSCrossTabGrid& m_grid;
    const RDCrossTabObject& m_crossTab;
    RDFieldDefinition& m_summary;
    bool m_multiGroup;
    TotallerDataSource* m_names;
    DSGridValueBase& m_target;
    std::uint32_t m_rowCount;
    std::uint32_t m_columnCount;
    std::uint32_t m_totalRow;
    std::uint32_t m_totalColumn;
};

} // namespace

Status fillFromCrossTabGrid(const DSCrossTabGrid& grid, const RDCrossTabValueGridDefinition& definition,
                            TotallerDataSource* names, DSGridValueBase& target)
{
    const RDCrossTabObject* crossTab = definition.getGridObject();
    RDFieldDefinition* summary = definition.getSummary();
    if (!crossTab || !summary)
        return reportError(TotallerError::valueGrid, Status::notSupported);
    CrossTabChartFill fill(grid, *crossTab, *summary, definition.getMultiGroupSetting(), names, target);
    Status status = Status::ok;
    switch (static_cast<CrossTabChartLayout>(definition.getLayout())) {
    case CrossTabChartLayout::rowsAsCategories: status = fill.fillSide(true); break;
    case CrossTabChartLayout::columnsAsCategories: status = fill.fillSide(false); break;
    case CrossTabChartLayout::rowsByColumns: status = fill.fillRowsByColumns(); break;
    case CrossTabChartLayout::columnsByRows: status = fill.fillColumnsByRows(); break;
    case CrossTabChartLayout::none: return Status::ok;
    default: status = Status::notSupported; break;
    }
    return failed(status) ? reportError(TotallerError::valueGrid, status) : Status::ok;
}

} // namespace zentyr
