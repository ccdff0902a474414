// A piece of text in one script, direction and font, turned into glyphs and measured on one device.
//
// It never changes, so the font's cache and all the lines that show a part of it share one. Glyphs are in logical
// order.
#pragma once

#include "pages/text/layout/Uniscribe.h"
#include "support/drawing/ScaleRecord.h"
#include "support/objects/RefPtr.h"

#include <bit>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

/// All that decides how a text is shaped in a given font.
struct ShapingRequest
{
    std::wstring_view text;
    SCRIPT_ANALYSIS analysis;
    Twips characterSpacing = 0;

    std::uint32_t analysisBits() const { return std::bit_cast<std::uint32_t>(analysis); }

    bool operator==(const ShapingRequest& other) const
    {
        return analysisBits() == other.analysisBits() && characterSpacing == other.characterSpacing &&
               text == other.text;
    }
};

class ShapedText final : public RefCounted
{
public:
    explicit ShapedText(const ShapingRequest& request);

    /// The font must be selected into the device context, and `cache` must be that font's.
    Status shapeAndPlace(HDC dc, SCRIPT_CACHE& cache, const ScaleRecord& scale);

    /// Lends the text.
    ShapingRequest request() const { return {m_text, m_requestedAnalysis, m_characterSpacing}; }
    /// As shaping left it, and as drawing needs it.
    const SCRIPT_ANALYSIS& analysis() const { return m_analysis; }
    std::wstring_view text() const { return m_text; }

    // By character. Where a position is asked for, the end of the text is one too.

    bool isWhiteSpace(std::size_t index) const { return m_breaks[index].fWhiteSpace; }
    bool mayBreakBefore(std::size_t index) const;
    /// Whether a line may end before the start of this text, after `before`. Each text's chances are marked without
    /// what stands before it, and a hyphen or a slash is often a text of its own, after which a line may end.
    bool mayBreakAfter(std::wstring_view before) const;
    bool startsCluster(std::size_t position) const;
    /// The first glyph of the cluster.
    std::size_t glyphAt(std::size_t position) const;
    Twips widthBefore(std::size_t position) const { return glyphStart(glyphAt(position)); }
    int deviceWidthBefore(std::size_t position) const;
    /// The position up to which the characters from `first` on fit into a width on the device.
    std::size_t fitCharacters(std::size_t first, int deviceWidth) const;

    // By glyph, in twips

    std::span<const WORD> glyphs() const { return m_glyphs; }
    std::span<const SCRIPT_VISATTR> glyphAttributes() const { return m_glyphAttributes; }
    std::span<const GOFFSET> glyphOffsets() const { return m_offsets; }
    Twips glyphStart(std::size_t glyph) const { return glyph == 0 ? 0 : m_ends[glyph - 1]; }
    /// The widths that the glyphs would have without the character spacing; empty when there is none.
    std::span<const Twips> naturalWidths() const { return m_naturalWidths; }

private:
    Status shape(HDC dc, SCRIPT_CACHE& cache);
    void applyFixedPitch(const AxisScale& scale);
    const std::vector<int>& logicalStarts() const;

    std::wstring m_text;
    SCRIPT_ANALYSIS m_requestedAnalysis;
    SCRIPT_ANALYSIS m_analysis;
    Twips m_characterSpacing;

    std::vector<SCRIPT_LOGATTR> m_breaks;
    std::vector<WORD> m_clusters;
    std::vector<WORD> m_glyphs;
    std::vector<SCRIPT_VISATTR> m_glyphAttributes;
    std::vector<GOFFSET> m_offsets;
    std::vector<int> m_advances; ///< In the device's units.
    /// Converted from running totals, so that rounding errors do not add up.
    std::vector<Twips> m_ends;
    std::vector<Twips> m_naturalWidths;
    int m_deviceWidth = 0;
    /// In the device's units. Only a text that has to be broken needs them.
    mutable std::vector<int> m_logicalStarts;
};

} // namespace zentyr
