/*
 * Finds, builds, keeps, drops and stores the value grids that charts and maps draw from. A request
 * goes through buildKey, which turns the window's current record into a key, then through the
 * m_byKey index, and on a miss through createGrid, which fills a new grid and keeps it. m_grids
 * holds the counted references while m_byKey holds bare pointers to the same grids, so code that
 * erases grids or alters their keys must bring the index up to date before it returns. Saving puts
 * a number into the report's contents and the grids into a stream under that number; reading
 * follows the number back.
 */
#include "grids/DSGridManager.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/GridMessages.h"
#include "grids/GridStreams.h"
#include "grids/ObjectInstanceKeyBuilder.h"
#include "grids/ReportKeyPlaces.h"
#include "model/RDReportDefinition.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/OlapChartValues.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/objects/ObjectKinds.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/commands/RDObjectLocator.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"
#include "totals/totallers/DSGroupAccessor.h"

#include <algorithm>

namespace zentyr {

namespace {

constexpr RecordType gridsRecord = gridManagerRecord(97, LengthWidth::byte);
constexpr RecordType gridsEndRecord = gridManagerRecord(98, LengthWidth::none);
constexpr RecordType gridCountRecord = gridManagerRecord(106, LengthWidth::byte);
constexpr RecordType gridCountEndRecord = gridManagerRecord(107, LengthWidth::none);

constexpr const wchar_t* gridsStreamName = L"AnalysisGridsStream";
/// Written before the stream's number; readers take it and pass over it.
constexpr std::uint32_t leadingWord = 2;

/// The value grid that each kind of chart or map draws from, a row a kind.
struct ValueGridKindRow
{
    ObjectKind object;
    RefPtr<DSGridValueBase> (*make)(const RDAnalysisObject* object);
};

// The return type is the base's, whatever the grid class, so that the instances all fit the one
// pointer type of ValueGridKindRow::make.
template <class Grid>
RefPtr<DSGridValueBase> makeValueGrid(const RDAnalysisObject* object)
{
    return Grid::create(object);
}

// An object whose kind has no row here gets a null grid with Status::ok from createGrid, so a new
// kind of chart or map needs a row before it can show values.
constexpr ValueGridKindRow valueGridKinds[] = {
    {ObjectKind::map, makeValueGrid<DSMapValueGrid>},
    {ObjectKind::chart, makeValueGrid<DSChartValueGrid>},
};

const ValueGridKindRow* valueGridKindOf(const RDReportObject& object)
{
    for (const ValueGridKindRow& row : valueGridKinds)
        if (object.kind().is(row.object))
            return &row;
    return nullptr;
}

} // namespace

Status DSGridManager::buildKey(DSRecordWindow& window, const RDAnalysisObject& object, DSGridKey& key)
{
    // Reset first, because the return at level 0 leaves the group number as the fresh key has it.
    key = DSGridKey{};
    key.object = &object;
    // A drill-down view shows the grids of the groups of the data source that it reads through.
    const DSRecordBuffer* record = window.current();
    std::uint32_t recordNumber = record ? record->getRecordNumber() : 0;
    DSDataSourceBase* viewed = window.getDataSource();
    key.dataSource = viewed ? viewed->findRecordReader(recordNumber) : nullptr;
    if (!key.dataSource)
        return reportError(Status::notSupported);
    // The definition's own level goes before the object's area pair number. A negative level is
    // raised to 0, the whole report, before the cast: -1 would otherwise become level 65535.
    const RDValueGridDefinitionBase* definition = object.getValueGridDefinition();
    const std::int16_t level = definition ? definition->getLevel() : object.getAreaPairGroupNumber();
    key.groupLevel = static_cast<std::uint16_t>(std::max<std::int16_t>(level, 0));
    if (key.groupLevel == 0)
        return Status::ok;
    // A group's instance is named by the group's first record in report order, as a cross-tab's is.
    if (!record)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(key.dataSource->loadTotaller(nullptr));
    GroupAccessorPtr group;
    RETURN_IF_ERROR(key.dataSource->getGroupNodeAt(key.groupLevel, recordNumber, group));
    if (!group)
        return reportError(Status::notSupported);
    // If a group's first record is number 41, the window gets 41 here at any record of that group,
    // so they all lead to the same grid.
    key.groupNumber = static_cast<std::int32_t>(group->getFirstRecordNumber());
    return Status::ok;
}

// Looks for the kept grid first and builds one on a miss. Null with Status::ok means that there is
// nothing to draw, while a failed key or fill comes back as an error.
Status DSGridManager::getGrid(DSRecordWindow& window, RDReportObject& object, RefPtr<DSGridValueBase>& grid)
{
    grid = nullptr;
    RDAnalysisObject* analysis = object.asAnalysis();
    // Tested before buildKey, which raises negative levels to 0 and could so take an object
    // outside the report and group areas for one of the whole report.
    if (!analysis || analysis->getAreaPairGroupNumber() < 0)
        return Status::ok;
    // On the heap because a newly built grid takes the key over; after a hit it is simply dropped.
    auto key = std::make_unique<DSGridKey>();
    RETURN_IF_ERROR(buildKey(window, *analysis, *key));
    // The index gives a bare pointer; the new reference lets the caller's grid outlive its removal
    // from the manager.
    if (const auto found = m_byKey.find(indexOf(*key)); found != m_byKey.end())
        grid = RefPtr<DSGridValueBase>(found->second);
    else
        RETURN_IF_ERROR(createGrid(window, *analysis, std::move(key), grid));
    // Done for a grid found as well as for one just built, so a locale change marked by
    // markAllForRelabel takes effect at the next request.
    if (grid) {
        grid->refreshDataGeneration();
        if (!grid->isOlapGrid())
            grid->relabelForLocale();
    }
    return Status::ok;
}

// Asks for the grid first: without a grid, or a data source in its key, no instance is looked up
// and the answer is null with Status::ok.
Status DSGridManager::getInstance(DSRecordWindow& window, RDReportObject& object, DSObjectInstance*& instance)
{
    instance = nullptr;
    RefPtr<DSGridValueBase> grid;
    RETURN_IF_ERROR(getGrid(window, object, grid));
    const DSGridKey* gridKey = grid ? grid->getKey() : nullptr;
    auto* manager =
        gridKey && gridKey->dataSource ? dynamic_cast<DataSourceManager*>(gridKey->dataSource->getManager()) : nullptr;
    if (!manager)
        return Status::ok;
    DSObjectInstanceKey key;
    RETURN_IF_ERROR(buildObjectInstanceKey(key, window, object));
    RETURN_IF_ERROR(manager->getObjectInstanceManager()->findInstance(key, instance));
    // Attached at each request, since the grid that the instance drew from before may have been
    // removed and built anew in the meantime.
    if (instance)
        instance->drawFrom(grid);
    return Status::ok;
}

// Sets `grid` as its last step, so an unknown kind, a failed fill or a fill without rows leaves it
// null and keeps nothing in the manager.
Status DSGridManager::createGrid(DSRecordWindow& window, RDAnalysisObject& object, std::unique_ptr<DSGridKey> key,
                                 RefPtr<DSGridValueBase>& grid)
{
    const ValueGridKindRow* kind = valueGridKindOf(object);
    if (!kind)
        return Status::ok;
    RefPtr<DSGridValueBase> made = kind->make(&object);
    // A chart over a cube reads no record: its grid's cube gives its values, as its instance at the window slices it.
    if (object.isOlapKind()) {
        DSObjectInstance* instance = nullptr;
        // The instance's slice and members are applied before fillOlapChartValues reads the cube;
        // in the other order the values would be those of an earlier slice. Without a kept
        // instance the values are read with no slice applied here.
        RETURN_IF_ERROR(findKeptInstance(&window, object, instance));
        if (instance) {
            RETURN_IF_ERROR(instance->applyEngineSlice(instance->getKey().getGroupValueTexts()));
            RETURN_IF_ERROR(instance->applyGroupMembers(window, {}));
        }
        RETURN_IF_ERROR(fillOlapChartValues(object, *made));
    } else
        RETURN_IF_ERROR(key->dataSource->fillValueGrid(window, *made));
    // A grid without a row shows nothing: the next request tries again.
    if (made->getRowCount() < 1)
        return Status::ok;
    // Moved this late because the fill still reads key->dataSource, and before keep, which indexes
    // a grid by the key that it carries.
    made->setKey(std::move(key));
    keep(made);
    grid = std::move(made);
    return Status::ok;
}

// A grid without a key is kept but not indexed, so getGrid can't find it. Where two grids have
// equal keys, emplace leaves the first entry in place and the later grid is merely held.
void DSGridManager::keep(RefPtr<DSGridValueBase> grid)
{
    if (const DSGridKey* key = grid->getKey())
        m_byKey.emplace(indexOf(*key), grid.get());
    m_grids.push_back(std::move(grid));
}

// Must follow any erase from m_grids, or the index would hold pointers to grids already freed. It
// walks in the order of keeping, so the earliest of equal keys is found again.
void DSGridManager::reindex()
{
    m_byKey.clear();
    for (const RefPtr<DSGridValueBase>& grid : m_grids)
        if (const DSGridKey* key = grid->getKey())
            m_byKey.emplace(indexOf(*key), grid.get());
}

void DSGridManager::addGrid(RefPtr<DSGridValueBase> grid)
{
    if (grid)
        keep(std::move(grid));
}

void DSGridManager::clearGrids()
{
    m_grids.clear();
    m_byKey.clear();
}

void DSGridManager::removeGridsOfObject(const RDReportObject& object)
{
    std::erase_if(m_grids, [&](const RefPtr<DSGridValueBase>& grid) {
        return grid->getAnalysisObject() == &object || (grid->getKey() && grid->getKey()->object == &object);
    });
    reindex();
}

void DSGridManager::removeGridsOfDataSource(const DSDataSource* dataSource)
{
    // Grids without a key go too, whichever data source is given; removeGridsForDataSource leaves
    // those alone.
    std::erase_if(m_grids, [&](const RefPtr<DSGridValueBase>& grid) {
        return !grid->getKey() || grid->getKey()->dataSource == dataSource;
    });
    reindex();
}

void DSGridManager::removeGridsForDataSource(const DSDataSource* dataSource, bool onlyStale)
{
    std::erase_if(m_grids, [&](const RefPtr<DSGridValueBase>& grid) {
        return grid->getKey() && grid->getKey()->dataSource == dataSource && (!onlyStale || grid->isStale());
    });
    reindex();
}

void DSGridManager::removeInvalidGrids()
{
    // A grid that has no object, or whose object has no definition, counts as invalid as well.
    std::erase_if(m_grids, [](const RefPtr<DSGridValueBase>& grid) {
        const RDAnalysisObject* object = grid->getAnalysisObject();
        const RDValueGridDefinitionBase* definition = object ? object->getValueGridDefinition() : nullptr;
        return !definition || !definition->isComplete();
    });
    reindex();
}

void DSGridManager::removeOptionDetailGrids()
{
    std::erase_if(m_grids, [](const RefPtr<DSGridValueBase>& grid) {
        const RDAnalysisObject* object = grid->getAnalysisObject();
        const RDValueGridDefinitionBase* definition = object ? object->getValueGridDefinition() : nullptr;
        const auto* details = dynamic_cast<const RDDetailValueGridDefinition*>(definition);
        return details && details->getForEachRecord();
    });
    reindex();
}

void DSGridManager::moveGrids(const DSDataSource* from, DSDataSource* to)
{
    for (const RefPtr<DSGridValueBase>& grid : m_grids)
        if (DSGridKey* key = grid->key(); key && key->dataSource == from) {
            // The key changes in place and the data source is part of the index entry, hence the
            // reindex after the loop. The generation is refreshed after the move, so that it is
            // taken from the new data source.
            key->setDataSource(to);
            grid->refreshDataGeneration();
        }
    reindex();
}

void DSGridManager::refreshGenerations(const DSDataSource* dataSource)
{
    for (const RefPtr<DSGridValueBase>& grid : m_grids)
        if (grid->getKey() && grid->getKey()->dataSource == dataSource)
            grid->refreshDataGeneration();
}

void DSGridManager::markAllForRelabel()
{
    for (const RefPtr<DSGridValueBase>& grid : m_grids)
        grid->markForRelabel();
}

Status DSGridManager::writeRecords(CSRecordStream& stream) const
{
    const std::uint32_t number = m_document.allocateBinaryDataId();
    // The number goes into the contents ahead of the stream itself; readRecords needs it to find
    // the stream.
    RETURN_IF_ERROR(stream.writeRecord(gridsRecord, leadingWord, number));
    const ReportKeyPlaces places(m_document);
    const Status status = writeGridStream(m_document, gridsStreamName, number, [&](CSRecordStream& grids) {
        RETURN_IF_ERROR(grids.writeRecord(gridCountRecord, static_cast<std::uint16_t>(m_grids.size())));
        for (const RefPtr<DSGridValueBase>& grid : m_grids)
            RETURN_IF_ERROR(grid->writeRecords(grids, places));
        return grids.writeRecord(gridCountEndRecord);
    });
    if (failed(status))
        return reportError(GridError::writingAnalysisGrids, status);
    return stream.writeRecord(gridsEndRecord);
}

Status DSGridManager::readRecords(CSRecordStream& stream)
{
    clearGrids();
    const Status opening = stream.openRecord(gridsRecord);
    if (opening == FileError::recordNotFound)
        return Status::ok;
    RETURN_IF_ERROR(opening);
    std::uint32_t leading = 0;
    std::uint32_t number = 0;
    RETURN_IF_ERROR(stream.read(leading, number));
    RETURN_IF_ERROR(stream.closeRecord());

    bool found = false;
    const ReportKeyPlaces places(m_document);
    // Collected here and kept after the closing record was read: if the third of five grids is
    // damaged, the first two are dropped with it.
    std::vector<RefPtr<DSGridValueBase>> read;
    const Status status = readGridStream(m_document, gridsStreamName, number, found, [&](CSRecordStream& grids) {
        std::uint16_t count = 0;
        RETURN_IF_ERROR(grids.readRecord(gridCountRecord, count));
        for (std::uint16_t i = 0; i < count; ++i) {
            RefPtr<DSGridValueBase> grid;
            RETURN_IF_ERROR(DSGridValueBase::readValueGrid(grids, places, grid));
            read.push_back(std::move(grid));
        }
        return grids.readRecord(gridCountEndRecord);
    });
    // A damaged stream costs only its grids: the report still opens, and they are built again when asked for.
    if (failed(status))
        ignoreStatus(reportError(GridError::readingAnalysisGrids, status));
    else
        for (RefPtr<DSGridValueBase>& grid : read)
            keep(std::move(grid));
    // Versions before 10.2 drew the charts of each record from grids of another form.
    if (m_document.getFileVersion() < FileVersion{10, 2})
        removeOptionDetailGrids();

    // Read even when the grid stream failed, so that the contents go on behind this record. A
    // missing end record is accepted.
    const Status ending = stream.readRecord(gridsEndRecord);
    return ending == FileError::recordNotFound ? Status::ok : ending;
}

} // namespace zentyr
