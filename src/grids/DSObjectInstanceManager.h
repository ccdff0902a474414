// The run-time instances of a report's charts, maps, cross-tabs and OLAP grids, one for each group that shows them,
// filed by the data source whose records printed them. The manager hands out the instance for a key, making it on
// first use, and drops instances when their object or their data source changes.
//
// Cross-tab instances are kept in memory only. The instances of charts, maps and OLAP grids, which the report stores,
// are not built yet: the manager writes the empty form of its saved data exactly, records 67 and 68 with no stored
// instance, and the saved data of a file that holds stored instances is dropped, so that the report reads its
// database again.
//
//     DSObjectInstance* instance = nullptr;
//     RETURN_IF_ERROR(manager.findInstance(key, instance)); // null for a key without a data source
//
// The data source manager makes it on first use and owns it.
#pragma once

#include "grids/DSObjectInstance.h"
#include "support/Status.h"
#include "support/objects/CSObject.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace zentyr {

class CSRecordStream;
class DSDataSource;
class RDReportDocument;
class RDReportObject;

class DSObjectInstanceManager final : public CSObject
{
public:
    explicit DSObjectInstanceManager(RDReportDocument& document) : m_document(document) {}
    ~DSObjectInstanceManager() override;

    /// The instance of the key, made when missing; null when the key names no data source. Instances of charts,
    /// maps and OLAP grids are not built yet.
    Status findInstance(const DSObjectInstanceKey& key, DSObjectInstance*& instance);
    std::size_t getInstanceCount() const;

    void removeInstancesOfObject(const RDReportObject& object);
    void removeInstancesOfDataSource(const DSDataSource* dataSource);
    /// Files the instances of one data source under another, whose keys then name it.
    void moveInstances(const DSDataSource* from, DSDataSource* to);

    Status writeRecords(CSRecordStream& stream) const override;
    /// Reads the manager's records. `complete` is false when the file holds stored instances, which cannot be read
    /// yet: the reason is reported, the stream is destroyed all the same, and the records after it are read.
    Status readRecords(CSRecordStream& stream, bool& complete);

private:
    /// What tells one instance of a data source from another.
    using LookupKey = std::tuple<const RDReportObject*, std::vector<std::uint32_t>, std::vector<std::wstring>>;
    static LookupKey lookupKeyOf(const DSObjectInstanceKey& key);

    /// The instances of one data source in the order they were made, and the same by key.
    struct Instances
    {
        std::vector<std::unique_ptr<DSObjectInstance>> list;
        std::map<LookupKey, DSObjectInstance*> byKey;

        DSObjectInstance& add(std::unique_ptr<DSObjectInstance> instance);
    };

    RDReportDocument& m_document;
    std::map<const DSDataSource*, Instances> m_instancesByDataSource;
};

} // namespace zentyr
