// DSDataSourceBase is what everything outside the record engine sees of a data source: page formatting, export,
// grids, totals, subreports and automation. Its two kinds are DSDataSource, which reads records, and
// DSDrillDownDataSource, which shows one group of another data source.
//
// The data source manager of a report document makes, counts and deletes its data sources (`release` hands a data
// source back to it). The base holds what every kind needs: the document, the parameter set, the record layout and the
// report state, the subreport data sources attached as children, the poll state of background reading, the shared
// data source whose records a drill-down or linked subreport uses, and the report alerts that fired while reading.
//
// Everything runs on the host's thread. The message pump of `pollForCancel` is the one place where a host's message
// can call back into the report while records are read.
#pragma once

#include "formula/variables/FLFormulaVariableValues.h"
#include "records/GroupPath.h"
#include "records/source/DSAlertFiring.h"
#include "records/source/DSBackgroundPoll.h"
#include "records/source/DSDataSourceOwner.h"
#include "fields/values/DSFieldDataValue.h"
#include "model/parameters/ParameterDataSources.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class DBDatabaseDefinition;
class DSDataSource;
class DSDataSourceParameters;
class DSDrillDownParameters;
class DSGroupAccessor;
using GroupAccessorPtr = std::unique_ptr<DSGroupAccessor>;
class DSRecordBuffer;
class DSRecordLayout;
class DSReportChangeSet;
class DSReportState;
class DSStatusSink;
class FLFormulaVariableValues;
class RDFieldDefinition;
class RDFormulaFieldDefinitionBase;
class RDReportAlert;
class RDReportDocument;
class RDReportObject;
class RDSection;
class DSRecordWindow;
struct FieldSlotPlace;
class SRSavedRecords;

/// The kinds of data source, as stored.
enum class DSDataSourceKind : std::uint16_t { reading = 1, drillDown = 2 };

class DSDataSourceBase : public ParameterDataSource, public DSPollOwner, public FLVariableValuesOwner
{
    DECLARE_CLASS(DSDataSourceBase, CSObjectWithDependencies)

public:
    /// What record numbers stand for none; also a limit that is no limit.
    static constexpr std::uint32_t noRecord = 0xFFFFFFFF;

    DSDataSourceBase();
    /// Takes a copy of `parameters` (may be null).
    DSDataSourceBase(DSRecordLayout* layout, const DSDataSourceParameters* parameters);
    DSDataSourceBase(const DSDataSourceBase&) = delete;
    DSDataSourceBase& operator=(const DSDataSourceBase&) = delete;
    ~DSDataSourceBase() override;

    virtual DSDataSourceKind getKind() const = 0;

    // Records

    virtual DBDatabaseDefinition* getDatabaseDefinition() const = 0;
    virtual std::uint32_t getSavedRecordCount() const = 0;
    /// Records known so far.
    std::uint32_t getRecordCount() const override = 0;
    virtual std::uint32_t getSelectedRecordCount() const = 0;
    /// Fills `buffer` with the first record at or after (`forward`) or at or before the number that passes selection,
    /// running as much of the first pass as that needs; at the end the buffer says end of data. `number` becomes the
    /// number read. A backward read stops at `limit`, a forward one after it (noRecord: none).
    virtual Status readRecord(std::uint32_t& number, DSRecordBuffer& buffer, DSStatusSink* sink,
                              bool evaluateGroupSelection, std::uint32_t limit, bool forward) = 0;
    /// The number in the records that this data source reads from.
    virtual std::uint32_t toParentRecordNumber(std::uint32_t number) const { return number; }
    virtual std::uint32_t getFirstRecordNumber() const { return 0; }
    /// The data source that reads this one's records: this one, or the one that a drill-down view (and each view
    /// that it shows a group of) reads through, with `number`, one of this one's record numbers, turned into that
    /// one's. Null when none reads.
    DSDataSource* findRecordReader(std::uint32_t& number);
    /// Non-zero when the document's record limit is reached.
    bool checkProcessingLimits(std::uint32_t /*count*/, bool /*atEnd*/, bool /*subreport*/) override { return false; }
    virtual SRSavedRecords* getSavedRecords(bool create) = 0;
    virtual DSRecordBuffer* getFormulaRecordBuffer() const = 0;
    virtual FLFormulaVariableValues* getFormulaVariables() const = 0;
    /// The data source that really reads the records.
    virtual DSDataSourceBase& getReadingDataSource() = 0;
    /// The data source whose records this one shows.
    virtual DSDataSourceBase& getMainDataSource() = 0;

