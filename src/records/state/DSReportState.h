// The record engine's memory of what it derived from a report the last time it read or recycled its records.
//
// Every data node (the main report or a subreport, over a range of group levels) keeps one. It remembers which
// fields, groups, sorts, selections and grids took part, where each value lies in the saved records, and when each
// formula is evaluated. `buildFirstPassAnalysis` compares the report with that memory, raises one ReportChange for
// each kind of difference, rebuilds what changed, and then decides whether two passes are needed, how far ahead
// formatting must read, and in which order the records are sorted. The data node hands the changes to its data
// sources, which decide from them whether saved records can be kept (DSReportChangeSet).
//
// The state is stored with the report's saved data, so that a reopened report reuses its records, and it decides what
// the query pushes to the server: the fields, the server's grouping and sort keys, and the selection.
//
// It counts its references; the last release destroys it.
#pragma once

#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSRecordSlotCounts.h"
#include "records/layout/DSRecordLayout.h"
#include "records/state/DSStateItem.h"
#include "records/state/ReportChange.h"
#include "records/state/DSSavedRecordConverter.h"
#include "records/state/GridChartState.h"
#include "records/state/SRSortKeys.h"
#include "fields/SummaryKey.h"
#include "model/groups/RDGroupOptions.h"

#include <optional>
#include <span>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zentyr {

class DSDataSourceParameters;
class DSLegacySavedRecords;
class DSRecordWindow;
class RDFormulaFieldDefinitionBase;
class FLValue;
class FieldCondition;
class DSSelectionFilter;
class RDGroupAreaPair;
class RDSection;

/// What the state asks of the data node and data source that it serves.
class ReportStateHost
{
public:
    /// Compiles the report's formulas again, after the report's order of texts changed.
    virtual Status compileReportFormulas() = 0;
    /// The database is not to be asked anything yet.
    virtual bool isDatabaseDeferred() const = 0;
    /// How many data-source levels the reading levels of the report's group-by analysis have.
    virtual std::size_t getReadingLevelCount() const = 0;
    /// A parameter's value as the data source's formulas see it, for the selection that goes to the server; false
    /// when it has none.
    /// From `reading` when given, the values of the data source being read; else from the set's own.
    virtual bool getParameterValue(RDFieldDefinition& parameter, FLValue& value,
                                   const DSDataSourceParameters* reading) = 0;
    /// The conditions that select the group that a drill-down data source was opened for; none for another.
    virtual Status getDrillDownConditions(std::vector<FieldCondition>& conditions) = 0;
    /// Those of the group that the data source of these parameters was opened for, one a level of its group path,
    /// from the outermost. By default those of getDrillDownConditions.
    virtual Status getDrillDownConditionsFor(const DSDataSourceParameters& reading,
                                             std::vector<FieldCondition>& conditions)
    {
        static_cast<void>(reading);
        return getDrillDownConditions(conditions);
    }
    /// Whether the server can do it, and order texts as the report does.
    virtual bool canPushDownSorting() const = 0;
    virtual bool canPushDownSelection() const = 0;
    /// The record order changed: the kept grids of charts that draw each record in that order go.
    virtual void dropRecordOrderGrids() = 0;
    /// The saved records of an older file that stand in for the database, whose places of values the database
    /// slots then take; none for any other.
    virtual const DSLegacySavedRecords* getLegacySavedRecords() const { return nullptr; }

protected:
    ~ReportStateHost() = default;
};

/// Who asked for an analysis.
class AnalysisCaller
{
public:
    /// Every formula then counts as changed.
    virtual bool treatsAllFormulasAsChanged() const = 0;

protected:
    ~AnalysisCaller() = default;
};

/// The records of a saved record whose layouts the state decides, as bits; print-time values are the plan's own.
enum class SavedRecordKind : std::uint8_t {
    database = 1,
    recurringFormulas = 2,
    constantDatabase = 4,
    constantFormulas = 8,
    summaries = 16,
    /// Not saved: the evaluation plan's record of values computed while printing.
    printTime = 32,
};

