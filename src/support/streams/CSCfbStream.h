// CSCfbStream is the cipher feedback mode of NIST SP 800-38A over a block cipher, which it does not own. One object
// serves one stream in one direction. The state carries across calls, so the data may come in pieces of any size.
#pragma once

#include "support/streams/CSBlockCipher.h"

#include <vector>

namespace zentyr {

class CSCfbStream
{
public:
    /// A feedback size of 0 bytes stands for a whole block.
    CSCfbStream(CSBlockCipher& cipher, const CSBlockCipher::Block& iv, std::size_t feedbackSize = 0);

    // All work in place.
    Status encrypt(std::span<std::byte> bytes) { return process(bytes, Direction::encrypt); }
    Status decrypt(std::span<std::byte> bytes) { return process(bytes, Direction::decrypt); }
    Status encryptByte(std::byte& byte) { return encrypt({&byte, 1}); }
    Status decryptByte(std::byte& byte) { return decrypt({&byte, 1}); }

private:
    enum class Direction { encrypt, decrypt };

    Status process(std::span<std::byte> bytes, Direction direction);
    Status processByte(std::uint8_t& byte, Direction direction);
    Status processBlocks(std::span<std::uint8_t> blocks, Direction direction);

    CSBlockCipher& m_cipher;
    std::size_t m_feedbackSize;
    CSBlockCipher::Block m_register;
    CSBlockCipher::Block m_keystream{}; ///< Each byte gives way to the cipher text that it made.
    std::size_t m_used = 0;
    std::vector<std::uint8_t> m_longKeystream;
};

} // namespace zentyr
