// CSOleStreamFile is a file on a stream of a structured storage. It holds a reference to the stream while it is open.
#pragma once

#include "support/files/CSFileImpl.h"
#include "support/files/Storage.h"

#include <string>

namespace zentyr {

class CSOleStreamFile final : public CSFileImpl
{
public:
    CSOleStreamFile() = default;
    explicit CSOleStreamFile(ComPtr<IStream> stream) : m_stream(std::move(stream)) {}

    Status createStream(IStorage& storage, const std::wstring& name, DWORD mode = StorageMode::create);
    Status openStream(IStorage& storage, const std::wstring& name, DWORD mode = StorageMode::read);

    IStream* getStream() const { return m_stream.get(); }

    /// The stream's name within its storage; false if there is no stream or it has no name.
    static bool getStreamName(IStream* stream, std::wstring& name);

    using CSFileBase::copyTo;

    /// Copies from this file's position to the target's, stopping early at this file's end.
    Status copyTo(CSOleStreamFile& target, std::uint64_t count, std::uint64_t& bytesRead, std::uint64_t& bytesWritten);

    /// Copies all from this file's position on.
    Status copyAllTo(CSOleStreamFile& target);

    bool isOpen() const override { return static_cast<bool>(m_stream); }
    Status close() override;
    void abort() override;

    /// Clones the stream; the flags play no part.
    Status duplicate(std::unique_ptr<CSFileBase>& copy, OpenFlags flags = {}) override;

private:
    Status readData(void* buffer, std::uint32_t count, std::uint32_t& actual) override;
    Status writeData(const void* bytes, std::uint32_t count) override;
    Status moveTo(std::uint32_t position) override;
    Status changeLength(std::uint32_t length) override;
    std::uint64_t currentPosition() const override;
    std::uint64_t currentLength() const override;

    ComPtr<IStream> m_stream;
    bool m_written = false;
};

/// Opens a stream for reading, as a file that the caller owns; null on failure.
Status openStorageStream(IStorage& storage, const std::wstring& name, std::unique_ptr<CSOleStreamFile>& file);

} // namespace zentyr
