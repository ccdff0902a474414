#include "companions/export/html/HtmlPageWriter.h"

#include "companions/export/html/HtmlText.h"
#include "companions/export/pagefile/EpfBitmap.h"
#include "interfaces/EpfRecords.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace zentyr {
namespace {

constexpr std::uint8_t visible = static_cast<std::uint8_t>(EpfObjectFlag::visible);
constexpr std::uint8_t numericField = static_cast<std::uint8_t>(EpfFieldFlag::numeric);

// Font effects of record 13.
constexpr std::uint32_t italicEffect = 2;
constexpr std::uint32_t underlineEffect = 4;
constexpr std::uint32_t strikeOutEffect = 8;

// Dashed and dotted lines wider than this are drawn solid.
constexpr std::int32_t widestPatternedLine = 20;

// Begins and ends the mark of a picture in a page being written; no text of the report reaches the page with it.
constexpr char pictureMarkSign = '\x01';

constexpr std::uint16_t quarterTurn = 90;
constexpr std::uint16_t threeQuarterTurn = 270;

// A glyph's baseline stands this far below the top of its line box, in font sizes (the ascent of the Arial metrics
// that the server lays out with).
constexpr double baselineInLine = 0.905;

/// The line of one edge of a border whose lines take `room` twips there.
std::string cssLine(const EpfBorder& border, EpfEdge edge, double room)
{
    const auto style = static_cast<EpfLineStyle>(border.lineStyles[static_cast<int>(edge)]);
    const std::string width = html::points(room) + " " + html::colour(border.colour);
    switch (style) {
    case EpfLineStyle::single: return "solid " + width;
    // Two lines of the line's width with the gap between them fill the room.
    case EpfLineStyle::doubled: return "double " + width;
    // Wide dashes and dots are drawn solid, as on the printed page.
    case EpfLineStyle::dashed: return (border.lineWidth > widestPatternedLine ? "solid " : "dashed ") + width;
    case EpfLineStyle::dotted: return (border.lineWidth > widestPatternedLine ? "solid " : "dotted ") + width;
    default: return "none";
    }
}

/// The pieces of a tag, gathered where they are made and appended to the page in one piece: an object's box alone is
/// nine of them.
class TagPieces
{
public:
    explicit TagPieces(std::string& out) : m_out(out) {}
    TagPieces(const TagPieces&) = delete;
    TagPieces& operator=(const TagPieces&) = delete;
    ~TagPieces() { flush(); }

