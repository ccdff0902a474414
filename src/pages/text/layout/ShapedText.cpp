/*
 * Turns one text into glyphs and answers where its characters stand, where they may be parted and
 * how many fit a width. shapeAndPlace has to succeed before positions, breaks or widths are asked
 * for; it shapes first, then places the glyphs, then applies the fixed pitch if there is character
 * spacing. Widths in twips go through the cluster table to a glyph, and from there to the running
 * ends. Fitting characters into a width uses device units instead, from a table built on first
 * need.
 */
#include "pages/text/layout/ShapedText.h"

#include <algorithm>
#include <numeric>

namespace zentyr {

namespace {

constexpr wchar_t noBreakSpace = 0x00A0;

/// What the script processor recommends.
std::size_t glyphCapacityFor(std::size_t length)
{
    return length * 3 / 2 + 16;
}

/// Whether a character belongs to the one before it, even if the script processor gave it a cluster of its own.
bool isContinuation(wchar_t character)
{
    constexpr wchar_t firstCombiningMark = 0x0300;
    WORD type = 0;
    return character >= firstCombiningMark &&
           (IS_LOW_SURROGATE(character) || (GetStringTypeW(CT_CTYPE3, &character, 1, &type) && (type & C3_NONSPACING)));
}

} // namespace

// Two copies of the analysis are kept, because shaping may change one; the requested one stays as
// the cache's key and for finding breaks between two texts.
ShapedText::ShapedText(const ShapingRequest& request)
    : m_text(request.text),
      m_requestedAnalysis(request.analysis),
      m_analysis(request.analysis),
      m_characterSpacing(request.characterSpacing)
{}

Status ShapedText::shape(HDC dc, SCRIPT_CACHE& cache)
{
    const auto length = static_cast<int>(m_text.size());
    m_breaks.resize(length);
    RETURN_IF_ERROR(
        statusFromScriptResult(uniscribe().findBreaks(m_text.data(), length, &m_analysis, m_breaks.data())));
    // Some systems count it as white space, and would break amounts and dates apart at it.
    for (int i = 0; i < length; ++i)
        m_breaks[i].fWhiteSpace = m_breaks[i].fWhiteSpace && m_text[i] != noBreakSpace;

    m_clusters.resize(length);
    m_glyphs.resize(glyphCapacityFor(length));
    m_glyphAttributes.resize(m_glyphs.size());
    int glyphCount = 0;
    const auto tryShaping = [&] {
        return uniscribe().shape(dc, &cache, m_text.data(), length, static_cast<int>(m_glyphs.size()), &m_analysis,
                                 m_glyphs.data(), m_clusters.data(), m_glyphAttributes.data(), &glyphCount);
    };
    HRESULT result = tryShaping();
    if (result == USP_E_SCRIPT_NOT_IN_FONT) {
        m_analysis.eScript = SCRIPT_UNDEFINED;
        result = tryShaping();
    }
    RETURN_IF_ERROR(statusFromScriptResult(result));

    m_glyphs.resize(glyphCount);
    m_glyphAttributes.resize(glyphCount);
    // Cutting a text into lines relies on clusters that ascend.
    auto next = static_cast<WORD>(glyphCount);
    // Going backwards, each entry is held down to the one after it, and the first is 0: of 4
    // glyphs, clusters 0, 2, 1, 3 become 0, 1, 1, 3.
    for (int i = length - 1; i >= 0; --i)
        next = m_clusters[i] = i == 0 ? 0 : std::min(m_clusters[i], next);
    return Status::ok;
}

Status ShapedText::shapeAndPlace(HDC dc, SCRIPT_CACHE& cache, const ScaleRecord& scale)
{
    RETURN_IF_ERROR(shape(dc, cache));
    if (m_glyphs.empty())
        return Status::ok;

    m_advances.resize(m_glyphs.size());
    m_offsets.resize(m_glyphs.size());
    ABC width{};
    RETURN_IF_ERROR(statusFromScriptResult(
        uniscribe().place(dc, &cache, m_glyphs.data(), static_cast<int>(m_glyphs.size()), m_glyphAttributes.data(),
                          &m_analysis, m_advances.data(), m_offsets.data(), &width)));

    m_ends.reserve(m_advances.size());
    for (const int advance : m_advances) {
        m_deviceWidth = saturatedLength(std::int64_t{m_deviceWidth} + advance);
        m_ends.push_back(scale.x.unscale(m_deviceWidth));
    }
    for (GOFFSET& offset : m_offsets)
        offset = {scale.x.unscale(offset.du), scale.y.unscale(offset.dv)};

    if (m_characterSpacing > 0)
        applyFixedPitch(scale.x);
    return Status::ok;
}

void ShapedText::applyFixedPitch(const AxisScale& scale)
{
    // The natural widths must be taken before the loop overwrites the ends.
    m_naturalWidths.resize(m_ends.size());
    std::adjacent_difference(m_ends.begin(), m_ends.end(), m_naturalWidths.begin());

    // The last glyph of each cluster takes up what is left of its cell.
    std::int64_t cellStart = 0;
    std::int64_t end = 0;
    // With a spacing of 200, a cluster of one glyph 120 wide and one of two glyphs 90 and 30 wide,
    // the ends become 200, 290 and 400. Each advance is the difference of two scaled ends, so
    // rounding does not add up along the text.
    for (std::size_t glyph = 0; glyph < m_ends.size(); ++glyph) {
        const bool endsCluster = glyph + 1 == m_ends.size() || m_glyphAttributes[glyph + 1].fClusterStart;
        end = endsCluster ? cellStart += m_characterSpacing : end + m_naturalWidths[glyph];
        m_ends[glyph] = saturatedLength(end);
        m_advances[glyph] = scale.scale(m_ends[glyph]) - scale.scale(glyphStart(glyph));
    }
    m_deviceWidth = scale.scale(m_ends.back());
}

bool ShapedText::mayBreakBefore(std::size_t index) const
{
    const SCRIPT_LOGATTR attributes = m_breaks[index];
    return attributes.fWhiteSpace || (attributes.fCharStop && attributes.fSoftBreak);
}

bool ShapedText::mayBreakAfter(std::wstring_view before) const
{
    // The rules for a break look at a few characters on either side of it.
    constexpr std::size_t context = 8;
    const std::wstring_view tail = before.substr(before.size() - std::min(before.size(), context));
    const std::wstring_view head = std::wstring_view(m_text).substr(0, context);
    if (tail.empty() || head.empty())
        return false;
    std::wstring joined(tail);
    joined += head;
    std::vector<SCRIPT_LOGATTR> breaks(joined.size());
    SCRIPT_ANALYSIS analysis = m_requestedAnalysis;
    if (FAILED(uniscribe().findBreaks(joined.data(), static_cast<int>(joined.size()), &analysis, breaks.data())))
        return false;
    // The joint is this text's first character: after a tail of 5 characters it has index 5. A
    // failed query above counts as no break.
    const SCRIPT_LOGATTR& joint = breaks[tail.size()];
    return joint.fCharStop && joint.fSoftBreak;
}

bool ShapedText::startsCluster(std::size_t position) const
{
    // Both ends of the text count as starts, which is what stops the search for a cluster's end in
    // logicalStarts.
    return position == 0 || position >= m_text.size() ||
           (m_clusters[position] != m_clusters[position - 1] && !isContinuation(m_text[position]));
}

std::size_t ShapedText::glyphAt(std::size_t position) const
{
    return position < m_clusters.size() ? m_clusters[position] : m_glyphs.size();
}

int ShapedText::deviceWidthBefore(std::size_t position) const
{
    // The twips only give the proportion: with 300 device units for 720 twips, a position at 240
    // twips lies at 100. A width of 0 has no proportion and is answered first.
    const Twips width = widthBefore(m_text.size());
    if (position == 0 || width == 0)
        return 0;
    return position >= m_text.size() ? m_deviceWidth : MulDiv(m_deviceWidth, widthBefore(position), width);
}

const std::vector<int>& ShapedText::logicalStarts() const
{
    if (m_logicalStarts.empty()) {
        // Each cluster's width is shared evenly among its characters.
        m_logicalStarts.resize(m_text.size() + 1);
        for (std::size_t first = 0, end = 1; first < m_text.size(); first = end++) {
            while (!startsCluster(end))
                ++end;
            const std::int64_t width =
                std::accumulate(m_advances.begin() + glyphAt(first), m_advances.begin() + glyphAt(end), std::int64_t{});
            // A cluster of 3 characters, 10 units wide and starting at 50, gives 53, 56 and 60. A
            // negative width counts as 0, so the starts never descend, as the binary search in
            // fitCharacters requires.
            for (std::size_t i = first + 1; i <= end; ++i) {
                const auto share =
                    std::max<std::int64_t>(width, 0) * std::int64_t(i - first) / std::int64_t(end - first);
                m_logicalStarts[i] = saturatedLength(m_logicalStarts[first] + share);
            }
        }
    }
    return m_logicalStarts;
}

// With starts 0, 10, 25 and 40, a width of 20 from character 1 reaches to 30, and the answer is 2.
// If not even one character fits, the answer is the first position itself. It may also lie inside
// a cluster.
std::size_t ShapedText::fitCharacters(std::size_t first, int deviceWidth) const
{
    const std::vector<int>& starts = logicalStarts();
    const auto beyond = std::upper_bound(starts.begin() + first + 1, starts.end(),
                                         saturatedLength(std::int64_t{starts[first]} + deviceWidth));
    return beyond - starts.begin() - 1;
}

} // namespace zentyr
