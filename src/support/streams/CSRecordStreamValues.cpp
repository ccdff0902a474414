// The values within the records of a CSRecordStream.
#include "support/streams/CSRecordStream.h"

#include "support/system/Utf8.h"

#include <array>
#include <climits>

namespace zentyr {

namespace {

template <class Short, class Compact>
Status readCompact(CSRecordStream& stream, Compact& value)
{
    using Form = CompactForm<Short>;
    Short high = 0;
    RETURN_IF_ERROR(stream.read(high));
    std::uint32_t number = high;
    if (high & Form::longFlag) {
        Short low = 0;
        RETURN_IF_ERROR(stream.read(low));
        number = (number & ~Form::longFlag) << Form::bits | low;
    }
    value = static_cast<Compact>(number);
    return Status::ok;
}

void applyMask(std::span<std::byte> bytes, std::uint8_t mask)
{
    for (std::byte& byte : bytes)
        byte ^= std::byte{mask};
}

} // namespace

Status CSRecordStream::writeElsewhere(const void* bytes, std::size_t count)
{
    if (m_mask == 0)
        return m_active->write(bytes, count);

    std::array<std::byte, 256> chunk;
    for (std::span rest(static_cast<const std::byte*>(bytes), count); !rest.empty();) {
        const std::span masked = std::span(chunk).first(std::min(chunk.size(), rest.size()));
        std::ranges::copy(rest.first(masked.size()), masked.begin());
        applyMask(masked, m_mask);
        RETURN_IF_ERROR(m_active->write(masked.data(), masked.size()));
        rest = rest.subspan(masked.size());
    }
    return Status::ok;
}

Status CSRecordStream::writeString(std::wstring_view text)
{
    // Made in the stream's own buffer, with room for its terminating zero: a page writes many short texts.
    const std::wstring_view stored = text.substr(0, text.find(L'\0'));
    const std::string_view utf8 = toUtf8(stored, m_utf8);
    m_utf8.resize(std::max(m_utf8.size(), utf8.size() + 1));
    m_utf8[utf8.size()] = '\0';
    return writeBlob(std::as_bytes(std::span(m_utf8.data(), utf8.size() + 1)));
}

Status CSRecordStream::writeEmptyStrings(std::size_t count)
{
    // An empty string is its terminating zero, after its count if strings are prefixed.
    static constexpr std::array<std::byte, 16> zeros{};
    if (m_options.prefixedStrings) {
        for (; count != 0; --count)
            RETURN_IF_ERROR(writeBlob(std::span(zeros).first(1)));
        return Status::ok;
    }
    // Otherwise the zeros of several follow one another, and go in one write.
    for (std::size_t part = 0; count != 0; count -= part) {
        part = std::min(count, zeros.size());
        RETURN_IF_ERROR(writeBytes(zeros.data(), part));
    }
    return Status::ok;
}

Status CSRecordStream::writeMissingString()
{
    return writeBlob({});
}

Status CSRecordStream::writeBlob(std::span<const std::byte> bytes)
{
    if (m_options.prefixedStrings)
        RETURN_IF_ERROR(writeCount<std::uint32_t>(bytes.size()));
    return write(bytes);
}

Status CSRecordStream::readBytes(void* buffer, std::size_t count)
{
    RETURN_IF_ERROR(ensureInRecord(count));
    return readUnmasked(buffer, count);
}

Status CSRecordStream::readBytes(std::vector<std::byte>& bytes, std::size_t count)
{
    RETURN_IF_ERROR(ensureInRecord(count));
    bytes.clear();
    while (bytes.size() < count) {
        const std::size_t done = bytes.size();
        const std::size_t size = std::min<std::size_t>(count - done, CSFileBuffer::defaultCapacity);
        bytes.resize(done + size);
        RETURN_IF_ERROR(readUnmasked(bytes.data() + done, size));
    }
    return Status::ok;
}

Status CSRecordStream::readString(std::wstring& text)
{
    RETURN_IF_ERROR(readStringBytes());
    const std::string_view utf8(reinterpret_cast<const char*>(m_stringBytes.data()), m_stringBytes.size());
    text = fromUtf8(utf8.substr(0, utf8.find('\0')));
    return Status::ok;
}

Status CSRecordStream::readString(std::optional<std::wstring>& text)
{
    std::wstring stored;
    RETURN_IF_ERROR(readString(stored));
    text = m_stringBytes.empty() ? std::nullopt : std::optional(std::move(stored));
    return Status::ok;
}

Status CSRecordStream::readBSTR(Bstr& text)
{
    std::optional<std::wstring> stored;
    RETURN_IF_ERROR(readString(stored));
    text = stored ? Bstr(*stored) : Bstr();
    return Status::ok;
}

Status CSRecordStream::readBlob(std::vector<std::byte>& bytes)
{
    std::uint32_t count = moreInRecord();
    if (m_readsPrefixedStrings)
        RETURN_IF_ERROR(read(count));
    return readBytes(bytes, count);
}

Status CSRecordStream::readValue(Compact16& value)
{
    return readCompact<std::uint8_t>(*this, value);
}

Status CSRecordStream::readValue(Compact32& value)
{
    return readCompact<std::uint16_t>(*this, value);
}

/// A field of a header, of up to four bytes.
Status CSRecordStream::writeField(std::uint32_t value, std::size_t size)
{
    return writeBytes(bigEndianField(value, size).data(), size);
}

Status CSRecordStream::readField(std::uint32_t& value, std::size_t size)
{
    std::array<std::byte, sizeof value> bytes{};
    RETURN_IF_ERROR(readUnmasked(bytes.data(), size));
    std::reverse(bytes.begin(), bytes.begin() + size);
    value = std::bit_cast<std::uint32_t>(bytes);
    return Status::ok;
}

/// Takes no notice of where records end.
Status CSRecordStream::readUnmasked(void* buffer, std::size_t count)
{
    RETURN_IF_ERROR(m_active->readExactly(buffer, count));
    if (m_mask != 0)
        applyMask({static_cast<std::byte*>(buffer), count}, m_mask);
    return Status::ok;
}

/// Leaves the bytes, with their closing zero, in m_stringBytes; a missing string has none.
Status CSRecordStream::readStringBytes()
{
    if (m_readsPrefixedStrings)
        return readBlob(m_stringBytes);
    m_stringBytes.clear();
    do {
        RETURN_IF_ERROR(readBytes(&m_stringBytes.emplace_back(), 1));
    } while (m_stringBytes.back() != std::byte{0});
    return Status::ok;
}

} // namespace zentyr