/// The kinds whose slots a converter of older saved records lays out anew: the four saved records and the summaries.
inline constexpr auto convertedRecordKinds =
    static_cast<std::uint8_t>(static_cast<std::uint8_t>(SavedRecordKind::database) |
                              static_cast<std::uint8_t>(SavedRecordKind::recurringFormulas) |
                              static_cast<std::uint8_t>(SavedRecordKind::constantDatabase) |
                              static_cast<std::uint8_t>(SavedRecordKind::constantFormulas) |
                              static_cast<std::uint8_t>(SavedRecordKind::summaries));

/// How many values the state lays out, and the lengths of the records that hold them.
struct StateCounts
{
    std::uint16_t constantDatabaseFields = 0;
    std::uint16_t recordDatabaseFields = 0;
    std::uint16_t memoAndBlobFields = 0;
    std::uint16_t sqlExpressions = 0;
    std::uint16_t constantFormulas = 0;
    /// With the original-order groups, whose sequence numbers come first.
    std::uint16_t recurringFormulas = 0;
    std::uint16_t printTimeFormulas = 0;
    std::uint16_t specialSlots = 0;
    std::uint16_t originalOrderGroups = 0;

    std::uint32_t constantFormulaLength = 0;
    std::uint32_t recurringFormulaLength = 0;
    std::uint32_t databaseLength = 0;
    std::uint32_t constantDatabaseLength = 0;
    /// The special slots after the constant database fields; it starts at 2.
    std::uint32_t specialSlotLength = 2;

    /// The bytes of a whole constant database record: its fields' values lie 2 bytes after their running length, and
    /// the special slots follow them.
    std::uint32_t constantDatabaseRecordSize() const { return constantDatabaseLength + specialSlotLength; }
};

/// What an older file's data source kept of its record layout, handed to its report state once read: the six
/// counts from the constant database fields to the special slots, and the five lengths.
struct DSV60LayoutBlock
{
    StateCounts counts;
    /// The sort keys are made again from the report.
    bool resort = false;
};

/// The parts of an older file's report state, by the number that its data source gives each as it reads them in turn.
enum class V60StatePart : std::uint16_t {
    version = 1,
    printTimeCount = 2,
    slotLists = 3,
    selectionSnapshots = 4,
    specialsAndSummaries = 5,
    groupSnapshots = 6,
    unused = 7,
    storedText = 8,
    tableName = 9,
    tableNamesFromFields = 10,
    definition = 11,
    layout = 12,
};

/// Where a field's value lies in the saved records.
struct FieldSlotPlace
{
    std::uint32_t byteOffset = 0;
    std::uint16_t index = 0;
    SavedRecordKind record = SavedRecordKind::database;
};

/// How the values of a run are numbered for evaluation: every item of the state, and the fields that only printing
/// computes, in the order database fields, SQL expressions, constant, recurring and print-time formulas, special
/// fields, then each level's group name and summaries. Each counter numbers the items of one evaluation time.
struct DSEvaluationPlan
{
    /// Where each level's items begin among the print-time numbers, and how many the level has.
    struct Level
    {
        std::uint16_t firstPrintTimeNumber = 0;
        std::uint16_t itemCount = 0;
    };

    std::uint16_t constantCount = 0;
    std::uint16_t recurringCount = 0;
    /// Memos and BLOBs computed while reading have numbers of their own.
    std::uint16_t longValueCount = 0;
    std::uint16_t printTimeCount = 0;
    /// The print-time formulas that no section's order holds yet come first among the print-time numbers.
    std::uint16_t printTimeFormulaCount = 0;
    /// The bytes of the record of print-time values; texts count at most 512.
    std::uint32_t printTimeLength = 0;
    std::vector<Level> levels;
};

/// A sort key that the server is asked for.
struct DSServerSortItem
{
    RDFieldDefinition* field = nullptr;
    bool ascending = true;
};

class DSReportState final : public CSObject
{
    DECLARE_CLASS(DSReportState, CSObject)

public:
    static constexpr std::uint16_t noLookAhead = 65535;
    static constexpr std::uint16_t currentVersion = 2;

    DSReportState(DSRecordLayout& layout, ReportStateHost& host);

    void addRef() { ++m_referenceCount; }
    void release();

