// The keys and initialisation vectors of the stream cipher.
//
// The three fixed values are settings of the installation, each read once. A file can be read only with the values that
// it was written with, so they are the same wherever reports are exchanged unless an administrator decides otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zentyr {

using CipherKey = std::array<std::uint8_t, 16>;
using CipherIV = std::array<std::uint8_t, 16>;

struct CipherSetup
{
    CipherKey key;
    CipherIV iv;
};

/// How data is enciphered, or std::nullopt if it is not.
using Encipherment = std::optional<CipherSetup>;

inline Encipherment cipherIf(bool enciphered, const CipherKey& key, const CipherIV& iv)
{
    return enciphered ? Encipherment({key, iv}) : std::nullopt;
}

/// The key that every document starts with.
const CipherKey& installationStreamKey();

/// The vector of block lists, of the side streams of saved data, and of charts copied in memory.
const CipherIV& blockListIV();

/// The vector of the spill files of totals and grids.
const CipherIV& spillFileIV();

} // namespace zentyr
