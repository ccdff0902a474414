/*
 * Keeps one OLE font object in step with the font of a report object, in both directions. A change
 * by the host comes in through the sink, which clears m_shown and calls the owner. A change of the
 * object's font is noticed by provide, which compares the address of the font with m_shown and has
 * refresh write the new font into the font object. While refresh writes, m_refreshing keeps the
 * sink from taking this for a change by the host.
 */
#include "automation/objects/ProxyFontHolder.h"

#include "framework/Bstr.h"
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
    explicit Sink(ProxyFontHolder& owner) : m_owner(owner) {}

    HRESULT STDMETHODCALLTYPE OnChanged(DISPID) override
    {
        return comBoundary([&] {
            if (m_owner.m_refreshing)
                return S_OK;
            // The object takes the font that the host gave the font object, which then shows the object's font.
            m_owner.m_shown = nullptr;
            return m_owner.m_fontChanged();
        });
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }

private:
    // A plain reference that does not keep the holder alive, which is why the holder disconnects
    // the sink in its destructor.
    ProxyFontHolder& m_owner;
};

ProxyFontHolder::ProxyFontHolder(std::function<HRESULT()> fontChanged) : m_fontChanged(std::move(fontChanged)) {}

ProxyFontHolder::~ProxyFontHolder()
{
    static_cast<void>(attach(nullptr));
}

HRESULT ProxyFontHolder::attach(IFontDisp* font)
{
    // Giving the font object already held leaves the connection and m_shown as they are.
    if (font == m_font.get())
        return S_OK;
    if (m_font) {
        // If the sink cannot be disconnected, the old font object stays held and the new one is
        // not taken.
        RETURN_IF_FAILED(disconnectSink(*m_font, IID_IPropertyNotifySink, m_cookie));
        m_font = nullptr;
    }
    if (font) {
        // One sink serves all the font objects that are held in turn.
        if (!m_sink)
            m_sink = makeComObject<Sink>(*this);
        // The font object is kept only once the connection stands, so a held one always has a
        // valid cookie for disconnecting.
        RETURN_IF_FAILED(connectSink(*font, IID_IPropertyNotifySink, m_sink.get(), m_cookie));
        m_font = ComPtr<IFontDisp>(font);
    }
    m_shown = nullptr;
    return S_OK;
}

HRESULT ProxyFontHolder::attach(IDispatch& font)
{
    ComPtr<IFontDisp> given;
    RETURN_IF_FAILED(font.QueryInterface(IID_IFontDisp, given.putVoid()));
    return attach(given.get());
}

HRESULT ProxyFontHolder::refresh(LogicalFont& current)
{
    const ComPtr<IFont> made = current.createOleFont();
    ComPtr<IFont> held;
    if (!made)
        return E_OUTOFMEMORY;
    RETURN_IF_FAILED(m_font->QueryInterface(IID_IFont, held.putVoid()));
    Bstr name;
    CY size{};
    SHORT weight = 0;
    SHORT charset = 0;
    BOOL italic = FALSE;
    BOOL underline = FALSE;
    BOOL strikethrough = FALSE;
    // Everything is read before anything is written, so a failed read leaves the held font object
    // unchanged.
    RETURN_IF_FAILED(made->get_Name(name.put()));
    RETURN_IF_FAILED(made->get_Size(&size));
    RETURN_IF_FAILED(made->get_Weight(&weight));
    RETURN_IF_FAILED(made->get_Charset(&charset));
    RETURN_IF_FAILED(made->get_Italic(&italic));
    RETURN_IF_FAILED(made->get_Underline(&underline));
    RETURN_IF_FAILED(made->get_Strikethrough(&strikethrough));
    // The font object is brought up to the object's font, which is no change for the object to take.
    m_refreshing = true;
    HRESULT result = held->put_Name(name.get());
    if (SUCCEEDED(result))
        result = held->put_Size(size);
    if (SUCCEEDED(result))
        result = held->put_Weight(weight);
    if (SUCCEEDED(result))
        result = held->put_Charset(charset);
    if (SUCCEEDED(result))
        result = held->put_Italic(italic);
    if (SUCCEEDED(result))
        result = held->put_Underline(underline);
    if (SUCCEEDED(result))
        result = held->put_Strikethrough(strikethrough);
    // The puts above are chained instead of returning early, so that this is reached after a
    // failure too. A flag left true would make the sink ignore the host from then on.
    m_refreshing = false;
    return result;
}

HRESULT ProxyFontHolder::provide(const std::function<LogicalFont*()>& fontOf, IFontDisp** font)
{
    LogicalFont* current = fontOf();
    // After attach or a change by the host the object has taken the font object's font, so its
    // current font counts as shown and needs no refresh.
    if (m_font && !m_shown)
        m_shown = current;
    if (m_font && current && current != m_shown) {
        RETURN_IF_FAILED(refresh(*current));
        // Set only after success, so that the next call tries a failed refresh again.
        m_shown = current;
    }
    if (!m_font) {
        LogicalFont* logical = current;
        const ComPtr<IFont> made = logical ? logical->createOleFont() : nullptr;
        // A font that cannot be made into an OLE font object is out of memory.
        if (!made)
            return E_OUTOFMEMORY;
        ComPtr<IFontDisp> dispatch;
        RETURN_IF_FAILED(made->QueryInterface(IID_IFontDisp, dispatch.putVoid()));
        RETURN_IF_FAILED(attach(dispatch.get()));
        // This has to follow attach, which sets m_shown to null.
        m_shown = logical;
    }
    return returnValue(m_font, font);
}

} // namespace zentyr
