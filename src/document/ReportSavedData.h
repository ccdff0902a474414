// The saved records of one report document, and their share in that document's loading and saving. The document owns
// it, and calls the steps below at their places in its own work.
#pragma once

#include "support/Status.h"
#include "support/files/Storage.h"

#include <cstdint>
#include <memory>

namespace zentyr {

class CSArchive;
class CSObjectWithProxy;
class CSRecordStream;
class DataSourceManager;
class DSOlapGridManager;
class ParameterDataSources;
class RDReportDocument;
class RDReportObject;

/// Where the saved data of a file is, and in which form.
struct SavedDataLocation
{
    static constexpr std::uint16_t currentFormat = 0x1001;

    std::uint32_t streamId = 0;
    std::uint16_t format = currentFormat;
};

class ReportSavedData
{
public:
    explicit ReportSavedData(RDReportDocument& document);
    ~ReportSavedData();
    ReportSavedData(const ReportSavedData&) = delete;
    ReportSavedData& operator=(const ReportSavedData&) = delete;

    bool hasDataSources() const;
    /// The manager of the document's data sources, made with the saved data.
    DataSourceManager& manager() { return *m_manager; }
    /// The run-time grids of the report's OLAP grids.
    DSOlapGridManager& olapGridManager() { return *m_olapGrids; }
    /// The manager, unless another stands in for it.
    ParameterDataSources* getDataSources() const;
    /// Puts others in the manager's place for the parameter values; null takes it back.
    void setDataSources(ParameterDataSources* dataSources) { m_dataSources = dataSources; }

    /// The report has been marked as modified.
    void noteReportChange();
    /// An object left the report: a cross-tab takes its grids with it, since its number may go to a cross-tab made
    /// later; any object its kept instances and grids.
    void forgetObject(const CSObjectWithProxy& object);
    /// The archive form of a chart's or map's stored per-group instances, for its copies and for undo; the load takes
    /// the archive's instances in place of the object's.
    Status storeInstancesOf(CSArchive& archive, const RDReportObject& object) const;
    Status loadInstancesOf(CSArchive& archive, RDReportObject& object);
    /// Drops this report's records, not those of its subreports.
    void discard();
    /// Lets go of every stream in the document's storage.
    void closeFiles();
    /// The grid managers hold the storage that their streams are in: none while the document has let go of its own,
    /// and the document's root storage once it has taken one.
    void holdGridStorage(IStorage* storage);

    // Saving

    /// On the main report: brings the records of the whole tree up to date if it can, and tells whether they are then
    /// worth saving. Fails only with Status::userCancelled.
    Status checkBeforeSave(bool& worthSaving);
    /// Writes the records, the parameter values and the grids; the last of them into `contents`.
    Status store(CSRecordStream& contents, SavedDataLocation location);
    /// Stands for `store` in a save without the data.
    void skipStore();
    /// After the whole tree is safely in its file.
    Status confirmSave(bool adoptedFile);

    // Loading

    /// Records or parameter values that cannot be read only leave `loaded` false.
    Status load(CSRecordStream& contents, SavedDataLocation location, bool& loaded);
    /// After every load, with or without data.
    Status finishLoad(bool loaded);

private:
    Status storeGridManagers(CSRecordStream& contents);
    /// `complete` is false when a part of the saved data could not be read.
    Status loadGridManagers(CSRecordStream& contents, bool& complete);

    RDReportDocument& m_document;
    std::unique_ptr<DataSourceManager> m_manager;
    std::unique_ptr<DSOlapGridManager> m_olapGrids;
    ParameterDataSources* m_dataSources = nullptr;
};

} // namespace zentyr
