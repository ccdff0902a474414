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

enum class Alignment : std::int16_t { byValueType = 0, left = 1, centred = 2, right = 3, justified = 4 };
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

std::string box(double x, double y, double width, double height)
{
    return "left:" + html::points(x) + ";top:" + html::points(y) + ";width:" + html::points(std::max(width, 0.0)) +
           ";height:" + html::points(std::max(height, 0.0)) + ";";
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
    std::string url;
    for (const char character : tile) {
        if (std::isalnum(static_cast<unsigned char>(character)) || std::strchr("/:.=-_", character)) {
            url += character;
        } else {
            constexpr char digits[] = "0123456789ABCDEF";
            url += '%';
            url += digits[static_cast<unsigned char>(character) >> 4];
            url += digits[static_cast<unsigned char>(character) & 0xF];
        }
    }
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

bool HtmlPageWriter::write(std::span<const std::byte> records, std::string& document)
{
    bool good = readPageRecords(records, [this](const EpfRecord& record) { return read(record); }, m_error);
    endSubPage();
    if (good && !m_sized)
        good = fail(L"The page file has no page geometry.");
    if (!good)
        return false;

    document = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Page " +
               std::to_string(m_pageNumber) +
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
    if (m_settings.toolbarAtTop)
        document += toolbar(true);
    document += "<div class=\"zt-page\" style=\"width:" + html::points(m_width) + ";height:" + html::points(m_height) +
                "\">\n" + m_layers.joined(m_body) + "</div>\n";
    if (m_settings.toolbarAtBottom)
        document += toolbar(false);
    document += "</body>\n</html>\n";
    document = withPictures(document);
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

bool HtmlPageWriter::read(const EpfRecord& record)
{
    EpfFieldReader fields(record);
    const auto tag = static_cast<EpfTag>(record.tag);
    if (m_nestedDepth > 0) {
        if (tag == EpfTag::startOfNestedPage)
            ++m_nestedDepth;
        else if (tag == EpfTag::endOfNestedPage)
            --m_nestedDepth;
        return true;
    }
    switch (tag) {
    case EpfTag::startOfNestedPage: beginSubPage(fields); break;
    case EpfTag::endOfNestedPage: endSubPage(); break;
    case EpfTag::inPlaceSubreport: placeInPlaceSubreport(fields); break;
    case EpfTag::groupPath: {
        std::vector<std::uint32_t> numbers(std::min<std::uint16_t>(fields.compactWord(), 25));
        for (std::uint32_t& number : numbers)
            number = fields.compactDWord();
        m_groupPaths.push_back(pathText(numbers));
        break;
    }
    case EpfTag::pageGeometry: {
        const EpfPageGeometry geometry = EpfPageLayout::readGeometry(fields);
        if (fields.failed())
            return fail(L"The page geometry is damaged.");
        m_pageNumber = geometry.pageNumber;
        m_left = geometry.leftMargin;
        m_top = geometry.topMargin;
        const EpfRect paper = EpfPageLayout::paperOf(geometry);
        m_width = paper.width;
        m_height = paper.height;
        if (!(m_width > 0 && m_height > 0))
            return fail(L"The page has no size.");
        m_sized = true;
        break;
    }
    case EpfTag::section: {
        const EpfSectionPlace section = EpfPageLayout::readSection(fields);
        m_section = section.rect;
        m_sectionGroup = section.groupPath && *section.groupPath < m_groupPaths.size()
                             ? m_groupPaths[*section.groupPath]
                             : std::string();
        if (!fields.failed() && section.background != epfNoColour && m_sized)
            m_layers.backgrounds += "<div class=\"zt-box\" style=\"" +
                                    box(m_left + m_section.x, m_top + m_section.y, m_section.width, m_section.height) +
                                    "background:" + html::colour(section.background) + "\"></div>\n";
        break;
    }
    case EpfTag::endOfSection: m_sectionGroup.clear(); break;
    case EpfTag::field: writeField(fields); break;
    case EpfTag::text: {
        const PlacedText text = EpfPageLayout::readPlacedText(fields);
        if (const std::vector<TextLine>* lines = m_layout.definitionLines(text.head.definition);
            lines && !fields.failed())
            writeTextLines(text, *lines);
        break;
    }
    case EpfTag::fieldWithText:
        if (!m_layout.beginObjectText(fields))
            writeField(fields);
        break;
    case EpfTag::endOfObjectText: {
        std::vector<TextLine> lines;
        if (const std::optional<PlacedText> text = m_layout.endObjectText(lines))
            writeTextLines(*text, lines);
        break;
    }
    case EpfTag::onDemandSubreportStart: m_layout.beginCaption(fields); break;
    case EpfTag::onDemandSubreport: {
        std::vector<TextLine> lines;
        if (const std::optional<PlacedText> caption = m_layout.endCaption(fields, lines); caption && !fields.failed())
            writeTextLines(*caption, lines);
        break;
    }
    case EpfTag::blobPicture:
    case EpfTag::olePicture: placePicture(fields); break;
    case EpfTag::bitmap: writeBitmap(fields); break;
    case EpfTag::metafile: writeMetafile(fields); break;
    case EpfTag::pageLines:
    case EpfTag::pageBoxes: writePiece(fields, tag == EpfTag::pageBoxes); break;
    default: m_layout.read(record.tag, fields); break;
    }
    if (fields.failed())
        return fail(L"Record " + std::to_wstring(record.tag) + L" of the page file is damaged.");
    return true;
}

HtmlPageWriter::Rect HtmlPageWriter::placeOf(const ObjectHead& head) const
{
    return m_layout.placeOf(head, m_left, m_top, m_section);
}

std::string HtmlPageWriter::linkOf(const std::string& hyperlink) const
{
    if (!hyperlink.empty())
        return html::isSafeLink(hyperlink) ? hyperlink : std::string();
    if (!m_settings.drillDownLinks || m_sectionGroup.empty() || !html::isSafeLink(m_settings.baseAddress) ||
        m_settings.baseAddress.empty())
        return {};
    const char joint = m_settings.baseAddress.find('?') == std::string::npos ? '?' : '&';
    return m_settings.baseAddress + joint + "group=" + m_sectionGroup;
}

std::string HtmlPageWriter::fontStyle(const Font& font, Decoration decoration) const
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
    if (const Border* border = m_layout.border(head.border))
        writeBorder(rect, epfBorderOfObject(*border, head, m_layout.format(head.format)), m_body);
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
    std::string style;
    std::string kind = "zt-object";
    if (rotation == quarterTurn) {
        // Laid out along the box's height and read upwards from its bottom left corner.
        style = box(rect.x, rect.y + rect.height, rect.height, rect.width) + "transform:rotate(-90deg);";
        kind += " zt-turned";
    } else if (rotation == threeQuarterTurn) {
        style = box(rect.x + rect.width, rect.y, rect.height, rect.width) + "transform:rotate(90deg);";
        kind += " zt-turned";
    } else {
        style = box(rect.x, rect.y, rect.width, rect.height);
    }
    m_body += "<div class=\"" + kind + "\" style=\"" + style + "\"";
    if (!toolTip.empty())
        m_body += " title=\"" + html::escape(toolTip) + "\"";
    m_body += ">";
    if (!link.empty())
        m_body += "<a href=\"" + html::escape(link) + "\">";
}

void HtmlPageWriter::closeContent(const std::string& link)
{
    if (!link.empty())
        m_body += "</a>";
    m_body += "</div>\n";
}

void HtmlPageWriter::writeField(EpfFieldReader& fields)
{
    const EpfFieldRecord field = EpfPageLayout::readField(fields);
    const ObjectHead& head = field.head;
    if (fields.failed() || !m_sized || !(head.flags & visible))
        return;

    const Rect place = placeOf(head);
    writeObjectBorder(place, head);
    const std::vector<std::string>& lines = field.lines;
    if (lines.empty())
        return;
    const Font& font = m_layout.font(field.font);
    const EpfObjectFormat& format = m_layout.format(head.format);
    auto alignment = static_cast<Alignment>(format.alignment);
    if (alignment == Alignment::byValueType)
        alignment = (field.fieldFlags & numericField) ? Alignment::right : Alignment::left;
    const char* align = alignment == Alignment::right ? "right" : alignment == Alignment::centred ? "center" : "left";

    const std::string link = linkOf(field.hyperlink);
    openContent(place, format.rotation, field.toolTip, link);
    m_body += "<div style=\"" + fontStyle(font) + "text-align:" + align + ";line-height:normal\">";
    for (std::size_t line = 0; line < lines.size(); ++line)
        m_body += (line ? "<br>" : "") + html::escape(lines[line]);
    m_body += "</div>";
    closeContent(link);
}

void HtmlPageWriter::writeTextLines(const PlacedText& text, const std::vector<TextLine>& lines)
{
    if (!m_sized || !(text.head.flags & visible))
        return;
    const Rect place = placeOf(text.head);
    writeObjectBorder(place, text.head);

    const std::uint16_t rotation = m_layout.format(text.head.format).rotation;
    const Insets given = m_layout.definitionInsets(text.head.definition);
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
            const Font& first = m_layout.font(line.pieces.empty() ? std::uint16_t{0} : line.pieces.front().font);
            m_body += "<div class=\"zt-text\" style=\"" +
                      box(insets.left, baseline - baselineInLine * first.sizeTwips, width - line.rightIndent,
                          first.sizeTwips * 1.2) +
                      fontStyle(first, Decoration::none) +
                      "text-align:" + (alignment == Alignment::right ? "right" : "center") + "\">";
            for (const TextPiece& piece : line.pieces)
                if (!piece.text.empty())
                    m_body += "<span style=\"" + fontStyle(m_layout.font(piece.font)) + "\">" + charactersOf(piece) +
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
            const Font& font = m_layout.font(piece.font);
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

void HtmlPageWriter::writePiece(EpfFieldReader& fields, bool isBox)
{
    const double x1 = fields.compactLong(), y1 = fields.compactLong();
    const double x2 = fields.compactLong(), y2 = fields.compactLong();
    fields.compactShort();
    fields.compactShort();
    const std::uint16_t borderIndex = fields.compactWord();
    const std::uint8_t edges = isBox ? fields.byte() : 0;
    if (fields.failed() || !m_sized)
        return;
    Border border = m_layout.border(borderIndex) ? *m_layout.border(borderIndex) : Border{};
    if (isBox) {
        // A box cut by a page break has no edge there unless its border closes at page breaks.
        if (!(edges & static_cast<std::uint8_t>(EpfBoxFlag::topEdge)))
            border.lineStyles[static_cast<int>(EpfEdge::top)] = static_cast<std::int16_t>(EpfLineStyle::none);
        if (!(edges & static_cast<std::uint8_t>(EpfBoxFlag::bottomEdge)))
            border.lineStyles[static_cast<int>(EpfEdge::bottom)] = static_cast<std::int16_t>(EpfLineStyle::none);
    }
    // A line is the border of the rectangle between its ends, which lies below or right of it as its placement puts
    // it; the rectangle is put in order, as a box of negative size shows nothing.
    writeBorder({m_left + std::min(x1, x2), m_top + std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)}, border,
                isBox ? m_layers.boxes : m_layers.lines);
}

void HtmlPageWriter::placeInPlaceSubreport(EpfFieldReader& fields)
{
    // The writer numbers sub-pages in 16 bits.
    constexpr std::size_t subPageLimit = 0x7FFF;
    const ObjectHead head = EpfPageLayout::readHead(fields);
    fields.compactShort(); // the caption's font: an in-place subreport shows its own sections
    const std::int16_t index = fields.compactShort();
    if (fields.failed() || index < 0 || static_cast<std::size_t>(index) >= subPageLimit || !m_sized)
        return;
    if (m_subPageFrames.size() <= static_cast<std::size_t>(index))
        m_subPageFrames.resize(static_cast<std::size_t>(index) + 1);
    const bool shown = head.flags & visible;
    const Rect frame = placeOf(head);
    m_subPageFrames[static_cast<std::size_t>(index)] = shown ? std::optional<Rect>(frame) : std::nullopt;
    if (shown)
        writeObjectBorder(frame, head);
}

void HtmlPageWriter::beginSubPage(EpfFieldReader& fields)
{
    const std::int16_t index = fields.compactShort();
    endSubPage();
    const bool known = !fields.failed() && index >= 0 && static_cast<std::size_t>(index) < m_subPageFrames.size() &&
                       m_subPageFrames[static_cast<std::size_t>(index)];
    if (!known) {
        // A sub-page that no shown object places shows nothing.
        m_nestedDepth = 1;
        return;
    }
    const Rect& frame = *m_subPageFrames[static_cast<std::size_t>(index)];
    m_body +=
        "<div class=\"zt-box\" style=\"" + box(frame.x, frame.y, frame.width, frame.height) + "overflow:hidden\">\n";
    // Within the frame's box, places are measured from its corner, and the sub-page's backgrounds, boxes and lines
    // lie under its own objects.
    m_pageOrigin = PageOrigin{m_left, m_top, m_section, frame, std::move(m_layers), std::move(m_body)};
    m_layers = Layers{};
    m_body.clear();
    m_left = 0;
    m_top = 0;
    m_section = Rect{};
}

void HtmlPageWriter::endSubPage()
{
    if (!m_pageOrigin)
        return;
    const std::string subPage = m_layers.joined(m_body);
    m_layers = std::move(m_pageOrigin->layers);
    m_body = std::move(m_pageOrigin->body) + subPage + "</div>\n";
    m_left = m_pageOrigin->left;
    m_top = m_pageOrigin->top;
    m_section = m_pageOrigin->section;
    m_pageOrigin.reset();
}

void HtmlPageWriter::placePicture(EpfFieldReader& fields)
{
    const EpfPictureObject picture = EpfPageLayout::readPictureObject(fields);
    if (fields.failed() || !m_sized || !(picture.head.flags & visible))
        return;
    const Rect place = placeOf(picture.head);
    writeObjectBorder(place, picture.head);
    if (!picture.entry)
        return;
    // The picture's data comes at the end of the page; it is drawn here, over the objects before it and under those
    // after it, as the printed page draws it.
    const EpfPictureKey key = m_layout.pictureOfObject(*picture.entry);
    m_picturePlaces[key] = place;
    m_lastPictureMark[key] = m_pictureMarks.size();
    m_body += pictureMarkSign + std::to_string(m_pictureMarks.size()) + pictureMarkSign;
    m_pictureMarks.push_back(key);
}

void HtmlPageWriter::writeBitmap(EpfFieldReader& fields)
{
    const EpfPictureKey key{m_layout.pictureGroup(), fields.compactWord()};
    const std::vector<std::byte> dib = fields.blob();
    if (!fields.failed())
        showPicture(key, bitmapFileOf(dib), true);
}

void HtmlPageWriter::writeMetafile(EpfFieldReader& fields)
{
    constexpr double twipsPerInch = 1440;
    const EpfPictureKey key{m_layout.pictureGroup(), fields.compactWord()};
    const std::vector<std::byte> bytes = fields.blob();
    const auto found = m_picturePlaces.find(key);
    if (fields.failed() || found == m_picturePlaces.end() || m_pictures.contains(key))
        return;
    const Rect& place = found->second;
    showPicture(key, bitmapFileOf(bitmapOfMetafile(bytes, place.width / twipsPerInch, place.height / twipsPerInch)),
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
