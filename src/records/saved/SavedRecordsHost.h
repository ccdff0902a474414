// What a store of saved records needs of the data source that owns it: the record layout of the current report, the
// temporary files behind its spill store, the report document and the way the report orders texts. The data source
// implements it, and outlives the store.
#pragma once

#include "fields/ValueType.h"
#include "fields/values/TypedValue.h"
#include "support/buffers/ItemCompaction.h"
#include "support/buffers/RegionKind.h"

#include <cstdint>
#include <span>

namespace zentyr {

class SpillStreamSource;
class StreamDocument;
class SavedDataStreams;

/// The sizes of the records of a layout, and whether they are kept in reading order.
struct SavedRecordsLayout
{
    std::uint32_t databaseRecordSize = 0;
    /// 0: the layout has no formula records.
    std::uint32_t formulaRecordSize = 0;
    /// The memo and BLOB fields whose values go to the spilled-field stores; 0 for no store.
    std::uint16_t databaseSpilledFieldCount = 0;
    std::uint16_t formulaSpilledFieldCount = 0;
    /// The data source has no record sort keys.
    bool unsorted = true;
};

/// One field of a record whose value may be too long for its slot.
struct MemoField
{
    ValueType type = ValueType::unknown;
    /// Of the slot within its record.
    std::uint32_t offset = 0;
    /// Of the slot, in bytes.
    std::uint32_t length = 0;
};

/// The three lists of such fields that a layout has.
enum class MemoList {
    databaseMemos,   ///< memo fields of the database record
    databaseStrings, ///< long strings of the database record
    formulaStrings,  ///< long strings of the formula record
};

class SavedRecordsHost
{
public:
    /// The layout as the current report defines it, which may differ from that of loaded saved data.
    virtual SavedRecordsLayout currentLayout() const = 0;
    virtual std::span<const MemoField> memoFields(MemoList list) const = 0;
    /// The text slots of the database records or of the formula records (`records` names their region), which the
    /// batches leave out of what they put on file beyond each slot's longest value.
    virtual std::span<const ItemField> textFields(RegionKind records) const = 0;

    /// Lends the temporary files of the spill store.
    virtual SpillStreamSource& spillStreams() = 0;

    /// Null while the data source has no document. Its key enciphers the saved batches.
    virtual StreamDocument* document() = 0;

    /// Null while the document has no saved-data storage.
    virtual SavedDataStreams* savedDataStreams() = 0;

    virtual StringComparison stringComparison() const = 0;

protected:
    ~SavedRecordsHost() = default;
};

} // namespace zentyr
