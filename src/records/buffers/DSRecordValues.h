// The field values of one record of a data source, as its readers see them.
//
// The record's raw bytes are two stored blocks, one for formula fields and one for every other field. Each block
// opens with a presence bitmap, and holds every value at the offset of its field's slot (DSFieldSlot), in the value's
// own form (fields/ValueType.h). A text too long for the block lies outside it and leaves a marker in its slot. The
// values are handed out as DSFieldDataValue objects that point into the blocks; memos, BLOBs and long texts are loaded
// when first asked for.
//
// The object counts its references: the record window, the totallers and the grids each hold one, and the last
// release destroys it.
#pragma once

#include "fields/values/DSFieldDataValue.h"
#include "records/buffers/DSLongValueHolder.h"
#include "records/buffers/RecordBufferMark.h"
#include "records/buffers/RecordBufferSource.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace zentyr {

class RDFieldFormat;

/// A text whose bytes with their terminator take more than this lies outside the record.
inline constexpr std::uint32_t longValueLimit = 512;

/// What a slot of a long text holds: two zero bytes and 0xFFFFFFFF. Only a field declared at least longValueLimit
/// bytes long can hold it.
inline constexpr std::uint32_t longValueMarkerSize = 6;
/// A spilled text's reference is that long, the marker first.
inline constexpr std::uint32_t spilledStringReferenceSize = 16;
bool isLongValueMarker(const void* slotBytes);
/// The bytes of the text at `offset` with its terminator, or 0 when it does not end within the block.
std::size_t textBytesIn(std::span<const std::uint8_t> block, std::size_t offset);
void writeLongValueMarker(void* slotBytes);

/// The boundary that a reader of the type's bytes needs: a text's characters and a number's size. The stored blocks
/// keep no boundaries; the record buffers' own blocks keep these.
inline std::size_t valueAlignment(ValueType type)
{
    if (isTextType(type))
        return alignof(wchar_t);
    if (type == ValueType::dateTime)
        return alignof(std::int32_t);
    const std::size_t size = fixedValueSize(type);
    return size != 0 ? size : 1;
}

/// Whether the bit is set in a presence bitmap.
inline bool isPresent(std::span<const std::uint8_t> block, std::uint32_t bit)
{
    return bit / 8 < block.size() && (block[bit / 8] & (1u << (bit % 8))) != 0;
}

/// The two stored blocks of a record.
enum class StoredBlock { values, formulas };

/// How far a stored slot has been looked at.
enum class ValueState : std::uint32_t { notLookedUp = 0, null = 1, lookedUp = 2 };

class DSRecordValues : public CSObject
{
    DECLARE_CLASS(DSRecordValues, CSObject)

public:
    DSRecordValues(const DSRecordValues&) = delete;
    DSRecordValues& operator=(const DSRecordValues&) = delete;

    void addRef() { ++m_referenceCount; }
    /// The last release destroys the object.
    void release();
    std::uint16_t getRefCount() const { return m_referenceCount; }

    RecordBufferSource* getDataSource() const { return m_source; }
    void setDataSource(RecordBufferSource* source) { m_source = source; }

    /// The field's value, or null when the record has none. `slot` may be null: the data source then finds it.
    /// Without `wantCopy` the value is lent, and good until the record is cleared or its parts are dropped; with it,
    /// the caller owns a DSCachedDataValue of its own. `preferStored` asks for a summary's value as the server sent it.
    virtual Status getFieldValue(RDFieldDefinition& field, FieldValueRef& value, bool wantCopy = false,
                                 const RDFieldFormat* format = nullptr, bool preferStored = false,
                                 const DSFieldSlot* slot = nullptr, DSRecordWindow* window = nullptr);

    /// The address of the field's bytes; null for a null value. Converts a null to its type's default where the report
    /// asks for it, and writes the default into the block. The stored blocks pack their values, so a value that does
    /// not lie on a boundary of its type is answered from an aligned copy of it, good until the field is next asked
    /// for: readers take the bytes as their type.
    void getValuePointer(const DSFieldSlot& slot, void*& bytes, bool& isNull);

    /// With `loaded` false, every part counts as not read: short values are looked up again (their objects are kept,
    /// since they point into the blocks at fixed offsets), long values and holders go, the formula block is emptied.
    virtual void setPartsLoaded(bool loaded);
    void setMemosLoaded(bool loaded) { m_memosLoaded = loaded; }
    bool isDatabasePartLoaded() const { return m_databaseLoaded; }
    bool isFormulaPartLoaded() const { return m_formulasLoaded; }
    bool areMemosLoaded() const { return m_memosLoaded; }