    DSRecordLayout& getRecordLayout() const { return m_layout; }
    void setGroupRange(LevelRange range);
    LevelRange getGroupRange() const { return m_range; }
    bool isAnalysed() const { return m_isAnalysed; }
    /// Read with the saved data: until the report is analysed again, its slots say which fields the saved records
    /// hold, and so whether they can be selected anew.
    bool holdsStoredAnalysis() const { return m_holdsStoredAnalysis; }

    // The analysis

    /// Compares the report with the state, raises the changes and rebuilds what changed, then copies the changes into
    /// `changes`. A failure keeps the changes raised so far and leaves `changes` alone.
    Status buildFirstPassAnalysis(const AnalysisCaller* caller, DSReportChangeSet& changes, std::uint16_t callerWord,
                                  bool recordSelectionChanged);
    /// The check of the record selection alone. A change found is also kept for the data source's next look at the
    /// report (takeOwnRecordSelectionChange).
    Status checkRecordSelection(bool& changed);
    /// Whether this state's own record selection changed since the data source last looked, which then forgets it.
    /// A main report and its subreports hear of each other's selection changes as one: only the one whose selection
    /// changed may want records that its saved ones lack.
    bool takeOwnRecordSelectionChange() { return std::exchange(m_ownRecordSelectionChanged, false); }
    const ReportChanges& getChanges() const { return m_changes; }
    /// The next check of the record selection reports a change.
    void setRecheckRecordSelection() { m_recheckRecordSelection = true; }
    /// Takes `savedWith`, the text of the record selection that the records at hand were saved with, for the one last
    /// seen: the next check reports a change when the selection's text is another. Records saved with a selection
    /// count as selected (wereRecordsSelected).
    void takeRecordSelectionAsSeen(std::wstring_view savedWith);

    // Its verdicts

    bool needsTwoPasses() const { return m_needsTwoPasses; }
    /// The lowest group level that formatting must have read past before printing a record; noLookAhead for none.
    std::uint16_t getLookAheadLevel(bool withPlaceholders) const
    {
        return withPlaceholders ? m_lookAheadWithPlaceholders : m_lookAhead;
    }
    const SRSortKeys& getRecordSortKeys() const { return m_recordSortKeys; }
    const DSEvaluationPlan& getEvaluationPlan() const { return m_plan; }
    /// The item that the plan numbered for the field; null for a field outside the plan.
    const DSFieldSlotItem* findPlanItem(const RDFieldDefinition& field) const;
    /// One of the record sort keys lies in the formula record.
    bool sortsOnFormulaRecord() const { return m_firstKeyMark; }

    // The record layout

