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

#include "fields/values/ValueBytes.h"
#include "formula/runtime/FLCode.h"
#include "formula/runtime/FLFieldArithmetic.h"
#include "records/bursting/DSBurstingRecordFilter.h"
#include "records/buffers/RecordBufferSource.h"
#include "records/manager/DSPerformanceCategory.h"
#include "records/saved/SavedRecordsHost.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSFieldSlotTable.h"
#include "records/source/DSRecordSource.h"
#include "records/source/DSTotallerStream.h"
#include "records/view/DSDataView.h"
#include "support/buffers/CSSpillStore.h"
#include "totals/totallers/TotallerDataSource.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class DBQueryInfo;
class DSCrossTabGrid;
class DSGridValueBase;
class DSValueGrid;
class DSBurstingIndexes;
class DSDataSourceRecord;
class DSFieldSlotItem;
class DSSavedRecordConverter;
class DSLegacySavedRecords;
class ValueBytes;
class DSRecordWindow;
class DSRowsetReader;
class DSTotallerBase;
class DSTotallerInfo;
class FLFormulaVariableValues;
class RDFormulaFieldDefinition;
class RDReportObject;
struct SRRecordTarget;

class DSDataSource final : public DSDataSourceBase,
                           public RecordBufferSource,
                           public SavedRecordsHost,
                           public DataViewOwner,
                           public TotallerDataSource,
                           public SpillStreamSource
{
    DECLARE_CLASS(DSDataSource, DSDataSourceBase)

public:
    /// Makes a data source and its saved records, and installs `state` when given.
    static Status create(DSRecordLayout& layout, DBDatabaseDefinition* database,
                         const DSDataSourceParameters* parameters, DSReportState* state,
                         std::unique_ptr<DSDataSource>& dataSource);
    ~DSDataSource() override;

    DSDataSourceKind getKind() const override { return DSDataSourceKind::reading; }
    const DSPassState& passState() const { return m_state; }
    const DSPassCounters& counters() const { return m_counters; }
    /// Counts the times the data source let go of the records it held: what was built from them before (the value
    /// grids and instances of charts and maps) carries an older number and is stale.
    std::uint16_t getDataGeneration() const { return m_dataGeneration; }

    // Records

    DBDatabaseDefinition* getDatabaseDefinition() const override { return m_database; }
    std::uint32_t getSavedRecordCount() const override;
    std::uint32_t getRecordCount() const override;
    std::uint32_t getSelectedRecordCount() const override { return m_counters.recordsSelected; }
    Status readRecord(std::uint32_t& number, DSRecordBuffer& buffer, DSStatusSink* sink, bool evaluateGroupSelection,
                      std::uint32_t limit, bool forward) override;
    bool checkProcessingLimits(std::uint32_t count, bool atEnd, bool subreport) override;
    /// With `create`, saved data is loaded first; null when that fails.
    SRSavedRecords* getSavedRecords(bool create) override;
    DSRecordBuffer* getFormulaRecordBuffer() const override { return m_formulaRecord.get(); }
    FLFormulaVariableValues* getFormulaVariables() const override { return m_formulaVariables.get(); }
    DSDataSourceBase& getReadingDataSource() override { return *this; }
    DSDataSourceBase& getMainDataSource() override;
    /// The window over the record being read, which formulas see during the pass.
    DSRecordWindow& getWindow() const { return *m_window; }
    DSRecordBuffer& getCurrentRecord() const { return *m_currentRecord; }
    DSTotallerBase* getTotaller() const { return m_totaller.get(); }
    DSDataView& getDataView() { return m_dataView; }

    // The first pass

    Status startBackgroundProcessing(DSStatusSink* sink, std::uint32_t stopCount, bool stopAtCount) override;
    Status continueFirstPass(bool& done, const std::uint32_t* stopRequest) override;
    /// Decides how the pass is done (read, or recycle the saved records) and runs it; stops after `stopRecord`
    /// (0: none) or when `*stopRequest` is set.
    Status doFirstPass(DSStatusSink* sink, std::uint32_t stopRecord, bool pollAround, const std::uint32_t* stopRequest);
    /// The reading loop.
    Status runFirstPass(DSStatusSink* sink, std::uint32_t stopRecord, const std::uint32_t* stopRequest);
    void determineTwoPasses();
    void determinePreSorted(bool serverSorts);
    /// A data source that shows the records that its shared data source read (a linked subreport's).
    bool sharesRecords() const;
    /// Runs the shared data source's pass if need be, and takes its saved records as this one's.
    Status takeOverSharedData(DSStatusSink* sink);
    /// Stops everything after a failure, so that no reader waits for more records; gives `status`.
    Status errorCleanup(Status status);
    bool pollForCancel(bool force) override;
    bool isRegenerating() const override { return false; }
    bool isTwoPass() const override { return m_state.twoPasses; }
    bool isComplete() const override { return m_state.isComplete(); }
    bool isFirstPassValid() const override { return m_state.isFirstPassValid(); }
    bool hasRecords(bool includeRegeneration) const override;
    bool areFormulasValid() const override { return m_state.formulasValid; }
    bool areRecordsPreSorted() const override { return m_state.recordsPreSorted; }
    bool isStartingBackgroundProcessing() const override { return m_state.startingBackgroundProcessing; }
    void setEvaluateRecordSelection(bool evaluate) override { m_state.evaluateSelectionLocally = evaluate; }
    void endReading() override;
    /// With the "DatabaseOptions" setting of that name: closes the connections of this report, or of the main
    /// report and every subreport.
    Status closeConnectionsAfterFirstPass(bool mainOnly) override;
    /// Record selection, the view-time selection and the per-record subreport links, on the current record.
    Status evaluateRecordSelection(bool& passes);
    /// The same with the view-time selection that the layout gave when the reading began: the report's special
    /// formulas are made with the report and stand until it is loaded again or destroyed.
    Status evaluateRecordSelection(bool& passes, RDFormulaFieldDefinition* viewTimeSelection);
    /// Drops the current record when a group in specified order that discards the others has no named group for it.
    Status applyRecordFilterItems(bool& passes);
    /// Whether a group of the layout's levels discards the records of no named group, as applyRecordFilterItems asks.
    bool hasRecordFilterItems() const;
    /// The group selection, evaluated through the own window showing the records of `window`, with `previous` and
    /// `next` in place of its neighbours where they are given.
    Status evaluateWithWindow(const DSRecordWindow& window, bool& passes, DSRecordBuffer* previous = nullptr,
                              DSRecordBuffer* next = nullptr);
    /// The group selection, for one record.
    Status evaluateGroupSelection(DSRecordBuffer& record, bool& passes);

    // Report changes

    void invalidate(bool deletePrevious) override;
    /// Tells the manager that the saved data is no longer what was saved.
    void noteDataChanged();
    Status invalidateSavedRecords(bool keepPrevious);
    Status invalidateFormulas(bool force);
    Status invalidateTotaller();
    Status createTotaller();
    Status onReportChanged(DSReportState& state, const DSReportChangeSet& changes, bool refresh) override;
    bool onUpdate(std::uint32_t message, std::intptr_t parameter) override;
    void setReportState(DSReportState* state) override;
    Status keepPreviousSavedRecords();
    /// Puts the values of the special fields that keep their value for the run into the record of constant values.
    Status fillSpecialFieldValues();
    /// Saved data of the 8-bit form counts as converted once its records are read again.
    void endUnicodeConversion();
    /// Rewrites saved records of the 8-bit form in the layout that `converter` gave the report state, their texts
    /// widened (memo texts among them), and ends the conversion. Shared or previous records, or none, are left to be
    /// read again.
    Status convertOlderTexts(const DSSavedRecordConverter& converter);
    bool canConvertOlderTexts() const;
    /// Gives the record of constant values what the 8-bit form kept: through `converter`'s layouts of the constant
    /// records where it has them, else as they stand (they then hold no text). The special fields are filled afresh.
    Status unpackOlderConstantRecords(const DSSavedRecordConverter* converter);
    /// Saved data of the 8-bit form that was not widened goes, and the database is read again: its texts would print
    /// as if they were 16-bit.
    void dropUnconvertedSavedData();
    Status prepareNewPass();
    void setForceFullHandling() { m_state.forceFullHandling = true; }
    void setRecurringChangePending() { m_state.recurringChangePending = true; }
    void setRecyclingEnabled(bool enabled) { m_state.recyclingEnabled = enabled; }

    // Where records come from

    Status beginReadingFromDatabase();
    /// Reads an older file's saved records in place of the database.
    Status beginReadingLegacyRecords(DSLegacySavedRecords& records, const DSReportState& state);
    Status endReadingFromDatabase();
    Status fetchNextRecord();
    /// The SQL of the query, one text a statement.
    Status getSqlStatements(std::vector<std::wstring>& statements);
    /// The statements, each followed by an empty line.
    Status getSqlQueryText(std::wstring& text);

    // Saved data

    Status loadSavedData(DSStatusSink* sink) override;
    bool hasSavedData() const override;
    Status flushSavedData() override;
    Status completeSort() override;
    std::int32_t getSavedDataDate() const override { return m_savedDataDate; }
    std::int32_t getSavedDataTime() const override { return m_savedDataTime; }
    const std::wstring& getSavedDataDateText() const override { return m_savedDataText; }
    void setSavedDataTime(std::int32_t date, std::int32_t time);
    /// "Today" or the date, two blanks and the time; `shortTime` leaves the seconds out.
    static std::wstring formatSavedDataTime(std::int32_t date, std::int32_t time, bool shortTime);
    /// Makes the totaller from the saved totals, once. Totals that cannot be read are dropped (their status stays on
    /// the document) and made again by the next pass over the saved records.
    Status loadTotaller(DSStatusSink* sink);
    /// Gives up the stream of the saved totals, which is destroyed unless the document is closing.
    void releaseTotallerStream();
    /// Lets go of the saved data's streams in the document and keeps what they hold: the bursting indexes go (record
    /// selection judges each record until new ones are made), the stream of the totals is given up (a loaded
    /// totaller holds its own copy), and the saved records and the data view first bring in what lies only in the
    /// file.
    Status detachSavedData();
    const DSTotallerStream& getTotallerStream() const { return m_totallerStream; }

    // Recycling: re-processing saved records instead of reading the database

    /// Re-does the stale work (record filter, formula values, totaller) over the saved records, from where the last
    /// call stopped.
    Status recycle(DSStatusSink* sink, std::uint32_t stopRecord, const std::uint32_t* stopRequest);
    /// Sorts the saved records batch by batch into the data view.
    Status sortSavedRecords(DSStatusSink* sink);
    /// Settles record selection for whole batches from the bursting indexes, once after each report change.
    Status runBurstingPrefilter();
    /// The marks of the bursting indexes in the data view's filter, and what they mean.
    Status evaluateBurstingSelection(BurstingResultKind& kind);
    /// Whether a saved record passes at once, or must still be judged by record selection, after the prefilter.
    Status getPrefilterDecision(std::uint32_t batch, std::uint32_t index, BurstingResultKind kind, bool& passes,
                                bool& mustEvaluate) const;
    BurstingResultKind getPrefilterResult() const { return m_prefilterResult; }
    void setBurstingPrefilterEnabled(bool enabled) { m_state.burstingPrefilterEnabled = enabled; }

    // Data of the report objects that have data of their own

    Status prepareSubreportData(CSObject* collector, bool& allReady, bool active, bool run) override;
    /// The run-time value grid of a cross-tab, chart or map shown at the window's current record: that of the object's
    /// instance there (the group of the object's section that holds the record), from the report's grid managers,
    /// which have the totaller build it when they have none. Null for a chart or map without values there.
    Status getValueGrid(DSRecordWindow& window, RDReportObject& object, RefPtr<DSValueGrid>& grid);
    /// Fills the value grid of a chart or map for the instance at the window's current record.
    Status fillValueGrid(DSRecordWindow& window, DSGridValueBase& grid);
    /// Totals the cross-tab's grid for the group of `level` that holds the record of report order `record` (the whole
    /// report for level 0).
    Status buildCrossTabGrid(std::uint16_t level, std::uint32_t record, RDReportObject& crossTab,
                             RefPtr<DSCrossTabGrid>& grid);
    /// The grids and instances of this data source's records are no longer valid: new totals are made.
    void dropCrossTabGrids();
    /// The records held go: what was built from them is stale, and the grid and instance managers drop it.
    void startDataGeneration();

    // Performance information

    /// What the last run pushed to the server and how big its group tree grew.
    ProcessingFacts getProcessingFacts();
    /// Appends the "Processing" and "Latest Report Changes" categories of this data source.
    Status collectPerformanceInfo(std::vector<std::unique_ptr<DSPerformanceCategory>>& list);

    // Groups, through the totaller

    Status getGroupNode(const GroupPath& path, GroupAccessorPtr& node) override;
    Status getGroupNodeAt(std::uint16_t level, std::uint32_t record, GroupAccessorPtr& node) override;
    std::uint32_t getGroupLastRecord(std::uint32_t record, std::uint16_t level) override;
    Status getGroupValue(std::uint32_t record, RDFieldDefinition& field, FieldValueRef& value) override;

    /// The level up to which readRecord reads ahead; noLookAhead for none.
    std::uint16_t getLookAheadLevel() const;
    static constexpr std::uint16_t noLookAhead = 0xFFFF;

    // RecordBufferSource

    const DSFieldSlot* findFieldSlot(const RDFieldDefinition& field) const override;
    const DSRecordSlotCounts& getRecordSlotCounts() const override;
    NullConversion getNullConversion() const override;
    RDReportDefinition* getReportDefinition() const override;
    DSRecordValues* getSourceRecord() override;
    /// The values that are the same for every record of the run.
    DSDataSourceRecord& getDataSourceRecord() const { return *m_sourceRecord; }
    Status loadRecordParts(DSRecordBuffer& buffer, bool database, bool formulas, bool memos) override;
    Status loadLongValue(DSRecordValues& values, DSLongValueHolder& holder) override;
    void freeRecordBlock(std::vector<std::uint8_t>&& block) override;
    Status storeSummaryValue(RDSummaryFieldDefinition& summary, std::uint32_t recordNumber,
                             DSRecordBuffer& buffer) override;
    Status evaluateConstantFormula(RDFormulaFieldDefinition& formula, DSRecordBuffer& buffer, DSRecordWindow* window,
                                   FieldValueRef& value) override;

    // SavedRecordsHost and DataViewOwner

    SavedRecordsLayout currentLayout() const override;
    std::span<const MemoField> memoFields(MemoList list) const override;
    std::span<const ItemField> textFields(RegionKind records) const override;
    SpillStreamSource& spillStreams() override { return *this; }
    StreamDocument* document() override;
    SavedDataStreams* savedDataStreams() override { return m_savedDataStreams; }
    StringComparison stringComparison() const override;
    /// The saved-data streams of the document, which the manager gives.
    void setSavedDataStreams(SavedDataStreams* streams) { m_savedDataStreams = streams; }

    // TotallerDataSource

    Status readRecordAt(std::uint32_t position, TotallerRecord*& record) override;
    Status getGroupNameText(const RDGroupOptions& options, TotallerRecord& record, std::wstring& text) override;
    Status formatGroupNameText(const RDGroupOptions& options, const void* value1, const void* value2,
                               std::wstring& text) override;
    Status getGroupNameValue(const RDGroupOptions& options, TotallerRecord& record, RDFieldDefinition* field,
                             std::wstring& text, ValueBytes& value) override;
    Status evaluateCondition(RDFormulaFieldDefinition& formula, TotallerRecord& record, bool& result) override;
    Status evaluateFormulas(std::span<RDFormulaFieldDefinitionBase* const> formulas, TotallerRecord& record) override;
    Status getSpillStream(CSFileBase*& stream) override;
    bool enciphersStreams() const override;
    const CipherKey& getStreamKey() const override;

    // SpillStreamSource

    CSFileBase* openStream(SpillStreamType type, std::uint32_t& length) override;
    void releaseStream(CSFileBase& stream, bool discard) override;
    bool keepsClosedStreams() const override;

    bool confirmUsePartialData() override;
    /// Compiles with the own window as the formula context, which answers this data source's parameter values.
    Status compileWithParameters(RDFormulaFieldDefinitionBase& formula) override;

private:
    // The stored form of a data source and its special fields are the data source manager's.
    friend class DataSourceStore;

    /// Reads an older file's data source (see DSDataSourceArchive.cpp).
    Status serialize(CSArchive& archive) override;

    DSDataSource(DSRecordLayout& layout, DBDatabaseDefinition* database, const DSDataSourceParameters* parameters);

    Status createSavedRecords();
    /// What the totaller keeps, from the record layout and the report state.
    Status describeTotals(RefPtr<DSTotallerInfo>& info) const;
    /// Makes both sides of the data source record afresh when the report state lays its source-level fields out
    /// otherwise than they are.
    void resetSourceRecord();
    /// Gives the report state's sort keys to the saved records and the data view.
    void applySortKeys();
    void releasePreviousSavedRecords();
    Status finishFirstPass();
    /// The query engine's limits of a run: reaching one ends the data, or exceeding it fails the run. `deferred` is
    /// whether the database is deferred, as the reading loop asked it when it began.
    Status checkReadingLimits(bool deferred);
    Status evaluatePreSelectionFormulas();
    /// The formulas of the report state's layout that each record computes while it is read, found again only when
    /// the layout is another.
    void findReadingFormulas(const DSReportState& state);
    /// Into the current record's formula area, with its presence bit; a long text goes beside the record. `place` is
    /// the buffers' slot of the formula's field, which the record looks its value up by.
    Status storeFormulaValue(const DSFieldSlotItem& slot, const DSFieldSlot* place, const ValueBytes& value);
    Status addToTotaller();
    /// Fires each enabled record-level alert of the report whose condition holds for the current record, which is
    /// the one of that number among the selected records.
    Status fireRecordAlerts(std::uint32_t record);
    /// Fires each enabled group-level alert once for each group of its level whose condition holds at its last record.
    Status fireGroupAlerts();
    Status appendCurrentRecord();
    /// A long text of a bursting field, which its index cannot know, makes the indexes unsure.
    void noteBurstingTexts(std::span<const SRLongValue> databaseValues, std::span<const SRLongValue> formulaValues);
    Status prepareCurrentRecord();
    /// The current record is filled afresh, and what lay beside the one before is forgotten; `fetchedRow` says that
    /// a record source gave it, so that the saved records do not hold it yet.
    void startCurrentRecord(bool fetchedRow);
    /// A long value of the current record that the pass holds beside it: a text of the row just fetched, or one of the
    /// formulas that the pass computed for it. `found` is false where the saved records keep the value.
    Status loadCurrentLongValue(DSLongValueHolder& holder, bool& found) const;
    void reportReadingProgress(DSStatusSink* sink, bool final);
    void setFormulaWindow(bool remove);
    void clearCurrentRecords();
    /// The record selection, evaluated on the current record through the own window.
    Status evaluateSelectionFormula(RDFormulaFieldDefinition* formula, bool& passes);
    DSRecordSource* chooseRecordSource();
    bool isDatabaseDeferred() const;
    /// Whether the report's database can be reached now, to read records again from it: its connections are opened.
    bool canReadDatabase() const;
    Status readSavedRecord(std::uint32_t number, DSRecordBuffer& buffer, SRSavedRecords& records, bool formulas);
    /// The buffer's blocks for a saved record to be read into, as they are: zeroUnreadBytes then clears what the read
    /// did not write.
    static SRRecordTarget blocksToFill(DSRecordBuffer& buffer, const SRSavedRecords& records, bool formulas);
    static void zeroUnreadBytes(DSRecordBuffer& buffer, const SRRecordTarget& target);
    /// The record at a position of the report's order: through the data view once the records are sorted.
    Status readReportRecord(std::uint32_t position, DSRecordBuffer& buffer, SRSavedRecords& records);
    Status recycleRecord(bool& passes, bool doingFilter, bool doingFormulas, bool readFromDataView);
    Status recycleRecordByPrefilter(bool& passes, bool doingFilter, bool doingFormulas, bool readFromDataView);
    Status readRecycledRecord(bool doingFormulas, bool readFromDataView);
    /// Makes the bursting indexes anew for saved records that start afresh, and hands them over.
    void renewBurstingIndexes();
    Status cancelRecycling(bool doingFilter, bool doingFormulas, bool doingTotaller);

    DSPassState m_state;
    BurstingResultKind m_prefilterResult = BurstingResultKind::exact;
    DSPassCounters m_counters;
    std::uint16_t m_dataGeneration = 0;

    DBDatabaseDefinition* m_database;
    std::unique_ptr<DBQueryInfo> m_queryInfo;
    /// The rowset of the database, or made-up values while it is deferred.
    std::unique_ptr<DSRecordSource> m_databaseSource;
    /// The saved records of an earlier run, which the pass reads instead.
    std::unique_ptr<DSRecordSource> m_savedSource;
    /// The bursting indexes of the saved records, which point to them: declared first, so that they go last.
    std::unique_ptr<DSBurstingIndexes> m_bursting;
    std::shared_ptr<SRSavedRecords> m_savedRecords;
    std::shared_ptr<SRSavedRecords> m_previousSavedRecords;
    /// The records of constant values that saved data of the 8-bit form kept, packed as they were read: their texts
    /// are widened with the saved records, and until then the record of constant values holds none of them.
    struct OlderConstantBlocks
    {
        std::vector<std::uint8_t> formulas;
        /// The constant database record, then the special fields' values.
        std::vector<std::uint8_t> others;
    };
    std::optional<OlderConstantBlocks> m_olderConstantBlocks;
    RefPtr<FLFormulaVariableValues> m_formulaVariables;
    RefPtr<FLFormulaVariableValues> m_passVariables;
    std::unique_ptr<DSTotallerBase> m_totaller;
    RefPtr<DSRecordBuffer> m_currentRecord;
    RefPtr<DSRecordBuffer> m_formulaRecord;
    RefPtr<DSDataSourceRecord> m_sourceRecord;
    /// Lent to the totaller by readRecordAt.
    RefPtr<DSRecordBuffer> m_totallerRecord;
    RefPtr<DSRecordWindow> m_window;
    DSDataView m_dataView;
    SavedDataStreams* m_savedDataStreams = nullptr;
    DSTotallerStream m_totallerStream;
    /// Where the save under way put the totals; the data source takes it once the document has the file.
    std::optional<DSTotallerStream> m_writtenTotallerStream;
    std::int32_t m_savedDataDate = -1;
    std::int32_t m_savedDataTime = -1;
    std::wstring m_savedDataText;
    DSFieldSlotTable m_slots;
    /// The texts of the current record that are too long for its formula area.
    struct LongFormulaValue
    {
        std::uint32_t slotOffset;
        std::vector<std::byte> bytes;
    };
    std::vector<LongFormulaValue> m_formulaLongValues;
    /// The current record is a row that a record source gave and the saved records do not hold yet: its long texts
    /// are the source's until the next row is fetched.
    bool m_currentRecordIsFetchedRow = false;
    /// A formula that each record computes while it is read: its item of the report state and its field's slot.
    struct ReadingFormula
    {
        const DSFieldSlotItem* item;
        RDFormulaFieldDefinition* formula;
        const DSFieldSlot* place;
        /// Of a formula whose code gives the same value at every record whose null tests succeed, as they do at each
        /// fetched row: the code, its constant and the value that an evaluation of it stored, copied to the next rows.
        const FLCode* sameCode = nullptr;
        FLValue sameResult;
        ValueBytes sameValue;
        /// A code that was found to give other values at other records, which it still does: it is not asked again.
        const FLCode* variedCode = nullptr;
        /// The code that the formula was last evaluated with at a fetched row, without a failure: a formula that can
        /// be evaluated at all, whose two fields storeFieldArithmetic may read for it.
        const FLCode* evaluatedCode = nullptr;
        /// Of a formula whose code was found to be one arithmetic of two fields: that arithmetic, on its fields.
        std::optional<FLFieldArithmetic> arithmetic;
        /// A code that was asked whether it is such an arithmetic, which it is not asked again.
        const FLCode* arithmeticAsked = nullptr;
    };
    /// Of a fetched row: a formula whose code is one sum, difference or product of two of the row's fields, worked
    /// out from their bytes where the row put them and stored as its evaluation would store it. False, with nothing
    /// done, for any other formula or where a field is not so held; the formula is then evaluated.
    bool storeFieldArithmetic(ReadingFormula& each, const FLCode& code, Status& status);
    std::vector<ReadingFormula> m_readingFormulas;
    /// The value of a formula of two fields (storeFieldArithmetic) and its right-hand operand, kept for the next
    /// record's.
    FLValue m_fieldArithmeticResult;
    FLValue m_fieldArithmeticOperand;
    /// What m_readingFormulas were found for: the report state and its layout's number.
    const DSReportState* m_readingFormulasState = nullptr;
    std::uint32_t m_readingFormulasLayout = 0;
    /// Set while a first pass holds m_readingFormulas as found at its start, for a state that numbers its layout.
    bool m_readingFormulasHeld = false;
};

/// Whether the database can be reached now, to read records again from it: its connections are opened.
bool canReachDatabase(const DBDatabaseDefinition& database);

} // namespace zentyr
