// SessionReader restores a saved session (SessionFormat.h), and keeps its objects so that it can hand them out by id.
#pragma once

#include "companions/queryengine/Engine.h"

namespace zentyr::qe {

class SessionReader final : public ComObject<IQESessionReader>
{
public:
    explicit SessionReader(Engine& engine) : m_engine(&engine) {}

    HRESULT load(IStream* stream) override;
    HRESULT getObject(std::uint32_t id, REFIID iid, void** object) override;

private:
    ComPtr<Engine> m_engine;
    std::vector<ComPtr<IUnknown>> m_objects;
};

} // namespace zentyr::qe
