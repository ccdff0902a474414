// The font objects that a chart's proxy hands out for the ten text elements of its chart (title, subtitle, footnote,
// the three axis titles, legend and the three kinds of label), one ProxyFontHolder each, made on first use. A font
// object stays connected to its element until another one is given or the proxy goes, and a host's change to it
// reaches the owner's callback with the element.
//
// The style keeps each font as a LOGFONT whose height is minus the character height in screen pixels; font objects
// and the report's font manager work in twips. These conversions are here.
#pragma once

#include "automation/objects/ProxyFontHolder.h"
#include "model/chart/ChartLook.h"

#include <array>
#include <functional>
#include <memory>

namespace zentyr {

class FontManager;

class ChartFonts final
{
public:
    explicit ChartFonts(std::function<HRESULT(ChartFont)> changed) : m_changed(std::move(changed)) {}

    /// The font object of the element, made of the style's font `stored` the first time.
    HRESULT provide(ChartFont which, const LOGFONTW& stored, FontManager& fonts, IFontDisp** font);
    /// Keeps the font object for the element and listens to it; the one held before is let go.
    HRESULT attach(ChartFont which, IFontDisp* font);
    /// Null until one is handed out or given.
    IFontDisp* held(ChartFont which) const;

    /// The style's font for a font object: its face, style and character set, and its size as screen pixels.
    static HRESULT storedFontOf(IUnknown& font, FontManager& fonts, LOGFONTW& stored);
    /// A stored font as the font manager takes it, its size in twips.
    static LOGFONTW inTwips(const LOGFONTW& stored);

private:
    ProxyFontHolder& holder(ChartFont which);

    std::function<HRESULT(ChartFont)> m_changed;
    std::array<std::unique_ptr<ProxyFontHolder>, chartFontCount> m_holders;
};

} // namespace zentyr
