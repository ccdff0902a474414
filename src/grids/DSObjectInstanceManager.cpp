/*
 * Files the printed instances of report objects under the data source whose records they show,
 * makes them on demand and carries them to and from archives and record streams. Under each data
 * source a list owns the instances, while a lookup map holds plain pointers to the same ones, so
 * the two have to change together. An instance handed out or filed takes the data source's current
 * generation, by which stale ones are told apart later. Dropping an instance destroys it, whereas
 * releasing its drawing leaves it filed with its key. Filing an instance also checks the bytes of
 * pictures kept by all of them.
 */
#include "grids/DSObjectInstanceManager.h"

#include "grids/DSChartInstance.h"
#include "grids/DSMapInstance.h"
#include "grids/DSOlapGridInstance.h"
#include "grids/GridMessages.h"
#include "model/ObjectRoles.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "records/source/DSDataSource.h"
#include "grids/GridStreams.h"
#include "grids/ObjectInstanceRecords.h"
#include "grids/ReportKeyPlaces.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"

namespace zentyr {

namespace {

/// The instances that a kind of report object keeps, a row a kind.
struct InstanceKindRow
{
    ObjectKind object;
    /// Null for a kind that keeps none.
    std::unique_ptr<DSObjectInstance> (*make)(const DSObjectInstanceKey& key);
    /// The code that the stored instances of an object of the kind are saved under; a cross-tab stores none, and
    /// takes the chart's code, which a reader of the kind never meets.
    ObjectInstanceKind storedKind;
    /// Whether the stored instances take a change of the analysis style: a chart draws its own again.
    bool takesStyleChanges;
};

// Gives each instance class a maker of one and the same signature, so that the table can hold it
// as a plain function pointer.
template <class Instance>
std::unique_ptr<DSObjectInstance> makeInstance(const DSObjectInstanceKey& key)
{
    return std::make_unique<Instance>(key);
}

constexpr InstanceKindRow instanceKinds[] = {
    {ObjectKind::map, makeInstance<DSMapInstance>, ObjectInstanceKind::map, true},
    {ObjectKind::chart, makeInstance<DSChartInstance>, ObjectInstanceKind::chart, false},
    {ObjectKind::crossTab, makeInstance<DSGridInstance>, ObjectInstanceKind::chart, true},
    {ObjectKind::olapGrid, makeInstance<DSOlapGridInstance>, ObjectInstanceKind::olapGrid, true},
};

// The row lies in the constant table, so the pointer stays good. Null comes back for a null object
// and for a kind that has no row, and callers have to test for it.
const InstanceKindRow* instanceKindOf(const RDReportObject* object)
{
    if (!object)
        return nullptr;
    for (const InstanceKindRow& row : instanceKinds)
        if (object->kind().is(row.object))
            return &row;
    return nullptr;
}

} // namespace

namespace {

// Records 67 and 68 stand in the report's own stream, around a flag that tells whether any
// instance was stored. Records 78 and 79 open and close the separate stream of instances, 78
// giving their count.
constexpr RecordType instancesRecord = gridManagerRecord(67, LengthWidth::byte);
constexpr RecordType instancesEndRecord = gridManagerRecord(68, LengthWidth::none);
constexpr RecordType storedCountRecord = gridManagerRecord(78, LengthWidth::byte);
constexpr RecordType storedCountEndRecord = gridManagerRecord(79, LengthWidth::none);

constexpr const wchar_t* instancesStreamName = L"ObjectInstancesStream";
/// The instances' stream always has this number.
constexpr std::uint32_t instancesStreamNumber = 1;

} // namespace

// Without a data source the old number stays, which does no harm, as isStale then answers false
// whatever the number is.
void DSObjectInstance::refreshDataGeneration()
{
    if (const DSDataSource* dataSource = m_key.getDataSource())
        m_dataGeneration = dataSource->getDataGeneration();
}

bool DSObjectInstance::isStale() const
{
    // The generation only grows, but a 16-bit count comes round again: any other is an older one.
    const DSDataSource* dataSource = m_key.getDataSource();
    // Held 65535 against a current 0 is found stale here, where a "less than" test would take it
    // for current.
    return dataSource && m_dataGeneration != dataSource->getDataGeneration();
}

DSObjectInstanceManager::~DSObjectInstanceManager() = default;

// The data source is left out because the instances are already parted by it, and the group names
// because they take no part in equality. The object must stay first: removeInstancesOfObject picks
// it out by its position.
DSObjectInstanceManager::LookupKey DSObjectInstanceManager::lookupKeyOf(const DSObjectInstanceKey& key)
{
    return {key.getObject(), key.getGroupSortValues(), key.getGroupValueTexts()};
}

// The list takes ownership. The lookup points at the instance itself, not at the list's element,
// so it stays good when the list grows or its elements shift.
DSObjectInstance& DSObjectInstanceManager::Instances::add(std::unique_ptr<DSObjectInstance> instance)
{
    DSObjectInstance& added = *list.emplace_back(std::move(instance));
    byKey.emplace(lookupKeyOf(added.getKey()), &added);
    return added;
}

// Status::ok alone does not mean that there is an instance: the out pointer stays null when the
// key has no data source or its object is of a kind that keeps none. The manager goes on owning
// what it hands out.
Status DSObjectInstanceManager::findInstance(const DSObjectInstanceKey& key, DSObjectInstance*& instance)
{
    instance = nullptr;
    // An instance is kept only for the records of a data source.
    if (key.getDataSource() == nullptr)
        return Status::ok;
    Instances& instances = m_instancesByDataSource[key.getDataSource()];
    if (const auto found = instances.byKey.find(lookupKeyOf(key)); found != instances.byKey.end()) {
        instance = found->second;
        // Being handed out again makes the instance current, so a later removal of stale instances
        // passes it over until the data changes once more.
        instance->refreshDataGeneration();
        return Status::ok;
    }
    std::unique_ptr<DSObjectInstance> made = createInstance(key);
    if (!made) {
        // The lookup by [] above may have just made this entry; an empty one is not left behind.
        if (instances.list.empty())
            m_instancesByDataSource.erase(key.getDataSource());
        return Status::ok;
    }
    instance = &instances.add(std::move(made));
    RETURN_IF_ERROR(instance->captureEngineState());
    instance->refreshDataGeneration();
    keepPicturesBounded();
    return Status::ok;
}

std::unique_ptr<DSObjectInstance> DSObjectInstanceManager::createInstance(const DSObjectInstanceKey& key)
{
    const InstanceKindRow* row = instanceKindOf(key.getObject());
    return row && row->make ? row->make(key) : nullptr;
}

std::size_t DSObjectInstanceManager::getInstanceCount() const
{
    std::size_t count = 0;
    for (const auto& [dataSource, instances] : m_instancesByDataSource)
        count += instances.list.size();
    return count;
}

// Writes the count (16), then the kind's code once for all, as one object's instances are of one
// kind, then the archive form of each. With a count of zero nothing follows, and loadInstancesOf
// stops at the same place.
Status DSObjectInstanceManager::storeInstancesOf(CSArchive& archive, const RDReportObject& object) const
{
    std::vector<const DSObjectInstance*> stored;
    for (const auto& [dataSource, instances] : m_instancesByDataSource)
        for (const auto& instance : instances.list)
            if (instance->isStored() && instance->getKey().getObject() == &object)
                stored.push_back(instance.get());
    RETURN_IF_ERROR(archive.writeWord(static_cast<std::uint16_t>(stored.size())));
    if (stored.empty())
        return Status::ok;
    const InstanceKindRow* row = instanceKindOf(&object);
    RETURN_IF_ERROR(archive.writeInt(static_cast<int>(row ? row->storedKind : ObjectInstanceKind::chart)));
    for (const DSObjectInstance* instance : stored)
        RETURN_IF_ERROR(instance->writeArchive(archive));
    return Status::ok;
}

// Replaces what the object had: its present instances go first, so an archive with a count of zero
// leaves it with none. A failure part way returns at once, and the instances read before it stay
// filed.
Status DSObjectInstanceManager::loadInstancesOf(CSArchive& archive, RDReportObject& object)
{
    removeInstancesOfObject(object);
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.readWord(count));
    if (count == 0)
        return Status::ok;
    int kind = 0;
    RETURN_IF_ERROR(archive.readInt(kind));
    const ReportKeyPlaces places(m_document);
    for (std::uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<DSObjectInstance> instance;
        // The class follows the code in the archive, not the object's own kind, as the bytes that
        // come next were written by that class.
        switch (static_cast<ObjectInstanceKind>(kind)) {
        case ObjectInstanceKind::chart: instance = std::make_unique<DSChartInstance>(); break;
        case ObjectInstanceKind::map: instance = std::make_unique<DSMapInstance>(); break;
        case ObjectInstanceKind::olapGrid: instance = std::make_unique<DSOlapGridInstance>(); break;
        // No instance of any other kind is ever stored: the archive is damaged.
        default: return reportError(StreamError::invalidData);
        }
        RETURN_IF_ERROR(instance->readArchive(archive, object, places));
        // Filed only after reading, since the instance starts with an empty key and is filed by
        // the key that the archive gives it.
        RETURN_IF_ERROR(addInstance(std::move(instance)));
    }
    return Status::ok;
}

