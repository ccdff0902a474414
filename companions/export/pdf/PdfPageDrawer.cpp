#include "companions/export/pdf/PdfPageDrawer.h"

#include "interfaces/EpfRecords.h"

#include <cairo/cairo-pdf.h>
#include <cairo/cairo-win32.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zentyr {
namespace {

// Bits of an object's common part.
constexpr std::uint8_t placeDiffers = 0x04;
constexpr std::uint8_t visible = 0x08;

// A field's own flags: a visible number, which also carries the pieces of its formatted value before its lines.
constexpr std::uint8_t numericField = 0x04;

constexpr int textPieceCount = 10;

// Font effects of record 13.
constexpr std::uint32_t italicEffect = 2;
constexpr std::uint32_t underlineEffect = 4;
constexpr std::uint32_t strikeOutEffect = 8;

enum class Alignment : std::int16_t { byValueType = 0, left = 1, centred = 2, right = 3, justified = 4 };
enum class Edge { left, right, top, bottom };
enum class LineStyle : std::int16_t { none = 0, single = 1, doubled = 2, dashed = 3, dotted = 4 };

// Record 15's line width when it has none, in twips.
constexpr std::int32_t defaultLineWidth = 20;
// A dash is this many steps long, its gap one.
constexpr double dashSteps = 3;
// The shortest step of a dash or dot pattern, in points.
constexpr double smallestPatternStep = 1;

constexpr std::uint16_t quarterTurn = 90;
constexpr std::uint16_t threeQuarterTurn = 270;

// Tags of the definition objects, whose records begin with their place in their section.
constexpr std::uint16_t definitionTags[] = {26, 27, 28, 38, 39, 40, 41, 42, 43, 44, 45, 78, 84};

// A text object's definition is followed by the records of its lines, up to its end; a line's runs follow the
// segment that places them.
constexpr std::uint16_t textSegmentTag = 95;

template <class Item>
const Item& entryOr(const std::vector<Item>& table, std::uint16_t index, const Item& fallback)
{
    return index < table.size() ? table[index] : fallback;
}

} // namespace

bool PdfPageDrawer::fail(std::wstring text)
{
    m_error = std::move(text);
    return false;
}

bool PdfPageDrawer::drawPage(std::span<const std::byte> records)
{
    m_cairo = cairo_create(m_surface);
    EpfRecordReader reader(records);
    EpfRecord record;
    bool good = true;
    bool ended = false;
    while (good && !ended && reader.next(record)) {
        ended = record.tag == static_cast<std::uint16_t>(EpfTag::endOfPage);
        good = read(record);
    }
    endSubPage();
    if (good && reader.failed())
        good = fail(L"The page file is damaged at byte " + std::to_wstring(reader.position()) + L".");
    if (good && !m_sized)
        good = fail(L"The page file has no page geometry.");
    if (good)
        cairo_show_page(m_cairo);
    if (good && cairo_status(m_cairo) != CAIRO_STATUS_SUCCESS)
        good = fail(L"The page could not be drawn: " + wideFromUtf8(cairo_status_to_string(cairo_status(m_cairo))));
    cairo_destroy(m_cairo);
    m_cairo = nullptr;
    return good;
}

