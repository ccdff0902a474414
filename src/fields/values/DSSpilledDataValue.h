// A memo, a BLOB or a long string whose bytes stay in a spill file until someone asks for them.
//
// They are then read into movable global memory, which is the form in which pictures and OLE objects take them.
#pragma once

#include "fields/values/DSCachedDataValue.h"

#include <cstdint>
#include <optional>

namespace zentyr {

class CSFileBase;

namespace DataValueError {
DEFINE_STATUS(cannotLoad, 29953, "");
} // namespace DataValueError

/// Where one value lies in a spill file.
struct SRSpilledField
{
    RDFieldDefinition* field = nullptr;
    CSFileBase* store = nullptr; ///< must outlive the values that lie in it
    std::uint32_t size = 0;
    std::uint32_t position = 0;
};

class DSSpilledDataValue final : public DSCachedDataValue
{
    DECLARE_PERSISTENT_CLASS(DSSpilledDataValue, DSCachedDataValue)

public:
    explicit DSSpilledDataValue(const SRSpilledField& place = {});

    /// A spilled value cannot be changed: gives Status::notImplemented.
    Status setValue(const void* bytes) override;
    std::size_t size() const override { return m_place.size; }
    /// Only texts are ever equal.
    bool valueEquals(const DSFieldDataValue& other) const override;

    bool adoptGlobalHandle(GlobalMemory& memory) override;
    Status getGlobalHandle(HGLOBAL& memory) const override;
    void freeGlobalMemory() override;

private:
    Status load() const override;
    Status readFromStore(GlobalMemory& memory) const;

    SRSpilledField m_place;
    mutable GlobalMemory m_memory;
    mutable std::optional<LockedGlobal<>> m_lock;
};

} // namespace zentyr