    const StateCounts& getCounts() const { return m_counts; }
    /// Where a record buffer finds the field; null for a field that the records do not hold. Made by the analysis.
    const DSFieldSlot* findFieldSlot(const RDFieldDefinition& field) const;
    /// The slot counts by which the record buffers size themselves.
    const DSRecordSlotCounts& getRecordSlotCounts() const { return m_slotCounts; }
    /// 29704 for a field without a slot.
    Status getFieldSlot(const RDFieldDefinition& field, FieldSlotPlace& place) const;
    /// The formulas computed while printing that the section shows, or that its area does, in the order in which they
    /// are evaluated for it: each after those that it names. Empty for a section that shows none.
    std::span<RDFieldDefinition* const> getPrintTimeOrder(const RDSection& section) const;
    /// Moves whenever those orders may have changed: a caller that keeps what getPrintTimeOrder said of a section
    /// asks again only once it has moved.
    std::uint64_t getPrintTimeOrderRevision() const { return m_printTimeOrderRevision; }
    /// Evaluates those formulas of the section, in that order, at the window's current record, and stores each value
    /// there. A formula that fails leaves no value and stops the rest (29737 over the cause).
    Status evaluatePrintTimeOrder(const RDSection& section, DSRecordWindow& window) const;
    /// The sequence number's place of an original-order group; nothing for another pair.
    bool getOriginalOrderSlot(const RDGroupAreaPair& pair, std::uint32_t& byteOffset, std::uint16_t& index) const;
    /// Whether a constant formula names the RecordSelection and GroupSelection special fields.
    void usesSelectionSpecialFields(bool& recordSelection, bool& groupSelection) const;
    /// The converter of saved records written with 8-bit texts, built on request (only once the state is analysed or
    /// read). Building it lays the slots of the kinds in `kinds` (SavedRecordKind bits) out for 16-bit texts and grows
    /// the record lengths; null when there is none.
    Status getRecordConverter(DSSavedRecordConverter*& converter, bool build,
                              std::uint8_t kinds = convertedRecordKinds);
    /// Each constant formula slot whose index is inside `offsets` and whose entry is not 0 takes that entry as its byte
    /// offset, and the constant formula record takes the length; a slot that would then lie outside the record keeps
    /// its offset.
    void applyConstantFormulaOffsets(std::span<const std::uint32_t> offsets, std::uint32_t recordLength);
    /// Set when the database was verified for the records of the state's node; it is not stored.
    void setDatabaseVerifiedMark(bool verified) { m_databaseVerifiedMark = verified; }
    bool hasDatabaseVerifiedMark() const { return m_databaseVerifiedMark; }
    /// Brings the stored table names up to date, without counting it as a change of linking.
    void checkLinkingQuietly();
    /// Whether the tables of the fields in use are no longer those that the state last read from; a state that has
    /// read from none answers no. The stored names then follow the report: the saved records of the old tables are
    /// to be dropped with the state.
    bool haveTablesChanged();
    /// Lays out the database slots again from the fields in use, then decides what the server sorts and selects.
    Status buildDatabaseSlots();
    /// The same from the places that an older file's saved records give the values of the fields in use: each slot
    /// keeps its presence bit and its place, a value constant for the run 2 bytes further on in the constant record,
    /// and the texts are widened to 16 bits, each moving what follows it. A field in use that the records do not hold
    /// gets a slot of its own after the last, which they leave empty.
    Status buildDatabaseSlotsFromLegacy(const DSLegacySavedRecords& legacy);
    /// Forgets every slot, count and length.
    void empty();

    /// The slot lists.
    const std::vector<std::unique_ptr<DSFieldSlotItem>>& databaseSlots() const { return m_databaseSlots; }
    const std::vector<std::unique_ptr<DSFieldSlotItem>>& sqlExpressionSlots() const { return m_sqlSlots; }
    const std::vector<std::unique_ptr<DSFieldSlotItem>>& constantFormulaSlots() const { return m_constantFormulas; }
    const std::vector<std::unique_ptr<DSFieldSlotItem>>& recurringFormulaSlots() const { return m_recurringFormulas; }
    const std::vector<std::unique_ptr<DSFieldSlotItem>>& printTimeFormulaSlots() const { return m_printTimeFormulas; }
    const std::vector<std::unique_ptr<DSFieldSlotItem>>& specialFieldSlots() const { return m_specialSlots; }
    /// The slots of the constant database record and of the database record, in their order.
    const std::vector<DSFieldSlotItem*>& constantDatabaseView() const { return m_constantView; }
    const std::vector<DSFieldSlotItem*>& recordDatabaseView() const { return m_recordView; }

    // The query

    /// The fields that the query returns, the group fields that the server groups by, its sort keys and whether the
    /// server sorts by them, all as the report is now.
    Status prepareQuery();
    const std::vector<RDFieldDefinition*>& resultFields() const { return m_resultFields; }
    const std::vector<RDFieldDefinition*>& serverGroupFields() const { return m_serverGroupFields; }
    const std::vector<DSServerSortItem>& serverSortItems() const { return m_serverSortItems; }
    /// Whether the server's order can be used, and whether the selection need not be evaluated here.
    bool isSortPushedDown() const { return m_sortPushedDown; }
    Status isSelectionPushedToServer(bool& pushed);
    void requestQueryPreparation() { m_queryPreparationNeeded = true; }
    /// The selection for the server; `partly` tells that it says less than the report's formulas.
    /// `reading`: the parameters of the data source that reads, whose group the server is to select; none for the
    /// conditions that the host knows by itself.
    Status buildPushedSelection(DSSelectionFilter& filter, const DSDataSourceParameters* reading = nullptr);
    Status buildSimplifiedSelection(DSSelectionFilter& filter, bool& allPushed,
                                    const DSDataSourceParameters* reading = nullptr);
    /// Whether every database field and SQL expression that the selections name is read by the node.
    bool areSelectionFieldsRead() const;
    /// A selection went to the server, or one judged here turned records away, since the state was made: the saved
    /// records may lack those that another selection keeps, so a changed selection reads them again.
    bool wereRecordsSelected() const { return m_recordsSelected; }
    /// A record read was turned away by the selection.
    void noteRecordRejected() { m_recordsSelected = true; }
    /// Puts back what wereRecordsSelected answered before a query was built that never ran.
    void keepRecordsSelected(bool selected) { m_recordsSelected = selected; }

