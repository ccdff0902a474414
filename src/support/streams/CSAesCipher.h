// CSAesCipher is the AES block cipher, as the system's cryptography service provides it.
#pragma once

#include "framework/Handles.h"
#include "support/streams/CSBlockCipher.h"

#include <string_view>

namespace zentyr {

class CSAesCipher final : public CSBlockCipher
{
public:
    /// A key of 16, 24 or 32 bytes. If the system refuses it, every operation gives StreamError::cipherFailed.
    explicit CSAesCipher(std::span<const std::uint8_t> key);

    Status encryptBlocks(std::span<std::uint8_t> blocks) override;
    Status encryptChained(Block start, std::span<std::uint8_t> blocks) override;

private:
    static void closeProvider(void* provider);
    static void destroyKey(void* key);

    /// The key under one chaining mode.
    struct Mode
    {
        Mode(std::wstring_view chaining, std::span<const std::uint8_t> keyBytes);
        Status encrypt(std::span<std::uint8_t> start, std::span<std::uint8_t> blocks) const;

        UniqueHandle<void*, closeProvider> provider;
        UniqueHandle<void*, destroyKey> key;
    };

    Mode m_separate;
    Mode m_chained;
};

/// Fills the bytes from the system's random generator.
Status generateRandomBytes(std::span<std::uint8_t> bytes);

} // namespace zentyr
