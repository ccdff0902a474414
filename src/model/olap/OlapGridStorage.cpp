/*
 * Saves and restores an OLAP grid in two forms: nested records of a report file (write and read)
 * and an archive snapshot (store and load); a third entry reads older archives. Both forms are
 * positional, so a reader takes the parts in the very order in which the writer put them. The
 * record form keeps the selections and level ranges of an axis in lists, with an index for each
 * group, and reads the groups themselves from records. The snapshot instead has the groups made
 * again from the restored engine's dimensions and then loads the stored copies over them, so there
 * the engine's state must come back first.
 */
#include "model/olap/OlapGridStorage.h"

#include "document/DefinitionBeingRead.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/areas/LayoutStorage.h"
#include "model/olap/OlapHeadingStorage.h"
#include "model/olap/OlapRecords.h"
#include "model/olap/RDOlapGridCell.h"
#include "model/olap/RDOlapGridColumn.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapGridRow.h"
#include "document/ReportSavedData.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "model/areas/RDSection.h"
#include "model/olap/OlapAxisBinding.h"
#include "olap/OlapConnectionProperties.h"
#include "olap/OlapCubeStrings.h"
#include "olap/OlapEngineState.h"
#include "olap/OlapMessages.h"
#include "olap/RDOLAPCubeManager.h"

#include <algorithm>
#include <functional>
#include "olap/RDOlapCubeInfo.h"
#include "support/collections/ArchivedLists.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType gridRecord{353, OlapRecord::version, LengthWidth::dword};
constexpr RecordType gridEndRecord{354, OlapRecord::version, LengthWidth::none};
/// The end of a grid whose record held an engine chain, in files before version 9.
constexpr RecordType olderChainEndRecord{352, OlapRecord::version, LengthWidth::none};
/// The end of a grid of the oldest form, which held no chain.
constexpr RecordType chainlessEndRecord{188, OlapRecord::version, LengthWidth::none};
// Decides with StoredParts::chainRead which end record closes a grid: with a chain, a file of
// version 9 ends in 354 and one of version 8 in 352; without a chain the end is 188, whatever the
// version.
constexpr std::uint16_t firstVersionWithGridEnd = 9;

using Selections = std::vector<OlapHeld<RDOlapDimensionSelection>>;
using Ranges = std::vector<OlapHeld<RDOlapLevelRange>>;
using Indexes = std::vector<std::uint32_t>;

/// The indexes of the groups into the shared parts of their axis: a 16-bit count and a word each.
Status writeIndexes(CSRecordStream& stream, const Indexes& indexes)
{
    // Three groups of which two share part 0 and the last has part 1 give the words 3, 0, 0, 1.
    RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(indexes.size()));
    for (const std::uint32_t index : indexes)
        RETURN_IF_ERROR(stream.write(static_cast<std::uint16_t>(index)));
    return Status::ok;
}

// Appends to the list, so the caller passes an empty one. The values are not compared with the
// number of parts here, because the selections are read only after the record that holds their
// indexes; partAt checks each index when a group asks for its part.
Status readIndexes(CSRecordStream& stream, Indexes& indexes)
{
    std::size_t count = 0;
    RETURN_IF_ERROR(stream.readCount<std::uint16_t>(count, sizeof(std::uint16_t)));
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t index = 0;
        RETURN_IF_ERROR(stream.read(index));
        indexes.push_back(index);
    }
    return Status::ok;
}

// Runs while the grid's record is open, so the ranges' own records lie inside it, ahead of the
// indexes that point at them.
Status writeRanges(CSRecordStream& stream, const std::vector<RDOlapLevelRange*>& ranges)
{
    RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(ranges.size()));
    for (const RDOlapLevelRange* range : ranges)
        RETURN_IF_ERROR(range->writeRecords(stream));
    return Status::ok;
}

Status readRanges(CSRecordStream& stream, Ranges& ranges)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.read(count));
    RETURN_IF_ERROR(stream.checkCount(count, 2));
    for (std::uint16_t i = 0; i < count; ++i) {
        auto range = std::make_unique<RDOlapLevelRange>();
        RETURN_IF_ERROR(range->readRecords(stream));
        // The range stays with the unique_ptr until it is read whole, so a failed read frees it;
        // only then does the list's holder take it over.
        ranges.emplace_back(range.release());
    }
    return Status::ok;
}

// The count comes from the caller, since the grid's record announces it and the selections
// themselves follow after that record is closed.
Status readSelections(CSRecordStream& stream, std::size_t count, Selections& selections)
{
    for (std::size_t i = 0; i < count; ++i) {
        RDOlapDimensionSelection* selection = nullptr;
        RETURN_IF_ERROR(RDOlapDimensionSelection::createFromRecords(stream, selection));
        selections.emplace_back(selection);
    }
    return Status::ok;
}

