/*
 * Connects the style's LOGFONTs, sized in screen pixels, with OLE font objects through one lazily
 * made holder per text element. inTwips and storedFontOf convert in opposite directions and must
 * use the same screen resolution, or a font would change size on its way out and back.
 */
#include "automation/chart/ChartFonts.h"

#include "framework/ComPtr.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"

namespace zentyr {
namespace {

// Falls back to the default resolution when no screen context is to be had, which also keeps the
// divisors in MulDiv from being 0.
SIZE screenPixelsPerInch()
{
    const HDC screen = GetDC(nullptr);
    const SIZE pixels{screen ? GetDeviceCaps(screen, LOGPIXELSX) : USER_DEFAULT_SCREEN_DPI,
                      screen ? GetDeviceCaps(screen, LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI};
    if (screen)
        ReleaseDC(nullptr, screen);
    return pixels;
}

} // namespace

ProxyFontHolder& ChartFonts::holder(ChartFont which)
{
    auto& slot = m_holders[static_cast<std::size_t>(which)];
    // The callback captures this object's address, so the object must stay in place while its
    // holders live.
    if (!slot)
        slot = std::make_unique<ProxyFontHolder>([this, which] { return m_changed(which); });
    return *slot;
}

IFontDisp* ChartFonts::held(ChartFont which) const
{
    const auto& slot = m_holders[static_cast<std::size_t>(which)];
    return slot ? slot->get() : nullptr;
}

HRESULT ChartFonts::attach(ChartFont which, IFontDisp* font)
{
    return holder(which).attach(font);
}

HRESULT ChartFonts::provide(ChartFont which, const LOGFONTW& stored, FontManager& fonts, IFontDisp** font)
{
    const LOGFONTW logFont = inTwips(stored);
    return holder(which).provide([&] { return fonts.getFontForLogFont(logFont); }, font);
}

LOGFONTW ChartFonts::inTwips(const LOGFONTW& stored)
{
    LOGFONTW logFont = stored;
    // At 96 pixels per inch a height of -16 becomes 16 * 1440 / 96 = 240 twips, or 12 points. A
    // height of 0 or more is passed on unchanged, and its width too.
    if (stored.lfHeight < 0) {
        const SIZE pixels = screenPixelsPerInch();
        logFont.lfHeight = MulDiv(-stored.lfHeight, twipsPerInch, pixels.cy);
        logFont.lfWidth = MulDiv(stored.lfWidth, twipsPerInch, pixels.cx);
    }
    return logFont;
}

HRESULT ChartFonts::storedFontOf(IUnknown& font, FontManager& fonts, LOGFONTW& stored)
{
    ComPtr<IFont> oleFont;
    RETURN_IF_FAILED(font.QueryInterface(IID_IFont, oleFont.putVoid()));
    const LogicalFont* logical = fonts.getFontForOleFont(*oleFont);
    if (!logical)
        return E_OUTOFMEMORY;
    SHORT charset = DEFAULT_CHARSET;
    RETURN_IF_FAILED(oleFont->get_Charset(&charset));
    const FontStyle& style = logical->style();
    stored = LOGFONTW{};
    // The minus sign marks a character height, which is what inTwips looks for: 240 twips at 96
    // pixels per inch become -16.
    stored.lfHeight = -MulDiv(style.size, screenPixelsPerInch().cy, twipsPerInch);
    stored.lfWidth = 0;
    stored.lfWeight = style.weight;
    stored.lfItalic = style.italic;
    stored.lfUnderline = style.underline;
    stored.lfStrikeOut = style.strikeOut;
    stored.lfCharSet = static_cast<BYTE>(charset);
    stored.lfQuality = PROOF_QUALITY;
    stored.lfPitchAndFamily = logical->face().pitchAndFamily;
    const std::wstring& face = logical->getFaceName();
    // The face name is cut to 31 characters to leave room for the terminating null.
    const std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    face.copy(stored.lfFaceName, length);
    stored.lfFaceName[length] = L'\0';
    return S_OK;
}

} // namespace zentyr
