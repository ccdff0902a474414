#include "tests/stress/SavedBlocks.h"

#include "support/files/CSMemFile.h"
#include "support/streams/CSAesCipher.h"
#include "support/streams/CSCompressStream.h"
#include "tests/stress/Mutator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <set>

namespace zentyr::stress {
namespace {

constexpr std::uint16_t descriptionTag = 109;
constexpr std::uint16_t recordSizesTag = 45;
// A batch holds at most this many records, and a report this many batches of a kind.
constexpr std::uint32_t mostPerBatch = 1000;
constexpr std::uint32_t mostBatches = 16;
// What every zlib stream at level 3 begins with.
constexpr std::array<std::uint8_t, 2> zlibHeader = {0x78, 0x5E};
constexpr std::size_t blockSize = 16;

struct Description
{
    std::uint32_t count = 0;
    std::uint32_t compactedSize = 0;
    std::uint32_t position = 0;
    std::uint32_t size = 0;
};

Description describe(const RecordLayout& layout, const LaidOutRecord& record)
{
    constexpr std::uint8_t longBytes = 4;
    const auto at = [&](std::uint32_t index) {
        return static_cast<std::uint32_t>(layout.number(record.bodyStart + index * longBytes, longBytes));
    };
    return {at(0), at(1), at(2), at(3)};
}

std::span<const std::byte> asBytes(const Bytes& bytes)
{
    return std::as_bytes(std::span(bytes));
}

Bytes toBytes(std::span<const std::byte> bytes)
{
    Bytes plain(bytes.size());
    std::ranges::transform(bytes, plain.begin(), [](std::byte each) { return std::to_integer<std::uint8_t>(each); });
    return plain;
}

std::optional<Bytes> expand(const Bytes& stream, const Description& where, const CipherIV& iv)
{
    CSMemFile source(asBytes(stream));
    CSMemFile expanded;
    std::uint32_t expandedSize = 0;
    CSCompressStream expander;
    if (failed(expander.decompress(source, where.position, where.size, expanded, expandedSize,
                                   CipherSetup{installationStreamKey(), iv})))
        return std::nullopt;
    return toBytes(expanded.bytes());
}

/// The storage that holds an entry, as the start of the paths of all that it holds.
std::wstring storageOf(const ImageEntry& entry)
{
    return entry.path.substr(0, entry.path.find_last_of(L'/') + 1);
}

/// The record sizes that the records 45 of the data sources kept in `storage` could hold: every word in them. A
/// subreport keeps its data sources and their batches in a storage of its own.
std::set<std::uint32_t> candidateSizes(const Seed& seed, const std::wstring& storage)
{
    std::set<std::uint32_t> sizes;
    for (const Seed::StreamLayout& stream : seed.recordStreams)
        for (const LaidOutRecord& record : stream.layout.records())
            if (record.tag == recordSizesTag && storageOf(seed.image.entries()[stream.entry]) == storage)
                for (std::uint32_t at = record.bodyStart; at + 2 <= record.bodyEnd; ++at)
                    if (const auto size = static_cast<std::uint32_t>(stream.layout.number(at, 2)); size > 0)
                        sizes.insert(size);
    return sizes;
}

/// Every vector that a batch of `count` records could have, with the cipher's first block under each. Only the
/// blocks are kept: a candidate's vector follows from its place (its size, then its capacity, then its number).
struct Candidates
{
    static constexpr std::size_t perSize = std::size_t{mostPerBatch} * mostBatches;

    std::uint32_t count;
    std::vector<std::uint32_t> sizes;
    std::vector<std::uint8_t> keystream;

    Candidates(std::uint32_t count, const std::set<std::uint32_t>& sizes)
        : count(count), sizes(sizes.begin(), sizes.end())
    {
        keystream.resize(this->sizes.size() * perSize * blockSize);
        for (std::size_t each = 0; each < size(); ++each) {
            const std::array<std::uint32_t, 4> made = vector(each);
            std::memcpy(&keystream[each * blockSize], made.data(), blockSize);
        }
        if (failed(CSAesCipher(installationStreamKey()).encryptBlocks(keystream)))
            keystream.clear();
    }