bool PdfPageDrawer::read(const EpfRecord& record)
{
    EpfFieldReader fields(record);
    switch (static_cast<EpfTag>(record.tag)) {
    case EpfTag::fontColour: {
        Font font;
        fields.dword(); // what the character format holds
        font.face = fields.string();
        fields.string();
        fields.byte();
        fields.byte();
        fields.dword();
        font.sizeTwips = fields.compactLong();
        fields.compactLong();
        font.effects = fields.dword();
        font.weight = fields.dword();
        font.colour = fields.dword();
        if (font.face.empty())
            font.face = L"Arial";
        if (font.sizeTwips <= 0)
            font.sizeTwips = Font{}.sizeTwips;
        m_fonts.push_back(font);
        break;
    }
    case EpfTag::objectFormat: {
        fields.byte();
        ObjectFormat format;
        format.alignment = fields.compactShort();
        format.rotation = fields.compactWord();
        m_formats.push_back(format);
        break;
    }
    case EpfTag::border: {
        Border border;
        for (std::int16_t& style : border.lineStyles)
            style = fields.compactShort();
        fields.byte();
        border.colour = fields.dword();
        border.background = fields.dword();
        border.lineWidth = fields.compactLong();
        m_borders.push_back(border);
        break;
    }
    case EpfTag::pageGeometry: {
        const std::int32_t contentWidth = fields.compactLong();
        const std::int32_t printableHeight = fields.compactLong();
        const std::int32_t left = fields.compactLong(), top = fields.compactLong();
        const std::int32_t right = fields.compactLong(), bottom = fields.compactLong();
        if (fields.failed())
            return fail(L"The page geometry is damaged.");
        m_left = left;
        m_top = top;
        const double width = toPoints(static_cast<double>(contentWidth) + left + right);
        const double height = toPoints(static_cast<double>(printableHeight) + top + bottom);
        if (!(width > 0 && height > 0))
            return fail(L"The page has no size.");
        cairo_pdf_surface_set_size(m_surface, width, height);
        m_sized = true;
        break;
    }
    case EpfTag::section: {
        m_section.x = fields.compactLong();
        m_section.y = fields.compactLong();
        m_section.width = fields.compactLong();
        m_section.height = fields.compactLong();
        const std::uint32_t background = fields.dword();
        if (!fields.failed() && background != noColour && m_sized) {
            setColour(background);
            cairo_rectangle(m_cairo, toPoints(m_left + m_section.x), toPoints(m_top + m_section.y),
                            toPoints(m_section.width), toPoints(m_section.height));
            cairo_fill(m_cairo);
        }
        break;
    }
    case EpfTag::field: drawField(fields); break;
    case EpfTag::text: drawText(fields); break;
    case EpfTag::fieldWithText: {
        // The record of a text object or of a string field whose lines follow it with their runs, each in its own
        // font and colour.
        const std::uint16_t definition = [&] {
            EpfFieldReader peek = fields;
            return readHead(peek).definition;
        }();
        const std::uint16_t kind = entryOr(m_definitionTags, definition, std::uint16_t{0});
        if (kind == static_cast<std::uint16_t>(EpfTag::textDefinitionObject) ||
            kind == static_cast<std::uint16_t>(EpfTag::formattedTextDefinitionObject) ||
            kind == static_cast<std::uint16_t>(EpfTag::fieldDefinitionObject)) {
            m_objectText = readPlacedText(fields);
            m_objectLines.clear();
        } else {
            drawField(fields);
            m_skippingObjectText = true;
        }
        break;
    }
    case EpfTag::endOfObjectText:
        if (m_objectText)
            drawTextLines(*m_objectText, m_objectLines);
        m_objectText.reset();
        m_objectLines.clear();
        m_skippingObjectText = false;
        break;
    case EpfTag::inPlaceSubreport: placeInPlaceSubreport(fields); break;
    case EpfTag::startOfNestedPage: beginSubPage(fields); break;
    case EpfTag::endOfNestedPage: endSubPage(); break;
    case EpfTag::pageLines:
    case EpfTag::pageBoxes: drawPiece(fields, record.tag == static_cast<std::uint16_t>(EpfTag::pageBoxes)); break;
    default:
        if (m_objectText) {
            readTextLayout(record.tag, fields, m_objectLines);
        } else if (m_skippingObjectText) {
            break;
        } else if (m_textDefinition) {
            readTextLayout(record.tag, fields, m_definitionLines[*m_textDefinition]);
        } else if (std::ranges::find(definitionTags, record.tag) != std::end(definitionTags)) {
            Rect place;
            place.x = fields.compactLong();
            place.y = fields.compactLong();
            place.width = fields.compactLong();
            place.height = fields.compactLong();
            // A text's insets follow its place; the records of other objects go on differently.
            Insets insets;
            if (record.tag == static_cast<std::uint16_t>(EpfTag::textDefinitionObject) ||
                record.tag == static_cast<std::uint16_t>(EpfTag::formattedTextDefinitionObject)) {
                EpfFieldReader rest = fields;
                const Insets read{static_cast<double>(rest.compactLong()), static_cast<double>(rest.compactLong()),
                                  static_cast<double>(rest.compactLong()), static_cast<double>(rest.compactLong())};
                if (!rest.failed())
                    insets = read;
            }
            m_definitions.push_back(place);
            m_definitionInsets.push_back(insets);
            m_definitionLines.emplace_back();
            m_definitionTags.push_back(record.tag);
            if (record.tag == static_cast<std::uint16_t>(EpfTag::textDefinitionObject))
                m_textDefinition = m_definitions.size() - 1;
        }
        break;
    }
    if (fields.failed())
        return fail(L"Record " + std::to_wstring(record.tag) + L" of the page file is damaged.");
    return true;
}