    // The first pass

    virtual Status startBackgroundProcessing(DSStatusSink* sink, std::uint32_t stopCount, bool stopAtCount) = 0;
    /// Reads up to a thousand more records; `done` is set when halted or cancelled.
    virtual Status continueFirstPass(bool& done, const std::uint32_t* stopRequest) = 0;
    virtual bool isRegenerating() const = 0;
    bool isTwoPass() const override = 0;
    bool isComplete() const override = 0;
    virtual bool isFirstPassValid() const = 0;
    bool hasRecords(bool includeRegeneration) const override = 0;
    virtual bool areFormulasValid() const = 0;
    virtual bool areRecordsPreSorted() const = 0;
    virtual bool isStartingBackgroundProcessing() const = 0;
    virtual void invalidate(bool deletePrevious) = 0;
    virtual void setEvaluateRecordSelection(bool evaluate) = 0;
    virtual Status closeConnectionsAfterFirstPass(bool /*mainOnly*/) { return Status::ok; }
    virtual void endReading() {}

    // Changes

    /// Installs the report state and clears the cancel and stop requests.
    virtual Status onReportChanged(DSReportState& state, const DSReportChangeSet& changes, bool refresh);
    /// A document update message; true for the one that asks to stop at once.
    virtual bool onUpdate(std::uint32_t message, std::intptr_t parameter) = 0;
    virtual void setReportState(DSReportState* state);
    DSReportState* getReportState() const { return m_reportState.get(); }

    // Data of the report objects that have data of their own

    /// Has each subreport, chart, map, analysis object, cross-tab and OLAP grid of the report prepare its data for
    /// the records or groups that it is shown with. With `run` clear it only asks, and clears `allReady` at the first
    /// object that is not ready; `collector` is the caller's context, handed on to every object. Nothing at all
    /// when `active` is clear.
    virtual Status prepareSubreportData(CSObject* /*collector*/, bool& /*allReady*/, bool /*active*/, bool /*run*/)
    {
        return Status::ok;
    }

    // Saved data

    virtual Status loadSavedData(DSStatusSink* sink) = 0;
    bool hasSavedData() const override = 0;
    virtual Status flushSavedData() { return Status::ok; }
    /// Lets the data view's order of the saved records be merged to its end, as storing it needs.
    virtual Status completeSort() { return Status::ok; }
    virtual std::int32_t getSavedDataDate() const = 0;
    virtual std::int32_t getSavedDataTime() const = 0;
    virtual const std::wstring& getSavedDataDateText() const = 0;
    /// Reads record 66, the base's part of a stored data source.
    Status readBaseRecords(CSRecordStream& stream);
    Status writeBaseRecords(CSRecordStream& stream) const;
    /// Reads the base's part of an older file's data source; the manager must be set first, to find the children.
    Status serialize(CSArchive& archive) override;

    // Cancelling and polling

    /// Gives the host's message loop a turn at most every poll interval (always with `force`) and settles a cancel.
    /// True when the work must stop.
    virtual bool pollForCancel(bool force);
    /// Turns a cancel into a stop where the records read so far can serve; gives whether it is still a cancel.
    virtual bool resolveCancel(bool force);
    virtual void setCancelled(bool cancelled, bool propagate);
    virtual void setMayPrompt(bool mayPrompt) { m_poll.mayPrompt = mayPrompt; }
    virtual void setStopReading(bool stop) { m_poll.stopReading = stop; }
    bool isCancelled() const { return m_poll.cancelled; }
    bool getMayPrompt() const { return m_poll.mayPrompt; }
    bool isStopReading() const { return m_poll.stopReading; }
    bool isHalted() const { return m_poll.halted; }
    void setCancelAborts(bool aborts) { m_poll.cancelAborts = aborts; }
    /// True when no pass is under way, or the message pump is running inside one.
    bool isInterruptible() const { return m_poll.busyCount == 0 || m_poll.pumpNesting != 0; }
    const DSPollState& pollState() const { return m_poll; }