/// The part at the group's index, or null where the axis stored none. The index just past the parts names none (a
/// group without one after a group with one); an index further on is a damaged file.
template <class Part>
Status partAt(const std::vector<OlapHeld<Part>>& parts, const Indexes& indexes, std::size_t group, Part*& part)
{
    part = nullptr;
    // Without parts the indexes are not looked at, so an axis with no stored ranges passes even
    // with an empty index list.
    if (parts.empty())
        return Status::ok;
    // With two parts and the indexes 0, 0, 1, 2 the first two groups share part 0, the third gets
    // part 1 and the fourth none; an index of 3, or a group beyond the end of the index list, is
    // refused.
    if (group >= indexes.size() || indexes[group] > parts.size())
        return reportError(StreamError::invalidData);
    if (indexes[group] == parts.size())
        return Status::ok;
    part = parts[indexes[group]].get();
    return Status::ok;
}

/// Whether a selection is one of the group's own dimension. The groups before the first selection of an axis are
/// stored with the index 0, as the first selection's own groups are: a group of another dimension chose no members.
bool isOwnSelection(const RDOlapGridGroupCondition& condition, const RDOlapDimensionSelection& selection)
{
    const RDOlapDimensionFieldDefinition* field = condition.getDimensionField();
    // A condition without a dimension field has nothing to compare, so its selection is kept.
    // Otherwise the selection may name the dimension by the field's name or by its key.
    return !field || selection.dimensionName() == field->getDimensionName() ||
           selection.dimensionName() == field->getDimensionKey();
}

/// The groups of one axis, each given the selection of its own dimension and the level range that its indexes name.
template <class Group>
Status readGroups(CSRecordStream& stream, RDOlapGridDefinition& definition, std::size_t count,
                  const Selections& selections, const Indexes& selectionIndexes, const Ranges& ranges,
                  const Indexes& rangeIndexes)
{
    // A group finds its parts by its place on the axis: group i uses entry i of both index lists,
    // so the groups must be read in the order in which the indexes were written.
    for (std::size_t i = 0; i < count; ++i) {
        auto group = std::make_unique<Group>(&definition, 0);
        RETURN_IF_ERROR(group->readRecords(stream));
        RDOlapDimensionSelection* selection = nullptr;
        RDOlapLevelRange* range = nullptr;
        RETURN_IF_ERROR(partAt(selections, selectionIndexes, i, selection));
        RETURN_IF_ERROR(partAt(ranges, rangeIndexes, i, range));
        // This test needs the group's records to be read already, as they bring the dimension it
        // compares. If a group of dimension A stands before the first selection, which belongs to
        // B, both have index 0; partAt hands A the selection of B and it is dropped here.
        if (selection && !isOwnSelection(group->olapCondition(), *selection))
            selection = nullptr;
        // Both setters are called for null as well, so a group without a part has that said
        // outright. The group is complete before the definition takes ownership of it.
        group->olapCondition().setSelection(selection);
        group->olapCondition().setLevelRange(range);
        if constexpr (std::is_same_v<Group, RDOlapGridRow>)
            definition.adoptRow(std::move(group));
        else
            definition.adoptColumn(std::move(group));
    }
    return Status::ok;
}

/// Counts the chain from the grid's engine object up, then writes the state of each, the top first.
Status writeEngineChain(IOlapObject& object, CSRecordStream& stream)
{
    // The count goes out before any state text, because the reader must know how many engine
    // objects to make.
    std::uint16_t count = 0;
    if (failed(countEngineChain(object, count)))
        return reportError(OlapError::savingFailed);
    RETURN_IF_ERROR(stream.write(count));
    std::vector<ComPtr<IOlapObject>> chain{ComPtr<IOlapObject>(&object)};
    while (chain.size() < count) {
        ComPtr<IOlapObject> parent;
        RETURN_IF_ERROR(getEngineParent(chain.back().get(), parent));
        // The count is already in the stream at this point, so a chain that ends early fails the
        // save instead of leaving fewer texts than announced.
        if (!parent)
            return reportError(Status::notSupported);
        chain.push_back(parent);
    }
    // The list was gathered from the grid's object upwards and is walked backwards here. With a
    // count of 3 it holds object, parent and grandparent, and the grandparent's text is written
    // first, so that the reader has each parent before its child.
    for (auto each = chain.rbegin(); each != chain.rend(); ++each) {
        std::wstring text;
        RETURN_IF_ERROR(saveEngineState(**each, text));
        RETURN_IF_ERROR(stream.write(text));
    }
    return Status::ok;
}

