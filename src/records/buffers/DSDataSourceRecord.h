// The values of a data source that are the same for every record of a run: its constant formulas on one side, and on
// the other its database fields whose value is known before reading together with the special fields that keep the
// values they had when the records were read. Record buffers ask it for every field of a source-level slot.
//
// Each side is held in one of two forms. Packed, it is one stored block laid out as a record's (a presence bitmap,
// then each value at its offset): that is what the saved data holds. Unpacked, it is one block of bytes a field,
// which is how the values are filled while a run goes on. The record converts between the two and answers from
// whichever is present. The offsets of a side are indexed by a slot's null bit; -1 marks an index without a field.
//
// The data source owns one, makes its sides afresh when its report state changes, packs them when the saved data is
// written and unpacks them when it is read.
#pragma once

#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSRecordValues.h"

#include <optional>
#include <unordered_map>

namespace zentyr {

/// What the data source's analysis of its report says of the source-level fields, in its own order.
struct SourceLevelFields
{
    /// The formula side.
    std::vector<DSFieldSlot> formulas;
    /// The other side: the database fields, then the special fields. Only those whose value stays the same for the
    /// whole run, and never a memo or BLOB, take part.
    std::vector<DSFieldSlot> constants;
    std::vector<DSFieldSlot> specials;
    /// How many source-level slots each side has, and the length of each side's packed block.
    std::uint16_t formulaSlotCount = 0;
    std::uint16_t otherSlotCount = 0;
    std::uint32_t formulaBlockLength = 0;
    std::uint32_t otherBlockLength = 0;

    bool operator==(const SourceLevelFields&) const = default;
};

class DSDataSourceRecord final : public DSRecordValues
{
    DECLARE_CLASS(DSDataSourceRecord, DSRecordValues)

public:
    enum class Side { formulas, others };
    /// A side's offset of an index without a field.
    static constexpr std::int32_t noOffset = -1;

    DSDataSourceRecord() = default;

    /// The fields that the sides are made of, from the data source's analysis.
    void setFields(SourceLevelFields fields) { m_fields = std::move(fields); }
    const SourceLevelFields& getFields() const { return m_fields; }

    /// Answers through a slot of the side's own offsets, made once a field.
    Status getFieldValue(RDFieldDefinition& field, FieldValueRef& value, bool wantCopy = false,
                         const RDFieldFormat* format = nullptr, bool preferStored = false,
                         const DSFieldSlot* slot = nullptr, DSRecordWindow* window = nullptr) override;
    void clear() override;

    // Offsets and value blocks of a side

    /// Null while the side has none.
    const std::vector<std::int32_t>* getOffsets(Side side) const;
    /// Replaces the side's offsets, and forgets the slots made of the old ones.
    void setOffsets(Side side, std::vector<std::int32_t> offsets);
    /// Takes the value of the field at that null-bit index; an empty optional for none.
    void setValueBlock(Side side, std::uint16_t index, std::optional<std::vector<std::uint8_t>> block);
    /// Null when there is none, or the index is beyond the side's blocks.
    const std::vector<std::uint8_t>* getValueBlock(Side side, std::uint16_t index) const;

    /// Empties the side and gives it the offsets of its fields, with room for a value of each.
    Status resetSide(Side side);
    /// Frees the side's values and drops its offsets and its packed block.
    void clearSide(Side side);
    /// The side's values as one packed block, for saving: the side's own packed block when it has one, none when it
    /// has no offsets or no values.
    Status packSide(Side side, std::vector<std::uint8_t>& block);
    /// Turns a packed block (the given one, or the side's own) into one value block a field. Without `keepAll` the
    /// other side keeps only its database fields: the special fields are filled afresh. A block that does not hold
    /// the values it claims clears the side.
    Status unpackSide(Side side, const std::vector<std::uint8_t>* block, bool keepAll = true);
    /// Whether the side is held as value blocks.
    bool isUnpacked(Side side) const;

protected:
    ~DSDataSourceRecord() override;

    void typedValuePointer(const DSFieldSlot& slot, ValueType type, void*& bytes, bool& isNull) override;
    std::uint16_t getStoredSlotCount() const override;

private:
    struct SideState
    {
        std::optional<std::vector<std::int32_t>> offsets;
        std::unordered_map<const RDFieldDefinition*, DSFieldSlot> localSlots;
        std::vector<std::optional<std::vector<std::uint8_t>>> values;
        /// The length of the side's last packed block, which packing makes again.
        std::uint32_t blockLength = 0;
    };

    SideState& state(Side side) { return side == Side::formulas ? m_formulaSide : m_otherSide; }
    const SideState& state(Side side) const { return side == Side::formulas ? m_formulaSide : m_otherSide; }
    static Side sideOf(const RDFieldDefinition& field);
    StoredBlock blockOf(Side side) const
    {
        return side == Side::formulas ? StoredBlock::formulas : StoredBlock::values;
    }

    /// Offsets (when the side has none) and, with `lengths`, the length of each field's value; a text's from the
    /// value that `block` or the side's values hold.
    void computeLayout(Side side, std::vector<std::int32_t>* lengths, std::span<const std::uint8_t> block);

    SourceLevelFields m_fields;
    SideState m_formulaSide;
    SideState m_otherSide;
};

} // namespace zentyr
