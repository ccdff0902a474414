// PdfPageDrawer draws one encapsulated page file on a cairo PDF surface: the page's size from its geometry, section
// backgrounds, fields' text in their fonts and colours, borders, lines and boxes, rotated text. The page reader
// (companions/export/pagefile/EpfPageReader.h) decodes the records and hands the drawer what they show. Lengths in a
// page file are twips; cairo's PDF unit is the point, 20 twips.
//
// A page file is untrusted input: an index that points past its table draws with the table's defaults, and damage
// stops the page with an error text. Records that the drawer does not know are passed over, so that a later writer
// can add records without breaking older modules.
#pragma once

#include "companions/export/pagefile/EpfBorderGeometry.h"
#include "companions/export/pagefile/EpfPageDrawer.h"
#include "companions/export/pagefile/EpfPageLayout.h"
#include "companions/export/pagefile/EpfPageReader.h"
#include "companions/export/pdf/PdfPictures.h"
#include "companions/export/pdf/PdfShapedText.h"

#include <cairo/cairo.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class PdfPageDrawer final : public EpfPageDrawer
{
public:
    /// The surface must be a PDF surface; the page is drawn and shown on it.
    explicit PdfPageDrawer(cairo_surface_t* surface);
    ~PdfPageDrawer();
    PdfPageDrawer(const PdfPageDrawer&) = delete;
    PdfPageDrawer& operator=(const PdfPageDrawer&) = delete;

    /// False with the error in errorText() when the page is damaged or cairo fails.
    bool drawPage(std::span<const std::byte> records);
    const std::wstring& errorText() const { return m_error; }

    using Font = EpfFont;
    using Border = EpfBorder;

private:
    using Rect = EpfRect;
    using ObjectHead = EpfObjectHead;
    using ObjectFormat = EpfObjectFormat;
    using TextPiece = EpfTextPiece;
    using TextLine = EpfTextLine;
    using Insets = EpfInsets;
    using PlacedText = EpfPlacedText;

    /// What a reading of the page draws. The page is read once for each layer in the order in which the printed page
    /// draws them, after a reading that keeps its pictures, and then once for each layer of each sub-page.
    enum class Layer { pictures, backgrounds, boxes, lines, objects };
    /// Whether the record being read is drawn in this reading.
    bool draws(Layer layer) const;
    Layer m_layer = Layer::pictures;
    bool m_inSubPage = false;
    /// The sheets of a page wider than its printable width: one a horizontal page, each as wide as the paper.
    std::uint32_t m_sheets = 1;
    double m_sheetLeft = 0;
    double m_sheetWidth = 0;
    double m_sheetHeight = 0;
    /// How many times the page places each picture; a picture is drawn in its last place.
    std::map<EpfPictureKey, int> m_placings;

    // What the page reader hands over.
    void pageSize(const EpfPageGeometry& geometry, const EpfRect& paper) override;
    void sectionBackground(const EpfRect& rect, std::uint32_t colour) override;
    void field(const EpfRect& place, const EpfFieldRecord& field) override;
    void text(const EpfRect& place, const EpfPlacedText& text, const std::vector<EpfTextLine>& lines) override;
    void piece(const EpfPiece& piece) override;
    /// A grid's backgrounds and lines are drawn among the objects, in the order of their records, as the printed
    /// page draws a grid: its backgrounds, its cells' objects, then its lines.
    void gridFill(const EpfRect& rect, std::uint32_t colour) override;
    void gridLine(const EpfGridLine& line) override;
    /// A picture object's border and its picture (PdfPictures.cpp); false when cairo fails.
    bool picture(const EpfRect& place, const EpfObjectHead& head, std::optional<EpfPictureKey> picture) override;
    void pictureData(EpfPictureKey picture, EpfPictureForm form, std::vector<std::byte> bytes) override;
    // In-place subreports (PdfSubreportDrawing.cpp): what a sub-page draws is clipped to its frame.
    bool inPlaceSubreport(const EpfRect& frame, const EpfObjectHead& head) override;
    bool beginSubPage(const std::optional<EpfRect>& frame) override;
    void endSubPage() override;

    bool fail(std::wstring text);
    /// The tables of the page being read.
    const EpfPageLayout& layout() const { return m_page->layout(); }
    /// The underline and strike-out of `font`, selected, under a text drawn from (x, baseline) `width` points wide.
    void drawEffects(const Font& font, double x, double baseline, double width);
    static bool hasEffects(const Font& font);
    /// The advance of a text in the font of the page's table at `font`, which it selects, in points. With a character
    /// spacing each character takes a cell of that many twips.
    double advanceOf(std::uint16_t font, std::string_view text, std::int32_t characterSpacing = 0);
    /// Where the ink of a line ends as this surface draws it, from the left of its text, in twips.
    double inkEnd(const TextLine& line);
    /// Where each piece of a line starts, from the left of its text, in twips: a run that follows another stands
    /// where that one's characters end as this surface draws them.
    std::vector<double> piecePlaces(const TextLine& line, double extraPerSpace = 0);
    /// The room that a justified line spreads over each space between its words, in twips; 0 for any other line.
    double extraPerSpace(const TextLine& line, double spare) const;
    /// Whether a piece is of the last segment of its line, which justification spreads.
    static bool isSpread(const TextLine& line, std::size_t piece);
    /// Shows a piece from `x` in the selected font, `extra` points wider at each space. With a character spacing
    /// each character stands centred in a cell of that many twips, as the printed page places it.
    void showPiece(const std::string& text, double x, double baseline, double extra, std::int32_t characterSpacing);
    /// Selects the font of the page's table at `index`. Its face is made once a page, so that selecting it again
    /// keeps the scaled font that cairo found for it.
    void selectFont(std::uint16_t index);
    /// The border of an object at `rect`, in twips on the page, placed as the printed page places it.
    void drawBorder(const Rect& rect, const Border& border);
    /// The border that an object's record names, open where a page break cuts the object.
    void drawObjectBorder(const Rect& rect, const ObjectHead& head);
    /// A dashed or dotted line along its strip, as wide as the strip is deep.
    void strokeBand(const EpfBorderGeometry::Band& band);
    /// Makes a border's background the source: its colour, or its hatch.
    void setBackground(const Border& border);
    void fillRect(const Rect& rect);
    /// A rounded box's outline, and its background inside it when `filled`.
    void drawOutline(const EpfBorderGeometry::Outline& outline, const Border& border, bool filled);
    void drawLines(const Rect& rect, const std::vector<std::string>& lines, std::uint16_t font,
                   const ObjectFormat& format, bool numeric);
    void setColour(std::uint32_t colour);

    double toPoints(double twips) const { return twips / twipsPerPoint; }

    static constexpr double twipsPerPoint = 20.0;

    /// The reader of the page being drawn.
    const EpfPageReader* m_page = nullptr;

    PdfPictures m_pictures;

    cairo_surface_t* m_surface;
    cairo_t* m_cairo = nullptr;
    /// The face of each font of the page's table, made when first selected; the last slot is the table's default.
    std::vector<cairo_font_face_t*> m_faces;
    cairo_font_options_t* m_fontOptions;
    PdfShapedText m_shaped;
    std::wstring m_error;
};

} // namespace zentyr
