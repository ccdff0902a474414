#include "companions/export/pdf/PdfPageDrawer.h"

#include "interfaces/EpfRecords.h"

#include <cairo/cairo-pdf.h>
#include <cairo/cairo-win32.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace zentyr {
namespace {

// A field's own flag: a visible number.
constexpr std::uint8_t numericField = 0x04;

// Font effects of record 13.
constexpr std::uint32_t italicEffect = 2;
constexpr std::uint32_t underlineEffect = 4;
constexpr std::uint32_t strikeOutEffect = 8;

enum class Alignment : std::int16_t { byValueType = 0, left = 1, centred = 2, right = 3, justified = 4 };
// A dash is this many steps long, its gap one.
constexpr double dashSteps = 3;
// The shortest step of a dash or dot pattern, in points.
constexpr double smallestPatternStep = 1;

// The most sheets that one page is cut into.
constexpr std::uint32_t mostSheets = 65535;

constexpr std::uint16_t quarterTurn = 90;
constexpr std::uint16_t threeQuarterTurn = 270;

} // namespace

PdfPageDrawer::PdfPageDrawer(cairo_surface_t* surface) : m_surface(surface), m_fontOptions(cairo_font_options_create())
{
    // Positions come laid out already, and a PDF is drawn at any scale: metrics are not fitted to a device grid.
    cairo_font_options_set_hint_metrics(m_fontOptions, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(m_fontOptions, CAIRO_HINT_STYLE_NONE);
}

PdfPageDrawer::~PdfPageDrawer()
{
    for (cairo_font_face_t* face : m_faces)
        cairo_font_face_destroy(face);
    cairo_font_options_destroy(m_fontOptions);
}

bool PdfPageDrawer::fail(std::wstring text)
{
    m_error = std::move(text);
    return false;
}

bool PdfPageDrawer::drawPage(std::span<const std::byte> records)
{
    EpfPageReader page(records);
    m_page = &page;
    bool good = page.intact() || fail(page.errorText());

    // The pictures' data comes at the end of the page, and the page is drawn as the printed page draws it: first the
    // pictures are kept, then the page draws its sections' backgrounds, its boxes, its lines and its objects, and
    // after them each sub-page does the same within its frame.
    m_cairo = cairo_create(m_surface);
    m_placings.clear();
    const auto pass = [&](Layer layer, std::optional<std::size_t> subPage) {
        m_layer = layer;
        m_inSubPage = subPage.has_value();
        const EpfSubPageChoice choice = layer == Layer::pictures ? EpfSubPageChoice::all()
                                        : subPage                ? EpfSubPageChoice::only(*subPage)
                                                                 : EpfSubPageChoice::none();
        return page.read(*this, choice) || fail(page.errorText());
    };
    constexpr Layer layers[] = {Layer::backgrounds, Layer::boxes, Layer::lines, Layer::objects};
    m_sheets = 1;
    if (good)
        good = pass(Layer::pictures, std::nullopt);
    if (good && !page.isSized())
        good = fail(L"The page file has no page geometry.");
    // A page wider than its paper comes out as the printer prints it: one sheet for each horizontal page, each
    // showing the printable width that follows the one before, within the margins.
    const std::map<EpfPictureKey, int> placings = m_placings;
    for (std::uint32_t sheet = 0; good && sheet < m_sheets; ++sheet) {
        m_placings = placings;
        cairo_save(m_cairo);
        if (m_sheets > 1) {
            cairo_rectangle(m_cairo, toPoints(m_sheetLeft), 0, toPoints(m_sheetWidth), toPoints(m_sheetHeight));
            cairo_clip(m_cairo);
            cairo_translate(m_cairo, -toPoints(static_cast<double>(m_sheetWidth) * sheet), 0);
        }
        for (const Layer layer : layers)
            good = good && pass(layer, std::nullopt);
        for (std::size_t subPage = 0; good && subPage < page.subPageCount(); ++subPage)
            for (const Layer layer : layers)
                good = good && pass(layer, subPage);
        cairo_restore(m_cairo);
        if (good)
            cairo_show_page(m_cairo);
    }
    if (good && cairo_status(m_cairo) != CAIRO_STATUS_SUCCESS)
        good = fail(L"The page could not be drawn: " + wideFromUtf8(cairo_status_to_string(cairo_status(m_cairo))));
    cairo_destroy(m_cairo);
    m_cairo = nullptr;
    m_page = nullptr;
    return good;
}

bool PdfPageDrawer::draws(Layer layer) const
{
    return m_layer == layer && m_page->inSubPage() == m_inSubPage;
}

void PdfPageDrawer::pageSize(const EpfPageGeometry& geometry, const EpfRect& paper)
{
    if (m_layer != Layer::pictures)
        return;
    const std::int32_t printable = geometry.printableWidth;
    m_sheets = 1;
    if (printable > 0 && geometry.contentWidth > printable)
        m_sheets = static_cast<std::uint32_t>((std::int64_t{geometry.contentWidth} + printable - 1) / printable);
    // A damaged page asks for no more sheets than a page could hold horizontal pages.
    m_sheets = std::min(m_sheets, mostSheets);
    m_sheetLeft = geometry.leftMargin;
    m_sheetWidth = printable;
    m_sheetHeight = paper.height;
    const double width =
        m_sheets > 1 ? static_cast<double>(printable) + geometry.leftMargin + geometry.rightMargin : paper.width;
    cairo_pdf_surface_set_size(m_surface, toPoints(width), toPoints(paper.height));
}

void PdfPageDrawer::sectionBackground(const EpfRect& rect, std::uint32_t colour)
{
    if (!draws(Layer::backgrounds))
        return;
    setColour(colour);
    cairo_rectangle(m_cairo, toPoints(rect.x), toPoints(rect.y), toPoints(rect.width), toPoints(rect.height));
    cairo_fill(m_cairo);
}

void PdfPageDrawer::field(const EpfRect& place, const EpfFieldRecord& field)
{
    // Nothing of a field that is not shown prints, not even its border.
    if (!draws(Layer::objects) || !(field.head.flags & static_cast<std::uint8_t>(EpfObjectFlag::visible)))
        return;
    drawObjectBorder(place, field.head);
    drawLines(place, field.lines, field.font, layout().format(field.head.format),
              (field.fieldFlags & numericField) != 0);
}

void PdfPageDrawer::text(const EpfRect& place, const EpfPlacedText& text, const std::vector<EpfTextLine>& lines)
{
    if (!draws(Layer::objects))
        return;
    drawObjectBorder(place, text.head);

    cairo_save(m_cairo);
    // A turned text is laid out along the box's height: its lines run up (a quarter turn) or down (three quarters)
    // from the corner where they start, and it is not clipped, as a clip around it cut its glyphs away.
    const std::uint16_t rotation = layout().format(text.head.format).rotation;
    const Insets given = layout().definitionInsets(text.head.definition);
    double boxWidth = place.width, boxHeight = place.height;
    Insets insets = given;
    cairo_translate(m_cairo, toPoints(place.x), toPoints(place.y));
    if (rotation == quarterTurn) {
        cairo_translate(m_cairo, 0, toPoints(boxHeight));
        cairo_rotate(m_cairo, -std::numbers::pi / 2);
        insets = {given.bottom, given.left, given.top, given.right};
        std::swap(boxWidth, boxHeight);
    } else if (rotation == threeQuarterTurn) {
        cairo_translate(m_cairo, toPoints(boxWidth), 0);
        cairo_rotate(m_cairo, std::numbers::pi / 2);
        insets = {given.top, given.right, given.bottom, given.left};
        std::swap(boxWidth, boxHeight);
    } else {
        cairo_rectangle(m_cairo, 0, 0, toPoints(boxWidth), toPoints(boxHeight));
        cairo_clip(m_cairo);
    }
    // The lines were laid out within the insets.
    const double left = insets.left, top = insets.top;
    const double width = boxWidth - insets.left - insets.right;
    // Line numbers count from 1; a text cut at a page end shows only its lines on this page.
    for (std::size_t number = text.first; number >= 1 && number <= text.last && number <= lines.size(); ++number) {
        const TextLine& line = lines[number - 1];
        // The room is measured with the advances this surface draws, which need not be the printer's: a line that
        // is aligned right then ends at the edge, as a field's value does.
        const double spare = width - line.rightIndent - inkEnd(line);
        const auto alignment = static_cast<Alignment>(line.alignment);
        const double shift = alignment == Alignment::right ? spare : alignment == Alignment::centred ? spare / 2 : 0;
        const double extra = extraPerSpace(line, spare);
        const std::vector<double> places = piecePlaces(line, extra);
        for (std::size_t index = 0; index < line.pieces.size(); ++index) {
            const TextPiece& piece = line.pieces[index];
            if (piece.text.empty())
                continue;
            const Font& font = layout().font(piece.font);
            selectFont(piece.font);
            setColour(font.colour);
            const double x = toPoints(left + shift + places[index]);
            const double baseline = toPoints(top + line.baseline - text.startY);
            const double widened = isSpread(line, index) ? toPoints(extra) : 0;
            showPiece(piece.text, x, baseline, widened, piece.characterSpacing);
            if (hasEffects(font))
                drawEffects(font, x, baseline,
                            advanceOf(piece.font, piece.text, piece.characterSpacing) +
                                widened * static_cast<double>(std::ranges::count(piece.text, ' ')));
        }
    }
    cairo_restore(m_cairo);
}

bool PdfPageDrawer::hasEffects(const Font& font)
{
    return (font.effects & (underlineEffect | strikeOutEffect)) != 0;
}

void PdfPageDrawer::drawEffects(const Font& font, double x, double baseline, double width)
{
    if (!hasEffects(font))
        return;
    // The extents of the font upright, which a turned text's are too; cairo gives a turned font's as all 0.
    cairo_font_extents_t extents;
    cairo_save(m_cairo);
    cairo_identity_matrix(m_cairo);
    cairo_font_extents(m_cairo, &extents);
    cairo_restore(m_cairo);
    cairo_set_line_width(m_cairo, std::max(extents.height / 16, 0.5));
    for (const auto& [effect, offset] :
         {std::pair{underlineEffect, extents.descent / 2}, std::pair{strikeOutEffect, -extents.ascent / 3}})
        if (font.effects & effect) {
            cairo_move_to(m_cairo, x, baseline + offset);
            cairo_line_to(m_cairo, x + width, baseline + offset);
            cairo_stroke(m_cairo);
        }
}

double PdfPageDrawer::advanceOf(std::uint16_t font, std::string_view text, std::int32_t characterSpacing)
{
    if (characterSpacing > 0)
        return static_cast<double>(epfClustersOf(text).size()) * toPoints(characterSpacing);
    selectFont(font);
    m_shaped.shape(m_cairo, text);
    return m_shaped.advance();
}

double PdfPageDrawer::inkEnd(const TextLine& line)
{
    const std::vector<double> places = piecePlaces(line);
    for (std::size_t index = line.pieces.size(); index-- > 0;) {
        const TextPiece& piece = line.pieces[index];
        const std::size_t end = piece.text.find_last_not_of(" \t");
        if (end == std::string::npos)
            continue;
        return places[index] +
               advanceOf(piece.font, std::string_view(piece.text).substr(0, end + 1), piece.characterSpacing) *
                   twipsPerPoint;
    }
    return 0;
}

void PdfPageDrawer::selectFont(std::uint16_t index)
{
    // A table that grew while the page was read numbers its default anew.
    if (m_faces.size() != layout().fontCount() + 1) {
        for (cairo_font_face_t*& face : m_faces)
            cairo_font_face_destroy(std::exchange(face, nullptr));
        m_faces.assign(layout().fontCount() + 1, nullptr);
    }
    const Font& font = layout().font(index);
    cairo_font_face_t*& face = m_faces[std::min<std::size_t>(index, layout().fontCount())];
    if (!face) {
        LOGFONTW logFont{};
        logFont.lfWeight = static_cast<LONG>(font.weight);
        logFont.lfItalic = (font.effects & italicEffect) ? TRUE : FALSE;
        logFont.lfCharSet = DEFAULT_CHARSET;
        logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
        logFont.lfQuality = ANTIALIASED_QUALITY;
        font.face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
        face = cairo_win32_font_face_create_for_logfontw(&logFont);
    }
    // Each of these keeps the context's scaled font when it changes nothing, as setting the size would not.
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, toPoints(font.sizeTwips), toPoints(font.sizeTwips));
    cairo_set_font_face(m_cairo, face);
    cairo_set_font_matrix(m_cairo, &size);
    cairo_set_font_options(m_cairo, m_fontOptions);
}