void DSObjectInstanceManager::removeInstancesOfObject(const RDReportObject& object)
{
    // Steps on by what erase returns, because a data source whose last instance goes loses its
    // entry within the loop.
    for (auto each = m_instancesByDataSource.begin(); each != m_instancesByDataSource.end();) {
        Instances& instances = each->second;
        std::erase_if(instances.byKey, [&](const auto& entry) { return std::get<0>(entry.first) == &object; });
        std::erase_if(instances.list, [&](const auto& instance) { return instance->getKey().getObject() == &object; });
        each = instances.list.empty() ? m_instancesByDataSource.erase(each) : std::next(each);
    }
}

// The instances stay filed and only their pictures go. With keepOwnState, those that the user
// changed apart from the others keep theirs too; without it, all of the object's are released.
void DSObjectInstanceManager::releaseInstancesOfObject(const RDReportObject& object, bool keepOwnState)
{
    for (auto& [dataSource, instances] : m_instancesByDataSource)
        for (const auto& instance : instances.list)
            if (instance->getKey().getObject() == &object && !(keepOwnState && instance->hasOwnState()))
                instance->releaseDrawing();
}

// A kind whose row refuses style changes ends here, before the search. Of the others only stored
// instances are given the change, and the base class ignores it, so a kind without a style needs
// no test of its own.
void DSObjectInstanceManager::applyStyleChangeToInstances(const RDReportObject& object,
                                                          const AnalysisStyleChange& change)
{
    if (const InstanceKindRow* row = instanceKindOf(&object); row && !row->takesStyleChanges)
        return;
    for (auto& [dataSource, instances] : m_instancesByDataSource)
        for (const auto& instance : instances.list)
            if (instance->getKey().getObject() == &object && instance->isStored())
                instance->applyStyleChange(change);
}

