#include "designer/commands/grids/RDFormatOlapGridCommand.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "document/RDReportDocument.h"
#include "framework/Variant.h"
#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/changes/CSSnapshotChangeData.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The undo manager that a viewpoint records its changes into: that of the connection at the top of its chain, on which
/// an edit of it opens its unit. Null when the chain ends elsewhere.
ComPtr<IOleUndoManager> undoManagerOfView(IOlapObject* view)
{
    constexpr int longestChain = 64; // far more viewpoints than any report nests
    ComPtr<IDispatch> current(static_cast<IDispatch*>(view));
    for (int step = 0; current && step < longestChain; ++step) {
        if (const auto connection = queryInterface<IOlapConnection>(current.get())) {
            ComPtr<IOleUndoManager> manager;
            static_cast<void>(connection->attachedUndoManager(manager.put()));
            return manager;
        }
        const auto object = queryInterface<IOlapObject>(current.get());
        Variant parent;
        if (!object || FAILED(object->parent(parent.put())) || parent.type() != VT_DISPATCH)
            return nullptr;
        current = parent.pdispVal;
    }
    return nullptr;
}

/// Each failure of the engine's axes is "Unable to open OLAP cube.".
Status refreshLevelKeys(RDOlapGridFormatData& look, IOlapObject& view, const RDOlapCubeInfo* cube)
{
    for (const bool rows : {true, false}) {
        ComPtr<IOlapDimensions> dimensions;
        if (failed(getAxisDimensions(view, rows ? OlapAxisNumber::rows : OlapAxisNumber::columns, dimensions)))
            return reportError(OlapError::cannotOpenCube);
        RETURN_IF_ERROR(look.refreshLevelKeys(*dimensions, cube, rows));
    }
    return Status::ok;
}

} // namespace

RDFormatOlapGridCommand::RDFormatOlapGridCommand(RDReportDocument& document, const RDOlapGridObject& grid,
                                                 IOlapObject* view, const OlapGridFieldEntries& entries,
                                                 const SliceConditions& conditions, const RDOlapGridFormatData& look,
                                                 IOleParentUndoUnit* unit, const RDOlapSliceFieldList* headingFields,
                                                 bool headingUnchanged)
    : RDObjectCommand(document, ObjectCommandText::formatOlapGrid, grid),
      m_headingUnchanged(headingUnchanged),
      m_unit(unit)
{
    if (const RDOlapCubeInfo* cube = grid.getCubeInfo())
        cube->getUndoManager(m_undoManager);
    // The edit's changes in the engine become one step of its history, which undo and redo move over.
    if (m_unit && (!m_undoManager || FAILED(m_undoManager->Close(m_unit.get(), TRUE)))) {
        m_status = reportError(OlapError::undoFailed);
        return;
    }
    m_status = m_after.captureFromLists(conditions, headingFields, entries, view);
    try {
        m_afterLook = look;
    } catch (const std::bad_alloc&) {
        m_status = Status::memoryFull;
    }
}

RDFormatOlapGridCommand::~RDFormatOlapGridCommand() = default;

RDOlapGridObject* RDFormatOlapGridCommand::getOlapGrid() const
{
    return objectCast<RDOlapGridObject>(getObject());
}

Status RDFormatOlapGridCommand::prepare()
{
    RETURN_IF_ERROR(m_status);
    RDOlapGridObject* grid = getOlapGrid();
    if (!grid)
        return Status::notSupported;
    RETURN_IF_ERROR(m_before.captureFromGrid(*grid, !m_headingUnchanged));
    RETURN_IF_ERROR(takeFormatSnapshot(grid->olapDefinition(), m_beforeLook));
    // Without the edit's viewpoint there are no axes to read the look's levels from, nor a view for the grid.
    IOlapObject* view = m_after.view();
    if (!view)
        return reportError(OlapError::cannotOpenCube);
    RETURN_IF_ERROR(refreshLevelKeys(m_afterLook, *view, grid->getCubeInfo()));
    return m_beforeLabels.capture(*grid);
}

void RDFormatOlapGridCommand::announceContent(RDOlapGridObject& grid) const
{
    CSSnapshotChangeData change(grid);
    getReport().updateViews(ViewHint::objectContent, &change);
}

