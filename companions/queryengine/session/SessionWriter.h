// SessionWriter saves a session (SessionFormat.h), and keeps what it saved so that it can give the ids.
#pragma once

#include "companions/queryengine/EngineError.h"
#include "interfaces/QueryEngine.h"

#include <unordered_map>
#include <vector>

namespace zentyr::qe {

class SessionWriter final : public ComObject<IQESessionWriter>
{
public:
    HRESULT save(IStream* stream, std::span<IUnknown* const> objects) override;
    HRESULT getId(IUnknown* object, std::uint32_t& id) override;
    HRESULT saveXml(std::wstring_view path, std::span<IUnknown* const> objects) override;

private:
    void number(IUnknown* object);

    std::vector<ComPtr<IUnknown>> m_objects;
    std::unordered_map<IUnknown*, std::uint32_t> m_ids;
};

} // namespace zentyr::qe