    [[gnu::always_inline]] void add(std::string_view text)
    {
        if (text.size() > sizeof m_text - m_size) {
            flush();
            if (text.size() > sizeof m_text) {
                m_out += text;
                return;
            }
        }
        std::memcpy(m_text + m_size, text.data(), text.size());
        m_size += text.size();
    }
    void points(double twips)
    {
        if (html::longestPoints > sizeof m_text - m_size)
            flush();
        m_size += html::formatPoints(m_text + m_size, twips);
    }
    void escaped(std::string_view utf8)
    {
        flush();
        html::appendEscaped(m_out, utf8);
    }
    void flush()
    {
        m_out.append(m_text, m_size);
        m_size = 0;
    }

private:
    std::string& m_out;
    char m_text[256];
    std::size_t m_size = 0;
};

void addBox(TagPieces& out, double x, double y, double width, double height)
{
    out.add("left:");
    out.points(x);
    out.add(";top:");
    out.points(y);
    out.add(";width:");
    out.points(std::max(width, 0.0));
    out.add(";height:");
    out.points(std::max(height, 0.0));
    out.add(";");
}

void appendBox(std::string& out, double x, double y, double width, double height)
{
    TagPieces pieces(out);
    addBox(pieces, x, y, width, height);
}

std::string box(double x, double y, double width, double height)
{
    std::string out;
    appendBox(out, x, y, width, height);
    return out;
}

/// The CSS background of a border's fill, for a box whose corner stands at (x, y) twips: its colour, or its hatch as a
/// tile of pixels that repeats from the page's corner, each pixel drawn whole.
std::string backgroundOf(const EpfBorder& border, double x, double y)
{
    const EpfFill fill = epfFillOf(border);
    const std::string colour = html::colour(border.background);
    if (fill == EpfFill::solid)
        return "background:" + colour + ";";
    const std::string side = std::to_string(epfHatchTilePixels);
    std::string tile = "<svg xmlns='http://www.w3.org/2000/svg' width='" + side + "' height='" + side +
                       "' shape-rendering='crispEdges'><rect width='" + side + "' height='" + side +
                       "' fill='#ffffff'/>";
    for (int row = 0; row < epfHatchTilePixels; ++row)
        for (int column = 0; column < epfHatchTilePixels; ++column)
            if (epfHatchInks(fill, column, row))
                tile += "<rect x='" + std::to_string(column) + "' y='" + std::to_string(row) +
                        "' width='1' height='1' fill='" + colour + "'/>";
    tile += "</svg>";
    // Within a URL in an attribute, only letters, digits and a few marks stand as they are.
    const std::string url = html::percentEncoded(tile, "/:.=-_");
    const std::string tileSide = html::points(epfHatchTilePixels * epfHatchPixelTwips);
    return "background-color:#ffffff;background-image:url(data:image/svg+xml," + url + ");background-size:" + tileSide +
           " " + tileSide + ";background-position:" + html::points(-x) + " " + html::points(-y) +
           ";image-rendering:pixelated;";
}

/// A piece's characters. With a character spacing each stands centred in a cell of that width, as the printed page
/// places it.
std::string charactersOf(const EpfTextPiece& piece)
{
    if (piece.characterSpacing <= 0)
        return html::escape(piece.text);
    const std::string cell =
        "<span style=\"display:inline-block;width:" + html::points(piece.characterSpacing) + ";text-align:center\">";
    std::string cells;
    for (const std::string_view cluster : epfClustersOf(piece.text))
        cells += cell + html::escape(cluster) + "</span>";
    return cells;
}

std::string pathText(const std::vector<std::uint32_t>& numbers)
{
    std::string text;
    for (const std::uint32_t number : numbers)
        text += (text.empty() ? "" : "-") + std::to_string(number);
    return text;
}

} // namespace

bool HtmlPageWriter::fail(std::wstring text)
{
    m_error = std::move(text);
    return false;
}

void HtmlPageWriter::startPage()
{
    // The texts are cleared rather than made again, so that a page takes the room of the one before: a page of an
    // export is some hundred kilobytes, which the heap would give back to the system and take again for each page.
    for (std::string* text : {&m_layers.backgrounds, &m_layers.boxes, &m_layers.lines, &m_body})
        text->clear();
    m_error.clear();
    m_pageOrigin.reset();
    m_picturePlaces.clear();
    m_pictures.clear();
    m_pictureMarks.clear();
    m_lastPictureMark.clear();
    m_width = m_height = 0;
    m_pageNumber = 0;
    // They name the fonts of the page's own table.
    m_fieldOpenings.clear();
}

bool HtmlPageWriter::writePage(std::span<const std::byte> records, std::string& pageBox, std::string_view id)
{
    startPage();
    EpfPageReader page(records, {.subPagePlaces = EpfSubPagePlaces::inTheFrame, .groupPaths = true});
    m_page = &page;
    bool good = page.read(*this) || fail(page.errorText());
    if (good && !page.isSized())
        good = fail(L"The page file has no page geometry.");
    m_page = nullptr;
    if (!good)
        return false;
    pageBox = "<div class=\"zt-page\"";
    if (!id.empty())
        pageBox += " id=\"" + html::escape(id) + "\"";
    pageBox += " style=\"width:" + html::points(m_width) + ";height:" + html::points(m_height) + "\">\n";
    pageBox.reserve(pageBox.size() + m_layers.backgrounds.size() + m_layers.boxes.size() + m_layers.lines.size() +
                    m_body.size() + 8);
    pageBox += m_layers.backgrounds;
    pageBox += m_layers.boxes;
    pageBox += m_layers.lines;
    pageBox += m_body;
    pageBox += "</div>\n";
    if (!m_pictureMarks.empty())
        pageBox = withPictures(pageBox);
    return true;
}