void PdfPageDrawer::piece(const EpfPiece& piece)
{
    // A line is drawn as the border of the rectangle between its ends: its own border lies beside that rectangle's
    // edges as the line's placement puts it.
    if (draws(piece.isBox ? Layer::boxes : Layer::lines))
        drawBorder({piece.x1, piece.y1, piece.x2 - piece.x1, piece.y2 - piece.y1}, piece.border);
}

void PdfPageDrawer::gridFill(const EpfRect& rect, std::uint32_t colour)
{
    if (!draws(Layer::objects))
        return;
    setColour(colour);
    fillRect(rect);
}

void PdfPageDrawer::gridLine(const EpfGridLine& line)
{
    if (!draws(Layer::objects))
        return;
    const EpfBorderGeometry::Band band = epfGridLineBand(line);
    setColour(line.style.colour);
    if (band.style == EpfLineStyle::single)
        fillRect(band.rect);
    else
        strokeBand(band);
}

void PdfPageDrawer::strokeBand(const EpfBorderGeometry::Band& band)
{
    const bool across = band.edge == EpfEdge::top || band.edge == EpfEdge::bottom;
    const Rect& strip = band.rect;
    const double width = toPoints(across ? strip.height : strip.width);
    cairo_set_line_width(m_cairo, width);
    cairo_set_line_cap(m_cairo, CAIRO_LINE_CAP_BUTT);
    // Dashes three times as long as their gaps, dots as long as theirs, both in steps of the line's width; a hairline
    // still shows its pattern.
    const double unit = std::max(width, smallestPatternStep);
    const double pattern[] = {band.style == EpfLineStyle::dashed ? dashSteps * unit : unit, unit};
    cairo_set_dash(m_cairo, pattern, 2, 0);
    if (across) {
        const double y = toPoints(strip.y + strip.height / 2);
        cairo_move_to(m_cairo, toPoints(strip.x), y);
        cairo_line_to(m_cairo, toPoints(strip.x + strip.width), y);
    } else {
        const double x = toPoints(strip.x + strip.width / 2);
        cairo_move_to(m_cairo, x, toPoints(strip.y));
        cairo_line_to(m_cairo, x, toPoints(strip.y + strip.height));
    }
    cairo_stroke(m_cairo);
    cairo_set_dash(m_cairo, nullptr, 0, 0);
}

