// The data sources of one report document. Every report document, the main report and each subreport, owns one
// manager. It owns the document's data sources, files them in a tree of data nodes and in data sets (one for each
// range of group levels that is read together), makes the data source that a set of parameter values asks for, stores
// them all into the document's saved data and loads them back, discards saved data, and decides after a change of the
// report whether the data sources must be rebuilt. It also makes, on first use, the managers of run-time objects that
// depend on the data.
//
// The manager of the main document works on its own data sources and, where said, on those of its subreport documents
// through their managers. One thread only: the report's.
//
// The saved data of a document lies in numbered streams of its storage; "DataSourceManager" leads them:
//
//     record 1      number of data sets
//     record 3      for each data set: number of data sources, first level, last level
//       ...         the set's report state, then each data source's records
//     record 4      end of the data set
//     record 2      end of the stream
#pragma once

#include "model/parameters/ParameterDataSources.h"
#include "records/source/DSDataSourceOwner.h"
#include "support/Status.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class DSCrossTabGridManager;
class DSDataNode;
class DSDataSet;
class DSDataSource;
class DSDataSourceBase;
class DSDataSourceStreamSet;
class DSGridManager;
class DSObjectInstanceManager;
class DSReportParameters;
class DSTimingStatistics;
class DSRootDataNode;
class DSSavedDataStreams;
class RDFormulaFieldDefinitionBase;
class RDReportDefinition;
class RDReportObject;
class RDReportDocument;
class SubreportRole;

/// A range of group levels: 0 is the report, 1 to n the groups from the outermost, n + 1 the details.
struct LevelPair
{
    std::uint16_t first = 0;
    std::uint16_t last = 0;

    bool holds(std::uint16_t level) const { return first <= level && level <= last; }
    bool operator==(const LevelPair&) const = default;
};
using LevelPairs = std::vector<LevelPair>;

/// Arguments of a data source's change check that pass through to the checks of the report state and the
/// parameters.
struct ChangeCheckArguments
{
    DSReportParameters* parameters = nullptr; ///< Values to apply first; null for none.
    bool mayPrompt = true;                    ///< Whether the user may be asked for missing values.
    bool refresh = false;                     ///< Re-read what has changed.
    std::uint32_t value = 0;                  ///< Handed to the analysis.
};

class DataSourceManager final : public CSObject, public ParameterDataSources, public DSDataSourceOwner
{
public:
    explicit DataSourceManager(RDReportDocument& document);
    ~DataSourceManager() override;
    DataSourceManager(const DataSourceManager&) = delete;
    DataSourceManager& operator=(const DataSourceManager&) = delete;

    RDReportDocument& getDocument() const { return m_document; }
    RDReportDefinition* getReportDefinition() const;
    /// Null for the main document's manager.
    DataSourceManager* getParentManager() const;
    DataSourceManager& getMainManager();
    /// Of each subreport document, in subreport order; only the main document's manager has any.
    std::vector<DataSourceManager*> getSubreportManagers() const;
    std::uint16_t getGroupCount() const;

    // The data sources

    std::size_t getDataSourceCount() const { return m_dataSources.size(); }
    /// Leaves `dataSource` as it was when the index is out of range. Loads pending streams of older files first.
    Status getDataSourceAt(DSDataSourceBase*& dataSource, std::uint16_t index);
    /// 65535 for null or a stranger.
    std::uint16_t indexOfDataSource(const DSDataSourceBase* dataSource) const override;
    Status writeDataSourceIndex(CSRecordStream& stream, const DSDataSourceBase* dataSource) const;

    /// Makes the data source that the parameters ask for, with those of the groups above it. 29836 wraps any failure.
    Status createNewDataSource(const DSDataSourceParameters& parameters, DSDataNode*& node);
    /// The data source for the parameters, made when missing.
    Status getDataSource(const DSDataSourceParameters& parameters, DSDataSourceBase*& dataSource);
    /// Null when none has these parameters.
    DSDataSourceBase* findDataSource(const DSDataSourceParameters& parameters) const;
    /// For drill-down parameters of the whole report, the first data source with equal drill-down parameters.
    DSDataSourceBase* findDrillDownDataSource(const DSDataSourceParameters& parameters) const;
    /// Takes the data source, and files it under a new data node. `child`: it hangs under its shared data source.
    Status registerDataSource(std::unique_ptr<DSDataSourceBase> dataSource, DSDataNode*& node, bool child);
    /// Destroys it; when none is left, marks the data sets changed.
    void removeDataSource(DSDataSourceBase& dataSource) override;
    bool ownsMainReport() const override;
    /// Of the subreport document of that number, at that index.
    DSDataSourceBase* findSubreportDataSource(std::uint32_t documentNumber, std::uint16_t index) override;
    DSDataSourceBase* findSubreportDataSourceFor(std::uint32_t documentNumber,
                                                 const DSDataSourceParameters& parameters) override;
    DSDataSourceBase* findOwnDataSource(const DSDataSourceParameters& parameters) override
    {
        return findDataSource(parameters);
    }
    /// Here and, for a main document, in every subreport manager.
    Status deleteAllDataSources();
    /// Called by the detach of a root node or of a child's node.
    void removeDataNode(DSRootDataNode& node);
    const std::vector<std::unique_ptr<DSRootDataNode>>& rootNodes() const { return m_rootNodes; }