// Looks the data source up with find, not [], so that asking for an unknown one adds no entry.
void DSObjectInstanceManager::invalidateDrawings(const DSDataSource* dataSource)
{
    if (const auto found = m_instancesByDataSource.find(dataSource); found != m_instancesByDataSource.end())
        for (const auto& instance : found->second.list)
            instance->releaseDrawing();
}

// Pointers handed out earlier to the removed instances are dead afterwards. Without onlyStale the
// whole entry goes at once, list and lookup together.
void DSObjectInstanceManager::removeInstancesOfDataSource(const DSDataSource* dataSource, bool onlyStale)
{
    const auto found = m_instancesByDataSource.find(dataSource);
    if (found == m_instancesByDataSource.end())
        return;
    Instances& instances = found->second;
    if (onlyStale) {
        // The lookup has to be thinned before the list: its test reads each instance through the
        // plain pointer, and the list's erasure destroys those instances.
        std::erase_if(instances.byKey, [](const auto& entry) { return entry.second->isStale(); });
        std::erase_if(instances.list, [](const auto& instance) { return instance->isStale(); });
    }
    if (!onlyStale || instances.list.empty())
        m_instancesByDataSource.erase(found);
}

// Declares what the instances hold to be of the present data without redrawing anything: removing
// the stale ones straight afterwards would remove none of them.
void DSObjectInstanceManager::refreshGenerations(const DSDataSource* dataSource)
{
    if (const auto found = m_instancesByDataSource.find(dataSource); found != m_instancesByDataSource.end())
        for (const auto& instance : found->second.list)
            instance->refreshDataGeneration();
}

