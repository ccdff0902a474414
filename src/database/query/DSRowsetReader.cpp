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

constexpr std::uint8_t longTextMark[] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

template <typename Scalar>
bool storeIf(bool fits, std::byte* place, const Scalar& value)
{
    if (fits)
        std::memcpy(place, &value, sizeof value);
    return fits;
}

/// At most `units` of the text, without half of a character that takes two.
std::wstring_view cutToWholeCharacters(std::wstring_view text, std::size_t units)
{
    if (text.size() <= units)
        return text;
    text = text.substr(0, units);
    if (!text.empty() && IS_HIGH_SURROGATE(text.back()))
        text.remove_suffix(1);
    return text;
}

/// The place has been cleared, as far as longestTextInRecord.
void storeText(std::wstring_view text, const RecordFieldEntry& entry, std::byte* place,
               std::vector<LongTextValue>* longTexts)
{
    const std::size_t room = entry.length / sizeof(wchar_t);
    if (room == 0)
        return;
    text = trimRight(cutToWholeCharacters(text, room - 1));
    const std::size_t size = text.size() * sizeof(wchar_t);
    if (longTexts && size + sizeof(wchar_t) > longestTextInRecord) {
        longTexts->push_back({entry.field, entry.offset, std::wstring(text)});
        std::memcpy(place, longTextMark, sizeof longTextMark);
        return;
    }
    copyRecordBytes(place, text.data(), size);
    std::memset(place + size, 0, sizeof(wchar_t));
}

} // namespace

DSRowsetReader::DSRowsetReader(const DBDatabaseDefinition& database)
    : m_database(database), m_yearShift(getYearShiftInDays())
{}

void DSRowsetReader::setRowset(ComPtr<IQERowset> rowset)
{
    m_useGuard.emplace(m_database.collectConnections());
    m_rowset = std::move(rowset);
}

Status DSRowsetReader::findColumnForField(const RDFieldDefinition& field, std::ptrdiff_t& column) const
{
    column = -1;
    ComPtr<IQEField> object;
    RETURN_IF_ERROR(m_database.resolveField(field, object));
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
        if (failed(findColumnForField(*entry.field, entry.column)))
            clearCurrentError();
        entry.type = entry.field->getValueType();
        entry.length = static_cast<std::size_t>(std::max(entry.field->getLength(), 0));
    }
}

Status DSRowsetReader::moveNext()
{
    return getComErrorDescription(m_rowset->moveNext());
}

Status DSRowsetReader::readRowIntoRecord(std::span<const RecordFieldEntry> entries, std::byte* record,
                                         std::vector<LongTextValue>* longTexts, bool isCleared) const
{
    const std::span<const QECell> row = m_rowset->row();
    if (row.empty())
        return reportError(Status::notSupported);

    for (const RecordFieldEntry& entry : entries) {
        if (!entry.field)
            continue;
        const QECell* cell = entry.column < 0 || row[entry.column].isNull() ? nullptr : &row[entry.column];
        const auto bit = std::byte{1} << entry.presenceBit % CHAR_BIT;
        std::byte& bits = record[entry.presenceBit / CHAR_BIT];
        bits = cell ? bits | bit : bits & ~bit;
        if (isMemoType(entry.type) || isBlobType(entry.type))
            continue;

        std::byte* place = record + entry.offset;
        if (!isCleared)
            std::memset(place, 0, std::min(entry.length, longestTextInRecord));
        if (!cell)
            continue;
        if (entry.type == ValueType::string && cell->kind == QECellKind::text)
            storeText(cell->text, entry, place, longTexts);
        else if (!storeScalar(*cell, entry.type, place))
            RETURN_IF_ERROR(storeConverted(*cell, entry, place, longTexts));
    }
    return Status::ok;
}

/// False when the cell is of another kind than the field expects.
bool DSRowsetReader::storeScalar(const QECell& cell, ValueType type, std::byte* place) const
{
    using enum QECellKind;
    const bool isInteger = cell.kind == integer;
    switch (type) {
    case ValueType::int8:
    case ValueType::uint8: return storeIf(isInteger, place, static_cast<std::uint8_t>(cell.integer));
    case ValueType::int16:
    case ValueType::uint16: return storeIf(isInteger, place, static_cast<std::uint16_t>(cell.integer));
    case ValueType::int32:
    case ValueType::uint32: return storeIf(isInteger, place, static_cast<std::uint32_t>(cell.integer));
    case ValueType::number:
    case ValueType::currency: return storeIf(isInteger || cell.kind == real, place, cell.hundredths());
    case ValueType::boolean: return storeIf(cell.kind == boolean, place, static_cast<std::uint16_t>(cell.integer));
    case ValueType::date: return storeIf(cell.kind == date || cell.kind == dateTime, place, cell.day - m_yearShift);
    case ValueType::time: return storeIf(cell.kind == time || cell.kind == dateTime, place, cell.second);
    case ValueType::dateTime:
        return storeIf(cell.kind == dateTime, place, DateTime{cell.day - m_yearShift, cell.second});
    default: return false;
    }
}

Status DSRowsetReader::storeConverted(const QECell& cell, const RecordFieldEntry& entry, std::byte* place,
                                      std::vector<LongTextValue>* longTexts) const
{
    if (entry.type == ValueType::string && cell.kind == QECellKind::dateTime) {
        storeText(formatDateTimeAsText({cell.day - m_yearShift, cell.second}, cell.millisecond), entry, place,
                  longTexts);
        return Status::ok;
    }
    Variant variant;
    ValueBytes value;
    RETURN_IF_ERROR(getComErrorDescription(m_rowset->getValue(static_cast<std::size_t>(entry.column), variant)));
    RETURN_IF_ERROR(valueFromVariant(variant, entry.type, value));
    if (entry.type == ValueType::string)
        storeText(valueAsText(value.get()), entry, place, longTexts);
    else
        std::copy_n(static_cast<const std::byte*>(value.get()), std::min(value.size(), entry.length), place);
    return Status::ok;
}

const QECell* DSRowsetReader::findCell(const RecordFieldEntry& entry) const
{
    const std::span<const QECell> row = m_rowset->row();
    return entry.column >= 0 && entry.column < std::ssize(row) ? &row[entry.column] : nullptr;
}

std::optional<std::wstring> DSRowsetReader::readTextColumn(const RecordFieldEntry& entry) const
{
    const QECell* cell = findCell(entry);
    if (!cell || cell->kind != QECellKind::text)
        return std::nullopt;
    return std::wstring(trimRight(cutToWholeCharacters(cell->text, maxStringLength)));
}

Status DSRowsetReader::readBlobColumn(const RecordFieldEntry& entry, GlobalMemory& memory) const
{
    memory.reset();
    const QECell* cell = findCell(entry);
    if (!cell || cell->kind != QECellKind::bytes || cell->bytes.empty())
        return Status::ok;
    memory.reset(GlobalAlloc(GHND | GMEM_SHARE, cell->bytes.size()));
    const LockedGlobal<std::byte> locked(memory.get());
    if (!locked.get())
        return reportError(Status::memoryFull);
    std::ranges::copy(cell->bytes, locked.get());
    return Status::ok;
}

} // namespace zentyr
