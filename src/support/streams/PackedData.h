// The two steps between plain and packed data, for the classes that pack and unpack it: one zlib stream, and the cipher
// over that. Inflating, damaged data and a wrong key show as StreamError::invalidData; any other failure of zlib is
// Status::memoryFull.
#pragma once

#include "support/streams/CSAesCipher.h"
#include "support/streams/CSCfbStream.h"
#include "support/streams/CipherSettings.h"

#include <zlib.h>

#include <optional>
#include <span>

namespace zentyr {

class ZlibStream
{
public:
    enum class Direction { deflate, inflate };

    /// Throws std::bad_alloc.
    explicit ZlibStream(Direction direction);
    ZlibStream(const ZlibStream&) = delete;
    ZlibStream& operator=(const ZlibStream&) = delete;
    ~ZlibStream();

    /// Takes from the front of the input and fills the front of the output, shortening both. It fails if it can do
    /// nothing, so give it room, and input while there is any. Deflating, `lastInput` says that no more will come.
    Status run(std::span<std::byte>& input, std::span<std::byte>& output, bool lastInput = false);

    bool hasEnded() const { return m_ended; }
    std::uint32_t totalOutput() const { return m_stream.total_out; }

private:
    Status failureOf(int result) const;

    Direction m_direction;
    z_stream m_stream{};
    bool m_ended = false;
};

/// AES in CFB mode, or nothing at all for data that is not enciphered.
class OptionalCipher
{
public:
    explicit OptionalCipher(const Encipherment& setup);
    OptionalCipher(const OptionalCipher&) = delete;
    OptionalCipher& operator=(const OptionalCipher&) = delete;

    Status encrypt(std::span<std::byte> bytes) { return m_stream ? m_stream->encrypt(bytes) : Status::ok; }
    Status decrypt(std::span<std::byte> bytes) { return m_stream ? m_stream->decrypt(bytes) : Status::ok; }

private:
    std::optional<CSAesCipher> m_cipher;
    std::optional<CSCfbStream> m_stream;
};

} // namespace zentyr
