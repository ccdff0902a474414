// One record of the record window: its stored values (DSRecordValues), its place in the report's order, where groups
// begin and end with it, and the values computed for it (print-time formulas, summaries, group names, special fields).
//
// The computed values of each group level lie in one run of slots (DSRecordSlotCounts::levels). When the window moves
// on, the next buffer takes the previous one's computed values over and drops those of the groups that begin anew.
#pragma once

#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSRecordSlotCounts.h"
#include "records/buffers/DSRecordValues.h"
#include "totals/totallers/TotallerRecord.h"

#include <span>
#include <string>

namespace zentyr {

class RDGroupOptions;

/// What the record window keeps of a buffer's computed values while it looks elsewhere.
struct DSComputedValuesSnapshot
{
    std::vector<ValueState> states;
    std::vector<std::uint8_t> block;
    std::vector<FieldValueRef> longValues;
};

/// What of DSRecordBuffer::readsBlocksAlone holds for every record of a run that reads through the same source.
enum class BlocksReading : std::uint8_t {
    /// Never from the blocks alone: a summary, a value worked out or fetched through another record.
    runsSomething,
    /// Not a field of the run: its value is null at once.
    noValue,
    /// A stored value that has more to do (a long value, a null turned into its default) unless at the end.
    storedWithMore,
    /// A short stored value: from the blocks alone at the end or once its parts are loaded.
    storedPlain,
};

class DSRecordBuffer : public DSRecordValues, public TotallerRecord
{
    DECLARE_CLASS(DSRecordBuffer, DSRecordValues)

public:
    static constexpr std::uint32_t noRecord = 0xFFFFFFFF;
    static constexpr std::uint16_t noSubtotalLevel = 0xFFFF;

    /// Made with `new` and held through addRef and release.
    explicit DSRecordBuffer(RecordBufferSource* source = nullptr);

    Status getFieldValue(RDFieldDefinition& field, FieldValueRef& value, bool wantCopy = false,
                         const RDFieldFormat* format = nullptr, bool preferStored = false,
                         const DSFieldSlot* slot = nullptr, DSRecordWindow* window = nullptr) override;
    /// For the summaries: a summary field's value is the one that came with the record.
    Status getValueBytes(RDFieldDefinition& field, const void*& bytes) override;
    /// The same, with the field's slot kept in `hint` from one record to the next while the source's layout stands.
    Status getValueBytesHinted(RDFieldDefinition& field, const void*& bytes, FieldPlaceHint& hint) override;
    bool storedBytesAsTheyLie(RDFieldDefinition& field, FieldPlaceHint& hint,
                              std::span<const std::byte>& bytes) const override;
    bool holdsStoredBytes(RDFieldDefinition& field, FieldPlaceHint& hint,
                          std::span<const std::byte> bytes) const override;
    /// The field's slot, kept in `hint` from one record to the next while the source's layout stands; null when the
    /// run has none for the field.
    const DSFieldSlot* hintedSlot(RDFieldDefinition& field, FieldPlaceHint& hint) const
    {
        if (placeStands(field, hint))
            return static_cast<const DSFieldSlot*>(hint.place);
        return findHintedSlot(field, hint);
    }
    /// readFixedValue, and with `texts` readValueInPlace, as the record window reads the values of its records for
    /// the walk and the formulas: no virtual call, and for a place that the hint holds already, no call at all. A
    /// buffer that answers through another record reads nothing here, as its own readFixedValue says.
    bool readHere(RDFieldDefinition& field, FieldPlaceHint& hint, const void*& bytes, bool texts) const
    {
        // Nearly every read: a value of a fixed size whose place the hint holds, read with no call.
        if (hint.fixedSize != 0 && m_readsOwnBlocks && placeStandsAsLast(field, hint))
            return readFixedInPlace(hint, bytes);
        return readHereAfresh(field, hint, bytes, texts);
    }
    /// For a reader of several of the record's values at once, between two of the buffer's changes: whether readHere's
    /// inline road stands for the whole record (the buffer reads its own blocks, they are loaded, the record is not
    /// at the end, and the layout that the buffer last found stands). While it does, readStandingFixed reads each
    /// value of a fixed size with the checks of that value alone.
    bool standsForFixedReads() const
    {
        return m_readsOwnBlocks && storedBlocksReady() && m_layoutEpoch == slotLayoutsEpoch() &&
               m_layoutSource == getDataSource();
    }
    /// The layout of the source's slots that standsForFixedReads found standing: a hint of that layout places the
    /// record's values while it stands.
    std::uint32_t standingLayout() const { return m_sourceLayout; }
    /// readHere's answer of a value of a fixed size where standsForFixedReads holds and the hint holds its place;
    /// false where readHere must be asked.
    bool readStandingFixed(const RDFieldDefinition& field, const FieldPlaceHint& hint, const void*& bytes) const
    {
        const auto* slot = static_cast<const DSFieldSlot*>(hint.place);
        if (hint.fixedSize == 0 || !slot || hint.layout == 0 || hint.layout != m_sourceLayout || slot->field != &field)
            return false;
        return presentFixedBytes(hint, bytes);
    }
    /// The bytes of a value of a fixed size that the record holds, present, in a stored block where `hint` places it,
    /// for a reader that copies them out at once: they lie where the block packs them, on no boundary, and are good
    /// until the record is read again. False for any other value (a null, a text, a summary, a value worked out or
    /// fetched, a part not loaded, a record at the end), which getFieldValue answers as ever; it answers the same
    /// bytes for the values that this answers.
    virtual bool readFixedValue(RDFieldDefinition& field, FieldPlaceHint& hint, const void*& bytes) const;
    /// The same for a reader that keeps the bytes until the record moves on: a value of a fixed size as
    /// readFixedValue answers it, or a text that the record holds in its stored block, present, whole and on its
    /// boundary, at the same place as getFieldValue's value points (nothing is copied, so the two are the same bytes).
    /// False where getFieldValue must answer (a text off its boundary, beside the record or empty where it could be
    /// beside it, a null, ...).
    virtual bool readValueInPlace(RDFieldDefinition& field, FieldPlaceHint& hint, const void*& bytes) const;
    /// Whether getFieldValue would only read the field's value out of the record's blocks as they are: a stored
    /// value of a short type, with nothing to load, no long text to fetch and no null to turn into its default. Such
    /// a reading changes nothing and cannot fail, so a reader that only wants its side effects may leave it out.
    bool readsBlocksAlone(RDFieldDefinition& field) const { return readsBlocksAlone(blocksReadingOf(field)); }
    /// The part of readsBlocksAlone that holds for every record of the run read through the same source: a reader
    /// that asks about the same fields at every record works it out once and passes it to readsBlocksAlone below.
    virtual BlocksReading blocksReadingOf(RDFieldDefinition& field) const;
    virtual bool readsBlocksAlone(BlocksReading reading) const;

