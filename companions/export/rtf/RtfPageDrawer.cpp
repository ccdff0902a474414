/*
 * Turns the records of one page into the items, pictures and shapes of an RtfPageContent. drawPage
 * hands this object to an EpfPageReader, which calls the overridden methods as it reads. Texts and
 * picture objects become items; the rectangles behind them go through addShape, which stamps each
 * with its layer and the sub-page open at that moment. beginSubPage and endSubPage keep that
 * sub-page number, so they have to enclose a sub-page's records in nested pairs.
 */
#include "companions/export/rtf/RtfPageDrawer.h"

#include <algorithm>
#include <cmath>

namespace zentyr {
namespace {

constexpr std::uint8_t visible = static_cast<std::uint8_t>(EpfObjectFlag::visible);
constexpr std::uint8_t numericField = static_cast<std::uint8_t>(EpfFieldFlag::numeric);

// The alignments of an object's format and of a paragraph; by value type puts numbers on the right.
enum class ObjectAlignment : std::int16_t { byValueType = 0, left = 1, centred = 2, right = 3, justified = 4 };

// A line is as high as its font's size and the leading above it.
constexpr double lineHeightPerSize = 1.2;
// The share of a font's size that stands above its baseline.
constexpr double ascentPerSize = 0.905;

RtfAlignment alignmentOf(std::int16_t stored, bool numeric)
{
    // The numeric flag counts only for a stored 0, which then gives right instead of left.
    // Justified (4) and unknown numbers fall to left, as RtfAlignment has no counterpart for them.
    switch (static_cast<ObjectAlignment>(stored)) {
    case ObjectAlignment::centred: return RtfAlignment::centred;
    case ObjectAlignment::right: return RtfAlignment::right;
    case ObjectAlignment::byValueType: return numeric ? RtfAlignment::right : RtfAlignment::left;
    default: return RtfAlignment::left;
    }
}

} // namespace

bool RtfPageDrawer::drawPage(std::span<const std::byte> records)
{
    EpfPageReader reader(records);
    // The reader lives only in this call. The methods that look up fonts, formats or borders go
    // through this pointer, so they work only while read runs, and it is cleared before the reader
    // is gone.
    m_reader = &reader;
    const bool read = reader.intact() && reader.read(*this);
    m_reader = nullptr;
    // What was added to the content before the damage was met stays there.
    if (!read)
        m_error = reader.errorText();
    return read;
}

void RtfPageDrawer::pageSize(const EpfPageGeometry& geometry, const EpfRect& paper)
{
    m_content.geometry = geometry;
    m_content.paper = paper;
    m_content.sized = true;
}

void RtfPageDrawer::addShape(const EpfRect& rect, std::uint32_t colour, RtfShapeKind kind, RtfLayer layer)
{
    // Callers pass empty rectangles and absent colours without testing them; both end here.
    if (rect.width <= 0 || rect.height <= 0 || colour == epfNoColour)
        return;
    m_content.shapes.push_back({rect, colour, kind, m_subPage, layer});
}

void RtfPageDrawer::addBand(const EpfBorderGeometry::Band& band, std::uint32_t colour, RtfLayer layer)
{
    const RtfShapeKind kind = band.style == EpfLineStyle::dashed   ? RtfShapeKind::dashedLine
                              : band.style == EpfLineStyle::dotted ? RtfShapeKind::dottedLine
                                                                   : RtfShapeKind::filled;
    addShape(band.rect, colour, kind, layer);
}

void RtfPageDrawer::addBorder(const EpfRect& rect, const EpfBorder& border, RtfLayer layer)
{
    // The background, the lines and the shadow lie where the printed page has them.
    const EpfBorderGeometry geometry = epfBorderGeometry(rect, border);
    const bool filled = epfFillOf(border) != EpfFill::none;
    if (const std::optional<EpfBorderGeometry::Outline>& outline = geometry.outline) {
        // A rounded box: its background within the outline, and the outline's pen as four strips along its sides,
        // whose corners stay square.
        const EpfRect& middle = outline->rect;
        const double pen = outline->pen;
        // The outline's rectangle runs along the middle of its pen, so the outer edge lies half a
        // pen further out on each side: x 100, width 200 and pen 20 give x 90 and width 220.
        const EpfRect outer{middle.x - pen / 2, middle.y - pen / 2, middle.width + pen, middle.height + pen};
        if (filled)
            addShape(outer, border.background, RtfShapeKind::filled, layer);
        if (outline->style != EpfLineStyle::none) {
            const EpfLineStyle style = outline->style;
            // The four strips lie inside the outer rectangle, each one pen thick, and overlap at
            // the corners.
            addBand({EpfEdge::top, style, {outer.x, outer.y, outer.width, pen}}, border.colour, layer);
            addBand({EpfEdge::bottom, style, {outer.x, outer.y + outer.height - pen, outer.width, pen}}, border.colour,
                    layer);
            addBand({EpfEdge::left, style, {outer.x, outer.y, pen, outer.height}}, border.colour, layer);
            addBand({EpfEdge::right, style, {outer.x + outer.width - pen, outer.y, pen, outer.height}}, border.colour,
                    layer);
        }
    } else if (filled) {
        addShape(geometry.frame, border.background, RtfShapeKind::filled, layer);
    }
    // A covered frame takes one fill in the border's colour, added after the background, in place
    // of its separate bands.
    if (geometry.covered)
        addShape(geometry.frame, border.colour, RtfShapeKind::filled, layer);
    else
        for (const EpfBorderGeometry::Band& band : geometry.bands)
            addBand(band, border.colour, layer);
    for (const EpfRect& bar : geometry.shadow)
        addShape(bar, border.colour, RtfShapeKind::filled, layer);
}

void RtfPageDrawer::addObjectBorder(const EpfRect& rect, const EpfObjectHead& head)
{
    // An object whose border number finds nothing in the layout gets no shapes.
    if (const EpfBorder* border = m_reader->layout().border(head.border))
        addBorder(rect, epfBorderOfObject(*border, head, m_reader->layout().format(head.format)), RtfLayer::objects);
}

void RtfPageDrawer::sectionBackground(const EpfRect& rect, std::uint32_t colour)
{
    addShape(rect, colour, RtfShapeKind::filled, RtfLayer::background);
}

// The ends may come in either order: a line from (300, 50) to (100, 50) becomes x 100, width 200,
// height 0. The flat rectangle is no obstacle, since the thickness comes from the border's bands.
void RtfPageDrawer::piece(const EpfPiece& piece)
{
    // A line is the border of the rectangle between its ends, which lies below or right of it as its placement puts
    // it.
    addBorder({std::min(piece.x1, piece.x2), std::min(piece.y1, piece.y2), std::abs(piece.x2 - piece.x1),
               std::abs(piece.y2 - piece.y1)},
              piece.border, piece.isBox ? RtfLayer::boxes : RtfLayer::lines);
}

void RtfPageDrawer::gridFill(const EpfRect& rect, std::uint32_t colour)
{
    addShape(rect, colour, RtfShapeKind::filled, RtfLayer::objects);
}

void RtfPageDrawer::gridLine(const EpfGridLine& line)
{
    addBand(epfGridLineBand(line), line.style.colour, RtfLayer::objects);
}

bool RtfPageDrawer::inPlaceSubreport(const EpfRect& frame, const EpfObjectHead& head)
{
    if (head.flags & visible)
        addObjectBorder(frame, head);
    return true;
}

bool RtfPageDrawer::beginSubPage(const std::optional<EpfRect>&)
{
    // The number to return to is saved before a new one is taken. m_subPages never goes down, so
    // numbers are not used twice: a sub-page 1 with 2 nested in it, both closed, is followed by 3.
    m_openSubPages.push_back(m_subPage);
    m_subPage = ++m_subPages;
    return true;
}

void RtfPageDrawer::endSubPage()
{
    // An end without a beginning leaves the current number alone.
    if (m_openSubPages.empty())
        return;
    m_subPage = m_openSubPages.back();
    m_openSubPages.pop_back();
}

void RtfPageDrawer::field(const EpfRect& place, const EpfFieldRecord& field)
{
    if (!(field.head.flags & visible))
        return;
    // The border comes before the test for lines, so an empty field still shows its frame and
    // background.
    addObjectBorder(place, field.head);
    if (field.lines.empty())
        return;
    const EpfFont& font = m_reader->layout().font(field.font);
    const EpfObjectFormat& format = m_reader->layout().format(field.head.format);
    // All lines share the field's one font, so they stand at even steps: a size of 200 twips gives
    // 240 a line, and the third line starts 480 below the top.
    const double height = font.sizeTwips * lineHeightPerSize;
    for (std::size_t line = 0; line < field.lines.size(); ++line) {
        RtfPageItem item;
        item.x = place.x;
        item.y = place.y + static_cast<double>(line) * height;
        item.width = place.width;
        item.height = height;
        item.alignment = alignmentOf(format.alignment, field.fieldFlags & numericField);
        item.runs.push_back({field.lines[line], font});
        m_content.items.push_back(std::move(item));
    }
}

void RtfPageDrawer::text(const EpfRect& place, const EpfPlacedText& text, const std::vector<EpfTextLine>& lines)
{
    const EpfInsets insets = m_reader->layout().definitionInsets(text.head.definition);
    const double left = place.x + insets.left;
    const double right = place.x + place.width - insets.right;
    addObjectBorder(place, text.head);
    for (std::size_t number = text.first; number >= 1 && number <= text.last && number <= lines.size(); ++number) {
        const EpfTextLine& line = lines[number - 1];
        // An empty line leaves no gap to make up for, because each top comes from the line's own
        // baseline. The code below needs at least one piece.
        if (line.pieces.empty())
            continue;
        const EpfFont& first = m_reader->layout().font(line.pieces.front().font);
        // Baselines count from the start of the whole text, and startY is where this part begins.
        // With baseline 1000, startY 800 and size 200, the top lies 200 - 181 = 19 below the inset
        // edge.
        const double top = place.y + insets.top + line.baseline - text.startY - ascentPerSize * first.sizeTwips;
        // A piece that does not follow the one before starts a segment of its own, where the line puts it.
        const bool oneSegment = std::ranges::all_of(line.pieces.begin() + 1, line.pieces.end(),
                                                    [](const EpfTextPiece& piece) { return piece.followsPrevious; });
        for (const EpfTextPiece& piece : line.pieces) {
            const EpfFont& font = m_reader->layout().font(piece.font);
            // A following piece becomes another run of the last item, whose height grows to its
            // tallest font. With no text item to join, it starts one itself.
            if (piece.followsPrevious && !m_content.items.empty() && !m_content.items.back().picture) {
                m_content.items.back().runs.push_back({piece.text, font});
                m_content.items.back().height =
                    std::max(m_content.items.back().height, font.sizeTwips * lineHeightPerSize);
                continue;
            }
            RtfPageItem item;
            // Centring or right-aligning several segments would place each of them over the whole
            // line, so a broken line keeps every segment at its own x.
            item.alignment = oneSegment ? alignmentOf(line.alignment, false) : RtfAlignment::left;
            // An aligned line's pieces stand where a left-aligned one puts them: its box is the room of the line.
            item.x = item.alignment == RtfAlignment::left ? left + piece.x : left;
            item.y = top;
            // The room reaches from the item's own x to the right indent: between left 100 and
            // right 1100 with an indent of 50, a piece at 200 gets 750.
            item.width = right - line.rightIndent - item.x;
            item.height = font.sizeTwips * lineHeightPerSize;
            item.runs.push_back({piece.text, font});
            m_content.items.push_back(std::move(item));
        }
    }
}

bool RtfPageDrawer::picture(const EpfRect& place, const EpfObjectHead& head, std::optional<EpfPictureKey> picture)
{
    if (!(head.flags & visible))
        return true;
    addObjectBorder(place, head);
    // Without a key there is nothing to show but the border already added.
    if (!picture)
        return true;
    RtfPageItem item;
    item.x = place.x;
    item.y = place.y;
    item.width = place.width;
    item.height = place.height;
    item.picture = picture;
    m_content.items.push_back(std::move(item));
    return true;
}

void RtfPageDrawer::pictureData(EpfPictureKey picture, EpfPictureForm form, std::vector<std::byte> bytes)
{
    // Items name a picture by its key, so one shown in several places is held once; data that
    // comes again under a key replaces the earlier bytes.
    m_content.pictures[picture] = {form, std::move(bytes)};
}

} // namespace zentyr