void DSObjectInstanceManager::moveInstances(const DSDataSource* from, DSDataSource* to)
{
    const auto found = m_instancesByDataSource.find(from);
    if (found == m_instancesByDataSource.end() || from == to)
        return;
    // Taken out whole and its entry erased before the target's entry is asked for, so the iterator
    // is not used once the map may have grown. When there is no target, the instances are
    // destroyed with this local on return.
    Instances moved = std::move(found->second);
    m_instancesByDataSource.erase(found);
    if (to == nullptr)
        return; // an instance without a data source is not kept
    Instances& target = m_instancesByDataSource[to];
    for (std::unique_ptr<DSObjectInstance>& instance : moved.list) {
        // The key must name the new data source first, because refreshDataGeneration reads the
        // generation from the source in the key. The old lookup is not carried over; add files
        // each instance afresh.
        instance->key().setDataSource(to);
        target.add(std::move(instance)).refreshDataGeneration();
    }
}

// The result is written as the count ahead of the instances, so its test must stay the same as
// that of the loop in writeRecords, or a reader would expect too many or too few.
std::size_t DSObjectInstanceManager::getStoredCount() const
{
    std::size_t count = 0;
    for (const auto& [dataSource, instances] : m_instancesByDataSource)
        for (const auto& instance : instances.list)
            count += instance->isStored() ? 1 : 0;
    return count;
}

// Takes ownership in every case: an instance whose key has no data source is destroyed on return,
// with Status::ok.
Status DSObjectInstanceManager::addInstance(std::unique_ptr<DSObjectInstance> instance)
{
    // An instance is kept only for the records of a data source.
    DSDataSource* dataSource = instance->getKey().getDataSource();
    if (dataSource == nullptr)
        return Status::ok;
    Instances& instances = m_instancesByDataSource[dataSource];
    const LookupKey lookup = lookupKeyOf(instance->getKey());
    if (const auto found = instances.byKey.find(lookup); found != instances.byKey.end()) {
        // A later instance of the same key takes the place of the earlier one.
        std::erase_if(instances.list, [&](const auto& each) { return each.get() == found->second; });
        // Goes after the list's erasure, which needs the pointer held here, and before add, whose
        // emplace would leave an entry of the same key pointing at the destroyed instance.
        instances.byKey.erase(found);
    }
    // What is filed now is of the data that the data source holds now.
    instances.add(std::move(instance)).refreshDataGeneration();
    keepPicturesBounded();
    return Status::ok;
}

// Releases pictures in the order of the maps and lists, not by age or size, until the sum is under
// the bound. The spared instance keeps its own, so the sum can stay above the bound when that one
// alone is large.
void DSObjectInstanceManager::keepPicturesBounded(const DSObjectInstance* spared)
{
    const auto keptBytes = [this] {
        std::uint64_t bytes = 0;
        for (const auto& [dataSource, instances] : m_instancesByDataSource)
            for (const auto& instance : instances.list)
                bytes += instance->getMemorySize();
        // Rounds down to whole granules, which the mask does for a power of two: with a granule of
        // 4096, say, 10000 bytes count as 8192. The true sum may thus pass the bound by less than
        // one granule before anything is released.
        return bytes & ~std::uint64_t{pictureGranule - 1};
    };
    if (keptBytes() <= picturesBound)
        return;
    for (auto& [dataSource, instances] : m_instancesByDataSource)
        for (const auto& instance : instances.list) {
            // Summed anew for each instance, since the release before it changed the total. A sum
            // equal to the bound is left alone on entry, but once releasing has begun it goes on
            // until the sum is below.
            if (keptBytes() < picturesBound)
                return;
            if (instance.get() != spared)
                instance->releaseDrawing();
        }
}

