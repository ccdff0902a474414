// CSRecordStream writes and reads the tagged, versioned, nested records of report files and of encapsulated pages
// (docs/report-files.md has the format). Whoever stores or loads makes one for a single pass, on one thread, and gives
// up the pass at the first failure.
//
// A class declares its record once, and lists the items (ValueStream.h) in each direction:
//
//     constexpr RecordType rulerRecord{.tag = 263, .version = 0x0700, .width = LengthWidth::word, .stopTag = 101};
//
//     return stream.writeRecord(rulerRecord, m_origin, asCompact(m_unit), asWord(m_snaps));
//     return stream.readRecord(rulerRecord, m_origin, asCompact(m_unit), ifMore(asWord(m_snaps)));
//
// A nested record is one more item: `[&] { return m_child.writeRecords(stream); }`. Where the layout depends on what
// was read, use openRecord, `read` and closeRecord. Readers need not count bytes: moreInRecord says what is left.
//
// A whole stream is either plain records, or writeHeader, records, finishWrite; it is read with isHeaderNext,
// readHeader, records, finishRead.
#pragma once

#include "framework/Bstr.h"
#include "support/files/CSFileBuffer.h"
#include "support/streams/CipherSettings.h"
#include "support/streams/ValueStream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

/// The bytes of a record's length field.
enum class LengthWidth : std::uint8_t { none = 0, byte = 1, word = 2, dword = 4 };

/// A compact number takes the `Short` form when it is below that form's top bit. Otherwise the bit is set, and the low
/// half follows in another `Short`.
template <class Short>
struct CompactForm
{
    static constexpr unsigned bits = CHAR_BIT * sizeof(Short);
    static constexpr std::uint32_t longFlag = 1u << (bits - 1);
    using Both = std::conditional_t<sizeof(Short) == 1, std::uint16_t, std::uint32_t>;
};

/// The low `size` bytes of a field of a header (at most four), highest first, at the start of the array.
inline std::array<std::byte, sizeof(std::uint32_t)> bigEndianField(std::uint32_t value, std::size_t size)
{
    auto bytes = std::bit_cast<std::array<std::byte, sizeof value>>(value);
    std::reverse(bytes.begin(), bytes.begin() + size);
    return bytes;
}

/// A kind of record.
struct RecordType
{
    std::uint16_t tag = 0;
    std::uint16_t version = 0; ///< The one that is written, and the highest that is read.
    LengthWidth width = LengthWidth::dword;
    std::uint16_t stopTag = 101; ///< Where a search for the record gives up; by default, at the end of the document.
};

struct RecordHeader
{
    std::uint16_t tag = 0;
    std::uint16_t version = 0;
    std::uint32_t length = 0; ///< Of the body, nested records included.
};

/// How new records are written. A reader learns it all from each record's header.
struct RecordOptions
{
    bool prefixedStrings = false; ///< Strings and blobs carry their length.
    bool alwaysWriteVersion = false;
    bool masked = false;
    bool allowNarrowLengths = true; ///< If not, length fields of one and two bytes are widened to four.
};

/// The options of a report's "Contents" stream.
inline constexpr RecordOptions contentsRecordOptions{true, true, true, false};

class CSRecordStream final : public ValueStream<CSRecordStream>
{
public:
    /// Works from the file's position on. The file must outlive the stream, or be taken away with setFile.
    CSRecordStream(CSFileBase& file, std::uint16_t defaultVersion, std::uint16_t secondVersion = 0);

    /// The same, owning the file.
    CSRecordStream(std::unique_ptr<CSFileBase> file, std::uint16_t defaultVersion, std::uint16_t secondVersion = 0);

    ~CSRecordStream();

    /// Writes out what is buffered and goes on with another file, or with none.
    Status setFile(CSFileBase* file);

    RecordOptions& options() { return m_options; }
    std::uint16_t getDefaultVersion() const { return m_defaultVersion; }

    /// The version of the file as a whole, which is held for writers and readers to ask and is never stored.
    std::uint16_t getSecondVersion() const { return m_secondVersion; }
    void setSecondVersion(std::uint16_t version) { m_secondVersion = version; }

    // The compressed form. Key and flags are the document's, or the defaults if there is no document.

    /// Writes the header record. The records that follow are gathered until finishWrite.
    Status writeHeader();

    /// Compresses and enciphers the records after the header into the file. On a plain stream, flushes.
    Status finishWrite();

    Status isHeaderNext(bool& next);

    /// Reads the header record. The records that follow are deciphered and expanded as they are read.
    Status readHeader();
    void finishRead();

    /// The header's initialisation vector, with which the chart streams are enciphered too.
    const CipherIV& getIV() const { return m_iv; }

    // Writing records.

    /// A whole record of these items.
    template <class... Items>
    Status writeRecord(const RecordType& type, const Items&... items)
    {
        RETURN_IF_ERROR(beginRecord(type));
        RETURN_IF_ERROR(write(items...));
        return endRecord();
    }

