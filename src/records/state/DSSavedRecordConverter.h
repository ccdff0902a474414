// Turns saved records written with 8-bit texts into the layout of 16-bit texts. The report state builds it once, when
// it is first asked to convert, and lays its slots out anew: each text slot grows by half its length (at most 256
// bytes), and every slot after it moves by that much.
//
//     DSSavedRecordConverter* converter = nullptr;
//     RETURN_IF_ERROR(state.getRecordConverter(converter, true));
//     converter->convertRecord(SavedRecordKind::database, newRecord, oldRecord, true);
#pragma once

#include "fields/ValueType.h"
#include "support/objects/CSObject.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zentyr {

class DSFieldSlotItem;
enum class SavedRecordKind : std::uint8_t;

class DSSavedRecordConverter final : public CSObject
{
    DECLARE_CLASS(DSSavedRecordConverter, CSObject)

public:
    /// One value of an old record.
    struct Entry
    {
        ValueType type = ValueType::string;
        DSFieldSlotItem* item = nullptr;
        /// In the new layout; a memo or BLOB counts 4, a long text longValueLimit.
        std::uint32_t length = 0;
        std::uint32_t oldOffset = 0;
    };

    /// The entries of one kind of record, in their order, and the record's old length.
    struct RecordLayout
    {
        std::vector<Entry> entries;
        std::uint32_t oldLength = 0;
        /// The null bits that precede the values.
        std::uint32_t bitmapBytes = 0;
    };

    RecordLayout& layoutOf(SavedRecordKind kind);
    const RecordLayout& layoutOf(SavedRecordKind kind) const;

    /// How much of a text's length its record gives it: the records of values read or computed while reading hold
    /// at most stringSlotLimit bytes of a text; those of values constant for the run hold all of it.
    enum class TextWidth : std::uint8_t { capped, whole };
    /// The entry of a slot item at its present offset, which is the old one.
    static Entry entryOf(DSFieldSlotItem& item, TextWidth width);
    /// Gives each entry its new offset (and its item that offset) and returns how much the record grew.
    static std::uint32_t layOutAnew(RecordLayout& layout);

    /// Copies an old record's values into a new record, converting texts. `eightBit` says that the old texts are in
    /// the system's code page. Nothing is written outside `newRecord`, nor read outside `oldRecord`. The summaries'
    /// layout only moves their slots: a record of that kind is left as it is.
    void convertRecord(SavedRecordKind kind, std::span<std::uint8_t> newRecord, std::span<const std::uint8_t> oldRecord,
                       bool eightBit) const;

private:
    static void convertField(const Entry& entry, std::span<std::uint8_t> newRecord,
                             std::span<const std::uint8_t> oldRecord, bool eightBit);

    /// Database, recurring formula, constant database, constant formula records, then summaries.
    std::array<RecordLayout, 5> m_layouts;
};

} // namespace zentyr
