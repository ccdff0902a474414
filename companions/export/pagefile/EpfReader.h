// EpfReader reads the records of an encapsulated page file: the stream of tagged records in which the server hands
// one formatted page to an export module (interfaces/EpfRecords.h names the records). It is what the export modules
// and the server's own tests share of the server's record streams, so it depends on nothing of the server.
//
// The file is untrusted: every length is checked against the bytes that hold it, and a failed read leaves the reader
// failed, so that a caller may read a whole record and ask once. Records form a flat sequence at each level; a
// record's body may hold further records, read with a reader over `body`.
//
//     EpfRecordReader records(bytes);
//     EpfRecord record;
//     while (records.next(record)) {
//         EpfFieldReader fields(record);
//         std::int32_t width = fields.compactLong();
//         ...
//     }
//     if (records.failed()) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

/// The version that records of an encapsulated page carry unless they say otherwise.
inline constexpr std::uint16_t epfDefaultVersion = 1360;

struct EpfRecord
{
    std::uint16_t tag = 0;
    std::uint16_t version = epfDefaultVersion;
    bool prefixedStrings = false; ///< strings and blobs in the body carry their length
    std::span<const std::byte> body;
};

class EpfRecordReader
{
public:
    explicit EpfRecordReader(std::span<const std::byte> bytes, std::uint16_t defaultVersion = epfDefaultVersion);

    /// The next record; false at the end of the bytes or on damage (then failed() says so).
    bool next(EpfRecord& record);

    bool atEnd() const { return m_position == m_bytes.size(); }
    bool failed() const { return m_failed; }
    /// Where the next record starts, for error messages.
    std::size_t position() const { return m_position; }

private:
    bool take(std::size_t count, std::uint32_t& value);

    std::span<const std::byte> m_bytes;
    std::size_t m_position = 0;
    std::uint16_t m_defaultVersion;
    bool m_failed = false;
};

/// Reads the fields of one record body in order. Past the end, or on a bad string, every read gives 0 or empty and
/// failed() turns true.
class EpfFieldReader
{
public:
    explicit EpfFieldReader(const EpfRecord& record) : m_bytes(record.body), m_prefixedStrings(record.prefixedStrings)
    {}

    std::uint8_t byte();
    std::uint16_t word();
    std::uint32_t dword();
    std::int32_t signedLong() { return static_cast<std::int32_t>(dword()); }
    std::uint16_t compactWord();
    std::int16_t compactShort() { return static_cast<std::int16_t>(compactWord()); }
    std::uint32_t compactDWord();
    std::int32_t compactLong() { return static_cast<std::int32_t>(compactDWord()); }
    double real();
    std::wstring string();
    /// The same text in the UTF-8 in which it is stored.
    std::string utf8String();
    /// The same bytes where the record holds them, for a text that is passed over.
    std::string_view stringBytes();
    /// Passes over so many texts, as that many calls of stringBytes would.
    void skipStrings(std::size_t count);
    std::vector<std::byte> bytes(std::size_t count);
    /// A length-prefixed blob, or without prefixes the rest of the body.
    std::vector<std::byte> blob();

    std::size_t remaining() const { return m_bytes.size() - m_position; }
    bool failed() const { return m_failed; }

private:
    std::uint32_t bigEndian(std::size_t count);

    std::span<const std::byte> m_bytes;
    std::size_t m_position = 0;
    bool m_prefixedStrings;
    bool m_failed = false;
};

/// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::wstring wideFromUtf8(std::string_view utf8);

} // namespace zentyr
