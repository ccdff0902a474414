// The run-time instances of a report's charts, maps, cross-tabs and OLAP grids, one for each group that shows them,
// filed by the data source whose records printed them. The manager hands out the instance for a key, making it on
// first use, and drops instances when their object or their data source changes.
//
// Cross-tab instances are kept in memory only. The instances of charts and maps that hold state of their own are
// stored: record 67 of the report's contents says whether there are any (16), and when there are, the stream
// "ObjectInstancesStream" with the number 1 holds record 78 with their count (16), each instance's records
// (ObjectInstanceRecords.h) and record 79; record 68 closes the manager's part. Reading makes every instance read
// stored, filed under its key's data source. The stored instances of OLAP grids are not built yet: the saved data of a
// file that holds them is dropped, so that the report reads its database again.
//
// The pictures that map instances keep are held under a bound: once their bytes, counted in whole kilobytes, reach a
// mebibyte, instances let go of theirs in filing order until they are below it.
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

class CSArchive;
class CSRecordStream;
class DSDataSource;
class RDReportDocument;
class RDReportObject;

class DSObjectInstanceManager final : public CSObject
{
public:
    explicit DSObjectInstanceManager(RDReportDocument& document) : m_document(document) {}
    ~DSObjectInstanceManager() override;

    /// The instance of the key, made when missing: a chart's, a map's or a cross-tab's; null when the key names no
    /// data source, and for an object of another kind. Instances of OLAP grids are not built yet.
    Status findInstance(const DSObjectInstanceKey& key, DSObjectInstance*& instance);
    std::size_t getInstanceCount() const;
    /// The instances written with the report.
    std::size_t getStoredCount() const;
    /// Files the instance under its key's data source, in place of one of the same key; an instance without a data
    /// source is not kept. The pictures of all instances are then brought under the bound.
    Status addInstance(std::unique_ptr<DSObjectInstance> instance);

    /// The archive form of the object's stored instances, for copies of the object and undo: their count (16), and
    /// when there are any their kind (16: 4 for a chart's, 5 for a map's) and each one's archive form.
    Status storeInstancesOf(CSArchive& archive, const RDReportObject& object) const;
    /// Takes the instances of the archive in place of the object's.
    Status loadInstancesOf(CSArchive& archive, RDReportObject& object);

    void removeInstancesOfObject(const RDReportObject& object);
    /// The object's instances let go of their pictures, to draw them again when next shown; with `keepOwnState`, those
    /// that the user changed apart from the others keep theirs.
    void releaseInstancesOfObject(const RDReportObject& object, bool keepOwnState);
    /// The stored instances of a map or other object that keeps a style of its own take the change of its style; a
    /// chart's own styles are kept apart from its object's.
    void applyStyleChangeToInstances(const RDReportObject& object, const AnalysisStyleChange& change);
    /// The instances filed under the data source let go of their pictures.
    void invalidateDrawings(const DSDataSource* dataSource);
    /// With `onlyStale`, only those handed out last for records that the data source has let go of since.
    void removeInstancesOfDataSource(const DSDataSource* dataSource, bool onlyStale);
    /// Files the instances of one data source under another, whose keys then name it.
    void moveInstances(const DSDataSource* from, DSDataSource* to);
    /// The instances of the data source are of its data as it is now.
    void refreshGenerations(const DSDataSource* dataSource);

    /// Brings the pictures of all instances under the bound, in filing order; `spared`, which has just taken new ones
    /// to be drawn from, keeps them even where they alone pass the bound.
    void keepPicturesBounded(const DSObjectInstance* spared = nullptr);

    Status writeRecords(CSRecordStream& stream) const override;
    /// Reads the manager's records. `complete` is false when the stored instances cannot be read: the reason is
    /// reported, the stream is destroyed all the same, and the records after it are read.
    Status readRecords(CSRecordStream& stream, bool& complete);

    /// The bytes of pictures that the instances keep at most, counted in whole granules.
    static constexpr std::uint64_t picturesBound = 0x100000;
    static constexpr std::uint64_t pictureGranule = 0x400;

private:
    /// An instance of the kind of the key's object; null for an object that keeps none here.
    static std::unique_ptr<DSObjectInstance> createInstance(const DSObjectInstanceKey& key);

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
