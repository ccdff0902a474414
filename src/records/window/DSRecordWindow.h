// DSRecordWindow is the look-ahead window through which everything that walks records sees them: page formatting,
// export, totals and grids, group selection and formula evaluation. It holds three record buffers of one data source,
// the previous, the current and the next record, so that formulas can read a field's previous and next values and the
// formatter knows whether the current record is the first or last of the data or of a group. It moves forward one
// record at a time, or jumps to a DSRecordPosition, reading through the data source's `readRecord`, and keeps the
// record-number and group-number fields current as it goes.
//
// While a data source reads or a report is formatted, a window is the report's formula context: formulas read their
// fields from it.
//
// Windows count their references (`addRef`, `release`) and are held by their readers. The data source's own window is
// never moved; it only points at the record being read.
//
//     RefPtr<DSRecordWindow> window(new DSRecordWindow(&dataSource));
//     DSRecordPosition start;
//     RETURN_IF_ERROR(window->moveToRecord(start, sink, false, 0, false));
//     while (!window->isEndOfData())
//         RETURN_IF_ERROR(window->moveNext(sink, false, 0));
#pragma once

#include "fields/FieldPlaceHint.h"
#include "model/FormulaContext.h"
#include "records/buffers/RecordBufferMark.h"
#include "records/window/DSFontFamilyTable.h"
#include "records/window/DSRecordPosition.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <array>
#include <optional>
#include <string>
#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class DSDataSourceBase;
class RDFieldDefinition;
class DSGroupInfo;
class DSRecordBuffer;
enum class BlocksReading : std::uint8_t;
class DSRecordSnapshot;
class DSRunningTotalContext;
class DSStatusSink;
class RDSubreportPromptingVarLinkObject;
class DSPromptingVarValue;

class DSRecordWindow final : public CSObject, public FormulaContext
{
    DECLARE_CLASS(DSRecordWindow, CSObject)

public:
    /// An empty window over `dataSource` (which may be null).
    explicit DSRecordWindow(DSDataSourceBase* dataSource);
    /// A window over given buffers, which are taken with a reference.
    DSRecordWindow(DSRecordBuffer* current, DSDataSourceBase* dataSource, DSRecordBuffer* previous = nullptr,
                   DSRecordBuffer* next = nullptr);
    DSRecordWindow(const DSRecordWindow&) = delete;
    DSRecordWindow& operator=(const DSRecordWindow&) = delete;
    ~DSRecordWindow() override;

    void addRef() const override { ++m_referenceCount; }
    /// The last release destroys the window.
    void release() const override;

    DSDataSourceBase* getDataSource() const { return m_dataSource; }
    void setDataSource(DSDataSourceBase* dataSource) { m_dataSource = dataSource; }

    // Buffers

    DSRecordBuffer* previous() const { return m_previous.get(); }
    DSRecordBuffer* current() const { return m_current.get(); }
    DSRecordBuffer* next() const { return m_next.get(); }
    void setPrevious(DSRecordBuffer* buffer);
    void setCurrent(DSRecordBuffer* buffer);
    void setNext(DSRecordBuffer* buffer);

    // Moving

    /// Fills previous, current and next for `position`. With `skipGroups`, a current record that starts a group skipped
    /// at `skipLevel` or deeper is followed by the group's last record. Unless `keepVariables`, the data source runs
    /// the formula variables' initialisation again with this window.
    Status moveToRecord(const DSRecordPosition& position, DSStatusSink* sink, bool skipGroups, std::uint16_t skipLevel,
                        bool keepVariables);
    /// One record on: the current one becomes the previous and a new next is read.
    Status moveNext(DSStatusSink* sink, bool skipGroups, std::uint16_t skipLevel);
    /// As moveNext, after evaluating the per-record formulas that are pending, and reusing the old previous buffer.
    Status moveNextReusing(DSStatusSink* sink, bool skipGroups, std::uint16_t skipLevel);
    /// Records absent from the window leave their block of `position` as it was.
    void getPosition(DSRecordPosition& position) const;

    // The current record

    std::uint32_t getCurrentRecordNumber() const;
    const DSGroupInfo* getCurrentGroupInfo() const;
    /// -1 without a current record.
    std::int32_t getCurrentRecordLevel() const;
    /// True without a current record.
    bool isEndOfData() const;
    bool isGroupSkip() const;
    bool isGroupEnd() const;
    std::uint16_t getGroupSkipLevel() const;
    std::uint16_t getGroupEndLevel() const;
    bool isFirstRecord() const { return !m_previous; }
    bool isLastRecord() const;
    std::uint32_t getGroupLastRecord(std::uint32_t record, std::uint16_t level) const;
    std::uint16_t getWindowWord() const { return m_words[0]; }
    std::uint16_t getLinkLevel() const;

    // Values

