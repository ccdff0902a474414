// DSDataSource is the data source of one report or subreport, and the only one that reads records. It owns the saved
// records of its report, the totaller, the formula variables, the record being read and the data view, and it runs
// the first pass: it reads every record once (from the database, from the saved records of an earlier run, from the
// record blocks of an older file, or as made-up values), evaluates the formulas that belong before selection, applies
// record selection, feeds the totaller and appends each kept record to the saved records. Readers fetch records by
// number with `readRecord`, which runs as much of the first pass as it needs.
//
// No thread is started for this. The first pass runs in steps on the host's thread: the reading loop gives the host's
// message loop a turn at most every poll interval and reports progress at most every half second, by the clock, and
// stops when it is halted, cancelled, told to stop at a record, or at the end of the data.
//
// The flags that say where it stands are DSPassState's; docs/architecture.md draws the state machine. The data source
// manager of the report document makes it (`create`), installs the report state, and deletes it.
//
//     RETURN_IF_ERROR(dataSource.startBackgroundProcessing(sink, 0, false));   // the whole first pass
//     std::uint32_t number = 0;
//     RETURN_IF_ERROR(dataSource.readRecord(number, buffer, nullptr, false, DSDataSourceBase::noRecord, true));
#pragma once

#include "records/source/DSDataSourceBase.h"
#include "records/source/DSRecordSource.h"

#include <unknwn.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class DBQueryInfo;
class DSDataView;
class DSRecordWindow;
class DSRowsetReader;
class DSTotallerBase;
class SRBurstingIndexSet;

/// The lengths and counts of a saved record, copied from the report state on every report change.
struct DSSavedRecordLayout
{
    std::uint16_t constantFormulaCount = 0;
    std::uint16_t recurringFormulaCount = 0;
    std::uint16_t constantDatabaseFieldCount = 0;
    std::uint16_t recurringDatabaseFieldCount = 0;
    std::uint16_t memoBlobFieldCount = 0;
    std::uint16_t specialFieldCount = 0;

    std::uint32_t specialFieldLength = 2;
    std::uint32_t constantFormulaLength = 0;
    /// Read only from archives of older files.
    std::uint32_t legacyLength = 0;
    /// At least 4: the last four bytes hold the record's number among the kept records.
    std::uint32_t databaseRecordLength = 4;
    std::uint32_t constantDatabaseLength = 0;
    /// The record's area of formula values, which opens with their null flags; 0 when none is stored.
    std::uint32_t recurringFormulaLength = 0;
    std::uint32_t savedRecordsLength = 0;

    bool operator==(const DSSavedRecordLayout&) const = default;
};

/// How the bursting prefilter's marks in the record filter are read.
enum class PrefilterResult : std::uint32_t {
    marksPass = 0,            ///< a marked record passes; no selection is evaluated
    marksMustBeEvaluated = 1, ///< no record passes at once; marked ones are evaluated
    marksPassOthersEvaluated = 2,
    evaluateAll = 3,
};

class DSDataSource final : public DSDataSourceBase
{
    DECLARE_CLASS(DSDataSource, DSDataSourceBase)

public:
    /// Makes a data source and its saved records, and installs `state` when given.
    static Status create(DSRecordLayout& layout, DBDatabaseDefinition* database,
                         const DSDataSourceParameters* parameters, DSReportState* state,
                         std::unique_ptr<DSDataSource>& dataSource);
    ~DSDataSource() override;

    DataSourceKind getKind() const override { return DataSourceKind::reading; }
    const DSPassState& passState() const { return m_state; }
    const DSPassCounters& counters() const { return m_counters; }

    // Records (DSDataSourceBase)

    DBDatabaseDefinition* getDatabaseDefinition() const override { return m_database; }
    std::uint32_t getSavedRecordCount() const override;
    std::uint32_t getRecordCount() const override;
    std::uint32_t getSelectedRecordCount() const override { return m_counters.recordsSelected; }
    Status readRecord(std::uint32_t& number, DSRecordBuffer& buffer, DSStatusSink* sink, bool evaluateGroupSelection,
                      std::uint32_t limit, bool forward) override;
    bool checkProcessingLimits(std::uint32_t count, bool atEnd, bool subreport) override;
    SRSavedRecords* getSavedRecords(bool create) override;
    DSRecordBuffer* getFormulaRecordBuffer() const override { return m_formulaRecord.get(); }
    FLFormulaVariableManager* getFormulaVariableManager() const override { return m_formulaVariables.get(); }
    DSDataSourceBase& getReadingDataSource() override { return *this; }
    DSDataSourceBase& getMainDataSource() override;
    /// The window over the record being read, which formulas see during the pass.
    DSRecordWindow& getWindow() const { return *m_window; }
    DSRecordBuffer& getCurrentRecord() const { return *m_currentRecord; }
    DSTotallerBase* getTotaller();
    DSDataView& getDataView() const { return *m_dataView; }