Status RDFormatOlapGridCommand::applyState(RDOlapGridObject& grid, IOlapObject* view,
                                           const OlapGridFieldEntries& entries, const SliceConditions& conditions) const
{
    RDOlapGridDefinition& definition = grid.olapDefinition();
    // The fields that the grid names stay while its groups are made again, so that those that it names afterwards
    // too keep their places among the report's fields.
    FieldCollector collector;
    grid.collectFieldReferences(collector);
    const std::vector<FieldUse> kept(collector.fields().begin(), collector.fields().end());
    // Field entries that come or go change whether each group has a grid of its own: what was kept by group goes.
    if (definition.hasFieldEntries() == entries.empty())
        grid.discardSavedData();
    return definition.setState(view, entries, conditions);
}

Status RDFormatOlapGridCommand::applyLook(RDOlapGridObject& grid, const RDOlapGridFormatData& look) const
{
    RDOlapGridDefinition& definition = grid.olapDefinition();
    applyStyleSnapshot(definition.olapStyle(), look);
    return applyFormatSnapshot(definition, look);
}

Status RDFormatOlapGridCommand::execute()
{
    RETURN_IF_ERROR(m_status);
    RDOlapGridObject* grid = getOlapGrid();
    RDSection* section = grid ? grid->getSection() : nullptr;
    if (!section)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    m_oldOuterRect = grid->getOuterRect();
    m_oldSectionHeight = section->getHeight();
    announceContent(*grid);

    RDOlapCubeInfo* cube = grid->getCubeInfo();
    if (!cube)
        return reportError(Status::notSupported);
    // A cube that cannot be reached shows in the viewpoint's answers below.
    ComPtr<IOlapConnection> connection;
    ignoreStatus(cube->logon(connection));

    SliceConditions conditions;
    std::optional<RDOlapSliceFieldList> headingFields;
    OlapGridFieldEntries entries;
    ComPtr<IOlapObject> view;
    RETURN_IF_ERROR(m_after.restoreToLists(conditions, headingFields, entries, view, *report.getFieldManager()));
    RETURN_IF_ERROR(applyState(*grid, view.get(), entries, conditions));
    if (RDOlapGridSectionHeadingObject* heading = grid->getHeading()) {
        if (!m_headingUnchanged && headingFields)
            RETURN_IF_ERROR(heading->applySliceFieldList(*headingFields, false));
        else
            RETURN_IF_ERROR(heading->updateAfterLayoutChange());
    }
    RETURN_IF_ERROR(applyLook(*grid, m_afterLook));

    m_newOuterRect = grid->getOuterRect();
    m_newSectionHeight = std::max(m_oldSectionHeight, m_newOuterRect.bottom);
    sendOldRect(*section, m_oldOuterRect);
    if (m_newSectionHeight != m_oldSectionHeight)
        report.setSectionHeight(*section, m_newSectionHeight);

    // An edit that cannot be undone leaves the engine nothing to undo either.
    if (!m_unit && m_undoManager && FAILED(m_undoManager->DiscardFrom(nullptr)))
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(grid->refreshDependentAnalysisObjects());
    report.setModified();
    return Status::ok;
}

Status RDFormatOlapGridCommand::undo()
{
    RDOlapGridObject* grid = getOlapGrid();
    RDSection* section = grid ? grid->getSection() : nullptr;
    if (!section)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    announceContent(*grid);
    if (!m_unit || !m_undoManager || FAILED(m_undoManager->UndoTo(m_unit.get())))
        return reportError(OlapError::undoFailed);

    std::unique_ptr<RDOlapGridSectionHeadingObject> heading;
    if (!m_headingUnchanged)
        RETURN_IF_ERROR(RDOlapGridSectionHeadingObject::createForGrid(*grid, heading));
    RDOlapCubeInfo* cube = grid->getCubeInfo();
    if (!cube)
        return reportError(OlapError::connectionFailed);
    ComPtr<IOlapConnection> connection;
    RETURN_IF_ERROR(cube->logon(connection));

    SliceConditions conditions;
    OlapGridFieldEntries entries;
    ComPtr<IOlapObject> view;
    RETURN_IF_ERROR(m_before.restoreWithHeading(conditions, heading.get(), entries, view, *report.getFieldManager()));
    RETURN_IF_ERROR(applyState(*grid, view.get(), entries, conditions));
    if (heading)
        grid->setSectionHeading(std::move(heading));
    RETURN_IF_ERROR(applyLook(*grid, m_beforeLook));
    if (!m_headingUnchanged)
        RETURN_IF_ERROR(m_beforeLabels.restore(*grid));
    grid->recalcLayout();

    sendOldRect(*section, m_newOuterRect);
    if (m_newSectionHeight != m_oldSectionHeight)
        report.setSectionHeight(*section, m_oldSectionHeight, true);
    RETURN_IF_ERROR(grid->refreshDependentAnalysisObjects());
    report.setModified();
    return Status::ok;
}