    enum class Which : std::uint8_t { current, previous, next };
    /// A field's value in one of the records: from the record for what the data source reads, from the running totals
    /// and totals for summaries, from the formula record for constant special fields. Null when there is none.
    /// `hint`, when given, is the caller's own for the field: the record keeps in it where the value lies.
    Status getFieldValue(RDFieldDefinition& field, FieldValueRef& value, Which which, FieldPlaceHint* hint = nullptr);
    Status getCurrentValue(RDFieldDefinition& field, FieldValueRef& value)
    {
        return getFieldValue(field, value, Which::current);
    }
    /// Whether getCurrentValue would only read the value out of the current record's blocks, which changes nothing
    /// and cannot fail (DSRecordBuffer::readsBlocksAlone).
    bool readsCurrentBlocksAlone(RDFieldDefinition& field) const { return readsCurrentBlocksAlone(field, nullptr); }
    /// The same with what the current record's buffer said of the field before (blocksReadingOf), for a record read
    /// through the same source; null to ask it now.
    bool readsCurrentBlocksAlone(RDFieldDefinition& field, const BlocksReading* known) const;
    /// The current record's value of the field where it lies in the record's blocks, good until the window moves
    /// on (DSRecordBuffer::readValueInPlace); false where getCurrentValue must answer.
    bool readCurrentValueInPlace(RDFieldDefinition& field, FieldPlaceHint& hint, const void*& bytes) const;
    Status getPreviousValue(RDFieldDefinition& field, FieldValueRef& value)
    {
        return getFieldValue(field, value, Which::previous);
    }
    Status getNextValue(RDFieldDefinition& field, FieldValueRef& value)
    {
        return getFieldValue(field, value, Which::next);
    }

    // Special fields

    Status setPageNumber(std::uint32_t page);
    /// Whether the report uses a field that shows the page's numbers (the page number, the page count, "Page N of
    /// M"): where it uses none, the page number that setPageNumber is given goes nowhere, and asking for it is work
    /// for nothing.
    [[gnu::always_inline]] bool usesPageValues()
    {
        if (!m_specialFieldsFound)
            findSpecialFields();
        return m_usesPageValues;
    }
    /// Each costs no call where the report does not use the field.
    [[gnu::always_inline]] Status setGroupNumberField(std::uint32_t number)
    {
        return specialField(groupNumberSlot) ? storeGroupNumber(number) : Status::ok;
    }
    /// With `buffer` null, the current record's.
    [[gnu::always_inline]] Status setRecordNumberField(std::uint32_t number, DSRecordBuffer* buffer = nullptr)
    {
        return specialField(recordNumberSlot) ? storeRecordNumber(number, buffer) : Status::ok;
    }
    /// The page total of "Page N of M" while it is not known.
    static constexpr std::uint32_t unknownPageTotal = 0xFFFFFFFF;
    /// `total` unknownPageTotal when no total is known: then only "Page N".
    Status setPageNofM(std::uint32_t page, std::uint32_t total);
    std::uint32_t getRecordCounter() const { return m_recordCounter; }
    std::uint32_t getGroupCounter() const { return m_groupCounter; }

    // Services for the formatter

    void setSharedContext(DSRunningTotalContext* context);
    DSRunningTotalContext* getSharedContext() const { return m_sharedContext.get(); }
    Status snapshotCurrentRecord(RefPtr<DSRecordSnapshot>& snapshot) const;
    Status restoreCurrentRecord(const DSRecordSnapshot& snapshot);
    /// Built on first use from the report's printer.
    DSFontFamilyTable* getFontTable();
    const DSFontFamilyTable::Entry* findFont(std::wstring_view faceName);

    /// The values that a subreport's parameters take from the current record, one for each complete link: the
    /// main field's value, or the values of a main field that is a parameter itself. None without links.
    Status fillSubreportParameterValues(const RDSubreportPromptingVarLinkObject* links,
                                        std::vector<std::unique_ptr<DSPromptingVarValue>>& values);
    /// The shared variables that `fields` (formulas of a subreport) read or assign, as they stand now, or as `kept`
    /// holds them when it is given: a table of their own, which later assignments leave as it is. Null when there
    /// is no table to take them from.
    Status getFormulaVariableManager(const std::vector<const RDFieldDefinition*>& fields,
                                     RefPtr<FLFormulaVariableValues>& manager,
                                     const FLFormulaVariableValues* kept = nullptr);

    // FormulaContext

    FLFormulaVariableValues* getVariableManager() override;
    Status getFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldValueRef& value) override;
    Status getFieldValueAtHinted(RecordPosition position, RDFieldDefinition& field, FieldValueRef& value,
                                 FieldPlaceHint& hint) override;
    bool readFixedFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldPlaceHint& hint,
                               const void*& bytes) override;
    Status getFieldValuesAt(RecordPosition position, RDFieldDefinition& field, std::vector<FieldValueRef>& values,
                            std::vector<RangeBounds>& bounds) override;
    bool isInRepeatedGroupHeader() override { return m_words[1] != 0; }
    bool isOnFirstRecord() override { return isFirstRecord(); }
    bool isOnLastRecord() override { return isLastRecord(); }
    std::uint16_t getDrillDownGroupLevel() override;
    bool pollForCancel() override;
    /// Set by the formatter while a group header repeats on a new page.
    void setInRepeatedGroupHeader(bool repeated) { m_words[1] = repeated ? 1 : 0; }