Status readEngineChain(CSRecordStream& stream, ComPtr<IOlapObject>& object)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.read(count));
    // A chain of none would leave the grid without an engine object, so it is refused, not read as
    // an empty one.
    if (count == 0)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(stream.checkCount(count, 1));
    ComPtr<IOlapObject> previous;
    for (std::uint16_t i = 0; i < count; ++i) {
        ComPtr<IOlapObject> made;
        std::wstring text;
        RETURN_IF_ERROR(createEngineObject(made));
        RETURN_IF_ERROR(stream.read(text));
        RETURN_IF_ERROR(restoreEngineState(*made, text));
        // The first object is the top of the chain and has no parent to be joined to. Each later
        // one gets its state back first and is then made a viewpoint of the one before it.
        if (previous)
            RETURN_IF_ERROR(createOlapViewpoint(previous.get(), *made));
        previous = made;
    }
    // The last object made is the innermost of the chain, which is the grid's own; it is handed
    // out only once the whole chain has been restored.
    object = previous;
    return Status::ok;
}

/// What record 353 announces of the parts that follow it.
struct StoredParts
{
    std::uint16_t sliceCount = 0;
    std::uint16_t columnSelectionCount = 0;
    std::uint16_t rowSelectionCount = 0;
    // One entry for each group of the axis, pointing into the selections further down; the range
    // indexes work the same way with the ranges.
    Indexes columnSelectionIndexes;
    Indexes rowSelectionIndexes;
    Ranges rowRanges;
    Ranges columnRanges;
    Indexes rowRangeIndexes;
    Indexes columnRangeIndexes;
    std::uint16_t fieldEntryCount = 0;
    // Tells a record that held an engine chain from one that ended before it, which decides the
    // end record to expect.
    bool chainRead = false;
    // Filled from the records behind the grid's own, by the counts above, and needed before the
    // groups are read.
    Selections columnSelections;
    Selections rowSelections;
};

/// What the snapshot says of the engine chain.
enum class StoredChain : std::uint16_t { present = 0, absent = 1 };

// Null for an object outside a report and for a report without a document. The snapshot then
// carries a plain zero in place of the saved instances.
ReportSavedData* savedDataOf(const RDReportObject& object)
{
    const RDReportDefinition* report = object.getReportDefinition();
    RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    return document ? &document->savedData() : nullptr;
}

/// The range of each dimension run, from the last: the engine's first dimension first.
template <class Group>
Status storeRunRanges(CSArchive& archive, const std::vector<Group*>& groups, std::size_t runs,
                      const std::function<std::size_t(std::size_t)>& firstOf)
{
    // The test compares before it decrements, so the unsigned counter ends at 0 without wrapping:
    // three runs are visited as 2, 1, 0. The groups stand in the reverse of the engine's order,
    // and appendAxis reads the ranges in the engine's.
    for (std::size_t run = runs; run-- > 0;) {
        // The first group of a run speaks for the whole run, so one pair of levels is stored for
        // each dimension however many groups show it.
        const RDOlapLevelRange* range = olapConditionOf(*groups[firstOf(run)]).getLevelRange();
        RETURN_IF_ERROR(archive.write(range->lowestLevel(), range->highestLevel()));
    }
    return Status::ok;
}

/// The groups of an axis made again from its engine dimensions, the engine's first last; the innermost shows totals.
Status appendAxis(CSArchive& archive, RDOlapGridDefinition& definition, IOlapObject& viewpoint, OlapAxisNumber axis,
                  bool storesRanges)
{
    ComPtr<IOlapDimensions> dimensions;
    long count = 0;
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, axis, dimensions));
    if (FAILED(dimensions->count(&count)))
        return reportError(OlapError::readingMetaDataFailed);
    // Sized for every dimension even when no ranges are stored, so that the lookup further down
    // finds null instead of needing a second case.
    std::vector<OlapHeld<RDOlapLevelRange>> ranges(static_cast<std::size_t>(count));
    for (auto& range : ranges) {
        if (!storesRanges)
            continue;
        std::int32_t lowest = 0;
        std::int32_t highest = 0;
        // All ranges are read before any group is made: the archive has them from the first
        // dimension on, while the groups are appended from the last.
        RETURN_IF_ERROR(archive.read(lowest, highest));
        range.reset(new RDOlapLevelRange(lowest, highest)); // the list holds it until the groups do
    }
    // The engine counts its items from 1, the list from 0. For three dimensions k runs 3, 2, 1
    // with the ranges at 2, 1, 0, and only the last step, k == 1, passes true for the totals.
    for (long k = count; k >= 1; --k) {
        ComPtr<IOlapDimension> dimension;
        if (FAILED(dimensions->item(Variant(k), dimension.put())) || !dimension)
            return reportError(OlapError::readingMetaDataFailed);
        RDOlapLevelRange* range = ranges[static_cast<std::size_t>(k - 1)].get();
        RETURN_IF_ERROR(axis == OlapAxisNumber::rows
                            ? appendRowsForDimension(definition, *dimension, k == 1, range)
                            : appendColumnsForDimension(definition, *dimension, k == 1, range));
    }
    return Status::ok;
}