    // Stored form

    Status writeRecords(CSRecordStream& stream) const override;
    /// Into an empty state. After a failure the state is empty.
    Status readRecords(CSRecordStream& stream);
    /// Takes over one part (1 to 12) of an older file's state, which its data source reads in turn; `layout` is what
    /// part 12 takes. Unknown parts read nothing.
    Status readV60Record(CSArchive& archive, std::uint16_t kind, const DSV60LayoutBlock* layout);
    Status readV60Record(CSArchive& archive, V60StatePart part, const DSV60LayoutBlock* layout = nullptr)
    {
        return readV60Record(archive, static_cast<std::uint16_t>(part), layout);
    }
    /// Once every part of an older file's state is read: its slots must agree with its counts and lengths, and the
    /// state then lays out its records as a stored state does. After a failure the state is empty.
    Status finishV60Records();

    /// A formula of a section's print-time order that is removed leaves the order, which the next check then finds
    /// changed.
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

private:
    ~DSReportState() override;

    // Record slots
    Status buildSpecialFieldSlots();
    /// Keeps the special slots that the state holds, and gives each kept kind without one a slot behind them.
    Status addMissingSpecialFieldSlots();
    void layOutDatabaseRecords();
    void clearDatabaseSlots();
    void countDatabaseField(const RDFieldDefinition& field);
    /// Moves the slots of an older file's records to where their values lie once the texts are 16-bit, and fixes
    /// the two records' lengths so that each slot lies inside its record.
    void widenLegacyTexts();
    Status checkFormulaSlots(bool everyFormulaChanged);
    bool sharesVariablesWithReading(const DSFieldManagerInterface& fields) const;
    Status buildFormulaSlots(EvaluationTime time);
    void mapItems();
    /// The slots of the record buffers, from the slot lists.
    void buildBufferSlots();
    std::vector<std::unique_ptr<DSFieldSlotItem>>* formulaListFor(EvaluationTime time);
    std::uint16_t& formulaCountFor(EvaluationTime time);
    std::uint32_t* formulaLengthFor(EvaluationTime time);

    // Analysis steps
    void checkDatabaseFields();
    void checkSummaries();
    void checkRunningTotals();
    void checkCustomFunctions();
    void checkViewTimeSelection();
    bool dependsOnChanged(const RDFieldDefinition& field) const;
    void checkLinking();
    void checkGrouping();
    struct GroupSnapshot;
    void checkDiscardedGroups(const std::vector<GroupSnapshot>& current);
    void checkGroupSorting();
    Status checkSorting();
    void checkFirstRunOrUpgrade();
    /// What depends on the order of texts.
    struct StringHints
    {
        bool sortKeys = false;
        bool groupCondition = false;
        bool summary = false;
        bool groupSort = false;
        bool recurringFormula = false;
        bool constantFormula = false;
    };
    StringHints collectStringHints() const;
    /// A formula or custom function that the record selection names, or one that they name, changed since its item
    /// or snapshot was made.
    bool refersToChangedFormula(const RDFormulaFieldDefinitionBase& selection) const;
    Status checkSelectionFormula(RDFormulaFieldDefinition* formula, std::unique_ptr<DSFormulaItem>& snapshot,
                                 bool& changed);

    // Verdicts
    bool decideTwoPasses() const;
    std::uint16_t computeLookAheadLevel(bool withPlaceholders) const;
    Status buildRecordSortKeys(SRSortKeys& keys, bool withSlots) const;

