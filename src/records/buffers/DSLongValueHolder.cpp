#include "records/buffers/DSLongValueHolder.h"

#include "fields/RDFieldDefinition.h"
#include "support/files/CSFileBase.h"

#include <cstring>
#include <mutex>

namespace zentyr {

namespace {

/// Zeroed, and with room for a terminator after the value, which a file's bytes need not bring.
std::unique_ptr<std::uint8_t[]> allocateText(std::uint32_t length)
{
    return std::make_unique<std::uint8_t[]>(std::size_t{length} + 2 * sizeof(wchar_t));
}

} // namespace

void DSLongValueHolder::setSource(CSFileBase* stream, std::uint32_t position, std::uint32_t length)
{
    freeValue();
    m_source = stream;
    m_position = position;
    m_length = length;
}

Status DSLongValueHolder::load()
{
    if (m_bytes || m_global || m_length == 0)
        return Status::ok;
    if (!m_source)
        return Status::notSupported;

    const std::scoped_lock lock(*m_source);
    RETURN_IF_ERROR(m_source->seekTo(m_position));
    if (m_field && m_field->isBlobType()) {
        GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, m_length));
        if (!memory)
            return Status::memoryFull;
        {
            const LockedGlobal<> bytes(memory.get());
            if (!bytes)
                return Status::memoryFull;
            RETURN_IF_ERROR(m_source->readExactly(bytes.get(), m_length));
        }
        m_global = std::move(memory);
        return Status::ok;
    }
    // The bytes are kept only once they are read whole, so that a failed read is never taken for the value.
    auto bytes = allocateText(m_length);
    RETURN_IF_ERROR(m_source->readExactly(bytes.get(), m_length));
    m_bytes = std::move(bytes);
    return Status::ok;
}

void DSLongValueHolder::setBytes(const void* bytes, std::uint32_t length)
{
    freeValue();
    m_length = length;
    if (length == 0)
        return;
    m_bytes = allocateText(length);
    std::memcpy(m_bytes.get(), bytes, length);
}

void DSLongValueHolder::setGlobalHandle(GlobalMemory memory, std::uint32_t length)
{
    freeValue();
    m_global = std::move(memory);
    m_length = length;
}

void DSLongValueHolder::freeValue()
{
    m_bytes.reset();
    m_global.reset();
}

} // namespace zentyr