/// The stored copies of as many groups as the engine gave; more than the grid has is a damaged copy.
template <class Group>
Status loadCopies(CSArchive& archive, const std::vector<Group*>& groups)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.read(count));
    // Fewer copies than groups are accepted, and the groups left over keep what they got when they
    // were made from the engine.
    if (count > groups.size())
        return reportError(StreamError::invalidData);
    for (std::uint16_t i = 0; i < count; ++i)
        RETURN_IF_ERROR(groups[i]->load(archive));
    return Status::ok;
}

} // namespace

Status OlapGridStorage::store(const RDOlapGridObject& grid, CSArchive& archive)
{
    const RDOlapGridDefinition& definition = grid.olapDefinition();
    // The qualified call goes straight to the base class. A plain call would be virtual and come
    // back here through RDOlapGridObject::store without end.
    RETURN_IF_ERROR(grid.RDGridObject::store(archive));
    RDOlapCubeInfo none;
    // A grid without a cube stores an empty cube info, so that the parts behind it keep their
    // place in the archive.
    RETURN_IF_ERROR((definition.getCubeInfo() ? *definition.getCubeInfo() : none).storeToArchive(archive));
    if (grid.getDistinctDimension(0)) {
        RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(StoredChain::absent)));
    } else {
        ComPtr<IOlapObject> engineObject;
        definition.getViewpoint(engineObject);
        // Checked before the marker is written, so a snapshot does not announce a chain that there
        // is no object to supply.
        if (!engineObject)
            return reportError(OlapError::savingFailed);
        RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(StoredChain::present)));
        RETURN_IF_ERROR(writeEngineStateChain(*engineObject, archive));
    }
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(definition.fieldEntries().size()));
    for (const auto& entry : definition.fieldEntries())
        RETURN_IF_ERROR(entry->storeToArchive(archive));

    const bool storesRanges = grid.levelRangesStorable();
    // The flag is written in either case, because load reads it before it knows whether pairs of
    // levels follow.
    RETURN_IF_ERROR(archive.write(asShort(storesRanges)));
    if (storesRanges) {
        // Rows go before columns, as load rebuilds the row axis first and takes its ranges from
        // the archive while doing so.
        RETURN_IF_ERROR(storeRunRanges(archive, definition.rows(), definition.getRowDimensionCount(),
                                       [&](std::size_t run) { return definition.getFirstRowOfRowDimension(run); }));
        RETURN_IF_ERROR(
            storeRunRanges(archive, definition.columns(), definition.getColumnDimensionCount(),
                           [&](std::size_t run) { return definition.getFirstColumnOfColumnDimension(run); }));
    }
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(definition.getRowCount()));
    for (const RDGridRow* row : definition.rows())
        RETURN_IF_ERROR(row->store(archive));
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(definition.getColumnCount()));
    for (const RDGridColumn* column : definition.columns())
        RETURN_IF_ERROR(column->store(archive));
    // Cells are stored without a key or a count: a cell is known by its place in this walk, row by
    // row and through the columns of each, with pairs that have no cell left out. The walk in load
    // must stay the same.
    for (const RDGridRow* row : definition.rows()) {
        for (const RDGridColumn* column : definition.columns()) {
            if (const RDGridCell* cell = definition.findCell(row, column))
                RETURN_IF_ERROR(cell->store(archive));
        }
    }
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(definition.sliceConditions().size()));
    for (const auto& condition : definition.sliceConditions())
        RETURN_IF_ERROR(condition->storeToArchive(archive));
    const ReportSavedData* saved = savedDataOf(grid);
    // The lone zero stands for a count of no instances, which is what load expects when it has no
    // saved data either.
    RETURN_IF_ERROR(saved ? saved->storeInstancesOf(archive, grid) : archive.writeWord(0));
    RETURN_IF_ERROR(archive.write(definition.getMemberLabelKind()));
    // The heading is not optional in a snapshot, as load reads one without asking first; a grid
    // that has none cannot be stored.
    RETURN_IF_ERROR(grid.m_heading ? grid.m_heading->store(archive) : Status::notSupported);
    return definition.storeDimensionFormats(archive);
}