    Status readStoredState(CSRecordStream& stream);
    /// Checks what was read and lays the records out by it.
    /// `eightBitTexts`: the records that the state lays out keep their texts one byte a character, as older files did.
    Status finishStoredState(bool eightBitTexts = false);
    // The parts of an older file's state.
    Status readV60SlotLists(CSArchive& archive, const StateReadContext& context);
    Status readV60Selections(CSArchive& archive, const StateReadContext& context);
    Status readV60SpecialsAndSummaries(CSArchive& archive, const StateReadContext& context);
    Status readV60Groups(CSArchive& archive, const StateReadContext& context);
    Status writeSummarySnapshots(CSRecordStream& stream) const;
    Status readSummarySnapshots(CSRecordStream& stream, const StateReadContext& context);
    Status writeGroupSnapshots(CSRecordStream& stream) const;
    Status readGroupSnapshots(CSRecordStream& stream, const StateReadContext& context);
    Status readGroupSnapshot(CSRecordStream& stream, const StateReadContext& context, GroupSnapshot& group);

    Status buildRecordConverter(std::uint8_t kinds);
    void buildPrintTimeOrder();
    void clearPrintTimeOrder();
    Status buildEvaluationPlan();
    void checkPrintTimeOrder();

    /// The summaries that the server computes for the groups that it sends, into the result fields.
    void addServerSummaries(std::uint16_t detailLevel);
    void decideSortPushDown();
    void decideSelectionPushDown();
    Status collectServerSortItems();
    Status collectGroupSortKeys(bool& complete);

    std::uint32_t m_referenceCount = 0;
    DSRecordLayout& m_layout;
    ReportStateHost& m_host;
    LevelRange m_range;
    bool m_isAnalysed = false;
    bool m_holdsStoredAnalysis = false;
    ReportChanges m_changes;
    bool m_stringComparisonChanged = false;
    std::uint16_t m_callerWord = 0;
    bool m_needsTwoPasses = false;

    std::vector<std::unique_ptr<DSFieldSlotItem>> m_databaseSlots;
    std::vector<std::unique_ptr<DSFieldSlotItem>> m_sqlSlots;
    /// The summaries that a server's grouping delivers with each record, for a node that does not read the details.
    std::vector<std::unique_ptr<DSFieldSlotItem>> m_serverSummarySlots;
    std::vector<DSFieldSlotItem*> m_constantView;
    std::vector<DSFieldSlotItem*> m_recordView;
    std::vector<std::unique_ptr<DSFieldSlotItem>> m_constantFormulas;
    std::vector<std::unique_ptr<DSFieldSlotItem>> m_recurringFormulas;
    std::vector<std::unique_ptr<DSFieldSlotItem>> m_printTimeFormulas;
    std::vector<std::unique_ptr<DSFieldSlotItem>> m_specialSlots;
    std::unordered_map<const RDFieldDefinition*, DSStateItem*> m_itemOfField;
    StateCounts m_counts;

