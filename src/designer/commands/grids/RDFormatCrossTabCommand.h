// "Format Cross-Tab": gives a cross-tab the working description that the cross-tab expert edited. Applying a
// description rebuilds the grid's label, total and summary objects, so the command keeps, as bytes, the state of every
// one of them before and after the change and puts it back into the objects rebuilt at the same places. Before the
// change it renumbers the new description's references to summaries, so that a group ranked by a summary follows
// that summary to its new place, and loses its ranking when the summary went or changed.
//
// It is the first child of RDFormatCrossTabGroup, which adds the objects' own format changes after it.
#pragma once

#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "model/crosstab/CrossTabDescription.h"

namespace zentyr {

class RDCrossTabObject;

/// The row or column group that the designer shows selected.
enum class GridPartKind : std::uint32_t { none = 0, rowGroup = 1, columnGroup = 2 };

struct GridPartSelection
{
    bool selected = false;
    GridPartKind newKind = GridPartKind::none;
    std::uint16_t newIndex = 0;
    GridPartKind oldKind = GridPartKind::none;
    std::uint16_t oldIndex = 0;
};

class RDFormatCrossTabCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDFormatCrossTabCommand, RDObjectCommand)

public:
    RDFormatCrossTabCommand(RDReportDocument& document, const RDCrossTabObject& crossTab,
                            const CrossTabDescription& newDescription, const GridPartSelection& selection = {});

    bool canUndo() const override { return true; }
    /// Keeps the objects' state and the description as they are, and renumbers the new description's summaries.
    Status prepare() override;
    Status execute() override { return apply(Step::doing); }
    Status undo() override { return apply(Step::undoing); }
    Status redo() override { return apply(Step::redoing); }

    const CrossTabDescription& getNewDescription() const { return m_newDescription; }

private:
    enum class Step { doing, undoing, redoing };

    RDCrossTabObject* getCrossTab() const;
    Status renumberSummaryReferences();
    /// The description applied whatever the state gives; the status is that of writing or reading the state.
    Status apply(Step step);
    void announcePart(RDCrossTabObject& crossTab, GridPartKind kind, std::uint16_t index, bool before) const;

    CrossTabDescription m_oldDescription;
    CrossTabDescription m_newDescription;
    TwipsRect m_oldOuterRect;
    TwipsRect m_newOuterRect;
    Twips m_oldSectionHeight = 0;
    Twips m_newSectionHeight = 0;
    GridPartSelection m_selection;
    HeapSnapshot m_stateBefore;
    HeapSnapshot m_stateAfter;
    GridLayoutRecord m_layoutBefore;
    GridLayoutRecord m_layoutAfter;
};

} // namespace zentyr
