#include "grids/DSObjectInstanceManager.h"

#include "grids/GridMessages.h"
#include "model/ObjectRoles.h"
#include "model/objects/RDReportObject.h"
#include "grids/GridStreams.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

namespace {

constexpr RecordType instancesRecord = gridManagerRecord(67, LengthWidth::byte);
constexpr RecordType instancesEndRecord = gridManagerRecord(68, LengthWidth::none);
constexpr RecordType storedCountRecord = gridManagerRecord(78, LengthWidth::byte);

constexpr const wchar_t* instancesStreamName = L"ObjectInstancesStream";
/// The instances' stream always has this number.
constexpr std::uint32_t instancesStreamNumber = 1;

} // namespace

DSObjectInstanceManager::~DSObjectInstanceManager() = default;

DSObjectInstanceManager::LookupKey DSObjectInstanceManager::lookupKeyOf(const DSObjectInstanceKey& key)
{
    return {key.getObject(), key.getGroupSortValues(), key.getGroupValueTexts()};
}

DSObjectInstance& DSObjectInstanceManager::Instances::add(std::unique_ptr<DSObjectInstance> instance)
{
    DSObjectInstance& added = *list.emplace_back(std::move(instance));
    byKey.emplace(lookupKeyOf(added.getKey()), &added);
    return added;
}

Status DSObjectInstanceManager::findInstance(const DSObjectInstanceKey& key, DSObjectInstance*& instance)
{
    instance = nullptr;
    // An instance is kept only for the records of a data source.
    if (key.getDataSource() == nullptr)
        return Status::ok;
    Instances& instances = m_instancesByDataSource[key.getDataSource()];
    if (const auto found = instances.byKey.find(lookupKeyOf(key)); found != instances.byKey.end()) {
        instance = found->second;
        return Status::ok;
    }
    if (dynamic_cast<const CrossTabRole*>(key.getObject()) == nullptr) {
        if (instances.list.empty())
            m_instancesByDataSource.erase(key.getDataSource());
        return notBuiltYet("DSChartInstance, DSMapInstance and DSOlapGridInstance: the instances of charts, maps and "
                           "OLAP grids");
    }
    instance = &instances.add(std::make_unique<DSGridInstance>(key));
    return Status::ok;
}

std::size_t DSObjectInstanceManager::getInstanceCount() const
{
    std::size_t count = 0;
    for (const auto& [dataSource, instances] : m_instancesByDataSource)
        count += instances.list.size();
    return count;
}

void DSObjectInstanceManager::removeInstancesOfObject(const RDReportObject& object)
{
    for (auto each = m_instancesByDataSource.begin(); each != m_instancesByDataSource.end();) {
        Instances& instances = each->second;
        std::erase_if(instances.byKey, [&](const auto& entry) { return std::get<0>(entry.first) == &object; });
        std::erase_if(instances.list, [&](const auto& instance) { return instance->getKey().getObject() == &object; });
        each = instances.list.empty() ? m_instancesByDataSource.erase(each) : std::next(each);
    }
}

void DSObjectInstanceManager::removeInstancesOfDataSource(const DSDataSource* dataSource)
{
    m_instancesByDataSource.erase(dataSource);
}

void DSObjectInstanceManager::moveInstances(const DSDataSource* from, DSDataSource* to)
{
    const auto found = m_instancesByDataSource.find(from);
    if (found == m_instancesByDataSource.end() || from == to)
        return;
    Instances moved = std::move(found->second);
    m_instancesByDataSource.erase(found);
    if (to == nullptr)
        return; // an instance without a data source is not kept
    Instances& target = m_instancesByDataSource[to];
    for (std::unique_ptr<DSObjectInstance>& instance : moved.list) {
        instance->key().setDataSource(to);
        target.add(std::move(instance));
    }
}

Status DSObjectInstanceManager::writeRecords(CSRecordStream& stream) const
{
    // Only the instances of charts, maps and OLAP grids are stored, and those are not built: none is.
    RETURN_IF_ERROR(stream.writeRecord(instancesRecord, std::uint16_t{0}));
    return stream.writeRecord(instancesEndRecord);
}

Status DSObjectInstanceManager::readRecords(CSRecordStream& stream, bool& complete)
{
    complete = true;
    std::uint16_t hasStream = 0;
    const Status opening = stream.openRecord(instancesRecord);
    if (opening == FileError::recordNotFound)
        return Status::ok;
    RETURN_IF_ERROR(opening);
    RETURN_IF_ERROR(stream.read(hasStream));
    RETURN_IF_ERROR(stream.closeRecord());

    if (hasStream == 1) {
        bool found = false;
        const Status status = readGridStream(
            m_document, instancesStreamName, instancesStreamNumber, found, [](CSRecordStream& instances) {
                std::uint16_t count = 0;
                RETURN_IF_ERROR(instances.readRecord(storedCountRecord, count));
                return count == 0 ? Status::ok : notBuiltYet("the stored instances of charts, maps and OLAP grids");
            });
        // The report's own records go on after the stream's: they are read all the same, and the caller drops the
        // saved data that the stream belonged to.
        if (failed(status)) {
            ignoreStatus(reportError(GridError::readingInstances, status));
            complete = false;
        }
    }
    const Status ending = stream.readRecord(instancesEndRecord);
    return ending == FileError::recordNotFound ? Status::ok : ending;
}

} // namespace zentyr
