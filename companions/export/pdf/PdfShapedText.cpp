#include "companions/export/pdf/PdfShapedText.h"

#include <algorithm>
#include <climits>
#include <string>

namespace zentyr {
namespace {

bool isPlainAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

PdfShapedText::~PdfShapedText()
{
    for (const FontGlyphs& font : m_fonts)
        cairo_scaled_font_destroy(font.font);
}

void PdfShapedText::shape(cairo_t* cairo, std::string_view text)
{
    // A string ends at its first NUL, as a C string given to cairo does.
    m_text = text.substr(0, text.find('\0'));
    m_shaping = Shaping::failed;
    m_glyphCount = 0;
    m_advance = 0;
    cairo_scaled_font_t* font = cairo_get_scaled_font(cairo);
    if (m_text.size() > static_cast<std::size_t>(INT_MAX) || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
        return;
    if (isPlainAscii(m_text) ? shapeByTable(font) : shapeByCairo(font))
        return;
    m_shaping = Shaping::failed;
    m_glyphCount = 0;
    m_advance = 0;
}

bool PdfShapedText::shapeByTable(cairo_scaled_font_t* font)
{
    FontGlyphs& glyphs = glyphsOf(font);
    m_glyphs.resize(m_text.size());
    for (std::size_t at = 0; at < m_text.size(); ++at) {
        if (!glyphOf(glyphs, static_cast<unsigned char>(m_text[at]), m_glyphs[at]))
            return false;
        m_advance += m_glyphs[at].xAdvance;
    }
    // Each character is one glyph.
    m_clusters.assign(m_text.size(), cairo_text_cluster_t{1, 1});
    m_clusterCount = static_cast<int>(m_text.size());
    m_clusterFlags = cairo_text_cluster_flags_t{};
    m_glyphCount = m_text.size();
    m_shaping = Shaping::byTable;
    return true;
}

bool PdfShapedText::shapeByCairo(cairo_scaled_font_t* font)
{
    // Each character gives one glyph and one cluster, so arrays as long as the text in bytes always do.
    const std::size_t room = std::max<std::size_t>(m_text.size(), 1);
    m_shapedByCairo.resize(std::max(m_shapedByCairo.size(), room));
    m_clusters.resize(std::max(m_clusters.size(), room));
    cairo_glyph_t* glyphs = m_shapedByCairo.data();
    cairo_text_cluster_t* clusters = m_clusters.data();
    int glyphCount = static_cast<int>(m_shapedByCairo.size()), clusterCount = static_cast<int>(m_clusters.size());
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, m_text.data(), static_cast<int>(m_text.size()), &glyphs,
                                         &glyphCount, &clusters, &clusterCount,
                                         &m_clusterFlags) != CAIRO_STATUS_SUCCESS)
        return false;
    // Cairo gives arrays of its own only when those given are too short; what it gave is kept all the same.
    if (glyphs != m_shapedByCairo.data()) {
        m_shapedByCairo.assign(glyphs, glyphs + glyphCount);
        cairo_glyph_free(glyphs);
    }
    if (clusters != m_clusters.data()) {
        m_clusters.assign(clusters, clusters + clusterCount);
        cairo_text_cluster_free(clusters);
    }
    cairo_text_extents_t extents{};
    cairo_scaled_font_glyph_extents(font, m_shapedByCairo.data(), glyphCount, &extents);
    m_advance = extents.x_advance;
    m_glyphCount = static_cast<std::size_t>(glyphCount);
    m_clusterCount = clusterCount;
    m_shaping = Shaping::byCairo;
    return true;
}

PdfShapedText::FontGlyphs& PdfShapedText::glyphsOf(cairo_scaled_font_t* font)
{
    // The font of the string before is the likeliest, and is kept last.
    for (std::size_t index = m_fonts.size(); index-- > 0;)
        if (m_fonts[index].font == font) {
            if (index + 1 != m_fonts.size())
                std::swap(m_fonts[index], m_fonts.back());
            return m_fonts.back();
        }
    FontGlyphs& glyphs = m_fonts.emplace_back();
    glyphs.font = cairo_scaled_font_reference(font);
    return glyphs;
}

bool PdfShapedText::glyphOf(FontGlyphs& font, unsigned char character, Glyph& glyph)
{
    if (!font.known[character]) {
        const char text[] = {static_cast<char>(character)};
        cairo_glyph_t found[1]{};
        cairo_glyph_t* glyphs = found;
        int count = 1;
        const cairo_status_t status =
            cairo_scaled_font_text_to_glyphs(font.font, 0, 0, text, 1, &glyphs, &count, nullptr, nullptr, nullptr);
        cairo_glyph_t first = count >= 1 ? glyphs[0] : cairo_glyph_t{};
        if (glyphs != found)
            cairo_glyph_free(glyphs);
        if (status != CAIRO_STATUS_SUCCESS || count != 1)
            return false;
        // Placed at the origin, a glyph's extents advance by its own advance.
        first.x = first.y = 0;
        cairo_text_extents_t extents{};
        cairo_scaled_font_glyph_extents(font.font, &first, 1, &extents);
        if (cairo_scaled_font_status(font.font) != CAIRO_STATUS_SUCCESS)
            return false;
        font.glyphs[character] = {first.index, extents.x_advance, extents.y_advance};
        font.known[character] = true;
    }
    glyph = font.glyphs[character];
    return true;
}

void PdfShapedText::show(cairo_t* cairo, double x, double baseline)
{
    if (m_shaping == Shaping::failed) {
        // Cairo's own call fails as it did, and the page's drawing reports its error.
        cairo_move_to(cairo, x, baseline);
        cairo_show_text(cairo, std::string(m_text).c_str());
        return;
    }
    if (m_glyphCount == 0)
        return;
    m_placed.resize(m_glyphCount);
    if (m_shaping == Shaping::byCairo) {
        std::transform(m_shapedByCairo.begin(), m_shapedByCairo.begin() + static_cast<std::ptrdiff_t>(m_glyphCount),
                       m_placed.begin(), [&](cairo_glyph_t glyph) {
                           glyph.x += x;
                           glyph.y += baseline;
                           return glyph;
                       });
    } else {
        // Each glyph stands where the one before it ends, as cairo places a string's glyphs.
        double penX = x, penY = baseline;
        for (std::size_t at = 0; at < m_glyphCount; ++at) {
            m_placed[at] = {m_glyphs[at].index, penX, penY};
            penX += m_glyphs[at].xAdvance;
            penY += m_glyphs[at].yAdvance;
        }
    }
    cairo_show_text_glyphs(cairo, m_text.data(), static_cast<int>(m_text.size()), m_placed.data(),
                           static_cast<int>(m_glyphCount), m_clusters.data(), m_clusterCount, m_clusterFlags);
}

} // namespace zentyr
