// The subreports of a page. An in-place subreport's record (66) stands among the page's objects and gives its frame
// and the index of its sub-page; the sub-pages follow the page's body, each between records 11 and 12, and their
// sections and objects lie relative to the frame's corner. What a sub-page draws is clipped to its frame. An
// on-demand subreport shows its caption: record 96, the caption's lines, then the object's own record 80.
#include "companions/export/pdf/PdfPageDrawer.h"

#include "interfaces/EpfRecords.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr std::uint8_t visibleObject = static_cast<std::uint8_t>(EpfObjectFlag::visible);

// A page names at most this many sub-pages: the writer numbers them in 16 bits.
constexpr std::size_t subPageLimit = 0x7FFF;

} // namespace

void PdfPageDrawer::placeInPlaceSubreport(EpfFieldReader& fields)
{
    const ObjectHead head = EpfPageLayout::readHead(fields);
    fields.compactShort(); // the caption's font: an in-place subreport shows its own sections
    const std::int16_t index = fields.compactShort();
    if (fields.failed() || index < 0 || static_cast<std::size_t>(index) >= subPageLimit)
        return;
    if (m_subPageFrames.size() <= static_cast<std::size_t>(index))
        m_subPageFrames.resize(static_cast<std::size_t>(index) + 1);
    const Rect frame = placeOf(head);
    m_subPageFrames[static_cast<std::size_t>(index)] =
        (head.flags & visibleObject) ? std::optional<Rect>(frame) : std::nullopt;
    if ((head.flags & visibleObject) && m_sized && draws(Layer::objects))
        drawObjectBorder(frame, head);
}

void PdfPageDrawer::beginSubPage(EpfFieldReader& fields)
{
    const std::int16_t index = fields.compactShort();
    endSubPage();
    m_pageOrigin = PageOrigin{m_left, m_top, m_section};
    cairo_save(m_cairo);
    const bool known = !fields.failed() && index >= 0 && static_cast<std::size_t>(index) < m_subPageFrames.size() &&
                       m_subPageFrames[static_cast<std::size_t>(index)];
    if (!known) {
        // A sub-page that no shown object places is not drawn: everything of it is clipped away.
        cairo_rectangle(m_cairo, 0, 0, 0, 0);
        cairo_clip(m_cairo);
        return;
    }
    const Rect& frame = *m_subPageFrames[static_cast<std::size_t>(index)];
    cairo_rectangle(m_cairo, toPoints(frame.x), toPoints(frame.y), toPoints(frame.width), toPoints(frame.height));
    cairo_clip(m_cairo);
    m_left = frame.x;
    m_top = frame.y;
    m_section = Rect{};
}

void PdfPageDrawer::endSubPage()
{
    if (!m_pageOrigin)
        return;
    cairo_restore(m_cairo);
    m_left = m_pageOrigin->left;
    m_top = m_pageOrigin->top;
    m_section = m_pageOrigin->section;
    m_pageOrigin.reset();
}

void PdfPageDrawer::drawCaption(EpfFieldReader& fields)
{
    std::vector<TextLine> lines;
    const std::optional<PlacedText> text = m_layout.endCaption(fields, lines);
    if (text && !fields.failed())
        drawTextLines(*text, lines);
}

} // namespace zentyr