    // ParameterDataSources
    ParameterDataSource* findDataSourceFor(const DSDataSourceParameters& parameters) override;
    Status createDataSourceFor(const DSDataSourceParameters& parameters,
                               RefPtr<ParameterDataSource>& dataSource) override;
    bool isInSingleDataSourceMode() const override { return false; }

    // Data sets

    const std::vector<std::unique_ptr<DSDataSet>>& dataSets() const { return m_dataSets; }
    /// The data sets whose report state holds no analysis of a run: let go by a discard of the saved data, or built
    /// since without one.
    std::vector<const DSDataSet*> unanalysedDataSets() const;
    /// Lets go again of the report state of those of `unanalysed` that remain, where none of their data sources has
    /// read anything: a look at the report that analysed them leaves the saved form as it found it.
    void releaseReportStates(const std::vector<const DSDataSet*>& unanalysed);
    const LevelPairs& readingLevels() const { return m_readingLevels; }
    const LevelPairs& formattingLevels() const { return m_formattingLevels; }
    /// Leaves one pair, (0, group count + 1), with its data set.
    Status resetDataSets();
    /// The set whose reading levels hold the data source's level + 1, made when missing.
    Status getDataSet(DSDataSet*& dataSet, const DSDataSourceBase& dataSource);
    Status findOrAddDataSet(DSDataSet*& dataSet, std::uint16_t firstLevel, std::uint16_t lastLevel);
    /// Destroys it; when none remains, the saved data counts as discarded.
    void removeDataSet(DSDataSet& dataSet);
    void markDataSetsChanged();
    void markReportStatesChanged();
    std::uint16_t getFormattingLevel(const DSDataSourceBase& dataSource) const;
    Status closeStreamTables();

    // Saved data

    /// Writes the "DataSourceManager" stream of that number.
    Status storeDataSources(std::uint32_t streamNumber, std::uint16_t format);
    /// Reads it and destroys it: the data then lives in the objects. A stream that is missing is no error: `loaded`
    /// stays false and every data source goes, so that the report reads its data again.
    Status loadDataSources(std::uint32_t streamNumber, std::uint16_t format, bool& loaded);
    /// The older form, one "DataSource%d" stream a data source.
    Status loadV60DataSources(CSArchive& archive, bool& loaded, std::uint16_t version);
    /// Loads the pending stream sets of an older file in order; after a failure the rest of their streams go, and
    /// every data source with them.
    Status loadStreamSets();
    /// Reads the data source of one "DataSource%d" stream (`index` is the %d), registers it and destroys the stream.
    Status loadDataSourceStream(std::uint32_t streamNumber, std::uint16_t index);
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// Drops every data source not in use, invalidates the others, and resets the report states.
    Status discardSavedData(bool withSubreports);
    /// The saved records of every data source, the subreports' too, go: a change of the record selection has made
    /// them stale.
    void discardSavedRecords() { ignoreStatus(discardSavedData(true)); }
    /// After a remembered save: the data sources go on with the streams of the file just written. The first failure
    /// is returned after every data source has been told.
    Status afterStore();
    /// At the start of every save, whether it keeps the data or not: the data sources give up what a save that did
    /// not succeed wrote, which afterStore would otherwise take.
    void dropWrittenStreams(bool savesData);
    Status prepareDataSourcesForStoring();
    void resetAll(std::uint32_t value);
    Status cleanUpAfterLoad();

    void noteDataChanged() override { m_savedDataModified = true; }
    void noteTotalsDropped() override;
    /// Takes over the saved records of an oldest-version file, which go with the saved data, and the text of the
    /// record selection as it stands, which they were saved with.
    void setLegacySavedRecords(std::unique_ptr<DSLegacySavedRecords> records);
    DSLegacySavedRecords* getLegacySavedRecords() override { return m_legacySavedRecords.get(); }
    /// The record selection that the oldest-version file's saved records were saved with; empty for none.
    const std::wstring& getLegacySelectionText() const { return m_legacySelectionText; }
    bool isSavedDataModified(bool withSubreports) const;
    void clearSavedDataModified(bool withSubreports);
    /// Whether some data source has read no data.
    bool hasDataSourceWithoutData() const;
    bool hasData() const;