    // The first pass

    Status startBackgroundProcessing(DSStatusSink* sink, std::uint32_t stopCount, bool stopAtCount) override;
    Status continueFirstPass(bool& done, const std::uint32_t* stopRequest) override;
    /// Decides how the pass is done (read, recycle, take over a shared data source) and runs it; stops after
    /// `stopRecord` (0: none).
    Status doFirstPass(DSStatusSink* sink, std::uint32_t stopRecord, bool pollAround, const std::uint32_t* stopRequest);
    /// The reading loop.
    Status runFirstPass(DSStatusSink* sink, std::uint32_t stopRecord, const std::uint32_t* stopRequest);
    void determineTwoPasses();
    void determinePreSorted(bool serverSorts);
    /// Stops everything after a failure, so that no reader waits for more records; gives `status`.
    Status errorCleanup(Status status);
    bool pollForCancel(bool force) override;
    bool isRegenerating() const override { return m_regenerationSource != nullptr; }
    bool isTwoPass() const override { return m_state.twoPasses; }
    bool isComplete() const override { return m_state.isComplete(); }
    bool isFirstPassValid() const override { return m_state.isFirstPassValid(); }
    bool hasRecords(bool includeRegeneration) const override;
    bool areFormulasValid() const override { return m_state.formulasValid; }
    bool areRecordsPreSorted() const override { return m_state.recordsPreSorted; }
    bool isStartingBackgroundProcessing() const override { return m_state.startingBackgroundProcessing; }
    void setEvaluateRecordSelection(bool evaluate) override { m_state.evaluateSelectionLocally = evaluate; }
    Status closeConnectionsAfterFirstPass(bool mainOnly) override;
    void endReading() override;

    // Report changes

    void invalidate(bool deletePrevious) override;
    Status invalidateSavedRecords(bool keepPrevious);
    Status invalidateFormulas(bool force);
    Status invalidateTotaller();
    Status createTotaller(bool refresh);
    Status onReportChanged(DSReportState& state, const DSReportChangeSet& changes, bool refresh) override;
    bool onUpdate(std::uint32_t message, std::intptr_t parameter) override;
    void setReportState(DSReportState* state) override;
    Status rebuildFormulaRecord(bool constantFieldsChanged, bool rebuildAll);
    Status beginUnicodeConversion();
    void endUnicodeConversion();
    Status keepPreviousSavedRecords();
    Status prepareNewPass();
    /// The report's group selection and the per-group subreport links, for one record.
    Status evaluateGroupSelection(DSRecordBuffer& record, bool& passes);
    Status evaluateRecordSelection(bool& passes);
    void setForceFullHandling() { m_state.forceFullHandling = true; }
    void setRecurringChangePending() { m_state.recurringChangePending = true; }

    // Where records come from

    Status beginReadingFromDatabase();
    Status endReadingFromDatabase();
    Status fetchNextRecord();
    /// Memo and BLOB values of the current record.
    Status fetchMemoAndBlobFields();
    /// The SQL of the query, one text a statement.
    Status getSqlStatements(std::vector<std::wstring>& statements);
    /// The statements, each followed by an empty line.
    Status getSqlQueryText(std::wstring& text);

    // Saved data

    Status loadSavedData(DSStatusSink* sink) override;
    bool hasSavedData() const override;
    Status flushSavedData() override;
    SRSavedRecords* markSavedRecordsForFlush();
    std::int32_t getSavedDataDate() const override { return m_savedDataDate; }
    std::int32_t getSavedDataTime() const override { return m_savedDataTime; }
    const std::wstring& getSavedDataDateText() const override { return m_savedDataText; }
    void setSavedDataTime(std::int32_t date, std::int32_t time);
    /// The saved data's stream numbers and places, as stored with the data source.
    struct StreamPlaces
    {
        std::uint32_t constantRecordsStreamNumber = 0;
        std::uint32_t constantRecordsStart = 0;
        std::uint32_t constantRecordsLength = 0;
        bool constantRecordsInOwnStream = false;
        std::uint32_t totallerStreamNumber = 0;
        std::uint32_t totallerStreamStart = 0;
        std::uint32_t totallerStreamLength = 0;
        std::uint16_t totallerVersion = 0;
        bool totallerInOwnStream = false;
    };
    StreamPlaces& streamPlaces() { return m_streams; }
    void releaseTotallerStream();
    /// The storage of the saved-data streams.
    IUnknown* getDocumentInterface() const { return m_documentInterface; }
    void setDocumentInterface(IUnknown* document);