PdfPageDrawer::ObjectHead PdfPageDrawer::readHead(EpfFieldReader& fields) const
{
    ObjectHead head;
    head.flags = fields.byte();
    head.format = fields.compactWord();
    head.border = fields.compactWord();
    head.definition = fields.compactWord();
    if (head.flags & placeDiffers) {
        Rect place;
        place.x = fields.compactLong();
        place.y = fields.compactLong();
        place.width = fields.compactLong();
        place.height = fields.compactLong();
        head.place = place;
    }
    return head;
}

// An object's place is kept relative to its section; where it is the definition's, the record leaves it out.
PdfPageDrawer::Rect PdfPageDrawer::placeOf(const ObjectHead& head) const
{
    Rect place = head.place ? *head.place : entryOr(m_definitions, head.definition, Rect{});
    place.x += m_left + m_section.x;
    place.y += m_top + m_section.y;
    return place;
}

void PdfPageDrawer::drawField(EpfFieldReader& fields)
{
    const ObjectHead head = readHead(fields);
    fields.compactShort(); // the field format: the text comes formatted
    const std::uint16_t fontIndex = fields.compactWord();
    const std::uint16_t lineCount = fields.word();
    const std::uint8_t fieldFlags = fields.byte();
    if (fieldFlags & numericField)
        for (int piece = 0; piece < textPieceCount; ++piece)
            fields.string();
    std::vector<std::string> lines;
    if (head.flags & visible)
        for (std::uint16_t line = 0; line < lineCount && !fields.failed(); ++line)
            lines.push_back(fields.utf8String());
    if (fields.failed() || !m_sized)
        return;

    const Rect place = placeOf(head);
    if (head.border < m_borders.size())
        drawBorder(place, m_borders[head.border]);
    drawLines(place, lines, entryOr(m_fonts, fontIndex, Font{}), entryOr(m_formats, head.format, ObjectFormat{}),
              (fieldFlags & numericField) != 0);
}

void PdfPageDrawer::readTextLayout(std::uint16_t tag, EpfFieldReader& fields, std::vector<TextLine>& lines)
{
    if (tag == textSegmentTag) {
        if (!lines.empty()) {
            fields.compactWord(); // the kind of stop that ends it
            TextPiece piece;
            piece.x = fields.compactLong();
            lines.back().pieces.push_back(piece);
        }
        return;
    }
    switch (static_cast<EpfTag>(tag)) {
    case EpfTag::endOfText: m_textDefinition.reset(); break;
    case EpfTag::textParagraph:
        // The left indents are in the pieces' places already.
        m_paragraphAlignment = fields.compactShort();
        fields.compactLong();
        fields.compactLong();
        m_paragraphRightIndent = fields.compactLong();
        break;
    case EpfTag::textLine: {
        TextLine line;
        line.baseline = fields.compactLong();
        line.alignment = m_paragraphAlignment;
        line.rightIndent = m_paragraphRightIndent;
        lines.push_back(line);
        break;
    }
    case EpfTag::textRun:
        if (!lines.empty()) {
            const std::uint16_t font = fields.compactWord();
            std::string text = fields.utf8String();
            std::vector<TextPiece>& pieces = lines.back().pieces;
            if (pieces.empty())
                pieces.emplace_back();
            if (pieces.back().text.empty())
                pieces.back().font = font;
            if (pieces.back().font == font)
                pieces.back().text += text;
            else
                pieces.push_back({.text = std::move(text), .font = font, .followsPrevious = true});
        }
        break;
    default: break; // tab stops and line ends say nothing that the drawing needs
    }
}