    void setPartsLoaded(bool loaded) override;
    /// Also lets go of the computed values and gives the stored blocks back.
    void clear() override;
    /// As clear, but keeps the stored blocks and the value objects that no one else holds, for the next record that
    /// the data source reads into this buffer.
    void clearForNextRecord();
    /// As clear, but keeps the room of the stored blocks and the value objects that no one else holds, for a walk
    /// that reads the next record into this buffer.
    void clearKeepingRoom();

    // Place

    std::uint32_t getRecordNumber() const { return m_recordNumber; }
    void setRecordNumber(std::uint32_t number) { m_recordNumber = number; }
    std::uint32_t getSavedRecordIndex() const { return m_savedRecordIndex; }
    void setSavedRecordIndex(std::uint32_t index) { m_savedRecordIndex = index; }
    std::uint32_t getBatchReference() const { return m_batchReference; }
    void setBatchReference(std::uint32_t reference) { m_batchReference = reference; }
    /// There is no record: past the last one, or reading stopped.
    bool isAtEnd() const { return m_isAtEnd; }
    void setAtEnd(bool atEnd) { m_isAtEnd = atEnd; }
    bool isLookAhead() const { return m_isLookAhead; }
    void setLookAhead(bool lookAhead) { m_isLookAhead = lookAhead; }
    std::uint16_t getSubtotalLevel() const { return m_subtotalLevel; }
    void setSubtotalLevel(std::uint16_t level) { m_subtotalLevel = level; }
    /// The 32-bit value that ends the block of stored values; 0 without one.
    std::uint32_t getStoredTrailer() const;

    // Groups. Level 0 is the report; inner groups have higher levels.

    bool doGroupsBegin() const { return m_groupsBegin; }
    bool doGroupsEnd() const { return m_groupsEnd; }
    void setGroupsBegin(bool begin) { m_groupsBegin = begin; }
    void setGroupsEnd(bool end) { m_groupsEnd = end; }
    std::uint16_t getGroupBeginLevel() const { return m_beginLevel; }
    std::uint16_t getGroupEndLevel() const { return m_endLevel; }
    /// Drops the group values from that level on when groups begin with this record.
    void setGroupBeginLevel(std::uint16_t level);
    /// The same for groups that end, on the look-ahead record.
    void setGroupEndLevel(std::uint16_t level);
    /// The computed values of that level and every inner one are computed again when next asked for.
    void invalidateGroupValues(std::uint16_t level);
    /// Takes over the previous record's computed values: from the carried formulas on with `carry`, else from the
    /// formulas on. Then drops the values of the groups that begin (or, on the look-ahead record, end) here.
    Status copyComputedValues(const DSRecordBuffer& previous, bool carry);
    /// The values computed for each record (those before the carried formulas) are computed again.
    void clearRecordLevelStates();

