/*
 * Packs the results of a group's summaries into a compact record and unpacks them again. A record
 * is a map with two state bits for each summary, followed by the values in summary order; missing
 * and zero results live in the map alone. The record stores neither count nor types, so writer and
 * reader must derive the same ones from the summary list. Two readers share one decoding loop: one
 * takes values straight from the file with length-prefixed texts, the other from a block in memory
 * with terminated texts. Decoded values go to a totaller record when one is given, otherwise into
 * the summary values.
 */
#include "totals/spill/SummaryValuesRecord.h"

#include "fields/RDFieldDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"
#include "support/streams/LittleEndian.h"
#include "totals/summaries/DSSummaryValues.h"
#include "totals/totallers/TotallerMessages.h"
#include "totals/totallers/TotallerRecord.h"

#include <array>
#include <cstring>

namespace zentyr {

namespace {

/// The two bits of a summary's state, bit 2i first.
enum class SlotState : std::uint8_t { full = 0b00, noValue = 0b01, zero = 0b10, compact = 0b11 };

// Serves as the starting reserve when writing and as the size above which readSummaryValues gives
// the buffer back.
constexpr std::size_t initialScratch = 4096;

// Rounds up to whole bytes: 4 summaries need 8 bits and 1 byte, 5 need 10 bits and 2 bytes, and
// none need 0.
std::size_t stateMapSize(std::size_t summaryCount)
{
    return (2 * summaryCount + 7) / 8;
}

// Only sets bits, so the map must start zeroed and each index may be set once. Index 5 with state
// zero (0b10) starts at bit 10, which is byte 1 shifted by 2, and sets 0b1000. As the start bit is
// even, a state never straddles two bytes.
void setState(std::byte* map, std::size_t index, SlotState state)
{
    const std::size_t bit = 2 * index;
    map[bit / 8] |= static_cast<std::byte>(static_cast<unsigned>(state) << (bit % 8));
}

SlotState getState(const std::byte* map, std::size_t index)
{
    const std::size_t bit = 2 * index;
    return static_cast<SlotState>((std::to_integer<unsigned>(map[bit / 8]) >> (bit % 8)) & 0b11);
}

ValueType resultType(const DSSummaryValues& values, std::size_t index)
{
    const RDFieldDefinition* summary = values.getSummaryField(index);
    return summary ? summary->getValueType() : ValueType::unknown;
}

// These types are held as doubles and are the ones that may shrink to a float in the record.
bool isDouble(ValueType type)
{
    return type == ValueType::number || type == ValueType::currency;
}

/// The summaries that a record holds: those before the first percentage base copy (or, in the earlier form, before the
/// first percentage that needs a base).
std::size_t storedCount(const DSSummaryValues& values, bool earlierForm)
{
    const DSSummaryInfoList* list = values.getList();
    const std::size_t size = list ? list->size() : 0;
    // Stops at the first match, so summaries after it are left out whatever their kind. A missing
    // list counts as empty.
    for (std::size_t i = 0; i < size; ++i)
        if (earlierForm ? (*list)[i].needsPercentageBase() : (*list)[i].isPercentageBaseCopy())
            return i;
    return size;
}

// Appends one value in its shortest exact form. The state is changed only for a compact form, so
// the caller must pass it in as full.
Status appendValue(std::vector<std::byte>& out, ValueType type, const void* bytes, SlotState& state)
{
    std::array<std::byte, 8> word{};
    if (isDouble(type)) {
        const double number = valueAs<double>(bytes);
        const auto narrow = static_cast<float>(number);
        // Narrows only when the float converts back to the same double: 0.5 takes 4 bytes, 0.1
        // keeps 8. A NaN is unequal even to itself and so takes the full form.
        if (static_cast<double>(narrow) == number) {
            state = SlotState::compact;
            littleEndian::putFloat(word.data(), narrow);
            out.insert(out.end(), word.begin(), word.begin() + 4);
        } else {
            littleEndian::putDouble(word.data(), number);
            out.insert(out.end(), word.begin(), word.end());
        }
        return Status::ok;
    }
    if (type == ValueType::uint32) {
        const auto number = valueAs<std::uint32_t>(bytes);
        // 65535 still fits the 2-byte form; 65536 takes 4 bytes.
        if (number <= 0xFFFF) {
            state = SlotState::compact;
            littleEndian::put16(word.data(), static_cast<std::uint16_t>(number));
            out.insert(out.end(), word.begin(), word.begin() + 2);
        } else {
            littleEndian::put32(word.data(), number);
            out.insert(out.end(), word.begin(), word.begin() + 4);
        }
        return Status::ok;
    }
    if (type == ValueType::string) {
        const std::wstring_view text = valueAsText(bytes);
        // Counts bytes, including the two of the terminator: "abc" gives 3 * 2 + 2 = 8, then six
        // bytes of text and two zero bytes.
        const auto length = static_cast<std::uint32_t>(text.size() * 2 + 2);
        littleEndian::put32(word.data(), length);
        out.insert(out.end(), word.begin(), word.begin() + 4);
        for (const wchar_t each : text) {
            littleEndian::put16(word.data(), static_cast<std::uint16_t>(each));
            out.insert(out.end(), word.begin(), word.begin() + 2);
        }
        out.insert(out.end(), 2, std::byte{0});
        return Status::ok;
    }
    const std::size_t size = fixedValueSize(type);
    // A type without a fixed size has no form here, and the whole record fails rather than leaving
    // a gap that would shift the values after it.
    if (size == 0)
        return Status::notSupported;
    const auto* first = static_cast<const std::byte*>(bytes);
    out.insert(out.end(), first, first + size);
    return Status::ok;
}

/// Hands one value to the target. Null bytes are no value.
Status deliver(DSSummaryValues& values, TotallerRecord* record, std::size_t index, const void* bytes, std::size_t size,
               bool isZero)
{
    // With a record given, the summary values only supply the field definition and their own
    // results stay untouched. A summary without a definition is skipped.
    if (record) {
        RDSummaryFieldDefinitionBase* summary = values.getSummaryField(index);
        if (!summary)
            return Status::ok;
        static constexpr std::array<std::byte, 8> zeros{};
        return record->setComputedValue(*summary, isZero ? zeros.data() : bytes);
    }
    static constexpr double zero = 0;
    return values.setResult(index, isZero ? &zero : bytes, size, isZero);
}

/// Reads the value of a summary from `in`, which holds `available` bytes, into `value`.
class ValueReader
{
public:
    virtual ~ValueReader() = default;
    // Must fill the whole count or fail, since callers decode the buffer as soon as this succeeds.
    virtual Status take(void* buffer, std::size_t count) = 0;
};

class FileReader final : public ValueReader
{
public:
    explicit FileReader(CSFileBase& file) : m_file(file) {}
    Status take(void* buffer, std::size_t count) override { return m_file.readExactly(buffer, count); }

private:
    CSFileBase& m_file;
};

class BlockReader final : public ValueReader
{
public:
    BlockReader(const std::byte* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}
    Status take(void* buffer, std::size_t count) override
    {
        // Compares with what remains, because adding the count to the offset could overflow. The
        // offset grows only by counts that passed this test, so the subtraction cannot wrap.
        if (count > m_size - m_offset)
            return Status::notSupported;
        std::memcpy(buffer, m_bytes + m_offset, count);
        m_offset += count;
        return Status::ok;
    }
    /// A text that ends at its terminator, wide or 8-bit.
    Status takeTerminated(std::wstring& text, bool wide)
    {
        text.clear();
        for (;;) {
            std::array<std::byte, 2> unit{};
            // A block that ends before the terminator fails here, which also bounds the loop.
            RETURN_IF_ERROR(take(unit.data(), wide ? 2 : 1));
            const wchar_t each = wide ? static_cast<wchar_t>(littleEndian::get16(unit.data()))
                                      : static_cast<wchar_t>(std::to_integer<unsigned char>(unit[0]));
            if (each == 0)
                return Status::ok;
            // Tested after the terminator, so a text of exactly the maximum length is still
            // accepted.
            if (text.size() >= maxStringLength)
                return Status::notSupported;
            text.push_back(each);
        }
    }

private:
    const std::byte* m_bytes;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

// Decodes one value whose state is full or compact; the other two states have no bytes and must
// not get here. Without length prefixes the reader has to be a BlockReader, because the text
// branch casts to it unchecked.
Status readOneValue(ValueReader& reader, ValueType type, bool compact, bool wideStrings, SummaryScratch& scratch,
                    ValueBytes& value, bool lengthPrefixed)
{
    std::array<std::byte, 16> word{};
    if (isDouble(type)) {
        RETURN_IF_ERROR(reader.take(word.data(), compact ? 4 : 8));
        value.set(compact ? static_cast<double>(littleEndian::getFloat(word.data()))
                          : littleEndian::getDouble(word.data()));
        return Status::ok;
    }
    if (type == ValueType::uint32) {
        RETURN_IF_ERROR(reader.take(word.data(), compact ? 2 : 4));
        value.set(compact ? std::uint32_t{littleEndian::get16(word.data())} : littleEndian::get32(word.data()));
        return Status::ok;
    }
    if (type == ValueType::string) {
        std::wstring text;
        if (!lengthPrefixed) {
            RETURN_IF_ERROR(static_cast<BlockReader&>(reader).takeTerminated(text, wideStrings));
            value.setText(text);
            return Status::ok;
        }
        RETURN_IF_ERROR(reader.take(word.data(), 4));
        const std::uint32_t length = littleEndian::get32(word.data());
        const std::uint32_t unit = wideStrings ? 2 : 1;
        // The length counts a terminator, and no text is longer than a value can be.
        if (length < unit || length % unit != 0 || length / unit > maxStringLength + 1)
            return Status::notSupported;
        // Only grows, so the buffer may be longer than this text; what follows must go by the
        // length read, not by the buffer's size.
        if (scratch.size() < length)
            scratch.resize(length);
        RETURN_IF_ERROR(reader.take(scratch.data(), length));
        const std::uint32_t characters = length / unit - 1;
        text.resize(characters);
        for (std::uint32_t i = 0; i < characters; ++i)
            text[i] = wideStrings ? static_cast<wchar_t>(littleEndian::get16(scratch.data() + 2 * i))
                                  : static_cast<wchar_t>(std::to_integer<unsigned char>(scratch[i]));
        value.setText(text);
        return Status::ok;
    }
    const std::size_t size = fixedValueSize(type);
    // The upper bound protects the fixed 16-byte buffer that the value is read into.
    if (size == 0 || size > word.size())
        return Status::notSupported;
    RETURN_IF_ERROR(reader.take(word.data(), size));
    value.assign(word.data(), size);
    return Status::ok;
}

// Walks the map and the values in step. A value's place is known only from the sizes of those
// before it, so the first failure ends the walk; summaries already delivered keep their new
// values.
Status readValues(DSSummaryValues& values, SummaryScratch& scratch, ValueReader& reader, const std::byte* map,
                  TotallerRecord* record, bool wideStrings, std::size_t count, bool lengthPrefixed)
{
    ValueBytes value;
    for (std::size_t i = 0; i < count; ++i) {
        const SlotState state = getState(map, i);
        // Still delivered, as null, so that the target learns there is no value. Neither this
        // state nor zero takes bytes from the reader.
        if (state == SlotState::noValue) {
            RETURN_IF_ERROR(deliver(values, record, i, nullptr, 0, false));
            continue;
        }
        if (state == SlotState::zero) {
            RETURN_IF_ERROR(deliver(values, record, i, nullptr, 0, true));
            continue;
        }
        const ValueType type = resultType(values, i);
        RETURN_IF_ERROR(
            readOneValue(reader, type, state == SlotState::compact, wideStrings, scratch, value, lengthPrefixed));
        RETURN_IF_ERROR(deliver(values, record, i, value.get(), value.size(), false));
    }
    return Status::ok;
}

} // namespace

// Builds the whole record in memory and writes it at once, so a value that cannot be encoded
// leaves the file untouched. For 0.5, no value and the uint32 70000, the states 0b11, 0b01 and
// 0b00 make the map byte 0x07; a 4-byte float and a 4-byte integer follow, 9 bytes in all.
Status writeSummaryValues(const DSSummaryValues& values, SummaryScratch& scratch, CSFileBase& file)
{
    const std::size_t count = storedCount(values, false);
    const std::size_t mapSize = stateMapSize(count);
    if (scratch.capacity() < initialScratch)
        scratch.reserve(initialScratch);
    // Puts the zeroed map at the front, where setState needs clear bits, and drops what an earlier
    // use left behind. Values are appended after it.
    scratch.assign(mapSize, std::byte{0});
    for (std::size_t i = 0; i < count; ++i) {
        const SummaryResultInfo result = values.getResultInfo(i);
        SlotState state = SlotState::full;
        // Missing bytes are tested before the zero flag, so a result without bytes is stored as no
        // value even if flagged zero.
        if (!result.bytes) {
            state = SlotState::noValue;
        } else if (result.isZero) {
            state = SlotState::zero;
        } else if (const Status status = appendValue(scratch, resultType(values, i), result.bytes, state);
                   failed(status)) {
            return reportError(TotallerError::summaryWrite, status);
        }
        // Set after the value is appended, when the state is final. The buffer's address is asked
        // for again because appending may have moved it.
        setState(scratch.data(), i, state);
    }
    if (const Status status = file.write(scratch.data(), scratch.size()); failed(status))
        return reportError(TotallerError::summaryWrite, status);
    return Status::ok;
}

Status readSummaryValues(DSSummaryValues& values, SummaryScratch& scratch, CSFileBase& file, TotallerRecord* record,
                         bool wideStrings)
{
    const std::size_t count = storedCount(values, false);
    // Kept apart from the scratch buffer, which reading a text may overwrite or reallocate while
    // the map is still in use.
    std::vector<std::byte> map(stateMapSize(count));
    FileReader reader(file);
    Status status = file.readExactly(map.data(), map.size());
    if (succeeded(status))
        status = readValues(values, scratch, reader, map.data(), record, wideStrings, count, true);
    // A long text can leave the buffer large; swapping with an empty one frees the memory, which
    // clearing would not. This runs after a failed read too.
    if (scratch.size() > initialScratch)
        SummaryScratch().swap(scratch);
    if (failed(status))
        return reportError(TotallerError::summaryRead, status);
    return Status::ok;
}

// Reads the earlier form, in which the map and values are fetched as one block, with or without a
// 2-byte length in front.
Status readSummaryValuesBlock(DSSummaryValues& values, SummaryScratch& scratch, CSFileBase& file,
                              TotallerRecord* record, bool wideStrings, bool hasLength)
{
    const std::size_t count = storedCount(values, true);
    const std::size_t mapSize = stateMapSize(count);
    // Becomes the upper bound of a record: the map plus the full size of each value, with texts at
    // their longest. It limits a stored length, or sets how much to read when there is none.
    std::size_t largest = mapSize;
    for (std::size_t i = 0; i < count; ++i) {
        const ValueType type = resultType(values, i);
        largest += type == ValueType::string ? static_cast<std::size_t>(maxStringBytes) : fixedValueSize(type);
    }
    std::size_t blockSize = largest;
    if (hasLength) {
        std::array<std::byte, 2> length{};
        if (const Status status = file.readExactly(length.data(), length.size()); failed(status))
            return reportError(TotallerError::summaryRead, status);
        blockSize = littleEndian::get16(length.data());
        if (blockSize > largest)
            return reportError(TotallerError::summaryWrite, Status::notSupported);
    }
    // The map must fit, or the reader below would start past the end of the block.
    if (blockSize < mapSize)
        return reportError(TotallerError::summaryRead, Status::notSupported);
    scratch.resize(blockSize);
    std::uint32_t actual = 0;
    // Without a length the request is for the largest possible record, so a short read near the
    // file's end is accepted if the map is complete; missing values then fail in the reader. With
    // a length, the block must arrive whole.
    if (const Status status = file.read(scratch.data(), static_cast<std::uint32_t>(blockSize), actual);
        failed(status) || actual < mapSize || (hasLength && actual != blockSize))
        return reportError(TotallerError::summaryRead, failed(status) ? status : Status::notSupported);
    BlockReader reader(scratch.data() + mapSize, actual - mapSize);
    const std::vector<std::byte> map(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(mapSize));
    // A buffer of its own, because the reader points into the scratch block and resizing that
    // would leave it dangling.
    SummaryScratch strings;
    if (const Status status = readValues(values, strings, reader, map.data(), record, wideStrings, count, false);
        failed(status))
        return reportError(TotallerError::summaryRead, status);
    return Status::ok;
}

} // namespace zentyr
