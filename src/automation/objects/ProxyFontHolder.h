// The OLE font object that a proxy hands out for its object's font. The holder keeps the font object until another
// is given to it, and listens to it: when a host changes that font object, the holder tells its owner.
#pragma once

#include "framework/ComPtr.h"

#include <ocidl.h>
#include <olectl.h>

#include <functional>

namespace zentyr {

class LogicalFont;

class ProxyFontHolder final
{
public:
    /// The owner hears through fontChanged that a host changed the font object held.
    explicit ProxyFontHolder(std::function<HRESULT()> fontChanged);
    ~ProxyFontHolder();

    ProxyFontHolder(const ProxyFontHolder&) = delete;
    ProxyFontHolder& operator=(const ProxyFontHolder&) = delete;

    /// Keeps the font object and listens to it; the one held before is let go.
    HRESULT attach(IFontDisp* font);
    /// Hands out the font object held; the first is made of the font that fontOf gives.
    HRESULT provide(const std::function<LogicalFont*()>& fontOf, IFontDisp** font);
    /// The font object held, or null until the first is asked for.
    IFontDisp* get() const { return m_font.get(); }

private:
    class Sink;

    std::function<HRESULT()> m_fontChanged;
    ComPtr<IFontDisp> m_font;
    ComPtr<IPropertyNotifySink> m_sink;
    DWORD m_cookie = 0;
};

} // namespace zentyr
