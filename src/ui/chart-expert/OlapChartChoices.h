// What the OLAP pane of the chart expert offers and makes: the OLAP grid that the chart reads, every dimension of the
// grid's rows and columns and every level of each that the grid shows, as level field names ("Customer" for the
// dimension as it stands, "Customer, Level 1" for its second level), and the value grid of the two levels chosen:
// the one on change of which the chart breaks, and the one that subdivides it, or none.
//
//     OlapChartChoices choices;
//     choices.chooseGrid(source, report);
//     RETURN_IF_ERROR(choices.readGrid());                      // logs on to the grid's cube
//     choices.setFirstLevelField(choices.levelFieldNames()[1]);
//     RETURN_IF_ERROR(choices.createDefinition(values));
#pragma once

#include "support/Status.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class RDOlapGridObject;
class RDOlapValueGridDefinition;
class RDReportDefinition;
class RDReportObject;
class RDValueGridDefinitionBase;
} // namespace zentyr

namespace zentyr::ui {

class OlapChartChoices
{
public:
    /// A dimension of the grid: its caption, its unique name and the levels that the grid shows of it.
    struct Dimension
    {
        std::wstring caption;
        std::wstring uniqueName;
        std::int32_t lowest = 1;
        std::int32_t highest = 1;
    };

    /// The candidate when it is an OLAP grid, else the report's only one; never one in the details.
    void chooseGrid(RDReportObject* candidate, RDReportDefinition* report);
    RDOlapGridObject* grid() const { return m_grid; }
    /// The grid's dimensions, the rows' first, and their level field names. Logs on to the grid's cube.
    Status readGrid();
    const std::vector<Dimension>& dimensions() const { return m_dimensions; }
    /// Whether the grid has a dimension on its rows and one on its columns, which a chart needs.
    bool hasRowsAndColumns() const { return m_rowDimensions > 0 && m_dimensions.size() > m_rowDimensions; }
    const std::vector<std::wstring>& levelFieldNames() const { return m_levelFieldNames; }
    /// "None", then every name that may subdivide the first: the levels of the other dimensions, and the deeper
    /// levels of the first's own dimension unless the first is that dimension as it stands.
    std::vector<std::wstring> secondListEntries() const;

    /// The choice of an existing chart: its grid, and its levels as level field names.
    Status initFromDefinition(const RDOlapValueGridDefinition& definition);
    /// In place of a first level that the grid no longer shows: the last level field offered of the dimension that
    /// the existing chart breaks on; empty when the grid shows nothing of it.
    std::wstring lastFieldOfChartDimension() const;

    const std::wstring& firstLevelField() const { return m_firstLevelField; }
    void setFirstLevelField(std::wstring name) { m_firstLevelField = std::move(name); }
    /// Empty, or "None", for a chart of one series.
    const std::wstring& secondLevelField() const { return m_secondLevelField; }
    void setSecondLevelField(std::wstring name) { m_secondLevelField = std::move(name); }
    /// The chart reads the grid as it stands, its axis filters too.
    bool axisFilterOption() const { return m_axisFilterOption; }
    void setAxisFilterOption(bool set) { m_axisFilterOption = set; }

    /// A new value grid of the choice, over the grid, with slice conditions for the grid's other dimensions.
    Status createDefinition(std::unique_ptr<RDValueGridDefinitionBase>& made) const;

    /// "Customer, Level 1" for level 1 counted from 0.
    static std::wstring buildGenerationName(const std::wstring& caption, std::int32_t level);
    /// The caption and the level counted from 0; a name without a level is its dimension at level 0.
    static void splitGenerationName(const std::wstring& name, std::wstring& caption, std::int32_t& level);

private:
    /// The dimension's unique name and the engine's level of a level field name (0 for the dimension as it stands);
    /// an empty name for none.
    void chosen(const std::wstring& field, std::wstring& uniqueName, std::int32_t& level) const;
    bool isNone(const std::wstring& field) const;

    RDReportDefinition* m_report = nullptr;
    RDOlapGridObject* m_grid = nullptr;
    std::vector<Dimension> m_dimensions;
    std::size_t m_rowDimensions = 0;
    std::vector<std::wstring> m_levelFieldNames;
    std::wstring m_firstLevelField;
    std::wstring m_secondLevelField;
    /// The caption of the dimension that the existing chart breaks on.
    std::wstring m_chartDimension;
    bool m_axisFilterOption = false;
};

} // namespace zentyr::ui
