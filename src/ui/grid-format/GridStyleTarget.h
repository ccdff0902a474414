// What a predefined grid style sets, as a sequence of calls: the operations that the grid style page offers to the
// style builders (GridStyles.h), and that each kind of grid being styled implements on its working description.
#pragma once

#include "model/grid/GridLineKind.h"
#include "model/grid/ObjectInGridFmtOptions.h"
#include "model/grid/RDGridLineFormat.h"

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace zentyr {
class FontManager;
}

namespace zentyr::ui {

class GridStyleTarget
{
public:
    virtual std::wstring getOwnerCaption() const = 0;
    virtual void setShowCellMargins(bool show) = 0;
    virtual void setColumnTotalsOnTop(bool onTop) = 0;
    virtual void setRowTotalsOnLeft(bool onLeft) = 0;
    virtual void setIndentRowLabels(bool indent) = 0;
    virtual void setRowLabelIndent(std::int32_t twips) = 0;
    virtual void setShowGrid(bool show) = 0;
    virtual std::uint16_t getRowGroupCount() const = 0;
    virtual std::uint16_t getColumnGroupCount() const = 0;
    /// A group index counts from the outermost; one that is not below the count changes nothing.
    virtual void setRowGroupColour(std::uint16_t index, std::int32_t colour) = 0;
    virtual void setColumnGroupColour(std::uint16_t index, std::int32_t colour) = 0;
    virtual void setColumnGrandTotalColour(std::int32_t colour) = 0;
    virtual void setRowGrandTotalColour(std::int32_t colour) = 0;
    virtual void setRowLevelColour(std::uint16_t index, std::int32_t colour) { setRowGroupColour(index, colour); }
    virtual void setColumnLevelColour(std::uint16_t index, std::int32_t colour) { setColumnGroupColour(index, colour); }
    virtual void setRowFormats(std::span<const ObjectInGridFmtOptionsPair> formats) = 0;
    virtual void setColumnFormats(std::span<const ObjectInGridFmtOptionsPair> formats) = 0;
    virtual void setCellFormats(std::span<const ObjectInGridFmtOptions> formats) = 0;
    /// Draws the kind or not (its pair follows), then gives it the colour, the width and the style.
    virtual void setGridLine(GridLineKind, bool, COLORREF, std::int32_t, GridLineStyle) {}

    /// The fonts of the main report of the grid; null before the owner sets them, when "Original" leaves the format
    /// lists as they were and the other styles' fonts stay unset.
    virtual FontManager* fontManager() const = 0;

protected:
    ~GridStyleTarget() = default;
};

} // namespace zentyr::ui