    // Computed values

    /// Null bytes make the value null. A text longer than longValueLimit is kept outside the block.
    Status setComputedValue(RDFieldDefinition& field, const void* bytes) override;
    Status setComputedValue(RDFieldDefinition& field, const void* bytes, const DSFieldSlot* slot);
    /// The sequence number of an original-order group, into the formula block.
    Status setOriginalOrderNumber(std::uint16_t offset, std::uint16_t slot, std::uint32_t number) override;
    /// What a totaller tells of the record's groups.
    void setGroupInfo(const RecordGroupInfo& info);
    /// A record of the Others group of a first or last N numbers its group, once it is read, as the group of other
    /// records, so that its group's name is the name for them.
    void markOthersRecord(const RecordGroupInfo& info);
    void saveComputedValues(DSComputedValuesSnapshot& snapshot) const;
    void restoreComputedValues(const DSComputedValuesSnapshot& snapshot);
    Status allocateComputedValues();
    void releaseComputedValues();
    /// As releaseComputedValues for the next record, with the arrays and the value objects of the block kept.
    void forgetComputedValues();
    /// Moves at every change of a computed value: stored, made null, forgotten for the next record, released, taken
    /// over from another record, put back from a snapshot, or its state set back.
    RecordBufferMark getComputedValuesMark() const { return {getSerial(), m_computedChanges}; }
    /// As getComputedValuesMark, but it stays where the values are only forgotten for the next record read into the
    /// buffer: a forgotten slot keeps its bytes in the block, and while this mark stands they are the bytes last
    /// stored there.
    RecordBufferMark getComputedBytesMark() const { return {getSerial(), m_computedByteChanges}; }
    /// Takes the values of `slots` that were forgotten back as they were stored, when the bytes mark is still
    /// `stored`: the record window's page numbers, which are the same for the records of a page. The slots must hold
    /// values of a fixed size. False, with nothing done, when the mark has moved.
    bool restoreForgottenSlots(const RecordBufferMark& stored, std::span<const std::uint32_t> slots);

    /// The name of the record's group that the group name field shows; empty for none.
    Status getGroupNameText(RDFieldDefinition& field, const RDGroupOptions& options, std::wstring& text,
                            const RDFieldFormat* format = nullptr);

    /// Loads the stored formula values if they are not there yet.
    Status ensureFormulaPartLoaded();

protected:
    /// The buffer's values come through another record and its own blocks are not read (DSLinkedRecordBuffer).
    struct ReadsThroughOthers
    {};
    DSRecordBuffer(RecordBufferSource* source, ReadsThroughOthers);
    ~DSRecordBuffer() override;

