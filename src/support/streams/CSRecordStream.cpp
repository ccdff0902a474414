// The framing of records. Values are in CSRecordStreamValues.cpp. The compressed form is in CSRecordStreamHeader.cpp,
// so that a module that reads only plain records links neither zlib nor the cipher.
#include "support/streams/CSRecordStream.h"

#include "support/errors/ErrorChain.h"
#include "support/streams/CSCompressStream.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace zentyr {

namespace {

// The first word of a record: six flags over a tag of ten bits.
constexpr std::uint16_t widthShift = 14;
constexpr std::uint16_t hasVersionFlag = 0x2000;
constexpr std::uint16_t prefixedStringsFlag = 0x1000;
constexpr std::uint16_t maskedFlag = 0x0800;
// Tags up to 1023 fit in the first word. For a larger one this flag is set, the ten tag bits stay
// zero and the tag follows in a word of its own.
constexpr std::uint16_t longTagFlag = 0x0400;
constexpr std::uint16_t shortTagBits = 0x03FF;

/// By the value of the first word's two top bits.
constexpr LengthWidth lengthWidths[] = {LengthWidth::none, LengthWidth::byte, LengthWidth::word, LengthWidth::dword};

constexpr std::size_t sizeOf(LengthWidth width)
{
    return static_cast<std::size_t>(width);
}

constexpr bool isNarrow(LengthWidth width)
{
    return width == LengthWidth::byte || width == LengthWidth::word;
}

/// The first length that a field cannot hold.
constexpr std::uint64_t lengthLimit(LengthWidth width)
{
    // A byte field gives 256 and a word field 65536. A width of none gives 1, so a record without
    // a length field can only be ended with an empty body.
    return std::uint64_t{1} << (CHAR_BIT * sizeOf(width));
}

} // namespace

CSRecordStream::CSRecordStream(CSFileBase& file, std::uint16_t defaultVersion, std::uint16_t secondVersion)
    : m_file(&file), m_defaultVersion(defaultVersion), m_secondVersion(secondVersion)
{}

// The buffer is built on the pointer held by m_ownedFile, which relies on that member being
// declared, and so initialised, before m_file.
CSRecordStream::CSRecordStream(std::unique_ptr<CSFileBase> file, std::uint16_t defaultVersion,
                               std::uint16_t secondVersion)
    : m_ownedFile(std::move(file)),
      m_file(m_ownedFile.get()),
      m_defaultVersion(defaultVersion),
      m_secondVersion(secondVersion)
{}

CSRecordStream::~CSRecordStream() = default;

Status CSRecordStream::setFile(CSFileBase* file)
{
    return m_file.setFile(file);
}

// Writes the header and pushes the record on the write stack; the body is whatever is written
// until endRecord or endGrowingRecord pops it. A tag of 263 with a stored version 0x0700 and a
// word length gives the first word 0xA107, then 0x0700, then two zero bytes, so the body starts
// six bytes after the header.
Status CSRecordStream::beginRecord(std::uint16_t tag, std::uint16_t version, LengthWidth width)
{
    if (isNarrow(width) && !m_options.allowNarrowLengths)
        width = LengthWidth::dword;
    // A version left out is read back as the reader's default version, so both sides must be
    // constructed with the same default.
    const bool hasVersion = version != m_defaultVersion || m_options.alwaysWriteVersion;
    const bool hasLongTag = tag > shortTagBits;
    const std::uint32_t headerStart = tell();

    // The header's fields, the length left at zero until the record ends, go in one write.
    const auto widthCode = static_cast<std::uint16_t>(std::ranges::find(lengthWidths, width) - lengthWidths);
    std::array<std::byte, 3 * sizeof(std::uint16_t) + sizeof(std::uint32_t)> header{};
    std::size_t size = 0;
    const auto put = [&](std::uint32_t value, std::size_t bytes) {
        const auto field = bigEndianField(value, bytes);
        std::copy_n(field.begin(), bytes, header.begin() + size);
        size += bytes;
    };
    put(widthCode << widthShift | (hasVersion ? hasVersionFlag : 0) |
            (m_options.prefixedStrings ? prefixedStringsFlag : 0) | (m_options.masked ? maskedFlag : 0) |
            (hasLongTag ? longTagFlag : tag),
        sizeof(std::uint16_t));
    if (hasLongTag)
        put(tag, sizeof(std::uint16_t));
    if (hasVersion)
        put(version, sizeof(std::uint16_t));
    // The array was zeroed, so stepping over the length field is enough to write it as zeros.
    size += sizeOf(width);
    RETURN_IF_ERROR(writeBytes(header.data(), size));

    // The mask is the low byte of the tag: 7 for tag 263, which is 0x0107.
    const auto mask = static_cast<std::uint8_t>(m_options.masked ? tag : 0);
    m_writeStack.push_back({{tag, version},
                            headerStart + static_cast<std::uint32_t>(size),
                            width,
                            mask,
                            m_options.prefixedStrings,
                            headerStart});
    // This comes after the header is written, so the header carries only the masks of the
    // enclosing records. XOR combines nested masks here, and applying the same value again at the
    // end of the record takes this one out.
    m_mask ^= mask;
    return Status::ok;
}

