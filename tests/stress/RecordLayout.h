// The records of a record stream, as far as they can be told without knowing what each holds, and the changes that a
// mutation makes to them.
//
// A record's body holds values and records of its own, in an order that only its reader knows. Where a stream's
// records all carry their version, as those of "Contents" do, every well-formed record within a body is taken for one;
// elsewhere only a chain of records that ends exactly at the body's end. A guess that is wrong only makes a mutation
// less telling, never invalid.
//
// The bytes are kept unmasked, with each byte's mask beside them, so that a value is changed as the reader will see it,
// and a record that is moved or copied keeps the mask of its place.
#pragma once

#include "tests/stress/ReportImage.h"

#include <cstdint>
#include <random>
#include <vector>

namespace zentyr::stress {

struct LaidOutRecord
{
    std::uint32_t start = 0; ///< Of its flags.
    std::uint32_t lengthAt = 0;
    std::uint8_t lengthWidth = 0; ///< 0, 1, 2 or 4 bytes.
    std::uint32_t bodyStart = 0;
    std::uint32_t bodyEnd = 0;
    std::uint8_t bodyMask = 0;
    std::uint16_t tag = 0;
    int parent = -1; ///< An index into the layout, or -1 at the top.
};

class RecordLayout
{
public:
    /// False unless the bytes are a sequence of well-formed records that ends at their end.
    bool parse(const Bytes& stored);

    /// The records' bytes masked again as a reader expects them.
    Bytes stored() const;

    const std::vector<LaidOutRecord>& records() const { return m_records; }
    Bytes& plain() { return m_plain; }

    // Changes of structure keep the lengths of the enclosing records right, and are the last change made to a layout.
    // Each is false if it could not be made.

    bool removeRecord(std::size_t index);
    bool duplicateRecord(std::size_t index);
    bool insertInto(std::size_t index, std::uint32_t offset, const Bytes& bytes);
    bool swapWithNext(std::size_t index);

    /// Writes a big-endian number into the unmasked bytes.
    void setNumber(std::uint32_t at, std::uint8_t width, std::uint64_t value);
    std::uint64_t number(std::uint32_t at, std::uint8_t width) const;

private:
    bool parseRecord(std::uint32_t at, std::uint32_t end, std::uint8_t mask, int parent, std::uint16_t& flags);
    bool isNested(std::uint16_t flags) const;
    void findChildren(std::size_t index, int depth);
    bool adjustAncestors(int index, std::int64_t change);
    void shiftAfter(std::uint32_t at, std::int64_t change);

    Bytes m_stored;
    Bytes m_plain;
    Bytes m_mask;
    std::vector<LaidOutRecord> m_records;
    // What the writer of the stream does for every record, as the outermost ones show: always write the version, and
    // use only some widths of length (those of "Contents" are four bytes, or none for an empty record). A chain of
    // nested records that does otherwise is a false one.
    bool m_alwaysVersion = false;
    std::uint8_t m_widthsUsed = 0; ///< A bit for each of the four.
};

} // namespace zentyr::stress
