/*
 * Reads a value from its store on first demand and keeps it in global memory. The value starts
 * without bytes, so `getValue` calls `load`, which fills `m_memory`, locks it and points the base
 * class at it. `freeGlobalMemory` undoes this, and the next request reads the store again.
 */
#include "fields/values/DSSpilledDataValue.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"

#include <mutex>
#include <utility>

namespace zentyr {

DSSpilledDataValue::DSSpilledDataValue(const SRSpilledField& place) : DSCachedDataValue(place.field), m_place(place) {}

Status DSSpilledDataValue::setValue(const void*)
{
    return reportError(Status::notImplemented);
}

bool DSSpilledDataValue::valueEquals(const DSFieldDataValue& other) const
{
    return isTextType(getValueType()) && DSCachedDataValue::valueEquals(other);
}

bool DSSpilledDataValue::adoptGlobalHandle(GlobalMemory& memory)
{
    // The old lock belongs to the old memory and must go before that is replaced.
    freeGlobalMemory();
    m_memory = std::move(memory);
    return true;
}

Status DSSpilledDataValue::getGlobalHandle(HGLOBAL& memory) const
{
    const void* bytes = nullptr;
    const Status status = getValue(bytes);
    memory = m_memory.get();
    return status;
}

void DSSpilledDataValue::freeGlobalMemory()
{
    // Pointer, lock, memory: each depends on the next, so they are dropped in this order.
    pointAt(nullptr);
    m_lock.reset();
    m_memory.reset();
}

Status DSSpilledDataValue::load() const
{
    // Memory that was adopted is used as it is, without a read. No store or a size of 0 gives the
    // null value, not an error.
    if (!m_memory) {
        if (!m_place.store || m_place.size == 0)
            return Status::ok;
        // The memory is kept only once it is filled, so that a failed read is never taken for the value.
        GlobalMemory memory;
        if (const Status status = readFromStore(memory); failed(status))
            return reportError(DataValueError::cannotLoad, status);
        m_memory = std::move(memory);
    }
    pointAt(m_lock.emplace(m_memory.get()).get());
    return *m_lock ? Status::ok : reportError(DataValueError::cannotLoad, Status::memoryFull);
}

Status DSSpilledDataValue::readFromStore(GlobalMemory& memory) const
{
    // A text is terminated whatever the file holds, even after half a character.
    const std::uint64_t size = std::uint64_t{m_place.size} + (isTextType(getValueType()) ? 2 * sizeof(wchar_t) : 0);
    // The sum is made in 64 bits and so cannot wrap. If it is too large, `memory` stays empty and
    // the lock below fails.
    if (size <= CSFileBase::maximumLength)
        memory.reset(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size)));
    const LockedGlobal<> bytes(memory.get());
    if (!bytes)
        return Status::memoryFull;

    // Held over both seek and read, since values can share a store and its position.
    const std::scoped_lock lock(*m_place.store);
    RETURN_IF_ERROR(m_place.store->seekTo(m_place.position));
    return m_place.store->readExactly(bytes.get(), m_place.size);
}

} // namespace zentyr
