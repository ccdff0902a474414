// CSZFileBufferCompressor packs a whole file, and presents packed data as a file that can be read: the body of a record
// stream. The packed form is CSCompressStream's. It does not own the file that holds the packed data.
//
// Reading is forwards. A step back of up to 100 bytes is always cheap; a longer one may unpack again from the start.
#pragma once

#include "support/files/CSFileBase.h"
#include "support/streams/CipherSettings.h"

#include <memory>

namespace zentyr {

class CSZFileBufferCompressor final : public CSFileBase
{
public:
    /// Packs all of the source onto the end of the output.
    static Status compressAll(CSFileBase& source, CSFileBase& output, std::uint32_t& compressedSize,
                              const Encipherment& cipher);

    CSZFileBufferCompressor(CSFileBase& target, std::uint32_t compressedStart);
    ~CSZFileBufferCompressor() override;

    /// Starts, or starts again, at the first byte.
    void beginRead();

    /// Says that the data is enciphered. Call it before the first read.
    void setKeyAndIV(const CipherKey& key, const CipherIV& iv);

    void endRead();

    /// At the end of the data, succeeds with fewer bytes. Damaged data and a wrong key are StreamError::invalidData.
    Status read(void* buffer, std::uint32_t count, std::uint32_t& actual) override;

    /// Not from the end, which is unknown. A position beyond the data is FileError::endOfFile.
    Status seek(std::int64_t offset, SeekOrigin origin, std::uint32_t& newPosition) override;
    Status skip(std::uint32_t count);

    std::uint32_t getPosition() const override { return m_windowStart + m_offset; }
    std::uint32_t getLength() const override { return unknown; }

    Status write(const void* /*bytes*/, std::size_t /*count*/) override { return Status::notImplemented; }
    Status setLength(std::uint32_t /*length*/) override { return Status::notImplemented; }
    Status close() override;
    void abort() override { endRead(); }
    bool lock() override { return m_target.lock(); }
    bool unlock() override { return m_target.unlock(); }

private:
    struct Pass;

    Status advance(std::byte* buffer, std::uint32_t count, std::uint32_t& actual);
    Status refillWindow();
    Status refillInput();

    CSFileBase& m_target;
    std::uint32_t m_compressedStart;
    Encipherment m_cipher;
    std::unique_ptr<Pass> m_pass;
    std::uint32_t m_windowStart = 0; ///< In the unpacked data.
    std::uint32_t m_offset = 0;
    std::uint32_t m_validLength = 0;
};

} // namespace zentyr
