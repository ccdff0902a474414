// Walks the rows of a query and moves their values into record buffers. Its user owns it, for one run.
//
//     query.execute(reader);
//     reader.bindFields(entries);
//     for (; !reader.isAtEnd(); reader.moveNext())
//         reader.readRowIntoRecord(entries, record, &longTexts);
//
// A record starts with a bit for each field, set when it has a value, the lowest bit of a byte first.
#pragma once

#include "database/engine/QEPropertyBagRef.h"
#include "fields/ValueType.h"
#include "framework/Handles.h"

#include <optional>
#include <span>

namespace zentyr {

class DBDatabaseDefinition;
class RDFieldDefinition;

/// The most bytes of a text that a record holds, when there is a list for longer ones.
inline constexpr std::size_t longestTextInRecord = 512;

/// How a row's value reaches its field's place, decided once a read.
enum class RecordFieldRoad : std::uint8_t {
    scalar,
    text,
    presenceOnly, ///< a memo or a BLOB, read beside the row: its presence bit alone
};

/// The value of a fixed size that a scalar field's place takes straight from its cell, decided with its road; any
/// other value, or a cell of another kind than the store takes, is converted.
enum class RecordScalarStore : std::uint8_t {
    converted,
    byte,       ///< from an integer
    word,       ///< from an integer
    doubleWord, ///< from an integer
    hundredths, ///< a number or an amount, from an integer or a real
    boolean,
    date,     ///< from a date or a date and time
    time,     ///< from a time or a date and time
    dateTime, ///< from a date and time
};

/// Where one field lies in a record. A text's offset must be even.
struct RecordFieldEntry
{
    const RDFieldDefinition* field = nullptr;
    std::uint16_t presenceBit = 0;
    std::uint32_t offset = 0;

    // Set by bindFields, so that reading a row asks nothing of the field.
    std::ptrdiff_t column = -1;
    ValueType type = ValueType::unknown;
    std::size_t length = 0;
    RecordFieldRoad road = RecordFieldRoad::scalar;
    RecordScalarStore scalar = RecordScalarStore::converted;
    /// The bytes of the place that a value may write, at most `longestTextInRecord`.
    std::size_t width = 0;
};

/// A text that is too long for its record, which has two zero bytes and then four of 0xFF in its place.
struct LongTextValue
{
    const RDFieldDefinition* field;
    std::uint32_t offset;
    std::wstring text;
};

class DSRowsetReader
{
public:
    explicit DSRowsetReader(const DBDatabaseDefinition& database);

    /// Everything else needs a rowset. The report's connections count as in use from here on.
    void setRowset(ComPtr<IQERowset> rowset);

    Status findColumnForField(const RDFieldDefinition& field, std::ptrdiff_t& column) const;
    /// A field that the query does not give reads as null.
    void bindFields(std::span<RecordFieldEntry> entries) const;

    bool isAtEnd() const { return m_rowset->atEnd(); }
    Status moveNext();
    /// 0 until the end is reached.
    std::int64_t getRowCount() const { return std::max<std::int64_t>(m_rowset->rowCount(), 0); }

    /// Memos and BLOBs only get their bits. Without `longTexts` the record must have room for each field's whole
    /// length. Each field's place is zeroed before its value is written, unless `writtenBytes` (one for each entry)
    /// says how many bytes from each place are not zero, the rest of its room being zero, as the bytes of the row
    /// last read into the same record, or 0 for a zeroed record: then only those bytes that the new value does not
    /// write are zeroed, and the counts are those of the new row.
    Status readRowIntoRecord(std::span<const RecordFieldEntry> entries, std::byte* record,
                             std::vector<LongTextValue>* longTexts, std::span<std::uint32_t> writtenBytes = {}) const;
    /// Of the current row, without trailing blanks; nothing for null.
    std::optional<std::wstring> readTextColumn(const RecordFieldEntry& entry) const;
    /// No memory for a null or an empty value.
    Status readBlobColumn(const RecordFieldEntry& entry, GlobalMemory& memory) const;

private:
    const QECell* findCell(const RecordFieldEntry& entry) const;
    Status storeConverted(const QECell& cell, const RecordFieldEntry& entry, std::byte* place,
                          std::vector<LongTextValue>* longTexts) const;

    const DBDatabaseDefinition& m_database;
    std::optional<ConnectionUseGuard> m_useGuard;
    ComPtr<IQERowset> m_rowset;
    std::int32_t m_yearShift;
};

} // namespace zentyr