Status OlapGridStorage::load(RDOlapGridObject& grid, CSArchive& archive, IDataObject* data, RDSection& section)
{
    RDReportDefinition* report = section.getReportDefinition();
    // The cube manager is needed at once, to read the stored cube and find the entry that the grid
    // will point to.
    if (!report || !report->getOlapCubeManager())
        return reportError(Status::notSupported);
    RDFieldManager& fields = *report->getFieldManager();
    // The definition has to exist before the base part is loaded and before olapDefinition is
    // used.
    RETURN_IF_ERROR(grid.createDefinition());
    RETURN_IF_ERROR(grid.RDGridObject::loadFromClipboard(archive, data, section));
    RDOlapGridDefinition& definition = grid.olapDefinition();
    RDOlapCubeInfo* cube = nullptr;
    RETURN_IF_ERROR(report->getOlapCubeManager()->loadCubeInfo(archive, cube));
    definition.setCubeInfo(cube);

    std::uint16_t chain = 0;
    RETURN_IF_ERROR(archive.read(chain));
    // The groups are made from the dimensions of the restored engine object, so a snapshot that
    // says it has no chain cannot be loaded.
    if (chain != static_cast<std::uint16_t>(StoredChain::present))
        return reportError(OlapError::loadingFailed);
    ComPtr<IOlapObject> engineObject;
    RETURN_IF_ERROR(readEngineStateChain(archive, engineObject));
    if (!engineObject)
        return reportError(OlapError::loadingFailed);
    definition.setViewpoint(engineObject.get());
    ComPtr<IOlapConnection> connection;
    RETURN_IF_ERROR(cube->logon(connection));
    // The restored object is joined to the cube's live connection before the axes are asked for
    // their dimensions. This needs the logon just above, and that in turn the cube read earlier.
    RETURN_IF_ERROR(createOlapViewpoint(connection.get(), *engineObject));

    std::uint16_t entries = 0;
    RETURN_IF_ERROR(archive.read(entries));
    for (std::uint16_t i = 0; i < entries; ++i) {
        auto entry = std::make_unique<RDOlapGridFieldEntry>();
        RETURN_IF_ERROR(entry->loadFromArchive(archive, fields));
        definition.fieldEntries().push_back(std::move(entry));
    }
    bool storesRanges = false;
    RETURN_IF_ERROR(archive.read(asShort(storesRanges)));
    // Each call reads its own axis's ranges from the archive when the flag is set, so the two
    // calls cannot change places: the row ranges would go to the column dimensions.
    RETURN_IF_ERROR(appendAxis(archive, definition, *engineObject, OlapAxisNumber::rows, storesRanges));
    RETURN_IF_ERROR(appendAxis(archive, definition, *engineObject, OlapAxisNumber::columns, storesRanges));
    RETURN_IF_ERROR(definition.ensureSummaryField());

    RETURN_IF_ERROR(loadCopies(archive, definition.rows()));
    RETURN_IF_ERROR(loadCopies(archive, definition.columns()));
    // The same walk as in store. Each cell takes the next data of the archive, so a cell found
    // here that was not there when storing would shift all that follows.
    for (const RDGridRow* row : definition.rows()) {
        for (const RDGridColumn* column : definition.columns()) {
            if (RDGridCell* cell = definition.findCell(row, column))
                RETURN_IF_ERROR(cell->load(archive));
        }
    }

    std::uint16_t slices = 0;
    RETURN_IF_ERROR(archive.read(slices));
    ComPtr<IOlapDimensions> slicer;
    RETURN_IF_ERROR(getAxisDimensions(*engineObject, OlapAxisNumber::slicer, slicer));
    for (std::uint16_t i = 0; i < slices; ++i) {
        auto condition = std::make_unique<RDOlapGridQualifyDimCondition>();
        RETURN_IF_ERROR(condition->loadFromArchive(archive, fields));
        ComPtr<IOlapDimension> dimension;
        // A condition comes back from the archive with its dimension's key; the live engine
        // dimension is looked up by that key among those of the slicer axis.
        RETURN_IF_ERROR(findEngineItemByName(condition->getDimensionKey(), *slicer, dimension));
        condition->setEngineDimension(dimension.get());
        definition.sliceConditions().push_back(std::move(condition));
    }
    ReportSavedData* saved = savedDataOf(grid);
    if (saved) {
        RETURN_IF_ERROR(saved->loadInstancesOf(archive, grid));
    } else {
        std::uint16_t instances = 0;
        RETURN_IF_ERROR(archive.read(instances));
        // With no saved data to take them, instances could not be read past, and the parts behind
        // them would be out of place; so only a count of zero is accepted.
        if (instances != 0)
            return reportError(Status::notSupported);
    }
    std::uint16_t memberLabelKind = 0;
    RETURN_IF_ERROR(archive.read(memberLabelKind));
    definition.setMemberLabelKind(memberLabelKind);
    RETURN_IF_ERROR(OlapHeadingStorage::load(archive, grid, grid.m_heading));
    RETURN_IF_ERROR(definition.loadDimensionFormats(archive));
    // The layout is worked out last, when groups, cells, heading and formats are all in place.
    grid.recalcLayout();
    return Status::ok;
}