std::string HtmlPageWriter::documentStart(std::string_view title)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + html::escape(title) +
           "</title>\n<style>\n"
           "body{margin:0;padding:0;background:#ffffff}\n"
           ".zt-page{position:relative;overflow:hidden;background:#ffffff}\n"
           ".zt-box,.zt-object,.zt-line{position:absolute;box-sizing:border-box;margin:0;padding:0}\n"
           ".zt-object{overflow:hidden;white-space:pre}\n"
           ".zt-turned{overflow:visible;transform-origin:0 0}\n"
           ".zt-text{position:absolute;white-space:pre;line-height:normal;margin:0}\n"
           ".zt-object a{color:inherit;text-decoration:inherit}\n"
           ".zt-bar{font:10pt Arial,sans-serif;padding:4pt;background:#e8e8e8}\n"
           "</style>\n</head>\n<body>\n";
}

bool HtmlPageWriter::write(std::span<const std::byte> records, std::string& document)
{
    std::string pageBox;
    if (!writePage(records, pageBox))
        return false;
    document = documentStart("Page " + std::to_string(m_pageNumber));
    if (m_settings.toolbarAtTop)
        document += toolbar(true);
    document += pageBox;
    if (m_settings.toolbarAtBottom)
        document += toolbar(false);
    document += documentEnd();
    return true;
}

std::string HtmlPageWriter::withPictures(const std::string& page) const
{
    std::string shown;
    shown.reserve(page.size());
    std::size_t at = 0;
    for (std::size_t mark = page.find(pictureMarkSign); mark != std::string::npos;
         mark = page.find(pictureMarkSign, at)) {
        shown.append(page, at, mark - at);
        const std::size_t end = page.find(pictureMarkSign, mark + 1);
        std::size_t index = 0;
        std::from_chars(page.data() + mark + 1, page.data() + end, index);
        const EpfPictureKey key = m_pictureMarks[index];
        if (m_lastPictureMark.at(key) == index)
            if (const auto found = m_pictures.find(key); found != m_pictures.end())
                shown += found->second.html;
        at = end + 1;
    }
    shown.append(page, at);
    return shown;
}

void HtmlPageWriter::pageSize(const EpfPageGeometry& geometry, const EpfRect& paper)
{
    m_pageNumber = geometry.pageNumber;
    m_width = paper.width;
    m_height = paper.height;
}

void HtmlPageWriter::sectionBackground(const EpfRect& rect, std::uint32_t colour)
{
    m_layers.backgrounds += "<div class=\"zt-box\" style=\"" + box(rect.x, rect.y, rect.width, rect.height) +
                            "background:" + html::colour(colour) + "\"></div>\n";
}

std::string HtmlPageWriter::linkOf(const std::string& hyperlink) const
{
    if (!hyperlink.empty())
        return html::isSafeLink(hyperlink) ? hyperlink : std::string();
    const std::vector<std::uint32_t>* group = m_page->sectionGroupPath();
    const std::string sectionGroup = group ? pathText(*group) : std::string();
    if (!m_settings.drillDownLinks || sectionGroup.empty() || !html::isSafeLink(m_settings.baseAddress) ||
        m_settings.baseAddress.empty())
        return {};
    const char joint = m_settings.baseAddress.find('?') == std::string::npos ? '?' : '&';
    return m_settings.baseAddress + joint + "group=" + sectionGroup;
}

const std::string& HtmlPageWriter::fontStyle(const Font& font, Decoration decoration) const
{
    // A page has few fonts and many objects: each font's style is made once a page.
    std::vector<std::pair<Font, std::string>>& made = m_fontStyles[decoration == Decoration::none ? 1 : 0];
    for (const auto& [known, style] : made)
        if (known.sizeTwips == font.sizeTwips && known.effects == font.effects && known.weight == font.weight &&
            known.colour == font.colour && known.face == font.face)
            return style;
    return made.emplace_back(font, styleOf(font, decoration)).second;
}

