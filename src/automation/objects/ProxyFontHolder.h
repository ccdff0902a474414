// The OLE font object that a proxy hands out for its object's font. The holder keeps the font object until another
// is given to it, and listens to it: when a host changes that font object, the holder tells its owner. When the
// object's font is changed otherwise (by a command of the designer, or its undo), the next font object handed out is
// brought up to the new font.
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

    /// Keeps the font object and listens to it; the one held before is let go. The owner then gives its object the
    /// font of that font object.
    HRESULT attach(IFontDisp* font);
    /// The same for a font object given by its dispatch interface; its own error when it is no font object.
    HRESULT attach(IDispatch& font);
    /// Hands out the font object held; the first is made of the font that fontOf gives. When the object's font is
    /// no longer the one that the font object shows, the font object takes the object's font.
    HRESULT provide(const std::function<LogicalFont*()>& fontOf, IFontDisp** font);
    /// The font object held, or null until the first is asked for.
    IFontDisp* get() const { return m_font.get(); }

private:
    class Sink;

    HRESULT refresh(LogicalFont& current);

    std::function<HRESULT()> m_fontChanged;
    ComPtr<IFontDisp> m_font;
    ComPtr<IPropertyNotifySink> m_sink;
    DWORD m_cookie = 0;
    /// The object's font that the font object held shows; null while the object is still to take the font object's.
    const LogicalFont* m_shown = nullptr;
    bool m_refreshing = false;
};

} // namespace zentyr