void PdfPageDrawer::drawOutline(const EpfBorderGeometry::Outline& outline, const Border& border, bool filled)
{
    // Each corner is a quarter of the corner's ellipse, which a side too short for it makes smaller.
    const Rect& place = outline.rect;
    const double width = toPoints(place.width), height = toPoints(place.height);
    const double rx = std::min(toPoints(outline.cornerWidth) / 2, std::abs(width) / 2);
    const double ry = std::min(toPoints(outline.cornerHeight) / 2, std::abs(height) / 2);
    const double left = toPoints(place.x), top = toPoints(place.y);
    const auto corner = [&](double cx, double cy, double from) {
        cairo_save(m_cairo);
        cairo_translate(m_cairo, cx, cy);
        cairo_scale(m_cairo, std::max(rx, 1e-3), std::max(ry, 1e-3));
        cairo_arc(m_cairo, 0, 0, 1, from, from + std::numbers::pi / 2);
        cairo_restore(m_cairo);
    };
    cairo_new_path(m_cairo);
    corner(left + width - rx, top + ry, -std::numbers::pi / 2);
    corner(left + width - rx, top + height - ry, 0);
    corner(left + rx, top + height - ry, std::numbers::pi / 2);
    corner(left + rx, top + ry, std::numbers::pi);
    cairo_close_path(m_cairo);
    if (filled) {
        setBackground(border);
        cairo_fill_preserve(m_cairo);
    }
    if (outline.style != EpfLineStyle::none) {
        setColour(border.colour);
        const double pen = toPoints(outline.pen);
        cairo_set_line_width(m_cairo, pen);
        const double unit = std::max(pen, smallestPatternStep);
        const double pattern[] = {outline.style == EpfLineStyle::dashed ? dashSteps * unit : unit, unit};
        cairo_set_dash(m_cairo, pattern, outline.style == EpfLineStyle::single ? 0 : 2, 0);
        cairo_stroke_preserve(m_cairo);
        cairo_set_dash(m_cairo, nullptr, 0, 0);
    }
    cairo_new_path(m_cairo);
}

