/*
 * Describes one font of a report and makes its GDI handle for a given device. Realizing works in
 * two steps: a probe made from the requested face and style is selected to see what the device
 * picks, and the lasting handle is then built from those measures, which are also kept in twips.
 * The requested face and style stay unchanged beside the realized ones, so the font can be
 * realized again for another printer. The same description also yields character formats and an
 * OLE font, whose face name is settled on the screen instead.
 */
#include "pages/fonts/LogicalFont.h"

#include "pages/fonts/ExactOleFont.h"
#include "pages/fonts/TypeFace.h"
#include "pages/text/layout/ShapingCache.h"
#include "support/drawing/CSDrawContext.h"
#include "support/streams/CSArchive.h"
#include "support/strings/Strings.h"
#include "support/system/Platform.h"

#include <olectl.h>

namespace zentyr {

namespace {

/// A negative height is that of the characters, a positive one that of the cell.
LOGFONTW describeFont(std::wstring_view faceName, std::uint8_t pitchAndFamily, const FontStyle& style, LONG height)
{
    // Zeroed, so the width is 0 and GDI chooses it to suit the height.
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = style.weight;
    logFont.lfItalic = style.italic;
    logFont.lfUnderline = style.underline;
    logFont.lfStrikeOut = style.strikeOut;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = PROOF_QUALITY;
    logFont.lfPitchAndFamily = pitchAndFamily;
    copyStringN(logFont.lfFaceName, faceName);
    return logFont;
}

CSCharFormat toCharFormat(const FontFace& face, const FontStyle& style)
{
    // The mask is complete, which FontManager::getFontForCharFormat demands.
    return {.mask = CSCharFormat::completeMask,
            .faceName = face.name,
            .pitchAndFamily = face.pitchAndFamily,
            .size = style.size,
            .effects = toCharEffects(style),
            .weight = style.weight};
}

std::wstring selectedFaceName(HDC dc)
{
    // GDI reports the face it really selected, which may be a substitute for the one asked for.
    // The zeroed buffer gives an empty name if the call fails.
    wchar_t name[LF_FACESIZE + 1] = {};
    GetTextFaceW(dc, LF_FACESIZE, name);
    return name;
}

FontMetrics toTwips(const TEXTMETRICW& metrics, const ScaleRecord& scale)
{
    // An average width that is not positive is replaced by the maximum width. Heights go through
    // the vertical scale and widths through the horizontal one, as a device's resolutions may
    // differ: at 15 twips a pixel, a height of 16 becomes 240.
    const LONG averageWidth = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : metrics.tmMaxCharWidth;
    return {.ascent = scale.y.unscale(metrics.tmAscent),
            .descent = scale.y.unscale(metrics.tmDescent),
            .height = scale.y.unscale(metrics.tmHeight),
            .externalLeading = scale.y.unscale(metrics.tmExternalLeading),
            .averageCharWidth = scale.x.unscale(averageWidth),
            .maxCharWidth = scale.x.unscale(metrics.tmMaxCharWidth),
            .charSet = metrics.tmCharSet,
            .isDeviceFont = (metrics.tmPitchAndFamily & TMPF_DEVICE) != 0};
}

} // namespace

LogicalFont::LogicalFont(FontFace face, FontStyle style) : m_face(std::move(face)), m_style(style) {}

// Defined here, where ShapingCache is a complete type, as destroying the unique_ptr to it
// requires.
LogicalFont::~LogicalFont() = default;

void LogicalFont::getLogFont(LOGFONTW& logFont, bool usePrinterFace) const
{
    // The height passed is the positive cell height in twips, not the character size. It means
    // something only after a successful realize, which fills the metrics.
    logFont =
        describeFont(usePrinterFace ? getPrinterFace() : m_face.name, m_face.pitchAndFamily, m_style, m_metrics.height);
}

CSCharFormat LogicalFont::getCharFormat() const
{
    return toCharFormat(m_face, m_style);
}

std::optional<CSCharFormat> LogicalFont::getRealizedCharFormat() const
{
    LOGFONTW logFont{};
    // The handle tells what the device settled on, but its height is in device units, so the size
    // is still the requested one in twips.
    if (!m_handle || !GetObjectW(m_handle.get(), sizeof logFont, &logFont))
        return std::nullopt;
    return toCharFormat({logFont.lfFaceName, logFont.lfPitchAndFamily},
                        {m_style.size, static_cast<std::uint16_t>(logFont.lfWeight), logFont.lfItalic != 0,
                         logFont.lfUnderline != 0, logFont.lfStrikeOut != 0});
}

FontHandle LogicalFont::createProbe(const CSDrawContext& context) const
{
    // The size is negated below to ask for a character height. A negative size is taken as 0
    // first, or the negation would turn it into a cell height. At 96 dots per inch, 240 twips
    // scale to 16 and the font is asked for with -16.
    const LONG height = context.getScale().y.scale(std::max(m_style.size, 0));
    const LOGFONTW logFont = describeFont(m_face.name, m_face.pitchAndFamily, m_style, -height);
    return FontHandle(CreateFontIndirectW(&logFont));
}

ComPtr<IFont> LogicalFont::createOleFont() const
{
    std::wstring faceName = m_face.name;
    if (const WindowDc screen; screen) {
        // If the screen, the probe or the selection fails, the requested name stays. The selection
        // ends before the probe is deleted, since it is declared after it.
        const FontHandle probe = createProbe(CSDrawContext(screen.get()));
        if (const DcSelection selection(screen.get(), probe.get()); selection)
            faceName = selectedFaceName(screen.get());
    }

    // `lpstrName` points into `faceName`, which must stay alive and unchanged until the font
    // object is made.
    FONTDESC description{.cbSizeofstruct = sizeof description,
                         .lpstrName = faceName.data(),
                         .cySize = twipsToCurrencyPoints(m_style.size),
                         .sWeight = static_cast<SHORT>(m_style.weight),
                         .sCharset = DEFAULT_CHARSET,
                         .fItalic = m_style.italic,
                         .fUnderline = m_style.underline,
                         .fStrikethrough = m_style.strikeOut};
    ComPtr<IFont> font;
    if (FAILED(OleCreateFontIndirect(&description, IID_IFont, font.putVoid())))
        return nullptr;
    // The wrapper gets the size from the description and not from the new object, which may answer
    // a rounded one.
    return makeExactOleFont(std::move(font), description.cySize);
}

bool LogicalFont::realize(CSDrawContext& context)
{
    // A handle must not be deleted while it is selected into a device context, so the context
    // drops this font before the handle is reset.
    if (context.currentFont() == this)
        context.setFont(nullptr);
    // Everything that came from the previous device is cleared first, so a failure below leaves no
    // handle, metrics or shaping results of another printer behind.
    m_shapingCache.reset();
    m_handle.reset();
    m_printerFace.clear();
    m_metrics = {};

    const HDC dc = context.attributeDc();
    const FontHandle probe = createProbe(context);
    // Declared after the probe and so undone before the probe is deleted. It lasts to the end of
    // the function, because the face name below is read while the probe is selected.
    const DcSelection selection(dc, probe.get());
    TEXTMETRICW measured{};
    if (!selection || !GetTextMetricsW(dc, &measured))
        return false;

    // Made to the measures that the device chose, so that it will choose the same again.
    const std::wstring faceName = selectedFaceName(dc);
    const FontStyle style{m_style.size, static_cast<std::uint16_t>(measured.tmWeight), measured.tmItalic != 0,
                          measured.tmUnderlined != 0, measured.tmStruckOut != 0};
    // Internal leading less the cell height is the negated character height: with a cell of 20 and
    // a leading of 4 it is -16. The size in `style` plays no part in the height.
    const LOGFONTW logFont =
        describeFont(faceName, measured.tmPitchAndFamily, style, measured.tmInternalLeading - measured.tmHeight);
    m_handle.reset(CreateFontIndirectW(&logFont));
    if (!m_handle)
        return false;

    m_metrics = toTwips(measured, context.getScale());
    // Stays empty when the device has the requested face, so a name here means a substitute.
    if (faceName != m_face.name)
        m_printerFace = faceName;
    return true;
}

ShapingCache& LogicalFont::shapingCache() const
{
    // Made at first use. A later realize destroys it, so a caller must not keep the reference
    // across one.
    if (!m_shapingCache)
        m_shapingCache = std::make_unique<ShapingCache>();
    return *m_shapingCache;
}

Status LogicalFont::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(fontLegacyVersion));
    // The face takes the font in once it has loaded it.
    TypeFace* face = nullptr;
    // The face has to be read even though nothing is stored from it here, because the style fields
    // follow it in the archive.
    RETURN_IF_ERROR(archive.readObject(face));
    std::uint16_t points = 0;
    RETURN_IF_ERROR(archive.read(asWord(m_style.italic), asWord(m_style.underline), asWord(m_style.strikeOut),
                                 m_style.weight, points));
    // This form holds whole points only: 12 becomes 240 twips. No handle is made; the font manager
    // realizes its fonts after loading the faces.
    m_style.size = points * twipsPerPoint;
    return Status::ok;
}

} // namespace zentyr