    Status ensurePartLoaded(const RDFieldDefinition& field) override;
    Status loadLongValue(DSLongValueHolder& holder) override;

private:
    /// The layout of the source's slots, asked of the source again only when some layout or some source's report
    /// state may have changed since it last answered (slotLayoutsEpoch), or the buffer has another source: it is
    /// asked at every hinted read, several times a record.
    std::uint32_t sourceLayout() const
    {
        if (m_layoutEpoch != slotLayoutsEpoch() || m_layoutSource != getDataSource())
            rememberSourceLayout();
        return m_sourceLayout;
    }
    void rememberSourceLayout() const;
    /// Whether the hint holds the field's slot in the layout that stands, as findHintedSlot filled it.
    bool placeStands(const RDFieldDefinition& field, const FieldPlaceHint& hint) const
    {
        const auto* slot = static_cast<const DSFieldSlot*>(hint.place);
        return slot && hint.layout != 0 && hint.layout == sourceLayout() && slot->field == &field;
    }
    /// placeStands where the buffer's last answer of the layout still stands, as it does between two changes of
    /// any layout; false where it must ask again.
    bool placeStandsAsLast(const RDFieldDefinition& field, const FieldPlaceHint& hint) const
    {
        const auto* slot = static_cast<const DSFieldSlot*>(hint.place);
        return slot && hint.layout != 0 && hint.layout == m_sourceLayout && m_layoutEpoch == slotLayoutsEpoch() &&
               m_layoutSource == getDataSource() && slot->field == &field;
    }
    /// readHere for the reads that its inline road leaves: a text, a hint to fill again, a buffer that reads through
    /// others.
    bool readHereAfresh(RDFieldDefinition& field, FieldPlaceHint& hint, const void*& bytes, bool texts) const;
    /// hintedSlot when the hint does not hold the slot of the layout that stands: finds it and fills the hint.
    const DSFieldSlot* findHintedSlot(RDFieldDefinition& field, FieldPlaceHint& hint) const;
    /// Whether the stored blocks hold the record's values as they are read: what getStoredBytes does first is
    /// nothing, since a record at the end has no stored values and a part not loaded is loaded.
    bool storedBlocksReady() const { return !m_isAtEnd && isDatabasePartLoaded() && isFormulaPartLoaded(); }
    /// readFixedValue with the hint up to date.
    bool readFixedInPlace(const FieldPlaceHint& hint, const void*& bytes) const
    {
        if (hint.fixedSize == 0 || !storedBlocksReady())
            return false;
        // A null may become its type's default, which the whole lookup writes into the block.
        return presentFixedBytes(hint, bytes);
    }
    /// The bytes of a present value of a fixed size where `hint` places it in its stored block; false where the
    /// block does not hold them or the value is null.
    bool presentFixedBytes(const FieldPlaceHint& hint, const void*& bytes) const
    {
        const std::span<const std::uint8_t> block =
            getStoredBlock(hint.inFormulaBlock ? StoredBlock::formulas : StoredBlock::values);
        if (hint.offset >= block.size() || hint.fixedSize > block.size() - hint.offset ||
            !isPresent(block, hint.presenceBit))
            return false;
        bytes = block.data() + hint.offset;
        return true;
    }
    /// readValueInPlace of a stored text, with the hint up to date.
    bool readStoredTextInPlace(const FieldPlaceHint& hint, const void*& bytes) const;
    /// Forgets the record's number, place among the saved records and group marks.
    void clearPosition();
    /// getValueBytes of a field that is not a summary, with its slot found (null for a field without one).
    Status getNonSummaryBytes(RDFieldDefinition& field, const DSFieldSlot* slot, const void*& bytes);
    /// getValueBytes through the value object, for the values that are not answered from the stored blocks.
    Status getBytesThroughValue(RDFieldDefinition& field, const void*& bytes);
    Status getComputedValue(RDFieldDefinition& field, const DSFieldSlot& slot, FieldValueRef& value, bool wantCopy,
                            const RDFieldFormat* format, DSRecordWindow* window);
    Status computeValue(RDFieldDefinition& field, const DSFieldSlot& slot, const RDFieldFormat* format,
                        DSRecordWindow* window);
    Status computeGroupName(RDFieldDefinition& field, const DSFieldSlot& slot, const RDFieldFormat* format);
    void storeComputedBytes(RDFieldDefinition& field, const DSFieldSlot& slot, const void* bytes, bool isConstant);
    std::uint32_t computedOffsetOf(const RDFieldDefinition& field, const DSFieldSlot& slot) const;
    std::uint32_t computedSizeOf(const RDFieldDefinition& field, const void* bytes) const;
    void dropComputedLongValue(const RDFieldDefinition& field, bool isConstant);
    void invalidateFromSlot(std::uint32_t firstSlot);
    void noteComputedChange()
    {
        ++m_computedChanges;
        ++m_computedByteChanges;
    }

    std::uint32_t m_recordNumber = noRecord;
    std::uint32_t m_savedRecordIndex = noRecord;
    std::uint32_t m_batchReference = noRecord;
    bool m_isAtEnd = false;
    bool m_groupsEnd = false;
    bool m_groupsBegin = false;
    std::uint16_t m_beginLevel = 0;
    std::uint16_t m_endLevel = 0;
    std::vector<FieldValueRef> m_computedValues;
    std::vector<ValueState> m_computedStates;
    std::uint32_t m_declaredComputedLength = 0;
    std::uint16_t m_subtotalLevel = noSubtotalLevel;
    std::vector<std::uint8_t> m_computedBlock;
    bool m_isLookAhead = false;
    std::vector<FieldValueRef> m_computedLongValues;
    std::vector<FieldValueRef> m_constantLongValues;
    std::uint64_t m_computedChanges = 0;
    /// Moves with m_computedChanges, except when the values are only forgotten (forgetComputedValues).
    std::uint64_t m_computedByteChanges = 0;
    /// Whether a computed value object has been handed out since forgetComputedValues last looked at them all.
    bool m_computedValuesLent = false;
    bool m_readsOwnBlocks = true;
    mutable const RecordBufferSource* m_layoutSource = nullptr;
    mutable std::uint32_t m_layoutEpoch = 0;
    mutable std::uint32_t m_sourceLayout = 0;
    /// The copies on their type's boundary of the fixed-size values that hinted reads find off it, by stored slot.
    std::vector<std::uint64_t> m_hintedValueWords;
    std::vector<std::uint64_t> m_hintedFormulaWords;
};

} // namespace zentyr