PdfPageDrawer::PlacedText PdfPageDrawer::readPlacedText(EpfFieldReader& fields) const
{
    PlacedText text;
    text.head = readHead(fields);
    text.first = fields.compactWord();
    text.last = fields.compactWord();
    fields.string(); // the tool tip
    fields.string(); // the hyperlink
    text.startY = fields.compactLong();
    return text;
}

void PdfPageDrawer::drawText(EpfFieldReader& fields)
{
    const PlacedText text = readPlacedText(fields);
    if (fields.failed() || text.head.definition >= m_definitionLines.size())
        return;
    drawTextLines(text, m_definitionLines[text.head.definition]);
}

void PdfPageDrawer::drawTextLines(const PlacedText& text, const std::vector<TextLine>& lines)
{
    if (!m_sized || !(text.head.flags & visible))
        return;
    const Rect place = placeOf(text.head);
    if (text.head.border < m_borders.size())
        drawBorder(place, m_borders[text.head.border]);

    cairo_save(m_cairo);
    // A turned text is laid out along the box's height: its lines run up (a quarter turn) or down (three quarters)
    // from the corner where they start, and it is not clipped, as a clip around it cut its glyphs away.
    const std::uint16_t rotation = entryOr(m_formats, text.head.format, ObjectFormat{}).rotation;
    const Insets given = entryOr(m_definitionInsets, text.head.definition, Insets{});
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
        const std::vector<double> places = piecePlaces(line);
        for (std::size_t index = 0; index < line.pieces.size(); ++index) {
            const TextPiece& piece = line.pieces[index];
            if (piece.text.empty())
                continue;
            const Font& font = entryOr(m_fonts, piece.font, Font{});
            cairo_font_face_t* face = selectFont(font);
            setColour(font.colour);
            const double x = toPoints(left + shift + places[index]);
            const double baseline = toPoints(top + line.baseline - text.startY);
            cairo_move_to(m_cairo, x, baseline);
            cairo_show_text(m_cairo, piece.text.c_str());
            drawEffects(font, x, baseline, piece.text);
            cairo_font_face_destroy(face);
        }
    }
    cairo_restore(m_cairo);
}

void PdfPageDrawer::drawEffects(const Font& font, double x, double baseline, const std::string& text)
{
    if (!(font.effects & (underlineEffect | strikeOutEffect)))
        return;
    cairo_font_extents_t extents;
    cairo_font_extents(m_cairo, &extents);
    cairo_text_extents_t measured;
    cairo_text_extents(m_cairo, text.c_str(), &measured);
    cairo_set_line_width(m_cairo, std::max(extents.height / 16, 0.5));
    for (const auto& [effect, offset] :
         {std::pair{underlineEffect, extents.descent / 2}, std::pair{strikeOutEffect, -extents.ascent / 3}})
        if (font.effects & effect) {
            cairo_move_to(m_cairo, x, baseline + offset);
            cairo_line_to(m_cairo, x + measured.x_advance, baseline + offset);
            cairo_stroke(m_cairo);
        }
}

double PdfPageDrawer::inkEnd(const TextLine& line)
{
    const std::vector<double> places = piecePlaces(line);
    for (std::size_t index = line.pieces.size(); index-- > 0;) {
        const TextPiece& piece = line.pieces[index];
        const std::size_t end = piece.text.find_last_not_of(" \t");
        if (end == std::string::npos)
            continue;
        cairo_font_face_t* face = selectFont(entryOr(m_fonts, piece.font, Font{}));
        cairo_text_extents_t extents;
        cairo_text_extents(m_cairo, piece.text.substr(0, end + 1).c_str(), &extents);
        cairo_font_face_destroy(face);
        return places[index] + extents.x_advance * twipsPerPoint;
    }
    return 0;
}

