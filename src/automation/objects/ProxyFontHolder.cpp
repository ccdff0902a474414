#include "automation/objects/ProxyFontHolder.h"

#include "framework/ComObject.h"
#include "framework/ConnectionPoint.h"
#include "pages/fonts/LogicalFont.h"
#include "support/com/ReturnValue.h"

#include <utility>

namespace zentyr {

/// Hears of the changes that a host makes to the font object that the proxy handed out.
class ProxyFontHolder::Sink final : public ComObject<IPropertyNotifySink>
{
public:
    explicit Sink(const ProxyFontHolder& owner) : m_owner(owner) {}

    HRESULT STDMETHODCALLTYPE OnChanged(DISPID) override
    {
        return comBoundary([&] { return m_owner.m_fontChanged(); });
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }

private:
    const ProxyFontHolder& m_owner;
};

ProxyFontHolder::ProxyFontHolder(std::function<HRESULT()> fontChanged) : m_fontChanged(std::move(fontChanged)) {}

ProxyFontHolder::~ProxyFontHolder()
{
    static_cast<void>(attach(nullptr));
}

HRESULT ProxyFontHolder::attach(IFontDisp* font)
{
    if (font == m_font.get())
        return S_OK;
    if (m_font) {
        RETURN_IF_FAILED(disconnectSink(*m_font, IID_IPropertyNotifySink, m_cookie));
        m_font = nullptr;
    }
    if (font) {
        if (!m_sink)
            m_sink = makeComObject<Sink>(*this);
        RETURN_IF_FAILED(connectSink(*font, IID_IPropertyNotifySink, m_sink.get(), m_cookie));
        m_font = ComPtr<IFontDisp>(font);
    }
    return S_OK;
}

HRESULT ProxyFontHolder::provide(const std::function<LogicalFont*()>& fontOf, IFontDisp** font)
{
    if (!m_font) {
        LogicalFont* logical = fontOf();
        const ComPtr<IFont> made = logical ? logical->createOleFont() : nullptr;
        // A font that cannot be made into an OLE font object is out of memory.
        if (!made)
            return E_OUTOFMEMORY;
        ComPtr<IFontDisp> dispatch;
        RETURN_IF_FAILED(made->QueryInterface(IID_IFontDisp, dispatch.putVoid()));
        RETURN_IF_FAILED(attach(dispatch.get()));
    }
    return returnValue(m_font, font);
}

} // namespace zentyr