std::string HtmlPageWriter::styleOf(const Font& font, Decoration decoration)
{
    // Every property is written, so that a run inherits none of its line's first run.
    std::string style = "font-family:" + html::fontFamily(font.face) + ";font-size:" + html::points(font.sizeTwips) +
                        ";font-weight:" + std::to_string(std::clamp<std::uint32_t>(font.weight, 1, 1000)) +
                        ";color:" + html::colour(font.colour) +
                        ";font-style:" + ((font.effects & italicEffect) ? "italic" : "normal") + ";";
    // A line drawn through an element is drawn through all that it holds: a box of runs takes none.
    if (decoration == Decoration::none)
        return style;
    const bool underline = font.effects & underlineEffect, strike = font.effects & strikeOutEffect;
    if (underline || strike)
        style +=
            std::string("text-decoration:") + (underline ? " underline" : "") + (strike ? " line-through" : "") + ";";
    return style;
}

void HtmlPageWriter::writeObjectBorder(const Rect& rect, const ObjectHead& head)
{
    const Border* border = layout().border(head.border);
    // Most objects have a border of no lines, fill, shadow or rounded corners, which draws nothing wherever it lies;
    // inside an object it can still cover a frame too small for its lines.
    if (!border || (std::ranges::all_of(border->lineStyles, [](std::int16_t style) { return style == 0; }) &&
                    !border->dropShadow && epfFillOf(*border) == EpfFill::none &&
                    (border->cornerWidth == 0 || border->cornerHeight == 0) &&
                    static_cast<EpfBorderPlacement>(border->placement) != EpfBorderPlacement::inside))
        return;
    writeBorder(rect, epfBorderOfObject(*border, head, layout().format(head.format)), m_body);
}

void HtmlPageWriter::writeBorder(const Rect& rect, const Border& border, std::string& out)
{
    // The background, the lines and the shadow lie where the printed page has them.
    const EpfBorderGeometry geometry = epfBorderGeometry(rect, border);
    const auto fill = [&](const Rect& place, std::uint32_t colour) {
        out += "<div class=\"zt-box\" style=\"" + box(place.x, place.y, place.width, place.height) +
               "background:" + html::colour(colour) + "\"></div>\n";
    };
    const bool filled = epfFillOf(border) != EpfFill::none;
    if (const std::optional<EpfBorderGeometry::Outline>& outline = geometry.outline) {
        // A box whose edges lie on the outline's outer edge, its pen inside them.
        const Rect& middle = outline->rect;
        std::string style = box(middle.x - outline->pen / 2, middle.y - outline->pen / 2, middle.width + outline->pen,
                                middle.height + outline->pen) +
                            "border-radius:" + html::points(outline->cornerWidth / 2) + " / " +
                            html::points(outline->cornerHeight / 2) + ";";
        if (filled)
            style += backgroundOf(border, middle.x - outline->pen / 2, middle.y - outline->pen / 2);
        if (outline->style != EpfLineStyle::none) {
            const char* const line = outline->style == EpfLineStyle::dashed   ? "dashed "
                                     : outline->style == EpfLineStyle::dotted ? "dotted "
                                                                              : "solid ";
            style +=
                std::string("border:") + line + html::points(outline->pen) + " " + html::colour(border.colour) + ";";
        }
        out += "<div class=\"zt-box\" style=\"" + style + "\"></div>\n";
    } else if (filled) {
        const Rect& frame = geometry.frame;
        out += "<div class=\"zt-box\" style=\"" + box(frame.x, frame.y, frame.width, frame.height) +
               backgroundOf(border, frame.x, frame.y) + "\"></div>\n";
    }
    if (geometry.covered) {
        fill(geometry.frame, border.colour);
    } else if (!geometry.bands.empty()) {
        // One box whose edges take each edge's room, its lines drawn inwards from them.
        const Rect& lines = geometry.lineBox;
        std::string style = box(lines.x, lines.y, lines.width, lines.height);
        constexpr const char* sides[] = {"left", "right", "top", "bottom"};
        for (const EpfEdge edge : {EpfEdge::left, EpfEdge::right, EpfEdge::top, EpfEdge::bottom})
            style += std::string("border-") + sides[static_cast<int>(edge)] + ":" +
                     cssLine(border, edge, geometry.thickness[static_cast<int>(edge)]) + ";";
        out += "<div class=\"zt-box\" style=\"" + style + "\"></div>\n";
    }
    for (const Rect& bar : geometry.shadow)
        fill(bar, border.colour);
}

