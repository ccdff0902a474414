#include "support/files/CSExtendingFileWriter.h"

#include <algorithm>

namespace zentyr {

CSExtendingFileWriter::CSExtendingFileWriter(CSFileBase& target, const ExtensionPolicy& policy)
    : m_target(target), m_policy(policy)
{
    constexpr std::uint32_t smallestStep = 4096;
    if (m_policy.step != 0)
        m_policy.step = std::max(m_policy.step, smallestStep);
    m_policy.maximumStep = std::max(m_policy.maximumStep, smallestStep);
}

CSExtendingFileWriter::~CSExtendingFileWriter()
{
    ignoreStatus(finish());
}

Status CSExtendingFileWriter::write(const void* bytes, std::uint32_t count)
{
    if (!m_started)
        RETURN_IF_ERROR(start());
    if (count > m_policy.bufferSize - m_buffer.size() || count >= m_policy.bufferSize)
        RETURN_IF_ERROR(flushBuffer());
    if (count >= m_policy.bufferSize)
        return writeThrough(bytes, count);

    const auto* first = static_cast<const std::byte*>(bytes);
    m_buffer.insert(m_buffer.end(), first, first + count);
    return Status::ok;
}

Status CSExtendingFileWriter::finish()
{
    const Status flushed = flushBuffer();
    if (m_extendedEnd > m_dataEnd) {
        m_extendedEnd = m_dataEnd;
        RETURN_IF_ERROR(m_target.setLength(m_dataEnd));
        RETURN_IF_ERROR(m_target.seekTo(m_dataEnd));
    }
    return flushed;
}

Status CSExtendingFileWriter::start()
{
    m_started = true;
    m_buffer.reserve(m_policy.bufferSize);
    m_dataEnd = m_target.getPosition();
    m_extendedEnd = m_dataEnd;
    return m_policy.initialExtension != 0 ? extendTo(std::uint64_t{m_dataEnd} + m_policy.initialExtension) : Status::ok;
}

Status CSExtendingFileWriter::flushBuffer()
{
    if (m_buffer.empty())
        return Status::ok;
    const Status status = writeThrough(m_buffer.data(), static_cast<std::uint32_t>(m_buffer.size()));
    m_buffer.clear();
    return status;
}

Status CSExtendingFileWriter::writeThrough(const void* bytes, std::uint32_t count)
{
    const std::uint64_t needed = std::uint64_t{m_dataEnd} + count;
    if (m_policy.step != 0 && needed > m_extendedEnd) {
        std::uint64_t end = m_extendedEnd;
        while (end < needed) {
            end += m_policy.step;
            if (m_policy.geometric)
                m_policy.step = std::min(m_policy.step / 2 * 3, m_policy.maximumStep);
        }
        RETURN_IF_ERROR(extendTo(end));
    }
    RETURN_IF_ERROR(m_target.write(bytes, count));
    m_dataEnd += count;
    return Status::ok;
}

Status CSExtendingFileWriter::extendTo(std::uint64_t end)
{
    const auto length = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, CSFileBase::maximumLength));
    const Status status = m_target.setLength(length);
    if (status == Status::notImplemented) {
        // A buffered file simply grows as it is written.
        m_policy.step = 0;
        return Status::ok;
    }
    RETURN_IF_ERROR(status);
    m_extendedEnd = length;
    return m_target.seekTo(m_dataEnd);
}

} // namespace zentyr
