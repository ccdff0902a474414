#include "support/streams/CSCfbStream.h"

#include <algorithm>
#include <functional>

namespace zentyr {

namespace {

constexpr std::size_t blockSize = CSBlockCipher::blockSize;

} // namespace

CSCfbStream::CSCfbStream(CSBlockCipher& cipher, const CSBlockCipher::Block& iv, std::size_t feedbackSize)
    : m_cipher(cipher),
      m_feedbackSize(feedbackSize == 0 ? blockSize : std::min(feedbackSize, blockSize)),
      m_register(iv)
{}

Status CSCfbStream::process(std::span<std::byte> bytes, Direction direction)
{
    for (std::span rest(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()); !rest.empty();) {
        std::size_t size = 1;
        if (m_used == 0 && m_feedbackSize == blockSize && rest.size() >= blockSize) {
            size = rest.size() - rest.size() % blockSize;
            RETURN_IF_ERROR(processBlocks(rest.first(size), direction));
        } else {
            RETURN_IF_ERROR(processByte(rest.front(), direction));
        }
        rest = rest.subspan(size);
    }
    return Status::ok;
}

Status CSCfbStream::processByte(std::uint8_t& byte, Direction direction)
{
    if (m_used == 0)
        RETURN_IF_ERROR(m_cipher.encryptBlock(m_register, m_keystream));
    const std::uint8_t input = byte;
    byte ^= m_keystream[m_used];
    m_keystream[m_used] = direction == Direction::encrypt ? byte : input;

    if (++m_used == m_feedbackSize) {
        const auto vacated = std::shift_left(m_register.begin(), m_register.end(), m_feedbackSize);
        std::copy_n(m_keystream.begin(), m_feedbackSize, vacated);
        m_used = 0;
    }
    return Status::ok;
}

// The keystream of many blocks comes from one call of the cipher. Its block i + 1 is E(cipher text i). Deciphering has
// the cipher text at hand. Enciphering has not, but that is E(plain text i XOR keystream i): the plain text, chained.
Status CSCfbStream::processBlocks(std::span<std::uint8_t> blocks, Direction direction)
{
    const std::span lastBlock = blocks.last(blockSize);
    m_longKeystream.assign(blockSize, 0);
    m_longKeystream.insert(m_longKeystream.end(), blocks.begin(), blocks.end() - blockSize);

    if (direction == Direction::encrypt) {
        RETURN_IF_ERROR(m_cipher.encryptChained(m_register, m_longKeystream));
    } else {
        std::ranges::copy(m_register, m_longKeystream.begin());
        RETURN_IF_ERROR(m_cipher.encryptBlocks(m_longKeystream));
        std::ranges::copy(lastBlock, m_register.begin());
    }
    std::ranges::transform(blocks, m_longKeystream, blocks.begin(), std::bit_xor<std::uint8_t>());
    if (direction == Direction::encrypt)
        std::ranges::copy(lastBlock, m_register.begin());
    return Status::ok;
}

} // namespace zentyr