Status OlapGridStorage::write(const RDOlapGridObject& grid, CSRecordStream& stream)
{
    const RDOlapGridDefinition& definition = grid.olapDefinition();
    // The engine's state must be that of the selections that the file keeps.
    if (grid.getDistinctDimension(0))
        RETURN_IF_ERROR(const_cast<RDOlapGridObject&>(grid).openViewpoint());

    // A grid is stored with the engine's state; one that never had an engine object has none.
    ComPtr<IOlapObject> engineObject;
    // Asked for after the viewpoint may have been opened above, so the state written below is that
    // of the object the grid now has.
    definition.getViewpoint(engineObject);
    if (!engineObject)
        return reportError(OlapError::savingFailed);

    const RDReportDefinition* report = grid.getReportDefinition();
    const RDOLAPCubeManager* cubes = report ? report->getOlapCubeManager() : nullptr;
    const std::size_t cubeIndex = cubes ? cubes->indexOfSameCube(definition.getCubeInfo()) : 0;
    const auto columnSelections = definition.listColumnSelections();
    const auto rowSelections = definition.listRowSelections();
    const bool storesRanges = grid.levelRangesStorable();

    // All up to endRecord lies inside this one record: the base part, counts, indexes, size,
    // engine chain, ranges and the number of field entries. The parts that the counts announce
    // follow as records of their own.
    RETURN_IF_ERROR(stream.beginRecord(gridRecord));
    RETURN_IF_ERROR(grid.RDGridObject::writeRecords(stream));
    RETURN_IF_ERROR(stream.write(definition.getMemberLabelKind(), asWord(definition.sliceConditions().size()),
                                 asWord(cubeIndex), asWord(columnSelections.parts.size()),
                                 asWord(rowSelections.parts.size())));
    RETURN_IF_ERROR(writeIndexes(stream, columnSelections.indexes));
    RETURN_IF_ERROR(writeIndexes(stream, rowSelections.indexes));
    RETURN_IF_ERROR(stream.writeCompactLongPair(grid.m_gridWidth, grid.m_gridHeight));
    RETURN_IF_ERROR(writeEngineChain(*engineObject, stream));
    // Written even when there are no ranges, since the number of field entries comes after it and
    // is found by position.
    RETURN_IF_ERROR(stream.write(asWord(storesRanges)));
    if (storesRanges) {
        const auto rowRanges = definition.listRowLevelRanges();
        const auto columnRanges = definition.listColumnLevelRanges();
        // For the ranges the rows come first, whereas the selection indexes above and the
        // selection records below have the columns first; read follows the same mixed order.
        RETURN_IF_ERROR(writeRanges(stream, rowRanges.parts));
        RETURN_IF_ERROR(writeRanges(stream, columnRanges.parts));
        RETURN_IF_ERROR(writeIndexes(stream, rowRanges.indexes));
        RETURN_IF_ERROR(writeIndexes(stream, columnRanges.indexes));
    }
    RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(definition.fieldEntries().size()));
    RETURN_IF_ERROR(stream.endRecord());

    // These records carry no count of their own. The two counts in the grid's record tell the
    // reader where the column selections end and the row selections begin.
    for (const auto* selections : {&columnSelections.parts, &rowSelections.parts}) {
        for (const RDOlapDimensionSelection* selection : *selections)
            RETURN_IF_ERROR(selection->writeRecords(stream));
    }
    RETURN_IF_ERROR(grid.writeContentRecords(stream));
    // The heading's parameter values must reach the slice conditions before the loop below writes
    // them, or the file would keep the earlier values. The cast is needed because the grid is
    // const here although its conditions change.
    if (grid.m_heading)
        grid.m_heading->copyParameterValuesTo(const_cast<RDOlapGridDefinition&>(definition).sliceConditions());
    for (const auto& condition : definition.sliceConditions())
        RETURN_IF_ERROR(condition->writeRecords(stream));
    if (grid.m_heading)
        RETURN_IF_ERROR(grid.m_heading->writeRecords(stream));
    for (const auto& entry : definition.fieldEntries())
        RETURN_IF_ERROR(entry->writeRecords(stream));
    return stream.writeRecord(gridEndRecord);
}

