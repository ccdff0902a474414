#include "companions/export/rtf/RtfPageDrawer.h"

#include <algorithm>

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
    m_reader = &reader;
    const bool read = reader.intact() && reader.read(*this);
    m_reader = nullptr;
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

std::optional<EpfBorder> RtfPageDrawer::borderOf(const EpfObjectHead& head) const
{
    const EpfBorder* border = m_reader->layout().border(head.border);
    if (!border)
        return std::nullopt;
    for (const std::int16_t style : border->lineStyles)
        if (style != 0)
            return *border;
    return std::nullopt;
}

void RtfPageDrawer::field(const EpfRect& place, const EpfFieldRecord& field)
{
    if (!(field.head.flags & visible) || field.lines.empty())
        return;
    const EpfFont& font = m_reader->layout().font(field.font);
    const EpfObjectFormat& format = m_reader->layout().format(field.head.format);
    const double height = font.sizeTwips * lineHeightPerSize;
    for (std::size_t line = 0; line < field.lines.size(); ++line) {
        RtfPageItem item;
        item.x = place.x;
        item.y = place.y + static_cast<double>(line) * height;
        item.width = place.width;
        item.height = height;
        item.alignment = alignmentOf(format.alignment, field.fieldFlags & numericField);
        item.runs.push_back({field.lines[line], font});
        item.border = borderOf(field.head);
        m_content.items.push_back(std::move(item));
    }
}

void RtfPageDrawer::text(const EpfRect& place, const EpfPlacedText& text, const std::vector<EpfTextLine>& lines)
{
    const EpfInsets insets = m_reader->layout().definitionInsets(text.head.definition);
    const double left = place.x + insets.left;
    const double right = place.x + place.width - insets.right;
    const std::optional<EpfBorder> border = borderOf(text.head);
    for (std::size_t number = text.first; number >= 1 && number <= text.last && number <= lines.size(); ++number) {
        const EpfTextLine& line = lines[number - 1];
        if (line.pieces.empty())
            continue;
        const EpfFont& first = m_reader->layout().font(line.pieces.front().font);
        const double top = place.y + insets.top + line.baseline - text.startY - ascentPerSize * first.sizeTwips;
        // A piece that does not follow the one before starts a segment of its own, where the line puts it.
        const bool oneSegment = std::ranges::all_of(line.pieces.begin() + 1, line.pieces.end(),
                                                    [](const EpfTextPiece& piece) { return piece.followsPrevious; });
        for (const EpfTextPiece& piece : line.pieces) {
            const EpfFont& font = m_reader->layout().font(piece.font);
            if (piece.followsPrevious && !m_content.items.empty() && !m_content.items.back().picture) {
                m_content.items.back().runs.push_back({piece.text, font});
                m_content.items.back().height =
                    std::max(m_content.items.back().height, font.sizeTwips * lineHeightPerSize);
                continue;
            }
            RtfPageItem item;
            item.alignment = oneSegment ? alignmentOf(line.alignment, false) : RtfAlignment::left;
            // An aligned line's pieces stand where a left-aligned one puts them: its box is the room of the line.
            item.x = item.alignment == RtfAlignment::left ? left + piece.x : left;
            item.y = top;
            item.width = right - line.rightIndent - item.x;
            item.height = font.sizeTwips * lineHeightPerSize;
            item.runs.push_back({piece.text, font});
            item.border = border;
            m_content.items.push_back(std::move(item));
        }
    }
}

bool RtfPageDrawer::picture(const EpfRect& place, const EpfObjectHead& head, std::optional<EpfPictureKey> picture)
{
    if (!(head.flags & visible) || !picture)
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
    m_content.pictures[picture] = {form, std::move(bytes)};
}

} // namespace zentyr
