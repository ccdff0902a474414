/*
 * Decodes a page file's bytes in two steps: EpfRecordReader splits them into tagged records, and
 * EpfFieldReader reads the numbers, texts and blobs in one record's body. Numbers are big-endian
 * at both levels. Both readers hold views of the bytes, not copies, so the bytes must outlive the
 * readers, the records and the views that stringBytes returns. A failure sticks: a reader that has
 * failed stays failed, and its later reads move no further.
 */
#include "companions/export/pagefile/EpfReader.h"

#include <bit>
#include <cstring>

namespace zentyr {
namespace {

// The first word of a record's header.
constexpr std::uint32_t shortTagBits = 0x03FF;
constexpr std::uint32_t longTagFlag = 0x0400;
constexpr std::uint32_t maskedFlag = 0x0800;
constexpr std::uint32_t prefixedStringsFlag = 0x1000;
constexpr std::uint32_t hasVersionFlag = 0x2000;
// The top two bits of the first word choose the width of the length field. For example 0x4042 has
// 1 there, so one length byte follows; its low ten bits give tag 66, and with no other flag set
// the version is the default.
constexpr unsigned widthShift = 14;
constexpr std::size_t lengthFieldBytes[] = {0, 1, 2, 4};

constexpr std::uint8_t compactWordLongFlag = 0x80;
constexpr std::uint16_t compactDWordLongFlag = 0x8000;

} // namespace

EpfRecordReader::EpfRecordReader(std::span<const std::byte> bytes, std::uint16_t defaultVersion)
    : m_bytes(bytes), m_defaultVersion(defaultVersion)
{}

// Reads `count` bytes, high byte first. A count of 0 succeeds with value 0, which is how a record
// without a length field gets an empty body. On failure neither the position nor the value
// changes.
bool EpfRecordReader::take(std::size_t count, std::uint32_t& value)
{
    // The position never passes the end, so this subtraction cannot wrap, whereas adding `count`
    // to the position could.
    if (m_bytes.size() - m_position < count)
        return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | std::to_integer<std::uint32_t>(m_bytes[m_position + i]);
    m_position += count;
    return true;
}

// The header's parts follow in a fixed order: first word, long tag, version, length. Each is taken
// only if its flag is set and nothing before it failed. The record is filled in only once the
// whole header and the body's length have been checked.
bool EpfRecordReader::next(EpfRecord& record)
{
    if (m_failed || atEnd())
        return false;
    const std::size_t start = m_position;
    std::uint32_t first = 0, tag = 0, version = m_defaultVersion, length = 0;
    m_failed = !take(2, first);
    tag = first & shortTagBits;
    if (!m_failed && (first & longTagFlag))
        m_failed = !take(2, tag);
    if (!m_failed && (first & hasVersionFlag))
        m_failed = !take(2, version);
    if (!m_failed)
        m_failed = !take(lengthFieldBytes[first >> widthShift], length);
    // Page files are never masked; a masked record is damage, not something to guess at.
    if (m_failed || (first & maskedFlag) || length > m_bytes.size() - m_position) {
        m_failed = true;
        // Going back to the record's start makes position() name the damaged record, not a place
        // inside its header.
        m_position = start;
        return false;
    }
    record.tag = static_cast<std::uint16_t>(tag);
    record.version = static_cast<std::uint16_t>(version);
    record.prefixedStrings = (first & prefixedStringsFlag) != 0;
    record.body = m_bytes.subspan(m_position, length);
    m_position += length;
    return true;
}

// The fixed-width and compact numbers all come through here. A field that runs past the body
// consumes nothing, sets the failure and gives 0, so a caller can read a whole record before
// asking failed().
std::uint32_t EpfFieldReader::bigEndian(std::size_t count)
{
    if (m_failed || remaining() < count) {
        m_failed = true;
        return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | std::to_integer<std::uint32_t>(m_bytes[m_position + i]);
    m_position += count;
    return value;
}

std::uint8_t EpfFieldReader::byte()
{
    return static_cast<std::uint8_t>(bigEndian(1));
}

std::uint16_t EpfFieldReader::word()
{
    return static_cast<std::uint16_t>(bigEndian(2));
}

std::uint32_t EpfFieldReader::dword()
{
    return bigEndian(4);
}

// Values up to 127 take one byte. With the top bit set, the other seven bits are the high part of
// a two-byte value: 0x81 0x05 gives 0x0105, or 261.
std::uint16_t EpfFieldReader::compactWord()
{
    const std::uint32_t high = bigEndian(1);
    if (!(high & compactWordLongFlag))
        return static_cast<std::uint16_t>(high);
    return static_cast<std::uint16_t>((high & ~std::uint32_t{compactWordLongFlag}) << 8 | bigEndian(1));
}

// The same scheme in words: 0x8001 0x0002 gives 0x00010002, or 65538, and the largest value has 31
// bits. After a failure `high` is 0, so no second word is asked for.
std::uint32_t EpfFieldReader::compactDWord()
{
    const std::uint32_t high = bigEndian(2);
    if (!(high & compactDWordLongFlag))
        return high;
    return (high & ~std::uint32_t{compactDWordLongFlag}) << 16 | bigEndian(2);
}

double EpfFieldReader::real()
{
    // The halves are read in separate statements because C++ does not fix the order in which the
    // operands of | are evaluated.
    const std::uint64_t high = bigEndian(4);
    const std::uint64_t low = bigEndian(4);
    return std::bit_cast<double>(high << 32 | low);
}

std::string_view EpfFieldReader::stringBytes()
{
    std::size_t size = 0;
    if (m_prefixedStrings) {
        size = bigEndian(4);
        if (m_failed || size > remaining()) {
            m_failed = true;
            return {};
        }
    } else {
        // A plain string runs to its zero byte, which must lie within the record. Most of a page's are empty: the
        // zero is the next byte.
        const auto rest = m_bytes.subspan(m_position);
        if (!m_failed && !rest.empty() && rest.front() == std::byte{0}) {
            ++m_position;
            return {};
        }
        const void* zero = m_failed ? nullptr : std::memchr(rest.data(), 0, rest.size());
        if (!zero) {
            m_failed = true;
            return {};
        }
        // Its text is all before that zero.
        const auto length = static_cast<std::size_t>(static_cast<const std::byte*>(zero) - rest.data());
        const std::string_view text(reinterpret_cast<const char*>(rest.data()), length);
        m_position += length + 1;
        return text;
    }
    const std::string_view text(reinterpret_cast<const char*>(m_bytes.data() + m_position), size);
    // A prefixed text is passed over by its stated size, though only the part before its first
    // zero is returned: a size of 6 holding "abc" and three zeros gives "abc" and moves on by 6.
    m_position += size;
    return text.substr(0, text.find('\0'));
}

// Both loops stop at the first failure, so a damaged, huge count costs no more than the body has
// bytes.
void EpfFieldReader::skipStrings(std::size_t count)
{
    if (m_prefixedStrings) {
        for (; count != 0 && !m_failed; --count)
            stringBytes();
        return;
    }
    // A number's pieces are mostly empty: each is then its zero alone.
    for (; count != 0 && !m_failed; --count) {
        if (m_position < m_bytes.size() && m_bytes[m_position] == std::byte{0})
            ++m_position;
        else
            stringBytes();
    }
}

std::string EpfFieldReader::utf8String()
{
    return std::string(stringBytes());
}

std::wstring EpfFieldReader::string()
{
    return wideFromUtf8(stringBytes());
}

std::vector<std::byte> EpfFieldReader::bytes(std::size_t count)
{
    if (m_failed || remaining() < count) {
        m_failed = true;
        return {};
    }
    std::vector<std::byte> result(m_bytes.begin() + m_position, m_bytes.begin() + m_position + count);
    m_position += count;
    return result;
}

// Without a prefix the blob takes all that is left, so it can only be the last field of its body.
std::vector<std::byte> EpfFieldReader::blob()
{
    if (!m_prefixedStrings)
        return bytes(remaining());
    const std::uint32_t size = bigEndian(4);
    return bytes(size);
}

// Decodes one sequence at a time: E2 82 AC gives the single unit 20AC, and F0 9F 98 80 (U+1F600)
// gives the pair D83D DE00.
std::wstring wideFromUtf8(std::string_view utf8)
{
    constexpr char32_t replacement = 0xFFFD;
    std::wstring wide;
    // The byte count is enough room, as no sequence gives more UTF-16 units than it has bytes.
    wide.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool good = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; good && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            good = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last plane are not text.
        constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        good = good && code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        // Only the lead byte is passed over, so decoding picks up again at the very next byte. The
        // overlong pair C0 80 therefore becomes two replacement characters.
        if (!good) {
            wide.push_back(static_cast<wchar_t>(replacement));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            wide.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
        } else {
            wide.push_back(static_cast<wchar_t>(code));
        }
        i += length;
    }
    return wide;
}

} // namespace zentyr