Status CSRecordStream::endRecord()
{
    OpenRecord record;
    std::uint32_t length = 0;
    // The record is popped before its length is checked. If the length does not fit, the record is
    // closed all the same and its length field stays zero.
    RETURN_IF_ERROR(closeWrittenRecord(record, length));
    if (length >= lengthLimit(record.width))
        return Status::notSupported;
    return fillLength(record, length);
}

Status CSRecordStream::endGrowingRecord()
{
    OpenRecord record;
    std::uint32_t length = 0;
    RETURN_IF_ERROR(closeWrittenRecord(record, length));
    if (length < lengthLimit(record.width))
        return fillLength(record, length);
    return isNarrow(record.width) ? widenLengthField(record, length) : Status::notSupported;
}

Status CSRecordStream::closeWrittenRecord(OpenRecord& record, std::uint32_t& length)
{
    if (m_writeStack.empty())
        return Status::notSupported;
    record = m_writeStack.back();
    m_writeStack.pop_back();
    m_mask ^= record.mask;
    // A change of the string mode made inside the record ends with it, because the header of the
    // enclosing record has already announced that record's own mode.
    m_options.prefixedStrings = record.prefixedStrings;
    length = tell() - record.bodyStart;
    return Status::ok;
}

Status CSRecordStream::fillLength(const OpenRecord& record, std::uint32_t length)
{
    // The field was written as zero, so an empty body needs nothing more. This also covers records
    // that have no length field.
    if (length == 0)
        return Status::ok;
    // The field lies in the window still, as it does for all but the longest records: it is written over where it
    // lies, without moving there and back.
    const std::size_t size = sizeOf(record.width);
    // The shortcut puts plain bytes straight into the stream's own buffer. It is therefore limited
    // to an unmasked field and to positions that count in m_file, not in a gathered body.
    if (m_mask == 0 && m_active == &m_file &&
        m_file.overwriteInWindow(record.bodyStart - static_cast<std::uint32_t>(size),
                                 bigEndianField(length, size).data(), size))
        return Status::ok;
    const std::uint32_t end = tell();
    RETURN_IF_ERROR(seekTo(record.bodyStart - size));
    RETURN_IF_ERROR(writeField(length, size));
    return seekTo(end);
}

/// The header's bytes and the length field pass through the enclosing mask, which is the one in force again; the body
/// is moved as it lies, masked by its own records.
Status CSRecordStream::widenLengthField(const OpenRecord& record, std::uint32_t length)
{
    // The body moves on by three bytes behind a byte field and by two behind a word field.
    // Enclosing records need no correction: they start earlier, and take their length from the
    // position when they end.
    constexpr std::size_t wide = sizeOf(LengthWidth::dword);
    if (length > CSFileBase::maximumLength - record.bodyStart - wide)
        return Status::notSupported;
    // The whole body is held in memory, since the wider field overwrites its first bytes.
    std::vector<std::byte> body(length);
    RETURN_IF_ERROR(seekTo(record.bodyStart));
    RETURN_IF_ERROR(m_active->readExactly(body.data(), body.size()));

    std::uint32_t first = 0;
    RETURN_IF_ERROR(seekTo(record.headerStart));
    RETURN_IF_ERROR(readField(first, sizeof(std::uint16_t)));
    const auto wideCode =
        static_cast<std::uint32_t>(std::ranges::find(lengthWidths, LengthWidth::dword) - lengthWidths);
    // Keeps the fourteen low bits, flags and tag, and replaces only the width code: 0xA107 becomes
    // 0xE107.
    first = (first & ~(~0u << widthShift)) | wideCode << widthShift;
    RETURN_IF_ERROR(seekTo(record.headerStart));
    RETURN_IF_ERROR(writeField(first, sizeof(std::uint16_t)));

    RETURN_IF_ERROR(seekTo(record.bodyStart - sizeOf(record.width)));
    RETURN_IF_ERROR(writeField(length, wide));
    // Writing the body last leaves the position at the new end of the record, ready for the next
    // one.
    return m_active->write(body.data(), body.size());
}

