// The one object through which reports are drawn and measured, on a screen, a printer, a metafile or a bitmap.
//
// It takes coordinates in twips and converts them, with a zoom and an origin, into the units of a device context that
// it does not own. It keeps one font selected. Given a reference context, usually the printer's, it measures text there
// and draws it here at the positions found there, so that lines break alike on every device.
#pragma once

#include "framework/Handles.h"
#include "support/drawing/DrawableFont.h"
#include "support/drawing/Geometry.h"
#include "support/drawing/RotationRecord.h"
#include "support/drawing/ScaleRecord.h"
#include "support/objects/CSObjectWithDependencies.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class CSGlobalMemory;

/// The device context that is drawn on, and the one that answers questions for it. They differ for a metafile.
struct DeviceContext
{
    DeviceContext(HDC dc = nullptr) : output(dc), attribute(dc) {}
    DeviceContext(HDC outputDc, HDC attributeDc) : output(outputDc), attribute(attributeDc) {}

    friend bool operator==(const DeviceContext&, const DeviceContext&) = default;

    HDC output;
    HDC attribute;
};

struct Zoom
{
    std::uint16_t numerator = 1;
    std::uint16_t denominator = 1;

    friend bool operator==(Zoom, Zoom) = default;
};

/// What the device's side of a conversion is measured in.
enum class DeviceUnits {
    /// Those of the device context's mapping mode, which its drawing functions take.
    logical,
    pixels,
};

/// Where and how a piece of text is drawn.
struct TextPlacement
{
    TwipsPoint position;
    TwipsRect clip;
    /// ETO_OPAQUE and ETO_CLIPPED, which apply to `clip`.
    UINT options = 0;
    UINT alignment = TA_LEFT | TA_TOP;
    /// Turns the position and the clip rectangle. The letters are turned by the angle given to `setFont`.
    const RotationRecord* rotation = nullptr;
};

class CSDrawContext : public CSObjectWithDependencies
{
public:
    /// What `getCharPositions` found.
    struct CharPositions
    {
        /// Where each character begins, and then where the last one ends; or the width of each, and then that end.
        std::vector<Twips> values;
        /// The characters that end within the largest extent that every device can handle.
        std::size_t fitCount = 0;
        TwipsSize extent;
    };

    enum class PositionForm { positions, widths };

    /// What `fitCharacters` found.
    struct Fit
    {
        std::size_t count = 0;
        Twips width = 0;
    };

    CSDrawContext() = default;
    explicit CSDrawContext(DeviceContext dc, Zoom zoom = {}, TwipsPoint origin = {});
    ~CSDrawContext() override;

    CSDrawContext(const CSDrawContext&) = delete;
    CSDrawContext& operator=(const CSDrawContext&) = delete;

    // Binding

    /// Reads the device's resolution in its present mapping mode. `origin` is added to every coordinate.
    void attach(DeviceContext dc, Zoom zoom = {}, TwipsPoint origin = {});

    /// Gives up the font, the reference context and the device context, which it returns.
    DeviceContext detach();

    /// Null when none is attached.
    HDC outputDc() const { return m_dc.output; }
    HDC attributeDc() const { return m_dc.attribute; }

    /// The reference must outlive this context, unless it uses native fonts: then it tells of its end.
    void setReferenceContext(CSDrawContext* reference);
    CSDrawContext* referenceContext() const { return m_reference; }

    /// With native fonts, fonts are selected at their own size and text is drawn with their own advances.
    void setNativeFonts(bool nativeFonts) { m_nativeFonts = nativeFonts; }
    bool usesNativeFonts() const { return m_nativeFonts; }

    void setOrigin(TwipsPoint origin) { m_scale.setOrigin(origin); }
    TwipsPoint getOrigin() const { return {m_scale.x.origin(), m_scale.y.origin()}; }
    Zoom getZoom() const { return m_zoom; }
    const ScaleRecord& getScale() const { return m_scale; }

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // The page. Without a device context it is one inch square, and all of it can be printed on.

    TwipsSize getPhysicalPageSize() const;
    TwipsSize getPrintableAreaSize() const;
    TwipsSize getPhysicalOffset() const;

    // Conversion

