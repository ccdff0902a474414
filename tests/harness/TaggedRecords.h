// Writes tag-length-value record files by hand, for the readers of reports of version 4 and earlier. No such file
// exists here: these bytes, written from the layouts below, are the judge of what the readers make of them.
//
// A record is a 16-bit tag, a 16-bit length and the data, little-endian, one after the other with nothing between:
//
//     offset 0  tag      (never 0)
//     offset 2  length   (below 65521)
//     offset 4  data     (length bytes)
//
//     TaggedRecords file;
//     file.add(0x1019, Bytes().text("Sales"));      // 19 10 06 00 53 61 6c 65 73 00
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zentyr::test {

/// The data of one record, built field by field in the order of its layout.
class Bytes
{
public:
    Bytes& byte(std::uint8_t value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    Bytes& word(std::uint16_t value) { return byte(static_cast<std::uint8_t>(value)).byte(value >> 8); }
    Bytes& dword(std::uint32_t value) { return word(static_cast<std::uint16_t>(value)).word(value >> 16); }
    /// An 8-bit text and its NUL.
    Bytes& text(std::string_view value)
    {
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
        return byte(0);
    }
    /// An 8-bit text in a field of a fixed width, padded with NULs.
    Bytes& fixedText(std::string_view value, std::size_t width)
    {
        const std::size_t end = m_bytes.size() + width;
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
        m_bytes.resize(end, 0);
        return *this;
    }
    Bytes& zeros(std::size_t count)
    {
        m_bytes.resize(m_bytes.size() + count, 0);
        return *this;
    }
    Bytes& raw(std::span<const std::uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    /// Cuts or pads the data to a length, as an older or newer edition of a record has it.
    Bytes& resize(std::size_t size)
    {
        m_bytes.resize(size, 0);
        return *this;
    }
    /// Writes a 16-bit value over the data at an offset.
    Bytes& putWord(std::size_t offset, std::uint16_t value)
    {
        m_bytes.at(offset) = static_cast<std::uint8_t>(value);
        m_bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
        return *this;
    }

    std::size_t size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

/// A record sequence.
class TaggedRecords
{
public:
    TaggedRecords& add(std::uint16_t tag, const Bytes& data = {}) { return addRaw(tag, data.size(), data.bytes()); }
    /// A record whose length field says what it is told, whatever data follows.
    TaggedRecords& addRaw(std::uint16_t tag, std::size_t length, std::span<const std::uint8_t> data)
    {
        Bytes header;
        header.word(tag).word(static_cast<std::uint16_t>(length));
        m_bytes.insert(m_bytes.end(), header.bytes().begin(), header.bytes().end());
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
        return *this;
    }
    /// The records of another sequence, in a record of their own (the database block is one).
    TaggedRecords& nest(std::uint16_t tag, const TaggedRecords& inner)
    {
        return addRaw(tag, inner.bytes().size(), inner.bytes());
    }
    TaggedRecords& append(const TaggedRecords& more)
    {
        m_bytes.insert(m_bytes.end(), more.m_bytes.begin(), more.m_bytes.end());
        return *this;
    }

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace zentyr::test