void HtmlPageWriter::openContent(const Rect& rect, std::uint16_t rotation, const std::string& toolTip,
                                 const std::string& link)
{
    TagPieces tag(m_body);
    if (rotation == quarterTurn) {
        // Laid out along the box's height and read upwards from its bottom left corner.
        tag.add("<div class=\"zt-object zt-turned\" style=\"");
        addBox(tag, rect.x, rect.y + rect.height, rect.height, rect.width);
        tag.add("transform:rotate(-90deg);");
    } else if (rotation == threeQuarterTurn) {
        tag.add("<div class=\"zt-object zt-turned\" style=\"");
        addBox(tag, rect.x + rect.width, rect.y, rect.height, rect.width);
        tag.add("transform:rotate(90deg);");
    } else {
        tag.add("<div class=\"zt-object\" style=\"");
        addBox(tag, rect.x, rect.y, rect.width, rect.height);
    }
    tag.add("\"");
    if (!toolTip.empty()) {
        tag.add(" title=\"");
        tag.escaped(toolTip);
        tag.add("\"");
    }
    tag.add(">");
    if (!link.empty()) {
        tag.add("<a href=\"");
        tag.escaped(link);
        tag.add("\">");
    }
}

void HtmlPageWriter::closeContent(const std::string& link)
{
    if (!link.empty())
        m_body += "</a>";
    m_body += "</div>\n";
}

void HtmlPageWriter::field(const EpfRect& place, const EpfFieldRecord& field)
{
    const ObjectHead& head = field.head;
    if (!(head.flags & visible))
        return;

    writeObjectBorder(place, head);
    const std::vector<std::string>& lines = field.lines;
    if (lines.empty())
        return;
    const Font& font = layout().font(field.font);
    const EpfObjectFormat& format = layout().format(head.format);
    auto alignment = static_cast<Alignment>(format.alignment);
    if (alignment == Alignment::byValueType)
        alignment = (field.fieldFlags & numericField) ? Alignment::right : Alignment::left;

    const std::string link = linkOf(field.hyperlink);
    openContent(place, format.rotation, field.toolTip, link);
    m_body += fieldOpening(field.font, font, alignment);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        if (line)
            m_body += "<br>";
        html::appendEscaped(m_body, lines[line]);
    }
    if (link.empty()) {
        m_body += "</div></div>\n";
        return;
    }
    m_body += "</div>";
    closeContent(link);
}

const std::string& HtmlPageWriter::fieldOpening(std::uint16_t fontIndex, const Font& font, Alignment alignment)
{
    // A page's fields use few fonts and alignments: the box of each pair's lines is made once a page.
    constexpr const char* aligns[] = {"left", "center", "right"};
    const std::uint32_t choice = alignment == Alignment::right ? 2 : alignment == Alignment::centred ? 1 : 0;
    const std::uint32_t key = std::uint32_t{fontIndex} << 2 | choice;
    for (const auto& [known, opening] : m_fieldOpenings)
        if (known == key)
            return opening;
    return m_fieldOpenings
        .emplace_back(key,
                      "<div style=\"" + fontStyle(font) + "text-align:" + aligns[choice] + ";line-height:normal\">")
        .second;
}