Status CSRecordStream::openRecord(const RecordType& type)
{
    for (;;) {
        const std::uint32_t start = tell();
        OpenRecord record;
        RETURN_IF_ERROR(parseHeader(record));
        // The wanted tag is tested before the stop tag, so a search for the stop tag itself opens
        // that record.
        if (record.header.tag == type.tag) {
            // The record is entered even when its version is too high, so the caller can still
            // close it to skip it.
            enterRecord(record);
            return record.header.version <= type.version ? Status::ok : StreamError::badVersion;
        }
        // Records that are passed over still set the string mode, as they would if they had been
        // opened and closed.
        m_readsPrefixedStrings = record.prefixedStrings;
        if (record.header.tag == type.stopTag) {
            RETURN_IF_ERROR(seekTo(start));
            return reportError(StreamError::recordNotFound);
        }
        RETURN_IF_ERROR(skip(record.header.length));
    }
}

Status CSRecordStream::readRecordHeader(RecordHeader& header)
{
    OpenRecord record;
    RETURN_IF_ERROR(parseHeader(record));
    enterRecord(record);
    header = record.header;
    return Status::ok;
}

Status CSRecordStream::closeRecord()
{
    if (m_readStack.empty())
        return Status::notSupported;
    const OpenRecord record = m_readStack.back();
    m_readStack.pop_back();
    m_mask ^= record.mask;
    // As for the writer, the mode of a nested record stays in force after it.
    m_readsPrefixedStrings = record.prefixedStrings;

    const std::uint32_t consumed = tell() - record.bodyStart;
    return consumed <= record.header.length ? skip(record.header.length - consumed) : StreamError::badVersion;
}

RecordHeader CSRecordStream::currentRecord() const
{
    return m_readStack.empty() ? RecordHeader() : m_readStack.back().header;
}

std::uint32_t CSRecordStream::moreInRecord() const
{
    if (m_readStack.empty())
        return 0;
    const OpenRecord& record = m_readStack.back();
    // The position may have been moved to either side of the body. Both clamps keep the
    // subtraction from wrapping: before the body the full length is left, past its end nothing.
    const std::uint32_t consumed = std::max(tell(), record.bodyStart) - record.bodyStart;
    return record.header.length - std::min(consumed, record.header.length);
}

Status CSRecordStream::peekRecordHeader(RecordHeader& header)
{
    const std::uint32_t start = tell();
    OpenRecord record;
    const Status status = parseHeader(record);
    // The position is restored before the status of the parse is looked at, so a failed look ahead
    // does not move the stream either. Parsing changes neither the mask nor the read stack.
    RETURN_IF_ERROR(seekTo(start));
    header = record.header;
    return status;
}

Status CSRecordStream::peekRecordTag(std::uint16_t tag, bool& next)
{
    RecordHeader header;
    const Status status = peekRecordHeader(header);
    next = succeeded(status) && header.tag == tag;
    return status;
}

Status CSRecordStream::seekTo(std::int64_t offset, SeekOrigin origin)
{
    std::uint32_t position = 0;
    return m_active->seek(offset, origin, position);
}

Status CSRecordStream::skip(std::uint32_t count)
{
    if (count == 0)
        return Status::ok;
    // Compared by subtraction, since adding a large stored length to the position could wrap.
    if (count > CSFileBase::maximumLength - tell())
        return reportError(FileError::endOfFile);
    // Reading the last byte shows that it exists, without asking the file for its length.
    RETURN_IF_ERROR(seekTo(count - 1, SeekOrigin::current));
    std::byte last{};
    return m_active->readExactly(&last, sizeof last);
}

Status CSRecordStream::flushBuffer()
{
    // While records are gathered after a written header, this flushes only the buffer of the
    // gathered body; they reach the file through finishWrite.
    return m_bodyBuffer ? m_bodyBuffer->flush() : m_file.flush();
}

std::uint64_t CSRecordStream::mostBytesLeft() const
{
    // The expanded size is not known in advance, so the bound is the most that the file's whole
    // length could expand to. It is an upper limit, not a count of what is there.
    const std::uint64_t end =
        m_expandedBody ? CSCompressStream::mostExpandedSize(m_file.getLength()) : m_active->getLength();
    return end - std::min<std::uint64_t>(end, tell());
}