cairo_font_face_t* PdfPageDrawer::selectFont(const Font& font)
{
    LOGFONTW logFont{};
    logFont.lfWeight = static_cast<LONG>(font.weight);
    logFont.lfItalic = (font.effects & italicEffect) ? TRUE : FALSE;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    logFont.lfQuality = ANTIALIASED_QUALITY;
    font.face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    cairo_font_face_t* face = cairo_win32_font_face_create_for_logfontw(&logFont);
    cairo_set_font_face(m_cairo, face);
    cairo_set_font_size(m_cairo, toPoints(font.sizeTwips));
    // Positions come laid out already, and a PDF is drawn at any scale: metrics are not fitted to a device grid.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(m_cairo, options);
    cairo_font_options_destroy(options);
    return face;
}

void PdfPageDrawer::drawPiece(EpfFieldReader& fields, bool box)
{
    // Line and box pieces stand on the page itself, not in a section.
    const double x1 = fields.compactLong(), y1 = fields.compactLong();
    const double x2 = fields.compactLong(), y2 = fields.compactLong();
    fields.compactShort(); // the definition object
    fields.compactShort(); // the object format
    const std::uint16_t borderIndex = fields.compactWord();
    // A box cut by a page break has no edge there unless its border closes at page breaks.
    const std::uint8_t edges = box ? fields.byte() : 0;
    if (fields.failed() || !m_sized)
        return;
    Border border = entryOr(m_borders, borderIndex, Border{});
    if (box) {
        if (!(edges & static_cast<std::uint8_t>(EpfBoxFlag::topEdge)))
            border.lineStyles[static_cast<int>(Edge::top)] = static_cast<std::int16_t>(LineStyle::none);
        if (!(edges & static_cast<std::uint8_t>(EpfBoxFlag::bottomEdge)))
            border.lineStyles[static_cast<int>(Edge::bottom)] = static_cast<std::int16_t>(LineStyle::none);
        drawBorder({m_left + x1, m_top + y1, x2 - x1, y2 - y1}, border);
        return;
    }
    // A horizontal line keeps its style in its border's top edge, a vertical one in its left edge.
    const Edge styledEdge = x1 == x2 && y1 != y2 ? Edge::left : Edge::top;
    setColour(border.colour);
    strokeLine({toPoints(m_left + x1), toPoints(m_top + y1)}, {toPoints(m_left + x2), toPoints(m_top + y2)},
               border.lineStyles[static_cast<int>(styledEdge)], border);
}

void PdfPageDrawer::strokeLine(Point from, Point to, std::int16_t styleCode, const Border& border)
{
    const auto style = static_cast<LineStyle>(styleCode);
    if (style != LineStyle::single && style != LineStyle::doubled && style != LineStyle::dashed &&
        style != LineStyle::dotted)
        return;
    const double width = toPoints(std::max(border.lineWidth, 1));
    cairo_set_line_width(m_cairo, width);
    cairo_set_line_cap(m_cairo, CAIRO_LINE_CAP_BUTT);
    // Dashes three times as long as their gaps, dots as long as theirs, both in steps of the line's width; a hairline
    // still shows its pattern.
    const double unit = std::max(width, smallestPatternStep);
    const double pattern[] = {style == LineStyle::dashed ? dashSteps * unit : unit, unit};
    cairo_set_dash(m_cairo, pattern, style == LineStyle::dashed || style == LineStyle::dotted ? 2 : 0, 0);

    // A double line is two strokes of the line's width with the border's gap between them, about the line's middle:
    // the thickness that the server's border takes for it.
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (style == LineStyle::doubled && length > 0) {
        const double gap = toPoints(border.lineWidth < 1 ? defaultLineWidth : border.lineWidth);
        const double apart = (gap + width) / 2;
        const double nx = -(to.y - from.y) / length * apart, ny = (to.x - from.x) / length * apart;
        for (const double side : {-1.0, 1.0}) {
            cairo_move_to(m_cairo, from.x + side * nx, from.y + side * ny);
            cairo_line_to(m_cairo, to.x + side * nx, to.y + side * ny);
            cairo_stroke(m_cairo);
        }
    } else {
        cairo_move_to(m_cairo, from.x, from.y);
        cairo_line_to(m_cairo, to.x, to.y);
        cairo_stroke(m_cairo);
    }
    cairo_set_dash(m_cairo, nullptr, 0, 0);
}