    /// Forgets every value, holder and array.
    virtual void clear();
    /// Forgets the values, holders and long values of the record in the blocks, for the next record to be read into
    /// the same blocks. The value objects that no one else holds are kept, and are answered again for the same
    /// places, so that a record's values cost no allocation.
    void clearForNextRecord();
    /// As clearForNextRecord, and the blocks are emptied as clear leaves them, with their room kept, so that a buffer
    /// that a walk reads one record after another into allocates nothing for them.
    void clearKeepingRoom();

    // What the data source fills in.

    /// Takes the block; the values lent from the old one go.
    void setStoredBlock(StoredBlock which, std::vector<std::uint8_t> block);
    /// A zeroed block of that length, in place of the old one, for the data source to fill.
    std::span<std::uint8_t> allocateStoredBlock(StoredBlock which, std::uint32_t length);
    /// As allocateStoredBlock, for a reader that writes the block from its start: its bytes are not zeroed, and may
    /// be an earlier record's, so the reader then zeroes what it did not write with zeroStoredBlockFrom.
    std::span<std::uint8_t> storedBlockToFill(StoredBlock which, std::uint32_t length);
    /// Zeroes the block from `offset` to its end.
    void zeroStoredBlockFrom(StoredBlock which, std::size_t offset);
    /// Changes whenever the value block is handed out to be written, replaced or zeroed, and differs between
    /// buffers: a writer that reads record after record into the same block knows that it holds its own last bytes
    /// while the mark is the one it saw after writing them, moved on by the one fill of the next record.
    using StoredBlockMark = RecordBufferMark;
    StoredBlockMark getValueBlockMark() const { return {m_serial, m_valueFills}; }
    /// For the saved records' reader, which reads record after record into the value block: what their last read left
    /// in it (SRRecordTarget::databaseHeld), where the block has changed only by the one hand-out of this read
    /// since, its bytes only set aside and taken back by clearKeepingRoom between; else 0.
    std::uint64_t savedExpansionHeld() const
    {
        return m_savedExpansion.changes + 1 == m_valueFills ? m_savedExpansion.stamp : 0;
    }
    /// Says what the saved records' read has just left in the value block, once the block is as the read leaves it.
    void keepSavedExpansion(std::uint64_t stamp) { m_savedExpansion = {stamp, m_valueFills}; }
    std::span<const std::uint8_t> getStoredBlock(StoredBlock which) const
    {
        return which == StoredBlock::formulas ? m_formulaBlock : m_valueBlock;
    }
    /// The slot's value is looked up again when next asked for: a writer into a stored block that the values were
    /// read from calls it for each slot it changes.
    void forgetStoredValue(const DSFieldSlot& slot);
    /// The holder of the memo or BLOB at that memo index; made when absent.
    DSLongValueHolder& getMemoHolder(const DSFieldSlot& slot);
    DSLongValueHolder* findMemoHolder(std::uint32_t memoIndex) const;

    /// The bytes that a null of the type becomes, or an empty span for a type without a default (a BLOB) or when the
    /// conversion is off. They are constants.
    static std::span<const std::uint8_t> getDefaultValue(NullConversion conversion, ValueType type);
    static std::span<const std::uint8_t> getDefaultValueForField(NullConversion conversion,
                                                                 const RDFieldDefinition& field);
    /// What a null of the field becomes under the report's conversion: a database field's by the one option, any
    /// other field's by the other; empty when it stays null.
    static std::span<const std::uint8_t> getConvertedNull(NullConversion conversion, const RDFieldDefinition& field);

protected:
    DSRecordValues() = default;
    ~DSRecordValues() override;

    /// getValuePointer with the field's type, which a caller that has read it already passes on: it is a virtual call.
    virtual void typedValuePointer(const DSFieldSlot& slot, ValueType type, void*& bytes, bool& isNull);
    /// Fills the stored block a field needs when it has not been read.
    virtual Status ensurePartLoaded(const RDFieldDefinition& field);
    virtual Status loadLongValue(DSLongValueHolder& holder);
    virtual std::uint16_t getStoredSlotCount() const;

