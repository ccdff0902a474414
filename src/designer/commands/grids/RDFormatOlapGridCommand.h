// "Format OLAP Grid": gives an OLAP grid the slice, field entries, heading and look that an edit arranged, while the
// engine's viewpoint was changed inside one parent undo unit. The command closes that unit into the engine's history
// and from then on moves the engine back and forth over it, while it puts the report's side back from images of its
// own: the grid's slices, heading and field entries before and after (RDOlapGridSnapshot), its look before and after
// (RDOlapGridFormatData) and its labels' looks before (RDOlapGroupLabelFormats).
//
// An edit without a parent unit cannot be undone: doing it clears the designer's history and the engine's.
//
//     auto group = std::make_unique<RDFormatOlapGridGroupCommand>(document, grid, view, entries, slices, look, unit,
//                                                                 &headingFields, false);
//     RETURN_IF_ERROR(document.history().doCommand(std::move(group)));
#pragma once

#include "designer/commands/grids/GridFormatGroups.h"
#include "designer/commands/grids/RDOlapGridSnapshot.h"
#include "designer/commands/grids/RDOlapGroupLabelFormats.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "model/olap/RDOlapGridFormatData.h"

#include <ocidl.h>

namespace zentyr {

class RDOlapGridObject;

class RDFormatOlapGridCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDFormatOlapGridCommand, RDObjectCommand)

public:
    /// Closes `unit`, when given, into the engine's history with its changes kept. `headingFields` may be null;
    /// with `headingUnchanged` the heading keeps its settings and is only laid out again.
    RDFormatOlapGridCommand(RDReportDocument& document, const RDOlapGridObject& grid, IOlapObject* view,
                            const OlapGridFieldEntries& entries, const SliceConditions& conditions,
                            const RDOlapGridFormatData& look, IOleParentUndoUnit* unit,
                            const RDOlapSliceFieldList* headingFields, bool headingUnchanged);
    ~RDFormatOlapGridCommand() override;

    /// Only with the engine's parent unit can the engine go back with the report.
    bool canUndo() const override { return m_unit != nullptr; }
    /// The grid's state before, and the level keys of the edited viewpoint's axes in the look after.
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

    RDOlapGridObject* getOlapGrid() const;

private:
    /// The rule for field entries, then the viewpoint, slices and entries to the grid.
    Status applyState(RDOlapGridObject& grid, IOlapObject* view, const OlapGridFieldEntries& entries,
                      const SliceConditions& conditions) const;
    Status applyLook(RDOlapGridObject& grid, const RDOlapGridFormatData& look) const;
    void announceContent(RDOlapGridObject& grid) const;

    Status m_status = Status::ok;
    RDOlapGridSnapshot m_before;
    RDOlapGridFormatData m_beforeLook;
    RDOlapGroupLabelFormats m_beforeLabels;
    RDOlapGridSnapshot m_after;
    RDOlapGridFormatData m_afterLook;
    TwipsRect m_oldOuterRect;
    TwipsRect m_newOuterRect;
    Twips m_oldSectionHeight = 0;
    Twips m_newSectionHeight = 0;
    bool m_headingUnchanged = false;
    ComPtr<IOleUndoManager> m_undoManager;
    ComPtr<IOleParentUndoUnit> m_unit;
};

/// The Format OLAP Grid command as the designer performs it: the grid's change first, then a change of each label and
/// cell object that the look's level formats and cell formats reach.
class RDFormatOlapGridGroupCommand final : public RDGridFormatGroup
{
    DECLARE_CLASS(RDFormatOlapGridGroupCommand, RDGridFormatGroup)

public:
    RDFormatOlapGridGroupCommand(RDReportDocument& document, const RDOlapGridObject& grid, IOlapObject* view,
                                 const OlapGridFieldEntries& entries, const SliceConditions& conditions,
                                 const RDOlapGridFormatData& look, IOleParentUndoUnit* unit,
                                 const RDOlapSliceFieldList* headingFields, bool headingUnchanged);

    bool canUndo() const override { return m_unit != nullptr; }
    /// Once: logs on to the grid's cube and makes and prepares the grid's change from the image, child 0.
    Status prepare() override;
    RDGridObject* getGridObject() const override;
    Status addFormatChildren() override;

private:
    const RDOlapGridObject* m_grid; // to make child 0 from; looked up through it afterwards
    RDOlapGridSnapshot m_after;
    RDOlapGridFormatData m_afterLook;
    ComPtr<IOleParentUndoUnit> m_unit;
    bool m_headingUnchanged = false;
    Status m_status = Status::ok;
    bool m_prepared = false;
};

} // namespace zentyr
