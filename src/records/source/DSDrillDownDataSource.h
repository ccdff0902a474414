// DSDrillDownDataSource shows the records of one group of another data source, for a drill-down view of the preview.
// It reads nothing of its own: its shared data source (a DSDataSource) reads, and this one sees only the contiguous
// range of the group's records, numbered from 0 at the group's first. Nearly everything else is passed on unchanged.
//
// The buffers that it reads stay with it: their record numbers are the view's, and the values that are computed at a
// record, such as a group's totals, are those of the record that the shared data source read.
//
// The data source manager makes one when a view asks for a group that the reading levels do not cover, and calls
// `refreshGroupRange` at once. When the shared data source is deleted, this one deletes itself.
#pragma once

#include "records/buffers/RecordBufferSource.h"
#include "records/source/DSDataSourceBase.h"

#include <vector>

namespace zentyr {

class DSDrillDownDataSource final : public DSDataSourceBase, public RecordBufferSource
{
    DECLARE_CLASS(DSDrillDownDataSource, DSDataSourceBase)

public:
    /// An empty one, to be read from a stored form.
    DSDrillDownDataSource();
    DSDrillDownDataSource(DSDataSourceBase& shared, const DSDataSourceParameters& parameters);
    ~DSDrillDownDataSource() override;

    DSDataSourceKind getKind() const override { return DSDataSourceKind::drillDown; }

    /// The group's level, first record and record count; made from the group path on first use. Null when the
    /// shared data source has no such group.
    const DSDrillDownParameters* getDrillDownParameters();
    /// The group stays the one that the view was opened for: new values without drill-down parameters keep its range.
    Status setParameters(const DSDataSourceParameters& parameters) override;
    /// Takes the group's range afresh from the shared data source's totals, also into a pending view that shows it.
    Status refreshGroupRange();
    /// The same for each drill-down data source that this one reads through, from the outermost in: after the
    /// records were read again, the groups may lie elsewhere.
    Status refreshGroupRanges();
    /// Stored with the data source, and not otherwise read.
    std::vector<std::uint32_t>& valueList() { return m_valueList; }

    DBDatabaseDefinition* getDatabaseDefinition() const override;
    /// The group's record count.
    std::uint32_t getSavedRecordCount() const override;
    std::uint32_t getRecordCount() const override;
    std::uint32_t getSelectedRecordCount() const override { return getSavedRecordCount(); }
    /// Reads through the shared data source, limited to the group; the buffer is marked at the range's ends.
    Status readRecord(std::uint32_t& number, DSRecordBuffer& buffer, DSStatusSink* sink, bool evaluateGroupSelection,
                      std::uint32_t limit, bool forward) override;
    std::uint32_t toParentRecordNumber(std::uint32_t number) const override { return getFirstRecordNumber() + number; }
    /// The first record, among those of the shared data source.
    std::uint32_t getFirstRecordNumber() const override;
    /// A record's number among the records that the outermost data source read.
    std::uint32_t absoluteRecordNumber(std::uint32_t number) const;
    SRSavedRecords* getSavedRecords(bool create) override;
    DSRecordBuffer* getFormulaRecordBuffer() const override;
    FLFormulaVariableValues* getFormulaVariables() const override;
    DSDataSourceBase& getReadingDataSource() override;
    DSDataSourceBase& getMainDataSource() override { return shared(); }

    Status startBackgroundProcessing(DSStatusSink* sink, std::uint32_t stopCount, bool stopAtCount) override;
    Status continueFirstPass(bool& done, const std::uint32_t* stopRequest) override;
    bool isRegenerating() const override;
    bool isTwoPass() const override;
    bool isComplete() const override;
    bool isFirstPassValid() const override;
    bool hasRecords(bool includeRegeneration) const override;
    bool areFormulasValid() const override;
    bool areRecordsPreSorted() const override;
    bool isStartingBackgroundProcessing() const override;
    void invalidate(bool deletePrevious) override;
    void setEvaluateRecordSelection(bool evaluate) override;
    bool onUpdate(std::uint32_t message, std::intptr_t parameter) override;

    Status loadSavedData(DSStatusSink* sink) override;
    bool hasSavedData() const override;
    std::int32_t getSavedDataDate() const override;
    std::int32_t getSavedDataTime() const override;
    const std::wstring& getSavedDataDateText() const override;

    /// Also cancels the shared data source.
    void setCancelled(bool cancelled, bool propagate) override;
    void setMayPrompt(bool mayPrompt) override;
    void setStopReading(bool stop) override;

    /// With the shared data source's values, which are this one's.
    Status compileWithParameters(RDFormulaFieldDefinitionBase& formula) override
    {
        return shared().compileWithParameters(formula);
    }

    Status getGroupNode(const GroupPath& path, GroupAccessorPtr& node) override;
    Status getGroupNodeAt(std::uint16_t level, std::uint32_t record, GroupAccessorPtr& node) override;
    std::uint32_t getGroupLastRecord(std::uint32_t record, std::uint16_t level) override;
    Status getGroupValue(std::uint32_t record, RDFieldDefinition& field, FieldValueRef& value) override;

    // RecordBufferSource: that of the data source that reads, with the view's record numbers taken to its own.
    const DSFieldSlot* findFieldSlot(const RDFieldDefinition& field) const override;
    const DSRecordSlotCounts& getRecordSlotCounts() const override;
    NullConversion getNullConversion() const override;
    RDReportDefinition* getReportDefinition() const override;
    DSRecordValues* getSourceRecord() override;
    Status loadRecordParts(DSRecordBuffer& buffer, bool database, bool formulas, bool memos) override;
    Status loadLongValue(DSRecordValues& values, DSLongValueHolder& holder) override;
    void freeRecordBlock(std::vector<std::uint8_t>&& block) override;
    Status storeSummaryValue(RDSummaryFieldDefinition& summary, std::uint32_t recordNumber,
                             DSRecordBuffer& buffer) override;
    Status evaluateConstantFormula(RDFormulaFieldDefinition& formula, DSRecordBuffer& buffer, DSRecordWindow* window,
                                   FieldValueRef& value) override;

private:
    friend class DataSourceStore;

    /// Reads an older file's drill-down data source.
    Status serialize(CSArchive& archive) override;

    RecordBufferSource& readingSource() const;

    DSDataSourceBase& shared() const { return *getSharedDataSource(); }

    std::unique_ptr<DSDrillDownParameters> m_ownParameters;
    const DSDrillDownParameters* m_drillDownParameters = nullptr;
    std::vector<std::uint32_t> m_valueList;
};

} // namespace zentyr
