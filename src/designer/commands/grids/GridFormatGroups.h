// "Format Cross-Tab" as the designer performs it: the change of the grid's definition, then, for each object inside
// the grid that does not look as the description's formats say, a small command that changes just that: its border,
// its alignment, its font, or the whole look of a group's total text. Those can only be worked out once the
// definition has changed, so the group makes them while it is being done; undo and redo run the same children again.
//
//     auto group = std::make_unique<RDFormatCrossTabGroup>(document, crossTab, description);
//     RETURN_IF_ERROR(document.history().doCommandConfirmed(std::move(group)));
#pragma once

#include "designer/commands/grids/RDFormatCrossTabCommand.h"
#include "support/commands/CSCommandGroup.h"

#include <functional>
#include <utility>
#include <vector>

namespace zentyr {

class ObjectInGridFmtOptions;
class RDGridObject;

/// The base of the grid format groups: child 0 changes the definition, the rest follow from it.
class RDGridFormatGroup : public CSReverseUndoGroup
{
    DECLARE_CLASS(RDGridFormatGroup, CSReverseUndoGroup)

public:
    bool canUndo() const override { return true; }
    /// Child 0, then the children that it calls for, each prepared just before it is done; the grid is laid out
    /// again when there are any. A failure takes back what was done.
    Status execute() override;
    /// The children from the first to the last, and the grid laid out again as the first doing left it.
    Status redo() override;

    virtual RDGridObject* getGridObject() const = 0;
    /// Appends a command for each object that differs from its format.
    virtual Status addFormatChildren() = 0;

protected:
    using CSReverseUndoGroup::CSReverseUndoGroup;

    RDReportDocument& getReportDocument() const;
    /// Each appends at most one child.
    void addBorderChange(RDReportObject& object, const ObjectInGridFmtOptions& format);
    void addAlignmentAndFontChange(RDReportObject& object, const ObjectInGridFmtOptions& format);
    void addHeadingTextChange(RDReportObject& text, const ObjectInGridFmtOptions& format);

    /// The formats of a level: its total label's, then its label's; null where the level gives none.
    using LevelFormats =
        std::function<std::pair<const ObjectInGridFmtOptions*, const ObjectInGridFmtOptions*>(std::size_t level)>;
    /// For each cell that the cell formats reach, the border, alignment and font of its field objects.
    void addCellFormatChanges(RDGridObject& grid, const std::vector<const ObjectInGridFmtOptions*>& formats);
    /// For each row (column) group of a level below `levelCount`: its total label's border and text, and its label
    /// field's border, alignment and font.
    void addGroupFormatChanges(RDGridObject& grid, bool rows, std::size_t levelCount, const LevelFormats& formatsAt);
};

class RDFormatCrossTabGroup final : public RDGridFormatGroup
{
    DECLARE_CLASS(RDFormatCrossTabGroup, RDGridFormatGroup)

public:
    RDFormatCrossTabGroup(RDReportDocument& document, const RDCrossTabObject& crossTab,
                          const CrossTabDescription& description, const GridPartSelection& selection = {});

    /// Makes and prepares the definition's change, child 0.
    Status prepare() override;
    RDGridObject* getGridObject() const override;
    Status addFormatChildren() override;

private:
    const RDCrossTabObject* m_crossTab; // to make child 0 from; looked up through it afterwards
    CrossTabDescription m_description;
    GridPartSelection m_selection;
};

} // namespace zentyr