/// Reads a header without opening its record.
Status CSRecordStream::parseHeader(OpenRecord& record)
{
    std::uint32_t first = 0;
    RETURN_IF_ERROR(readField(first, sizeof(std::uint16_t)));
    std::uint32_t tag = first & shortTagBits;
    if (first & longTagFlag)
        RETURN_IF_ERROR(readField(tag, sizeof(std::uint16_t)));
    std::uint32_t version = m_defaultVersion;
    if (first & hasVersionFlag)
        RETURN_IF_ERROR(readField(version, sizeof(std::uint16_t)));
    // The two top bits are the index, from 0 to 3, so no stored value can reach outside the table.
    record.width = lengthWidths[first >> widthShift];
    RETURN_IF_ERROR(readField(record.header.length, sizeOf(record.width)));

    record.header.tag = static_cast<std::uint16_t>(tag);
    record.header.version = static_cast<std::uint16_t>(version);
    record.bodyStart = tell();
    record.mask = static_cast<std::uint8_t>((first & maskedFlag) ? tag : 0);
    record.prefixedStrings = (first & prefixedStringsFlag) != 0;
    return Status::ok;
}

void CSRecordStream::enterRecord(const OpenRecord& record)
{
    m_readStack.push_back(record);
    // Done after the header is read, to mirror beginRecord; closeRecord applies the same mask
    // again to remove it.
    m_mask ^= record.mask;
    m_readsPrefixedStrings = record.prefixedStrings;
}

Status CSRecordStream::ensureInRecord(std::size_t count)
{
    if (count <= moreInRecord())
        return Status::ok;
    // A four-byte length is taken at its word, so only the narrow widths get a second chance. The
    // limit on the count also keeps the sums below small.
    if (m_readStack.empty() || !isNarrow(m_readStack.back().width) || count > CSFileBase::maximumLength)
        return reportError(StreamError::readPastRecord);

    // Older writers let a long body wrap its narrow length field. That is believed only if the longer record fits.
    OpenRecord& record = m_readStack.back();
    const std::uint64_t period = lengthLimit(record.width);
    const std::uint64_t storedEnd = std::uint64_t{record.bodyStart} + record.header.length;
    const std::uint64_t excess = std::max(tell(), record.bodyStart) + std::uint64_t{count} - storedEnd;
    // Adds whole periods until the read fits. With a byte field, a body at 100 and a stored length
    // of 10, reading 20 bytes at 105 overshoots 110 by 15, which rounds up to 256: the end becomes
    // 366 and the length 266, whose low byte is still 10.
    const std::uint64_t end = storedEnd + (excess + period - 1) / period * period;
    if (!couldEndAt(end))
        return reportError(StreamError::readPastRecord);
    record.header.length = static_cast<std::uint32_t>(end - record.bodyStart);
    return Status::ok;
}

/// Whether the record opened last would still lie within the records around it, and within the stream.
bool CSRecordStream::couldEndAt(std::uint64_t end)
{
    const std::uint32_t start = m_readStack.back().bodyStart;
    for (const OpenRecord& outer : m_readStack) {
        const std::uint64_t outerEnd = std::uint64_t{outer.bodyStart} + outer.header.length;
        // Narrow outer records, and the record itself, are passed over, as their own lengths may
        // have wrapped. An outer record that ends before this one starts does not count either,
        // because a search can run on past the enclosing record.
        if (outer.width == LengthWidth::dword && start <= outerEnd && end > outerEnd)
            return false;
    }
    const std::uint32_t position = tell();
    // The limit is tested first, so the difference fits 32 bits when it is cast. The skip proves
    // that the last byte exists, and the seek after it undoes the move.
    const bool exists = end <= CSFileBase::maximumLength && succeeded(skip(static_cast<std::uint32_t>(end - position)));
    return succeeded(seekTo(position)) && exists;
}

void clearBit(std::span<std::uint8_t> bytes, std::size_t index)
{
    // Index 10 is bit 2 of the second byte. The caller must pass an index that lies within the
    // span.
    bytes[index / CHAR_BIT] &= ~(1u << index % CHAR_BIT);
}

void setBitRange(std::span<std::uint8_t> bytes, std::size_t first, std::size_t last)
{
    // The last index is included: 6 to 9 sets 0xC0 in the first byte and 0x03 in the second.
    // Nothing is set if first is above last.
    for (std::size_t index = first; index <= last; ++index)
        bytes[index / CHAR_BIT] |= 1u << index % CHAR_BIT;
}

} // namespace zentyr
