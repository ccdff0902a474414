// How a grid looks as a whole: the grid-wide options (grid lines shown, labels repeated, empty rows or columns
// suppressed, where totals stand, indentation), the twenty line formats, and the default formats that a new group
// takes by its nesting level and a new summary by the place of its cell.
//
// An abstract base: the cross-tab's and the OLAP grid's styles derive from it. Every grid definition that uses a style
// holds one count of it (hold and release); releasing the last deletes it. The level and cell format lists refer to
// entries that whoever fills them keeps alive; the style never deletes them.
//
//     style.setShowGridLines(false);            // no line is drawn, whatever the line formats say
//     const ObjectInGridFmtOptions* format = RDGridStyle::getCellFormat(row, column, style.cellFormats());
#pragma once

#include "model/grid/ObjectInGridFmtOptions.h"
#include "model/grid/RDGridLines.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <vector>

namespace zentyr {

class CSArchive;

/// The default formats of a new group at one nesting level: the label of its total, then the field of its value.
struct GridLevelFmtOptions
{
    ObjectInGridFmtOptions totalLabel;
    ObjectInGridFmtOptions label;
};

/// The indentation of row labels that a new style, and a record that lacks one, has.
inline constexpr Twips defaultGridIndentWidth = 720;

/// The grid-wide options, in the order of their archive form.
struct GridStyleOptions
{
    bool showGridLines = true; ///< The master switch: while off no line is drawn.
    bool showGrid = true;      ///< As EnableShowGrid reads it; setting that property sets both.
    std::int32_t reserved = 0; ///< Carried in both stored forms and exported; nothing interprets it.
    bool repeatRowLabels = false;
    bool keepColumnsTogether = true;
    bool suppressEmptyRows = false;
    bool suppressEmptyColumns = false;
    bool columnTotalsOnTop = false; ///< The row groups stand total first, position 0 at the top.
    bool rowTotalsOnLeft = false;   ///< The column groups stand total first, position 0 at the left.
    bool indentRowLabels = false;
    Twips indentWidth = defaultGridIndentWidth;

    bool operator==(const GridStyleOptions&) const = default;
};

class RDGridStyle : public CSObject
{
    DECLARE_CLASS(RDGridStyle, CSObject)

public:
    RDGridStyle(const RDGridStyle&) = delete;
    RDGridStyle& operator=(const RDGridStyle&) = delete;
    ~RDGridStyle() override;

    // Holders

    void hold() { ++m_holders; }
    /// Deletes the style when it lets go of the last holder.
    void release();
    std::uint16_t holderCount() const { return m_holders; }

    // Options

    GridStyleOptions& options() { return m_options; }
    const GridStyleOptions& options() const { return m_options; }
    bool getShowGridLines() const { return m_options.showGridLines; }
    void setShowGridLines(bool show) { m_options.showGridLines = show; }
    bool getShowGrid() const { return m_options.showGrid; }
    void setShowGrid(bool show) { m_options.showGrid = show; }
    bool getIndentRowLabels() const { return m_options.indentRowLabels; }
    Twips getIndentWidth() const { return m_options.indentWidth; }

    // Kinds override these; the base keeps none of them.

    virtual bool getSuppressRowGrandTotals() const { return false; }
    virtual bool getSuppressColumnGrandTotals() const { return false; }
    virtual void setSuppressRowGrandTotals(bool /*suppress*/) {}
    virtual void setSuppressColumnGrandTotals(bool /*suppress*/) {}
    /// The cross-tab's width of the total labels of indented groups without a label; -1 in the base.
    virtual std::int32_t getCrossTabOption() const { return -1; }
    virtual void setCrossTabOption(std::int32_t /*value*/) {}
    virtual bool getColumnTotalsOnTop() const { return m_options.columnTotalsOnTop; }
    virtual bool getRowTotalsOnLeft() const { return m_options.rowTotalsOnLeft; }

    // Line formats

    RDGridLines& lines() { return m_lines; }
    const RDGridLines& lines() const { return m_lines; }

    // Default formats, by level and by cell

    std::vector<const GridLevelFmtOptions*>& rowLevelFormats() { return m_rowLevelFormats; }
    const std::vector<const GridLevelFmtOptions*>& rowLevelFormats() const { return m_rowLevelFormats; }
    std::vector<const GridLevelFmtOptions*>& columnLevelFormats() { return m_columnLevelFormats; }
    const std::vector<const GridLevelFmtOptions*>& columnLevelFormats() const { return m_columnLevelFormats; }
    std::vector<const ObjectInGridFmtOptions*>& cellFormats() { return m_cellFormats; }
    const std::vector<const ObjectInGridFmtOptions*>& cellFormats() const { return m_cellFormats; }

    /// The default format of the objects of a cell at these list positions of its row and column (-1: not in its
    /// list); null for a negative position or a list too short.
    static const ObjectInGridFmtOptions* getCellFormat(int rowPosition, int columnPosition,
                                                       const std::vector<const ObjectInGridFmtOptions*>& formats);

    /// Exchanges what belongs to rows with what belongs to columns, the line formats included.
    void transpose();

    /// The archive form of the options; the line formats and the lists are not part of it. Kinds append their own.
    virtual Status store(CSArchive& archive) const;
    virtual Status load(CSArchive& archive);

protected:
    /// The default options, twenty default line formats and empty lists.
    RDGridStyle() = default;

private:
    std::uint16_t m_holders = 0;
    GridStyleOptions m_options;
    RDGridLines m_lines;
    std::vector<const GridLevelFmtOptions*> m_rowLevelFormats;
    std::vector<const GridLevelFmtOptions*> m_columnLevelFormats;
    std::vector<const ObjectInGridFmtOptions*> m_cellFormats;
};

} // namespace zentyr
