// Lines a standard or columnar report's objects up in columns across the printable width. The objects that hang on
// one horizontal guideline form a row; the fullest row of a group or detail section makes the columns; every other
// object, and every end of a line or edge of a box, joins the nearest column. The columns are then stretched or shrunk
// to fill the width with a fixed gap between them, placed left, right or centred, and given a vertical guideline each;
// a single object on a row of the page header or footer is aligned to the block of columns.
//
// It works on the report directly and is not undoable by itself; `arrangeColumns` (ReportArrangement.h) tells the
// views around it. Widths and positions are twips.
//
//     RDColumnLayout layout(document);
//     const bool laidOut = layout.run(ColumnAlignment::centred, ColumnAlignment::none, ColumnAlignment::centred);
#pragma once

#include "support/drawing/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class RDDrawingObject;
class RDGuideline;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;

/// Any value of the columns' alignment other than left and right centres them.
enum class ColumnAlignment : std::int32_t { none = 0, left = 1, centred = 2, right = 3 };

class RDColumnLayout
{
public:
    /// The gap between two columns.
    static constexpr Twips columnGap = 120;
    /// How far a line end or box edge stands from the column beside it.
    static constexpr Twips edgeOffset = columnGap / 2;

    explicit RDColumnLayout(RDReportDocument& document);
    ~RDColumnLayout();
    RDColumnLayout(const RDColumnLayout&) = delete;
    RDColumnLayout& operator=(const RDColumnLayout&) = delete;

    /// False when there is no object to lay out.
    bool run(ColumnAlignment header, ColumnAlignment footer, ColumnAlignment columns);

private:
    enum class ItemKind { field = 2, boxEdge = 3, lineEnd = 4 };

    struct Item
    {
        ItemKind kind = ItemKind::field;
        RDReportObject* object = nullptr;
        const RDGuideline* row = nullptr; ///< Null for an edge.
        Twips left = 0;
        Twips newLeft = 0;
        Twips width = 0;
        Twips newWidth = 0;
        Twips centre = 0;
        bool startSide = false; ///< Of an edge: its start point, else its end point.
        bool placed = false;
    };

    struct Column
    {
        const Item* anchor = nullptr;
        std::vector<Item*> items;
        Twips left = 0;
        Twips width = 0;
    };

    void collectItems();
    void addEdges(RDDrawingObject& object, ItemKind kind);
    void measure();
    void sortByCentre();
    void makeColumns();
    void assignItems();
    bool accepts(const Column& column, const Item& item) const;
    void sizeAndPlace(ColumnAlignment header, ColumnAlignment footer, ColumnAlignment alignment);
    void alignPageSection(RDSection* section, ColumnAlignment alignment, Twips from, Twips to);
    void applyItems();
    void applyEdge(const Item& item);
    void attachToGuidelines();

    RDReportDefinition& m_report;
    std::vector<std::unique_ptr<Item>> m_items;
    std::vector<Column> m_columns;
    const RDGuideline* m_anchorRow = nullptr;
};

} // namespace zentyr