    POINT mapPoint(TwipsPoint point, DeviceUnits units = DeviceUnits::logical) const;
    RECT mapRect(const TwipsRect& rect, DeviceUnits units = DeviceUnits::logical) const;
    TwipsPoint unmapPoint(POINT point, DeviceUnits units = DeviceUnits::logical) const;
    TwipsRect unmapRect(const RECT& rect, DeviceUnits units = DeviceUnits::logical) const;

    /// These leave the origin out.
    POINT scalePoint(TwipsPoint point) const;
    SIZE scaleSize(TwipsSize size) const;
    TwipsSize unscaleSize(SIZE size) const;

    // Text

    /// Selects a font, turned by an angle in degrees; null selects the stock font, as a failure does. It costs nothing
    /// when that font is current. A font must stay alive while it is current.
    bool setFont(const DrawableFont* font, std::uint16_t angle = 0);
    const DrawableFont* currentFont() const { return m_currentFont; }
    std::uint16_t currentAngle() const { return m_currentAngle; }

    TwipsSize getTextExtent(std::wstring_view text);

    /// How many of the characters fit into a width. Nothing if the system cannot tell.
    std::optional<Fit> fitCharacters(std::wstring_view text, Twips maxWidth);

    /// Reuses the memory of `result`.
    bool getCharPositions(std::wstring_view text, PositionForm form, CharPositions& result);

    /// Draws with one width for each character, or else with those that the reference context measures.
    bool drawText(const TextPlacement& placement, std::wstring_view text, std::span<const Twips> widths = {});

    /// Draws with one advance, in the device context's units, for each character, or else with the font's own.
    bool drawShapedText(const TextPlacement& placement, std::wstring_view text, std::span<const int> advances = {});

    // Drawing

    bool fillRect(const TwipsRect& rect, HBRUSH brush);

    /// Gives the previous pen. On failure, selects the black pen and gives null.
    HPEN selectPen(HPEN pen);

    /// Gives the previous position.
    TwipsPoint moveTo(TwipsPoint point);
    bool lineTo(TwipsPoint point);

    /// Brings the ends of a line within reach of the systems whose graphics have 16-bit coordinates.
    void clampLinePoints(TwipsPoint& from, TwipsPoint& to) const;

    bool drawDIB(const CSGlobalMemory& bitmap, const TwipsRect& rect);

    // Clipping

    /// The box around the clipping area, as a region for `selectClipRegion`; empty on failure.
    RegionHandle getClipRegion() const;
    bool selectClipRegion(HRGN region);

    /// Gives the kind of the resulting region, or ERROR.
    int intersectClipRect(const TwipsRect& rect);
    bool getClipBox(TwipsRect& box) const;

    // Print jobs

    /// With an empty `outputName`, the job goes to the printer's own port.
    bool startDoc(const std::wstring& documentName, const std::wstring& outputName = {});
    bool endDoc(bool abort = false);
    bool startPage();
    bool endPage();

private:
    template <class Call>
    auto callOnBothDcs(Call call) const
    {
        if (m_dc.output != m_dc.attribute)
            call(m_dc.output);
        return call(m_dc.attribute);
    }

    void computeScale();
    TwipsSize getDeviceSize(int widthIndex, int heightIndex, TwipsSize fallback) const;
    HGDIOBJ selectObject(HGDIOBJ object);
    bool selectFont(const DrawableFont& font, std::uint16_t angle);
    bool describeFont(const DrawableFont& font, LOGFONTW& logFont) const;
    CSDrawContext& measuringContext();
    bool measureEnds(std::wstring_view text, SIZE& extent);

    DeviceContext m_dc;
    CSDrawContext* m_reference = nullptr;
    Zoom m_zoom;
    ScaleRecord m_scale;
    bool m_nativeFonts = false;
    const DrawableFont* m_currentFont = nullptr;
    std::uint16_t m_currentAngle = 0;
    /// What was made for the current font; empty when the font's own handle is selected.
    FontHandle m_font;

    // Kept from call to call, so that measuring and drawing text allocate nothing.
    std::vector<int> m_characterEnds;
    std::vector<int> m_advances;
    CharPositions m_positions;
};

} // namespace zentyr