Status RDFormatOlapGridCommand::redo()
{
    if (!m_unit || !m_undoManager || FAILED(m_undoManager->RedoTo(m_unit.get())))
        return reportError(OlapError::undoFailed);
    return execute();
}

// RDFormatOlapGridGroupCommand

RDFormatOlapGridGroupCommand::RDFormatOlapGridGroupCommand(RDReportDocument& document, const RDOlapGridObject& grid,
                                                           IOlapObject* view, const OlapGridFieldEntries& entries,
                                                           const SliceConditions& conditions,
                                                           const RDOlapGridFormatData& look, IOleParentUndoUnit* unit,
                                                           const RDOlapSliceFieldList* headingFields,
                                                           bool headingUnchanged)
    : RDGridFormatGroup(&document, ObjectCommandText::formatOlapGrid),
      m_grid(&grid),
      m_unit(unit),
      m_headingUnchanged(headingUnchanged)
{
    if (const RDOlapCubeInfo* cube = grid.getCubeInfo())
        cube->getUndoManager(m_undoManager);
    // A grid without a cube cannot be edited, but the edit's unit is open all the same, on the manager of the
    // viewpoint's connection, and is to be closed there.
    if (!m_undoManager && unit)
        m_undoManager = undoManagerOfView(view);
    m_status = m_after.captureFromLists(conditions, headingFields, entries, view);
    try {
        m_afterLook = look;
    } catch (const std::bad_alloc&) {
        m_status = Status::memoryFull;
    }
}

Status RDFormatOlapGridGroupCommand::prepare()
{
    if (m_prepared)
        return m_status;
    m_prepared = true;
    m_status = [&]() -> Status {
        RETURN_IF_ERROR(m_status);
        RDOlapCubeInfo* cube = m_grid->getCubeInfo();
        ComPtr<IOlapConnection> connection;
        if (!cube || failed(cube->logon(connection)) || !connection)
            return reportError(OlapError::connectionFailed);
        SliceConditions conditions;
        std::optional<RDOlapSliceFieldList> headingFields;
        OlapGridFieldEntries entries;
        ComPtr<IOlapObject> view;
        RETURN_IF_ERROR(m_after.restoreToLists(conditions, headingFields, entries, view,
                                               *getReportDocument().getReportDefinition()->getFieldManager()));
        auto first = std::make_unique<RDFormatOlapGridCommand>(
            getReportDocument(), *m_grid, view.get(), entries, conditions, m_afterLook, m_unit.get(),
            headingFields ? &*headingFields : nullptr, m_headingUnchanged);
        m_unitHandedOver = true; // the grid's change has closed it into the engine's history
        RETURN_IF_ERROR(first->prepare());
        add(std::move(first));
        return Status::ok;
    }();
    // The unit is still open when the edit failed before the grid's change took it: it closes with nothing kept, so
    // that the engine's later steps go into its history and not into this one.
    if (failed(m_status) && m_unit && !m_unitHandedOver && m_undoManager)
        static_cast<void>(m_undoManager->Close(m_unit.get(), FALSE));
    return m_status;
}

RDGridObject* RDFormatOlapGridGroupCommand::getGridObject() const
{
    if (children().empty())
        return nullptr;
    return static_cast<RDFormatOlapGridCommand&>(*children().front()).getOlapGrid();
}

Status RDFormatOlapGridGroupCommand::addFormatChildren()
{
    RDGridObject* grid = getGridObject();
    if (!grid)
        return Status::notSupported;
    if (!m_afterLook.thirdLevelFormats.empty()) {
        std::vector<const ObjectInGridFmtOptions*> formats;
        for (const ObjectInGridFmtOptions& format : m_afterLook.thirdLevelFormats)
            formats.push_back(&format);
        addCellFormatChanges(*grid, formats);
    }
    for (const bool rows : {true, false}) {
        const std::vector<GridLevelFmtOptions>& formats =
            rows ? m_afterLook.rowLevelFormats : m_afterLook.columnLevelFormats;
        addGroupFormatChanges(*grid, rows, formats.size(), [&](std::size_t level) {
            return std::pair(&formats[level].totalLabel, &formats[level].label);
        });
    }
    return Status::ok;
}

} // namespace zentyr