void PdfPageDrawer::setBackground(const Border& border)
{
    const EpfFill fill = epfFillOf(border);
    if (fill == EpfFill::solid) {
        setColour(border.background);
        return;
    }
    // A hatch is a tile of pixels repeated from the page's corner, each pixel drawn whole, as a viewer's page shows it.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, epfHatchTilePixels, epfHatchTilePixels);
    cairo_surface_flush(tile);
    unsigned char* pixels = cairo_image_surface_get_data(tile);
    const int stride = cairo_image_surface_get_stride(tile);
    const std::uint32_t ink =
        (border.background & 0xFF) << 16 | (border.background & 0xFF00) | (border.background >> 16 & 0xFF);
    for (int y = 0; pixels && y < epfHatchTilePixels; ++y)
        for (int x = 0; x < epfHatchTilePixels; ++x)
            reinterpret_cast<std::uint32_t*>(pixels + y * stride)[x] = epfHatchInks(fill, x, y) ? ink : 0xFFFFFF;
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t pixelsPerPoint;
    cairo_matrix_init_scale(&pixelsPerPoint, twipsPerPoint / epfHatchPixelTwips, twipsPerPoint / epfHatchPixelTwips);
    cairo_pattern_set_matrix(pattern, &pixelsPerPoint);
    cairo_set_source(m_cairo, pattern);
    cairo_pattern_destroy(pattern);
}

