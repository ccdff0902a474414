#include "tests/stress/PackedStream.h"

#include "support/files/CSMemFile.h"
#include "support/streams/CSCompressStream.h"
#include "tests/stress/RecordLayout.h"

#include <algorithm>
#include <span>

namespace zentyr::stress {
namespace {

constexpr std::uint16_t headerTag = 0xFFFF;
constexpr std::size_t vectorBytes = 16;

std::span<const std::byte> asBytes(const Bytes& bytes)
{
    return std::as_bytes(std::span(bytes));
}

Bytes asPlain(std::span<const std::byte> bytes)
{
    Bytes plain(bytes.size());
    std::ranges::transform(bytes, plain.begin(), [](std::byte each) { return std::to_integer<std::uint8_t>(each); });
    return plain;
}

} // namespace

std::optional<PackedStream> PackedStream::unpack(const Bytes& stored)
{
    // The header is one record; what follows it is no record at all, and is left out of the layout.
    RecordLayout layout;
    std::optional<LaidOutRecord> header;
    for (std::size_t end = 8; end <= std::min<std::size_t>(stored.size(), 64) && !header; ++end)
        if (layout.parse(Bytes(stored.begin(), stored.begin() + end)) && layout.records().front().tag == headerTag)
            header = layout.records().front();
    if (!header || header->bodyEnd - header->bodyStart < 2)
        return std::nullopt;
    const Bytes& body = layout.plain();
    const bool enciphered = ((body[header->bodyStart] << 8) | body[header->bodyStart + 1]) != 0;
    constexpr std::uint32_t vectorAt = 6;
    if (enciphered && header->bodyEnd - header->bodyStart < vectorAt + vectorBytes)
        return std::nullopt;

    PackedStream stream;
    stream.header.assign(stored.begin(), stored.begin() + header->bodyEnd);
    if (enciphered) {
        CipherIV vector;
        std::copy_n(body.begin() + header->bodyStart + vectorAt, vectorBytes, vector.begin());
        stream.cipher = CipherSetup{installationStreamKey(), vector};
    }
    CSMemFile source(asBytes(stored));
    CSMemFile expanded;
    std::uint32_t expandedSize = 0;
    CSCompressStream expander;
    if (failed(expander.decompress(source, header->bodyEnd, static_cast<std::uint32_t>(stored.size() - header->bodyEnd),
                                   expanded, expandedSize, stream.cipher)))
        return std::nullopt;
    stream.records = asPlain(expanded.bytes());
    return stream;
}

Bytes PackedStream::pack() const
{
    CSMemFile source(asBytes(records));
    CSMemFile packed;
    std::uint32_t packedSize = 0;
    CSCompressStream packer;
    if (failed(packer.compress(&source, 0, static_cast<std::uint32_t>(records.size()), packed, packedSize, cipher)))
        return {};
    Bytes stored = header;
    const Bytes body = asPlain(packed.bytes());
    stored.insert(stored.end(), body.begin(), body.end());
    return stored;
}

} // namespace zentyr::stress