void HtmlPageWriter::text(const EpfRect& place, const EpfPlacedText& text, const std::vector<EpfTextLine>& lines)
{
    writeObjectBorder(place, text.head);

    const std::uint16_t rotation = layout().format(text.head.format).rotation;
    const Insets given = layout().definitionInsets(text.head.definition);
    const bool turned = rotation == quarterTurn || rotation == threeQuarterTurn;
    // A turned text's insets turn with it.
    const Insets insets = rotation == quarterTurn        ? Insets{given.bottom, given.left, given.top, given.right}
                          : rotation == threeQuarterTurn ? Insets{given.top, given.right, given.bottom, given.left}
                                                         : given;
    const double width = (turned ? place.height : place.width) - insets.left - insets.right;

    const std::string link = linkOf(text.hyperlink);
    openContent(place, rotation, text.toolTip, link);
    for (std::size_t number = text.first; number >= 1 && number <= text.last && number <= lines.size(); ++number) {
        const TextLine& line = lines[number - 1];
        const double baseline = insets.top + line.baseline - text.startY;
        const auto alignment = static_cast<Alignment>(line.alignment);
        const bool aligned = alignment == Alignment::right || alignment == Alignment::centred;
        if (aligned) {
            // The line's runs follow each other, and the box aligns them as the page did.
            const Font& first = layout().font(line.pieces.empty() ? std::uint16_t{0} : line.pieces.front().font);
            m_body += "<div class=\"zt-text\" style=\"" +
                      box(insets.left, baseline - baselineInLine * first.sizeTwips, width - line.rightIndent,
                          first.sizeTwips * 1.2) +
                      fontStyle(first, Decoration::none) +
                      "text-align:" + (alignment == Alignment::right ? "right" : "center") + "\">";
            for (const TextPiece& piece : line.pieces)
                if (!piece.text.empty())
                    m_body += "<span style=\"" + fontStyle(layout().font(piece.font)) + "\">" + charactersOf(piece) +
                              "</span>";
            m_body += "</div>";
            continue;
        }
        // A run that follows another goes on where that one's characters end. The box has the first run's font, so
        // that its line stands where that font puts its baseline.
        bool open = false;
        for (const EpfTextPiece& piece : line.pieces) {
            if (piece.text.empty())
                continue;
            const Font& font = layout().font(piece.font);
            if (!piece.followsPrevious || !open) {
                if (open)
                    m_body += "</span>";
                m_body += "<span class=\"zt-text\" style=\"left:" + html::points(insets.left + piece.x) +
                          ";top:" + html::points(baseline - baselineInLine * font.sizeTwips) + ";" +
                          fontStyle(font, Decoration::none) + "\">";
                open = true;
            }
            m_body += "<span style=\"" + fontStyle(font) + "\">" + charactersOf(piece) + "</span>";
        }
        if (open)
            m_body += "</span>";
    }
    closeContent(link);
}

void HtmlPageWriter::piece(const EpfPiece& piece)
{
    // A line is the border of the rectangle between its ends, which lies below or right of it as its placement puts
    // it; the rectangle is put in order, as a box of negative size shows nothing.
    writeBorder({std::min(piece.x1, piece.x2), std::min(piece.y1, piece.y2), std::abs(piece.x2 - piece.x1),
                 std::abs(piece.y2 - piece.y1)},
                piece.border, piece.isBox ? m_layers.boxes : m_layers.lines);
}

void HtmlPageWriter::gridFill(const EpfRect& rect, std::uint32_t colour)
{
    m_body += "<div class=\"zt-box\" style=\"" + box(rect.x, rect.y, rect.width, rect.height) +
              "background:" + html::colour(colour) + "\"></div>\n";
}

void HtmlPageWriter::gridLine(const EpfGridLine& line)
{
    // A border along the band's edge, which a browser never draws thinner than a pixel, as a printer draws a hairline.
    const EpfBorderGeometry::Band band = epfGridLineBand(line);
    const bool across = band.edge == EpfEdge::top;
    const Rect& strip = band.rect;
    const char* const style = band.style == EpfLineStyle::dashed   ? "dashed "
                              : band.style == EpfLineStyle::dotted ? "dotted "
                                                                   : "solid ";
    const std::string edge = std::string(across ? "border-top:" : "border-left:") + style +
                             html::points(across ? strip.height : strip.width) + " " + html::colour(line.style.colour) +
                             ";";
    m_body += "<div class=\"zt-box\" style=\"" +
              box(strip.x, strip.y, across ? strip.width : 0, across ? 0 : strip.height) + edge + "\"></div>\n";
}

