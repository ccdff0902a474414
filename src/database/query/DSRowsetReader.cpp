/*
 * Moves the values of a rowset's current row into a fixed record layout, and reads single texts
 * and BLOBs beside it. Binding looks up each field's column and settles once how its value is
 * stored, so that reading a row only follows those decisions. A cell of the expected kind is
 * copied straight into its place; other kinds are converted. The count of bytes written for a
 * field decides how much of the previous value must still be zeroed. A rowset must be set before
 * fields are bound, and entries must be bound before rows are read.
 */
#include "database/query/DSRowsetReader.h"

#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/EngineValues.h"
#include "fields/values/TypedValue.h"
#include "support/buffers/RecordBytes.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <climits>
#include <cstring>

namespace zentyr {
namespace {

// The first two bytes are a text terminator, so code that reads the place as plain text finds an
// empty one; the four 0xFF bytes tell the mark from a text that really is empty.
constexpr std::uint8_t longTextMark[] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

/// The bytes written: none where the value does not fit.
template <typename Scalar>
std::size_t storeIf(bool fits, std::byte* place, const Scalar& value)
{
    if (!fits)
        return 0;
    // Copied as bytes because a place in a record need not be aligned for the type.
    std::memcpy(place, &value, sizeof value);
    return sizeof value;
}

/// The store that a field's place takes from a cell that fits it, by the field's value type.
RecordScalarStore scalarStoreOf(ValueType type)
{
    // Signed and unsigned types of one size share a store, as their bit patterns are the same: -1
    // goes into a 16-bit place as 0xFFFF. Types left to the default, strings among them, get the
    // store that never writes.
    switch (type) {
    case ValueType::int8:
    case ValueType::uint8: return RecordScalarStore::byte;
    case ValueType::int16:
    case ValueType::uint16: return RecordScalarStore::word;
    case ValueType::int32:
    case ValueType::uint32: return RecordScalarStore::doubleWord;
    case ValueType::number:
    case ValueType::currency: return RecordScalarStore::hundredths;
    case ValueType::boolean: return RecordScalarStore::boolean;
    case ValueType::date: return RecordScalarStore::date;
    case ValueType::time: return RecordScalarStore::time;
    case ValueType::dateTime: return RecordScalarStore::dateTime;
    default: return RecordScalarStore::converted;
    }
}

/// The bytes written; none when the cell is of another kind than the store takes.
std::size_t storeScalar(const QECell& cell, RecordScalarStore store, std::int32_t yearShift, std::byte* place)
{
    using enum QECellKind;
    const bool isInteger = cell.kind == integer;
    // A result of 0 sends the caller to the conversion. Integers keep just their low bits, so
    // 70000 becomes 4464 in a word.
    switch (store) {
    case RecordScalarStore::byte: return storeIf(isInteger, place, static_cast<std::uint8_t>(cell.integer));
    case RecordScalarStore::word: return storeIf(isInteger, place, static_cast<std::uint16_t>(cell.integer));
    case RecordScalarStore::doubleWord: return storeIf(isInteger, place, static_cast<std::uint32_t>(cell.integer));
    case RecordScalarStore::hundredths: return storeIf(isInteger || cell.kind == real, place, cell.hundredths());
    case RecordScalarStore::boolean:
        return storeIf(cell.kind == boolean, place, static_cast<std::uint16_t>(cell.integer));
    case RecordScalarStore::date:
        // A date and time gives only its day here, and only its second to a time. The year shift
        // is taken off the day just as for a date and time, so that days in a record agree
        // whichever store wrote them.
        return storeIf(cell.kind == date || cell.kind == dateTime, place, cell.day - yearShift);
    case RecordScalarStore::time: return storeIf(cell.kind == time || cell.kind == dateTime, place, cell.second);
    case RecordScalarStore::dateTime:
        return storeIf(cell.kind == dateTime, place, DateTime{cell.day - yearShift, cell.second});
    case RecordScalarStore::converted: return 0;
    }
    return 0;
}

/// Zeroes `size` bytes inline where they are few, as what a text or a null leaves of the value before it mostly is.
void zeroRecordBytes(std::byte* place, std::size_t size)
{
    constexpr std::uint64_t zero = 0;
    // Up to 16 bytes, two writes of a fixed size that may overlap do without a loop: for 11 bytes,
    // the first zeroes 0 to 7 and the second 3 to 10. A size of 0 writes nothing.
    if (size > 2 * sizeof zero) {
        std::memset(place, 0, size);
    } else if (size >= sizeof zero) {
        std::memcpy(place, &zero, sizeof zero);
        std::memcpy(place + size - sizeof zero, &zero, sizeof zero);
    } else if (size >= 4) {
        std::memcpy(place, &zero, 4);
        std::memcpy(place + size - 4, &zero, 4);
    } else if (size >= 2) {
        std::memcpy(place, &zero, 2);
        std::memcpy(place + size - 2, &zero, 2);
    } else if (size == 1) {
        *place = std::byte{0};
    }
}

/// At most `units` of the text, without half of a character that takes two.
std::wstring_view cutToWholeCharacters(std::wstring_view text, std::size_t units)
{
    if (text.size() <= units)
        return text;
    // The cut can fall inside a surrogate pair. With 3 units allowed, two letters and a pair are
    // first cut to the letters and the high surrogate, which is then dropped, leaving 2 units.
    text = text.substr(0, units);
    if (!text.empty() && IS_HIGH_SURROGATE(text.back()))
        text.remove_suffix(1);
    return text;
}

/// The text without its trailing blanks. A printable character of the ASCII range, which most texts end with, is never
/// a blank: the system's character classes are asked only of the others.
std::wstring_view withoutTrailingBlanks(std::wstring_view text)
{
    const auto isPrintableAscii = [](wchar_t character) { return character > L' ' && character < 0x7F; };
    while (!text.empty() && !isPrintableAscii(text.back()) && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

/// Writes the text and its terminator, or the mark of a text beside the record; the bytes written from `place`.
std::size_t storeText(std::wstring_view text, const RecordFieldEntry& entry, std::byte* place,
                      std::vector<LongTextValue>* longTexts)
{
    // The length is in bytes and includes the terminator: 20 bytes hold 9 units of text. The test
    // for no room also keeps `room - 1` from wrapping round.
    const std::size_t room = entry.length / sizeof(wchar_t);
    if (room == 0)
        return 0;
    // The cut comes first, so that blanks which it leaves at the end are removed as well.
    text = withoutTrailingBlanks(cutToWholeCharacters(text, room - 1));
    const std::size_t size = text.size() * sizeof(wchar_t);
    // The terminator counts: 255 units take 512 bytes and stay in the record, while 256 take 514
    // and go to the list. Without a list the text is written in place whatever its size.
    if (longTexts && size + sizeof(wchar_t) > longestTextInRecord) {
        longTexts->push_back({entry.field, entry.offset, std::wstring(text)});
        std::memcpy(place, longTextMark, sizeof longTextMark);
        return sizeof longTextMark;
    }
    copyRecordBytes(place, text.data(), size);
    std::memset(place + size, 0, sizeof(wchar_t));
    return size + sizeof(wchar_t);
}

} // namespace

DSRowsetReader::DSRowsetReader(const DBDatabaseDefinition& database)
    : m_database(database), m_yearShift(getYearShiftInDays())
{}

void DSRowsetReader::setRowset(ComPtr<IQERowset> rowset)
{
    // The guard is declared before the rowset and so is destroyed after it: the connections count
    // as in use until the reader has let go of its rowset.
    m_useGuard.emplace(m_database.collectConnections());
    m_rowset = std::move(rowset);
}

Status DSRowsetReader::findColumnForField(const RDFieldDefinition& field, std::ptrdiff_t& column) const
{
    column = -1;
    ComPtr<IQEField> object;
    RETURN_IF_ERROR(m_database.resolveField(field, object));
    // The engine's field object is tried first and its long name second, but a summary is never
    // looked up by name. On every failure the column stays negative, which bindFields relies on.
    column = m_rowset->findColumn(object.get());
    if (column < 0 && field.getFieldKind() != FieldKind::summary)
        column = m_rowset->findColumnByName(object->longName());
    return column < 0 ? reportError(DatabaseError::rowsetColumnNotFound) : Status::ok;
}

void DSRowsetReader::bindFields(std::span<RecordFieldEntry> entries) const
{
    for (RecordFieldEntry& entry : entries) {
        if (!entry.field)
            continue;
        // A field that is not found does not fail the binding. Its negative column makes it null
        // in each row, and the error is cleared so that it does not linger.
        if (failed(findColumnForField(*entry.field, entry.column)))
            clearCurrentError();
        entry.type = entry.field->getValueType();
        entry.length = static_cast<std::size_t>(std::max(entry.field->getLength(), 0));
        entry.road = isMemoType(entry.type) || isBlobType(entry.type) ? RecordFieldRoad::presenceOnly
                     : entry.type == ValueType::string                ? RecordFieldRoad::text
                                                                      : RecordFieldRoad::scalar;
        // For a text this is the store that never writes, so a cell of another kind in a text
        // field reaches storeConverted the same way as an unfitting scalar.
        entry.scalar = scalarStoreOf(entry.type);
        entry.width = std::min(entry.length, longestTextInRecord);
    }
}

Status DSRowsetReader::moveNext()
{
    return getComErrorDescription(m_rowset->moveNext());
}

// The entries must have been bound to the rowset now set, as their columns index the row directly.
// An entry without a field is passed over, and its count stays as it was.
Status DSRowsetReader::readRowIntoRecord(std::span<const RecordFieldEntry> entries, std::byte* record,
                                         std::vector<LongTextValue>* longTexts,
                                         std::span<std::uint32_t> writtenBytes) const
{
    const std::span<const QECell> row = m_rowset->row();
    if (row.empty())
        return reportError(Status::notSupported);

    const QECell* const cells = row.data();
    const bool knowsBlock = !writtenBytes.empty();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const RecordFieldEntry& entry = entries[index];
        if (!entry.field)
            continue;
        const QECell* cell = entry.column < 0 || cells[entry.column].isNull() ? nullptr : &cells[entry.column];
        // Presence bit 10, for example, is bit 2 of byte 1. The other bits of that byte belong to
        // other fields and are kept.
        const auto bit = std::byte{1} << entry.presenceBit % CHAR_BIT;
        std::byte& bits = record[entry.presenceBit / CHAR_BIT];
        bits = cell ? bits | bit : bits & ~bit;
        if (entry.road == RecordFieldRoad::presenceOnly)
            continue;

        std::byte* place = record + entry.offset;
        const std::size_t width = entry.width;
        // What may not be zero in the place before this value is written: a value leaves to be zeroed only what the
        // one before it wrote past its own bytes.
        const std::size_t before = knowsBlock ? std::min(std::size_t{writtenBytes[index]}, width) : width;
        std::size_t written = 0;
        if (cell && entry.road == RecordFieldRoad::text && cell->kind == QECellKind::text) {
            written = storeText(cell->text, entry, place, longTexts);
        } else if (cell) {
            written = storeScalar(*cell, entry.scalar, m_yearShift, place);
            if (written == 0) {
                // The conversion does not tell how many bytes it fills, so the old value is zeroed
                // beforehand and the whole width is counted as written. The zeroing below then
                // spares the new value, and the next row clears all of it.
                std::memset(place, 0, before);
                RETURN_IF_ERROR(storeConverted(*cell, entry, place, longTexts));
                written = width;
            }
        }
        // With counts, a text of 6 units (14 bytes with its terminator) followed by one of 2 (6
        // bytes) leaves 8 bytes to zero. For a null nothing was written, so all of the old value
        // goes.
        if (before > written)
            zeroRecordBytes(place + written, before - written);
        if (knowsBlock)
            writtenBytes[index] = static_cast<std::uint32_t>(written);
    }
    return Status::ok;
}

Status DSRowsetReader::storeConverted(const QECell& cell, const RecordFieldEntry& entry, std::byte* place,
                                      std::vector<LongTextValue>* longTexts) const
{
    // Formatted straight from the cell, so that its milliseconds are passed along beside the day
    // and the second.
    if (entry.type == ValueType::string && cell.kind == QECellKind::dateTime) {
        storeText(formatDateTimeAsText({cell.day - m_yearShift, cell.second}, cell.millisecond), entry, place,
                  longTexts);
        return Status::ok;
    }
    Variant variant;
    ValueBytes value;
    RETURN_IF_ERROR(getComErrorDescription(m_rowset->getValue(static_cast<std::size_t>(entry.column), variant)));
    RETURN_IF_ERROR(valueFromVariant(variant, entry.type, value));
    // The converted value may differ in size from the place, so the plain copy stops at the
    // shorter of the two.
    if (entry.type == ValueType::string)
        storeText(valueAsText(value.get()), entry, place, longTexts);
    else
        std::copy_n(static_cast<const std::byte*>(value.get()), std::min(value.size(), entry.length), place);
    return Status::ok;
}

const QECell* DSRowsetReader::findCell(const RecordFieldEntry& entry) const
{
    // An entry without a column, or a row without cells, gives a null pointer here instead of an
    // error.
    const std::span<const QECell> row = m_rowset->row();
    return entry.column >= 0 && entry.column < std::ssize(row) ? &row[entry.column] : nullptr;
}

std::optional<std::wstring> DSRowsetReader::readTextColumn(const RecordFieldEntry& entry) const
{
    // A cell of another kind than text also gives nothing: no conversion is tried here.
    const QECell* cell = findCell(entry);
    if (!cell || cell->kind != QECellKind::text)
        return std::nullopt;
    return std::wstring(withoutTrailingBlanks(cutToWholeCharacters(cell->text, maxStringLength)));
}

Status DSRowsetReader::readBlobColumn(const RecordFieldEntry& entry, GlobalMemory& memory) const
{
    // Cleared first, so that a null or a failure never leaves the caller with the value of an
    // earlier row.
    memory.reset();
    const QECell* cell = findCell(entry);
    if (!cell || cell->kind != QECellKind::bytes || cell->bytes.empty())
        return Status::ok;
    // GHND asks for movable memory, which must be locked to get an address, and for zeroed bytes,
    // as the block may be larger than asked for.
    memory.reset(GlobalAlloc(GHND | GMEM_SHARE, cell->bytes.size()));
    const LockedGlobal<std::byte> locked(memory.get());
    if (!locked.get())
        return reportError(Status::memoryFull);
    std::ranges::copy(cell->bytes, locked.get());
    return Status::ok;
}

} // namespace zentyr