void PdfPageDrawer::fillRect(const Rect& rect)
{
    cairo_rectangle(m_cairo, toPoints(rect.x), toPoints(rect.y), toPoints(rect.width), toPoints(rect.height));
    cairo_fill(m_cairo);
}

void PdfPageDrawer::drawObjectBorder(const Rect& rect, const ObjectHead& head)
{
    if (const Border* border = layout().border(head.border))
        drawBorder(rect, epfBorderOfObject(*border, head, layout().format(head.format)));
}

void PdfPageDrawer::drawBorder(const Rect& rect, const Border& border)
{
    // The lines, the background and the shadow lie where the printed page has them.
    const EpfBorderGeometry geometry = epfBorderGeometry(rect, border);
    const bool filled = epfFillOf(border) != EpfFill::none;
    if (geometry.outline) {
        drawOutline(*geometry.outline, border, filled);
    } else if (filled) {
        setBackground(border);
        fillRect(geometry.frame);
    }
    setColour(border.colour);
    for (const EpfBorderGeometry::Band& band : geometry.bands) {
        if (band.style == EpfLineStyle::single)
            fillRect(band.rect);
        else
            strokeBand(band);
    }
    for (const Rect& bar : geometry.shadow)
        fillRect(bar);
}

void PdfPageDrawer::drawLines(const Rect& rect, const std::vector<std::string>& lines, std::uint16_t fontIndex,
                              const ObjectFormat& format, bool numeric)
{
    if (lines.empty())
        return;
    // The font is chosen outside the object's own state, so that the next object in it keeps its scaled font.
    const Font& font = layout().font(fontIndex);
    selectFont(fontIndex);
    setColour(font.colour);
    // The font's extents are taken upright: cairo's Win32 font gives a turned font's as all 0, which put every line of
    // a turned field on the edge of its box, outside it.
    cairo_font_extents_t extents;
    cairo_font_extents(m_cairo, &extents);
    cairo_save(m_cairo);
    // Rotated text turns about the object's box, and takes its width from the box's height. Upright text is drawn
    // where it stands, since a move of the origin makes cairo find the font's scaled font again.
    double boxWidth = toPoints(rect.width), boxHeight = toPoints(rect.height);
    double left = toPoints(rect.x), top = toPoints(rect.y);
    if (format.rotation == quarterTurn || format.rotation == threeQuarterTurn) {
        // Rotated text is not clipped: a clip around it cut its glyphs away.
        cairo_translate(m_cairo, left, top);
        if (format.rotation == quarterTurn) {
            cairo_translate(m_cairo, 0, boxHeight);
            cairo_rotate(m_cairo, -std::numbers::pi / 2);
        } else {
            cairo_translate(m_cairo, boxWidth, 0);
            cairo_rotate(m_cairo, std::numbers::pi / 2);
        }
        std::swap(boxWidth, boxHeight);
        left = top = 0;
    } else {
        // Upright text stays within its box.
        cairo_rectangle(m_cairo, left, top, boxWidth, boxHeight);
        cairo_clip(m_cairo);
    }

    auto alignment = static_cast<Alignment>(format.alignment);
    if (alignment == Alignment::byValueType)
        alignment = numeric ? Alignment::right : Alignment::left;
    double baseline = top + extents.ascent;
    // A line is turned into glyphs once, to be measured and drawn.
    for (const std::string& line : lines) {
        m_shaped.shape(m_cairo, line);
        double x = left;
        if (alignment == Alignment::right)
            x += boxWidth - m_shaped.advance();
        else if (alignment == Alignment::centred)
            x += (boxWidth - m_shaped.advance()) / 2;
        m_shaped.show(m_cairo, x, baseline);
        drawEffects(font, x, baseline, m_shaped.advance());
        baseline += extents.height;
    }
    cairo_restore(m_cairo);
}

void PdfPageDrawer::setColour(std::uint32_t colour)
{
    const auto channel = [&](int shift) { return ((colour >> shift) & 0xFF) / 255.0; };
    cairo_set_source_rgb(m_cairo, channel(0), channel(8), channel(16));
}

} // namespace zentyr