    /// Gives the old interval.
    std::uint32_t setPollInterval(std::uint32_t milliseconds) { return m_background.setInterval(milliseconds); }
    std::uint32_t getPollInterval() const { return m_background.getInterval(); }
    bool isStatusDue() const { return m_background.isStatusDue(); }
    void noteStatusReported() { m_background.noteStatusReported(); }
    /// Tests give a clock of their own; it must outlive the data source.
    void setPollClock(const DSPollClock& clock) { m_background.setClock(clock); }

    void setStatusSink(DSStatusSink* sink);
    DSStatusSink* getStatusSink() const { return m_statusSink.get(); }

    // Owners, parameters, paths

    RDReportDocument* getReportDocument() const { return m_reportDocument; }
    DSRecordLayout* getRecordLayout() const { return m_recordLayout.get(); }
    void setRecordLayout(DSRecordLayout* layout);
    /// A data source made without parameters has an empty set.
    const DSDataSourceParameters& getParameters() const override { return *m_parameters; }
    Status setParameters(const DSDataSourceParameters& parameters) override;
    bool hasDrillDownParameters() const;
    bool isMainDataSource();
    bool isDrillDownChild();
    /// The group level of the data source: the depth of its path, or of its drill-down group.
    virtual std::uint16_t getLevel() const;
    /// The drill-down parameters of the group that the path names; none without such a group.
    Status getDrillDownParameters(const GroupPath& path, std::unique_ptr<DSDrillDownParameters>& parameters);
    GroupPath subtractPathOffsets(const GroupPath& path) const;
    GroupPath addPathOffsets(const GroupPath& path) const;
    /// "/Country[France]/ChildIndex[2]": each level of the path named by its group and value.
    Status getGroupPathText(std::wstring& text, const GroupPath& path);
    virtual Status getGroupNode(const GroupPath& path, GroupAccessorPtr& node) = 0;
    virtual Status getGroupNodeAt(std::uint16_t level, std::uint32_t record, GroupAccessorPtr& node) = 0;
    /// The number of the last record of the group at `level` that holds `record`.
    virtual std::uint32_t getGroupLastRecord(std::uint32_t record, std::uint16_t level) = 0;
    /// A group-level field's value at a record: summaries, group names.
    virtual Status getGroupValue(std::uint32_t record, RDFieldDefinition& field, FieldValueRef& value) = 0;

    // Through the report state

    /// Evaluates the formulas computed while printing that the section shows, in their order, at the window's
    /// current record, which keeps their values. 14596 without a report state.
    Status evaluatePrintTimeOrder(const RDSection& section, DSRecordWindow& window) const;
    /// Where the field's value lies in the saved records. 14596 without a report state.
    Status getFieldSlot(const RDFieldDefinition& field, FieldSlotPlace& place) const;
    /// Compiles the formula so that the parameter values that this data source reads with are built into its code.
    virtual Status compileWithParameters(RDFormulaFieldDefinitionBase& formula);

    // Use counts

    void addRef() override { ++m_useCount; }
    /// At no use and no keep, the document's data source manager deletes the data source.
    void release() override;
    bool isAboutToGo() const override { return m_useCount <= 1 && m_keepCount == 0; }
    std::uint32_t getUseCount() const { return m_useCount; }
    void setKeepCount(std::uint32_t count) { m_keepCount = count; }
    std::uint32_t getKeepCount() const { return m_keepCount; }
    /// The manager that deletes the data source at its last release; without one its owner does.
    void setManager(DSDataSourceOwner* manager) { m_manager = manager; }
    DSDataSourceOwner* getManager() const { return m_manager; }

    // Children: the data sources of subreports