    // Checks

    /// Brings the data source up to date with the report: parameter values, the group-by analysis, the change check
    /// of its data set. The data source may be replaced.
    Status checkForDataSourceChanges(DSDataSourceBase*& dataSource, const ChangeCheckArguments& arguments);
    Status checkForSavedDataChanges(bool refresh);
    bool wasDatabaseVerified() const { return m_databaseVerified; }
    /// Leaves one data set, whose report state takes the mark: its records count as read from a verified database.
    Status markDatabaseVerified(bool verified);

    /// Whether the saved records still answer to the report's record selection. When a data set's selection changed
    /// (`changed`), the saved data goes unless the new selection can be applied to the saved records: every state is
    /// analysed, reads the fields that the selections name, and chose its records with no selection of the server's.
    /// An oldest-version file's records saved with a selection go where the database can be reached.
    /// `alwaysDiscard` drops it on any change; `keepWhenAnalysed` clear never keeps it.
    Status checkSavedDataUsable(bool& changed, bool alwaysDiscard, bool keepWhenAnalysed);
    /// Drops the saved data when a data set's tables are no longer those that its saved records were read from.
    Status discardIfFirstCheckFinds();
    /// Saved data whose cross-tab grids lack what the cross-tabs now summarize are discarded.
    Status discardIfCrossTabsOutgrown(DSDataSourceBase& dataSource);
    /// The cross-tab is leaving the report: no data source's totals may give its grid to a cross-tab made later.
    void forgetPassCrossTab(const RDReportObject& crossTab);
    /// Drops the saved data when a data set needs two passes.
    Status discardIfSecondCheckFinds();
    /// The record selection of some data set changed: each data source then selects its records itself, and each
    /// state prepares its query again. Subreports too; each manager whose own selection changed joins `changed`.
    Status selectionCheck(bool& found, std::vector<DataSourceManager*>* changed = nullptr);
    /// Whether records that a selection chose, here or on the server, must give way to the database now that the
    /// selection is another: some state's records were selected and the database can be reached.
    bool selectedRecordsNeedDatabase() const;
    /// Some data set's tables changed (here, else in a subreport).
    Status firstDataSetCheck(bool& found);
    /// Some data set needs two passes (here, else in a subreport).
    Status secondDataSetCheck(bool& found);

    void setDataChecked(bool withSubreports);
    void clearDataChecked() { m_dataSourcesChecked = false; }
    bool areDataSourcesChecked(bool withSubreports) const;

    // Services for the analysis, the report state and the data sources

    /// True when the report has no database definition.
    bool isDatabaseDeferred() const override;
    /// Sets the flag of the main report's database definition and of each subreport's.
    void setDatabaseDeferred(bool deferred);
    Status compileReportFormulas(DSDataSourceBase* dataSource, bool force);
    Status checkSqlExpressionFields();
    Status updateParameterSets(const DSReportParameters& values);
    /// Whether the kept sets of parameter values must be brought up to date: the report has no parameters, or some
    /// set lacks values (with `requireValues`, one that has no value chosen). Sets kept for documents that are no
    /// longer this report's are dropped first. Always false for a subreport or without kept sets.
    bool checkParameterLinks(bool requireValues);
    /// Brings every kept set of parameter values in line with the report, without asking the user, and lets go of the
    /// data sources that are no longer any set's.
    Status refreshParameterValues();

    /// Whether a set of parameter values must be applied (and, where the user may be asked, completed) before a
    /// check: always when the report has no parameters, else when the set lacks values (`requireValues`: lacks a
    /// chosen value). False for no set.
    bool isParameterValueSetOk(const DSReportParameters* values, bool requireValues) const;
    /// Completes the values (asking the user when `mayPrompt`; a user who cancels leaves them as they are) and gives
    /// the data source, and those of every subreport, the sets of their documents.
    Status applyParameterValues(DSDataSourceBase& dataSource, DSReportParameters& values, bool mayPrompt);

    Status releaseUnneededDataSources();
    Status releaseIncompleteDataSources();
    /// Each data source in use lets go of the subreport data sources that it holds; one that nobody uses goes.
    /// Then the same in every subreport manager.
    Status releaseSubreportDataSources();
    /// Empties the record of constant values of every data source.
    void resetFormulaRecords();

    /// Makes sure that the data source of a subreport object has read its records. `parameters` are those that the
    /// object gives for this document. Without `make` a data source that is missing or has not read leaves `hasData`
    /// clear; with it, one is made and read now (14597 when the user cancels). With both `prepare` and `make` the data
    /// source then prepares the data of the object (`object`).
    Status readSubreportData(CSObject* object, const DSDataSourceParameters& parameters, bool& hasData, bool& second,
                             bool prepare, bool make);