    Status beginRecord(std::uint16_t tag, std::uint16_t version, LengthWidth width);
    Status beginRecord(const RecordType& type) { return beginRecord(type.tag, type.version, type.width); }

    /// Fills in the length of the record begun last; Status::notSupported if it does not fit its field.
    Status endRecord();
    /// The same for a record whose size its writer cannot know when it begins it: a body too long for a narrow length
    /// field is moved on behind a field of four bytes, and the header says so. Readers take the width that each
    /// header gives, so the record reads as if it had been begun wide.
    Status endGrowingRecord();

    // Reading records.

    /// Finds a record, reads these items and skips the rest of it.
    template <class... Items>
    Status readRecord(const RecordType& type, Items&&... items)
    {
        RETURN_IF_ERROR(openRecord(type));
        RETURN_IF_ERROR(read(items...));
        return closeRecord();
    }

    /// Skips to the next record of a type and opens it. The search does not end with the enclosing record, so ask
    /// moreInRecord before looking for an optional one. At the stop tag it gives StreamError::recordNotFound and stays
    /// before that record. For a version above the type's it gives StreamError::badVersion, with the record open.
    Status openRecord(const RecordType& type);
    Status openRecord(std::uint16_t tag, std::uint16_t highestVersion, std::uint16_t stopTag)
    {
        return openRecord({.tag = tag, .version = highestVersion, .stopTag = stopTag});
    }

    /// Opens the next record, whatever it is.
    Status readRecordHeader(RecordHeader& header);

    /// Skips what is left of the record opened last; StreamError::badVersion if it was overrun.
    Status closeRecord();

    /// The header of the record opened last, for its version; all zero if none is open.
    RecordHeader currentRecord() const;

    /// The bytes left in the record opened last.
    std::uint32_t moreInRecord() const;

    /// Looks at the next record without consuming it.
    Status peekRecordHeader(RecordHeader& header);
    Status peekRecordTag(std::uint16_t tag, bool& next);

    // Single values, big-endian. `write` and `read` do the same for several at once.

    [[gnu::always_inline]] Status writeBytes(const void* bytes, std::size_t count)
    {
        // Most writes are a value of a few bytes into the stream's own buffer: written here, they cost a copy of a
        // size that the caller often knows, with no call.
        if (m_mask == 0 && m_active == &m_file)
            return m_file.write(bytes, count);
        return writeElsewhere(bytes, count);
    }
    Status writeByte(std::uint8_t value) { return write(value); }
    Status writeWord(std::uint16_t value) { return write(value); }
    Status writeLong(std::uint32_t value) { return write(value); }
    Status writeDouble(double value) { return write(value); }
    Status writeCompactWord(std::uint16_t value) { return write(asCompact(value)); }
    Status writeCompactShort(std::int16_t value) { return write(asCompact(value)); }
    Status writeCompactInt(int value) { return write(asCompact(value)); }
    Status writeCompactLong(std::int32_t value) { return write(asCompactLong(value)); }
    Status writeCompactDWord(std::uint32_t value) { return write(asCompactLong(value)); }
    Status writeCompactLongPair(std::int32_t a, std::int32_t b) { return write(asCompactLong(a), asCompactLong(b)); }
    Status writeCompactRect(const detail::RectLike auto& rect) { return write(asCompactLong(rect)); }

    /// A text ends at its first null character. A null pointer is a missing string.
    Status writeString(std::wstring_view text);
    Status writeString(const wchar_t* text)
    {
        return text ? writeString(std::wstring_view(text)) : writeMissingString();
    }

    /// Without prefixed strings, this leaves no trace in the record.
    Status writeMissingString();

    /// As many empty strings as `count`, each as writeString stores one.
    Status writeEmptyStrings(std::size_t count);

    /// The bytes, after their count if strings are prefixed.
    Status writeBlob(std::span<const std::byte> bytes);

    /// Values are read only within an open record; past its end is StreamError::readPastRecord.
    Status readBytes(void* buffer, std::size_t count);

    /// For a count that came from the stream: allocates only as the bytes arrive.
    Status readBytes(std::vector<std::byte>& bytes, std::size_t count);

    Status readByte(std::uint8_t& value) { return read(value); }
    Status readWord(std::uint16_t& value) { return read(value); }
    Status readLong(std::int32_t& value) { return read(value); }
    Status readLong(std::uint32_t& value) { return read(value); }
    Status readDouble(double& value) { return read(value); }
    Status readCompactWord(std::uint16_t& value) { return read(asCompact(value)); }
    Status readCompactInt(int& value) { return read(asCompact(value)); }
    Status readCompactLong(std::int32_t& value) { return read(asCompactLong(value)); }
    Status readCompactLongPair(std::int32_t& a, std::int32_t& b) { return read(asCompactLong(a), asCompactLong(b)); }
    Status readCompactRect(detail::RectLike auto& rect) { return read(asCompactLong(rect)); }