    std::vector<std::wstring> m_tableNames;
    /// What a group was when last checked.
    struct GroupSnapshot
    {
        const RDGroupAreaPair* owner = nullptr;
        RDFieldDefinition* conditionField = nullptr;
        std::int32_t condition = 0;
        SortDirection direction = SortDirection::ascending;
        bool hierarchical = false;
        RDFieldDefinition* parentIdField = nullptr;
        RDFieldDefinition* instanceIdField = nullptr;
        bool stringCondition = false;
        std::vector<std::wstring> specifiedNames;
        std::int32_t othersMode = -1;
        /// The name of the group of values outside the named groups.
        std::wstring othersName;
        std::optional<FLCode> orderCode;
        // Top or bottom N
        std::uint16_t topN = 0;
        double percentage = 0;
        bool discardOthers = false;
        bool includeTies = false;
        std::wstring topNOthersName;
        std::optional<FLCode> nameCode;
        bool hasNameFormula = false;
        // Kept only to be stored with the rest, in the options' own form.
        std::optional<RDValueRangeList> specifiedGroups;
        std::vector<SummarySort> summarySorts;
        CustomGroupNameKind customNameKind = CustomGroupNameKind::none;
    };
    /// The values of the options that the check compares; the formulas' code is the caller's to take.
    static GroupSnapshot snapshotOf(const RDGroupOptions& options, const RDGroupAreaPair* owner);
    /// Options that hold the snapshot's values, for its stored form. They belong to no report, so making and
    /// dropping them generates no field.
    static std::unique_ptr<RDGroupOptions> optionsOf(const GroupSnapshot& snapshot);
    std::vector<GroupSnapshot> m_groups;
    std::vector<GroupSnapshot> m_groupsBefore;
    std::vector<std::pair<RDFieldDefinition*, SortDirection>> m_groupSorts;
    /// The cross-tabs' grouping and the first-pass data of charts and maps.
    GridChartState m_gridsAndCharts;
    std::unique_ptr<DSFormulaItem> m_recordSelectionSnapshot;
    std::unique_ptr<DSFormulaItem> m_groupSelectionSnapshot;
    std::wstring m_viewTimeSelectionText;
    bool m_ignoresCaseMark = false;
    std::vector<RDFieldDefinition*> m_deferredFormulas;
    std::unique_ptr<DSSavedRecordConverter> m_converter;
    DSEvaluationPlan m_plan;
    /// The items that only the plan has (specials computed while printing, group names, summaries), and its map.
    std::vector<std::unique_ptr<DSFieldSlotItem>> m_planItems;
    std::unordered_map<const RDFieldDefinition*, DSFieldSlotItem*> m_planMap;
    /// For each section of the layout, the print-time formulas that it evaluates, in order.
    std::vector<std::pair<const RDSection*, std::vector<RDFieldDefinition*>>> m_printTimeOrder;
    /// Each formula of those orders once: the state hears of its removal.
    std::vector<RDFieldDefinition*> m_orderFormulas;
    /// A formula left the orders since they were built.
    bool m_printTimeOrderStale = false;
    /// Drawn from one count for the whole process, so that no two states, nor two orders of one, share a revision.
    static std::uint64_t newPrintTimeOrderRevision();
    std::uint64_t m_printTimeOrderRevision = newPrintTimeOrderRevision();
    std::unordered_map<const RDFieldDefinition*, DSFieldSlot> m_bufferSlots;
    DSRecordSlotCounts m_slotCounts;
    /// The fields whose definition changed since the last analysis; only during one.
    std::vector<RDFieldDefinition*> m_changedFields;
    /// What the summaries and running totals in use were when last checked.
    std::vector<std::pair<RDFieldDefinition*, SummaryKey>> m_summaries;
    /// A running total's summary and its two conditions, as they were when last checked.
    struct RunningTotalSnapshot
    {
        struct Condition
        {
            std::int32_t kind = 0;
            const RDFieldDefinition* field = nullptr;
            const RDAreaPair* group = nullptr;
            std::optional<FLCode> code;
            bool operator==(const Condition&) const = default;
        };
        RDFieldDefinition* total = nullptr;
        SummaryKey key;
        Condition evaluate;
        Condition reset;
        bool operator==(const RunningTotalSnapshot&) const = default;
    };
    std::vector<RunningTotalSnapshot> m_runningTotals;
    std::vector<std::pair<RDFieldDefinition*, std::wstring>> m_customFunctions;
    SRSortKeys m_recordSortKeys;
    bool m_firstKeyMark = false;
    std::uint16_t m_lookAhead = noLookAhead;
    std::uint16_t m_lookAheadWithPlaceholders = noLookAhead;
    bool m_recheckRecordSelection = false;
    bool m_ownRecordSelectionChanged = false;
    bool m_databaseVerifiedMark = false;
    std::wstring m_storedText;
    std::uint16_t m_version = currentVersion;
    /// Set from construction: the parts of an older file that lay out its records (its table names, the report's
    /// marks and its counts and lengths) are taken over.
    bool m_takesOlderLayout = true;

    std::vector<RDFieldDefinition*> m_resultFields;
    std::vector<RDFieldDefinition*> m_serverGroupFields;
    std::vector<DSServerSortItem> m_serverSortItems;
    bool m_sortIncomplete = false;
    bool m_selectionPartlyPushed = false;
    bool m_queryPreparationNeeded = false;
    bool m_sortPushedDown = false;
    bool m_selectionPushedDown = false;
    bool m_recordsSelected = false;
};

} // namespace zentyr
