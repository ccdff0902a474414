// The sources of a tag-length-value record file (CSTLVFile.h): a disk file, a structured-storage stream, and a record
// buffer in memory, which holds the nested records of another record and can only be read.
#pragma once

#include "framework/ComPtr.h"
#include "support/files/CSFile.h"
#include "support/streams/CSTLVFile.h"

#include <memory>
#include <string>

#include <objidl.h>

namespace zentyr {

/// Over a file that it opens, or over an open one of its caller's, which it neither closes nor owns.
class DiskTLVFile final : public CSTLVFile
{
public:
    DiskTLVFile() = default;
    explicit DiskTLVFile(CSFileBase& file) : m_source(&file) {}

    Status open(const std::wstring& path, OpenFlags flags) { return m_file.openFile(path, flags); }

    Status close() override { return m_source == &m_file ? m_file.close() : Status::ok; }
    Status readRaw(std::uint32_t count, std::uint32_t& actual, void* buffer) override;
    Status seek(TLVSeekOrigin origin, std::int32_t offset, std::uint32_t& position) override;
    Status writeRaw(std::uint32_t count, std::uint32_t& actual, const void* data) override;

private:
    CSFile m_file;
    CSFileBase* m_source = &m_file;
};

/// Holds a reference to the stream from its making to `close`.
class StreamTLVFile final : public CSTLVFile
{
public:
    explicit StreamTLVFile(ComPtr<IStream> stream) : m_stream(std::move(stream)) {}

    Status close() override;
    /// Fewer bytes than asked is "End of file reached.".
    Status readRaw(std::uint32_t count, std::uint32_t& actual, void* buffer) override;
    Status seek(TLVSeekOrigin origin, std::int32_t offset, std::uint32_t& position) override;
    /// Fewer bytes than given is "Disk full.".
    Status writeRaw(std::uint32_t count, std::uint32_t& actual, const void* data) override;

private:
    ComPtr<IStream> m_stream;
};

/// Reads the records of a buffer that it does not own, which must outlive it. Writing is "Not implemented.".
class MemoryTLVFile final : public CSTLVFile
{
public:
    explicit MemoryTLVFile(const TLVRecordBuffer& buffer) : m_buffer(&buffer) {}

    Status close() override;
    Status readRaw(std::uint32_t count, std::uint32_t& actual, void* buffer) override;
    /// From the beginning or the current position only; not past the end.
    Status seek(TLVSeekOrigin origin, std::int32_t offset, std::uint32_t& position) override;
    Status remainingBytes(std::uint32_t& count) override;
    Status writeRecord(std::uint16_t tag, std::uint16_t length, const void* data) override;
    Status writeRaw(std::uint32_t count, std::uint32_t& actual, const void* data) override;

protected:
    Status readHeader(std::uint16_t& tag, std::uint16_t& length) override;

private:
    const TLVRecordBuffer* m_buffer;
    std::uint32_t m_position = 0;
};

/// Makes a disk kind and opens it.
Status createTLVFile(const std::wstring& path, OpenFlags flags, std::unique_ptr<CSTLVFile>& file);
Status createMemoryTLVReader(const TLVRecordBuffer& buffer, std::unique_ptr<CSTLVFile>& reader);
/// Closes the file and destroys it; the status is that of the closing.
Status tlvFileClose(std::unique_ptr<CSTLVFile>& file);

} // namespace zentyr
