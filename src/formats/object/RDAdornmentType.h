// The border of a report object: the lines of its four edges, its shadow and its background. The object owns it.
#pragma once

#include "formats/ConditionalFormat.h"
#include "formats/LineStyle.h"
#include "formats/object/HighlightingFormulas.h"
#include "support/drawing/Geometry.h"
#include "support/drawing/NoBackColour.h"

#include <unknwn.h>

namespace zentyr {

/// The values of both are stored in report files. Any other fill style paints no background.
enum class FillStyle : std::int32_t {
    none,
    solid,
    horizontalHatch,
    verticalHatch,
    crossHatch,
    risingHatch,
    fallingHatch,
    diagonalCrossHatch,
};

/// Where the lines lie, seen from the object's frame.
enum class BorderPlacement : std::int32_t {
    outside,
    inside,
    outsideMirrored, ///< Each edge takes as much room as the style of the opposite one.
};

/// The bits of the option mask, and of an evaluated border's changes.
namespace BorderOption {
constexpr OptionBits left = 0x0001;
constexpr OptionBits right = 0x0002;
constexpr OptionBits bottom = 0x0004;
constexpr OptionBits top = 0x0008;
constexpr OptionBits tightHorizontal = 0x0010;
constexpr OptionBits dropShadow = 0x0040;
constexpr OptionBits borderColour = 0x0080;
constexpr OptionBits backColour = 0x0100;
constexpr OptionBits lineWidth = 0x0200;
constexpr OptionBits fillStyle = 0x0400;
constexpr OptionBits gapOn = 0x0800;
constexpr OptionBits placement = 0x1000;
constexpr OptionBits corners = 0x2000;
constexpr OptionBits all = 0x3FFF;
} // namespace BorderOption

/// What the designer can change of a border, as undo keeps it.
struct BorderValues
{
    LineStyle leftLineStyle;
    LineStyle rightLineStyle;
    LineStyle topLineStyle;
    LineStyle bottomLineStyle;
    bool tightHorizontal;
    bool dropShadow;
    COLORREF borderColour;
    COLORREF backColour;
    Twips lineWidth;
    FillStyle fillStyle;
    bool gapOn;
    BorderPlacement placement;
    TwipsSize cornerEllipse;

    bool operator==(const BorderValues&) const = default;
};

/// Where a border is painted, in device units: the frame (the rectangle with the gap), the inner line of a double line,
/// the outer edge of the lines, and the size of the shadow.
struct BorderDeviceRects
{
    RECT frame{};
    RECT inner{};
    RECT outer{};
    POINT shadowOffset{};
};

class CSDrawContext;

class RDAdornmentTypeInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDAdornmentTypeInstance, RDFormatOptionsBase)

public:
    static constexpr Twips defaultLineWidth = 20;
    static constexpr Twips shadowWidth = 60;

    RDAdornmentTypeInstance();
    /// The copy of a rounded box has no shadow, and `reserved` is not copied.
    RDAdornmentTypeInstance(const RDAdornmentTypeInstance& other);
    RDAdornmentTypeInstance& operator=(const RDAdornmentTypeInstance& other);

    /// Whether a page needs only one record for both.
    bool operator==(const RDAdornmentTypeInstance& other) const;

    LineStyle leftLineStyle = LineStyle::noLine;
    LineStyle rightLineStyle = LineStyle::noLine;
    LineStyle topLineStyle = LineStyle::noLine;
    LineStyle bottomLineStyle = LineStyle::noLine;
    bool tightHorizontal = false;
    bool tightVertical = false; ///< Only files set it.
    bool dropShadow = false;
    COLORREF borderColour = RGB(0, 0, 0); ///< Of the shadow too.
    COLORREF backColour = noBackColour;
    Twips lineWidth = defaultLineWidth;
    FillStyle fillStyle = FillStyle::solid;
    bool gapOn = true; ///< A gap separates the lines from the frame.
    BorderPlacement placement = BorderPlacement::outside;
    Twips cornerEllipseWidth = 0;
    Twips cornerEllipseHeight = 0;
    std::uint32_t reserved = 0; ///< Only carried through the stored forms.
    /// The BorderOption bits of the values that formulas changed, but with `top` and `bottom` exchanged.
    std::uint32_t conditionChangedFlags = 0;

    // The widths that follow from the line width

    Twips gapWidth() const { return lineWidth < 1 ? defaultLineWidth : lineWidth; }
    Twips penWidth() const { return lineWidth; }
    Twips singleLineThickness() const { return lineWidth; }
    Twips outerLineOffset() const { return saturatedLength(std::int64_t{gapWidth()} + lineWidth); }
    Twips doubleLineThickness() const { return saturatedLength(std::int64_t{outerLineOffset()} + lineWidth); }

    bool hasRoundedCorners() const;

    Twips lineThickness(LineStyle style) const;
    /// The frame from which the lines start: the object's rectangle, with the gap where there is a line or a shadow.
    TwipsRect insetForGap(const TwipsRect& rect) const;
    /// All that an object of this rectangle covers, with its lines and its shadow.
    TwipsRect getOuterRect(const TwipsRect& rect) const;

    BorderDeviceRects computeDeviceRects(const TwipsRect& rect, const CSDrawContext& context) const;
    /// Paints the border of an object of `rect` (twips): background, lines or rounded outline, and shadow. A colour
    /// override other than noBackColour replaces the border colour, and the back colour with the second override.
    /// What the system cannot make (a pen, a brush) is left unpainted.
    void draw(const TwipsRect& rect, CSDrawContext& context, COLORREF borderColourOverride = noBackColour,
              COLORREF backColourOverride = noBackColour) const;

    BorderValues getValues() const;
    /// Marks all the options in the mask.
    void setValues(const BorderValues& values);
    virtual void resetToDefaults();

    Status writeExportRecord(CSRecordStream& stream) const;

    /// With the border of a repository object. Each stops at the first call that fails.
    virtual HRESULT exportToExternal(IUnknown* border) const;
    HRESULT importFromExternal(IUnknown* border);

    static const FormatTable table;

protected:
    void repairLoadedOptions() override;
};

class RDAdornmentType final : public ConditionalFormat<RDAdornmentTypeInstance>
{
    DECLARE_PERSISTENT_CLASS(RDAdornmentType, RDAdornmentTypeInstance)

public:
    using ConditionalFormat::ConditionalFormat;

    /// Removes the formulas too.
    void resetToDefaults() override;

    /// Whether the room that the border takes may differ from record to record.
    bool hasHeightConditions() const;

    /// Both give the last failure to compile.
    Status generateHighlightingFormulas(const HighlightingSource& source);
    Status recompileHighlightingFormulas() const { return m_highlighting.recompile(); }
    /// For a run-time copy: the formulas generated for the design format.
    void shareHighlightingFormulas(const RDAdornmentType& design) { m_highlighting.share(design.m_highlighting); }

    bool hasCompiledConditions() const override { return conditions().hasCompiled() || !m_highlighting.empty(); }
    void visitConditionFormulas(FieldCollector& collector) const override;

    HRESULT exportToExternal(IUnknown* border) const override;
    /// Without a manager, only the values are taken.
    HRESULT importFromExternalWithFormulas(IUnknown* border, RDFieldManager* fields);

private:
    Status applyConditions(RDAdornmentTypeInstance& instance, DSRecordWindow& record,
                           const FLFormatContext& context) const override;

    HighlightingFormulas m_highlighting;
};

} // namespace zentyr