    /// A missing string is read as an empty one, as std::nullopt and as a null BSTR.
    Status readString(std::wstring& text);
    Status readString(std::optional<std::wstring>& text);
    Status readBSTR(Bstr& text);

    /// Without prefixed strings, a blob is all that is left of its record.
    Status readBlob(std::vector<std::byte>& bytes);

    // Positions. After a header they count from the first record that follows it, uncompressed.

    std::uint32_t tell() const { return m_active == &m_file ? m_file.getPosition() : m_active->getPosition(); }
    Status seekTo(std::int64_t offset, SeekOrigin origin = SeekOrigin::begin);
    Status rewind() { return seekTo(0); }

    /// FileError::endOfFile if fewer bytes remain.
    Status skip(std::uint32_t count);

    Status flushBuffer();

private:
    friend ValueStream;

    struct OpenRecord
    {
        RecordHeader header;
        std::uint32_t bodyStart = 0;
        LengthWidth width = LengthWidth::none;
        std::uint8_t mask = 0;
        bool prefixedStrings = false;
        /// Where its first word lies; kept while it is written.
        std::uint32_t headerStart = 0;
    };

    template <FixedWidthNumber Number>
    [[gnu::always_inline]] Status writeValue(Number value)
    {
        auto bytes = std::bit_cast<std::array<std::byte, sizeof value>>(value);
        std::ranges::reverse(bytes);
        return writeBytes(bytes.data(), bytes.size());
    }

    template <FixedWidthNumber Number>
    Status readValue(Number& value)
    {
        std::array<std::byte, sizeof value> bytes;
        RETURN_IF_ERROR(readBytes(bytes.data(), bytes.size()));
        std::ranges::reverse(bytes);
        value = std::bit_cast<Number>(bytes);
        return Status::ok;
    }

    // Written here, so that the page records' many compact numbers cost a store or two each.
    [[gnu::always_inline]] Status writeValue(Compact16 value)
    {
        return writeCompact<std::uint8_t>(static_cast<std::uint32_t>(value));
    }
    [[gnu::always_inline]] Status writeValue(Compact32 value)
    {
        return writeCompact<std::uint16_t>(static_cast<std::uint32_t>(value));
    }

    template <class Short>
    [[gnu::always_inline]] Status writeCompact(std::uint32_t value)
    {
        using Form = CompactForm<Short>;
        if (value >= Form::longFlag << Form::bits)
            value = 0;
        if (value < Form::longFlag)
            return writeValue(static_cast<Short>(value));
        // Both halves in one write, high first as every value is: the long form with its flag in the high half.
        return writeValue(static_cast<typename Form::Both>(value | Form::longFlag << Form::bits));
    }
    Status readValue(Compact16& value);
    Status readValue(Compact32& value);
    std::uint64_t mostBytesLeft() const;

    Status writeField(std::uint32_t value, std::size_t size);
    /// A write that is masked or goes to a file other than the stream's own buffer.
    Status writeElsewhere(const void* bytes, std::size_t count);
    Status readField(std::uint32_t& value, std::size_t size);
    Status readUnmasked(void* buffer, std::size_t count);
    Status readStringBytes();
    Status ensureInRecord(std::size_t count);
    bool couldEndAt(std::uint64_t end);
    Status parseHeader(OpenRecord& record);
    void enterRecord(const OpenRecord& record);
    void endBody();
    /// Pops the record begun last, and gives it with its length.
    Status closeWrittenRecord(OpenRecord& record, std::uint32_t& length);
    Status fillLength(const OpenRecord& record, std::uint32_t length);
    Status widenLengthField(const OpenRecord& record, std::uint32_t length);

    // In the order of their making, so that each buffer is destroyed before the file behind it.
    std::unique_ptr<CSFileBase> m_ownedFile;
    CSFileBuffer m_file;
    std::unique_ptr<CSFileBase> m_bodyFile;     ///< Gathers the records after a header that was written.
    std::unique_ptr<CSFileBuffer> m_bodyBuffer; ///< In front of m_bodyFile.
    std::unique_ptr<CSFileBase> m_expandedBody; ///< Yields the records after a header that was read.
    CSFileBase* m_active = &m_file;

    std::uint16_t m_defaultVersion;
    std::uint16_t m_secondVersion;
    RecordOptions m_options;
    bool m_readsPrefixedStrings = false;
    std::uint8_t m_mask = 0;
    std::vector<OpenRecord> m_writeStack;
    std::vector<OpenRecord> m_readStack;
    std::vector<std::byte> m_stringBytes;
    std::string m_utf8; ///< The texts written, as UTF-8.
    CipherIV m_iv{};
    Encipherment m_bodyCipher;
};

/// Bit 0 is the lowest bit of the first byte.
void clearBit(std::span<std::uint8_t> bytes, std::size_t index);
void setBitRange(std::span<std::uint8_t> bytes, std::size_t first, std::size_t last);

} // namespace zentyr