    // Recycling: re-processing saved records instead of reading the database

    /// Re-does the stale work (record filter, formula values, totaller) over the saved records.
    Status recycle(DSStatusSink* sink, std::uint32_t stopRecord, const std::uint32_t* stopRequest);
    /// Sorts the saved records batch by batch into the data view.
    Status sortSavedRecords(DSStatusSink* sink);
    Status runBurstingPrefilter();
    Status evaluateBurstingSelection(PrefilterResult& result);
    Status getPrefilterDecision(std::uint32_t batch, std::uint32_t index, PrefilterResult result, bool& passes,
                                bool& mustEvaluate);

    // Groups, through the totaller

    Status getGroupNode(const GroupPath& path, std::unique_ptr<DSGroupNode>& node) override;
    Status getGroupNodeAt(std::uint16_t level, std::uint32_t record, std::unique_ptr<DSGroupNode>& node) override;
    std::uint32_t getGroupLastRecord(std::uint32_t record, std::uint16_t level) override;
    Status getGroupValue(std::uint32_t record, RDFieldDefinition& field, RefPtr<DSFieldDataValue>& value) override;

    std::uint16_t getLookAheadLevel() const;

protected:
    bool confirmUsePartialData() override;

private:
    DSDataSource(DSRecordLayout& layout, DBDatabaseDefinition* database, const DSDataSourceParameters* parameters);

    Status createSavedRecords();
    void releasePreviousSavedRecords();
    void takeOverSharedData(DSDataSource& shared);
    Status finishFirstPass();
    Status evaluatePreSelectionFormulas();
    Status applyRecordFilterItems(bool& passes);
    Status evaluateDetailItems();
    Status evaluateGroupItems();
    Status evaluateAfterPassFormulas();
    Status checkQueryEngineLimits();
    void reportReadingProgress(DSStatusSink* sink, bool final);
    void setFormulaWindow(bool remove);
    void clearCurrentRecords();

    // Recycling
    Status recycleRecord(bool& passes, bool doingFilter, bool doingFormulas, bool readFromDataView);
    Status cancelRecycling(bool doingFilter, bool doingFormulas, bool doingTotaller);

    DSPassState m_state;
    DSPassCounters m_counters;
    DSSavedRecordLayout m_layout;

    std::unique_ptr<DBQueryInfo> m_queryInfo;
    std::unique_ptr<DSRowsetReader> m_rowsetReader;
    /// Of the database, or made-up values while it is deferred.
    std::unique_ptr<DSRecordSource> m_databaseSource;
    RefPtr<SRSavedRecords> m_savedRecords;
    RefPtr<SRSavedRecords> m_previousSavedRecords;
    DBDatabaseDefinition* m_database;
    RefPtr<FLFormulaVariableManager> m_formulaVariables;
    RefPtr<FLFormulaVariableManager> m_passVariables;
    std::unique_ptr<DSTotallerBase> m_totaller;
    RefPtr<DSRecordBuffer> m_currentRecord;
    RefPtr<DSRecordBuffer> m_formulaRecord;
    RefPtr<DSRecordWindow> m_window;
    std::int32_t m_savedDataDate = -1;
    std::int32_t m_savedDataTime = -1;
    std::wstring m_savedDataText;
    /// Lent by the report state when regenerationSourceShared is set.
    DSRecordSource* m_regenerationSource = nullptr;
    std::unique_ptr<DSRecordSource> m_ownRegenerationSource;
    StreamPlaces m_streams;
    IUnknown* m_documentInterface = nullptr;
    std::vector<std::unique_ptr<CSObject>> m_groupObjects;
    std::uint16_t m_lookAheadLevel = 0xFFFF;
    std::uint16_t m_lookAheadLevelWithPlaceholders = 0xFFFF;
    std::unique_ptr<DSDataView> m_dataView;
    std::unique_ptr<SRBurstingIndexSet> m_burstingIndex;
    PrefilterResult m_burstingPrefilterResult = PrefilterResult::marksPass;
    /// The row layout's signature, compared on every report change.
    std::array<std::uint32_t, 3> m_recordSignature{};
};

} // namespace zentyr
