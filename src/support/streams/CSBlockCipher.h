// CSBlockCipher is a cipher of 16-byte blocks, in the enciphering direction only: CSCfbStream needs no other.
#pragma once

#include "support/Status.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zentyr {

class CSBlockCipher
{
public:
    static constexpr std::size_t blockSize = 16;
    using Block = std::array<std::uint8_t, blockSize>;

    virtual ~CSBlockCipher() = default;

    Status encryptBlockInPlace(Block& block) { return encryptBlocks(block); }

    Status encryptBlock(const Block& input, Block& output)
    {
        output = input;
        return encryptBlockInPlace(output);
    }

    /// Enciphers each of a whole number of blocks by itself, in place.
    virtual Status encryptBlocks(std::span<std::uint8_t> blocks) = 0;

    /// The same, but each block is first XORed with the result of the one before it, and the first with `start`.
    virtual Status encryptChained(Block start, std::span<std::uint8_t> blocks) = 0;
};

} // namespace zentyr