Status DSObjectInstanceManager::writeRecords(CSRecordStream& stream) const
{
    const std::size_t stored = getStoredCount();
    // The flag is written even when it is 0, so that a reader knows whether to look for the
    // separate stream, which is made only when there is something to store.
    RETURN_IF_ERROR(stream.writeRecord(instancesRecord, std::uint16_t{stored != 0}));
    if (stored != 0) {
        const ReportKeyPlaces places(m_document);
        const Status status =
            writeGridStream(m_document, instancesStreamName, instancesStreamNumber, [&](CSRecordStream& instances) {
                RETURN_IF_ERROR(instances.writeRecord(storedCountRecord, static_cast<std::uint16_t>(stored)));
                for (const auto& [dataSource, filed] : m_instancesByDataSource)
                    for (const auto& instance : filed.list)
                        if (instance->isStored())
                            RETURN_IF_ERROR(instance->writeRecords(instances, places));
                return instances.writeRecord(storedCountEndRecord);
            });
        if (failed(status))
            return reportError(GridError::writingInstances, status, L"");
    }
    return stream.writeRecord(instancesEndRecord);
}

// Gives complete as false when the stream of instances could not be read, while the returned
// status speaks only for the report's own records and the filing.
Status DSObjectInstanceManager::readRecords(CSRecordStream& stream, bool& complete)
{
    complete = true;
    std::uint16_t hasStream = 0;
    const Status opening = stream.openRecord(instancesRecord);
    // A report without this record has no stored instances, which counts as a complete read.
    if (opening == FileError::recordNotFound)
        return Status::ok;
    RETURN_IF_ERROR(opening);
    RETURN_IF_ERROR(stream.read(hasStream));
    RETURN_IF_ERROR(stream.closeRecord());

    if (hasStream == 1) {
        bool found = false;
        const ReportKeyPlaces places(m_document);
        // Gathered here and filed only once the closing record has been read too, so a stream that
        // fails half way leaves none of its instances with the manager.
        std::vector<std::unique_ptr<DSObjectInstance>> read;
        const Status status = readGridStream(m_document, instancesStreamName, instancesStreamNumber, found,
                                             [&](CSRecordStream& instances) {
                                                 std::uint16_t count = 0;
                                                 RETURN_IF_ERROR(instances.readRecord(storedCountRecord, count));
                                                 for (std::uint16_t i = 0; i < count; ++i) {
                                                     std::unique_ptr<DSObjectInstance> instance;
                                                     RETURN_IF_ERROR(readObjectInstance(instances, places, instance));
                                                     read.push_back(std::move(instance));
                                                 }
                                                 return instances.readRecord(storedCountEndRecord);
                                             });
        // The report's own records go on after the stream's: they are read all the same, and the caller drops the
        // saved data that the stream belonged to.
        if (failed(status)) {
            // The error is reported but its status dropped, so that reading goes on to the end
            // record below.
            ignoreStatus(reportError(GridError::readingInstances, status, L""));
            complete = false;
        } else {
            for (std::unique_ptr<DSObjectInstance>& instance : read)
                RETURN_IF_ERROR(addInstance(std::move(instance)));
        }
    }
    // A missing end record is accepted; any other failure is passed on.
    const Status ending = stream.readRecord(instancesEndRecord);
    return ending == FileError::recordNotFound ? Status::ok : ending;
}

} // namespace zentyr