bool HtmlPageWriter::inPlaceSubreport(const EpfRect& frame, const EpfObjectHead& head)
{
    if (!m_page->isSized())
        return false;
    if (head.flags & visible)
        writeObjectBorder(frame, head);
    return true;
}

bool HtmlPageWriter::beginSubPage(const std::optional<EpfRect>& frame)
{
    // A sub-page that no shown object places shows nothing.
    if (!frame)
        return false;
    m_body += "<div class=\"zt-box\" style=\"" + box(frame->x, frame->y, frame->width, frame->height) +
              "overflow:hidden\">\n";
    // Within the frame's box, places are measured from its corner, and the sub-page's backgrounds, boxes and lines
    // lie under its own objects.
    m_pageOrigin = PageOrigin{std::move(m_layers), std::move(m_body)};
    m_layers = Layers{};
    m_body.clear();
    return true;
}

void HtmlPageWriter::endSubPage()
{
    if (!m_pageOrigin)
        return;
    const std::string subPage = m_layers.joined(m_body);
    m_layers = std::move(m_pageOrigin->layers);
    m_body = std::move(m_pageOrigin->body) + subPage + "</div>\n";
    m_pageOrigin.reset();
}

bool HtmlPageWriter::picture(const EpfRect& place, const EpfObjectHead& head, std::optional<EpfPictureKey> picture)
{
    writeObjectBorder(place, head);
    if (!picture)
        return true;
    // The picture's data comes at the end of the page; it is drawn here, over the objects before it and under those
    // after it, as the printed page draws it.
    m_picturePlaces[*picture] = place;
    m_lastPictureMark[*picture] = m_pictureMarks.size();
    m_body += pictureMarkSign + std::to_string(m_pictureMarks.size()) + pictureMarkSign;
    m_pictureMarks.push_back(*picture);
    return true;
}

void HtmlPageWriter::pictureData(EpfPictureKey picture, EpfPictureForm form, std::vector<std::byte> bytes)
{
    if (form == EpfPictureForm::bitmap) {
        showPicture(picture, bitmapFileOf(bytes), true);
        return;
    }
    constexpr double twipsPerInch = 1440;
    const auto found = m_picturePlaces.find(picture);
    if (found == m_picturePlaces.end() || m_pictures.contains(picture))
        return;
    const Rect& place = found->second;
    showPicture(picture, bitmapFileOf(bitmapOfMetafile(bytes, place.width / twipsPerInch, place.height / twipsPerInch)),
                false);
}

void HtmlPageWriter::showPicture(EpfPictureKey key, const std::vector<std::byte>& file, bool isBitmap)
{
    const auto found = m_picturePlaces.find(key);
    if (found == m_picturePlaces.end() || file.empty())
        return;
    Picture& picture = m_pictures[key];
    if (!picture.html.empty() && picture.isBitmap)
        return;
    const Rect& place = found->second;
    picture.isBitmap = isBitmap;
    picture.html = "<img class=\"zt-box\" alt=\"\" style=\"" + box(place.x, place.y, place.width, place.height) +
                   "\" src=\"data:image/bmp;base64," + html::base64(file) + "\">\n";
}

std::string HtmlPageWriter::toolbar(bool top) const
{
    const bool canLink = !m_settings.baseAddress.empty() && html::isSafeLink(m_settings.baseAddress);
    std::string bar = std::string("<div class=\"zt-bar\" id=\"") + (top ? "toolbar-top" : "toolbar-bottom") +
                      "\">Page " + std::to_string(m_pageNumber);
    if (m_settings.refreshButton && canLink)
        bar += " <a href=\"" + html::escape(m_settings.baseAddress) + "\">Refresh</a>";
    if (m_settings.searchBox && canLink)
        bar += " <form method=\"get\" action=\"" + html::escape(m_settings.baseAddress) +
               "\" style=\"display:inline\"><input type=\"text\" name=\"search\"> <input type=\"submit\" "
               "value=\"Search\"></form>";
    return bar + "</div>\n";
}

} // namespace zentyr
