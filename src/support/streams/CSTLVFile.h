// CSTLVFile reads and writes flat files of tag-length-value records, the form in which reports of version 4 and
// earlier and their database blocks were kept. The legacy readers walk the records, take the ones they know and skip
// the rest; nothing current is written in this form.
//
// A record is a 16-bit tag (never 0), a 16-bit length (below `tlvLengthLimit`) and that many bytes of data, all
// little-endian, with no padding between records and no end marker: the end of the source ends the file, and a peek
// there gives "End of file reached.". A record that breaks these rules is "Invalid TLV record.", and a read that fails
// leaves the position at the record's start, so that the caller may look at it again.
//
// The kinds in TLVFileKinds.h give the source: a disk file, a structured-storage stream or a record buffer in memory.
//
//     std::unique_ptr<CSTLVFile> file;
//     RETURN_IF_ERROR(createTLVFile(path, OpenFlags::read | OpenFlags::shareDenyWrite, file));
//     RETURN_IF_ERROR(file->findRecord(headerTag));
#pragma once

#include "support/Status.h"
#include "support/streams/TLVRecordBuffer.h"

#include <cstdint>
#include <vector>

namespace zentyr {

/// A record's length is below this; the value itself, and all above it, mark a damaged record.
inline constexpr std::uint32_t tlvLengthLimit = 65521;
/// The bytes of a record's tag and length.
inline constexpr std::uint32_t tlvHeaderSize = 4;

enum class TLVSeekOrigin : std::uint32_t { begin = 0, current = 1, end = 2 };

class CSTLVFile
{
public:
    virtual ~CSTLVFile() = default;

    /// Ends the use of the source; the object is not used afterwards.
    virtual Status close() = 0;

    /// The next record, its data in a record buffer (the shared empty one for no data).
    Status readRecordToBuffer(std::uint16_t& tag, std::uint16_t& length, TLVRecordBuffer& buffer);
    /// The next record, its data in a plain block (empty for an empty record).
    Status readRecord(std::uint16_t& tag, std::uint16_t& length, std::vector<std::uint8_t>& data);

    /// Up to `count` bytes of the source, as they stand.
    virtual Status readRaw(std::uint32_t count, std::uint32_t& actual, void* buffer) = 0;
    virtual Status writeRecord(std::uint16_t tag, std::uint16_t length, const void* data);
    /// As writeRecord; a missing data pointer is "Memory full.", as for a buffer that could not be made.
    Status writeRecordFromBuffer(std::uint16_t tag, std::uint16_t length, const void* data);

    /// Skips records up to the first one with the tag; "End of file reached." when there is none.
    Status findRecord(std::uint16_t tag);
    virtual Status seek(TLVSeekOrigin origin, std::int32_t offset, std::uint32_t& position) = 0;
    /// The tag and length of the next record, which stays unread.
    Status peekRecord(std::uint16_t& tag, std::uint16_t& length);
    Status skipRecord();
    virtual Status writeRaw(std::uint32_t count, std::uint32_t& actual, const void* data) = 0;

    /// The next record must have the tag and at least `length` bytes; they are copied and the rest is skipped.
    Status readExpectedRecord(std::uint16_t tag, void* buffer, std::uint16_t length);
    /// The next record must have the tag; the smaller of its length and `length` bytes are copied, and `length`
    /// becomes the record's own, by which the caller tells which edition of the record it has.
    Status readRecordUpTo(std::uint16_t tag, void* buffer, std::uint16_t& length);
    /// The next record, whole, which must have the tag: "Invalid TLV record." otherwise, with nothing consumed.
    Status readRecordOfTag(std::uint16_t tag, std::vector<std::uint8_t>& data);
    /// The bytes from the position to the end of the source, which a count read from the file is checked against
    /// before anything is made for it. The position stays.
    virtual Status remainingBytes(std::uint32_t& count);
    /// Reads the next record only when it has the tag and fits `maximum`.
    bool tryReadRecord(std::uint16_t tag, void* buffer, std::uint16_t maximum, std::uint16_t& length);

protected:
    /// The header at the position, checked. The memory kind, which knows its end, checks it on its own.
    virtual Status readHeader(std::uint16_t& tag, std::uint16_t& length);

private:
    Status position(std::uint32_t& at);
    Status moveTo(std::uint32_t at);
};

/// Whether a header can start a record.
constexpr bool isValidTLVHeader(std::uint16_t tag, std::uint32_t length)
{
    return tag != 0 && length < tlvLengthLimit;
}

} // namespace zentyr