    std::size_t size() const { return keystream.size() / blockSize; }

    /// Capacity, count, record size, number.
    std::array<std::uint32_t, 4> vector(std::size_t each) const
    {
        return {static_cast<std::uint32_t>(each % perSize / mostBatches + 1), count, sizes[each / perSize],
                static_cast<std::uint32_t>(each % mostBatches)};
    }
};

/// The vector of a batch, if one of the candidates deciphers its first bytes to a zlib header.
std::optional<CipherIV> findVector(const Bytes& stream, const Description& where, const Candidates& candidates)
{
    for (std::size_t each = 0; each < candidates.size(); ++each) {
        const std::uint8_t* key = &candidates.keystream[each * blockSize];
        if ((stream[where.position] ^ key[0]) != zlibHeader[0] ||
            (stream[where.position + 1] ^ key[1]) != zlibHeader[1])
            continue;
        const auto iv = std::bit_cast<CipherIV>(candidates.vector(each));
        if (expand(stream, where, iv))
            return iv;
    }
    return std::nullopt;
}

} // namespace

std::vector<SavedBlock> findSavedBlocks(const Seed& seed)
{
    std::vector<SavedBlock> blocks;
    // A subreport has a batch of few records for each record of its report that it is run for: the candidates for a
    // count are made once.
    std::map<std::pair<std::wstring, std::uint32_t>, Candidates> known;
    // The streams that are not records are those that may hold batches.
    std::vector<std::size_t> bulk;
    for (std::size_t entry = 0; entry < seed.image.entries().size(); ++entry) {
        const ImageEntry& each = seed.image.entries()[entry];
        const bool isRecords = std::ranges::any_of(
            seed.recordStreams, [&](const Seed::StreamLayout& stream) { return stream.entry == entry; });
        if (!each.isStorage && !isRecords && each.bytes.size() >= blockSize)
            bulk.push_back(entry);
    }
    for (std::size_t streamIndex = 0; streamIndex < seed.recordStreams.size(); ++streamIndex) {
        const RecordLayout& layout = seed.recordStreams[streamIndex].layout;
        const std::wstring storage = storageOf(seed.image.entries()[seed.recordStreams[streamIndex].entry]);
        const std::set<std::uint32_t> sizes = candidateSizes(seed, storage);
        for (std::size_t index = 0; index < layout.records().size(); ++index) {
            const LaidOutRecord& record = layout.records()[index];
            if (record.tag != descriptionTag || record.bodyEnd - record.bodyStart < 16)
                continue;
            const Description where = describe(layout, record);
            for (const std::size_t entry : bulk) {
                const Bytes& stream = seed.image.entries()[entry].bytes;
                if (storageOf(seed.image.entries()[entry]) != storage || where.size < 2 ||
                    where.position > stream.size() || stream.size() - where.position < where.size)
                    continue;
                const Candidates& candidates =
                    known.try_emplace({storage, where.count}, where.count, sizes).first->second;
                if (const std::optional<CipherIV> iv = findVector(stream, where, candidates)) {
                    blocks.push_back({entry, streamIndex, index, *iv, *expand(stream, where, *iv)});
                    break;
                }
            }
        }
    }
    return blocks;
}

Bytes packBlock(const Bytes& expanded, const CipherIV& iv)
{
    CSMemFile source(asBytes(expanded));
    CSMemFile packed;
    std::uint32_t packedSize = 0;
    CSCompressStream packer;
    if (failed(packer.compress(&source, 0, static_cast<std::uint32_t>(expanded.size()), packed, packedSize,
                               CipherSetup{installationStreamKey(), iv})))
        return {};
    return toBytes(packed.bytes());
}

} // namespace zentyr::stress
