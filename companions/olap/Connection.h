// The connection to one cube. Connecting reads the cube file that the connection text names and checks the cube
// against its database; the viewpoints opened on the connection then ask the cube through it. The connection keeps
// the undo manager and the partner that the report attaches.
#pragma once

#include "companions/olap/CubeSource.h"
#include "companions/olap/EngineSelf.h"
#include "framework/ComObject.h"
#include "framework/ErrorInfo.h"
#include "framework/WithoutTypeInformation.h"
#include "interfaces/olap/OlapEngine.h"

namespace zentyr::olap {

class Connection final : public WithoutTypeInformation<
                             ComObject<IOlapConnection, EngineSelf<Connection>, SupportsErrorInfo<IOlapConnection>>>
{
public:
    HRESULT STDMETHODCALLTYPE text(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE parameters(IOlapParameters** parameters) override;
    HRESULT STDMETHODCALLTYPE connect(VARIANT source, long flag) override;
    HRESULT STDMETHODCALLTYPE disconnect() override;
    HRESULT STDMETHODCALLTYPE attachUndoManager(IOleUndoManager* manager) override;
    HRESULT STDMETHODCALLTYPE passwordPolicy(long* policy) override;
    HRESULT STDMETHODCALLTYPE attachPartner(IUnknown* partner) override;
    HRESULT STDMETHODCALLTYPE attachedUndoManager(IOleUndoManager** manager) override;

    /// Holds a text to connect with later, as the cube browser hands out a connection.
    void holdText(std::wstring text) { m_text = std::move(text); }

    /// The cube while connected, else null. Viewpoints keep it for as long as they live.
    std::shared_ptr<const CubeSource> cube() const { return m_cube; }
    IOleUndoManager* undoManager() const { return m_undoManager.get(); }

private:
    std::wstring m_text;
    std::shared_ptr<const CubeSource> m_cube;
    ComPtr<IOleUndoManager> m_undoManager;
    ComPtr<IUnknown> m_partner;
};

} // namespace zentyr::olap