Status OlapGridStorage::read(RDOlapGridObject& grid, CSRecordStream& stream, RDSection& section)
{
    // Comes first, so that a missing engine ends the read before the grid is given a definition.
    RETURN_IF_ERROR(ensureOlapEngineInstalled());
    RDFieldManager* fields = nullptr;
    RDReportDefinition* report = section.getReportDefinition();
    RETURN_IF_ERROR(fieldManagerOf(stream.getDocument(), fields));
    if (!report || !report->getOlapCubeManager())
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(grid.createDefinition());
    RDOlapGridDefinition& definition = grid.olapDefinition();

    // The object reader has seen the opening record, whichever of its tags it has.
    RecordHeader opening;
    RETURN_IF_ERROR(stream.readRecordHeader(opening));
    // Reads the base part from inside the record just opened, which stays open for the OLAP fields
    // behind it until closeRecord.
    RETURN_IF_ERROR(grid.RDGridObject::readRecords(stream));

    StoredParts parts;
    std::uint16_t memberLabelKind = 0;
    std::uint16_t cubeIndex = 0;
    RETURN_IF_ERROR(
        stream.read(memberLabelKind, parts.sliceCount, cubeIndex, parts.columnSelectionCount, parts.rowSelectionCount));
    definition.setMemberLabelKind(memberLabelKind);
    RDOLAPCubeManager& cubes = *report->getOlapCubeManager();
    // With two cubes in the report the indexes 0 and 1 name a cube, 2 leaves the grid without one,
    // and 3 or more is a damaged file.
    if (cubeIndex < cubes.size())
        definition.setCubeInfo(cubes.cubeAt(cubeIndex));
    else if (cubeIndex != cubes.size())
        return reportError(StreamError::invalidData);
    RETURN_IF_ERROR(readIndexes(stream, parts.columnSelectionIndexes));
    RETURN_IF_ERROR(readIndexes(stream, parts.rowSelectionIndexes));

    // The object's own size stands in for records that end before the grid's size.
    grid.m_gridWidth = grid.getWidth();
    grid.m_gridHeight = grid.getHeight();
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.read(asCompactLong(grid.m_gridWidth), asCompactLong(grid.m_gridHeight)));
    ComPtr<IOlapObject> engineObject;
    // From the size on, each part is read only if the record still has data, so a shorter record
    // simply ends earlier. The tests work only in the order of writing, because what remains is
    // taken to be the next part.
    if (stream.moreInRecord() > 0) {
        RETURN_IF_ERROR(readEngineChain(stream, engineObject));
        parts.chainRead = true;
    } else {
        // A record without a chain still needs an engine object for the definition's viewpoint, so
        // a fresh one without restored state is made.
        RETURN_IF_ERROR(createEngineObject(engineObject));
    }
    definition.setViewpoint(engineObject.get());
    bool hasRanges = false;
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.read(asWord(hasRanges)));
    // The flag stays false when the record ended before it; the range and index lists then stay
    // empty and partAt gives each group no range.
    if (hasRanges) {
        RETURN_IF_ERROR(readRanges(stream, parts.rowRanges));
        RETURN_IF_ERROR(readRanges(stream, parts.columnRanges));
        RETURN_IF_ERROR(readIndexes(stream, parts.rowRangeIndexes));
        RETURN_IF_ERROR(readIndexes(stream, parts.columnRangeIndexes));
    }
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.read(parts.fieldEntryCount));
    // The selections that come next are records beside this one, not inside it, so it has to be
    // closed first.
    RETURN_IF_ERROR(stream.closeRecord());

    RETURN_IF_ERROR(readSelections(stream, parts.columnSelectionCount, parts.columnSelections));
    RETURN_IF_ERROR(readSelections(stream, parts.rowSelectionCount, parts.rowSelections));

    RETURN_IF_ERROR(grid.readContentRecords(stream, section));
    // The content records just read brought the numbers of columns, rows and cells; the three
    // loops that follow depend on them.
    const GridStoredCounts& counts = grid.storedCounts();
    // Columns come before rows. The selections of both axes were read beforehand, because each
    // group is given its parts as soon as its own records are in.
    RETURN_IF_ERROR(readGroups<RDOlapGridColumn>(stream, definition, counts.columns, parts.columnSelections,
                                                 parts.columnSelectionIndexes, parts.columnRanges,
                                                 parts.columnRangeIndexes));
    RETURN_IF_ERROR(readGroups<RDOlapGridRow>(stream, definition, counts.rows, parts.rowSelections,
                                              parts.rowSelectionIndexes, parts.rowRanges, parts.rowRangeIndexes));
    for (std::size_t i = 0; i < counts.cells; ++i) {
        auto cell = std::make_unique<RDOlapGridCell>(&definition);
        RETURN_IF_ERROR(cell->readRecords(stream));
        definition.adoptCell(std::move(cell));
    }
    // The number of slices was announced in the grid's record, but their records come only after
    // the cells.
    for (std::size_t i = 0; i < parts.sliceCount; ++i) {
        std::unique_ptr<RDOlapGridQualifyDimCondition> condition;
        RETURN_IF_ERROR(RDOlapGridQualifyDimCondition::createFromRecords(stream, *fields, condition));
        definition.sliceConditions().push_back(std::move(condition));
    }
    RETURN_IF_ERROR(OlapHeadingStorage::read(stream, grid, grid.m_heading));
    for (std::size_t i = 0; i < parts.fieldEntryCount; ++i) {
        std::unique_ptr<RDOlapGridFieldEntry> entry;
        RETURN_IF_ERROR(RDOlapGridFieldEntry::createFromRecords(stream, *fields, entry));
        definition.fieldEntries().push_back(std::move(entry));
    }
    // The absence of a chain is tested first, since the version counts only for files that have
    // one. Expecting the wrong type here would turn away an otherwise whole grid.
    const RecordType& end = !parts.chainRead                                        ? chainlessEndRecord
                            : fileMajorVersionOf(stream) >= firstVersionWithGridEnd ? gridEndRecord
                                                                                    : olderChainEndRecord;
    RETURN_IF_ERROR(stream.readRecord(end));

    // Registration waits until the end record has been read, so a read that fails earlier leaves
    // through its error without registering the grid.
    grid.registerWithReport(true);
    grid.recalcLayout();
    return Status::ok;
}

