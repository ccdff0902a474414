// PdfShapedText is a string turned into the glyphs of the font selected on a cairo context, once, so that the same
// glyphs serve to measure the string and to draw it.
//
// Cairo's own text calls turn a string into glyphs at every call, and its Win32 fonts ask GDI for the glyph of each
// character, some five GDI calls a character, so a page of figures spent most of its time there. This keeps the glyph
// and advance of each ASCII character of each scaled font met, found once through cairo itself, and places the
// glyphs of a string from them as cairo places them; any other string is shaped by cairo. Drawn from its glyphs with
// its text and clusters, the string keeps its searchable text in the PDF.
//
// The drawer of a page owns one and shapes each string into it in turn: its buffers are kept from one string to the
// next, and the scaled fonts that it knows are kept alive until it goes.
#pragma once

#include <cairo/cairo.h>

#include <array>
#include <bitset>
#include <string_view>
#include <vector>

namespace zentyr {

class PdfShapedText
{
public:
    PdfShapedText() = default;
    ~PdfShapedText();
    PdfShapedText(const PdfShapedText&) = delete;
    PdfShapedText& operator=(const PdfShapedText&) = delete;

    /// Shapes `text` (UTF-8) in the context's current font; the text must outlive the showing of it. A string that
    /// cairo cannot shape, as one that is not UTF-8, advances by nothing, and showing it puts cairo's error on the
    /// context, as cairo's own text call would.
    void shape(cairo_t* cairo, std::string_view text);

    /// How far the string moves the pen, in the context's user units.
    double advance() const { return m_advance; }

    /// Shows the string in the context's current font with its origin at (x, baseline).
    void show(cairo_t* cairo, double x, double baseline);

private:
    struct Glyph
    {
        unsigned long index = 0;
        double xAdvance = 0, yAdvance = 0;
    };
    /// What one scaled font gives the ASCII characters, filled as they are met.
    struct FontGlyphs
    {
        static constexpr std::size_t characters = 0x80;
        cairo_scaled_font_t* font = nullptr; ///< referenced
        std::array<Glyph, characters> glyphs{};
        std::bitset<characters> known;
    };

    FontGlyphs& glyphsOf(cairo_scaled_font_t* font);
    /// The glyph of an ASCII character, found through cairo the first time; false when cairo fails.
    bool glyphOf(FontGlyphs& font, unsigned char character, Glyph& glyph);
    /// The string, plain ASCII, from the font's table.
    bool shapeByTable(cairo_scaled_font_t* font);
    /// The string, not plain ASCII, shaped by cairo from an origin at (0, 0).
    bool shapeByCairo(cairo_scaled_font_t* font);

    enum class Shaping { none, byTable, byCairo, failed };

    std::vector<FontGlyphs> m_fonts;
    std::string_view m_text;
    Shaping m_shaping = Shaping::none;
    std::vector<Glyph> m_glyphs;                ///< byTable: of each character, in order
    std::vector<cairo_glyph_t> m_shapedByCairo; ///< byCairo: placed from (0, 0)
    std::size_t m_glyphCount = 0;
    double m_advance = 0;
    std::vector<cairo_glyph_t> m_placed; ///< as shown
    std::vector<cairo_text_cluster_t> m_clusters;
    int m_clusterCount = 0;
    cairo_text_cluster_flags_t m_clusterFlags{};
};

} // namespace zentyr
