/*
 * Encrypts buffers in place with AES through the Windows cryptography API. The same key is set up
 * twice, once for separate blocks and once for chained ones. Setting up cannot report a failure,
 * so it leaves the key handle empty, and `Mode::encrypt` turns that into an error at each use.
 */
#include "support/streams/CSAesCipher.h"

#include "support/errors/ErrorChain.h"
#include "support/streams/StreamMessages.h"

#include <bcrypt.h>

#include <string>

namespace zentyr {

namespace {

Status checkResult(NTSTATUS result)
{
    return BCRYPT_SUCCESS(result) ? Status::ok : reportError(StreamError::cipherFailed);
}

} // namespace

CSAesCipher::CSAesCipher(std::span<const std::uint8_t> key)
    : m_separate(BCRYPT_CHAIN_MODE_ECB, key), m_chained(BCRYPT_CHAIN_MODE_CBC, key)
{}

Status CSAesCipher::encryptBlocks(std::span<std::uint8_t> blocks)
{
    // Separate blocks do not depend on one another, so there is no start block to pass.
    return m_separate.encrypt({}, blocks);
}

Status CSAesCipher::encryptChained(Block start, std::span<std::uint8_t> blocks)
{
    return m_chained.encrypt(start, blocks);
}

void CSAesCipher::closeProvider(void* provider)
{
    BCryptCloseAlgorithmProvider(provider, 0);
}

void CSAesCipher::destroyKey(void* key)
{
    BCryptDestroyKey(key);
}

CSAesCipher::Mode::Mode(std::wstring_view chaining, std::span<const std::uint8_t> keyBytes)
{
    std::wstring name(chaining);
    // In bytes, with the terminator: the 15 characters of "ChainingModeCBC" give 32.
    const auto nameSize = static_cast<ULONG>((name.size() + 1) * sizeof(wchar_t));
    if (BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(provider.put(), BCRYPT_AES_ALGORITHM, nullptr, 0)) &&
        BCRYPT_SUCCESS(BCryptSetProperty(provider.get(), BCRYPT_CHAINING_MODE, reinterpret_cast<UCHAR*>(name.data()),
                                         nameSize, 0))) {
        // Comes after the chaining mode is set, because a key takes its mode from the provider
        // when it is made.
        BCryptGenerateSymmetricKey(provider.get(), key.put(), nullptr, 0, const_cast<UCHAR*>(keyBytes.data()),
                                   static_cast<ULONG>(keyBytes.size()), 0);
    }
}

Status CSAesCipher::Mode::encrypt(std::span<std::uint8_t> start, std::span<std::uint8_t> blocks) const
{
    if (!key)
        return reportError(StreamError::cipherFailed);
    const auto size = static_cast<ULONG>(blocks.size());
    ULONG written = 0;
    // No padding is asked for, so a size that is not a multiple of 16 bytes fails. The service
    // overwrites `start` while chaining, which is why that span is writable.
    return checkResult(BCryptEncrypt(key.get(), blocks.data(), size, nullptr, start.data(),
                                     static_cast<ULONG>(start.size()), blocks.data(), size, &written, 0));
}

Status generateRandomBytes(std::span<std::uint8_t> bytes)
{
    return checkResult(
        BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

} // namespace zentyr
