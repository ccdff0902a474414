#include "support/streams/PackedData.h"

#include "support/errors/ErrorChain.h"
#include "support/streams/StreamMessages.h"

#include <new>

namespace zentyr {

ZlibStream::ZlibStream(Direction direction) : m_direction(direction)
{
    constexpr int level = 3;
    if ((direction == Direction::deflate ? deflateInit(&m_stream, level) : inflateInit(&m_stream)) != Z_OK)
        throw std::bad_alloc();
}

ZlibStream::~ZlibStream()
{
    if (m_direction == Direction::deflate)
        deflateEnd(&m_stream);
    else
        inflateEnd(&m_stream);
}

Status ZlibStream::run(std::span<std::byte>& input, std::span<std::byte>& output, bool lastInput)
{
    m_stream.next_in = reinterpret_cast<Bytef*>(input.data());
    m_stream.avail_in = static_cast<uInt>(input.size());
    m_stream.next_out = reinterpret_cast<Bytef*>(output.data());
    m_stream.avail_out = static_cast<uInt>(output.size());

    const int result = m_direction == Direction::deflate ? deflate(&m_stream, lastInput ? Z_FINISH : Z_NO_FLUSH)
                                                         : inflate(&m_stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END)
        return reportError(failureOf(result));
    input = input.last(m_stream.avail_in);
    output = output.last(m_stream.avail_out);
    m_ended = result == Z_STREAM_END;
    return Status::ok;
}

/// Inflating, data that zlib cannot take, or that ends before its stream does, is damaged; the rest is memory.
Status ZlibStream::failureOf(int result) const
{
    const bool damaged = result == Z_DATA_ERROR || result == Z_NEED_DICT || result == Z_BUF_ERROR;
    return m_direction == Direction::inflate && damaged ? StreamError::invalidData : Status::memoryFull;
}

OptionalCipher::OptionalCipher(const Encipherment& setup)
{
    if (setup)
        m_stream.emplace(m_cipher.emplace(setup->key), setup->iv);
}

} // namespace zentyr
