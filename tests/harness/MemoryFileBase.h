// A file in memory for tests to derive from: every operation goes to a CSMemFile, and a test overrides the few that
// it watches or makes fail, such as a disk that fills up or a read that breaks off.
#pragma once

#include "support/files/CSMemFile.h"

#include <span>

namespace zentyr::test {

class MemoryFileBase : public CSFileBase
{
public:
    explicit MemoryFileBase(std::span<const std::byte> bytes = {}) : m_file(bytes) {}

    Status read(void* buffer, std::uint32_t count, std::uint32_t& actual) override
    {
        return m_file.read(buffer, count, actual);
    }
    Status write(const void* bytes, std::size_t count) override { return m_file.write(bytes, count); }
    Status close() override { return m_file.close(); }
    void abort() override { m_file.abort(); }
    Status seek(std::int64_t offset, SeekOrigin origin, std::uint32_t& position) override
    {
        return m_file.seek(offset, origin, position);
    }
    std::uint32_t getPosition() const override { return m_file.getPosition(); }
    std::uint32_t getLength() const override { return m_file.getLength(); }
    Status setLength(std::uint32_t length) override { return m_file.setLength(length); }
    bool lock() override { return m_file.lock(); }
    bool unlock() override { return m_file.unlock(); }

    std::span<const std::byte> bytes() const { return m_file.bytes(); }

private:
    CSMemFile m_file;
};

} // namespace zentyr::test