private:
    Status readInto(RefPtr<DSRecordBuffer>& buffer, std::uint32_t number, DSStatusSink* sink,
                    bool evaluateGroupSelection);
    RefPtr<DSRecordBuffer> newBuffer() const;
    void deriveGroupEnd();
    /// Where group selection left records out between the current and the next record, the groups that the two do
    /// not share end with the one and begin with the other.
    void joinAcrossRejectedRecords();
    /// Whether the current record begins a group at or above the skip level whose details are skipped; if so, the
    /// number of the group's last record, which the window shows next.
    bool findGroupSkip(std::uint16_t skipLevel, std::uint32_t& nextNumber) const;
    /// The special field of `type` when the report uses it; found once for the window. Most reports use few of
    /// them, and the window sets them several times a record: a field not used costs no call.
    /// The special fields that a window keeps current, in the order of its table.
    enum SpecialSlot : std::size_t {
        recordNumberSlot,
        pageNumberSlot,
        groupNumberSlot,
        totalPageCountSlot,
        pageNofMSlot
    };
    [[gnu::always_inline]] RDFieldDefinition* specialField(std::size_t slot)
    {
        if (!m_specialFieldsFound)
            findSpecialFields();
        return m_specialFields[slot];
    }
    void findSpecialFields();
    Status storeGroupNumber(std::uint32_t number);
    Status storeRecordNumber(std::uint32_t number, DSRecordBuffer* buffer);
    /// Stores the value of the special field, which the report uses, into the record (the current one when null).
    Status setSpecialValue(RDFieldDefinition& field, std::size_t slot, const void* bytes, DSRecordBuffer* buffer);
    Status continueMove(DSStatusSink* sink, bool skipGroups, std::uint16_t skipLevel, RefPtr<DSRecordBuffer> next);
    /// The page's numbers hold for every record that the page shows, not only the one current when they were set.
    Status carryPageValues();
    DSRecordBuffer* buffer(Which which) const;

    mutable std::uint16_t m_referenceCount = 0;
    RefPtr<DSRecordBuffer> m_previous;
    RefPtr<DSRecordBuffer> m_current;
    RefPtr<DSRecordBuffer> m_next;
    std::uint32_t m_recordCounter = 0;
    std::uint32_t m_groupCounter = 0;
    DSDataSourceBase* m_dataSource;
    RefPtr<DSRunningTotalContext> m_sharedContext;
    std::array<std::uint16_t, 4> m_words{0, 0, 1, 0};
    RefPtr<DSFontFamilyTable> m_fontTable;
    /// The record-number, page-number, group-number, total-page-count and page-N-of-M fields; found on first use.
    std::array<RDFieldDefinition*, 5> m_specialFields{};
    /// Where each of them lies in the records, kept from one record to the next: they are set several times a record.
    std::array<FieldPlaceHint, 5> m_specialHints{};
    bool m_specialFieldsFound = false;
    /// One of the page-number, total-page-count and page-N-of-M fields is used.
    bool m_usesPageValues = false;
    /// The page numbers last set, which each record that becomes current takes.
    std::optional<std::uint32_t> m_pageShown;
    std::optional<std::uint32_t> m_pageTotal;
    std::wstring m_pageNofMText;
    /// The current record's computed values just after the page numbers above were last stored into it, while they
    /// stand: they are set again for the record and for each of its sections, and a record whose computed values
    /// have not changed since holds them already.
    std::optional<RecordBufferMark> m_pageValuesStoredAt;
    /// Where the page numbers above were stored into a record buffer, that buffer's bytes mark just after: a buffer
    /// that the window reads the next record into forgets them, but keeps their bytes, which it takes back while its
    /// mark stands instead of storing them again (DSRecordBuffer::restoreForgottenSlots). One for each buffer that
    /// takes turns in the window; forgotten when the page's numbers change.
    struct PageValuesHeld
    {
        RecordBufferMark bytes;
        /// The layout of the slots, which a layout changed since may give to other fields.
        std::uint32_t layoutsEpoch = 0;
        const void* source = nullptr;
        std::array<std::uint32_t, 2> slots{};
        std::uint8_t slotCount = 0;
    };
    std::array<std::optional<PageValuesHeld>, 3> m_pageValuesHeld{};
    std::size_t m_nextPageValuesHeld = 0;
    /// Takes the page numbers back into `record` from where they were last stored into it; false where they must be
    /// stored.
    bool restorePageValues(DSRecordBuffer& record);
    /// Notes where the page numbers were just stored into `record`, for restorePageValues.
    void notePageValuesHeld(DSRecordBuffer& record);
    void forgetPageValuesHeld();
    /// A record number stored into the next record, and that record's computed values just after, while they stand.
    struct NumberStored
    {
        std::uint32_t number = 0;
        std::optional<RecordBufferMark> at;
    };
    /// The last two: a move gives the new next record its number before the record that becomes current is given the
    /// same number again, which it holds already.
    std::array<NumberStored, 2> m_numbersStored{};
};

} // namespace zentyr