    /// The data source of `subreport`, an object of this data source's report, for the record of `window`: made when
    /// missing, with the values that the subreport's document has, those of its links taken from that record, and
    /// its records read. It stays a child of this data source. Without `make`, only one that has read its records
    /// already is given, and none otherwise.
    Status openSubreportDataSource(const RDReportObject& subreport, DSRecordWindow& window,
                                   DSDataSourceBase*& dataSource, bool make = true);
    /// A subreport's data source keeps its shared variables in the table of the data source that opened it last, so
    /// that what one assigns the other reads.
    FLFormulaVariableValues* getEnclosingValues() const override
    {
        return m_enclosing ? m_enclosing->getFormulaVariables() : nullptr;
    }

    void addChild(DSDataSourceBase& child);
    void renewChildPass();
    void markChildrenCurrent();
    enum class ReleaseMode { all, stale };
    void releaseChildren(ReleaseMode mode, const RDReportDocument* document = nullptr);
    std::span<DSDataSourceBase* const> children() const { return m_children; }

    /// The data source whose records this one uses. It must outlive this one: its deletion deletes this one too.
    void setSharedDataSource(DSDataSourceBase* shared);
    DSDataSourceBase* getSharedDataSource() const { return m_sharedDataSource; }
    void setSecondaryDataSource(DSDataSourceBase* secondary);

    // Alerts that fired while reading

    /// Counts one more firing of the alert, and keeps where it fired and its message.
    void addTriggeredAlert(RDReportAlert& alert, DSAlertFiring firing);
    bool isAlertTriggered(const RDReportAlert& alert, bool recurse) const;
    std::uint32_t getAlertCount(const RDReportAlert& alert, bool recurse) const;
    /// The firing at a position from 0 among those that getAlertCount counts, in the order of the records: this data
    /// source's own when it lists the alert, else (with recurse) its children's one after the other. Null past the
    /// count, and for a count read back from saved data, which keeps no firings.
    const DSAlertFiring* findAlertFiring(const RDReportAlert& alert, std::uint32_t position, bool recurse) const;
    void clearTriggeredAlerts();

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // The Unicode form of older saved data: both flags are set once it has been converted.

    bool isUnicodeConverted() const { return m_unicodeConverted; }
    bool isUnicodeConverted2() const { return m_unicodeConverted2; }
    void setUnicodeConverted(bool first, bool second);
    bool getPlaceholderMode() const { return m_placeholderMode; }
    void setPlaceholderMode(bool on) { m_placeholderMode = on; }

    /// The question "Use Data Read So Far"; true for Yes. DSDataSource asks the user.
    bool confirmUsePartialData() override { return false; }

protected:
    DSBackgroundPoll m_background{*this};
    DSPollState& m_poll = m_background.state();

private:
    struct TriggeredAlert
    {
        RDReportAlert* alert;
        std::uint32_t count;
        /// One for each firing counted while reading; none for a count read back from saved data.
        std::vector<DSAlertFiring> firings;
    };

    RDReportDocument* m_reportDocument = nullptr;
    DSDataSourceOwner* m_manager = nullptr;
    std::unique_ptr<DSDataSourceParameters> m_parameters;
    RefPtr<DSRecordLayout> m_recordLayout;
    RefPtr<DSReportState> m_reportState;
    std::uint32_t m_useCount = 0;
    std::uint32_t m_keepCount = 0;
    std::vector<DSDataSourceBase*> m_children;
    /// The parent whose variable table keeps the shared variables; null for a main report's data source.
    DSDataSourceBase* m_enclosing = nullptr;
    RefPtr<DSStatusSink> m_statusSink;
    std::uint16_t m_passNumber = 0;
    std::uint16_t m_attachedPass = 0;
    DSDataSourceBase* m_sharedDataSource = nullptr;
    DSDataSourceBase* m_secondaryDataSource = nullptr;
    bool m_placeholderMode = false;
    bool m_unicodeConverted = true;
    bool m_unicodeConverted2 = true;
    std::vector<TriggeredAlert> m_triggeredAlerts;
};

/// The data source that reads the window's records: the window's own, or the one that a drill-down view reads through
/// (DSDataSourceBase::findRecordReader). Null without a window, a data source or a reader.
DSDataSource* findRecordReader(const DSRecordWindow* window);

} // namespace zentyr
