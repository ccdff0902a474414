// One font of a report: a face in one size and style, with the metrics that it has on the report's printer.
//
// Only the FontManager makes fonts, one for each description, so within a report equal fonts are the same object. Users
// keep theirs in a RefPtr and never change it. One thread only.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Handles.h"
#include "support/drawing/DrawableFont.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"
#include "support/strings/CSCharFormat.h"

#include <ocidl.h>

#include <compare>
#include <memory>
#include <optional>
#include <string>

namespace zentyr {

class CSDrawContext;
class FontManager;
class ShapingCache;

/// The version word of each class of the font cache in the archives of older reports.
inline constexpr std::uint16_t fontLegacyVersion = 0x0500;

/// A face by its name, with the family and pitch of a LOGFONT.
struct FontFace
{
    static constexpr std::uint8_t familyBits = 0xF0;
    static constexpr std::uint8_t pitchBits = 0x0F;

    std::wstring name;
    std::uint8_t pitchAndFamily = 0;

    bool operator==(const FontFace&) const = default;
};

/// What tells the fonts of one face apart.
struct FontStyle
{
    Twips size = 0;
    std::uint16_t weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    auto operator<=>(const FontStyle&) const = default;
};

/// The `effects` of a CSCharFormat.
constexpr std::uint32_t toCharEffects(const FontStyle& style)
{
    return (style.italic ? CSCharFormat::italicBit : 0) | (style.underline ? CSCharFormat::underlineBit : 0) |
           (style.strikeOut ? CSCharFormat::strikeOutBit : 0);
}

/// All zero until the font is realized.
struct FontMetrics
{
    Twips ascent = 0;
    Twips descent = 0;
    Twips height = 0;
    Twips externalLeading = 0;
    Twips averageCharWidth = 0;
    Twips maxCharWidth = 0;
    std::uint8_t charSet = DEFAULT_CHARSET;
    bool isDeviceFont = false;

    /// From one line's top to the next one's.
    Twips lineHeight() const { return height + externalLeading; }
};

class LogicalFont final : public CSObject, public RefCounted, public DrawableFont
{
    DECLARE_PERSISTENT_CLASS(LogicalFont, CSObject)

public:
    explicit LogicalFont(FontFace face = {}, FontStyle style = {});
    ~LogicalFont() override;

    const std::wstring& getFaceName() const { return m_face.name; }
    /// The face that the printer uses for this one.
    const std::wstring& getPrinterFace() const { return m_printerFace.empty() ? m_face.name : m_printerFace; }
    std::uint8_t getFamily() const { return m_face.pitchAndFamily & FontFace::familyBits; }
    std::uint8_t getPitch() const { return m_face.pitchAndFamily & FontFace::pitchBits; }
    const FontFace& face() const { return m_face; }
    const FontStyle& style() const { return m_style; }
    const FontMetrics& metrics() const { return m_metrics; }
    bool isBold() const { return m_style.weight > FW_NORMAL; }

    /// Where related fonts come from. Null once the report has gone.
    FontManager* getManager() const { return m_manager; }
    /// The references beside the manager's own.
    std::uint32_t getUseCount() const { return getRefCount() - (m_manager ? 1 : 0); }

    HFONT getHandle() const override { return m_handle.get(); }
    /// The height is that of the cell, and 0 until the font is realized.
    void getLogFont(LOGFONTW& logFont, bool usePrinterFace) const override;
    CSCharFormat getCharFormat() const;
    /// As the printer made the font; nothing while it is not realized.
    std::optional<CSCharFormat> getRealizedCharFormat() const;
    /// In the face that the screen uses for it, and in its own size, which it answers exactly. Null on failure.
    ComPtr<IFont> createOleFont() const;

    /// Makes the font for a device and measures it there. After a failure it has no handle and no metrics.
    bool realize(CSDrawContext& context);
    bool isRealized() const { return static_cast<bool>(m_handle); }

    /// What has been shaped in this font since it was last realized.
    ShapingCache& shapingCache() const;

    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

private:
    friend class TypeFace;

    FontHandle createProbe(const CSDrawContext& context) const;

    FontFace m_face;
    FontStyle m_style;
    FontManager* m_manager = nullptr;
    FontMetrics m_metrics;
    FontHandle m_handle;
    std::wstring m_printerFace; ///< Empty when the printer has the face itself.
    mutable std::unique_ptr<ShapingCache> m_shapingCache;
};

} // namespace zentyr