// The object's own entries

Status RDOlapGridObject::writeRecords(CSRecordStream& stream) const
{
    return OlapGridStorage::write(*this, stream);
}

Status RDOlapGridObject::readObjectRecords(CSRecordStream& stream, RDSection& section)
{
    return OlapGridStorage::read(*this, stream, section);
}

Status RDOlapGridObject::store(CSArchive& archive) const
{
    return OlapGridStorage::store(*this, archive);
}

Status RDOlapGridObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    return OlapGridStorage::load(*this, archive, data, section);
}

namespace {

/// The report's entry for the cube that an older grid names. The report's list is read before the grids and holds the
/// very object, as a rule; a cube that only the grid names stays the archive's, which destroys it after the read, so
/// the grid takes the report's entry for the same cube instead.
RDOlapCubeInfo* reportsEntryFor(RDOlapCubeInfo* cube, const CSArchive& archive)
{
    RDReportDefinition* report = definitionOfArchive(archive);
    RDOLAPCubeManager* cubes = report ? report->getOlapCubeManager() : nullptr;
    // Null leaves the grid without a cube, both when the archive names none and when there is no
    // report list to take an entry from.
    if (!cube || !cubes)
        return nullptr;
    const std::vector<RDOlapCubeInfo*> entries = cubes->getCubes();
    // The search compares addresses, not contents: only the very object in the report's list may
    // be returned as it is.
    if (std::ranges::find(entries, cube) != entries.end())
        return cube;
    return cubes->findOrAdd(*cube);
}

} // namespace

// The grid's part, then, where the file has it, a version word, the cube, the slices and the member label kind. The
// engine object is a fresh one: these files kept no state of the engine.
Status RDOlapGridObject::serialize(CSArchive& archive)
{
    // This form is only read; saving goes through store or writeRecords.
    if (archive.isStoring())
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(createDefinition());
    RETURN_IF_ERROR(RDGridObject::serialize(archive));
    RDOlapGridDefinition& definition = olapDefinition();
    std::uint16_t version = 0;
    // A failed read of the version word is not an error: it means that the archive ends with the
    // grid's part. The cube, slices and label kind are then left as they are, and the heading and
    // engine object are still made below.
    if (succeeded(archive.read(version))) {
        if (version != OlapRecord::legacyVersion)
            return StreamError::badVersion;
        RDOlapCubeInfo* cube = nullptr;
        RETURN_IF_ERROR(archive.readObject(cube));
        // The cube is exchanged for the report's entry at once, so the definition does not keep a
        // pointer to an object that goes with the archive.
        definition.setCubeInfo(reportsEntryFor(cube, archive));
        RETURN_IF_ERROR(serializeObjects(archive, definition.sliceConditions()));
        // The kind is a signed word in this form and unsigned in the definition; the cast keeps
        // its 16 bits.
        std::int16_t memberLabelKind = 0;
        RETURN_IF_ERROR(archive.read(memberLabelKind));
        definition.setMemberLabelKind(static_cast<std::uint16_t>(memberLabelKind));
    }
    // These files kept no heading: the grid's is not placed and takes no room.
    std::unique_ptr<RDOlapGridSectionHeadingObject> heading;
    // The heading is made even so because store refuses a grid without one.
    RETURN_IF_ERROR(OlapHeadingStorage::createUnplaced(*this, heading));
    setSectionHeading(std::move(heading));
    // No separate grid size is read in this form, so the object's own size, known from the base
    // part, is taken.
    m_gridWidth = getWidth();
    m_gridHeight = getHeight();
    ComPtr<IOlapObject> engineObject;
    RETURN_IF_ERROR(createEngineObject(engineObject));
    definition.setViewpoint(engineObject.get());
    recalcLayout();
    return Status::ok;
}

} // namespace zentyr