    /// The number that no other buffer of the process has, which the marks of its blocks and values carry.
    std::uint64_t getSerial() const { return m_serial; }
    /// The stored-value lookup, for the buffers' own getFieldValue.
    Status getStoredValue(RDFieldDefinition& field, const DSFieldSlot& slot, FieldValueRef& value, bool wantCopy);
    /// The stored value's bytes, as getStoredValue's value would give them, good as long as its value would be; a
    /// value of a fixed size is answered without a value object.
    Status getStoredBytes(RDFieldDefinition& field, const DSFieldSlot& slot, const void*& bytes);
    const DSFieldSlot* lookUpSlot(RDFieldDefinition& field, const DSFieldSlot* slot) const;
    void releaseValueArrays();
    /// The values are looked up again; the objects that no one else holds are kept, and answered again only while
    /// they point at their slot in the block.
    void forgetLentValues();
    void releaseLongValues();
    std::vector<std::uint8_t>& storedBlock(StoredBlock which)
    {
        return which == StoredBlock::formulas ? m_formulaBlock : m_valueBlock;
    }
    void setLoadedFlags(bool database, bool formulas, bool memos)
    {
        m_databaseLoaded = database;
        m_formulasLoaded = formulas;
        m_memosLoaded = memos;
    }
    /// Gives both blocks back to the data source.
    void returnStoredBlocks();

    /// Makes a private copy of a lent value.
    static Status copyValue(const FieldValueRef& value, FieldValueRef& copy);
    /// A copy of the bytes; `asText` copies them as a text whatever the field's type, and the copy compares as one.
    static FieldValueRef makeCopy(RDFieldDefinition* field, const void* bytes, bool asText);
    /// The value of a fixed size at `bytes` in its block, copied onto its boundary where the slot's field keeps its
    /// aligned copy, as typedValuePointer answers it.
    void* alignedFixedCopy(const DSFieldSlot& slot, bool formulas, const void* bytes, std::size_t size);

private:
    static std::uint64_t nextSerial();
    /// Every value is looked up again.
    void forgetStates();
    void noteBlockChange(StoredBlock which)
    {
        if (which == StoredBlock::values)
            ++m_valueFills;
    }
    /// The value at the offset of the block, or its aligned copy. `textBytes` is a text's length with its
    /// terminator when the caller has measured it, else 0.
    void* alignedValue(const DSFieldSlot& slot, ValueType type, std::span<std::uint8_t> block, std::size_t textBytes);
    /// Where the aligned copy of the slot's field lives.
    std::vector<std::uint64_t>& alignedCopyOf(const DSFieldSlot& slot, bool formulas);
    Status getMemoValue(RDFieldDefinition& field, const DSFieldSlot& slot, FieldValueRef& value);
    Status getLongString(RDFieldDefinition& field, const DSFieldSlot& slot, FieldValueRef& value);
    std::vector<std::unique_ptr<DSLongValueHolder>>& longHolders(const RDFieldDefinition& field);

    std::vector<std::unique_ptr<DSLongValueHolder>> m_memoHolders;
    std::vector<std::unique_ptr<DSLongValueHolder>> m_valueLongHolders;
    std::vector<std::unique_ptr<DSLongValueHolder>> m_formulaLongHolders;
    std::uint16_t m_referenceCount = 0;
    std::vector<std::uint8_t> m_valueBlock;
    std::vector<std::uint8_t> m_formulaBlock;
    /// The room of the blocks that clearKeepingRoom emptied, with the bytes of their last record, taken back by the
    /// next block of the kind.
    std::vector<std::uint8_t> m_valueRoom;
    std::vector<std::uint8_t> m_formulaRoom;
    RecordBufferSource* m_source = nullptr;
    std::uint64_t m_serial = nextSerial();
    std::uint64_t m_valueFills = 0;
    struct SavedExpansion
    {
        std::uint64_t stamp = 0;
        /// m_valueFills when it was kept.
        std::uint64_t changes = 0;
    };
    SavedExpansion m_savedExpansion;
    bool m_databaseLoaded = false;
    bool m_formulasLoaded = false;
    bool m_memosLoaded = false;
    std::vector<FieldValueRef> m_values;
    std::vector<ValueState> m_states;
    /// Whether a state may be other than notLookedUp since they were last all set so, which a record's clearing
    /// and the filling of each of its blocks would otherwise do again each.
    bool m_statesTouched = false;
    /// Whether a value object of m_values has been handed out since forgetLentValues last looked at them all: only
    /// such a one can be held by someone else.
    bool m_valuesLent = false;
    std::vector<FieldValueRef> m_longValues;
    std::vector<FieldValueRef> m_memoValues;
    /// For each field whose stored value lies off its type's boundary, the copy that readers are given: by the
    /// field's slot index in its block, found without hashing for each value; a second field at the index of another
    /// (two blocks number their slots alike) has its copy in the map.
    struct AlignedCopy
    {
        const RDFieldDefinition* field = nullptr;
        std::vector<std::uint64_t> words;
    };
    std::vector<AlignedCopy> m_valueCopies;
    std::vector<AlignedCopy> m_formulaCopies;
    std::unordered_map<const RDFieldDefinition*, std::vector<std::uint64_t>> m_alignedCopies;
};

} // namespace zentyr