    // The group-by analysis (its own file): which ranges of levels the server groups

    Status analyzeGroupBy(DSDataSourceBase* dataSource = nullptr);
    void applyReadingLevels(const LevelPairs& levels);
    void discardDataSourcesFromLevel(std::uint16_t level);
    bool canServerGroup() const;
    std::uint16_t getLevelAfterPrevious(std::uint16_t first, std::uint16_t last) const;
    std::uint16_t getFirstVisibleLevel() const;
    bool isGroupByAnalysisNeeded() const { return m_groupByAnalysisNeeded; }
    void requestGroupByAnalysis() { m_groupByAnalysisNeeded = true; }
    bool isGroupByOverridden() const { return m_overrideGroupBy; }
    void setReadingLevels(LevelPairs levels) { m_readingLevels = std::move(levels); }
    void setFormattingLevels(LevelPairs levels) { m_formattingLevels = std::move(levels); }

    // Managers of run-time objects, made on first use

    DSObjectInstanceManager* getObjectInstanceManager();
    DSGridManager* getGridManager();
    DSCrossTabGridManager* getCrossTabGridManager();
    /// After the user's locale changed: the kept grids of charts and maps write their headings again when next used,
    /// here and in every subreport.
    void markGridsForRelabel();

    DSTimingStatistics& timingStatistics() { return *m_timing; }
    /// Where the passes of the data sources record their time.
    DSTimingStatistics* getTimingStatistics() override { return m_timing.get(); }

private:
    /// A step of the change check: reading the details when the server cannot group. `again` tells that the check
    /// must run anew.
    Status overrideGroupingIfNeeded(DSDataSourceBase*& dataSource, const DSDataSet& dataSet, bool& again);
    /// A step of the change check: verifying the database once before the first read.
    Status verifyDatabaseIfNeeded(DSDataSourceBase*& dataSource, bool& again);
    Status compileFormula(RDFormulaFieldDefinitionBase* formula, DSDataSourceBase* dataSource);
    Status compileSelectionFormulas(DSDataSourceBase* dataSource);
    Status compileAlertFormulas(DSDataSourceBase* dataSource);
    void deleteUnusedDataSources();
    void deleteEveryDataSource();
    void dropStreamSets();
    Status readDataSet(CSRecordStream& stream);
    /// The data source of an older file's "DataSource%d" stream; none when the stream says that nothing is stored.
    /// `streams`: those of a reading data source, which the manager keeps once it is registered.
    Status readArchivedDataSource(CSArchive& archive, std::unique_ptr<DSDataSourceBase>& dataSource,
                                  std::unique_ptr<DSSavedDataStreams>& streams);
    Status writeDataSet(CSRecordStream& stream, DSDataSet& dataSet) const;

    RDReportDocument& m_document;
    std::vector<std::unique_ptr<DSDataSourceBase>> m_dataSources;
    std::vector<std::unique_ptr<DSDataSourceStreamSet>> m_streamSets;
    bool m_dataSourcesChecked = false;
    LevelPairs m_readingLevels;
    std::vector<std::unique_ptr<DSDataSet>> m_dataSets;
    std::unique_ptr<DSLegacySavedRecords> m_legacySavedRecords;
    std::wstring m_legacySelectionText;
    std::vector<std::unique_ptr<DSRootDataNode>> m_rootNodes;
    /// The nodes of data sources that hang under their shared data source rather than in a tree.
    std::vector<std::unique_ptr<DSRootDataNode>> m_childNodes;
    LevelPairs m_formattingLevels;
    bool m_groupByAnalysisNeeded = true;
    std::unique_ptr<DSObjectInstanceManager> m_objectInstanceManager;
    std::unique_ptr<DSGridManager> m_gridManager;
    std::unique_ptr<DSCrossTabGridManager> m_crossTabGridManager;
    bool m_databaseVerified = false;
    bool m_savedDataDiscarded = false;
    /// Whether the save under way writes the data sources; one that does not leaves their saved streams behind.
    bool m_saveWritesData = true;
    bool m_overrideGroupBy = false;
    bool m_checkRequested = true;
    bool m_recompileAll = false;
    bool m_savedDataModified = false;
    /// The data source that a change check works on, which no discarding of saved data deletes.
    const DSDataSourceBase* m_checkedDataSource = nullptr;
    std::unique_ptr<DSTimingStatistics> m_timing;
    /// Where each reading data source finds its saved-data streams.
    std::unordered_map<const DSDataSourceBase*, std::unique_ptr<DSSavedDataStreams>> m_savedStreams;
};

} // namespace zentyr