void PdfPageDrawer::drawBorder(const Rect& rect, const Border& border)
{
    if (border.background != noColour) {
        setColour(border.background);
        cairo_rectangle(m_cairo, toPoints(rect.x), toPoints(rect.y), toPoints(rect.width), toPoints(rect.height));
        cairo_fill(m_cairo);
    }
    const double x1 = toPoints(rect.x), y1 = toPoints(rect.y);
    const double x2 = toPoints(rect.x + rect.width), y2 = toPoints(rect.y + rect.height);
    const struct
    {
        Edge edge;
        Point from, to;
    } edges[] = {{Edge::left, {x1, y1}, {x1, y2}},
                 {Edge::right, {x2, y1}, {x2, y2}},
                 {Edge::top, {x1, y1}, {x2, y1}},
                 {Edge::bottom, {x1, y2}, {x2, y2}}};
    setColour(border.colour);
    for (const auto& edge : edges)
        strokeLine(edge.from, edge.to, border.lineStyles[static_cast<int>(edge.edge)], border);
}

void PdfPageDrawer::drawLines(const Rect& rect, const std::vector<std::string>& lines, const Font& font,
                              const ObjectFormat& format, bool numeric)
{
    if (lines.empty())
        return;
    cairo_save(m_cairo);
    // Rotated text turns about the object's box, and takes its width from the box's height.
    double boxWidth = toPoints(rect.width), boxHeight = toPoints(rect.height);
    cairo_translate(m_cairo, toPoints(rect.x), toPoints(rect.y));
    // Upright text stays within its box. Rotated text is not clipped: a clip around it cut its glyphs away.
    if (format.rotation != quarterTurn && format.rotation != threeQuarterTurn) {
        cairo_rectangle(m_cairo, 0, 0, boxWidth, boxHeight);
        cairo_clip(m_cairo);
    }
    if (format.rotation == quarterTurn) {
        cairo_translate(m_cairo, 0, boxHeight);
        cairo_rotate(m_cairo, -std::numbers::pi / 2);
        std::swap(boxWidth, boxHeight);
    } else if (format.rotation == threeQuarterTurn) {
        cairo_translate(m_cairo, boxWidth, 0);
        cairo_rotate(m_cairo, std::numbers::pi / 2);
        std::swap(boxWidth, boxHeight);
    }
    cairo_font_face_t* face = selectFont(font);
    setColour(font.colour);

    cairo_font_extents_t extents;
    cairo_font_extents(m_cairo, &extents);
    auto alignment = static_cast<Alignment>(format.alignment);
    if (alignment == Alignment::byValueType)
        alignment = numeric ? Alignment::right : Alignment::left;
    double baseline = extents.ascent;
    for (const std::string& line : lines) {
        cairo_text_extents_t text;
        cairo_text_extents(m_cairo, line.c_str(), &text);
        double x = 0;
        if (alignment == Alignment::right)
            x = boxWidth - text.x_advance;
        else if (alignment == Alignment::centred)
            x = (boxWidth - text.x_advance) / 2;
        cairo_move_to(m_cairo, x, baseline);
        cairo_show_text(m_cairo, line.c_str());
        drawEffects(font, x, baseline, line);
        baseline += extents.height;
    }
    cairo_restore(m_cairo);
    cairo_font_face_destroy(face);
}

void PdfPageDrawer::setColour(std::uint32_t colour)
{
    const auto channel = [&](int shift) { return ((colour >> shift) & 0xFF) / 255.0; };
    cairo_set_source_rgb(m_cairo, channel(0), channel(8), channel(16));
}

} // namespace zentyr
