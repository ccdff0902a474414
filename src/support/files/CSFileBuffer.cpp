#include "support/files/CSFileBuffer.h"

#include "support/buffers/SpareBlock.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zentyr {
namespace {

/// The window of the last buffer of the usual capacity that was given up, taken by the next one: an export makes a
/// stream over memory for every page.
SpareBlock spareWindow(CSFileBuffer::defaultCapacity);

} // namespace

CSFileBuffer::Window CSFileBuffer::takeWindow(std::uint32_t capacity)
{
    return capacity != 0 ? Window(static_cast<std::byte*>(spareWindow.take(capacity))) : nullptr;
}

void CSFileBuffer::giveBackWindow(Window window, std::uint32_t capacity)
{
    spareWindow.giveBack(window.release(), capacity);
}

CSFileBuffer::CSFileBuffer(CSFileBase* target, std::uint32_t capacity) : m_target(target)
{
    replaceWindow(target ? capacity : 0);
}

CSFileBuffer::~CSFileBuffer()
{
    ignoreStatus(flush());
    giveBackWindow(std::move(m_window), m_capacity);
}

Status CSFileBuffer::setFile(CSFileBase* target)
{
    // The earlier target is let go even if it cannot be written, because its owner is about to destroy it.
    const Status status = flush();
    m_target = target;
    if (!target)
        replaceWindow(0);
    else
        replaceWindow(m_capacity != 0 ? m_capacity : defaultCapacity);
    return status;
}

Status CSFileBuffer::resize(std::uint32_t capacity)
{
    const Status status = flush();
    replaceWindow(m_target ? capacity : 0);
    return status;
}

Status CSFileBuffer::flush()
{
    if (!m_dirty)
        return Status::ok;
    RETURN_IF_ERROR(m_target->seekTo(m_windowStart));
    RETURN_IF_ERROR(m_target->write(m_window.get(), m_validLength));
    m_dirty = false;
    return Status::ok;
}

Status CSFileBuffer::copyTo(CSFileBase& other, std::uint32_t count)
{
    const auto* otherBuffer = dynamic_cast<const CSFileBuffer*>(&other);
    if (otherBuffer && otherBuffer->m_target == m_target && other.getPosition() == getPosition())
        return Status::ok;
    return CSFileBase::copyTo(other, count);
}

Status CSFileBuffer::read(void* buffer, std::uint32_t count, std::uint32_t& actual)
{
    auto* const bytes = static_cast<std::byte*>(buffer);
    actual = takeFromWindow(bytes, count);
    if (actual == count)
        return Status::ok;

    RETURN_IF_ERROR(moveWindowTo(getPosition()));
    const std::uint32_t rest = count - actual;
    const std::uint32_t wholeWindows = m_capacity == 0 ? rest : rest - rest % m_capacity;
    if (wholeWindows != 0) {
        std::uint32_t direct = 0;
        RETURN_IF_ERROR(readTarget(bytes + actual, wholeWindows, direct));
        placeWindow(m_windowStart + direct);
        actual += direct;
        if (direct < wholeWindows || actual == count)
            return Status::ok;
    }
    RETURN_IF_ERROR(readTarget(m_window.get(), m_capacity, m_validLength));
    actual += takeFromWindow(bytes + actual, count - actual);
    return Status::ok;
}

Status CSFileBuffer::writeThroughWindows(const void* bytes, std::size_t count)
{
    if (!m_target || m_windowStart == unknown)
        return reportError(FileError::invalidFile);
    if (count > maximumLength - getPosition())
        return reportError(FileError::diskFull);

    if (m_capacity == 0) {
        RETURN_IF_ERROR(m_target->seekTo(m_windowStart));
        RETURN_IF_ERROR(m_target->write(bytes, count));
        placeWindow(m_windowStart + static_cast<std::uint32_t>(count));
        return Status::ok;
    }

    // Only the valid bytes are ever written out, and they have no gaps, so the target need not be read first.
    for (const auto* next = static_cast<const std::byte*>(bytes); count != 0;) {
        if (m_offset == m_capacity)
            RETURN_IF_ERROR(moveWindowTo(getPosition()));
        const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(count, m_capacity - m_offset));
        std::memcpy(m_window.get() + m_offset, next, size);
        m_offset += size;
        m_validLength = std::max(m_validLength, m_offset);
        m_dirty = true;
        next += size;
        count -= size;
    }
    return Status::ok;
}

Status CSFileBuffer::seek(std::int64_t offset, SeekOrigin origin, std::uint32_t& newPosition)
{
    std::uint32_t position = 0;
    RETURN_IF_ERROR(resolveSeek(offset, origin, position));
    if (m_capacity != 0 && position >= m_windowStart && position - m_windowStart <= m_validLength) {
        m_offset = position - m_windowStart;
    } else {
        RETURN_IF_ERROR(moveWindowTo(position));
        if (m_capacity == 0)
            RETURN_IF_ERROR(m_target->seekTo(position));
    }
    newPosition = position;
    return Status::ok;
}

std::uint32_t CSFileBuffer::getLength() const
{
    if (!m_target)
        return unknown;
    return std::max(m_target->getLength(), m_validLength != 0 ? m_windowStart + m_validLength : 0);
}

Status CSFileBuffer::setLength(std::uint32_t /*length*/)
{
    return Status::notImplemented;
}

void CSFileBuffer::replaceWindow(std::uint32_t capacity)
{
    if (capacity != m_capacity) {
        giveBackWindow(std::move(m_window), m_capacity);
        m_window = takeWindow(capacity);
    }
    m_capacity = capacity;
    placeWindow(m_target ? m_target->getPosition() : 0);
    m_offset = 0;
    m_validLength = 0;
    m_dirty = false;
}

void CSFileBuffer::placeWindow(std::uint32_t start)
{
    m_windowStart = start;
    m_plainEnd = m_target && m_capacity != 0 && start != unknown ? std::min(m_capacity, maximumLength - start) : 0;
}

/// Leaves the window empty.
Status CSFileBuffer::moveWindowTo(std::uint32_t position)
{
    if (!m_target || position == unknown)
        return reportError(FileError::invalidFile);
    RETURN_IF_ERROR(flush());
    placeWindow(position);
    m_offset = 0;
    m_validLength = 0;
    return Status::ok;
}

/// Reads from the start of the window. The target is not asked for anything at its end, where it would record an error.
Status CSFileBuffer::readTarget(std::byte* buffer, std::uint32_t count, std::uint32_t& actual)
{
    if (m_windowStart >= m_target->getLength())
        return Status::ok;
    RETURN_IF_ERROR(m_target->seekTo(m_windowStart));
    std::uint32_t bytesRead = 0;
    RETURN_IF_ERROR(m_target->read(buffer, count, bytesRead));
    actual = bytesRead;
    return Status::ok;
}

std::uint32_t CSFileBuffer::takeFromWindow(std::byte* buffer, std::uint32_t count)
{
    const std::uint32_t size = std::min(count, m_validLength - m_offset);
    if (size != 0)
        std::memcpy(buffer, m_window.get() + m_offset, size);
    m_offset += size;
    return size;
}

} // namespace zentyr
