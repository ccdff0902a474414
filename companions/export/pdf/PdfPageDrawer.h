// PdfPageDrawer draws one encapsulated page file on a cairo PDF surface: the page's size from its geometry, section
// backgrounds, fields' text in their fonts and colours, borders, lines and boxes, rotated text. Lengths in a page file
// are twips; cairo's PDF unit is the point, 20 twips.
//
// A page file is untrusted input: an index that points past its table draws with the table's defaults, and damage
// stops the page with an error text. Records that the drawer does not know are passed over, so that a later writer
// can add records without breaking older modules.
#pragma once

#include "companions/export/pagefile/EpfReader.h"

#include <cairo/cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class PdfPageDrawer
{
public:
    /// The surface must be a PDF surface; the page is drawn and shown on it.
    explicit PdfPageDrawer(cairo_surface_t* surface) : m_surface(surface) {}

    /// False with the error in errorText() when the page is damaged or cairo fails.
    bool drawPage(std::span<const std::byte> records);
    const std::wstring& errorText() const { return m_error; }

    struct Font
    {
        std::wstring face = L"Arial";
        std::int32_t sizeTwips = 200;
        std::uint32_t effects = 0;
        std::uint32_t weight = 400;
        std::uint32_t colour = 0; ///< 0x00BBGGRR
    };

    struct Border
    {
        std::int16_t lineStyles[4] = {}; ///< left, right, top, bottom
        std::uint32_t colour = 0;
        std::uint32_t background = noColour;
        std::int32_t lineWidth = 20;
    };

    static constexpr std::uint32_t noColour = 0xFFFFFFFF;

private:
    struct Rect
    {
        double x = 0, y = 0, width = 0, height = 0;
    };
    /// A point on the surface, in points.
    struct Point
    {
        double x = 0, y = 0;
    };
    struct ObjectHead
    {
        std::uint8_t flags = 0;
        std::uint16_t format = 0, border = 0, definition = 0;
        std::optional<Rect> place; ///< only when it differs from the definition's
    };
    struct ObjectFormat
    {
        std::int16_t alignment = 0;
        std::uint16_t rotation = 0;
    };
    /// A run of a text line, from where its segment starts: its characters in one font.
    struct TextPiece
    {
        double x = 0;
        std::string text;
        std::uint16_t font = 0;
        bool followsPrevious = false; ///< a run in another font that goes on where the piece before it ends
    };
    /// One line of a text object's definition; its baseline is measured from the top of the text. Its pieces stand
    /// where a left-aligned line puts them: the paragraph's alignment moves them by the room the line leaves.
    struct TextLine
    {
        double baseline = 0;
        std::int16_t alignment = 0;
        double rightIndent = 0;
        std::vector<TextPiece> pieces;
    };
    /// The space between an object's edges and its text, in twips.
    struct Insets
    {
        double left = 0, top = 0, right = 0, bottom = 0;
    };

    bool fail(std::wstring text);
    bool read(const EpfRecord& record);
    ObjectHead readHead(EpfFieldReader& fields) const;
    Rect placeOf(const ObjectHead& head) const;
    void drawField(EpfFieldReader& fields);
    void drawPiece(EpfFieldReader& fields, bool box);
    /// A text object on the page: the lines `first` to `last` (from 1) of its text, from `startY` down.
    struct PlacedText
    {
        ObjectHead head;
        std::uint16_t first = 0;
        std::uint16_t last = 0;
        double startY = 0;
    };

    /// The records that lay out lines of text, after a text's definition record or a text object with fields.
    void readTextLayout(std::uint16_t tag, EpfFieldReader& fields, std::vector<TextLine>& lines);
    PlacedText readPlacedText(EpfFieldReader& fields) const;
    void drawText(EpfFieldReader& fields);
    void drawTextLines(const PlacedText& text, const std::vector<TextLine>& lines);
    /// The underline and strike-out of `font` under a text drawn from (x, baseline), in points.
    void drawEffects(const Font& font, double x, double baseline, const std::string& text);
    /// Where the ink of a line ends as this surface draws it, from the left of its text, in twips.
    double inkEnd(const TextLine& line);
    /// Where each piece of a line starts, from the left of its text, in twips: a run that follows another stands
    /// where that one's characters end as this surface draws them.
    std::vector<double> piecePlaces(const TextLine& line);
    /// Selects the font on the surface; the face is the caller's to destroy.
    cairo_font_face_t* selectFont(const Font& font);
    void drawBorder(const Rect& rect, const Border& border);
    /// Strokes a line from one point to another in a border's line style (record 15's codes), width and colour.
    void strokeLine(Point from, Point to, std::int16_t style, const Border& border);
    void drawLines(const Rect& rect, const std::vector<std::string>& lines, const Font& font,
                   const ObjectFormat& format, bool numeric);
    void setColour(std::uint32_t colour);

    // In-place subreports (PdfSubreportDrawing.cpp): an object's record gives the frame of its sub-page, and the
    // sub-page, written after the page's body, draws its sections inside that frame.
    void placeInPlaceSubreport(EpfFieldReader& fields);
    void beginSubPage(EpfFieldReader& fields);
    void endSubPage();
    /// What the drawing of the page itself uses, kept while a sub-page is drawn.
    struct PageOrigin
    {
        double left = 0, top = 0;
        Rect section;
    };
    /// The frame of each sub-page, by its index; none for a subreport that shows nothing.
    std::vector<std::optional<Rect>> m_subPageFrames;
    std::optional<PageOrigin> m_pageOrigin;
    double toPoints(double twips) const { return twips / twipsPerPoint; }

    static constexpr double twipsPerPoint = 20.0;

    /// The lines of each definition object, by its index; empty for objects that are no text.
    std::vector<std::vector<TextLine>> m_definitionLines;
    /// The definition whose lines are being read, if any.
    std::optional<std::size_t> m_textDefinition;
    /// The record tag of each definition object, by its index.
    std::vector<std::uint16_t> m_definitionTags;
    /// A text object with fields whose own lines are being read, up to the end of its text.
    std::optional<PlacedText> m_objectText;
    std::vector<TextLine> m_objectLines;
    /// A field object with lines of its own: they follow its record and are passed over.
    bool m_skippingObjectText = false;

    cairo_surface_t* m_surface;
    cairo_t* m_cairo = nullptr;
    std::wstring m_error;

    std::vector<Font> m_fonts;
    std::vector<Border> m_borders;
    std::vector<ObjectFormat> m_formats;
    std::vector<Rect> m_definitions;
    /// The insets of each definition object, by its index; none for objects that are no text.
    std::vector<Insets> m_definitionInsets;
    /// Of the paragraph whose lines are being read.
    std::int16_t m_paragraphAlignment = 0;
    double m_paragraphRightIndent = 0;
    Rect m_section;
    double m_left = 0, m_top = 0; ///< the printable area's corner on the paper, in twips
    bool m_sized = false;
};

} // namespace zentyr
